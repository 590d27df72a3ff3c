#include "pulsor-ai/af-algorithm/BeatCorrelation.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumericHelpers.h"
#include "pulsor-ai/utils/Vec4.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace {
namespace beat_correlation_detail {

constexpr int kCyclePoints = 301;
constexpr float kRate = 300.0f;

// Ascending with NaN after every number (a strict weak ordering also when NaN occurs).
bool lessNanLast(double a, double b) {
  return a < b || (!std::isnan(a) && std::isnan(b));
}

// The samples x[p - pre ... p + post], widened, minus their mean.
Eigen::VectorXd beatWindow(const std::vector<float>& x, int p, int pre, int post) {
  Eigen::VectorXd w(pre + post + 1);
  for (int k = 0; k < w.size(); ++k)
    w(k) = static_cast<double>(x[static_cast<size_t>(p - pre + k)]);
  return w.array() - w.sum() / static_cast<double>(w.size());
}

// The products of the cycles with each other (the Gram matrix), lower triangle only. The
// matrix product sums every element in sample order, except the first two rows of a remainder of
// two or three rows (of the rows not in a block of four): their elements left of that remainder
// sum even and odd samples of the first 296 apart, add the two, then the rest. The pairs are
// summed here the same way, so that half the product gives the whole product's values bit for bit.
constexpr int kPanelRows = 4;
constexpr int kPeeledPoints = kCyclePoints & ~7;  // 296

bool splitRow(int n, int i, int j) {
  const int tail = n % kPanelRows;
  const int start = n - tail;
  return tail >= 2 && i >= start && i < start + 2 && j < start;
}

// The cycles one after the other (each one's samples side by side).
using CyclesByRows = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The cycles by panels of four rows, sample-major (panel b, sample k, row r at
// (b * kCyclePoints + k) * 4 + r), with one panel of zeros after the last.
template <typename Cycles>
std::vector<double> packedPanels(const Cycles& cycles) {
  const int n = static_cast<int>(cycles.rows());
  const int panels = (n + kPanelRows - 1) / kPanelRows;
  std::vector<double> packed(static_cast<size_t>(panels + 1) * kCyclePoints * kPanelRows, 0.0);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < kCyclePoints; ++k)
      packed[(static_cast<size_t>(i / kPanelRows) * kCyclePoints + k) * kPanelRows +
             i % kPanelRows] = cycles(i, k);
  return packed;
}

// The 4 x 8 products of a row panel with two column panels, each summed in sample order.
ZQ_VECTOR_CLONES
void gramBlock(const double* rows, const double* left, const double* right, double* out) {
  Vec4 sums[kPanelRows][2] = {};
  for (int k = 0; k < kCyclePoints; ++k) {
    Vec4 a, b;
    loadVec4(a, left + k * kPanelRows);
    loadVec4(b, right + k * kPanelRows);
    // Unrolled, so that the eight sums stay in registers.
#pragma GCC unroll 4
    for (int r = 0; r < kPanelRows; ++r) {
      const double v = rows[k * kPanelRows + r];
      sums[r][0] = sums[r][0] + v * a;
      sums[r][1] = sums[r][1] + v * b;
    }
  }
  for (int r = 0; r < kPanelRows; ++r) {
    storeVec4(out + r * 8, sums[r][0]);
    storeVec4(out + r * 8 + 4, sums[r][1]);
  }
}

// The product of cycles i and j (j <= i) summed as lowerGram sums it: in sample order, or even and
// odd samples apart for a split row.
template <typename Cycles>
double pairProduct(const Cycles& cycles, int i, int j) {
  const int n = static_cast<int>(cycles.rows());
  if (splitRow(n, i, j)) {
    double even = 0.0, odd = 0.0;
    int k = 0;
    for (; k < kPeeledPoints; k += 2) {
      even = even + cycles(i, k) * cycles(j, k);
      odd = odd + cycles(i, k + 1) * cycles(j, k + 1);
    }
    double sum = even + odd;
    for (; k < kCyclePoints; ++k)
      sum = sum + cycles(i, k) * cycles(j, k);
    return sum;
  }
  double sum = 0.0;
  for (int k = 0; k < kCyclePoints; ++k)
    sum = sum + cycles(i, k) * cycles(j, k);
  return sum;
}

// store(i, j, gram(i, j)) for every j <= i.
template <typename Cycles, typename Store>
void lowerGram(const Cycles& cycles, Store&& store) {
  const int n = static_cast<int>(cycles.rows());
  const int panels = (n + kPanelRows - 1) / kPanelRows;
  const std::vector<double> packed = packedPanels(cycles);
  auto panel = [&](int b) {
    return packed.data() + static_cast<size_t>(b) * kCyclePoints * kPanelRows;
  };
  double block[kPanelRows * 8];
  for (int ib = 0; ib < panels; ++ib) {
    for (int jb = 0; jb <= ib; jb += 2) {
      gramBlock(panel(ib), panel(jb), panel(jb + 1), block);
      for (int r = 0; r < kPanelRows; ++r) {
        const int i = ib * kPanelRows + r;
        for (int c = 0; c < 8 && i < n; ++c) {
          const int j = jb * kPanelRows + c;
          if (j <= i && !splitRow(n, i, j))
            store(i, j, block[r * 8 + c]);
        }
      }
    }
  }
  for (int i = std::max(n - n % kPanelRows, 0); i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      if (splitRow(n, i, j))
        store(i, j, pairProduct(cycles, i, j));
    }
  }
}

// A cycle's product with itself, as the product sums the diagonal.
template <typename Cycles>
double selfProduct(const Cycles& cycles, int i) {
  double sum = 0.0;
  for (int k = 0; k < kCyclePoints; ++k)
    sum = sum + cycles(i, k) * cycles(i, k);
  return sum;
}

// selfProduct of every cycle, four cycles side by side (each summed in its own order still).
std::vector<double> everySelfProduct(const CyclesByRows& cycles) {
  const int n = static_cast<int>(cycles.rows());
  std::vector<double> out(static_cast<size_t>(n));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const double* a = cycles.data() + static_cast<size_t>(i) * kCyclePoints;
    const double* b = a + kCyclePoints;
    const double* c = b + kCyclePoints;
    const double* d = c + kCyclePoints;
    double sa = 0.0, sb = 0.0, sc = 0.0, sd = 0.0;
    for (int k = 0; k < kCyclePoints; ++k) {
      sa = sa + a[k] * a[k];
      sb = sb + b[k] * b[k];
      sc = sc + c[k] * c[k];
      sd = sd + d[k] * d[k];
    }
    out[static_cast<size_t>(i)] = sa;
    out[static_cast<size_t>(i) + 1] = sb;
    out[static_cast<size_t>(i) + 2] = sc;
    out[static_cast<size_t>(i) + 3] = sd;
  }
  for (; i < n; ++i)
    out[static_cast<size_t>(i)] = selfProduct(cycles, i);
  return out;
}

// Whether lowerGram gives the matrix product's lower triangle on this build (the product's
// kernels depend on the vector instructions compiled in); checked once on made-up values.
bool lowerGramMatchesTheProduct() {
  static const bool matches = [] {
    uint64_t seed = 0x9e3779b97f4a7c15ULL;
    auto next = [&seed] {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(static_cast<int64_t>(seed >> 11) % 2000001 - 1000000) / 7919.0;
    };
    for (int n : {1, 2, 3, 4, 5, 6, 7, 10, 11, 63, 258, 259}) {
      Eigen::MatrixXd cycles(n, kCyclePoints);
      for (int k = 0; k < kCyclePoints; ++k)
        for (int i = 0; i < n; ++i)
          cycles(i, k) = next();
      const Eigen::MatrixXd product = cycles * cycles.transpose();
      Eigen::MatrixXd mine = Eigen::MatrixXd::Zero(n, n);
      lowerGram(cycles, [&mine](int i, int j, double value) { mine(i, j) = value; });
      // The analysis keeps its cycles by rows: the same sums.
      const CyclesByRows byRows = cycles;
      bool sameByRows = true;
      lowerGram(byRows, [&](int i, int j, double value) {
        sameByRows = sameByRows && value == mine(i, j);
      });
      if (!sameByRows)
        return false;
      const std::vector<double> selves = everySelfProduct(byRows);
      for (int j = 0; j < n; ++j)
        if (selves[static_cast<size_t>(j)] != product(j, j))
          return false;
      for (int j = 0; j < n; ++j) {
        if (selfProduct(cycles, j) != product(j, j))
          return false;
        for (int i = j; i < n; ++i)
          if (mine(i, j) != product(i, j))
            return false;
      }
      // pairProduct on the last six rows (those that split among them).
      for (int i = std::max(0, n - 6); i < n; ++i) {
        for (int j = 0; j <= i; ++j)
          if (pairProduct(byRows, i, j) != product(i, j))
            return false;
      }
    }
    return true;
  }();
  return matches;
}

