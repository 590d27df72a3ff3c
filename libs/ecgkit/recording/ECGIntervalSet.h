// ECGIntervalSet: the object interface's interval set over one core zq::IntervalSet: ordered by
// start, and an added interval merges with every interval it overlaps or touches. Starts and
// lengths are passed on to the core as 32-bit values. Copies are independent sets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ECGInterval.h"

namespace ritmova {

namespace zq {
class IntervalSet;
}

class ECGIntervalSet {
 public:
  ECGIntervalSet();
  // initWithIntervals: each added in order, so overlapping ones merge.
  explicit ECGIntervalSet(const std::vector<ECGInterval>& intervals);
  ECGIntervalSet(const ECGIntervalSet& other);
  ECGIntervalSet& operator=(const ECGIntervalSet& other);
  ECGIntervalSet(ECGIntervalSet&&) noexcept;
  ECGIntervalSet& operator=(ECGIntervalSet&&) noexcept;
  ~ECGIntervalSet();

  uint64_t length() const;
  void addInterval(uint64_t start, uint64_t length);
  void addInterval(const ECGInterval& interval);
  // The intervals in start order.
  std::vector<ECGInterval> intervals() const;
  // The index-th interval in start order; an index at or past length() raises NSRangeException.
  ECGInterval objectAtIndexedSubscript(uint64_t index) const;
  // Some interval of the set contains x; no interval contains a value beyond 32 bits.
  bool contains(uint64_t x) const;

 private:
  std::unique_ptr<zq::IntervalSet> interval_set_;
};

}  // namespace ritmova
