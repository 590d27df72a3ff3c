// FilterSample: one sample's record in the delay line of the enhanced filter chains: the input,
// the notch output, the visual filter's two results, the threshold-fit output and whether a beat
// was reported at it. A new record is all zero.
#pragma once

namespace ritmova::zq {

struct FilterSample {
  double raw = 0.0;
  double notched = 0.0;
  double baseline_removed = 0.0;
  double smoothed = 0.0;
  double output = 0.0;
  bool qrs = false;
};

}  // namespace ritmova::zq