// A cycle pair after the thresholds: unlike (0), alike (0.999) or undefined (NaN: a cycle
// without variance), one byte each.
enum PairState : uint8_t { kUnlike, kAlike, kUndefined };

constexpr double kShapeLimit = 0.7;
constexpr float kShapeAndLengthLimit = 0.75f;
constexpr double kLengthLimit = 0.2;

// Screening: the correlations of every pair in single precision, from the cycles divided by their
// norms. Each divided cycle has norm 1 to within a few float roundings, so a float sum of the 301
// products, in any order and fused or not, lies within 301 float roundings (about 1.8e-5) plus the
// roundings of the division (about 1.2e-7) of the exact correlation; the correlation the
// thresholds compare is within a float's rounding of it too. A pair whose screened correlation
// lies kScreenReach or more from a limit is decided by it; the others take their exact product.
constexpr float kScreenReach = 1e-4f;
constexpr int kScreenRows = 6;      // rows of a row panel
constexpr int kScreenColumns = 16;  // columns of a column panel

// Rows of `points` values (row i at i * points) by panels of `width` rows, point-major (panel b,
// point k, row r at (b * points + k) * width + r), zeros after the last row.
std::vector<float> screenPanels(const std::vector<float>& values, int n, int points, int width) {
  const int panels = (n + width - 1) / width;
  std::vector<float> packed(static_cast<size_t>(panels) * points * width, 0.0f);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < points; ++k)
      packed[(static_cast<size_t>(i / width) * points + k) * width + i % width] =
          values[static_cast<size_t>(i) * points + k];
  return packed;
}

// The kScreenRows x kScreenColumns products of a row panel with a column panel.
void screenBlockPortable(const float* rows, const float* columns, int points, float* out) {
  float sums[kScreenRows][kScreenColumns] = {};
  for (int k = 0; k < points; ++k)
    for (int r = 0; r < kScreenRows; ++r) {
      const float v = rows[k * kScreenRows + r];
      for (int c = 0; c < kScreenColumns; ++c)
        sums[r][c] += v * columns[k * kScreenColumns + c];
    }
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c)
      out[r * kScreenColumns + c] = sums[r][c];
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZQ_SCREEN_AVX2 1
// The same products with eight-wide fused multiply-adds, the twelve sums in registers (named
// one by one: as an array they would go through memory).
__attribute__((target("avx2,fma"))) void screenBlockAvx2(const float* rows,
                                                         const float* columns,
                                                         int points,
                                                         float* out) {
  static_assert(kScreenRows == 6 && kScreenColumns == 16);
  __m256 s00 = _mm256_setzero_ps(), s01 = s00, s10 = s00, s11 = s00, s20 = s00, s21 = s00;
  __m256 s30 = s00, s31 = s00, s40 = s00, s41 = s00, s50 = s00, s51 = s00;
  for (int k = 0; k < points; ++k) {
    const __m256 left = _mm256_loadu_ps(columns + k * kScreenColumns);
    const __m256 right = _mm256_loadu_ps(columns + k * kScreenColumns + 8);
    const float* v = rows + k * kScreenRows;
    __m256 a = _mm256_broadcast_ss(v);
    s00 = _mm256_fmadd_ps(a, left, s00);
    s01 = _mm256_fmadd_ps(a, right, s01);
    a = _mm256_broadcast_ss(v + 1);
    s10 = _mm256_fmadd_ps(a, left, s10);
    s11 = _mm256_fmadd_ps(a, right, s11);
    a = _mm256_broadcast_ss(v + 2);
    s20 = _mm256_fmadd_ps(a, left, s20);
    s21 = _mm256_fmadd_ps(a, right, s21);
    a = _mm256_broadcast_ss(v + 3);
    s30 = _mm256_fmadd_ps(a, left, s30);
    s31 = _mm256_fmadd_ps(a, right, s31);
    a = _mm256_broadcast_ss(v + 4);
    s40 = _mm256_fmadd_ps(a, left, s40);
    s41 = _mm256_fmadd_ps(a, right, s41);
    a = _mm256_broadcast_ss(v + 5);
    s50 = _mm256_fmadd_ps(a, left, s50);
    s51 = _mm256_fmadd_ps(a, right, s51);
  }
  const __m256 sums[] = {s00, s01, s10, s11, s20, s21, s30, s31, s40, s41, s50, s51};
  for (int b = 0; b < 12; ++b)
    _mm256_storeu_ps(out + b * 8, sums[b]);
}
#endif

using ScreenBlock = void (*)(const float*, const float*, int, float*);

ScreenBlock screenBlock() {
#ifdef ZQ_SCREEN_AVX2
  static const ScreenBlock chosen = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? &screenBlockAvx2
                                                                           : &screenBlockPortable;
  }();
  return chosen;
#else
  return &screenBlockPortable;
#endif
}

// The states of the pairs of cycle i with up to kScreenColumns cycles from the screened
// correlations and the cycles' lengths in samples. Lengths L and M lie more than 0.2 apart
// relatively when 10 |L - M| > L + M; the durations' roundings move the compared difference by
// less than 2e-7, and L + M below kLongestScreenedCycle twice keeps every case but equality
// apart by more. Pairs alike in shape with their lengths exactly at the limit, or with their
// correlation within kScreenReach of a limit, are left undecided: their bits come back, their
// states and counts untouched. The others' states are written to shape[c] and both[c], and each
// alike pair counts for both cycles (alike[c] for the other cycle, *alikeShape and *alikeBoth for
// cycle i).
// A pair's reach is reach * reaches[c] + slack.
constexpr int32_t kLongestScreenedCycle = 100000;
constexpr float kScreenShape = static_cast<float>(kShapeLimit);

struct ScreenRow {
  const float* screened;
  const int32_t* lengths;  // of the other cycles
  int32_t length;          // of cycle i
  const float* reaches;    // of the other cycles
  float reach;             // of cycle i
  float slack;
  uint8_t* shape;
  uint8_t* both;
  int32_t* alikeShape;  // of the other cycles
  int32_t* alikeBoth;
};

uint32_t screenStatesPortable(const ScreenRow& row, int count, int* alikeShape, int* alikeBoth) {
  uint32_t undecided = 0;
  for (int c = 0; c < count; ++c) {
    const float v = row.screened[c];
    const float reach = row.reach * row.reaches[c] + row.slack;
    const int32_t other = row.lengths[c];
    const int32_t key = 10 * std::abs(row.length - other) - (row.length + other);
    const bool shapeAlike = v > kScreenShape + reach;
    const bool bothAlike = v > kShapeAndLengthLimit + reach;
    const bool decided =
        v < kScreenShape - reach ||
        (shapeAlike && (key > 0 || (key < 0 && (bothAlike || v < kShapeAndLengthLimit - reach))));
    if (!decided) {
      undecided |= 1u << c;
      continue;
    }
    const uint8_t shape = shapeAlike ? kAlike : kUnlike;
    const uint8_t both = shapeAlike && key < 0 && bothAlike ? kAlike : kUnlike;
    row.shape[c] = shape;
    row.both[c] = both;
    row.alikeShape[c] += shape;
    row.alikeBoth[c] += both;
    *alikeShape += shape;
    *alikeBoth += both;
  }
  return undecided;
}

