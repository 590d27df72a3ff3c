// Values the simulated devices write in the 16-bit SFLOAT form of their measurements.
#pragma once

#include <cstdint>

namespace sim {

// A whole number as an SFLOAT: exponent 0 and a 12-bit mantissa.
inline uint16_t sfloat(uint16_t value) {
  return static_cast<uint16_t>(value & 0x0FFF);
}

}  // namespace sim
