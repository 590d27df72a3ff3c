// The beat building blocks of the AF analysis: linear resampling, the most typical cycle, the
// good and AF intervals of the beat correlation with its template, the average beat with its
// windows, order statistic and trim, and the inversion check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/af-algorithm/BeatCorrelation.h"
#include "sim/ecg/SeededRandom.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pulsorbeatcorrelation {
namespace {

using namespace ritmova::zq;
using namespace ritmova::testing::analysis;

std::vector<double> values(const Eigen::VectorXd& v) {
  return std::vector<double>(v.data(), v.data() + v.size());
}

TEST(PulsorResample, LinearBetweenNeighbours) {
  Eigen::VectorXd x(3);
  x << 0.0, 1.0, 4.0;
  EXPECT_THAT(values(resampleVec(x, 5)), ::testing::ElementsAre(0.0, 0.5, 1.0, 2.5, 4.0));
  EXPECT_THAT(values(resampleVec(x, 1)), ::testing::ElementsAre(4.0));
  EXPECT_THAT(values(resampleVec(x, 2)), ::testing::ElementsAre(0.0, 4.0));
  Eigen::VectorXd one(1);
  one << 2.0;
  EXPECT_THAT(values(resampleVec(one, 3)), ::testing::ElementsAre(2.0, 2.0, 2.0));
  // Down: every other point.
  Eigen::VectorXd ramp(5);
  ramp << 0.0, 1.0, 2.0, 3.0, 4.0;
  EXPECT_THAT(values(resampleVec(ramp, 3)), ::testing::ElementsAre(0.0, 2.0, 4.0));
}

// The neighbours found by stepping from the first one on, point by point, as the interpolation
// is defined; the resampling must give these values bit for bit.
Eigen::VectorXd steppedResample(const Eigen::VectorXd& x, int n) {
  const Eigen::Index length = x.size();
  const double step = static_cast<double>(length - 1) / static_cast<double>(n - 1);
  Eigen::VectorXd out(n);
  out(0) = x(0);
  out(n - 1) = x(length - 1);
  Eigen::Index l = 0;
  for (int j = 1; j <= n - 2; ++j) {
    const double u = step * j;
    while (l < length - 2 && u > static_cast<double>(l + 1))
      ++l;
    out(j) = x(l) + (u - static_cast<double>(l)) * (x(l + 1) - x(l));
  }
  return out;
}

TEST(PulsorResample, EveryPointFromItsNeighbours) {
  sim::ecg::SeededRandom random(71, 3);
  // Lengths that put points exactly on samples (length - 1 dividing n - 1 or the reverse), up and
  // down, the shortest cycles and long ones.
  for (int length : {2, 3, 4, 7, 76, 80, 99, 101, 151, 226, 301, 302, 601, 1000, 5000}) {
    for (int n : {3, 4, 5, 9, 100, 301, 302}) {
      Eigen::VectorXd x(length);
      for (Eigen::Index k = 0; k < length; ++k)
        x(k) = random.normal();
      const Eigen::VectorXd expected = steppedResample(x, n);
      const Eigen::VectorXd got = resampleVec(x, n);
      ASSERT_EQ(got.size(), n);
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(got(j), expected(j)) << length << " to " << n << " at " << j;
    }
  }
}

TEST(PulsorFindBestBeat, TheMiddleOfTiedMaxima) {
  struct Case {
    std::vector<float> v;
    int64_t best;
  };
  for (const Case& c : std::vector<Case>{{{1, 3, 3, 2, 3}, 2},
                                         {{3, 3}, 0},
                                         {{1, 2}, 1},
                                         {{5}, 0},
                                         {{4, 4, 4, 4}, 1},
                                         {{4, 4, 4, 4, 4}, 2},
                                         {{1, 4, 2, 4.0000001f}, 1}}) {
    Eigen::VectorXf v = Eigen::Map<const Eigen::VectorXf>(c.v.data(), c.v.size());
    EXPECT_EQ(findBestBeat(v), c.best) << ::testing::PrintToString(c.v);
  }
}

// Cycles of 250 samples: 'P' a fixed pattern, 'r' fresh noise each time. Beats at 0, 250, ...
struct Cycles {
  std::vector<int> beats;
  std::vector<float> signal;
};

Cycles cycles(const std::string& kinds) {
  sim::ecg::SeededRandom random(44, 1);
  std::vector<float> pattern(250);
  for (float& v : pattern)
    v = static_cast<float>(random.normal());
  Cycles out;
  for (char kind : kinds) {
    out.beats.push_back(static_cast<int>(out.signal.size()));
    for (int i = 0; i < 250; ++i)
      out.signal.push_back(kind == 'P' ? pattern[i] : static_cast<float>(random.normal()));
  }
  out.beats.push_back(static_cast<int>(out.signal.size()));
  out.signal.push_back(0.0f);
  return out;
}

TEST(PulsorBeatCorrelation, GoodIntervalsNeedFourSimilarCycles) {
  {
    const Cycles c = cycles("rPPrPPr");
    const auto result = beatCorrelation(c.beats, c.signal, nullptr);
    EXPECT_THAT(result.good_intervals, ::testing::ElementsAre(1, 2, 4, 5));
    EXPECT_EQ(result.template_beat.size(), 251);
    EXPECT_EQ(result.cycles.rows(), 7);
    EXPECT_EQ(result.cycles.cols(), 301);
  }
  {
    const Cycles c = cycles("rPPrPr");
    const auto result = beatCorrelation(c.beats, c.signal, nullptr);
    EXPECT_TRUE(result.good_intervals.empty());
    ASSERT_EQ(result.template_beat.size(), 1);
    EXPECT_EQ(result.template_beat(0), 0.0f);
  }
}

TEST(PulsorBeatCorrelation, TooFewAFIntervalsMakeEveryIntervalOne) {
  // 20 beats (19 cycles): 11 AF intervals are fewer than 0.6 x 20, 12 are not.
  const Cycles eleven = cycles("PPPrPPPrPPrPPPrrrrr");
  const auto all = beatCorrelation(eleven.beats, eleven.signal, nullptr);
  EXPECT_EQ(all.af_intervals.size(), 19u);
  EXPECT_EQ(*all.af_intervals.rbegin(), 18);
  const Cycles twelve = cycles("PPPrPPPrPPrPPPrPrrr");
  BeatCorrelationDebug debug;
  const auto kept = beatCorrelation(twelve.beats, twelve.signal, &debug);
  EXPECT_THAT(kept.af_intervals, ::testing::ElementsAre(0, 1, 2, 4, 5, 6, 8, 9, 11, 12, 13, 15));
  EXPECT_EQ(debug.af_intervals.size(), 12u);
}

TEST(PulsorBeatCorrelation, IdenticalCyclesGiveTheCommonCycleAsTemplate) {
  const Cycles c = cycles("PPPPPP");
  BeatCorrelationDebug debug;
  const auto result = beatCorrelation(c.beats, c.signal, &debug);
  EXPECT_THAT(result.good_intervals, ::testing::ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_EQ(result.af_intervals.size(), 6u);
  ASSERT_EQ(debug.cycle_correlation.size(), 36u);
  for (float v : debug.cycle_correlation)
    EXPECT_NEAR(v, 1.0f, 1e-6);
  // The cycle, mean removed, resampled to its length + 1 points.
  ASSERT_EQ(result.template_beat.size(), 251);
  const float mean = result.cycle_means(0, 0);
  EXPECT_NEAR(result.template_beat(0), c.signal[0] - mean, 1e-5);
  EXPECT_NEAR(result.template_beat(250), c.signal[249] - mean, 1e-5);
  EXPECT_NEAR(result.cycles(3, 0), c.signal[0] - mean, 1e-5);
}

// Every cycle's samples, resampled to 301 points, its mean (in single precision) removed, for
// counts of cycles below, at and past a multiple of 32 and cycles of one sample up to long ones.
TEST(PulsorBeatCorrelation, CyclesAreTheResampledSamplesLessTheirMeans) {
  sim::ecg::SeededRandom random(71, 5);
  for (int count : {2, 31, 32, 33, 70, 97}) {
    std::vector<int> beats = {0};
    for (int k = 0; k < count; ++k) {
      const int length = k % 9 == 4 ? 1 : 40 + static_cast<int>(random.uniform() * 400.0);
      beats.push_back(beats.back() + length);
    }
    std::vector<float> signal(static_cast<size_t>(beats.back()) + 1);
    for (float& v : signal)
      v = static_cast<float>(random.normal());
    const BeatCorrelationResult result = beatCorrelation(beats, signal, nullptr);
    ASSERT_EQ(result.cycles.rows(), count);
    ASSERT_EQ(result.cycles.cols(), 301);
    for (int i = 0; i < count; ++i) {
      Eigen::VectorXd samples(beats[i + 1] - beats[i]);
      for (Eigen::Index k = 0; k < samples.size(); ++k)
        samples(k) = static_cast<double>(signal[static_cast<size_t>(beats[i] + k)]);
      const Eigen::VectorXd resampled = resampleVec(samples, 301);
      const float mean = static_cast<float>(resampled.sum() / 301);
      ASSERT_EQ(result.cycle_means(i, 0), mean) << count << " cycles, cycle " << i;
      for (int k = 0; k < 301; ++k)
        ASSERT_EQ(result.cycles(i, k), static_cast<float>(resampled(k) - static_cast<double>(mean)))
            << count << " cycles, cycle " << i << " point " << k;
    }
  }
}

// QRS complexes with the given gains at the given positions, on a signal of the given length.
std::vector<float> scaledBeats(int length, const std::vector<std::pair<int, double>>& beats) {
  std::vector<float> signal(static_cast<size_t>(length), 0.0f);
  for (const auto& [r, gain] : beats)
    addBump(signal, r, gain, 3.0);
  return signal;
}

TEST(PulsorAverageBeat, WindowsAndTrimForAOneSecondInterval) {
  std::vector<int> beats;
  std::vector<std::pair<int, double>> placed;
  for (int r = 150; r < 3900; r += 300) {
    beats.push_back(r);
    placed.emplace_back(r, 1.0);
  }
  const auto signal = scaledBeats(4000, placed);
  AverageBeatDebug debug;
  const auto result = averageBeatAF(signal, beats, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, &debug);
  ASSERT_FALSE(result.too_few_beats);
  EXPECT_EQ(result.mean_beat.size(), 347u);
  EXPECT_EQ(result.median_beat.size(), 347u);
  EXPECT_EQ(result.r_index, 138);
  EXPECT_EQ(
      std::max_element(result.mean_beat.begin(), result.mean_beat.end()) - result.mean_beat.begin(),
      139);
  EXPECT_THAT(debug.consecutive_beats, ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));

  // The beats between two good intervals must be more than three.
  for (const std::vector<int>& few :
       std::vector<std::vector<int>>{{3, 4, 5, 9, 10}, {3, 4, 5, 6}}) {
    const auto none = averageBeatAF(AverageBeatInput{signal, beats, few}, nullptr);
    EXPECT_TRUE(none.too_few_beats);
    EXPECT_TRUE(none.mean_beat.empty());
    EXPECT_EQ(none.r_index, 0);
  }
  EXPECT_FALSE(averageBeatAF(signal, beats, {3, 4, 5, 6, 7}, nullptr).too_few_beats);
}

TEST(PulsorAverageBeat, OrderStatisticOfTheWindowsThatFit) {
  // Intervals 0 ... 4 of beats 300 apart: the beats at 300, 600, 900 and 1200 lie between good
  // intervals, with gains 1, 2, 3, 4; the signal's length decides how many windows fit.
  const std::vector<int> beats = {0, 300, 600, 900, 1200, 1500};
  const std::vector<int> intervals = {0, 1, 2, 3, 4};
  const std::vector<std::pair<int, double>> placed = {
      {300, 1.0}, {600, 2.0}, {900, 3.0}, {1200, 4.0}};
  auto run = [&](int length) {
    std::vector<std::pair<int, double>> inside;
    for (const auto& b : placed)
      if (b.first + 250 < length)
        inside.push_back(b);
    return averageBeatAF(scaledBeats(length, inside), beats, intervals, nullptr);
  };
  // No window fits: too few beats, nothing read outside the signal.
  EXPECT_TRUE(run(500).too_few_beats);
  const auto one = run(700);  // one window: itself
  ASSERT_FALSE(one.too_few_beats);
  const std::vector<float>& v = one.median_beat;
  EXPECT_EQ(one.mean_beat, v);
  struct Case {
    int length;
    float positive, negative;  // the chosen multiple of v where v > 0 and where v < 0
  };
  for (Case c : {Case{900, 2, 1}, Case{1200, 3, 1}, Case{1500, 3, 2}}) {
    const auto result = run(c.length);
    ASSERT_FALSE(result.too_few_beats) << c.length;
    ASSERT_EQ(result.median_beat.size(), v.size());
    for (size_t s = 0; s < v.size(); ++s)
      EXPECT_NEAR(result.median_beat[s], v[s] * (v[s] > 0 ? c.positive : c.negative), 1e-5)
          << c.length << " " << s;
  }
}

TEST(PulsorCheckInverse, TallPositiveRWavesAreUpright) {
  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 4401;
  spec.durationSeconds = 20.0;
  const auto ecg = sim::ecg::synthesizeEcg(spec);
  std::vector<float> signal = enhancedMillivolts(ecg);
  std::vector<int> beats;
  for (const auto& b : ecg.beats)
    if (b.sample >= 32 && b.sample + 32 < static_cast<int>(signal.size()))
      beats.push_back(b.sample);
  EXPECT_FALSE(check_inverse(signal, beats, 32));
  for (float& s : signal)
    s = -s;
  EXPECT_TRUE(check_inverse(signal, beats, 32));
}

}  // namespace
}  // namespace ritmova::testing::pulsorbeatcorrelation
