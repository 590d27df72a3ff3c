/*
 * Holds the outcome of an analysis and turns its determination into what the screens show. An
 * evaluation is built directly or from an algorithm runner's result. Each text is then looked up
 * in ZQAlgorithmResultTheme from the stored determination, together with a fresh check for a
 * watch; the colour depends on the determination alone. Heart rate, errors and the inverted flag
 * play no part in these lookups, so changing the flag leaves the texts as they are.
 */
#include "interface/KVQEcgEvaluation.h"

#include <algorithm>
#include <cctype>

#include "analysis-interface/AlgorithmRunner.h"
#include "platform/ui/Screen.h"
#include "screens/ZQAlgorithmResultTheme.h"

namespace ritmova {

// Delegates with an empty error list, so errors() can be read without first checking whether there
// are any.
KVQEcgEvaluation::KVQEcgEvaluation(std::string paiVersion,
                                   std::string paiResult,
                                   double averageHeartRate,
                                   bool isInverted)
    : KVQEcgEvaluation(std::move(paiVersion),
                       std::move(paiResult),
                       averageHeartRate,
                       isInverted,
                       {}) {}

KVQEcgEvaluation::KVQEcgEvaluation(std::string paiVersion,
                                   std::string paiResult,
                                   double averageHeartRate,
                                   bool isInverted,
                                   std::vector<platform::Error> errors)
    : paiVersion_(std::move(paiVersion)),
      paiResult_(std::move(paiResult)),
      averageHeartRate_(averageHeartRate),
      isInverted_(isInverted),
      errors_(std::move(errors)) {}

std::shared_ptr<KVQEcgEvaluation> KVQEcgEvaluation::evaluationFromAlgorithmRunnerResult(
    const AlgorithmRunnerResult& result) {
  // A result without an error list and one with an empty list give the same evaluation: errors()
  // is empty for both.
  return std::make_shared<KVQEcgEvaluation>(
      result.version, result.algorithmDetermination, static_cast<double>(result.averageHeartRate),
      result.isInverted, result.errors.value_or(std::vector<platform::Error>{}));
}

std::string KVQEcgEvaluation::ecgAlgorithmDeterminationForAfibDetected(
    bool afib,
    bool nsr,
    bool noise,
    int64_t durationMilliseconds) {
  // The flags and the duration go on unchanged. The duration is in milliseconds, so a 30-second
  // recording is passed as 30000.
  return ZQEcgAlgorithmDetermination::ecgAlgorithmDeterminationForAfibDetected(
      afib, nsr, noise, durationMilliseconds);
}

bool KVQEcgEvaluation::isWatch() {
  std::string model = platform::ui::Screen::main().profile().model;
  // Lower-casing first lets one search match any spelling: "Watch6,1" becomes "watch6,1" and is
  // found. The character goes in as unsigned char because std::tolower is undefined for negative
  // values other than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(model.begin(), model.end(), model.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return model.find("watch") != std::string::npos;
}

std::string KVQEcgEvaluation::algorithmResultTitle() const {
  return ZQAlgorithmResultTheme::titleForAlgorithmDetermination(paiResult_, isWatch());
}

std::string KVQEcgEvaluation::algorithmResultDescriptiveTitle() const {
  return ZQAlgorithmResultTheme::descriptiveTitleForAlgorithmDetermination(paiResult_, isWatch());
}

platform::graphics::Color KVQEcgEvaluation::algorithmResultColor() const {
  return ZQAlgorithmResultTheme::colorForAlgorithmDetermination(paiResult_);
}

std::string KVQEcgEvaluation::analysisDescription() const {
  return ZQAlgorithmResultTheme::analysisDescriptionForAlgorithmDetermination(paiResult_,
                                                                              isWatch());
}

std::optional<std::string> KVQEcgEvaluation::disclaimer() const {
  // Unset when the determination has no disclaimer, so callers must check before showing it.
  return ZQAlgorithmResultTheme::disclaimerForAlgorithmDetermination(paiResult_, isWatch());
}

std::optional<std::string> KVQEcgEvaluation::additionaInformation() const {
  return ZQAlgorithmResultTheme::additionalInformationForAlgorithmDetermination(paiResult_,
                                                                                isWatch());
}

std::string KVQEcgEvaluation::algorithmResultDescription() const {
  return ZQAlgorithmResultTheme::descriptionForAlgorithmDetermination(paiResult_, isWatch());
}

}  // namespace ritmova
