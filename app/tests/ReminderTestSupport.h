// Stored reminders and readings for the reminder planning and skip tests: a reminder of one kind
// with its times and weekdays, and blood-pressure and weight readings at a given moment.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/ReminderDay.h"
#include "data/SaveObject.h"
#include "data/UserReminder.h"
#include "data/Weight.h"
#include "medication/Reminder.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {

// Whether a pending request rings at the local moment: its components against the wall clock.
inline bool requestRingsAt(const platform::NotificationRequest& request, platform::Date moment) {
  const platform::Dictionary* at = request.calendarComponents.asDictionary();
  if (!at)
    return false;
  using Component = platform::Calendar::Component;
  const auto parts = platform::Calendar::current().dateComponents(
      {Component::year, Component::month, Component::day, Component::weekday, Component::hour,
       Component::minute},
      moment);
  auto matches = [&](const char* key, std::optional<int> value) {
    const platform::Value wanted = at->get(key);
    return wanted.isAbsent() || (value && wanted == platform::Value(*value));
  };
  return matches("year", parts.year) && matches("month", parts.month) &&
         matches("day", parts.day) && matches("weekday", parts.weekday) &&
         matches("hour", parts.hour) && matches("minute", parts.minute);
}

struct ReminderTimeSpec {
  int hour;
  int minute;
  std::vector<std::string> days;  // the enabled weekdays; the others of the week are off
  bool enabled = false;           // a watch reminds of it
};

inline vantaline::Reminder makeReminder(const std::string& id,
                                        const std::string& type,
                                        int64_t startDate,
                                        const std::vector<ReminderTimeSpec>& times) {
  static const char* const kWeek[] = {"sunday",   "monday", "tuesday", "wednesday",
                                      "thursday", "friday", "saturday"};
  vantaline::Reminder reminder;
  reminder.setId(id);
  reminder.setType(type);
  reminder.setStartDate(startDate);
  std::vector<vantaline::ReminderData> list;
  for (const ReminderTimeSpec& spec : times) {
    vantaline::ReminderData time;
    time.setHour(spec.hour);
    time.setMinute(spec.minute);
    time.setType(type);
    time.setEnabled(spec.enabled);
    std::vector<vantaline::ReminderDay> days;
    for (const char* name : kWeek) {
      const bool on = std::find(spec.days.begin(), spec.days.end(), name) != spec.days.end();
      days.emplace_back(std::nullopt, name, on, vantaline::ReminderSkipState::none);
    }
    time.setDays(days);
    list.push_back(time);
  }
  reminder.setReminderList(list);
  return reminder;
}

// A user reminder (the older-style list) on the given weekdays, the others of the week off, stored
// as synchronised at 5.
inline vantaline::UserReminder makeUserReminder(int64_t id,
                                                int hour,
                                                int minute,
                                                const std::string& type,
                                                bool enabled,
                                                const std::vector<std::string>& onDays) {
  static const char* const kWeek[] = {"sunday",   "monday", "tuesday", "wednesday",
                                      "thursday", "friday", "saturday"};
  vantaline::UserReminder reminder;
  reminder.setId(id);
  reminder.setHour(hour);
  reminder.setMinute(minute);
  reminder.setType(type);
  reminder.setEnabled(enabled);
  std::vector<vantaline::ReminderDay> days;
  for (const char* name : kWeek)
    days.emplace_back(std::nullopt, name,
                      std::find(onDays.begin(), onDays.end(), name) != onDays.end(),
                      vantaline::ReminderSkipState::ignoreToSkip);
  reminder.setDays(days);
  reminder.setUpdatedTimestamp(5);
  reminder.setSyncTimestamp(5);
  return reminder;
}

inline void storeReminder(vantaline::Reminder reminder) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] { vantaline::saveObject(reminder, true, **database); }));
}

inline void storeBloodPressureReading(int64_t startDate,
                                      int64_t systolic = 120,
                                      int64_t diastolic = 80) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  vantaline::BloodPressure reading;
  reading.setStartDate(startDate);
  reading.setTimeZone("0");
  reading.updateMeasurementLocalDate();
  reading.setSystolic(systolic);
  reading.setDiastolic(diastolic);
  reading.setPulse(60);
  ASSERT_TRUE(
      (*database)->write([&] { (*database)->add(reading, platform::db::UpdatePolicy::all); }));
}

inline void storeWeightReading(int64_t startDate) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  vantaline::Weight reading;
  reading.setStartDate(startDate);
  reading.setTimeZone("0");
  reading.updateMeasurementLocalDate();
  reading.setMeasurement(70);
  ASSERT_TRUE(
      (*database)->write([&] { (*database)->add(reading, platform::db::UpdatePolicy::all); }));
}

// The skip states of the first reminder of the type, as "day@h:m=state" for every enabled day.
inline std::vector<std::string> skipStates(const std::string& id) {
  std::vector<std::string> out;
  auto database = platform::db::Database::open();
  EXPECT_TRUE(database);
  if (!database)
    return out;
  auto reminder = (*database)->object<vantaline::Reminder>(platform::Value(id));
  if (!reminder)
    return out;
  for (const vantaline::ReminderData& time : reminder->reminderList())
    for (const vantaline::ReminderDay& day : time.days())
      if (day.enable())
        out.push_back(day.day() + "@" + std::to_string(time.hour()) + ":" +
                      std::to_string(time.minute()) + "=" + std::to_string(day.skippable()));
  return out;
}

}  // namespace apptest
