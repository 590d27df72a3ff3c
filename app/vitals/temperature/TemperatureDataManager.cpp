#include "vitals/temperature/TemperatureDataManager.h"

#include "data/Milliseconds.h"
#include "data/PendingSync.h"
#include "data/RepositoryPredicates.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "ui/LastSyncTimestamp.h"
#include "vitals/sleep/StartOfTomorrow.h"
#include "vitals/temperature/Temperature.h"

namespace vantaline {

namespace {

const SyncKind& temperatureSync() {
  static const SyncKind kind{"Temperature", "startDate", "measurementDate"};
  return kind;
}

}  // namespace

TemperatureDataManager& TemperatureDataManager::shared() {
  static TemperatureDataManager* manager = new TemperatureDataManager;
  return *manager;
}

bool TemperatureDataManager::saveDownloadedReadings(
    const std::vector<TemperatureVitalDataModel>& transferred,
    const platform::Array& /*downloaded*/,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool historic) {
  if (!deviceInfo)
    return false;
  std::vector<platform::db::Object> records;
  for (const auto& reading : transferred) {
    if (!reading.startDate || *reading.startDate <= 0)
      continue;
    Temperature record;
    const int64_t start = saturatingMultiply(*reading.startDate, 1000);
    record.setStartDate(start);
    record.setMeasurementLocalDate(localMilliseconds(start));
    record.setIsHistoricData(historic);
    record.setTemperature(reading.temperature.value_or(0.0));
    record.setTemperatureUnit(reading.temperatureUnit.value_or(0));
    record.setTemperatureInCelsius(reading.temperatureInCelsius.value_or(0.0));
    record.setUserId(reading.userId.value_or(0));
    record.setTimeZone(std::to_string(secondsFromGMT(start)));
    record.setUpdatedTimestamp(currentTimeMilliseconds());
    record.setSyncTimestamp(0);
    records.push_back(record);
  }
  const bool queued = !records.empty();
  TransferWriter::writeInBackground(std::move(records), std::string("startDate"));
  return queued;
}

platform::Array TemperatureDataManager::fetchUnsyncedReadings(bool historic,
                                                              int64_t limit,
                                                              bool /*appleHealth*/) {
  const int64_t since = lastSyncTimestamp(VitalDataCategory::temperature);
  return PendingSync::forUpload(
      temperatureSync(),
      historicUnsyncedRecordsPredicate(since, startOfTomorrowMilliseconds(), historic),
      "measurementLocalDate", limit);
}

bool TemperatureDataManager::hasUnsyncedReadings() {
  const int64_t since = lastSyncTimestamp(VitalDataCategory::temperature);
  return PendingSync::hasPending(
      temperatureSync(),
      historicUnsyncedRecordsPredicate(since, startOfTomorrowMilliseconds(), false));
}

void TemperatureDataManager::markSynced(const platform::Array& results) {
  PendingSync::markSynced(temperatureSync(), results);
}

}  // namespace vantaline
