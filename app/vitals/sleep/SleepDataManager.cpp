#include "vitals/sleep/SleepDataManager.h"

#include "data/KindSync.h"
#include "data/ListInt.h"
#include "data/Milliseconds.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

namespace {

const KindSync& kindSync() {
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
    const std::optional<platform::Dictionary>& /*deviceInfo*/) {
  std::vector<platform::db::Object> records;
  for (const auto& model : models)
    records.push_back(makeRecord(model));
  TransferWriter::writeInBackground(std::move(records));
  return !models.empty();
}

platform::Array SleepDataManager::forUpload(int64_t limit) {
  return kindSync().forUpload(limit);
}

bool SleepDataManager::hasUnsynced() {
  return kindSync().hasUnsynced();
}

void SleepDataManager::markSynced(const platform::Array& results) {
  kindSync().markSynced(results);
}

}  // namespace vantaline
