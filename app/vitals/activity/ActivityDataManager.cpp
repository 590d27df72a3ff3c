#include "vitals/activity/ActivityDataManager.h"

#include "data/KindSync.h"
#include "data/Milliseconds.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

namespace {

// The server's answers for activities name no field a stored day can be matched by, so nothing
// is marked.
const KindSync& kindSync() {
  static const KindSync sync({"Activity", "", ""}, VitalDataCategory::activity, "updatedTimestamp");
  return sync;
}

}  // namespace

ActivityDataManager& ActivityDataManager::shared() {
  static ActivityDataManager* manager = new ActivityDataManager;
  return *manager;
}

Activity ActivityDataManager::makeRecord(const ActivityVitalDataModel& model) {
  Activity record;
  const int64_t start = transferredMilliseconds(model.startDate);
  record.setStartDate(start);
  record.setTimeZone(std::to_string(start == 0 ? 0 : secondsFromGMT(start)));
  record.setUserId(model.userId.value_or(0));
  auto day = [&](const std::optional<DataMeasurement>& item) {
    return model.measureData(item, false).measurement.value_or(0.0);
  };
  record.setSteps(day(model.stepsPerDay));
  record.setAerobicSteps(day(model.aerobicStepsPerDay));
  record.setDistance(day(model.distancePerDay));
  record.setCalories(day(model.walkingCaloriesPerDay));
  record.setNormalSteps(day(model.normalStepsPerDay));
  record.setJoggingSteps(day(model.joggingStepsPerDay));
  record.setFastSteps(day(model.fastStepsPerDay));
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  record.setSyncTimestamp(0);
  return record;
}

bool ActivityDataManager::saveTransferredActivities(
    const std::vector<ActivityVitalDataModel>& models,
    const std::optional<platform::Dictionary>& /*deviceInfo*/) {
  std::vector<platform::db::Object> records;
  for (const auto& model : models)
    records.push_back(makeRecord(model));
  TransferWriter::writeInBackground(std::move(records));
  return !models.empty();
}

platform::Array ActivityDataManager::forUpload(int64_t limit) {
  return kindSync().forUpload(limit);
}

bool ActivityDataManager::hasUnsynced() {
  return kindSync().hasUnsynced();
}

void ActivityDataManager::markSynced(const platform::Array& results) {
  kindSync().markSynced(results);
}

}  // namespace vantaline
