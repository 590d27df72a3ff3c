// EKGRecordStore: the stored ECG recordings as the save and sync paths read them.
#pragma once

#include <cstdint>
#include <optional>

#include "data/EKGRecord.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

// The device type of the ECG part of the combined blood-pressure and ECG monitor.
extern const char* const KVQDeviceTypeTessaroOne;

class EKGRecordStore {
 public:
  // The latest recording (by measurementLocalDate) that is not deleted and was measured no later
  // than the start of tomorrow, made with the combined monitor (tessaroOnly) or with any other
  // device; nothing when there is none.
  static std::optional<EKGRecord> recordsUpToToday(bool tessaroOnly,
                                                   platform::db::Database& database);

  // Recordings waiting for upload, latest first (all when limit < 0).
  static platform::Array recordsForUpload(int64_t limit);
  static bool hasUnsyncedRecords();
  // Marks the recordings named by the answers ("uuid") as synchronised, unless they changed
  // since they were handed out for upload.
  static void markSynced(const platform::Array& results);
};

}  // namespace vantaline
