#include "pulsor-ai/af-algorithm/AFDetect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumberText.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace af_detect_detail {

struct Tuning {
  const char* detected;
  const char* notDetected;
  double bandFactor;
  bool afib;  // the second tuning: falling thresholds at high rates, fewer fields written
};

constexpr Tuning kDetectAF = {"AF detected (detectAF)", "No AF (detectAF)", 2.8, false};
constexpr Tuning kDetectAFib = {"AF detected (detectAF_afib)", "No AF (detectAF_afib)", 3.1, true};

void addReason(pulsor_ai::Explanation* explanation, const std::string& text) {
  explanation->add_reasons()->set_statement(text);
}

// The turning-point band for n interior points: the count's mean -/+ factor standard deviations.
struct Band {
  float lower;
  float upper;
};

Band turningPointBand(int n, double factor) {
  const double mean = 2.0 * n / 3.0 - 4.0 / 3.0;
  const double sd = std::sqrt(16.0 * n / 90.0 - 0.32222222222222224);
  return {static_cast<float>(mean - factor * sd), static_cast<float>(mean + factor * sd)};
}

// The rate thresholds of the short (T12) and long (T4) series tests for the mean RR b: each the
// sum of three terms of which the heart rate selects one (a mean RR of 0 or NaN gives NaN).
struct RateThresholds {
  float t12;
  float t4;
};

RateThresholds rateThresholds(float b, const Tuning& tuning) {
  const float H = 60.0f / b;
  const double bd = static_cast<double>(b);
  const double fastT12 = tuning.afib ? bd * 0.08 * 95.0 / 60.0 : 0.08;
  const double fastT4 = tuning.afib ? bd * 0.06 * 100.0 / 60.0 : 0.06;
  const double t12 = (H < 60.0f ? 1.0 : 0.0) * 0.12 +
                     (H >= 60.0f && H <= 95.0f ? 1.0 : 0.0) * ((-2.4 / bd) / 35.0 + 0.1886) +
                     (H > 95.0f ? 1.0 : 0.0) * fastT12;
  const double t4 = (H < 50.0f ? 1.0 : 0.0) * 0.08 +
                    (H >= 50.0f && H <= 100.0f ? 1.0 : 0.0) * (((-1.2 / bd) / 50.0 + 0.08) + 0.02) +
                    (H > 100.0f ? 1.0 : 0.0) * fastT4;
  return {static_cast<float>(t12), static_cast<float>(t4)};
}

// sqrt(sum (x[i + lag] - x[i])^2 / (N - lag)) / mean, in single precision.
float lagStatistic(const std::vector<float>& x, int lag, float mean) {
  const int n = static_cast<int>(x.size());
  float sum = 0.0f;
  for (int i = 0; i + lag < n; ++i) {
    const float d = x[i + lag] - x[i];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<float>(n - lag)) / mean;
}

// The smallest over lags 1 to 8 of sum |x[i] - x[i - lag]| / (mean of the 8 before i), divided by
// N - 7; 0 below 9 values.
float afThesis(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  if (n < 9)
    return 0.0f;
  std::vector<float> localMean(static_cast<size_t>(n), 0.0f);
  for (int i = 8; i < n; ++i) {
    float sum = 0.0f;
    for (int k = i - 8; k < i; ++k)
      sum += x[k];
    localMean[i] = sum / 8.0f;
  }
  float smallest = 0.0f;
  for (int lag = 1; lag <= 8; ++lag) {
    float sum = 0.0f;
    for (int i = 8; i < n; ++i)
      sum += std::fabs(x[i] - x[i - lag]) / localMean[i];
    if (lag == 1 || sum < smallest)
      smallest = sum;
  }
  return smallest / static_cast<float>(n - 7);
}

