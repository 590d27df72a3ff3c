/*
 * Scores a recording for noise with a forest and words the reasons. The constructors all end in
 * the same status check, and prediction and explanation both build their input through
 * makeFeatureVector, so the reasons refer to the numbers that were scored.
 */
#include "pulsor-ai/noise-model/NoiseModel.h"

#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/rf-model/BuiltInForests.h"
#include "pulsor-ai/rf-model/ForestExplanation.h"
#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

NoiseModel::NoiseModel() : model_(make_default_noise_model()) {
  checkStatus();
}

NoiseModel::NoiseModel(const std::string& path) : model_(std::make_unique<RFModelExplainer>(path)) {
  checkStatus();
}

NoiseModel::NoiseModel(std::unique_ptr<RFModelExplainer> model) : model_(std::move(model)) {
  checkStatus();
}

// Reads through model_, so the constructor must have been given a non-null model.
void NoiseModel::checkStatus() const {
  if (model_->getStatus() != RFModel::RF_NORMAL)
    Log(FATAL).stream() << "'model_->getStatus()' != 'RFModel::RF_NORMAL'";
}

// The order of the entries is part of the model's contract: swapping two would still compile but
// feed values to the wrong inputs. Former content of the vector is replaced.
void NoiseModel::makeFeatureVector(const pulsor_ai::NoiseFeatures& features,
                                   std::vector<double>* feature_vector) {
  CheckNotNull("noise_model", 37, "'feature_vector' must be non-NULL.", feature_vector);
  *feature_vector = {
      features.good_beats_rate(), features.good_beats_count(), features.noise_qtc(),
      features.noise_pr(),        features.noise_qs(),         features.af_detect_quality(),
      features.ave_beat_size(),   features.ave_std(),          features.ave_range()};
}

float NoiseModel::predict(const pulsor_ai::NoiseFeatures& features) const {
  std::vector<double> vector;
  makeFeatureVector(features, &vector);
  return static_cast<float>(model_->predict(vector));
}

void NoiseModel::explain(const pulsor_ai::NoiseFeatures& features,
                         bool positive,
                         pulsor_ai::Explanation* explanation) const {
  CheckNotNull("noise_model", 59, "'explanation' must be non-NULL.", explanation);
  std::vector<double> vector;
  makeFeatureVector(features, &vector);
  // The message descriptor travels with the vector, so field order and vector order have to agree.
  // positive is the answer to justify; it is the caller's decision and is not recomputed here.
  appendForestExplanation(*model_, vector, *pulsor_ai::NoiseFeatures::descriptor(), positive, 5,
                          explanation);
}

}  // namespace ritmova::zq
