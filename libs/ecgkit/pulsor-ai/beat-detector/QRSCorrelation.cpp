#include "pulsor-ai/beat-detector/QRSCorrelation.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumericHelpers.h"
#include "pulsor-ai/utils/Vec4.h"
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

using Window = Eigen::Matrix<double, kWindowLength, 1>;

double blockMean(const Window& window, int start) {
  return window.segment<kBlockLength>(start).sum() / kBlockLength;
}

Block makeBlock(const Window& window, int start) {
  Block block;
  const auto values = window.segment<kBlockLength>(start);
  block.centred = values.array() - blockMean(window, start);
  block.norm = std::sqrt(block.centred.dot(block.centred));
  block.range = values.maxCoeff() - values.minCoeff();
  return block;
}

// The Pearson correlation of two centred blocks from their dot product, norms and ranges; a block
// without variance correlates with nothing (0).
double blockCorrelation(double dot, double normA, double rangeA, double normB, double rangeB) {
  if (rangeA == 0.0 || rangeB == 0.0 || normA == 0.0 || normB == 0.0)
    return 0.0;
  return dot / (normA * normB);
}

// The dot products of the templates with the shifted blocks come from one matrix product per
// shifted beat; the product sums most elements in sample order and the two rows of a remainder of
// two or three rows (of `later` rows) as even and odd samples of the first 24, added, then the
// rest (a product of one row is a matrix-vector product, left to the product itself). PairTable
// sums a single pair the same way, so that measuring only the pairs the selection asks for gives
// the values of the whole product bit for bit.
bool splitSum(int later, int row) {
  const int tail = later % 4;
  const int start = later - tail;
  return tail >= 2 && row >= start && row < start + 2;
}

// The 32 dot products of a template with a beat's shifted blocks (sample q of block lag is
// window[lag + q] - means[lag], as makeBlock works it out), summed as the matrix product sums
// element (row, lag) of `later` rows (`split` = splitSum(later, row)).
constexpr int kLagVectors = kLags / 4;

// The dot products of lags kFirst ... kFirst + 4 * kVectors - 1 (out holds them from lag kFirst
// on); each lane sums on its own, so a part of the lags gives those of all 32 exactly.
template <int kFirst, int kVectors>
__attribute__((always_inline)) inline void lagDots(const double* t,
                                                   const double* window,
                                                   const double* means,
                                                   bool split,
                                                   double* out) {
  Vec4 blockMeans[kVectors];
  for (int v = 0; v < kVectors; ++v)
    loadVec4(blockMeans[v], means + kFirst + 4 * v);
  Vec4 sums[kVectors] = {};
  int q = 0;
  if (split) {
    constexpr int kPeeled = kBlockLength & ~7;  // 24
    Vec4 odd[kVectors] = {};
    for (; q < kPeeled; q += 2) {
      const double ve = t[q], vo = t[q + 1];
#pragma GCC unroll 8
      for (int v = 0; v < kVectors; ++v) {
        Vec4 even, next;
        loadVec4(even, window + q + kFirst + 4 * v);
        loadVec4(next, window + q + 1 + kFirst + 4 * v);
        sums[v] = sums[v] + ve * (even - blockMeans[v]);
        odd[v] = odd[v] + vo * (next - blockMeans[v]);
      }
    }
    for (int v = 0; v < kVectors; ++v)
      sums[v] = sums[v] + odd[v];
  }
  for (; q < kBlockLength; ++q) {
    const double value = t[q];
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) {
      Vec4 samples;
      loadVec4(samples, window + q + kFirst + 4 * v);
      sums[v] = sums[v] + value * (samples - blockMeans[v]);
    }
  }
  for (int v = 0; v < kVectors; ++v)
    storeVec4(out + kFirst + 4 * v, sums[v]);
}

ZQ_VECTOR_CLONES
void pairDots(const double* t, const double* window, const double* means, bool split, double* out) {
  lagDots<0, kLagVectors>(t, window, means, split, out);
}

// The correlations of lags kFirst ... kFirst + 3 as blockCorrelation works them out of the dot
// products (out holds them from lag kFirst on), for blocks that all have variance.
template <int kFirst>
__attribute__((always_inline)) inline void lagCorrelations(const double* t,
                                                           const double* window,
                                                           const double* means,
                                                           bool split,
                                                           double normT,
                                                           const double* norms,
                                                           double* out) {
  double dots[kLags];
  lagDots<kFirst, 1>(t, window, means, split, dots);
  Vec4 sums, blockNorms;
  loadVec4(sums, dots + kFirst);
  loadVec4(blockNorms, norms + kFirst);
  storeVec4(out + kFirst, sums / (normT * blockNorms));
}

