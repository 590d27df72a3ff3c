/*
 * Keeps signed-in requests in one operation queue and holds that queue while a single token
 * refresh runs. A refresh is marked by addRequest, when the token is expiring, or by
 * startTokenRefresh; beginRefresh then starts it on the main queue, and its completion block leads
 * to finishRefresh, which lets the queue run again. The field tokenRefreshOperation_ is the shared
 * state that says whether a refresh is on. It is read and written under mutex_, so marking,
 * settling and ending a session cannot interleave.
 */
#include "network/TokenRefreshQueueManager.h"

#include <utility>

#include "base/Authentication.h"
#include "network/RequestOperation.h"
#include "network/TokenManager.h"
#include "network/TokenRefreshOperation.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/testing/Reset.h"

namespace vantaline {

// The static initializer runs once, even with several first callers. The instance is never
// deleted, which is why the blocks sent to the main queue may capture a plain this.
TokenRefreshQueueManager& TokenRefreshQueueManager::shared() {
  static TokenRefreshQueueManager* instance = [] {
    auto* made = new TokenRefreshQueueManager();
    platform::testing::registerReset("vantaline.TokenRefreshQueueManager",
                                     [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

std::shared_ptr<platform::OperationQueue> TokenRefreshQueueManager::makeQueue() {
  auto queue = platform::OperationQueue::create("TokenRefreshQueueManager");
  queue->setMaxConcurrentOperationCount(maximumConcurrentRequests);
  return queue;
}

TokenRefreshQueueManager::TokenRefreshQueueManager() : queue_(makeQueue()) {}

std::shared_ptr<TokenRefreshOperation> TokenRefreshQueueManager::tokenRefreshOperation() const {
  std::lock_guard lock(mutex_);
  return tokenRefreshOperation_;
}

// The caller must already hold mutex_; std::mutex is not recursive, so locking it here again would
// deadlock.
bool TokenRefreshQueueManager::markRefreshLocked(std::shared_ptr<RequestPerformer> performer) {
  if (tokenRefreshOperation_)
    return false;
  tokenRefreshOperation_ = TokenRefreshOperation::create(std::move(performer));
  queue_->suspend();
  return true;
}

void TokenRefreshQueueManager::enqueue(std::shared_ptr<const RequestTypeProtocol> request,
                                       std::shared_ptr<RequestPerformer> performer,
                                       ResponseCompletion completion,
                                       bool afterRefresh) {
  auto operation = RequestOperation::create(std::move(request), std::move(performer),
                                            std::move(completion), afterRefresh);
  if (afterRefresh)
    operation->setQueuePriority(platform::QueuePriority::veryHigh);
  queue_->addOperation(operation);
}

void TokenRefreshQueueManager::addRequest(std::shared_ptr<const RequestTypeProtocol> request,
                                          std::shared_ptr<RequestPerformer> performer,
                                          ResponseCompletion completion) {
  // The expiry test runs without the lock, so two threads may both find the token expiring.
  // markRefreshLocked settles it: one gets true and starts the refresh, the other gets false and
  // enqueues normally behind the held queue.
  const bool expiring = TokenManager::isAccessTokenExpiring(
      Authentication::tokenGeneratedTimestamp(), Authentication::expiresIn());
  bool started = false;
  if (expiring) {
    std::lock_guard lock(mutex_);
    // The performer is copied here because the request operation below still needs it.
    started = markRefreshLocked(performer);
  }
  if (started) {
    platform::DispatchQueue::main()->async([this] { beginRefresh(); });
    // Sent first once the new token is stored; as a first sending it may still be repeated once.
    auto operation =
        RequestOperation::create(std::move(request), std::move(performer), std::move(completion));
    operation->setQueuePriority(platform::QueuePriority::veryHigh);
    queue_->addOperation(operation);
    return;
  }
  enqueue(std::move(request), std::move(performer), std::move(completion), false);
}

void TokenRefreshQueueManager::startTokenRefresh(std::shared_ptr<RequestPerformer> performer) {
  {
    std::lock_guard lock(mutex_);
    // When a refresh is already marked its own beginRefresh has been or will be scheduled, so a
    // second one is not sent.
    if (!markRefreshLocked(std::move(performer)))
      return;
  }
  platform::DispatchQueue::main()->async([this] { beginRefresh(); });
}

void TokenRefreshQueueManager::retryAfterRefresh(std::shared_ptr<const RequestTypeProtocol> request,
                                                 std::shared_ptr<RequestPerformer> performer,
                                                 ResponseCompletion completion) {
  // The refresh is marked before the request enters the queue. In the reverse order a running
  // queue could send the repeat with the rejected token.
  startTokenRefresh(performer);
  enqueue(std::move(request), std::move(performer), std::move(completion), true);
}

void TokenRefreshQueueManager::beginRefresh() {
  std::shared_ptr<TokenRefreshOperation> operation;
  {
    std::lock_guard lock(mutex_);
    operation = tokenRefreshOperation_;
    // Empty when endSession or reset ran between the marking and this block.
    if (!operation)
      return;
    queue_->suspend();
  }
  // The operation holds its completion block, so a strong pointer inside it would form a cycle and
  // keep the operation alive.
  std::weak_ptr<TokenRefreshOperation> weak = operation;
  operation->setCompletionBlock([this, weak] {
    if (auto finished = weak.lock())
      refreshOperationFinished(finished);
  });
  // Started after the lock is released, so code that runs within start() can take mutex_ itself.
  operation->start();
}

void TokenRefreshQueueManager::refreshOperationFinished(
    const std::shared_ptr<TokenRefreshOperation>& operation) {
  platform::DispatchQueue::main()->async([this, operation] { finishRefresh(operation); });
}

void TokenRefreshQueueManager::finishRefresh(
    const std::shared_ptr<TokenRefreshOperation>& operation) {
  bool signOut = false;
  {
    std::lock_guard lock(mutex_);
    // Compares identity, not mere presence. If refresh A was forgotten by endSession and B has
    // been marked since, the late end of A returns here and B keeps the queue held.
    if (!operation || tokenRefreshOperation_ != operation)
      return;
    tokenRefreshOperation_.reset();
    if (!operation->isSuccessful()) {
      const TokenRefreshResult result = operation->result();
      signOut = result.refused;
      const platform::Dictionary answer =
          result.refused ? RequestOperation::cancelledAnswer() : result.failure;
      // Waiting requests are cancelled before the queue resumes; resuming first would let some of
      // them leave with the old token.
      for (const auto& waiting : queue_->operations()) {
        if (auto request = std::dynamic_pointer_cast<RequestOperation>(waiting))
          request->cancel(answer);
        else
          waiting->cancel();
      }
    }
    // Reached after success and failure alike, as otherwise the hold set by markRefreshLocked
    // would never end.
    queue_->resume();
  }
  // The flag carries the decision out of the locked block, so the logout is not called with mutex_
  // held.
  if (signOut)
    WebService::forceLogoutIfLoggedIn();
}

void TokenRefreshQueueManager::endSession() {
  std::lock_guard lock(mutex_);
  if (!tokenRefreshOperation_)
    return;
  // Forgetting the operation is what makes its later finishRefresh return early; the refresh
  // itself is not cancelled.
  tokenRefreshOperation_.reset();
  for (const auto& waiting : queue_->operations()) {
    if (auto request = std::dynamic_pointer_cast<RequestOperation>(waiting))
      request->cancel(RequestOperation::cancelledAnswer());
    else
      waiting->cancel();
  }
  queue_->resume();
}

void TokenRefreshQueueManager::reset() {
  std::shared_ptr<platform::OperationQueue> earlier;
  {
    std::lock_guard lock(mutex_);
    tokenRefreshOperation_.reset();
    // Only the swap needs the lock; the earlier queue is cancelled after it is released.
    earlier = std::exchange(queue_, makeQueue());
  }
  // Waiting callers hear of the cancel once; a request still waiting for its answer (whose peer
  // went with the earlier test) stays behind in the earlier queue instead of taking a place here.
  earlier->cancelAllOperations();
  // A forgotten refresh may have left the earlier queue held, so it is resumed to let its
  // cancelled operations drain.
  earlier->resume();
}

}  // namespace vantaline