// Removes, for the c + 1 smallest and largest sorted values, every value within the tolerance of
// it when it occurs at most c times.
//
// Done on the sorted values: the distance to a value, even rounded, only grows away from it, so
// the values near it are one run of the sorted order. Each look counts the values of its run still
// in the series (a Fenwick tree over the sorted positions) and takes them all out together
// (a chain of next positions still in skips those gone), instead of counting and erasing over the
// whole series each time. Non-finite values or tolerance take the plain form.
void trimRareExtremesPlain(std::vector<float>& series,
                           const std::vector<float>& sorted,
                           float tolerance,
                           int c) {
  const int s = static_cast<int>(sorted.size());
  auto removeRare = [&series, tolerance, c](float value) {
    auto near = [value, tolerance](float v) { return std::fabs(v - value) < tolerance; };
    if (std::count_if(series.begin(), series.end(), near) <= c)
      series.erase(std::remove_if(series.begin(), series.end(), near), series.end());
  };
  for (int i = 0; i <= c && i < s; ++i) {
    removeRare(sorted[i]);
    removeRare(sorted[s - 1 - i]);
  }
}

void trimRareExtremes(std::vector<float>& series, float sampleRate) {
  const int s = static_cast<int>(series.size());
  const int c = static_cast<int>(zq::round(s * 0.08));
  const float tolerance = 1.0f / (sampleRate * 10.0f);
  if (!std::isfinite(tolerance) ||
      !std::all_of(series.begin(), series.end(), [](float v) { return std::isfinite(v); })) {
    std::vector<float> sorted = series;
    std::sort(sorted.begin(), sorted.end());
    trimRareExtremesPlain(series, sorted, tolerance, c);
    return;
  }
  std::vector<int> order(static_cast<size_t>(s));
  for (int k = 0; k < s; ++k)
    order[k] = k;
  std::sort(order.begin(), order.end(), [&series](int a, int b) { return series[a] < series[b]; });
  std::vector<float> sorted(static_cast<size_t>(s));
  for (int k = 0; k < s; ++k)
    sorted[k] = series[order[k]];

  // Fenwick tree of the sorted positions still in the series.
  std::vector<int> tree(static_cast<size_t>(s) + 1, 0);
  for (int k = 1; k <= s; ++k) {
    tree[k] += 1;
    if (k + (k & -k) <= s)
      tree[k + (k & -k)] += tree[k];
  }
  auto before = [&tree](int end) {  // how many of positions 0 ... end - 1 are still in
    int total = 0;
    for (int k = end; k > 0; k -= k & -k)
      total += tree[k];
    return total;
  };
  auto takeOut = [&tree, s](int position) {
    for (int k = position + 1; k <= s; k += k & -k)
      tree[k] -= 1;
  };
  // next[k]: the first position at or after k still in (s past the end), with path halving.
  std::vector<int> next(static_cast<size_t>(s) + 1);
  for (int k = 0; k <= s; ++k)
    next[k] = k;
  auto firstIn = [&next](int k) {
    while (next[k] != k) {
      next[k] = next[next[k]];
      k = next[k];
    }
    return k;
  };
  std::vector<char> gone(static_cast<size_t>(s), 0);
  auto removeRare = [&](float value) {
    auto near = [value, tolerance](float v) { return std::fabs(v - value) < tolerance; };
    const auto lo = std::partition_point(sorted.begin(), sorted.end(),
                                         [&](float v) { return v < value && !near(v); });
    const auto hi =
        std::partition_point(lo, sorted.end(), [&](float v) { return v < value || near(v); });
    const int first = static_cast<int>(lo - sorted.begin());
    const int end = static_cast<int>(hi - sorted.begin());
    if (before(end) - before(first) > c)
      return;
    for (int k = firstIn(first); k < end; k = firstIn(k + 1)) {
      gone[order[k]] = 1;
      takeOut(k);
      next[k] = k + 1;
    }
  };
  for (int i = 0; i <= c && i < s; ++i) {
    removeRare(sorted[i]);
    removeRare(sorted[s - 1 - i]);
  }
  size_t kept = 0;
  for (int k = 0; k < s; ++k)
    if (gone[k] == 0)
      series[kept++] = series[k];
  series.resize(kept);
}

