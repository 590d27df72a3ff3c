/*
 * Smooths a signal sample by sample by fitting a curve through adaptively cut segments and adding
 * back an averaged residual. processSample first evaluates the curve at t = N - FIT_DELAY from the
 * front of the knot queues, then lets the newest sample extend or close the open segment, which
 * adds knots at the back. Fitted values go into fit_history, which trails the input histories by
 * FIT_DELAY, so index k there pairs with k + FIT_DELAY in the others. updateNoise uses the same
 * pairing around a beat to steer the final average. Samples must arrive in order, since state
 * carries over between calls.
 */
#include "pulsor-ai/filters/ThresholdFitFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pulsor-ai/filters/EnhancedVisualFilter.h"
#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

namespace threshold_fit_detail {

constexpr float kFloatEpsilon = 1.1920929e-07f;

}  // namespace threshold_fit_detail

// With d1 = 1, d2 = 3 and both widths 1 the slope is 3 * 2 / (3 / 1 + 3 / 3) = 1.5, below the
// plain mean of 2. Returning 0 for flat secants also keeps them out of the divisors.
template <typename T>
T sp_slope(T d1, T d2, T h1, T h2) {
  using threshold_fit_detail::kFloatEpsilon;
  if (std::fabs(d1) < kFloatEpsilon || std::fabs(d2) < kFloatEpsilon || (d1 < 0 && d2 > 0) ||
      (d1 > 0 && d2 < 0))
    return T(0);
  return T(3) * (h1 + h2) / ((T(2) * h2 + h1) / d1 + (T(2) * h1 + h2) / d2);
}

template <typename T>
int interpolate_sp_cubic(const T* queries,
                         int queryCount,
                         T* results,
                         const T* knotX,
                         const T* knotY,
                         int knotCount) {
  using threshold_fit_detail::kFloatEpsilon;
  for (int j = 0; j < queryCount; ++j)
    results[j] = T(0);
  // The negated comparison lets a NaN on either side end here with -1 too.
  if (queryCount < 1 || !(queries[0] > knotX[0]))
    return -1;
  if (knotCount < 4)
    return 0;
  // j only moves forward while the intervals advance, which is why the queries must ascend. A
  // query at or past knotX[knotCount - 2] matches no interval and keeps its 0.
  int j = 0;
  for (int i = 1; i <= knotCount - 3; ++i) {
    if (j == queryCount || !(queries[j] < knotX[i + 1]))
      continue;
    const T h = knotX[i + 1] - knotX[i];
    const T dPrevious = (knotY[i] - knotY[i - 1]) / (knotX[i] - knotX[i - 1]);
    const T dCurrent = (knotY[i + 1] - knotY[i]) / h;
    const T dNext = (knotY[i + 2] - knotY[i + 1]) / (knotX[i + 2] - knotX[i + 1]);
    const T s0 = sp_slope(dPrevious, dCurrent, knotX[i] - knotX[i - 1], h);
    const T s1 = sp_slope(dCurrent, dNext, h, knotX[i + 2] - knotX[i + 1]);
    while (j < queryCount && queries[j] < knotX[i + 1]) {
      const T q = queries[j];
      if (std::fabs(q - knotX[i]) < kFloatEpsilon) {
        results[j] = knotY[i];
      } else if (q < knotX[i]) {
        // Before this interval: stays 0.
      } else if (!(q >= knotX[i])) {
        // Reached when knotX[i] is NaN; a NaN query has already failed the loop condition.
        return -2;
      } else {
        // Cubic Hermite form, computed in double: v = 0 gives knotY[i], v = h gives knotY[i + 1],
        // and s0 and s1 are the end slopes. For h = 2, values 0 and 4 and both slopes 2, v = 1
        // gives 0.5 * 4 - 0.5 + 0.5 = 2.
        const double v = q - knotX[i];
        const double hd = h;
        const double h2 = hd * hd;
        const double h3 = h2 * hd;
        const double v2 = v * v;
        const double v3 = v2 * v;
        results[j] = static_cast<T>((3.0 * hd * v2 - 2.0 * v3) / h3 * knotY[i + 1] +
                                    (2.0 * v3 + h3 - 3.0 * hd * v2) / h3 * knotY[i] +
                                    s1 * v2 * (v - hd) / h2 + s0 * (v - hd) * (v - hd) * v / h2);
      }
      ++j;
    }
  }
  return 0;
}

template float sp_slope<float>(float, float, float, float);
template int interpolate_sp_cubic<float>(const float*,
                                         int,
                                         float*,
                                         const float*,
                                         const float*,
                                         int);

ThresholdFitFilter::ThresholdFitFilter(const FilterConfig& config)
    : conf(config),
      smoothed_history(config.FIT_BUFFER_LEN),
      fit_history(config.FIT_BUFFER_LEN),
      unsmoothed_history(config.FIT_BUFFER_LEN),
      qrs_history(config.FIT_BUFFER_LEN) {
  resetState();
}

