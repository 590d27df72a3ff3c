// ZKMBleManager: the process-wide entry of the device access layer. It starts and stops scans on
// the Bluetooth core, turns every scan result into a device access object, drops advertisements
// that fail the caller's manufacturer-specific-data filters, adds the parsed data to the scan
// record as "parseMsd" and calls the caller's listener on its own serial queue
// "ZKMBleManagerHandler", in the order the core produced the results. The end of a scan reaches
// the listener as one call without device and record, carrying the end code. It also forwards
// library parameters to the Bluetooth core and passes Bluetooth-state changes to one receiver.
//
// Manufacturer-specific data is read only as far as it goes: a check that needs bytes the data
// does not have fails, and data too short for the parsed form gives an empty map.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class BLEOnBluetoothStateChangeCallback;
class BLEOnScanListener;
class ErrorInfo;
class ZKMDevice;

// The receiver of Bluetooth-state changes (0 unsupported, 1 off, 2 on, 3 unauthorized), called
// on the Bluetooth core's thread. Its one method is optional: a receiver that does not implement
// it is told nothing.
class ZKMOnBluetoothStateChangeCallback {
 public:
  virtual ~ZKMOnBluetoothStateChangeCallback() = default;
  virtual bool respondsToOnBluetoothStateChange() const { return true; }
  virtual void onBluetoothStateChange(uint64_t /*state*/) {}
};

class ZKMBleManager : public platform::Object, public std::enable_shared_from_this<ZKMBleManager> {
 public:
  using ScanBlock = std::function<void(const std::shared_ptr<ZKMDevice>& device,
                                       const platform::Value& rssi,
                                       const platform::Value& scanRecord,
                                       const std::shared_ptr<ErrorInfo>& errorInfo)>;
  // Listeners are compared by identity: the same object stops or restarts its own scan.
  using ScanListener = std::shared_ptr<ScanBlock>;

  static std::shared_ptr<ZKMBleManager> getInstance();

  // Hands the map to the Bluetooth core unchanged, then merges into the class table the entries
  // whose keys it already has (none by default).
  static void setParameter(const std::optional<platform::Dictionary>& parameter);
  // The Bluetooth core's values for the keys plus the class table's (all of it for nullopt).
  static platform::Dictionary getParameter(const std::optional<std::vector<std::string>>& keys);
  // A new empty map.
  static platform::Dictionary getDefaultParameter();

  void setScanFilterWithServiceUUIDs(const std::vector<std::string>& uuids);
  // 0x100000008 without a listener; otherwise the Bluetooth core's result unchanged.
  std::shared_ptr<ErrorInfo> startScan(const std::optional<std::vector<std::string>>& uuids,
                                       const std::optional<std::vector<std::string>>& localNames,
                                       const std::optional<platform::Array>& msdFilters,
                                       int64_t scanTimeOut,
                                       const ScanListener& scanListener);
  std::shared_ptr<ErrorInfo> startScan(const std::optional<std::vector<std::string>>& uuids,
                                       const std::optional<std::vector<std::string>>& localNames,
                                       int64_t scanTimeOut,
                                       const ScanListener& scanListener);
  // With one filter (none: no filter list).
  std::shared_ptr<ErrorInfo> startScanWithMsdFilter(
      const std::optional<std::vector<std::string>>& uuids,
      const std::optional<std::vector<std::string>>& localNames,
      const std::optional<platform::Dictionary>& msdFilter,
      int64_t scanTimeOut,
      const ScanListener& scanListener);
  // nullptr stops every scan of the Bluetooth core.
  void stopScan(const ScanListener& scanListener);
  // Scans identified by a serial number kept by the caller: a number without entry gets the next
  // new number (written back); -1 after a failed start.
  std::shared_ptr<ErrorInfo> startScanForSerial(
      int64_t& serial,
      const std::optional<std::vector<std::string>>& uuids,
      const std::optional<std::vector<std::string>>& localNames,
      const std::optional<platform::Array>& msdFilters,
      int64_t scanTimeOut,
      const ScanListener& scanListener);
  std::shared_ptr<ErrorInfo> startScanForSerialWithMsdFilter(
      int64_t& serial,
      const std::optional<std::vector<std::string>>& uuids,
      const std::optional<std::vector<std::string>>& localNames,
      const std::optional<platform::Dictionary>& msdFilter,
      int64_t scanTimeOut,
      const ScanListener& scanListener);
  // An entry's scan is stopped; without entry, 0 or a negative number stops every scan.
  void stopScanForSerial(int64_t serial);
  int64_t getBluetoothState();
  // Held weakly; this manager registers with the Bluetooth core on every call.
  void setOnBluetoothStateChangeCallback(
      const std::shared_ptr<ZKMOnBluetoothStateChangeCallback>& callback);
  // From the Bluetooth core: passed to the receiver synchronously on the calling thread.
  void onBluetoothStateChange(uint64_t state);
  // The device access object of a device the platform already knows, or nullptr.
  std::shared_ptr<ZKMDevice> retrieveWithIdentifer(const std::string& identifier);
  std::shared_ptr<ZKMDevice> getZkmBleDevice(const std::string& identifier);

  // Every filter of the list must pass; an empty or absent list passes.
  static bool checkMSDWithFilters(const std::optional<platform::Array>& filters,
                                  const platform::Value& advertisementData);
  // The conditions of one filter are alternatives; an absent or empty filter passes.
  static bool checkMSDWithFilter(const platform::Value& filter,
                                 const platform::Value& advertisementData);
  // The parsed map of the maker's data type 3 (at least 8 bytes); empty for anything else.
  static platform::Dictionary parseManufacturerSpecificData(
      const platform::Value& advertisementData);

  std::string description() const override { return "<ZKMBleManager>"; }

  ZKMBleManager();

 private:
  std::shared_ptr<BLEOnScanListener> getBleOnScanListener(const ScanListener& listener);
  void removeOnScanListener(const ScanListener& listener);
  std::shared_ptr<BLEOnScanListener> makeAdapter(const ScanListener& listener,
                                                 std::optional<platform::Array> filters);

  std::shared_ptr<platform::DispatchQueue> mSerialQueueForListener;
  std::recursive_mutex mOnBluetoothStateChangeCallbackLock;
  std::weak_ptr<ZKMOnBluetoothStateChangeCallback> mOnBluetoothStateChangeCallback;
  // What the Bluetooth core holds (weakly) for this manager.
  std::shared_ptr<BLEOnBluetoothStateChangeCallback> bluetoothStateAdapter_;
  // Re-entrant: the adapter removes its listener's record while holding it.
  std::recursive_mutex listenerLock_;
  std::vector<std::pair<ScanListener, std::shared_ptr<BLEOnScanListener>>> mListenerMap;
  std::recursive_mutex serialLock_;
  uint64_t zkmListenersOfSerialSN = 0;
  std::map<std::string, std::pair<ScanListener, ScanListener>> zkmListenersOfSerial;
};

}  // namespace velmo
