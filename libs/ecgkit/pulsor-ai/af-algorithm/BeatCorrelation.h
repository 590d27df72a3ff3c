// The beat building blocks of the AF analysis.
//
// beatCorrelation compares the shape (resampled to 301 points, mean removed) and the length of
// every cardiac cycle (R peak to next R peak) with every other: the good intervals are the cycles
// that look like the best cycle and have a similar length, the AF intervals those that look like
// the best-shaped cycle whatever their length; the template beat averages the good cycles.
// averageBeatAF cuts a window around every beat between two good intervals, adds other beats that
// correlate with the running average, and returns the trimmed mean beat and a per-sample
// order-statistic ("median") beat with the index just before the R peak. check_inverse tells from
// the averaged QRS complex whether the recording is upside down. resampleVec and findBestBeat
// serve them.
//
// All positions are sample indices of a 300-per-second recording. Every function is stateless;
// debug records, when given, receive working values.
#pragma once

#include <Eigen/Core>
#include <cstdint>
#include <set>
#include <vector>

namespace ritmova::zq {

struct BeatCorrelationResult {
  Eigen::MatrixXf cycles;       // n x 301: each cycle resampled, minus its mean
  Eigen::MatrixXf cycle_means;  // n x 1
  std::set<int> good_intervals;
  std::set<int> af_intervals;
  Eigen::VectorXf template_beat;  // a single 0 with fewer than 4 good intervals
};

struct BeatCorrelationDebug {
  std::vector<float> cycle_means;
  std::vector<float> cycle_correlation;  // n x n, column-major, before thresholding
  std::vector<int> good_intervals;
  std::vector<int> af_intervals;
};

struct AverageBeatResult {
  std::vector<float> mean_beat;
  std::vector<float> median_beat;
  int r_index = 0;  // the sample just before the R peak
  bool too_few_beats = false;
};

struct AverageBeatInput {
  std::vector<float> signal;
  std::vector<int> beats;
  std::vector<int> intervals;
};

struct AverageBeatDebug {
  std::vector<int> consecutive_beats;
};

// beats: at least two ascending positions whose cycles lie inside signal.
BeatCorrelationResult beatCorrelation(const std::vector<int>& beats,
                                      const std::vector<float>& signal,
                                      BeatCorrelationDebug* debug);

// intervals: ascending indices of good intervals (interval k runs from beats[k] to beats[k + 1]).
// Reports too_few_beats (empty beats, r_index 0) when 3 or fewer beats lie between two good
// intervals, when none of their windows fits inside the signal, or when the mean good interval
// gives no usable window. A beat whose window does not fit inside the signal is left out.
AverageBeatResult averageBeatAF(const std::vector<float>& signal,
                                const std::vector<int>& beats,
                                const std::vector<int>& intervals,
                                AverageBeatDebug* debug);
AverageBeatResult averageBeatAF(const AverageBeatInput& input, AverageBeatDebug* debug);

// Linear resampling of x (at least one value) to n >= 1 points, the first and last kept. A single
// input value gives n copies of it.
Eigen::VectorXd resampleVec(const Eigen::VectorXd& x, int n);

// The index of the largest value; among several equal largest values (within 1e-8) the middle
// one, the lower middle one for an even count.
int64_t findBestBeat(const Eigen::VectorXf& values);

// True when the QRS complexes averaged over the 2w-sample windows around beats point down.
// Needs every window [p - w + 1, p + w] inside signal.
bool check_inverse(const std::vector<float>& signal, const std::vector<int>& beats, int w);

}  // namespace ritmova::zq
