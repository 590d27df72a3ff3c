#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sim/audio/SonicThermometerTransmitter.h"

namespace sim {
namespace {

using Transmitter = SonicThermometerTransmitter;

struct ToneRun {
  bool on;
  size_t start;
  size_t length;
};

// The on and off stretches of a clean output; off gaps of a few samples inside or at the start of
// a tone (a sine passing through 0) do not count.
std::vector<ToneRun> runsOf(const std::vector<float>& samples) {
  std::vector<ToneRun> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    const bool on = std::abs(samples[i]) > 1e-9f;
    if (runs.empty() || runs.back().on != on)
      runs.push_back(ToneRun{on, i, 0});
    ++runs.back().length;
  }
  std::vector<ToneRun> merged;
  for (const auto& run : runs) {
    if (!run.on && run.length < 3 && (merged.empty() || merged.back().on)) {
      if (merged.empty())
        merged.push_back(ToneRun{true, run.start, 0});
      merged.back().length += run.length;
      continue;
    }
    if (!merged.empty() && merged.back().on == run.on)
      merged.back().length += run.length;
    else
      merged.push_back(run);
  }
  return merged;
}

std::vector<float> playAll(Transmitter& transmitter) {
  std::vector<float> all;
  while (!transmitter.finished()) {
    auto block = transmitter.nextBlock(4410);
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}

double rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float v : samples)
    sum += double{v} * v;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Power of one frequency in the samples (Goertzel), normalised by the length.
double powerAt(const std::vector<float>& samples, double frequency, double rate) {
  const double k = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
  double s1 = 0, s2 = 0;
  for (float v : samples) {
    const double s0 = v + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(samples.size());
}

TEST(SonicThermometerTransmitterTest, TheCrcMatchesTheKnownVectors) {
  const std::string check = "123456789";
  const std::vector<uint8_t> ascii(check.begin(), check.end());
  EXPECT_EQ(Transmitter::crcRegister(ascii), 0x95E3);
  EXPECT_EQ(Transmitter::crcField(ascii), 0xE395);

  SonicThermometerFrame frame{0, 1, 2, 5, 0, 36500, {}};
  const auto data = Transmitter::dataBytes(frame);
  EXPECT_EQ(data, (std::vector<uint8_t>{0x08, 0x04, 0x0A, 0x8E, 0x94}));
  EXPECT_EQ(Transmitter::crcRegister(data), 0xCFAB);
  EXPECT_EQ(Transmitter::crcField(data), 0xABCF);
}

TEST(SonicThermometerTransmitterTest, TheFrameWhitensItsDataAndCarriesTheCrcAsIs) {
  SonicThermometerFrame frame{0, 1, 2, 5, 0, 36500, {}};
  const auto bits = Transmitter::frameBits(frame);
  ASSERT_EQ(bits.size(), 56u);
  auto valueOf = [&](size_t from, size_t to) {
    unsigned v = 0;
    for (size_t p = from; p < to; ++p)
      v = (v << 1) | bits[p];
    return v;
  };
  const uint8_t data[] = {0x08, 0x04, 0x0A, 0x8E, 0x94};
  for (size_t b = 0; b < 5; ++b)
    EXPECT_EQ(valueOf(8 * b, 8 * b + 8), unsigned{data[b]} ^ Transmitter::WHITENING_PATTERN);
  EXPECT_EQ(valueOf(40, 56), 0xABCFu);

  // Field values are cut to their widths; a CRC given in place of the computed one is sent.
  frame.version = 9;  // 0b1001 -> 0b001
  frame.crcField = 0x1234;
  const auto other = Transmitter::frameBits(frame, 0);
  EXPECT_EQ((other[0] << 2) | (other[1] << 1) | other[2], 1);
  unsigned crc = 0;
  for (size_t p = 40; p < 56; ++p)
    crc = (crc << 1) | other[p];
  EXPECT_EQ(crc, 0x1234u);
}

TEST(SonicThermometerTransmitterTest, ItsPulsesLastAsLongAsTheTimingSays) {
  struct Case {
    double timing;
    double rateFactor;
  } cases[] = {{1.0, 1.0}, {0.9, 1.0}, {1.1, 1.0}, {1.0, 1.005}, {1.0, 0.995}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "timing " << c.timing << " rate " << c.rateFactor);
    Transmitter::Settings settings;
    settings.timingFactor = c.timing;
    settings.sampleRateFactor = c.rateFactor;
    settings.carrierHz = 17000;
    Transmitter transmitter(settings);
    SonicThermometerFrame frame{0, 1, 2, 5, 0, 36500, {}};
    transmitter.sendFrame(frame);
    transmitter.sendTone(false, 0.01);
    const auto samples = playAll(transmitter);
    const auto runs = runsOf(samples);
    // Start of frame, then 56 pulses each after a gap, then the last gap and the silence.
    ASSERT_EQ(runs.size(), 2u * 57u);
    const auto bits = Transmitter::frameBits(frame);
    // Durations as the receiver counts them: samples at 44100 Hz.
    const double scale = 44100 * c.timing * c.rateFactor;
    auto expectRun = [&](const ToneRun& run, bool on, double seconds) {
      EXPECT_EQ(run.on, on);
      EXPECT_NEAR(static_cast<double>(run.length), seconds * scale, 1.5);
    };
    expectRun(runs[0], true, 0.020);
    for (size_t b = 0; b < 56; ++b) {
      expectRun(runs[1 + 2 * b], false, 0.005);
      expectRun(runs[2 + 2 * b], true, bits[b] ? 0.009 : 0.003);
    }
    EXPECT_FALSE(runs.back().on);
    EXPECT_GE(static_cast<double>(runs.back().length), 0.015 * scale - 1.5);
    // The tone's frequency as the receiver hears it.
    const ToneRun& sof = runs[0];
    int crossings = 0;
    for (size_t i = sof.start + 1; i < sof.start + sof.length; ++i)
      crossings += samples[i - 1] < 0 && samples[i] >= 0;
    const double heard = crossings * 44100.0 / static_cast<double>(sof.length);
    EXPECT_NEAR(heard, 17000 / c.rateFactor, 17000 * 0.002 + 60);
  }
}

TEST(SonicThermometerTransmitterTest, ABurstRepeatsTheFrameBetweenSilences) {
  Transmitter::Settings settings;
  settings.repeatsPerBurst = 3;
  settings.silenceSeconds = 0.1;
  settings.repeatGapSeconds = 0.04;
  Transmitter transmitter(settings);
  transmitter.sendBurst(SonicThermometerFrame{});
  const auto samples = playAll(transmitter);
  const auto runs = runsOf(samples);
  ASSERT_EQ(runs.size(), 2u * 57u * 3u + 1u);
  EXPECT_FALSE(runs.front().on);
  EXPECT_NEAR(static_cast<double>(runs.front().length), 0.1 * 44100, 1.5);
  // Between repeats: the last pulse's gap and the repeat gap.
  EXPECT_NEAR(static_cast<double>(runs[2 * 57].length), 0.045 * 44100, 1.5);
  // After the last pulse: its gap and the silence.
  EXPECT_GE(static_cast<double>(runs.back().length), 0.105 * 44100 - 1.5);
  // Played out, the tone stays off.
  EXPECT_TRUE(transmitter.finished());
  for (float v : transmitter.nextBlock(100))
    EXPECT_EQ(v, 0.0f);
}

TEST(SonicThermometerTransmitterTest, NoiseHasItsRmsInItsBandAndDoesNotDependOnTheTone) {
  Transmitter::Settings settings;
  settings.amplitude = 0.2;
  settings.noiseRms = Transmitter::noiseRmsForSnr(0.2, 10);
  settings.noiseSeed = 7;
  Transmitter noisy(settings);
  const auto noise = noisy.nextBlock(44100);
  EXPECT_NEAR(rms(noise), 0.2 / std::sqrt(2.0) / std::sqrt(10.0), 0.005);
  // Band-limited to 15-20 kHz.
  EXPECT_GT(powerAt(noise, 17500, 44100), 100 * powerAt(noise, 8000, 44100));
  EXPECT_GT(powerAt(noise, 17500, 44100), 100 * powerAt(noise, 2000, 44100));

  // The same seed gives the same noise, with a tone or without one.
  Transmitter withTone(settings);
  auto clean = settings;
  clean.noiseRms = 0;
  Transmitter toneOnly(clean);
  withTone.sendTone(true, 0.5);
  toneOnly.sendTone(true, 0.5);
  const auto mixed = withTone.nextBlock(44100);
  const auto tone = toneOnly.nextBlock(44100);
  for (size_t i = 0; i < mixed.size(); i += 97)
    ASSERT_NEAR(mixed[i] - tone[i], noise[i], 1e-6);
  Transmitter otherSeed([&] {
    auto s = settings;
    s.noiseSeed = 8;
    return s;
  }());
  EXPECT_NE(otherSeed.nextBlock(10), std::vector<float>(noise.begin(), noise.begin() + 10));
}

}  // namespace
}  // namespace sim
