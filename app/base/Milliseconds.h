// Times of database records: signed 64-bit milliseconds since 1970.
#pragma once

#include <cstdint>

#include "platform/foundation/Date.h"

namespace vantaline {

// Seconds times 1000, rounded to the nearest whole number (halves away from zero). NaN gives 0;
// values beyond the 64-bit range saturate.
int64_t millisecondsFromSeconds(double seconds);
// The date as milliseconds since 1970, rounded as above.
inline int64_t milliseconds(platform::Date date) {
  return millisecondsFromSeconds(date.timeIntervalSince1970);
}
// Now (platform::Clock) in milliseconds since 1970, rounded as above.
int64_t currentTimeMilliseconds();

// Seconds times 1000; 0 when the product leaves the 64-bit range.
int64_t millisecondsOfSeconds(int64_t seconds);
// Whole seconds (cut toward zero) times 1000; 0 for a value that is not finite or does not fit.
int64_t millisecondsOfWholeSeconds(double seconds);

// a + b and a * b, saturating at the ends of the 64-bit range instead of overflowing.
int64_t saturatingAdd(int64_t a, int64_t b);
int64_t saturatingMultiply(int64_t a, int64_t b);

}  // namespace vantaline
