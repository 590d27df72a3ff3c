// ZQQuillonConstants: the identifiers of the six-lead recorder's services and characteristics
// (the Bluetooth SIG Battery and Device Information ones, and the maker's ECG ones) with the names
// the log lines use, the error domain of its command statuses, and the access word of its unlock
// command. The maker's identifiers and the domain's text are kept here and nowhere else. The
// access word is a run-time setting (VANTALINE_QUILLON_ACCESS_WORD, else quillonAccessWord in the
// sandbox's ritmova.settings); it is never logged.
#pragma once

#include <string>

#include "platform/bluetooth/BluetoothUUID.h"

namespace ritmova {

inline constexpr const char* ZQBluetoothErrorDomain = "ZQBluetoothErrorDomain";

class ZQQuillonConstants {
 public:
  using UUID = platform::bluetooth::BluetoothUUID;

  static const ZQQuillonConstants& constants();

  const UUID batteryServiceUUID{0x180F};
  const UUID batteryLevelCharacteristicUUID{0x2A19};
  const UUID deviceInfoServiceUUID{0x180A};
  const UUID deviceInfoModelNumberCharacteristicUUID{0x2A24};
  const UUID deviceInfoSerialNumberCharacteristicUUID{0x2A25};
  const UUID deviceInfoFirmwareRevisionCharacteristicUUID{0x2A26};
  const UUID deviceInfoHardwareRevisionCharacteristicUUID{0x2A27};
  const UUID deviceInfoSoftwareRevisionCharacteristicUUID{0x2A28};
  const UUID deviceInfoManufacturerNameCharacteristicUUID{0x2A29};
  const UUID ecg1LeadServiceUUID = UUID::parse("7A6E0001-4C2B-4F6A-9D3E-5B8C1A2F0E71");
  const UUID ecg1LeadCharacteristicUUID = UUID::parse("7A6E0002-4C2B-4F6A-9D3E-5B8C1A2F0E71");
  const UUID ecg6LeadServiceUUID = UUID::parse("7A6F0001-4C2B-4F6A-9D3E-5B8C1A2F0E72");
  const UUID ecg6LeadCmdCharacteristicUUID = UUID::parse("7A6F0002-4C2B-4F6A-9D3E-5B8C1A2F0E72");
  const UUID ecg6LeadEcgCharacteristicUUID = UUID::parse("7A6F0003-4C2B-4F6A-9D3E-5B8C1A2F0E72");

  // "battery service", ...; "Unknown service: <uuid>" for any other.
  std::string serviceName(const UUID& uuid) const;
  // "battery level", ...; "Unknown characteristic: <uuid>" for any other.
  std::string characteristicName(const UUID& uuid) const;

  // The eight-letter word of the access-key command, read at each call.
  static std::string accessKeyWord();

 private:
  ZQQuillonConstants() = default;
};

}  // namespace ritmova
