// Status: the stop token handed to a do-activity. The state stops it when it is left; the activity
// polls isStop() or sleeps with waitStop(), which returns as soon as the token is stopped.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {
class DispatchSemaphore;
}

namespace velmo {

class Status {
 public:
  Status();
  ~Status();
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  // Marks the token stopped and wakes a waiter.
  void setStop();
  bool isStop() const { return stop_.load(); }
  // Returns when the token is stopped or when `msec` milliseconds have passed, whichever comes
  // first; at once when it is stopped already.
  void waitStop(int64_t msec);

  // The plain flag, without waking anybody.
  bool stop() const { return stop_.load(); }
  void setStop(bool stop) { stop_.store(stop); }

 private:
  std::atomic<bool> stop_{false};
  std::unique_ptr<platform::DispatchSemaphore> semaphore_;
};

}  // namespace velmo
