#include "vitals/temperature/TemperatureDataManager.h"

#include "data/KindSync.h"
#include "data/Milliseconds.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "vitals/temperature/Temperature.h"

namespace vantaline {

namespace {

const KindSync& kindSync() {
  static const KindSync sync({"Temperature", "startDate", "measurementDate"},
                             VitalDataCategory::temperature, "measurementLocalDate");
  return sync;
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
  return kindSync().forUpload(limit, historic);
}

bool TemperatureDataManager::hasUnsyncedReadings() {
  return kindSync().hasUnsynced(false);
}

void TemperatureDataManager::markSynced(const platform::Array& results) {
  kindSync().markSynced(results);
}

}  // namespace vantaline
