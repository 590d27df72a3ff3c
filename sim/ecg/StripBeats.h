// StripBeats: the beats a reader of an ECG strip counts, found in the samples as drawn: the tall
// upward peaks, without the labels the synthesis keeps. Tests hold a strip's stated heart rate
// against the intervals between them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sim::ecg {

// Seconds from the first sample of every peak that rises above the median by more than half the
// strip's highest rise and is the highest sample within a quarter second either side (the first
// of equal ones).
inline std::vector<double> stripBeatSeconds(const std::vector<double>& samples,
                                            double sampleRateHz) {
  std::vector<double> beats;
  if (samples.empty() || sampleRateHz <= 0)
    return beats;
  std::vector<double> sorted = samples;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double top = *std::max_element(samples.begin(), samples.end());
  const double threshold = median + 0.5 * (top - median);
  const auto reach = static_cast<std::ptrdiff_t>(0.25 * sampleRateHz);
  const auto n = static_cast<std::ptrdiff_t>(samples.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    if (samples[i] <= threshold)
      continue;
    bool highest = true;
    for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, i - reach);
         highest && j <= std::min(n - 1, i + reach); ++j)
      highest = j == i || (j < i ? samples[j] < samples[i] : samples[j] <= samples[i]);
    if (highest)
      beats.push_back(static_cast<double>(i) / sampleRateHz);
  }
  return beats;
}

// 60 / each interval between neighbouring beats.
inline std::vector<double> stripBeatRates(const std::vector<double>& beatSeconds) {
  std::vector<double> rates;
  for (size_t i = 1; i < beatSeconds.size(); ++i)
    rates.push_back(60.0 / (beatSeconds[i] - beatSeconds[i - 1]));
  return rates;
}

}  // namespace sim::ecg
