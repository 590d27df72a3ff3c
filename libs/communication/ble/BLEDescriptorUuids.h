// BLEDescriptorUuids: the GATT descriptors the library knows by name (SIG descriptors).
// Every accessor returns its UUID as lower-case text: four hex digits for a 16-bit SIG UUID, the
// 8-4-4-4-12 form otherwise. Compare the text with discovered UUIDs case-insensitively, or turn it
// into a BluetoothUUID; never compare it byte for byte with the platform's text.
#pragma once

#include <string>

namespace velmo {

class BLEDescriptorUuids {
 public:
  BLEDescriptorUuids() = delete;

  static std::string CHARACTERISTIC_EXTENDED_PROPERTIES();
  static std::string CHARACTERISTIC_USER_DESCRIPTION();
  static std::string CLIENT_CHARACTERISTIC_CONFIGURATION();
  static std::string SERVER_CHARACTERISTIC_CONFIGURATION();
  static std::string CHARACTERISTIC_PRESENTATION_FORMAT();
  static std::string CHARACTERISTIC_AGGREGATE_FORMAT();
  static std::string VALID_RANGE();
  static std::string EXTERNAL_REPORT_REFERENCE();
  static std::string REPORT_REFERENCE();
  static std::string NUMBER_OF_DIGITALS();
  static std::string VALUE_TRIGGER_SETTING();
  static std::string ES_CONFIGURATION();
  static std::string ES_MEASUREMENT();
  static std::string ES_TRIGGER_SETTING();
  static std::string TIME_TRIGGER_SETTING();
};

}  // namespace velmo
