// RequestInterceptor: what a session asks about one request besides sending it. adapt() runs
// before each transmission, on the session's queue, and hands back the request to send (headers
// set at that moment, so a request sent again carries what holds then); an error ends the request
// unsent with that error. retry() is asked after a transmission failed (a transport failure or a
// status the request does not accept); the session honours "retry" at most
// HttpSession::maximumRetries times for one request.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/HttpRequest.h"

namespace platform::net {

enum class RetryDecision { doNotRetry, retry };

class RequestInterceptor {
 public:
  virtual ~RequestInterceptor() = default;
  virtual Result<HttpRequest> adapt(HttpRequest request) = 0;
  // `attempts` is the number of transmissions made so far (1 after the first).
  virtual RetryDecision retry(const HttpRequest& request, const Error& error, int attempts) {
    (void)request;
    (void)error;
    (void)attempts;
    return RetryDecision::doNotRetry;
  }
};

}  // namespace platform::net
