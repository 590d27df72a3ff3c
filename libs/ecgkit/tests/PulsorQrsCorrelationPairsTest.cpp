// The QRS correlation measures only the pairs of beats its selection reads unless a debug record
// asks for every pair's matrices: both ways must keep the same beats at the same positions, on
// clean and noisy recordings, with ectopic beats, candidates shifted against each other, short
// chains and long recordings. The whole matrices count every pair when they choose the reference
// beat; the needed pairs' search stops counting a beat that cannot win, so five-minute recordings
// and beats tied for the reference hold it to the same choice.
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

void expectBothWaysAlike(const std::vector<int>& candidates,
                         const std::vector<float>& signal,
                         float threshold,
                         const std::string& name) {
  QRSCorrelationResult needed, whole;
  QRSCorrelationDebug debug;
  qrsCorrelation(candidates, signal, threshold, &needed, nullptr);
  qrsCorrelation(candidates, signal, threshold, &whole, &debug);
  EXPECT_EQ(needed.qrs, whole.qrs) << name << " at " << threshold;
}

TEST(PulsorQrsCorrelationPairs, FiveMinuteRecordingsChooseTheReferenceOfEveryPairCounted) {
  const Recording recordings[] = {
      {"AF 180 bpm", Rhythm::AtrialFibrillation, NoiseLevel::Light, 180, 300, 0, 0},
      {"sinus with ectopy", Rhythm::Sinus, NoiseLevel::Light, 90, 300, 0.2, 0},
      {"sinus heavy noise", Rhythm::Sinus, NoiseLevel::Heavy, 100, 300, 0, 0},
      {"AF moderate noise, shifted candidates", Rhythm::AtrialFibrillation, NoiseLevel::Moderate,
       150, 300, 0, 2},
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
    for (size_t i = 0; i < candidates.size(); ++i)
      candidates[i] += (i % 2 ? 1 : -1) * static_cast<int>(i % (rec.jitter + 1));
    expectBothWaysAlike(candidates, signal, 0.8f, rec.name);
  }
}

// Identical beats, the candidates of one group on the R peaks and of the other five samples
// after: a beat is misaligned with every beat of the other group, so with groups of one size
// every beat ties, else the beats of the larger group are misaligned with the fewest, and the
// first of the beats with the fewest is the reference. Aligned on a peak beat every position
// comes back on its peak; on a late beat, two samples after it (the largest squared sample within
// three of five after).
TEST(PulsorQrsCorrelationPairs, TiedBeatsTakeTheFirstAsTheReference) {
  constexpr int kSpacing = 250, kFirst = 200, kLate = 5;
  struct Case {
    std::string name;
    std::string groups;  // 'p' on the peak, 'l' five samples late, one letter per beat
    int expectedShift;
  };
  std::string alternateLateFirst, alternatePeakFirst, halves;
  for (int i = 0; i < 40; ++i) {
    alternateLateFirst += i % 2 ? 'p' : 'l';
    alternatePeakFirst += i % 2 ? 'l' : 'p';
    halves += i < 20 ? 'p' : 'l';
  }
  const Case cases[] = {
      {"alternate, a late beat first", alternateLateFirst, 2},
      {"alternate, a peak beat first", alternatePeakFirst, 0},
      {"peak beats, then late ones", halves, 0},
      {"late beats, then peak ones", std::string(20, 'l') + std::string(20, 'p'), 2},
      // One peak beat more: the peak beats are misaligned with fewer, the first of them wins.
      {"alternate, a late beat first, one more peak beat", alternateLateFirst + "p", 0},
      {"one late beat among peak ones", "ppppppppplpppppppppp", 0},
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.groups.size());
    std::vector<int> peaks, candidates;
    for (int i = 0; i < count; ++i) {
      peaks.push_back(kFirst + i * kSpacing);
      candidates.push_back(peaks.back() + (c.groups[static_cast<size_t>(i)] == 'l' ? kLate : 0));
    }
    std::vector<float> signal(static_cast<size_t>(kFirst + count * kSpacing), 0.0f);
    for (int r : peaks)
      addBeat(signal, r);
    QRSCorrelationResult needed, whole;
    QRSCorrelationDebug debug;
    qrsCorrelation(candidates, signal, 0.8f, &needed, nullptr);
    qrsCorrelation(candidates, signal, 0.8f, &whole, &debug);
    std::vector<int> expected;
    for (int r : peaks)
      expected.push_back(r + c.expectedShift);
    EXPECT_EQ(std::vector<int>(needed.qrs.begin(), needed.qrs.end()), expected) << c.name;
    EXPECT_EQ(needed.qrs, whole.qrs) << c.name;
  }
}

}  // namespace
}  // namespace ritmova::testing::pulsorqrspairs
