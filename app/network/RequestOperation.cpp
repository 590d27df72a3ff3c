#include "network/RequestOperation.h"

#include "platform/dispatch/DispatchQueue.h"

namespace vantaline {

struct RequestOperation::Answer {
  ResponseCompletion completion;
  std::atomic<bool> delivered{false};

  void deliver(platform::Dictionary response) {
    if (delivered.exchange(true))
      return;
    platform::DispatchQueue::main()->async(
        [completion = std::move(completion), response = std::move(response)] {
          if (completion)
            completion(response);
        });
  }
};

RequestOperation::RequestOperation(Token,
                                   std::shared_ptr<const RequestTypeProtocol> request,
                                   std::shared_ptr<RequestPerformer> performer,
                                   ResponseCompletion completion)
    : request_(std::move(request)),
      performer_(std::move(performer)),
      answer_(std::make_shared<Answer>()) {
  answer_->completion = std::move(completion);
}

std::shared_ptr<RequestOperation> RequestOperation::create(
    std::shared_ptr<const RequestTypeProtocol> request,
    std::shared_ptr<RequestPerformer> performer,
    ResponseCompletion completion) {
  auto operation = std::make_shared<RequestOperation>(Token{}, std::move(request),
                                                      std::move(performer), std::move(completion));
  // Runs once the operation has finished; a caller whose request was never sent hears of it here.
  operation->setCompletionBlock([answer = operation->answer_] {
    answer->deliver(platform::Dictionary{{"success", false}, {"message", "cancelled"}});
  });
  return operation;
}

void RequestOperation::main() {
  if (isCancelled() || !performer_) {
    finish();
    return;
  }
  std::weak_ptr<RequestOperation> weak =
      std::static_pointer_cast<RequestOperation>(shared_from_this());
  performer_->perform(request_, [weak, answer = answer_](const platform::Dictionary& response) {
    answer->deliver(response);
    if (auto operation = weak.lock())
      operation->finish();
  });
}

}  // namespace vantaline
