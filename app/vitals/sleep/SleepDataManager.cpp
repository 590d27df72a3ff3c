#include "vitals/sleep/SleepDataManager.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Utilities.h"
#include "vitals/sleep/SleepDBRepository.h"
#include "vitals/sleep/SleepGetUnsyncedDataUse.h"

namespace vantaline {

namespace {

using platform::Value;

constexpr const char* kSleepKind = "Sleep";

const platform::Logger& managerLogger() {
  static const platform::Logger log("Vantaline/Sleep");
  return log;
}

// The stored night keeps a local change the cloud has not seen (DownloadedRecords' rule).
bool nightKeepsLocalChange(const Sleep& stored, const std::optional<int64_t>& cloudModified) {
  if (stored.syncTimestamp() >= stored.updatedTimestamp())
    return false;
  return !cloudModified || *cloudModified <= stored.updatedTimestamp();
}

}  // namespace

SleepDataManager& SleepDataManager::shared() {
  static SleepDataManager* manager = new SleepDataManager;
  return *manager;
}

bool SleepDataManager::saveTransferredSleep(const std::vector<SleepVitalDataModel>& models,
                                            const std::optional<platform::Dictionary>& deviceInfo,
                                            TransferWriter::Completion written) {
  return TransferWriter::writeModelsInBackground(
      models,
      [&deviceInfo](const SleepVitalDataModel& model) {
        return platform::db::Object(Sleep(model, deviceInfo));
      },
      std::nullopt,
      [written = std::move(written)](platform::Result<void> result) {
        if (!result)
          managerLogger().error("A transfer's nights were not stored: " +
                                result.error().localizedDescription());
        if (written)
          written(std::move(result));
      });
}

std::optional<std::vector<Sleep>> SleepDataManager::fetchUnsyncedSleepRecords(
    int64_t limit,
    int64_t since,
    const SleepDBRepository& repository) {
  return repository.fetchUnsyncedRecords(limit, since);
}

namespace {

// The nights waiting for upload behind the sleep cursor: all (limit < 0) or the first `limit`.
std::optional<std::vector<Sleep>> pendingNights(
    const std::shared_ptr<platform::db::Database>& database,
    int64_t limit) {
  const SleepGetUnsyncedDataUse use{
      std::make_shared<SleepDBRepository>(std::make_shared<RealmProvider>(database))};
  auto found = use.unsyncedData(lastSyncTimestamp(VitalDataCategory::sleep));
  if (!found)
    return std::nullopt;
  return limit < 0 ? found->toVector() : found->prefix(static_cast<size_t>(limit)).toVector();
}

}  // namespace

platform::Array SleepDataManager::unsyncedSleepRecordDictionaries(int64_t limit) {
  platform::Array out;
  auto database = Sleep::openDefaultDatabase("nights to upload");
  if (!database)
    return out;
  auto pending = pendingNights(database, limit);
  if (!pending)
    return out;
  out.reserve(pending->size());
  for (const auto& night : *pending) {
    PendingSync::handOut(kSleepKind, Value(night.startDate()), night.updatedTimestamp());
    out.push_back(Value(night.toCloudRecord()));
  }
  return out;
}

bool SleepDataManager::hasUnsyncedSleepRecords() {
  auto database = Sleep::openDefaultDatabase("nights to upload");
  if (!database)
    return false;
  auto pending = pendingNights(database, 1);
  return pending && !pending->empty();
}

void SleepDataManager::markSleepRecordsSynced(const platform::Array& results) {
  const auto named = PendingSync::takeHandedOutStarts(kSleepKind, results, "measurementDateFrom");
  if (named.empty())
    return;
  auto database = Sleep::openDefaultDatabase("mark uploaded nights");
  if (!database)
    return;
  const int64_t now = currentTimeMilliseconds();
  auto written = database->writeSilently([&] {
    for (const auto& [start, handed] : named) {
      auto stored = Sleep::fetch(start, *database);
      // Changed while its batch was in flight: it stays pending.
      if (!stored || stored->updatedTimestamp() != handed)
        continue;
      stored->setSyncTimestamp(now);
    }
  });
  if (!written)
    managerLogger().error("Uploaded nights were not marked: " +
                          written.error().localizedDescription());
}

SleepDownloadSave SleepDataManager::saveDownloadedSleepRecords(const platform::Array& downloaded,
                                                               bool /*markForUpload*/) {
  SleepDownloadSave save;
  if (downloaded.empty())
    return save;
  auto database = Sleep::openDefaultDatabase("downloaded nights");
  if (!database) {
    // Nothing was stored: the download's cursor must not move past these nights.
    save.expected = downloaded.size();
    return save;
  }
  std::vector<DownloadedRecord> records;
  size_t skipped = 0;
  for (const auto& item : downloaded) {
    const auto* dictionary = item.asDictionary();
    if (!dictionary || !Utilities::integerValue(*dictionary, "measurementDateFrom")) {
      ++skipped;
      continue;
    }
    Sleep night(*dictionary);
    DownloadedRecords::markTakenFromCloud(night);
    const auto modified = DownloadedRecords::cloudModified(*dictionary);
    if (auto stored = Sleep::fetch(night.startDate(), *database)) {
      if (nightKeepsLocalChange(*stored, modified))
        continue;  // DownloadedRecords::save keeps it as well
      // The health store already holds the stored night: it is not written there twice.
      night.setIsHealthAppSynced(stored->isHealthAppSynced());
      night.setAppleHealthSleepUpdatedTimestamp(stored->appleHealthSleepUpdatedTimestamp());
      night.setAppleHealthSleepSyncTimestamp(stored->appleHealthSleepSyncTimestamp());
    }
    records.push_back({std::move(night), modified});
  }
  if (skipped > 0)
    managerLogger().error(std::to_string(skipped) +
                          " downloaded nights without an integer start were not stored");
  save.expected = records.size();
  save.written = DownloadedRecords::save(std::move(records));
  if (!save.committed())
    managerLogger().error("Downloaded nights were not all stored: " + std::to_string(save.written) +
                          " of " + std::to_string(save.expected));
  return save;
}

std::vector<Sleep> SleepDataManager::fetchSleepRecords(platform::Date from,
                                                       platform::Date to,
                                                       bool ascending) {
  auto database = Sleep::openDefaultDatabase("nights of a period");
  if (!database)
    return {};
  return Sleep::fetch(milliseconds(from), milliseconds(to), ascending, *database)
      .value_or(std::vector<Sleep>());
}

}  // namespace vantaline
