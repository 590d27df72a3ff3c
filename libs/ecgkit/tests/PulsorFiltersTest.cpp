// The mains, notch and standard filters, the filter interfaces, the enhanced visual filter, the
// threshold-fit filter and the real-time chain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/testing/Reset.h"
#include "pulsor-ai/filters/EnhancedVisualFilter.h"
#include "pulsor-ai/filters/MainsFilter.h"
#include "pulsor-ai/filters/NotchMainsFilter.h"
#include "pulsor-ai/filters/NotchStreamingFilter.h"
#include "pulsor-ai/filters/OfflineFilter.h"
#include "pulsor-ai/filters/RealtimeFilter.h"
#include "pulsor-ai/filters/StandardStreamingFilter.h"
#include "pulsor-ai/filters/ThresholdFitFilter.h"

namespace ritmova::testing::pulsorfilters {
namespace {

using namespace ritmova::zq;

// The phase is 0 at i = 0. The product starts with a double, so i / rate is not an integer
// division.
double sine(double amplitude, double hz, int rate, int i) {
  return amplitude * std::sin(2.0 * M_PI * hz * i / rate);
}

// Least-squares amplitude of a sine of hz in values, sampled at rate.
double amplitudeAt(const std::vector<double>& values, double hz, int rate) {
  // Correlating with both sine and cosine makes the result independent of the phase shift a filter
  // adds. A sine of amplitude 3 in phase sums to 3 N / 2, which the factor 2 / N turns back into
  // 3. This is exact over whole periods, so callers pass whole seconds. The index restarts at 0
  // for a tail cut from a longer signal, which changes the phase alone. An empty vector would
  // divide by zero.
  double s = 0.0, c = 0.0;
  for (size_t i = 0; i < values.size(); ++i) {
    s += values[i] * std::sin(2.0 * M_PI * hz * i / rate);
    c += values[i] * std::cos(2.0 * M_PI * hz * i / rate);
  }
  return 2.0 * std::hypot(s, c) / values.size();
}

TEST(PulsorMainsFilter, WindowOfOneMainsPeriod) {
  struct Case {
    int mains, rate, length, delay;
  };
  // The length is the rate divided by the mains frequency, rounded down: 500 / 60 gives 8 and 300
  // / 55 gives 5. The delay is half the length, also rounded down, so 5 gives 2.
  for (Case c :
       {Case{50, 600, 12, 6}, Case{60, 600, 10, 5}, Case{50, 500, 10, 5}, Case{60, 500, 8, 4},
        Case{50, 300, 6, 3}, Case{60, 300, 5, 2}, Case{55, 300, 5, 2}}) {
    MainsFilter filter;
    filter.setConfiguration(c.mains, c.rate);
    EXPECT_EQ(filter.windowLength(), c.length);
    EXPECT_EQ(filter.getDelay(), c.delay);
  }
  // With no configuration set, the lengths are those of 300 Hz: 300 / 50 = 6 and 300 / 60 = 5.
  MainsFilter filter;
  filter.setMainsFrequency(50);
  EXPECT_EQ(filter.windowLength(), 6);
  filter.setMainsFrequency(60);
  EXPECT_EQ(filter.windowLength(), 5);
}

TEST(PulsorMainsFilter, AMainsSineAveragesToZero) {
  MainsFilter filter;
  filter.setConfiguration(60, 300);
  // A second argument of 1 marks the first sample, which comes back unchanged.
  EXPECT_EQ(filter.filterSample(sine(100.0, 60, 300, 0), 1), sine(100.0, 60, 300, 0));
  for (int i = 1; i < 300; ++i) {
    const double out = filter.filterSample(sine(100.0, 60, 300, i) + 7.0, 0);
    // The window holds 5 samples, one full period of 60 Hz. The first sample lacked the offset of
    // 7 and leaves the window at i = 5; from then on the sine cancels and the offset remains.
    if (i >= 5) {
      EXPECT_NEAR(out, 7.0, 1e-9) << i;
    }
  }
}

TEST(PulsorMainsFilter, NoiseLevelFirstSampleAndReset) {
  MainsFilter filter;
  filter.setConfiguration(50, 300);
  filter.filterSample(0.0, 1);
  for (int i = 1; i < 100; ++i)
    filter.filterSample(i % 2 ? 10.0 : -10.0, 0);
  const float level = filter.getAvgNoiseLevel();
  EXPECT_GT(level, 1.0f);
  // The first sample fills the window and leaves the noise level alone.
  EXPECT_EQ(filter.filterSample(3.0, 1), 3.0);
  EXPECT_EQ(filter.getAvgNoiseLevel(), level);
  // A constant window has no deviation: the level falls by 1 %.
  EXPECT_EQ(filter.filterSample(3.0, 0), 3.0);
  EXPECT_FLOAT_EQ(filter.getAvgNoiseLevel(), level * 0.99f);
  // After a reset the window holds zeros, and without the first-sample flag it isn't prefilled.
  // The average over 6 samples therefore climbs in steps: 6 / 6 = 1, then 12 / 6 = 2.
  filter.reset();
  EXPECT_EQ(filter.getAvgNoiseLevel(), 0.0f);
  EXPECT_DOUBLE_EQ(filter.filterSample(6.0, 0), 1.0);
  EXPECT_DOUBLE_EQ(filter.filterSample(6.0, 0), 2.0);
}

TEST(PulsorNotchMainsFilter, NormalisedDesignPassesDcAndRemovesTheMainsSine) {
  struct Case {
    int rate;
    float mains;
    float r;
  };
  for (Case c :
       {Case{600, 50, 0.965f}, Case{600, 60, 0.965f}, Case{500, 50, 0.958f}, Case{500, 60, 0.958f},
        Case{300, 50, 0.93f}, Case{300, 60, 0.93f}, Case{250, 50, 0.916f}, Case{125, 60, 0.832f}}) {
    NotchMainsFilter notch(c.rate, false);
    notch.SetFrequency(c.mains, false);
    // The pole radius r shows up as its square in a2. It is chosen per rate, not per mains
    // frequency, in the cases listed.
    EXPECT_NEAR(notch.a2Coefficient(), c.r * c.r, 1e-5) << c.rate;
    float out = 0.0f;
    // Two seconds let the step response die out before the gain is judged; normalised means a
    // constant input comes out at its own level.
    for (int i = 0; i < 2 * c.rate; ++i)
      out = notch.ProcessSample(1000.0f, false);
    EXPECT_NEAR(out, 1000.0f, 0.05f) << c.rate << " Hz, " << c.mains;

    // The true flag restarts the filter, so the level of 1000 from the constant run doesn't ring
    // into the sine measurement.
    notch.ProcessSample(0.0f, true);
    std::vector<double> settled;
    for (int i = 0; i < 4 * c.rate; ++i) {
      const float y =
          notch.ProcessSample(static_cast<float>(sine(1000.0, c.mains, c.rate, i)), false);
      if (i >= 2 * c.rate)
        settled.push_back(y);
    }
    // Less than 1 of an amplitude of 1000 may remain, that is 0.1 %.
    EXPECT_LT(amplitudeAt(settled, c.mains, c.rate), 1.0) << c.rate << " Hz, " << c.mains;
  }
}

TEST(PulsorNotchMainsFilter, FixedGainVariantAt300Hz) {
  for (float mains : {50.0f, 60.0f}) {
    NotchMainsFilter notch(300, true);
    notch.SetFrequency(mains, true);
    const double c = std::cos(mains * 6.28318 / 300.0);
    // Gain at 0 Hz: the sum of the numerator coefficients 1, -2c, 1 over that of the denominator
    // 1, -1.86c, 0.8649. The pole radius is 0.93, hence 1.86 = 2 * 0.93 and 0.8649 = 0.93 squared.
    // For 50 Hz c is about 0.5, giving 1 / 0.9349 = 1.07: this variant raises a constant by 7 %,
    // where the normalised one keeps it.
    const double gain = (2.0 - 2.0 * c) / (1.0 - 1.86 * c + 0.8649);
    float out = 0.0f;
    for (int i = 0; i < 600; ++i)
      out = notch.ProcessSample(1000.0f, false);
    EXPECT_NEAR(out / 1000.0, gain, 1e-4) << mains;
    EXPECT_NEAR(gain, 1.07, 0.01);
    EXPECT_EQ(notch.b0Coefficient(), 1.0f);
    EXPECT_FLOAT_EQ(notch.a2Coefficient(), 0.8649f);
  }
  // Elsewhere the variant flag has no effect.
  NotchMainsFilter at600(600, true);
  float out = 0.0f;
  for (int i = 0; i < 1200; ++i)
    out = at600.ProcessSample(1000.0f, false);
  EXPECT_NEAR(out, 1000.0f, 0.05f);
}

TEST(PulsorStreamingFilters, StandardAndNotchBehindTheInterface) {
  StandardStreamingFilter standard(SampleRate::Hz300, MainsFrequency::Hz50);
  // The delays are half the averaging windows of 6, 10 and 8 samples.
  EXPECT_EQ(standard.delay(), 3);
  EXPECT_EQ(StandardStreamingFilter(SampleRate::Hz600, MainsFrequency::Hz60).delay(), 5);
  EXPECT_EQ(StandardStreamingFilter(SampleRate::Hz500, MainsFrequency::Hz60).delay(), 4);
  // Recognisable values are put in beforehand, so that any write by the filter would show.
  HeartRateUpdate update{true, 77, 5};
  EXPECT_EQ(standard.filterSample(2.5, &update).value, 2.5);
  for (int i = 1; i < 60; ++i) {
    const double out = standard.filterSample(1.0 + sine(0.3, 50, 300, i), &update).value;
    // The first sample, 2.5, prefilled the window of 6 and is gone from it at i = 6.
    if (i >= 6) {
      EXPECT_NEAR(out, 1.0, 1e-9);
    }
  }
  EXPECT_TRUE(update.valid);  // never written
  EXPECT_EQ(update.heart_rate, 77);
  // Here a reset makes the next sample count as the first again, so it passes through unchanged;
  // MainsFilter itself needs the flag for that. A null update is accepted.
  standard.reset();
  EXPECT_EQ(standard.filterSample(-4.0, nullptr).value, -4.0);

  for (SampleRate rate : {SampleRate::Hz300, SampleRate::Hz500, SampleRate::Hz600,
                          SampleRate::Hz250, SampleRate::Hz125}) {
    NotchStreamingFilter notch(rate, MainsFrequency::Hz60);
    // The reported delay is the same 136 samples at all five rates, so in time it differs between
    // them.
    EXPECT_EQ(notch.delay(), 136);
    const int hz = sampleRateToHz(rate);
    std::vector<double> settled;
    for (int i = 0; i < 4 * hz; ++i) {
      const double y = notch.filterSample(sine(1.0, 60, hz, i), nullptr).value;
      if (i >= 2 * hz)
        settled.push_back(y);
    }
    EXPECT_LT(amplitudeAt(settled, 60, hz), 1e-3) << hz;
    notch.reset();
    EXPECT_EQ(notch.filterSample(0.0, nullptr).value, 0.0);
  }
}

TEST(PulsorStreamingFiltersDeathTest, StandardFilterRefusesOtherRates) {
  // The threadsafe style runs the test binary anew for the child process instead of continuing
  // from a fork, which matters once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::testing::resetAll();
  // The message carries the value of the enum, 1, and not the rate in Hz. The same 250 Hz is
  // accepted by the notch filter, so the two can't be swapped freely at that rate.
  EXPECT_DEATH(StandardStreamingFilter(SampleRate::Hz250, MainsFrequency::Hz50),
               "^FATAL: StandardStreamingFilter: sample rate enum value 1not supported\n");
  MainsFilter filter;
  EXPECT_DEATH(filter.setConfiguration(50, 250), "^FATAL: Sample rate not supported 250\n");
  // The parentheses are part of the message and must be escaped, or the pattern would treat them
  // as a group.
  EXPECT_DEATH(RealtimeFilter(250),
               "^FATAL: Invalid sample rate specified \\(RealtimeFilter\\): 250\n");
}

TEST(PulsorOfflineFilters, StandardAndNotchOverAWholeSignal) {
  using Signal300 = OfflineFilter<SampleRate::Hz300>::Signal;
  Signal300 signal;
  for (int i = 0; i < 900; ++i)
    signal.push_back(0.5 + sine(0.2, 50, 300, i));
  const StandardOfflineFilter<SampleRate::Hz300> standard(MainsFrequency::Hz50);
  const Signal300 averaged = standard.filter(signal);
  ASSERT_EQ(averaged.size(), signal.size());
  // The output isn't shifted to make up for the delay: the first value is the input itself, and
  // the hum cancels once six samples have replaced the prefilled window.
  EXPECT_EQ(averaged[0].value, signal[0].value);
  for (size_t i = 6; i < averaged.size(); ++i)
    EXPECT_NEAR(averaged[i].value, 0.5, 1e-9);

  using Signal500 = OfflineFilter<SampleRate::Hz500>::Signal;
  Signal500 hum;
  for (int i = 0; i < 3000; ++i)
    hum.push_back(sine(1.0, 60, 500, i));
  const NotchOfflineFilter<SampleRate::Hz500> notch(MainsFrequency::Hz60);
  // The output is causal: below, filtering just the first two samples must give exactly the same
  // second value. The first 1500 samples, 3 s, are left out of the measurement while the notch
  // settles.
  const Signal500 notched = notch.filter(hum);
  ASSERT_EQ(notched.size(), hum.size());
  std::vector<double> settled;
  for (size_t i = 1500; i < notched.size(); ++i)
    settled.push_back(notched[i].value);
  EXPECT_LT(amplitudeAt(settled, 60, 500), 1e-3);
  // Not compensated: the first output is the notch's first step.
  EXPECT_NEAR(notched[1].value,
              NotchOfflineFilter<SampleRate::Hz500>(MainsFrequency::Hz60)
                  .filter(Signal500(hum.begin(), hum.begin() + 2))[1]
                  .value,
              0.0);
  EXPECT_TRUE(notch.filter(Signal500()).empty());
}

TEST(PulsorEnhancedVisualFilter, MarkerUntilTheHistoriesFillAndZeroForAConstant) {
  const FilterConfig config(600);
  EnhancedVisualFilter filter(config);
  // The delay scales with the rate and is rounded down: 820 * 500 / 600 = 683.3 gives 683.
  EXPECT_EQ(filter.getDelay(), 820);
  EXPECT_EQ(EnhancedVisualFilter(FilterConfig(500)).getDelay(), 683);
  EXPECT_EQ(EnhancedVisualFilter(FilterConfig(300)).getDelay(), 410);
  // This is what 9.97e11 becomes in single precision, so comparing with 9.97e11 written as a
  // double would fail. The marker shows up in the first value of the pair; the second is 0
  // meanwhile.
  EXPECT_EQ(kVisualFilterNotReady, 997000019968.0);
  for (int n = 1; n <= 1300; ++n) {
    const auto [first, second] = filter.processSample(250.0, false);
    // The first value is real from sample 1222 on. The second is checked 20 samples later, from
    // 1242, and left unchecked in between.
    if (n <= 1221) {
      ASSERT_EQ(first, kVisualFilterNotReady) << n;
      ASSERT_EQ(second, 0.0) << n;
    } else {
      ASSERT_NEAR(first, 0.0, 1e-9) << n;
      if (n >= 1242) {
        ASSERT_NEAR(second, 0.0, 1e-9) << n;
      }
    }
  }
  // A reset forgets everything: the marker again.
  EXPECT_EQ(filter.processSample(250.0, true).first, kVisualFilterNotReady);
}

TEST(PulsorEnhancedVisualFilter, QrsMarksAddGaussianWeights) {
  const FilterConfig config(600);
  EnhancedVisualFilter filter(config);
  // Marks are given as an age counted back from the newest sample, so the history needs samples
  // first: 300 here, with ages 0 to 299.
  for (int n = 0; n < 300; ++n)
    filter.processSample(0.0, false);
  filter.detectedQRS(59);   // too close to the newest sample
  filter.detectedQRS(240);  // 240 + 60 reaches past the oldest of 300
  for (int k = 0; k < 300; ++k)
    ASSERT_EQ(filter.qrsWeight(k), 0.0) << k;
  filter.detectedQRS(100);
  filter.detectedQRS(100);
  // Marks on the same beat add up instead of replacing each other. The weight is exp(-d * d / 800)
  // at distance d, cut off beyond 60: at 40 it is exp(-4.5), at 39 already exactly 0. Reporting a
  // beat twice therefore doubles its weight.
  EXPECT_DOUBLE_EQ(filter.qrsWeight(100), 2.0);
  EXPECT_DOUBLE_EQ(filter.qrsWeight(140), 2.0 * std::exp(-1600.0 / 800.0));
  EXPECT_DOUBLE_EQ(filter.qrsWeight(40), 2.0 * std::exp(-4.5));
  EXPECT_EQ(filter.qrsWeight(39), 0.0);
  EXPECT_EQ(filter.qrsWeight(161), 0.0);
  filter.processSample(0.0, true);
  EXPECT_EQ(filter.qrsWeight(0), 0.0);
}

// Beats marked so densely that a whole baseline window is left out: the previous mean is kept and
// nothing becomes NaN.
TEST(PulsorEnhancedVisualFilter, AWindowLeftOutEntirelyKeepsThePreviousMean) {
  const FilterConfig config(300);
  EnhancedVisualFilter filter(config);
  for (int n = 1; n <= 1500; ++n) {
    // A ramp keeps the baseline moving, so dividing by an empty window couldn't hide behind a
    // constant.
    const auto [first, second] = filter.processSample(0.1 * n, false);
    ASSERT_FALSE(std::isnan(first)) << n;
    ASSERT_FALSE(std::isnan(second)) << n;
    // Marks come every 15 samples at the same age of 30, so their weights overlap. The bound on n
    // keeps the first marks from reaching past the start of the history.
    if (n % 15 == 0 && n > 61)
      filter.detectedQRS(30);
  }
}

TEST(PulsorThresholdFitFilter, SlopeAndInterpolation) {
  // Slopes of opposite sign, or a slope of 0, give a flat knot. Otherwise the result is a harmonic
  // mean, which leans towards the smaller slope: 2 * 1 * 3 / (1 + 3) = 1.5, where the plain mean
  // would be 2.
  EXPECT_EQ(sp_slope(1.0f, -1.0f, 1.0f, 1.0f), 0.0f);
  EXPECT_EQ(sp_slope(0.0f, 2.0f, 1.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(sp_slope(2.0f, 2.0f, 1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(sp_slope(1.0f, 3.0f, 1.0f, 1.0f), 1.5f);

  const float x[4] = {0.0f, 1.0f, 2.0f, 3.0f};
  const float line[4] = {0.0f, 2.0f, 4.0f, 6.0f};
  float result = -1.0f;
  const float middle = 1.5f;
  EXPECT_EQ(interpolate_sp_cubic(&middle, 1, &result, x, line, 4), 0);
  EXPECT_FLOAT_EQ(result, 3.0f);
  const float atKnot = 1.0f;
  EXPECT_EQ(interpolate_sp_cubic(&atKnot, 1, &result, x, line, 4), 0);
  EXPECT_FLOAT_EQ(result, 2.0f);
  // 2.5 lies in the last interval, which has no further knot beyond it. The result is set to 0 and
  // the return code is still 0, so the code alone doesn't tell a caller that nothing was
  // interpolated.
  const float beyond = 2.5f;
  EXPECT_EQ(interpolate_sp_cubic(&beyond, 1, &result, x, line, 4), 0);
  EXPECT_EQ(result, 0.0f);
  // A query at the first knot already counts as too early and returns -1. Fewer than four knots,
  // by contrast, return 0 with a result of 0, and a NaN among the knots returns -2.
  const float before = 0.0f;
  EXPECT_EQ(interpolate_sp_cubic(&before, 1, &result, x, line, 4), -1);
  EXPECT_EQ(interpolate_sp_cubic(&middle, 1, &result, x, line, 3), 0);
  EXPECT_EQ(result, 0.0f);
  const float broken[4] = {0.0f, NAN, 2.0f, 3.0f};
  EXPECT_EQ(interpolate_sp_cubic(&middle, 1, &result, broken, line, 4), -2);
  // A local extremum gets a flat slope: no overshoot above the peak knot.
  const float peak[4] = {0.0f, 5.0f, 0.0f, 0.0f};
  // The queries run from the peak at x = 1 down to 1.8. Both neighbouring slopes change sign at
  // the peak, so the curve has to stay between the knot values 5 and 0.
  float queries[9], results[9];
  for (int i = 0; i < 9; ++i)
    queries[i] = 1.0f + 0.1f * i;
  EXPECT_EQ(interpolate_sp_cubic(queries, 9, results, x, peak, 4), 0);
  for (int i = 0; i < 9; ++i) {
    EXPECT_LE(results[i], 5.0f);
    EXPECT_GE(results[i], 0.0f);
  }

  EXPECT_TRUE(ThresholdFitFilter::isVerticalMidpoint(2.55f));
  EXPECT_FALSE(ThresholdFitFilter::isVerticalMidpoint(2.5f));
  EXPECT_FALSE(ThresholdFitFilter::isVerticalMidpoint(2.7f));
}

TEST(PulsorThresholdFitFilter, FlatSignalGivesTheWeightedAverage) {
  ThresholdFitFilter filter(FilterConfig(300));
  EXPECT_EQ(filter.delay(), 110);
  EXPECT_EQ(ThresholdFitFilter(FilterConfig(600)).delay(), 220);
  EXPECT_EQ(ThresholdFitFilter(FilterConfig(500)).delay(), 183);
  // Within the threshold of 0 no segment ever closes: no knots, fit 0, and the output is the
  // average of the smoothed input (raw weight 1).
  for (int n = 1; n <= 400; ++n) {
    const float out = filter.processSample(5.0f, 7.0f, false, false);
    // The bound is the smoothing window of 2 * 30 + 1 samples plus 80 more. The output is 0 up to
    // sample 141 and jumps to the level of 5 at 142; the second input, 7, doesn't show in it.
    if (n <= 2 * 30 + 1 + 80)
      ASSERT_EQ(out, 0.0f) << n;
    else
      ASSERT_FLOAT_EQ(out, 5.0f) << n;
  }
  EXPECT_EQ(filter.knotCount(), 0);
  // The starting threshold is about 83.3, far above the level of 5.
  EXPECT_FLOAT_EQ(filter.threshold(), 250.0f / 3.0f);
}

// A staircase of 10-sample steps makes one long segment per step; beats every RR samples then
// count RR / 10 long segments each, and the threshold follows.
std::vector<float> thresholdsAfterBeats(int rr, int beats) {
  ThresholdFitFilter filter(FilterConfig(300));
  std::vector<float> thresholds;
  // Beats start at sample 500 and repeat every rr samples; the extra samples at the end let the
  // last ones take effect.
  for (int n = 1; n <= 600 + rr * beats + 200; ++n) {
    const float step = ((n - 1) / 10) % 2 ? 1000.0f : -1000.0f;
    const bool beat = n >= 500 && (n - 500) % rr == 0;
    filter.processSample(step, step, beat, false);
    // A beat acts on the threshold 80 samples after it is passed in, so the value is read at that
    // moment. The check for a negative difference is needed because the remainder of a negative
    // multiple of rr is also 0, which would record values from before the first beat.
    if (n > 80 && (n - 80 - 500) >= 0 && (n - 80 - 500) % rr == 0)
      thresholds.push_back(filter.threshold());
  }
  return thresholds;
}

TEST(PulsorThresholdFitFilter, ThresholdAimsAtThirtyLongSegmentsPerBeat) {
  const float initial = 250.0f / 3.0f;
  // 300 / 10 = 30 segments per beat hit the target, so nothing changes.
  EXPECT_THAT(thresholdsAfterBeats(300, 4), ::testing::Each(initial));
  // 25 segments per beat are too few, so the threshold drops by a quarter each time: 83.3, 62.5,
  // 46.9. The next step would be 35.2 and is held at the lower limit of 40.
  const auto lower = thresholdsAfterBeats(250, 4);
  ASSERT_GE(lower.size(), 4u);
  EXPECT_FLOAT_EQ(lower[0], initial);  // the first beat came more than 1.5 s after the start
  EXPECT_FLOAT_EQ(lower[1], initial * 0.75f);
  EXPECT_FLOAT_EQ(lower[2], initial * 0.75f * 0.75f);
  EXPECT_FLOAT_EQ(lower[3], 40.0f);
  // 35 segments raise it by a quarter: 104.2, 130.2, 162.8, and then 203.5 is held at the upper
  // limit of 200.
  const auto higher = thresholdsAfterBeats(350, 6);
  EXPECT_FLOAT_EQ(higher[1], initial * 1.25f);
  EXPECT_FLOAT_EQ(higher[2], initial * 1.25f * 1.25f);
  EXPECT_FLOAT_EQ(higher.back(), 200.0f);
  // 27 and 33 long segments: × 0.9 and × 1.1.
  EXPECT_FLOAT_EQ(thresholdsAfterBeats(270, 2)[1], static_cast<float>(initial * 0.9));
  EXPECT_FLOAT_EQ(thresholdsAfterBeats(330, 2)[1], static_cast<float>(initial * 1.1));
  // Beats 1.5 s apart or more leave it alone.
  EXPECT_THAT(thresholdsAfterBeats(450, 3), ::testing::Each(initial));
}

TEST(PulsorRealtimeFilter, DelaysRecordsAndResets) {
  EXPECT_EQ(RealtimeFilter(600).delay(), 1040);
  EXPECT_EQ(RealtimeFilter(500).delay(), 866);
  RealtimeFilter chain(300);
  ASSERT_EQ(chain.delay(), 520);
  // Fresh from its priming: every record comes from zeros until the first real one returns.
  for (int n = 0; n < 520; ++n) {
    // Distinct input values make it possible to tell which sample a record belongs to. Sample 521
    // returns the first one, 1000, which proves the delay of 520.
    const FilterSample record = chain.processSample(1000.0 + n, false);
    ASSERT_EQ(record.raw, 0.0) << n;
    // The fit's output averages over its neighbours: only those far from the first real sample
    // are untouched by it.
    if (n < 300) {
      ASSERT_EQ(record.output, 0.0) << n;
    }
  }
  EXPECT_EQ(chain.processSample(5.0, false).raw, 1000.0);
  EXPECT_EQ(chain.processSample(5.0, false).raw, 1001.0);

  // The mark is stored with the record, not with the moment: it comes out 520 calls later,
  // together with the sample that was newest when it was set. Index 1040 is twice the delay and
  // one past the last valid index; a negative index is ignored as well.
  chain.detectedQRS(0);     // marks the newest record only
  chain.detectedQRS(1040);  // as many as the records held: ignored
  chain.detectedQRS(-1);
  for (int n = 0; n < 519; ++n)
    ASSERT_FALSE(chain.processSample(5.0, false).qrs) << n;
  EXPECT_TRUE(chain.processSample(5.0, false).qrs);

  // A reset drops its sample, answers from zeros and primes again.
  const FilterSample afterReset = chain.processSample(777.0, true);
  EXPECT_EQ(afterReset.raw, 0.0);
  EXPECT_EQ(afterReset.output, 0.0);
  // The sample passed with the reset, 777, doesn't come back: after 520 zeros the next raw value
  // is the first 300 given after it.
  for (int n = 0; n < 520; ++n)
    ASSERT_EQ(chain.processSample(300.0, false).raw, 0.0) << n;
  EXPECT_EQ(chain.processSample(300.0, false).raw, 300.0);
}

TEST(PulsorRealtimeFilter, NotchOfTheChain) {
  // 300 Hz uses the fixed-gain notch, also after retuning; 600 Hz the normalised one.
  for (int rate : {300, 600}) {
    RealtimeFilter chain(rate);
    chain.setMainsFrequency(50.0f);
    FilterSample record;
    // The run covers the delay plus two seconds, so the record read at the end comes from a
    // settled notch.
    for (int n = 0; n < chain.delay() + 2 * rate; ++n)
      record = chain.processSample(1000.0, false);
    EXPECT_EQ(record.raw, 1000.0);
    // The cosine is written for 300 Hz because the 600 Hz case doesn't use it. A constant of 1000
    // comes out near 1070 at 300 Hz and stays 1000 at 600 Hz, so code that reads notched has to
    // allow for a gain that depends on the rate.
    const double c = std::cos(50.0f * 6.28318f / 300.0f);
    const double expected =
        rate == 300 ? 1000.0 * (2.0 - 2.0 * c) / (1.0 - 1.86 * c + 0.8649) : 1000.0;
    EXPECT_NEAR(record.notched, expected, 0.1) << rate;
  }
}

}  // namespace
}  // namespace ritmova::testing::pulsorfilters
