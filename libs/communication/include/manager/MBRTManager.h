// MBRTManager: the entry of the library. The application initialises it once with its callback
// object and waits for onStart before anything else; until the first Bluetooth state report the
// scans answer code 32 and retrieve nothing. It scans for devices (by category and model to
// register them, by device UID to transfer their readings), hands each one found to the scan
// callback as its session object, retrieves registered devices without scanning, and watches
// registered devices in the background, reporting changes of their error status. Every call into
// the application's objects is made on the serial queue "MBRTBleManagerHandler", in report order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace velmo {

class ErrorInfo;
class MBRTAutoBooter;
class MBRTDevice;
class MBRTManagerCallback;
class MBRTResume;
class MBRTScanCallback;
class MBRTScanFilter;
class ZKMDevice;

class MBRTManager {
 public:
  MBRTManager() = delete;

  // Interface-layer codes of this class.
  static constexpr int64_t CODE_ILLEGAL_ARGUMENT = 2;
  static constexpr int64_t CODE_UNINITIALIZED = 32;
  static constexpr int64_t CODE_NOT_REGISTERED = 34;
  static constexpr int64_t MONITOR_SCAN_TIMEOUT_SEC = 30;

  static void initialize(std::shared_ptr<MBRTManagerCallback> callback);
  static void setParameter(const std::optional<platform::Dictionary>& parameter);
  static platform::Dictionary getParameter(const std::optional<std::vector<std::string>>& keys);
  static int64_t getBluetoothState();
  static int64_t convertMBRTBluetoothState(int64_t state);

  // Category and model ids: -1 = any.
  static std::shared_ptr<ErrorInfo> startScanWithCategoryID(
      int64_t categoryID,
      int64_t modelID,
      int64_t scanMode,
      int64_t timeoutSec,
      const std::shared_ptr<MBRTScanCallback>& scanCallback);
  static std::shared_ptr<ErrorInfo> startScanWithCategoryID(
      int64_t categoryID,
      const std::optional<std::vector<int64_t>>& modelIDs,
      int64_t scanMode,
      int64_t timeoutSec,
      const std::shared_ptr<MBRTScanCallback>& scanCallback);
  static std::shared_ptr<ErrorInfo> startScanWithDeviceUID(
      const std::string& deviceUID,
      const std::optional<std::vector<std::shared_ptr<MBRTResume>>>& mbrtResumes,
      int64_t scanMode,
      int64_t timeoutSec,
      const std::shared_ptr<MBRTScanCallback>& scanCallback);
  // nullptr stops every scan.
  static void stopScan(const std::shared_ptr<MBRTScanCallback>& scanCallback);
  static std::shared_ptr<MBRTDevice> retrieve(const std::string& deviceUID);

  static bool startMonitoring(const std::string& deviceUID);
  static void stopMonitoring(const std::string& deviceUID);
  static std::vector<std::string> getMonitoringList();

  // The session object for the first supported service of the list, or nullptr.
  static std::shared_ptr<MBRTDevice> makeMBRTDeviceWithServiceUUID(
      const platform::Array& serviceUUIDs,
      const std::shared_ptr<ZKMDevice>& zkmDevice);
  // Category and model from a "Nodarvix_" local name; -1 and -1 when it has none.
  static void getCategoryIdAndModelId(const std::string& localName,
                                      int64_t& categoryID,
                                      int64_t& modelID);
  // The error status of a status record in the advertisement record; empty for anything else.
  static platform::Dictionary parseMsdRecord(const platform::Value& advertisementRecord);
  // Stores the device's new error indexes; returns the counts of the users whose index changed.
  static platform::Dictionary makeAndStoreMonitoringDeviceStatus(
      const std::string& deviceUID,
      const platform::Dictionary& status);
  static void clearStatusDic(const std::string& deviceUID);

  // The auto booter made by initialize (nullptr before).
  static std::shared_ptr<MBRTAutoBooter> autoBooter();

 private:
  static std::shared_ptr<ErrorInfo> startScan(
      const std::shared_ptr<MBRTScanFilter>& filter,
      int64_t timeoutSec,
      const std::shared_ptr<MBRTScanCallback>& scanCallback);
  static void onBluetoothStateChange(uint64_t state);
  static void onMonitoringEvent(const std::string& deviceUID,
                                const std::string& address,
                                int64_t event);
  friend class BluetoothStateChangeCallback;
};

}  // namespace velmo