// An x of 0.55 gives a distance of 0.05 and true; 0.5 gives 0 and false.
bool ThresholdFitFilter::isVerticalMidpoint(float x) {
  const double v = static_cast<double>(x) - 0.5;
  const double r = std::round(v);
  const double distance = std::fabs(v - r);
  return distance > 0.004 && distance < 0.1;
}

// segment_start is 1 because processSample numbers samples from 1. The initial weight of 1 makes
// the residual use the smoothed signal alone until noise has been measured.
void ThresholdFitFilter::resetState() {
  threshold_ = initial_threshold;
  averaging_hw = conf.INITIAL_AVERAGING_HW;
  noise_level = initial_noise;
  raw_weight = initial_weight;
  sample_count = 0;
  long_segments = 0;
  samples_since_qrs = 0;
  segment_start = 1.0f;
  segment_sum = previous_mean = segment_min = segment_max = 0.0f;
  knot_positions.clear();
  knot_values.clear();
  knot_long.clear();
  noise_history.clear();
  smoothed_history.clear();
  fit_history.clear();
  unsmoothed_history.clear();
  qrs_history.clear();
}

// The three knot queues must move in step. A long segment is counted when the fit leaves its
// centre knot behind, not when it closes, so the count lines up with beats read at the same delay.
void ThresholdFitFilter::dropFrontKnot() {
  long_segments += static_cast<int>(knot_long.front());
  knot_positions.pop_front();
  knot_values.pop_front();
  knot_long.pop_front();
}

float ThresholdFitFilter::processSample(float smoothed, float unsmoothed, bool qrs, bool reset) {
  using threshold_fit_detail::kFloatEpsilon;
  const int D = conf.FIT_DELAY;
  const int L = conf.OUTPUT_HW;
  if (reset)
    resetState();

  const int N = ++sample_count;
  smoothed_history.appendSample(smoothed);
  qrs_history.appendSample(qrs);
  unsmoothed_history.appendSample(unsmoothed);

  // The fitted curve at t = N - D, once two segments have closed.
  float fit = 0.0f;
  bool fit_consumed = false;
  const float t = static_cast<float>(N - D);
  // Four knots are needed because the slopes at both ends of the middle interval also use the
  // intervals beside it.
  if (knot_positions.size() >= 4) {
    while (knot_positions.size() >= 3 && knot_positions[2] < t)
      dropFrontKnot();
  }
  if (knot_positions.size() >= 4 && knot_positions[1] < t && t <= knot_positions[2]) {
    bool consume = true;
    // The interpolation excludes the right end of its interval, so a t on that knot takes the
    // knot's value directly instead of the 0 it would get.
    if (std::fabs(t - knot_positions[2]) < kFloatEpsilon) {
      fit = knot_values[2];
    } else {
      const float x[4] = {knot_positions[0], knot_positions[1], knot_positions[2],
                          knot_positions[3]};
      const float y[4] = {knot_values[0], knot_values[1], knot_values[2], knot_values[3]};
      const int status = interpolate_sp_cubic(&t, 1, &fit, x, y, 4);
      if (status != 0 && global_log_level <= 3)
        Log(ERROR).stream() << "ThresholdFitFilter::processSample() bad interpolation state";
      // With t = 10, a third knot at 11 is kept, as the next t lands on it; one at 10.5 is used
      // up, as 11 is already past it.
      if (knot_positions[2] >= t + 1.0f)
        consume = false;
    }
    if (consume) {
      dropFrontKnot();
      // Fewer than four knots cannot serve the next t, so the open segment is closed below even if
      // its spread is small. That adds two knots, turning 3 into 5.
      fit_consumed = knot_positions.size() < 4;
    }
  }

  ++samples_since_qrs;

  // At a beat that has reached the fitted position: steer towards 30 long segments per beat.
  if (qrs_history.size() > D && qrs_history.getSample(D)) {
    const int n = long_segments;
    const int rr = samples_since_qrs;
    long_segments = 0;
    samples_since_qrs = 0;
    // After a gap of 1.5 s or more the counts restart but the threshold stays. Otherwise 27 long
    // segments take the starting 83.3 down to 75, and the lower threshold cuts segments sooner.
    if (conf.SAMPLE_RATE * 1.5 > rr) {
      if (n <= 25)
        threshold_ *= 0.75f;
      else if (n <= 29)
        threshold_ = static_cast<float>(threshold_ * 0.9);
      else if (n == 30)
        ;
      else if (n <= 34)
        threshold_ = static_cast<float>(threshold_ * 1.1);
      else
        threshold_ *= 1.25f;
      threshold_ = std::max(40.0f, std::min(threshold_, 200.0f));
    }
  }

  // Segments: the open one closes when its spread exceeds the threshold, or when the fit has used
  // up its knots.
  segment_max = std::max(segment_max, smoothed);
  segment_min = std::min(segment_min, smoothed);
  // The newest sample is already in the minimum and maximum, so the one that breaks the limit is
  // left out of this sum and starts the next segment.
  if (segment_max - segment_min <= threshold_ && !fit_consumed) {
    segment_sum += smoothed;
  } else {
    // A segment started at 5 and closed at N = 9 holds 4 samples. Its knots go to 4.5, valued
    // halfway between the previous mean and its own, and to 6.5, valued at its own mean. Just the
    // centre knot carries the long flag, so a segment is counted once.
    const float length = static_cast<float>(N - 1) - segment_start + 1.0f;
    // Only the very first sample after a reset can close a segment that holds nothing.
    const float m = length > 0.0f ? segment_sum / length : segment_sum;
    knot_positions.push_back(segment_start - 0.5f);
    knot_values.push_back((m + previous_mean) * 0.5f);
    knot_long.push_back(0.0f);
    knot_positions.push_back((segment_start + static_cast<float>(N - 1)) * 0.5f);
    knot_values.push_back(m);
    knot_long.push_back(static_cast<float>(N) - segment_start > conf.MIN_SEGMENT_LEN ? 1.0f : 0.0f);
    segment_start = static_cast<float>(N);
    segment_min = segment_max = segment_sum = smoothed;
    previous_mean = m;
  }

  fit_history.appendSample(fit);

  // Noise, measured when a beat sits at the centre of the noise window.
  const int W = conf.NOISE_QRS_HW;
  if (fit_history.size() > 2 * W + 1 && qrs_history.getSample(D + W)) {
    updateNoise();
    // NaN is tested first because std::min would hand it back, and converting it to int is
    // undefined. At 300 Hz a noise level of 12 gives a half width of 6, so 13 averaged samples,
    // and a weight of 0.6; the cap of 21 limits the half width to 11.
    const double level =
        std::isnan(noise_level) ? 21.0 : std::min(static_cast<double>(noise_level), 21.0);
    averaging_hw = static_cast<int>(std::round(conf.SAMPLE_RATE / 300.0 * level * 0.5));
    const float weight = noise_level / 20.0f;
    raw_weight = std::isnan(weight) ? 1.0f : std::min(weight, 1.0f);
  }

  if (fit_history.size() > 2 * L + 1 && smoothed_history.size() > 2 * L + 1 + D) {
    // The window is centred L behind the newest fitted value. h must not exceed L, or i + L - h
    // would be negative at i = 0. raw_weight is the share of the smoothed signal; the remainder
    // comes from the unsmoothed one.
    const int h = averaging_hw;
    const double w = raw_weight;
    float sum = 0.0f;
    for (int i = 0; i <= 2 * h; ++i) {
      const double term = w * smoothed_history.getSample(i + L + D - h) +
                          (1.0 - w) * unsmoothed_history.getSample(i + L + D - h) -
                          fit_history.getSample(i + L - h);
      sum += term;
    }
    return sum / static_cast<float>(2 * h + 1) + fit_history.getSample(L);
  }
  return 0.0f;
}

