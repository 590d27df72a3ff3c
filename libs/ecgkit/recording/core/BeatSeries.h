// Beat annotations and beat series. A series is ordered by sample offset alone and holds at most
// one beat per offset: inserting at an offset that is taken leaves the present beat unchanged.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <vector>

#include "ECGEnums.h"

namespace ritmova::zq {

struct BeatAnnotation {
  uint32_t offset = 0;  // sample index
  BeatType type = BeatType::u;
};

class BeatSeries {
 public:
  struct BeatCompare {
    bool operator()(const BeatAnnotation& a, const BeatAnnotation& b) const {
      return a.offset < b.offset;
    }
  };
  using const_iterator = std::set<BeatAnnotation, BeatCompare>::const_iterator;

  BeatSeries() = default;

  // True when the beat was added, false when a beat with that offset is present.
  bool Insert(uint32_t offset, BeatType type);
  bool Insert(const BeatAnnotation& beat);
  void Clear();

  std::vector<uint32_t> BeatOffsets() const;
  std::vector<BeatType> BeatTypes() const;
  int64_t CountOfType(BeatType type) const;
  int64_t CountOfTypes(const std::set<BeatType>& types) const;
  BeatSeries BeatsOfType(BeatType type) const;
  BeatSeries BeatsOfTypes(const std::set<BeatType>& types) const;

  size_t size() const { return beats_.size(); }
  bool empty() const { return beats_.empty(); }
  const_iterator begin() const { return beats_.begin(); }
  const_iterator end() const { return beats_.end(); }

 private:
  std::set<BeatAnnotation, BeatCompare> beats_;
};

// BeatSeries({{120, n}, {360, v}}); an empty series prints BeatSeries({}).
std::ostream& operator<<(std::ostream& os, const BeatSeries& series);

}  // namespace ritmova::zq
