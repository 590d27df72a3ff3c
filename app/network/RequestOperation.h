// RequestOperation: one signed-in request waiting in TokenRefreshQueueManager's queue. When the
// queue runs it, it sends the request through its performer; the answer is handed to the caller's
// completion on a later turn of the main queue, and the operation then finishes. The caller is
// answered exactly once: an operation cancelled before it sent its request answers
// {"success": false, "message": "cancelled"} on the main queue when it finishes; a request that
// was sent is answered by its own answer.
#pragma once

#include <atomic>
#include <memory>

#include "network/RequestPerformer.h"
#include "platform/dispatch/AsyncOperation.h"

namespace vantaline {

class RequestOperation : public platform::AsyncOperation {
 public:
  static std::shared_ptr<RequestOperation> create(
      std::shared_ptr<const RequestTypeProtocol> request,
      std::shared_ptr<RequestPerformer> performer,
      ResponseCompletion completion);

  const std::shared_ptr<const RequestTypeProtocol>& request() const { return request_; }
  void main() override;

  // Delivers the caller's answer once, on a later turn of the main queue.
  struct Answer;

 private:
  struct Token {};

 public:
  RequestOperation(Token,
                   std::shared_ptr<const RequestTypeProtocol> request,
                   std::shared_ptr<RequestPerformer> performer,
                   ResponseCompletion completion);

 private:
  std::shared_ptr<const RequestTypeProtocol> request_;
  std::shared_ptr<RequestPerformer> performer_;
  std::shared_ptr<Answer> answer_;
};

}  // namespace vantaline
