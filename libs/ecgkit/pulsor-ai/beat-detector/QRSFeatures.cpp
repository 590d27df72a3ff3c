/*
 * Condenses one AF analysis of a recording into numbers about its average beat.
 * populateQRSFeatures runs processAF, takes the two flags from the result, and computes the rest
 * from its debug record: the averaged waveform and the landmark indices sp, sl, sr and st on it.
 * The two P-wave functions read the same record and share one way of limiting the sp … sl stretch.
 * No state is kept between calls.
 */
#include "pulsor-ai/beat-detector/QRSFeatures.h"

#include <cmath>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/qrs_derived_features.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumericHelpers.h"

namespace ritmova::zq {

namespace qrs_features_detail {
// The stretch sp … sl of the average beat, limited to the beat.
struct PWaveStretch {
  int from;
  int to;  // inclusive; from > to when empty
};
// With 200 samples, sp -3 and sl 250 give 0 … 199. An empty beat gives to = -1, so loops over the
// stretch do not run.
PWaveStretch pWaveStretch(const pulsor_ai::AFDebug& debug) {
  const int size = debug.beat_average_size();
  return {std::max(debug.sp(), 0), std::min(debug.sl(), size - 1)};
}
// A zero-length interval gives 0 instead of an infinite or NaN quotient.
float ratioOrZero(float numerator, int denominator) {
  return floatsEqual(static_cast<double>(denominator), 0.0)
             ? 0.0f
             : numerator / static_cast<float>(denominator);
}
}  // namespace qrs_features_detail

void computePWaveArea(const pulsor_ai::AFDebug& debug, pulsor_ai::QRSDerivedFeatures* features) {
  const auto stretch = qrs_features_detail::pWaveStretch(debug);
  float area = 0.0f;
  for (int k = stretch.from; k <= stretch.to; ++k)
    area += std::fabs(debug.beat_average(k));
  features->set_p_wave_area(area);
  // The divisor is the plain index difference, not the number of samples summed: sp 10 and sl 14
  // sum five samples and divide by 4.
  features->set_p_wave_area_pr_ratio(
      qrs_features_detail::ratioOrZero(area, debug.sl() - debug.sp()));
}

void computePWaveOnsetMaximumDuration(const pulsor_ai::AFDebug& debug,
                                      pulsor_ai::QRSDerivedFeatures* features) {
  const auto stretch = qrs_features_detail::pWaveStretch(debug);
  float maximum = -9999999.0f;
  int position = 0;
  int counter = 1;
  for (int k = stretch.from; k <= stretch.to; ++k, ++counter) {
    // Not-less-than lets a tie move the position on: 1, 3, 3, 2 gives 3. Position 0 remains only
    // when the stretch is empty.
    if (!(debug.beat_average(k) < maximum)) {
      maximum = debug.beat_average(k);
      position = counter;
    }
  }
  const int pr = debug.sl() - debug.sp();
  const float length = static_cast<float>(debug.beat_average_size());
  features->set_p_wave_onset_maximum_duration(static_cast<float>(position));
  features->set_p_wave_om_duration_pr_ratio(
      qrs_features_detail::ratioOrZero(static_cast<float>(position), pr));
  features->set_p_wave_om_duration_ave_beat_ratio(static_cast<float>(position) / length);
  features->set_pr_ave_beat_ratio(static_cast<float>(pr) / length);
}

void populateQRSFeatures(const AFSignal& signal,
                         pulsor_ai::QRSDerivedFeatures* qrs_features,
                         pulsor_ai::AFResult* af_result) {
  CheckNotNull("beat-detector/qrs_features", 79, "'qrs_features' must be non-NULL.", qrs_features);
  const size_t n = signal.size();
  pulsor_ai::AFResult result;
  processAF(signal, AFOptions{}, &result);
  // Copied before the beat-count test, so the caller gets the AF result even when the features are
  // left out.
  if (af_result != nullptr)
    *af_result = result;
  if (result.result_code() == pulsor_ai::AFResult::AF_INVALID_FEW_BEATS) {
    qrs_features->set_is_afib(false);
    qrs_features->set_is_too_few_beats(true);
    return;
  }
  qrs_features->set_is_afib(result.af_detected());
  qrs_features->set_is_too_few_beats(false);
  qrs_features->mutable_time_vector()->Reserve(static_cast<int>(n));
  // Entries are appended, so a message that already holds a time vector grows. Sample 150 becomes
  // 0.5 s.
  for (size_t j = 0; j < n; ++j)
    qrs_features->add_time_vector(static_cast<float>(static_cast<double>(j) / 300.0));
  const pulsor_ai::AFDebug& debug = result.debug();
  const int size = debug.beat_average_size();
  const float r_peak =
      debug.index_wp() >= 0 && debug.index_wp() < size ? debug.beat_average(debug.index_wp()) : 0;
  qrs_features->set_r_peak(r_peak);
  qrs_features->set_r_peak_p_wave_amp_ratio(
      floatsEqual(debug.pwave_amp(), 0.0f) ? 0.0f : r_peak / debug.pwave_amp());
  computePWaveArea(debug, qrs_features);
  computePWaveOnsetMaximumDuration(debug, qrs_features);
  // With sp 20, sl 60, sr 90 and st 150 the width sr - sl is 30, giving 30 / 40 = 0.75 here and 30
  // / 60 = 0.5 for the next ratio.
  qrs_features->set_qrs_width_pr_ratio(qrs_features_detail::ratioOrZero(
      static_cast<float>(debug.sr() - debug.sl()), debug.sl() - debug.sp()));
  qrs_features->set_qrs_width_st_duration_ratio(qrs_features_detail::ratioOrZero(
      static_cast<float>(debug.sr() - debug.sl()), debug.st() - debug.sr()));
  const float length = static_cast<float>(size);
  qrs_features->set_ave_beat_length(length);
  float maximum = -10000.0f;
  float minimum = 10000.0f;
  float sum = 0.0f;
  for (float v : debug.beat_average()) {
    maximum = std::max(maximum, v);
    minimum = std::min(minimum, v);
    sum += v;
  }
  qrs_features->set_ave_beat_max(maximum);
  qrs_features->set_ave_beat_min(minimum);
  qrs_features->set_ave_beat_range(maximum - minimum);
  const float mean = sum / length;
  float squares = 0.0f;
  for (float v : debug.beat_average())
    squares += (v - mean) * (v - mean);
  // Sample standard deviation, dividing by one less than the count: 1, 2, 3 has mean 2, squares 2
  // and result 1.
  qrs_features->set_ave_beat_std(std::sqrt(squares / (length - 1.0f)));
}

}  // namespace ritmova::zq
