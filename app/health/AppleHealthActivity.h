// AppleHealthActivity: the stored record of one day's activity read from the health store, keyed
// by the start of the day: the day's steps, distance and calories as measures of their own kinds
// (AppleHealthActivityBase), the origin marker ("AH" for a day read from the health store), the
// sources that contributed (names joined with commas), the user number in the device (1), the
// time zone (the phone's offset from GMT in seconds, as text, when made) and when its data was
// created. Records belong to the thread of the handle that read them.
//
// A database that cannot be opened is logged and answered as nothing; it never stops the app.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"
#include "vitals/activity/ActivityBase.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class AppleHealthActivity : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kUpdatedTimestamp,
    kSyncTimestamp,
    kSteps,
    kDistance,
    kCaloriesBurned,
    kAppData,
    kUserNumberInDevice,
    kTimeZone,
    kDataSource,
    kCreatedDate,
  };

  static platform::db::SchemaPtr schema();
  // An empty day: updatedTimestamp now, appData "AH", userNumberInDevice 1, timeZone the phone's
  // offset now.
  AppleHealthActivity();
  explicit AppleHealthActivity(platform::db::Object object) : Object(std::move(object)) {}

  // A downloaded day ("measurementDateFrom" ms; "steps", "distance", "caloriesBurned" in ms, a
  // part at start 0 taking the day's start; "appData", "AH" when absent; "userNumberInDevice"
  // text; "timeZone", "dataSource" ("" when absent); "createdDate"), marked as synchronised now;
  // not stored.
  static AppleHealthActivity fromServerDictionary(const platform::Dictionary& serverDictionary);
  // A day as the health-store import assembles it ("startDate", "createdDate" and the parts'
  // dates in whole seconds; "dataSource"); not stored.
  static AppleHealthActivity fromHealthStoreDictionary(const platform::Dictionary& dictionary);
  // The upload dictionary of the cloud service.
  platform::Dictionary serverDictionary() const;
  // Inside the caller's write transaction: updatedTimestamp now and, with a database, stored with
  // every field, replacing the stored day of the same start.
  void touch(platform::db::Database* database);

  // Stores the day the import assembled unless the uploaded stored day of that start has the same
  // steps, distance and calories; the stored day, or none when unchanged or not written. A day
  // never uploaded is always replaced.
  static std::optional<AppleHealthActivity> saveIfChanged(
      const platform::Dictionary& healthStoreDictionary);
  // Adds the day, or replaces the stored day of its start with every field, in a write without
  // change notifications; none when the database did not open or the write failed (logged).
  static std::optional<AppleHealthActivity> save(const AppleHealthActivity& day);
  // Every stored day uploaded at least once; none when the database did not open.
  static std::optional<std::vector<AppleHealthActivity>> syncedRecords();

  // The stored day whose start equals `startDate` (exact); not exact, also the day whose start is
  // `startDate` taken as seconds (so a start in seconds finds the day in milliseconds). A key
  // lookup either way.
  static std::optional<AppleHealthActivity> find(int64_t startDate,
                                                 bool exact,
                                                 platform::db::Database* database);
  static std::vector<AppleHealthActivity> all(bool ascending, platform::db::Database* database);
  // The latest day whose steps are above 0.
  static std::optional<AppleHealthActivity> latestWithSteps(platform::db::Database* database);
  // The days starting in [from, to), by start.
  static std::vector<AppleHealthActivity> records(int64_t from,
                                                  int64_t to,
                                                  bool ascending,
                                                  platform::db::Database* database);

  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  std::optional<AppleHealthActivitySteps> steps() const {
    return measure<AppleHealthActivitySteps>(kSteps);
  }
  void setSteps(const std::optional<AppleHealthActivitySteps>& v) { setLink(kSteps, v); }
  std::optional<AppleHealthActivityDistance> distance() const {
    return measure<AppleHealthActivityDistance>(kDistance);
  }
  void setDistance(const std::optional<AppleHealthActivityDistance>& v) { setLink(kDistance, v); }
  std::optional<AppleHealthActivityCaloriesBurned> caloriesBurned() const {
    return measure<AppleHealthActivityCaloriesBurned>(kCaloriesBurned);
  }
  void setCaloriesBurned(const std::optional<AppleHealthActivityCaloriesBurned>& v) {
    setLink(kCaloriesBurned, v);
  }
  std::string appData() const { return string(kAppData); }
  void setAppData(const std::string& v) { set(kAppData, platform::Value(v)); }
  int64_t userNumberInDevice() const { return integer(kUserNumberInDevice); }
  void setUserNumberInDevice(int64_t v) { set(kUserNumberInDevice, platform::Value(v)); }
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  std::string dataSource() const { return string(kDataSource); }
  void setDataSource(const std::string& v) { set(kDataSource, platform::Value(v)); }
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }

 private:
  template <class T>
  std::optional<T> measure(Field field) const {
    auto linked = linkedObject(field);
    if (!linked)
      return std::nullopt;
    return T(std::move(*linked));
  }
};

}  // namespace vantaline
