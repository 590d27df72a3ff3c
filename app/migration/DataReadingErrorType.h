// DataReadingErrorType: the migration's failures while reading the older app's data, reported as
// errors of the domain "DataReadingErrorType" whose code is the case's position.
#pragma once

#include "platform/foundation/Error.h"

namespace vantaline {

enum class DataReadingErrorType {
  readingDeviceDataFailed,
  fetchVitalDataCountFailed,
  fetchVitalDataFailed,
};

inline constexpr const char* DataReadingErrorDomain = "DataReadingErrorType";

inline platform::Error makeError(DataReadingErrorType type) {
  return platform::Error(DataReadingErrorDomain, static_cast<int64_t>(type));
}

}  // namespace vantaline
