// QMVEquipmentData: the data-type key of the device-setting and vital-data dictionaries: the
// lower-case hexadecimal text of the data-type number without leading zeros (0x1005 gives
// "1005").
#pragma once

#include <cstdint>
#include <string>

namespace velmo {

class QMVEquipmentData {
 public:
  static std::string keyOfValue(int64_t value);
};

}  // namespace velmo
