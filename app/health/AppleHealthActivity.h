// AppleHealthActivity: the stored record of one day's activity read from the health store, keyed
// by the start of the day: the day's steps, distance and calories as measures of their own kinds
// (AppleHealthActivityBase), and the origin marker ("AH" for a day read from the health store).
// Records belong to the thread of the handle that read them.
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
  };

  static platform::db::SchemaPtr schema();
  // An empty day: updatedTimestamp now, appData "AH".
  AppleHealthActivity();
  explicit AppleHealthActivity(platform::db::Object object) : Object(std::move(object)) {}

  // A downloaded day ("measurementDateFrom" ms; "steps", "distance", "caloriesBurned" in ms, a
  // part at start 0 taking the day's start; "appData", "AH" when absent), marked as synchronised
  // now; not stored.
  static AppleHealthActivity fromServerDictionary(const platform::Dictionary& serverDictionary);
  // A day as the health-store import assembles it ("startDate" and the parts' dates in whole
  // seconds); not stored.
  static AppleHealthActivity fromHealthStoreDictionary(const platform::Dictionary& dictionary);
  // The upload dictionary of the cloud service.
  platform::Dictionary serverDictionary() const;
  // Inside the caller's write transaction: updatedTimestamp now and, with a database, stored with
  // every field, replacing the stored day of the same start.
  void touch(platform::db::Database* database);

  // The first stored day whose start equals `startDate` (exact), or whose start written in
  // decimal begins with it (not exact, so a start in seconds finds the day in milliseconds).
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
