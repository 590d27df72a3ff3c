// WebService: the client through which the app talks to its web service. It sends a described
// request (URL from the region's base address, or the run-time setting that replaces it; the
// parameters in the query for GET and as a JSON body otherwise; the headers of
// AuthenticationInterceptor; 30 seconds allowed; statuses 200 to 499 read as answers) and turns
// whatever comes back into one response dictionary for the caller's completion, on the main
// queue, exactly once:
//  - a transport failure, a status of 500 or more, or a URL text that forms no URL:
//    {"success": false, "message": the failure's description};
//  - no body, a body that is not JSON, or JSON that is not an object:
//    {"success": false, "errorCode": "INVALID_RESPONSE"};
//  - otherwise the answer's object itself, after the codes below were acted on.
// With a request given as endpoint, an "errorCode" text is acted on whatever "success" says
// (compared upper-cased): "INVALID_TOKEN" is reported with the HTTP status and, on a first
// sending, puts the request back behind a token refresh (TokenRefreshQueueManager) instead of
// answering: the repeated request answers the caller, whatever its answer; "INVALID_REFRESH_TOKEN"
// signs the user out ("forceLogoutUser"); "INVALID_GRANT" and "INVALID_CODE" are reported with
// the code; "RESET_PASSWORD_REQUIRED" and "ACCOUNT_FOR_DELETION" are not reported; every other
// code is reported with the HTTP status. Failures are reported to
// analytics as "API_FAILURE" with the endpoint name (the path less its first character, then
// "_API"); time-outs and token errors leave lines and non-fatal errors with the crash reporter.
// Every answer with status 403 or 408 also starts the maintenance check (AppMaintenanceData.h).
// Nothing of a request or an answer (tokens, passwords, addresses, bodies) is logged.
//
// The token refresh (refreshAuthentication) sends "/login" with the stored refresh token at once,
// outside the queue, up to four times in a row (retryCount counts the failed attempts and is 0
// again after every refresh); "INVALID_TOKEN" to it is a failed attempt like any other.
//
// A WebService holds no state but its session and retryCount; it lives while a request it sent
// is in flight.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "network/RequestPerformer.h"
#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::net {
class HttpSession;
struct DataResponse;
}  // namespace platform::net

namespace vantaline {

// The error value that consumers of answers record when "success" is not true.
struct NetworkError {
  std::string errorCode;
  std::string message;

  // From an answer: the "errorCode" and "message" texts, "UNKNOWN_ERROR_CODE" and
  // "UNKNOWN_ERROR_MESSAGE" when missing or not texts.
  static NetworkError fromResponse(const platform::Dictionary& response);
  platform::Error error() const;
};

// The token failures recorded with the crash reporter.
enum class TokenError { invalidRefreshToken, invalidToken };
platform::Error tokenError(TokenError error);

// The outcome of a token refresh.
struct TokenRefreshResult {
  bool succeeded = false;
  // The service answered the last attempt itself and refused it (its envelope, whatever the
  // status): the refresh token is no good.
  bool refused = false;
  // For a failure that is not a refusal: the answer of the last attempt (a transport failure, a
  // status of 500 or more, an unreadable body), which the waiting requests receive.
  platform::Dictionary failure{{"success", false}, {"message", "cancelled"}};
  // The answer came after the user it was for signed out (another may have signed in since): it
  // was neither taken nor tried again, and only the requests queued under the refresh token it
  // sent (`refreshToken`) are given up.
  bool outdated = false;
  std::string refreshToken;

  static TokenRefreshResult success() {
    TokenRefreshResult result;
    result.succeeded = true;
    return result;
  }
  static TokenRefreshResult refusedResult() {
    TokenRefreshResult result;
    result.refused = true;
    return result;
  }
  static TokenRefreshResult outdatedResult(std::string sentRefreshToken) {
    TokenRefreshResult result;
    result.outdated = true;
    result.refreshToken = std::move(sentRefreshToken);
    return result;
  }
};

class WebService : public RequestPerformer, public std::enable_shared_from_this<WebService> {
 public:
  // The notification that makes the app sign the user out.
  static constexpr const char* forceLogoutUserNotification = "forceLogoutUser";

  // Over the process's default HTTP session unless another is given.
  static std::shared_ptr<WebService> create(
      std::shared_ptr<platform::net::HttpSession> session = nullptr);

