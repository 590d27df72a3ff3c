// EnhancedVisualFilter: the first stage of the enhanced filter chain after the mains notch. Per
// sample it removes the baseline with a long moving mean that leaves out the QRS complexes, then
// smooths the result: a quadratic kernel and a 35 ms moving average everywhere, blended towards a
// peak-preserving quartic kernel near each beat. The chain reports the beats (detectedQRS); each
// report lays a Gaussian weight around the beat, which both the baseline mean (skipping heavily
// weighted samples) and the blend (using the weight as mixing factor) read.
//
// processSample answers for the sample getDelay() steps back: its baseline-removed value (the
// not-ready marker 997000019968.0 until the history holds enough values) and its smoothed value
// (0.0 until the smoothers can run). Samples are in the caller's unit.
#pragma once

#include <utility>

#include "pulsor-ai/filters/FilterConfig.h"
#include "pulsor-ai/utils/CyclicBuffer.h"

namespace ritmova::zq {

// The visual filter's "not ready" value: 9.97e11 in single precision, widened.
inline constexpr double kVisualFilterNotReady = static_cast<double>(9.97e11f);

class EnhancedVisualFilter {
 public:
  explicit EnhancedVisualFilter(const FilterConfig& config);

  // (baseline removed, smoothed); reset first forgets everything, QRS marks included.
  std::pair<double, double> processSample(double sample, bool reset);
  // Lays a QRS mark centred sampleIndex steps back from the newest sample; ignored closer than
  // QRS_MARK_HW to either end of the history.
  void detectedQRS(int sampleIndex);
  int getDelay() const;
  // The QRS weight of the sample sampleIndex steps back (0 <= sampleIndex < the samples held).
  double qrsWeight(int sampleIndex) const { return qrs_weights.getSample(sampleIndex); }

 private:
  FilterConfig config;
  CyclicBuffer<double> input_history;
  CyclicBuffer<double> baseline_history;
  CyclicBuffer<double> qrs_weights;
  bool starting = true;
  // The last baseline mean, kept for a window whose samples are all left out.
  double previous_mean = 0.0;
};

}  // namespace ritmova::zq