// Lags 14 to 17 (the centre, one before and two after), and a wider look: 12 to 15 and 16 to 19.
constexpr int kNearFirstLag = kLagOffset - 1;
constexpr int kNearEndLag = kNearFirstLag + 4;
constexpr int kCentreFirstLag = kLagOffset - 3;
constexpr int kCentreEndLag = kCentreFirstLag + 8;

ZQ_VECTOR_CLONES
void nearCentreCorrelations(const double* t,
                            const double* window,
                            const double* means,
                            bool split,
                            double normT,
                            const double* norms,
                            double* out) {
  lagCorrelations<kNearFirstLag>(t, window, means, split, normT, norms, out);
}

ZQ_VECTOR_CLONES
void lowerCentreCorrelations(const double* t,
                             const double* window,
                             const double* means,
                             bool split,
                             double normT,
                             const double* norms,
                             double* out) {
  lagCorrelations<kCentreFirstLag>(t, window, means, split, normT, norms, out);
}

ZQ_VECTOR_CLONES
void upperCentreCorrelations(const double* t,
                             const double* window,
                             const double* means,
                             bool split,
                             double normT,
                             const double* norms,
                             double* out) {
  lagCorrelations<kCentreFirstLag + 4>(t, window, means, split, normT, norms, out);
}

using Product = Eigen::Matrix<double, kBlockLength, kLags>;

Eigen::MatrixXd productOf(const Eigen::MatrixXd& templateMatrix, int later, const Product& s) {
  return templateMatrix.rightCols(later).transpose() * s;
}

// The most rows of a product the check below compares (its blocking may differ beyond).
constexpr int kMostCheckedRows = 1023;

// Whether pairDots gives the matrix product's sums on this build (the product's kernels depend
// on the vector instructions compiled in); checked once on made-up values of several sizes.
bool pairDotsMatchTheProduct() {
  static const bool matches = [] {
    uint64_t seed = 0x9e3779b97f4a7c15ULL;
    auto next = [&seed] {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(static_cast<int64_t>(seed >> 11) % 2000001 - 1000000) / 7919.0;
    };
    Window window;
    for (int j = 0; j < kWindowLength; ++j)
      window(j) = next();
    Product shifted;
    double means[kLags], norms[kLags];
    for (int lag = 0; lag < kLags; ++lag) {
      const Block block = makeBlock(window, lag);
      shifted.col(lag) = block.centred;
      means[lag] = blockMean(window, lag);
      norms[lag] = block.norm;
    }
    for (int later :
         {2, 3, 4, 5, 6, 7, 9, 10, 11, 62, 63, 257, kMostCheckedRows - 1, kMostCheckedRows}) {
      Eigen::MatrixXd templates(kBlockLength, later + 1);
      for (Eigen::Index c = 0; c < templates.cols(); ++c)
        for (int q = 0; q < kBlockLength; ++q)
          templates(q, c) = next();
      const Eigen::MatrixXd dots = productOf(templates, later, shifted);
      double mine[kLags];
      for (int row = 0; row < later; ++row) {
        const Eigen::Matrix<double, kBlockLength, 1> t = templates.col(row + 1);
        pairDots(t.data(), window.data(), means, splitSum(later, row), mine);
        for (int lag = 0; lag < kLags; ++lag)
          if (mine[lag] != dots(row, lag))
            return false;
        double centre[kLags], near[kLags];
        const double normT = std::sqrt(t.dot(t));
        lowerCentreCorrelations(t.data(), window.data(), means, splitSum(later, row), normT, norms,
                                centre);
        upperCentreCorrelations(t.data(), window.data(), means, splitSum(later, row), normT, norms,
                                centre);
        nearCentreCorrelations(t.data(), window.data(), means, splitSum(later, row), normT, norms,
                               near);
        for (int lag = kCentreFirstLag; lag < kCentreEndLag; ++lag)
          if (centre[lag] != blockCorrelation(mine[lag], normT, 1.0, norms[lag], 1.0) ||
              (lag >= kNearFirstLag && lag < kNearEndLag && near[lag] != centre[lag]))
            return false;
      }
    }
    return true;
  }();
  return matches;
}

// The thresholded pair measures of beat i against beat k (C, D and A of the matrices).
struct PairMeasure {
  float c = 0.0f;
  float d = 0.0f;
  float a = 0.0f;
};

