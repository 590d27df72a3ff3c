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
};

}  // namespace vantaline
