/*
 * Runs the ECG analysis over a file, a signal or a millivolt buffer and repackages the outcome for
 * the kit. A signal is unpacked into millivolts and joins the buffer route, which sorts its input
 * by sample rate before the analysis sees it. These routes end in classifierResultFrom, so a
 * failed analysis still yields a result object, with the error as an extra output.
 */
#include "analysis-interface/PAIClassifier.h"

#include <vector>

#include "pulsor-ai/api/PulsorAI.h"
#include "recording/ECGSignal.h"

namespace ritmova {

namespace {

std::shared_ptr<PAIClassifierResult> classifierResultFrom(const zq::AlgorithmResult& result,
                                                          zq::Status status,
                                                          platform::Error* error) {
  // On success the error keeps its previous content, so a caller that reuses one must clear it
  // first.
  if (error != nullptr && status.code != zq::Status::OK) {
    *error = platform::Error::withDescription(PulsorAIErrorDomain, status.code,
                                              status.message != nullptr ? status.message : "");
  }
  // The status code takes part in the mapping, so the determination can reflect a failure even
  // when no error pointer was given.
  const zq::AlgorithmDetermination d =
      zq::algorithmDeterminationFromDeterminationAndStatusCode(result.determination, status.code);
  return std::make_shared<PAIClassifierResult>(
      static_cast<uint64_t>(d), result.heart_rate, result.inverted,
      result.version != nullptr ? result.version : "", result.afib, result.nsr);
}

}  // namespace

std::string PAIClassifierResult::labelForAlgorithmDetermination(uint64_t determination) {
  const char* text = zq::labelForAlgorithmDetermination(
      static_cast<zq::AlgorithmDetermination>(static_cast<int32_t>(determination)));
  // Null becomes an empty text, because building a std::string from a null pointer is undefined.
  return text != nullptr ? text : "";
}

std::string PAIClassifierResult::descriptionForAlgorithmDetermination(uint64_t determination) {
  const char* text = zq::descriptionForAlgorithmDetermination(
      static_cast<zq::AlgorithmDetermination>(static_cast<int32_t>(determination)));
  return text != nullptr ? text : "";
}

PAIClassifier::PAIClassifier() : pulsorAI_(std::make_unique<zq::PulsorAI>()) {}

PAIClassifier::PAIClassifier(std::unique_ptr<zq::PulsorAI> pulsorAI)
    : pulsorAI_(std::move(pulsorAI)) {}

std::unique_ptr<PAIClassifier> PAIClassifier::initWithAlgSuite(bool noiseEnabled) {
  zq::AlgSuiteModel model;
  model.noise_enabled = noiseEnabled;
  // The constructor is private and make_unique cannot reach it, hence the plain new.
  return std::unique_ptr<PAIClassifier>(new PAIClassifier(std::make_unique<zq::PulsorAI>(model)));
}

// Defined here because the header only forward-declares zq::PulsorAI, and unique_ptr needs the
// complete type to delete it.
PAIClassifier::~PAIClassifier() = default;

std::shared_ptr<PAIClassifierResult> PAIClassifier::determinationFromFile(
    const std::string& path,
    platform::Error* error) const {
  zq::AlgorithmResult result;
  const zq::Status status = pulsorAI_->determinationFromFile(path, &result);
  return classifierResultFrom(result, status, error);
}

std::shared_ptr<PAIClassifierResult> PAIClassifier::determinationFromSignal(
    const ECGSignal& signal,
    uint64_t mainsFrequency,
    platform::Error* error) const {
  std::vector<double> samples(signal.length());
  signal.getMVSamples(samples.data());
  return determinationFromSamples(samples.data(), signal.length(), signal.sampleRate(),
                                  mainsFrequency, error);
}

std::shared_ptr<PAIClassifierResult> PAIClassifier::determinationFromSamples(
    const double* samples,
    uint64_t samplesCount,
    uint64_t sampleRate,
    uint64_t mainsFrequency,
    platform::Error* error) const {
  zq::AlgorithmResult result;
  zq::Status status;
  const auto mains = static_cast<zq::MainsFrequency>(static_cast<int>(mainsFrequency));
  // The rate is part of the signal's type, so each supported rate needs its own branch. Thirty
  // seconds at 600 Hz are 18000 samples, halved to about 9000 at 300 Hz.
  if (sampleRate == static_cast<uint64_t>(zq::SampleRate::Hz600)) {
    zq::ECGSignalDynamicBase<zq::units::mV<double>, zq::SampleRate::Hz600> signal;
    signal.reserve(samplesCount);
    for (uint64_t i = 0; i < samplesCount; ++i)
      signal.push_back(zq::units::mV<double>(samples[i]));
    status = pulsorAI_->determinationFromSamples(zq::downsampleBy2(signal), mains, &result);
  } else if (sampleRate == static_cast<uint64_t>(zq::SampleRate::Hz300)) {
    zq::PulsorAIImpl::Signal signal;
    signal.reserve(samplesCount);
    for (uint64_t i = 0; i < samplesCount; ++i)
      signal.push_back(zq::units::mV<double>(samples[i]));
    status = pulsorAI_->determinationFromSamples(signal, mains, &result);
  } else {
    status = zq::makeStatus(zq::Status::INPUT_ERROR, "Unsupported sample rate");
    // No analysis ran that could fill in the version, so it is set here.
    result.version = zq::kPulsorAIVersion;
  }
  return classifierResultFrom(result, status, error);
}

uint64_t ZQPulsorAIMapper::sampleRateFromQordaFileFormatSamplingRate(uint16_t samplingRate) {
  // The results are enumeration values, not rates in Hz; an unlisted rate such as 200 gives 2.
  switch (samplingRate) {
    case 125:
      return 0;
    case 250:
      return 1;
    case 500:
      return 3;
    case 600:
      return 4;
    default:
      return 2;
  }
}

uint64_t ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(uint8_t flags) {
  // Only this bit counts: flags 0x03 give 0, flags 0x01 give 1.
  return (flags & 0x02) != 0 ? 0 : 1;
}

}  // namespace ritmova
