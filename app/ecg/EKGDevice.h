// EKGDevice: the device an ECG recording was made with (kept inside its EKGRecord), as the ECG
// kit describes it, with its dictionary form towards the web service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// The kit's device-type texts.
inline constexpr const char* KVQDeviceTypeMobile = "KVQDeviceTypeMobile";
inline constexpr const char* KVQDeviceTypeQuillon = "KVQDeviceTypeQuillon";
inline constexpr const char* KVQDeviceTypeBand = "KVQDeviceTypeBand";
// The recorder built into the combined blood-pressure and ECG monitor.
inline constexpr const char* KVQDeviceTypeTessaroOne = "KVQDeviceTypeTessaroOne";
inline constexpr const char* KVQDeviceTypeUnknown = "KVQDeviceTypeUnknown";

class EKGDevice : public platform::db::Object {
 public:
  enum Field : size_t {
    kDeviceType = 0,
    kHardwareRevision = 1,
    kFirmwareRevision = 2,
    kSerialNumber = 3,
    kBatteryLevel = 4,
    kUuid = 5,
  };

  static platform::db::SchemaPtr schema();
  EKGDevice() : Object(schema()) {}
  explicit EKGDevice(platform::db::Object object) : Object(std::move(object)) {}
  // From the web service's or the kit bridge's dictionary; none when the value is not one. Keys
  // that are missing or of another type give empty texts and 0.
  static std::optional<EKGDevice> fromDictionary(const platform::Value& value);
  // "deviceType", "hardwareRevision", "firmwareRevision", "serialNumber", "uuid" as texts and
  // "batteryLevel" as the shortest decimal text with at least one decimal ("85.0").
  platform::Dictionary toDictionary() const;

  std::string deviceType() const { return string(kDeviceType); }
  void setDeviceType(const std::string& v) { set(kDeviceType, platform::Value(v)); }
  std::string hardwareRevision() const { return string(kHardwareRevision); }
  void setHardwareRevision(const std::string& v) { set(kHardwareRevision, platform::Value(v)); }
  std::string firmwareRevision() const { return string(kFirmwareRevision); }
  void setFirmwareRevision(const std::string& v) { set(kFirmwareRevision, platform::Value(v)); }
  std::string serialNumber() const { return string(kSerialNumber); }
  void setSerialNumber(const std::string& v) { set(kSerialNumber, platform::Value(v)); }
  // Battery level as the kit reports it (a 32-bit value).
  float batteryLevel() const { return static_cast<float>(real(kBatteryLevel)); }
  void setBatteryLevel(float v) { set(kBatteryLevel, platform::Value(static_cast<double>(v))); }
  std::string uuid() const { return string(kUuid); }
  void setUuid(const std::string& v) { set(kUuid, platform::Value(v)); }
};

}  // namespace vantaline
