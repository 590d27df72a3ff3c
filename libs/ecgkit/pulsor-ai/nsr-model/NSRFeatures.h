// The 51 inputs of the normal-sinus-rhythm classifier for one recording (300 Hz millivolts):
// heart-rate variability of the good RR intervals (seconds), statistics of the beat rate (beats
// per minute), of successive RR ratios and differences, local RR variability, values of the AF
// analysis and of the QRS-derived features, and four Burg autoregression coefficients of the
// signal. Every value is computed in single precision and widened when stored. A division by
// n − 1 over a single value stays NaN (0/0); ratio and difference statistics of a single RR
// interval are 0.
#pragma once

#include <cstddef>
#include <vector>

#include "pulsor-ai/af-algorithm/AFAlgorithm.h"

namespace pulsor_ai {
class AFDebug;
class AFResult;
class HRVFeatures;
class LocalRRStats;
class NSRFeatures;
class QRSDerivedFeatures;
class Stats;
}  // namespace pulsor_ai

namespace ritmova::zq {

// nsr_features must not be null (a FATAL line otherwise).
void computeNSRFeatures(const AFSignal& signal, pulsor_ai::NSRFeatures* nsr_features);
// The fields from the analyses already run on a recording of sample_count samples; the
// autoregression coefficients are taken as given.
void nsrFeaturesFromAnalysis(const pulsor_ai::QRSDerivedFeatures& qrs,
                             const pulsor_ai::AFResult& af,
                             size_t sample_count,
                             const double ar_coefficients[4],
                             pulsor_ai::NSRFeatures* nsr_features);

void computeHRVFeatures(const std::vector<float>& samples,
                        const pulsor_ai::AFDebug& debug,
                        pulsor_ai::HRVFeatures* hrv_features);
void computeIBPMStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::Stats* ibpm_stats);
void computeLocalRRStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::LocalRRStats* stats);
void computeRRRatioStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::Stats* stats);
void computeRRAbsDiffStats(const pulsor_ai::HRVFeatures& hrv, pulsor_ai::Stats* stats);
// Burg coefficients of the given order into coefficients[0 … order − 1].
void computeARCoeff(const AFSignal& signal, int order, double* coefficients);

}  // namespace ritmova::zq
