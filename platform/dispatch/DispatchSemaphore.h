// DispatchSemaphore: a counting semaphore. wait() takes one from the count or blocks until a
// signal() gives one; a wait with a deadline gives up at the deadline (on the installed clock).
// Waiters are served in the order they came. A thread blocked here counts as idle for the virtual
// clock.
#pragma once

#include <memory>

#include "platform/dispatch/DispatchTime.h"

namespace platform {

namespace dispatch::detail {
struct SemaphoreState;
}

class DispatchSemaphore {
 public:
  explicit DispatchSemaphore(long value = 0);
  ~DispatchSemaphore();
  DispatchSemaphore(const DispatchSemaphore&) = delete;
  DispatchSemaphore& operator=(const DispatchSemaphore&) = delete;

  // Adds one to the count, waking the longest waiter if any; returns true when a waiter woke.
  bool signal();
  void wait();
  DispatchTimeoutResult wait(DispatchTime deadline);
  DispatchTimeoutResult wait(Duration timeout) { return wait(DispatchTime::now() + timeout); }

 private:
  std::shared_ptr<dispatch::detail::SemaphoreState> state_;
};

}  // namespace platform
