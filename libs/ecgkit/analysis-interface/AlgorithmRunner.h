// The analysis of a finished recording in the kit's vocabulary. AlgorithmRunner analyses a
// recording file with a fresh PAIClassifier and turns its answer into an AlgorithmRunnerResult
// whose determination is one of the kit's texts ("normal", "afib", ...);
// ZQEcgAlgorithmDetermination holds the mappings into those texts. KVQPaiProcessor runs the
// analysis of a record on the global queue, encodes its voice note, attaches the evaluation and
// hands the record and the user's error (codes 15, 16, 17 of "KVQErrorDomain", or none) to the
// caller on the main queue. KVQPulsorAI evaluates a buffer of samples on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace ritmova {

class KVQEcgEvaluation;
class KVQEcgRecord;
class PAIClassifierResult;

class AlgorithmRunnerResult {
 public:
  std::string algorithmDetermination;
  int64_t averageHeartRate = 0;  // 0 for a too-short recording
  bool isInverted = false;
  std::string version;
  std::optional<std::vector<platform::Error>> errors;  // the classifier's error, when it had one
  bool afibAlgorithmDetected = false;
  bool nsrAlgorithmDetected = false;
  bool noiseAlgorithmDetected = false;  // exactly when the determination is "unreadable"
};

class AlgorithmRunner {
 public:
  static std::shared_ptr<AlgorithmRunnerResult> algorithmResultForJkwFileAtPath(
      const std::string& path);
  static std::string legacyAlgSuiteVersion();
  static std::shared_ptr<AlgorithmRunnerResult> resultFromPulsorAIResult(
      const PAIClassifierResult& result,
      const std::optional<platform::Error>& error);
  static std::shared_ptr<KVQEcgEvaluation> evaluationFromPulsorAIResult(
      const PAIClassifierResult& result);
};

class ZQEcgAlgorithmDetermination {
 public:
  // A zq::AlgorithmDetermination value (0 to 8) as a kit text; above 8 "no_analysis".
  static std::string ecgAlgorithmDeterminationForAlgorithmDetermination(uint64_t determination);
  // An analysis-result code (0 to 8) as a kit text; any other value "no_analysis".
  static std::string ecgAlgorithmDeterminationForAnalysisResult(int64_t analysisResult);
  // Shorter than 30 s "too_short"; then afib and nsr "unclassified", afib "afib", nsr "normal",
  // noise "unreadable", else "unclassified".
  static std::string ecgAlgorithmDeterminationForAfibDetected(bool afib,
                                                              bool nsr,
                                                              bool noise,
                                                              int64_t durationMilliseconds);
  // One of the nine texts (compared exactly).
  static bool isEcgAlgorithmDeterminationSupportedByClient(const std::string& determination);
  // False only for "no_analysis", "unreadable", "too_short" and "too_long".
  static bool isEcgAlgorithmDeterminationUsableForFurtherProcessing(
      const std::string& determination);
};

class ZQEcgAlgorithmModifiers {
 public:
  // No modifier is supported: true only for an empty or absent list.
  static bool areEcgAlgorithmModifiersSupportedByClient(
      const std::optional<std::vector<std::string>>& modifiers);
};

class KVQPaiProcessor {
 public:
  using RecordCompletion =
      std::function<void(std::shared_ptr<KVQEcgRecord>, std::optional<platform::Error>)>;

  // Called on the main queue. The completion runs once, on the main queue, after the record got
  // its evaluation.
  static void evaluateEcgRecord(std::shared_ptr<KVQEcgRecord> record,
                                std::optional<std::string> wavAudioPath,
                                bool electricallyInterfered,
                                RecordCompletion completionHandler);
  // Analyses the original file on the global queue (the enhanced path is not used) and calls the
  // completion on the main queue.
  static void runAlgorithmAnalysisForOriginalJkwPath(
      const std::string& originalPath,
      const std::string& enhancedPath,
      std::function<void(std::shared_ptr<AlgorithmRunnerResult>)> completionHandler);
  // Attaches the evaluation and calls the completion with the user's error, if any.
  static void handleResultsForEcgRecord(std::shared_ptr<KVQEcgRecord> record,
                                        bool electricallyInterfered,
                                        const AlgorithmRunnerResult& result,
                                        const RecordCompletion& completionHandler);
};

class KVQPulsorAI : public std::enable_shared_from_this<KVQPulsorAI> {
 public:
  static std::shared_ptr<KVQPulsorAI> sharedInstance();
  // The shared instance; reports no error.
  static std::shared_ptr<KVQPulsorAI> initWithError(platform::Error* error);
  // The receiver itself.
  std::shared_ptr<const KVQPulsorAI> copy() const { return shared_from_this(); }

  // sampleRate is the kit's sample-rate value, frequency the mains frequency in Hz. A failed
  // analysis shows only as the evaluation's determination.
  std::shared_ptr<KVQEcgEvaluation> evaluateMVSamples(const double* samples,
                                                      uint64_t length,
                                                      uint64_t sampleRate,
                                                      int64_t frequency) const;
  std::shared_ptr<KVQEcgEvaluation> evaluateJKWSamples(const int16_t* samples,
                                                       uint64_t length,
                                                       uint64_t sampleRate,
                                                       int64_t frequency) const;
};

}  // namespace ritmova
