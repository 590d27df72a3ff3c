// Activity: the stored record of one day's activity, keyed by the start of the day: a day stored
// again replaces the stored one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/RecordFields.h"
#include "platform/db/Object.h"

namespace vantaline {

// The stretch is the day.
class Activity : public platform::db::Object, public DeviceStretchFields<Activity> {
 public:
  enum Field : size_t {
    kUpdatedTimestamp = 0,
    kSyncTimestamp = 1,
    kStartDate = 2,
    kUserId = 3,
    kTimeZone = 4,
    kSteps = 5,
    kAerobicSteps = 6,
    kDistance = 7,
    kCalories = 8,
    kNormalSteps = 9,
    kJoggingSteps = 10,
    kFastSteps = 11,
  };

  static platform::db::SchemaPtr schema();
  Activity() : Object(schema()) {}
  explicit Activity(platform::db::Object object) : Object(std::move(object)) {}

  // The day's values, as the device measured them.
  double steps() const { return real(kSteps); }
  void setSteps(double v) { set(kSteps, platform::Value(v)); }
  double aerobicSteps() const { return real(kAerobicSteps); }
  void setAerobicSteps(double v) { set(kAerobicSteps, platform::Value(v)); }
  double distance() const { return real(kDistance); }
  void setDistance(double v) { set(kDistance, platform::Value(v)); }
  double calories() const { return real(kCalories); }
  void setCalories(double v) { set(kCalories, platform::Value(v)); }
  double normalSteps() const { return real(kNormalSteps); }
  void setNormalSteps(double v) { set(kNormalSteps, platform::Value(v)); }
  double joggingSteps() const { return real(kJoggingSteps); }
  void setJoggingSteps(double v) { set(kJoggingSteps, platform::Value(v)); }
  double fastSteps() const { return real(kFastSteps); }
  void setFastSteps(double v) { set(kFastSteps, platform::Value(v)); }
};

}  // namespace vantaline
