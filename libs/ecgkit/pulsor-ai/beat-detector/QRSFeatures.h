// QRS-derived features: the R-peak height, P-wave area and timing and the shape statistics of the
// average beat that the AF analysis finds in a recording (300 Hz millivolts). populateQRSFeatures
// runs the whole AF analysis and reads its debug record; with too few beats only the two flags
// are written. Positions are indices into the average beat; all arithmetic is single precision.
#pragma once

#include "pulsor-ai/af-algorithm/AFAlgorithm.h"

namespace pulsor_ai {
class AFDebug;
class AFResult;
class QRSDerivedFeatures;
}  // namespace pulsor_ai

namespace ritmova::zq {

// qrs_features must not be null; af_result, when given, receives a copy of the AF result.
void populateQRSFeatures(const AFSignal& signal,
                         pulsor_ai::QRSDerivedFeatures* qrs_features,
                         pulsor_ai::AFResult* af_result = nullptr);
// p_wave_area (sum of |beat| over sp … sl) and p_wave_area_pr_ratio.
void computePWaveArea(const pulsor_ai::AFDebug& debug, pulsor_ai::QRSDerivedFeatures* features);
// The 1-based position of the last maximum over sp … sl, and its three ratios with
// pr_ave_beat_ratio.
void computePWaveOnsetMaximumDuration(const pulsor_ai::AFDebug& debug,
                                      pulsor_ai::QRSDerivedFeatures* features);

}  // namespace ritmova::zq
