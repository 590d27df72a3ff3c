#include "medication/RecordDataManager.h"

#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/Record.h"
#include "data/RepositoryPredicates.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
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

// Whether a stored record holds a change the cloud has not seen.
bool isPending(const platform::db::Object& record) {
  const int64_t updated = record.value("updatedTimestamp").longLongValue();
  const int64_t synced = record.value("syncTimestamp").longLongValue();
  return synced == 0 || synced < updated;
}

}  // namespace

RecordDataManager& RecordDataManager::shared() {
  static RecordDataManager* manager = new RecordDataManager;
  return *manager;
}

bool RecordDataManager::saveTransferredRecords(
    const std::vector<RecordVitalDataModel>& models,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool readAllData,
    TransferWriter::Completion written) {
  if (!readAllData)
    return TransferWriter::writeModelsInBackground(
        models, [&](const RecordVitalDataModel& model) { return Record::make(model, deviceInfo); },
        std::string("startDate"), std::move(written));
  if (models.empty()) {
    TransferWriter::writeInBackground({}, std::nullopt, std::move(written));
    return false;
  }
  std::vector<platform::db::Object> records;
  records.reserve(models.size());
  for (const auto& model : models)
    records.push_back(Record::make(model, deviceInfo));
  TransferWriter::runInBackground(
      [records = std::move(records)](platform::db::Database& database) mutable {
        return database.writeSilently([&] {
          const platform::Value now(currentTimeMilliseconds());
          for (auto& record : records) {
            // A re-read event is the one stored with the start this record would be stored with.
            auto stored =
                database.objects("Record")
                    .filter(platform::db::FieldRef("startDate") == record.value("startDate"))
                    .first();
            if (!stored) {
              database.add(record, platform::db::UpdatePolicy::all);
              continue;
            }
            // Already uploaded: not again. A change still waiting (a note, say) stays pending.
            if (!isPending(*stored)) {
              stored->set("updatedTimestamp", now);
              stored->set("syncTimestamp", now);
            }
          }
        });
      },
      std::move(written));
  return true;
}

platform::Array RecordDataManager::recordsForUpload(int64_t limit) {
  platform::Array out;
  if (limit == 0)
    return out;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "RecordDataManager",
                         "events not read for upload: " + database.error().description());
    return out;
  }
  auto pending = (*database)->objects<Record>().filter(pendingPredicate());
  if (limit > 0)
    pending = pending.prefix(static_cast<size_t>(limit));
  for (const Record& record : pending.toVector()) {
    PendingSync::handOut(recordSync().kind, platform::Value(record.startDate()),
                         record.updatedTimestamp());
    out.push_back(platform::Value(record.uploadDictionary()));
  }
  return out;
}

bool RecordDataManager::hasRecordsForUpload() {
  return PendingSync::hasPending(recordSync(), pendingPredicate());
}

void RecordDataManager::markRecordsSynced(const platform::Array& results) {
  PendingSync::markSynced(recordSync(), results);
}

void RecordDataManager::saveDownloadedRecords(const platform::Array& downloaded) {
  DownloadedRecords::save(downloaded, [](const platform::Dictionary& dictionary) {
    return platform::db::Object(Record::make(dictionary));
  });
}

}  // namespace vantaline
