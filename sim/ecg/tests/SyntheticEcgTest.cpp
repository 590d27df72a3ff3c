#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "sim/ecg/SeededRandom.h"
#include "sim/ecg/SyntheticEcg.h"

namespace sim::ecg {
namespace {

SyntheticEcgSpec sinusSpec(int rate = 300, double seconds = 30.0) {
  SyntheticEcgSpec spec;
  spec.seed = 7;
  spec.sampleRateHz = rate;
  spec.durationSeconds = seconds;
  return spec;
}

std::vector<double> intervals(const SyntheticEcg& ecg) {
  std::vector<double> rr;
  for (size_t i = 1; i < ecg.beats.size(); ++i)
    rr.push_back(static_cast<double>(ecg.beats[i].sample - ecg.beats[i - 1].sample) /
                 ecg.sampleRateHz);
  return rr;
}

double mean(const std::vector<double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double coefficientOfVariation(const std::vector<double>& v) {
  const double m = mean(v);
  double ss = 0.0;
  for (double x : v)
    ss += (x - m) * (x - m);
  return std::sqrt(ss / static_cast<double>(v.size() - 1)) / m;
}

double lagOneCorrelation(const std::vector<double>& v) {
  const double m = mean(v);
  double num = 0.0, den = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    den += (v[i] - m) * (v[i] - m);
    if (i > 0)
      num += (v[i] - m) * (v[i - 1] - m);
  }
  return num / den;
}

// Least-squares amplitude of a sine of the given frequency in the signal.
double amplitudeAt(const std::vector<double>& signal, double hz, double fs) {
  double s = 0.0, c = 0.0;
  for (size_t i = 0; i < signal.size(); ++i) {
    const double angle = 2.0 * M_PI * hz * static_cast<double>(i) / fs;
    s += signal[i] * std::sin(angle);
    c += signal[i] * std::cos(angle);
  }
  return 2.0 * std::hypot(s, c) / static_cast<double>(signal.size());
}

// The mean of the heart's signal over the windows [from, to) seconds around every beat of a kind.
std::vector<double> ensembleAverage(const SyntheticEcg& ecg,
                                    BeatKind kind,
                                    double from,
                                    double to) {
  const int first = static_cast<int>(std::lround(from * ecg.sampleRateHz));
  const int last = static_cast<int>(std::lround(to * ecg.sampleRateHz));
  std::vector<double> average(last - first, 0.0);
  int count = 0;
  for (const auto& beat : ecg.beats) {
    if (beat.kind != kind || beat.sample + first < 0 ||
        beat.sample + last > static_cast<int>(ecg.ecgMillivolts.size()))
      continue;
    for (int k = first; k < last; ++k)
      average[k - first] += ecg.ecgMillivolts[beat.sample + k];
    ++count;
  }
  for (auto& v : average)
    v /= count;
  return average;
}

// Samples around the label where the beat's main deflection stays above half its height.
int widthAtHalfHeight(const SyntheticEcg& ecg, int sample) {
  const auto& x = ecg.ecgMillivolts;
  const double half = std::abs(x[sample]) / 2.0;
  int left = sample, right = sample;
  while (left > 0 && std::abs(x[left - 1]) > half)
    --left;
  while (right + 1 < static_cast<int>(x.size()) && std::abs(x[right + 1]) > half)
    ++right;
  return right - left + 1;
}

TEST(SeededRandomTest, OneSeedGivesOneSequenceAndStreamsDiffer) {
  SeededRandom a(42), b(42), c(42, 1), d(43);
  for (int i = 0; i < 100; ++i) {
    const uint64_t x = a.next();
    EXPECT_EQ(x, b.next());
    EXPECT_NE(x, c.next());
    EXPECT_NE(x, d.next());
  }
  // The integers are fixed by the algorithm alone: these are the same on every machine.
  SeededRandom golden(1);
  EXPECT_EQ(golden.next(), 18001451845637162709ull);
  EXPECT_EQ(golden.next(), 15091038358276433251ull);
}

TEST(SeededRandomTest, UniformAndNormalHaveTheirMoments) {
  SeededRandom random(5);
  double sum = 0.0, sumSquares = 0.0, uniformSum = 0.0;
  const int count = 200000;
  for (int i = 0; i < count; ++i) {
    const double u = random.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    uniformSum += u;
    const double z = random.normal();
    sum += z;
    sumSquares += z * z;
  }
  EXPECT_NEAR(uniformSum / count, 0.5, 0.005);
  EXPECT_NEAR(sum / count, 0.0, 0.01);
  EXPECT_NEAR(sumSquares / count, 1.0, 0.01);
}

TEST(SyntheticEcgTest, OneSeedOneOutputAndAnotherSeedAnother) {
  auto spec = sinusSpec();
  spec.noise = NoiseSpec::forLevel(NoiseLevel::Heavy);
  const auto a = synthesizeEcg(spec);
  const auto b = synthesizeEcg(spec);
  EXPECT_EQ(a.millivolts, b.millivolts);
  EXPECT_EQ(a.fileUnits(), b.fileUnits());
  spec.seed = 8;
  EXPECT_NE(synthesizeEcg(spec).millivolts, a.millivolts);
}

TEST(SyntheticEcgTest, LengthAndUnitsFollowTheRate) {
  for (int rate : {300, 500, 600}) {
    const auto ecg = synthesizeEcg(sinusSpec(rate, 10.0));
    ASSERT_EQ(ecg.millivolts.size(), static_cast<size_t>(10 * rate));
    const auto units = ecg.fileUnits();
    for (size_t i = 0; i < units.size(); i += 37)
      EXPECT_EQ(units[i], std::lround(ecg.millivolts[i] * 2000.0));
  }
  EXPECT_TRUE(synthesizeEcg(sinusSpec(300, 0.0)).millivolts.empty());
  EXPECT_THROW(synthesizeEcg(sinusSpec(0, 1.0)), std::invalid_argument);
}

// Every label sits on its R peak at each rate, and the beats come at the asked rate.
TEST(SyntheticEcgTest, LabelsSitOnTheRPeaks) {
  for (int rate : {300, 500, 600}) {
    for (double bpm : {40.0, 72.0, 180.0}) {
      auto spec = sinusSpec(rate, 30.0);
      spec.heartRateBpm = bpm;
      const auto ecg = synthesizeEcg(spec);
      EXPECT_NEAR(ecg.meanHeartRateBpm(), bpm, bpm * 0.1) << rate << " Hz";
      const int reach = rate / 10;
      for (const auto& beat : ecg.beats) {
        const int from = std::max(0, beat.sample - reach);
        const int to = std::min(static_cast<int>(ecg.ecgMillivolts.size()), beat.sample + reach);
        const auto peak =
            std::max_element(ecg.ecgMillivolts.begin() + from, ecg.ecgMillivolts.begin() + to);
        EXPECT_LE(std::abs(static_cast<int>(peak - ecg.ecgMillivolts.begin()) - beat.sample), 1)
            << rate << " Hz, " << bpm << " bpm, beat at " << beat.sample;
        EXPECT_GT(*peak, 0.9);
      }
    }
  }
}

TEST(SyntheticEcgTest, RhythmsHaveTheirRates) {
  auto spec = sinusSpec(300, 60.0);
  spec.rhythm = Rhythm::Bradycardia;
  EXPECT_NEAR(synthesizeEcg(spec).meanHeartRateBpm(), 48.0, 3.0);
  spec.rhythm = Rhythm::Tachycardia;
  EXPECT_NEAR(synthesizeEcg(spec).meanHeartRateBpm(), 125.0, 6.0);
  spec.rhythm = Rhythm::AtrialFibrillation;
  EXPECT_NEAR(synthesizeEcg(spec).meanHeartRateBpm(), 100.0, 10.0);
  spec.rhythm = Rhythm::Sinus;
  spec.variability = 0.0;
  spec.heartRateBpm = 60.0;
  for (double rr : intervals(synthesizeEcg(spec)))
    EXPECT_NEAR(rr, 1.0, 1.5 / 300.0);
}

// Sinus intervals vary little and in order (breathing, slow waves, drift); fibrillation's vary
// much and without serial order.
TEST(SyntheticEcgTest, SinusAndFibrillationIntervalsDiffer) {
  auto spec = sinusSpec(300, 300.0);
  const auto sinus = intervals(synthesizeEcg(spec));
  spec.rhythm = Rhythm::AtrialFibrillation;
  const auto fibrillation = intervals(synthesizeEcg(spec));
  EXPECT_LT(coefficientOfVariation(sinus), 0.08);
  EXPECT_GT(coefficientOfVariation(sinus), 0.01);
  EXPECT_GT(lagOneCorrelation(sinus), 0.3);
  EXPECT_GT(coefficientOfVariation(fibrillation), 0.18);
  EXPECT_LT(std::abs(lagOneCorrelation(fibrillation)), 0.15);
}

// Averaged over the beats, the sinus trace shows its P wave before the QRS; fibrillation shows
// none. Between the waves of the beats, the sinus trace is flat and fibrillation's carries
// fibrillatory waves of 4 to 9 Hz.
TEST(SyntheticEcgTest, FibrillationHasNoPWaveButFibrillatoryWaves) {
  auto spec = sinusSpec(300, 120.0);
  spec.heartRateBpm = 60.0;
  const auto sinus = synthesizeEcg(spec);
  spec.rhythm = Rhythm::AtrialFibrillation;
  const auto fibrillation = synthesizeEcg(spec);
  const auto sinusP = ensembleAverage(sinus, BeatKind::Normal, -0.25, -0.08);
  const auto fibrillationP = ensembleAverage(fibrillation, BeatKind::Normal, -0.25, -0.08);
  EXPECT_GT(*std::max_element(sinusP.begin(), sinusP.end()), 0.12);
  EXPECT_LT(*std::max_element(fibrillationP.begin(), fibrillationP.end()), 0.02);

  // The stretches from 0.5 s after a beat to 0.3 s before the next: root mean square and the
  // frequency told by the zero crossings.
  auto between = [](const SyntheticEcg& ecg, double& rms, double& hz) {
    double ss = 0.0;
    int count = 0, crossings = 0;
    for (size_t i = 1; i < ecg.beats.size(); ++i) {
      const int from = ecg.beats[i - 1].sample + 150, to = ecg.beats[i].sample - 90;
      for (int k = from; k < to; ++k) {
        const double v = ecg.ecgMillivolts[k];
        ss += v * v;
        ++count;
        if (k > from && (v > 0.0) != (ecg.ecgMillivolts[k - 1] > 0.0))
          ++crossings;
      }
    }
    rms = std::sqrt(ss / count);
    hz = crossings / 2.0 / (count / 300.0);
  };
  double rms = 0.0, hz = 0.0;
  between(sinus, rms, hz);
  EXPECT_LT(rms, 0.002);
  between(fibrillation, rms, hz);
  EXPECT_GT(rms, 0.02);
  EXPECT_GE(hz, 4.0);
  EXPECT_LE(hz, 9.0);
}

TEST(SyntheticEcgTest, EctopicBeatsAreEarlyWithTheirPausesAndShapes) {
  auto spec = sinusSpec(300, 300.0);
  spec.variability = 0.2;
  spec.heartRateBpm = 50.0;
  spec.ventricularEctopyRate = 0.08;
  spec.atrialEctopyRate = 0.08;
  const auto ecg = synthesizeEcg(spec);
  const double normalRr = 60.0 / 50.0;
  int ventricular = 0, atrial = 0;
  for (size_t i = 1; i + 1 < ecg.beats.size(); ++i) {
    const auto& beat = ecg.beats[i];
    const double rr = beat.rrSeconds;
    const double next = ecg.beats[i + 1].rrSeconds;
    if (beat.kind == BeatKind::Ventricular) {
      ++ventricular;
      EXPECT_LT(rr, 0.75 * normalRr);
      EXPECT_NEAR(rr + next, 2.0 * normalRr, 0.12 * normalRr) << "compensatory pause";
      EXPECT_GT(widthAtHalfHeight(ecg, beat.sample),
                2 * widthAtHalfHeight(ecg, ecg.beats[i - 1].sample));
    } else if (beat.kind == BeatKind::AtrialPremature) {
      ++atrial;
      EXPECT_LT(rr, 0.85 * normalRr);
      EXPECT_NEAR(next, normalRr, 0.12 * normalRr) << "no compensatory pause";
    }
  }
  EXPECT_GT(ventricular, 10);
  EXPECT_GT(atrial, 10);
  // Ventricular beats have no P wave; atrial premature ones an inverted one.
  const auto beforeV = ensembleAverage(ecg, BeatKind::Ventricular, -0.2, -0.1);
  const auto beforeA = ensembleAverage(ecg, BeatKind::AtrialPremature, -0.16, -0.07);
  EXPECT_LT(*std::max_element(beforeV.begin(), beforeV.end()), 0.05);
  EXPECT_LT(*std::min_element(beforeA.begin(), beforeA.end()), -0.06);
}

// The noise added is labelled and is exactly the difference to the clean trace; switching it on
// leaves the heart's signal unchanged.
TEST(SyntheticEcgTest, AdditiveArtefactsAreLabelledAndSeparable) {
  auto spec = sinusSpec(500, 20.0);
  const auto clean = synthesizeEcg(spec);
  spec.noise.baselineWanderMv = 0.4;
  spec.noise.mainsHumMv = 0.1;
  spec.noise.mainsHz = 60;
  const auto hum = synthesizeEcg(spec);
  EXPECT_NEAR(amplitudeAt(hum.noiseMillivolts, 60.0, 500.0), 0.1, 0.002);
  EXPECT_NEAR(amplitudeAt(hum.noiseMillivolts, 0.15, 500.0), 0.4, 0.04);

  spec.noise.muscleNoiseMv = 0.05;
  spec.noise.electrodeMotionMv = 1.0;
  spec.noise.electrodeMotionPerMinute = 12.0;
  const auto noisy = synthesizeEcg(spec);
  EXPECT_EQ(noisy.ecgMillivolts, clean.ecgMillivolts);
  ASSERT_EQ(noisy.beats.size(), clean.beats.size());
  for (size_t i = 0; i < noisy.millivolts.size(); ++i)
    ASSERT_DOUBLE_EQ(noisy.millivolts[i], noisy.ecgMillivolts[i] + noisy.noiseMillivolts[i]);
  for (auto kind : {ArtefactKind::BaselineWander, ArtefactKind::MainsHum, ArtefactKind::MuscleNoise,
                    ArtefactKind::ElectrodeMotion})
    EXPECT_TRUE(noisy.hasArtefact(kind)) << artefactName(kind);
  EXPECT_TRUE(clean.artefacts.empty());
  // A motion event is a jump that lasts: its label spans where the noise moved.
  for (const auto& a : noisy.artefacts) {
    if (a.kind != ArtefactKind::ElectrodeMotion)
      continue;
    EXPECT_GT(a.length, 0);
    EXPECT_LE(std::abs(a.amplitudeMv), 1.0);
    EXPECT_GE(std::abs(a.amplitudeMv), 0.5);
  }

  // Muscle noise alone has the asked root mean square.
  auto muscle = sinusSpec(300, 60.0);
  muscle.noise.muscleNoiseMv = 0.05;
  const auto m = synthesizeEcg(muscle).noiseMillivolts;
  double ss = 0.0;
  for (double v : m)
    ss += v * v;
  EXPECT_NEAR(std::sqrt(ss / m.size()), 0.05, 0.002);
}

// Hum that starts late: nothing before its start, the full sine from there, labelled from there.
TEST(SyntheticEcgTest, MainsHumFromAGivenSecond) {
  auto spec = sinusSpec(300, 20.0);
  spec.noise.mainsHumMv = 0.5;
  spec.noise.mainsHumStartSeconds = 10.0;
  const auto ecg = synthesizeEcg(spec);
  const std::vector<double> before(ecg.noiseMillivolts.begin(), ecg.noiseMillivolts.begin() + 3000);
  const std::vector<double> after(ecg.noiseMillivolts.begin() + 3000, ecg.noiseMillivolts.end());
  EXPECT_EQ(*std::max_element(before.begin(), before.end()), 0.0);
  EXPECT_NEAR(amplitudeAt(after, 50.0, 300.0), 0.5, 0.01);
  ASSERT_EQ(ecg.artefacts.size(), 1u);
  EXPECT_EQ(ecg.artefacts[0].start, 3000);
  EXPECT_EQ(ecg.artefacts[0].length, 3000);

  spec.noise.mainsHumStartSeconds = 25.0;  // after the end: no hum, no label
  EXPECT_FALSE(synthesizeEcg(spec).hasArtefact(ArtefactKind::MainsHum));
}

TEST(SyntheticEcgTest, MissingStretchesClippingAndInversion) {
  auto spec = sinusSpec(300, 10.0);
  const auto plain = synthesizeEcg(spec);
  spec.noise.missing = {{2.0, 0.5}, {9.9, 5.0}};
  spec.noise.clipMv = 0.8;
  spec.inverted = true;
  const auto ecg = synthesizeEcg(spec);
  const auto units = ecg.fileUnits();
  for (size_t i = 0; i < units.size(); ++i) {
    const bool gap = (i >= 600 && i < 750) || i >= 2970;
    EXPECT_EQ(ecg.missing[i], gap) << i;
    if (gap)
      EXPECT_EQ(units[i], 32767) << i;
    else
      EXPECT_LE(std::abs(ecg.millivolts[i]), 0.8 + 1e-12) << i;
    EXPECT_DOUBLE_EQ(ecg.ecgMillivolts[i], -plain.ecgMillivolts[i]);
  }
  int clippedRuns = 0, gaps = 0;
  for (const auto& a : ecg.artefacts) {
    clippedRuns += a.kind == ArtefactKind::Clipping;
    gaps += a.kind == ArtefactKind::Missing;
  }
  // Inverted, the deep negative R peaks are clipped, once per beat.
  EXPECT_EQ(clippedRuns, static_cast<int>(plain.beats.size()));
  EXPECT_EQ(gaps, 2);
  EXPECT_TRUE(ecg.hasArtefact(ArtefactKind::Inversion));
  // A value that would round to the missing marker stays one below it.
  auto loud = sinusSpec(300, 2.0);
  loud.rAmplitudeMv = 40.0;
  const auto loudUnits = synthesizeEcg(loud).fileUnits();
  EXPECT_EQ(*std::max_element(loudUnits.begin(), loudUnits.end()), 32766);
}

}  // namespace
}  // namespace sim::ecg
