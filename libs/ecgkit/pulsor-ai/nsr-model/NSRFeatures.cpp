/*
 * Derives the classifier's inputs from beat positions already found in a signal. The good RR
 * intervals are collected once into an HRVFeatures message, and the rate, ratio, difference and
 * local-window statistics all read that list, so computeHRVFeatures has to run before them.
 * computeNSRFeatures is the entry from a raw signal: it runs the beat analysis and the
 * autoregression, then hands both to nsrFeaturesFromAnalysis, which derives the interval
 * statistics and copies everything into one NSRFeatures message. No state is kept between calls.
 */
#include "pulsor-ai/nsr-model/NSRFeatures.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/QRSFeatures.h"
#include "pulsor-ai/beat-detector/qrs_derived_features.pb.h"
#include "pulsor-ai/nsr-model/ARegression.h"
#include "pulsor-ai/nsr-model/hrv_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/nsr-model/rr_stats.pb.h"
#include "pulsor-ai/nsr-model/stats.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumericHelpers.h"

namespace ritmova::zq {

namespace nsr_features_detail {

// The five statistics of the values over consecutive RR pairs (two or more intervals).
void pairStats(const pulsor_ai::HRVFeatures& hrv,
               const std::function<float(float, float)>& value,
               pulsor_ai::Stats* stats) {
  // With n intervals there are n − 1 values, each made from one interval and its successor, so
  // four intervals give three values.
  const int n = hrv.rr_intervals_size();
  std::vector<float> values;
  for (int i = 0; i + 1 < n; ++i)
    values.push_back(value(hrv.rr_intervals(i), hrv.rr_intervals(i + 1)));
  const float k = static_cast<float>(values.size());
  float mean = 0.0f;
  // The seeds suit values that are not negative and lie below 9999999; a set of purely negative
  // values would report a maximum of 0.
  float minimum = 9999999.0f;
  float maximum = 0.0f;
  for (float v : values) {
    mean += v / k;
    minimum = std::min(minimum, v);
    maximum = std::max(maximum, v);
  }
  float squares = 0.0f;
  for (float v : values)
    squares += (v - mean) * (v - mean);
  stats->set_mean(mean);
  stats->set_min(minimum);
  stats->set_max(maximum);
  // This is the sample form, dividing by the count less one. Two intervals give one value, so k −
  // 1 is 0 and the result is 0/0, NaN, while mean, minimum and maximum are still usable.
  stats->set_std(std::sqrt(squares / (k - 1.0f)));
  stats->set_median(findMedian(values));
}

// Converts a sample index to seconds at 300 samples per second. The division is done in double and
// rounded once to float, so index 540 becomes 1.8f.
float secondsOf(int sample) {
  return static_cast<float>(static_cast<double>(sample) / 300.0);
}

}  // namespace nsr_features_detail

// Appends the good RR intervals to hrv_features and computes their spread. It does not clear the
// message first, so intervals already in it would enter every figure; callers pass a fresh one.
void computeHRVFeatures(const std::vector<float>& samples,
                        const pulsor_ai::AFDebug& debug,
                        pulsor_ai::HRVFeatures* hrv_features) {
  CheckNotNull("nsr-model/nsr_features", 43, "'hrv_features' must be non-NULL.", hrv_features);
  (void)samples;  // the time axis is i / 300 for every sample index i
  using nsr_features_detail::secondsOf;
  std::vector<float> intervals;
  // Interval k runs from beat k to beat k + 1. Both beat times are rounded to float before the
  // subtraction, which can differ in the last digits from dividing the sample difference by 300.
  // Beats at 300 and 540 give 1.8 − 1.0, about 0.8 s.
  for (int k = 0; k + 1 < debug.beats_r_size(); ++k)
    intervals.push_back(secondsOf(debug.beats_r(k + 1)) - secondsOf(debug.beats_r(k)));
  for (int g : debug.good_intervals()) {
    // Each entry of good_intervals is an index into intervals; one outside the list is skipped.
    // Those kept become neighbours in rr_intervals even when intervals between them were left out:
    // with good indices 0 and 3, the later pair statistics compare these two directly.
    if (g >= 0 && static_cast<size_t>(g) < intervals.size())
      hrv_features->add_rr_intervals(intervals[static_cast<size_t>(g)]);
  }
  const auto& rr = hrv_features->rr_intervals();
  const int n = rr.size();
  // Without a good interval the scalar fields are left unset, and the divisions by n below are
  // never reached.
  if (n == 0)
    return;
  float avnn = 0.0f;
  for (float v : rr)
    avnn += v / static_cast<float>(n);
  float squares = 0.0f;
  for (float v : rr)
    squares += (v - avnn) * (v - avnn);
  hrv_features->set_avnn(avnn);
  // Sample deviation of the intervals; a single interval gives 0/0, which is stored as NaN.
  hrv_features->set_sdnn(std::sqrt(squares / static_cast<float>(n - 1)));
  // The number of successive differences, held unsigned. With n = 1, m is 0 and m − 1 wraps to the
  // largest 64-bit value, so sdsd becomes 0 divided by a huge number, which is 0. With n = 2, m −
  // 1 is 0 and sdsd is 0/0, NaN. A signed type would change the n = 1 result to −0.
  const uint64_t m = static_cast<uint64_t>(n - 1);
  float mu = 0.0f;
  for (int i = 0; i + 1 < n; ++i)
    mu += (rr[i + 1] - rr[i]) / static_cast<float>(m);
  float deviations = 0.0f;
  float squared = 0.0f;
  for (int i = 0; i + 1 < n; ++i) {
    const float e = rr[i + 1] - rr[i];
    deviations += (e - mu) * (e - mu);
    squared += e * e / static_cast<float>(m);
  }
  hrv_features->set_sdsd(std::sqrt(deviations / static_cast<float>(m - 1)));
  // The mean of the squared differences was already formed in the loop, so only the root is left;
  // no differences means 0.
  hrv_features->set_rmssd(m == 0 ? 0.0f : std::sqrt(squared));
}

void computeIBPMStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::Stats* ibpm_stats) {
  CheckNotNull("nsr-model/nsr_features", 109, "'ibpm_stats' must be non-NULL.", ibpm_stats);
  const int n = hrv.rr_intervals_size();
  if (n == 0) {
    ibpm_stats->Clear();
    return;
  }
  // One interval has no successor to pair with, so its own rate fills every position: 0.8 s gives
  // 75 beats per minute with a deviation of 0.
  if (n == 1) {
    const float rate = 60.0f / hrv.rr_intervals(0);
    ibpm_stats->set_mean(rate);
    ibpm_stats->set_median(rate);
    ibpm_stats->set_min(rate);
    ibpm_stats->set_max(rate);
    ibpm_stats->set_std(0.0f);
    return;
  }
  // Each value is 60 divided by the mean of two neighbouring intervals, written as 120 / (a + b).
  // Intervals of 0.8 s and 1.2 s give 120 / 2.0 = 60 beats per minute.
  nsr_features_detail::pairStats(
      hrv, [](float a, float b) { return 120.0f / (a + b); }, ibpm_stats);
}

void computeRRRatioStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::Stats* stats) {
  if (hrv.rr_intervals_size() < 2) {
    stats->Clear();
    return;
  }
  // The share of the second interval in the pair's total: equal intervals give 0.5, and 0.8 s
  // followed by 1.2 s gives 0.6.
  nsr_features_detail::pairStats(
      hrv, [](float a, float b) { return b / (a + b); }, stats);
}

void computeRRAbsDiffStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::Stats* stats) {
  if (hrv.rr_intervals_size() < 2) {
    stats->Clear();
    return;
  }
  nsr_features_detail::pairStats(
      hrv, [](float a, float b) { return std::fabs(b - a); }, stats);
}

// Measures variability over sliding windows of ten intervals, storing the mean and the largest of
// the window deviations.
void computeLocalRRStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::LocalRRStats* stats) {
  stats->set_win_len(10);
  const auto& rr = hrv.rr_intervals();
  const int n = rr.size();
  if (n == 0) {
    stats->set_rr_local_mean_std(0.0f);
    stats->set_rr_local_max_std(0.0f);
    return;
  }
  // Sample deviation of count intervals starting at from. The range must lie inside rr, and a
  // count of 1 yields NaN.
  const auto deviation = [&rr](int from, int count) {
    float mean = 0.0f;
    for (int i = from; i < from + count; ++i)
      mean += rr[i] / static_cast<float>(count);
    float squares = 0.0f;
    for (int i = from; i < from + count; ++i)
      squares += (rr[i] - mean) * (rr[i] - mean);
    return std::sqrt(squares / static_cast<float>(count - 1));
  };
  // Up to ten intervals form a single window, so the mean and the maximum are the same number.
  if (n <= 10) {
    const float whole = deviation(0, n);
    stats->set_rr_local_mean_std(whole);
    stats->set_rr_local_max_std(whole);
    return;
  }
  // Windows advance by one interval and overlap: twelve intervals give three windows, starting at
  // 0, 1 and 2.
  const int windows = n - 9;
  float mean_std = 0.0f;
  float max_std = 0.0f;
  for (int start = 0; start < windows; ++start) {
    const float d = deviation(start, 10);
    mean_std += d / static_cast<float>(windows);
    max_std = std::max(max_std, d);
  }
  stats->set_rr_local_mean_std(mean_std);
  stats->set_rr_local_max_std(max_std);
}

// The caller provides room for order doubles. The signal is first copied into a vector of doubles,
// which lives until the regression returns.
void computeARCoeff(const AFSignal& signal, int order, double* coefficients) {
  const std::vector<double> samples = signal.ToVector<double>();
  ARegression(samples.data(), samples.size(), order, coefficients, AR_BURG);
}

