// MBRTAutoBooter: watches registered devices while the application is in the background or not
// running. A device whose iBeacon proximity UUID is registered is watched through a beacon region
// named by its device UID; any other device through a pending connection request with a start
// delay on the booter's own central, which the system keeps across launches under the
// restoration identifier "MBRTAutoBooter". A service scan runs beside both while any device is
// watched. Every sign of a device becomes an event number handed to the device's event block, on
// the serial queue "MBRTAutoBooterCallbackHandler", never under the booter's lock. Thirty
// connection events within 300 seconds stop that device's connection requests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/location/LocationManagerDelegate.h"

namespace platform {
class DispatchQueue;
namespace bluetooth {
class CentralManager;
}
namespace location {
class LocationManager;
}
}  // namespace platform

namespace velmo {

class MBRTEventWatcher;

class MBRTAutoBooter : public platform::bluetooth::CentralManagerDelegate,
                       public platform::location::LocationManagerDelegate,
                       public std::enable_shared_from_this<MBRTAutoBooter> {
 public:
  static constexpr int64_t EVENT_START_MONITORING = 0;
  static constexpr int64_t EVENT_STOP_MONITORING = 1;
  static constexpr int64_t EVENT_IBEACON_ENTER = 2;
  static constexpr int64_t EVENT_DEVICE_FOUND = 3;
  static constexpr int64_t EVENT_DEVICE_CONNECT = 4;

  // The longest start delay of a connection request, in seconds.
  static constexpr int64_t MAX_CONNECT_DELAY_SEC = 900;
  static constexpr int64_t EVENT_THRESHOLD = 30;
  static constexpr double EVENT_RESET_INTERVAL_SEC = 300;

  using EventCallback = std::function<void(int64_t event)>;

  static std::shared_ptr<MBRTAutoBooter> create();
  ~MBRTAutoBooter() override;

  bool isMonitoring(const std::string& identifier);
  void startMonitoring(const std::string& identifier, EventCallback eventCallback);
  void stopMonitoring(const std::string& identifier);

  // Widens 4-character UUIDs to the full base form and parses every one.
  static std::vector<platform::bluetooth::BluetoothUUID> changeCbuuids(
      const std::vector<std::string>& uuids);

  const std::vector<platform::bluetooth::BluetoothUUID>& mScanFilters() const {
    return mScanFilters_;
  }
  std::shared_ptr<platform::bluetooth::CentralManager> mCentralManager() const {
    return mCentralManager_;
  }
  std::shared_ptr<platform::location::LocationManager> mLocationManager() const {
    return mLocationManager_;
  }
  // The watcher of a monitored device (nullptr when not monitored).
  std::shared_ptr<MBRTEventWatcher> watcher(const std::string& identifier);

  // Central delegate.
  void centralManagerDidUpdateState(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central) override;
  void centralManagerWillRestoreState(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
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

  // Location delegate.
  void locationManagerDidEnterRegion(
      const std::shared_ptr<platform::location::LocationManager>& manager,
      const platform::location::BeaconRegion& region) override;
  void locationManagerDidExitRegion(
      const std::shared_ptr<platform::location::LocationManager>& manager,
      const platform::location::BeaconRegion& region) override;
  void locationManagerDidDetermineState(
      const std::shared_ptr<platform::location::LocationManager>& manager,
      platform::location::RegionState state,
      const platform::location::BeaconRegion& region) override;
  void locationManagerDidStartMonitoringForRegion(
      const std::shared_ptr<platform::location::LocationManager>& manager,
      const platform::location::BeaconRegion& region) override;

 private:
  MBRTAutoBooter();
  void setUp();

  void reStartMonitoring();
  std::shared_ptr<platform::bluetooth::Peripheral> identifer2Peripheral(
      const std::string& identifier);
  bool isSupportIBeacon(const std::string& identifier);
  void setIBeacon(const std::string& identifier);
  void unsetIBeacon(const std::string& identifier);
  void startScanForRestore();
  void stopScanForRestore();
  void startConnectForRestore(const std::string& identifier);
  void startConnect(const std::string& identifier);
  void stopConnectForRestore(const std::string& identifier);
  // The UID the peripheral stands for, or "".
  std::string identifierOf(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral);
  // Runs the UID's event block (outside the lock); false when it has none.
  bool fire(const std::string& identifier, int64_t event);
  void runReconnectAction(const std::string& identifier);

  std::recursive_mutex lock_;
  std::shared_ptr<platform::bluetooth::CentralManager> mCentralManager_;
  std::shared_ptr<platform::location::LocationManager> mLocationManager_;
  std::vector<platform::bluetooth::BluetoothUUID> mScanFilters_;
  std::set<std::string> mIdentifiers;
  std::map<std::string, std::string> mPeripheral2Identifier;  // peripheral id text -> UID
  std::map<std::string, std::function<void()>> mId2ReconnectActions;
  std::map<std::string, EventCallback> mId2DeviceEventCallback;
  std::map<std::string, std::shared_ptr<MBRTEventWatcher>> watchers_;
  std::shared_ptr<platform::DispatchQueue> mSerialQueueForCallback;
  std::shared_ptr<platform::DispatchQueue> handlerQueue_;
  int64_t lastCentralState_ = 0;
};

}  // namespace velmo
