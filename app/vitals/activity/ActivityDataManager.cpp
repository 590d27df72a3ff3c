#include "vitals/activity/ActivityDataManager.h"

#include "data/Milliseconds.h"
#include "data/PendingSync.h"
#include "data/RepositoryPredicates.h"
#include "data/TransferWriter.h"
#include "ui/LastSyncTimestamp.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

namespace {

// The stored Activity record names no reading time yet, so the server's answers cannot be matched
// to stored records: nothing is marked until the record carries its time.
const SyncKind& kindSync() {
  static const SyncKind kind{"Activity", "", ""};
  return kind;
}

platform::db::Predicate pendingPredicate() {
  return unsyncedRecordsPredicate(lastSyncTimestamp(VitalDataCategory::activity));
}

}  // namespace

ActivityDataManager& ActivityDataManager::shared() {
  static ActivityDataManager* manager = new ActivityDataManager;
  return *manager;
}

bool ActivityDataManager::saveTransferredActivities(
    const std::vector<ActivityVitalDataModel>& models,
    const std::optional<platform::Dictionary>& /*deviceInfo*/) {
  std::vector<platform::db::Object> records;
  for (const auto& model : models) {
    Activity record;
    (void)model;
    record.setUpdatedTimestamp(currentTimeMilliseconds());
    record.setSyncTimestamp(0);
    records.push_back(record);
  }
  TransferWriter::writeInBackground(std::move(records));
  return !models.empty();
}

platform::Array ActivityDataManager::forUpload(int64_t limit) {
  return PendingSync::forUpload(kindSync(), pendingPredicate(), "updatedTimestamp", limit);
}

bool ActivityDataManager::hasUnsynced() {
  return PendingSync::hasPending(kindSync(), pendingPredicate());
}

void ActivityDataManager::markSynced(const platform::Array& results) {
  PendingSync::markSynced(kindSync(), results);
}

}  // namespace vantaline