  const std::shared_ptr<platform::net::HttpSession>& sessionManager() const { return session_; }
  int retryCount() const { return retryCount_; }
  void setRetryCount(int count) { retryCount_ = count; }

  // The run-time base address (platform::net::NetworkSettings) or the selected region's; a
  // region without an API section signs a signed-in user out and gives the built-in address.
  // The path follows directly, nothing escaped.
  static std::string requestURL(const RequestTypeProtocol& request);

  using RequestPerformer::perform;
  void perform(std::shared_ptr<const RequestTypeProtocol> request,
               ResponseCompletion completion,
               InvalidTokenHandling invalidToken) override;

  // On the main queue: the answer of a request (endpoint: the request, or none for a request to
  // a full address, whose codes are not acted on and which reports nothing).
  void handleResponse(const platform::net::DataResponse& response,
                      const std::shared_ptr<const RequestTypeProtocol>& endpoint,
                      const ResponseCompletion& completion,
                      const InvalidTokenHandling& invalidToken = InvalidTokenHandling::deliver());

  // Exchanges the stored refresh token (the empty text when none is stored) for new tokens:
  // "/login" {"refreshToken"} sent at once on the calling thread, without a reachability test and
  // outside the queue. Success stores the tokens (Authentication::saveTokens) and sets retryCount
  // to 0; a failure is tried again at once while retryCount is below 3 (the refresh token read
  // again), then reported with retryCount back at 0. An answer that comes after the user who was
  // signed in when it was sent has signed out, or when another refresh token is stored (another
  // sign-in), belongs to a session that has ended: it is reported outdated, without being taken,
  // acted on or tried again.
  // The completion runs on the main queue.
  void refreshAuthentication(std::function<void(const TokenRefreshResult&)> completion);
  // The answer of one refresh attempt (fromService: the service's own JSON object, not a failure
  // built here).
  void handleRefreshAuthentication(const platform::Dictionary& answer,
                                   bool fromService,
                                   std::function<void(const TokenRefreshResult&)> completion);

  // The refresh token stored now (the empty text when none is): which sign-in a request or a
  // refresh belongs to.
  static std::string storedRefreshToken();

  // On the main queue, without sending: "NO_INTERNET_CONNECTION" for a signed-in user (the
  // marker file), "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER" otherwise; reported with code "0".
  void respondOffline(const RequestTypeProtocol& request, const ResponseCompletion& completion);

  // A plain GET of a full address; the completion (main queue) gets the body, or none and the
  // failure's description.
  void fetchString(
      const std::string& urlString,
      std::function<void(std::optional<platform::Data>, std::optional<std::string>)> completion);
  // The same GET for a file: only a body answered with a 2xx status is handed back; a refusal
  // (an address that expired or names nothing) gives none and the status as the failure.
  void fetchFile(
      const std::string& urlString,
      std::function<void(std::optional<platform::Data>, std::optional<std::string>)> completion);

  // A request to a full address without the interceptor (only the text members of `headers`
  // are sent). Unreachable network: {"success": false, "errorCode": "NO_INTERNET_CONNECTION"},
  // reported under the endpoint name of the URL's path. The completion may be empty.
  void request(const std::string& urlString,
               HTTPMethod method,
               std::optional<platform::Dictionary> parameters,
               std::optional<platform::Dictionary> headers,
               ResponseCompletion completion);

  // When a user is signed in (Authentication::isUserLoggedIn()), posts "forceLogoutUser" on the
  // default notification centre, asynchronously on the main queue; nothing otherwise.
  static void forceLogoutIfLoggedIn();

  // The analytics endpoint name of a path: without its first character, then "_API".
  static std::string endpointName(const std::string& path);

 private:
  struct Token {};

 public:
  WebService(Token, std::shared_ptr<platform::net::HttpSession> session);

 private:
  // Sends a described request; `handler` receives the raw response on the main queue, and the
  // maintenance check runs on every response.
  void send(const std::shared_ptr<const RequestTypeProtocol>& request,
            std::function<void(const platform::net::DataResponse&)> handler);
  // The plain GET of fetchString and fetchFile; with `successOnly` a body comes back only with a
  // 2xx status.
  void fetch(
      const std::string& urlString,
      bool successOnly,
      std::function<void(std::optional<platform::Data>, std::optional<std::string>)> completion);

  std::shared_ptr<platform::net::HttpSession> session_;
  int retryCount_ = 0;
};

}  // namespace vantaline
