// The feature computations of the analysis: QRS-derived P-wave values, noise features, the rhythm
// features' HRV and statistics, and the autoregression fits; then both feature sets of a
// synthetic recording.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/QRSFeatures.h"
#include "pulsor-ai/beat-detector/qrs_derived_features.pb.h"
#include "pulsor-ai/noise-model/NoiseFeatures.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/ARegression.h"
#include "pulsor-ai/nsr-model/NSRFeatures.h"
#include "pulsor-ai/nsr-model/hrv_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/nsr-model/rr_stats.pb.h"
#include "pulsor-ai/nsr-model/stats.pb.h"

namespace ritmova::zq {
namespace {

// The stretch runs from index sp = 1 to sl = 4 with both ends counted: 2, -5, 5, 1. The area adds
// magnitudes, 2 + 5 + 5 + 1 = 13, so a negative wave doesn't cancel a positive one, and the larger
// 9 and 8 outside the stretch must not leak in. The PR length is 4 - 1 = 3. The magnitude 5 occurs
// at indices 2 and 3; the expected duration of 3 goes with the later one.
TEST(PulsorQRSFeatures, PWaveStretchGivesTheLastMaximumAndTheArea) {
  pulsor_ai::AFDebug debug;
  for (float v : {9.0f, 2.0f, -5.0f, 5.0f, 1.0f, 8.0f})
    debug.add_beat_average(v);
  debug.set_sp(1);
  debug.set_sl(4);
  pulsor_ai::QRSDerivedFeatures features;
  computePWaveArea(debug, &features);
  computePWaveOnsetMaximumDuration(debug, &features);
  EXPECT_EQ(features.p_wave_area(), 13.0f);
  EXPECT_EQ(features.p_wave_area_pr_ratio(), 13.0f / 3.0f);
  EXPECT_EQ(features.p_wave_onset_maximum_duration(), 3.0f);
  EXPECT_EQ(features.p_wave_om_duration_ave_beat_ratio(), 0.5f);
  EXPECT_EQ(features.pr_ave_beat_ratio(), 0.5f);

  // With sl equal to sp one sample is left, so the area is 2 and the PR length is 0. The ratios
  // over that length must come out as 0 instead of dividing by it. The message is reused, so this
  // also checks that earlier results are overwritten.
  debug.set_sl(1);
  computePWaveArea(debug, &features);
  computePWaveOnsetMaximumDuration(debug, &features);
  EXPECT_EQ(features.p_wave_area(), 2.0f);
  EXPECT_EQ(features.p_wave_area_pr_ratio(), 0.0f);
  EXPECT_EQ(features.p_wave_om_duration_pr_ratio(), 0.0f);
}

TEST(PulsorNoiseFeatures, AverageBeatStatisticsAndWholeSeconds) {
  pulsor_ai::AFResult af;
  for (float v : {1.0f, 2.0f, 3.0f, 4.0f})
    af.mutable_debug()->add_beat_average(v);
  af.mutable_debug()->set_size_good_intervals(30);
  af.set_quality(pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_QRS);
  pulsor_ai::NoiseFeatures features;
  // 9299 samples at 300 Hz are 30.99 s, which count as 30 whole seconds, so 30 good beats give a
  // rate of exactly 1. The deviation divides by the number of values: (2.25 + 0.25 + 0.25 + 2.25)
  // / 4 = 1.25 under the root.
  noiseFeaturesFromAFResult(af, 9299, &features);
  EXPECT_EQ(features.good_beats_rate(), 1.0);
  EXPECT_EQ(features.good_beats_count(), 30.0);
  EXPECT_NEAR(features.ave_std(), std::sqrt(1.25), 1e-6);
  EXPECT_EQ(features.ave_range(), 3.0);
  EXPECT_EQ(features.ave_beat_size(), 4.0);
  EXPECT_EQ(features.af_detect_quality(), 1.0);

  // Without an average beat the deviation is NaN, while the range falls back to 200000 instead of
  // 0. Code that consumes these features has to expect both values.
  noiseFeaturesFromAFResult(pulsor_ai::AFResult(), 9000, &features);
  EXPECT_TRUE(std::isnan(features.ave_std()));
  EXPECT_EQ(features.ave_range(), 200000.0);
  EXPECT_EQ(features.af_detect_quality(), 0.0);
}

// A debug record whose beats lie at the given RR intervals (seconds), all of them good.
pulsor_ai::AFDebug debugWithIntervals(const std::vector<double>& rr) {
  pulsor_ai::AFDebug debug;
  double t = 1.0;
  // One more beat than intervals: good interval i names the gap between beats i and i + 1. Time is
  // summed in seconds and rounded per beat, so rounding errors don't add up. For 0.8 and 1.2 the
  // beats lie at samples 300, 540 and 900.
  debug.add_beats_r(300);
  for (size_t i = 0; i < rr.size(); ++i) {
    t += rr[i];
    debug.add_beats_r(static_cast<int>(std::lround(t * 300.0)));
    debug.add_good_intervals(static_cast<int>(i));
  }
  return debug;
}

// Results of one run over a list of intervals, so that a test can compare the variability values
// with the statistics derived from them.
struct RhythmStats {
  pulsor_ai::HRVFeatures hrv;
  pulsor_ai::Stats ibpm, ratio, diff;
  pulsor_ai::LocalRRStats local;
};

RhythmStats rhythmStats(const std::vector<double>& rr) {
  RhythmStats s;
  // The variability features must be filled first, because the four calls below read s.hrv. The
  // first argument is empty: the intervals come from the beats and good intervals of the debug
  // record.
  computeHRVFeatures({}, debugWithIntervals(rr), &s.hrv);
  computeIBPMStats(s.hrv, &s.ibpm);
  computeRRRatioStats(s.hrv, &s.ratio);
  computeRRAbsDiffStats(s.hrv, &s.diff);
  computeLocalRRStats(s.hrv, &s.local);
  return s;
}

TEST(PulsorNSRFeatures, HeartRateVariabilityAndStatistics) {
  // Equal intervals have no spread, so the deviations and differences are exactly 0. A ratio sets
  // one interval against the sum of two neighbours, here 1 / (1 + 1) = 0.5.
  const RhythmStats steady = rhythmStats({1.0, 1.0, 1.0});
  EXPECT_FLOAT_EQ(steady.hrv.avnn(), 1.0f);
  EXPECT_EQ(steady.hrv.sdnn(), 0.0f);
  EXPECT_EQ(steady.hrv.sdsd(), 0.0f);
  EXPECT_EQ(steady.hrv.rmssd(), 0.0f);
  EXPECT_FLOAT_EQ(steady.ibpm.mean(), 60.0f);
  EXPECT_FLOAT_EQ(steady.ratio.median(), 0.5f);
  EXPECT_EQ(steady.diff.max(), 0.0f);
  EXPECT_EQ(steady.local.rr_local_max_std(), 0.0f);
  EXPECT_EQ(steady.local.win_len(), 10);

  // The expected rate of 60 is two beats in 2.0 s, not the 62.5 that averaging 75 and 50 would
  // give. Two intervals yield a single ratio, 1.2 / 2.0 = 0.6, and a single difference, 0.4. A
  // sample deviation of one value is undefined, hence the NaN.
  const RhythmStats pair = rhythmStats({0.8, 1.2});
  EXPECT_FLOAT_EQ(pair.ibpm.mean(), 60.0f);
  EXPECT_FLOAT_EQ(pair.ratio.mean(), 0.6f);
  EXPECT_NEAR(pair.diff.mean(), 0.4f, 1e-6);
  EXPECT_TRUE(std::isnan(pair.ibpm.std()));
  EXPECT_TRUE(std::isnan(pair.hrv.sdsd()));

  // One interval has no neighbour to pair with, so ratio, difference and sdsd are 0 and not NaN.
  // The rate still follows from the interval itself, 60 / 0.75 = 80. Note that sdnn stays NaN here
  // although the deviation of the rate is 0.
  const RhythmStats single = rhythmStats({0.75});
  EXPECT_FLOAT_EQ(single.ibpm.median(), 80.0f);
  EXPECT_EQ(single.ibpm.std(), 0.0f);
  EXPECT_EQ(single.ratio.mean(), 0.0f);
  EXPECT_EQ(single.diff.max(), 0.0f);
  EXPECT_EQ(single.hrv.sdsd(), 0.0f);
  EXPECT_TRUE(std::isnan(single.hrv.sdnn()));

  // Ten intervals: the whole-series deviation; eleven: two windows, the second one steadier.
  std::vector<double> rr = {0.8, 1.0, 0.8, 1.0, 0.8, 1.0, 0.8, 1.0, 0.8, 1.0};
  const RhythmStats ten = rhythmStats(rr);
  EXPECT_EQ(ten.local.rr_local_mean_std(), ten.local.rr_local_max_std());
  // Ten deviations of 0.1 around the mean 0.9 give a squared sum of 0.1, divided by n - 1 = 9:
  // about 0.105.
  EXPECT_NEAR(ten.local.rr_local_max_std(), std::sqrt(10 * 0.01 / 9.0), 1e-3);
  rr.push_back(0.8);
  // The outlier sits at index 0, so it falls into the first window of ten and not into the second.
  // The two deviations then differ, which puts their mean below their maximum.
  rr[0] = 1.8;
  const RhythmStats eleven = rhythmStats(rr);
  EXPECT_LT(eleven.local.rr_local_mean_std(), eleven.local.rr_local_max_std());
}

TEST(PulsorNSRFeatures, GoodBeatsRateDividesInSinglePrecision) {
  pulsor_ai::AFResult af;
  for (int i = 0; i < 30; ++i)
    af.mutable_debug()->add_good_intervals(i);
  const double coefficients[4] = {0.1, 0.2, 0.3, 0.4};
  pulsor_ai::NSRFeatures features;
  nsrFeaturesFromAnalysis(pulsor_ai::QRSDerivedFeatures(), af, 9000, coefficients, &features);
  EXPECT_EQ(features.good_beats_count(), 30.0);
  // The float quotient 30 / 9000 is slightly too large, and widening it before the multiplication
  // by 300 keeps the error visible: 1.0000000242 instead of 1. Rewriting the division in double
  // would change the feature and fail here.
  EXPECT_EQ(features.good_beats_rate(), static_cast<double>(30.0f / 9000.0f) * 300.0);
  EXPECT_NEAR(features.good_beats_rate(), 1.0000000242, 1e-10);
  EXPECT_EQ(features.ar_coeff4(), 0.4);
}

TEST(PulsorAutoregression, BothMethodsFitKnownSeries) {
  // The fit returns -1 only if the mean is removed first: around the mean 2 the series is +1, -1,
  // and each value is the negative of the one before. Fitting the raw 3, 1 by least squares would
  // give about 6 / 10 = 0.6.
  std::vector<double> alternating(200);
  for (size_t i = 0; i < alternating.size(); ++i)
    alternating[i] = i % 2 == 0 ? 3.0 : 1.0;
  for (ARMethod method : {AR_BURG, AR_LEAST_SQUARES}) {
    double c = 0.0;
    ARegression(alternating.data(), alternating.size(), 1, &c, method);
    EXPECT_NEAR(c, -1.0, 1e-9) << method;
  }
  // x[n] = 1.2 x[n-1] - 0.5 x[n-2] + noise: both methods recover the two coefficients.
  std::vector<double> series(6000, 0.0);
  // A fixed start makes the noise the same on each run, and unsigned overflow wraps by definition.
  // Shifting by 11 leaves 53 bits, as many as a double holds exactly, and the divisor is 2 to the
  // 53rd, so the noise lies in [-0.5, 0.5). The recursion stays bounded because its poles have
  // magnitude sqrt(0.5), about 0.71.
  uint64_t state = 12345;
  for (size_t n = 2; n < series.size(); ++n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    series[n] = 1.2 * series[n - 1] - 0.5 * series[n - 2] + noise;
  }
  for (ARMethod method : {AR_BURG, AR_LEAST_SQUARES}) {
    double c[2] = {0, 0};
    ARegression(series.data(), series.size(), 2, c, method);
    // The coefficients carry the sign of the prediction, and c[0] belongs to the nearest past
    // sample.
    EXPECT_NEAR(c[0], 1.2, 0.05) << method;
    EXPECT_NEAR(c[1], -0.5, 0.05) << method;
  }
}

TEST(PulsorFeatureSets, SinusRecordingGivesItsRateAndBeats) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 21;
  spec.heartRateBpm = 75;
  const auto signal = testing::analysis::afSignal(
      testing::analysis::enhancedMillivolts(sim::ecg::synthesizeEcg(spec)));
  pulsor_ai::NoiseFeatures noise;
  computeNoiseFeatures(signal, &noise);
  pulsor_ai::NSRFeatures nsr;
  computeNSRFeatures(signal, &nsr);
  EXPECT_NEAR(nsr.hr(), 75.0, 5.0);
  EXPECT_NEAR(nsr.ibpm_median(), 75.0, 5.0);
  // 75 beats per minute are 60 / 75 = 0.8 s between beats.
  EXPECT_NEAR(nsr.avnn(), 0.8, 0.05);
  EXPECT_GT(noise.good_beats_count(), 25.0);
  // Both feature sets must count the same good intervals, although each call receives just the
  // signal.
  EXPECT_EQ(noise.good_beats_count(), nsr.good_beats_count());
  EXPECT_GT(noise.ave_beat_size(), 0.0);
  EXPECT_TRUE(std::isfinite(nsr.ar_coeff1()) && std::isfinite(nsr.ar_coeff4()));

  pulsor_ai::QRSDerivedFeatures qrs;
  populateQRSFeatures(signal, &qrs);
  EXPECT_FALSE(qrs.is_too_few_beats());
  EXPECT_EQ(qrs.time_vector_size(), static_cast<int>(signal.size()));
  // Times are in seconds from 0 at the first sample, so index 8999 is just short of 30 s.
  EXPECT_FLOAT_EQ(qrs.time_vector(8999), static_cast<float>(8999 / 300.0));
}

}  // namespace
}  // namespace ritmova::zq
