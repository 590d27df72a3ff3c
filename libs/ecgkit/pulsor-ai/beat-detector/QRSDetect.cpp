#include "pulsor-ai/beat-detector/QRSDetect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "pulsor-ai/utils/CyclicBuffer.h"
#include "pulsor-ai/utils/Log.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace qrs_detect_detail {

constexpr int kEnvelopeHalfWindow = 400;
// 150 ms: one QRS complex, wide or paced, gives one position.
constexpr int kRefractorySamples = 45;
constexpr int kEdgeSamples = 15;
constexpr int kSnapReach = 5;

// The band-pass's delays are laid out for 300 samples per second, so that it passes about 5 to
// 11 Hz, where the energy of wide (ventricular) complexes lies as well as that of narrow ones.
// Low-pass: y[i] = 2y[i-1] - y[i-2] + x[i] - 2x[i-9] + x[i-18] (gain 81 at 0 Hz, delay 8).
constexpr int kLowPassLength = 19;
constexpr float kLowPassA[kLowPassLength] = {1.0f, -2.0f, 1.0f};
constexpr float kLowPassB[kLowPassLength] = {1.0f, 0, 0, 0, 0, 0, 0, 0, 0,   -2.0f,
                                             0,    0, 0, 0, 0, 0, 0, 0, 1.0f};

// High-pass: y[i] = y[i-1] - x[i]/48 + x[i-24] - x[i-25] + x[i-48]/48 (delay 24).
constexpr int kHighPassLength = 49;
constexpr float kHighPassDivisor = 48.0f;
constexpr float kHighPassA[kHighPassLength] = {1.0f, -1.0f};
constexpr std::array<float, kHighPassLength> highPassB() {
  std::array<float, kHighPassLength> b{};
  b[0] = -1.0f / kHighPassDivisor;
  b[24] = 1.0f;
  b[25] = -1.0f;
  b[48] = 1.0f / kHighPassDivisor;
  return b;
}
constexpr std::array<float, kHighPassLength> kHighPassB = highPassB();
// Samples from an input peak to the band-passed signal's peak.
constexpr int kBandPassDelay = 32;

// Derivative: y[i] = (x[i] + 2x[i-1] - 2x[i-2] - x[i-3]) / 8.
constexpr int kDerivativeLength = 13;
constexpr float kDerivativeA[kDerivativeLength] = {1.0f};
constexpr float kDerivativeB[kDerivativeLength] = {0.125f, 0.25f, -0.25f, -0.125f};

// Moving-window integration over 30 samples (100 ms: a wide complex's energy, without running
// into the next beat at fast irregular rates).
constexpr int kIntegrationLength = 30;
constexpr float kIntegrationA[kIntegrationLength] = {1.0f};
constexpr std::array<float, kIntegrationLength> integrationB() {
  std::array<float, kIntegrationLength> b{};
  for (float& v : b)
    v = 1.0f / kIntegrationLength;
  return b;
}
constexpr std::array<float, kIntegrationLength> kIntegrationB = integrationB();
// Samples from the band-passed signal to the integrated one: the derivative's 1.5 and the
// integration's 14.5.
constexpr int kIntegrationDelay = 16;

// The threshold never falls below this share of its median over the recording: a pause longer
// than the envelope's window would otherwise bring it down to the noise.
constexpr float kThresholdFloorShare = 0.25f;

// filter() over the detector's coefficient tables, visiting only the delays where b or a is not
// zero: the same terms in the same order and precision, so the same output for finite input,
// without the work of the many zero taps. y may be x (the input is read from a copy).
void sparseFilter(const float* a,
                  const float* b,
                  int n,
                  std::vector<float> x,
                  std::vector<float>& y) {
  std::vector<int> taps;
  for (int j = 0; j <= n - 2; ++j)
    if (b[j + 1] != 0.0f || a[j + 1] != 0.0f)
      taps.push_back(j);
  const double a0 = a[0];
  const int size = static_cast<int>(x.size());
  for (int i = 0; i < size; ++i) {
    double acc = static_cast<double>(b[0] * x[static_cast<size_t>(i)]);
    for (int j : taps) {
      const int k = i - 1 - j;
      const float past = k >= 0 ? x[static_cast<size_t>(k)] : 0.0f;
      const float pastOut = k >= 0 ? y[static_cast<size_t>(k)] : 0.0f;
      const float forward = b[j + 1] * past;
      const float backward = a[j + 1] * pastOut;
      acc += static_cast<double>(forward) - static_cast<double>(backward);
    }
    y[static_cast<size_t>(i)] = static_cast<float>(acc / a0);
  }
}

