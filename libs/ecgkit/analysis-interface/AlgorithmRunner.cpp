/*
 * Turns classifier answers into the kit's determination texts and evaluations, by two routes. A
 * record goes by its file: the classifier runs on the global queue, the result hops to the main
 * queue, a voice note is encoded if there is one, and only then does the record get its evaluation
 * and the caller its answer. Raw samples are wrapped in a signal, resampled, classified and
 * returned as an evaluation on the calling thread. Both routes meet in resultFromPulsorAIResult,
 * so the text table and the heart-rate rule apply to both.
 */
#include "analysis-interface/AlgorithmRunner.h"

#include "analysis-interface/PAIClassifier.h"
#include "interface/KVQEcgRecord.h"
#include "interface/KVQError.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "interface/KVQUtils.h"
#include "platform/dispatch/DispatchQueue.h"
#include "recording/ECGSignal.h"
#include "recording/KVQAudioTranscriptionManager.h"
#include "screens/ZQAlgorithmResultTheme.h"

namespace ritmova {

std::shared_ptr<AlgorithmRunnerResult> AlgorithmRunner::algorithmResultForJkwFileAtPath(
    const std::string& path) {
  // A classifier serves one thread at a time, so each call builds its own and concurrent analyses
  // share none.
  const PAIClassifier classifier;
  platform::Error error;
  const auto answer = classifier.determinationFromFile(path, &error);
  std::optional<platform::Error> reported;
  // The classifier writes the error only on failure, and then with a non-empty domain, so an empty
  // domain is read as success.
  if (!error.domain().empty())
    reported = error;
  return resultFromPulsorAIResult(*answer, reported);
}

std::string AlgorithmRunner::legacyAlgSuiteVersion() {
  return "1.4.222738563 d46b883";
}

std::shared_ptr<AlgorithmRunnerResult> AlgorithmRunner::resultFromPulsorAIResult(
    const PAIClassifierResult& result,
    const std::optional<platform::Error>& error) {
  auto out = std::make_shared<AlgorithmRunnerResult>();
  out->algorithmDetermination =
      ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAlgorithmDetermination(
          result.algorithmDetermination());
  // Derived from the mapped text rather than from a flag of the classifier: reported value 1 is
  // what sets it.
  out->noiseAlgorithmDetected = out->algorithmDetermination == KVQAlgorithmDeterminationUnreadable;
  out->afibAlgorithmDetected = result.afib();
  out->nsrAlgorithmDetected = result.nsr();
  out->version = result.version();
  out->isInverted = result.inverted();
  // Value 2 is the too-short entry of kKitDeterminationsByReported. A heart rate of 72 reported
  // with it is stored as 0; with any other determination it stays 72.
  out->averageHeartRate = result.algorithmDetermination() == 2 ? 0 : result.heartRate();
  // On success the list stays absent rather than present and empty.
  if (error)
    out->errors = std::vector<platform::Error>{*error};
  return out;
}

std::shared_ptr<KVQEcgEvaluation> AlgorithmRunner::evaluationFromPulsorAIResult(
    const PAIClassifierResult& result) {
  return KVQEcgEvaluation::evaluationFromAlgorithmRunnerResult(
      *resultFromPulsorAIResult(result, std::nullopt));
}

namespace {

// Indexed directly by the reported value, so the order matters: 1 is unreadable, 5 normal, 6
// atrial fibrillation. isEcgAlgorithmDeterminationSupportedByClient scans this table too, so a
// text missing here counts as unsupported.
constexpr const char* kKitDeterminationsByReported[] = {
    KVQAlgorithmDeterminationNoAnalysis,         KVQAlgorithmDeterminationUnreadable,
    KVQAlgorithmDeterminationTooShort,           KVQAlgorithmDeterminationTooLong,
    KVQAlgorithmDeterminationUnclassified,       KVQAlgorithmDeterminationNormal,
    KVQAlgorithmDeterminationAtrialFibrillation, KVQAlgorithmDeterminationBradycardia,
    KVQAlgorithmDeterminationTachycardia};

// The same nine texts in another order, because analysis-result codes number them differently: 1
// is unclassified here but unreadable above, and 8 is unreadable here but tachycardia above. Using
// the wrong table would give a plausible but false text.
constexpr const char* kKitDeterminationsByAnalysisResult[] = {
    KVQAlgorithmDeterminationNoAnalysis,  KVQAlgorithmDeterminationUnclassified,
    KVQAlgorithmDeterminationTooShort,    KVQAlgorithmDeterminationTooLong,
    KVQAlgorithmDeterminationNormal,      KVQAlgorithmDeterminationAtrialFibrillation,
    KVQAlgorithmDeterminationBradycardia, KVQAlgorithmDeterminationTachycardia,
    KVQAlgorithmDeterminationUnreadable};

}  // namespace

std::string ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAlgorithmDetermination(
    uint64_t determination) {
  // The bound is the last index of the nine-entry table and must change together with it.
  return determination <= 8 ? kKitDeterminationsByReported[determination]
                            : KVQAlgorithmDeterminationNoAnalysis;
}

std::string ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAnalysisResult(
    int64_t analysisResult) {
  // The unsigned cast lets one comparison cover both ends: -1 becomes the largest 64-bit value,
  // fails the bound and maps to the no-analysis text.
  const auto code = static_cast<uint64_t>(analysisResult);
  return code <= 8 ? kKitDeterminationsByAnalysisResult[code] : KVQAlgorithmDeterminationNoAnalysis;
}

std::string ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAfibDetected(
    bool afib,
    bool nsr,
    bool noise,
    int64_t durationMilliseconds) {
  // Duration outranks every flag: 29999 ms with afib set is too short, while 30000 ms goes on to
  // the flags.
  if (durationMilliseconds < 30000)
    return KVQAlgorithmDeterminationTooShort;
  // Contradictory rhythm findings cancel out. This test must precede the single-flag ones, or afib
  // would win whenever both are set.
  if (afib && nsr)
    return KVQAlgorithmDeterminationUnclassified;
  if (afib)
    return KVQAlgorithmDeterminationAtrialFibrillation;
  if (nsr)
    return KVQAlgorithmDeterminationNormal;
  // Noise counts only when neither rhythm was found: afib with noise stays atrial fibrillation.
  if (noise)
    return KVQAlgorithmDeterminationUnreadable;
  return KVQAlgorithmDeterminationUnclassified;
}

bool ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationSupportedByClient(
    const std::string& determination) {
  for (const char* known : kKitDeterminationsByReported) {
    // The std::string operand makes this compare characters, not pointers.
    if (determination == known)
      return true;
  }
  return false;
}

bool ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationUsableForFurtherProcessing(
    const std::string& determination) {
  return determination != KVQAlgorithmDeterminationNoAnalysis &&
         determination != KVQAlgorithmDeterminationUnreadable &&
         determination != KVQAlgorithmDeterminationTooShort &&
         determination != KVQAlgorithmDeterminationTooLong;
}

bool ZQEcgAlgorithmModifiers::areEcgAlgorithmModifiersSupportedByClient(
    const std::optional<std::vector<std::string>>& modifiers) {
  return !modifiers || modifiers->empty();
}

void KVQPaiProcessor::evaluateEcgRecord(std::shared_ptr<KVQEcgRecord> record,
                                        std::optional<std::string> wavAudioPath,
                                        bool electricallyInterfered,
                                        RecordCompletion completionHandler) {
  const std::string original = record->originalPath();
  const std::string enhanced = record->enhancedPath();
  // The lambda runs after this method has returned, so it holds the record by shared pointer and
  // the remaining arguments by value.
  runAlgorithmAnalysisForOriginalJkwPath(
      original, enhanced,
      [record, wavAudioPath, electricallyInterfered,
       completionHandler](std::shared_ptr<AlgorithmRunnerResult> result) {
        // The analysis already delivers its result on the main queue, so without a voice note no
        // further hop is needed.
        if (!wavAudioPath) {
          handleResultsForEcgRecord(record, electricallyInterfered, *result, completionHandler);
          return;
        }
        auto manager = KVQAudioTranscriptionManager::sharedManager();
        const std::string uuid = record->uuid();
        // The encoder's success flag is ignored, so a failed voice note does not withhold the
        // evaluation. The shared result pointer keeps the analysis alive across the encoder
        // callback and the hop after it.
        manager->encodeWavFilePath(
            *wavAudioPath, manager->m4aFilePathForUuid(uuid), uuid,
            [record, electricallyInterfered, completionHandler, result](bool) {
              // The encoder may report from its own queue; the rest runs on the main queue.
              platform::DispatchQueue::main()->async(
                  [record, electricallyInterfered, completionHandler, result] {
                    handleResultsForEcgRecord(record, electricallyInterfered, *result,
                                              completionHandler);
                  });
            });
      });
}

void KVQPaiProcessor::runAlgorithmAnalysisForOriginalJkwPath(
    const std::string& originalPath,
    const std::string& enhancedPath,
    std::function<void(std::shared_ptr<AlgorithmRunnerResult>)> completionHandler) {
  (void)enhancedPath;
  // The path is captured by copy, since the caller's string behind the reference may be gone when
  // the block runs.
  platform::DispatchQueue::global()->async([originalPath, completionHandler] {
    auto result = AlgorithmRunner::algorithmResultForJkwFileAtPath(originalPath);
    platform::DispatchQueue::main()->async([result, completionHandler] {
      if (completionHandler)
        completionHandler(result);
    });
  });
}

void KVQPaiProcessor::handleResultsForEcgRecord(std::shared_ptr<KVQEcgRecord> record,
                                                bool electricallyInterfered,
                                                const AlgorithmRunnerResult& result,
                                                const RecordCompletion& completionHandler) {
  // Set before the completion is called, so the callback can already read the evaluation.
  // Unreadable and too-short recordings get one as well.
  record->kvq_setEcgEvaluation(std::make_shared<KVQEcgEvaluation>(
      result.version, result.algorithmDetermination, static_cast<double>(result.averageHeartRate),
      result.isInverted));

  const std::string& d = result.algorithmDetermination;
  const bool unreadable = d == KVQAlgorithmDeterminationUnreadable;
  const bool tooShort = d == KVQAlgorithmDeterminationTooShort;
  const KVQManager& manager = KVQManager::sharedInstance();
  std::optional<platform::Error> error;
  // Interference changes the explanation, not the verdict: an unreadable recording gives code 17
  // instead of 16, and a too-short one 17 instead of 15. A normal determination gives no error
  // even when interference was seen.
  if (electricallyInterfered) {
    if (unreadable || tooShort) {
      error = KVQError::errorWithCode(17, KVQLocalizedString::electricalInterferenceDetected(),
                                      KVQLocalizedString::moveAwayFromChargers(),
                                      manager.helpLink(&KVQWebLinks::electricalInterference));
    }
  } else if (unreadable) {
    error = KVQError::errorWithCode(
        16, ZQAlgorithmResultTheme::descriptiveTitleForAlgorithmDetermination(d, false),
        KVQLocalizedString::recordingTooNoisyMessage(), manager.helpLink(&KVQWebLinks::unreadable));
  } else if (tooShort) {
    error = KVQError::errorWithCode(
        15, ZQAlgorithmResultTheme::descriptiveTitleForAlgorithmDetermination(d, false),
        KVQLocalizedString::recordingTooShortMessage(), manager.helpLink(&KVQWebLinks::tooShort));
  }
  if (completionHandler)
    completionHandler(record, error);
}

std::shared_ptr<KVQPulsorAI> KVQPulsorAI::sharedInstance() {
  // Local statics are initialised once even with concurrent first calls. Ownership by a shared_ptr
  // is what lets copy() use shared_from_this().
  static const std::shared_ptr<KVQPulsorAI> instance = std::make_shared<KVQPulsorAI>();
  return instance;
}

std::shared_ptr<KVQPulsorAI> KVQPulsorAI::initWithError(platform::Error* error) {
  (void)error;
  return sharedInstance();
}

namespace {

std::shared_ptr<KVQEcgEvaluation> kvqEvaluateSignal(const ECGSignal& signal, int64_t frequency) {
  // Rate value 2 is 300 Hz, which the classifier analyses as it is; it refuses rates other than
  // 300 and 600 Hz, so signals at those depend on this step.
  const auto resampled = signal.resampleTo(2);
  const PAIClassifier classifier;
  const auto answer = classifier.determinationFromSignal(
      *resampled, KVQUtils::ostrelMainsFrequencyFrom(frequency), nullptr);
  return AlgorithmRunner::evaluationFromPulsorAIResult(*answer);
}

}  // namespace

std::shared_ptr<KVQEcgEvaluation> KVQPulsorAI::evaluateMVSamples(const double* samples,
                                                                 uint64_t length,
                                                                 uint64_t sampleRate,
                                                                 int64_t frequency) const {
  // Differs from evaluateJKWSamples only in the sample unit; once the signal is built, both share
  // kvqEvaluateSignal.
  const auto signal = ECGSignal::createWithMillivoltSamples(
      samples, length, KVQUtils::ostrelSampleRateFrom(sampleRate));
  return kvqEvaluateSignal(*signal, frequency);
}

std::shared_ptr<KVQEcgEvaluation> KVQPulsorAI::evaluateJKWSamples(const int16_t* samples,
                                                                  uint64_t length,
                                                                  uint64_t sampleRate,
                                                                  int64_t frequency) const {
  const auto signal =
      ECGSignal::createWithJKWSamples(samples, length, KVQUtils::ostrelSampleRateFrom(sampleRate));
  return kvqEvaluateSignal(*signal, frequency);
}

}  // namespace ritmova
