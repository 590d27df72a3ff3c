/*
 * Tests the signal front end, first stage by stage and then as one asynchronous chain: a band-pass
 * filter, a decimator and an estimator that turns samples into cycles with period, frequency and
 * amplitude. Synthetic sine tones and short hand-made blocks go in, and a Collect at the end
 * records values, block lengths and buffers. The main concern is state carried across blocks:
 * filter memory, decimation phase and the sample count since the last crossing must not depend on
 * where the input is cut. Error cases are read from the log sink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SonicTestSupport.h"
#include "core/signal/Decimator.h"
#include "core/signal/FrequencyEstimator.h"
#include "core/signal/IIRFilter.h"

namespace sonolink {
namespace {

using testing::Collect;

// The phase starts at 0, so the first sample is 0. The amplitude is the peak value, which makes
// the peak-to-peak height twice as large.
std::vector<double> sine(double frequency, double rate, int count, double amplitude = 1.0) {
  std::vector<double> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] =
        amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate);
  return samples;
}

// Copies the half-open range from..to. The end is clamped to the vector, so the default of
// SIZE_MAX means up to the end; from must not lie beyond it.
Array<double> blockOf(const std::vector<double>& values, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, values.size());
  Array<double> block(static_cast<int>(to - from));
  for (size_t i = from; i < to; ++i)
    block[static_cast<int>(i - from)] = values[i];
  return block;
}

// The start must lie below the size, as the sum is divided by the number of samples left.
double rms(const std::vector<double>& values, size_t from) {
  double sum = 0;
  for (size_t i = from; i < values.size(); ++i)
    sum += values[i] * values[i];
  return std::sqrt(sum / static_cast<double>(values.size() - from));
}

class SignalFrontEndTest : public testing::SonicTest {};

TEST_F(SignalFrontEndTest, TheBandPassPassesTheToneBandAndStopsItsNeighbours) {
  // The outer frequencies of the pass band are expected at -3.01 dB, the half-power point, and the
  // one in the middle at 0 dB. The neighbours must be at least 50 dB down.
  struct Case {
    double frequency;
    double low;   // dB
    double high;  // dB
  } cases[] = {
      {16475, -3.06, -2.96}, {18164, -3.06, -2.96}, {17384, -0.05, 0.05},
      {15000, -200, -50},    {19000, -200, -50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    IIRFilter filter(BANDPASS_FILTER, 7);
    auto out = std::make_shared<Collect<double>>();
    filter.chain(out);
    auto input = sine(c.frequency, 44100, 44100);
    // One second of signal goes in as ten blocks of 100 ms. If the filter started afresh with a
    // block, the settling would show up in the measured half.
    for (size_t from = 0; from < input.size(); from += 4410) {
      Array<double> block = blockOf(input, from, from + 4410);
      filter.process(block);
    }
    ASSERT_EQ(out->values.size(), input.size());
    EXPECT_EQ(out->lengths, std::vector<int>(10, 4410));
    // Measured over the second half, long after the filter has settled.
    double gain = 20 * std::log10(rms(out->values, 22050) / rms(input, 22050));
    EXPECT_GE(gain, c.low);
    EXPECT_LE(gain, c.high);
  }
}

TEST_F(SignalFrontEndTest, TheBandPassFiltersInPlaceAndPassesAnEmptyBlock) {
  IIRFilter filter(BANDPASS_FILTER, 7);
  auto out = std::make_shared<Collect<double>>();
  filter.chain(out);
  Array<double> block = blockOf({1.0, 0.0, 0.0});
  filter.process(block);
  // The receiver must see the very same buffer, so a caller's block is overwritten by the filter.
  EXPECT_EQ(out->buffers, (std::vector<const double*>{block.get()}));
  // The first output of a unit impulse is the product of the leading coefficients of the seven
  // sections. The six factors written out are powers of two with the product 2^-20, so they add no
  // rounding error.
  EXPECT_DOUBLE_EQ(block[0],
                   BANDPASS_FILTER[0].b0 * 0.0625 * 0.5 * 0.0625 * 0.25 * 0.015625 * 0.125);

  Array<double> empty;
  filter.process(empty);
  // The filter forwards an empty block, whereas the decimator below swallows it.
  EXPECT_EQ(out->lengths, (std::vector<int>{3, 0}));

  Decimator decimator(2);
  auto decimated = std::make_shared<Collect<double>>();
  decimator.chain(decimated);
  decimator.process(empty);
  EXPECT_TRUE(decimated->lengths.empty());
}

TEST_F(SignalFrontEndTest, TheDecimatorKeepsItsPhaseAcrossBlocks) {
  std::vector<double> ramp(4410);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<double>(i);
  // With a factor of 3, the blocks of 4, 2 and 1 samples cover positions 0-3, 4-5 and 6. Kept are
  // 0, 3 and 6, so the second block yields nothing and the third yields its own sample 0. In the
  // last case positions 0, 2 and 4 are kept, and 4 is sample 1 of the second block.
  struct Case {
    const char* name;
    int factor;
    std::vector<int> blockLengths;  // each block counts 0, 1, 2, ...
    std::vector<std::vector<double>> expected;
  } cases[] = {
      {"4 2 1 by 3", 3, {4, 2, 1}, {{0, 3}, {0}}},
      {"an empty block keeps the phase", 3, {4, 0, 2, 1}, {{0, 3}, {0}}},
      {"a short block that ends on a kept sample", 2, {3, 3}, {{0, 2}, {1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Decimator decimator(c.factor);
    auto out = std::make_shared<Collect<double>>();
    decimator.chain(out);
    std::vector<std::vector<double>> blocks;
    size_t seen = 0;
    for (int length : c.blockLengths) {
      Array<double> block = blockOf(ramp, 0, static_cast<size_t>(length));
      decimator.process(block);
      // Blocks that yield nothing are left out, so the expected lists may be fewer than the
      // blocks.
      if (out->values.size() > seen)
        blocks.emplace_back(out->values.begin() + static_cast<long>(seen), out->values.end());
      seen = out->values.size();
    }
    EXPECT_EQ(blocks, c.expected);
  }

  Decimator half(2);
  auto out = std::make_shared<Collect<double>>();
  half.chain(out);
  Array<double> block = blockOf(ramp);
  half.process(block);
  // The length 4410 is even, so the second block starts on a kept sample again and also gives 2205
  // values.
  half.process(block);
  ASSERT_EQ(out->lengths, (std::vector<int>{2205, 2205}));
  for (size_t i = 0; i < 2205; ++i)
    ASSERT_EQ(out->values[i], 2.0 * static_cast<double>(i));
}

// The estimator's cycles for the samples, handed over in blocks that end at the given offsets.
std::vector<SignalSet> estimate(const std::vector<double>& samples,
                                const std::vector<size_t>& cuts) {
  // A new estimator per call makes the runs comparable, as no count or extreme is left from an
  // earlier one. The cuts are absolute offsets in ascending order; the end of the samples is added
  // as the last one.
  FrequencyEstimator estimator(22050.0);
  auto out = std::make_shared<Collect<SignalSet>>();
  estimator.chain(out);
  size_t from = 0;
  auto bounds = cuts;
  bounds.push_back(samples.size());
  for (size_t to : bounds) {
    Array<double> block = blockOf(samples, from, to);
    estimator.process(block);
    from = to;
  }
  return out->values;
}

TEST_F(SignalFrontEndTest, TheEstimatorMeasuresATonePerCycle) {
  auto samples = sine(4000, 22050, 4410);
  auto whole = estimate(samples, {});
  // A cycle lasts 22050 / 4000 = 5.5125 samples, so 4410 samples hold about 800 of them.
  ASSERT_GT(whole.size(), 790u);
  // The first cycle started before the first sample; every later one is a whole cycle. Linear
  // interpolation of the crossings leaves each period within a few hundredths of a sample, and the
  // samples of a cycle miss its peaks by up to half a sample, so single cycles scatter; their mean
  // is exact.
  double periods = 0;
  double frequencies = 0;
  double largest = 0;
  for (size_t i = 1; i < whole.size(); ++i) {
    const auto& cycle = whole[i];
    EXPECT_NEAR(cycle.period, 5.5125, 0.05);
    EXPECT_DOUBLE_EQ(cycle.frequency, 22050.0 / cycle.period);
    EXPECT_GT(cycle.amplitude, 1.74);
    // The amplitude is measured from peak to peak, so a sine of amplitude 1 reaches at most 2.0.
    EXPECT_LE(cycle.amplitude, 2.0);
    periods += cycle.period;
    frequencies += cycle.frequency;
    largest = std::max(largest, cycle.amplitude);
  }
  double cycles = static_cast<double>(whole.size() - 1);
  EXPECT_NEAR(periods / cycles, 5.5125, 0.001);
  EXPECT_NEAR(frequencies / cycles, 4000, 1);
  EXPECT_NEAR(largest, 2.0, 0.025);

  // Cut into two blocks at every offset from 1 to 20: the same cycles; only the first cycle's
  // amplitude may differ, since a block without a crossing leaves the extremes alone.
  for (size_t cut = 1; cut <= 20; ++cut) {
    SCOPED_TRACE(cut);
    auto split = estimate(samples, {cut});
    ASSERT_EQ(split.size(), whole.size());
    EXPECT_EQ(split[0].period, whole[0].period);
    for (size_t i = 1; i < whole.size(); ++i) {
      ASSERT_EQ(split[i].period, whole[i].period) << i;
      ASSERT_EQ(split[i].amplitude, whole[i].amplitude) << i;
    }
  }
  // Blocks of 1 to 20 samples throughout: the same periods.
  for (size_t size = 1; size <= 20; ++size) {
    SCOPED_TRACE(size);
    std::vector<size_t> cuts;
    for (size_t at = size; at < samples.size(); at += size)
      cuts.push_back(at);
    // Amplitudes are not compared here, because blocks this short often contain no crossing and
    // then do not contribute to the extremes.
    auto pieces = estimate(samples, cuts);
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
      ASSERT_NEAR(pieces[i].period, whole[i].period, 1e-9) << i;
  }
}

TEST_F(SignalFrontEndTest, TheCrossingIsInterpolatedBetweenTheTwoSamples) {
  // Only upward crossings end a cycle; the step from 3 down to -1 is just counted. The amplitude
  // is the largest minus the smallest sample of the cycle, 3 - -1 = 4, and the extremes start anew
  // afterwards, so the next cycle gives 1 - -1 = 2.
  struct Case {
    const char* name;
    std::vector<double> samples;
    std::vector<double> periods;
    std::vector<double> amplitudes;
  } cases[] = {
      // -1 then 3: a quarter of a sample to the crossing; the next count starts at 0.75.
      {"-1 to 3", {-1, 3, -1, 1}, {1.25, 0.75 + 1 + 0.5}, {4, 2}},
      // A crossing onto exactly 0 takes the whole sample and starts the next count at 0.
      {"onto zero", {-1, 0, -1, 0}, {2, 2}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cut right after the first crossing checks that the fraction left over, 0.75 or 0, is
    // carried into the next block.
    auto cycles = estimate(c.samples, {2});
    ASSERT_EQ(cycles.size(), c.periods.size());
    for (size_t i = 0; i < cycles.size(); ++i) {
      EXPECT_DOUBLE_EQ(cycles[i].period, c.periods[i]);
      EXPECT_DOUBLE_EQ(cycles[i].frequency, 22050.0 / c.periods[i]);
      EXPECT_DOUBLE_EQ(cycles[i].amplitude, c.amplitudes[i]);
    }
  }
}

TEST_F(SignalFrontEndTest, ABlockWithoutACrossingYieldsAnErrorLineAndCountsTowardsTheNextPeriod) {
  FrequencyEstimator estimator(22050.0);
  auto out = std::make_shared<Collect<SignalSet>>();
  estimator.chain(out);
  Array<double> silence = blockOf(std::vector<double>(50, 0.0));
  Array<double> empty;
  Array<double> crossing = blockOf({-1, 1});
  // The return value is 0 and the receiver is not called, but the samples still count. The empty
  // block is logged as well and adds nothing to the count.
  EXPECT_EQ(estimator.process(silence), 0);
  EXPECT_EQ(estimator.process(empty), 0);
  EXPECT_TRUE(out->lengths.empty());
  EXPECT_EQ(sink->linesWith("FrequencyEstimator"),
            (std::vector<std::string>{"E/FrequencyEstimator: count=0, input_length=50",
                                      "E/FrequencyEstimator: count=0, input_length=0"}));
  estimator.process(crossing);
  ASSERT_EQ(out->values.size(), 1u);
  // The 50 silent samples, then one for the -1 and half a sample to the crossing between -1 and 1,
  // make 51.5.
  EXPECT_DOUBLE_EQ(out->values[0].period, 50 + 1 + 0.5);
}

TEST_F(SignalFrontEndTest, TheEstimatorTurnsABlockErrorIntoALogLine) {
  FrequencyEstimator estimator(22050.0);
  auto out = std::make_shared<Collect<SignalSet>>();
  estimator.chain(out);
  Array<double> broken;  // no buffer, yet claims three samples
  broken.length = 3;
  // The failing access must not escape from process: it ends as a return value of 0 and one log
  // line, and the receiver is not called.
  EXPECT_EQ(estimator.process(broken), 0);
  EXPECT_TRUE(out->lengths.empty());
  EXPECT_EQ(sink->linesWith("FrequencyEstimator"),
            (std::vector<std::string>{"E/FrequencyEstimator: ptr is null"}));
}

TEST_F(SignalFrontEndTest, TheFrontEndRunsAsAnAsynchronousChain) {
  auto filter = makeStream<IIRFilter>(BANDPASS_FILTER, 7);
  auto out = std::make_shared<Collect<SignalSet>>();
  // chain hands back the stage just added, so the calls read in the order of the data: filter,
  // decimator, estimator, receiver.
  filter->chain(makeStream<Decimator>(2))
      ->chain(makeStream<FrequencyEstimator>(22050.0))
      ->chain(out);
  // 17.5 kHz at 44100 Hz folds to 4550 Hz at 22050 Hz.
  auto tone = sine(17500, 44100, 44100);
  for (size_t from = 0; from < tone.size(); from += 4410) {
    Array<double> block = blockOf(tone, from, from + 4410);
    // put queues the block for the asynchronous stages. The filter works in place, so each put
    // gets a block of its own.
    filter->put(block);
  }
  // Running the clock until idle processes the queued blocks; shutting down and reading the
  // results come after that.
  EXPECT_TRUE(clock->runUntilIdle());
  filter->shutdown();
  ASSERT_GT(out->values.size(), 1000u);
  double periods = 0;
  size_t counted = 0;
  // The second half of the cycles is averaged, which leaves out those from the time the filter
  // needs to settle.
  for (size_t i = out->values.size() / 2; i < out->values.size(); ++i, ++counted)
    periods += out->values[i].period;
  EXPECT_NEAR(22050.0 / (periods / static_cast<double>(counted)), 22050 - 17500, 2);
}

}  // namespace
}  // namespace sonolink
