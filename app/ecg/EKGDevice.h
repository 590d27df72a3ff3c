// EKGDevice: the device an ECG recording was made with (kept inside its EKGRecord).
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class EKGDevice : public platform::db::Object {
 public:
  enum Field : size_t {
    kDeviceType = 0,
  };

  static platform::db::SchemaPtr schema();
  EKGDevice() : Object(schema()) {}
  explicit EKGDevice(platform::db::Object object) : Object(std::move(object)) {}

  // The device-type text of the recorder.
  std::string deviceType() const { return string(kDeviceType); }
  void setDeviceType(const std::string& v) { set(kDeviceType, platform::Value(v)); }
};

}  // namespace vantaline
