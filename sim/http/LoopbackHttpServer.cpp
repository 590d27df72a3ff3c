/*
 * Runs a scripted HTTP server on its own thread. The routed methods lead to Impl::handle, which
 * takes an answer from the handler, the script or the default, records the request, waits if the
 * answer is held, then fills in the response. One mutex guards the state shared by server threads
 * and callers, and one condition variable wakes both waitForRequests and held requests. The
 * constructor returns once the accept loop runs; the destructor frees held requests before it
 * stops the server and joins the thread.
 */
#include "sim/http/LoopbackHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <stdexcept>

namespace sim {

namespace {

// The size test must come first: std::equal gets only the start of b and would read past the end
// of a shorter b.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Gives the first match when a field is repeated, and nullopt when it is absent, so an empty value
// stays distinct from a missing field.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (sameName(key, name))
      return value;
  return std::nullopt;
}

struct LoopbackHttpServer::Impl {
  httplib::Server server;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::deque<ScriptedResponse> script;
  ScriptedResponse defaultResponse;
  Handler handler;
  std::vector<RecordedRequest> requests;
  // Counts for the life of the server: clearRequests leaves it alone, so the target of
  // waitForRequests is counted from the start.
  size_t received = 0;
  size_t held = 0;
  // Raised by each releaseHeld. A held request waits for a change from the number it saw, so an
  // earlier release doesn't free it.
  uint64_t releaseGeneration = 0;
  bool stopping = false;

  void handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    // For a target of /a?x=1 the mark is at 2 and the query becomes x=1.
    if (auto mark = request.target.find('?'); mark != std::string::npos)
      recorded.query = request.target.substr(mark + 1);
    for (const auto& [key, value] : request.headers)
      recorded.headers.emplace_back(key, value);
    recorded.body = request.body;

    ScriptedResponse answer;
    Handler custom;
    {
      std::lock_guard lock(mutex);
      // Copied under the lock but called after its release, so a handler can call requests() or
      // enqueue() on this server without deadlocking. While a handler is set, the script isn't
      // consumed.
      custom = handler;
      if (!custom) {
        if (!script.empty()) {
          answer = std::move(script.front());
          script.pop_front();
        } else {
          answer = defaultResponse;
        }
      }
    }
    if (custom)
      answer = custom(recorded);
    {
      // received and held rise under one lock, so a caller woken by waitForRequests finds a held
      // request already in heldCount().
      std::unique_lock lock(mutex);
      requests.push_back(std::move(recorded));
      ++received;
      changed.notify_all();
      if (answer.action == ScriptedResponse::Action::hold) {
        ++held;
        changed.notify_all();
        uint64_t generation = releaseGeneration;
        changed.wait(lock, [&] { return stopping || releaseGeneration != generation; });
        --held;
      }
    }

    if (answer.action == ScriptedResponse::Action::drop) {
      // Promises a body and then fails to give it: the connection closes mid-answer.
      response.status = 200;
      response.set_content_provider(64, "application/json",
                                    [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    response.status = answer.status;
    for (const auto& [key, value] : answer.headers)
      response.set_header(key, value);
    response.set_content(answer.body, answer.contentType);
  }
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  auto route = [impl](const httplib::Request& request, httplib::Response& response) {
    impl->handle(request, response);
  };
  impl->server.Get(".*", route);
  impl->server.Post(".*", route);
  impl->server.Put(".*", route);
  impl->server.Patch(".*", route);
  impl->server.Delete(".*", route);
  impl->server.Options(".*", route);
  impl->server.set_keep_alive_max_count(1);
  port_ = impl->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0)
    throw std::runtime_error("the loopback HTTP server could not bind 127.0.0.1");
  // The socket listens from here on; connections wait in its backlog until the thread accepts.
  thread_ = std::thread([impl] { impl->server.listen_after_bind(); });
  // stop() only reaches a server whose accept loop has begun; until then it would be lost.
  while (!impl->server.is_running())
    std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    // Set under the mutex, so a held request can't test the flag and then miss the wake-up. Held
    // requests must finish before the join, as the server waits for its workers.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  impl_->server.stop();
  if (thread_.joinable())
    thread_.join();
}

std::string LoopbackHttpServer::baseURL() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::enqueue(ScriptedResponse response) {
  std::lock_guard lock(impl_->mutex);
  impl_->script.push_back(std::move(response));
}

void LoopbackHttpServer::setDefaultResponse(ScriptedResponse response) {
  std::lock_guard lock(impl_->mutex);
  impl_->defaultResponse = std::move(response);
}

void LoopbackHttpServer::setHandler(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handler = std::move(handler);
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

size_t LoopbackHttpServer::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

void LoopbackHttpServer::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

void LoopbackHttpServer::waitForRequests(size_t count) const {
  std::unique_lock lock(impl_->mutex);
  impl_->changed.wait(lock, [&] { return impl_->received >= count; });
}

size_t LoopbackHttpServer::heldCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->held;
}

void LoopbackHttpServer::releaseHeld() {
  {
    std::lock_guard lock(impl_->mutex);
    ++impl_->releaseGeneration;
  }
  impl_->changed.notify_all();
}

}  // namespace sim
