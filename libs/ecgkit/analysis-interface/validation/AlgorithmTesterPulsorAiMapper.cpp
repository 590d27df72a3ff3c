/*
 * Turns one evaluation result into a flat dictionary of texts and numbers, passing each detection
 * flag through one small mapping and the determination text through a lookup table. The functions
 * keep no state, so a result always gives the same entries.
 */
#include "analysis-interface/validation/AlgorithmTesterPulsorAiMapper.h"

#include <utility>

#include "analysis-interface/AlgorithmRunner.h"
#include "interface/KVQEcgRecord.h"

namespace ritmova {

platform::Dictionary AlgorithmTesterPulsorAiMapper::jsonForFilename(
    const std::string& filename,
    int64_t samples,
    const AlgorithmRunnerResult& result) {
  platform::Dictionary json;
  json.set("key", platform::Value(filename));
  json.set("determination",
           platform::Value(algorithmTesterKeyForDetermination(result.algorithmDetermination)));
  json.set("afibResult",
           platform::Value(algorithmResultForDetection(result.afibAlgorithmDetected)));
  json.set("nsrResult", platform::Value(algorithmResultForDetection(result.nsrAlgorithmDetected)));
  // Both probabilities are the constant 1 whatever the flag says, so a "negative" carries 1 as
  // well.
  json.set("nsrProbability", platform::Value(1));
  json.set("noiseResult",
           platform::Value(algorithmResultForDetection(result.noiseAlgorithmDetected)));
  json.set("noiseProbability", platform::Value(1));
  json.set("samples", platform::Value(samples));
  return json;
}

std::string AlgorithmTesterPulsorAiMapper::algorithmResultForDetection(bool detected) {
  return detected ? "positive" : "negative";
}

std::string AlgorithmTesterPulsorAiMapper::algorithmTesterKeyForDetermination(
    const std::optional<std::string>& determination) {
  // A result with no determination gives "unknown", which stays distinct from the "none" of a
  // recording that was not analysed.
  if (!determination)
    return "unknown";
  // Several texts share a key: unclassified, bradycardia and tachycardia all give "undetermined",
  // so a key cannot be mapped back to its text.
  const std::pair<const char*, const char*> keys[] = {
      {KVQAlgorithmDeterminationNoAnalysis, "none"},
      {KVQAlgorithmDeterminationUnreadable, "noise"},
      {KVQAlgorithmDeterminationTooShort, "too short"},
      {KVQAlgorithmDeterminationTooLong, "too long"},
      {KVQAlgorithmDeterminationUnclassified, "undetermined"},
      {KVQAlgorithmDeterminationNormal, "normal"},
      {KVQAlgorithmDeterminationAtrialFibrillation, "afib"},
      {KVQAlgorithmDeterminationBradycardia, "undetermined"},
      {KVQAlgorithmDeterminationTachycardia, "undetermined"},
  };
  for (const auto& [text, key] : keys) {
    // Compares the characters, exactly and with case.
    if (*determination == text)
      return key;
  }
  return "unknown";
}

}  // namespace ritmova
