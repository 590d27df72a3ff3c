// The recorder tones: carrier and deviation measured from zero crossings, the dual carriers from
// their spectra, the level, fades and drop-outs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "sim/audio/EcgToneSynthesiser.h"

namespace sim {
namespace {

// Frequency from the sign changes of a stretch of samples.
double crossingFrequency(const std::vector<float>& x, size_t from, size_t to, double rate) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((x[i - 1] < 0) != (x[i] < 0))
      ++crossings;
  return crossings * rate / (2.0 * static_cast<double>(to - from));
}

double magnitudeAt(const std::vector<float>& x, double hz, double rate) {
  std::complex<double> sum;
  for (size_t i = 0; i < x.size(); ++i)
    sum += static_cast<double>(x[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * i / rate);
  return std::abs(sum) * 2.0 / static_cast<double>(x.size());
}

TEST(EcgToneSynthesiser, SingleLeadMovesThe19kHzCarrierBy200HzPerMillivolt) {
  // 1 s at 0 mV, then 1 s at 1 mV, then 1 s at -0.5 mV.
  std::vector<double> mv(900, 0.0);
  for (size_t i = 300; i < 600; ++i)
    mv[i] = 1.0;
  for (size_t i = 600; i < 900; ++i)
    mv[i] = -0.5;
  EcgToneSynthesiser::Settings settings;
  EcgToneSynthesiser synth(settings, mv, 300);
  EXPECT_EQ(synth.waveformSamples(), 3u * 44100u);
  const std::vector<float> audio = synth.next(synth.waveformSamples());
  EXPECT_NEAR(crossingFrequency(audio, 1000, 44000, 44100), 19000, 3);
  EXPECT_NEAR(crossingFrequency(audio, 45100, 88000, 44100), 19200, 3);
  EXPECT_NEAR(crossingFrequency(audio, 89200, 132000, 44100), 18900, 3);
}

TEST(EcgToneSynthesiser, DualLeadSendsLeadIOn21kHzAndLeadIIOn19kHz) {
  EcgToneSynthesiser::Settings settings;
  settings.sampleRate = 48000;
  settings.dualLead = true;
  settings.levelDb = -20;
  EcgToneSynthesiser synth(settings, std::vector<double>(600, 1.0), 600,
                           std::vector<double>(600, -2.0));
  const std::vector<float> audio = synth.next(48000);
  EXPECT_NEAR(magnitudeAt(audio, 21100, 48000), 0.1, 0.005);
  EXPECT_NEAR(magnitudeAt(audio, 18800, 48000), 0.1, 0.005);
  EXPECT_LT(magnitudeAt(audio, 21000, 48000), 0.005);
  EXPECT_LT(magnitudeAt(audio, 19000, 48000), 0.005);
}

TEST(EcgToneSynthesiser, LevelFadesAndDropOuts) {
  EcgToneSynthesiser::Settings settings;
  settings.levelDb = -20;
  settings.fades = {{1.0, 1.0, -60.0}};
  settings.dropOuts = {{2.5, 0.5}};
  EcgToneSynthesiser synth(settings, std::vector<double>(1200, 0.0), 300);
  const std::vector<float> audio = synth.next(4 * 44100);
  const auto peak = [&](double from, double to) {
    float p = 0;
    for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i)
      p = std::max(p, std::fabs(audio[i]));
    return 20 * std::log10(static_cast<double>(p));
  };
  EXPECT_NEAR(peak(0.1, 0.9), -20, 0.1);
  EXPECT_NEAR(peak(1.499, 1.501), -40, 0.3);
  EXPECT_NEAR(peak(2.1, 2.4), -60, 0.1);
  EXPECT_NEAR(synth.levelDbAt(1.5), -40, 1e-9);
  for (size_t i = static_cast<size_t>(2.5 * 44100) + 1; i < 3 * 44100; ++i)
    ASSERT_EQ(audio[i], 0.0f);
  EXPECT_NEAR(peak(3.1, 3.9), -60, 0.1);
}

}  // namespace
}  // namespace sim
