/*
 * Forwards analysis calls to the one implementation chosen at construction, passing null for the
 * explanation, so callers receive just the status and the result.
 */
#include "pulsor-ai/api/PulsorAI.h"

#include "pulsor-ai/legacy-api/AlgSuiteImpl.h"

namespace ritmova::zq {

PulsorAI::PulsorAI() : impl_(std::make_unique<PulsorAIImpl>()) {}

// Only the noise switch is taken from the model; the reference is not kept, so the model may be a
// temporary.
PulsorAI::PulsorAI(const AlgSuiteModel& model)
    : impl_(std::make_unique<AlgSuiteImpl>(model.noise_enabled)) {}

PulsorAI::~PulsorAI() = default;

Status PulsorAI::determinationFromFile(const std::string& path, AlgorithmResult* result) const {
  return impl_->determinationFromFile(path, result, nullptr);
}

Status PulsorAI::determinationFromSamples(const PulsorAIImpl::Signal& samples,
                                          MainsFrequency mains_frequency,
                                          AlgorithmResult* result) const {
  return impl_->determinationFromSamples(samples, mains_frequency, result, nullptr);
}

}  // namespace ritmova::zq
