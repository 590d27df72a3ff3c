/*
 * Finds the wave boundaries of one heartbeat from its samples and the index r of its R peak. The
 * QRS onset and offset come from two level stretches at matching heights around R or, failing
 * that, from where the slope goes flat, and are then refined on the raw samples. The P wave is the
 * extremum before a given QRS onset, scored by its likeness to a template, and its start is read
 * from a smoothed slope. The T-wave end is the sample where a sliding area is extreme. Positions
 * are sample indices into the beat, and the functions keep no state between calls apart from a
 * constant kernel.
 */
#include "pulsor-ai/af-algorithm/WaveDelineation.h"

#include <Eigen/Core>
#include <algorithm>
#include <array>
#include <cmath>

#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumericHelpers.h"
#include "recording/core/Rounding.h"

namespace ritmova::zq {

namespace wave_delineation_detail {

// The P-wave template; its peak sample is index 26.
constexpr int kTemplateLength = 42;
constexpr int kTemplatePeak = 26;
constexpr std::array<float, kTemplateLength> kPWaveTemplate = {
    -0.015100653f,  -0.014839094f,  -0.014664823f,  -0.014513997f, -0.014344607f,   -0.014124393f,
    -0.013868003f,  -0.013592921f,  -0.013273446f,  -0.01286177f,  -0.012268592f,   -0.011470346f,
    -0.010583349f,  -0.00975811f,   -0.009055255f,  -0.008396386f, -0.007663655f,   -0.0068200734f,
    -0.005842866f,  -0.0046993536f, -0.0034530656f, -0.002200755f, -0.0010533567f,  -0.00014508667f,
    0.00045464144f, 0.0007895882f,  0.00088699f,    0.0006729203f, 0.000077746154f, -0.00086752285f,
    -0.0021186958f, -0.0036134105f, -0.0052666934f, -0.00696023f,  -0.008596244f,   -0.010103533f,
    -0.011375972f,  -0.012550183f,  -0.013773623f,  -0.014939628f, -0.016211038f,   -0.017448507f};

// The smoothed-slope kernel: exp(-t^2) t for t = j / 6 - 2.5, j = 0 ... 30.
constexpr int kKernelLength = 31;
// Index 15 is where t is 0, so the kernel is centred on the sample it is applied to.
constexpr int kKernelHalf = 15;

// The kernel is odd: negative weights before the centre and positive ones after it. A constant
// level therefore cancels out, and a rising signal gives a positive value.
std::array<float, kKernelLength> makeKernel() {
  std::array<float, kKernelLength> kernel{};
  for (int j = 0; j < kKernelLength; ++j) {
    const float t = static_cast<float>(j * (1.0 / 6.0) - 2.5);
    kernel[j] = std::exp(-t * t) * t;
  }
  return kernel;
}

const std::array<float, kKernelLength>& slopeKernel() {
  static const std::array<float, kKernelLength> kernel = makeKernel();
  return kernel;
}

// Strictly above both neighbours or strictly below both.
template <typename Values>
bool turns(const Values& v, int k) {
  // Reads both neighbours, so k must stay within 1 ... size - 2. A plateau is no turn, because
  // equal neighbours fail both tests.
  return (v[k] > v[k - 1] && v[k] > v[k + 1]) || (v[k] < v[k - 1] && v[k] < v[k + 1]);
}

bool within(float a, float b, double limit) {
  return static_cast<double>(std::fabs(a - b)) < limit;
}

// The working values shared by both onset/offset forms (steps 1 and 2).
struct IsoelectricAndSlope {
  // 0 means no pair was found. The search starts at sample 3, so callers test b >= 3 to tell the
  // cases apart.
  int b = 0;             // latest pre-QRS flat sample with a same-level partner after the QRS
  int c = 0;             // earliest such partner
  std::vector<float> d;  // twelve times the five-point derivative
  float flatLimit = 0.0f;
};

// Needs a non-empty x. The bounds on r leave at least one sample to test on each side of R and
// keep the reads at i - 3 and i + 3 inside the beat.
IsoelectricAndSlope isoelectricAndSlope(const std::vector<float>& x, int r) {
  const int L = static_cast<int>(x.size());
  IsoelectricAndSlope s;
  s.c = L - 1;
  if (r >= 4 && r + 1 < L - 3) {
    auto flatAround = [&x](int i, double limit) {
      return within(x[i - 3], x[i], limit) && within(x[i - 2], x[i], limit) &&
             within(x[i + 2], x[i], limit) && within(x[i + 3], x[i], limit);
    };
    std::vector<int> flatAfter;
    for (int k = r + 1; k <= L - 4; ++k)
      if (flatAround(k, 0.05))
        flatAfter.push_back(k);
    for (int i = 3; i <= r - 1; ++i) {
      if (!flatAround(i, 0.03))
        continue;
      for (int k : flatAfter) {
        // b and c are updated independently and need not be partners of each other: if 10 matches
        // 80 and 20 matches 90, the result is b = 20 and c = 80.
        if (within(x[i], x[k], 0.05)) {
          s.b = std::max(s.b, i);
          s.c = std::min(s.c, k);
        }
      }
    }
  }
  // The two samples at either end have no full five-point stencil and stay 0. A ramp of 1 per
  // sample gives -2 + 8 + 8 - 2 = 12, hence the factor of twelve.
  s.d.assign(static_cast<size_t>(L), 0.0f);
  for (int n = 2; n <= L - 3; ++n)
    s.d[n] = x[n - 2] - 8.0f * x[n - 1] + 8.0f * x[n + 1] - x[n + 2];
  const float dmax = *std::max_element(s.d.begin(), s.d.end());
  const float dmin = *std::min_element(s.d.begin(), s.d.end());
  // Taking the weaker of the steepest rise and fall keeps one steep flank from widening the limit:
  // extremes of 1.2 and -2.0 give 0.3. A beat that only rises or only falls gives 0, and then no
  // sample counts as flat.
  s.flatLimit = 0.25f * std::min(std::fabs(dmin), std::fabs(dmax));
  return s;
}

// Steps 3 to 7: the onset candidate from the latest slope turn before R and the first flat
// window at or after the earliest slope turn after R.
struct SlopeCandidates {
  int onset = 0;
  int flatOffset = 0;
};

SlopeCandidates slopeCandidates(const std::vector<float>& x,
                                int r,
                                const IsoelectricAndSlope& s,
                                bool noiseForm) {
  const int L = static_cast<int>(x.size());
  const std::vector<float>& d = s.d;
  // Without a turn on one side of R, h or l stays at r and the margin of five samples below
  // decides alone.
  int h = r;
  if (r >= 2) {
    for (int k = r - 1; k >= 1; --k) {
      if (turns(d, k)) {
        h = k;
        break;
      }
    }
  }
  int l = r;
  if (r + 1 < L - 1) {
    for (int k = r + 1; k <= L - 2; ++k) {
      if (turns(d, k)) {
        l = k;
        break;
      }
    }
  }
  // window[j] is the share of flat slopes among samples j + 1 ... j + 4, so it looks ahead of j.
  // The last four entries stay 0, which keeps the beat's end from passing as flat.
  std::vector<float> window(static_cast<size_t>(L), 0.0f);
  if (L >= 5) {
    for (int j = 0; j <= L - 5; ++j) {
      float flat = 0.0f;
      for (int t = 1; t <= 4; ++t)
        flat += std::fabs(d[j + t]) < s.flatLimit ? 1.0f : 0.0f;
      window[j] = flat * 0.25f;
    }
  }
  auto isFlat = [&window, noiseForm](int j) {
    return noiseForm ? floatsEqual(window[j], 1.0f) : static_cast<double>(window[j]) > 0.99;
  };
  SlopeCandidates out;
  // The search runs backwards from at least five samples before R: with r = 100 and a turn at 98
  // it starts at 95. Without a flat window the onset is 0.
  int o = std::min(r - 5, h);
  if (o < 0) {
    o = 0;
  } else {
    int found = 0;
    for (int j = o; j >= 0; --j) {
      if (isFlat(j)) {
        found = j;
        break;
      }
    }
    o = found;
  }
  out.onset = o;
  out.flatOffset = L - 1;
  for (int j = std::max(l, r + 5); j <= L - 1; ++j) {
    if (isFlat(j)) {
      out.flatOffset = j;
      break;
    }
  }
  return out;
}

// Step 9: the onset moved to three samples before the first turn of the slope after it, unless a
// sample between it and R lies lower.
int refineOnset(const std::vector<float>& x, int r, int o) {
  const int L = static_cast<int>(x.size());
  if (o < r) {
    for (int j = o; j < r; ++j)
      if (x[j] < x[o])
        return o;
  }
  // Starting at 1 or later keeps the read of g[e - 1] in range.
  const int from = std::max(1, o + 1);
  if (from >= L)
    return 0;
  std::vector<float> g(static_cast<size_t>(L), 0.0f);
  for (int k = 1; k <= L - 2; ++k)
    g[k] = x[k + 1] - x[k - 1];
  // e is at least 1, so the result can be as low as -2. Both callers add 2, which brings the
  // reported onset to e - 1 and never below 0: a turn at 61 returns 58 and is reported as 60.
  for (int e = from; e <= L - 2; ++e)
    if (turns(g, e))
      return e - 3;
  return 0;
}

// Step 10: the offset moved to the start of the first run of at least 21 samples within 0.05 of
// each other that starts no later than it and reaches R.
int refineOffset(const std::vector<float>& x, int r, int m) {
  const int L = static_cast<int>(x.size());
  float low = x[0], high = x[0];
  int w = 0;
  for (int j = 1; j <= L - 1; ++j) {
    low = std::min(low, x[j]);
    high = std::max(high, x[j]);
    // The run restarts at the sample that broke the limit, without looking back for an earlier
    // start that would still fit.
    if (high - low > 0.05f) {
      low = high = x[j];
      w = j;
    }
    // j - w >= 20 means 21 samples. With r = 100 and m = 140, a run starting at 130 qualifies at j
    // = 150 and gives 131. A run that began before R has to last until j reaches R.
    if (w <= m && j - w >= 20) {
      if (w >= r)
        return w + 1;
      if (j >= r)
        return std::min(m, j) + 1;
    }
  }
  return m;
}

// The later steps rely on a non-empty beat: they dereference max_element and read x[0].
void checkBeat(const std::vector<float>& x, int r) {
  const int L = static_cast<int>(x.size());
  ZQ_CHECK(L >= 4 && r >= 0 && r <= L - 3)
      << "QRS onset/offset of a beat of " << L << " samples with R at " << r;
}

}  // namespace wave_delineation_detail

// The slope candidates are computed even when the level pair decides the onset, because
// flat_offset is reported in either case.
OnsetOffsetResult onsetOffset(const std::vector<float>& x, int r) {
  using namespace wave_delineation_detail;
  checkBeat(x, r);
  const int L = static_cast<int>(x.size());
  const IsoelectricAndSlope s = isoelectricAndSlope(x, r);
  const SlopeCandidates candidates = slopeCandidates(x, r, s, false);
  int o = candidates.onset;
  const int m = s.c + 3;
  // The pair is used only if b lies at most 37 samples before R: for r = 100, b = 70 gives an
  // onset of 67, while b = 60 leaves the slope candidate in place.
  if (s.b >= 3 && s.c + 3 < L && s.b >= r - 37)
    o = s.b - 3;
  o = refineOnset(x, r, o);
  OnsetOffsetResult result;
  result.onset = o + 2;
  result.offset = refineOffset(x, r, m);
  result.flat_offset = candidates.flatOffset;
  return result;
}

OnsetOffsetResult onsetOffset_noise(const std::vector<float>& x, int r) {
  using namespace wave_delineation_detail;
  checkBeat(x, r);
  const int L = static_cast<int>(x.size());
  const IsoelectricAndSlope s = isoelectricAndSlope(x, r);
  int o = 0, m = 0;
  // Here onset and offset come from the same source, either both from the level pair or both from
  // the slope.
  if (s.b >= 3 && s.c + 3 < L && s.b >= r - 37) {
    o = s.b - 3;
    m = s.c + 3;
  } else {
    const SlopeCandidates candidates = slopeCandidates(x, r, s, true);
    o = candidates.onset;
    m = candidates.flatOffset;
  }
  o = refineOnset(x, r, o);
  OnsetOffsetResult result;
  result.onset = o + 2;
  result.offset = refineOffset(x, r, m);
  result.flat_offset = 0;
  return result;
}

// extrema must be ascending, since it is searched by bisection. It may be empty, and then every
// sample of the window competes.
PWaveCandidate pwaveDetect_upDown(int n,
                                  bool upright,
                                  float meanRR,
                                  const std::vector<int>& extrema,
                                  const std::vector<float>& x) {
  using namespace wave_delineation_detail;
  const int L = static_cast<int>(x.size());
  PWaveCandidate candidate;

  // 1. The first largest (smallest) extremum, or sample when there are none, before the onset.
  const int start = std::max(n, 60) - 60;
  int c = extrema.empty() ? start : extrema.front();
  const int end = std::min(n, L - 1);
  for (int i = start; i <= end; ++i) {
    const bool beyond = upright ? x[i] > x[c] : x[i] < x[c];
    if (beyond && (extrema.empty() || std::binary_search(extrema.begin(), extrema.end(), i)))
      c = i;
  }
  candidate.peak = c;

  // 2 and 3. Template correlation weighted by the contrast with the rest of the beat; a peak
  // too early, or too late for the template's window, is not measured.
  if (c >= kTemplatePeak + 1 && std::max(n, c + 17) <= L - 1) {
    // The guard above makes first at least 1 and keeps the segment's last sample, c + 15, inside
    // the beat. It also leaves samples for rest on both sides.
    const int first = c - kTemplatePeak;
    Eigen::ArrayXf tmpl(kTemplateLength), seg(kTemplateLength);
    for (int t = 0; t < kTemplateLength; ++t) {
      tmpl[t] = upright ? kPWaveTemplate[t] : -kPWaveTemplate[t];
      seg[t] = x[first + t];
    }
    float tmplSum = 0.0f, segSum = 0.0f;
    for (int t = 0; t < kTemplateLength; ++t) {
      tmplSum += tmpl[t];
      segSum += seg[t];
    }
    // With both means removed, corr is a correlation coefficient between -1 and 1, independent of
    // the beat's level and scale.
    tmpl -= tmplSum / kTemplateLength;
    seg -= segSum / kTemplateLength;
    float st = 0.0f, tt = 0.0f, ss = 0.0f;
    for (int t = 0; t < kTemplateLength; ++t) {
      st += seg[t] * tmpl[t];
      tt += tmpl[t] * tmpl[t];
      ss += seg[t] * seg[t];
    }
    const float corr = (st / std::sqrt(tt)) / std::sqrt(ss);

    const int regionLast = std::min(c + 15, n);
    Eigen::ArrayXf region(regionLast - first + 1);
    for (int i = first; i <= regionLast; ++i)
      region[i - first] = x[i];
    const int restTail = std::max(n, c + 17);
    // rest holds the samples before the template window and those from c + 16 on. For c = 60 and n
    // = 100 the region is 34 ... 75, and rest is 0 ... 33 plus 76 ... 100, 59 samples.
    Eigen::ArrayXf rest((c - 27 + 1) + (restTail - (c + 16) + 1));
    int k = 0;
    for (int i = 0; i <= c - 27; ++i)
      rest[k++] = x[i];
    for (int i = c + 16; i <= restTail; ++i)
      rest[k++] = x[i];
    // Equal spread gives contrast 0 and a weight of 0.6. A region with twice the spread gives
    // tanh(1) = 0.76 and a weight of about 0.90, so a corr of 0.9 scores about 0.81. The weight
    // cannot exceed 1.
    const float quotient = standardDeviation(region) / standardDeviation(rest) - 1.0f;
    const double contrast = std::tanh(static_cast<double>(quotient));
    candidate.probability =
        static_cast<float>(((contrast + 1.0) * 0.4 + 0.2) * static_cast<double>(corr));
    candidate.amplitude = region.maxCoeff() - region.minCoeff();
  }

  // 4. Above 120 beats per minute the P wave is not judged.
  if (60.0 / static_cast<double>(meanRR) > 120.0)
    candidate.probability = -1.0f;
  return candidate;
}

PWaveDetectResult pwaveDetect(int n,
                              int r,
                              const std::vector<float>& x,
                              float meanRR,
                              bool choose,
                              PWaveDetectDebug* debug) {
  using namespace wave_delineation_detail;
  const int L = static_cast<int>(x.size());

  // 1. Extrema of the 59 samples before the QRS onset.
  std::vector<int> extrema;
  const int last = std::min(n - 1, L - 2);
  for (int i = std::max(n, 60) - 59; i <= last; ++i) {
    // Strict on the left only, so a plateau is recorded once, at its first sample: 1, 3, 3, 2
    // gives index 1. A pause in a rise, as in 1, 3, 3, 5, is recorded too.
    if ((x[i] > x[i - 1] && x[i] >= x[i + 1]) || (x[i] < x[i - 1] && x[i] <= x[i + 1]))
      extrema.push_back(i);
  }

  // 2 and 3. The upright and the inverted candidate.
  const PWaveCandidate up = pwaveDetect_upDown(n, true, meanRR, extrema, x);
  const PWaveCandidate down = pwaveDetect_upDown(n, false, meanRR, extrema, x);
  if (debug != nullptr) {
    debug->up_peak = up.peak;
    debug->up_probability = up.probability;
    debug->up_amplitude = up.amplitude;
    debug->down_peak = down.peak;
    debug->down_probability = down.probability;
    debug->down_amplitude = down.amplitude;
  }
  // A tie goes to the upright candidate. That includes fast rhythms, where both probabilities are
  // -1 and the upright peak still determines the onset.
  const PWaveCandidate& chosen = (!choose || down.probability <= up.probability) ? up : down;

  // 4. The smoothed slope up to R.
  const auto& kernel = slopeKernel();
  std::vector<float> slope(static_cast<size_t>(L), 0.0f);
  Eigen::ArrayXf products(kKernelLength);
  // Samples without a full kernel window, and those after R, keep slope 0.
  for (int j = kKernelHalf; j <= std::min(r, L - 1 - kKernelHalf); ++j) {
    for (int t = 0; t < kKernelLength; ++t)
      products[t] = kernel[t] * x[j - kKernelHalf + t];
    slope[j] = trapz(products);
  }

  // 5. The onset: where the slope falls below 30 % of its last turn before the peak.
  PWaveDetectResult result;
  result.probability = chosen.probability;
  result.amplitude = chosen.amplitude;
  result.onset = 2;
  const int p = chosen.peak;
  if (p >= 4) {
    for (int k = std::min(p - 3, L - 2); k >= 1; --k) {
      if (!turns(slope, k))
        continue;
      // The walk back accepts either sign: a turn at 0.10 stops at the first earlier value below
      // 0.03, one at -0.10 at the first above -0.03. If none qualifies, the turn itself is the
      // onset.
      const double level = 0.3 * static_cast<double>(slope[k]);
      const bool positive = slope[k] >= 0.0f;
      result.onset = k;
      for (int l = k - 1; l >= 0; --l) {
        const double v = slope[l];
        if (positive ? v < level : v > level) {
          result.onset = l;
          break;
        }
      }
      break;
    }
  }
  return result;
}

int twaveOffset(int r, const std::vector<float>& x, float meanRR, TWaveOffsetDebug* debug) {
  const int L = static_cast<int>(x.size());
  ZQ_CHECK(r >= 0) << "T-wave offset with R at " << r;
  const double m = static_cast<double>(meanRR);
  // Written as a negation so that NaN is caught along with negative values.
  if (!(m >= 0.0))
    return L - 2;
  int start = 0, end = 0;
  // meanRR is in seconds. A value of 0.8 searches r + 76 ... r + 153, and 1.0 searches r + 75 ...
  // r + 175. A very short one such as 0.2 gives r + 49 ... r + 27, an empty window, and returns L
  // - 2.
  if (m < 0.88) {
    start = static_cast<int>(zq::round(m * 0.15 * 300.0)) + r + 40;
    end = static_cast<int>(zq::round(m * 0.7 * 300.0)) + r - 15;
  } else {
    // A window end beyond the beat is lowered to its last sample below.
    int late = 0;
    // Capping at L also covers values that do not fit an int and keeps the sum for end small.
    if (!intFromFloating(zq::round(m * 0.2 * 300.0), &late) || late > L)
      late = L;
    start = r + 75;
    end = late + r + 115;
  }
  if (end >= L)
    end = L - 1;
  if (end < start)
    return L - 2;

  Eigen::ArrayXf area(end - start + 1);
  Eigen::ArrayXf stretch(41);
  for (int i = start; i <= end; ++i) {
    // start is at least r + 40 and r is not negative, so i - 40 stays in range. Each area is
    // measured against the level at i, so it peaks in size where a wave has just returned to its
    // closing level.
    for (int t = 0; t <= 40; ++t)
      stretch[t] = x[i - 40 + t] - x[i];
    area[i - start] = trapz(stretch);
  }
  if (debug != nullptr)
    debug->area.assign(area.data(), area.data() + area.size());

  Eigen::Index imin = 0, imax = 0;
  for (Eigen::Index i = 1; i < area.size(); ++i) {
    if (area[i] < area[imin])
      imin = i;
    if (area[i] > area[imax])
      imax = i;
  }
  const float ratio = std::fabs(area[imax] / area[imin]);
  Eigen::Index taken;
  // Extremes of similar size suggest a two-phase wave, so the later one is taken: 9 and -3 give
  // ratio 3. With 14 and -2 the ratio is 7 and the larger area wins. A zero minimum makes the
  // ratio infinite or NaN, which also ends in the size comparison.
  if (ratio < 6.0f && static_cast<double>(ratio) > 1.0 / 6.0)
    taken = imax < imin ? imin : imax;
  else
    taken = std::fabs(area[imax]) > std::fabs(area[imin]) ? imax : imin;
  return start + static_cast<int>(taken);
}

}  // namespace ritmova::zq
