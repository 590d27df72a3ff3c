// processAF: the atrial-fibrillation analysis of one filtered single-lead recording (millivolts,
// 300 samples per second). It finds the QRS complexes, keeps those that correlate, checks whether
// the recording is upside down, compares the cycles to find the good and the AF intervals, builds
// an average beat and delineates its waves, measures heart rate and the PR, QS and QT intervals,
// runs the two AF rhythm detectors with the P-wave and rapid-rate rules, and fills the result with
// the verdict, a data-quality code, the signal information, a debug record and an explanation.
//
// Fewer than 7 QRS complexes, or too few beats left to measure (fewer than two spaced beats, or
// an average beat that cannot be built from beats that correlate too little), end the run as
// AF_INVALID_FEW_BEATS with the explanation "AF Result Invalid" and one reason, "QRS count: ",
// the number of beats and " < 7"; nothing else is written then. Repeated fields are appended to;
// callers pass a fresh result. Stateless; nothing is kept between calls.
//
// AFOptions' defaults are the values every caller passes.
#pragma once

#include "recording/core/ECGSignalDynamicBase.h"
#include "recording/core/Units.h"

namespace pulsor_ai {
class AFResult;
}

namespace ritmova::zq {

struct AFOptions {
  bool pwave_flag = true;           // let the P-wave detection choose an inverted P wave
  float af_sensitivity = 1.0f;      // divides the AF detectors' thresholds
  float pwave_prob_scale = 1.0f;    // scales the P-wave probability limits 0.25 and 0.7
  float qrs_corr_threshold = 0.8f;  // correlation threshold of the QRS correlation
};

using AFSignal = ECGSignalDynamicBase<units::mV<double>, SampleRate::Hz300>;

// result must not be null (a FATAL line otherwise).
void processAF(const AFSignal& signal, const AFOptions& options, pulsor_ai::AFResult* result);

}  // namespace ritmova::zq
