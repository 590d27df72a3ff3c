/*
 * Each sample is scaled, clamped and passed to the QRS detector, whose answer drives the rate
 * step. A detected beat is dated back to its own sample, its distance from the previous beat
 * enters a ring of ten intervals, and a rate that passes the checks there enters two histories
 * whose recent mean is shown. The sample index is the only clock, so every sample must go through
 * exactly once.
 */
#include "pulsor-ai/beat-detector/HRDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ritmova::zq {

namespace hr_detector_detail {

// Detector input beyond this many units (over a million millivolts) is held at it, so that no
// stage of the integer filter chain can overflow.
constexpr int64_t kDetectorInputLimit = int64_t(1) << 28;

}  // namespace hr_detector_detail

HRDetector::HRDetector(int gain, int offset, SampleRate rate)
    : sampleRateHz(sampleRateToHz(rate)),
      maxInterval(2 * sampleRateHz),
      minInterval(sampleRateHz / 5),
      gain(gain),
      offset(offset) {
  ZQ_CHECK(gain != 0);
  sampleIndex = 0;
  lastQrsSample = 0;
  heartRate = 0.0;
  // Both histories need their storage before reset, because clearing one without a buffer fails
  // its check.
  beatHistory.createBuffer(32);
  rateHistory.createBuffer(32);
  reset(0);
  lastQrsSample = 0;
}

void HRDetector::reset(int startIndex) {
  sampleIndex = startIndex;
  intervalCount = 0;
  intervalIndex = 0;
  // Lies below 1, so the first beat after a reset only sets a starting point and yields no
  // interval.
  previousQrsSample = -9999;
  lastAcceptedSample = 0;
  medianRate = 70.0;
  tolerance = 10.0;
  heartRate = 0.0;
  lastInterval = 0;
  beatHistory.clear();
  rateHistory.clear();
  detector.detect(0, 1);
}

void HRDetector::reset() {
  reset(0);
  lastQrsSample = 0;
}

int HRDetector::getLastRR() const {
  if (lastInterval <= 0)
    return 0;
  // At 300 Hz, 250 samples give 833.3, returned as 833.
  return static_cast<int>(std::floor(lastInterval * 1000.0 / sampleRateHz + 0.5));
}

int HRDetector::processSample(int sample, double* heartRateOut) {
  using hr_detector_detail::kDetectorInputLimit;
  // In 64 bits: the difference and the product cannot overflow.
  const int64_t scaled = (static_cast<int64_t>(sample) - offset) * 200 / gain;
  const int x = static_cast<int>(std::clamp(scaled, -kDetectorInputLimit, kDetectorInputLimit));
  return processDetection(detector.detect(x, sampleIndex == 0), heartRateOut);
}

int HRDetector::processDetection(int d, double* heartRateOut) {
  int result = d;

  if (d > 0) {
    const int q = sampleIndex - d;
    lastQrsSample = q;
    if (previousQrsSample >= 1) {
      const int interval = q - previousQrsSample;
      lastInterval = interval;
      // The limits are 0.2 s and 2 s, so 60 to 600 samples at 300 Hz, or 300 down to 30 beats per
      // minute. An interval outside them still sets lastInterval and moves previousQrsSample, but
      // leaves the rates alone.
      if (minInterval <= interval && interval <= maxInterval) {
        const double rate = sampleRateHz * 60.0 / interval;
        instantRate = rate;
        ++intervalCount;
        intervals[intervalIndex] = interval;
        intervalIndex = intervalIndex + 1 == 10 ? 0 : intervalIndex + 1;

        const int m = std::min(intervalCount, 10);
        // The stored intervals in descending order (at most ten: an insertion sort).
        int sorted[10];
        for (int i = 0; i < m; ++i) {
          int k = i;
          for (; k > 0 && sorted[k - 1] < intervals[i]; --k)
            sorted[k] = sorted[k - 1];
          sorted[k] = intervals[i];
        }
        const int k = m >= 2 ? 2 : 1;
        // With ten intervals this picks elements 4 and 5, with a single one element 0.
        const int start = (m - k) / 2;
        int64_t sum = 0;
        for (int i = 0; i < k; ++i)
          sum += sorted[start + i];
        const int median = static_cast<int>(static_cast<double>(sum) / k);
        medianRate = sampleRateHz * 60.0 / median;

        if (std::fabs(rate - previousRate) < tolerance &&
            std::fabs(rate - medianRate) < tolerance) {
          beatHistory.push(q);
          rateHistory.push(rate);
          lastAcceptedSample = q;
          double rateSum = 0.0;
          int count = 0;
          const uint32_t held = beatHistory.available();
          // The histories are pushed together, so one index pairs beat and rate. The beat just
          // pushed always qualifies, which keeps count above zero.
          for (uint32_t back = 0; back < held && beatHistory.recent(back) >= q - 1500; ++back) {
            rateSum += rateHistory.recent(back);
            ++count;
          }
          heartRate = rateSum / count;
        }
        // Updated for rejected rates too, so the next interval is compared with its direct
        // predecessor.
        previousRate = rate;
      }
    }
    previousQrsSample = q;
  }

  const bool noBeat = sampleIndex - previousQrsSample > 5 * sampleRateHz;
  const bool noAcceptedBeat = sampleIndex - lastAcceptedSample > 8 * sampleRateHz;
  if (noBeat || noAcceptedBeat) {
    // A beat found in this call keeps its positive result. Otherwise -1 appears once, since the
    // rate is zeroed just below.
    if (result == 0)
      result = heartRate > 0.05 ? -1 : 0;
    heartRate = 0.0;
  }

  if (heartRateOut != nullptr)
    *heartRateOut = heartRate;
  ++sampleIndex;
  return result;
}

}  // namespace ritmova::zq
