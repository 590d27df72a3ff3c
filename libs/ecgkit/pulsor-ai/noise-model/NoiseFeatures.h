// The nine inputs of the noise classifier for one recording (300 Hz millivolts), all derived from
// the AF analysis's debug record and quality code. An empty average beat leaves ave_std NaN (0/0)
// and ave_range 200000 (the running extremes' start values); the classifier takes them as they
// are.
#pragma once

#include "pulsor-ai/af-algorithm/AFAlgorithm.h"

#include <cstddef>

namespace pulsor_ai {
class AFResult;
class NoiseFeatures;
}  // namespace pulsor_ai

namespace ritmova::zq {

// noise_features must not be null (the caller checks it).
void computeNoiseFeatures(const AFSignal& signal, pulsor_ai::NoiseFeatures* noise_features);
// The features from an AF result of a recording of sample_count samples (whole seconds count).
void noiseFeaturesFromAFResult(const pulsor_ai::AFResult& af,
                               size_t sample_count,
                               pulsor_ai::NoiseFeatures* noise_features);

}  // namespace ritmova::zq
