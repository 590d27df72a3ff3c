/*
 * Keeps the intervals in a core set and converts at its edges: adding narrows starts and lengths
 * to 32 bits, reading returns 64-bit copies. Since an add can merge stored intervals, the count
 * can fall and an index can come to name another interval, so earlier values of length() don't
 * hold after adding. Copies duplicate the core set, while moves exchange pointers, which keeps
 * both objects usable.
 */
#include "ECGIntervalSet.h"

#include "ECGIndexCheck.h"
#include "core/Interval.h"

namespace ritmova {

ECGIntervalSet::ECGIntervalSet() : interval_set_(std::make_unique<zq::IntervalSet>()) {}

ECGIntervalSet::ECGIntervalSet(const std::vector<ECGInterval>& intervals) : ECGIntervalSet() {
  for (const ECGInterval& interval : intervals)
    addInterval(interval);
}

ECGIntervalSet::ECGIntervalSet(const ECGIntervalSet& other)
    : interval_set_(std::make_unique<zq::IntervalSet>(*other.interval_set_)) {}

ECGIntervalSet& ECGIntervalSet::operator=(const ECGIntervalSet& other) {
  if (this != &other)
    *interval_set_ = *other.interval_set_;
  return *this;
}

ECGIntervalSet::ECGIntervalSet(ECGIntervalSet&& other) noexcept
    : interval_set_(std::make_unique<zq::IntervalSet>()) {
  interval_set_.swap(other.interval_set_);
}

ECGIntervalSet& ECGIntervalSet::operator=(ECGIntervalSet&& other) noexcept {
  interval_set_.swap(other.interval_set_);
  return *this;
}

ECGIntervalSet::~ECGIntervalSet() = default;

uint64_t ECGIntervalSet::length() const {
  return interval_set_->size();
}

void ECGIntervalSet::addInterval(uint64_t start, uint64_t length) {
  addInterval(ECGInterval(start, length));
}

// Adding 5 to 25 to a set holding 0 to 10 and 20 to 30 overlaps both, leaving one interval from 0
// to 30 and a length of 1.
void ECGIntervalSet::addInterval(const ECGInterval& interval) {
  interval_set_->AddInterval(static_cast<uint32_t>(interval.start),
                             static_cast<uint32_t>(interval.length));
}

std::vector<ECGInterval> ECGIntervalSet::intervals() const {
  std::vector<ECGInterval> out;
  out.reserve(interval_set_->size());
  for (const zq::Interval& interval : *interval_set_)
    out.emplace_back(interval.start(), interval.length());
  return out;
}

ECGInterval ECGIntervalSet::objectAtIndexedSubscript(uint64_t index) const {
  checkECGIndex(index, length(), "objectAtIndexedSubscript:");
  const zq::Interval& interval = (*interval_set_)[index];
  return ECGInterval(interval.start(), interval.length());
}

bool ECGIntervalSet::contains(uint64_t x) const {
  // Narrowing alone would turn 4294967301 into 5 and give the answer for 5.
  if (x > UINT32_MAX)
    return false;
  return interval_set_->Contains(static_cast<uint32_t>(x));
}

}  // namespace ritmova
