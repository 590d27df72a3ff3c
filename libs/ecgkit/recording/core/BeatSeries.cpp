#include "BeatSeries.h"

#include <ostream>

namespace ritmova::zq {

bool BeatSeries::Insert(uint32_t offset, BeatType type) {
  return Insert(BeatAnnotation{offset, type});
}

bool BeatSeries::Insert(const BeatAnnotation& beat) {
  return beats_.insert(beat).second;
}

void BeatSeries::Clear() {
  beats_.clear();
}

std::vector<uint32_t> BeatSeries::BeatOffsets() const {
  std::vector<uint32_t> out;
  out.reserve(beats_.size());
  for (const BeatAnnotation& beat : beats_)
    out.push_back(beat.offset);
  return out;
}

std::vector<BeatType> BeatSeries::BeatTypes() const {
  std::vector<BeatType> out;
  out.reserve(beats_.size());
  for (const BeatAnnotation& beat : beats_)
    out.push_back(beat.type);
  return out;
}

int64_t BeatSeries::CountOfType(BeatType type) const {
  return CountOfTypes({type});
}

int64_t BeatSeries::CountOfTypes(const std::set<BeatType>& types) const {
  int64_t count = 0;
  for (const BeatAnnotation& beat : beats_)
    count += types.count(beat.type) ? 1 : 0;
  return count;
}

BeatSeries BeatSeries::BeatsOfType(BeatType type) const {
  return BeatsOfTypes({type});
}

BeatSeries BeatSeries::BeatsOfTypes(const std::set<BeatType>& types) const {
  BeatSeries out;
  for (const BeatAnnotation& beat : beats_) {
    if (types.count(beat.type))
      out.beats_.insert(out.beats_.end(), beat);
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const BeatSeries& series) {
  os << "BeatSeries({";
  bool first = true;
  for (const BeatAnnotation& beat : series) {
    if (!first)
      os << ", ";
    first = false;
    os << "{" << beat.offset << ", " << beat.type << "}";
  }
  return os << "})";
}

}  // namespace ritmova::zq
