// KVQEcgEvaluation: the analysis result of a recording (analysis version, determination, average
// heart rate, errors, whether the trace is shown inverted) and the texts and colour every result
// screen shows for it, worked out on each call from the determination, in their watch form when
// the device is a watch. Determinations are the exported texts below, compared by value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/graphics/Color.h"

namespace ritmova {

inline constexpr const char* KVQAlgorithmDeterminationNoAnalysis = "no_analysis";
inline constexpr const char* KVQAlgorithmDeterminationUnclassified = "unclassified";
inline constexpr const char* KVQAlgorithmDeterminationTooShort = "too_short";
inline constexpr const char* KVQAlgorithmDeterminationTooLong = "too_long";
inline constexpr const char* KVQAlgorithmDeterminationNormal = "normal";
inline constexpr const char* KVQAlgorithmDeterminationAtrialFibrillation = "afib";
inline constexpr const char* KVQAlgorithmDeterminationBradycardia = "bradycardia";
inline constexpr const char* KVQAlgorithmDeterminationTachycardia = "tachycardia";
inline constexpr const char* KVQAlgorithmDeterminationUnreadable = "unreadable";

class AlgorithmRunnerResult;

class KVQEcgEvaluation {
 public:
  // An evaluation without errors.
  KVQEcgEvaluation(std::string paiVersion,
                   std::string paiResult,
                   double averageHeartRate,
                   bool isInverted);
  KVQEcgEvaluation(std::string paiVersion,
                   std::string paiResult,
                   double averageHeartRate,
                   bool isInverted,
                   std::vector<platform::Error> errors);
  static std::shared_ptr<KVQEcgEvaluation> evaluationFromAlgorithmRunnerResult(
      const AlgorithmRunnerResult& result);
  // See ZQEcgAlgorithmDetermination.
  static std::string ecgAlgorithmDeterminationForAfibDetected(bool afib,
                                                              bool nsr,
                                                              bool noise,
                                                              int64_t durationMilliseconds);

  const std::string& paiVersion() const { return paiVersion_; }
  const std::string& paiResult() const { return paiResult_; }
  double averageHeartRate() const { return averageHeartRate_; }
  bool isInverted() const { return isInverted_; }
  // The user inverted the trace, or turned it back.
  void setIsInverted(bool inverted) { isInverted_ = inverted; }
  const std::vector<platform::Error>& errors() const { return errors_; }
  std::shared_ptr<KVQEcgEvaluation> copy() const {
    return std::make_shared<KVQEcgEvaluation>(*this);
  }

  std::string algorithmResultTitle() const;
  std::string algorithmResultDescriptiveTitle() const;
  platform::graphics::Color algorithmResultColor() const;
  std::string analysisDescription() const;
  std::optional<std::string> disclaimer() const;
  std::optional<std::string> additionaInformation() const;
  // The description, then the disclaimer and the additional text when there are, each after a
  // blank line.
  std::string algorithmResultDescription() const;

  // Whether the kit runs on a watch: the device model's name holds "watch" (in any case).
  static bool isWatch();

 private:
  std::string paiVersion_;
  std::string paiResult_;
  double averageHeartRate_ = 0;
  bool isInverted_ = false;
  std::vector<platform::Error> errors_;
};

}  // namespace ritmova
