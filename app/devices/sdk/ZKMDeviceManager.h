// ZKMDeviceManager: the device SDK's entry point, one for the process. It owns the SDK's Bluetooth
// central (on the serial queue "ZKMDeviceManager-internal", which also carries every peripheral
// callback, every device session and the manager's registries), reports the Bluetooth state and
// the application's authorization, scans for devices of one category and reports each
// advertisement, and runs sessions: it connects a peripheral by its identifier, makes a device
// session once connected, bounds the wait for the connection and turns aborts, cancellations and
// disconnections into completion reasons. Every application closure runs on the main thread, and
// each scan and each session gets exactly one completion. Misuse (a missing completion or
// identifier, an invalid category or options) raises "NSInvalidArgumentException" on the caller's
// thread before anything is queued.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/sdk/ZKMDevice.h"
#include "devices/sdk/ZKMTypes.h"
#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/Value.h"

namespace platform {
class DispatchQueue;
}
namespace platform::bluetooth {
class CentralManager;
}

namespace vantaline::sdk {

class ZKMDeviceDiscoveryInfo;
class ZKMSessionInfo;
class ZKMDeviceManager;

enum class ZKMDeviceManagerState : uint64_t {
  Unknown = 0,
  Unsupported = 1,
  Unauthorized = 2,
  PoweredOff = 3,
  PoweredOn = 4,
};

enum class ZKMDeviceManagerAuthorization : uint64_t {
  Denied = 0,
  AllowedAlways = 1,
  NotDetermined = 2,
  Restricted = 3,
};

class ZKMDeviceManagerDataSource {
 public:
  virtual ~ZKMDeviceManagerDataSource() = default;
  // A local name for a connected device the scan has not seen; none when unknown.
  virtual std::optional<std::string> deviceManagerLocalNameForDevice(
      const std::shared_ptr<ZKMDeviceManager>& /*manager*/,
      const platform::UUID& /*identifier*/) {
    return std::nullopt;
  }
};

class ZKMDeviceManager : public platform::Object,
                         public platform::bluetooth::CentralManagerDelegate,
                         public ZKMDeviceDelegate,
                         public std::enable_shared_from_this<ZKMDeviceManager> {
 public:
  using ScanObserverBlock = std::function<void(const platform::Dictionary& deviceInfo)>;
  using CompletionBlock = std::function<void(ZKMCompletionReason)>;
  using DataObserverBlock = std::function<void(ZKMDataType, const platform::Value&)>;
  using ConnectionObserverBlock = std::function<void(ZKMConnectionState)>;

  static constexpr const char* InternalQueueLabel = "ZKMDeviceManager-internal";
  static constexpr const char* ObserveCentralManagerStateQueueLabel =
      "ZKMDeviceManager-observeCentralManagerState";

  // The manager, made on first use: it logs the build options, makes the central and watches
  // its state every 0.1 s until it is known.
  static std::shared_ptr<ZKMDeviceManager> sharedManager();
  ~ZKMDeviceManager() override;

  ZKMDeviceManagerState state() const { return state_.load(); }
  ZKMDeviceManagerAuthorization authorization() const { return authorization_.load(); }
  std::shared_ptr<ZKMDeviceManagerDataSource> dataSource() const;
  void setDataSource(std::weak_ptr<ZKMDeviceManagerDataSource> dataSource);

  // Starts a scan for the category (-1 for all); the observer (optional) hears every
  // advertisement of a matching device, the completion the scan's end: 3 while Bluetooth is not
  // on, 4 while another scan runs, 2 after stopScan, 3 when Bluetooth goes off.
  void scanForDevicesWithCategory(ZKMDeviceCategory category,
                                  ScanObserverBlock observer,
                                  CompletionBlock completion);
  // Ends the running scan with 2; nothing without one.
  void stopScan();
  // Connects the device and runs a transfer; the completion is called exactly once.
  void startSessionWithDevice(const std::optional<platform::UUID>& identifier,
                              DataObserverBlock dataObserver,
                              ConnectionObserverBlock connectionObserver,
                              CompletionBlock completion,
                              const std::optional<platform::Dictionary>& options);
  // Ends that device's session with 2.
  void cancelSessionWithDevice(const platform::UUID& identifier);
  // Writes the power and permission state to the SDK log.
  void writeBluetoothStatusToLog();

  // The option rules a session start checks; missing options pass.
  static bool zkm_validateSessionOptions(const std::optional<platform::Dictionary>& options);
  // The mappings from the platform's values; false (and `out` untouched) outside their range.
  static bool zkm_convertManagerState(platform::bluetooth::ManagerState state,
                                      ZKMDeviceManagerState* out);
  static bool zkm_convertManagerAuthorization(platform::bluetooth::ManagerAuthorization auth,
                                              ZKMDeviceManagerAuthorization* out);

  // Central delegate.
  void centralManagerDidUpdateState(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central) override;
  void centralManagerDidDiscoverPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const platform::Dictionary& advertisementData,
      int64_t RSSI) override;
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

