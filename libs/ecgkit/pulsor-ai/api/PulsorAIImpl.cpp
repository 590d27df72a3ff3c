/*
 * Carries an ECG from file or samples to one determination. A file is read as 300 Hz millivolts,
 * then a window of at most 30 seconds is cut out and mains-filtered. Noise features come first
 * because they supply the scale applied before the NSR features and the AF analysis. A rule
 * cascade then weighs the noise and NSR probabilities, the AF flag and the median heart rate,
 * building an explanation tree alongside. When a step fails, its status is returned and the result
 * is marked ERROR.
 */
#include "pulsor-ai/api/PulsorAIImpl.h"

#include <algorithm>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/filters/EnhancedFilter.h"
#include "pulsor-ai/noise-model/NoiseFeatures.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/NSRFeatures.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumberText.h"
#include "recording/core/JKWReader.h"

namespace ritmova::zq {

namespace pulsor_ai_impl {

void writeFailure(AlgorithmResult* result, int32_t heart_rate = 0) {
  result->version = kPulsorAIVersion;
  result->determination = AlgorithmResult::ERROR;
  result->heart_rate = heart_rate;
}

// Gives 0 when the AF result carries no debug record; since 0 lies outside the 30 to 220 range
// used by the callers, it ends up as "no rate".
int32_t afMedianHeartRate(const pulsor_ai::AFResult& af) {
  return af.has_debug() ? af.debug().median_hr() : 0;
}

}  // namespace pulsor_ai_impl

PulsorAIImpl::PulsorAIImpl()
    : noise_model_(std::make_unique<NoiseModel>()),
      nsr_model_(std::make_unique<NSRModel>(NSR_SAF_UNCLASSIFIED_SIMULATED_V1)) {}

// Takes ownership of both models, so they must come from new and the caller must not delete them.
// They are used later without a null check.
PulsorAIImpl::PulsorAIImpl(NoiseModel* noise_model, NSRModel* nsr_model)
    : noise_model_(noise_model), nsr_model_(nsr_model) {}

PulsorAIImpl::~PulsorAIImpl() = default;

// Switching on is refused, leaving the flag as it was, when the forest cannot explain itself;
// switching off always works.
void PulsorAIImpl::setNoiseExplanationEnabled(bool enabled) {
  if (enabled && !noise_model_->canExplain()) {
    if (global_log_level <= ERROR)
      Log(ERROR).stream() << "Noise explanation refused: the noise forest has no class counts.";
    return;
  }
  noise_explanation_enabled_ = enabled;
}

void PulsorAIImpl::setNSRExplanationEnabled(bool enabled) {
  if (enabled && !nsr_model_->canExplain()) {
    if (global_log_level <= ERROR)
      Log(ERROR).stream() << "NSR explanation refused: the NSR forest has no class counts.";
    return;
  }
  nsr_explanation_enabled_ = enabled;
}

// Both outputs are written together at the very end, so a failure leaves the caller's values
// untouched.
Status PulsorAIImpl::samplesFromFile(const std::string& path,
                                     Signal* samples,
                                     MainsFrequency* mains_frequency) const {
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'samples' must be non-NULL.", samples);
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'mains_frequency' must be non-NULL.",
               mains_frequency);
  const JKWReader reader(path);
  switch (reader.status()) {
    case 0:
      break;
    case 1:
      return makeStatus(Status::INPUT_ERROR, "Could not read file.");
    case 2:
      return makeStatus(Status::INPUT_ERROR, "Missing JKW signature in file");
    case 3:
      return makeStatus(Status::INPUT_ERROR, "Missing JKW blocks for file");
    default:
      return makeStatus(Status::INPUT_ERROR, "Invalid checksum encountered in file");
  }
  Signal signal;
  if (reader.sample_rate() == SampleRate::Hz300) {
    signal = reader.GetECGSamples<SampleRate::Hz300>(ECGLead::LeadI).Convert<units::mV<double>>();
  } else if (reader.sample_rate() == SampleRate::Hz600) {
    // Halving the rate first means the conversion handles half the samples: 18001 samples at 600
    // Hz become 9000 at 300 Hz, just enough for a determination.
    signal = downsampleBy2(reader.GetECGSamples<SampleRate::Hz600>(ECGLead::LeadI))
                 .Convert<units::mV<double>>();
  } else {
    return makeStatus(Status::INPUT_ERROR, "Unsupported sample rate");
  }
  *samples = std::move(signal);
  *mains_frequency = reader.mains_frequency();
  return OKStatus();
}

Status PulsorAIImpl::determinationFromFile(const std::string& path,
                                           AlgorithmResult* result,
                                           pulsor_ai::Explanation* explanation) const {
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'result' must be non-NULL.", result);
  Signal samples;
  // Only a starting value: a successful read replaces it, and a failed one returns before it is
  // used.
  MainsFrequency mains = MainsFrequency::Hz60;
  const Status status = samplesFromFile(path, &samples, &mains);
  if (status.code != Status::OK) {
    pulsor_ai_impl::writeFailure(result);
    return status;
  }
  return determinationFromSamples(samples, mains, result, explanation);
}

