// HttpSession: requests built from a method, a URL text, parameters with their encoding, header
// fields and an optional interceptor, sent through an HttpClient. A request is built and adapted on
// the session's serial queue when it is resumed, validated against the status range it accepts
// (every status unless set) and answered to each of its response handlers, on the handler's queue,
// exactly once: with the HTTP answer, or with the failure (a transport failure or cancellation of
// URLErrorDomain, a status outside the accepted range of HTTPStatusErrorDomain whose code is the
// status, an encoding or adaptation error). The session keeps every request that has not ended,
// so callers need not hold them; allRequests() lists them and cancelAllRequests() cancels them.
// The time-out given to a request is the session's timeoutInterval at the moment it is made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/net/RequestInterceptor.h"

namespace platform::net {

class HttpSession;

// How a request ended.
struct DataResponse {
  // The request as last sent (adapted); its URL is empty when it was never built.
  HttpRequest request;
  // The HTTP answer when one came, also when its status was not accepted.
  std::optional<HttpResponse> response;
  // Set when the request failed.
  std::optional<Error> error;

  bool succeeded() const { return !error.has_value(); }
};

class DataRequest : public std::enable_shared_from_this<DataRequest> {
 public:
  using Handler = std::function<void(const DataResponse&)>;

  // Accepts only statuses in [low, high]; set it before resume().
  DataRequest& validate(int64_t low, int64_t high);
  // Adds a handler, run once on `queue` when the request ends (soon after, when it has ended).
  DataRequest& response(std::shared_ptr<DispatchQueue> queue, Handler handler);
  // Starts the request; later calls do nothing.
  void resume();
  // Ends the request with URLError::cancelled unless it has ended; the handlers still run once.
  void cancel();

  bool isFinished() const;
  bool isCancelled() const;
  uint64_t identifier() const { return identifier_; }

  struct Parts {
    std::string url;
    std::string method;
    std::optional<Dictionary> parameters;
    ParameterEncoding encoding = ParameterEncoding::url;
    HeaderFields headers;
    std::shared_ptr<RequestInterceptor> interceptor;
    double timeoutInterval = 60.0;
  };
  // Made by the session only.
  DataRequest(uint64_t identifier, std::weak_ptr<HttpSession> session, Parts parts);

 private:
  friend class HttpSession;
  void transmit(HttpRequest request);
  void received(HttpRequest built, HttpRequest sent, Result<HttpResponse> result);
  void finish(DataResponse response);

  const uint64_t identifier_;
  std::weak_ptr<HttpSession> session_;
  Parts parts_;
  mutable std::mutex mutex_;
  bool started_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
  int attempts_ = 0;
  std::optional<std::pair<int64_t, int64_t>> acceptable_;
  std::shared_ptr<HttpTask> task_;
  std::vector<std::pair<std::shared_ptr<DispatchQueue>, Handler>> handlers_;
  std::shared_ptr<const DataResponse> result_;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  static constexpr int maximumRetries = 3;

  // The process's default session over HttpClient::shared(), created on first use, never
  // destroyed. Its time-out setting goes back to 60 seconds between tests.
  static std::shared_ptr<HttpSession> defaultSession();
  // A session of its own over the given client (a new one when none is given).
  static std::shared_ptr<HttpSession> create(std::shared_ptr<HttpClient> client = nullptr);

  double timeoutInterval() const;
  void setTimeoutInterval(double seconds);

  std::shared_ptr<DataRequest> request(std::string url,
                                       std::string method,
                                       std::optional<Dictionary> parameters = std::nullopt,
                                       ParameterEncoding encoding = ParameterEncoding::url,
                                       HeaderFields headers = {},
                                       std::shared_ptr<RequestInterceptor> interceptor = nullptr);

  // The requests made here that have not ended, oldest first.
  std::vector<std::shared_ptr<DataRequest>> allRequests() const;
  void cancelAllRequests();

  const std::shared_ptr<HttpClient>& client() const { return client_; }
  const std::shared_ptr<DispatchQueue>& queue() const { return queue_; }

 private:
  friend class DataRequest;
  struct Token {};

 public:
  HttpSession(Token, std::shared_ptr<HttpClient> client);

 private:
  void ended(uint64_t identifier);

  std::shared_ptr<HttpClient> client_;
  std::shared_ptr<DispatchQueue> queue_;
  mutable std::mutex mutex_;
  double timeoutInterval_ = 60.0;
  uint64_t nextIdentifier_ = 1;
  std::vector<std::shared_ptr<DataRequest>> live_;
};

}  // namespace platform::net