#ifdef ZQ_SCREEN_AVX2
// The same for kScreenColumns pairs, eight at a time.
__attribute__((target("avx2,fma"))) uint32_t screenStatesAvx2(const ScreenRow& row,
                                                              int* alikeShape,
                                                              int* alikeBoth) {
  static_assert(kScreenColumns == 16 && kUnlike == 0 && kAlike == 1);
  // The bytes 0 or 1 of eight bits.
  static const auto bytesOfBits = [] {
    std::array<uint64_t, 256> table{};
    for (int bits = 0; bits < 256; ++bits)
      for (int b = 0; b < 8; ++b)
        if ((bits >> b) & 1)
          table[static_cast<size_t>(bits)] |= uint64_t{1} << (8 * b);
    return table;
  }();
  const __m256i length = _mm256_set1_epi32(row.length);
  const __m256i ten = _mm256_set1_epi32(10);
  const __m256i zero = _mm256_setzero_si256();
  uint32_t undecided = 0;
  for (int half = 0; half < 2; ++half) {
    const int at = 8 * half;
    const __m256 v = _mm256_loadu_ps(row.screened + at);
    const __m256 reach = _mm256_fmadd_ps(
        _mm256_set1_ps(row.reach), _mm256_loadu_ps(row.reaches + at), _mm256_set1_ps(row.slack));
    const __m256 shapeLimit = _mm256_set1_ps(kScreenShape);
    const __m256 bothLimit = _mm256_set1_ps(kShapeAndLengthLimit);
    const __m256i other = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.lengths + at));
    const __m256i key =
        _mm256_sub_epi32(_mm256_mullo_epi32(_mm256_abs_epi32(_mm256_sub_epi32(length, other)), ten),
                         _mm256_add_epi32(length, other));
    const __m256 apart = _mm256_castsi256_ps(_mm256_cmpgt_epi32(key, zero));
    const __m256 near = _mm256_castsi256_ps(_mm256_cmpgt_epi32(zero, key));
    const __m256 shapeUnlike = _mm256_cmp_ps(v, _mm256_sub_ps(shapeLimit, reach), _CMP_LT_OQ);
    const __m256 shapeAlike = _mm256_cmp_ps(v, _mm256_add_ps(shapeLimit, reach), _CMP_GT_OQ);
    const __m256 bothAlike = _mm256_cmp_ps(v, _mm256_add_ps(bothLimit, reach), _CMP_GT_OQ);
    const __m256 bothUnlike = _mm256_cmp_ps(v, _mm256_sub_ps(bothLimit, reach), _CMP_LT_OQ);
    const __m256 decided = _mm256_or_ps(
        shapeUnlike,
        _mm256_and_ps(
            shapeAlike,
            _mm256_or_ps(apart, _mm256_and_ps(near, _mm256_or_ps(bothAlike, bothUnlike)))));
    const __m256 shape = _mm256_and_ps(decided, shapeAlike);
    const __m256 both = _mm256_and_ps(shape, _mm256_and_ps(near, bothAlike));
    const int decidedBits = _mm256_movemask_ps(decided);
    const int shapeBits = _mm256_movemask_ps(shape);
    const int bothBits = _mm256_movemask_ps(both);
    undecided |= static_cast<uint32_t>(~decidedBits & 0xff) << at;
    // Undecided pairs keep their bytes: written over below by the exact states.
    uint64_t shapeBytes = bytesOfBits[static_cast<size_t>(shapeBits)];
    uint64_t bothBytes = bytesOfBits[static_cast<size_t>(bothBits)];
    std::memcpy(row.shape + at, &shapeBytes, sizeof shapeBytes);
    std::memcpy(row.both + at, &bothBytes, sizeof bothBytes);
    // The masks are -1 where alike: subtracted, they count.
    __m256i* shapeCounts = reinterpret_cast<__m256i*>(row.alikeShape + at);
    __m256i* bothCounts = reinterpret_cast<__m256i*>(row.alikeBoth + at);
    _mm256_storeu_si256(
        shapeCounts, _mm256_sub_epi32(_mm256_loadu_si256(shapeCounts), _mm256_castps_si256(shape)));
    _mm256_storeu_si256(
        bothCounts, _mm256_sub_epi32(_mm256_loadu_si256(bothCounts), _mm256_castps_si256(both)));
    *alikeShape += __builtin_popcount(static_cast<unsigned>(shapeBits));
    *alikeBoth += __builtin_popcount(static_cast<unsigned>(bothBits));
  }
  return undecided;
}
#endif

#ifdef ZQ_SCREEN_AVX2
// screenStatesAvx2 for the kScreenRows rows of a block, in one call.
__attribute__((target("avx2,fma"))) void screenRowsAvx2(const ScreenRow* rows,
                                                        int* alikeShape,
                                                        int* alikeBoth,
                                                        uint32_t* undecided) {
  for (int r = 0; r < kScreenRows; ++r)
    undecided[r] = screenStatesAvx2(rows[r], alikeShape + r, alikeBoth + r);
}
#endif

// Whether screenStatesAvx2 and screenBlockAvx2 run on this processor.
bool screenWithAvx2() {
#ifdef ZQ_SCREEN_AVX2
  return screenBlock() == &screenBlockAvx2;
#else
  return false;
#endif
}

// Projection: the divided cycles' coordinates on the first kProjected cosines (an orthonormal
// basis of slow shapes, which the cycles mostly are) and a bound on the norm of what is left, R.
// For unit cycles u = P^T p + r, the correlation is p_i . p_j + r_i . r_j (up to 1e-12, the basis
// being orthonormal to within roundings), so it lies within R_i R_j of p_i . p_j; in single
// precision the 32 products and the coordinates' roundings add less than 3e-6, and kProjectedSlack
// covers that and the compared correlation's own rounding. Pairs the projection leaves within
// reach of a limit take their product in double precision (in any order of sums, within 1e-13 of
// the exact one, far inside quickStates' reach), then their exact product.
constexpr int kProjected = 32;
constexpr float kProjectedSlack = 2e-5f;
// Beyond this mean R the projection would leave too many pairs to the slower ways; below this
// many cycles it would cost more than it saves.
constexpr double kMostProjectedResidual = 0.08;
constexpr int kFewestProjectedCycles = 200;

// Cosine m at point k: kProjected values per point.
const std::vector<double>& cosineBasis() {
  static const std::vector<double> basis = [] {
    std::vector<double> values(static_cast<size_t>(kCyclePoints) * kProjected);
    const double pi = std::acos(-1.0);
    for (int k = 0; k < kCyclePoints; ++k)
      for (int m = 0; m < kProjected; ++m)
        values[static_cast<size_t>(k) * kProjected + m] =
            std::sqrt((m == 0 ? 1.0 : 2.0) / kCyclePoints) *
            std::cos(pi * (k + 0.5) * m / kCyclePoints);
    return values;
  }();
  return basis;
}

// p += the coordinates of points from ... to - 1 of u = row * inverse (any order of sums: the
// bounds only need them to within roundings).
void projectPortable(const double* row,
                     double inverse,
                     int from,
                     int to,
                     const double* basis,
                     double* p) {
  for (int k = from; k < to; ++k) {
    const double u = row[k] * inverse;
    for (int m = 0; m < kProjected; ++m)
      p[m] += u * basis[k * kProjected + m];
  }
}

