// DataReadingErrorType: the migration's failures while reading the older app's data and while
// storing its readings in this app, reported as errors of the domain "DataReadingErrorType" whose
// code is the case's position.
#pragma once

#include "platform/foundation/Error.h"

namespace vantaline {

enum class DataReadingErrorType {
  readingDeviceDataFailed,
  fetchVitalDataCountFailed,
  fetchVitalDataFailed,
  // A page's readings were not stored (the database did not open or the write failed): they are
  // still only in the older app's store.
  saveVitalDataFailed,
};

inline constexpr const char* DataReadingErrorDomain = "DataReadingErrorType";

inline platform::Error makeError(DataReadingErrorType type) {
  return platform::Error(DataReadingErrorDomain, static_cast<int64_t>(type));
}

inline bool isError(const platform::Error& error, DataReadingErrorType type) {
  return error.domain() == DataReadingErrorDomain && error.code() == static_cast<int64_t>(type);
}

}  // namespace vantaline
