// ECGBeatAnnotation: one beat of the kit's object interface, a sample offset and a beat type
// (a zq::BeatType value: 0 u, 1 x, 2 n, 3 v, 4 a).
#pragma once

#include <cstdint>

namespace ritmova {

struct ECGBeatAnnotation {
  uint64_t offset = 0;
  uint64_t beatType = 0;

  ECGBeatAnnotation() = default;
  // initWithOffset:beatType:
  ECGBeatAnnotation(uint64_t offset, uint64_t beatType) : offset(offset), beatType(beatType) {}

  friend bool operator==(const ECGBeatAnnotation&, const ECGBeatAnnotation&) = default;
};

}  // namespace ritmova
