// DispatchTime: a point on the installed clock's monotonic time line, the deadline type of the
// dispatch module (asyncAfter, semaphore and group waits, timers). `DispatchTime::now() + 1.5`
// is one and a half seconds from now; DispatchTime::distantFuture() never comes.
#pragma once

#include <compare>

#include "platform/dispatch/Clock.h"

namespace platform {

// The outcome of a wait with a deadline.
enum class DispatchTimeoutResult { success, timedOut };

struct DispatchTime {
  MonotonicTime value{};

  constexpr DispatchTime() = default;
  constexpr explicit DispatchTime(MonotonicTime v) : value(v) {}

  static DispatchTime now() { return DispatchTime(Clock::monotonicNow()); }
  static constexpr DispatchTime distantFuture() { return DispatchTime(MonotonicTime::max()); }
  constexpr bool isDistantFuture() const { return value == MonotonicTime::max(); }

  // Adding saturates at distantFuture; negative amounts are allowed (a deadline in the past has
  // passed already).
  friend DispatchTime operator+(DispatchTime t, Duration d);
  friend DispatchTime operator+(DispatchTime t, double seconds);
  friend constexpr auto operator<=>(const DispatchTime&, const DispatchTime&) = default;
};

}  // namespace platform
