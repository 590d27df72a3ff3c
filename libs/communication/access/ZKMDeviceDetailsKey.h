// ZKMDeviceDetailsKey: the keys of a device-details request of the proprietary link and of its
// result map.
#pragma once

namespace velmo {

class ZKMDeviceDetailsKey {
 public:
  static const char* SYSTEM_ID() { return "SYSTEM_ID"; }
  static const char* SERIAL_NO() { return "SERIAL_NO"; }
  static const char* I_BEACON_PROXIMITY_UUID() { return "I_BEACON_PROXIMITY_UUID"; }
  static const char* I_BEACON_MAJOR_VALUE() { return "I_BEACON_MAJOR_VALUE"; }
  static const char* I_BEACON_MINOR_VALUE() { return "I_BEACON_MINOR_VALUE"; }
  static const char* FIRMWARE_REVISION() { return "FIRMWARE_REVISION"; }
  static const char* SOFTWARE_REVISION() { return "SOFTWARE_REVISION"; }
};

}  // namespace velmo
