/*
 * Tests, merges and prints sample intervals, and searches two containers sorted by start.
 * IntervalSet finds neighbours with GreatestKeyBelow and LeastKeyAbove, and its AddInterval uses
 * both to absorb whatever the new interval overlaps. The comparator looks at the start alone, so
 * an Interval of length 0 serves as a search key. IntervalSeries shares that ordering but inserts
 * without merging.
 */
#include "Interval.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace ritmova::zq {

bool Interval::Contains(uint32_t x) const {
  return start_ <= x && x <= end();
}

bool Interval::Overlaps(const Interval& other) const {
  // The last two tests catch an other that encloses this interval: for [12, 15] against [10, 20],
  // neither 10 nor 20 lies in [12, 15], but 12 lies in [10, 20].
  return Contains(other.start()) || Contains(other.end()) || other.Contains(start_) ||
         other.Contains(end());
}

Interval Interval::Union(const Interval& other) const {
  uint32_t start = std::min(start_, other.start());
  uint32_t end = std::max(this->end(), other.end());
  // Any gap between the two is covered as well: [0, 10] and [20, 30] give start 0 and length 30.
  // AddInterval therefore checks Overlaps first.
  return Interval(start, end - start);
}

std::ostream& operator<<(std::ostream& os, const Interval& interval) {
  return os << "[" << interval.start() << ", " << interval.end() << "]";
}

IntervalSet::IntervalSet(std::initializer_list<Interval> intervals) {
  for (const Interval& interval : intervals)
    AddInterval(interval);
}

std::pair<IntervalSet::iterator, bool> IntervalSet::AddInterval(const Interval& interval) {
  Interval merged = interval;
  // Each union can reach a further neighbour, so the search restarts after every merge; it ends
  // because each merge erases one stored interval. Adding [10, 20] to {[0, 10], [20, 30]} first
  // gives [0, 20], then [0, 30].
  for (;;) {
    auto below = GreatestKeyBelow(merged.start());
    if (below != intervals_.end() && merged.Overlaps(*below)) {
      // The union must come before the erase, which invalidates below.
      merged = merged.Union(*below);
      intervals_.erase(below);
      continue;
    }
    auto above = LeastKeyAbove(merged.start());
    if (above != intervals_.end() && merged.Overlaps(*above)) {
      merged = merged.Union(*above);
      intervals_.erase(above);
      continue;
    }
    return intervals_.insert(merged);
  }
}

std::pair<IntervalSet::iterator, bool> IntervalSet::AddInterval(uint32_t start, uint32_t length) {
  return AddInterval(Interval(start, length));
}

// Walks from the first element, so the cost grows with index.
const Interval& IntervalSet::operator[](size_t index) const {
  return *std::next(intervals_.begin(), static_cast<std::ptrdiff_t>(index));
}

IntervalSet::iterator IntervalSet::GreatestKeyBelow(uint32_t x) {
  auto it = intervals_.upper_bound(Interval(x, 0));
  if (it == intervals_.begin())
    return it;
  return std::prev(it);
}

IntervalSet::const_iterator IntervalSet::GreatestKeyBelow(uint32_t x) const {
  auto it = intervals_.upper_bound(Interval(x, 0));
  if (it == intervals_.begin())
    return it;
  return std::prev(it);
}

IntervalSet::iterator IntervalSet::LeastKeyAbove(uint32_t x) {
  return intervals_.upper_bound(Interval(x, 0));
}

IntervalSet::const_iterator IntervalSet::LeastKeyAbove(uint32_t x) const {
  return intervals_.upper_bound(Interval(x, 0));
}

bool IntervalSet::Contains(uint32_t x) const {
  auto it = GreatestKeyBelow(x);
  // One candidate is enough because stored intervals are disjoint. If GreatestKeyBelow fell back
  // to an interval starting after x, this test rejects it.
  return it != intervals_.end() && it->Contains(x);
}

IntervalSeries::IntervalSeries(std::initializer_list<Interval> intervals) {
  for (const Interval& interval : intervals)
    AddInterval(interval);
}

std::pair<IntervalSeries::iterator, bool> IntervalSeries::AddInterval(const Interval& interval) {
  return intervals_.insert(interval);
}

std::pair<IntervalSeries::iterator, bool> IntervalSeries::AddInterval(uint32_t start,
                                                                      uint32_t length) {
  return AddInterval(Interval(start, length));
}

const Interval& IntervalSeries::operator[](size_t index) const {
  return *std::next(intervals_.begin(), static_cast<std::ptrdiff_t>(index));
}

std::ostream& operator<<(std::ostream& os, const IntervalSeries& series) {
  os << "[";
  bool first = true;
  for (const Interval& interval : series) {
    if (!first)
      os << ", ";
    first = false;
    os << interval;
  }
  return os << "]";
}

std::ostream& operator<<(std::ostream& os, const IntervalSet& set) {
  os << "{";
  bool first = true;
  for (const Interval& interval : set) {
    if (!first)
      os << ", ";
    first = false;
    os << interval;
  }
  return os << "}";
}

}  // namespace ritmova::zq
