// ECGInterval: a sample interval of the kit's object interface, from start to end = start +
// length, both ends included. Unlike the core zq::Interval it works on 64-bit values.
#pragma once

#include <cstdint>

namespace ritmova {

struct ECGInterval {
  uint64_t start = 0;
  uint64_t length = 0;

  ECGInterval() = default;
  // initWithStart:length:
  ECGInterval(uint64_t start, uint64_t length) : start(start), length(length) {}

  uint64_t end() const { return start + length; }
  uint64_t midpoint() const { return start + length / 2; }
  // start <= x <= end.
  bool contains(uint64_t x) const { return start <= x && x <= end(); }
  // One contains the other's start or end; intervals that only touch overlap.
  bool overlaps(const ECGInterval& other) const {
    return contains(other.start) || contains(other.end()) || other.contains(start) ||
           other.contains(end());
  }
  // union: from the smaller start to the larger end.
  ECGInterval union_(const ECGInterval& other) const {
    uint64_t first = start < other.start ? start : other.start;
    uint64_t last = end() > other.end() ? end() : other.end();
    return ECGInterval(first, last - first);
  }

  friend bool operator==(const ECGInterval&, const ECGInterval&) = default;
};

}  // namespace ritmova
