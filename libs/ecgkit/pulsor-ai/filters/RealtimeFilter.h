// RealtimeFilter: the enhanced filter chain as one object fed one sample at a time (file units):
// the mains notch (fixed-gain variant at 300 Hz), the enhanced visual filter and the
// threshold-fit filter over a delay line of FilterSample records. For every sample fed it answers
// the finished record of the sample fed delay() calls earlier (1040, 866 and 520 at 600, 500 and
// 300 Hz). Whoever feeds it runs a QRS detector on the same signal and reports each beat with
// detectedQRS, which marks the beat in the delay line and in the visual filter.
//
// Construction and every reset prime the chain with 2 * delay() zero samples, so every stage is
// past its start-up from the first real sample on. Rates other than 600, 500 and 300 Hz are a
// FATAL line.
#pragma once

#include "pulsor-ai/filters/EnhancedVisualFilter.h"
#include "pulsor-ai/filters/FilterConfig.h"
#include "pulsor-ai/filters/FilterSample.h"
#include "pulsor-ai/filters/NotchMainsFilter.h"
#include "pulsor-ai/filters/ThresholdFitFilter.h"
#include "pulsor-ai/utils/CyclicBuffer.h"

namespace ritmova::zq {

class RealtimeFilter {
 public:
  explicit RealtimeFilter(int sampleRateHz);

  int delay() const { return visual.getDelay() + fit.delay(); }
  // The record delay() calls back (all zero while the delay line is shorter). With reset true the
  // sample is dropped, every stage starts over and the chain is primed again.
  FilterSample processSample(double sample, bool reset);
  // A beat at the sample sampleIndex calls back (0 is the newest); ignored outside the delay line.
  void detectedQRS(int sampleIndex);
  // Retunes the notch (fixed-gain variant at 300 Hz); the other stages keep their state.
  void setMainsFrequency(float hz);

 private:
  FilterConfig config;
  NotchMainsFilter notch;
  EnhancedVisualFilter visual;
  ThresholdFitFilter fit;
  CyclicBuffer<FilterSample> samples;
};

}  // namespace ritmova::zq
