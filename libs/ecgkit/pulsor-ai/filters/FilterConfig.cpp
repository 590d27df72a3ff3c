#include "pulsor-ai/filters/FilterConfig.h"

#include <algorithm>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

namespace filter_config_detail {

// The values of one rate; the kernels as their first half, centre entry last.
struct RateValues {
  int rate;
  int baselineHw, baselineLen, baselineCenter;
  int smoothLen;
  double smoothNorm;
  int maLen;
  int peakLen;
  double peakNorm;
  int qrsMarkHw;
  double qrsMarkDenom;
  int smoothOffset, smoothBufferLen, fitBufferLen, fitDelay, outputHw, noiseQrsHw, qrsExcludeHw,
      initialAveragingHw, minSegmentLen;
  const double* smoothHalf;  // SMOOTH_LEN / 2 + 1 entries
  const double* peakHalf;    // PEAK_LEN / 2 + 1 entries
};

// Table A (quadratic smoothing) and table B (quartic smoothing) at 600 Hz, stored divided.
constexpr double kSmooth600[] = {-0.043381535038932, -0.026696329254728, -0.011247064639723,
                                 0.002966258806081,  0.015943641082684,  0.027685082190088,
                                 0.038190582128291,  0.047460140897293,  0.055493758497096,
                                 0.062291434927697,  0.067853170189099,  0.0721789642813,
                                 0.075268817204301,  0.077122728958102,  0.077740699542702};
constexpr double kPeak600[] = {0.039437759126302,  -0.003033673778946, -0.027022168290244,
                               -0.036067010483028, -0.033424343546702, -0.022067167784632,
                               -0.00468534061415,  0.016314423433445,  0.038808552712891,
                               0.060956618464961,  0.081201334816463,  0.098268558780238,
                               0.111167290255166,  0.119189672026157,  0.12191098976416};
// At 500 Hz table A holds 322 at its 8th (and 18th) entry, and its divisor is the sum of the
// entries as listed.
constexpr double kSmooth500[] = {-253, -138, -33, 62, 147, 222, 287, 322, 387, 422, 447, 462, 467};
constexpr double kPeak500[] = {1265, -345, -1122, -1255, -915, -255, 590,
                               1503, 2385, 3155,  3750,  4125, 4253};
// At 300 Hz table B's centre is 11053 over the divisor 46189 (its entries sum to 46179).
constexpr double kSmooth300[] = {-78, -13, 42, 87, 122, 147, 162, 167};
constexpr double kPeak300[] = {2145, -2860, -2937, -165, 3755, 7500, 10125, 11053};

const RateValues kRate600{600, 400, 801,  400, 29, 1.0, 21, 29, 1.0, 60,         800.0,
                          20,  41,  6000, 160, 60, 300, 40, 20, 2,   kSmooth600, kPeak600};
const RateValues kRate500{500, 333, 667,  333, 25, 5135.0, 19, 25, 30015.0, 50,         556.0,
                          17,  35,  5000, 133, 50, 250,    33, 17, 1,       kSmooth500, kPeak500};
const RateValues kRate300{300, 200, 401,  200, 15, 1105.0, 11, 15, 46189.0, 30,         200.0,
                          10,  21,  3000, 80,  30, 150,    20, 10, 1,       kSmooth300, kPeak300};

// Writes a symmetric kernel of length entries from its first half (centre entry last).
void mirrorKernel(const double* h, int length, double* out) {
  const int n = length / 2 + 1;
  for (int i = 0; i < n; ++i) {
    out[i] = h[i];
    out[2 * n - 2 - i] = h[i];
  }
}

}  // namespace filter_config_detail

FilterConfig::FilterConfig(int sampleRateHz) {
  using namespace filter_config_detail;
  SAMPLE_RATE = sampleRateHz;
  const RateValues* v = nullptr;
  if (sampleRateHz == 600)
    v = &kRate600;
  else if (sampleRateHz == 500)
    v = &kRate500;
  else if (sampleRateHz == 300)
    v = &kRate300;
  else
    Log(FATAL).stream() << "Invalid sample rate specified (RealtimeFilter): " << sampleRateHz;

  std::fill(std::begin(SMOOTH_COEFFS), std::end(SMOOTH_COEFFS), 0.0);
  std::fill(std::begin(PEAK_COEFFS), std::end(PEAK_COEFFS), 0.0);
  std::fill(std::begin(MA_COEFFS), std::end(MA_COEFFS), 0.0);
  BASELINE_HW = v->baselineHw;
  BASELINE_LEN = v->baselineLen;
  BASELINE_CENTER = v->baselineCenter;
  SMOOTH_LEN = v->smoothLen;
  SMOOTH_NORM = v->smoothNorm;
  MA_LEN = v->maLen;
  PEAK_LEN = v->peakLen;
  PEAK_NORM = v->peakNorm;
  QRS_MARK_HW = v->qrsMarkHw;
  QRS_MARK_DENOM = v->qrsMarkDenom;
  SMOOTH_OFFSET = v->smoothOffset;
  SMOOTH_BUFFER_LEN = v->smoothBufferLen;
  FIT_BUFFER_LEN = v->fitBufferLen;
  FIT_DELAY = v->fitDelay;
  OUTPUT_HW = v->outputHw;
  NOISE_QRS_HW = v->noiseQrsHw;
  QRS_EXCLUDE_HW = v->qrsExcludeHw;
  INITIAL_AVERAGING_HW = v->initialAveragingHw;
  MIN_SEGMENT_LEN = v->minSegmentLen;
  mirrorKernel(v->smoothHalf, SMOOTH_LEN, SMOOTH_COEFFS);
  mirrorKernel(v->peakHalf, PEAK_LEN, PEAK_COEFFS);

  for (int i = 0; i < MA_LEN; ++i)
    MA_COEFFS[i] = 1.0;
  MA_NORM = static_cast<double>(MA_LEN);
}

}  // namespace ritmova::zq
