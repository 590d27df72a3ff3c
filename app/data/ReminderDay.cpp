#include "data/ReminderDay.h"

#include <array>

#include "base/FatalError.h"
#include "platform/foundation/UUID.h"

namespace vantaline {

namespace {

constexpr std::array<std::string_view, 7> kWeekdayNames{
    "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

}  // namespace

std::string_view rawValue(ReminderWeekday day) {
  return kWeekdayNames[static_cast<size_t>(day)];
}

std::optional<ReminderWeekday> reminderWeekdayFromRawValue(std::string_view text) {
  for (size_t i = 0; i < kWeekdayNames.size(); ++i)
    if (kWeekdayNames[i] == text)
      return static_cast<ReminderWeekday>(i);
  return std::nullopt;
}

std::optional<ReminderSkipState> reminderSkipStateFromRawValue(int64_t value) {
  if (value < 0 || value > 2)
    return std::nullopt;
  return static_cast<ReminderSkipState>(value);
}

platform::db::SchemaPtr ReminderDay::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ReminderDay")
                                   .field("id", FieldType::string)
                                   .field("skippable", FieldType::integer)
                                   .field("day", FieldType::string)
                                   .field("enable", FieldType::boolean)
                                   .primaryKey("id"));
  return schema;
}

ReminderDay::ReminderDay(std::optional<std::string> id,
                         const std::string& day,
                         bool enable,
                         ReminderSkipState skippable)
    : ReminderDay() {
  setId(id ? *id : platform::UUID().uuidString());
  setDay(day);
  setEnable(enable);
  setSkipState(skippable);
}

ReminderSkipState ReminderDay::skipState() const {
  if (auto state = reminderSkipStateFromRawValue(skippable()))
    return *state;
  fatalError("ReminderDay: a skip state outside 0-2 is stored");
}

}  // namespace vantaline
