// GattResponse: how a simulated device answers one request: with a value (reads), with success
// (writes, subscriptions), with an error of either Bluetooth error domain, or not at all. The
// delay is the device's own time to answer, added to the air time.
#pragma once

#include <optional>

#include "platform/bluetooth/BluetoothError.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace sim {

struct GattResponse {
  enum class Kind { Answer, Failure, Silence };

  Kind kind = Kind::Answer;
  platform::Data data;  // the value a read answers
  std::optional<platform::Error> error;
  platform::Duration delay{};

  static GattResponse ok(platform::Duration delay = {}) { return {Kind::Answer, {}, {}, delay}; }
  static GattResponse value(platform::Data v, platform::Duration delay = {}) {
    return {Kind::Answer, std::move(v), {}, delay};
  }
  static GattResponse failure(platform::Error e, platform::Duration delay = {}) {
    return {Kind::Failure, {}, std::move(e), delay};
  }
  static GattResponse att(platform::bluetooth::ATTError code, platform::Duration delay = {}) {
    return failure(platform::bluetooth::makeError(code), delay);
  }
  static GattResponse silence() { return {Kind::Silence, {}, {}, {}}; }
};

}  // namespace sim