Status PulsorAIImpl::determinationFromSamples(const Signal& samples,
                                              MainsFrequency mains_frequency,
                                              AlgorithmResult* result,
                                              pulsor_ai::Explanation* explanation) const {
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'result' must be non-NULL.", result);
  pulsor_ai::NoiseFeatures noise;
  pulsor_ai::NSRFeatures nsr;
  pulsor_ai::AFResult af;
  const Status status = featuresFromSamples(samples, mains_frequency, &noise, &nsr, &af);
  if (status.code != Status::OK) {
    pulsor_ai_impl::writeFailure(result);
    return status;
  }
  // Features are computed before this check so that a recording of 10 to 30 seconds can still
  // report a heart rate. With 6000 samples and a median of 72 the result is ERROR with rate 72; a
  // median of 240 gives rate 0. The explanation is not written on this path.
  if (samples.size() < 9000) {
    const int32_t median = pulsor_ai_impl::afMedianHeartRate(af);
    pulsor_ai_impl::writeFailure(result, median >= 30 && median <= 220 ? median : 0);
    return makeStatus(Status::TOO_SHORT,
                      "At least 30s of 300Hz samples required for algorithm determination.");
  }
  determinationFromFeatures(noise, nsr, af, result, explanation);
  return OKStatus();
}

Status PulsorAIImpl::featuresFromSamples(const Signal& samples,
                                         MainsFrequency mains_frequency,
                                         pulsor_ai::NoiseFeatures* noise_features,
                                         pulsor_ai::NSRFeatures* nsr_features,
                                         pulsor_ai::AFResult* af_result) const {
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'noise_features' must be non-NULL.",
               noise_features);
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'nsr_features' must be non-NULL.", nsr_features);
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'af_result' must be non-NULL.", af_result);
  // Both limits are inclusive and apply to the whole recording, before the window is cut: 3000 and
  // 90000 samples are accepted.
  if (samples.size() < 3000)
    return makeStatus(Status::TOO_SHORT, "Signal shorter than 10s, no results.");
  if (samples.size() > 90000)
    return makeStatus(Status::TOO_LONG, "Signal longer than 5 minutes.");
  const Signal s = preprocessSamples(samples);
  Signal f = EnhancedOfflineFilter<SampleRate::Hz300>(mains_frequency).filter(s);
  if (f.size() != s.size()) {
    return makeStatus(Status::INTERNAL_ERROR,
                      "Enhanced filter returned inconsistent number of samples.");
  }
  // Must run on the unscaled signal, since the scale below is derived from its average range.
  computeNoiseFeatures(f, noise_features);
  double scale = 1.0;
  // For a positive range the scale only shrinks the signal: 2.5 gives 0.4, while 0.5 would give
  // 2.0 and is capped at 1.0. The zero test avoids a division by zero.
  if (scaling_enabled_ && noise_features->ave_range() != 0.0)
    scale = std::min(1.0, 1.0 / noise_features->ave_range());
  if (scale != 1.0) {
    for (auto& sample : f)
      sample.value *= scale;
  }
  computeNSRFeatures(f, nsr_features);
  processAF(f, AFOptions{}, af_result);
  return OKStatus();
}

// Keeps at most 9000 samples and skips up to 1500 at the start, but only as many as the recording
// can spare. 6000 samples are kept whole, 9600 skip 600, and 12000 skip 1500 and keep 1500 to
// 10499; whatever follows the window is not analysed.
PulsorAIImpl::Signal PulsorAIImpl::preprocessSamples(const Signal& samples) const {
  const size_t n = samples.size();
  const size_t take = std::min<size_t>(n, 9000);
  const size_t skip = std::min<size_t>(n - take, 1500);
  return Signal(samples.begin() + static_cast<std::ptrdiff_t>(skip),
                samples.begin() + static_cast<std::ptrdiff_t>(skip + take));
}

