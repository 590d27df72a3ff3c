// UserAppSettings: the stored record of the user's app settings, keyed by the e-mail address: the
// notification switches, the daily report, the night theme and the vitals the user tracks. It
// travels as the profile's "appSettings" section (see the dictionary constructor and
// toDictionary()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/VitalsTracking.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class UserAppSettings : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kAfibDetectionNotification = 1,
    kNotification = 2,
    kInsightsNotification = 3,
    kSyncCompleteNotification = 4,
    kNightMode = 5,
    kIsSynced = 6,
    kUpdatedTimestamp = 7,
    kTracking = 8,
    kDailyReport = 9,
    kMetaData = 10,
  };

  static platform::db::SchemaPtr schema();
  UserAppSettings() : Object(schema()) {}
  explicit UserAppSettings(platform::db::Object object) : Object(std::move(object)) {}

  // The record of that primary key (the user's e-mail address) from the default database opened
  // on the calling thread; none when there is none or the database does not open (that error is
  // recorded with the crash reporter).
  static std::optional<UserAppSettings> find(const std::string& primaryKey);
  // A new record from the "appSettings" form, each field at its default unless its key holds a
  // value of its kind: "notification", "nightMode", "dailyReport" and
  // "afibDetectionNotification" numbers (non-zero: on); "insightsNotification" and
  // "syncCompleteNotification" decimal texts (non-zero: on; a text of no number: off);
  // "tracking" an object of tracking key to number (see setTracking).
  explicit UserAppSettings(const platform::Dictionary& dictionary);
  // The "appSettings" form of the stored record of that address: the four number switches as 0
  // or 1, the two text ones as "0" or "1", "tracking" as key to 0 or 1 (of a key listed twice,
  // the later entry); none without a record.
  static std::optional<platform::Dictionary> toDictionary(const std::string& emailAddress);

  // The user's e-mail address; primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // Notify about AFib detections. On for a new record (rows stored before the switch existed
  // are upgraded with it off).
  bool afibDetectionNotification() const { return boolean(kAfibDetectionNotification); }
  void setAfibDetectionNotification(bool v) { set(kAfibDetectionNotification, platform::Value(v)); }
  // The general notification switch: reminders and medication reminders are scheduled only
  // while it is on. On for a new record.
  bool notification() const { return boolean(kNotification); }
  void setNotification(bool v) { set(kNotification, platform::Value(v)); }
  // New-insight notices. On for a new record.
  bool insightsNotification() const { return boolean(kInsightsNotification); }
  void setInsightsNotification(bool v) { set(kInsightsNotification, platform::Value(v)); }
  // The notice after a background transfer. On for a new record.
  bool syncCompleteNotification() const { return boolean(kSyncCompleteNotification); }
  void setSyncCompleteNotification(bool v) { set(kSyncCompleteNotification, platform::Value(v)); }
  // The user chose the night theme.
  bool nightMode() const { return boolean(kNightMode); }
  void setNightMode(bool v) { set(kNightMode, platform::Value(v)); }
  // False while a change still has to be uploaded.
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  // When the record was last saved, in milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // The user receives the daily report on the previous day. On for a new record.
  bool dailyReport() const { return boolean(kDailyReport); }
  void setDailyReport(bool v) { set(kDailyReport, platform::Value(v)); }
  // The user's per-vital switches, in the order they were saved.
  std::vector<VitalsTracking> tracking() const;
  void setTracking(const std::vector<VitalsTracking>& list);
  // The list from an object of tracking key to number: one entry per key, in the object's order,
  // on when the number is not 0. An object holding anything but numbers leaves the list as it is.
  void setTracking(const platform::Dictionary& tracking);
  // Free text kept with the record; the app neither reads nor writes it.
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
};

}  // namespace vantaline
