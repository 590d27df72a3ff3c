// Clock: the one source of time for the whole system. Production uses the real clock; tests
// install a VirtualClock (see VirtualClock.h and platform/testing/VirtualClockScope.h) so that
// delays and time-outs run at exact virtual times without sleeping. Every delay, timer, semaphore
// deadline and time-out of the dispatch module is scheduled on the installed clock. No code
// outside platform/dispatch reads the system clock or sleeps.
#pragma once

#include <chrono>
#include <memory>

#include "platform/foundation/Date.h"

namespace platform {

// Monotonic time since an arbitrary origin.
using MonotonicTime = std::chrono::nanoseconds;
using Duration = std::chrono::nanoseconds;

// Converts seconds given as a double (the platform's time interval) into a Duration; negative and
// NaN values give zero, values beyond about 285 years give a far-future "never".
Duration secondsToDuration(double seconds);
inline double durationToSeconds(Duration d) {
  return std::chrono::duration<double>(d).count();
}

class VirtualClock;

// A source of time. The real clock and VirtualClock are the two the system uses; a test may
// install a simple source of its own (a clock that stands still) where it only needs a fixed
// wall time. Delays scheduled while such a source is installed wait until its monotonic time
// reaches them.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual Date now() = 0;
  virtual MonotonicTime monotonicNow() = 0;
  virtual void sleepFor(Duration d) = 0;
  // The virtual clock answers itself; every other source answers nullptr.
  virtual VirtualClock* asVirtualClock() { return nullptr; }
};

class Clock {
 public:
  // Wall time.
  static Date now();
  // Monotonic time: the base of every delay, timer and deadline.
  static MonotonicTime monotonicNow();
  // A deliberate pause of the calling thread. On the virtual clock the thread waits until virtual
  // time reaches the deadline (and counts as idle meanwhile); see VirtualClock.
  static void sleepFor(Duration d);
  static void sleepFor(double seconds) { sleepFor(secondsToDuration(seconds)); }

  // The installed source; the real clock unless a test installed another.
  static ClockSource& source();
  static std::shared_ptr<ClockSource> currentSource();
  // Installs a source. Pending delays keep the time that remained until them: they are moved
  // onto the new source's time line.
  static void install(std::shared_ptr<ClockSource> source);
  static void installReal();
  // The installed virtual clock, or nullptr when the installed source is not virtual.
  static VirtualClock* virtualClock();
};

// While one lives, the waits of the thread that made it (sleeps, semaphores, syncs) run no
// main-queue work, even where the thread drives the virtual clock: for waits for a lock or inside
// one (a database's writer lock and busy wait), where that work could ask for the same lock and
// wait under the first waiter for good. The main queue's work waits, as it would behind any busy
// thread. Scopes nest.
class MainQueueWorkHeld {
 public:
  MainQueueWorkHeld();
  ~MainQueueWorkHeld();
  MainQueueWorkHeld(const MainQueueWorkHeld&) = delete;
  MainQueueWorkHeld& operator=(const MainQueueWorkHeld&) = delete;
};

}  // namespace platform
