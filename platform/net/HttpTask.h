// HttpTask: one request in flight. cancel() ends it with URLError::cancelled unless its answer
// was already handed to its queue; the completion is called exactly once either way.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::net {

class HttpClient;

class HttpTask {
 public:
  uint64_t identifier() const { return identifier_; }
  void cancel();
  bool isCancelled() const { return cancelled_.load(); }

  // Made by the client only.
  HttpTask(uint64_t identifier, std::weak_ptr<HttpClient> client)
      : identifier_(identifier), client_(std::move(client)) {}

 private:
  const uint64_t identifier_;
  std::weak_ptr<HttpClient> client_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace platform::net
