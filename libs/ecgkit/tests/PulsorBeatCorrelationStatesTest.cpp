// The beat correlation tells most pairs' states from their correlation multiplied by the inverse
// norms unless a debug record asks for every correlation: both ways must give the same intervals,
// template and cycles, on clean and noisy recordings, with ectopic beats and long recordings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/af-algorithm/BeatCorrelation.h"
#include "pulsor-ai/beat-detector/QRSCorrelation.h"
#include "pulsor-ai/beat-detector/QRSDetect.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pulsorbeatstates {
namespace {

using namespace ritmova::zq;
using namespace ritmova::testing::analysis;
using sim::ecg::NoiseLevel;
using sim::ecg::NoiseSpec;
using sim::ecg::Rhythm;

struct Recording {
  std::string name;
  Rhythm rhythm;
  NoiseLevel level;
  double bpm;
  double seconds;
  double ectopy;
};

TEST(PulsorBeatCorrelationStates, QuickStatesKeepEveryIntervalOfTheDividedCorrelations) {
  const Recording recordings[] = {
      {"sinus clean", Rhythm::Sinus, NoiseLevel::Clean, 72, 30, 0},
      {"sinus heavy noise", Rhythm::Sinus, NoiseLevel::Heavy, 100, 30, 0},
      {"ectopy", Rhythm::Sinus, NoiseLevel::Light, 90, 30, 0.2},
      {"AF light", Rhythm::AtrialFibrillation, NoiseLevel::Light, 150, 30, 0},
      {"AF moderate", Rhythm::AtrialFibrillation, NoiseLevel::Moderate, 120, 30, 0},
      {"AF heavy", Rhythm::AtrialFibrillation, NoiseLevel::Heavy, 110, 30, 0},
      {"AF 180 bpm, 2 minutes", Rhythm::AtrialFibrillation, NoiseLevel::Light, 180, 120, 0},
  };
  uint64_t seed = 7300;
  for (const auto& rec : recordings) {
    sim::ecg::SyntheticEcgSpec spec;
    spec.seed = seed++;
    spec.rhythm = rec.rhythm;
    spec.heartRateBpm = rec.bpm;
    spec.durationSeconds = rec.seconds;
    spec.ventricularEctopyRate = rec.ectopy;
    spec.noise = NoiseSpec::forLevel(rec.level);
    const std::vector<float> signal = enhancedMillivolts(sim::ecg::synthesizeEcg(spec));
    std::vector<int> candidates;
    qrsDetect(signal, &candidates, nullptr);
    QRSCorrelationResult correlated;
    qrsCorrelation(candidates, signal, 0.8f, &correlated, nullptr);
    // The correlated beats, and every detected beat (less alike, so more pairs near the limits).
    for (const std::vector<int>& beats :
         {std::vector<int>(correlated.qrs.begin(), correlated.qrs.end()), candidates}) {
      ASSERT_GE(beats.size(), 2u) << rec.name;
      BeatCorrelationDebug debug;
      const BeatCorrelationResult quick = beatCorrelation(beats, signal, nullptr);
      const BeatCorrelationResult divided = beatCorrelation(beats, signal, &debug);
      EXPECT_EQ(quick.good_intervals, divided.good_intervals) << rec.name;
      EXPECT_EQ(quick.af_intervals, divided.af_intervals) << rec.name;
      EXPECT_EQ(quick.template_beat, divided.template_beat) << rec.name;
      EXPECT_EQ(quick.cycles, divided.cycles) << rec.name;
      EXPECT_EQ(quick.cycle_means, divided.cycle_means) << rec.name;
    }
  }
}

// The screened correlations (single precision, every pair) decide the pairs far from the limits
// and hand the others to the exact products: the intervals must be those of the divided
// correlations on long recordings (the 5-minute worst case among them) and on cycles made to
// correlate at the limits, with lengths at exactly 0.2 apart.
void expectSameAsDivided(const std::vector<int>& beats,
                         const std::vector<float>& signal,
                         const std::string& name) {
  BeatCorrelationDebug debug;
  const BeatCorrelationResult screened = beatCorrelation(beats, signal, nullptr);
  const BeatCorrelationResult divided = beatCorrelation(beats, signal, &debug);
  EXPECT_EQ(screened.good_intervals, divided.good_intervals) << name;
  EXPECT_EQ(screened.af_intervals, divided.af_intervals) << name;
  EXPECT_EQ(screened.template_beat, divided.template_beat) << name;
  EXPECT_EQ(screened.cycles, divided.cycles) << name;
  EXPECT_EQ(screened.cycle_means, divided.cycle_means) << name;
}

TEST(PulsorBeatCorrelationStates, ScreenedCorrelationsKeepEveryIntervalOnLongRecordings) {
  const Recording recordings[] = {
      {"AF 180 bpm, 5 minutes", Rhythm::AtrialFibrillation, NoiseLevel::Light, 180, 300, 0},
      {"AF 140 bpm, 4 minutes, moderate noise", Rhythm::AtrialFibrillation, NoiseLevel::Moderate,
       140, 240, 0},
      {"sinus 45 bpm, 3 minutes, ectopy", Rhythm::Sinus, NoiseLevel::Light, 45, 180, 0.1},
  };
  uint64_t seed = 7400;
  for (const auto& rec : recordings) {
    sim::ecg::SyntheticEcgSpec spec;
    spec.seed = seed++;
    spec.rhythm = rec.rhythm;
    spec.heartRateBpm = rec.bpm;
    spec.durationSeconds = rec.seconds;
    spec.ventricularEctopyRate = rec.ectopy;
    spec.noise = NoiseSpec::forLevel(rec.level);
    const std::vector<float> signal = enhancedMillivolts(sim::ecg::synthesizeEcg(spec));
    std::vector<int> candidates;
    qrsDetect(signal, &candidates, nullptr);
    QRSCorrelationResult correlated;
    qrsCorrelation(candidates, signal, 0.8f, &correlated, nullptr);
    ASSERT_GE(correlated.qrs.size(), 2u) << rec.name;
    expectSameAsDivided(std::vector<int>(correlated.qrs.begin(), correlated.qrs.end()), signal,
                        rec.name);
  }
}

TEST(PulsorBeatCorrelationStates, ScreenedCorrelationsKeepThePairsAtTheLimits) {
  // Cycle k is cos(a_k) s + sin(a_k) u for two orthogonal shapes s and u: cycles k and l then
  // correlate at about cos(a_k - a_l). Angles in steps of a fortieth of acos(0.7) (and of
  // acos(0.75)) put many pairs at the limits; lengths of 90, 100 and 110 samples put many pairs
  // at exactly 0.2 apart.
  for (const double limit : {0.7, 0.75}) {
    const double step = std::acos(limit) / 40.0;
    std::vector<float> signal(20, 0.0f);
    std::vector<int> beats;
    const int lengths[] = {90, 110, 100, 110, 90};
    uint64_t jitter = 12345;
    for (int k = 0; k < 240; ++k) {
      jitter = jitter * 6364136223846793005ULL + 1442695040888963407ULL;
      const double angle = step * k + 1e-5 * static_cast<double>(jitter >> 40) / (1 << 24);
      const int length = lengths[k % 5];
      beats.push_back(static_cast<int>(signal.size()));
      for (int q = 0; q < length; ++q) {
        const double t = static_cast<double>(q) / length;
        signal.push_back(static_cast<float>(std::cos(angle) * std::sin(2.0 * M_PI * t) +
                                            std::sin(angle) * std::sin(6.0 * M_PI * t)));
      }
    }
    beats.push_back(static_cast<int>(signal.size()));
    signal.resize(signal.size() + 20, 0.0f);
    expectSameAsDivided(beats, signal, "limit " + std::to_string(limit));
  }
}

// Cycles of shape A and one of shape B at `angle` from it (cycle `position`), each cos(angle) s +
// sin(angle) u over its length for two orthogonal shapes s and u. Of 18 cycles, cycle 2 meets the
// others in the pairs screened next to the diagonal, cycle 17 in a whole panel of them; 240
// cycles are screened through their projection.
struct LimitRecording {
  std::vector<float> signal;
  std::vector<int> beats;
};

LimitRecording limitRecording(double angle,
                              int lengthA,
                              int lengthB,
                              int position,
                              int cycles = 18) {
  LimitRecording rec;
  rec.signal.assign(20, 0.0f);
  for (int k = 0; k < cycles; ++k) {
    const double a = k == position ? angle : 0.0;
    const int length = k == position ? lengthB : lengthA;
    rec.beats.push_back(static_cast<int>(rec.signal.size()));
    for (int q = 0; q < length; ++q) {
      const double t = static_cast<double>(q) / length;
      rec.signal.push_back(static_cast<float>(std::cos(a) * std::sin(2.0 * M_PI * t) +
                                              std::sin(a) * std::sin(6.0 * M_PI * t)));
    }
  }
  rec.beats.push_back(static_cast<int>(rec.signal.size()));
  rec.signal.resize(rec.signal.size() + 20, 0.0f);
  return rec;
}

// The correlation of cycles A and B as the thresholds compare it.
float limitCorrelation(double angle, int lengthA, int lengthB, int position) {
  const LimitRecording rec = limitRecording(angle, lengthA, lengthB, position);
  BeatCorrelationDebug debug;
  beatCorrelation(rec.beats, rec.signal, &debug);
  return debug.cycle_correlation[static_cast<size_t>(position == 0 ? 1 : position)];
}

TEST(PulsorBeatCorrelationStates, ScreenedCorrelationsDecideSinglePairsAtTheLimitsExactly) {
  // Cycle B joins the AF intervals (and the good ones) exactly when its pair with A is alike:
  // angles found by bisection put that pair's correlation on either side of each limit by the
  // least step, and lengths 0.2 apart (11 to 9) put the length difference at its limit.
  struct Case {
    double limit;
    int lengthA, lengthB;
  };
  const Case cases[] = {{0.7, 100, 100}, {0.75, 100, 100}, {0.75, 90, 110},
                        {0.7, 99, 81},   {0.75, 108, 132}, {0.7, 121, 99}};
  for (const auto& c : cases) {
    for (const int position : {2, 17}) {
      double alike = 0.0, unlike = M_PI / 2;
      for (int step = 0; step < 40; ++step) {
        const double middle = 0.5 * (alike + unlike);
        const float correlation = limitCorrelation(middle, c.lengthA, c.lengthB, position);
        if (static_cast<double>(correlation) >= c.limit)
          alike = middle;
        else
          unlike = middle;
      }
      for (const double angle : {alike, unlike, 0.1, std::nextafter(alike, 0.0)}) {
        for (const int cycles : {18, 240}) {
          const LimitRecording rec = limitRecording(angle, c.lengthA, c.lengthB, position, cycles);
          expectSameAsDivided(rec.beats, rec.signal,
                              "limit " + std::to_string(c.limit) + ", lengths " +
                                  std::to_string(c.lengthA) + " and " + std::to_string(c.lengthB) +
                                  ", cycle " + std::to_string(position) + " of " +
                                  std::to_string(cycles) + ", angle " + std::to_string(angle));
        }
      }
    }
  }
}

// The most typical cycles are picked by their counts, the middle one among equal counts: sets
// built for ties (all alike, two mirrored groups meeting at a limit, one outlier) and random sets
// whose pairs crowd the limits must give the intervals and template of every pair's divided
// correlation. Cycle k is cos(a_k) s + sin(a_k) u over its length, 240 cycles (projected).
TEST(PulsorBeatCorrelationStates, TiedAndCrowdedCountsPickTheCyclesOfTheFullCount) {
  const double atShape = std::acos(0.7);
  struct Case {
    std::string name;
    std::vector<double> angles;
    std::vector<int> lengths;
  };
  std::vector<Case> cases;
  auto add = [&cases](std::string name, auto angleOf, auto lengthOf) {
    Case c{std::move(name), {}, {}};
    for (int k = 0; k < 240; ++k) {
      c.angles.push_back(angleOf(k));
      c.lengths.push_back(lengthOf(k));
    }
    cases.push_back(std::move(c));
  };
  auto hundred = [](int) { return 100; };
  add(
      "all alike", [](int) { return 0.0; }, hundred);
  add(
      "one outlier", [](int k) { return k == 117 ? M_PI / 2 : 0.0; }, hundred);
  for (const double cosine : {0.7, 0.75}) {
    const double limit = std::acos(cosine);
    add(
        "two groups at " + std::to_string(cosine),
        [limit](int k) { return k % 2 == 0 ? limit / 2 : -limit / 2; }, hundred);
    add(
        "two groups at " + std::to_string(cosine) + ", lengths 0.2 apart",
        [limit](int k) { return k < 120 ? limit / 2 : -limit / 2; },
        [](int k) { return k % 2 == 0 ? 90 : 110; });
    add(
        "three groups at " + std::to_string(cosine), [limit](int k) { return (k % 3 - 1) * limit; },
        hundred);
    // Each cycle alike with the 40 on either side: the middle ones tie, their last partners at
    // the limit.
    add(
        "ladder to " + std::to_string(cosine), [limit](int k) { return k * limit / 40; }, hundred);
    add(
        "ladder to " + std::to_string(cosine) + " by pairs",
        [limit](int k) { return (k / 2) * limit / 20; }, hundred);
  }
  uint64_t seed = 7500;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (int set = 0; set < 6; ++set) {
    const double spread = (set % 3 + 1) * atShape;
    add(
        "random " + std::to_string(set), [&](int) { return spread * next(); },
        [&](int) { return 90 + static_cast<int>(21 * next()); });
  }
  for (const Case& c : cases) {
    std::vector<float> signal(20, 0.0f);
    std::vector<int> beats;
    for (size_t k = 0; k < c.angles.size(); ++k) {
      beats.push_back(static_cast<int>(signal.size()));
      for (int q = 0; q < c.lengths[k]; ++q) {
        const double t = static_cast<double>(q) / c.lengths[k];
        signal.push_back(static_cast<float>(std::cos(c.angles[k]) * std::sin(2.0 * M_PI * t) +
                                            std::sin(c.angles[k]) * std::sin(6.0 * M_PI * t)));
      }
    }
    beats.push_back(static_cast<int>(signal.size()));
    signal.resize(signal.size() + 20, 0.0f);
    expectSameAsDivided(beats, signal, c.name);
  }
}

}  // namespace
}  // namespace ritmova::testing::pulsorbeatstates
