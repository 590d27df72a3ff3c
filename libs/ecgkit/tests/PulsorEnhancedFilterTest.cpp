// The enhanced filter in its three forms, measured on synthetic recordings: what it removes
// (mains hum, baseline wander), what it keeps (the R peaks), how it aligns its output, how it
// restarts at missing samples, and the streaming form's heart-rate updates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "pulsor-ai/filters/EnhancedFilter.h"
#include "pulsor-ai/filters/EnhancedStreamingFilter.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pulsorenhanced {
namespace {

using namespace ritmova::zq;
using sim::ecg::SyntheticEcg;
using sim::ecg::SyntheticEcgSpec;

std::vector<units::jkw<double>> fileUnits(const SyntheticEcg& ecg) {
  std::vector<units::jkw<double>> out;
  for (int16_t v : ecg.fileUnits())
    out.emplace_back(static_cast<double>(v));
  return out;
}

SampleRate rateOf(int hz) {
  return hz == 600 ? SampleRate::Hz600 : hz == 500 ? SampleRate::Hz500 : SampleRate::Hz300;
}

// Least-squares amplitude of a sine of hz over values[from, to).
double amplitudeAt(const std::vector<double>& values, double hz, int rate, size_t from, size_t to) {
  double s = 0.0, c = 0.0;
  for (size_t i = from; i < to; ++i) {
    s += values[i] * std::sin(2.0 * M_PI * hz * i / rate);
    c += values[i] * std::cos(2.0 * M_PI * hz * i / rate);
  }
  return 2.0 * std::hypot(s, c) / static_cast<double>(to - from);
}

double decibels(double out, double in) {
  return 20.0 * std::log10(out / in);
}

// The mean of the largest value within 10 ms of each labelled R peak.
double meanRPeak(const std::vector<double>& values, const SyntheticEcg& ecg, int from) {
  const int reach = ecg.sampleRateHz / 100;
  double sum = 0.0;
  int count = 0;
  for (const auto& beat : ecg.beats) {
    if (beat.sample < from || beat.sample + reach >= static_cast<int>(values.size()))
      continue;
    sum += *std::max_element(values.begin() + beat.sample - reach,
                             values.begin() + beat.sample + reach + 1);
    ++count;
  }
  return sum / count;
}

struct HumCase {
  int rate;
  int mainsHz;
};

// 30 s of sinus rhythm with 0.15 Hz wander of 0.5 mV and 0.1 mV of mains hum: the hum is removed
// by 30 dB or more, the wander by 10 dB or more, the R peaks kept.
TEST(PulsorEnhancedFilter, RemovesHumAndWanderAndKeepsTheRPeaks) {
  for (HumCase c : {HumCase{300, 50}, HumCase{300, 60}, HumCase{500, 50}, HumCase{600, 60}}) {
    SyntheticEcgSpec spec;
    spec.seed = 11;
    spec.sampleRateHz = c.rate;
    spec.durationSeconds = 30.0;
    const SyntheticEcg clean = sim::ecg::synthesizeEcg(spec);
    spec.noise.baselineWanderMv = 0.5;
    spec.noise.baselineWanderHz = 0.15;
    spec.noise.mainsHumMv = 0.1;
    spec.noise.mainsHz = c.mainsHz;
    const SyntheticEcg noisy = sim::ecg::synthesizeEcg(spec);
    const MainsFrequency mains = c.mainsHz == 50 ? MainsFrequency::Hz50 : MainsFrequency::Hz60;

    const auto cleanOut = enhancedFilter(fileUnits(clean), mains, rateOf(c.rate));
    const auto noisyOut = enhancedFilter(fileUnits(noisy), mains, rateOf(c.rate));
    ASSERT_EQ(noisyOut.size(), noisy.millivolts.size());
    ASSERT_EQ(cleanOut.size(), clean.millivolts.size());

    // What the filter leaves of the noise: its output on the noisy recording minus its output on
    // the clean one, over the recording without its first two seconds.
    std::vector<double> left(noisyOut.size());
    std::vector<double> inputNoise(noisyOut.size());
    std::vector<double> cleanMv(noisyOut.size());
    for (size_t i = 0; i < left.size(); ++i) {
      left[i] = (noisyOut[i].value - cleanOut[i].value) * 0.0005;
      inputNoise[i] = noisy.noiseMillivolts[i];
      cleanMv[i] = cleanOut[i].value * 0.0005;
    }
    const size_t from = 2 * c.rate, to = left.size();
    const double hum = decibels(amplitudeAt(left, c.mainsHz, c.rate, from, to),
                                amplitudeAt(inputNoise, c.mainsHz, c.rate, from, to));
    const double wander = decibels(amplitudeAt(left, 0.15, c.rate, from, to),
                                   amplitudeAt(inputNoise, 0.15, c.rate, from, to));
    const double rKept = meanRPeak(cleanMv, clean, static_cast<int>(from)) /
                         meanRPeak(clean.ecgMillivolts, clean, static_cast<int>(from));
    std::printf("  %d Hz, %d Hz hum: hum %.1f dB, wander %.1f dB, R amplitude kept %.1f %%\n",
                c.rate, c.mainsHz, hum, wander, 100.0 * rKept);
    EXPECT_LE(hum, -30.0) << c.rate << " " << c.mainsHz;
    EXPECT_LE(wander, -10.0) << c.rate << " " << c.mainsHz;
    EXPECT_GT(rKept, 0.8) << c.rate << " " << c.mainsHz;
    EXPECT_LT(rKept, 1.1) << c.rate << " " << c.mainsHz;
  }
}

TEST(PulsorEnhancedFilter, OutputIsAlignedWithTheInput) {
  SyntheticEcgSpec spec;
  spec.seed = 12;
  spec.durationSeconds = 20.0;
  const SyntheticEcg ecg = sim::ecg::synthesizeEcg(spec);
  const auto out = enhancedFilter(fileUnits(ecg), MainsFrequency::Hz60, SampleRate::Hz300);
  // Output 0 comes from the chain's priming: about 0 (the fit's average reaches a few of the
  // following samples).
  EXPECT_NEAR(out[0].value, 0.0, 30.0);
  // Every labelled R peak is a local maximum of the output within 10 ms.
  for (const auto& beat : ecg.beats) {
    if (beat.sample < 600 || beat.sample + 10 >= static_cast<int>(out.size()))
      continue;
    const auto peak =
        std::max_element(out.begin() + beat.sample - 10, out.begin() + beat.sample + 11,
                         [](auto a, auto b) { return a.value < b.value; });
    EXPECT_LE(std::abs(static_cast<int>(peak - out.begin()) - beat.sample), 3) << beat.sample;
  }
  // Whole file units.
  for (const auto& v : out)
    ASSERT_EQ(v.value, std::round(v.value));
}

TEST(PulsorEnhancedFilter, AMissingSampleRestartsTheChain) {
  SyntheticEcgSpec spec;
  spec.seed = 13;
  spec.durationSeconds = 20.0;
  const SyntheticEcg ecg = sim::ecg::synthesizeEcg(spec);
  auto input = fileUnits(ecg);
  const auto plain = enhancedFilter(input, MainsFrequency::Hz50, SampleRate::Hz300);
  const int D = 520, p = 3000;
  input[p] = 32767.0;
  const auto out = enhancedFilter(input, MainsFrequency::Hz50, SampleRate::Hz300);
  ASSERT_EQ(out.size(), input.size());
  EXPECT_EQ(out[p - D].value, 0.0);  // not written
  // Written from the restarted chain's priming zeros: about 0 next to R peaks of 2400 units (the
  // baseline window of the last few already reaches the samples after the gap).
  double absoluteSum = 0.0;
  for (int k = p + 1 - D; k <= p + 1; ++k) {
    ASSERT_NEAR(out[k].value, 0.0, 300.0) << k;
    absoluteSum += std::abs(out[k].value);
  }
  EXPECT_LT(absoluteSum / (D + 1), 10.0);
  // Up to the gap the output is that of the recording without it.
  for (int k = 0; k < p - D; ++k)
    ASSERT_EQ(out[k].value, plain[k].value) << k;
  // From p + 2 on it follows the input again: the R peaks are back.
  std::vector<double> after(out.size());
  for (size_t i = 0; i < out.size(); ++i)
    after[i] = out[i].value * 0.0005;
  int checked = 0;
  for (const auto& beat : ecg.beats) {
    if (beat.sample < p + 2 + 300)
      continue;
    EXPECT_GT(after[beat.sample], 0.7 * ecg.ecgMillivolts[beat.sample]) << beat.sample;
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

TEST(PulsorEnhancedFilter, ShortAndEmptyRecordings) {
  EXPECT_TRUE(enhancedFilter({}, MainsFrequency::Hz50, SampleRate::Hz300).empty());
  // Shorter than the chain's delay: the flushing value is the mean of all samples.
  std::vector<units::jkw<double>> shortRecording(100, units::jkw<double>(400.0));
  const auto out = enhancedFilter(shortRecording, MainsFrequency::Hz60, SampleRate::Hz600);
  ASSERT_EQ(out.size(), 100u);
  for (const auto& v : out)
    EXPECT_TRUE(std::isfinite(v.value));
  const auto single =
      enhancedFilter({units::jkw<double>(7.0)}, MainsFrequency::Hz60, SampleRate::Hz500);
  ASSERT_EQ(single.size(), 1u);
  // Whatever arrives (NaN, infinities, values beyond every range) gives an output of the length.
  const std::vector<units::jkw<double>> wild = {NAN,    INFINITY, -INFINITY, 1e300,
                                                -1e300, 32767.4,  32766.6,   0.0};
  EXPECT_EQ(enhancedFilter(wild, MainsFrequency::Hz50, SampleRate::Hz300).size(), wild.size());
}

TEST(PulsorEnhancedFilter, OfflineFormInMillivolts) {
  SyntheticEcgSpec spec;
  spec.seed = 14;
  spec.durationSeconds = 12.0;
  spec.sampleRateHz = 500;
  const SyntheticEcg ecg = sim::ecg::synthesizeEcg(spec);
  EnhancedOfflineFilter<SampleRate::Hz500>::Signal signal;
  for (double v : ecg.millivolts)
    signal.push_back(v);
  const EnhancedOfflineFilter<SampleRate::Hz500> filter(MainsFrequency::Hz50);
  const auto out = filter.filter(signal);
  const auto direct = enhancedFilter(fileUnits(ecg), MainsFrequency::Hz50, SampleRate::Hz500);
  ASSERT_EQ(out.size(), signal.size());
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_DOUBLE_EQ(out[i].value, direct[i].value * 0.0005) << i;
    ASSERT_NEAR(std::round(out[i].value * 2000.0), out[i].value * 2000.0, 1e-6);
  }
}

// The streaming form: the sample delay() calls back in whole file units, heart-rate updates that
// point at the labelled beats, and the mains hum removed.
TEST(PulsorEnhancedStreamingFilter, FiltersAndReportsHeartRates) {
  SyntheticEcgSpec spec;
  spec.seed = 15;
  spec.durationSeconds = 30.0;
  spec.heartRateBpm = 75.0;
  spec.variability = 0.3;
  const SyntheticEcg clean = sim::ecg::synthesizeEcg(spec);
  spec.noise.mainsHumMv = 0.1;
  spec.noise.mainsHz = 50;
  const SyntheticEcg noisy = sim::ecg::synthesizeEcg(spec);

  EnhancedStreamingFilter filter(SampleRate::Hz300, MainsFrequency::Hz50);
  EnhancedStreamingFilter unobserved(SampleRate::Hz300, MainsFrequency::Hz50);
  EnhancedStreamingFilter cleanFilter(SampleRate::Hz300, MainsFrequency::Hz50);
  EXPECT_EQ(filter.delay(), 520);
  EXPECT_EQ(EnhancedStreamingFilter(SampleRate::Hz600, MainsFrequency::Hz60).delay(), 1040);
  EXPECT_EQ(EnhancedStreamingFilter(SampleRate::Hz500, MainsFrequency::Hz60).delay(), 866);

  const int n = static_cast<int>(noisy.millivolts.size());
  std::vector<double> out(n), cleanOut(n);
  int updates = 0;
  for (int i = 0; i < n; ++i) {
    HeartRateUpdate update;
    out[i] = filter.filterSample(noisy.millivolts[i], &update).value;
    ASSERT_EQ(unobserved.filterSample(noisy.millivolts[i], nullptr).value, out[i]) << i;
    cleanOut[i] = cleanFilter.filterSample(clean.millivolts[i], nullptr).value;
    ASSERT_NEAR(std::round(out[i] * 2000.0), out[i] * 2000.0, 1e-6);
    if (!update.valid)
      continue;
    ++updates;
    // The beat entered update.delay samples ago; a labelled R peak lies within 150 ms of it.
    const int beat = i - update.delay;
    const auto nearest = std::min_element(
        noisy.beats.begin(), noisy.beats.end(), [beat](const auto& a, const auto& b) {
          return std::abs(a.sample - beat) < std::abs(b.sample - beat);
        });
    EXPECT_LE(std::abs(nearest->sample - beat), 45) << i;
    EXPECT_NEAR(update.heart_rate, 75.0, 6.0) << i;
  }
  EXPECT_GT(updates, 20);
  // Output i is the filtered sample i - 520: the R peaks show there.
  for (const auto& beat : clean.beats) {
    if (beat.sample < 1200 || beat.sample + 520 >= n)
      continue;
    EXPECT_GT(cleanOut[beat.sample + 520], 0.6 * clean.ecgMillivolts[beat.sample]) << beat.sample;
  }
  // The notch follows the recording's mains frequency.
  std::vector<double> left(n);
  for (int i = 0; i < n; ++i)
    left[i] = out[i] - cleanOut[i];
  EXPECT_LE(decibels(amplitudeAt(left, 50, 300, 1200, n), 0.1), -20.0);
}

TEST(PulsorEnhancedStreamingFilter, ResetStartsTheChainOver) {
  SyntheticEcgSpec spec;
  spec.seed = 16;
  spec.durationSeconds = 20.0;
  const SyntheticEcg ecg = sim::ecg::synthesizeEcg(spec);
  EnhancedStreamingFilter filter(SampleRate::Hz300, MainsFrequency::Hz60);
  for (int i = 0; i < 3000; ++i)
    filter.filterSample(ecg.millivolts[i], nullptr);
  filter.reset();
  // The delay line starts again from zeros: the first answers come from them (exactly 0 until
  // the baseline window of a record reaches the new samples).
  for (int i = 0; i < filter.delay() - 250; ++i)
    ASSERT_EQ(filter.filterSample(ecg.millivolts[3000 + i], nullptr).value, 0.0) << i;
  bool nonZero = false;
  for (int i = 3000 + filter.delay() - 250; i < 6000; ++i)
    nonZero = nonZero || filter.filterSample(ecg.millivolts[i], nullptr).value != 0.0;
  EXPECT_TRUE(nonZero);
}

}  // namespace
}  // namespace ritmova::testing::pulsorenhanced
