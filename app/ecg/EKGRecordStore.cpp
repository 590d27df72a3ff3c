#include "ecg/EKGRecordStore.h"

#include "base/StartOfTomorrow.h"
#include "data/PendingSync.h"
#include "data/RepositoryPredicates.h"
#include "ecg/EKGDevice.h"
#include "platform/db/Database.h"
#include "ui/LastSyncTimestamp.h"

namespace vantaline {

const char* const KVQDeviceTypeTessaroOne = "TessaroOne";

namespace {

const SyncKind& ekgSync() {
  static const SyncKind kind{"EKGRecord", "uuid", "uuid"};
  return kind;
}

platform::db::Predicate pendingPredicate() {
  return unsyncedRecordsPredicate(lastSyncTimestamp(VitalDataCategory::ekg),
                                  startOfTomorrowMilliseconds());
}

}  // namespace

std::optional<EKGRecord> EKGRecordStore::recordsUpToToday(bool tessaroOnly,
                                                          platform::db::Database& database) {
  using platform::db::FieldRef;
  auto candidates = database.objects<EKGRecord>()
                        .filter(FieldRef("isDeleted") == platform::Value(false) &&
                                FieldRef("measurementLocalDate") <=
                                    platform::Value(startOfTomorrowMilliseconds()))
                        .sorted("measurementLocalDate", false);
  // The device type lives inside the recording's embedded device, so it is compared here.
  for (auto record : candidates) {
    auto device = record.device();
    const bool tessaro = device && EKGDevice(*device).deviceType() == KVQDeviceTypeTessaroOne;
    if (tessaro == tessaroOnly)
      return record;
  }
  return std::nullopt;
}

platform::Array EKGRecordStore::recordsForUpload(int64_t limit) {
  return PendingSync::forUpload(ekgSync(), pendingPredicate(), "measurementLocalDate", limit);
}

bool EKGRecordStore::hasUnsyncedRecords() {
  return PendingSync::hasPending(ekgSync(), pendingPredicate());
}

void EKGRecordStore::markSynced(const platform::Array& results) {
  PendingSync::markSynced(ekgSync(), results);
}

}  // namespace vantaline
