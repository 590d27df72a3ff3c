// KVQEcgRecord and KVQEcgEvaluation: a finished recording as the kit hands it around (its file
// paths and identifier) and the evaluation the analysis attaches to it; the kit's determination
// texts.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace ritmova {

inline constexpr const char* KVQAlgorithmDeterminationNoAnalysis = "no_analysis";
inline constexpr const char* KVQAlgorithmDeterminationUnreadable = "unreadable";
inline constexpr const char* KVQAlgorithmDeterminationTooShort = "too_short";
inline constexpr const char* KVQAlgorithmDeterminationTooLong = "too_long";
inline constexpr const char* KVQAlgorithmDeterminationUnclassified = "unclassified";
inline constexpr const char* KVQAlgorithmDeterminationNormal = "normal";
inline constexpr const char* KVQAlgorithmDeterminationAtrialFibrillation = "afib";
inline constexpr const char* KVQAlgorithmDeterminationBradycardia = "bradycardia";
inline constexpr const char* KVQAlgorithmDeterminationTachycardia = "tachycardia";

class AlgorithmRunnerResult;

class KVQEcgEvaluation {
 public:
  // An evaluation without errors.
  KVQEcgEvaluation(std::string paiVersion,
                   std::string paiResult,
                   double averageHeartRate,
                   bool isInverted);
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
  const std::vector<platform::Error>& errors() const { return errors_; }

 private:
  std::string paiVersion_;
  std::string paiResult_;
  double averageHeartRate_ = 0;
  bool isInverted_ = false;
  std::vector<platform::Error> errors_;
};

class KVQEcgRecord {
 public:
  KVQEcgRecord(std::string uuid, std::string originalPath, std::string enhancedPath)
      : uuid_(std::move(uuid)),
        originalPath_(std::move(originalPath)),
        enhancedPath_(std::move(enhancedPath)) {}

  const std::string& uuid() const { return uuid_; }
  const std::string& originalPath() const { return originalPath_; }
  const std::string& enhancedPath() const { return enhancedPath_; }

  std::shared_ptr<KVQEcgEvaluation> evaluationResult() const;
  void setEcgEvaluation(std::shared_ptr<KVQEcgEvaluation> evaluation);
  // Stores the evaluation as evaluationResult.
  void kvq_setEcgEvaluation(std::shared_ptr<KVQEcgEvaluation> evaluation) {
    setEcgEvaluation(std::move(evaluation));
  }

 private:
  std::string uuid_;
  std::string originalPath_;
  std::string enhancedPath_;
  mutable std::mutex mutex_;
  std::shared_ptr<KVQEcgEvaluation> evaluation_;
};

}  // namespace ritmova
