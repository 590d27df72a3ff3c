// BLEManager: the process-wide coordinator of the library's Bluetooth central role. It owns the
// central wrapper, follows the Bluetooth state and the application's foreground and background
// state, runs the one platform scan on behalf of every scan request (BLEScanObject) and restarts
// it after each match (after "bleReScanTimeout", or "bleReScanTimeoutBG" once the application has
// been in the background longer than "bleShallowBGTimeoutSec"; at once when it becomes active),
// and hands out connection turns: one device connecting at a time, at most "bleConnectionLimit"
// connected, waiting devices served by priority (8, 4, 0, -4, -8), first come first served
// within one. It keeps the class parameter table, the launch counter "BLEManagerBootCnt" and the
// core's version.
//
// Every command and event runs on its state machine's serial queue ("BLEManager"); startScan
// waits for its command, every other command returns at once. Bluetooth-state reports reach the
// registered listener on "BLEManagerHandler".
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ble/BLECentralCallback.h"
#include "ble/BLEManagerCallbacks.h"
#include "ble/BLEOnScanListener.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "statemachine/PriorityQueue.h"
#include "statemachine/StateMachineCallbacks.h"

namespace platform {
class DispatchQueue;
class UserDefaults;
}  // namespace platform

namespace velmo {

class BLECentral;
class BLEDevice;
class ErrorInfo;
class State;
class StateMachine;

class BLEManager : public BLECentralCallback, public std::enable_shared_from_this<BLEManager> {
 public:
  static constexpr const char* BOOT_COUNT_KEY = "BLEManagerBootCnt";

  static std::shared_ptr<BLEManager> getInstance();

  // Copies every entry into the parameter table, then passes the dictionary on to the device
  // sessions' class parameters.
  static void setParameter(const std::optional<platform::Dictionary>& parameter);
  // nullopt: every entry; keys without an entry are left out.
  static platform::Dictionary getParameter(const std::optional<std::vector<std::string>>& keys);
  // The seven defaults.
  static platform::Dictionary getDefaultParameter();

  ~BLEManager() override;

  // The service filter (four-digit texts are SIG UUIDs) of the next scan started from idle.
  void setScanFilterWithServiceUUIDs(const std::vector<std::string>& uuids);
  // Registers a scan request (identifiers compared with the peripheral's upper-case identifier,
  // local names as ICU regular expressions, time-out in whole seconds, 0 none). 0x200000000 when
  // taken; 0x200000001 Bluetooth unsupported; 0x200000004 negative time-out or no listener;
  // 0x200000002 Bluetooth off (or called on the manager's own queue).
  std::shared_ptr<ErrorInfo> startScan(const std::optional<std::vector<std::string>>& uuids,
                                       const std::optional<std::vector<std::string>>& localNames,
                                       int64_t scanTimeOut,
                                       const std::shared_ptr<BLEOnScanListener>& listener);
  // Ends the listener's request (nullptr: every request) with 0x20000000e.
  void stopScan(const std::shared_ptr<BLEOnScanListener>& listener);
  // The session of a known peripheral with this identifier, or nullptr.
  std::shared_ptr<BLEDevice> retrieve(const std::string& identifier);
  // nullptr clears the registration. The listener is told the current state at once.
  void setOnBluetoothStateChangeCallback(
      const std::shared_ptr<BLEOnBluetoothStateChangeCallback>& callback);
  // 0 unsupported, 1 off, 2 on, 3 unauthorized.
  int64_t getBluetoothState();
  bool isBluetoothSupport();
  uint64_t getBootMs() const;
  int64_t getBootCnt() const { return bootCnt_; }
  int64_t getConnectCnt() const { return mConnectCnt_.load(); }
  int64_t getPeripheralCnt() const;
  std::shared_ptr<BLECentral> getBleCentral() const { return mBleCentral_; }
  const std::string& bleVersion() const { return bleVersion_; }

  // Connection turns.
  void addConnectionDevice(const std::shared_ptr<BLEDevice>& device,
                           int64_t priority,
                           const std::shared_ptr<BLEConnectionTurnCallback>& callback);
  void removeConnectionDevice(const std::shared_ptr<BLEDevice>& device);
  void transitToConnected(const std::shared_ptr<BLEDevice>& device);

