// The two AF rhythm detectors: their exits for short series, the cleaning of the intervals, the
// rate thresholds of both tunings, the statistics and the explanation they write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pulsor-ai/af-algorithm/AFDetect.h"
#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "sim/ecg/SeededRandom.h"

namespace ritmova::testing::pulsorafdetect {
namespace {

using namespace ritmova::zq;

// Positions 0, d0, d0 + d1, ... and the interval indices 0 ... n - 1.
struct Series {
  std::vector<int> positions;
  std::vector<int> intervals;
};

Series series(const std::vector<int>& samples) {
  Series s;
  s.positions.push_back(0);
  for (size_t i = 0; i < samples.size(); ++i) {
    s.positions.push_back(s.positions.back() + samples[i]);
    s.intervals.push_back(static_cast<int>(i));
  }
  return s;
}

using Detector = void (*)(std::vector<int>,
                          const std::vector<int>&,
                          const std::vector<int>&,
                          float,
                          float,
                          float,
                          pulsor_ai::DetectAFResult*);

pulsor_ai::DetectAFResult run(const Series& s,
                              float meanRR,
                              Detector detector = detectAF,
                              float sensitivity = 1.0f,
                              const std::vector<int>& extra = {}) {
  pulsor_ai::DetectAFResult result;
  detector(s.intervals, s.positions, extra, meanRR, 300.0f, sensitivity, &result);
  return result;
}

std::vector<std::string> reasons(const pulsor_ai::DetectAFResult& r) {
  std::vector<std::string> out;
  for (const auto& reason : r.explanation().reasons())
    out.push_back(reason.statement());
  return out;
}

std::vector<float> misc(const pulsor_ai::DetectAFResult& r) {
  return {r.debug().misc_params().begin(), r.debug().misc_params().end()};
}

TEST(PulsorDetectAF, NoUsableIntervals) {
  // No intervals, or only intervals of 2 s or more.
  for (const Series& s : {series({}), series({600, 600, 700})}) {
    const auto r = run(s, 1.0f);
    EXPECT_FALSE(r.good_data());
    EXPECT_FALSE(r.af_detected());
    EXPECT_EQ(r.explanation().statement(), "No AF (detectAF)");
    EXPECT_THAT(reasons(r), ::testing::ElementsAre("Beats detected 0"));
    EXPECT_EQ(r.debug().dtb_size(), 0);
    EXPECT_EQ(r.debug().beat_af_processed_size(), static_cast<int>(s.intervals.size()));
    const auto m = misc(r);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_TRUE(std::isnan(m[1]));
    EXPECT_TRUE(std::isnan(m[2]));
    EXPECT_NEAR(m[3], 0.12, 1e-4);  // 60 beats per minute
    EXPECT_NEAR(m[4], 0.076, 1e-6);
    EXPECT_EQ(m[5], 0.0f);
    EXPECT_EQ(r.rr_variability_param(), 0.0f);
  }
  // The second detector writes only the statement and the reason.
  const auto afib = run(series({}), 1.0f, detectAF_afib);
  EXPECT_EQ(afib.explanation().statement(), "No AF (detectAF_afib)");
  EXPECT_THAT(reasons(afib), ::testing::ElementsAre("Beats detected 0"));
  EXPECT_EQ(afib.debug().misc_params_size(), 0);
}

TEST(PulsorDetectAF, SeriesLengthSelectsTheTest) {
  struct Case {
    int intervals;
    std::string first;
    bool goodData;
  };
  for (const Case& c : std::vector<Case>{{4, "Beats detected 4 < 5", false},
                                         {5, "Beats detected 5 < 35", true},
                                         {34, "Beats detected 34 < 35", true},
                                         {35, "Beats detected 35 >= 35", true}}) {
    const auto r = run(series(std::vector<int>(static_cast<size_t>(c.intervals), 240)), 0.8f);
    ASSERT_GE(r.explanation().reasons_size(), 1);
    EXPECT_EQ(r.explanation().reasons(0).statement(), c.first);
    EXPECT_EQ(r.good_data(), c.goodData);
    EXPECT_EQ(r.debug().dtb_size(), c.intervals);
    EXPECT_FALSE(r.af_detected());
  }
  // The short exit: the bounds for n = N - 2 (here 2: 0 -/+ 2.8 x 0.18257).
  const auto shortExit = misc(run(series({240, 240, 240, 240}), 0.8f));
  EXPECT_NEAR(shortExit[1], -0.5112, 1e-3);
  EXPECT_NEAR(shortExit[2], 0.5112, 1e-3);
  // A regular series: no AF, every statistic 0 and the turning-point count below the band.
  const auto regular = run(series(std::vector<int>(10, 240)), 0.8f);
  EXPECT_THAT(
      reasons(regular),
      ::testing::ElementsAre("Beats detected 10 < 35", "af1 0.000 < 0.103", "af2 0.000 < 0.103",
                             "af3 0.000 < 0.093", "Turning point count  0 <= 1.1"));
  EXPECT_EQ(regular.explanation().statement(), "No AF (detectAF)");
}

std::vector<float> dtb(const pulsor_ai::DetectAFResult& r) {
  return {r.debug().dtb().begin(), r.debug().dtb().end()};
}

TEST(PulsorDetectAF, CleaningOfTheIntervals) {
  const float v240 = 240.0f / 300.0f, v230 = 230.0f / 300.0f;
  // Twelve intervals: the two smallest and two largest sorted entries are looked at; a value
  // that occurs once goes, one that occurs twice stays.
  const auto once = run(series({240, 240, 230, 240, 240, 240, 250, 240, 240, 240, 240, 240}), 0.8f);
  EXPECT_EQ(dtb(once), std::vector<float>(10, v240));
  const auto twice =
      run(series({230, 240, 240, 240, 230, 240, 250, 240, 240, 240, 240, 240}), 0.8f);
  std::vector<float> expected = {v230, v240, v240, v240, v230, v240, v240, v240, v240, v240, v240};
  EXPECT_EQ(dtb(twice), expected);

  // Longer than twice the mean goes before the trimming; exactly twice the mean stays.
  std::vector<int> exact(10, 120);
  exact.insert(exact.end(), {300, 300});
  EXPECT_EQ(run(series(exact), 0.5f).debug().dtb_size(), 12);
  std::vector<int> beyond(10, 120);
  beyond.insert(beyond.end(), {301, 301});
  EXPECT_EQ(dtb(run(series(beyond), 0.5f)), std::vector<float>(10, 120.0f / 300.0f));
}

// The rare-extreme trim counted and erased over the whole series for each look, as it reads: the
// reference for the detector's cleaned series.
std::vector<float> trimmedByEveryLook(std::vector<float> series) {
  std::vector<float> sorted = series;
  std::sort(sorted.begin(), sorted.end());
  const int s = static_cast<int>(sorted.size());
  const int c = static_cast<int>(std::round(s * 0.08));
  const float tolerance = 1.0f / 3000.0f;
  auto removeRare = [&](float value) {
    auto near = [&](float v) { return std::fabs(v - value) < tolerance; };
    if (std::count_if(series.begin(), series.end(), near) <= c)
      series.erase(std::remove_if(series.begin(), series.end(), near), series.end());
  };
  for (int i = 0; i <= c && i < s; ++i) {
    removeRare(sorted[i]);
    removeRare(sorted[s - 1 - i]);
  }
  return series;
}

TEST(PulsorDetectAF, RareExtremesTrimmedAsByEveryLook) {
  // Intervals of 90 to 180 samples (none beyond twice the mean) drawn from a few values, so that
  // the extremes occur about c times: once, c times, c + 1 times, in runs shared by several looks.
  struct Case {
    int intervals;
    int distinct;
    uint64_t seed;
  };
  for (const Case& c : std::vector<Case>{{5, 2, 1},
                                         {12, 3, 2},
                                         {13, 4, 3},
                                         {37, 3, 4},
                                         {37, 12, 5},
                                         {100, 6, 6},
                                         {250, 20, 7},
                                         {250, 91, 8},
                                         {863, 10, 9},
                                         {863, 60, 10}}) {
    sim::ecg::SeededRandom random(c.seed, 3);
    std::vector<int> pool;
    for (int k = 0; k < c.distinct; ++k)
      pool.push_back(90 + static_cast<int>(random.uniform(0.0, 91.0)));
    std::vector<int> samples;
    for (int k = 0; k < c.intervals; ++k) {
      // The first and last values of the pool drawn more rarely.
      const double u = random.uniform();
      const size_t at = static_cast<size_t>(u * u * static_cast<double>(pool.size()));
      samples.push_back(pool[random.chance(0.5) ? at : pool.size() - 1 - at]);
    }
    std::vector<float> seconds;
    for (int v : samples)
      seconds.push_back(static_cast<float>(v) / 300.0f);
    EXPECT_EQ(dtb(run(series(samples), 0.45f)), trimmedByEveryLook(seconds))
        << c.intervals << " intervals of " << c.distinct << " values";
  }
  // Extremes occurring exactly c and c + 1 times (c = 2 of 25).
  for (int rare : {1, 2, 3}) {
    std::vector<int> samples(static_cast<size_t>(25 - 2 * rare), 120);
    samples.insert(samples.begin() + 3, static_cast<size_t>(rare), 100);
    samples.insert(samples.end() - 2, static_cast<size_t>(rare), 150);
    std::vector<float> seconds;
    for (int v : samples)
      seconds.push_back(static_cast<float>(v) / 300.0f);
    const auto cleaned = dtb(run(series(samples), 0.4f));
    EXPECT_EQ(cleaned, trimmedByEveryLook(seconds)) << rare;
    EXPECT_EQ(cleaned.size(), rare <= 2 ? 25u - 2u * static_cast<size_t>(rare) : 25u) << rare;
  }
}

// Mean intervals at a rate boundary (60 / b in single precision, as the detectors compute it;
// no float b need give a rate of exactly 95 or 50): the shortest b whose rate is at most bpm, and
// the longest b whose rate is at least bpm.
float shortestAtMost(float bpm) {
  float b = 60.0f / bpm;
  for (int i = 0; i < 64 && 60.0f / b > bpm; ++i)
    b = std::nextafter(b, 10.0f);
  for (int i = 0; i < 64 && 60.0f / std::nextafter(b, 0.0f) <= bpm; ++i)
    b = std::nextafter(b, 0.0f);
  return b;
}

float longestAtLeast(float bpm) {
  float b = 60.0f / bpm;
  for (int i = 0; i < 64 && 60.0f / b < bpm; ++i)
    b = std::nextafter(b, 0.0f);
  for (int i = 0; i < 64 && 60.0f / std::nextafter(b, 10.0f) >= bpm; ++i)
    b = std::nextafter(b, 10.0f);
  return b;
}

TEST(PulsorDetectAF, RateThresholdsOfBothTunings) {
  const float b60 = 1.0f, b95 = shortestAtMost(95.0f), b50 = longestAtLeast(50.0f),
              b100 = shortestAtMost(100.0f);
  ASSERT_EQ(60.0f / b60, 60.0f);
  ASSERT_LE(60.0f / b95, 95.0f);
  ASSERT_GE(60.0f / b50, 50.0f);
  ASSERT_LE(60.0f / b100, 100.0f);
  const float above95 = std::nextafter(b95, 0.0f), above100 = std::nextafter(b100, 0.0f);
  ASSERT_GT(60.0f / above95, 95.0f);
  ASSERT_GT(60.0f / above100, 100.0f);
  ASSERT_LT(60.0f / std::nextafter(b50, 10.0f), 50.0f);
  auto linearT12 = [](float b) { return static_cast<float>((-2.4 / b) / 35.0 + 0.1886); };
  auto linearT4 = [](float b) { return static_cast<float>(((-1.2 / b) / 50.0 + 0.08) + 0.02); };
  struct Case {
    float b;
    Detector detector;
    float t12, t4;
  };
  const std::vector<Case> cases = {
      {b60, detectAF, linearT12(b60), linearT4(b60)},
      {b95, detectAF, linearT12(b95), linearT4(b95)},
      {above95, detectAF, 0.08f, linearT4(above95)},
      {above95, detectAF_afib, static_cast<float>(above95 * 0.08 * 95.0 / 60.0), linearT4(above95)},
      {b50, detectAF, 0.12f, linearT4(b50)},
      {std::nextafter(b50, 10.0f), detectAF, 0.12f, 0.08f},
      {b100, detectAF, 0.08f, linearT4(b100)},
      {above100, detectAF, 0.08f, 0.06f},
      {above100, detectAF_afib, static_cast<float>(above100 * 0.08 * 95.0 / 60.0),
       static_cast<float>(above100 * 0.06 * 100.0 / 60.0)},
      {b60, detectAF_afib, linearT12(b60), linearT4(b60)},
  };
  for (const Case& c : cases) {
    // The thresholds are written with the working values of a regular series.
    const auto m = misc(run(series(std::vector<int>(10, 240)), c.b, c.detector));
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[3], c.t12) << 60.0f / c.b;
    EXPECT_EQ(m[4], c.t4) << 60.0f / c.b;
  }
  EXPECT_NEAR(linearT12(b60), 0.12, 1e-4);
  EXPECT_NEAR(linearT12(b95), 0.08, 1e-4);
  EXPECT_NEAR(linearT4(b50), 0.08, 1e-6);
  EXPECT_NEAR(linearT4(b100), 0.06, 1e-6);
  // A mean interval of 0 makes both thresholds NaN.
  const auto zero = misc(run(series(std::vector<int>(10, 240)), 0.0f));
  EXPECT_TRUE(std::isnan(zero[3]));
  EXPECT_TRUE(std::isnan(zero[4]));
}

TEST(PulsorDetectAF, Af4IsTheSmallestLagSumOverNMinus7) {
  // Extremes that occur more than once survive the trimming.
  const std::vector<int> samples = {240, 250, 240, 250, 245, 240, 250, 245, 247};
  const auto r = run(series(samples), 0.8f);
  const std::vector<float> x = dtb(r);
  ASSERT_EQ(x.size(), 9u);
  float smallest = 1e9f;
  for (int lag = 1; lag <= 8; ++lag) {
    float mean = 0.0f;
    for (int k = 0; k < 8; ++k)
      mean += x[k];
    smallest = std::min(smallest, std::fabs(x[8] - x[8 - lag]) / (mean / 8.0f));
  }
  EXPECT_FLOAT_EQ(r.debug().af4(), smallest / 2.0f);
  EXPECT_EQ(misc(r)[5], r.debug().af4());
  // Below 9 intervals af4 is 0.
  EXPECT_EQ(run(series({240, 250, 230, 260, 220, 270, 240, 250}), 0.8f).debug().af4(), 0.0f);
}

TEST(PulsorDetectAF, IrregularLongSeriesIsAF) {
  sim::ecg::SeededRandom random(4402, 1);
  std::vector<int> samples;
  for (int i = 0; i < 48; ++i)
    samples.push_back(static_cast<int>(random.uniform(120.0, 360.0)));
  const Series s = series(samples);
  const auto first = run(s, 0.8f);
  ASSERT_TRUE(first.good_data());
  EXPECT_TRUE(first.af_detected());
  EXPECT_EQ(first.explanation().statement(), "AF detected (detectAF)");
  const auto text = reasons(first);
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0], "Beats detected 38 >= 35");  // 48 less the 10 rare extremes
  EXPECT_THAT(text[1], ::testing::StartsWith("af_thesis "));
  EXPECT_THAT(text[1], ::testing::HasSubstr(" > 0.070"));
  EXPECT_THAT(text[2], ::testing::MatchesRegex("turning_point_count is [0-9]+\\.  [0-9.]+ < "
                                               "[0-9]+ < [0-9.]+"));
  EXPECT_EQ(first.rr_variability_param(), first.debug().af4());
  EXPECT_GT(first.debug().turning_count_portion(), 0.0f);

  const auto second = run(s, 0.8f, detectAF_afib);
  EXPECT_TRUE(second.af_detected());
  EXPECT_EQ(second.explanation().statement(), "AF detected (detectAF_afib)");
  EXPECT_EQ(second.debug().af4(), 0.0f);  // not written by the second detector
  EXPECT_EQ(second.debug().turning_count_portion(), 0.0f);
  EXPECT_EQ(second.rr_variability_param(), misc(second)[5]);

  // A lower sensitivity raises the thresholds: af_thesis against twice T4.
  const auto strict = run(s, 0.8f, detectAF, 0.5f);
  EXPECT_THAT(reasons(strict)[1], ::testing::HasSubstr(" > 0.140"));
}

TEST(PulsorDetectAF, ExtraBeats) {
  const Series s = series({240, 240, 240, 240, 240, 240, 240});
  const auto plain = run(s, 0.8f);
  // At the first or the last position: nothing changes.
  for (int edge : {0, 7}) {
    const auto r = run(s, 0.8f, detectAF, 1.0f, {edge});
    EXPECT_EQ(dtb(r), dtb(plain));
    EXPECT_EQ(r.debug().beat_af_processed_size(), 7);
  }
  // Inside: the interval before it is dropped and the beat moves to its neighbours' midpoint.
  Series moved = s;
  moved.positions[3] += 60;
  const auto r = run(moved, 0.8f, detectAF, 1.0f, {3});
  EXPECT_THAT(
      std::vector<int>(r.debug().beat_af_processed().begin(), r.debug().beat_af_processed().end()),
      ::testing::ElementsAre(0, 1, 3, 4, 5, 6));
  EXPECT_EQ(dtb(r), std::vector<float>(6, 0.8f));
}

}  // namespace
}  // namespace ritmova::testing::pulsorafdetect
