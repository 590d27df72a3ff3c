// The offline QRS detector and the QRS correlation: the recursive filter, the threshold regions,
// the refractory and margin rule, the correlation's margins, alignment and amplitude test, and
// both measured on synthetic recordings through the enhanced filter against their labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/beat-detector/QRSCorrelation.h"
#include "pulsor-ai/beat-detector/QRSDetect.h"
#include "sim/ecg/SeededRandom.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::pulsorqrs {
namespace {

using namespace ritmova::zq;
using namespace ritmova::testing::analysis;
using sim::ecg::NoiseLevel;
using sim::ecg::NoiseSpec;
using sim::ecg::Rhythm;
using sim::ecg::SyntheticEcg;
using sim::ecg::SyntheticEcgSpec;

std::vector<float> runFilter(const std::vector<float>& a,
                             const std::vector<float>& b,
                             const std::vector<float>& x) {
  std::vector<float> y(x.size());
  filter(a.data(), b.data(), static_cast<int>(a.size()), x, y);
  return y;
}

TEST(PulsorOfflineQrsFilter, CoefficientTables) {
  const std::vector<float> ones(40, 1.0f);
  // a = [1], b = [1] copies.
  const std::vector<float> ramp = {0.5f, -1.0f, 2.0f, 3.5f};
  EXPECT_EQ(runFilter({1.0f}, {1.0f}, ramp), ramp);

  // The high-pass of a constant 1.0: exactly 0 from index 31 on.
  std::vector<float> highA(33, 0.0f), highB(33, 0.0f);
  highA[0] = 1.0f;
  highA[1] = -1.0f;
  highB[0] = -0.03125f;
  highB[16] = 1.0f;
  highB[17] = -1.0f;
  highB[32] = 0.03125f;
  const auto high = runFilter(highA, highB, ones);
  EXPECT_EQ(high[0], -0.03125f);
  EXPECT_EQ(high[15], -0.5f);
  EXPECT_EQ(high[28], 0.09375f);
  EXPECT_EQ(high[29], 0.0625f);
  EXPECT_EQ(high[30], 0.03125f);
  for (int i = 31; i < 40; ++i)
    EXPECT_EQ(high[i], 0.0f) << i;

  // The low-pass has a gain of 36 at 0 Hz.
  std::vector<float> lowA(13, 0.0f), lowB(13, 0.0f);
  lowA[0] = 1.0f;
  lowA[1] = -2.0f;
  lowA[2] = 1.0f;
  lowB[0] = 1.0f;
  lowB[6] = -2.0f;
  lowB[12] = 1.0f;
  EXPECT_EQ(runFilter(lowA, lowB, ones)[39], 36.0f);

  // The derivative of a ramp: 5/8 once the four taps are filled; a[0] normalises.
  std::vector<float> derivativeA(13, 0.0f), derivativeB(13, 0.0f);
  derivativeA[0] = 2.0f;
  derivativeB[0] = 0.25f;
  derivativeB[1] = 0.5f;
  derivativeB[2] = -0.5f;
  derivativeB[3] = -0.25f;
  std::vector<float> line(10);
  for (int i = 0; i < 10; ++i)
    line[i] = static_cast<float>(i);
  const auto slope = runFilter(derivativeA, derivativeB, line);
  EXPECT_EQ(slope[1], 0.125f);
  for (int i = 3; i < 10; ++i)
    EXPECT_EQ(slope[i], 0.625f) << i;

  // In place gives what a separate output gives.
  std::vector<float> inPlace = ones;
  filter(highA.data(), highB.data(), 33, inPlace, inPlace);
  EXPECT_EQ(inPlace, high);
}

TEST(PulsorOfflineQrsThreshold, OnePositionPerClosedRegion) {
  const int n = 200;
  std::vector<float> threshold(n, 1.0f), integrated(n, 0.0f), filtered(n, 0.0f);
  for (int i = 100; i <= 110; ++i)
    integrated[i] = 2.0f;
  // The filtered peak is looked for 16 samples back from the region (84 to 95) and the position
  // lies 32 samples before it.
  filtered[88] = -3.0f;
  filtered[90] = 2.0f;
  filtered[97] = 9.0f;  // outside the region's stretch
  std::set<int> found = {5};
  detectQRSThresh(threshold, integrated, filtered, 0, n - 1, 1.0f, found);
  EXPECT_THAT(found, ::testing::ElementsAre(5, 88 - 32));

  // A region still open at the last index gives nothing; so does first > last.
  found.clear();
  detectQRSThresh(threshold, integrated, filtered, 0, 105, 1.0f, found);
  detectQRSThresh(threshold, integrated, filtered, 150, 10, 1.0f, found);
  EXPECT_TRUE(found.empty());

  // The divisor lowers the threshold: 0.6 reaches half of 1.0 but not all of it.
  std::vector<float> low(n, 0.0f);
  for (int i = 100; i <= 110; ++i)
    low[i] = 0.6f;
  detectQRSThresh(threshold, low, filtered, 0, n - 1, 1.0f, found);
  EXPECT_TRUE(found.empty());
  detectQRSThresh(threshold, low, filtered, 0, n - 1, 2.0f, found);
  EXPECT_THAT(found, ::testing::ElementsAre(56));

  // A peak at 31 or earlier gives nothing, at 32 position 0; NaN neither opens nor closes a
  // region.
  std::vector<float> early(n, 0.0f);
  early[31] = 5.0f;
  std::vector<float> region(n, 0.0f);
  for (int i = 45; i <= 50; ++i)
    region[i] = 2.0f;
  found.clear();
  detectQRSThresh(threshold, region, early, 0, n - 1, 1.0f, found);
  EXPECT_TRUE(found.empty());
  early[32] = 6.0f;
  detectQRSThresh(threshold, region, early, 0, n - 1, 1.0f, found);
  EXPECT_THAT(found, ::testing::ElementsAre(0));
  found.clear();
  std::vector<float> withNan = integrated;
  withNan[111] = std::nanf("");
  detectQRSThresh(threshold, withNan, filtered, 0, 111, 1.0f, found);
  EXPECT_TRUE(found.empty());
}

TEST(PulsorOfflineQrsDetect, RefractoryAndMarginRule) {
  struct Case {
    std::set<int> candidates;
    std::vector<int> kept;
  };
  const int n = 1000;
  const std::vector<Case> cases = {
      {{100, 145}, {100}},            // 45 apart (150 ms): the later one goes
      {{100, 146}, {100, 146}},       // 46 apart: both stay
      {{100, 140, 170}, {100, 170}},  // the dropped one does not restart the period
      {{14, 200, n - 14}, {200}},     // too close to the ends
      {{15, 200, n - 15}, {15, 200, n - 15}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(acceptQRSPositions(c.candidates, n), c.kept);
}

TEST(PulsorOfflineQrsDetect, FlatShortAndCleanInputs) {
  std::vector<int> positions = {1, 2, 3};
  qrsDetect(std::vector<float>(3000, 0.0f), &positions, nullptr);
  EXPECT_TRUE(positions.empty());

  // A clean beat train: one position per beat, each on the largest square within 5 samples.
  std::vector<float> train(3000, 0.0f);
  std::vector<int> peaks;
  for (int r = 150; r < 2900; r += 250) {
    addBeat(train, r);
    peaks.push_back(r);
  }
  qrsDetect_debug debug;
  qrsDetect(train, &positions, &debug);
  EXPECT_EQ(positions, peaks);
  EXPECT_EQ(debug.threshold, debug.threshold_copy);
  EXPECT_EQ(debug.integrated.size(), train.size());
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(debug.integrated[i], 0.0f);

  // Shorter than the threshold's half window: no positions (and nothing read outside).
  positions = {7};
  qrsDetect(std::vector<float>(train.begin(), train.begin() + 532), &positions, nullptr);
  EXPECT_TRUE(positions.empty());
  qrsDetect(std::vector<float>(train.begin(), train.begin() + 533), &positions, nullptr);
  EXPECT_THAT(positions, ::testing::Contains(150));
}

// Identical beats every 200 samples at the given positions, on an otherwise flat signal.
std::vector<float> beatTrain(int length, const std::vector<int>& beats, double gain = 1.0) {
  std::vector<float> signal(static_cast<size_t>(length), 0.0f);
  for (int r : beats)
    addBeat(signal, r, gain);
  return signal;
}

TEST(PulsorQrsCorrelation, MarginsOf36Samples) {
  const int n = 1500;
  struct Case {
    int first, last;
    int kept;
  };
  for (Case c : {Case{35, n - 35, 5}, Case{36, n - 36, 7}}) {
    const std::vector<int> beats = {c.first, 300, 550, 800, 1050, 1300, c.last};
    const auto signal = beatTrain(n, beats);
    QRSCorrelationResult result;
    QRSCorrelationDebug debug;
    qrsCorrelation(beats, signal, 0.8f, &result, &debug);
    EXPECT_EQ(debug.beat_windows.size(), static_cast<size_t>(c.kept) * 63) << c.first;
    EXPECT_EQ(result.half_width, 32);
    // Identical beats: all correlated, every lag 0.
    EXPECT_EQ(debug.correlated_beats.size(), static_cast<size_t>(c.kept));
    for (float lag : debug.lag)
      EXPECT_EQ(lag, 0.0f);
    std::vector<int> expected(beats.begin() + (c.kept == 7 ? 0 : 1),
                              beats.end() - (c.kept == 7 ? 0 : 1));
    EXPECT_EQ(std::vector<int>(result.qrs.begin(), result.qrs.end()), expected);
  }
}

TEST(PulsorQrsCorrelation, AlignsShiftedCandidatesOnTheReference) {
  const std::vector<int> beats = {200, 450, 700, 950, 1200, 1450, 1700, 1950};
  const auto signal = beatTrain(2200, beats);
  // Candidates off by up to 4 samples either way come back on the peaks.
  const std::vector<int> candidates = {204, 447, 700, 953, 1196, 1450, 1702, 1949};
  QRSCorrelationResult result;
  qrsCorrelation(candidates, signal, 0.8f, &result, nullptr);
  EXPECT_EQ(std::vector<int>(result.qrs.begin(), result.qrs.end()), beats);
}

TEST(PulsorQrsCorrelation, AHalfAmplitudeBeatIsUncorrelated) {
  std::vector<int> beats;
  for (int r = 200; r <= 2200; r += 250)
    beats.push_back(r);
  std::vector<float> signal(2500, 0.0f);
  for (int r : beats)
    addBeat(signal, r, r == 950 ? 0.5 : 1.0);
  QRSCorrelationResult result;
  QRSCorrelationDebug debug;
  qrsCorrelation(beats, signal, 0.8f, &result, &debug);
  const size_t count = beats.size();
  const size_t half = 3;  // the beat at 950
  for (size_t k = 0; k < count; ++k) {
    if (k == half)
      continue;
    EXPECT_EQ(debug.correlation[k * count + half], 0.0f) << k;
    EXPECT_EQ(debug.lag[k * count + half], 0.0f) << k;
    EXPECT_NEAR(debug.amplitude_mismatch[k * count + half], 2.0 / 3.0, 1e-3) << k;  // > 0.4
  }
  EXPECT_THAT(std::vector<int>(result.qrs.begin(), result.qrs.end()),
              ::testing::Not(::testing::Contains(950)));
  EXPECT_EQ(result.qrs.size(), count - 1);
}

TEST(PulsorQrsCorrelation, FlatBlocksAndNoCandidates) {
  // A candidate on a flat stretch has no shape: it correlates with nothing (0, never NaN).
  std::vector<int> beats = {200, 450, 700, 950, 1200, 1450, 1700};
  auto signal = beatTrain(2000, beats);
  beats.push_back(1850);
  QRSCorrelationResult result;
  QRSCorrelationDebug debug;
  qrsCorrelation(beats, signal, 0.8f, &result, &debug);
  for (float c : debug.correlation)
    EXPECT_FALSE(std::isnan(c));
  EXPECT_EQ(debug.correlation[6 * 8 + 7], 0.0f);
  EXPECT_EQ(result.qrs.size(), 7u);

  // No candidate inside the margins: no positions.
  QRSCorrelationResult none;
  qrsCorrelation({10, 20, 1990}, signal, 0.8f, &none, nullptr);
  EXPECT_TRUE(none.qrs.empty());
  EXPECT_EQ(none.half_width, 32);
}

// Detections against labels within 150 ms.
struct Score {
  int truePositives = 0, falseNegatives = 0, falsePositives = 0;
  double sensitivity() const {
    return 100.0 * truePositives / std::max(1, truePositives + falseNegatives);
  }
  double positivePredictivity() const {
    return 100.0 * truePositives / std::max(1, truePositives + falsePositives);
  }
  Score& operator+=(const Score& o) {
    truePositives += o.truePositives;
    falseNegatives += o.falseNegatives;
    falsePositives += o.falsePositives;
    return *this;
  }
};

Score score(const std::vector<int>& found, const SyntheticEcg& ecg) {
  const int tolerance = 45;  // 150 ms
  const int length = static_cast<int>(ecg.millivolts.size());
  // The detector keeps no beat within 15 samples of the start; a beat in the last 200 ms ends
  // its threshold region only after the recording (the chain's delay and the region's close), so
  // it is left out on both sides.
  const int first = 15, last = length - 60;
  Score s;
  std::vector<bool> used(found.size(), false);
  for (const auto& beat : ecg.beats) {
    if (beat.sample < first || beat.sample > last)
      continue;
    int best = -1;
    for (size_t j = 0; j < found.size(); ++j)
      if (!used[j] && std::abs(found[j] - beat.sample) <= tolerance &&
          (best < 0 || std::abs(found[j] - beat.sample) < std::abs(found[best] - beat.sample)))
        best = static_cast<int>(j);
    if (best >= 0) {
      used[best] = true;
      ++s.truePositives;
    } else {
      ++s.falseNegatives;
    }
  }
  for (size_t j = 0; j < found.size(); ++j)
    if (!used[j] && found[j] <= last - tolerance)
      ++s.falsePositives;
  return s;
}

TEST(PulsorOfflineQrsDetect, PauseLongerThanTheEnvelopeWindowFindsNoBeatInIt) {
  // Beats every 250 samples around a 5 s pause of low noise (10 µV): the threshold keeps a floor,
  // so the noise in the pause gives no positions.
  std::vector<float> signal(4500, 0.0f);
  sim::ecg::SeededRandom random(7);
  for (float& v : signal)
    v = static_cast<float>(0.01 * random.normal());
  std::vector<int> peaks;
  for (int r = 150; r < 4400; r += 250) {
    if (r > 1200 && r < 2700)
      continue;
    addBeat(signal, r);
    peaks.push_back(r);
  }
  std::vector<int> positions;
  qrsDetect(signal, &positions, nullptr);
  EXPECT_EQ(positions, peaks);
}

TEST(PulsorOfflineQrsDetect, WideSmoothPrematureBeatsAsTallAsTheNarrowOnesAreFound) {
  // Narrow beats every 250 samples; after every second one a premature complex of the same
  // height but 150 ms wide (its energy lies low in the band) with a discordant T wave, then a
  // compensatory pause.
  std::vector<float> signal(9000, 0.0f);
  std::vector<int> narrow, wide;
  for (int r = 150; r < 8800;) {
    addBeat(signal, r);
    narrow.push_back(r);
    if (narrow.size() % 2 == 0 && r + 160 < 8800) {
      addBump(signal, r + 160, 1.0, 9.0);
      addBump(signal, r + 240, -0.4, 20.0);
      wide.push_back(r + 160);
      r += 400;
    } else {
      r += 250;
    }
  }
  std::vector<int> positions;
  qrsDetect(signal, &positions, nullptr);
  const auto found = [&positions](int r) {
    return std::any_of(positions.begin(), positions.end(),
                       [r](int p) { return std::abs(p - r) <= 45; });
  };
  for (int r : wide)
    EXPECT_TRUE(found(r)) << "wide complex at " << r;
  for (int r : narrow)
    EXPECT_TRUE(found(r)) << "narrow complex at " << r;
  EXPECT_EQ(positions.size(), narrow.size() + wide.size());
}

TEST(PulsorOfflineQrsDetectOnSyntheticEcg, WidePrematureVentricularBeatsAreFound) {
  // Frequent wide premature ventricular beats (with their large discordant T waves) at several
  // rates: every one is found, with no extra positions.
  uint64_t seed = 5100;
  for (double bpm : {55.0, 72.0, 95.0}) {
    for (NoiseLevel level : {NoiseLevel::Clean, NoiseLevel::Light}) {
      SyntheticEcgSpec spec;
      spec.seed = seed++;
      spec.heartRateBpm = bpm;
      spec.ventricularEctopyRate = 0.35;
      spec.noise = NoiseSpec::forLevel(level);
      const SyntheticEcg ecg = sim::ecg::synthesizeEcg(spec);
      std::vector<int> found;
      qrsDetect(enhancedMillivolts(ecg), &found, nullptr);
      int ventricular = 0, missed = 0;
      for (const auto& beat : ecg.beats) {
        if (beat.kind != sim::ecg::BeatKind::Ventricular || beat.sample < 15 ||
            beat.sample > static_cast<int>(ecg.millivolts.size()) - 60)
          continue;
        ++ventricular;
        const bool hit = std::any_of(found.begin(), found.end(),
                                     [&](int p) { return std::abs(p - beat.sample) <= 45; });
        missed += hit ? 0 : 1;
      }
      EXPECT_GT(ventricular, 5) << bpm;
      EXPECT_EQ(missed, 0) << bpm << " bpm, " << ventricular << " ventricular beats";
      EXPECT_GE(score(found, ecg).positivePredictivity(), 99.0) << bpm;
    }
  }
}

struct QrsClass {
  std::string name;
  Rhythm rhythm;
  NoiseLevel level;
  double ectopy = 0.0;
  bool asserted = false;
};

TEST(PulsorOfflineQrsDetectOnSyntheticEcg, SensitivityAndPositivePredictivityPerClass) {
  const std::vector<QrsClass> classes = {
      {"sinus", Rhythm::Sinus, NoiseLevel::Clean, 0.0, true},
      {"sinus", Rhythm::Sinus, NoiseLevel::Light, 0.0, true},
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Clean, 0.0, true},
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Light, 0.0, true},
      {"ectopy V 10% A 10%", Rhythm::Sinus, NoiseLevel::Clean, 0.1},
      {"ectopy V 10% A 10%", Rhythm::Sinus, NoiseLevel::Light, 0.1},
      {"sinus", Rhythm::Sinus, NoiseLevel::Moderate},
      {"sinus", Rhythm::Sinus, NoiseLevel::Heavy},
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Moderate},
      {"atrial fibrillation", Rhythm::AtrialFibrillation, NoiseLevel::Heavy},
  };
  const char* levels[] = {"clean", "light", "moderate", "heavy"};
  std::printf("  class                  noise     Se        +P        (TP FN FP), 30 s each\n");
  uint64_t seed = 4400;
  for (const QrsClass& c : classes) {
    Score total;
    for (double bpm : {50.0, 72.0, 100.0, 150.0}) {
      SyntheticEcgSpec spec;
      spec.seed = seed++;
      spec.rhythm = c.rhythm;
      spec.heartRateBpm = bpm;
      spec.ventricularEctopyRate = c.ectopy;
      spec.atrialEctopyRate = c.ectopy;
      spec.noise = NoiseSpec::forLevel(c.level);
      const SyntheticEcg ecg = sim::ecg::synthesizeEcg(spec);
      std::vector<int> found;
      qrsDetect(enhancedMillivolts(ecg), &found, nullptr);
      const Score s = score(found, ecg);
      if (c.asserted) {
        EXPECT_GE(s.sensitivity(), 99.0) << c.name << " " << bpm;
        EXPECT_GE(s.positivePredictivity(), 99.0) << c.name << " " << bpm;
      }
      total += s;
    }
    std::printf("  %-22s %-9s %6.2f %%  %6.2f %%  (%d %d %d)\n", c.name.c_str(),
                levels[static_cast<int>(c.level)], total.sensitivity(),
                total.positivePredictivity(), total.truePositives, total.falseNegatives,
                total.falsePositives);
  }
}

}  // namespace
}  // namespace ritmova::testing::pulsorqrs