// Applies the correlation threshold and the amplitude limit to one element.
void applyThresholds(PairMeasure& m, float limit) {
  if (m.c < limit) {
    m.a = 1.0f;
    m.c = 0.0f;
    m.d = 0.0f;
  } else if (static_cast<double>(m.a) > kAmplitudeLimit) {
    m.c = 0.0f;
    m.d = 0.0f;
  }
}

// The best lag of beat k's shifted blocks (their norms and ranges) against template i and the
// pair's measures before the thresholds, from the 32 dot products.
PairMeasure bestLag(const double* dots,
                    const Block& tmpl,
                    const double* norms,
                    const double* ranges) {
  auto correlation = [&](int lag) {
    return blockCorrelation(dots[lag], tmpl.norm, tmpl.range, norms[lag], ranges[lag]);
  };
  int best = 0;
  double bestCorrelation = correlation(0);
  for (int lag = 1; lag < kLags; ++lag) {
    const double c = correlation(lag);
    if (c > bestCorrelation) {
      bestCorrelation = c;
      best = lag;
    }
  }
  const double rangeT = tmpl.range;
  const double rangeS = ranges[best];
  PairMeasure m;
  m.c = static_cast<float>(bestCorrelation);
  m.d = static_cast<float>(best - kLagOffset);
  m.a = static_cast<float>(2.0 * std::fabs((rangeT - rangeS) / (rangeT + rangeS)));
  return m;
}

// A beat's 32 shifted blocks: its window, the blocks' means, norms and ranges (the samples of a
// block are worked out where they are used).
struct ShiftedBlocks {
  Window window;
  double means[kLags];
  double norms[kLags];
  double ranges[kLags];
  bool made = false;

  // Whether every block has variance (a correlation is then the dot product over the norms), and
  // the largest correlation of the centre block with the block of a lag that the centre test
  // below does not work out (NaN when not every block has variance and finite values).
  bool varied = false;
  double outsideMost = std::numeric_limits<double>::quiet_NaN();
  double outsideNearMost = std::numeric_limits<double>::quiet_NaN();  // beyond lags 14 to 17

  void make(const Window& beatWindow) {
    window = beatWindow;
    // As makeBlock works out each block, its mean once.
    Eigen::Matrix<double, kBlockLength, 1> centreBlock;
    for (int lag = 0; lag < kLags; ++lag) {
      const auto values = window.segment<kBlockLength>(lag);
      means[lag] = blockMean(window, lag);
      const Eigen::Matrix<double, kBlockLength, 1> centred = values.array() - means[lag];
      norms[lag] = std::sqrt(centred.dot(centred));
      ranges[lag] = values.maxCoeff() - values.minCoeff();
      if (lag == kLagOffset)
        centreBlock = centred;
    }
    double centreDots[kLags];
    pairDots(centreBlock.data(), window.data(), means, false, centreDots);
    varied = true;
    for (int lag = 0; lag < kLags; ++lag)
      varied = varied && norms[lag] != 0.0 && ranges[lag] != 0.0;
    bool bounded = varied;
    double most = -std::numeric_limits<double>::infinity(), nearMost = most;
    for (int lag = 0; lag < kLags; ++lag) {
      bounded = bounded && std::isfinite(norms[lag]);
      if (lag >= kNearFirstLag && lag < kNearEndLag)
        continue;
      const double c = centreDots[lag] / (norms[kLagOffset] * norms[lag]);
      bounded = bounded && std::isfinite(c);
      nearMost = std::max(nearMost, c);
      if (lag < kCentreFirstLag || lag >= kCentreEndLag)
        most = std::max(most, c);
    }
    if (bounded) {
      outsideMost = most;
      outsideNearMost = nearMost;
    }
    made = true;
  }
};

// Whether the pair's measures (after the thresholds) leave beat u misaligned with or uncorrelated
// to beat i: the same for (i, u) and (u, i), the lag changing its sign only.
bool misalignedMeasure(float c, float d) {
  return !floatsEqual(d, 0.0f) || floatsEqual(c, 0.0f);
}

// The pair measures, each worked out when first asked for: the selection of the beats reads the
// neighbours, a few matches per beat and the alignment of the likeliest reference beats, far
// fewer than every pair of a long recording. Kept for the lower triangle (i > k): the correlation
// and the lag after the thresholds.
class PairTable {
 public:
  PairTable(const std::vector<Window>& windows, const std::vector<Block>& templates, float limit)
      : windows_(windows),
        templates_(templates),
        count_(static_cast<int>(templates.size())),
        limit_(limit),
        shifted_(static_cast<size_t>(count_)),
        pairs_(new Stored[pairCount(count_)]),
        states_(pairCount(count_), 0) {}

