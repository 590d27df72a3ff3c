#include "medication/RecordDataManager.h"

#include "base/StartOfTomorrow.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/Record.h"
#include "data/RepositoryPredicates.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "ui/LastSyncTimestamp.h"

namespace vantaline {

namespace {

const SyncKind& recordSync() {
  static const SyncKind kind{"Record", "startDate", "measurementDateFrom"};
  return kind;
}

platform::db::Predicate pendingPredicate() {
  return unsyncedRecordsPredicate(lastSyncTimestamp(VitalDataCategory::record),
                                  startOfTomorrowMilliseconds());
}

}  // namespace

RecordDataManager& RecordDataManager::shared() {
  static RecordDataManager* manager = new RecordDataManager;
  return *manager;
}

bool RecordDataManager::saveTransferredRecords(
    const std::vector<RecordVitalDataModel>& models,
    const std::optional<platform::Dictionary>& deviceInfo,
    TransferWriter::Completion written) {
  return TransferWriter::writeModelsInBackground(
      models, [&](const RecordVitalDataModel& model) { return Record::make(model, deviceInfo); },
      std::string("startDate"), std::move(written));
}

platform::Array RecordDataManager::forUpload(int64_t limit) {
  return PendingSync::forUpload(recordSync(), pendingPredicate(), "startDate", limit);
}

bool RecordDataManager::hasUnsynced() {
  return PendingSync::hasPending(recordSync(), pendingPredicate());
}

void RecordDataManager::markSynced(const platform::Array& results) {
  PendingSync::markSynced(recordSync(), results);
}

void RecordDataManager::saveDownloadedRecords(const platform::Array& downloaded) {
  DownloadedRecords::save(downloaded, [](const platform::Dictionary& dictionary) {
    return platform::db::Object(Record::make(dictionary));
  });
}

}  // namespace vantaline
