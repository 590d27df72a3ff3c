// UserReminder: the stored record of one reminder of the user: whether it is on, its kind
// ("normal", "measure", "medication" or another), its weekdays and its time of day.
// Only the fields other parts of the app read and write so far are declared here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "platform/db/Object.h"

namespace vantaline {

class UserReminder : public platform::db::Object {
 public:
  enum Field : size_t {
    kEnabled = 0,
    kType = 1,
    kDays = 2,
    kHour = 3,
    kMinute = 4,
    kId = 5,
    kUpdatedTimestamp = 6,
    kSyncTimestamp = 7,
  };

  static platform::db::SchemaPtr schema();
  UserReminder() : Object(schema()) {}
  explicit UserReminder(platform::db::Object object) : Object(std::move(object)) {}

  bool enabled() const { return boolean(kEnabled); }
  void setEnabled(bool v) { set(kEnabled, platform::Value(v)); }
  std::string type() const { return string(kType); }
  void setType(const std::string& v) { set(kType, platform::Value(v)); }
  std::vector<ReminderDay> days() const;
  void setDays(const std::vector<ReminderDay>& days);
  int64_t hour() const { return integer(kHour); }
  void setHour(int64_t v) { set(kHour, platform::Value(v)); }
  int64_t minute() const { return integer(kMinute); }
  void setMinute(int64_t v) { set(kMinute, platform::Value(v)); }
  // Identifier; primary key.
  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
};

}  // namespace vantaline