  float c(int i, int k) { return i == k ? 1.0f : at(i, k).c; }
  static size_t pairCount(int count) {
    return static_cast<size_t>(count) * static_cast<size_t>(std::max(count - 1, 0)) / 2;
  }
  float d(int i, int k) {
    if (i == k)
      return 0.0f;
    const float lower = static_cast<float>(at(i, k).lag);
    return i > k ? lower : -lower;
  }

  // misalignedMeasure(c(i, k), d(i, k)), from the lags around the centre when they show it,
  // else from the whole measure.
  bool misaligned(int i, int k) {
    if (i == k)
      return misalignedMeasure(1.0f, 0.0f);
    if (i < k)
      std::swap(i, k);
    const size_t p = indexOf(i, k);
    if (states_[p] == 0) {
      decideFromCentre(i, k, p, false);
      if (states_[p] == 0)
        measure(i, k, shiftedOf(k), p);
    }
    if ((states_[p] & kKnown) != 0)
      return misalignedMeasure(pairs_[p].c, static_cast<float>(pairs_[p].lag));
    return (states_[p] & kShownMisaligned) != 0;
  }

  // Asks the memory for what misaligned(i, k) reads, ahead of asking it.
  void prefetch(int i, int k) const {
    if (i == k)
      return;
    if (i < k)
      std::swap(i, k);
    __builtin_prefetch(&states_[indexOf(i, k)]);
    const ShiftedBlocks& blocks = shifted_[static_cast<size_t>(k)];
    const double* window = blocks.window.data();
    for (int line = 0; line < kNearEndLag + kBlockLength; line += 8)
      __builtin_prefetch(window + line);
    __builtin_prefetch(blocks.means + kNearFirstLag);
    __builtin_prefetch(blocks.norms + kNearFirstLag);
    __builtin_prefetch(blocks.ranges + kLagOffset);
    __builtin_prefetch(&blocks.outsideNearMost);
    __builtin_prefetch(&blocks.made);
    const double* centred = templates_[static_cast<size_t>(i)].centred.data();
    for (int line = 0; line < kBlockLength + 2; line += 8)
      __builtin_prefetch(centred + line);
  }

  // Whether misaligned(i, k) is known without measuring anything.
  bool decided(int i, int k) {
    if (i == k)
      return true;
    return states_[i > k ? indexOf(i, k) : indexOf(k, i)] != 0;
  }

  // visit(i, k) for every pair decided so far (i > k), in the order they were.
  template <typename Visit>
  void forEachDecided(Visit&& visit) {
    for (size_t p = 0; p < decided_.size(); ++p)
      visit(decided_[p].first, decided_[p].second);
  }

  // Works out every pair not yet known, beat by shifted beat, when the selection is about to
  // read them all.
  void measureAll() {
    for (int k = 0; k + 1 < count_; ++k) {
      const auto& shifted = shiftedOf(k);
      for (int i = k + 1; i < count_; ++i) {
        const size_t p = indexOf(i, k);
        if ((states_[p] & kKnown) == 0)
          measure(i, k, shifted, p);
      }
    }
  }

 private:
  // A pair's measures, set when its state has kKnown.
  struct Stored {
    float c;
    int8_t lag;
  };
  // A pair's state: bits of kShownMisaligned or kShownAligned (by the lags around the centre,
  // before or without the whole measure) and kKnown (its measures set); 0 before any.
  static constexpr uint8_t kShownMisaligned = 1;
  static constexpr uint8_t kKnown = 2;
  static constexpr uint8_t kShownAligned = 4;

