// Util: small helpers of the device layer.
#pragma once

#include <cstdint>
#include <string>

namespace vantaline {

class Util {
 public:
  // The device-group id in a device local name ("<name>_<4 hex><4 hex><rest>", case ignored):
  // the second group of four hexadecimal digits read as a number; -1 when the name has no group.
  static int32_t getDeviceGroupIncludedId(const std::string& localName);
};

}  // namespace vantaline
