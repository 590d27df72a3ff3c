// Clock: the one source of time for the whole system. Production uses the real clock; tests
// install a virtual clock so that delays and time-outs run at exact virtual times without
// sleeping. No other code reads the system clock or sleeps.
#pragma once

#include <chrono>
#include <memory>

#include "platform/foundation/Date.h"

namespace platform {

// Monotonic time since an arbitrary origin.
using MonotonicTime = std::chrono::nanoseconds;
using Duration = std::chrono::nanoseconds;

// Converts seconds given as a double (the platform's time interval) into a Duration; negative,
// NaN and infinite values clamp to sensible bounds instead of overflowing.
Duration secondsToDuration(double seconds);
inline double durationToSeconds(Duration d) {
  return std::chrono::duration<double>(d).count();
}

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual Date now() = 0;
  virtual MonotonicTime monotonicNow() = 0;
  virtual void sleepFor(Duration d) = 0;
};

class Clock {
 public:
  // Wall time.
  static Date now();
  // Monotonic time: the base of every delay, timer and deadline.
  static MonotonicTime monotonicNow();
  // A deliberate pause of the calling thread; on the virtual clock the thread waits until
  // virtual time reaches the deadline.
  static void sleepFor(Duration d);

  // The installed source; the real clock unless a test installed another.
  static ClockSource& source();
  static void install(std::shared_ptr<ClockSource> source);
  static void installReal();
};

}  // namespace platform
