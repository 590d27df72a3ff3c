// BLEUtil: conversions between UUID text and the platform's UUID objects, used for scan filters.
#pragma once

#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"

namespace velmo {

class BLEUtil {
 public:
  BLEUtil() = delete;

  // One platform UUID per text, in order. A text of exactly four characters is widened on the
  // Bluetooth base UUID ("0000" + text + "-0000-1000-8000-00805f9b34fb"); any other is used as it
  // is. A text that is not a UUID is left out (and logged).
  static std::vector<platform::bluetooth::BluetoothUUID> changeCbuuids(
      const std::vector<std::string>& uuids);
  // The platform's text of each UUID, in order, case unchanged.
  static std::vector<std::string> changeNsstringUuids(
      const std::vector<platform::bluetooth::BluetoothUUID>& uuids);
};

}  // namespace velmo
