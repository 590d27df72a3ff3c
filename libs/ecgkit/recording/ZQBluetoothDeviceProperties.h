// ZQBluetoothDeviceProperties: what the six-lead recorder told about itself (Device Information
// strings and the battery level, -1 until read), and the two texts the recording file keeps of
// it: the recorder hardware and the device data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ritmova {

class ZQBluetoothDeviceProperties {
 public:
  std::optional<std::string> modelNumber;
  std::optional<std::string> serialNumber;
  std::optional<std::string> firmwareRevision;
  std::optional<std::string> hardwareRevision;
  std::optional<std::string> softwareRevision;
  std::optional<std::string> manufacturerName;
  int64_t batteryLevel = -1;

  // "quillon hw<hardware> fw<firmware>" when both are known, else "quillon".
  std::string recorderHardware() const;
  // "SN=<serial>" when known, then ("," after a serial) "BAT=<level>" when the level is known.
  std::string deviceData() const;
};

}  // namespace ritmova
