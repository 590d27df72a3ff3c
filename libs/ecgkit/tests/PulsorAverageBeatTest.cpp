// The average beat of the AF analysis on whole recordings, held to the plain computation: every
// window kept on its own, the running mean and its norm worked out again for every other beat.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "PulsorAnalysisSignals.h"
#include "pulsor-ai/af-algorithm/BeatCorrelation.h"
#include "pulsor-ai/beat-detector/QRSDetect.h"
#include "pulsor-ai/utils/NumericHelpers.h"
#include "recording/core/Rounding.h"

namespace ritmova::testing::pulsoraveragebeat {
namespace {

using namespace ritmova::zq;

Eigen::VectorXd plainWindow(const std::vector<float>& x, int p, int pre, int post) {
  Eigen::VectorXd w(pre + post + 1);
  for (int k = 0; k < w.size(); ++k)
    w(k) = static_cast<double>(x[static_cast<size_t>(p - pre + k)]);
  return w.array() - w.sum() / static_cast<double>(w.size());
}

// The average beat as plainly computed (the recordings here always give enough beats).
AverageBeatResult plainAverageBeat(const std::vector<float>& signal,
                                   const std::vector<int>& beats,
                                   const std::vector<int>& intervals) {
  const int64_t length = static_cast<int64_t>(signal.size());
  std::vector<int> between;
  for (size_t i = 1; i < intervals.size(); ++i)
    if (intervals[i] == intervals[i - 1] + 1)
      between.push_back(intervals[i]);
  float sum = 0.0f;
  for (int k : intervals)
    sum += static_cast<float>(beats[k + 1] - beats[k]);
  const float m = sum / static_cast<float>(intervals.size()) / 300.0f;
  const int pre = static_cast<int>(zq::roundf(m * 156.0f));
  const int post = static_cast<int>(zq::roundf(m * 234.0f));
  auto fits = [&](int p, int64_t end) { return p >= pre && static_cast<int64_t>(p) + post < end; };
  std::vector<Eigen::VectorXd> windows;
  Eigen::VectorXd total = Eigen::VectorXd::Zero(pre + post + 1);
  for (int k : between) {
    if (!fits(beats[k], length))
      continue;
    windows.push_back(plainWindow(signal, beats[k], pre, post));
    total += windows.back();
  }
  const std::set<int> members(between.begin(), between.end());
  for (int j = 0; j < static_cast<int>(beats.size()); ++j) {
    if (members.count(j) != 0 || !fits(beats[j], length - 1))
      continue;
    const Eigen::VectorXd w = plainWindow(signal, beats[j], pre, post);
    const Eigen::VectorXd a = total / static_cast<double>(windows.size());
    const float r = static_cast<float>(w.dot(a) / std::sqrt(w.dot(w)) / std::sqrt(a.dot(a)));
    if (static_cast<double>(r) > 0.85) {
      windows.push_back(w);
      total += w;
    }
  }
  const int c = static_cast<int>(windows.size());
  const int c1 = static_cast<int>(zq::roundf(m * 18.0f));
  const int c2 = static_cast<int>(zq::roundf(m * 27.0f));
  const int rank = std::min(static_cast<int>(zq::round(c * 0.5)), c - 1);
  AverageBeatResult result;
  std::vector<double> column(static_cast<size_t>(c));
  for (int s = c1 - 1; s <= pre + post - c2; ++s) {
    for (int k = 0; k < c; ++k)
      column[static_cast<size_t>(k)] = windows[static_cast<size_t>(k)](s);
    std::nth_element(column.begin(), column.begin() + rank, column.end(),
                     [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
    result.median_beat.push_back(static_cast<float>(column[static_cast<size_t>(rank)]));
    result.mean_beat.push_back(static_cast<float>(total(s) / static_cast<double>(c)));
  }
  result.r_index = pre - c1;
  return result;
}

std::vector<uint32_t> bits(const std::vector<float>& v) {
  std::vector<uint32_t> out(v.size());
  std::memcpy(out.data(), v.data(), v.size() * sizeof(float));
  return out;
}

TEST(PulsorAverageBeatOfRecordings, AsThePlainComputation) {
  // Every interval, or every interval but each n-th (so that many beats are not between two good
  // intervals and join the mean one by one, or do not).
  struct Case {
    sim::ecg::Rhythm rhythm;
    double bpm;
    double seconds;
    int dropEvery;  // 0: none dropped
    bool gap;       // a missing sample (NaN) in one beat's window, after the beats are found
  };
  for (const Case& c :
       std::vector<Case>{{sim::ecg::Rhythm::Sinus, 70.0, 30.0, 0, false},
                         {sim::ecg::Rhythm::Sinus, 70.0, 30.0, 3, false},
                         {sim::ecg::Rhythm::AtrialFibrillation, 90.0, 30.0, 0, false},
                         {sim::ecg::Rhythm::AtrialFibrillation, 90.0, 30.0, 5, true},
                         {sim::ecg::Rhythm::AtrialFibrillation, 170.0, 60.0, 4, false}}) {
    sim::ecg::SyntheticEcgSpec spec;
    spec.seed = 71 + static_cast<uint64_t>(c.dropEvery);
    spec.rhythm = c.rhythm;
    spec.heartRateBpm = c.bpm;
    spec.durationSeconds = c.seconds;
    spec.noise = sim::ecg::NoiseSpec::forLevel(sim::ecg::NoiseLevel::Light, 50);
    std::vector<float> signal = analysis::enhancedMillivolts(sim::ecg::synthesizeEcg(spec));
    std::vector<int> beats;
    qrsDetect(signal, &beats, nullptr);
    ASSERT_GE(beats.size(), 20u);
    if (c.gap)
      signal[static_cast<size_t>(beats[7] + 3)] = std::numeric_limits<float>::quiet_NaN();
    std::vector<int> intervals;
    for (int k = 0; k + 1 < static_cast<int>(beats.size()); ++k)
      if (c.dropEvery == 0 || k % c.dropEvery != 0)
        intervals.push_back(k);
    const AverageBeatResult expected = plainAverageBeat(signal, beats, intervals);
    const AverageBeatResult result = averageBeatAF(signal, beats, intervals, nullptr);
    ASSERT_FALSE(result.too_few_beats) << c.bpm << " " << c.dropEvery;
    // Bit for bit (NaN included).
    EXPECT_EQ(bits(result.mean_beat), bits(expected.mean_beat)) << c.bpm << " " << c.dropEvery;
    EXPECT_EQ(bits(result.median_beat), bits(expected.median_beat)) << c.bpm << " " << c.dropEvery;
    EXPECT_EQ(result.r_index, expected.r_index) << c.bpm << " " << c.dropEvery;
  }
}

TEST(PulsorAverageBeatOfRecordings, SignedZerosAsThePlainComputation) {
  // A silent recording of +0 and -0 samples, beats one second apart, every other one a sample
  // later: each sample of the windows gathers zeros of both signs, and which one the order
  // statistic takes is the plain computation's.
  std::vector<float> signal(40 * 300 + 600);
  for (size_t i = 0; i < signal.size(); ++i)
    signal[i] = i % 2 == 0 ? 0.0f : -0.0f;
  std::vector<int> beats, intervals;
  for (int k = 0; k < 40; ++k) {
    beats.push_back(300 + 300 * k + k % 2);
    if (k + 1 < 40)
      intervals.push_back(k);
  }
  const AverageBeatResult expected = plainAverageBeat(signal, beats, intervals);
  const AverageBeatResult result = averageBeatAF(signal, beats, intervals, nullptr);
  ASSERT_FALSE(result.too_few_beats);
  EXPECT_EQ(bits(result.median_beat), bits(expected.median_beat));
  EXPECT_EQ(bits(result.mean_beat), bits(expected.mean_beat));
}

}  // namespace
}  // namespace ritmova::testing::pulsoraveragebeat