  // What the lags around the centre tell of template i (i > k) against beat k, without the
  // other lags' dot products. The best lag (the first largest correlation) is not the centre
  // when a lag before it correlates at least as well or one after it better, and at the centre
  // the pair may fall below the threshold or beyond the amplitude limit: then the pair is
  // misaligned whatever the other lags give (kShownMisaligned). The correlation of the template
  // with a block of beat k is at most the block's correlation with beat k's centre block plus the
  // distance of the template from that centre block, sqrt(2 - 2c); when that stays below the
  // centre's correlation for every lag not worked out, the centre is the best lag and the pair's
  // measures are the centre's (kKnown when keepMeasures, else only whether they leave the pair
  // misaligned). Decides nothing on NaN, on blocks without variance or where the single-row
  // product sums.
  void decideFromCentre(int i, int k, size_t p, bool keepMeasures) {
    const int later = count_ - k - 1;
    if (later == 1)
      return;
    const auto& shifted = shiftedOf(k);
    const Block& tmpl = templates_[i];
    const double rangeS = shifted.ranges[kLagOffset];
    const float amplitude =
        static_cast<float>(2.0 * std::fabs((tmpl.range - rangeS) / (tmpl.range + rangeS)));
    if (static_cast<double>(amplitude) > kAmplitudeLimit) {
      markMisaligned(i, k, p);
      return;
    }
    const bool tmplVaried = tmpl.norm != 0.0 && tmpl.range != 0.0;
    double correlation[kLags];
    const bool split = splitSum(later, i - k - 1);
    auto correlations = [&](int first) {
      for (int lag = first; lag < first + 4; ++lag) {
        // As blockCorrelation answers for a block without variance.
        if ((!tmplVaried || !shifted.varied) && (tmpl.range == 0.0 || shifted.ranges[lag] == 0.0 ||
                                                 tmpl.norm == 0.0 || shifted.norms[lag] == 0.0))
          correlation[lag] = 0.0;
        if (std::isnan(correlation[lag]))
          return false;
      }
      return true;
    };
    auto beyondCentre = [&](int first, int end, double centre) {
      bool beyond = false;
      for (int lag = first; lag < kLagOffset; ++lag)
        beyond = beyond || correlation[lag] >= centre;
      for (int lag = kLagOffset + 1; lag < end; ++lag)
        beyond = beyond || correlation[lag] > centre;
      return beyond;
    };
    const bool boundable = tmplVaried && std::isfinite(tmpl.norm);
    constexpr double kRoundingReach = 1e-6;
    auto reachOf = [](double centre) {
      return std::sqrt(std::max(0.0, 2.0 - 2.0 * centre)) + kRoundingReach;
    };
    // The lags next to the centre first; the wider look when they do not settle the pair.
    nearCentreCorrelations(tmpl.centred.data(), shifted.window.data(), shifted.means, split,
                           tmpl.norm, shifted.norms, correlation);
    if (!correlations(kNearFirstLag))
      return;
    const double centre = correlation[kLagOffset];
    if (static_cast<float>(centre) < limit_ || beyondCentre(kNearFirstLag, kNearEndLag, centre)) {
      markMisaligned(i, k, p);
      return;
    }
    const bool centreIsBest =
        boundable && std::isfinite(centre) && shifted.outsideNearMost + reachOf(centre) < centre;
    if (!centreIsBest) {
      lowerCentreCorrelations(tmpl.centred.data(), shifted.window.data(), shifted.means, split,
                              tmpl.norm, shifted.norms, correlation);
      upperCentreCorrelations(tmpl.centred.data(), shifted.window.data(), shifted.means, split,
                              tmpl.norm, shifted.norms, correlation);
      if (!correlations(kCentreFirstLag) || !correlations(kCentreFirstLag + 4))
        return;
      if (beyondCentre(kCentreFirstLag, kCentreEndLag, centre)) {
        markMisaligned(i, k, p);
        return;
      }
      if (!boundable || !std::isfinite(centre) || !(shifted.outsideMost + reachOf(centre) < centre))
        return;
    }
    PairMeasure m;
    m.c = static_cast<float>(centre);
    m.d = 0.0f;
    m.a = amplitude;
    applyThresholds(m, limit_);
    if (keepMeasures) {
      pairs_[p].c = m.c;
      pairs_[p].lag = static_cast<int8_t>(m.d);
      settle(i, k, p, kKnown);
    } else {
      settle(i, k, p, misalignedMeasure(m.c, m.d) ? kShownMisaligned : kShownAligned);
    }
  }

  void markMisaligned(int i, int k, size_t p) { settle(i, k, p, kShownMisaligned); }

  // Adds to the pair's state, noting the pair among the decided ones the first time.
  void settle(int i, int k, size_t p, uint8_t bits) {
    if (states_[p] == 0)
      decided_.emplace_back(i, k);
    states_[p] |= bits;
  }

  static size_t indexOf(int i, int k) {
    return static_cast<size_t>(i) * static_cast<size_t>(i - 1) / 2 + static_cast<size_t>(k);
  }

  const Stored& at(int i, int k) {
    if (i < k)
      std::swap(i, k);
    const size_t p = indexOf(i, k);
    if ((states_[p] & kKnown) == 0) {
      if ((states_[p] & kShownMisaligned) == 0)
        decideFromCentre(i, k, p, true);
      if ((states_[p] & kKnown) == 0)
        measure(i, k, shiftedOf(k), p);
    }
    return pairs_[p];
  }

