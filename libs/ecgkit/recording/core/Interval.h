// Sample intervals. An Interval covers the closed range from its start to its end (start +
// length, 32-bit, wrapping), both ends included, so intervals that only touch overlap.
// IntervalSeries keeps intervals ordered by start, at most one per start, never merged.
// IntervalSet keeps intervals ordered by start that pairwise neither overlap nor touch: adding an
// interval merges it with every interval it overlaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <set>
#include <utility>

namespace ritmova::zq {

class Interval {
 public:
  Interval(uint32_t start, uint32_t length) : start_(start), length_(length) {}

  uint32_t start() const { return start_; }
  uint32_t length() const { return length_; }
  uint32_t end() const { return start_ + length_; }
  uint32_t midpoint() const { return start_ + length_ / 2; }

  // start <= x <= start + length.
  bool Contains(uint32_t x) const;
  // One contains the other's start or end.
  bool Overlaps(const Interval& other) const;
  // From the smaller start to the larger end.
  Interval Union(const Interval& other) const;

  friend bool operator==(const Interval& a, const Interval& b) {
    return a.start_ == b.start_ && a.length_ == b.length_;
  }
  friend bool operator!=(const Interval& a, const Interval& b) { return !(a == b); }

 private:
  uint32_t start_;
  uint32_t length_;
};

// [10, 25] for start 10 and length 15.
std::ostream& operator<<(std::ostream& os, const Interval& interval);

class IntervalSet {
 public:
  struct IntervalCompare {
    bool operator()(const Interval& a, const Interval& b) const { return a.start() < b.start(); }
  };
  using Storage = std::set<Interval, IntervalCompare>;
  using iterator = Storage::iterator;
  using const_iterator = Storage::const_iterator;

  IntervalSet() = default;
  // Each interval added in list order, so overlapping ones merge.
  IntervalSet(std::initializer_list<Interval> intervals);

  // Merges the interval with every interval it overlaps and inserts the union; answers its
  // position and whether it was inserted.
  std::pair<iterator, bool> AddInterval(const Interval& interval);
  std::pair<iterator, bool> AddInterval(uint32_t start, uint32_t length);

  bool empty() const { return intervals_.empty(); }
  size_t size() const { return intervals_.size(); }
  // The index-th interval by start; index must be below size().
  const Interval& operator[](size_t index) const;
  const_iterator begin() const { return intervals_.begin(); }
  const_iterator end() const { return intervals_.end(); }

  // The interval with the greatest start at or below x; when none starts at or below x, the first
  // interval (which starts after x), or end() when the set is empty.
  iterator GreatestKeyBelow(uint32_t x);
  const_iterator GreatestKeyBelow(uint32_t x) const;
  // The first interval whose start is above x, or end().
  iterator LeastKeyAbove(uint32_t x);
  const_iterator LeastKeyAbove(uint32_t x) const;

  // The interval found by GreatestKeyBelow(x) exists and contains x.
  bool Contains(uint32_t x) const;

 private:
  Storage intervals_;
};

class IntervalSeries {
 public:
  using Storage = std::set<Interval, IntervalSet::IntervalCompare>;
  using iterator = Storage::iterator;
  using const_iterator = Storage::const_iterator;

  IntervalSeries() = default;
  // Each interval added in list order; a later one with a taken start is dropped.
  IntervalSeries(std::initializer_list<Interval> intervals);

  // Inserts unless an interval with the same start is present (then answers that one and false).
  std::pair<iterator, bool> AddInterval(const Interval& interval);
  std::pair<iterator, bool> AddInterval(uint32_t start, uint32_t length);

  bool empty() const { return intervals_.empty(); }
  size_t size() const { return intervals_.size(); }
  // The index-th interval by start; index must be below size().
  const Interval& operator[](size_t index) const;
  const_iterator begin() const { return intervals_.begin(); }
  const_iterator end() const { return intervals_.end(); }

 private:
  Storage intervals_;
};

// [[0, 10], [20, 30]]
std::ostream& operator<<(std::ostream& os, const IntervalSeries& series);
// {[0, 10], [20, 30]}
std::ostream& operator<<(std::ostream& os, const IntervalSet& set);

}  // namespace ritmova::zq
