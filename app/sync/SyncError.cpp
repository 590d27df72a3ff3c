#include "sync/SyncError.h"

namespace vantaline {

SyncError SyncError::fromResponse(const platform::Dictionary& response,
                                  int64_t syncTimestamp,
                                  int64_t updatedTimestamp,
                                  int64_t lastSyncTime) {
  const platform::Value code = response.get("errorCode");
  return SyncError{code.isString() ? *code.asString() : std::string("UNKNOWN_ERROR_CODE"),
                   syncTimestamp, updatedTimestamp, lastSyncTime};
}

std::string SyncError::logText() const {
  return "\"errorCode\": \"" + errorCode +
         "\", \"syncTimestamp\": " + std::to_string(syncTimestamp) +
         ", \"updatedTimestamp\": " + std::to_string(updatedTimestamp) +
         ", \"lastTimestamp\": " + std::to_string(lastSyncTime);
}

}  // namespace vantaline