  // Template i (i > k) against beat k's shifted blocks.
  void measure(int i, int k, const ShiftedBlocks& shifted, size_t p) {
    double dots[kLags];
    const int later = count_ - k - 1;
    if (later == 1) {
      Eigen::MatrixXd single(kBlockLength, 1);
      single.col(0) = templates_[i].centred;
      Product product;
      for (int lag = 0; lag < kLags; ++lag)
        product.col(lag) = makeBlock(shifted.window, lag).centred;
      const Eigen::MatrixXd row = productOf(single, 1, product);
      for (int lag = 0; lag < kLags; ++lag)
        dots[lag] = row(0, lag);
    } else {
      pairDots(templates_[i].centred.data(), shifted.window.data(), shifted.means,
               splitSum(later, i - k - 1), dots);
    }
    PairMeasure m = bestLag(dots, templates_[i], shifted.norms, shifted.ranges);
    applyThresholds(m, limit_);
    pairs_[p].c = m.c;
    pairs_[p].lag = static_cast<int8_t>(m.d);
    settle(i, k, p, kKnown);
  }

  const ShiftedBlocks& shiftedOf(int k) {
    auto& blocks = shifted_[static_cast<size_t>(k)];
    if (!blocks.made)
      blocks.make(windows_[static_cast<size_t>(k)]);
    return blocks;
  }

  const std::vector<Window>& windows_;
  const std::vector<Block>& templates_;
  int count_;
  float limit_;
  std::vector<ShiftedBlocks> shifted_;
  std::unique_ptr<Stored[]> pairs_;  // left unset until measured
  std::vector<uint8_t> states_;
  std::vector<std::pair<int, int>> decided_;
};

// The matrices of every pair, as the debug record shows them.
struct PairMatrices {
  Eigen::MatrixXf C, D, A;
  float c(int i, int k) const { return C(i, k); }
  float d(int i, int k) const { return D(i, k); }
  void measureAll() {}
  bool misaligned(int i, int k) const { return misalignedMeasure(c(i, k), d(i, k)); }
  bool decided(int, int) const { return true; }
  void prefetch(int, int) const {}
  template <typename Visit>
  void forEachDecided(Visit&& visit) const {
    for (int k = 0; k < C.cols(); ++k)
      for (int i = k + 1; i < C.rows(); ++i)
        visit(i, k);
  }
};

// Where each correlated beat's QRS lies against a beat of typical amplitude (the one whose
// template's range is the median of theirs), in samples, from the dot products of that template
// with the beat's blocks one sample before, at and after its centre (the vertex of the parabola
// through them; 0 where they show no peak). Two beats whose offsets lie a sample or so apart align
// at another lag than the centre: they are misaligned with each other.
std::vector<double> beatOffsets(const std::vector<int>& r,
                                const std::vector<float>& signal,
                                const std::vector<int>& correlated) {
  auto blockOf = [&](int i, int shift) {
    Eigen::Matrix<double, kBlockLength, 1> block;
    for (int q = 0; q < kBlockLength; ++q)
      block(q) = static_cast<double>(
          signal[static_cast<size_t>(r[i] - kWindowHalf + kTemplateStart + shift + q)]);
    block.array() -= block.mean();
    return block;
  };
  std::vector<std::pair<double, int>> ranges;
  for (int i : correlated) {
    const auto block = blockOf(i, 0);
    ranges.emplace_back(block.maxCoeff() - block.minCoeff(), i);
  }
  const auto median = ranges.begin() + static_cast<std::ptrdiff_t>((ranges.size() - 1) / 2);
  std::nth_element(ranges.begin(), median, ranges.end());
  const auto typical = blockOf(median->second, 0);
  std::vector<double> offsets(r.size(), 0.0);
  for (int i : correlated) {
    const double before = typical.dot(blockOf(i, -1));
    const double at = typical.dot(blockOf(i, 0));
    const double after = typical.dot(blockOf(i, 1));
    const double curve = before - 2.0 * at + after;
    if (curve < 0.0 && at >= before && at >= after)
      offsets[static_cast<size_t>(i)] = 0.5 * (before - after) / curve;
    else
      offsets[static_cast<size_t>(i)] = before > after ? -1.0 : 1.0;
  }
  return offsets;
}

// The first correlated beat that the fewest correlated beats are misaligned with, every pair
// counted.
template <typename Pairs>
int firstLeastMisaligned(Pairs& pairs, const std::vector<int>& correlated) {
  int reference = correlated.front();
  int smallest = std::numeric_limits<int>::max();
  for (int i : correlated) {
    int n = 0;
    for (int u : correlated)
      n += pairs.misaligned(i, u) ? 1 : 0;
    if (n < smallest) {
      smallest = n;
      reference = i;
    }
  }
  return reference;
}

