// BLEAdvertiseDataKeys: the keys of the scan-result record handed to scan listeners for every
// device found.
#pragma once

#include <string>

namespace velmo {

class BLEAdvertiseDataKeys {
 public:
  BLEAdvertiseDataKeys() = delete;

  // The advertised local name.
  static std::string ADVERTISE_LOCALNAME() { return "localName"; }
  // The peripheral's identifier as UUID text ("" when there is none).
  static std::string ADVERTISE_UUID() { return "uuid"; }
  // The platform's advertisement data, unchanged.
  static std::string ADVERTISE_DATAS() { return "datas"; }
  // The parsed manufacturer-specific data, added by the device access layer.
  static std::string ADVERTISE_MSD_PARSE() { return "parseMsd"; }
};

}  // namespace velmo
