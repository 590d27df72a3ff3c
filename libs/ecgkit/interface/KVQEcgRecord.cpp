#include "interface/KVQEcgRecord.h"

#include "analysis-interface/AlgorithmRunner.h"

namespace ritmova {

KVQEcgEvaluation::KVQEcgEvaluation(std::string paiVersion,
                                   std::string paiResult,
                                   double averageHeartRate,
                                   bool isInverted)
    : paiVersion_(std::move(paiVersion)),
      paiResult_(std::move(paiResult)),
      averageHeartRate_(averageHeartRate),
      isInverted_(isInverted) {}

std::shared_ptr<KVQEcgEvaluation> KVQEcgEvaluation::evaluationFromAlgorithmRunnerResult(
    const AlgorithmRunnerResult& result) {
  auto evaluation = std::make_shared<KVQEcgEvaluation>(
      result.version, result.algorithmDetermination, static_cast<double>(result.averageHeartRate),
      result.isInverted);
  if (result.errors)
    evaluation->errors_ = *result.errors;
  return evaluation;
}

std::string KVQEcgEvaluation::ecgAlgorithmDeterminationForAfibDetected(
    bool afib,
    bool nsr,
    bool noise,
    int64_t durationMilliseconds) {
  return ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAfibDetected(
      afib, nsr, noise, durationMilliseconds);
}

std::shared_ptr<KVQEcgEvaluation> KVQEcgRecord::evaluationResult() const {
  std::lock_guard lock(mutex_);
  return evaluation_;
}

void KVQEcgRecord::setEcgEvaluation(std::shared_ptr<KVQEcgEvaluation> evaluation) {
  std::lock_guard lock(mutex_);
  evaluation_ = std::move(evaluation);
}

}  // namespace ritmova