constexpr double kHalfSample = 0.5;

// The correlated beats from the one whose offset lies farthest from a given beat's to the
// nearest (of two as far, the one of the smaller offset first).
class FarthestFirst {
 public:
  FarthestFirst(const std::vector<int>& byOffset, const std::vector<double>& offsets, double from)
      : byOffset_(byOffset),
        offsets_(offsets),
        from_(from),
        low_(0),
        high_(static_cast<std::ptrdiff_t>(byOffset.size()) - 1) {}
  bool done() const { return low_ > high_; }
  int next() {
    const int lowBeat = byOffset_[static_cast<size_t>(low_)];
    const int highBeat = byOffset_[static_cast<size_t>(high_)];
    if (std::fabs(offsets_[static_cast<size_t>(highBeat)] - from_) >
        std::fabs(offsets_[static_cast<size_t>(lowBeat)] - from_)) {
      --high_;
      return highBeat;
    }
    ++low_;
    return lowBeat;
  }

 private:
  const std::vector<int>& byOffset_;
  const std::vector<double>& offsets_;
  double from_;
  std::ptrdiff_t low_, high_;
};

// firstLeastMisaligned without asking most pairs. The first beat counted (the likeliest
// reference) is counted over every correlated beat; every other beat is then counted until it
// has as many as the best so far (one more for a beat before the best, which wins a tie), so a
// count that ends below its limit has asked every pair and is exact, and the best found early
// bounds every later count, whatever order the beats are counted in. A beat asks the beats whose
// offsets lie farthest from its own first, so that a beat that is not the reference shows it
// after few pairs. Misalignment is symmetric: every pair found misaligned counts for both beats,
// so a beat starts from the partners already found and is not asked about them again.
template <typename Pairs>
int searchReference(Pairs& pairs,
                    const std::vector<int>& correlated,
                    int count,
                    const std::vector<double>& offsets) {
  std::vector<uint8_t> isCorrelated(static_cast<size_t>(count), 0);
  for (int i : correlated)
    isCorrelated[static_cast<size_t>(i)] = 1;
  std::vector<int> found(static_cast<size_t>(count), 0);
  pairs.forEachDecided([&](int i, int k) {
    if (isCorrelated[static_cast<size_t>(i)] && isCorrelated[static_cast<size_t>(k)] &&
        pairs.misaligned(i, k)) {
      ++found[static_cast<size_t>(i)];
      ++found[static_cast<size_t>(k)];
    }
  });
  std::vector<int> byOffset = correlated;
  std::stable_sort(byOffset.begin(), byOffset.end(), [&offsets](int a, int b) {
    return offsets[static_cast<size_t>(a)] < offsets[static_cast<size_t>(b)];
  });
  auto misalignedCount = [&](int i, int limit) {
    int n = found[static_cast<size_t>(i)];
    const double from = offsets[static_cast<size_t>(i)];
    FarthestFirst asked(byOffset, offsets, from), ahead(byOffset, offsets, from);
    constexpr int kAhead = 2;
    for (int a = 0; a < kAhead && !ahead.done(); ++a)
      ahead.next();
    while (!asked.done() && n < limit) {
      const int u = asked.next();
      if (!ahead.done())
        pairs.prefetch(i, ahead.next());
      if (pairs.decided(i, u) || !pairs.misaligned(i, u))
        continue;
      ++n;
      ++found[static_cast<size_t>(i)];
      ++found[static_cast<size_t>(u)];
    }
    return n;
  };
  // The beats with the most offsets within half a sample of their own are the likeliest
  // references: they are counted first (of as many, the first in order).
  std::vector<std::pair<size_t, int>> near;  // (offsets within reach, beat)
  near.reserve(byOffset.size());
  size_t low = 0, high = 0;
  for (size_t m = 0; m < byOffset.size(); ++m) {
    const double at = offsets[static_cast<size_t>(byOffset[m])];
    while (offsets[static_cast<size_t>(byOffset[low])] < at - kHalfSample)
      ++low;
    while (high < byOffset.size() &&
           offsets[static_cast<size_t>(byOffset[high])] <= at + kHalfSample)
      ++high;
    near.emplace_back(high - low, byOffset[m]);
  }
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  int reference = near.front().second;
  int smallest = misalignedCount(reference, std::numeric_limits<int>::max());
  for (size_t m = 1; m < near.size(); ++m) {
    const int i = near[m].second;
    // A beat before the best wins a tie.
    const int limit = i < reference ? smallest + 1 : smallest;
    const int n = misalignedCount(i, limit);
    if (n < limit) {
      smallest = n;
      reference = i;
    }
  }
  return reference;
}

