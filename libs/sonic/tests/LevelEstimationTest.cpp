/*
 * Feeds hand-made cycles through the level-estimation stages, one stage per test, and compares
 * what a collecting receiver gets with values worked out by hand. A test builds a block, chains a
 * Collect behind the stage, calls process and then reads the collected values or block lengths.
 * The stages keep state between calls, so several tests split their input over blocks to show that
 * the cut does not matter. In the statistics -1 stands for a value that is not valid yet, while a
 * noise amplitude of 0 means that no background has been latched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SonicTestSupport.h"
#include "core/signal/DelayedMatcher.h"
#include "core/signal/Differential.h"
#include "core/signal/LevelEstimator.h"
#include "core/signal/LocalMinimumMarker.h"
#include "core/signal/PeakHold.h"
#include "core/signal/StatisticalProc.h"

namespace sonolink {
namespace {

using testing::Collect;

// Copies the values into a block of exactly their number, so an empty vector gives a block of
// length 0. Array counts in int and vector in size_t, hence the casts.
template <typename T>
Array<T> levelBlock(const std::vector<T>& values) {
  Array<T> block(static_cast<int>(values.size()));
  for (int i = 0; i < block.length; ++i)
    block[i] = values[static_cast<size_t>(i)];
  return block;
}

// Sets just the three fields that the slope, marker and matcher tests look at; the others keep the
// defaults of SignalStats.
SignalStats statsWith(double period, double deviation, double slope = 0) {
  SignalStats s;
  s.period = period;
  s.frequencyDeviation = deviation;
  s.deviationSlope = slope;
  return s;
}

class LevelEstimationTest : public testing::SonicTest {};

TEST_F(LevelEstimationTest, StatisticsBecomeValidOnceTheLongWindowIsCovered) {
  // Both windows are lengths in samples, not in cycles: at 22050 Hz, 529.2 samples are 24 ms and
  // 220.5 samples are 10 ms.
  StatisticalProc proc(529.2, 220.5);
  auto out = std::make_shared<Collect<SignalStats>>();
  proc.chain(out);
  // Cycles of 100 samples: the sixth covers 600 >= 529.2 samples.
  std::vector<SignalSet> cycles;
  for (int i = 0; i < 8; ++i)
    cycles.push_back(SignalSet{4000, i == 7 ? 4.0 : 2.0, 100});
  // The cut after three cycles falls inside the long window, so the sixth cycle becomes valid only
  // if the first block is still remembered.
  auto first = levelBlock(std::vector<SignalSet>(cycles.begin(), cycles.begin() + 3));
  auto second = levelBlock(std::vector<SignalSet>(cycles.begin() + 3, cycles.end()));
  proc.process(first);
  proc.process(second);
  ASSERT_EQ(out->values.size(), 8u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Before the long window is covered the means and the deviation read -1, but the period and
    // the peak are already filled in.
    const auto& s = out->values[static_cast<size_t>(i)];
    EXPECT_EQ(s.period, 100);
    EXPECT_EQ(s.maxAmplitude, 2.0);
    EXPECT_EQ(s.meanAmplitude, -1);
    EXPECT_EQ(s.meanFrequency, -1);
    EXPECT_EQ(s.frequencyDeviation, -1);
  }
  const auto& valid = out->values[5];
  EXPECT_EQ(valid.meanFrequency, 4000);
  EXPECT_EQ(valid.frequencyDeviation, 0);
  // Three cycles lie in the short window, but its divisor leaves out the oldest one's period.
  EXPECT_EQ(valid.meanAmplitude, 3 * 2.0 * 100 / 200);
  // The peak follows the newest cycle at once, while the mean still contains two older cycles: (4
  // + 2 + 2) * 100 / 200 = 4.
  EXPECT_EQ(out->values[7].maxAmplitude, 4.0);
  EXPECT_EQ(out->values[7].meanAmplitude, (4.0 + 2.0 + 2.0) * 100 / 200);
}

TEST_F(LevelEstimationTest, TheDeviationIsThePeriodWeightedSpreadOfTheLongWindow) {
  StatisticalProc proc(529.2, 220.5);
  auto stats = std::make_shared<Collect<SignalStats>>();
  proc.chain(stats);
  // Alternating 4000 and 5000 Hz with periods 100 and 300: 6 cycles cover 1200 samples.
  std::vector<SignalSet> cycles;
  for (int i = 0; i < 6; ++i)
    cycles.push_back(i % 2 ? SignalSet{5000, 1, 300} : SignalSet{4000, 1, 100});
  auto block = levelBlock(cycles);
  proc.process(block);
  // The window stops once 529.2 samples are passed: the latest three cycles (300, 100, 300).
  const auto& last = stats->values.back();
  const double mean = (5000.0 * 300 + 4000.0 * 100 + 5000.0 * 300) / 700;
  // Going back from the newest cycle, 300 + 100 = 400 is still short of 529.2 and the next 300
  // makes 700, the divisor. The mean is 3400000 / 700, about 4857.14 Hz, and the deviation comes
  // to about 349.9 Hz.
  EXPECT_DOUBLE_EQ(last.meanFrequency, mean);
  const double spread =
      (2 * (mean - 5000) * (mean - 5000) * 300 + (mean - 4000) * (mean - 4000) * 100);
  EXPECT_DOUBLE_EQ(last.frequencyDeviation, std::sqrt(spread / 700));
}

TEST_F(LevelEstimationTest, TheSlopeNeedsAValidPredecessor) {
  Differential<SignalStats> slope(&SignalStats::period, &SignalStats::frequencyDeviation,
                                  &SignalStats::deviationSlope);
  auto out = std::make_shared<Collect<SignalStats>>();
  slope.chain(out);
  // A slope is the change of the deviation divided by the period, such as (1 - 2) / 4 = -0.25. The
  // first element and the one after a deviation of -1 have no valid predecessor and get 0. The
  // invalid element itself is still differenced: (-1 - 3) / 4 = -1.
  auto block =
      levelBlock(std::vector<SignalStats>{statsWith(4, 2), statsWith(4, 1), statsWith(4, 3),
                                          statsWith(4, -1), statsWith(2, 5), statsWith(2, 6)});
  slope.process(block);
  std::vector<double> slopes;
  for (const auto& s : out->values)
    slopes.push_back(s.deviationSlope);
  EXPECT_EQ(slopes, (std::vector<double>{0, -0.25, 0.5, -1, 0, 0.5}));
}

TEST_F(LevelEstimationTest, TheMarkerHoldsOneElementBackAndMarksAgainstItsSuccessor) {
  LocalMinimumMarker marker;
  auto out = std::make_shared<Collect<SignalStats>>();
  marker.chain(out);
  // An element is a minimum when its slope is negative and its successor's is positive. The second
  // one, -1 before 1, qualifies; the first, -1 before -1, does not. The third has no successor
  // yet, so two of three come out.
  auto first = levelBlock(
      std::vector<SignalStats>{statsWith(5, 1, -1), statsWith(5, 2, -1), statsWith(5, 3, 1)});
  marker.process(first);
  ASSERT_EQ(out->lengths, (std::vector<int>{2}));
  EXPECT_FALSE(out->values[0].localMinimum);
  EXPECT_TRUE(out->values[1].localMinimum);

  // The held element leaves with the next block, which keeps its own last element back.
  auto second = levelBlock(std::vector<SignalStats>{statsWith(5, 4, -2)});
  marker.process(second);
  ASSERT_EQ(out->lengths, (std::vector<int>{2, 1}));
  EXPECT_EQ(out->values[2].frequencyDeviation, 3);
  EXPECT_FALSE(out->values[2].localMinimum);
  // Two elements go in and two come out: the held 4 and the new 5. The 6 stays behind, which makes
  // five outputs for six inputs.
  auto third = levelBlock(std::vector<SignalStats>{statsWith(5, 5, 3), statsWith(5, 6, 0)});
  marker.process(third);
  ASSERT_EQ(out->values.size(), 5u);
  EXPECT_EQ(out->values[3].frequencyDeviation, 4);
  EXPECT_TRUE(out->values[3].localMinimum);  // -2 before 3
  EXPECT_FALSE(out->values[4].localMinimum);

  // A first block of one element forwards an empty block; an empty block forwards nothing.
  LocalMinimumMarker fresh;
  auto none = std::make_shared<Collect<SignalStats>>();
  fresh.chain(none);
  auto one = levelBlock(std::vector<SignalStats>{statsWith(5, 1)});
  fresh.process(one);
  Array<SignalStats> empty;
  fresh.process(empty);
  EXPECT_EQ(none->lengths, (std::vector<int>{0}));
}

TEST_F(LevelEstimationTest, EachCycleIsPairedWithTheCycle26msEarlier) {
  // At 22050 Hz, 573.3 samples are 26 ms. The deviation carries the cycle's number here, so the
  // pairing can be read off directly.
  DelayedMatcher matcher(573.3);
  auto out = std::make_shared<Collect<DoubleSignalStats>>();
  matcher.chain(out);
  std::vector<SignalStats> cycles;
  for (int i = 0; i < 10; ++i)
    cycles.push_back(statsWith(100, i));
  auto block = levelBlock(cycles);
  matcher.process(block);
  ASSERT_EQ(out->values.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out->values[i].current.frequencyDeviation, static_cast<double>(i));
    // 6 periods of 100 reach 573.3; the next older cycle is the delayed one.
    if (i < 6)
      EXPECT_EQ(out->values[i].delayed.period, -1);
    else
      EXPECT_EQ(out->values[i].delayed.frequencyDeviation, static_cast<double>(i - 6));
  }
}

// The defaults meet the latch conditions on spread and local minimum, so a case changes just the
// argument it is about. The deviation goes into both halves of the pair. The mean of 4500 Hz is
// the tone frequency that a latch is expected to keep.
DoubleSignalStats pairOf(double maxAmplitude,
                         double delayedMax,
                         double delayedMean,
                         double deviation = 10,
                         bool localMinimum = true) {
  DoubleSignalStats d;
  d.current = statsWith(5, deviation);
  d.current.maxAmplitude = maxAmplitude;
  d.current.meanFrequency = 4500;
  d.current.localMinimum = localMinimum;
  d.delayed = statsWith(5, deviation);
  d.delayed.maxAmplitude = delayedMax;
  d.delayed.meanAmplitude = delayedMean;
  return d;
}

TEST_F(LevelEstimationTest, TheBackgroundLatchesAtASteadyOnsetMoreThanTwiceTheEarlierPeak) {
  // The limits are strict: with an earlier peak of 0.4, a peak of 1.0 exceeds 0.8 and latches, but
  // 0.8 itself does not, nor does a spread of 50. An earlier mean of -1 does not prevent the
  // latch; the -1 is taken over as the noise.
  struct Case {
    const char* name;
    DoubleSignalStats onset;
    double noise;  // what the following cycle carries
  } cases[] = {
      {"2.5 times", pairOf(1.0, 0.4, 0.3), 0.3},
      {"exactly twice", pairOf(0.8, 0.4, 0.3), 0},
      {"spread of 50 Hz", pairOf(1.0, 0.4, 0.3, 50), 0},
      {"spread invalid", pairOf(1.0, 0.4, 0.3, -1), 0},
      {"no local minimum", pairOf(1.0, 0.4, 0.3, 10, false), 0},
      {"earlier mean still invalid", pairOf(1.0, 0.4, -1), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelEstimator estimator;
    auto out = std::make_shared<Collect<DoubleSignalStats>>();
    estimator.chain(out);
    // This cycle is no local minimum, so it cannot latch by itself. Whatever noise it carries
    // comes from the onset before it, and its own 4400 Hz shows whether the frequency was
    // replaced.
    DoubleSignalStats later = pairOf(0.5, 0.5, 0.5, 10, false);
    later.current.meanFrequency = 4400;
    auto block = levelBlock(std::vector<DoubleSignalStats>{c.onset, later});
    estimator.process(block);
    ASSERT_EQ(out->values.size(), 2u);
    EXPECT_EQ(out->values[0].current.noiseAmplitude, c.noise);
    EXPECT_EQ(out->values[1].current.noiseAmplitude, c.noise);
    // Once latched, the tone's frequency replaces the mean of later cycles.
    EXPECT_EQ(out->values[1].current.meanFrequency, c.noise != 0 ? 4500 : 4400);
  }
}

TEST_F(LevelEstimationTest, ALatchStaysUntilTheNext) {
  LevelEstimator estimator;
  auto out = std::make_shared<Collect<DoubleSignalStats>>();
  estimator.chain(out);
  auto first = levelBlock(std::vector<DoubleSignalStats>{pairOf(1.0, 0.4, -1)});
  estimator.process(first);
  // The first cycle here is no onset and keeps the -1 latched in the previous block. The second is
  // one, as 1.0 exceeds 2 * 0.3, and replaces the noise with 0.2.
  auto second = levelBlock(
      std::vector<DoubleSignalStats>{pairOf(0.1, 0.9, 0.9, 10, false), pairOf(1.0, 0.3, 0.2)});
  estimator.process(second);
  ASSERT_EQ(out->values.size(), 3u);
  EXPECT_EQ(out->values[1].current.noiseAmplitude, -1);
  EXPECT_EQ(out->values[2].current.noiseAmplitude, 0.2);
}

TEST_F(LevelEstimationTest, PeakHoldPassesThePeakThroughWithTheHoldOfTheReceiver) {
  // The accessors return references because the stage reads the period and also writes the held
  // peak through them.
  auto periodOf = [](DoubleSignalStats& d) -> double& { return d.current.period; };
  auto peakOf = [](DoubleSignalStats& d) -> double& { return d.current.maxAmplitude; };
  std::vector<DoubleSignalStats> cycles;
  for (double peak : {1.0, 3.0, 2.0, 0.5, 0.0})
    cycles.push_back(pairOf(peak, 0, 0));  // periods of 5 samples
  struct Case {
    double hold;
    std::vector<double> peaks;
  } cases[] = {
      {0.05, {1.0, 3.0, 2.0, 0.5, 0.0}},  // shorter than any period: passed through
      {10.0, {1.0, 3.0, 3.0, 2.0, 0.5}},  // the element and the one before it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hold);
    PeakHold<DoubleSignalStats> hold(periodOf, peakOf, c.hold);
    auto out = std::make_shared<Collect<DoubleSignalStats>>();
    hold.chain(out);
    // A fresh block per case keeps one hold's result out of the next. With a hold of 10 and
    // periods of 5, the third output is max(3.0, 2.0) = 3.0 and the last is max(0.5, 0.0) = 0.5.
    auto block = levelBlock(cycles);
    hold.process(block);
    std::vector<double> peaks;
    for (const auto& d : out->values)
      peaks.push_back(d.current.maxAmplitude);
    EXPECT_EQ(peaks, c.peaks);
  }
}

}  // namespace
}  // namespace sonolink