void detect(std::vector<int> intervals,
            const std::vector<int>& positions,
            const std::vector<int>& extraBeats,
            float meanRR,
            float sampleRate,
            float sensitivity,
            pulsor_ai::DetectAFResult* result,
            const Tuning& tuning) {
  ZQ_CHECK(result != nullptr);
  pulsor_ai::Explanation* explanation = result->mutable_explanation();
  pulsor_ai::AFDebugFeatures* debug = result->mutable_debug();
  result->set_af_detected(false);
  result->set_good_data(false);

  // 2. Extra beats: the midpoint of their neighbours, the interval before them dropped.
  const int count = static_cast<int>(positions.size());
  std::vector<int> p = positions;
  for (int extra : extraBeats) {
    if (extra <= 0 || extra >= count - 1)
      continue;
    p[extra] =
        static_cast<int>((static_cast<int64_t>(positions[extra - 1]) + positions[extra + 1]) / 2);
    auto dropped = std::find(intervals.begin(), intervals.end(), extra - 1);
    if (dropped != intervals.end())
      intervals.erase(dropped);
  }

  // 3 and 4. The intervals in seconds, those of 2 s or more left out.
  for (int k : intervals)
    debug->add_beat_af_processed(k);
  std::vector<float> series;
  for (int k : intervals) {
    ZQ_CHECK(k >= 0 && k + 1 < count) << "AF detection interval " << k << " of " << count;
    const float v = static_cast<float>(static_cast<int64_t>(p[k + 1]) - p[k]) / sampleRate;
    if (v < 2.0f)
      series.push_back(v);
  }

  const RateThresholds thresholds = rateThresholds(meanRR, tuning);
  auto earlyExit = [&](const std::string& reason, int n) {
    explanation->set_statement(tuning.notDetected);
    addReason(explanation, reason);
    if (tuning.afib)
      return;
    debug->set_af1(0.0f);
    debug->set_af2(0.0f);
    debug->set_af3(0.0f);
    debug->set_af4(0.0f);
    debug->set_turning_count_portion(0.0f);
    const Band band = turningPointBand(n - 2, tuning.bandFactor);
    for (float v : {0.0f, band.lower, band.upper, thresholds.t12, thresholds.t4, 0.0f})
      debug->add_misc_params(v);
  };

  // 5. Nothing left.
  if (series.empty()) {
    earlyExit("Beats detected 0", 0);
    return;
  }

  // 6. Cleaning: intervals above twice the mean, then rare extremes.
  double sum = 0.0;
  for (float v : series)
    sum += v;
  const float mean = static_cast<float>(sum / static_cast<double>(series.size()));
  series.erase(
      std::remove_if(series.begin(), series.end(), [mean](float v) { return v > 2.0f * mean; }),
      series.end());
  trimRareExtremes(series, sampleRate);
  for (float v : series)
    debug->add_dtb(v);
  const std::vector<float>& x = series;
  const int N = static_cast<int>(x.size());

  // 7. Too short a series.
  if (N <= 4) {
    earlyExit("Beats detected " + itos(N) + " < 5", N);
    return;
  }

  // 8 to 10. The statistics.
  float m = 0.0f;
  if (tuning.afib) {
    float total = 0.0f;
    for (float v : x)
      total += v;
    m = total / static_cast<float>(N);
  } else {
    double total = 0.0;
    for (float v : x)
      total += v;
    m = static_cast<float>(total / N);
  }
  const float af1 = lagStatistic(x, 1, m);
  const float af2 = lagStatistic(x, 2, m);
  const float af3 = lagStatistic(x, 3, m);
  int turningPoints = 0;
  for (int i = 1; i <= N - 2; ++i)
    if ((x[i] > x[i - 1] && x[i] > x[i + 1]) || (x[i] < x[i - 1] && x[i] < x[i + 1]))
      ++turningPoints;
  const float turningPortion = static_cast<float>(turningPoints) / static_cast<float>(N);
  const float af4 = afThesis(x);

  // 11 to 13. The band, the thresholds and the working values.
  const Band band = turningPointBand(N - 2, tuning.bandFactor);
  const float tp = static_cast<float>(turningPoints);
  for (float v : {tp, band.lower, band.upper, thresholds.t12, thresholds.t4, af4})
    debug->add_misc_params(v);
  debug->set_af1(af1);
  debug->set_af2(af2);
  debug->set_af3(af3);
  if (!tuning.afib) {
    debug->set_af4(af4);
    debug->set_turning_count_portion(turningPortion);
  }
  result->set_good_data(true);
  const float inv = 1.0f / sensitivity;
  const bool inBand = band.lower < tp && tp < band.upper;
  const std::string bandReason = "turning_point_count is " + itos(turningPoints) + ".  " +
                                 ftos(band.lower, 1) + " < " + itos(turningPoints) + " < " +
                                 ftos(band.upper, 1);

  if (N >= 35) {
    // 14. Long series: af4 against the long-series threshold.
    addReason(explanation, "Beats detected " + itos(N) + " >= 35");
    const float ta = inv * thresholds.t4;
    if (inBand && af4 > ta) {
      result->set_af_detected(true);
      addReason(explanation, "af_thesis " + ftos(af4, 3) + " > " + ftos(ta, 3));
      addReason(explanation, bandReason);
    } else if (af4 <= ta) {
      addReason(explanation, "af_thesis " + ftos(af4, 3) + " <= " + ftos(ta, 3));
    }
    result->set_rr_variability_param(af4);
  } else {
    // 15. Short series: af1 to af3 against the short-series threshold.
    addReason(explanation, "Beats detected " + itos(N) + " < 35");
    const float t = inv * thresholds.t12;
    const float t3 = static_cast<float>(static_cast<double>(t) - 0.01);
    if (af1 >= t && af2 >= t && af3 >= t3 && inBand) {
      result->set_af_detected(true);
      addReason(explanation, "af1 " + ftos(af1, 3) + " >= " + ftos(t, 3) + " & " + "af2 " +
                                 ftos(af2, 3) + " >= " + ftos(t, 3) + " & " + "af3 " +
                                 ftos(af3, 3) + " >= " + ftos(t3, 3));
      addReason(explanation, bandReason);
    } else {
      if (af1 < t)
        addReason(explanation, "af1 " + ftos(af1, 3) + " < " + ftos(t, 3));
      if (af2 < t)
        addReason(explanation, "af2 " + ftos(af2, 3) + " < " + ftos(t, 3));
      if (af3 < t3)
        addReason(explanation, "af3 " + ftos(af3, 3) + " < " + ftos(t3, 3));
    }
    result->set_rr_variability_param((af1 + af2 + af3) / 3.0f);
  }

  // 16. The band, whatever the verdict.
  if (tp <= band.lower)
    addReason(explanation,
              "Turning point count  " + itos(turningPoints) + " <= " + ftos(band.lower, 1));
  if (tp >= band.upper)
    addReason(explanation,
              "Turning point count  " + itos(turningPoints) + " >= " + ftos(band.upper, 1));

  // 17. The statement.
  explanation->set_statement(result->af_detected() ? tuning.detected : tuning.notDetected);
}

}  // namespace af_detect_detail

void detectAF(std::vector<int> intervals,
              const std::vector<int>& positions,
              const std::vector<int>& extraBeats,
              float meanRR,
              float sampleRate,
              float sensitivity,
              pulsor_ai::DetectAFResult* result) {
  af_detect_detail::detect(std::move(intervals), positions, extraBeats, meanRR, sampleRate,
                           sensitivity, result, af_detect_detail::kDetectAF);
}

void detectAF_afib(std::vector<int> intervals,
                   const std::vector<int>& positions,
                   const std::vector<int>& extraBeats,
                   float meanRR,
                   float sampleRate,
                   float sensitivity,
                   pulsor_ai::DetectAFResult* result) {
  af_detect_detail::detect(std::move(intervals), positions, extraBeats, meanRR, sampleRate,
                           sensitivity, result, af_detect_detail::kDetectAFib);
}

}  // namespace ritmova::zq
