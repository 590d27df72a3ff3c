#include "vitals/oxygen/BloodOxygenDataManager.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Utilities.h"
#include "vitals/oxygen/BloodOxygenDBRepository.h"

namespace vantaline {

namespace {

using platform::Value;
using platform::db::Database;

constexpr const char* kKind = "BloodOxygen";

const platform::Logger& logger() {
  static const platform::Logger log("Vantaline/BloodOxygen");
  return log;
}

void stampUploaded(BloodOxygen& reading) {
  const int64_t now = currentTimeMilliseconds();
  reading.setUpdatedTimestamp(now);
  reading.setSyncTimestamp(now);
}

DownloadedRecord downloaded(const platform::Dictionary& dictionary, bool markSynced) {
  BloodOxygen reading(dictionary);
  if (!markSynced)
    reading.setSyncTimestamp(0);
  return {reading, DownloadedRecords::cloudModified(dictionary)};
}

}  // namespace

BloodOxygenDataManager& BloodOxygenDataManager::shared() {
  static BloodOxygenDataManager* manager = new BloodOxygenDataManager;
  return *manager;
}

std::any BloodOxygenDataManager::latestReading() {
  auto database = BloodOxygen::openDefaultDatabase("latest reading");
  if (!database)
    return {};
  auto latest = BloodOxygen::latestReading(*database);
  return latest ? std::any(*latest) : std::any();
}

bool BloodOxygenDataManager::saveDownloadedReadings(
    const std::vector<OxygenVitalDataModel>& models,
    const platform::Array& dictionaries,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool markSynced,
    TransferWriter::Completion written) {
  if (!dictionaries.empty()) {
    std::vector<DownloadedRecord> records;
    for (const auto& item : dictionaries)
      if (const auto* dictionary = item.asDictionary())
        records.push_back(downloaded(*dictionary, markSynced));
    bool failed = false;
    DownloadedRecords::save(std::move(records), &failed);
    if (written)
      written(failed ? platform::Result<void>(platform::fail(DownloadedRecords::notStoredError()))
                     : platform::Result<void>());
    return false;
  }
  std::vector<platform::db::Object> records;
  records.reserve(models.size());
  for (const auto& model : models) {
    BloodOxygen reading(model, deviceInfo);
    // A reading without a readable time is kept for upload but shown nowhere.
    if (reading.startDate() == 0)
      reading.setIsDeleted(true);
    if (markSynced)
      stampUploaded(reading);
    records.push_back(std::move(reading));
  }
  // An empty list writes nothing and answers on the writer's queue all the same.
  TransferWriter::writeInBackground(std::move(records), std::string("startDate"),
                                    [written = std::move(written)](platform::Result<void> result) {
                                      if (!result)
                                        logger().error("A transfer's readings were not stored: " +
                                                       result.error().localizedDescription());
                                      if (written)
                                        written(std::move(result));
                                    });
  return !models.empty();
}

void BloodOxygenDataManager::saveReading(const platform::Dictionary& dictionary, bool markSynced) {
  DownloadedRecords::save({downloaded(dictionary, markSynced)});
}

std::optional<std::vector<BloodOxygen>> BloodOxygenDataManager::fetchUnsyncedReadings(
    int64_t limit,
    int64_t since,
    const BloodOxygenDBRepository& repository) {
  return repository.fetchUnsyncedRecords(limit, since);
}

platform::Array BloodOxygenDataManager::readingsForUpload(int64_t limit) {
  platform::Array out;
  auto database = BloodOxygen::openDefaultDatabase("readings to upload");
  if (!database)
    return out;
  BloodOxygenDBRepository repository(std::make_shared<RealmProvider>(database));
  auto pending =
      fetchUnsyncedReadings(limit, lastSyncTimestamp(VitalDataCategory::bloodOxygen), repository);
  if (!pending)
    return out;
  out.reserve(pending->size());
  for (const auto& reading : *pending) {
    PendingSync::handOut(kKind, Value(reading.startDate()), reading.updatedTimestamp());
    out.push_back(Value(reading.uploadDictionary()));
  }
  return out;
}

bool BloodOxygenDataManager::hasUnsyncedReadings() {
  auto database = BloodOxygen::openDefaultDatabase("readings to upload");
  if (!database)
    return false;
  BloodOxygenDBRepository repository(std::make_shared<RealmProvider>(database));
  auto pending =
      fetchUnsyncedReadings(1, lastSyncTimestamp(VitalDataCategory::bloodOxygen), repository);
  return pending && !pending->empty();
}

void BloodOxygenDataManager::markSynced(const platform::Array& results) {
  const auto named = PendingSync::takeHandedOutStarts(kKind, results);
  if (named.empty())
    return;
  auto database = BloodOxygen::openDefaultDatabase("mark uploaded readings");
  if (!database)
    return;
  const int64_t now = currentTimeMilliseconds();
  auto written = database->writeSilently([&] {
    for (const auto& [start, handed] : named) {
      auto stored = BloodOxygen::readingWithStartDate(start, *database);
      // Changed while its batch was in flight: it stays pending.
      if (!stored || stored->updatedTimestamp() != handed)
        continue;
      stored->setSyncTimestamp(now);
    }
  });
  if (!written)
    logger().error("Uploaded readings were not marked: " + written.error().localizedDescription());
}

void BloodOxygenDataManager::saveMigratedReadings(const std::vector<BloodOxygen>& readings,
                                                  TransferWriter::Completion written) {
  // Told apart by its moment, not its local time (the hour repeated when daylight saving ends
  // gives two readings one local time).
  TransferWriter::writeCopiesInBackground(readings, std::string("startDate"), std::move(written));
}

std::vector<BloodOxygen> BloodOxygenDataManager::readings(platform::Date from,
                                                          platform::Date to,
                                                          bool ascending) {
  auto database = BloodOxygen::openDefaultDatabase("readings of a period");
  if (!database)
    return {};
  return BloodOxygen::readings(milliseconds(from), milliseconds(to), ascending, *database)
      .value_or(std::vector<BloodOxygen>());
}

}  // namespace vantaline
