/*
 * Builds the two recorder texts from whichever optional fields have been read, leaving unread ones
 * out.
 */
#include "recording/ZQBluetoothDeviceProperties.h"

namespace ritmova {

std::string ZQBluetoothDeviceProperties::recorderHardware() const {
  if (hardwareRevision && firmwareRevision)
    return "quillon hw" + *hardwareRevision + " fw" + *firmwareRevision;
  return "quillon";
}

std::string ZQBluetoothDeviceProperties::deviceData() const {
  std::string text;
  if (serialNumber)
    text = "SN=" + *serialNumber;
  // Level 0 counts as read, so without a serial it gives "BAT=0".
  if (batteryLevel >= 0) {
    if (serialNumber)
      text += ",";
    text += "BAT=" + std::to_string(batteryLevel);
  }
  return text;
}

}  // namespace ritmova
