// TokenRefreshQueueManager: the one queue of every signed-in web request. Requests wait in its
// operation queue as RequestOperations and are sent at most three at a time, higher priority
// first; the queue can be suspended while the access token is renewed. One process-wide
// instance, made on first use and never freed; between tests the queue is emptied (each waiting
// caller answered once) and resumed.
#pragma once

#include <memory>

#include "network/RequestPerformer.h"

namespace platform {
class OperationQueue;
}

namespace vantaline {

class TokenRefreshQueueManager {
 public:
  static constexpr int maximumConcurrentRequests = 3;

  static TokenRefreshQueueManager& shared();

  const std::shared_ptr<platform::OperationQueue>& operationQueue() const { return queue_; }

  // Queues the request at the normal priority; the performer sends it when the queue runs it.
  void addRequest(std::shared_ptr<const RequestTypeProtocol> request,
                  std::shared_ptr<RequestPerformer> performer,
                  ResponseCompletion completion);

 private:
  TokenRefreshQueueManager();
  void reset();

  std::shared_ptr<platform::OperationQueue> queue_;
};

}  // namespace vantaline
