/*
 * Sends requests to the web service and turns each outcome, whether an answer, a transport error
 * or an unreadable body, into one dictionary for the caller. Typed requests go through send() with
 * an authentication interceptor and end in handleResponse, which acts on the answer's code: it may
 * log out, hand the request to TokenRefreshQueueManager for a repeat, or report to analytics. The
 * token refresh uses the same road but counts its attempts in retryCount_. Plain URL requests and
 * fetches skip the interceptor and the code handling. Response handlers run on the main queue.
 */
#include "network/WebService.h"

#include <algorithm>
#include <cctype>

#include "base/AnalyticsEvents.h"
#include "base/Authentication.h"
#include "logging/CrashReporter.h"
#include "network/AppMaintenanceData.h"
#include "network/AuthenticationInterceptor.h"
#include "network/AuthenticationRequestType.h"
#include "network/RegionAddresses.h"
#include "network/ResponseEnvelope.h"
#include "network/TokenRefreshQueueManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/HttpSession.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/URL.h"
#include "platform/net/URLError.h"
#include "ui/UserDefaultsStore.h"

namespace vantaline {

namespace webservice {

constexpr double kRequestTimeout = 30.0;

// Gives local failures the shape of a service answer, so callers read one format:
// failure("errorCode", "INVALID_RESPONSE") yields "success" false and that "errorCode".
platform::Dictionary failure(const char* member, std::string text) {
  return platform::Dictionary{{"success", false}, {member, std::move(text)}};
}

// The path of a URL text, or none when it forms no URL.
std::optional<std::string> pathOf(const std::string& urlString) {
  auto url = platform::net::URL::parse(urlString);
  if (!url)
    return std::nullopt;
  return url->path();
}

}  // namespace webservice

NetworkError NetworkError::fromResponse(const platform::Dictionary& response) {
  // Missing members get placeholder texts, so an answer holding only a "message" still yields an
  // error with the code "UNKNOWN_ERROR_CODE".
  return NetworkError{response["errorCode"].stringOr("UNKNOWN_ERROR_CODE"),
                      response["message"].stringOr("UNKNOWN_ERROR_MESSAGE")};
}

platform::Error NetworkError::error() const {
  return platform::Error("vantaline.NetworkError", 0,
                         platform::Dictionary{{"errorCode", errorCode}, {"message", message}});
}

platform::Error tokenError(TokenError error) {
  return error == TokenError::invalidRefreshToken
             ? platform::Error::withDescription("vantaline.TokenError", 0, "invalidRefreshToken")
             : platform::Error::withDescription("vantaline.TokenError", 1, "invalidToken");
}

// A null session selects the default one, so session_ is used below without a test.
WebService::WebService(Token, std::shared_ptr<platform::net::HttpSession> session)
    : session_(session ? std::move(session) : platform::net::HttpSession::defaultSession()) {}

std::shared_ptr<WebService> WebService::create(
    std::shared_ptr<platform::net::HttpSession> session) {
  // The object has to be owned by a shared_ptr, because perform, request and the refresh call
  // shared_from_this(), which throws otherwise.
  return std::make_shared<WebService>(Token{}, std::move(session));
}

std::string WebService::endpointName(const std::string& path) {
  // Expects a leading slash and drops it: "/v2/sync/bp" becomes "v2/sync/bp_API". The empty test
  // is needed because substr(1) throws on empty text; an empty path gives "_API".
  return (path.empty() ? std::string() : path.substr(1)) + "_API";
}

std::string WebService::requestURL(const RequestTypeProtocol& request) {
  std::string baseURL;
  // An address set in NetworkSettings wins over the region, and the region is then not consulted.
  if (auto replaced = platform::net::NetworkSettings::webServiceBaseURL()) {
    baseURL = *replaced;
  } else {
    const auto& region = regionAddresses();
    // The region's functions may be unset, and calling an empty std::function throws, hence the
    // tests here and below.
    auto selected = region.baseURL ? region.baseURL() : std::nullopt;
    if (selected) {
      baseURL = *selected;
    } else {
      // With no region selected a signed-in user is logged out, yet the request still gets a
      // usable address from the default.
      forceLogoutIfLoggedIn();
      baseURL = region.defaultBaseURL ? region.defaultBaseURL() : std::string();
    }
  }
  return baseURL + request.path();
}

void WebService::send(const std::shared_ptr<const RequestTypeProtocol>& request,
                      std::function<void(const platform::net::DataResponse&)> handler) {
  session_->setTimeoutInterval(webservice::kRequestTimeout);
  const HTTPMethod method = request->method();
  // Read once, so the interceptor and the request work from the same parameters.
  std::optional<platform::Dictionary> parameters = request->parameters();
  auto interceptor = std::make_shared<AuthenticationInterceptor>(request, parameters);
  auto sent = session_->request(requestURL(*request), std::string(methodName(method)), parameters,
                                method == HTTPMethod::get ? platform::net::ParameterEncoding::url
                                                          : platform::net::ParameterEncoding::json,
                                {}, std::move(interceptor));
  // Statuses up to 499 pass as answers, so that handleResponse can read the code in a 4xx body.
  // From 500 on the status becomes response.error and the body is not decoded.
  sent->validate(200, 499);
  sent->response(platform::DispatchQueue::main(), std::move(handler));
  // A second handler looks only at the status, for maintenance; it runs for failures too and
  // passes none when no response arrived.
  sent->response(platform::DispatchQueue::main(), [](const platform::net::DataResponse& response) {
    checkMaintenance(response.response ? std::optional(response.response->statusCode)
                                       : std::nullopt);
  });
  sent->resume();
}

void WebService::perform(std::shared_ptr<const RequestTypeProtocol> request,
                         ResponseCompletion completion,
                         InvalidTokenHandling invalidToken) {
  send(request,
       [self = shared_from_this(), request, completion = std::move(completion),
        invalidToken = std::move(invalidToken)](const platform::net::DataResponse& response) {
         self->handleResponse(response, request, completion, invalidToken);
       });
}

std::string WebService::storedRefreshToken() {
  return platform::Keychain::string(Authentication::keychainService(), "refreshToken").value_or("");
}

void WebService::refreshAuthentication(std::function<void(const TokenRefreshResult&)> completion) {
  // The token and the sign-in state are noted before sending, so that the handler can tell whether
  // the answer still belongs to the same session.
  std::string sent = storedRefreshToken();
  const bool signedIn = UserDefaultsStore::isUserLoggedIn();
  auto request = std::make_shared<AuthenticationRequestType>(
      AuthenticationRequestType::refreshAuthentication(sent));
  send(request, [self = shared_from_this(), request, sent = std::move(sent), signedIn,
                 completion = std::move(completion)](const platform::net::DataResponse& response) {
    // Both tests are needed. A sign-out shows in the first; when another user has signed in
    // meanwhile, the first passes and only the changed refresh token gives it away.
    if ((signedIn && !UserDefaultsStore::isUserLoggedIn()) || storedRefreshToken() != sent) {
      // Signed out since, or another sign-in stored its own tokens: this answer is nobody's now.
      self->retryCount_ = 0;
      completion(TokenRefreshResult::outdatedResult(sent));
      return;
    }
    // Worked out before handleResponse, which folds transport errors and service answers into
    // similar dictionaries. Only a body that decodes counts as the service speaking.
    const bool fromService = !response.error && response.response &&
                             ResponseEnvelope::decode(response.response->body).has_value();
    // The refresh needs its own answer back. If it were repeated through the queue, it would wait
    // behind the very refresh it belongs to.
    self->handleResponse(
        response, request,
        [self, fromService, completion](const platform::Dictionary& answer) {
          self->handleRefreshAuthentication(answer, fromService, completion);
        },
        InvalidTokenHandling::deliver());
  });
}

void WebService::handleRefreshAuthentication(
    const platform::Dictionary& answer,
    bool fromService,
    std::function<void(const TokenRefreshResult&)> completion) {
  if (answer["success"] == platform::Value(true)) {
    // The tokens are stored before completion runs, because completion leads to the queue resuming
    // and the waiting requests must find the new token.
    Authentication::saveTokens(answer);
    retryCount_ = 0;
    completion(TokenRefreshResult::success());
    return;
  }
  // Counting from 0, the first three failures raise the count to 1, 2 and 3 and send again; the
  // fourth finds 3 and gives up, so there are at most four sendings. The last attempt alone
  // decides the outcome: three timeouts followed by a readable refusal count as refused.
  if (retryCount_ >= 3) {
    retryCount_ = 0;
    TokenRefreshResult result;
    result.refused = fromService;
    if (!fromService)
      result.failure = answer;
    completion(result);
    return;
  }
  ++retryCount_;
  // Starts over from the stored token, so the check for an ended session applies to each attempt.
  refreshAuthentication(std::move(completion));
}

void WebService::handleResponse(const platform::net::DataResponse& response,
                                const std::shared_ptr<const RequestTypeProtocol>& endpoint,
                                const ResponseCompletion& completion,
                                const InvalidTokenHandling& invalidToken) {
  const std::optional<int64_t> status =
      response.response ? std::optional(response.response->statusCode) : std::nullopt;
  // Reports nothing for requests without an endpoint, or when no response came and there is no
  // status to name.
  auto reportStatus = [&] {
    if (endpoint && status)
      analyticsEvents().trackAPIFailure(endpointName(endpoint->path()), std::to_string(*status));
  };

  if (response.error) {
    const platform::Error& error = *response.error;
    // Timeouts alone are written to the crash log, with the reachability at that moment, to tell a
    // slow service from a phone without a connection.
    if (error.domain() == platform::net::URLErrorDomain &&
        error.code() == platform::net::URLError::timedOut) {
      auto monitor = platform::net::NetworkReachabilityManager::create();
      const char* state = monitor && monitor->isReachable() ? "Online" : "Offline";
      // Only the path is logged, so the query of a GET stays out of the log; "N/A" stands for an
      // empty or unparsable URL.
      std::string path = response.request.url.empty()
                             ? std::string("N/A")
                             : webservice::pathOf(response.request.url).value_or("N/A");
      CrashReporter::shared().log("Request timeout, endPoint is: " + path +
                                  ", Internet Status: " + state);
      CrashReporter::shared().recordError(error);
    }
    reportStatus();
    // Both transport errors and statuses from 500 end here, and the caller gets a "message"
    // without an "errorCode".
    completion(webservice::failure("message", error.localizedDescription()));
    return;
  }

  auto answer =
      response.response ? ResponseEnvelope::decode(response.response->body) : std::nullopt;
  if (!answer) {
    reportStatus();
    completion(webservice::failure("errorCode", "INVALID_RESPONSE"));
    return;
  }
  // request() passes no endpoint, so its answers go back as they came: no logout, refresh or
  // report follows from their code.
  if (!endpoint) {
    completion(*answer);
    return;
  }
  const ResponseEnvelope::Code code = ResponseEnvelope::code(*answer);
  // True when the caller supplied a test and it says the sign-in behind this request is over. A
  // late token error must then neither log out the next user nor start a refresh for them; the
  // caller still gets the answer.
  const bool ofAnEndedSignIn = invalidToken.sessionEnded && invalidToken.sessionEnded();
  switch (code.action) {
    case ResponseEnvelope::CodeAction::none:
    case ResponseEnvelope::CodeAction::quiet:
      break;
    case ResponseEnvelope::CodeAction::invalidRefreshToken:
      if (ofAnEndedSignIn)
        break;
      CrashReporter::shared().log("Token expire or invalid token app logout");
      CrashReporter::shared().recordError(tokenError(TokenError::invalidRefreshToken));
      // The notification is only scheduled here, so the caller still receives the answer below.
      forceLogoutIfLoggedIn();
      reportStatus();
      break;
    case ResponseEnvelope::CodeAction::invalidToken:
      if (ofAnEndedSignIn)
        break;
      CrashReporter::shared().log("Token expire or invalid token");
      CrashReporter::shared().recordError(tokenError(TokenError::invalidToken));
      reportStatus();
      // Without the return below the caller would be answered twice, by this sending and by the
      // repeated one. handedOver is called only after the repeat has been queued.
      if (invalidToken.repeatAfterRefresh) {
        // The repeated request answers the caller; this sending ends here.
        TokenRefreshQueueManager::shared().retryAfterRefresh(endpoint, shared_from_this(),
                                                             completion);
        if (invalidToken.handedOver)
          invalidToken.handedOver();
        return;
      }
      break;
    case ResponseEnvelope::CodeAction::reportCode:
      // Reports the code from the answer's body, where the other branches report the HTTP status.
      analyticsEvents().trackAPIFailure(endpointName(endpoint->path()), code.upperCased);
      break;
    case ResponseEnvelope::CodeAction::reportStatus:
      reportStatus();
      break;
  }
  // Every branch except the hand-over arrives here, so completion runs once for each sending that
  // is not repeated.
  completion(*answer);
}

// Answers for a request that is not sent. The code tells signed-in users from others, and "0"
// stands in for the HTTP status. completion runs before this method returns.
void WebService::respondOffline(const RequestTypeProtocol& request,
                                const ResponseCompletion& completion) {
  platform::Dictionary answer = webservice::failure(
      "errorCode", Authentication::isUserLoggedIn() ? "NO_INTERNET_CONNECTION"
                                                    : "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  analyticsEvents().trackAPIFailure(endpointName(request.path()), "0");
  completion(answer);
}

void WebService::fetchString(
    const std::string& urlString,
    std::function<void(std::optional<platform::Data>, std::optional<std::string>)> completion) {
  fetch(urlString, false, std::move(completion));
}

void WebService::fetchFile(
    const std::string& urlString,
    std::function<void(std::optional<platform::Data>, std::optional<std::string>)> completion) {
  fetch(urlString, true, std::move(completion));
}

void WebService::fetch(
    const std::string& urlString,
    bool successOnly,
    std::function<void(std::optional<platform::Data>, std::optional<std::string>)> completion) {
  session_->setTimeoutInterval(webservice::kRequestTimeout);
  auto sent = session_->request(urlString, "GET");
  sent->validate(200, 499);
  // Completion gets either the data or a description, never both. With successOnly a 404 gives
  // "The address answered with status 404"; without it the body of the 404 is delivered as data.
  sent->response(platform::DispatchQueue::main(), [successOnly, completion = std::move(completion)](
                                                      const platform::net::DataResponse& response) {
    if (response.error) {
      std::string description = response.error->localizedDescription();
      platform::Log::write(platform::LogLevel::Debug, "[WebService]", description);
      completion(std::nullopt, description);
      return;
    }
    const int64_t status = response.response->statusCode;
    if (successOnly && (status < 200 || status > 299)) {
      std::string description = "The address answered with status " + std::to_string(status);
      platform::Log::write(platform::LogLevel::Debug, "[WebService]", description);
      completion(std::nullopt, description);
      return;
    }
    completion(response.response->body, std::nullopt);
  });
  sent->response(platform::DispatchQueue::main(), [](const platform::net::DataResponse& response) {
    checkMaintenance(response.response ? std::optional(response.response->statusCode)
                                       : std::nullopt);
  });
  sent->resume();
}

void WebService::request(const std::string& urlString,
                         HTTPMethod method,
                         std::optional<platform::Dictionary> parameters,
                         std::optional<platform::Dictionary> headers,
                         ResponseCompletion completion) {
  // handleResponse calls completion without a test, so an empty one is replaced by a function that
  // does nothing.
  if (!completion)
    completion = [](const platform::Dictionary&) {};
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be made counts as offline. The answer is then posted to the main
  // queue, so completion does not run inside the caller's own call.
  if (!monitor || !monitor->isReachable()) {
    analyticsEvents().trackAPIFailure(endpointName(webservice::pathOf(urlString).value_or("")),
                                      "0");
    platform::DispatchQueue::main()->async([completion = std::move(completion)] {
      completion(webservice::failure("errorCode", "NO_INTERNET_CONNECTION"));
    });
    return;
  }
  session_->setTimeoutInterval(webservice::kRequestTimeout);
  platform::net::HeaderFields fields;
  // Only text values become header fields; a header given as a number, say 3, is skipped without
  // an error.
  if (headers)
    for (const auto& [name, value] : *headers)
      if (const std::string* text = value.asString())
        fields.emplace_back(name, *text);
  auto sent = session_->request(urlString, std::string(methodName(method)), std::move(parameters),
                                method == HTTPMethod::get ? platform::net::ParameterEncoding::url
                                                          : platform::net::ParameterEncoding::json,
                                std::move(fields));
  sent->validate(200, 499);
  sent->response(platform::DispatchQueue::main(),
                 [self = shared_from_this(),
                  completion = std::move(completion)](const platform::net::DataResponse& response) {
                   // The null endpoint switches off the code handling, and the invalid-token
                   // handling is left at its default.
                   self->handleResponse(response, nullptr, completion);
                 });
  sent->response(platform::DispatchQueue::main(), [](const platform::net::DataResponse& response) {
    checkMaintenance(response.response ? std::optional(response.response->statusCode)
                                       : std::nullopt);
  });
  sent->resume();
}

void WebService::forceLogoutIfLoggedIn() {
  // Without a signed-in user there is nobody to log out, so nothing is posted.
  if (!Authentication::isUserLoggedIn())
    return;
  // Posting from a later main-queue block lets callers finish first and gives observers the main
  // thread, whichever thread called.
  platform::DispatchQueue::main()->async(
      [] { platform::NotificationCenter::defaultCenter().post(forceLogoutUserNotification); });
}

}  // namespace vantaline