// Relates the residual around a beat to the fitted curve's own variation, leaving out the 2E + 1
// samples nearest the beat. A not-ready marker among the samples read leaves noise_level and its
// history unchanged.
void ThresholdFitFilter::updateNoise() {
  const int W = conf.NOISE_QRS_HW;
  const int E = conf.QRS_EXCLUDE_HW;
  const int D = conf.FIT_DELAY;
  const float marker = static_cast<float>(kVisualFilterNotReady);
  std::vector<float> residual;
  std::vector<float> fitted;
  residual.reserve(2 * (W - E));
  fitted.reserve(2 * (W - E));
  for (int longBufferIndex = 0; longBufferIndex <= 2 * W; ++longBufferIndex) {
    if (longBufferIndex >= W - E && longBufferIndex <= W + E)
      continue;
    ZQ_CHECK(longBufferIndex < 2 * conf.NOISE_QRS_HW + 1);
    const float s = unsmoothed_history.getSample(longBufferIndex + D);
    const float f = fit_history.getSample(longBufferIndex);
    if (std::fabs(s - marker) < threshold_fit_detail::kFloatEpsilon)
      return;
    residual.push_back(s - f);
    fitted.push_back(f);
  }
  const float count = static_cast<float>(residual.size());
  float residualMean = 0.0f, fittedMean = 0.0f;
  for (size_t i = 0; i < residual.size(); ++i) {
    residualMean += residual[i];
    fittedMean += fitted[i];
  }
  residualMean /= count;
  fittedMean /= count;
  float residualSquares = 0.0f, fittedSquares = 0.0f;
  for (size_t i = 0; i < residual.size(); ++i) {
    const float r = residual[i] - residualMean;
    const float f = fitted[i] - fittedMean;
    residualSquares += r * r;
    fittedSquares += f * f;
  }
  // Both sums are taken about their means, so constant offsets cancel; sums of 4 and 100 give 20.
  // A fitted curve without variation yields infinity or NaN, which processSample turns into its
  // capped settings.
  const float value = std::sqrt(residualSquares / fittedSquares) * 100.0f;
  noise_history.push_front(value);
  if (noise_history.size() > 5)
    noise_history.pop_back();
  float sum = 0.0f;
  for (float v : noise_history)
    sum += v;
  noise_level = sum / static_cast<float>(noise_history.size());
}

}  // namespace ritmova::zq
