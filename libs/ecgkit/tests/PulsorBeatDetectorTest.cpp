// The real-time QRS detector and the heart-rate detector: the filter stages and rules of the
// detector, the interval and rate rules of the heart-rate detector, and both measured on
// synthetic recordings against their labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/Reset.h"
#include "pulsor-ai/beat-detector/CircularHistoryBuffer.h"
#include "pulsor-ai/beat-detector/HRDetector.h"
#include "pulsor-ai/beat-detector/QRSDet.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pulsorbeats {
namespace {

using namespace ritmova::zq;
using sim::ecg::BeatKind;
using sim::ecg::NoiseLevel;
using sim::ecg::NoiseSpec;
using sim::ecg::Rhythm;
using sim::ecg::SyntheticEcg;
using sim::ecg::SyntheticEcgSpec;

TEST(PulsorQrsFilter, StagesOnIntegers) {
  QRSFilter filter;
  // The low-pass answer to an impulse of 64: the triangle 1 ... 8 ... 1.
  std::vector<int> impulse;
  impulse.push_back(filter.lpfilt(64, 1));
  for (int i = 1; i < 17; ++i)
    impulse.push_back(filter.lpfilt(0, 0));
  EXPECT_THAT(impulse, ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0));
  // The high-pass takes out a constant: x[n-19] - mean of 38.
  int out = filter.hpfilt(380, 1);
  EXPECT_EQ(out, -10);
  for (int i = 1; i < 38; ++i)
    out = filter.hpfilt(380, 0);
  EXPECT_EQ(out, 0);
  // Differences over three samples; init returns 0 without taking the datum.
  EXPECT_EQ(filter.deriv1(5, 1), 0);
  EXPECT_EQ(filter.deriv1(5, 0), 5);
  filter.deriv1(6, 0);
  filter.deriv1(7, 0);
  EXPECT_EQ(filter.deriv1(9, 0), 4);
  // The integrator's output never exceeds 32000.
  for (int i = 0; i < 24; ++i)
    out = filter.mvwint(32000, i == 0);
  EXPECT_EQ(out, 32000);
  for (int i = 0; i < 24; ++i)
    out = filter.mvwint(i < 23 ? 40000 : 40000, i == 0);
  EXPECT_EQ(out, 32000);
  EXPECT_EQ(filter.mvwint(24, 1), 1);
}

TEST(PulsorQrsDetRules, ThresholdBaselineShiftAndMean) {
  using qrsdet::BLSCheck;
  using qrsdet::mean;
  using qrsdet::thresh;
  EXPECT_EQ(thresh(100, 0), 2 + 34);    // noise mean raised to 2
  EXPECT_EQ(thresh(100, 50), 50 + 17);  // 17.5 truncated
  EXPECT_EQ(thresh(0, 10), 10 - 3);     // -3.5 truncated toward zero
  const int values[2] = {-3, -4};
  EXPECT_EQ(mean(values, 2), -3);

  int history[QRSDet::kDerivativeHistoryLength] = {};
  int maxDerivative = 0;
  // From index 130: scan position t is entry (130 + t) mod 140.
  history[(130 + 10) % 140] = 100;
  history[(130 + 20) % 140] = -100;
  EXPECT_EQ(BLSCheck(history, 130, &maxDerivative), 0);
  EXPECT_EQ(maxDerivative, 100);
  history[(130 + 20) % 140] = -12;  // a one-sided slope: a baseline shift
  EXPECT_EQ(BLSCheck(history, 130, &maxDerivative), 1);
  history[(130 + 20) % 140] = 0;
  history[(130 + 55) % 140] = -100;  // too far apart
  EXPECT_EQ(BLSCheck(history, 130, &maxDerivative), 1);
  history[(130 + 70) % 140] = -100;  // outside the 66 scanned
  history[(130 + 55) % 140] = 0;
  EXPECT_EQ(BLSCheck(history, 130, &maxDerivative), 1);
}

TEST(PulsorCircularHistoryBuffer, PowerOfTwoRing) {
  CircularHistoryBuffer<int> buffer;
  EXPECT_TRUE(buffer.createBuffer(20));
  EXPECT_EQ(buffer.capacity(), 32u);
  for (int i = 0; i < 40; ++i)
    buffer.push(i);
  EXPECT_EQ(buffer.count(), 40u);
  EXPECT_EQ(buffer.available(), 32u);
  EXPECT_EQ(buffer.recent(0), 39);
  EXPECT_EQ(buffer.recent(31), 8);
  EXPECT_TRUE(buffer.createBuffer(32));  // the same capacity keeps the contents
  EXPECT_EQ(buffer.recent(0), 39);
  EXPECT_TRUE(buffer.createBuffer(33));
  EXPECT_EQ(buffer.capacity(), 64u);
  EXPECT_EQ(buffer.count(), 0u);
  buffer.push(5);
  buffer.clear();
  EXPECT_EQ(buffer.count(), 0u);
}

