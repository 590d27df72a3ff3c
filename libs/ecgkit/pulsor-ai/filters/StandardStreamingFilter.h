// StandardStreamingFilter: the mains moving average of MainsFilter behind the streaming
// interface, its window one mains period at 600, 500 or 300 Hz. The first sample after
// construction or reset fills the window. Other rates are a FATAL line.
#pragma once

#include "pulsor-ai/filters/StreamingFilter.h"
#include "recording/core/ECGEnums.h"

namespace ritmova::zq {

class StandardStreamingFilter : public StreamingFilter {
 public:
  StandardStreamingFilter(SampleRate rate, MainsFrequency mains);

  units::mV<double> filterSample(units::mV<double> sample, HeartRateUpdate* update) override;
  void reset() override;
  int delay() const override { return window_length / 2; }

  float avgNoiseLevel() const { return avg_noise_level; }

 private:
  double window[12] = {};
  float avg_noise_level = 0.0f;
  int index = 0;
  int window_length = 5;
  bool first = true;
};

}  // namespace ritmova::zq
