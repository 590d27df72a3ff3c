#include "medication/RecordDataManager.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "data/Record.h"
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

// Whether a stored record holds a change the cloud has not seen.
bool isPending(const platform::db::Object& record) {
  const int64_t updated = record.value("updatedTimestamp").longLongValue();
  const int64_t synced = record.value("syncTimestamp").longLongValue();
  return synced == 0 || synced < updated;
}

// The stored event a transferred one is: the one with its start or, when the phone's zone changed
// since (a flight), the one the same device recorded at the same wall-clock time, which the new
// zone reads as another moment.
std::optional<platform::db::Object> storedEvent(platform::db::Database& database,
                                                const platform::db::Object& record) {
  using platform::db::field;
  if (auto same = database.objects("Record")
                      .filter(field("startDate") == record.value("startDate"))
                      .first())
    return same;
  return database.objects("Record")
      .filter(field("measurementLocalDate") == record.value("measurementLocalDate") &&
              field("deviceLocalName") == record.value("deviceLocalName"))
      .first();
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
  if (models.empty()) {
    TransferWriter::writeInBackground({}, std::nullopt, std::move(written));
    return false;
  }
  std::vector<platform::db::Object> records;
  records.reserve(models.size());
  for (const auto& model : models)
    records.push_back(Record::make(model, deviceInfo));
  TransferWriter::runInBackground(
      [records = std::move(records), readAllData](platform::db::Database& database) mutable {
        return database.writeSilently([&] {
          const platform::Value now(currentTimeMilliseconds());
          for (auto& record : records) {
            auto stored = storedEvent(database, record);
            if (!stored) {
              database.add(record, platform::db::UpdatePolicy::all);
              continue;
            }
            // An event met again keeps what is stored (its note, deletion and sync state). Met by a
            // transfer of everything the device holds, one already uploaded is not uploaded again;
            // a change still waiting (a note, say) stays pending.
            if (readAllData && !isPending(*stored)) {
              stored->set("updatedTimestamp", now);
              stored->set("syncTimestamp", now);
            }
          }
        });
      },
      std::move(written));
  return true;
}

std::vector<Record> RecordDataManager::unsyncedRecords(int64_t limit,
                                                       int64_t since,
                                                       const RecordDBRepository& repository) const {
  if (limit == 0)
    return {};
  return repository.fetchUnsyncedRecords(limit, since).value_or(std::vector<Record>{});
}

namespace {

// The events waiting for upload, at most `limit` (all when negative), with the cursor of the
// record category; empty (logged) when the database cannot be opened.
std::vector<Record> pendingRecords(const RecordDataManager& manager, int64_t limit) {
  auto provider = RealmProvider::open();
  if (!provider) {
    platform::Log::write(platform::LogLevel::Error, "RecordDataManager",
                         "events not read for upload: " + provider.error().description());
    return {};
  }
  const RecordDBRepository repository(*provider);
  return manager.unsyncedRecords(limit, lastSyncTimestamp(VitalDataCategory::record), repository);
}

}  // namespace

platform::Array RecordDataManager::recordsForUpload(int64_t limit) {
  platform::Array out;
  for (const Record& record : pendingRecords(*this, limit)) {
    PendingSync::handOut(recordSync().kind, platform::Value(record.startDate()),
                         record.updatedTimestamp());
    out.push_back(platform::Value(record.uploadDictionary()));
  }
  return out;
}

bool RecordDataManager::hasRecordsForUpload() {
  return !pendingRecords(*this, 1).empty();
}

void RecordDataManager::markRecordsSynced(const platform::Array& results) {
  PendingSync::markSynced(recordSync(), results);
}

bool RecordDataManager::saveDownloadedRecords(const platform::Array& downloaded) {
  bool failed = false;
  DownloadedRecords::save(
      downloaded,
      [](const platform::Dictionary& dictionary) {
        return platform::db::Object(Record::make(dictionary));
      },
      &failed);
  return !failed;
}

}  // namespace vantaline
