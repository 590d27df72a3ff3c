#include "network/TokenRefreshQueueManager.h"

#include "network/RequestOperation.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/testing/Reset.h"

namespace vantaline {

TokenRefreshQueueManager& TokenRefreshQueueManager::shared() {
  static TokenRefreshQueueManager* instance = [] {
    auto* made = new TokenRefreshQueueManager();
    platform::testing::registerReset("vantaline.TokenRefreshQueueManager",
                                     [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

TokenRefreshQueueManager::TokenRefreshQueueManager()
    : queue_(platform::OperationQueue::create("TokenRefreshQueueManager")) {
  queue_->setMaxConcurrentOperationCount(maximumConcurrentRequests);
}

void TokenRefreshQueueManager::addRequest(std::shared_ptr<const RequestTypeProtocol> request,
                                          std::shared_ptr<RequestPerformer> performer,
                                          ResponseCompletion completion) {
  queue_->addOperation(
      RequestOperation::create(std::move(request), std::move(performer), std::move(completion)));
}

void TokenRefreshQueueManager::reset() {
  queue_->cancelAllOperations();
  queue_->resume();
}

}  // namespace vantaline
