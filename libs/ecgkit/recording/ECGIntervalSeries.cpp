/*
 * Wraps a core interval series so that callers work with 64-bit ECGInterval values while the core
 * stores 32-bit ones. Both ways of adding, and the constructor from a vector, pass through one
 * narrowing step; the read methods widen core intervals into fresh copies. The pointer to the core
 * object is never null, since constructors allocate one and moves swap, so the other methods
 * dereference it unchecked.
 */
#include "ECGIntervalSeries.h"

#include "ECGIndexCheck.h"
#include "core/Interval.h"

namespace ritmova {

ECGIntervalSeries::ECGIntervalSeries() : interval_series_(std::make_unique<zq::IntervalSeries>()) {}

ECGIntervalSeries::ECGIntervalSeries(const std::vector<ECGInterval>& intervals)
    : ECGIntervalSeries() {
  for (const ECGInterval& interval : intervals)
    addInterval(interval);
}

ECGIntervalSeries::ECGIntervalSeries(const ECGIntervalSeries& other)
    : interval_series_(std::make_unique<zq::IntervalSeries>(*other.interval_series_)) {}

ECGIntervalSeries& ECGIntervalSeries::operator=(const ECGIntervalSeries& other) {
  if (this != &other)
    *interval_series_ = *other.interval_series_;
  return *this;
}

// Swapping with a fresh empty series leaves the moved-from object empty but usable; taking the
// pointer alone would leave it null for its next call.
ECGIntervalSeries::ECGIntervalSeries(ECGIntervalSeries&& other) noexcept
    : interval_series_(std::make_unique<zq::IntervalSeries>()) {
  interval_series_.swap(other.interval_series_);
}

ECGIntervalSeries& ECGIntervalSeries::operator=(ECGIntervalSeries&& other) noexcept {
  interval_series_.swap(other.interval_series_);
  return *this;
}

// Defined here, where the core type is complete, because unique_ptr cannot delete the type the
// header only forward-declares.
ECGIntervalSeries::~ECGIntervalSeries() = default;

uint64_t ECGIntervalSeries::length() const {
  return interval_series_->size();
}

void ECGIntervalSeries::addInterval(uint64_t start, uint64_t length) {
  addInterval(ECGInterval(start, length));
}

void ECGIntervalSeries::addInterval(const ECGInterval& interval) {
  interval_series_->AddInterval(static_cast<uint32_t>(interval.start),
                                static_cast<uint32_t>(interval.length));
}

std::vector<ECGInterval> ECGIntervalSeries::intervals() const {
  std::vector<ECGInterval> out;
  out.reserve(interval_series_->size());
  for (const zq::Interval& interval : *interval_series_)
    out.emplace_back(interval.start(), interval.length());
  return out;
}

ECGInterval ECGIntervalSeries::objectAtIndexedSubscript(uint64_t index) const {
  checkECGIndex(index, length(), "objectAtIndexedSubscript:");
  const zq::Interval& interval = (*interval_series_)[index];
  return ECGInterval(interval.start(), interval.length());
}

}  // namespace ritmova
