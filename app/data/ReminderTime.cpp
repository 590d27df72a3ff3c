/*
 * Builds the stored form of a reminder: one shared schema, and constructors that fill a new record
 * through the header's positional setters.
 */
#include "data/ReminderTime.h"

#include "base/Milliseconds.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"

namespace vantaline {

// The header reads and writes fields by position, so the order here must match its Field enum:
// hour 0, minute 1, date 2, isEnabled 3.
platform::db::SchemaPtr ReminderTime::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ReminderTime")
                                   .field("hour", FieldType::integer)
                                   .field("minute", FieldType::integer)
                                   .field("date", FieldType::integer)
                                   .field("isEnabled", FieldType::boolean));
  return schema;
}

ReminderTime::ReminderTime() : platform::db::Object(schema()) {
  setDate(currentTimeMilliseconds());
}

// Delegating first puts the current time in the date, so the field is filled even when the
// calendar yields nothing below.
ReminderTime::ReminderTime(int hour, int minute) : ReminderTime() {
  setHour(hour);
  setMinute(minute);
  const platform::Date now = platform::Clock::now();
  const platform::Calendar calendar = platform::Calendar::current();
  if (auto date = calendar.dateBySettingHour(hour, minute, 0, calendar.startOfDay(now)))
    setDate(milliseconds(*date));
}

}  // namespace vantaline