TEST(PulsorCircularHistoryBufferDeathTest, ZeroLengthAndMissingStorageStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::testing::resetAll();
  CircularHistoryBuffer<double> buffer;
  EXPECT_DEATH(buffer.createBuffer(0), "^FATAL: Check failed: length > 0 \n");
  EXPECT_DEATH(buffer.clear(),
               "^FATAL: .*CircularHistoryBuffer.h:[0-9]+ '_buffer' must be non-NULL.\n");
}

// Drives the rate rules with detections at given beat positions: the detector's result d = 1 at
// the sample after each beat.
struct RateRun {
  HRDetector detector{2000, 0, SampleRate::Hz300};
  int index = 0;
  double rate = 0.0;
  std::vector<int> results;

  // Feeds samples up to and including the one after the beat at position q.
  void beatAt(int q) {
    while (index <= q)
      step(0);
    step(1);
  }
  void idle(int samples) {
    for (int i = 0; i < samples; ++i)
      step(0);
  }
  int step(int d) {
    const int r = detector.processDetection(d, &rate);
    results.push_back(r);
    ++index;
    return r;
  }
};

TEST(PulsorHRDetector, IntervalsInRangeCount) {
  struct Case {
    int interval;
    double shown;
  };
  for (Case c : {Case{60, 300.0}, Case{59, 0.0}, Case{600, 30.0}, Case{601, 0.0}}) {
    RateRun run;
    for (int beat = 1; beat <= 4; ++beat)
      run.beatAt(beat * c.interval);
    EXPECT_DOUBLE_EQ(run.rate, c.shown) << c.interval;
    EXPECT_EQ(run.detector.getLastQRSSample(), 4 * c.interval);
  }
}

TEST(PulsorHRDetector, RatesMustAgreeWithinTenBeatsPerMinute) {
  RateRun run;
  for (int q : {300, 600, 900, 1200})
    run.beatAt(q);
  EXPECT_DOUBLE_EQ(run.rate, 60.0);
  run.beatAt(1560);  // 50.0 beats per minute: exactly 10.0 from the previous and the median
  EXPECT_DOUBLE_EQ(run.rate, 60.0);
  EXPECT_EQ(run.detector.getLastRR(), 1200);

  RateRun closer;
  for (int q : {300, 600, 900, 1200, 1530})  // 54.5 beats per minute: accepted
    closer.beatAt(q);
  // The first interval after a reset is never shown on its own: three rates are averaged.
  EXPECT_NEAR(closer.rate, (60.0 * 2 + 18000.0 / 330) / 3, 1e-9);
  EXPECT_EQ(closer.detector.getLastRR(), 1100);
}

TEST(PulsorHRDetector, RateDropsAfterFiveSecondsWithoutABeat) {
  RateRun run;
  for (int q : {300, 600, 900, 1200})
    run.beatAt(q);
  ASSERT_GT(run.rate, 0.0);
  run.results.clear();
  // The last beat lies at 1200; the rate goes at sample 2701, more than 1500 samples after it.
  run.idle(1499);
  EXPECT_GT(run.rate, 0.0);
  run.idle(1);
  EXPECT_EQ(run.rate, 0.0);
  run.idle(100);
  EXPECT_EQ(std::count(run.results.begin(), run.results.end(), -1), 1);
  EXPECT_EQ(run.results[1499], -1);

  // Beats that keep coming but are never accepted drop the rate 8 s after the last accepted one.
  RateRun erratic;
  for (int q : {300, 600, 900, 1200})
    erratic.beatAt(q);
  erratic.results.clear();
  int q = 1200;
  for (int i = 0; i < 20; ++i) {
    q += i % 2 ? 260 : 350;  // 69 and 51 beats per minute by turns
    erratic.beatAt(q);
  }
  ASSERT_EQ(std::count(erratic.results.begin(), erratic.results.end(), -1), 1);
  const auto drop = std::find(erratic.results.begin(), erratic.results.end(), -1);
  // The beat at 1550 (51 after 60) was the last accepted: the rate goes 2401 samples later.
  EXPECT_EQ(1202 + (drop - erratic.results.begin()), 1550 + 2401);
  EXPECT_EQ(erratic.rate, 0.0);
}

