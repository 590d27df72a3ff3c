// PulsorAI: the facade of the analysis that the kit's classifier holds. It owns one
// implementation: the current analysis (default constructor) or the legacy suite (from an
// AlgSuiteModel), and analyses files and signals without explanations.
#pragma once

#include <memory>
#include <string>

#include "pulsor-ai/api/PulsorAIImpl.h"

namespace ritmova::zq {

struct AlgSuiteModel {
  bool noise_enabled = true;
};

class PulsorAI {
 public:
  PulsorAI();
  explicit PulsorAI(const AlgSuiteModel& model);
  ~PulsorAI();
  PulsorAI(const PulsorAI&) = delete;
  PulsorAI& operator=(const PulsorAI&) = delete;

  Status determinationFromFile(const std::string& path, AlgorithmResult* result) const;
  Status determinationFromSamples(const PulsorAIImpl::Signal& samples,
                                  MainsFrequency mains_frequency,
                                  AlgorithmResult* result) const;
  const PulsorAIImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<PulsorAIImpl> impl_;
};

}  // namespace ritmova::zq
