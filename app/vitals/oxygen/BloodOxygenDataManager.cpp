#include "vitals/oxygen/BloodOxygenDataManager.h"

#include "data/Milliseconds.h"
#include "data/PendingSync.h"
#include "data/RepositoryPredicates.h"
#include "data/TransferWriter.h"
#include "ui/LastSyncTimestamp.h"
#include "vitals/oxygen/BloodOxygen.h"

namespace vantaline {

namespace {

// The stored BloodOxygen record names no reading time yet, so the server's answers cannot be
// matched to stored records: nothing is marked until the record carries its time.
const SyncKind& kindSync() {
  static const SyncKind kind{"BloodOxygen", "", ""};
  return kind;
}

platform::db::Predicate pendingPredicate() {
  return unsyncedRecordsPredicate(lastSyncTimestamp(VitalDataCategory::bloodOxygen));
}

}  // namespace

BloodOxygenDataManager& BloodOxygenDataManager::shared() {
  static BloodOxygenDataManager* manager = new BloodOxygenDataManager;
  return *manager;
}

bool BloodOxygenDataManager::saveTransferredReadings(
    const std::vector<OxygenVitalDataModel>& models,
    const std::optional<platform::Dictionary>& /*deviceInfo*/) {
  std::vector<platform::db::Object> records;
  for (const auto& model : models) {
    BloodOxygen record;
    (void)model;
    record.setUpdatedTimestamp(currentTimeMilliseconds());
    record.setSyncTimestamp(0);
    records.push_back(record);
  }
  TransferWriter::writeInBackground(std::move(records));
  return !models.empty();
}

platform::Array BloodOxygenDataManager::forUpload(int64_t limit) {
  return PendingSync::forUpload(kindSync(), pendingPredicate(), "updatedTimestamp", limit);
}

bool BloodOxygenDataManager::hasUnsynced() {
  return PendingSync::hasPending(kindSync(), pendingPredicate());
}

void BloodOxygenDataManager::markSynced(const platform::Array& results) {
  PendingSync::markSynced(kindSync(), results);
}

}  // namespace vantaline
