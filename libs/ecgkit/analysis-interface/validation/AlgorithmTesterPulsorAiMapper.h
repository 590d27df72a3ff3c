// AlgorithmTesterPulsorAiMapper: the evaluation of a recording flattened into the dictionary an
// external algorithm-test harness reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace ritmova {

class AlgorithmRunnerResult;

class AlgorithmTesterPulsorAiMapper {
 public:
  // "key", "determination", "afibResult", "nsrResult", "nsrProbability" (1), "noiseResult",
  // "noiseProbability" (1) and "samples".
  static platform::Dictionary jsonForFilename(const std::string& filename,
                                              int64_t samples,
                                              const AlgorithmRunnerResult& result);
  // "positive" or "negative".
  static std::string algorithmResultForDetection(bool detected);
  // The harness's key of a determination text; "unknown" for any other text or none.
  static std::string algorithmTesterKeyForDetermination(
      const std::optional<std::string>& determination);
};

}  // namespace ritmova
