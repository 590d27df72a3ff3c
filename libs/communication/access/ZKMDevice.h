// ZKMDevice: what every device access object offers its callers: its coarse connection state
// (0 unknown, 1 disconnected, 2 connecting, 3 connected, 4 disconnecting) and its address.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"

namespace velmo {

class ZKMDevice : public platform::Object {
 public:
  ~ZKMDevice() override = default;
  virtual int64_t getDeviceState() const = 0;
  virtual std::string getDeviceAddress() const = 0;
};

}  // namespace velmo