TEST(PulsorHRDetector, LastIntervalInMillisecondsAndReset) {
  RateRun run;
  EXPECT_EQ(run.detector.getLastRR(), 0);
  run.beatAt(100);
  EXPECT_EQ(run.detector.getLastRR(), 0);  // the first beat after a reset starts no interval
  run.beatAt(350);
  EXPECT_EQ(run.detector.getLastRR(), 833);
  run.detector.reset();
  EXPECT_EQ(run.detector.getLastQRSSample(), 0);
  EXPECT_EQ(run.detector.getHR(), 0.0);
}

TEST(PulsorHRDetector, ZerosGiveNoBeat) {
  HRDetector detector(2000, 0, SampleRate::Hz300);
  double rate = -1.0;
  for (int i = 0; i < 6000; ++i)
    ASSERT_EQ(detector.processSample(0, &rate), 0) << i;
  EXPECT_EQ(rate, 0.0);
  EXPECT_EQ(detector.getHR(), 0.0);
  // Extreme inputs neither overflow nor report beats from nothing.
  HRDetector extreme(1, -2147483647, SampleRate::Hz600);
  for (int i = 0; i < 3000; ++i)
    extreme.processSample(i % 2 ? 2147483647 : -2147483647 - 1, &rate);
}

// --- Measured on synthetic recordings -------------------------------------------------------

struct Score {
  int truePositives = 0;
  int falseNegatives = 0;
  int falsePositives = 0;
  std::map<char, std::pair<int, int>> byKind;  // beat code: (found, labelled)
  double worstRateError = 0.0;

  double sensitivity() const {
    return 100.0 * truePositives / std::max(1, truePositives + falseNegatives);
  }
  double positivePredictivity() const {
    return 100.0 * truePositives / std::max(1, truePositives + falsePositives);
  }
};

// Runs the detector over a recording in file units and matches its beats to the labels within
// 150 ms, each beat and label used once. The first 600 samples (learning) and the last second
// (beats not yet confirmed) are left out on both sides.
Score evaluate(const SyntheticEcg& ecg) {
  const int rate = ecg.sampleRateHz;
  HRDetector detector(2000, 0, rate == 300 ? SampleRate::Hz300 : SampleRate::Hz600);
  const auto units = ecg.fileUnits();
  std::vector<int> found;
  std::vector<std::pair<int, double>> shown;  // beat position and the rate shown then
  double hr = 0.0;
  for (int i = 0; i < static_cast<int>(units.size()); ++i) {
    const int d = detector.processSample(units[i], &hr);
    if (d > 0) {
      found.push_back(i - d);
      shown.emplace_back(i - d, hr);
    }
  }
  const int first = 600, last = static_cast<int>(units.size()) - rate;
  const int tolerance = rate * 150 / 1000;
  Score score;
  std::vector<bool> used(found.size(), false);
  for (const auto& beat : ecg.beats) {
    if (beat.sample < first || beat.sample >= last)
      continue;
    auto& kind = score.byKind[sim::ecg::beatCode(beat.kind)];
    ++kind.second;
    int best = -1;
    for (size_t j = 0; j < found.size(); ++j) {
      if (!used[j] && std::abs(found[j] - beat.sample) <= tolerance &&
          (best < 0 || std::abs(found[j] - beat.sample) < std::abs(found[best] - beat.sample)))
        best = static_cast<int>(j);
    }
    if (best >= 0) {
      used[best] = true;
      ++score.truePositives;
      ++kind.first;
    } else {
      ++score.falseNegatives;
    }
  }
  for (size_t j = 0; j < found.size(); ++j)
    if (!used[j] && found[j] >= first + tolerance && found[j] < last - tolerance)
      ++score.falsePositives;

  // The shown rate against the labels' rate over the same 1500 samples, once the detector's
  // averaging has had those 1500 samples after learning.
  for (const auto& [position, rateShown] : shown) {
    if (rateShown <= 0.0 || position < first + 1500)
      continue;
    double sum = 0.0;
    int count = 0;
    for (size_t k = 1; k < ecg.beats.size(); ++k) {
      const int at = ecg.beats[k].sample;
      if (at <= position + tolerance && at >= position - 1500) {
        sum += 60.0 * rate / (at - ecg.beats[k - 1].sample);
        ++count;
      }
    }
    if (count > 0)
      score.worstRateError = std::max(score.worstRateError, std::abs(rateShown - sum / count));
  }
  return score;
}

struct Recording {
  std::string name;
  SyntheticEcgSpec spec;
  NoiseLevel level = NoiseLevel::Clean;
};

