#include "vitals/temperature/TemperatureDataManager.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/KindSync.h"
#include "data/Temperature.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

const KindSync& temperatureSync() {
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
    const platform::Array& downloaded,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool historic,
    TransferWriter::Completion written) {
  if (!downloaded.empty()) {
    DownloadedRecords::save(downloaded, [](const platform::Dictionary& dictionary) {
      return platform::db::Object(makeRecord(dictionary));
    });
  }
  std::vector<platform::db::Object> records;
  // Transferred readings are stored only with the device information of their thermometer.
  if (deviceInfo) {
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
  }
  const bool queued = !records.empty();
  TransferWriter::writeInBackground(std::move(records), std::string("startDate"),
                                    std::move(written));
  return queued || !downloaded.empty();
}

Temperature TemperatureDataManager::makeRecord(const platform::Dictionary& cloudRecord) {
  Temperature record;
  // The service has given the time both as a number and as decimal text.
  record.setStartDate(DownloadedRecords::integerOrText(cloudRecord.get("measurementDate")));
  record.setTemperatureInCelsius(
      DownloadedRecords::decimalText(cloudRecord.get("temperatureInCelsius")).value_or(0.0));
  record.setTemperature(
      DownloadedRecords::decimalText(cloudRecord.get("temperature")).value_or(0.0));
  record.setTemperatureUnit(
      Utilities::integerValue(cloudRecord, "deviceTemperatureUnit").value_or(0));
  record.setTimeZone(DownloadedRecords::text(cloudRecord.get("timeZone")));
  record.setMeasurementLocalDate(
      Utilities::integerValue(cloudRecord, "measurementLocalDate").value_or(0));
  record.setUserId(DownloadedRecords::integerOrText(cloudRecord.get("userNumberInDevice")));
  DownloadedRecords::markTakenFromCloud(record);
  return record;
}

platform::Array TemperatureDataManager::fetchUnsyncedReadings(bool historic,
                                                              int64_t limit,
                                                              bool /*appleHealth*/) {
  return temperatureSync().forUpload(limit, historic);
}

bool TemperatureDataManager::hasUnsyncedReadings() {
  return temperatureSync().hasUnsynced(false);
}

void TemperatureDataManager::markSynced(const platform::Array& results) {
  temperatureSync().markSynced(results);
}

}  // namespace vantaline
