// MBRTScanMode: what a scan is for: registering a new device, transferring data from a
// registered one, or streaming.
#pragma once

#include <cstdint>

namespace velmo {

struct MBRTScanMode {
  static constexpr int64_t SCAN_MODE_DEVICE_REGISTRATION = 0;
  static constexpr int64_t SCAN_MODE_DATA_TRANSFER = 1;
  static constexpr int64_t SCAN_MODE_STREAMING = 2;
};

}  // namespace velmo
