// Activity: the stored record of one measured day of a watch-type device, keyed by the start of
// the day: a day stored again replaces the stored one and its measures. Its seven measures
// (total, aerobic, normal, jogging and fast steps, distance, calories) are records of their own
// kinds linked from the day (ActivityBase).
//
// Two sync marks, kept apart: syncTimestamp is the last upload to the cloud, and
// healthAppSyncTimestamp the last copy written to the health store; a day waits for each of them
// on its own, so an upload never hides it from the health store or the other way round.
//
// The queries answer records of the handle given, for its thread only; a database that cannot
// be opened is logged and answered as nothing (none, empty), never a stop of the app.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/RecordFields.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"
#include "vitals/activity/ActivityBase.h"

namespace platform::db {
class Database;
}

namespace vantaline {

struct ActivityVitalDataModel;

class Activity : public platform::db::Object, public DeviceReadingFields<Activity> {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kTargetStepAchievementRate,
    kTargetSteps,
    kTimeZoneDevice,
    kSequenceNumber,
    kUserNumberInDevice,
    kSteps,
    kAerobicSteps,
    kDistance,
    kCalories,
    kNormalSteps,
    kJoggingSteps,
    kFastSteps,
    kDeviceLocalName,
    kDeviceModel,
    kDeviceSerialID,
    kTransferDate,
    kIsHealthAppSynced,
    kUpdatedTimestamp,
    kSyncTimestamp,
    kTimeZone,
    kMetaData,
    kTemperature,
    kHumidity,
    kDeleteFlag,
    kApp,
    kCreatedDate,
    kHealthAppSyncTimestamp,
  };

  static platform::db::SchemaPtr schema();
  // An empty day: defaults, updatedTimestamp now, timeZone the phone's offset now.
  Activity();
  explicit Activity(platform::db::Object object) : Object(std::move(object)) {}
  // A day of a device transfer, without its measures (see withMeasures()).
  Activity(const ActivityVitalDataModel& vitalData,
           const std::optional<platform::Dictionary>& deviceInfo);
  // A downloaded day with its measures, marked as synchronised now (not stored).
  explicit Activity(const platform::Dictionary& cloudDictionary);

  // A day of a device transfer with all seven measures (a measure the device did not send is an
  // object at start 0); not stored.
  static Activity withMeasures(const ActivityVitalDataModel& vitalData,
                               const std::optional<platform::Dictionary>& deviceInfo);
  // withMeasures(), stored in the default database in one write transaction; none when the
  // database did not open or the write failed (logged).
  static std::optional<Activity> save(const ActivityVitalDataModel& vitalData,
                                      const std::optional<platform::Dictionary>& deviceInfo);

  // The cloud's dictionary of the day.
  platform::Dictionary uploadDictionary() const;

  // --- Queries (S is the start of tomorrow when the query runs) ---
  // The days waiting for the health store: changed after `since`, not copied there since, and
  // starting at most at S (default database; empty when it does not open), as free-standing
  // copies with their measures, for any thread.
  static std::vector<Activity> recordsForHealthExport(int64_t since);
  // Inside the caller's write transaction: marks the stored day of `copied` as written to the
  // health store at `syncTimestamp`, unless it changed after `copied` was read (then it keeps
  // waiting); false when it was not marked. The upload's syncTimestamp is left alone.
  static bool storeSyncState(const Activity& copied,
                             int64_t syncTimestamp,
                             bool isHealthAppSynced,
                             platform::db::Database& database);
  // Inside the caller's write transaction: updatedTimestamp now, stored with every field (and its
  // measures), replacing the stored day of the same start.
  void storeTouched(platform::db::Database& database);
  // The days starting at most at S, by start; none when there is none.
  static std::optional<std::vector<Activity>> activitiesUpToTomorrow(bool ascending,
                                                                     platform::db::Database& db);
  // The day with the greatest start at most at S (whatever its steps), or none.
  static std::optional<Activity> latest(platform::db::Database& database);
  // The latest day starting at most at S whose steps are above 0, or none.
  static std::optional<Activity> latestWithSteps(platform::db::Database& database);
  // The days starting in [from, to) and at most at S, by start; none when no day is stored.
  static std::optional<std::vector<Activity>> activities(int64_t from,
                                                         int64_t to,
                                                         bool ascending,
                                                         platform::db::Database& database);
  static std::optional<Activity> existing(int64_t startDate, platform::db::Database& database);
  // The default database of this thread, or none (logged with `purpose`).
  static std::shared_ptr<platform::db::Database> openDefaultDatabase(const char* purpose);