void PulsorAIImpl::determinationFromFeatures(const pulsor_ai::NoiseFeatures& noise_features,
                                             const pulsor_ai::NSRFeatures& nsr_features,
                                             const pulsor_ai::AFResult& af_result,
                                             AlgorithmResult* result,
                                             pulsor_ai::Explanation* explanation) const {
  CheckNotNull("api/pulsor_ai_impl", __LINE__, "'result' must be non-NULL.", result);
  result->version = kPulsorAIVersion;

  const int32_t m = pulsor_ai_impl::afMedianHeartRate(af_result);
  // From here on 0 means no usable rate. The reasons below quote the raw median instead, so a
  // median of 25 reads "HR is 0" with "Heart rate 25 below 30".
  const int32_t hr = m >= 30 && m <= 220 ? m : 0;
  result->heart_rate = hr;
  pulsor_ai::Explanation rate_node;
  rate_node.set_statement("HR is " + itos(hr));
  if (m <= 29)
    rate_node.add_reasons()->set_statement("Heart rate " + itos(m) + " below " + itos(30));
  else if (m >= 221)
    rate_node.add_reasons()->set_statement("Heart rate " + itos(m) + " above " + itos(220));

  result->inverted = af_result.has_signal_info() && af_result.signal_info().inverted();

  const float pn = noise_model_->predict(noise_features);
  const float noise_threshold = 0.5f;
  // A probability of exactly 0.5 counts as noisy.
  const bool noisy = pn >= noise_threshold;
  pulsor_ai::Explanation quality;
  quality.set_statement(noisy ? "Noisy Signal" : "Good Signal");
  quality.add_reasons()->set_statement("Noise probability " + ftos(pn, 5) +
                                       (noisy ? " >= " : " < ") + ftos(noise_threshold, 5));
  if (noise_explanation_enabled_) {
    pulsor_ai::Explanation model_reasons;
    // The model writes into a scratch node, and just its reasons are copied, so the statement set
    // above stays.
    noise_model_->explain(noise_features, noisy, &model_reasons);
    for (const auto& reason : model_reasons.reasons())
      *quality.add_reasons() = reason;
  }

  const float pr = nsr_model_->predict(nsr_features);
  // The bar for a normal rhythm depends on the rate: 0.6 for 50 to 100 and above 140, 0.5 for 101
  // to 140, and 0.35 below 50, which includes the unusable rate 0. A probability of 0.55 therefore
  // passes at 120 but not at 80.
  float t = 0.6f;
  if (hr >= 101 && hr <= 140)
    t = 0.5f;
  else if (hr < 50)
    t = 0.35f;
  const bool nsr = pr > t;
  result->nsr = nsr;
  pulsor_ai::Explanation rhythm;
  rhythm.set_statement(nsr ? "Normal Rhythm" : "Abnormal Rhythm");
  rhythm.add_reasons()->set_statement("NSR probability " + ftos(pr, 5) + (nsr ? " >= " : " < ") +
                                      ftos(t, 5));
  if (nsr_explanation_enabled_) {
    pulsor_ai::Explanation model_reasons;
    nsr_model_->explain(nsr_features, nsr, &model_reasons);
    for (const auto& reason : model_reasons.reasons())
      *rhythm.add_reasons() = reason;
  }

  const bool afib = af_result.af_detected();
  // The afib and nsr flags are stored before the cascade, so they keep the detector's answers even
  // when the determination becomes NOISE.
  result->afib = afib;
  const pulsor_ai::Explanation af_node = af_result.explanation();

  pulsor_ai::Explanation root;
  *root.add_reasons() = quality;
  AlgorithmResult::Determination determination;
  const bool normal_rate = hr >= 50 && hr <= 100;
  const auto add = [&root](const pulsor_ai::Explanation& node) { *root.add_reasons() = node; };
  // The order of the branches is the priority. Noise overrides everything and leaves the quality
  // node as the sole reason.
  if (noisy) {
    determination = AlgorithmResult::NOISE;
  } else if (afib && nsr && normal_rate) {
    // AF and a normal rhythm contradict each other at 50 to 100 beats, so neither wins. At 110 the
    // same pair falls to the next branch and is reported as AF.
    determination = AlgorithmResult::UNCLASSIFIED;
    add(rhythm);
    add(af_node);
  } else if (afib) {
    determination = AlgorithmResult::ATRIAL_FIBRILLATION;
    add(rhythm);
    add(af_node);
  } else if (nsr) {
    // Without AF, the rate alone picks the outcome of a normal rhythm. Rates of 30 to 39, above
    // 140, and the unusable 0 stay unclassified.
    if (hr >= 40 && hr <= 49)
      determination = AlgorithmResult::BRADYCARDIA;
    else if (normal_rate)
      determination = AlgorithmResult::NORMAL;
    else if (hr >= 101 && hr <= 140)
      determination = AlgorithmResult::TACHYCARDIA;
    else
      determination = AlgorithmResult::UNCLASSIFIED;
    add(rhythm);
    add(af_node);
    // The rate node is attached in this branch only.
    add(rate_node);
  } else {
    determination = AlgorithmResult::UNCLASSIFIED;
    add(rhythm);
    add(af_node);
  }
  result->determination = determination;
  root.set_statement(std::string("Determination ") + labelForDetermination(determination));
  // Explanation may be null; otherwise its previous content is replaced by the whole tree.
  if (explanation != nullptr)
    *explanation = std::move(root);
}

}  // namespace ritmova::zq
