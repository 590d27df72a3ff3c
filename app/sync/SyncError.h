// SyncError: the failed upload of one edited reading, as the screens that upload one reading
// record it: the answer's error code ("UNKNOWN_ERROR_CODE" when it has none), the reading's sync
// and change times and the kind's last-upload time. Its log text reads
// "errorCode": "<code>", "syncTimestamp": <n>, "updatedTimestamp": <n>, "lastTimestamp": <n>.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

struct SyncError {
  std::string errorCode;
  int64_t syncTimestamp = 0;
  int64_t updatedTimestamp = 0;
  int64_t lastSyncTime = 0;

  static SyncError fromResponse(const platform::Dictionary& response,
                                int64_t syncTimestamp,
                                int64_t updatedTimestamp,
                                int64_t lastSyncTime);
  std::string logText() const;
};

}  // namespace vantaline