  // The measurement of the steps measure; none without one.
  std::optional<double> stepsCount() const;
  // The day's distance as the device measured it: none without a distance measure, and none
  // when the measure is the shared stand-in (start 0) linked for a device that reports no
  // distance, so a watch that counts only steps is not shown as having walked 0.
  std::optional<double> distanceMeasured() const;

  double targetStepAchievementRate() const { return real(kTargetStepAchievementRate); }
  void setTargetStepAchievementRate(double v) {
    set(kTargetStepAchievementRate, platform::Value(v));
  }
  int64_t targetSteps() const { return integer(kTargetSteps); }
  void setTargetSteps(int64_t v) { set(kTargetSteps, platform::Value(v)); }
  int64_t timeZoneDevice() const { return integer(kTimeZoneDevice); }
  void setTimeZoneDevice(int64_t v) { set(kTimeZoneDevice, platform::Value(v)); }

  std::optional<ActivitySteps> steps() const { return measure<ActivitySteps>(kSteps); }
  void setSteps(const std::optional<ActivitySteps>& v) { setLink(kSteps, v); }
  std::optional<ActivityAerobicSteps> aerobicSteps() const {
    return measure<ActivityAerobicSteps>(kAerobicSteps);
  }
  void setAerobicSteps(const std::optional<ActivityAerobicSteps>& v) { setLink(kAerobicSteps, v); }
  std::optional<ActivityDistance> distance() const { return measure<ActivityDistance>(kDistance); }
  void setDistance(const std::optional<ActivityDistance>& v) { setLink(kDistance, v); }
  std::optional<ActivityCalories> calories() const { return measure<ActivityCalories>(kCalories); }
  void setCalories(const std::optional<ActivityCalories>& v) { setLink(kCalories, v); }
  std::optional<ActivityNormalSteps> normalSteps() const {
    return measure<ActivityNormalSteps>(kNormalSteps);
  }
  void setNormalSteps(const std::optional<ActivityNormalSteps>& v) { setLink(kNormalSteps, v); }
  std::optional<ActivityJoggingSteps> joggingSteps() const {
    return measure<ActivityJoggingSteps>(kJoggingSteps);
  }
  void setJoggingSteps(const std::optional<ActivityJoggingSteps>& v) { setLink(kJoggingSteps, v); }
  std::optional<ActivityFastSteps> fastSteps() const {
    return measure<ActivityFastSteps>(kFastSteps);
  }
  void setFastSteps(const std::optional<ActivityFastSteps>& v) { setLink(kFastSteps, v); }

  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
  std::optional<std::string> temperature() const { return optionalText(kTemperature); }
  void setTemperature(const std::optional<std::string>& v) { setOptionalText(kTemperature, v); }
  std::optional<std::string> humidity() const { return optionalText(kHumidity); }
  void setHumidity(const std::optional<std::string>& v) { setOptionalText(kHumidity, v); }
  int64_t deleteFlag() const { return integer(kDeleteFlag); }
  void setDeleteFlag(int64_t v) { set(kDeleteFlag, platform::Value(v)); }
  std::optional<std::string> app() const { return optionalText(kApp); }
  void setApp(const std::optional<std::string>& v) { setOptionalText(kApp, v); }
  int64_t healthAppSyncTimestamp() const { return integer(kHealthAppSyncTimestamp); }
  void setHealthAppSyncTimestamp(int64_t v) { set(kHealthAppSyncTimestamp, platform::Value(v)); }

 private:
  template <class T>
  std::optional<T> measure(Field field) const {
    auto linked = linkedObject(field);
    if (!linked)
      return std::nullopt;
    return T(std::move(*linked));
  }
  std::optional<std::string> optionalText(Field field) const;
  void setOptionalText(Field field, const std::optional<std::string>& v);
};

}  // namespace vantaline
