// BLECentralCallback: what BLECentral tells its listeners. The main listener (the BLE manager)
// hears the Bluetooth state, every scan result and every connection change; a per-peripheral
// listener (BLECentralPeripheralListener) hears the Bluetooth state and its own peripheral's
// connection changes. Every call arrives on the "BLECentralHandler" queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {
class Peripheral;
}

namespace velmo {

class BLECentralCallback {
 public:
  virtual ~BLECentralCallback() = default;

  // The platform central state: 0 unknown, 1 resetting, 2 unsupported, 3 unauthorized,
  // 4 powered off, 5 powered on.
  virtual void onBluetoothStateChange(int64_t /*state*/) {}
  virtual void onScanResult(const std::shared_ptr<platform::bluetooth::Peripheral>& /*peripheral*/,
                            int64_t /*rssi*/,
                            const platform::Dictionary& /*scanRecord*/) {}
  // The peripheral's connection state at the moment of the call: 0 disconnected, 1 connecting,
  // 2 connected, 3 disconnecting.
  virtual void onConnectionStateChange(int64_t /*state*/,
                                       const std::optional<platform::Error>& /*error*/) {}
};

// A listener for one peripheral, registered by BLECentral::connect.
class BLECentralPeripheralListener : public BLECentralCallback {
 public:
  virtual std::shared_ptr<platform::bluetooth::Peripheral> getPeripheral() const = 0;
};

}  // namespace velmo
