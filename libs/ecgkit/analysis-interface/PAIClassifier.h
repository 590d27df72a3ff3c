// The analysis within reach of the kit's interface classes. PAIClassifier owns one zq::PulsorAI
// and answers a determination for a recording file, an ECGSignal or a buffer of millivolts as a
// PAIClassifierResult; a failed analysis is also reported as a platform error of
// "PulsorAIErrorDomain" (code the status code, localized description the status message) when
// the caller passes somewhere to put it. ZQPulsorAIMapper maps the recording file's format
// header to the analysis's sample-rate and mains enumerations. No threads of their own: a
// classifier serves one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Error.h"

namespace ritmova {

namespace zq {
class PulsorAI;
}
class ECGSignal;

inline constexpr const char* PulsorAIErrorDomain = "PulsorAIErrorDomain";

class PAIClassifierResult {
 public:
  PAIClassifierResult(uint64_t algorithmDetermination,
                      int64_t heartRate,
                      bool inverted,
                      std::string version,
                      bool afib,
                      bool nsr)
      : algorithmDetermination_(algorithmDetermination),
        heartRate_(heartRate),
        inverted_(inverted),
        version_(std::move(version)),
        afib_(afib),
        nsr_(nsr) {}

  // The analysis's label and description of a zq::AlgorithmDetermination value.
  static std::string labelForAlgorithmDetermination(uint64_t determination);
  static std::string descriptionForAlgorithmDetermination(uint64_t determination);

  uint64_t algorithmDetermination() const { return algorithmDetermination_; }
  std::string algorithmDeterminationLabel() const {
    return labelForAlgorithmDetermination(algorithmDetermination_);
  }
  std::string algorithmDeterminationDescription() const {
    return descriptionForAlgorithmDetermination(algorithmDetermination_);
  }
  int64_t heartRate() const { return heartRate_; }
  bool inverted() const { return inverted_; }
  const std::string& version() const { return version_; }
  bool afib() const { return afib_; }
  bool nsr() const { return nsr_; }

 private:
  uint64_t algorithmDetermination_;
  int64_t heartRate_;
  bool inverted_;
  std::string version_;
  bool afib_;
  bool nsr_;
};

class PAIClassifier {
 public:
  // The current analysis.
  PAIClassifier();
  // The legacy suite, its noise classifier on or off.
  static std::unique_ptr<PAIClassifier> initWithAlgSuite(bool noiseEnabled);
  ~PAIClassifier();
  PAIClassifier(const PAIClassifier&) = delete;
  PAIClassifier& operator=(const PAIClassifier&) = delete;

  // error may be null; it is written only when the analysis fails.
  std::shared_ptr<PAIClassifierResult> determinationFromFile(const std::string& path,
                                                             platform::Error* error) const;
  std::shared_ptr<PAIClassifierResult> determinationFromSignal(const ECGSignal& signal,
                                                               uint64_t mainsFrequency,
                                                               platform::Error* error) const;
  // sampleRate is a zq::SampleRate value: 300 Hz is analysed as it is, 600 Hz halved, any other
  // rate refused (code 1, "Unsupported sample rate") without running the analysis.
  std::shared_ptr<PAIClassifierResult> determinationFromSamples(const double* samples,
                                                                uint64_t samplesCount,
                                                                uint64_t sampleRate,
                                                                uint64_t mainsFrequency,
                                                                platform::Error* error) const;

 private:
  explicit PAIClassifier(std::unique_ptr<zq::PulsorAI> pulsorAI);
  std::unique_ptr<zq::PulsorAI> pulsorAI_;
};

class ZQPulsorAIMapper {
 public:
  // 125 → 0, 250 → 1, 500 → 3, 600 → 4, every other rate → 2 (300 Hz).
  static uint64_t sampleRateFromQordaFileFormatSamplingRate(uint16_t samplingRate);
  // 0 (60 Hz) when the flag bit 0x02 is set, else 1 (50 Hz).
  static uint64_t mainsFrequencyFromQordaFileFormatFlags(uint8_t flags);
};

}  // namespace ritmova
