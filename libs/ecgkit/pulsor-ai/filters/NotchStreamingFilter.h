// NotchStreamingFilter: the normalised mains notch behind the streaming interface, tuned to the
// given mains frequency at the given rate (any rate). It reports a delay of 136 samples at every
// rate.
#pragma once

#include "pulsor-ai/filters/NotchMainsFilter.h"
#include "pulsor-ai/filters/StreamingFilter.h"
#include "recording/core/ECGEnums.h"

namespace ritmova::zq {

class NotchStreamingFilter : public StreamingFilter {
 public:
  NotchStreamingFilter(SampleRate rate, MainsFrequency mains);

  units::mV<double> filterSample(units::mV<double> sample, HeartRateUpdate* update) override;
  void reset() override;
  int delay() const override { return 136; }

 private:
  NotchMainsFilter notch;
};

}  // namespace ritmova::zq
