// UserWatchSettings: the smart-watch settings of a user, keyed by the e-mail address: clock and
// date style, distance unit, sleep window and the notification switch of each application. Its
// dictionary forms travel with the profile ("watchSettings").
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// The watch's notification switch of one application.
class WatchNotification : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };
  static platform::db::SchemaPtr schema();
  WatchNotification() : Object(schema()) {}
};

// A meridian as the time pickers show it: its text (empty in 24-hour mode) and whether it is
// the morning one.
struct SelectedTimeMeridian {
  std::string value;
  bool isAM = false;
  friend bool operator==(const SelectedTimeMeridian&, const SelectedTimeMeridian&) = default;
};

class UserWatchSettings : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kIs24Hour = 1,
    kDistanceUnit = 2,
    kDateFormat = 3,
    kNotifications = 4,
    kSleepStartTime = 5,
    kSleepStopTime = 6,
    kIsAutoSleep = 7,
    kUpdatedTimestamp = 8,
    kIsSynced = 9,
    kMetaData = 10,
  };

  static platform::db::SchemaPtr schema();
  UserWatchSettings() : Object(schema()) {}
  explicit UserWatchSettings(platform::db::Object object) : Object(std::move(object)) {}
  // From the "watchSettings" form: "is24Hour", "distanceUnit", "dateFormat", "sleepStartTime",
  // "sleepStopTime", "autoSleep" and the "notification" dictionary; others keep their defaults.
  explicit UserWatchSettings(const platform::Dictionary& dictionary);

  // The stored record of that address (unchanged) in the default database; none when there is
  // none or the database does not open.
  static std::optional<UserWatchSettings> find(const std::string& emailAddress);
  // The upload form of the stored record of that address; "notification" is the user default
  // "existingNotificationSettings" when it holds a value. None without a record.
  static std::optional<platform::Dictionary> uploadDictionary(const std::string& emailAddress);

  // The meridian of a stored hour (0 to 23): in 24-hour mode an empty text and not AM;
  // otherwise AM below 12 with the localised "def_am", else "def_pm".
  SelectedTimeMeridian meridian(int64_t hour) const;

  // The notification list as application key to 0 or 1.
  std::map<std::string, int64_t> notificationSettings() const;
  // Replaces the notification list with the entries of a dictionary of numbers.
  void setNotifications(const platform::Dictionary& notifications);

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // 0 kilometres, 1 miles.
  int64_t distanceUnit() const { return integer(kDistanceUnit); }
  void setDistanceUnit(int64_t v) { set(kDistanceUnit, platform::Value(v)); }
  bool is24Hour() const { return boolean(kIs24Hour); }
  void setIs24Hour(bool v) { set(kIs24Hour, platform::Value(v)); }
  // 1: the day before the month; 0 otherwise.
  int64_t dateFormat() const { return integer(kDateFormat); }
  void setDateFormat(int64_t v) { set(kDateFormat, platform::Value(v)); }
  bool isAutoSleep() const { return boolean(kIsAutoSleep); }
  void setIsAutoSleep(bool v) { set(kIsAutoSleep, platform::Value(v)); }
  std::string sleepStartTime() const { return string(kSleepStartTime); }
  void setSleepStartTime(const std::string& v) { set(kSleepStartTime, platform::Value(v)); }
  std::string sleepStopTime() const { return string(kSleepStopTime); }
  void setSleepStopTime(const std::string& v) { set(kSleepStopTime, platform::Value(v)); }
};

}  // namespace vantaline
