// Small numeric helpers shared by the platform and the libraries: conversions of outside values
// that must never overflow or read NaN as a number.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// A double as a signed 64-bit integer, truncated toward zero; NaN reads as 0 and values beyond
// the range saturate.
inline int64_t saturatingInt64(double d) {
  if (std::isnan(d))
    return 0;
  if (d >= 9.2233720368547758e18)
    return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// The value of one hexadecimal digit, or -1.
inline int hexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace platform
