/*
 * Turns noise features, rhythm features and an AF result into one determination with its reasons.
 * The models held by the base class score first, then the flags and heart rate of the result are
 * filled, and last an explanation tree is built in the order of the decision: noise before rhythm
 * and AF.
 */
#include "pulsor-ai/legacy-api/AlgSuiteImpl.h"

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumberText.h"
#include "pulsor-ai/utils/NumericHelpers.h"

namespace ritmova::zq {

AlgSuiteImpl::AlgSuiteImpl(bool noise_enabled)
    : PulsorAIImpl(new NoiseModel(), new NSRModel(NSR_DEFAULT)), noise_enabled_(noise_enabled) {}

AlgSuiteImpl::AlgSuiteImpl(bool noise_enabled, NoiseModel* noise_model, NSRModel* nsr_model)
    : PulsorAIImpl(noise_model, nsr_model), noise_enabled_(noise_enabled) {}

AlgSuiteImpl::Signal AlgSuiteImpl::preprocessSamples(const Signal& samples) const {
  return samples;
}

void AlgSuiteImpl::determinationFromFeatures(const pulsor_ai::NoiseFeatures& noise_features,
                                             const pulsor_ai::NSRFeatures& nsr_features,
                                             const pulsor_ai::AFResult& af_result,
                                             AlgorithmResult* result,
                                             pulsor_ai::Explanation* explanation) const {
  // result is required; explanation may be null, which drops the text but not the determination.
  CheckNotNull("legacy-api/alg_suite_impl", __LINE__, "'result' must be non-NULL.", result);
  result->version = version;
  const float h = static_cast<float>(nsr_features.hr());

  float pn = 0.0f;
  bool noisy = false;
  // With the classifier off, noisy stays false, so NOISE cannot be answered.
  if (noise_enabled_) {
    pn = noise_model_->predict(noise_features);
    noisy = pn >= 0.5;
  }
  const float pr = nsr_model_->predict(nsr_features);
  // Comparing in double matters at the edge: the float nearest 0.6 lies slightly above the double
  // 0.6, so a score of 0.6f counts as normal rhythm.
  const bool nsr = static_cast<double>(pr) > 0.6;
  result->nsr = nsr;
  result->afib = af_result.af_detected();
  // Truncated toward zero; a rate beyond int (or NaN) is reported as 0.
  int rate = 0;
  intFromFloating(static_cast<double>(h), &rate);
  result->heart_rate = rate;
  result->inverted = af_result.has_signal_info() && af_result.signal_info().inverted();
  // Uses the rate before truncation: 100.4 is reported as 100 yet is not a normal rate. A NaN rate
  // fails both comparisons.
  const bool normal_rate = nsr && h >= 50.0f && h <= 100.0f;

  pulsor_ai::Explanation quality;
  quality.set_statement(noisy ? "Noisy Signal" : "Good Signal");
  if (!noise_enabled_) {
    quality.add_reasons()->set_statement("Noise algorithm disabled");
  } else {
    quality.add_reasons()->set_statement("Noise probability " + ftos(pn, 5) +
                                         (noisy ? " >= " : " < ") + ftos(0.5, 5));
    if (noise_explanation_enabled_) {
      pulsor_ai::Explanation model_reasons;
      // The model writes into a scratch message and its reasons are copied behind the score line,
      // so the statement set on quality is kept.
      noise_model_->explain(noise_features, noisy, &model_reasons);
      for (const auto& reason : model_reasons.reasons())
        *quality.add_reasons() = reason;
    }
  }
  pulsor_ai::Explanation rhythm;
  rhythm.set_statement(nsr ? "Normal Rhythm" : "Abnormal Rhythm");
  rhythm.add_reasons()->set_statement("NSR probability " + ftos(pr, 5) + (nsr ? " > " : " <= ") +
                                      ftos(0.6, 5));
  if (nsr_explanation_enabled_) {
    pulsor_ai::Explanation model_reasons;
    nsr_model_->explain(nsr_features, nsr, &model_reasons);
    for (const auto& reason : model_reasons.reasons())
      *rhythm.add_reasons() = reason;
  }

  pulsor_ai::Explanation root;
  *root.add_reasons() = quality;
  AlgorithmResult::Determination determination = AlgorithmResult::UNCLASSIFIED;
  // Noise overrides the rest and keeps the rhythm and AF reasons out of the tree, though nsr, afib
  // and heart_rate in the result keep their values.
  if (noisy) {
    determination = AlgorithmResult::NOISE;
  } else {
    // AF beside a normal rhythm and rate is a contradiction and stays unclassified. So does a
    // recording with neither, such as a normal rhythm at 110 beats per minute without AF.
    if (result->afib && normal_rate)
      determination = AlgorithmResult::UNCLASSIFIED;
    else if (result->afib)
      determination = AlgorithmResult::ATRIAL_FIBRILLATION;
    else if (normal_rate)
      determination = AlgorithmResult::NORMAL;
    *root.add_reasons() = rhythm;
    *root.add_reasons() = af_result.explanation();
  }
  result->determination = determination;
  root.set_statement(std::string("Determination ") + labelForDetermination(determination));
  if (explanation != nullptr)
    *explanation = std::move(root);
}

}  // namespace ritmova::zq
