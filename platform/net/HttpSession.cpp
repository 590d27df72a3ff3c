/*
 * Carries each request from resume() through building, adapting, sending and possible retries to
 * one stored result, which is then handed to the handlers. The steps after resume() run on the
 * session's queue, while cancel(), response() and the state getters may come from other threads,
 * so a mutex in each request guards its flags, task, handlers and result. The session owns its
 * unfinished requests and they refer back to it weakly, which avoids a cycle. Every ending goes
 * through finish(), where the first one wins.
 */
#include "platform/net/HttpSession.h"

#include <algorithm>

#include "platform/net/URLError.h"
#include "platform/testing/Reset.h"

namespace platform::net {

namespace {

Error cancelledRequestError() {
  return Error::withDescription(URLErrorDomain, URLError::cancelled, "cancelled");
}

}  // namespace

DataRequest::DataRequest(uint64_t identifier, std::weak_ptr<HttpSession> session, Parts parts)
    : identifier_(identifier), session_(std::move(session)), parts_(std::move(parts)) {}

DataRequest& DataRequest::validate(int64_t low, int64_t high) {
  std::lock_guard lock(mutex_);
  acceptable_ = std::make_pair(low, high);
  return *this;
}

// Checking finished_ and storing the handler happen under one lock, the same one finish() takes to
// swap the list out. A handler therefore either lands in the list before the swap or sees the
// stored result here, and is neither lost nor run twice.
DataRequest& DataRequest::response(std::shared_ptr<DispatchQueue> queue, Handler handler) {
  if (!queue)
    queue = DispatchQueue::global();
  std::unique_lock lock(mutex_);
  if (!finished_) {
    handlers_.emplace_back(std::move(queue), std::move(handler));
    return *this;
  }
  std::shared_ptr<const DataResponse> ended = result_;
  lock.unlock();
  queue->async([handler = std::move(handler), ended = std::move(ended)] { handler(*ended); });
  return *this;
}

void DataRequest::resume() {
  {
    std::lock_guard lock(mutex_);
    // A request cancelled before it was started is already finished, so a later resume() stops
    // here and sends nothing.
    if (started_ || finished_)
      return;
    started_ = true;
  }
  auto session = session_.lock();
  if (!session) {
    finish(DataResponse{{}, std::nullopt, cancelledRequestError()});
    return;
  }
  // The strong self keeps the request alive until this block has run, even if the session lets go
  // of it meanwhile.
  session->queue_->async([self = shared_from_this()] {
    // When cancel() comes after the start but before a task exists, it only sets the flag and
    // leaves the ending to this check or to the one in transmit().
    if (self->isCancelled()) {
      self->finish(DataResponse{{}, std::nullopt, cancelledRequestError()});
      return;
    }
    HttpRequest built;
    built.method = self->parts_.method;
    built.url = self->parts_.url;
    built.headers = self->parts_.headers;
    built.timeoutInterval = self->parts_.timeoutInterval;
    const Dictionary* parameters = self->parts_.parameters ? &*self->parts_.parameters : nullptr;
    if (auto encoded = encodeParameters(built, parameters, self->parts_.encoding); !encoded) {
      self->finish(DataResponse{std::move(built), std::nullopt, encoded.error()});
      return;
    }
    self->transmit(std::move(built));
  });
}

// On the session's queue: adapts the built request and hands it to the client.
void DataRequest::transmit(HttpRequest built) {
  // The built request is kept for a retry and the sent one for the answer; a request (its body)
  // is copied only where both are needed.
  std::optional<HttpRequest> adapted;
  // Adaptation starts from the unadapted request on each attempt, so a retry gets fresh changes,
  // such as a new header value, instead of changes stacked on the previous ones.
  if (parts_.interceptor) {
    auto result = parts_.interceptor->adapt(built);
    if (!result) {
      finish(DataResponse{std::move(built), std::nullopt, result.error()});
      return;
    }
    adapted = std::move(*result);
  }
  HttpRequest sent = adapted ? std::move(*adapted) : built;
  auto session = session_.lock();
  if (!session) {
    finish(DataResponse{std::move(sent), std::nullopt, cancelledRequestError()});
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Counted before sending, so received() sees 1 for the first answer.
    ++attempts_;
  }
  // The capture copies the sent request, because the original is moved into send() just below. The
  // order of these two statements matters.
  auto answered = [self = shared_from_this(), built = std::move(built),
                   sent](Result<HttpResponse> result) mutable {
    self->received(std::move(built), std::move(sent), std::move(result));
  };
  auto task = session->client_->send(std::move(sent), session->queue_, std::move(answered));
  bool cancelNow;
  {
    // cancel() may have run while no task was stored. As both sides use this mutex, either
    // cancel() finds the task or this block finds the flag. The answer arrives on the same serial
    // queue, so received() cannot clear task_ before it is stored here.
    std::lock_guard lock(mutex_);
    task_ = task;
    cancelNow = cancelled_;
  }
  if (cancelNow)
    task->cancel();
}

// On the session's queue: validates the answer and asks the interceptor about a failure.
void DataRequest::received(HttpRequest built, HttpRequest sent, Result<HttpResponse> result) {
  DataResponse ended;
  ended.request = std::move(sent);
  std::optional<std::pair<int64_t, int64_t>> acceptable;
  int attempts;
  bool cancelled;
  {
    std::lock_guard lock(mutex_);
    acceptable = acceptable_;
    attempts = attempts_;
    cancelled = cancelled_;
    // From here until a retry stores its own task, cancel() finds none and relies on the cancelled
    // flag.
    task_.reset();
  }
  if (result) {
    int64_t status = result->statusCode;
    ended.response = std::move(*result);
    // A refused status sets the error but keeps the response, so handlers can still read the body
    // the server sent.
    if (acceptable && (status < acceptable->first || status > acceptable->second))
      ended.error = Error::withDescription(
          HTTPStatusErrorDomain, status,
          "Response status code was unacceptable: " + std::to_string(status) + ".");
  } else {
    ended.error = result.error();
  }
  // With maximumRetries at 3, failures of attempts 1, 2 and 3 may be retried and a failure of
  // attempt 4 is final, which makes at most four sends. A cancelled request ends without the
  // interceptor being asked.
  if (ended.error && !cancelled && parts_.interceptor && attempts <= HttpSession::maximumRetries &&
      parts_.interceptor->retry(ended.request, *ended.error, attempts) == RetryDecision::retry) {
    transmit(std::move(built));
    return;
  }
  finish(std::move(ended));
}

// Stores the result and takes the handlers in one locked step; a second call returns without
// effect. The lock is released before the session is told, so the request's mutex is not held
// while the session's is taken.
void DataRequest::finish(DataResponse response) {
  std::vector<std::pair<std::shared_ptr<DispatchQueue>, Handler>> handlers;
  // One response for every handler (it holds the request's body).
  auto ended = std::make_shared<const DataResponse>(std::move(response));
  {
    std::lock_guard lock(mutex_);
    if (finished_)
      return;
    finished_ = true;
    result_ = ended;
    handlers.swap(handlers_);
    task_.reset();
  }
  // The session stops listing the request before any handler can run.
  if (auto session = session_.lock())
    session->ended(identifier_);
  for (auto& [queue, handler] : handlers)
    queue->async([handler = std::move(handler), ended] { handler(*ended); });
}

// There are three cases. With a task in flight, the client ends it and the failure comes back
// through received(). A request that was not started is finished right here, since no queued work
// would do it. One that was started but has no task yet is left to the session's queue.
void DataRequest::cancel() {
  std::shared_ptr<HttpTask> task;
  bool started;
  {
    std::lock_guard lock(mutex_);
    if (finished_ || cancelled_)
      return;
    cancelled_ = true;
    task = task_;
    started = started_;
  }
  if (task)
    task->cancel();
  else if (!started)
    finish(DataResponse{{}, std::nullopt, cancelledRequestError()});
  // Otherwise the session's queue sees the cancellation before (or right after) sending.
}

bool DataRequest::isFinished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool DataRequest::isCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

HttpSession::HttpSession(Token, std::shared_ptr<HttpClient> client)
    : client_(client ? std::move(client) : HttpClient::create()),
      queue_(DispatchQueue::create("platform.net.session")) {}

std::shared_ptr<HttpSession> HttpSession::defaultSession() {
  static auto* session = [] {
    auto* made = new std::shared_ptr<HttpSession>(create(HttpClient::shared()));
    platform::testing::registerReset("platform.net.HttpSession.default",
                                     [made] { (*made)->setTimeoutInterval(60.0); });
    return made;
  }();
  return *session;
}

std::shared_ptr<HttpSession> HttpSession::create(std::shared_ptr<HttpClient> client) {
  // make_shared needs a public constructor; the private Token type keeps outside code from naming
  // what it takes. Shared ownership is required, because request() hands out weak_from_this().
  return std::make_shared<HttpSession>(Token{}, std::move(client));
}

double HttpSession::timeoutInterval() const {
  std::lock_guard lock(mutex_);
  return timeoutInterval_;
}

void HttpSession::setTimeoutInterval(double seconds) {
  std::lock_guard lock(mutex_);
  timeoutInterval_ = seconds;
}

std::shared_ptr<DataRequest> HttpSession::request(std::string url,
                                                  std::string method,
                                                  std::optional<Dictionary> parameters,
                                                  ParameterEncoding encoding,
                                                  HeaderFields headers,
                                                  std::shared_ptr<RequestInterceptor> interceptor) {
  // timeoutInterval() locks mutex_ itself, so the parts must be put together before the lock
  // below; calling it with the lock held would deadlock.
  DataRequest::Parts parts{std::move(url),   std::move(method),  std::move(parameters),
                           encoding,         std::move(headers), std::move(interceptor),
                           timeoutInterval()};
  std::lock_guard lock(mutex_);
  // The number is drawn and the request appended under one lock, which keeps live_ in the order of
  // identifiers.
  auto made = std::make_shared<DataRequest>(nextIdentifier_++, weak_from_this(), std::move(parts));
  live_.push_back(made);
  return made;
}

std::vector<std::shared_ptr<DataRequest>> HttpSession::allRequests() const {
  std::lock_guard lock(mutex_);
  return live_;
}

void HttpSession::cancelAllRequests() {
  // Walks a copy of the list without holding the lock: cancelling an unstarted request finishes it
  // at once, and that calls ended(), which locks mutex_ and erases from live_.
  for (const auto& request : allRequests())
    request->cancel();
}

void HttpSession::ended(uint64_t identifier) {
  std::shared_ptr<DataRequest> last;  // released outside the lock
  std::lock_guard lock(mutex_);
  auto it = std::find_if(live_.begin(), live_.end(),
                         [&](const auto& r) { return r->identifier() == identifier; });
  if (it != live_.end()) {
    // Dropping the last reference destroys the request with its handlers and interceptor, whose
    // destructors may run foreign code. Declared before the lock, this variable is destroyed after
    // the unlock, so such code could call the session again.
    last = *it;
    live_.erase(it);
  }
}

}  // namespace platform::net
