/*
 * Computes the features and the determination of one recording through PulsorAIImpl, then appends
 * them to a text file or compares them with a reference. featuresFromFile runs three stages in a
 * fixed order, samples from the file, features from the samples and determination from the
 * features, since each stage needs what the one before filled in. A failed stage ends the run and
 * its status decides what the public functions log or return.
 */
#include "pulsor-ai/validation/NumericalTestApi.h"

#include <sstream>

#include "pulsor-ai/api/PulsorAIImpl.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/validation/ProtoMatcher.h"
#include "pulsor-ai/validation/TextProtoFiles.h"
#include "pulsor-ai/validation/numerical_features.pb.h"

namespace ritmova::zq {

namespace {

Status featuresFromFile(const std::string& recording_path,
                        const PulsorAIImpl* pulsor_ai_impl,
                        pulsor_ai::NumericalFeatures* features) {
  CheckNotNull(__FILE__, __LINE__, "'pulsor_ai_impl' must be non-NULL.", pulsor_ai_impl);
  CheckNotNull(__FILE__, __LINE__, "'features' must be non-NULL.", features);
  PulsorAIImpl::Signal samples;
  // This value stands unless samplesFromFile replaces it through the pointer.
  MainsFrequency mains = MainsFrequency::Hz60;
  Status status = pulsor_ai_impl->samplesFromFile(recording_path, &samples, &mains);
  if (status.code != Status::OK)
    return status;
  // The mutable accessors create the three sub-messages in place, so features may be partly filled
  // when this fails; both callers then drop the message.
  status = pulsor_ai_impl->featuresFromSamples(samples, mains, features->mutable_noise_features(),
                                               features->mutable_nsr_features(),
                                               features->mutable_af_result());
  if (status.code != Status::OK)
    return status;
  AlgorithmResult result;
  pulsor_ai_impl->determinationFromFeatures(features->noise_features(), features->nsr_features(),
                                            features->af_result(), &result, nullptr);
  // The determination is stored as a plain number, so renumbering its values would make stored
  // references disagree.
  features->set_determination(static_cast<int32_t>(result.determination));
  features->set_heart_rate(static_cast<double>(result.heart_rate));
  return OKStatus();
}

}  // namespace

bool saveFeatures(const std::string& recording_path,
                  const std::string& output_path,
                  const PulsorAIImpl* pulsor_ai_impl) {
  CheckNotNull(__FILE__, __LINE__, "'pulsor_ai_impl' must be non-NULL.", pulsor_ai_impl);
  pulsor_ai::NumericalFeatures features;
  const Status status = featuresFromFile(recording_path, pulsor_ai_impl, &features);
  if (status.code != Status::OK) {
    if (global_log_level <= ERROR)
      Log(ERROR).stream() << status.message;
    return false;
  }
  // Append keeps what the file already holds, unlike the filter results, which replace it.
  return writeTextProto(output_path, features, TextProtoWrite::Append);
}

bool testFeatureAccuracy(const std::string& recording_path,
                         const std::string& expected_path,
                         const PulsorAIImpl* pulsor_ai_impl,
                         std::string* errors) {
  CheckNotNull(__FILE__, __LINE__, "'pulsor_ai_impl' must be non-NULL.", pulsor_ai_impl);
  CheckNotNull(__FILE__, __LINE__, "'errors' must be non-NULL.", errors);
  pulsor_ai::NumericalFeatures actual;
  const Status status = featuresFromFile(recording_path, pulsor_ai_impl, &actual);
  if (status.code != Status::OK) {
    *errors = status.message != nullptr ? status.message : "";
    return false;
  }
  pulsor_ai::NumericalFeatures expected;
  if (auto failure = readTextProto(expected_path, &expected)) {
    *errors = *failure;
    return false;
  }
  // Both sides are cleared, since a text present on one side only would count as a difference.
  // mutable_af_result() also creates the sub-message where it is absent, so its presence cannot
  // differ either.
  expected.mutable_af_result()->clear_explanation();
  actual.mutable_af_result()->clear_explanation();
  std::ostringstream text;
  SimpleResultListener listener(&text);
  const ::testing::Matcher<const pulsor_ai::NumericalFeatures&> matcher = EqualsProto(expected);
  const bool match = matcher.MatchAndExplain(actual, &listener);
  *errors = text.str();
  return match;
}

}  // namespace ritmova::zq
