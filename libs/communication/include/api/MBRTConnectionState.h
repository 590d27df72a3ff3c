// MBRTConnectionState: the connection state of a device session as the application sees it.
#pragma once

#include <cstdint>

namespace velmo {

struct MBRTConnectionState {
  static constexpr int64_t UNKNOWN = 0;
  static constexpr int64_t DISCONNECT = 1;
  static constexpr int64_t CONNECTING = 2;
  static constexpr int64_t CONNECT = 3;
  static constexpr int64_t DISCONNECTING = 4;
};

}  // namespace velmo
