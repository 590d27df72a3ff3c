/*
 * Feeds blocks of signal cycles through the smoothing stages and compares what leaves each stage,
 * cycle by cycle, with values worked out by hand. A test builds cycles with cyclesWith, cuts them
 * into blocks with blockOf, chains a Collect stage behind the filter and calls process directly,
 * so the results are read as soon as process returns. The tests also cover a block that has no
 * buffer, and whether a stage writes into the block it is given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SonicTestSupport.h"
#include "core/signal/FirstOrderFilter.h"
#include "core/signal/HampelFilter.h"
#include "core/signal/LevelCorrection.h"
#include "core/signal/MedianFilter.h"
#include "core/signal/MovingMinimum.h"
#include "core/signal/SignalSet.h"

namespace sonolink {
namespace {

using testing::Collect;
using Stage = AbstractStream<Array<SignalSet>, Array<SignalSet>>;

// Cycles whose selected field holds the values; the other fields hold markers that must survive.
std::vector<SignalSet> cyclesWith(const std::vector<double>& values, double SignalSet::*field) {
  std::vector<SignalSet> cycles;
  for (size_t i = 0; i < values.size(); ++i) {
    SignalSet cycle{1000.0 + static_cast<double>(i), 2000.0 + static_cast<double>(i), 5.5};
    cycle.*field = values[i];
    cycles.push_back(cycle);
  }
  return cycles;
}

// Copies the cycles from index from up to, but not including, to; from must not exceed to. A
// filter may overwrite the block it gets, and because this is a copy the source cycles stay usable
// as the reference.
Array<SignalSet> blockOf(const std::vector<SignalSet>& cycles, size_t from, size_t to) {
  Array<SignalSet> block(static_cast<int>(to - from));
  for (size_t i = from; i < to; ++i)
    block[static_cast<int>(i - from)] = cycles[i];
  return block;
}

std::vector<double> repeated(double value, size_t count) {
  return std::vector<double>(count, value);
}

// Extends its own copy of a, so nested calls can build an input piece by piece without touching
// the caller's vectors.
std::vector<double> joined(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class SmoothingFilterTest : public testing::SonicTest {};

TEST_F(SmoothingFilterTest, EachFilterRewritesItsFieldAsTheWindowRulesSay) {
  using Make = std::function<std::shared_ptr<Stage>()>;
  FieldSelector<SignalSet> amplitude = &SignalSet::amplitude;
  FieldSelector<SignalSet> frequency = &SignalSet::frequency;
  const std::vector<double> twelve = {3, 9, 1, 7, 2, 8, 4, 6, 5, 0, 11, 10};
  struct Case {
    const char* name;
    // A factory and not a finished stage: the filters carry state from block to block, and each
    // row is run twice from a fresh start.
    Make make;
    double SignalSet::*field;
    std::vector<double> input;
    // In the 3.5 row the window 1 2 3 4 3.5 has median 3 and deviations 2 1 0 1 0.5, so MAD 1; 0.5
    // is under 0.4 x 1.4826 = 0.593 and the value stays. In the raw-values row the third cycle
    // sees 1 1 9 and becomes 1, but the fourth sees the raw 1 9 9, whose median is 9.
    std::vector<double> expected;
  } cases[] = {
      {"Hampel: an outlier after 13 equal values becomes their value",
       [&] { return std::make_shared<HampelFilter<SignalSet>>(13, amplitude); },
       &SignalSet::amplitude, joined(repeated(5, 13), {50}), repeated(5, 14)},
      {"Hampel: 12 values leave the window short of full",
       [&] { return std::make_shared<HampelFilter<SignalSet>>(13, amplitude); },
       &SignalSet::amplitude, twelve, twelve},
      {"Hampel: a value within 0.4 sigma of the median stays",
       [&] { return std::make_shared<HampelFilter<SignalSet>>(5, amplitude); },
       &SignalSet::amplitude,
       {1, 2, 3, 4, 3.5},
       {1, 2, 3, 4, 3.5}},
      // Median 3, MAD 1: 0.7 away is beyond 0.4 x 1.4826.
      {"Hampel: a value beyond 0.4 sigma becomes the median",
       [&] { return std::make_shared<HampelFilter<SignalSet>>(5, amplitude); },
       &SignalSet::amplitude,
       {1, 2, 3, 4, 3.7},
       {1, 2, 3, 4, 3}},
      {"Hampel: the window keeps raw values, not replacements",
       [&] { return std::make_shared<HampelFilter<SignalSet>>(3, amplitude); },
       &SignalSet::amplitude,
       {1, 1, 9, 9, 9},
       {1, 1, 1, 9, 9}},
      // Window 9 2 8 3 9 sorts to 2 3 8 9 9; 9 2 8 3 1 to 1 2 3 8 9.
      {"median of 5",
       [&] { return std::make_shared<MedianFilter<SignalSet>>(5, amplitude); },
       &SignalSet::amplitude,
       {1, 9, 2, 8, 3, 9},
       {1, 9, 2, 8, 3, 8}},
      {"median of 5 on the frequency",
       [&] { return std::make_shared<MedianFilter<SignalSet>>(5, frequency); },
       &SignalSet::frequency,
       {1, 9, 2, 8, 3, 1},
       {1, 9, 2, 8, 3, 3}},
      {"first order 0.5",
       [&] { return std::make_shared<FirstOrderFilter<SignalSet>>(0.5, amplitude); },
       &SignalSet::amplitude,
       {0, 1, 1, 1},
       {0, 0.5, 0.75, 0.875}},
      {"moving minimum of 6",
       [&] { return std::make_shared<MovingMinimum<SignalSet>>(6, amplitude); },
       &SignalSet::amplitude,
       {6, 5, 4, 3, 2, 1, 7},
       {6, 5, 4, 3, 2, 1, 1}},
      {"level correction of a steady tone", [] { return std::make_shared<LevelCorrection>(220.5); },
       &SignalSet::amplitude, repeated(2, 100), repeated(1, 100)},
      // 5.5-sample cycles: the current one and 40 before it make up the 10 ms window, so a loud
      // cycle weighs on the next 40.
      {"level correction of a drop to half",
       [] { return std::make_shared<LevelCorrection>(220.5); }, &SignalSet::amplitude,
       joined(repeated(2, 60), repeated(1, 60)),
       joined(joined(repeated(1, 60), repeated(0.5, 40)), repeated(1, 20))},
  };
  // Level correction divides by the loudest amplitude in its window, so the steady tone gives 2 /
  // 2 = 1. After the drop, cycles 60 to 99 still have a 2 among the 40 before them and give 1 / 2
  // = 0.5; from cycle 100 on it is 1 / 1 again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cycles = cyclesWith(c.input, c.field);
    // The whole input as one block, then one cycle per block: the state carries across blocks.
    for (size_t per : {cycles.size(), size_t{1}}) {
      auto stage = c.make();
      auto out = std::make_shared<Collect<SignalSet>>();
      stage->chain(out);
      // With one cycle per block, whatever a filter knows of earlier cycles has to come from the
      // stage itself, not from the block.
      for (size_t from = 0; from < cycles.size(); from += per) {
        Array<SignalSet> block = blockOf(cycles, from, std::min(cycles.size(), from + per));
        stage->process(block);
      }
      // A stage emits one cycle for each it takes, also while its window is still filling. A
      // mismatch ends the test here, because the loop below indexes both vectors.
      ASSERT_EQ(out->values.size(), c.expected.size());
      for (size_t i = 0; i < c.expected.size(); ++i) {
        // Starts from the input cycle and replaces just the field under test, so the comparisons
        // also fail if a filter disturbs the markers in the other two.
        SignalSet expected = cycles[i];
        expected.*c.field = c.expected[i];
        EXPECT_DOUBLE_EQ(out->values[i].frequency, expected.frequency) << i;
        EXPECT_DOUBLE_EQ(out->values[i].amplitude, expected.amplitude) << i;
        EXPECT_DOUBLE_EQ(out->values[i].period, expected.period) << i;
      }
    }
  }
}

// process answers 0 in both cases, so its result cannot tell them apart. Collect can: it notes a
// block's length before it looks at the buffer, so a passed block leaves one entry of 0 and a
// dropped one leaves none.
TEST_F(SmoothingFilterTest, ABlockWithoutBufferIsDroppedByTwoFiltersAndPassedByTheOthers) {
  FieldSelector<SignalSet> amplitude = &SignalSet::amplitude;
  struct Case {
    const char* name;
    std::shared_ptr<Stage> stage;
    bool passed;
  } cases[] = {
      {"Hampel", std::make_shared<HampelFilter<SignalSet>>(13, amplitude), true},
      {"median", std::make_shared<MedianFilter<SignalSet>>(5, amplitude), true},
      {"first order", std::make_shared<FirstOrderFilter<SignalSet>>(0.5, amplitude), false},
      {"moving minimum", std::make_shared<MovingMinimum<SignalSet>>(6, amplitude), false},
      {"level correction", std::make_shared<LevelCorrection>(220.5), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = std::make_shared<Collect<SignalSet>>();
    c.stage->chain(out);
    Array<SignalSet> empty;
    EXPECT_EQ(c.stage->process(empty), 0);
    EXPECT_EQ(out->lengths, c.passed ? std::vector<int>{0} : std::vector<int>{});
  }
}

TEST_F(SmoothingFilterTest, WindowFiltersRewriteTheirBlockAndLevelCorrectionACopy) {
  FieldSelector<SignalSet> amplitude = &SignalSet::amplitude;
  auto cycles = cyclesWith({4, 2}, &SignalSet::amplitude);
  auto smoothing = std::make_shared<FirstOrderFilter<SignalSet>>(0.5, amplitude);
  auto smoothed = std::make_shared<Collect<SignalSet>>();
  smoothing->chain(smoothed);
  Array<SignalSet> block = blockOf(cycles, 0, 2);
  smoothing->process(block);
  // The same address downstream means the block was rewritten in place. The filter starts at 4,
  // and 2 becomes 4 + 0.5 x (2 - 4) = 3, which the caller sees through its own handle.
  EXPECT_EQ(smoothed->buffers, (std::vector<const SignalSet*>{block.get()}));
  EXPECT_DOUBLE_EQ(block[1].amplitude, 3);

  auto level = std::make_shared<LevelCorrection>(220.5);
  auto levelOut = std::make_shared<Collect<SignalSet>>();
  level->chain(levelOut);
  Array<SignalSet> input = blockOf(cycles, 0, 2);
  level->process(input);
  ASSERT_EQ(levelOut->buffers.size(), 1u);
  // input still holds its buffer, so a different address proves a separate one. The addresses are
  // only compared, never read through. The second cycle leaves as 2 / 4 = 0.5, since 4 is the
  // loudest in its window.
  EXPECT_NE(levelOut->buffers[0], input.get());
  EXPECT_DOUBLE_EQ(input[0].amplitude, 4);
  EXPECT_DOUBLE_EQ(input[1].amplitude, 2);
  EXPECT_EQ(levelOut->values[1].amplitude, 0.5);
}

}  // namespace
}  // namespace sonolink
