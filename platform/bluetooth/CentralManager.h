// CentralManager: the phone's Bluetooth central role. It is made with a delegate (held weakly), a
// delegate queue (the main queue when none is given) and options; every delegate call, of the
// central and of its peripherals, arrives on that queue. The state is unknown until the first
// state update arrives; scans and connections are refused until it is powered on. With duplicates
// off, a scan reports each peripheral once per scan start. One identifier yields one Peripheral
// object for the life of the central. The Bluetooth stack behind it is the installed
// BluetoothBackend; with none, the state becomes unsupported.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralBackend.h"
#include "platform/bluetooth/ConnectOptions.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UUID.h"

namespace platform {
class DispatchQueue;
}

namespace platform::bluetooth {

class CentralManagerDelegate;
class Peripheral;

class CentralManager : public Object, public std::enable_shared_from_this<CentralManager> {
 public:
  static inline constexpr const char* RestoredStatePeripheralsKey = "kCBRestoredPeripherals";
  static inline constexpr const char* RestoredStateScanServicesKey = "kCBRestoredScanServices";

  static std::shared_ptr<CentralManager> create(std::weak_ptr<CentralManagerDelegate> delegate,
                                                std::shared_ptr<DispatchQueue> queue,
                                                CentralManagerOptions options = {});
  ~CentralManager() override;

  ManagerState state() const;
  // The application's Bluetooth authorization, for every central: the installed stack's answer,
  // not determined while no stack is installed.
  static ManagerAuthorization authorization();
  bool isScanning() const;
  const CentralManagerOptions& options() const { return options_; }
  std::shared_ptr<CentralManagerDelegate> delegate() const;
  void setDelegate(std::weak_ptr<CentralManagerDelegate> delegate);

  // nullopt services: every peripheral. Starting again restarts the scan (and, with duplicates
  // off, reports every peripheral once more).
  void scanForPeripheralsWithServices(std::optional<std::vector<BluetoothUUID>> services,
                                      ScanOptions options = {});
  void stopScan();
  // No time limit: the attempt lasts until the peripheral connects, fails or is cancelled.
  void connectPeripheral(const std::shared_ptr<Peripheral>& peripheral);
  // With a start delay, the request reaches the stack only after it (see ConnectOptions).
  void connectPeripheral(const std::shared_ptr<Peripheral>& peripheral,
                         const ConnectOptions& options);
  // Ends a connection or a pending attempt; answered by a disconnection without error.
  void cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral);
  // Known peripherals for these identifiers (possibly none); the same objects as the scan gave.
  std::vector<std::shared_ptr<Peripheral>> retrievePeripheralsWithIdentifiers(
      const std::vector<platform::UUID>& identifiers);

  std::string description() const override;

 private:
  friend class Peripheral;
  class Bridge;

  CentralManager(std::weak_ptr<CentralManagerDelegate> delegate,
                 std::shared_ptr<DispatchQueue> queue,
                 CentralManagerOptions options);
  std::shared_ptr<Peripheral> peripheralFor(const PeripheralInfo& info);
  std::shared_ptr<Peripheral> findPeripheral(const platform::UUID& id) const;
  std::shared_ptr<CentralBackend> backend() const;
  // Runs work on the delegate queue with this central alive.
  void post(std::function<void(const std::shared_ptr<CentralManager>&)> work);

  const std::shared_ptr<DispatchQueue> queue_;
  const CentralManagerOptions options_;
  std::shared_ptr<Bridge> bridge_;
  std::shared_ptr<CentralBackend> backend_;
  mutable std::mutex mutex_;
  std::weak_ptr<CentralManagerDelegate> delegate_;
  ManagerState state_ = ManagerState::Unknown;
  bool scanning_ = false;
  std::map<platform::UUID, std::shared_ptr<Peripheral>> peripherals_;
  // Connection requests held for their start delay, by peripheral; the number tells a request
  // from a later one for the same peripheral.
  std::map<platform::UUID, uint64_t> delayedConnects_;
  uint64_t nextDelayedConnect_ = 0;
  // True when a held request was dropped (it is then answered here, not by the stack).
  bool dropDelayedConnect(const std::shared_ptr<Peripheral>& peripheral);
};

}  // namespace platform::bluetooth
