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
};

}  // namespace vantaline
