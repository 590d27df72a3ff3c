// Rounding of the kit: to the nearest integral value, halves away from zero (2.5 gives 3, -2.5
// gives -3), in the number type given.
#pragma once

#include <cmath>

namespace ritmova::zq {

inline double round(double value) {
  return std::round(value);
}

inline float roundf(float value) {
  return std::roundf(value);
}

}  // namespace ritmova::zq
