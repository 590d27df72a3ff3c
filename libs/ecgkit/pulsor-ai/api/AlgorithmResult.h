// What an analysis answers: the rule outcome (AlgorithmResult::Determination) with heart rate,
// inversion, AF and NSR flags and the version text of the implementation that wrote it; the
// determination the kit reports (AlgorithmDetermination), combined from the outcome and the
// analysis status, with labels and descriptions; and downsampleBy2, which takes every second
// sample of a 600 Hz signal (no filtering; a trailing odd sample is dropped).
#pragma once

#include <cstdint>

#include "pulsor-ai/utils/Status.h"
#include "recording/core/ECGSignalDynamicBase.h"

namespace ritmova::zq {

inline constexpr const char* kPulsorAIVersion = "1.2.4";

struct AlgorithmResult {
  enum Determination : int32_t {
    ERROR = 0,
    UNCLASSIFIED = 1,
    NOISE = 2,
    NORMAL = 3,
    ATRIAL_FIBRILLATION = 4,
    BRADYCARDIA = 5,
    TACHYCARDIA = 6,
  };

  Determination determination = ERROR;
  int32_t heart_rate = 0;
  bool inverted = false;
  const char* version = nullptr;
  bool afib = false;
  bool nsr = false;
};

enum AlgorithmDetermination : int32_t {
  NO_ANALYSIS = 0,
  UNREADABLE = 1,
  TOO_SHORT = 2,
  TOO_LONG = 3,
  UNCLASSIFIED = 4,
  NORMAL = 5,
  ATRIAL_FIBRILLATION = 6,
  BRADYCARDIA = 7,
  TACHYCARDIA = 8,
};

const char* labelForDetermination(AlgorithmResult::Determination determination);
const char* labelForAlgorithmDetermination(AlgorithmDetermination determination);
const char* descriptionForAlgorithmDetermination(AlgorithmDetermination determination);
AlgorithmDetermination algorithmDeterminationFromDeterminationAndStatusCode(
    AlgorithmResult::Determination determination,
    Status::Code code);

template <typename Unit>
ECGSignalDynamicBase<Unit, SampleRate::Hz300> downsampleBy2(
    const ECGSignalDynamicBase<Unit, SampleRate::Hz600>& signal) {
  ECGSignalDynamicBase<Unit, SampleRate::Hz300> out;
  out.reserve(signal.size() / 2);
  for (size_t j = 0; j < signal.size() / 2; ++j)
    out.push_back(signal[2 * j]);
  return out;
}

}  // namespace ritmova::zq
