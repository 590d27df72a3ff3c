/*
 * Adds a duration or a number of seconds to a deadline, clamping the sum at both ends of the time
 * line instead of letting it overflow.
 */
#include "platform/dispatch/DispatchTime.h"

namespace platform {

DispatchTime operator+(DispatchTime t, Duration d) {
  // Without this, distantFuture() plus a negative amount would become an ordinary deadline.
  if (t.isDistantFuture())
    return t;
  if (d > Duration::zero() && t.value > MonotonicTime::max() - d)
    return DispatchTime::distantFuture();
  if (d < Duration::zero() && t.value < MonotonicTime::min() - d)
    return DispatchTime(MonotonicTime::min());
  return DispatchTime(t.value + d);
}

DispatchTime operator+(DispatchTime t, double seconds) {
  if (seconds < 0)
    return t + (-secondsToDuration(-seconds));
  return t + secondsToDuration(seconds);
}

}  // namespace platform
