// CentralManagerDelegate: what a central tells its delegate. Every call arrives on the central's
// delegate queue. The state update is required; the others are optional. Powering off sends a
// state update and no disconnection per peripheral; a connection attempt has no time limit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {

class CentralManager;
class Peripheral;

class CentralManagerDelegate {
 public:
  virtual ~CentralManagerDelegate() = default;

  virtual void centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& central) = 0;
  // Restored state: "kCBRestoredPeripherals" (array of Peripheral objects) and, when the ended
  // central was scanning, "kCBRestoredScanServices" (array of BluetoothUUID objects, empty for
  // all). Arrives before the first state update.
  virtual void centralManagerWillRestoreState(const std::shared_ptr<CentralManager>&,
                                              const Dictionary&) {}
  virtual void centralManagerDidDiscoverPeripheral(const std::shared_ptr<CentralManager>&,
                                                   const std::shared_ptr<Peripheral>&,
                                                   const Dictionary& /*advertisementData*/,
                                                   int64_t /*RSSI*/) {}
  virtual void centralManagerDidConnectPeripheral(const std::shared_ptr<CentralManager>&,
                                                  const std::shared_ptr<Peripheral>&) {}
  virtual void centralManagerDidFailToConnectPeripheral(const std::shared_ptr<CentralManager>&,
                                                        const std::shared_ptr<Peripheral>&,
                                                        const std::optional<Error>&) {}
  virtual void centralManagerDidDisconnectPeripheral(const std::shared_ptr<CentralManager>&,
                                                     const std::shared_ptr<Peripheral>&,
                                                     const std::optional<Error>&) {}
};

}  // namespace platform::bluetooth
