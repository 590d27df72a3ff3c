// FilterConfig: every constant of the enhanced visual filter and the threshold-fit filter for
// one sample rate (600, 500 or 300 Hz): windows, offsets and delays in samples, the smoothing and
// moving-average kernels, the shape of a QRS mark and the fit filter's windows. The values make
// each window span (almost) the same time at every rate. A plain value that never changes once
// built; the filters keep copies of it. Any other rate is a FATAL line that stops the process.
#pragma once

namespace ritmova::zq {

struct FilterConfig {
  explicit FilterConfig(int sampleRateHz);

  int SAMPLE_RATE;
  int BASELINE_HW;
  int BASELINE_LEN;
  int BASELINE_CENTER;
  double SMOOTH_COEFFS[29];
  int SMOOTH_LEN;
  double SMOOTH_NORM;
  int MA_LEN;
  double MA_NORM;
  double MA_COEFFS[30];
  double PEAK_COEFFS[29];
  int PEAK_LEN;
  double PEAK_NORM;
  int QRS_MARK_HW;
  double QRS_MARK_DENOM;
  int SMOOTH_OFFSET;
  int SMOOTH_BUFFER_LEN;
  int FIT_BUFFER_LEN;
  int FIT_DELAY;
  int OUTPUT_HW;
  int NOISE_QRS_HW;
  int QRS_EXCLUDE_HW;
  int INITIAL_AVERAGING_HW;
  int MIN_SEGMENT_LEN;
};

}  // namespace ritmova::zq
