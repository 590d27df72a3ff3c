/*
 * Cleans an ECG one sample at a time, returning a value that lags the input by delay() samples.
 * Each input takes two paths: the standard filter feeds the beat detector, while the unfiltered
 * value goes through notch, visual and fit. Both meet in the samples buffer, where a detected beat
 * marks an older record and the later stages fill that record in as their delays elapse.
 */
#include "pulsor-ai/filters/EnhancedStreamingFilter.h"

#include <algorithm>
#include <cstdint>

#include "platform/foundation/Numeric.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace enhanced_streaming_detail {

// A value rounded to the nearest int; NaN reads as 0 and values beyond the range saturate.
int roundedSample(double value) {
  const int64_t wide = platform::saturatingInt64(zq::round(value));
  return static_cast<int>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
}

}  // namespace enhanced_streaming_detail

EnhancedStreamingFilter::EnhancedStreamingFilter(SampleRate rate, MainsFrequency mains)
    : standard(rate, mains),
      heart_rate_detector(2000, 0, rate),
      notch(sampleRateToHz(rate), true),
      config(sampleRateToHz(rate)),
      visual(config),
      fit(config),
      samples(2 * (visual.getDelay() + fit.delay())) {
  // The notch is tuned to the recording's mains frequency, as the moving average is.
  notch.SetFrequency(static_cast<float>(mainsFrequencyToHz(mains)), true);
  // Zeros fill the buffer beyond the delay, so the first real call already finds a delayed record
  // to return.
  const int priming = std::max(2 * delay(), 1);
  for (int i = 0; i < priming; ++i)
    filterSample(0.0, nullptr);
}

void EnhancedStreamingFilter::detectedQRS(int sampleIndex) {
  // The index counts back from the newest record; a beat older than the buffer is dropped for both
  // visual and the record.
  if (sampleIndex < 0 || sampleIndex >= samples.size())
    return;
  visual.detectedQRS(sampleIndex);
  samples.getSample(sampleIndex).qrs = true;
}

units::mV<double> EnhancedStreamingFilter::filterSample(units::mV<double> sample,
                                                        HeartRateUpdate* update) {
  using enhanced_streaming_detail::roundedSample;
  const double s = standard.filterSample(sample, nullptr).value;
  double rate = 0.0;
  const int c = heart_rate_detector.processSample(roundedSample(s * 2000.0), &rate);
  if (c >= 1 && rate > 0.0) {
    detectedQRS(c);
    // The detector sees the standard filter's output, so that filter's delay is added to place the
    // beat in the input.
    if (update != nullptr)
      *update = HeartRateUpdate{true, roundedSample(rate), c + standard.delay()};
  } else if (update != nullptr) {
    update->valid = false;
  }

  // The chain step, with a pending reset as its reset flag.
  const bool reset = reset_pending;
  const double x = reset ? 0.0 : sample.value * 2000.0;
  const float notched = notch.ProcessSample(static_cast<float>(x), reset);
  FilterSample record;
  record.raw = x;
  record.notched = notched;
  samples.appendSample(record);
  // These outputs belong to the input V calls ago. With V 100 and a total of 150, input 1000 gets
  // them at call 1100 and its output at call 1150.
  const auto [first, second] = visual.processSample(notched, reset);
  const int V = visual.getDelay();
  bool qrs = false;
  if (samples.size() > V) {
    FilterSample& delayed = samples.getSample(V);
    delayed.baseline_removed = first;
    delayed.smoothed = second;
    qrs = delayed.qrs;
  }
  const float y =
      fit.processSample(static_cast<float>(second), static_cast<float>(first), qrs, reset);
  const int total = delay();
  if (samples.size() > total)
    samples.getSample(total).output = y;

  if (reset) {
    // Cleared before the priming loop, since the nested calls would otherwise enter this branch
    // again without end. fit_shown is cleared after it because those calls can set it.
    reset_pending = false;
    samples.clear();
    for (int i = 0; i < 2 * total; ++i)
      filterSample(0.0, nullptr);
    fit_shown = false;
  }

  if (samples.size() <= total)
    return 0.0;
  const FilterSample& delayed = samples.getSample(total);
  double value;
  // The baseline-removed signal is returned until the first marked beat reaches the output; from
  // that sample on the fit is used, until a reset.
  if (fit_shown) {
    value = delayed.output;
  } else {
    fit_shown = delayed.qrs;
    value = delayed.qrs ? delayed.output : delayed.baseline_removed;
  }
  return zq::round(value) * units::kMillivoltsPerJKW;
}

void EnhancedStreamingFilter::reset() {
  samples.clear();
  standard.reset();
  reset_pending = true;
  // Consumes the pending reset at once, so the caller's next sample is not the one replaced by 0.
  filterSample(0.0, nullptr);
}

}  // namespace ritmova::zq
