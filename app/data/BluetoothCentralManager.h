// BluetoothCentralManager: the app's holder of one platform Bluetooth central, made once with the
// platform's defaults (no delegate, events on the main queue, no options). It answers one
// question: whether the phone's Bluetooth system already knows a peripheral by its identifier.
// It observes nothing; the lookup neither scans, connects nor waits for the power state.
// Used on the main thread.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bluetooth/CentralManager.h"

namespace vantaline {

class BluetoothCentralManager {
 public:
  // The shared holder, created on first use and kept for the life of the process.
  static BluetoothCentralManager& shared();

  const std::shared_ptr<platform::bluetooth::CentralManager>& centralManager() const {
    return centralManager_;
  }

  // True when the system knows a peripheral with this identifier (a paired device's stored `uuid`
  // text, in the standard textual form); false for text that is no identifier, without a lookup.
  bool isPeripheralKnown(std::string_view uuid) const;
  // The same for a paired-device record: only its `uuid` text is read.
  template <typename Device>
  requires requires(const Device& device) {
    { device.uuid() } -> std::convertible_to<std::string_view>;
  }
  bool isPeripheralKnown(const Device& device) const { return isPeripheralKnown(device.uuid()); }

  // A holder of its own, for tests; the app uses shared().
  BluetoothCentralManager();

 private:
  const std::shared_ptr<platform::bluetooth::CentralManager> centralManager_;
};

}  // namespace vantaline
