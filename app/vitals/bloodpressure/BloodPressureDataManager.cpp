#include "vitals/bloodpressure/BloodPressureDataManager.h"

#include "data/DownloadedRecords.h"
#include "data/KindSync.h"
#include "data/Milliseconds.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"

namespace vantaline {

namespace {

const KindSync& bloodPressureSync() {
  static const KindSync sync({"BloodPressure", "startDate", "measurementDate"},
                             VitalDataCategory::bloodPressure, "measurementLocalDate");
  return sync;
}

int64_t valueOr(const std::optional<DataMeasurement>& item, const std::optional<int64_t>& plain) {
  return item && item->measurement ? *item->measurement : plain.value_or(0);
}

bool isStored(platform::db::Database& database, const char* field, int64_t value) {
  return database.objects<BloodPressure>()
      .filter(platform::db::FieldRef(field) == platform::Value(value))
      .first()
      .has_value();
}

}  // namespace

BloodPressureDataManager& BloodPressureDataManager::shared() {
  static BloodPressureDataManager* manager = new BloodPressureDataManager;
  return *manager;
}

BloodPressure BloodPressureDataManager::makeRecord(
    const BloodPressureVitalDataModel& reading,
    const std::optional<platform::Dictionary>& deviceInfo) {
  BloodPressure record;
  const int64_t start = transferredMilliseconds(reading.startDate);
  record.setStartDate(start);
  record.setMeasurementLocalDate(start == 0 ? 0 : localMilliseconds(start));
  if (deviceInfo) {
    const platform::Value series = deviceInfo->get("VELMODeviceSeries");
    if (series.isString())
      record.setDeviceSeries(series.stringValue());
  }
  record.setTimeZone(std::to_string(start == 0 ? 0 : secondsFromGMT(start)));
  // Telehealth devices hand their values over as plain numbers.
  record.setSystolic(valueOr(reading.systolicBloodPressure, reading.systolicBloodPressureForTH));
  record.setDiastolic(valueOr(reading.diastolicBloodPressure, reading.diastolicBloodPressureForTH));
  record.setPulse(valueOr(reading.pulse, reading.pulseForTH));
  record.setUserId(reading.userId.value_or(0));
  // A reading without a time cannot be placed in the history.
  record.setIsDeleted(start == 0);
  record.setEkgID(reading.ekgID);
  record.setErrorCode(DataMeasurement::integerValue(reading.measurementErrorCode));
  record.setErrorCodeNightMode(DataMeasurement::integerValue(reading.errorCodeNightMode));
  const int64_t now = currentTimeMilliseconds();
  record.setUpdatedTimestamp(now);
  record.setSyncTimestamp(0);
  return record;
}

bool BloodPressureDataManager::saveTransferredReadings(
    const std::vector<BloodPressureVitalDataModel>& readings,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool readAllData,
    TransferWriter::Completion written) {
  bool saved = false;
  std::vector<platform::db::Object> fresh;
  std::vector<int64_t> refreshed;  // startDate of stored readings a read-all transfer met again
  auto opened = platform::db::Database::open();
  auto database = opened ? *opened : nullptr;
  for (const auto& reading : readings) {
    BloodPressure record = makeRecord(reading, deviceInfo);
    if (readAllData && database) {
      if (isStored(*database, "measurementLocalDate", record.measurementLocalDate()))
        continue;
      if (isStored(*database, "startDate", record.startDate())) {
        refreshed.push_back(record.startDate());
        saved = true;
        continue;
      }
    }
    if (readAllData)
      record.setIsHistoricData(true);
    // A reading marked deleted for want of a time is not stored.
    if (record.isDeleted())
      continue;
    if (database && isStored(*database, "measurementLocalDate", record.measurementLocalDate()))
      continue;
    fresh.push_back(record);
    saved = true;
  }
  database.reset();
  if (!saved) {
    TransferWriter::writeInBackground({}, std::nullopt, std::move(written));
    return false;
  }
  TransferWriter::runInBackground(
      [fresh = std::move(fresh),
       refreshed = std::move(refreshed)](platform::db::Database& db) mutable {
        return db.writeSilently([&] {
          TransferWriter::add(db, fresh, std::string("measurementLocalDate"));
          const int64_t now = currentTimeMilliseconds();
          for (int64_t start : refreshed)
            for (auto& stored :
                 db.objects<BloodPressure>()
                     .filter(platform::db::FieldRef("startDate") == platform::Value(start))
                     .toVector())
              stored.setUpdatedTimestamp(now);
        });
      },
      std::move(written));
  return true;
}

BloodPressure BloodPressureDataManager::makeRecord(const platform::Dictionary& cloudRecord) {
  BloodPressure record;
  record.setStartDate(DownloadedRecords::integerOrText(cloudRecord.get("measurementDate")));
  record.setSystolic(DownloadedRecords::integerOrText(cloudRecord.get("systolic")));
  record.setDiastolic(DownloadedRecords::integerOrText(cloudRecord.get("diastolic")));
  record.setPulse(DownloadedRecords::integerOrText(cloudRecord.get("pulse")));
  record.setTimeZone(DownloadedRecords::text(cloudRecord.get("timeZone")));
  record.setIsDeleted(DownloadedRecords::integerOrText(cloudRecord.get("deleteFlag")) != 0);
  record.setUserId(DownloadedRecords::integerOrText(cloudRecord.get("userNumberInDevice")));
  record.setDeviceSeries(DownloadedRecords::text(cloudRecord.get("deviceSeries")));
  record.setErrorCode(DownloadedRecords::leadingInteger(cloudRecord.get("errNumber")));
  const platform::Value nightMode = cloudRecord.get("errorCodeNightMode");
  record.setErrorCodeNightMode(nightMode.isInteger() ? nightMode.longLongValue() : 0);
  const platform::Value ekgID = cloudRecord.get("ekgID");
  record.setEkgID(ekgID.isString() ? std::optional<std::string>(ekgID.stringValue())
                                   : std::nullopt);
  record.setMeasurementLocalDate(
      DownloadedRecords::localMilliseconds(record.startDate(), record.timeZone()));
  DownloadedRecords::markTakenFromCloud(record);
  return record;
}

void BloodPressureDataManager::saveDownloadedReadings(const platform::Array& downloaded,
                                                      bool appleHealth,
                                                      const std::function<void()>& completion) {
  DownloadedRecords::save(downloaded, [appleHealth](const platform::Dictionary& dictionary) {
    BloodPressure record = makeRecord(dictionary);
    record.setIsHealthAppHistoricData(appleHealth);
    return platform::db::Object(record);
  });
  if (completion)
    completion();
}

platform::Array BloodPressureDataManager::fetchUnsyncedReadings(bool historic,
                                                                int64_t limit,
                                                                bool appleHealth) {
  if (appleHealth)
    return bloodPressureSync().forUpload(
        limit, platform::db::FieldRef("isHealthAppHistoricData") == platform::Value(true));
  return bloodPressureSync().forUpload(limit, historic);
}

bool BloodPressureDataManager::hasUnsyncedReadings() {
  return bloodPressureSync().hasUnsynced(false);
}

void BloodPressureDataManager::markSynced(const platform::Array& results,
                                          bool /*historic*/,
                                          bool /*appleHealth*/) {
  bloodPressureSync().markSynced(results);
}

platform::Array BloodPressureDataManager::fetchLatestPPWData(int64_t limit) {
  platform::Array out;
  auto database = platform::db::Database::open();
  if (!database)
    return out;
  const size_t count = limit < 0 ? 10 : static_cast<size_t>(limit);
  for (const auto& record :
       (*database)->objects<PPWData>().sorted("date", false).prefix(count).toVector())
    out.push_back(platform::Value(record.toDictionary()));
  return out;
}

PPWData makePPWData(const PPWDataModel& model, int32_t availableUsers) {
  PPWData record;
  const int64_t date = transferredMilliseconds(model.startDate);
  const int offset = secondsFromGMT(date);
  record.setDate(date);
  record.setTimeZone(offset);
  record.setLocalTime(saturatingAdd(date, saturatingMultiply(offset, 1000)));
  record.setUserNo(availableUsers > 1 ? model.userId.value_or(1) : 1);
  platform::Array samples;
  if (model.ppwData && model.ppwData->measurements)
    for (int64_t word : *model.ppwData->measurements)
      samples.push_back(platform::Value(word));
  record.setPpw(samples);
  record.setMeasurementInternalError(
      DataMeasurement::integerValue(model.ppwDataMeasurementInternalError));
  record.setDeviceInternalError(DataMeasurement::integerValue(model.ppwDataDeviceInternalError));
  record.setNumberOfMeasurements(DataMeasurement::integerValue(model.ppwDataNoOfMeasurements));
  return record;
}

}  // namespace vantaline
