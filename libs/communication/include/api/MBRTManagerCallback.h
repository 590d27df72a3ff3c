// MBRTManagerCallback: the object the application hands to the library at initialisation. It
// hears that the library started, every Bluetooth state change and status changes of monitored
// devices. Calls arrive on the library's handler queue.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace velmo {

class MBRTManagerCallback {
 public:
  virtual ~MBRTManagerCallback() = default;
  // The dictionary is empty.
  virtual void onStart(const platform::Dictionary& info) = 0;
  // The state in MBRTBluetoothState numbering.
  virtual void onBluetoothStateChange(int64_t state) = 0;
  virtual void onMonitoringDeviceStatusChange(const std::string& deviceUID,
                                              const platform::Dictionary& status) = 0;
};

}  // namespace velmo