// out[s] = the largest (or smallest) of values[s ... s + window - 1] for s = 0 ... size - window,
// through a monotonic queue of indices: the same values as a rescan of every window.
template <bool Largest>
std::vector<float> slidingExtreme(const std::vector<float>& values, int window) {
  const int n = static_cast<int>(values.size());
  std::vector<float> out;
  if (window < 1 || n < window)
    return out;
  out.reserve(static_cast<size_t>(n - window + 1));
  std::deque<int> queue;
  auto dominates = [](float a, float b) { return Largest ? a >= b : a <= b; };
  for (int i = 0; i < n; ++i) {
    while (!queue.empty() && dominates(values[i], values[queue.back()]))
      queue.pop_back();
    queue.push_back(i);
    if (queue.front() <= i - window)
      queue.pop_front();
    if (i >= window - 1)
      out.push_back(values[queue.front()]);
  }
  return out;
}

// The largest of values[first ... last], starting from start (a NaN never replaces).
float rangeMax(const std::vector<float>& values, int first, int last, float start) {
  float m = start;
  for (int i = first; i <= last; ++i)
    if (values[i] > m)
      m = values[i];
  return m;
}

float rangeMin(const std::vector<float>& values, int first, int last, float start) {
  float m = start;
  for (int i = first; i <= last; ++i)
    if (values[i] < m)
      m = values[i];
  return m;
}

}  // namespace qrs_detect_detail

void filter(const float* a,
            const float* b,
            int n,
            const std::vector<float>& x,
            std::vector<float>& y) {
  ZQ_CHECK(n >= 1 && a[0] != 0.0f) << "filter needs at least one coefficient and a[0] != 0";
  ZQ_CHECK(y.size() >= x.size()) << "filter output shorter than its input";
  CyclicBuffer<float> inputs(2 * n);
  CyclicBuffer<float> outputs(2 * n);
  for (int k = 0; k < 2 * n; ++k) {
    inputs.appendSample(0.0f);
    outputs.appendSample(0.0f);
  }
  const double a0 = a[0];
  for (size_t i = 0; i < x.size(); ++i) {
    const float xi = x[i];
    double acc = static_cast<double>(b[0] * xi);
    for (int j = 0; j <= n - 2; ++j) {
      const float forward = b[j + 1] * inputs.getSample(j);
      const float backward = a[j + 1] * outputs.getSample(j);
      acc += static_cast<double>(forward) - static_cast<double>(backward);
    }
    const float yi = static_cast<float>(acc / a0);
    inputs.appendSample(xi);
    outputs.appendSample(yi);
    y[i] = yi;
  }
}

void detectQRSThresh(const std::vector<float>& threshold,
                     const std::vector<float>& integrated,
                     const std::vector<float>& filtered,
                     int first,
                     int last,
                     float divisor,
                     std::set<int>& found) {
  if (first > last)
    return;
  ZQ_CHECK(first >= 0 && static_cast<size_t>(last) < threshold.size() &&
           static_cast<size_t>(last) < integrated.size() &&
           static_cast<size_t>(last) < filtered.size())
      << "detectQRSThresh range " << first << " ... " << last;
  bool above = false;
  int start = 0;
  for (int i = first; i <= last; ++i) {
    const float level = threshold[i] / divisor;
    const float v = integrated[i];
    const int m =
        i >= qrs_detect_detail::kIntegrationDelay ? i - qrs_detect_detail::kIntegrationDelay : 0;
    if (v >= level) {
      if (!above)
        start = m;
      above = true;
      continue;
    }
    if (v < level && above) {
      int g = 0;
      if (start <= m) {
        float peak = 0.0f;
        for (int k = start; k <= m; ++k) {
          const float squared = filtered[k] * filtered[k];
          if (squared > peak) {
            peak = squared;
            g = k;
          }
        }
      }
      if (g >= qrs_detect_detail::kBandPassDelay)
        found.insert(g - qrs_detect_detail::kBandPassDelay);
      above = false;
    }
  }
}

std::vector<int> acceptQRSPositions(const std::set<int>& candidates, int length) {
  using namespace qrs_detect_detail;
  std::vector<int> accepted;
  int lastAccepted = -100;
  for (int f : candidates) {
    if (f >= kEdgeSamples && f <= length - kEdgeSamples && f - lastAccepted > kRefractorySamples) {
      accepted.push_back(f);
      lastAccepted = f;
    }
  }
  return accepted;
}

