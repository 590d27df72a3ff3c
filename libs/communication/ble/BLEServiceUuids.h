// BLEServiceUuids: the GATT services the library knows by name: the SIG services and the
// maker's own (and the NFC reader's) 128-bit services, the maker's link service also in its short
// form. Every accessor returns its UUID as lower-case text: four hex digits for a 16-bit SIG UUID,
// the 8-4-4-4-12 form otherwise. Compare the text with discovered UUIDs case-insensitively, or turn
// it into a BluetoothUUID; never compare it byte for byte with the platform's text.
#pragma once

#include <string>

namespace velmo {

class BLEServiceUuids {
 public:
  BLEServiceUuids() = delete;

  static std::string ALERT_NOTIFICATION();
  static std::string AUTOMATION_IO();
  static std::string BATTERY_SERVICE();
  static std::string BLOOD_PRESSURE();
  static std::string BODY_COMPOSITION();
  static std::string BOND_MANAGEMENT();
  static std::string CONTINUOUS_GLUCOSE_MONITORING();
  static std::string CURRENT_TIME();
  static std::string CYCLING_POWER();
  static std::string CYCLING_SPEED_AND_CADENCE();
  static std::string DEVICE_INFORMATION();
  static std::string ENVIRONMENTAL_SENSING();
  static std::string GENERIC_ACCESS();
  static std::string GENERIC_ATTRIBUTE();
  static std::string GLUCOSE();
  static std::string HEALTH_THERMOMETER();
  static std::string HEART_RATE();
  static std::string HTTP_PROXY();
  static std::string HUMAN_INTERFACE_DEVICE();
  static std::string IMMEDIATE_ALERT();
  static std::string INDOOR_POSITIONING();
  static std::string INTERNET_PROTOCOL_SUPPORT();
  static std::string LINK_LOSS();
  static std::string LOCATION_AND_NAVIGATION();
  static std::string NEXT_DST_CHANGE();
  static std::string OBJECT_TRANSFER();
  static std::string PHONE_ALERT_STATUS();
  static std::string PULSE_OXIMETER();
  static std::string REFERENCE_TIME_UPDATE();
  static std::string RUNNING_SPEED_AND_CADENCE();
  static std::string SCAN_PARAMETERS();
  static std::string TRANSPORT_DISCOVERY();
  static std::string TX_POWER();
  static std::string USER_DATA();
  static std::string WEIGHT_SCALE();
  static std::string VELMO_JORVEL_LINK();
  static std::string VELMO_JORVEL_LINK_SHORT();
  static std::string PASORI();
  static std::string BLOOD_PRESSURE_K();
  static std::string VELMO_CUSTOM_PULSE_OXIMETER();
};

}  // namespace velmo