// Steps 7 to 14 on the pair measures: the correlated beats, aligned on the reference beat.
template <typename Pairs>
void selectBeats(Pairs& pairs,
                 std::vector<int>& r,
                 const std::vector<float>& signal,
                 float threshold,
                 QRSCorrelationResult* result,
                 QRSCorrelationDebug* debug) {
  const int count = static_cast<int>(r.size());
  const int length = static_cast<int>(signal.size());

  // 7. The longest chain of neighbouring correlated beats.
  int bestStart = 0, bestLength = 0;
  bool inRun = false;
  int runStart = 0, runLength = 0;
  for (int m = 0; m + 1 < count; ++m) {
    if (pairs.c(m + 1, m) != 0.0f) {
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
    pairs.measureAll();
    auto rowSum = [&pairs, count](int i) {
      float sum = 0.0f;
      for (int k = 0; k < count; ++k)
        sum += pairs.c(i, k);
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
      if (pairs.c(i, typical) > threshold)
        core.push_back(i);
  }

  // 9. The correlated beats: more than two matches in the chain.
  std::vector<int> correlated;
  for (int i = 0; i < count; ++i) {
    int matches = 0;
    for (size_t n = 0; n < core.size() && matches <= 2; ++n)
      if (pairs.c(i, core[n]) > threshold)
        ++matches;
    if (matches > 2)
      correlated.push_back(i);
  }
  if (debug != nullptr)
    debug->correlated_beats.insert(debug->correlated_beats.end(), correlated.begin(),
                                   correlated.end());
  if (correlated.empty())
    return;

  // 11. The reference beat: the first of those the fewest others are misaligned or uncorrelated
  // with.
  int reference = 0;
  if constexpr (std::is_same_v<Pairs, PairMatrices>)
    reference = firstLeastMisaligned(pairs, correlated);
  else
    reference = searchReference(pairs, correlated, count, beatOffsets(r, signal, correlated));

  // 12. Alignment on the reference, then the largest squared sample within three samples.
  for (int i : correlated) {
    const int p = static_cast<int>(static_cast<float>(r[i]) + pairs.d(reference, i));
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

  // 3 to 6. Pair measures: only those the selection reads, unless the debug record shows the
  // matrices (or this build's product may sum differently from a single pair's).
  if (debug == nullptr && count <= kMostCheckedRows + 1 && pairDotsMatchTheProduct()) {
    PairTable table(windows, templates, threshold);
    selectBeats(table, r, signal, threshold, result, debug);
    return;
  }
  // 3. Pair measures for every pair i > k (beat i the template, beat k shifted).
  Eigen::MatrixXf C = Eigen::MatrixXf::Zero(count, count);
  Eigen::MatrixXf D = Eigen::MatrixXf::Zero(count, count);
  Eigen::MatrixXf A = Eigen::MatrixXf::Zero(count, count);
  std::vector<Block> shifted(kLags);
  double shiftedNorms[kLags], shiftedRanges[kLags];
  Eigen::Matrix<double, kBlockLength, kLags> shiftedMatrix;
  for (int k = 0; k + 1 < count; ++k) {
    for (int lag = 0; lag < kLags; ++lag) {
      shifted[lag] = makeBlock(windows[k], lag);
      shiftedMatrix.col(lag) = shifted[lag].centred;
      shiftedNorms[lag] = shifted[lag].norm;
      shiftedRanges[lag] = shifted[lag].range;
    }
    const int later = count - k - 1;
    const Eigen::MatrixXd dots = productOf(templateMatrix, later, shiftedMatrix);
    for (int row = 0; row < later; ++row) {
      const int i = k + 1 + row;
      double rowDots[kLags];
      for (int lag = 0; lag < kLags; ++lag)
        rowDots[lag] = dots(row, lag);
      const PairMeasure m = bestLag(rowDots, templates[i], shiftedNorms, shiftedRanges);
      C(i, k) = m.c;
      D(i, k) = m.d;
      A(i, k) = m.a;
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
      PairMeasure m{C(i, k), D(i, k), A(i, k)};
      applyThresholds(m, threshold);
      C(i, k) = m.c;
      D(i, k) = m.d;
      A(i, k) = m.a;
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

  PairMatrices matrices{std::move(C), std::move(D), std::move(A)};
  selectBeats(matrices, r, signal, threshold, result, debug);
}

}  // namespace ritmova::zq
