#include "recording/ZQQuillonConstants.h"

#include "platform/foundation/RuntimeSetting.h"

namespace ritmova {

const ZQQuillonConstants& ZQQuillonConstants::constants() {
  static const ZQQuillonConstants* instance = new ZQQuillonConstants();
  return *instance;
}

std::string ZQQuillonConstants::serviceName(const UUID& uuid) const {
  if (uuid == batteryServiceUUID)
    return "battery service";
  if (uuid == deviceInfoServiceUUID)
    return "device info";
  if (uuid == ecg1LeadServiceUUID)
    return "1-lead ecg service";
  if (uuid == ecg6LeadServiceUUID)
    return "6-lead ecg service";
  return "Unknown service: " + uuid.UUIDString();
}

std::string ZQQuillonConstants::characteristicName(const UUID& uuid) const {
  const std::pair<const UUID*, const char*> names[] = {
      {&batteryLevelCharacteristicUUID, "battery level"},
      {&deviceInfoModelNumberCharacteristicUUID, "device info - model number"},
      {&deviceInfoSerialNumberCharacteristicUUID, "device info - serial number"},
      {&deviceInfoFirmwareRevisionCharacteristicUUID, "device info - firmware revision"},
      {&deviceInfoHardwareRevisionCharacteristicUUID, "device info - hardware revision"},
      {&deviceInfoSoftwareRevisionCharacteristicUUID, "device info - software revision"},
      {&deviceInfoManufacturerNameCharacteristicUUID, "device info - manufacturer name"},
      {&ecg1LeadCharacteristicUUID, "1-lead ecg characteristic"},
      {&ecg6LeadCmdCharacteristicUUID, "6-lead cmd characteristic"},
      {&ecg6LeadEcgCharacteristicUUID, "6-lead ecg characteristic"},
  };
  for (const auto& [known, name] : names)
    if (*known == uuid)
      return name;
  return "Unknown characteristic: " + uuid.UUIDString();
}

std::string ZQQuillonConstants::accessKeyWord() {
  return platform::runtimeSetting("VANTALINE_QUILLON_ACCESS_WORD", "ritmova.settings",
                                  "quillonAccessWord");
}

}  // namespace ritmova
