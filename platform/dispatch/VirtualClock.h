// VirtualClock: the clock of the tests. Time stands still until the test drives it; work still
// runs on real worker threads. Install it with platform::testing::VirtualClockScope.
//
// "Idle" means no work item is runnable or running: every worker thread is either waiting for
// work or blocked in a dispatch primitive (a semaphore, group or work-item wait, a sync waiting
// for its queue, Clock::sleepFor). A thread blocked on anything else (a plain mutex, a socket)
// counts as busy; code that waits on such outside events can hold an ExternalWork while it does.
//
//  - runUntilIdle(): runs until idle, then moves time to the next deadline (asyncAfter, timer,
//    wait deadline), fires what is due, and goes on; returns true when nothing is left. It never
//    moves time more than idleAdvanceLimit() (one virtual day unless set) past where it started,
//    and returns false when that limit stopped it (a repeating timer never ends).
//  - runFor(d): the same, up to now + d; time ends exactly at now + d and work due then has run.
//  - runUntil(predicate, limit): the same, checking the predicate whenever idle, until it holds
//    (returns true) or the limit has passed (time ends at the limit; returns false).
// All three run the main queue's work on the calling thread, unless another thread serves the
// main run loop with RunLoop::run(). Deadlines due at the same instant fire in the order they were
// scheduled.
//
// A thread outside the worker pool (the test's own thread) that blocks in a dispatch primitive
// while no other thread drives the clock drives it while it waits, exactly as runUntil(done)
// would: it runs main-queue work (unless it is inside a main-queue item already) and advances
// virtual time until the primitive is signalled or its deadline passes. So
// `semaphore.wait(DispatchTime::now() + 60.0)` on the test thread returns at exactly 60 virtual
// seconds if nothing signals. Only one thread drives at a time; a second thread outside the pool
// that blocks meanwhile just waits (and is not counted as busy once woken: keep such threads to a
// minimum, or cover their work with ExternalWork).
#pragma once

#include <atomic>
#include <functional>

#include "platform/dispatch/Clock.h"

namespace platform {

class VirtualClock final : public ClockSource {
 public:
  // Wall time starts at `wallStart`; monotonic time starts at zero.
  explicit VirtualClock(Date wallStart = Date(1700000000.0));

  Date now() override;
  MonotonicTime monotonicNow() override;
  void sleepFor(Duration d) override;
  VirtualClock* asVirtualClock() override { return this; }

  // Moves wall time to `date` without moving monotonic time (a change of the device's clock).
  void setWallTime(Date date);

  // The drivers; only while this clock is installed, never from a worker thread.
  bool runUntilIdle();
  void runFor(Duration d);
  void runFor(double seconds) { runFor(secondsToDuration(seconds)); }
  bool runUntil(const std::function<bool()>& predicate, Duration limit);
  bool runUntil(const std::function<bool()>& predicate, double limitSeconds) {
    return runUntil(predicate, secondsToDuration(limitSeconds));
  }

  Duration idleAdvanceLimit() const { return idleAdvanceLimit_; }
  void setIdleAdvanceLimit(Duration d) { idleAdvanceLimit_ = d; }

  // Used by the dispatch engine, under its lock: moves monotonic time forward to `t`.
  void advanceTo(MonotonicTime t);

 private:
  std::atomic<int64_t> monotonicNanos_{0};
  std::atomic<double> wallAtZero_;
  Duration idleAdvanceLimit_ = std::chrono::hours(24);
};

}  // namespace platform