void computeNSRFeatures(const AFSignal& signal, pulsor_ai::NSRFeatures* nsr_features) {
  CheckNotNull("nsr-model/nsr_features", 337, "'nsr_features' must be non-NULL.", nsr_features);
  pulsor_ai::QRSDerivedFeatures qrs;
  pulsor_ai::AFResult af;
  // Fills both messages from the signal; nsrFeaturesFromAnalysis reads the beats and AF values
  // from af and the average-beat and P-wave values from qrs.
  populateQRSFeatures(signal, &qrs, &af);
  double coefficients[4] = {0.0, 0.0, 0.0, 0.0};
  computeARCoeff(signal, 4, coefficients);
  nsrFeaturesFromAnalysis(qrs, af, signal.size(), coefficients, nsr_features);
}

void nsrFeaturesFromAnalysis(const pulsor_ai::QRSDerivedFeatures& qrs,
                             const pulsor_ai::AFResult& af,
                             size_t sample_count,
                             const double ar_coefficients[4],
                             pulsor_ai::NSRFeatures* nsr_features) {
  const pulsor_ai::AFDebug& debug = af.debug();
  pulsor_ai::HRVFeatures hrv;
  // The sample vector may be empty because computeHRVFeatures ignores it. This call fills the
  // interval list that the four calls after it read.
  computeHRVFeatures({}, debug, &hrv);
  pulsor_ai::Stats ibpm, ratio, diff;
  pulsor_ai::LocalRRStats local;
  computeIBPMStats(hrv, &ibpm);
  computeLocalRRStats(hrv, &local);
  computeRRRatioStats(hrv, &ratio);
  computeRRAbsDiffStats(hrv, &diff);

  pulsor_ai::NSRFeatures& f = *nsr_features;
  f.set_avnn(hrv.avnn());
  f.set_sdsd(hrv.sdsd());
  f.set_sdnn(hrv.sdnn());
  f.set_rmssd(hrv.rmssd());
  f.set_ibpm_std(ibpm.std());
  f.set_ibpm_mean(ibpm.mean());
  f.set_ibpm_median(ibpm.median());
  f.set_ibpm_max(ibpm.max());
  f.set_ibpm_min(ibpm.min());
  f.set_rr_abs_diff_mean(diff.mean());
  f.set_rr_abs_diff_median(diff.median());
  f.set_rr_abs_diff_std(diff.std());
  f.set_rr_abs_diff_max(diff.max());
  f.set_rr_abs_diff_min(diff.min());
  f.set_rr_ratio_mean(ratio.mean());
  f.set_rr_ratio_median(ratio.median());
  f.set_rr_ratio_std(ratio.std());
  f.set_rr_ratio_max(ratio.max());
  f.set_rr_ratio_min(ratio.min());
  f.set_rr_local_mean_std(local.rr_local_mean_std());
  f.set_rr_local_max_std(local.rr_local_max_std());
  f.set_hr(debug.mean_hr());
  f.set_qtc(debug.qtc());
  f.set_pr(debug.pr());
  f.set_qs(debug.qs());
  f.set_af1(debug.af_features().af1());
  f.set_af2(debug.af_features().af2());
  f.set_af3(debug.af_features().af3());
  f.set_af4(debug.af_features().af4());
  f.set_turning_count_portion(debug.af_features().turning_count_portion());
  f.set_pwave_prob(debug.pwave_prob());
  f.set_pwave_amp(debug.pwave_amp());
  f.set_ave_beat_length(qrs.ave_beat_length());
  f.set_ave_beat_std(qrs.ave_beat_std());
  f.set_ave_beat_min(qrs.ave_beat_min());
  f.set_ave_beat_max(qrs.ave_beat_max());
  f.set_ave_beat_range(qrs.ave_beat_range());
  const int good = debug.good_intervals_size();
  f.set_good_beats_count(good);
  // Good intervals per second of recording: 30 of them in 9000 samples give 30 / 9000 × 300 = 1.
  // The quotient is formed in float and only then widened.
  f.set_good_beats_rate(
      static_cast<double>(static_cast<float>(good) / static_cast<float>(sample_count)) * 300.0);
  f.set_r_peak(qrs.r_peak());
  f.set_p_wave_area(qrs.p_wave_area());
  f.set_p_wave_area_pr_ratio(qrs.p_wave_area_pr_ratio());
  f.set_p_wave_onset_maximum_duration(qrs.p_wave_onset_maximum_duration());
  f.set_p_wave_om_duration_ave_beat_ratio(qrs.p_wave_om_duration_ave_beat_ratio());
  f.set_p_wave_om_duration_pr_ratio(qrs.p_wave_om_duration_pr_ratio());
  f.set_pr_ave_beat_ratio(qrs.pr_ave_beat_ratio());
  f.set_r_peak_p_wave_amp_ratio(qrs.r_peak_p_wave_amp_ratio());
  f.set_ar_coeff1(ar_coefficients[0]);
  f.set_ar_coeff2(ar_coefficients[1]);
  f.set_ar_coeff3(ar_coefficients[2]);
  f.set_ar_coeff4(ar_coefficients[3]);
}

}  // namespace ritmova::zq
