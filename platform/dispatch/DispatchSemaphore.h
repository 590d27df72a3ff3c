// DispatchSemaphore: a counting semaphore. wait() takes one from the count or blocks until a
// signal() gives one; a wait with a deadline gives up at the deadline (on the installed clock).
// Waiters are served in the order they came. A thread blocked here counts as idle for the virtual
// clock.
#pragma once

#include <vector>

#include "platform/dispatch/DispatchTime.h"

namespace platform {

namespace dispatch::detail {
struct Waiter;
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
  // Under the engine's lock; held inline, so that a semaphore nobody waits on allocates nothing.
  long value_ = 0;
  std::vector<dispatch::detail::Waiter*> waiters_;  // the longest waiting first
};

}  // namespace platform
