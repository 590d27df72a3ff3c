// The listener kinds of the BLE manager: the one registered Bluetooth-state listener, and the
// turn callback a device session leaves when it asks for its connection turn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"

namespace velmo {

// Told the core Bluetooth state (0 unsupported, 1 off, 2 on, 3 unauthorized) on the queue
// "BLEManagerHandler".
class BLEOnBluetoothStateChangeCallback : public platform::Object {
 public:
  virtual void onBluetoothStateChange(int64_t state) = 0;
  std::string description() const override { return "<BLEOnBluetoothStateChangeCallback>"; }
};

// Called on the manager's queue when the session's turn to connect has come; it must only post
// to the session's own machine and return.
class BLEConnectionTurnCallback : public platform::Object {
 public:
  static std::shared_ptr<BLEConnectionTurnCallback> create(std::function<void()> block) {
    return std::make_shared<BLEConnectionTurnCallback>(std::move(block));
  }
  explicit BLEConnectionTurnCallback(std::function<void()> block) : block_(std::move(block)) {}
  void operator()() const {
    if (block_)
      block_();
  }
  std::string description() const override { return "<BLEConnectionTurnCallback>"; }

 private:
  std::function<void()> block_;
};

}  // namespace velmo
