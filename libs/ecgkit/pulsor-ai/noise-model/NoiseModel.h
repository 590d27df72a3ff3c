// NoiseModel: how likely a recording is too noisy to analyse. Turns the nine noise features into
// a vector (message fields in field-number order), asks its forest for the share of trees voting
// "noisy" (class index 1) and, on request, words the five features that pushed the forest most
// toward its answer. A forest that is not usable at construction is a FATAL line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pulsor-ai/rf-model/RFModelExplainer.h"

namespace pulsor_ai {
class Explanation;
class NoiseFeatures;
}  // namespace pulsor_ai

namespace ritmova::zq {

class NoiseModel {
 public:
  // The built-in noise forest.
  NoiseModel();
  explicit NoiseModel(const std::string& path);
  explicit NoiseModel(std::unique_ptr<RFModelExplainer> model);

  static void makeFeatureVector(const pulsor_ai::NoiseFeatures& features,
                                std::vector<double>* feature_vector);
  float predict(const pulsor_ai::NoiseFeatures& features) const;
  // Appends six reasons; the forest must carry class counts (canExplain()).
  void explain(const pulsor_ai::NoiseFeatures& features,
               bool positive,
               pulsor_ai::Explanation* explanation) const;
  bool canExplain() const { return model_->hasClassCounts(); }
  const RFModelExplainer& model() const { return *model_; }

 private:
  void checkStatus() const;

  std::unique_ptr<RFModelExplainer> model_;
};

}  // namespace ritmova::zq
