// AlgSuiteImpl: the earlier decision logic, kept beside the current one behind the same facade.
// It analyses the whole recording (no 30 s window), scores rhythm with the default NSR forest
// against one threshold (0.6 in double precision), takes the heart rate from the rhythm features
// (truncated, unbounded), never answers bradycardia or tachycardia, and can switch the noise
// classifier off. Its determinations carry the version "1.4.222738563 d46b883"; the inherited
// failure paths write "1.2.4".
#pragma once

#include "pulsor-ai/api/PulsorAIImpl.h"

namespace ritmova::zq {

inline constexpr const char* version = "1.4.222738563 d46b883";

class AlgSuiteImpl : public PulsorAIImpl {
 public:
  explicit AlgSuiteImpl(bool noise_enabled);
  // Takes ownership of both models.
  AlgSuiteImpl(bool noise_enabled, NoiseModel* noise_model, NSRModel* nsr_model);

  bool noise_enabled() const { return noise_enabled_; }
  Signal preprocessSamples(const Signal& samples) const override;
  void determinationFromFeatures(const pulsor_ai::NoiseFeatures& noise_features,
                                 const pulsor_ai::NSRFeatures& nsr_features,
                                 const pulsor_ai::AFResult& af_result,
                                 AlgorithmResult* result,
                                 pulsor_ai::Explanation* explanation) const override;

 private:
  bool noise_enabled_;
};

}  // namespace ritmova::zq
