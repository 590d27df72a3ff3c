// ECGIntervalSeries: the object interface's interval series over one core zq::IntervalSeries:
// ordered by start, at most one interval per start, never merged. Starts and lengths are passed
// on to the core as 32-bit values. Copies are independent series.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ECGInterval.h"

namespace ritmova {

namespace zq {
class IntervalSeries;
}

class ECGIntervalSeries {
 public:
  ECGIntervalSeries();
  // initWithIntervals: each added in order.
  explicit ECGIntervalSeries(const std::vector<ECGInterval>& intervals);
  ECGIntervalSeries(const ECGIntervalSeries& other);
  ECGIntervalSeries& operator=(const ECGIntervalSeries& other);
  ECGIntervalSeries(ECGIntervalSeries&&) noexcept;
  ECGIntervalSeries& operator=(ECGIntervalSeries&&) noexcept;
  ~ECGIntervalSeries();

  uint64_t length() const;
  void addInterval(uint64_t start, uint64_t length);
  void addInterval(const ECGInterval& interval);
  // The intervals in start order.
  std::vector<ECGInterval> intervals() const;
  // The index-th interval in start order; an index at or past length() raises NSRangeException.
  ECGInterval objectAtIndexedSubscript(uint64_t index) const;

 private:
  std::unique_ptr<zq::IntervalSeries> interval_series_;
};

}  // namespace ritmova
