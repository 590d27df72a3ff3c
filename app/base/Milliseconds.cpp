#include "base/Milliseconds.h"

#include <cmath>
#include <limits>

#include "platform/dispatch/Clock.h"

namespace vantaline {

int64_t millisecondsFromSeconds(double seconds) {
  double ms = std::round(seconds * 1000.0);
  if (std::isnan(ms))
    return 0;
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (ms >= 9223372036854775808.0)
    return std::numeric_limits<int64_t>::max();
  if (ms < -9223372036854775808.0)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(ms);
}

int64_t millisecondsOfSeconds(int64_t seconds) {
  int64_t out = 0;
  return __builtin_mul_overflow(seconds, int64_t{1000}, &out) ? 0 : out;
}

int64_t millisecondsOfWholeSeconds(double seconds) {
  const double whole = std::trunc(seconds);
  if (!std::isfinite(whole) || std::fabs(whole) >= 9223372036854775.0)
    return 0;
  return static_cast<int64_t>(whole) * 1000;
}

int64_t currentTimeMilliseconds() {
  return milliseconds(platform::Clock::now());
}

int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_add_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return out;
}

int64_t saturatingMultiply(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_mul_overflow(a, b, &out))
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                              : std::numeric_limits<int64_t>::max();
  return out;
}

}  // namespace vantaline