#ifdef ZQ_SCREEN_AVX2
__attribute__((target("avx2,fma"))) void projectAvx2(const double* row,
                                                     double inverse,
                                                     int from,
                                                     int to,
                                                     const double* basis,
                                                     double* p) {
  static_assert(kProjected == 32);
  // Named one by one: as an array the sums would go through memory.
  __m256d s0 = _mm256_loadu_pd(p), s1 = _mm256_loadu_pd(p + 4), s2 = _mm256_loadu_pd(p + 8);
  __m256d s3 = _mm256_loadu_pd(p + 12), s4 = _mm256_loadu_pd(p + 16), s5 = _mm256_loadu_pd(p + 20);
  __m256d s6 = _mm256_loadu_pd(p + 24), s7 = _mm256_loadu_pd(p + 28);
  for (int k = from; k < to; ++k) {
    const __m256d v = _mm256_set1_pd(row[k] * inverse);
    const double* b = basis + k * kProjected;
    s0 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b), s0);
    s1 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b + 4), s1);
    s2 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b + 8), s2);
    s3 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b + 12), s3);
    s4 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b + 16), s4);
    s5 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b + 20), s5);
    s6 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b + 24), s6);
    s7 = _mm256_fmadd_pd(v, _mm256_loadu_pd(b + 28), s7);
  }
  _mm256_storeu_pd(p, s0);
  _mm256_storeu_pd(p + 4, s1);
  _mm256_storeu_pd(p + 8, s2);
  _mm256_storeu_pd(p + 12, s3);
  _mm256_storeu_pd(p + 16, s4);
  _mm256_storeu_pd(p + 20, s5);
  _mm256_storeu_pd(p + 24, s6);
  _mm256_storeu_pd(p + 28, s7);
}

// The product of two cycles in any order of sums (within 301 roundings of the exact one).
__attribute__((target("avx2,fma"))) double cycleProductAvx2(const double* a, const double* b) {
  __m256d sum = _mm256_setzero_pd(), other = sum;
  int k = 0;
  for (; k + 8 <= kCyclePoints; k += 8) {
    sum = _mm256_fmadd_pd(_mm256_loadu_pd(a + k), _mm256_loadu_pd(b + k), sum);
    other = _mm256_fmadd_pd(_mm256_loadu_pd(a + k + 4), _mm256_loadu_pd(b + k + 4), other);
  }
  double lanes[4];
  _mm256_storeu_pd(lanes, _mm256_add_pd(sum, other));
  double total = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
  for (; k < kCyclePoints; ++k)
    total += a[k] * b[k];
  return total;
}
#endif

// The coordinates (n rows of kProjected, in single precision) and the bounds R (rounded up) of
// the divided cycles. The basis is read by stretches of points that stay in the cache.
void project(const CyclesByRows& cycles,
             const std::vector<double>& inverseRoots,
             std::vector<float>* coordinates,
             std::vector<float>* residuals) {
  const int n = static_cast<int>(cycles.rows());
  const std::vector<double>& basis = cosineBasis();
  const bool avx2 = screenWithAvx2();
  std::vector<double> p(static_cast<size_t>(n) * kProjected, 0.0);
  constexpr int kStretch = 64;
  for (int from = 0; from < kCyclePoints; from += kStretch) {
    const int to = std::min(kCyclePoints, from + kStretch);
    for (int i = 0; i < n; ++i) {
      const double* row = cycles.data() + static_cast<size_t>(i) * kCyclePoints;
      double* coordinatesOfI = p.data() + static_cast<size_t>(i) * kProjected;
#ifdef ZQ_SCREEN_AVX2
      if (avx2)
        projectAvx2(row, inverseRoots[static_cast<size_t>(i)], from, to, basis.data(),
                    coordinatesOfI);
      else
#endif
        projectPortable(row, inverseRoots[static_cast<size_t>(i)], from, to, basis.data(),
                        coordinatesOfI);
    }
  }
  coordinates->resize(static_cast<size_t>(n) * kProjected);
  residuals->resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Four sums side by side (the bound takes the sum in any order).
    const double inverse = inverseRoots[static_cast<size_t>(i)];
    const double* row = cycles.data() + static_cast<size_t>(i) * kCyclePoints;
    double units[4] = {};
    int k = 0;
    for (; k + 4 <= kCyclePoints; k += 4)
      for (int c = 0; c < 4; ++c) {
        const double u = row[k + c] * inverse;
        units[c] += u * u;
      }
    double unit = (units[0] + units[1]) + (units[2] + units[3]);
    for (; k < kCyclePoints; ++k) {
      const double u = row[k] * inverse;
      unit += u * u;
    }
    double projected = 0.0;
    for (int m = 0; m < kProjected; ++m) {
      const double coordinate = p[static_cast<size_t>(i) * kProjected + m];
      projected += coordinate * coordinate;
      (*coordinates)[static_cast<size_t>(i) * kProjected + m] = static_cast<float>(coordinate);
    }
    const double left = std::sqrt(std::max(0.0, unit - projected) + 1e-12);
    (*residuals)[static_cast<size_t>(i)] =
        std::nextafter(static_cast<float>(left), std::numeric_limits<float>::infinity());
  }
}

double cycleProductPortable(const double* a, const double* b) {
  double sums[4] = {};
  int k = 0;
  for (; k + 4 <= kCyclePoints; k += 4)
    for (int c = 0; c < 4; ++c)
      sums[c] += a[k + c] * b[k + c];
  double total = (sums[0] + sums[1]) + (sums[2] + sums[3]);
  for (; k < kCyclePoints; ++k)
    total += a[k] * b[k];
  return total;
}

double cycleProduct(const double* a, const double* b) {
#ifdef ZQ_SCREEN_AVX2
  if (screenWithAvx2())
    return cycleProductAvx2(a, b);
#endif
  return cycleProductPortable(a, b);
}

// screened(i, first, count, products): the products of row i of values (n rows of `points`) with
// rows first ... first + count - 1, for every pair j < i; whole(i, first, products) instead for
// the kScreenRows rows from i on when each has kScreenColumns such pairs (products by rows of
// kScreenColumns).
template <typename Screened, typename Whole>
void screenPairs(const std::vector<float>& values,
                 int n,
                 int points,
                 Screened&& screened,
                 Whole&& whole) {
  const std::vector<float> rows = screenPanels(values, n, points, kScreenRows);
  const std::vector<float> columns = screenPanels(values, n, points, kScreenColumns);
  const ScreenBlock block = screenBlock();
  float out[kScreenRows * kScreenColumns];
  const int columnPanels = (n + kScreenColumns - 1) / kScreenColumns;
  const int rowPanels = (n + kScreenRows - 1) / kScreenRows;
  for (int cb = 0; cb < columnPanels; ++cb) {
    const int firstColumn = cb * kScreenColumns;
    const float* columnPanel = columns.data() + static_cast<size_t>(cb) * points * kScreenColumns;
    // Row panels with a row below the panel's first column's diagonal.
    for (int rb = (firstColumn + 1) / kScreenRows; rb < rowPanels; ++rb) {
      block(rows.data() + static_cast<size_t>(rb) * points * kScreenRows, columnPanel, points, out);
      const int firstRow = rb * kScreenRows;
      if (firstRow + kScreenRows <= n && firstRow - firstColumn >= kScreenColumns) {
        whole(firstRow, firstColumn, static_cast<const float*>(out));
        continue;
      }
      for (int r = 0; r < kScreenRows; ++r) {
        const int i = rb * kScreenRows + r;
        if (i >= n)
          break;
        const int count = std::min(kScreenColumns, i - firstColumn);
        if (count > 0)
          screened(i, firstColumn, count, out + r * kScreenColumns);
      }
    }
  }
}

constexpr float kStateValues[] = {0.0f, 0.999f, std::numeric_limits<float>::quiet_NaN()};

// What the states of a cycle's pairs add up to, summed in single precision: an unlike pair adds
// nothing, any undefined pair makes the sum undefined, and k alike pairs give 0.999 added k times
// in a row, whatever the order of the pairs.
class StateSums {
 public:
  explicit StateSums(int n)
      : alike_(static_cast<size_t>(n), 0), undefined_(static_cast<size_t>(n), 0) {}