  // Event issuing.
  int64_t issueEventSync(const std::string& event, const platform::Value& arg);
  void issueEventAsync(const std::string& event, const platform::Value& arg);
  int64_t issueEventSyncWithLog(const std::string& event, const platform::Value& arg);
  void issueEventAsyncWithLog(const std::string& event, const platform::Value& arg);
  void postBLEHandler(std::function<void()> block);
  std::shared_ptr<StateMachine> getStateMachine();

  // BLECentralCallback (on "BLECentralHandler").
  void onBluetoothStateChange(int64_t state) override;
  void onScanResult(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                    int64_t rssi,
                    const platform::Dictionary& scanRecord) override;
  void onConnectionStateChange(int64_t state, const std::optional<platform::Error>& error) override;

  // Read on the machine's queue (tests read them once the machine is idle).
  std::vector<std::shared_ptr<BLEDevice>> connectedList() const;
  std::vector<std::shared_ptr<BLEDevice>> connectingDevices() const;
  int64_t mConnectDevice() const { return mConnectDevice_.load(); }

 private:
  BLEManager();
  void init();
  void createActions();
  void initStateMachine();
  void initBLEManagerSerialQueue();

  bool isConnectedListMax() const;
  bool hasAdded(const std::shared_ptr<BLEDevice>& device) const;
  bool isConnecting(const std::shared_ptr<BLEDevice>& device) const;
  bool hasConnectingDevice() const;
  void logLists(const char* method) const;
  int64_t reScanTimeoutMsec() const;
  int64_t scanReportIntervalMsec() const;
  void notifyState(int64_t state);

  mutable std::mutex listenerMutex_;
  std::weak_ptr<BLEOnBluetoothStateChangeCallback> mOnBluetoothStateChangeCallback_;
  std::shared_ptr<BLECentral> mBleCentral_;
  std::optional<std::vector<platform::bluetooth::BluetoothUUID>> scanFilterUuids_;
  mutable std::mutex filterMutex_;
  std::optional<std::vector<platform::bluetooth::BluetoothUUID>> scanFilterUuidsTmp_;
  std::atomic<int64_t> mBluetoothState_{0};
  // Touched on the machine's queue only; the mutex lets tests read them.
  mutable std::mutex listsMutex_;
  std::vector<std::shared_ptr<BLEDevice>> mConnectedList_;
  PriorityQueue mConnectionWaitQueue_;
  std::vector<std::shared_ptr<BLEDevice>> mConnectingDevices_;
  std::map<std::string, std::shared_ptr<BLEConnectionTurnCallback>> mConnectionCallbackMap_;
  std::shared_ptr<platform::DispatchQueue> mBleManagerSerialQueue_;
  std::string bleVersion_;
  platform::MonotonicTime bootMs_{};
  std::atomic<int64_t> mConnectDevice_{0};
  std::atomic<int64_t> mConnectCnt_{0};
  int64_t bootCnt_ = 0;
  std::shared_ptr<platform::UserDefaults> mUserDefaults_;
  std::optional<platform::Date> enterBgDate_;
  std::vector<platform::NotificationCenter::Token> appObservers_;

  std::mutex machineMutex_;
  std::shared_ptr<StateMachine> mStateMachine_;
  std::shared_ptr<State> mBluetoothOff_;
  std::shared_ptr<State> mBluetoothOn_;

  ActionBlock notifyStateOn_, notifyStateOff_, initialize_, initScan_, initApp_, enterBackground_,
      enterForeground_, addScanListener_, removeScanListener_, stopAllScan_, scanTimeout_,
      scanReport_, callStartScan_, callStopScan_, findDevice_, addConnectionDevice_,
      removeConnectionDevice_, transitToConnected_, execNextConnect_, countUpDevice_,
      countDownDevice_, countUpConnect_, setBluetoothStateChange_, addScanListenerAndRestart_;
  GuardBlock isBluetoothOn_, isNoScanListener_;
  IntervalBlock timeoutScanReport_, timeoutReScan_;
  IssueCallback eventCallback_;
};

}  // namespace velmo
