// ReminderTime: a stored time of day of a schedule (the medication schedules list them), with a
// concrete date carrying that time and whether it is on. It also travels inside a Value, as the
// reminder time of an intake entry.
#pragma once

#include <cstdint>

#include "platform/db/Object.h"
#include "platform/foundation/Object.h"

namespace vantaline {

class ReminderTime : public platform::db::Object, public platform::Object {
 public:
  enum Field : size_t {
    kHour = 0,
    kMinute = 1,
    kDate = 2,
    kIsEnabled = 3,
  };

  static platform::db::SchemaPtr schema();
  // 00:00, dated now, off.
  ReminderTime();
  // Today at hour:minute, second 0, in the current calendar and zone (a time that does not exist
  // today takes the next one that does; now when the calendar gives none), off.
  ReminderTime(int hour, int minute);
  explicit ReminderTime(platform::db::Object object) : platform::db::Object(std::move(object)) {}

  int64_t hour() const { return integer(kHour); }
  void setHour(int64_t v) { set(kHour, platform::Value(v)); }
  int64_t minute() const { return integer(kMinute); }
  void setMinute(int64_t v) { set(kMinute, platform::Value(v)); }
  // Milliseconds since 1970.
  int64_t date() const { return integer(kDate); }
  void setDate(int64_t v) { set(kDate, platform::Value(v)); }
  bool isEnabled() const { return boolean(kIsEnabled); }
  void setIsEnabled(bool v) { set(kIsEnabled, platform::Value(v)); }
};

}  // namespace vantaline
