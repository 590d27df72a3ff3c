// ReminderDay: the stored record of one weekday entry of a reminder.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class ReminderDay : public platform::db::Object {
 public:
  enum Field : size_t {
    kId = 0,
    kSkippable = 1,
    kDay = 2,
    kEnable = 3,
  };

  static platform::db::SchemaPtr schema();
  ReminderDay() : Object(schema()) {}
  explicit ReminderDay(platform::db::Object object) : Object(std::move(object)) {}

  // Identifier; primary key.
  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
  // The entry may be skipped.
  bool skippable() const { return boolean(kSkippable); }
  void setSkippable(bool v) { set(kSkippable, platform::Value(v)); }
  // The weekday in lower-case English ("sunday" to "saturday").
  std::string day() const { return string(kDay); }
  void setDay(const std::string& v) { set(kDay, platform::Value(v)); }
  // The reminder is on that day.
  bool enable() const { return boolean(kEnable); }
  void setEnable(bool v) { set(kEnable, platform::Value(v)); }
};

}  // namespace vantaline
