// PulsorAIImpl: the analysis of one recording. It reads and trims the signal (the 30 s from
// second 5), filters it with the enhanced offline filter, computes the noise and rhythm features
// and the AF result, scores the features with its noise and NSR forests and decides the
// determination by fixed rules, optionally with an explanation tree. PulsorAI is the facade that
// owns one implementation: this one, or the legacy suite (AlgSuiteImpl).
//
// Signals are 300 Hz millivolts of 3000 (10 s) to 90000 (5 min) samples; a determination needs
// 9000. Every failure is answered with a status and a result whose version is "1.2.4",
// determination ERROR and heart rate 0 (the AF median rate for 10 to 30 s). An implementation
// may analyse any number of recordings; it is not meant to be shared between threads.
//
// A model explanation needs class counts in every tree of the model's forest: switching one on
// for a forest without them is refused with an ERROR line and the switch stays off.
#pragma once

#include <memory>
#include <string>

#include "pulsor-ai/af-algorithm/AFAlgorithm.h"
#include "pulsor-ai/api/AlgorithmResult.h"
#include "pulsor-ai/noise-model/NoiseModel.h"
#include "pulsor-ai/nsr-model/NSRModel.h"
#include "pulsor-ai/utils/Status.h"
#include "recording/core/ECGEnums.h"

namespace pulsor_ai {
class AFResult;
class Explanation;
class NoiseFeatures;
class NSRFeatures;
}  // namespace pulsor_ai

namespace ritmova::zq {

class PulsorAIImpl {
 public:
  using Signal = AFSignal;

  // The built-in noise forest and the simulated NSR forest (model version 0).
  PulsorAIImpl();
  // Takes ownership of both models.
  PulsorAIImpl(NoiseModel* noise_model, NSRModel* nsr_model);
  virtual ~PulsorAIImpl();

  void setScalingEnabled(bool enabled) { scaling_enabled_ = enabled; }
  void setNoiseExplanationEnabled(bool enabled);
  void setNSRExplanationEnabled(bool enabled);
  bool noise_explanation_enabled() const { return noise_explanation_enabled_; }
  bool nsr_explanation_enabled() const { return nsr_explanation_enabled_; }
  const NoiseModel* noise_model() const { return noise_model_.get(); }
  const NSRModel* nsr_model() const { return nsr_model_.get(); }

  Status determinationFromFile(const std::string& path,
                               AlgorithmResult* result,
                               pulsor_ai::Explanation* explanation) const;
  Status samplesFromFile(const std::string& path,
                         Signal* samples,
                         MainsFrequency* mains_frequency) const;
  Status determinationFromSamples(const Signal& samples,
                                  MainsFrequency mains_frequency,
                                  AlgorithmResult* result,
                                  pulsor_ai::Explanation* explanation) const;
  Status featuresFromSamples(const Signal& samples,
                             MainsFrequency mains_frequency,
                             pulsor_ai::NoiseFeatures* noise_features,
                             pulsor_ai::NSRFeatures* nsr_features,
                             pulsor_ai::AFResult* af_result) const;
  virtual Signal preprocessSamples(const Signal& samples) const;
  virtual void determinationFromFeatures(const pulsor_ai::NoiseFeatures& noise_features,
                                         const pulsor_ai::NSRFeatures& nsr_features,
                                         const pulsor_ai::AFResult& af_result,
                                         AlgorithmResult* result,
                                         pulsor_ai::Explanation* explanation) const;

 protected:
  std::unique_ptr<NoiseModel> noise_model_;
  std::unique_ptr<NSRModel> nsr_model_;
  bool scaling_enabled_ = false;
  bool noise_explanation_enabled_ = false;
  bool nsr_explanation_enabled_ = false;
};

}  // namespace ritmova::zq