  // Alike pairs counted elsewhere: `count` more for cycle i.
  void addAlike(int i, int count) { alike_[static_cast<size_t>(i)] += count; }
  int* alikeCounts() { return alike_.data(); }

  // The pair (i, j) and, for i != j, (j, i).
  void add(int i, int j, uint8_t state) {
    if (state == kAlike) {
      ++alike_[static_cast<size_t>(i)];
      if (i != j)
        ++alike_[static_cast<size_t>(j)];
    } else if (state == kUndefined) {
      undefined_[static_cast<size_t>(i)] = 1;
      undefined_[static_cast<size_t>(j)] = 1;
    }
  }

  Eigen::VectorXf sums() const {
    const int n = static_cast<int>(alike_.size());
    std::vector<float> afterAlike(static_cast<size_t>(n) + 1, 0.0f);
    for (int k = 1; k <= n; ++k)
      afterAlike[static_cast<size_t>(k)] =
          afterAlike[static_cast<size_t>(k) - 1] + kStateValues[kAlike];
    Eigen::VectorXf out(n);
    for (int i = 0; i < n; ++i)
      out(i) = undefined_[static_cast<size_t>(i)]
                   ? kStateValues[kUndefined]
                   : afterAlike[static_cast<size_t>(alike_[static_cast<size_t>(i)])];
    return out;
  }

 private:
  std::vector<int> alike_;
  std::vector<uint8_t> undefined_;
};

// Similar in shape: a correlation of 0.7 or more.
uint8_t shapeState(float c) {
  if (static_cast<double>(c) < kShapeLimit)
    return kUnlike;
  return std::isnan(c) ? kUndefined : kAlike;
}

// Similar in shape and length: a correlation of 0.75 or more and a relative length difference
// of at most 0.2.
uint8_t shapeAndLengthState(float c, float d) {
  const float e = static_cast<double>(d) > kLengthLimit ? 0.0f : c;
  if (e < kShapeAndLengthLimit)
    return kUnlike;
  return std::isnan(e) ? kUndefined : kAlike;
}

// The relative length difference of two cycles.
float lengthDifference(double di, double dj) {
  return static_cast<float>(std::fabs(2.0 * (di - dj) / (di + dj)));
}

}  // namespace beat_correlation_detail
}  // namespace

namespace {
namespace beat_correlation_detail {

// Point j of resampleVec's output (0 < j < n - 1) into out[j]; false where its neighbours do
// not hold it.
inline bool resamplePoint(const double* x, Eigen::Index lastLeft, double step, int j, double* out) {
  const double u = step * j;
  // The left neighbour: the first l (from 0, at most length - 2) with u <= l + 1, worked out
  // rather than stepped to (u is positive: floor(u), one less where u is whole).
  Eigen::Index l = static_cast<Eigen::Index>(u);
  if (static_cast<double>(l) == u && l > 0)
    --l;
  // l <= u <= l + 1 holds, unless l is held back to length - 2.
  if (l > lastLeft) {
    l = lastLeft;
    if (!(u <= static_cast<double>(l + 1)))
      return false;
  }
  const double t0 = static_cast<double>(l);
  // t1 - t0 is 1 exactly, and a division by 1 gives its dividend: left out.
  out[j] = x[l] + (u - t0) * (x[l + 1] - x[l]);
  return true;
}

#ifdef ZQ_SCREEN_AVX2
// Points from, from + 1, ... (four at a time) up to n - 2, as resamplePoint works each out; the
// points from the returned one on are left to it. No multiplication is fused into an addition.
__attribute__((target("avx2"))) int resamplePointsAvx2(const double* x,
                                                       Eigen::Index lastLeft,
                                                       double step,
                                                       int from,
                                                       int n,
                                                       double* out) {
  const __m256d steps = _mm256_set1_pd(step);
  const __m256d ones = _mm256_set1_pd(1.0);
  const __m256d zeros = _mm256_setzero_pd();
  const __m128i lastLefts = _mm_set1_epi32(static_cast<int32_t>(lastLeft));
  __m256d js = _mm256_setr_pd(from, from + 1.0, from + 2.0, from + 3.0);
  const __m256d fours = _mm256_set1_pd(4.0);
  int j = from;
  for (; j + 4 <= n - 1; j += 4, js = _mm256_add_pd(js, fours)) {
    const __m256d u = _mm256_mul_pd(steps, js);
    const __m256d whole = _mm256_round_pd(u, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    // One less where u is whole and positive.
    const __m256d back =
        _mm256_and_pd(_mm256_cmp_pd(whole, u, _CMP_EQ_OQ), _mm256_cmp_pd(whole, zeros, _CMP_GT_OQ));
    const __m256d left = _mm256_sub_pd(whole, _mm256_and_pd(back, ones));
    const __m128i l = _mm256_cvttpd_epi32(left);
    if (_mm_movemask_epi8(_mm_cmpgt_epi32(l, lastLefts)) != 0)
      break;
    // Each point's two neighbours side by side, four loads (no gather: slow on many processors).
    alignas(16) int32_t lefts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lefts), l);
    const __m256d evenLanes = _mm256_insertf128_pd(
        _mm256_castpd128_pd256(_mm_loadu_pd(x + lefts[0])), _mm_loadu_pd(x + lefts[2]), 1);
    const __m256d oddLanes = _mm256_insertf128_pd(
        _mm256_castpd128_pd256(_mm_loadu_pd(x + lefts[1])), _mm_loadu_pd(x + lefts[3]), 1);
    const __m256d at = _mm256_unpacklo_pd(evenLanes, oddLanes);
    const __m256d next = _mm256_unpackhi_pd(evenLanes, oddLanes);
    const __m256d t0 = _mm256_cvtepi32_pd(l);
    _mm256_storeu_pd(
        out + j, _mm256_add_pd(at, _mm256_mul_pd(_mm256_sub_pd(u, t0), _mm256_sub_pd(next, at))));
  }
  return j;
}
#endif

// resampleVec of the length values at x (at least two) to n >= 2 points, into out; false where
// a point's neighbours do not hold it (out then undefined).
bool resampleInto(const double* x, Eigen::Index length, int n, double* out) {
  const double step = static_cast<double>(length - 1) / static_cast<double>(n - 1);
  out[0] = x[0];
  out[n - 1] = x[length - 1];
  const Eigen::Index lastLeft = length - 2;
  int j = 1;
#ifdef ZQ_SCREEN_AVX2
  if (screenWithAvx2() && length <= std::numeric_limits<int32_t>::max())
    j = resamplePointsAvx2(x, lastLeft, step, j, n, out);
#endif
  for (; j <= n - 2; ++j)
    if (!resamplePoint(x, lastLeft, step, j, out))
      return false;
  return true;
}

}  // namespace beat_correlation_detail
}  // namespace

Eigen::VectorXd resampleVec(const Eigen::VectorXd& x, int n) {
  ZQ_CHECK(n >= 1 && x.size() >= 1) << "resampleVec of " << x.size() << " values to " << n;
  const Eigen::Index length = x.size();
  Eigen::VectorXd out(n);
  if (length == 1) {
    out.setConstant(x(0));
    return out;
  }
  if (n == 1) {
    out(0) = x(length - 1);
    return out;
  }
  if (!beat_correlation_detail::resampleInto(x.data(), length, n, out.data()))
    return Eigen::VectorXd::Zero(n);
  return out;
}

int64_t findBestBeat(const Eigen::VectorXf& values) {
  ZQ_CHECK(values.size() >= 1);
  Eigen::Index best = 0;
  for (Eigen::Index i = 1; i < values.size(); ++i)
    if (values(i) > values(best))
      best = i;
  const float top = values(best);
  std::vector<Eigen::Index> tied;
  for (Eigen::Index i = 0; i < values.size(); ++i)
    if (std::fabs(values(i) - top) < 1e-8f)
      tied.push_back(i);
  if (tied.size() >= 2) {
    const int k = static_cast<int>((static_cast<double>(tied.size()) + 1.0) * 0.5) - 1;
    return static_cast<int64_t>(tied[static_cast<size_t>(k)]);
  }
  return static_cast<int64_t>(best);
}

