#include "pulsor-ai/beat-detector/QRSCorrelation.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>

#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumericHelpers.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace qrs_correlation_detail {

constexpr int kMargin = 36;
constexpr int kWindowHalf = 31;
constexpr int kWindowLength = 2 * kWindowHalf + 1;  // 63
constexpr int kBlockLength = 31;
constexpr int kTemplateStart = 15;
constexpr int kLags = 32;
constexpr int kLagOffset = 15;
constexpr double kAmplitudeLimit = 0.4000001059604645;
constexpr int kSnapReach = 3;
constexpr int kMinimumSpacing = 30;

// A 31-sample block with its mean removed, its norm and its range (largest minus smallest).
struct Block {
  Eigen::Matrix<double, kBlockLength, 1> centred;
  double norm = 0.0;
  double range = 0.0;
};

Block makeBlock(const Eigen::Matrix<double, kWindowLength, 1>& window, int start) {
  Block block;
  const auto values = window.segment<kBlockLength>(start);
  block.centred = values.array() - values.sum() / kBlockLength;
  block.norm = std::sqrt(block.centred.dot(block.centred));
  block.range = values.maxCoeff() - values.minCoeff();
  return block;
}

// The Pearson correlation of two centred blocks; a block without variance correlates with
// nothing (0).
double blockCorrelation(double dot, const Block& a, const Block& b) {
  if (a.range == 0.0 || b.range == 0.0 || a.norm == 0.0 || b.norm == 0.0)
    return 0.0;
  return dot / (a.norm * b.norm);
}

}  // namespace qrs_correlation_detail

