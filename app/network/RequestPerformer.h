// RequestPerformer: what sends a request description and answers it with one response dictionary
// on the main queue. WebService is the one that the app uses; the queued requests of
// TokenRefreshQueueManager and its token refresh hold their sender as a RequestPerformer.
#pragma once

#include <functional>
#include <memory>

#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// Receives the response dictionary of a request.
using ResponseCompletion = std::function<void(const platform::Dictionary&)>;

// What an answer "INVALID_TOKEN" to a described request does.
struct InvalidTokenHandling {
  // True: the request waits for a token refresh and is sent once more, and the completion
  // belongs to that second sending. False: the answer goes to the completion as it is (a request
  // sent the second time, the refresh request itself).
  bool repeatAfterRefresh = true;
  // Called, on the main queue, when the request was handed to its second sending: the first
  // sending ends there without an answer of its own.
  std::function<void()> handedOver;
  // True when the sign-in the request was made under has ended (another user signed in since):
  // an answer refusing its tokens then neither sends it again nor signs anyone out; it goes to
  // the completion as it is.
  std::function<bool()> sessionEnded;

  static InvalidTokenHandling deliver() { return InvalidTokenHandling{false, nullptr, nullptr}; }
};

class RequestPerformer {
 public:
  virtual ~RequestPerformer() = default;
  virtual void perform(std::shared_ptr<const RequestTypeProtocol> request,
                       ResponseCompletion completion,
                       InvalidTokenHandling invalidToken) = 0;
  // A first sending: "INVALID_TOKEN" refreshes the token and repeats the request once.
  void perform(std::shared_ptr<const RequestTypeProtocol> request, ResponseCompletion completion) {
    perform(std::move(request), std::move(completion), InvalidTokenHandling{});
  }
};

}  // namespace vantaline
