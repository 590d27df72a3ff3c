#include "vitals/weight/WeightDataManager.h"

#include <cmath>
#include <string>

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/KindSync.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

const KindSync& weightSync() {
  static const KindSync sync({"Weight", "startDate", "measurementDate"}, VitalDataCategory::weight,
                             "measurementLocalDate");
  return sync;
}

bool isTelehealth(const std::optional<platform::Dictionary>& deviceInfo) {
  return deviceInfo && deviceInfo->get("VELMODeviceTypeIsTelehealth").isBool() &&
         deviceInfo->get("VELMODeviceTypeIsTelehealth").boolValue();
}

// Whole seconds since 1970 written as decimal text, in milliseconds; 0 when it does not read.
int64_t secondsTextMilliseconds(const std::optional<std::string>& text) {
  if (!text || text->empty())
    return 0;
  try {
    size_t used = 0;
    const long long seconds = std::stoll(*text, &used);
    return used == text->size() ? saturatingMultiply(seconds, 1000) : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

WeightDataManager& WeightDataManager::shared() {
  static WeightDataManager* manager = new WeightDataManager;
  return *manager;
}

std::optional<Weight> WeightDataManager::makeRecord(
    const WeightVitalDataModel& reading,
    const std::optional<platform::Dictionary>& deviceInfo) {
  const bool telehealth = isTelehealth(deviceInfo);
  const int64_t start = telehealth ? secondsTextMilliseconds(reading.startDate)
                                   : transferredMilliseconds(reading.startDate);
  double kilograms = -1;
  if (telehealth && reading.weightValueForTH)
    kilograms = *reading.weightValueForTH;
  else if (reading.weight)
    kilograms = reading.weight->decimalValue();
  if (start == 0 || !std::isfinite(kilograms) || kilograms <= 0)
    return std::nullopt;
  Weight record;
  record.setStartDate(start);
  record.setTimeZone(std::to_string(secondsFromGMT(start)));
  record.setMeasurement(kilograms);
  record.setUserId(reading.userId.value_or(0));
  record.setMeasurementLocalDate(localMilliseconds(start));
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  record.setSyncTimestamp(0);
  return record;
}

bool WeightDataManager::saveTransferredReadings(
    const std::vector<WeightVitalDataModel>& readings,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool readAllData,
    TransferWriter::Completion written) {
  std::vector<platform::db::Object> records;
  for (const auto& reading : readings) {
    auto record = makeRecord(reading, deviceInfo);
    if (!record)
      continue;
    record->setIsHistoricData(readAllData);
    records.push_back(*record);
  }
  TransferWriter::writeInBackground(std::move(records), std::string("startDate"),
                                    std::move(written));
  return !readings.empty();
}

Weight WeightDataManager::makeRecord(const platform::Dictionary& cloudRecord) {
  Weight record;
  record.setStartDate(Utilities::integerValue(cloudRecord, "measurementDate").value_or(0));
  record.setMeasurement(DownloadedRecords::decimalText(cloudRecord.get("weight")).value_or(-1));
  record.setUserId(DownloadedRecords::integerOrText(cloudRecord.get("userNumberInDevice")));
  record.setTimeZone(DownloadedRecords::text(cloudRecord.get("timeZone")));
  record.setMeasurementLocalDate(
      DownloadedRecords::localMilliseconds(record.startDate(), record.timeZone()));
  DownloadedRecords::markTakenFromCloud(record);
  return record;
}

void WeightDataManager::saveDownloadedReadings(const platform::Array& downloaded) {
  DownloadedRecords::save(downloaded, [](const platform::Dictionary& dictionary) {
    return platform::db::Object(makeRecord(dictionary));
  });
}

bool WeightDataManager::writeReading(Weight& record, platform::db::Database& database) {
  return database.write([&] { database.add(record, platform::db::UpdatePolicy::all); }).has_value();
}

platform::Array WeightDataManager::fetchUnsyncedReadings(int64_t limit, bool historic) {
  return weightSync().forUpload(limit, historic);
}

bool WeightDataManager::hasUnsyncedReadings() {
  return weightSync().hasUnsynced(false);
}

void WeightDataManager::markSynced(const platform::Array& results, bool /*historic*/) {
  weightSync().markSynced(results);
}

std::optional<std::vector<Weight>> WeightDataManager::fetchPositiveReadings(bool ascending,
                                                                            bool includeDeleted,
                                                                            bool discarded) {
  using platform::db::Predicate;
  auto database = platform::db::Database::open();
  if (!database || !*database)
    return std::nullopt;
  Predicate predicate =
      Predicate::compare("isDiscarded", Predicate::Op::equal, platform::Value(discarded)) &&
      Predicate::compare("measurementLocalDate", Predicate::Op::lessOrEqual,
                         platform::Value(localMilliseconds(currentTimeMilliseconds())));
  if (!includeDeleted)
    predicate = predicate &&
                Predicate::compare("isDeleted", Predicate::Op::notEqual, platform::Value(true));
  std::vector<Weight> readings;
  for (const Weight& reading :
       (*database)->objects<Weight>().filter(predicate).sorted("measurementLocalDate", ascending))
    if (reading.measurement() > 0)
      readings.push_back(reading);
  if (readings.empty())
    return std::nullopt;
  return readings;
}

}  // namespace vantaline
