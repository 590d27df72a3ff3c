// ZKMStpSFloat: a number read from an IEEE 11073-20601 16-bit SFLOAT field, value = mantissa x
// 10^exponent. Decoding keeps every code as a plain mantissa and exponent, the reserved ones
// included (not a number 0x07FF gives 2047, not at this resolution 0x0800 gives -2048, +infinity
// 0x07FE gives 2046, -infinity 0x0802 gives -2046, reserved 0x0801 gives -2047, all with exponent
// 0); isSpecial() tells those codes apart from real measurements.
#pragma once

#include <cstdint>

namespace velmo {

struct ZKMStpSFloat {
  int64_t mantissa = 0;
  int64_t exponent = 0;

  // True for the mantissa and exponent of one of the five reserved SFLOAT codes: the value is
  // then no measurement and must not be shown or stored as a number.
  constexpr bool isSpecial() const {
    return exponent == 0 && (mantissa == 2047 || mantissa == -2048 || mantissa == 2046 ||
                             mantissa == -2046 || mantissa == -2047);
  }

  friend constexpr bool operator==(const ZKMStpSFloat&, const ZKMStpSFloat&) = default;
};

}  // namespace velmo
