// The demodulator's frequency measurement. A ZeroCrossingDetector sees every other audio sample
// (half the input rate, or the input rate again when it interpolates by two) and measures the
// frequency of its stream from the zero crossings of one output period; a FrequencyDetector deals
// the samples alternately to two of them and unfolds their answer: a carrier above a quarter of
// the input rate shows up at input rate / 2 - carrier in each half-rate stream.
#pragma once

#include <cstdint>
#include <memory>

#include "recording/core/AudioBandPassFilter.h"

namespace ritmova::zq {

class ZeroCrossingDetector {
 public:
  // With upsample the stream is interpolated by two through the upsampling filter. At 48000 Hz
  // the crossing intervals are smoothed by the carrier's low-pass filter (the wide one when
  // upsampling).
  ZeroCrossingDetector(int inputRate, int carrierHz, int deviationHz, bool upsample);
  virtual ~ZeroCrossingDetector() = default;

  // Zeroes the measurement; the filters keep their state.
  void init();
  void process(double x);
  // True when a smoothed interval was produced.
  bool detectZeroCrossing(double x);
  // The frequency of the period that ends now (0 with fewer than two crossings); the last
  // crossing opens the next period.
  double updateFrequency();

  double effectiveRate() const { return effective_rate_; }

 private:
  int input_rate_;
  double effective_rate_;
  double last_frequency_ = 0.0;
  int64_t sample_count_ = 0;
  int crossing_count_ = 0;
  double previous_sample_ = 0.0;
  double last_crossing_ = 0.0;
  double first_crossing_ = 0.0;
  double low_passed_interval_ = 0.0;
  std::unique_ptr<AudioBandPassFilter> upsampling_filter_;
  std::unique_ptr<LowPassDemodFilter> low_pass_filter_;
};

class FrequencyDetector {
 public:
  FrequencyDetector(int inputRate, int carrierHz, int deviationHz, bool upsample);
  virtual ~FrequencyDetector() = default;

  // The first sample goes to the second detector, then they alternate.
  void process(double x);
  // input rate / 2 - (f1 + f2) / 2 of the two detectors' frequencies.
  double updateFrequency();
  double lastFrequency() const { return last_frequency_; }

 private:
  bool toggle_ = true;
  int input_rate_;
  double last_frequency_ = 0.0;
  ZeroCrossingDetector first_;
  ZeroCrossingDetector second_;
};

}  // namespace ritmova::zq