void qrsDetect(std::vector<float> signal, std::vector<int>* positions, qrsDetect_debug* debug) {
  using namespace qrs_detect_detail;
  ZQ_CHECK(positions != nullptr);
  positions->clear();
  const int n = static_cast<int>(signal.size());
  const int h = static_cast<int>(zq::round(533.3333333333334));
  if (n < h)
    return;

  // Band-pass, then derivative, squaring and moving-window integration.
  std::vector<float> filtered(signal.size());
  sparseFilter(kLowPassA, kLowPassB, kLowPassLength, signal, filtered);
  sparseFilter(kHighPassA, kHighPassB.data(), kHighPassLength, filtered, filtered);
  std::vector<float> integrated(signal.size());
  sparseFilter(kDerivativeA, kDerivativeB, kDerivativeLength, filtered, integrated);
  for (float& v : integrated)
    v = v * v;
  sparseFilter(kIntegrationA, kIntegrationB.data(), kIntegrationLength, integrated, integrated);
  for (int i = 0; i < 10; ++i)
    integrated[i] = 0.0f;

  // Envelope: the running maximum over 800 samples (maxima start from 0, so a NaN or a value
  // below 0 counts as 0).
  const int w = kEnvelopeHalfWindow;
  std::vector<float> envelope(signal.size());
  const float head = rangeMax(integrated, 0, w - 1, 0.0f);
  for (int i = 0; i < w; ++i)
    envelope[i] = head;
  const float tail = rangeMax(integrated, n - w, n - 1, 0.0f);
  for (int i = n - w; i < n; ++i)
    envelope[i] = tail;
  if (n >= 2 * w + 1) {
    std::vector<float> clamped(integrated.size());
    for (size_t i = 0; i < clamped.size(); ++i)
      clamped[i] = integrated[i] > 0.0f ? integrated[i] : 0.0f;
    const std::vector<float> maxima = slidingExtreme<true>(clamped, 2 * w);
    for (int i = w; i <= n - w - 1; ++i)
      envelope[i] = maxima[static_cast<size_t>(i - w)];
  }

  // Threshold: half the running minimum of the envelope over 1066 samples (minima start from
  // 1e9).
  std::vector<float> threshold(signal.size());
  const float headMin = rangeMin(envelope, 0, h - 1, 1e9f);
  for (int i = 0; i < h; ++i)
    threshold[i] = 0.5f * headMin;
  const float tailMin = rangeMin(envelope, n - h, n - 1, 1e9f);
  for (int i = n - h; i < n; ++i)
    threshold[i] = 0.5f * tailMin;
  if (n > 2 * h) {
    std::vector<float> clamped(envelope.size());
    for (size_t i = 0; i < clamped.size(); ++i)
      clamped[i] = envelope[i] < 1e9f ? envelope[i] : 1e9f;
    const std::vector<float> minima = slidingExtreme<false>(clamped, 2 * h);
    for (int i = h; i <= n - h - 1; ++i)
      threshold[i] = 0.5f * minima[static_cast<size_t>(i - h)];
  }

  // The floor: a share of the median threshold (NaN values left out of the median and kept).
  std::vector<float> ordered;
  for (float t : threshold)
    if (!std::isnan(t))
      ordered.push_back(t);
  if (!ordered.empty()) {
    const auto middle = ordered.begin() + static_cast<std::ptrdiff_t>(ordered.size() / 2);
    std::nth_element(ordered.begin(), middle, ordered.end());
    const float thresholdFloor = kThresholdFloorShare * *middle;
    for (float& t : threshold)
      if (t < thresholdFloor)
        t = thresholdFloor;
  }

  if (debug != nullptr) {
    debug->integrated = integrated;
    debug->envelope = envelope;
    debug->filtered = filtered;
    debug->threshold = threshold;
    debug->threshold_copy = threshold;
  }

  std::set<int> beats;
  detectQRSThresh(threshold, integrated, filtered, 0, n - 1, 1.0f, beats);

  // Search-back between neighbouring beats (the first with itself) at half threshold. (A
  // premature complex is followed by a large T wave, so a further look at quarter threshold
  // finds more regions there than at half: it cannot veto the half-threshold beats.)
  std::set<int> extra;
  int previous = beats.empty() ? 0 : *beats.begin();
  for (int current : beats) {
    detectQRSThresh(threshold, integrated, filtered, previous, current, 2.0f, extra);
    previous = current;
  }
  beats.insert(extra.begin(), extra.end());

  *positions = acceptQRSPositions(beats, n);

  // Each position to the largest squared input sample within five samples (earliest wins).
  for (int& p : *positions) {
    float best = -1.0f;
    int at = p;
    for (int k = p - kSnapReach; k <= p + kSnapReach; ++k) {
      const float squared = signal[k] * signal[k];
      if (squared > best) {
        best = squared;
        at = k;
      }
    }
    p = at;
  }
}

}  // namespace ritmova::zq
