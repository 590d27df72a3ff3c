// KVQDevice: the recorder of a recording: its device type (KVQDeviceType...), revisions, serial
// number, battery level (-1 when none was reported) and identifier. Two devices are equal when
// their device type, revisions, serial numbers (an absent and an empty text count as equal) and
// battery levels are; the identifier takes part in neither equality nor hash. A device archives to
// a dictionary of its coding keys, the battery level as a 32-bit float.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace ritmova {

inline constexpr const char* KVQDeviceTypeKey = "KVQDeviceTypeKey";
inline constexpr const char* KVQHardwareRevisionKey = "KVQHardwareRevisionKey";
inline constexpr const char* KVQFirmwareRevisionKey = "KVQFirmwareRevisionKey";
inline constexpr const char* KVQSerialNumberKey = "KVQSerialNumberKey";
inline constexpr const char* KVQBatteryLevelKey = "KVQBatteryLevelKey";
inline constexpr const char* KVQUUIDKey = "KVQUUIDKey";

struct KVQDevice {
  KVQDevice(std::string deviceType,
            std::optional<std::string> hardwareRevision,
            std::optional<std::string> firmwareRevision,
            std::optional<std::string> serialNumber,
            double batteryLevel,
            std::optional<std::string> uuid);
  // No revisions, no serial number, battery level -1.
  explicit KVQDevice(std::string deviceType, std::optional<std::string> uuid = std::nullopt);

  std::string deviceType;
  std::optional<std::string> hardwareRevision;
  std::optional<std::string> firmwareRevision;
  std::optional<std::string> serialNumber;
  double batteryLevel = -1;
  std::optional<std::string> uuid;

  bool isEqualToKVQDevice(const KVQDevice& other) const;
  friend bool operator==(const KVQDevice& a, const KVQDevice& b) { return a.isEqualToKVQDevice(b); }
  uint64_t hash() const;
  std::shared_ptr<KVQDevice> copy() const { return std::make_shared<KVQDevice>(*this); }

  // The archive: each field present under its coding key.
  platform::Dictionary encodeWithCoder() const;
  // A device from an archive; fields whose key is missing stay unset (battery level 0).
  static std::shared_ptr<KVQDevice> initWithCoder(const platform::Dictionary& coder);
};

}  // namespace ritmova
