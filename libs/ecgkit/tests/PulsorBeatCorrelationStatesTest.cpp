// The beat correlation tells most pairs' states from their correlation multiplied by the inverse
// norms unless a debug record asks for every correlation: both ways must give the same intervals,
// template and cycles, on clean and noisy recordings, with ectopic beats and long recordings.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ritmova::testing::pulsorbeatstates
