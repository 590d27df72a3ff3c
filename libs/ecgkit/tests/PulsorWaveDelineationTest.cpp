// Wave delineation of a representative beat: the QRS onset and offset, the P-wave candidates with
// their limits (peak position, heart rate, choice of the inverted wave) and the T-wave search
// window for each mean interval.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/af-algorithm/WaveDelineation.h"

namespace ritmova::testing::pulsordelineation {
namespace {

using namespace ritmova::zq;
using namespace ritmova::testing::analysis;

// A P wave of the given height centred on peak, over a gentle slope so that no stretch is flat.
std::vector<float> pWave(int length, int peak, double height) {
  std::vector<float> x(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i)
    x[i] = 0.0005f * static_cast<float>(i % 7);
  addBump(x, peak, height, 6.0);
  return x;
}

TEST(PulsorPWave, APeakBeforeSample27IsNotMeasured) {
  const auto at26 = pWave(200, 26, 0.1);
  const PWaveCandidate early = pwaveDetect_upDown(60, true, 1.0f, {26}, at26);
  EXPECT_EQ(early.peak, 26);
  EXPECT_EQ(early.probability, -1.0f);
  EXPECT_EQ(early.amplitude, 0.0f);
  const auto at27 = pWave(200, 27, 0.1);
  const PWaveCandidate measured = pwaveDetect_upDown(60, true, 1.0f, {27}, at27);
  EXPECT_EQ(measured.peak, 27);
  EXPECT_GT(measured.probability, 0.5f);
  EXPECT_NEAR(measured.amplitude, 0.1, 0.01);
}

TEST(PulsorPWave, NotJudgedAbove120BeatsPerMinute) {
  const auto x = pWave(200, 40, 0.1);
  const PWaveCandidate at120 = pwaveDetect_upDown(60, true, 0.5f, {40}, x);
  const PWaveCandidate above = pwaveDetect_upDown(60, true, 0.49f, {40}, x);
  EXPECT_GT(at120.probability, 0.5f);
  EXPECT_EQ(above.probability, -1.0f);
  EXPECT_EQ(above.amplitude, at120.amplitude);
  EXPECT_EQ(above.peak, 40);
}

TEST(PulsorPWave, TheInvertedCandidateOnlyWhenAskedFor) {
  // An inverted P wave before a QRS onset at 80 (R at 100).
  std::vector<float> x = pWave(250, 50, -0.12);
  addBump(x, 100, 1.0, 3.0);
  PWaveDetectDebug debug;
  const PWaveDetectResult upright = pwaveDetect(80, 100, x, 1.0f, false, &debug);
  EXPECT_GT(debug.down_probability, debug.up_probability);
  EXPECT_EQ(upright.probability, debug.up_probability);
  const PWaveDetectResult chosen = pwaveDetect(80, 100, x, 1.0f, true, &debug);
  EXPECT_EQ(chosen.probability, debug.down_probability);
  EXPECT_EQ(debug.down_peak, 50);
  // The onset lies before the wave's peak.
  EXPECT_LT(chosen.onset, 50);
  EXPECT_GT(chosen.onset, 20);
}

TEST(PulsorPWave, ACandidateTooLateForTheTemplateIsNotMeasured) {
  // The template's window would run past the beat's end: nothing is read outside it.
  std::vector<float> x = pWave(120, 110, 0.1);
  const PWaveDetectResult late = pwaveDetect(119, 110, x, 1.0f, false, nullptr);
  EXPECT_EQ(late.probability, -1.0f);
  EXPECT_EQ(late.amplitude, 0.0f);
}

TEST(PulsorTWave, SearchWindowByMeanInterval) {
  // On a zero beat every area is 0 and the result is the window's start.
  struct Case {
    float meanRR;
    int length;
    int start;  // relative to r = 50
    int areas;
  };
  const float below088 = 0.88f;  // the float nearest 0.88 lies below it
  const float above088 = std::nextafter(0.88f, 1.0f);
  for (Case c : {Case{0.7f, 300, 71, 62}, Case{1.0f, 300, 75, 101}, Case{below088, 300, 80, 91},
                 Case{above088, 300, 75, 94}, Case{1.0f, 200, 75, 75}}) {
    TWaveOffsetDebug debug;
    const std::vector<float> x(static_cast<size_t>(c.length), 0.0f);
    EXPECT_EQ(twaveOffset(50, x, c.meanRR, &debug), 50 + c.start) << c.meanRR;
    EXPECT_EQ(debug.area.size(), static_cast<size_t>(c.areas)) << c.meanRR;
  }
  // An empty window, or no mean interval to form one: length - 2.
  EXPECT_EQ(twaveOffset(50, std::vector<float>(100, 0.0f), 1.0f, nullptr), 98);
  EXPECT_EQ(twaveOffset(50, std::vector<float>(300, 0.0f), std::nanf(""), nullptr), 298);
  EXPECT_EQ(twaveOffset(50, std::vector<float>(300, 0.0f), std::numeric_limits<float>::infinity(),
                        nullptr),
            125);
}

TEST(PulsorTWave, FindsTheEndOfAUprightTWave) {
  std::vector<float> x(347, 0.0f);
  addBeat(x, 139);  // T wave centred 90 samples after R, 14 samples wide
  const int end = twaveOffset(139, x, 1.0f, nullptr);
  EXPECT_GT(end, 139 + 90);
  EXPECT_LT(end, 139 + 90 + 50);
}

TEST(PulsorQrsBounds, OnsetAndOffsetOfACleanBeat) {
  std::vector<float> x(347, 0.0f);
  addBeat(x, 139);
  for (auto bounds : {onsetOffset(x, 139), onsetOffset_noise(x, 139)}) {
    EXPECT_GE(bounds.onset, 139 - 20);
    EXPECT_LE(bounds.onset, 139 - 4);
    EXPECT_GE(bounds.offset, 139 + 4);
    EXPECT_LE(bounds.offset, 139 + 30);
  }
  EXPECT_EQ(onsetOffset_noise(x, 139).flat_offset, 0);
}

TEST(PulsorQrsBounds, NoIsoelectricPairAndNoFlatRun) {
  // A steep ramp: nothing flat, so the offset stays three past the last sample.
  std::vector<float> x(100);
  for (int i = 0; i < 100; ++i)
    x[i] = 0.1f * static_cast<float>(i);
  EXPECT_EQ(onsetOffset(x, 50).offset, 102);
}

}  // namespace
}  // namespace ritmova::testing::pulsordelineation
