/*
 * Wraps a random forest behind the rhythm features message. Whichever constructor supplies the
 * forest, its status is checked once, so predict and explain use it without checking again. Both
 * first flatten the message through makeFeatureVector, which gives the forest the same feature
 * order for either query.
 */
#include "pulsor-ai/nsr-model/NSRModel.h"

#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/rf-model/BuiltInForests.h"
#include "pulsor-ai/rf-model/ForestExplanation.h"
#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

NSRModel::NSRModel(NSRModelVersion version)
    : model_(version == NSR_DEFAULT ? make_default_nsr_model()
                                    : make_nsr_saf_unclassified_simulated_v1()) {
  checkStatus();
}

NSRModel::NSRModel(const std::string& path) : model_(std::make_unique<RFModelExplainer>(path)) {
  checkStatus();
}

NSRModel::NSRModel(std::unique_ptr<RFModelExplainer> model) : model_(std::move(model)) {
  checkStatus();
}

// Reads through model_, so a constructor taking a ready-made model needs a non-null pointer.
void NSRModel::checkStatus() const {
  if (model_->getStatus() != RFModel::RF_NORMAL)
    Log(FATAL).stream() << "'model_->getStatus()' != 'RFModel::RF_NORMAL'";
}

void NSRModel::makeFeatureVector(const pulsor_ai::NSRFeatures& features,
                                 std::vector<double>* feature_vector) {
  CheckNotNull("nsr_model", 44, "'feature_vector' must be non-NULL.", feature_vector);
  const google::protobuf::Descriptor* descriptor = pulsor_ai::NSRFeatures::descriptor();
  const google::protobuf::Reflection* reflection = pulsor_ai::NSRFeatures::GetReflection();
  feature_vector->resize(51);
  // Field number i + 1 lands at index i, so field 1 is feature 0 and field 51 is feature 50. The
  // message must have a double field for each of these numbers; renumbering one would feed its
  // value to the wrong splits.
  for (int i = 0; i < 51; ++i)
    (*feature_vector)[i] = reflection->GetDouble(features, descriptor->FindFieldByNumber(i + 1));
}

float NSRModel::predict(const pulsor_ai::NSRFeatures& features) const {
  std::vector<double> vector;
  makeFeatureVector(features, &vector);
  return static_cast<float>(model_->predict(vector));
}

void NSRModel::explain(const pulsor_ai::NSRFeatures& features,
                       bool positive,
                       pulsor_ai::Explanation* explanation) const {
  CheckNotNull("nsr_model", 118, "'explanation' must be non-NULL.", explanation);
  std::vector<double> vector;
  makeFeatureVector(features, &vector);
  // Ten is the number of feature lines; the heading comes on top of them.
  appendForestExplanation(*model_, vector, *pulsor_ai::NSRFeatures::descriptor(), positive, 10,
                          explanation);
}

}  // namespace ritmova::zq
