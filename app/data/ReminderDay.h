// ReminderDay: the stored record of one weekday entry of a reminder: the weekday, whether the
// reminder fires on it and the skip state of its next occurrence (0 none, 1 skipped by the user,
// 2 not offered for skipping).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ReminderNotificationModel.h"
#include "platform/db/Object.h"

namespace vantaline {

// The weekday names a ReminderDay keeps, in calendar order from Sunday.
enum class ReminderWeekday { sunday, monday, tuesday, wednesday, thursday, friday, saturday };
std::string_view rawValue(ReminderWeekday day);
// Exactly the seven lower-case names; none for any other text.
std::optional<ReminderWeekday> reminderWeekdayFromRawValue(std::string_view text);
// 0, 1 and 2 only.
std::optional<ReminderSkipState> reminderSkipStateFromRawValue(int64_t value);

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
  // An entry with the given identifier (a new one when none is given).
  ReminderDay(std::optional<std::string> id,
              const std::string& day,
              bool enable,
              ReminderSkipState skippable);
  explicit ReminderDay(platform::db::Object object) : Object(std::move(object)) {}

  // Identifier; primary key.
  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
  // The skip state of the next occurrence, as its integer.
  int64_t skippable() const { return integer(kSkippable); }
  void setSkippable(int64_t v) { set(kSkippable, platform::Value(v)); }
  // The same as a state; a stored value outside 0-2 stops the app, as nothing writes one.
  ReminderSkipState skipState() const;
  void setSkipState(ReminderSkipState state) { setSkippable(static_cast<int64_t>(state)); }
  // The weekday in lower-case English ("sunday" to "saturday").
  std::string day() const { return string(kDay); }
  void setDay(const std::string& v) { set(kDay, platform::Value(v)); }
  // The reminder is on that day.
  bool enable() const { return boolean(kEnable); }
  void setEnable(bool v) { set(kEnable, platform::Value(v)); }
};

}  // namespace vantaline
