// EnhancedStreamingFilter: the enhanced filter fed one millivolt sample at a time, with its own
// copy of the chain (notch, visual filter, threshold fit over a delay line) and a heart-rate
// detector behind the mains moving average, whose beats it marks in the chain and reports as
// heart-rate updates. Each answer is the sample delay() calls back, in whole file units. Until
// the first marked beat has come through the delay line after construction or a reset, the
// answer is the baseline-removed, unsmoothed signal; from then on the threshold fit's output.
// Construction primes every stage with 2 * delay() zero samples. Only 600, 500 and 300 Hz are
// possible; other rates are a FATAL line.
#pragma once

#include "pulsor-ai/beat-detector/HRDetector.h"
#include "pulsor-ai/filters/EnhancedVisualFilter.h"
#include "pulsor-ai/filters/FilterConfig.h"
#include "pulsor-ai/filters/FilterSample.h"
#include "pulsor-ai/filters/NotchMainsFilter.h"
#include "pulsor-ai/filters/StandardStreamingFilter.h"
#include "pulsor-ai/filters/StreamingFilter.h"
#include "pulsor-ai/filters/ThresholdFitFilter.h"
#include "pulsor-ai/utils/CyclicBuffer.h"

namespace ritmova::zq {

class EnhancedStreamingFilter : public StreamingFilter {
 public:
  EnhancedStreamingFilter(SampleRate rate, MainsFrequency mains);

  units::mV<double> filterSample(units::mV<double> sample, HeartRateUpdate* update) override;
  // Starts the chain over; the heart-rate detector keeps what it has learnt.
  void reset() override;
  // 1040, 866 and 520 samples at 600, 500 and 300 Hz.
  int delay() const override { return visual.getDelay() + fit.delay(); }
  // A beat at the sample sampleIndex calls back; ignored outside the delay line.
  void detectedQRS(int sampleIndex);

 private:
  StandardStreamingFilter standard;
  HRDetector heart_rate_detector;
  NotchMainsFilter notch;
  FilterConfig config;
  EnhancedVisualFilter visual;
  ThresholdFitFilter fit;
  CyclicBuffer<FilterSample> samples;
  bool reset_pending = false;
  bool fit_shown = false;
};

}  // namespace ritmova::zq
