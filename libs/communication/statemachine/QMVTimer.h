// QMVTimer: the process-wide one-shot timer service. setTimer() calls the callback with the given
// object once the delay has passed, on the concurrent queue "QMVTimerHandler"; cancelTimer() marks
// a timer so that it never calls back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class QMVTimer {
 public:
  static constexpr const char* kQMVTimerIdKey = "id";
  static constexpr const char* kQMVCancelFlgKey = "cancel";

  using Callback = std::function<void(const platform::Value& obj)>;

  static QMVTimer& sharedTimer();

  // Schedules the callback `delaySeconds` from now and returns the timer's id (1, 2, 3, ...; the
  // all-ones value is never handed out).
  uint64_t setTimer(double delaySeconds, Callback callback, const platform::Value& obj);
  // Marks the timer cancelled; an unknown id changes nothing.
  void cancelTimer(uint64_t timerId);

 private:
  struct Entry {
    uint64_t id;
    bool cancel;
  };

  QMVTimer();
  void fire(uint64_t timerId, const Callback& callback, const platform::Value& obj);
  void reset();

  std::mutex mutex_;
  std::vector<Entry> timerArray_;
  uint64_t nextId_ = 1;
  std::shared_ptr<platform::DispatchQueue> timerQueue_;
};

}  // namespace velmo
