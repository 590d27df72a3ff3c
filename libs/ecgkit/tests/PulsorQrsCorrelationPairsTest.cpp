// The QRS correlation measures only the pairs of beats its selection reads unless a debug record
// asks for every pair's matrices: both ways must keep the same beats at the same positions, on
// clean and noisy recordings, with ectopic beats, candidates shifted against each other, short
// chains and long recordings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/beat-detector/QRSCorrelation.h"
#include "pulsor-ai/beat-detector/QRSDetect.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pulsorqrspairs {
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
  int jitter;  // candidates moved by up to this many samples, alternately left and right
};

TEST(PulsorQrsCorrelationPairs, SelectingFromTheNeededPairsKeepsEveryBeatOfTheWholeMatrices) {
  const Recording recordings[] = {
      {"sinus clean", Rhythm::Sinus, NoiseLevel::Clean, 72, 30, 0, 0},
      {"sinus heavy noise", Rhythm::Sinus, NoiseLevel::Heavy, 100, 30, 0, 0},
      {"ectopy", Rhythm::Sinus, NoiseLevel::Light, 90, 30, 0.2, 0},
      {"AF light", Rhythm::AtrialFibrillation, NoiseLevel::Light, 150, 30, 0, 0},
      {"AF moderate, shifted candidates", Rhythm::AtrialFibrillation, NoiseLevel::Moderate, 120, 30,
       0, 3},
      {"AF heavy", Rhythm::AtrialFibrillation, NoiseLevel::Heavy, 110, 30, 0, 0},
      {"sinus shifted candidates", Rhythm::Sinus, NoiseLevel::Light, 60, 30, 0, 9},
      {"AF 180 bpm, 2 minutes", Rhythm::AtrialFibrillation, NoiseLevel::Light, 180, 120, 0, 1},
  };
  uint64_t seed = 7100;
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
    for (size_t i = 0; i < candidates.size(); ++i)
      candidates[i] += (i % 2 ? 1 : -1) * static_cast<int>(i % (rec.jitter + 1));
    for (float threshold : {0.8f, 0.95f, 0.5f}) {
      QRSCorrelationResult needed, whole;
      QRSCorrelationDebug debug;
      qrsCorrelation(candidates, signal, threshold, &needed, nullptr);
      qrsCorrelation(candidates, signal, threshold, &whole, &debug);
      EXPECT_EQ(needed.qrs, whole.qrs) << rec.name << " at " << threshold;
      EXPECT_EQ(needed.half_width, whole.half_width);
    }
  }
}

}  // namespace
}  // namespace ritmova::testing::pulsorqrspairs
