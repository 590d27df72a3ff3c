// UserEKGSettings: the stored record of the user's ECG settings, keyed by the e-mail address. It
// declares the fields that other parts of the app read and write: the ECG reading reminder and the
// chosen recorder.
#pragma once

#include <optional>
#include <string>

#include "data/UserReminder.h"
#include "platform/db/Object.h"

namespace vantaline {

class UserEKGSettings : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kReminders = 1,
    kDeviceType = 2,
  };

  static platform::db::SchemaPtr schema();
  UserEKGSettings() : Object(schema()) {}
  explicit UserEKGSettings(platform::db::Object object) : Object(std::move(object)) {}

  // The user's e-mail address; primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The ECG reading reminder, when one was set.
  std::optional<UserReminder> reminders() const;
  void setReminders(const std::optional<UserReminder>& reminder);
  // The chosen ECG recorder ("KVQDeviceTypeTessaroOne" for the combined blood-pressure and ECG
  // monitor's, "KVQDeviceTypeMobile", ...); "KVQDeviceTypeUnknown" until the user chooses one.
  std::string deviceType() const { return string(kDeviceType); }
  void setDeviceType(const std::string& v) { set(kDeviceType, platform::Value(v)); }
};

}  // namespace vantaline