BeatCorrelationResult beatCorrelation(const std::vector<int>& beats,
                                      const std::vector<float>& signal,
                                      BeatCorrelationDebug* debug) {
  using namespace beat_correlation_detail;
  ZQ_CHECK(beats.size() >= 2) << "beatCorrelation needs two beats";
  const int n = static_cast<int>(beats.size()) - 1;
  const int64_t length = static_cast<int64_t>(signal.size());

  // 1. Cycles resampled to 301 points, their means removed; their durations.
  CyclesByRows cycles(n, kCyclePoints);
  Eigen::MatrixXf floatCycles(n, kCyclePoints);
  std::vector<float> means(static_cast<size_t>(n));
  std::vector<float> durations(static_cast<size_t>(n));
  std::vector<double> samples;
  Eigen::VectorXd resampled(kCyclePoints);
  // By stripes of cycles: each stripe, still in the cache, is then copied to floatCycles (by
  // columns) a column at a time.
  constexpr int kStripe = 32;
  for (int first = 0; first < n; first += kStripe) {
    const int last = std::min(n, first + kStripe);
    for (int i = first; i < last; ++i) {
      const int from = beats[i], to = beats[i + 1];
      ZQ_CHECK(from >= 0 && to > from && to <= length)
          << "beatCorrelation cycle " << from << " ... " << to << " outside " << length;
      samples.resize(static_cast<size_t>(to - from));
      for (int k = from; k < to; ++k)
        samples[static_cast<size_t>(k - from)] =
            static_cast<double>(signal[static_cast<size_t>(k)]);
      // As resampleVec gives it.
      if (to - from == 1)
        resampled.setConstant(samples[0]);
      else if (!resampleInto(samples.data(), to - from, kCyclePoints, resampled.data()))
        resampled.setZero();
      const float mean = static_cast<float>(resampled.sum() / kCyclePoints);
      cycles.row(i) = (resampled.array() - static_cast<double>(mean)).matrix().transpose();
      means[i] = mean;
      durations[i] = static_cast<float>(to - from) / kRate;
    }
    for (int k = 0; k < kCyclePoints; ++k) {
      float* column = floatCycles.data() + static_cast<size_t>(k) * n;
      for (int i = first; i < last; ++i)
        column[i] = static_cast<float>(cycles(i, k));
    }
  }
  if (debug != nullptr)
    debug->cycle_means = means;

  // 3 and 5. Shape correlation and relative length difference of every pair, thresholded: C
  // similar in shape, E similar in shape and length. Both are symmetric: pair (i, j), j <= i, is
  // kept at (j, i), so that the pairs of cycle i lie side by side.
  using StateMatrix = Eigen::Matrix<uint8_t, Eigen::Dynamic, Eigen::Dynamic>;
  StateMatrix upperC(n, n), upperE(n, n);
  Eigen::MatrixXf correlation;
  if (debug != nullptr)
    correlation.resize(n, n);
  std::vector<double> roots(static_cast<size_t>(n));
  StateSums stateSumsC(n), stateSumsE(n);
  auto states = [&](int i, int j, uint8_t shape, uint8_t shapeAndLength) {
    upperC(j, i) = shape;
    upperE(j, i) = shapeAndLength;
    stateSumsC.add(i, j, shape);
    stateSumsE.add(i, j, shapeAndLength);
  };
  // Without a debug record only the states count, and most pairs lie far from the limits: their
  // correlation multiplied by the inverse norms (a few roundings from the one divided by them,
  // itself within a float's rounding of the correlation compared) and their lengths compared
  // without dividing tell the states. Norms too small or too large for that keep the divisions.
  std::vector<double> inverseRoots;
  // Pairs alike in shape, from a correlation known to within `reach` of the compared one:
  // whether the lengths decide them.
  enum class Lengths { kApart, kNear };
  auto lengths = [&](int i, int j) {
    constexpr double kReach = 1e-6;
    const double di = durations[i], dj = durations[j];
    const double twiceApart = 2.0 * std::fabs(di - dj), together = di + dj;
    if (twiceApart > kLengthLimit * together * (1.0 + kReach))
      return Lengths::kApart;
    if (twiceApart < kLengthLimit * together * (1.0 - kReach))
      return Lengths::kNear;
    // Lengths in a ratio of 11 to 9 (a difference of exactly 0.2) are many: these compare the
    // difference as shapeAndLengthState does.
    return static_cast<double>(lengthDifference(di, dj)) > kLengthLimit ? Lengths::kApart
                                                                        : Lengths::kNear;
  };
  auto knownStates = [&](int i, int j, double approximate, double reach) {
    if (approximate < kShapeLimit - reach) {
      states(i, j, kUnlike, kUnlike);
      return true;
    }
    if (!(approximate > kShapeLimit + reach))
      return false;
    const Lengths apart = lengths(i, j);
    if (apart == Lengths::kApart) {
      states(i, j, kAlike, kUnlike);
      return true;
    }
    constexpr double kBothLimit = static_cast<double>(kShapeAndLengthLimit);
    if (approximate > kBothLimit + reach) {
      states(i, j, kAlike, kAlike);
      return true;
    }
    if (approximate < kBothLimit - reach) {
      states(i, j, kAlike, kUnlike);
      return true;
    }
    return false;
  };
  auto quickStates = [&](int i, int j, double product) {
    return knownStates(i, j, product * inverseRoots[i] * inverseRoots[j], 1e-6);
  };
  auto pair = [&](int i, int j, double product) {
    if (!inverseRoots.empty() && quickStates(i, j, product))
      return;
    const float c = static_cast<float>(product / roots[i] / roots[j]);
    const uint8_t shape = shapeState(c);
    // Unlike in shape (below 0.7) is unlike in shape and length whatever the lengths.
    uint8_t shapeAndLength = kUnlike;
    if (shape != kUnlike)
      shapeAndLength = shapeAndLengthState(c, lengthDifference(durations[i], durations[j]));
    states(i, j, shape, shapeAndLength);
    if (debug != nullptr)
      correlation(i, j) = correlation(j, i) = c;
  };
  if (lowerGramMatchesTheProduct()) {
    const std::vector<double> selfProducts = everySelfProduct(cycles);
    for (int i = 0; i < n; ++i)
      roots[i] = std::sqrt(selfProducts[i]);
    constexpr double kSmallestRoot = 1e-100, kLargestRoot = 1e100;
    if (debug == nullptr && std::all_of(roots.begin(), roots.end(), [](double root) {
          return root >= kSmallestRoot && root <= kLargestRoot;
        })) {
      for (double root : roots)
        inverseRoots.push_back(1.0 / root);
    }
    std::vector<int32_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      samples[i] = beats[i + 1] - beats[i];
    if (inverseRoots.empty() ||
        *std::max_element(samples.begin(), samples.end()) > kLongestScreenedCycle) {
      lowerGram(cycles, pair);
    } else {
      // The screened correlations decide most pairs; the rest, and each cycle with itself, take
      // the product lowerGram would give them.
      for (int i = 0; i < n; ++i)
        pair(i, i, selfProducts[i]);
      int* countsC = stateSumsC.alikeCounts();
      int* countsE = stateSumsE.alikeCounts();
      const bool avx2 = screenWithAvx2();
      // The projection of the divided cycles when it bounds them well, else the divided cycles
      // in single precision.
      std::vector<float> coordinates, residuals;
      bool projected = false;
      if (n >= kFewestProjectedCycles) {
        project(cycles, inverseRoots, &coordinates, &residuals);
        double residualSum = 0.0;
        for (float residual : residuals)
          residualSum += static_cast<double>(residual);
        projected = residualSum <= kMostProjectedResidual * n;
      }
      if (!projected)
        residuals.assign(static_cast<size_t>(n), 0.0f);
      const float slack = projected ? kProjectedSlack : kScreenReach;
      std::vector<float> divided;
      if (!projected) {
        divided.resize(static_cast<size_t>(n) * kCyclePoints);
        for (int i = 0; i < n; ++i)
          for (int k = 0; k < kCyclePoints; ++k)
            divided[static_cast<size_t>(i) * kCyclePoints + k] =
                static_cast<float>(cycles(i, k) * inverseRoots[i]);
      }
      auto rowOf = [&](int i, int first, const float* products) {
        const size_t column = static_cast<size_t>(i) * n + first;
        return ScreenRow{products,
                         samples.data() + first,
                         samples[i],
                         residuals.data() + first,
                         residuals[i],
                         slack,
                         upperC.data() + column,
                         upperE.data() + column,
                         countsC + first,
                         countsE + first};
      };
      // The pairs the screen leaves to a closer look.
      auto settle = [&](int i, int first, uint32_t undecided, const float* products) {
        for (; undecided != 0; undecided &= undecided - 1) {
          const int j = first + __builtin_ctz(undecided);
          // Left by the projection: the product in double precision (any order of sums), as
          // quickStates reads it; left by the whole screen: its products.
          const bool known =
              projected
                  ? quickStates(i, j,
                                cycleProduct(cycles.data() + static_cast<size_t>(i) * kCyclePoints,
                                             cycles.data() + static_cast<size_t>(j) * kCyclePoints))
                  : knownStates(i, j, static_cast<double>(products[j - first]), kScreenReach);
          if (!known)
            pair(i, j, pairProduct(cycles, i, j));
        }
      };
      auto screened = [&](int i, int first, int count, const float* products) {
        const ScreenRow row = rowOf(i, first, products);
        int alikeC = 0, alikeE = 0;
        uint32_t undecided = 0;
#ifdef ZQ_SCREEN_AVX2
        if (avx2 && count == kScreenColumns)
          undecided = screenStatesAvx2(row, &alikeC, &alikeE);
        else
#endif
          undecided = screenStatesPortable(row, count, &alikeC, &alikeE);
        stateSumsC.addAlike(i, alikeC);
        stateSumsE.addAlike(i, alikeE);
        settle(i, first, undecided, products);
      };
      // A whole block: its rows' states in one call where the processor runs it.
      auto whole = [&](int firstRow, int first, const float* products) {
#ifdef ZQ_SCREEN_AVX2
        if (avx2) {
          ScreenRow rows[kScreenRows];
          for (int r = 0; r < kScreenRows; ++r)
            rows[r] = rowOf(firstRow + r, first, products + r * kScreenColumns);
          int alikeC[kScreenRows] = {}, alikeE[kScreenRows] = {};
          uint32_t undecided[kScreenRows];
          screenRowsAvx2(rows, alikeC, alikeE, undecided);
          for (int r = 0; r < kScreenRows; ++r) {
            stateSumsC.addAlike(firstRow + r, alikeC[r]);
            stateSumsE.addAlike(firstRow + r, alikeE[r]);
            settle(firstRow + r, first, undecided[r], products + r * kScreenColumns);
          }
          return;
        }
#endif
        for (int r = 0; r < kScreenRows; ++r)
          screened(firstRow + r, first, kScreenColumns, products + r * kScreenColumns);
      };
      if (projected)
        screenPairs(coordinates, n, kProjected, screened, whole);
      else
        screenPairs(divided, n, kCyclePoints, screened, whole);
    }
  } else {
    const Eigen::MatrixXd byColumns = cycles;
    const Eigen::MatrixXd gram = byColumns * byColumns.transpose();
    for (int i = 0; i < n; ++i)
      roots[i] = std::sqrt(gram(i, i));
    for (int j = 0; j < n; ++j)
      for (int i = j; i < n; ++i)
        pair(i, j, gram(i, j));
  }
  if (debug != nullptr)
    debug->cycle_correlation.assign(correlation.data(), correlation.data() + correlation.size());

  auto C = [&upperC](int a, int b) { return a <= b ? upperC(a, b) : upperC(b, a); };
  auto E = [&upperE](int a, int b) { return a <= b ? upperE(a, b) : upperE(b, a); };

  // 6 and 7. The most typical cycles and the cycles like them.
  const Eigen::VectorXf sumsC = stateSumsC.sums();
  const Eigen::VectorXf sumsE = stateSumsE.sums();
  const int g = static_cast<int>(findBestBeat(sumsC));
  const int h = static_cast<int>(findBestBeat(sumsE));
  std::vector<int> likeH, likeG;
  for (int k = 0; k < n; ++k) {
    if (E(h, k) == kAlike)
      likeH.push_back(k);
    if (C(g, k) == kAlike)
      likeG.push_back(k);
  }

  // 8. Good intervals and AF intervals: at least four matches each (counted up to four).
  BeatCorrelationResult result;
  for (int k = 0; k < n; ++k) {
    int good = 0, af = 0;
    for (size_t m = 0; m < likeH.size() && good <= 3; ++m)
      if (E(likeH[m], k) == kAlike)
        ++good;
    for (size_t m = 0; m < likeG.size() && af <= 3; ++m)
      if (C(likeG[m], k) == kAlike)
        ++af;
    if (good > 3)
      result.good_intervals.insert(k);
    if (af > 3)
      result.af_intervals.insert(k);
  }
  if (debug != nullptr) {
    debug->good_intervals.assign(result.good_intervals.begin(), result.good_intervals.end());
    debug->af_intervals.assign(result.af_intervals.begin(), result.af_intervals.end());
  }

  // 10. The template: the good cycles averaged, resampled to their mean length + 1 points.
  const int goodCount = static_cast<int>(result.good_intervals.size());
  int templateLength = 0;
  if (goodCount >= 4) {
    Eigen::VectorXd sum = Eigen::VectorXd::Zero(kCyclePoints);
    float durationSum = 0.0f;
    for (int k : result.good_intervals) {
      sum += cycles.row(k).transpose();
      durationSum += durations[k];
    }
    sum /= static_cast<double>(goodCount);
    const float samples = durationSum / static_cast<float>(goodCount) * kRate;
    if (!intFromFloating(zq::round(static_cast<double>(samples)), &templateLength))
      templateLength = 0;
    if (templateLength >= 0)
      result.template_beat = resampleVec(sum, templateLength + 1).cast<float>();
  }
  if (result.template_beat.size() == 0)
    result.template_beat = Eigen::VectorXf::Zero(1);

  // 11. Too few AF intervals: every interval is one.
  if (0.6 * static_cast<double>(beats.size()) > static_cast<double>(result.af_intervals.size()))
    for (int k = 0; k < n; ++k)
      result.af_intervals.insert(k);

  result.cycles = std::move(floatCycles);
  result.cycle_means = Eigen::Map<const Eigen::MatrixXf>(means.data(), n, 1);
  return result;
}

