// HttpClient: asynchronous HTTP requests on libcurl. Each request's answer (a response of any
// status, or a transport error of URLErrorDomain) is handed to the completion on the queue given
// with the request, exactly once, also when the request is cancelled or cannot start. One worker
// thread drives every transfer of a client. Certificates and host names are always verified for
// https; only http and https are spoken; redirects are not followed. While a request is in flight
// it counts as running work for the virtual clock, so a test's clock does not move on while the
// answer is on its way (unless a simulated peer holds it on purpose, see LoopbackPeer.h). A
// request's time-out (timeoutInterval) runs on platform::Clock and ends it with
// URLError::timedOut. The certificate authorities of NetworkSettings::extraTrustedCAFile() are
// trusted besides the system's. An answer's body is held up to the request's maximumBodySize; a
// longer one ends the request with URLError::dataLengthExceedsMaximum. Nothing of a request (URL,
// headers, body) is logged.
#pragma once

#include <functional>
#include <memory>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpTask.h"
#include "platform/net/URLError.h"

namespace platform::net {

class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  using Completion = std::function<void(Result<HttpResponse>)>;

  // The process's shared client, created on first use and never destroyed.
  static std::shared_ptr<HttpClient> shared();
  // A client of its own; its worker stops (cancelling what is still in flight) when the last
  // reference goes.
  static std::shared_ptr<HttpClient> create();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request; the completion runs on `queue` (the global queue when none is given).
  std::shared_ptr<HttpTask> send(HttpRequest request,
                                 std::shared_ptr<DispatchQueue> queue,
                                 Completion completion);

  // Number of requests started and not yet answered.
  size_t inFlightCount() const;

 private:
  friend class HttpTask;
  struct Engine;
  HttpClient();
  void cancel(uint64_t identifier, int64_t code);

  std::unique_ptr<Engine> engine_;
};

}  // namespace platform::net
