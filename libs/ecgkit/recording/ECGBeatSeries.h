// ECGBeatSeries: the object interface's beat series over one core zq::BeatSeries, ordered by
// offset, at most one beat per offset. Offsets are kept as 32-bit sample indexes. Copies are
// independent series.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ECGBeatAnnotation.h"

namespace ritmova {

namespace zq {
class BeatSeries;
}

class ECGBeatSeries {
 public:
  ECGBeatSeries();
  // initWithBeatAnnotations: each inserted in order; a beat at a taken offset is dropped.
  explicit ECGBeatSeries(const std::vector<ECGBeatAnnotation>& beatAnnotations);
  ECGBeatSeries(const ECGBeatSeries& other);
  ECGBeatSeries& operator=(const ECGBeatSeries& other);
  ECGBeatSeries(ECGBeatSeries&&) noexcept;
  ECGBeatSeries& operator=(ECGBeatSeries&&) noexcept;
  ~ECGBeatSeries();

  uint64_t length() const;
  // True when added, false when a beat with that offset is present (it stays unchanged).
  bool insertBeatAtOffset(uint64_t offset, uint64_t beatType);
  bool insert(const ECGBeatAnnotation& beat);
  void clear();
  // The beats in offset order.
  std::vector<ECGBeatAnnotation> beatAnnotations() const;
  uint64_t countOfType(uint64_t beatType) const;
  ECGBeatSeries beatsOfType(uint64_t beatType) const;
  // The index-th beat in offset order; an index at or past length() raises NSRangeException.
  ECGBeatAnnotation objectAtIndexedSubscript(uint64_t index) const;

 private:
  std::unique_ptr<zq::BeatSeries> beat_series_;
};

}  // namespace ritmova
