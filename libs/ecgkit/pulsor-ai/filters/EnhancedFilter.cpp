#include "pulsor-ai/filters/EnhancedFilter.h"

#include <algorithm>
#include <cstdint>

#include "platform/foundation/Numeric.h"
#include "pulsor-ai/beat-detector/HRDetector.h"
#include "pulsor-ai/filters/MainsFilter.h"
#include "pulsor-ai/filters/RealtimeFilter.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace enhanced_filter_detail {

// A sample truncated toward zero to an int; NaN reads as 0 and values beyond the range saturate.
int truncatedSample(double value) {
  const int64_t wide = platform::saturatingInt64(value);
  return static_cast<int>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
}

}  // namespace enhanced_filter_detail

std::vector<units::jkw<double>> enhancedFilter(const std::vector<units::jkw<double>>& samples,
                                               MainsFrequency mains,
                                               SampleRate rate) {
  using enhanced_filter_detail::truncatedSample;
  const int rateHz = sampleRateToHz(rate);
  HRDetector detector(2000, 0, rate);
  RealtimeFilter chain(rateHz);
  MainsFilter mainsFilter;
  if (static_cast<int>(mains) != 0) {
    chain.setMainsFrequency(50.0f);
    mainsFilter.setConfiguration(50, rateHz);
  } else {
    chain.setMainsFrequency(60.0f);
    mainsFilter.setConfiguration(60, rateHz);
  }

  const long n = static_cast<long>(samples.size());
  std::vector<units::jkw<double>> output(samples.size(), units::jkw<double>(0.0));
  if (n == 0)
    return output;
  const int D = chain.delay();

  // The value fed after the last sample to flush the chain: the mean of the last D samples, or of
  // all of them when the recording is shorter than D.
  const long tailCount = std::min<long>(n, D);
  double tailSum = 0.0;
  for (long i = n - tailCount; i < n; ++i)
    tailSum += samples[i].value;
  const double tail = tailSum / static_cast<double>(tailCount);

  double heartRate = 0.0;
  // First pass: the detector learns its thresholds; its results are not used.
  for (long i = 0; i < n + D; ++i)
    detector.processSample(truncatedSample(i < n ? samples[i].value : tail), &heartRate);

  // Second pass, continuing the detector's state.
  bool previousSkipped = false;
  for (long j = 0; j < n + D; ++j) {
    const double v = j < n ? zq::round(samples[j].value) : tail;
    if (truncatedSample(v) == JKW_INT_NULL) {
      previousSkipped = true;
      continue;
    }
    const bool reset = j == 0 || previousSkipped;
    previousSkipped = false;
    const FilterSample record = chain.processSample(v, reset);
    const double h = zq::round(record.output);
    const double m = mainsFilter.filterSample(v, reset ? 1 : 0);
    const int c = detector.processSample(truncatedSample(zq::round(m)), &heartRate);
    if (j >= 3 && c >= 1)
      chain.detectedQRS(c);
    const long k = j - D;
    if (k >= 0)
      output[k] = h;
  }
  return output;
}

template <SampleRate R>
typename EnhancedOfflineFilter<R>::Signal EnhancedOfflineFilter<R>::filter(
    const Signal& signal) const {
  std::vector<units::jkw<double>> fileUnits(signal.size());
  for (size_t i = 0; i < signal.size(); ++i)
    fileUnits[i] = units::jkw<double>(signal[i]);
  const auto filtered = enhancedFilter(fileUnits, this->mains_frequency, R);
  Signal out(filtered.size());
  for (size_t i = 0; i < filtered.size(); ++i)
    out[i] = units::mV<double>(filtered[i]);
  return out;
}

template class EnhancedOfflineFilter<SampleRate::Hz600>;
template class EnhancedOfflineFilter<SampleRate::Hz500>;
template class EnhancedOfflineFilter<SampleRate::Hz300>;

}  // namespace ritmova::zq
