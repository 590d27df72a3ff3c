// RequestOperation: one signed-in request waiting in TokenRefreshQueueManager's queue. When the
// queue runs it, it sends the request through its performer; the answer is handed to the caller's
// completion on a later turn of the main queue, and the operation then finishes. The caller is
// answered exactly once: an operation cancelled before it sent its request answers, on the main
// queue when it finishes, the answer given with cancel(withAnswer) or else
// {"success": false, "message": "cancelled"}, as a cancelled transfer would; a request that was
// sent is answered by its own answer, unless another user has signed in by the time it comes:
// then by the cancelled answer.
//
// A first sending meets "INVALID_TOKEN" with a token refresh and one more sending: the operation
// finishes at once (its place in the queue is free) and the operation of the second sending
// (repeated) hands its answer, whatever it is, to the same caller.
#pragma once

#include <memory>
#include <string>

#include "network/RequestPerformer.h"
#include "platform/dispatch/AsyncOperation.h"

namespace vantaline {

class RequestOperation : public platform::AsyncOperation {
 public:
  static std::shared_ptr<RequestOperation> create(
      std::shared_ptr<const RequestTypeProtocol> request,
      std::shared_ptr<RequestPerformer> performer,
      ResponseCompletion completion,
      bool repeated = false);

  // The answer a cancelled operation gives: {"success": false, "message": "cancelled"}.
  static platform::Dictionary cancelledAnswer();

  const std::shared_ptr<const RequestTypeProtocol>& request() const { return request_; }
  bool isRepeated() const { return repeated_; }
  // The refresh token stored when the operation was made: the sign-in it was queued under.
  const std::string& refreshToken() const { return refreshToken_; }
  // The stored address of the user it was made for; an answer that arrives when another user's
  // address is stored (another user signed in meanwhile) reaches the caller as the cancelled
  // answer, so that nothing of it is stored for the new user.
  const std::string& userEmail() const { return userEmail_; }
  void main() override;
  // Cancels the operation; if it has not sent its request, its caller receives `answer`.
  void cancel(platform::Dictionary answer);
  using platform::AsyncOperation::cancel;

  // Delivers the caller's answer once, on a later turn of the main queue.
  struct Answer;

 private:
  struct Token {};

 public:
  RequestOperation(Token,
                   std::shared_ptr<const RequestTypeProtocol> request,
                   std::shared_ptr<RequestPerformer> performer,
                   ResponseCompletion completion,
                   bool repeated);

 private:
  std::shared_ptr<const RequestTypeProtocol> request_;
  std::shared_ptr<RequestPerformer> performer_;
  std::shared_ptr<Answer> answer_;
  bool repeated_;
  std::string refreshToken_;
  std::string userEmail_;
};

}  // namespace vantaline