std::vector<Recording> sinusRecordings(NoiseLevel level, double variability) {
  std::vector<Recording> out;
  uint64_t seed = 100;
  for (double bpm : {40.0, 55.0, 72.0, 100.0, 140.0, 180.0}) {
    SyntheticEcgSpec spec;
    spec.seed = seed++;
    spec.durationSeconds = 60.0;
    spec.heartRateBpm = bpm;
    spec.variability = variability;
    spec.noise = NoiseSpec::forLevel(level, bpm < 100 ? 50 : 60);
    out.push_back({"sinus " + std::to_string(static_cast<int>(bpm)), spec, level});
  }
  return out;
}

const char* levelName(NoiseLevel level) {
  switch (level) {
    case NoiseLevel::Clean:
      return "clean";
    case NoiseLevel::Light:
      return "light";
    case NoiseLevel::Moderate:
      return "moderate";
    case NoiseLevel::Heavy:
      return "heavy";
  }
  return "";
}

void printRow(const std::string& name, NoiseLevel level, const Score& s) {
  std::string kinds;
  for (const auto& [code, counts] : s.byKind) {
    char text[64];
    std::snprintf(text, sizeof text, " %c %d/%d", code, counts.first, counts.second);
    kinds += text;
  }
  std::printf("  %-22s %-9s Se %6.2f %%  +P %6.2f %%  (TP %d FN %d FP %d;%s) rate error <= %.1f\n",
              name.c_str(), levelName(level), s.sensitivity(), s.positivePredictivity(),
              s.truePositives, s.falseNegatives, s.falsePositives, kinds.c_str(), s.worstRateError);
}

TEST(PulsorHRDetectorOnSyntheticEcg, SinusBeatsAreFoundOnCleanAndLightlyNoisyRecordings) {
  std::printf("  recording              noise     sensitivity     positive predictivity\n");
  for (NoiseLevel level : {NoiseLevel::Clean, NoiseLevel::Light}) {
    for (const auto& r : sinusRecordings(level, 1.0)) {
      const Score s = evaluate(sim::ecg::synthesizeEcg(r.spec));
      printRow(r.name, level, s);
      EXPECT_GE(s.sensitivity(), 99.0) << r.name << " " << levelName(level);
      EXPECT_GE(s.positivePredictivity(), 99.0) << r.name << " " << levelName(level);
    }
  }
}

TEST(PulsorHRDetectorOnSyntheticEcg, RateFollowsSteadySinus) {
  // Steady: a third of the usual variability.
  for (const auto& r : sinusRecordings(NoiseLevel::Clean, 0.3)) {
    const Score s = evaluate(sim::ecg::synthesizeEcg(r.spec));
    std::printf("  %-22s steady    rate error <= %.2f beats per minute\n", r.name.c_str(),
                s.worstRateError);
    EXPECT_LE(s.worstRateError, 3.0) << r.name;
  }
}

// Every class measured and printed; what is asserted is only that nothing breaks down entirely.
TEST(PulsorHRDetectorOnSyntheticEcg, TableOfRhythmsAndNoiseLevels) {
  std::vector<Recording> recordings;
  for (NoiseLevel level : {NoiseLevel::Moderate, NoiseLevel::Heavy})
    for (const auto& r : sinusRecordings(level, 1.0))
      recordings.push_back(r);
  auto add = [&](const std::string& name, NoiseLevel level, auto tweak) {
    SyntheticEcgSpec spec;
    spec.seed = 300 + recordings.size();
    spec.durationSeconds = 60.0;
    spec.noise = NoiseSpec::forLevel(level);
    tweak(spec);
    recordings.push_back({name, spec, level});
  };
  for (NoiseLevel level :
       {NoiseLevel::Clean, NoiseLevel::Light, NoiseLevel::Moderate, NoiseLevel::Heavy}) {
    add("atrial fibrillation", level,
        [](SyntheticEcgSpec& s) { s.rhythm = Rhythm::AtrialFibrillation; });
    add("ectopy V 15% A 15%", level, [](SyntheticEcgSpec& s) {
      s.durationSeconds = 120.0;
      s.ventricularEctopyRate = 0.15;
      s.atrialEctopyRate = 0.15;
    });
    add("inverted sinus", level, [](SyntheticEcgSpec& s) { s.inverted = true; });
  }
  add("sinus 72 at 600 Hz", NoiseLevel::Clean, [](SyntheticEcgSpec& s) { s.sampleRateHz = 600; });
  for (const auto& r : recordings) {
    const Score s = evaluate(sim::ecg::synthesizeEcg(r.spec));
    printRow(r.name, r.level, s);
    EXPECT_GT(s.sensitivity(), 50.0) << r.name;
  }
}

}  // namespace
}  // namespace ritmova::testing::pulsorbeats
