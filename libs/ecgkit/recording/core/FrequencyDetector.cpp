/*
 * Measures a carrier by timing zero crossings in two interleaved half-rate streams. Samples arrive
 * through process and only update crossing times; updateFrequency turns those into a frequency and
 * opens the next period, so it has to be called once per output period. Both streams see the
 * carrier folded down, and FrequencyDetector averages and unfolds them.
 */
#include "recording/core/FrequencyDetector.h"

#include <cmath>

namespace ritmova::zq {

ZeroCrossingDetector::ZeroCrossingDetector(int inputRate,
                                           int carrierHz,
                                           int /*deviationHz*/,
                                           bool upsample)
    : input_rate_(inputRate),
      effective_rate_(upsample ? static_cast<double>(inputRate)
                               : static_cast<double>(inputRate / 2)) {
  if (upsample)
    upsampling_filter_ = AudioBandPassFilter::CreateUpsamplingFilter();
  if (inputRate == 48000)
    low_pass_filter_ = LowPassDemodFilter::Create(carrierHz, upsample);
}

void ZeroCrossingDetector::init() {
  last_frequency_ = 0.0;
  sample_count_ = 0;
  crossing_count_ = 0;
  previous_sample_ = 0.0;
  last_crossing_ = 0.0;
  first_crossing_ = 0.0;
}

void ZeroCrossingDetector::process(double x) {
  if (upsampling_filter_) {
    detectZeroCrossing(upsampling_filter_->filterSample(x));
    // The zero stuffed between real samples doubles the rate, and the filter fills in its value.
    detectZeroCrossing(upsampling_filter_->filterSample(0.0));
  } else {
    detectZeroCrossing(x);
  }
}

bool ZeroCrossingDetector::detectZeroCrossing(double x) {
  const double p = previous_sample_;
  bool produced = false;
  // Zero counts as negative, so a sample of exactly 0 cannot produce two crossings. The signs
  // differ here, so x - p is never 0.
  if ((x <= 0.0 && p > 0.0) || (x > 0.0 && p <= 0.0)) {
    // Linear interpolation between the two samples. The time is one sample late throughout, which
    // cancels because only differences are used.
    const double t = static_cast<double>(sample_count_) - p / (x - p);
    if (crossing_count_ >= 1 && low_pass_filter_) {
      low_passed_interval_ = low_pass_filter_->filterSample(t - last_crossing_);
      produced = true;
    }
    last_crossing_ = t;
    if (crossing_count_ == 0)
      first_crossing_ = t;
    ++crossing_count_;
  }
  previous_sample_ = x;
  ++sample_count_;
  return produced;
}

double ZeroCrossingDetector::updateFrequency() {
  const double span = last_crossing_ - first_crossing_;
  double frequency = 0.0;
  if (crossing_count_ >= 2 && std::fabs(span) > 1.1920928955078125e-07) {
    if (low_pass_filter_)
      frequency = effective_rate_ / (2.0 * low_passed_interval_);
    else
      frequency = effective_rate_ * (crossing_count_ - 1) / (2.0 * span);
  }
  // Two crossings bound one half cycle: at 22050 Hz, 21 crossings over 72.295 samples give 22050 *
  // 20 / 144.59, about 3050 Hz.
  last_frequency_ = frequency;
  first_crossing_ = last_crossing_;
  // Keeping the last crossing as the first of the next period leaves no gap between periods.
  crossing_count_ = 1;
  return frequency;
}

FrequencyDetector::FrequencyDetector(int inputRate, int carrierHz, int deviationHz, bool upsample)
    : input_rate_(inputRate),
      first_(inputRate, carrierHz, deviationHz, upsample),
      second_(inputRate, carrierHz, deviationHz, upsample) {}

void FrequencyDetector::process(double x) {
  if (toggle_)
    second_.process(x);
  else
    first_.process(x);
  toggle_ = !toggle_;
}

double FrequencyDetector::updateFrequency() {
  const double f1 = first_.updateFrequency();
  const double f2 = second_.updateFrequency();
  // At 44100 Hz input, 3050 Hz in both streams unfolds to 22050 - 3050 = 19000 Hz. Two zero
  // answers yield 22050, not 0.
  last_frequency_ = input_rate_ * 0.5 - (f1 + f2) * 0.5;
  return last_frequency_;
}

}  // namespace ritmova::zq
