// Util: small helpers of the app's device layer. The device-group numbers: the maker's devices
// advertise a local name "<prefix>_<4 hex digits of the device group><4 hex digits of the included
// group><suffix>"; these helpers read both numbers out of such a name (case ignored).
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class Util {
 public:
  static constexpr const char* deviceGroupIDKey = "deviceGroupIDKey";
  static constexpr const char* deviceGroupIncludedGroupIDKey = "deviceGroupIncludedGroupIDKey";

  // A new dictionary with "deviceGroupIDKey" (the device group) and
  // "deviceGroupIncludedGroupIDKey" (the included group), each a 32-bit signed number; both -1
  // when the name does not have the form above.
  static platform::Dictionary getDeviceGroupIds(const std::string& localName);
  // The included group alone; -1 when the name does not have the form above.
  static int32_t getDeviceGroupIncludedId(const std::string& localName);
};

}  // namespace vantaline
