/*
 * Turns determinations into display text and folds a rule outcome plus an analysis status into the
 * one value the kit reports. The status is judged before the outcome, so an outcome counts only
 * when the analysis finished with OK. The text functions return string literals, which live for
 * the whole program and must not be freed, and their default branches give a text for values
 * without a case of their own.
 */
#include "pulsor-ai/api/AlgorithmResult.h"

namespace ritmova::zq {

// The two enums share names but not numbers: NORMAL is 3 here and 5 in AlgorithmDetermination,
// where 3 is TOO_LONG. Qualify the cases and never cast one enum to the other.
const char* labelForDetermination(AlgorithmResult::Determination determination) {
  switch (determination) {
    case AlgorithmResult::UNCLASSIFIED:
      return "Unclassified";
    case AlgorithmResult::NOISE:
      return "Noise";
    case AlgorithmResult::NORMAL:
      return "Normal";
    case AlgorithmResult::ATRIAL_FIBRILLATION:
      return "Atrial Fibrillation";
    case AlgorithmResult::BRADYCARDIA:
      return "Bradycardia";
    case AlgorithmResult::TACHYCARDIA:
      return "Tachycardia";
    default:
      return "Error";
  }
}

const char* labelForAlgorithmDetermination(AlgorithmDetermination determination) {
  switch (determination) {
    case UNREADABLE:
      return "Unreadable";
    case TOO_SHORT:
      return "Too Short";
    case TOO_LONG:
      return "Too Long";
    case UNCLASSIFIED:
      return "Unclassified";
    case NORMAL:
      return "Normal";
    case ATRIAL_FIBRILLATION:
      return "Atrial Fibrillation";
    case BRADYCARDIA:
      return "Bradycardia";
    case TACHYCARDIA:
      return "Tachycardia";
    default:
      return "No Analysis";
  }
}

// The rates quoted in these texts mirror the limits in PulsorAIImpl::determinationFromFeatures,
// where bradycardia ends at 49 and tachycardia starts at 101; change them together.
const char* descriptionForAlgorithmDetermination(AlgorithmDetermination determination) {
  switch (determination) {
    case UNREADABLE:
      return "There is too much interference in this recording. Please rerecord the ECG. Try to "
             "relax and hold still, rest your arms, or move to a quiet location away from "
             "electronics and machinery.";
    case TOO_SHORT:
      return "This ECG was too short for an algorithmic classification to be determined.";
    case TOO_LONG:
      return "This ECG was too long for an algorithmic classification to be determined.";
    case UNCLASSIFIED:
      return "This ECG does not fall into the algorithmic classifications of Normal, "
             "Bradycardia, Tachycardia, or Atrial Fibrillation.  This may be caused by other "
             "arrhythmias, unusually fast or slow heart rates, or poor quality recordings.";
    case NORMAL:
      return "No rhythm abnormalities were detected in your ECG.";
    case ATRIAL_FIBRILLATION:
      return "Your ECG shows signs of atrial fibrillation. This is not a diagnosis, only a "
             "possible finding.";
    case BRADYCARDIA:
      return "Your heart rate is less than 50 beats per minute, which is slower than normal for "
             "most people. This is not a diagnosis, only a possible finding.";
    case TACHYCARDIA:
      return "Your heart rate is faster than 100 beats per minute. This can be normal with "
             "stress or physical activity. This is not a diagnosis, only a possible finding.";
    default:
      return "No Analysis";
  }
}

AlgorithmDetermination algorithmDeterminationFromDeterminationAndStatusCode(
    AlgorithmResult::Determination determination,
    Status::Code code) {
  // Length failures have to be caught here, because the analysis writes ERROR as the outcome for
  // them and the second switch would turn that into NO_ANALYSIS.
  switch (code) {
    case Status::OK:
      break;
    case Status::TOO_SHORT:
      return TOO_SHORT;
    case Status::TOO_LONG:
      return TOO_LONG;
    // Input and internal errors end here whatever the outcome says.
    default:
      return NO_ANALYSIS;
  }
  switch (determination) {
    case AlgorithmResult::UNCLASSIFIED:
      return UNCLASSIFIED;
    // A noisy recording is reported as unreadable; the two enums name this case differently.
    case AlgorithmResult::NOISE:
      return UNREADABLE;
    case AlgorithmResult::NORMAL:
      return NORMAL;
    case AlgorithmResult::ATRIAL_FIBRILLATION:
      return ATRIAL_FIBRILLATION;
    case AlgorithmResult::BRADYCARDIA:
      return BRADYCARDIA;
    case AlgorithmResult::TACHYCARDIA:
      return TACHYCARDIA;
    // An OK status with outcome ERROR still gives NO_ANALYSIS.
    default:
      return NO_ANALYSIS;
  }
}

}  // namespace ritmova::zq
