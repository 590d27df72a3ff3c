// NSRModel: how likely a recording shows normal sinus rhythm. Turns the 51 rhythm features into a
// vector (message fields in field-number order), asks its forest for the share of trees voting
// "normal sinus rhythm" (class index 1) and, on request, words the ten features that pushed the
// forest most toward its answer. Version 1 selects the default forest; any other value the
// simulated forest with class counts. A forest not usable at construction is a FATAL line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pulsor-ai/rf-model/RFModelExplainer.h"

namespace pulsor_ai {
class Explanation;
class NSRFeatures;
}  // namespace pulsor_ai

namespace ritmova::zq {

enum NSRModelVersion : int32_t {
  NSR_SAF_UNCLASSIFIED_SIMULATED_V1 = 0,
  NSR_DEFAULT = 1,
};

class NSRModel {
 public:
  explicit NSRModel(NSRModelVersion version);
  explicit NSRModel(const std::string& path);
  explicit NSRModel(std::unique_ptr<RFModelExplainer> model);

  static void makeFeatureVector(const pulsor_ai::NSRFeatures& features,
                                std::vector<double>* feature_vector);
  float predict(const pulsor_ai::NSRFeatures& features) const;
  // Appends eleven reasons; the forest must carry class counts (canExplain()).
  void explain(const pulsor_ai::NSRFeatures& features,
               bool positive,
               pulsor_ai::Explanation* explanation) const;
  bool canExplain() const { return model_->hasClassCounts(); }
  const RFModelExplainer& model() const { return *model_; }

 private:
  void checkStatus() const;

  std::unique_ptr<RFModelExplainer> model_;
};

}  // namespace ritmova::zq
