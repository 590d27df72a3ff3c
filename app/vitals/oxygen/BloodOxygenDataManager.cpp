#include "vitals/oxygen/BloodOxygenDataManager.h"

#include "base/Milliseconds.h"
#include "data/BloodOxygen.h"
#include "data/DownloadedRecords.h"
#include "data/KindSync.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

const KindSync& bloodOxygenSync() {
  static const KindSync sync({"BloodOxygen", "startDate", "measurementDate"},
                             VitalDataCategory::bloodOxygen, "updatedTimestamp");
  return sync;
}

}  // namespace

BloodOxygenDataManager& BloodOxygenDataManager::shared() {
  static BloodOxygenDataManager* manager = new BloodOxygenDataManager;
  return *manager;
}

BloodOxygen BloodOxygenDataManager::makeRecord(const OxygenVitalDataModel& model) {
  BloodOxygen record;
  const int64_t start = transferredMilliseconds(model.startDate);
  record.setStartDate(start);
  record.setMeasurementLocalDate(start == 0 ? 0 : localMilliseconds(start));
  record.setTimeZone(std::to_string(start == 0 ? 0 : secondsFromGMT(start)));
  record.setSpo2(DataMeasurement::integerValue(model.spo2));
  record.setPulse(DataMeasurement::integerValue(model.spo2PulseRate));
  record.setUserId(model.userId.value_or(0));
  // A reading without a time is kept but left out of the history.
  record.setIsDeleted(start == 0);
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  record.setSyncTimestamp(0);
  return record;
}

bool BloodOxygenDataManager::saveTransferredReadings(
    const std::vector<OxygenVitalDataModel>& models,
    const std::optional<platform::Dictionary>& /*deviceInfo*/,
    TransferWriter::Completion written) {
  return TransferWriter::writeModelsInBackground(
      models, [](const OxygenVitalDataModel& model) { return makeRecord(model); },
      std::string("startDate"), std::move(written));
}

BloodOxygen BloodOxygenDataManager::makeRecord(const platform::Dictionary& cloudRecord) {
  BloodOxygen record;
  record.setStartDate(Utilities::integerValue(cloudRecord, "measurementDate").value_or(0));
  record.setSpo2(DownloadedRecords::leadingInteger(cloudRecord.get("oxygenLevel")));
  record.setPulse(DownloadedRecords::integerOrText(cloudRecord.get("pulse")));
  record.setTimeZone(DownloadedRecords::text(cloudRecord.get("timeZone")));
  record.setIsDeleted(DownloadedRecords::integerOrText(cloudRecord.get("deleteFlag")) != 0);
  record.setUserId(DownloadedRecords::integerOrText(cloudRecord.get("userNumberInDevice")));
  record.setMeasurementLocalDate(
      DownloadedRecords::localMilliseconds(record.startDate(), record.timeZone()));
  DownloadedRecords::markTakenFromCloud(record);
  return record;
}

void BloodOxygenDataManager::saveDownloadedReadings(const platform::Array& downloaded) {
  DownloadedRecords::save(downloaded, [](const platform::Dictionary& dictionary) {
    return platform::db::Object(makeRecord(dictionary));
  });
}

platform::Array BloodOxygenDataManager::forUpload(int64_t limit) {
  return bloodOxygenSync().forUpload(limit);
}

bool BloodOxygenDataManager::hasUnsynced() {
  return bloodOxygenSync().hasUnsynced();
}

void BloodOxygenDataManager::markSynced(const platform::Array& results) {
  bloodOxygenSync().markSynced(results);
}

}  // namespace vantaline
