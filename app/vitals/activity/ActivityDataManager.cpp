#include "vitals/activity/ActivityDataManager.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/KindSync.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

namespace {

const KindSync& activitySync() {
  static const KindSync sync({"Activity", "startDate", "measurementDateFrom"},
                             VitalDataCategory::activity, "updatedTimestamp");
  return sync;
}

// The day's value of one measure of a downloaded day ("total"); 0 when the measure is missing.
double total(const platform::Dictionary& cloudRecord, const char* key) {
  const auto* measure = cloudRecord.get(key).asDictionary();
  if (!measure)
    return 0.0;
  const platform::Value value = measure->get("total");
  return value.isNumber() ? value.doubleValue() : 0.0;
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
    const std::optional<platform::Dictionary>& /*deviceInfo*/,
    TransferWriter::Completion written) {
  return TransferWriter::writeModelsInBackground(
      models, [](const ActivityVitalDataModel& model) { return makeRecord(model); }, std::nullopt,
      std::move(written));
}

platform::Array ActivityDataManager::forUpload(int64_t limit) {
  return activitySync().forUpload(limit);
}

bool ActivityDataManager::hasUnsynced() {
  return activitySync().hasUnsynced();
}

void ActivityDataManager::markSynced(const platform::Array& results, bool appleHealth) {
  if (!appleHealth)
    activitySync().markSynced(results);
}

Activity ActivityDataManager::makeRecord(const platform::Dictionary& cloudRecord) {
  Activity record;
  record.setStartDate(Utilities::integerValue(cloudRecord, "measurementDateFrom").value_or(0));
  record.setTimeZone(DownloadedRecords::text(cloudRecord.get("timeZone")));
  const platform::Value user = cloudRecord.get("userNumberInDevice");
  record.setUserId(user.isString() ? DownloadedRecords::leadingInteger(user) : 1);
  record.setSteps(total(cloudRecord, "steps"));
  record.setAerobicSteps(total(cloudRecord, "aerobicSteps"));
  record.setDistance(total(cloudRecord, "distance"));
  record.setCalories(total(cloudRecord, "caloriesBurned"));
  record.setNormalSteps(total(cloudRecord, "normalSteps"));
  record.setJoggingSteps(total(cloudRecord, "jogSteps"));
  record.setFastSteps(total(cloudRecord, "fastSteps"));
  DownloadedRecords::markTakenFromCloud(record);
  return record;
}

void ActivityDataManager::saveAppleHealthActivities(const platform::Array& downloaded,
                                                    bool appleHealth) {
  if (appleHealth)
    return;
  DownloadedRecords::save(downloaded, [](const platform::Dictionary& dictionary) {
    return platform::db::Object(makeRecord(dictionary));
  });
}

namespace {

std::optional<Activity> newestActivity(const std::optional<platform::db::Predicate>& window) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/Activity",
                         "The database could not be opened to read the latest activity: " +
                             database.error().description());
    return std::nullopt;
  }
  auto days = (*database)->objects<Activity>();
  if (window)
    days = days.filter(*window);
  return days.sorted("startDate", false).first();
}

}  // namespace

std::optional<Activity> ActivityDataManager::latestActivity(bool /*includeAppleHealth*/) {
  return newestActivity(std::nullopt);
}

std::optional<Activity> ActivityDataManager::latestActivity(platform::Date from,
                                                            platform::Date to) {
  using platform::Value;
  using platform::db::field;
  return newestActivity(field("startDate") >= Value(milliseconds(from)) &&
                        field("startDate") < Value(milliseconds(to)));
}

}  // namespace vantaline
