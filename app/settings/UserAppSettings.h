// UserAppSettings: the stored record of the user's app settings, keyed by the e-mail address.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class UserAppSettings : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kAfibDetectionNotification = 1,
    kNightMode = 2,
    kIsSynced = 3,
    kUpdatedTimestamp = 4,
  };

  static platform::db::SchemaPtr schema();
  UserAppSettings() : Object(schema()) {}
  explicit UserAppSettings(platform::db::Object object) : Object(std::move(object)) {}

  // The user's e-mail address; primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // Notify about AFib detections.
  bool afibDetectionNotification() const { return boolean(kAfibDetectionNotification); }
  void setAfibDetectionNotification(bool v) { set(kAfibDetectionNotification, platform::Value(v)); }
  // The user chose the night theme.
  bool nightMode() const { return boolean(kNightMode); }
  void setNightMode(bool v) { set(kNightMode, platform::Value(v)); }
  // False while a change still has to be uploaded.
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  // When the record was last saved, in milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }

  // The user's record in the default database; none when there is none or the database cannot
  // be opened (the error then goes to the crash reporter).
  static std::optional<UserAppSettings> find(const std::string& emailAddress);
};

}  // namespace vantaline
