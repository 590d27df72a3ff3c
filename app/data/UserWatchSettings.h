// UserWatchSettings: the smart-watch settings of a user, keyed by the e-mail address: clock and
// date style, distance unit, sleep window and the notification switch of each application. It
// travels as the profile's "watchSettings" section (settings(from:) reads it, toDictionary writes
// it), and gives the values a watch transfer writes (deviceSettingValue,
// deviceNotificationSettings).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

// The watch's notification switch of one application ("deviceNotifications": of all of them).
class WatchNotification : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };
  static platform::db::SchemaPtr schema();
  WatchNotification() : Object(schema()) {}
  explicit WatchNotification(platform::db::Object object) : Object(std::move(object)) {}
  static WatchNotification make(const std::string& key, bool value);

  std::string key() const { return string(kKey); }
  bool value() const { return boolean(kValue); }
};

// A meridian as the time pickers show it: its text (empty in 24-hour mode) and whether it is
// the morning one.
struct SelectedTimeMeridian {
  std::string value;
  bool isAM = false;
  friend bool operator==(const SelectedTimeMeridian&, const SelectedTimeMeridian&) = default;
};

// One application's entry of the watch's notification table.
struct WatchNotificationSetting {
  std::string key;
  bool enabled = true;
  uint8_t category = 255;
  friend bool operator==(const WatchNotificationSetting&,
                         const WatchNotificationSetting&) = default;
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
  static constexpr const char* allNotificationsKey = "deviceNotifications";

  static platform::db::SchemaPtr schema();
  // A new record: 12-hour clock, miles, "MM/DD", sleep from 21 to 7 with automatic sleep on, no
  // notification entries, not synced, changed now.
  UserWatchSettings();
  explicit UserWatchSettings(platform::db::Object object) : Object(std::move(object)) {}

  // A new record (not stored) from the "watchSettings" section. A value of the wrong kind keeps
  // the default; "distanceUnit" (a number or a text's leading integer) is 0 when absent or
  // unreadable. Sleep hours outside 0 to 23 and integers beyond 64 bits keep the default. A
  // "notification" object of numbers becomes the entries, with "deviceNotifications" on added
  // when it has none.
  static UserWatchSettings settings(const platform::Dictionary& from);
  // The stored record of that address (a detached copy) in the default database; none when
  // there is none or the database does not open (logged).
  static std::optional<UserWatchSettings> find(const std::string& emailAddress);
  // The same from a database the caller holds open.
  static std::optional<UserWatchSettings> find(const std::string& emailAddress,
                                               platform::db::Database& database);
  // The "watchSettings" section of the stored record of that address, in the order "is24Hour",
  // "distanceUnit", "dateFormat", "sleepStartTime", "sleepStopTime", "autoSleep" and
  // "notification" (the user default "existingNotificationSettings" as received, only when
  // set); none without a record or when the database does not open.
  static std::optional<platform::Dictionary> toDictionary(const std::string& emailAddress);
  // Stores the record under that address with that synced mark, replacing a stored one; inside
  // the caller's write transaction.
  void add(const std::string& emailAddress, bool isSynced, platform::db::Database& database);

  // Replaces the entries with one per key of the dictionary (in its order) whose key is not
  // blank once spaces and tabs are trimmed; the key is kept as given, on when its number is not
  // 0. Values that are no numbers count as 0.
  void setNotifications(const platform::Dictionary& notifications);
  std::vector<WatchNotification> notifications() const;
  // The entries as key to 1 or 0 (of a key listed twice, the later entry).
  platform::Dictionary notificationValues() const;

  // The text the watch gets for a setting code; none for a code it does not take, and for
  // "1027" while there are no entries. `is24HourTime` is the app's time-format answer: "2000"
  // is "0" only when it is true.
  std::optional<std::string> deviceSettingValue(const std::string& code,
                                                std::optional<bool> is24HourTime) const;
  // One entry per application key (not "deviceNotifications"), in the entries' order, of a key
  // listed twice the later switch.
  std::vector<WatchNotificationSetting> deviceNotificationSettings() const;
  // The category the watch files an application's notifications under: calls 1, mail 2,
  // messages 3, any other 255.
  static uint8_t notificationCategory(const std::string& key);

  // The meridian of a stored hour (0 to 23): in 24-hour mode an empty text and not AM;
  // otherwise AM below 12 with the localised "def_am", else "def_pm".
  SelectedTimeMeridian meridian(int64_t hour) const;
  // A stored hour as the pickers show it: itself in 24-hour mode; else 0 as 12, 13 to 23 less 12.
  int64_t displayHour(int64_t hour) const;
  // A shown hour back to 0 to 23: in 12-hour mode 12 AM is 0, other PM hours gain 12.
  int64_t watchHour(int64_t displayHour, bool isAM) const;

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // 1 miles, 0 kilometres.
  int64_t distanceUnit() const { return integer(kDistanceUnit); }
  void setDistanceUnit(int64_t v) { set(kDistanceUnit, platform::Value(v)); }
  bool is24Hour() const { return boolean(kIs24Hour); }
  void setIs24Hour(bool v) { set(kIs24Hour, platform::Value(v)); }
  // 0 "MM/DD", 1 "DD/MM".
  int64_t dateFormat() const { return integer(kDateFormat); }
  void setDateFormat(int64_t v) { set(kDateFormat, platform::Value(v)); }
  bool isAutoSleep() const { return boolean(kIsAutoSleep); }
  void setIsAutoSleep(bool v) { set(kIsAutoSleep, platform::Value(v)); }
  // Hours of the day (0 to 23) at which the watch's sleep period starts and ends.
  int64_t sleepStartTime() const { return integer(kSleepStartTime); }
  void setSleepStartTime(int64_t v) { set(kSleepStartTime, platform::Value(v)); }
  int64_t sleepStopTime() const { return integer(kSleepStopTime); }
  void setSleepStopTime(int64_t v) { set(kSleepStopTime, platform::Value(v)); }
  // Free text kept with the record; the app neither reads nor writes it.
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
};

}  // namespace vantaline