namespace average_beat_detail {

// The value of rank `rank` (0-based, ascending) among values[0 ... count) when none of them is NaN
// or zero: then values that compare equal have the same bits, and every exact selection gives the
// same value. A quickselect whose partitions move every value without branching on it (less to the
// front, greater to the back of the other buffer, equal left out), the range of the rank halving
// between the two buffers; values and spare (count values each) are both overwritten.
double selectDistinct(double* values, double* spare, size_t count, size_t rank) {
  size_t lo = 0, hi = count;
  for (int round = 0; hi - lo > 16; ++round) {
    if (round == 64) {  // a pathological run of pivots: the library's selection, same value
      std::nth_element(values + lo, values + rank, values + hi);
      return values[rank];
    }
    const size_t n = hi - lo;
    const double* from = values + lo;
    double a = from[0], b = from[n / 2], c = from[n - 1];
    if (b < a)
      std::swap(a, b);
    if (c < b)
      b = c < a ? a : c;
    const double pivot = b;  // the median of the first, middle and last
    double* to = spare + lo;
    size_t less = 0, last = n - 1;
    for (size_t i = 0; i < n; ++i) {
      const double v = from[i];
      to[less] = v;
      to[last] = v;
      less += static_cast<size_t>(v < pivot);
      last -= static_cast<size_t>(pivot < v);
    }
    std::swap(values, spare);
    if (rank < lo + less) {
      hi = lo + less;
    } else if (rank > lo + last) {
      lo = lo + last + 1;
    } else {
      return pivot;
    }
  }
  std::sort(values + lo, values + hi);
  return values[rank];
}

}  // namespace average_beat_detail

