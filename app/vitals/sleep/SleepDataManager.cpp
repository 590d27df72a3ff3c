#include "vitals/sleep/SleepDataManager.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/KindSync.h"
#include "data/ListInt.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "ui/Utilities.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

namespace {

const KindSync& sleepSync() {
  static const KindSync sync({"Sleep", "startDate", "measurementDateFrom"},
                             VitalDataCategory::sleep, "updatedTimestamp");
  return sync;
}

}  // namespace

SleepDataManager& SleepDataManager::shared() {
  static SleepDataManager* manager = new SleepDataManager;
  return *manager;
}

Sleep SleepDataManager::makeRecord(const SleepVitalDataModel& model) {
  Sleep record;
  const int64_t start = transferredMilliseconds(model.startDate);
  record.setStartDate(start);
  record.setEndDate(transferredMilliseconds(model.endDate));
  record.setTimeZone(std::to_string(start == 0 ? 0 : secondsFromGMT(start)));
  record.setUserId(model.userId.value_or(0));
  std::vector<platform::db::Object> motion;
  if (auto rows = model.bodyMotionDetailList())
    for (const auto& row : *rows)
      motion.push_back(ListInt::make(row));
  record.setBodyMotionLevel(motion);
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  record.setSyncTimestamp(0);
  return record;
}

bool SleepDataManager::saveTransferredSleep(
    const std::vector<SleepVitalDataModel>& models,
    const std::optional<platform::Dictionary>& /*deviceInfo*/,
    TransferWriter::Completion written) {
  return TransferWriter::writeModelsInBackground(
      models, [](const SleepVitalDataModel& model) { return makeRecord(model); }, std::nullopt,
      std::move(written));
}

platform::Array SleepDataManager::forUpload(int64_t limit) {
  return sleepSync().forUpload(limit);
}

bool SleepDataManager::hasUnsynced() {
  return sleepSync().hasUnsynced();
}

void SleepDataManager::markSynced(const platform::Array& results) {
  sleepSync().markSynced(results);
}

Sleep SleepDataManager::makeRecord(const platform::Dictionary& cloudRecord) {
  Sleep record;
  record.setStartDate(Utilities::integerValue(cloudRecord, "measurementDateFrom").value_or(0));
  record.setEndDate(Utilities::integerValue(cloudRecord, "measurementDateTo").value_or(0));
  record.setUserId(DownloadedRecords::leadingInteger(cloudRecord.get("userNumberInDevice")));
  record.setTimeZone(DownloadedRecords::text(cloudRecord.get("timeZone")));
  std::vector<platform::db::Object> motion;
  if (const auto* rows = cloudRecord.get("bodyMotion").asArray()) {
    for (const auto& row : *rows) {
      const auto* values = row.asArray();
      if (!values)
        continue;
      std::vector<int64_t> slot;
      for (const auto& value : *values)
        if (value.isInteger())
          slot.push_back(value.longLongValue());
      motion.push_back(ListInt::make(slot));
    }
  }
  record.setBodyMotionLevel(motion);
  DownloadedRecords::markTakenFromCloud(record);
  return record;
}

void SleepDataManager::saveDownloadedSleepRecords(const platform::Array& downloaded,
                                                  bool /*markForUpload*/) {
  DownloadedRecords::save(downloaded, [](const platform::Dictionary& dictionary) {
    return platform::db::Object(makeRecord(dictionary));
  });
}

}  // namespace vantaline
