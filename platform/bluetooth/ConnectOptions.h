// ConnectOptions: how a connection request starts. With a start delay the central holds the
// request and hands it to the Bluetooth stack only once the delay has passed (on the installed
// clock); cancelling the connection before then drops the held request and is answered like any
// cancellation, by a disconnection without error.
#pragma once

#include <optional>

namespace platform::bluetooth {

struct ConnectOptions {
  static inline constexpr const char* StartDelayKey = "kCBConnectOptionStartDelay";
  // Seconds; nullopt or not above 0: start at once.
  std::optional<double> startDelay;
};

}  // namespace platform::bluetooth
