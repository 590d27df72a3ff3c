// LoopbackHttpServer: an HTTP server on 127.0.0.1 at a free port, for tests. It records every
// request it gets (method, path, query, header fields, body) and answers each with the next
// scripted response, or the default response when the script is empty (200 with an empty JSON
// object unless set). A scripted response may also be held (the answer waits until
// releaseHeld() or the server stops) or dropped (the connection closes before the body, which
// the client sees as a lost connection). Connections are not kept alive, so each request opens
// its own. The server starts in the constructor and stops in the destructor; held requests are
// released first.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace sim {

struct RecordedRequest {
  std::string method;
  std::string path;
  // The query text after "?", as sent; empty when none.
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The value of a header field, case-insensitively.
  std::optional<std::string> header(std::string_view name) const;
};

struct ScriptedResponse {
  enum class Action { respond, hold, drop };

  int status = 200;
  std::string body = "{}";
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  Action action = Action::respond;

  static ScriptedResponse withStatus(int status, std::string body = "{}") {
    ScriptedResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  static ScriptedResponse held(int status = 200, std::string body = "{}") {
    ScriptedResponse r = withStatus(status, std::move(body));
    r.action = Action::hold;
    return r;
  }
  static ScriptedResponse dropped() {
    ScriptedResponse r;
    r.action = Action::drop;
    return r;
  }
};

class LoopbackHttpServer {
 public:
  // Decides the answer to a request instead of the script, when set.
  using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseURL() const;

  // Appends responses to the script; each request takes the first one left.
  void enqueue(ScriptedResponse response);
  void setDefaultResponse(ScriptedResponse response);
  void setHandler(Handler handler);

  std::vector<RecordedRequest> requests() const;
  size_t requestCount() const;
  void clearRequests();
  // Blocks until the server has received at least `count` requests in all.
  void waitForRequests(size_t count) const;
  // Number of requests whose answer is held right now.
  size_t heldCount() const;
  // Lets every held request answer.
  void releaseHeld();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace sim