  // Device session delegate.
  void deviceDidAbortTransferWithReason(const std::shared_ptr<ZKMDevice>& device,
                                        ZKMCompletionReason reason) override;

  std::string description() const override { return "<ZKMDeviceManager>"; }

 private:
  friend struct ZKMDeviceManagerTesting;

  ZKMDeviceManager();
  void start();
  void shutDown();
  void pollCentralState();
  void zkm_observeNotification(const platform::Notification& notification);

  // Runs the work on the internal queue: at once when already there, otherwise queued.
  void performInternally(std::function<void(ZKMDeviceManager&)> work);
  // The same, but held until the central's first settled state is recorded: a scan or session
  // asked for in the moment after the manager is made is judged on the real state, not on the
  // state not known yet.
  void performOnceStateKnown(std::function<void(ZKMDeviceManager&)> work);
  static void performOnMain(std::function<void()> work);
  static std::shared_ptr<platform::DispatchQueue> internalQueue();

  // Internal queue only.
  void scanOnQueue(ZKMDeviceCategory category,
                   std::vector<platform::bluetooth::BluetoothUUID> services,
                   ScanObserverBlock observer,
                   CompletionBlock completion);
  void clearScanBlocks();
  void startSessionOnQueue(const platform::UUID& identifier,
                           DataObserverBlock dataObserver,
                           ConnectionObserverBlock connectionObserver,
                           CompletionBlock completion,
                           platform::Dictionary options);
  std::shared_ptr<ZKMSessionInfo> makeSessionInfo(const platform::UUID& identifier,
                                                  DataObserverBlock dataObserver,
                                                  ConnectionObserverBlock connectionObserver,
                                                  CompletionBlock completion,
                                                  platform::Dictionary options);
  std::shared_ptr<ZKMSessionInfo> sessionInfo(const platform::UUID& identifier) const;
  void zkm_abortCommunicationForPeripheral(
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      ZKMCompletionReason reason);
  void cancelConnection(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral);
  static void overrideCompletion(ZKMSessionInfo& record, ZKMCompletionReason reason);
  static void reportConnectionState(const ZKMSessionInfo& record, ZKMConnectionState state);
  static void complete(const std::shared_ptr<ZKMSessionInfo>& record, ZKMCompletionReason reason);

  std::atomic<ZKMDeviceManagerState> state_{ZKMDeviceManagerState::Unknown};
  // Internal queue only: whether the state poll has recorded a settled state, and the work held
  // until it has.
  bool stateKnown_ = false;
  std::vector<std::function<void(ZKMDeviceManager&)>> heldUntilStateKnown_;
  std::atomic<ZKMDeviceManagerAuthorization> authorization_{ZKMDeviceManagerAuthorization::Denied};
  mutable std::mutex dataSourceMutex_;
  std::weak_ptr<ZKMDeviceManagerDataSource> dataSource_;
  std::shared_ptr<platform::bluetooth::CentralManager> central_;

  // Internal queue only.
  std::function<void()> scanStartBlock_;
  ScanObserverBlock scanObserverBlock_;
  CompletionBlock scanCompletionBlock_;
  std::map<platform::UUID, std::shared_ptr<ZKMDeviceDiscoveryInfo>> discoveredDevices_;
  std::map<platform::UUID, std::shared_ptr<ZKMSessionInfo>> sessionInfoDictionary_;
  uint64_t nextTimeoutToken_ = 1;
};

}  // namespace vantaline::sdk
