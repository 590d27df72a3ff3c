/*
 * Condenses an AF analysis into the inputs of the noise classifier. One function runs the analysis
 * on a signal and passes its result to the other, which a caller with a finished result can use
 * directly. The average beat's statistics are computed here, while the other values are copied,
 * scaled or coded from the result.
 */
#include "pulsor-ai/noise-model/NoiseFeatures.h"

#include <cmath>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/QRSFeatures.h"
#include "pulsor-ai/beat-detector/qrs_derived_features.pb.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"

namespace ritmova::zq {

void computeNoiseFeatures(const AFSignal& signal, pulsor_ai::NoiseFeatures* noise_features) {
  pulsor_ai::QRSDerivedFeatures qrs;
  pulsor_ai::AFResult af;
  populateQRSFeatures(signal, &qrs, &af);
  noiseFeaturesFromAFResult(af, signal.size(), noise_features);
}

void noiseFeaturesFromAFResult(const pulsor_ai::AFResult& af,
                               size_t sample_count,
                               pulsor_ai::NoiseFeatures* noise_features) {
  const pulsor_ai::AFDebug& debug = af.debug();
  float maximum = -100000.0f;
  float minimum = 100000.0f;
  float sum = 0.0f;
  for (float v : debug.beat_average()) {
    if (v > maximum)
      maximum = v;
    if (v < minimum)
      minimum = v;
    sum += v;
  }
  const float length = static_cast<float>(debug.beat_average_size());
  const float mean = sum / length;
  float squares = 0.0f;
  for (float v : debug.beat_average())
    squares += (v - mean) * (v - mean);
  // The integer division drops a started second: 899 samples count as 2 s.
  const float seconds = static_cast<float>(sample_count / 300);
  noise_features->set_good_beats_rate(static_cast<double>(debug.size_good_intervals() / seconds));
  noise_features->set_good_beats_count(debug.size_good_intervals());
  noise_features->set_noise_qtc(debug.noise_qtc());
  noise_features->set_noise_pr(debug.noise_pr());
  noise_features->set_noise_qs(debug.noise_qs());
  // Any quality code other than normal becomes 1.
  noise_features->set_af_detect_quality(
      af.quality() != pulsor_ai::AFResult::AF_QUALITY_NORMAL ? 1.0 : 0.0);
  noise_features->set_ave_beat_size(length);
  // Divides by the count, not the count less one: values 1, 2 and 3 give sqrt(2 / 3), about 0.82.
  noise_features->set_ave_std(std::sqrt(squares / length));
  noise_features->set_ave_range(std::fabs(maximum - minimum));
}

}  // namespace ritmova::zq
