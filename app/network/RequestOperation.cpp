#include "network/RequestOperation.h"

#include <atomic>
#include <mutex>

#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "ui/UserDefaultsStore.h"

namespace vantaline {

namespace {

// The address stored now: whose sign-in a request is made under.
std::string signedInEmail() {
  return UserDefaultsStore::userEmail().value_or("");
}

}  // namespace

struct RequestOperation::Answer {
  ResponseCompletion completion;
  std::atomic<bool> delivered{false};
  // The request went to a second sending, which answers through `completion`.
  std::atomic<bool> handedOver{false};
  std::mutex mutex;
  platform::Dictionary whenCancelled = cancelledAnswer();

  void deliver(platform::Dictionary response) {
    if (delivered.exchange(true))
      return;
    platform::DispatchQueue::main()->async(
        [completion = std::move(completion), response = std::move(response)] {
          if (completion)
            completion(response);
        });
  }
  void deliverCancelled() {
    if (handedOver.load())
      return;
    platform::Dictionary answer;
    {
      std::lock_guard lock(mutex);
      answer = whenCancelled;
    }
    deliver(std::move(answer));
  }
};

platform::Dictionary RequestOperation::cancelledAnswer() {
  return platform::Dictionary{{"success", false}, {"message", "cancelled"}};
}

RequestOperation::RequestOperation(Token,
                                   std::shared_ptr<const RequestTypeProtocol> request,
                                   std::shared_ptr<RequestPerformer> performer,
                                   ResponseCompletion completion,
                                   bool repeated)
    : request_(std::move(request)),
      performer_(std::move(performer)),
      answer_(std::make_shared<Answer>()),
      repeated_(repeated),
      refreshToken_(WebService::storedRefreshToken()),
      userEmail_(signedInEmail()) {
  answer_->completion = std::move(completion);
}

std::shared_ptr<RequestOperation> RequestOperation::create(
    std::shared_ptr<const RequestTypeProtocol> request,
    std::shared_ptr<RequestPerformer> performer,
    ResponseCompletion completion,
    bool repeated) {
  auto operation = std::make_shared<RequestOperation>(
      Token{}, std::move(request), std::move(performer), std::move(completion), repeated);
  // Runs once the operation has finished; a caller whose request was never sent hears of it here.
  operation->setCompletionBlock([answer = operation->answer_] { answer->deliverCancelled(); });
  return operation;
}

void RequestOperation::cancel(platform::Dictionary answer) {
  {
    std::lock_guard lock(answer_->mutex);
    answer_->whenCancelled = std::move(answer);
  }
  cancel();
}

void RequestOperation::main() {
  if (isCancelled() || !performer_) {
    finish();
    return;
  }
  std::weak_ptr<RequestOperation> weak =
      std::static_pointer_cast<RequestOperation>(shared_from_this());
  InvalidTokenHandling invalidToken = InvalidTokenHandling::deliver();
  invalidToken.sessionEnded = [user = userEmail_] { return signedInEmail() != user; };
  if (!repeated_) {
    // The second sending waits in the queue; this one gives its place up at once, so requests
    // answered "INVALID_TOKEN" together never hold every place while their repeats wait.
    invalidToken.repeatAfterRefresh = true;
    invalidToken.handedOver = [weak, answer = answer_] {
      answer->handedOver = true;
      if (auto operation = weak.lock())
        operation->finish();
    };
  }
  performer_->perform(
      request_,
      [weak, answer = answer_, user = userEmail_](const platform::Dictionary& response) {
        answer->deliver(signedInEmail() == user ? response : cancelledAnswer());
        if (auto operation = weak.lock())
          operation->finish();
      },
      std::move(invalidToken));
}

}  // namespace vantaline