AverageBeatResult averageBeatAF(const std::vector<float>& signal,
                                const std::vector<int>& beats,
                                const std::vector<int>& intervals,
                                AverageBeatDebug* debug) {
  using namespace beat_correlation_detail;
  ZQ_CHECK(!intervals.empty()) << "averageBeatAF needs a good interval";
  const int64_t length = static_cast<int64_t>(signal.size());
  AverageBeatResult tooFew;
  tooFew.too_few_beats = true;

  // 1. The beats between two good intervals.
  std::vector<int> between;
  for (size_t i = 1; i < intervals.size(); ++i)
    if (intervals[i] == intervals[i - 1] + 1)
      between.push_back(intervals[i]);
  if (debug != nullptr)
    debug->consecutive_beats = between;

  // 2 and 3. The mean good interval and the window around each beat.
  float sum = 0.0f;
  for (int k : intervals) {
    ZQ_CHECK(k >= 0 && static_cast<size_t>(k) + 1 < beats.size())
        << "averageBeatAF interval " << k << " of " << beats.size() << " beats";
    sum += static_cast<float>(beats[k + 1] - beats[k]);
  }
  const float m = sum / static_cast<float>(intervals.size()) / kRate;
  int pre = 0, post = 0;
  if (!intFromFloating(zq::roundf(m * 156.0f), &pre) ||
      !intFromFloating(zq::roundf(m * 234.0f), &post) || pre < 0 || post < 0)
    return tooFew;

  // 4. Too few beats between good intervals.
  if (between.size() <= 3)
    return tooFew;

  const int windowLength = pre + post + 1;
  auto fits = [&](int p, int64_t end) { return p >= pre && static_cast<int64_t>(p) + post < end; };

  // 5 to 7. The windows of the beats between good intervals that fit inside the signal, one after
  // the other in one store (the samples of window k from k x windowLength).
  const size_t span = static_cast<size_t>(windowLength);
  std::vector<double> windows;
  windows.reserve(span * beats.size());  // room for every beat: no growth, no copy
  Eigen::VectorXd w;
  auto cut = [&](int p) { w = beatWindow(signal, p, pre, post); };
  Eigen::VectorXd total = Eigen::VectorXd::Zero(windowLength);
  int c = 0;
  auto keep = [&] {
    windows.insert(windows.end(), w.data(), w.data() + windowLength);
    total += w;
    ++c;
  };
  for (int k : between) {
    const int p = beats[k];
    if (!fits(p, length))
      continue;
    cut(p);
    keep();
  }
  if (c == 0)
    return tooFew;

  // 8. Other beats that correlate with the running mean (the mean and its norm change only when
  // a window joins).
  std::vector<char> member(beats.size(), 0);
  for (int k : between)
    member[static_cast<size_t>(k)] = 1;
  Eigen::VectorXd a = total / static_cast<double>(c);
  double rootAA = std::sqrt(a.dot(a));
  for (int j = 0; j < static_cast<int>(beats.size()); ++j) {
    if (member[static_cast<size_t>(j)] != 0)
      continue;
    const int p = beats[j];
    if (!fits(p, length - 1))
      continue;
    cut(p);
    const float r = static_cast<float>(w.dot(a) / std::sqrt(w.dot(w)) / rootAA);
    if (static_cast<double>(r) > 0.85) {
      keep();
      a = total / static_cast<double>(c);
      rootAA = std::sqrt(a.dot(a));
    }
  }

  // 11. The trim: 0.06 of the mean interval before, 0.09 after.
  int c1 = 0, c2 = 0;
  if (!intFromFloating(zq::roundf(m * 18.0f), &c1) || !intFromFloating(zq::roundf(m * 27.0f), &c2))
    return tooFew;
  const int first = c1 - 1, last = windowLength - c2 - 1;
  if (first < 0 || last < first || last >= windowLength)
    return tooFew;

  // 9 and 10. The order-statistic beat and the mean beat, trimmed.
  int rank = 0;
  if (!intFromFloating(zq::round(c * 0.5), &rank))
    rank = 0;
  rank = std::min(rank, c - 1);
  AverageBeatResult result;
  result.mean_beat.reserve(static_cast<size_t>(last - first + 1));
  result.median_beat.reserve(static_cast<size_t>(last - first + 1));
  // Eight neighbouring samples of every window are gathered together (one read of the window for
  // eight order statistics). Without NaN or zero among a sample's values, equal values have equal
  // bits and a branch-free selection gives the value; otherwise the library's selection runs on
  // them as gathered.
  constexpr int kBatch = 8;
  const size_t count = static_cast<size_t>(c);
  std::vector<double> batch(kBatch * count), spare(count);
  const auto nanLast = [](double x, double y) { return lessNanLast(x, y); };
  for (int s0 = first; s0 <= last; s0 += kBatch) {
    const int n = std::min(kBatch, last - s0 + 1);
    std::array<bool, kBatch> plain{};
    plain.fill(true);
    for (size_t k = 0; k < count; ++k) {
      const double* row = windows.data() + k * span + static_cast<size_t>(s0);
      for (int t = 0; t < n; ++t) {
        const double v = row[t];
        batch[static_cast<size_t>(t) * count + k] = v;
        plain[static_cast<size_t>(t)] = plain[static_cast<size_t>(t)] && v != 0.0 && v == v;
      }
    }
    for (int t = 0; t < n; ++t) {
      double* column = batch.data() + static_cast<size_t>(t) * count;
      double median = 0.0;
      if (plain[static_cast<size_t>(t)]) {
        median = average_beat_detail::selectDistinct(column, spare.data(), count,
                                                     static_cast<size_t>(rank));
      } else {
        std::nth_element(column, column + rank, column + count, nanLast);
        median = column[rank];
      }
      result.median_beat.push_back(static_cast<float>(median));
      result.mean_beat.push_back(static_cast<float>(total(s0 + t) / static_cast<double>(c)));
    }
  }
  result.r_index = pre - c1;
  result.too_few_beats = false;
  return result;
}

AverageBeatResult averageBeatAF(const AverageBeatInput& input, AverageBeatDebug* debug) {
  return averageBeatAF(input.signal, input.beats, input.intervals, debug);
}

bool check_inverse(const std::vector<float>& signal, const std::vector<int>& beats, int w) {
  ZQ_CHECK(w >= 4) << "check_inverse half-width " << w;
  const int64_t length = static_cast<int64_t>(signal.size());
  Eigen::VectorXd acc = Eigen::VectorXd::Zero(2 * w);
  Eigen::VectorXd window(2 * w);  // each beat's window in turn
  for (int p : beats) {
    ZQ_CHECK(p - w + 1 >= 0 && static_cast<int64_t>(p) + w < length)
        << "check_inverse window around " << p << " outside " << length;
    for (int k = 0; k < 2 * w; ++k)
      window(k) = static_cast<double>(signal[static_cast<size_t>(p - w + 1 + k)]);
    acc += (window.array() - window.sum() / (2.0 * w)).matrix();
  }
  acc /= static_cast<double>(beats.size());

  int q = w - 3;
  for (int i = w - 2; i <= w + 3; ++i)
    if (acc(i) * acc(i) > acc(q) * acc(q))
      q = i;
  double lowest = acc(std::max(q - 2, 0));
  for (int i = std::max(q - 2, 0); i <= std::min(q + 2, 2 * w - 1); ++i)
    lowest = std::min(lowest, acc(i));
  return floatsEqual(acc(q), lowest);
}

}  // namespace ritmova::zq
