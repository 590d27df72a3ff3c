// MBRTBluetoothState: the Bluetooth state reported to the application; the Bluetooth core's
// numbers taken over one to one (0 there means unsupported).
#pragma once

#include <cstdint>

namespace velmo {

struct MBRTBluetoothState {
  static constexpr int64_t UNKNOWN = 0;
  static constexpr int64_t OFF = 1;
  static constexpr int64_t ON = 2;
  static constexpr int64_t UNAUTHORIZED = 3;
};

}  // namespace velmo
