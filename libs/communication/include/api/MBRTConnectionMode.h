// MBRTConnectionMode: how a session connects: registering the user on the device, or
// authenticating an already registered user.
#pragma once

#include <cstdint>

namespace velmo {

struct MBRTConnectionMode {
  static constexpr int64_t REGISTRATION = 1;
  static constexpr int64_t AUTHENTICATION = 0;
};

}  // namespace velmo