void qrsCorrelation(const std::vector<int>& candidates,
                    const std::vector<float>& signal,
                    float threshold,
                    QRSCorrelationResult* result,
                    QRSCorrelationDebug* debug) {
  using namespace qrs_correlation_detail;
  ZQ_CHECK(result != nullptr);
  const int length = static_cast<int>(signal.size());

  // 1. Margins.
  std::vector<int> r;
  for (int q : candidates)
    if (q >= kMargin && static_cast<int64_t>(q) + kMargin <= length)
      r.push_back(q);
  const int count = static_cast<int>(r.size());
  result->half_width = static_cast<int32_t>(zq::round(31.0)) + 1;

  // 2. Windows, templates and every shifted block.
  std::vector<Eigen::Matrix<double, kWindowLength, 1>> windows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < kWindowLength; ++j)
      windows[i](j) = static_cast<double>(signal[r[i] - kWindowHalf + j]);
  std::vector<Block> templates(static_cast<size_t>(count));
  Eigen::MatrixXd templateMatrix(kBlockLength, count);
  for (int i = 0; i < count; ++i) {
    templates[i] = makeBlock(windows[i], kTemplateStart);
    templateMatrix.col(i) = templates[i].centred;
  }

  // 3. Pair measures for every pair i > k (beat i the template, beat k shifted).
  Eigen::MatrixXf C = Eigen::MatrixXf::Zero(count, count);
  Eigen::MatrixXf D = Eigen::MatrixXf::Zero(count, count);
  Eigen::MatrixXf A = Eigen::MatrixXf::Zero(count, count);
  std::vector<Block> shifted(kLags);
  Eigen::Matrix<double, kBlockLength, kLags> shiftedMatrix;
  for (int k = 0; k + 1 < count; ++k) {
    for (int lag = 0; lag < kLags; ++lag) {
      shifted[lag] = makeBlock(windows[k], lag);
      shiftedMatrix.col(lag) = shifted[lag].centred;
    }
    const int later = count - k - 1;
    const Eigen::MatrixXd dots = templateMatrix.rightCols(later).transpose() * shiftedMatrix;
    for (int row = 0; row < later; ++row) {
      const int i = k + 1 + row;
      int best = 0;
      double bestCorrelation = blockCorrelation(dots(row, 0), templates[i], shifted[0]);
      for (int lag = 1; lag < kLags; ++lag) {
        const double c = blockCorrelation(dots(row, lag), templates[i], shifted[lag]);
        if (c > bestCorrelation) {
          bestCorrelation = c;
          best = lag;
        }
      }
      const double rangeT = templates[i].range;
      const double rangeS = shifted[best].range;
      C(i, k) = static_cast<float>(bestCorrelation);
      D(i, k) = static_cast<float>(best - kLagOffset);
      A(i, k) = static_cast<float>(2.0 * std::fabs((rangeT - rangeS) / (rangeT + rangeS)));
    }
  }

  // 4. Diagonal and the upper triangle.
  for (int m = 0; m < count; ++m) {
    C(m, m) = 1.0f;
    D(m, m) = 0.0f;
    A(m, m) = 0.0f;
    for (int n = m + 1; n < count; ++n) {
      C(m, n) = C(n, m);
      D(m, n) = -D(n, m);
      A(m, n) = A(n, m);
    }
  }

  // 5. Thresholds.
  for (int k = 0; k < count; ++k) {
    for (int i = 0; i < count; ++i) {
      if (C(i, k) < threshold) {
        A(i, k) = 1.0f;
        C(i, k) = 0.0f;
        D(i, k) = 0.0f;
      } else if (static_cast<double>(A(i, k)) > kAmplitudeLimit) {
        C(i, k) = 0.0f;
        D(i, k) = 0.0f;
      }
    }
  }

  // 6. Debug record.
  if (debug != nullptr) {
    debug->beat_windows.assign(static_cast<size_t>(count) * kWindowLength, 0.0f);
    for (int j = 0; j < kWindowLength; ++j)
      for (int i = 0; i < count; ++i)
        debug->beat_windows[static_cast<size_t>(j) * count + i] = static_cast<float>(windows[i](j));
    debug->correlation.assign(C.data(), C.data() + C.size());
    debug->amplitude_mismatch.assign(A.data(), A.data() + A.size());
    debug->lag.assign(D.data(), D.data() + D.size());
  }

  // 7. The longest chain of neighbouring correlated beats.
  int bestStart = 0, bestLength = 0;
  bool inRun = false;
  int runStart = 0, runLength = 0;
  for (int m = 0; m + 1 < count; ++m) {
    if (C(m + 1, m) != 0.0f) {
      if (!inRun) {
        runStart = m == 0 ? 0 : m - 1;
        runLength = 0;
        inRun = true;
      }
      if (runLength + 1 > bestLength) {
        bestLength = runLength + 1;
        bestStart = runStart;
      }
      ++runLength;
    } else {
      inRun = false;
    }
  }
  std::vector<int> core;
  for (int i = bestStart; i <= bestStart + bestLength && i < count; ++i)
    core.push_back(i);
  if (bestStart + bestLength + 1 < count)
    core.push_back(bestStart + bestLength + 1);

  // 8. A short chain: the beats that correlate with the most typical beat.
  if (core.size() <= 5 && count > 0) {
    auto rowSum = [&C, count](int i) {
      float sum = 0.0f;
      for (int k = 0; k < count; ++k)
        sum += C(i, k);
      return sum;
    };
    int typical = 0;
    float typicalSum = rowSum(0);
    for (int i = 1; i < count; ++i) {
      const float sum = rowSum(i);
      if (sum > typicalSum) {
        typicalSum = sum;
        typical = i;
      }
    }
    core.clear();
    for (int i = 0; i < count; ++i)
      if (C(i, typical) > threshold)
        core.push_back(i);
  }

  // 9. The correlated beats.
  std::vector<int> correlated;
  for (int i = 0; i < count; ++i) {
    int matches = 0;
    for (int o : core)
      if (C(i, o) > threshold)
        ++matches;
    if (matches > 2)
      correlated.push_back(i);
  }
  if (debug != nullptr)
    debug->correlated_beats.insert(debug->correlated_beats.end(), correlated.begin(),
                                   correlated.end());
  if (correlated.empty())
    return;

  // 11. The reference beat: the one the fewest others are misaligned or uncorrelated with.
  std::vector<float> misaligned(static_cast<size_t>(count), 1000000.0f);
  for (int i : correlated) {
    int n = 0;
    for (int u : correlated) {
      const bool lagged = !floatsEqual(D(i, u), 0.0f);
      if (lagged || floatsEqual(C(i, u), 0.0f))
        ++n;
    }
    misaligned[i] = static_cast<float>(n);
  }
  int smallest = static_cast<int>(misaligned[0]);
  for (float t : misaligned)
    smallest = std::min(smallest, static_cast<int>(t));
  int reference = 0;
  while (static_cast<int>(misaligned[reference]) != smallest)
    ++reference;

  // 12. Alignment on the reference, then the largest squared sample within three samples.
  for (int i : correlated) {
    const int p = static_cast<int>(static_cast<float>(r[i]) + D(reference, i));
    float best = signal[p - kSnapReach] * signal[p - kSnapReach];
    int offset = 0;
    for (int o = 1; o <= 2 * kSnapReach; ++o) {
      const float squared = signal[p - kSnapReach + o] * signal[p - kSnapReach + o];
      if (squared > best) {
        best = squared;
        offset = o;
      }
    }
    r[i] = p - kSnapReach + offset;
  }

  // 13 and 14. Spacing and margins, then the positions.
  int lastAccepted = -100;
  for (int i : correlated) {
    if (r[i] > 31 && r[i] < length - 32 && r[i] >= lastAccepted + kMinimumSpacing) {
      result->qrs.push_back(r[i]);
      lastAccepted = r[i];
    }
  }
}

}  // namespace ritmova::zq
