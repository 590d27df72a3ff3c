// ThresholdFitFilter: the last stage of the enhanced filter chain. It cuts the smoothed signal
// into segments that end when their spread exceeds an adaptive threshold, puts two knots per
// segment (its start and its centre), and fits a shape-preserving piecewise cubic through the
// knots FIT_DELAY samples behind the newest sample. The output, OUTPUT_HW samples further back, is
// the fitted curve plus a short moving average of the residual; how wide that average is and how
// much of the unsmoothed signal enters the residual follow a noise measure taken around every
// beat, and the threshold is adjusted at every beat towards about 30 long segments per beat.
// Works in the chain's units (file units) and single precision; delay() = FIT_DELAY + OUTPUT_HW.
#pragma once

#include <deque>

#include "pulsor-ai/filters/FilterConfig.h"
#include "pulsor-ai/utils/CyclicBuffer.h"

namespace ritmova::zq {

// The slope at a knot between intervals of widths h1 (left) and h2 (right) with secant slopes d1
// and d2: 0 at an extremum or where a secant is flat, else the weighted harmonic mean that keeps
// monotone data monotone.
template <typename T>
T sp_slope(T d1, T d2, T h1, T h2);

// Evaluates the shape-preserving piecewise cubic through the knots at the ascending queries.
// Results start at 0; only queries inside the intervals knotX[1] ... knotX[knotCount - 2] are
// computed. Returns 0, -1 when the first query is not beyond knotX[0], -2 when a query cannot be
// compared with a knot.
template <typename T>
int interpolate_sp_cubic(const T* queries,
                         int queryCount,
                         T* results,
                         const T* knotX,
                         const T* knotY,
                         int knotCount);

extern template float sp_slope<float>(float, float, float, float);
extern template int interpolate_sp_cubic<float>(const float*,
                                                int,
                                                float*,
                                                const float*,
                                                const float*,
                                                int);

class ThresholdFitFilter {
 public:
  explicit ThresholdFitFilter(const FilterConfig& config);

  // smoothed and unsmoothed are the visual filter's second and first results for one sample,
  // qrs the chain's beat flag of that sample; reset first returns to the initial state. Returns
  // the filtered value of the sample delay() back, or 0.0 while the histories are too short.
  float processSample(float smoothed, float unsmoothed, bool qrs, bool reset);
  int delay() const { return conf.FIT_DELAY + conf.OUTPUT_HW; }
  // True when x - 0.5 lies 0.004 to 0.1 away from the nearest integer.
  static bool isVerticalMidpoint(float x);

  float threshold() const { return threshold_; }
  int averagingHalfWidth() const { return averaging_hw; }
  float rawWeight() const { return raw_weight; }
  float noiseLevel() const { return noise_level; }
  int knotCount() const { return static_cast<int>(knot_positions.size()); }

 private:
  void resetState();
  void updateNoise();
  void dropFrontKnot();

  FilterConfig conf;
  int sample_count = 0;
  int long_segments = 0;
  int samples_since_qrs = 0;
  const float initial_threshold = 250.0f / 3.0f;
  const float initial_noise = 30.0f;
  const float initial_weight = 1.0f;
  CyclicBuffer<float> smoothed_history;
  CyclicBuffer<float> fit_history;
  CyclicBuffer<float> unsmoothed_history;
  CyclicBuffer<bool> qrs_history;
  std::deque<float> knot_positions;
  std::deque<float> knot_values;
  std::deque<float> knot_long;
  float threshold_ = 0.0f;
  int averaging_hw = 0;
  float segment_start = 1.0f;
  float segment_sum = 0.0f;
  float previous_mean = 0.0f;
  float segment_min = 0.0f;
  float segment_max = 0.0f;
  std::deque<float> noise_history;  // newest first, at most five kept
  float noise_level = 0.0f;
  float raw_weight = 0.0f;
};

}  // namespace ritmova::zq
