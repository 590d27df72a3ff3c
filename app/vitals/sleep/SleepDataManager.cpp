#include "vitals/sleep/SleepDataManager.h"

#include "data/ListInt.h"
#include "data/Milliseconds.h"
#include "data/PendingSync.h"
#include "data/RepositoryPredicates.h"
#include "data/TransferWriter.h"
#include "ui/LastSyncTimestamp.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

namespace {

// The stored Sleep record names no reading time yet, so the server's answers cannot be matched to
// stored records: nothing is marked until the record carries its time.
const SyncKind& kindSync() {
  static const SyncKind kind{"Sleep", "", ""};
  return kind;
}

platform::db::Predicate pendingPredicate() {
  return unsyncedRecordsPredicate(lastSyncTimestamp(VitalDataCategory::sleep));
}

}  // namespace

SleepDataManager& SleepDataManager::shared() {
  static SleepDataManager* manager = new SleepDataManager;
  return *manager;
}

bool SleepDataManager::saveTransferredSleep(
    const std::vector<SleepVitalDataModel>& models,
    const std::optional<platform::Dictionary>& /*deviceInfo*/) {
  std::vector<platform::db::Object> records;
  for (const auto& model : models) {
    Sleep record;
    std::vector<platform::db::Object> motion;
    if (auto rows = model.bodyMotionDetailList())
      for (const auto& row : *rows)
        motion.push_back(ListInt::make(row));
    record.setBodyMotionLevel(motion);
    record.setUpdatedTimestamp(currentTimeMilliseconds());
    record.setSyncTimestamp(0);
    records.push_back(record);
  }
  TransferWriter::writeInBackground(std::move(records));
  return !models.empty();
}

platform::Array SleepDataManager::forUpload(int64_t limit) {
  return PendingSync::forUpload(kindSync(), pendingPredicate(), "updatedTimestamp", limit);
}

bool SleepDataManager::hasUnsynced() {
  return PendingSync::hasPending(kindSync(), pendingPredicate());
}

void SleepDataManager::markSynced(const platform::Array& results) {
  PendingSync::markSynced(kindSync(), results);
}

}  // namespace vantaline
