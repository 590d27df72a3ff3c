// BLECentral: the library's one Bluetooth central. It owns the platform central of the Bluetooth
// core, forwards the platform's callbacks to one main listener (the BLE manager) and to the
// listener of each peripheral it was asked to connect, keeps a background task running whenever
// the platform calls in, and offers scan, stop, connect, cancel and retrieve by identifier.
// Every callback runs on its serial queue "BLECentralHandler", so listeners are never called
// concurrently with each other. connect and disconnect may be called from any thread, also from
// inside a listener call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "ble/BLECentralCallback.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/foundation/UUID.h"

namespace platform {
class DispatchQueue;
}
namespace platform::bluetooth {
class CentralManager;
}

namespace velmo {

class BLECentral : public platform::bluetooth::CentralManagerDelegate,
                   public std::enable_shared_from_this<BLECentral> {
 public:
  // create() makes the queue and the platform central (its show-power-alert option from
  // the BLE manager's "bleOsMessageFromBluetooth" parameter), pauses 0.2 s on the platform clock
  // for the central to settle, then keeps the listener (weakly).
  static std::shared_ptr<BLECentral> create(std::weak_ptr<BLECentralCallback> callback);
  ~BLECentral() override;

  // nullopt: every peripheral. Duplicates are off: each peripheral is reported once per start.
  void startScan(const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& services);
  void stopScan();
  std::vector<std::shared_ptr<platform::bluetooth::Peripheral>> getRetrieve(
      const std::vector<platform::UUID>& identifiers);
  // Registers the listener for its peripheral (replacing an earlier one) and asks the platform to
  // connect, with no time limit.
  void connect(const std::shared_ptr<BLECentralPeripheralListener>& listener);
  // Asks the platform to cancel the connection or the attempt; the listener stays registered
  // until the platform reports the disconnection.
  void disconnect(const std::shared_ptr<BLECentralPeripheralListener>& listener);
  int64_t getCBManagerState() const;
  int64_t getConnectedPeripheralsCnt() const;
  // Begins a background task unless one is held; it runs until the system expires it.
  void beginBackgroundTask();

  std::shared_ptr<platform::bluetooth::CentralManager> centralManager() const {
    return mCentralManager_;
  }
  uint64_t mBgTask() const;

  // CentralManagerDelegate
  void centralManagerDidUpdateState(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central) override;
  void centralManagerWillRestoreState(const std::shared_ptr<platform::bluetooth::CentralManager>&,
                                      const platform::Dictionary& state) override;
  void centralManagerDidDiscoverPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const platform::Dictionary& advertisementData,
      int64_t rssi) override;
  void centralManagerDidConnectPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral) override;
  void centralManagerDidFailToConnectPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const std::optional<platform::Error>& error) override;
  void centralManagerDidDisconnectPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const std::optional<platform::Error>& error) override;

 private:
  BLECentral() = default;
  std::shared_ptr<BLECentralCallback> mainListener() const;
  // The peripheral's listener, or nullptr; with `remove`, the entry is dropped as well.
  std::shared_ptr<BLECentralPeripheralListener> peripheralListener(
      const platform::bluetooth::Peripheral* peripheral,
      bool remove);

  std::shared_ptr<platform::bluetooth::CentralManager> mCentralManager_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  mutable std::mutex bgTaskMutex_;
  uint64_t mBgTask_ = 0;
  std::weak_ptr<BLECentralCallback> mOnBleCentralCallback_;
  // Listeners by peripheral; re-entrant, so a listener called under it may connect or cancel.
  mutable std::recursive_mutex callbacksMutex_;
  std::map<const platform::bluetooth::Peripheral*,
           std::pair<std::shared_ptr<platform::bluetooth::Peripheral>,
                     std::shared_ptr<BLECentralPeripheralListener>>>
      mOnBleCentralCallbacks_;
  mutable std::mutex connectedMutex_;
  std::vector<std::shared_ptr<platform::bluetooth::Peripheral>> mConnectedPeripherals_;
};

}  // namespace velmo
