// ReminderData: the stored record of one reminder time of a Reminder: the time of day, the kind
// of reminder, its weekdays and whether it is on. A new record has a new identifier, hour and
// minute -1, type "measure", no days and is off. It travels to and from the web service as a
// dictionary of "hour", "minute", "enabled" and "days" (weekday to 1 or 0); the identifier never
// travels, and the type is read from "name" but sent once by the Reminder itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "platform/db/Object.h"

namespace vantaline {

class ReminderData : public platform::db::Object {
 public:
  enum Field : size_t {
    kId = 0,
    kHour = 1,
    kMinute = 2,
    kType = 3,
    kDays = 4,
    kEnabled = 5,
  };

  static platform::db::SchemaPtr schema();
  // A new record with its own identifier.
  ReminderData();
  explicit ReminderData(platform::db::Object object) : Object(std::move(object)) {}

  // A new record from the dictionary form. A key that is missing or of another kind keeps the
  // new record's value: "hour" and "minute" only as integers, "name" only as a text, "enabled"
  // as any number (not zero is on), "days" only when every value is an integer (not zero is on),
  // in the dictionary's own order.
  static ReminderData fromDictionary(const platform::Dictionary& dictionary);
  // Exactly "hour", "minute", "enabled" (1 or 0) and "days" (each entry's day to 1 or 0; of two
  // entries of the same day the later one stands).
  platform::Dictionary toDictionary() const;

  // Identifier; primary key.
  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
  int64_t hour() const { return integer(kHour); }
  void setHour(int64_t v) { set(kHour, platform::Value(v)); }
  int64_t minute() const { return integer(kMinute); }
  void setMinute(int64_t v) { set(kMinute, platform::Value(v)); }
  std::string type() const { return string(kType); }
  void setType(const std::string& v) { set(kType, platform::Value(v)); }
  std::vector<ReminderDay> days() const;
  void setDays(const std::vector<ReminderDay>& days);
  bool enabled() const { return boolean(kEnabled); }
  void setEnabled(bool v) { set(kEnabled, platform::Value(v)); }
};

}  // namespace vantaline
