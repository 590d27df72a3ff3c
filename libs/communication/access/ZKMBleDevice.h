// ZKMBleDevice: the device access object of one Bluetooth LE device. It wraps the device's BLE
// session and owns its two drivers: the proprietary link driver and the standard-profile driver.
// A connect brings the session up, runs the set-up of the driver the protocol selects (1 or 3 the
// proprietary link, anything else the standard profile) and then leaves that driver's mode
// running while the device stays connected. Every change of its connection state (1
// disconnected, 2 connecting, 3 connected, 4 disconnecting) is reported to one receiver on the
// handler queue "ZKMBleDeviceHandler", in order, with the reason read when the report runs.
// Parameters set for a connection last until its disconnection.
//
// Objects are made only by createZKMBleDevice, which keeps one object per device identifier and
// makes the drivers (and the access object of a device of another kind) through ZKMDeviceDrivers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/ZKMDevice.h"
#include "access/ZKMDeviceDrivers.h"
#include "ble/BLEDeviceSession.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"
#include "statemachine/StateMachineCallbacks.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class BLEDevice;
class ErrorInfo;
class State;
class StateMachine;
class ZKMOnDeviceStateChangeCallback;
class ZKMTrackingData;

class ZKMBleDevice : public ZKMDevice,
                     public BLEOnDeviceStateChangeCallback,
                     public BLEOnGattCommunicationCallback,
                     public std::enable_shared_from_this<ZKMBleDevice> {
 public:
  // The object of this session's device: the cached one, or a new one after a 1 s wait on the
  // platform clock under the class lock. nullptr without a session, or while no drivers are
  // registered.
  static std::shared_ptr<ZKMDevice> createZKMBleDevice(const std::shared_ptr<BLEDevice>& bleDevice);

  // The ten defaults of the class table.
  static platform::Dictionary getDefaultParameter();
  // Merges the entries whose keys the class table has, then hands the whole map to the BLE
  // sessions' class parameters.
  static void setParameter(const std::optional<platform::Dictionary>& parameter);
  // The BLE sessions' class values for the keys plus the class table's (all of it for nullopt).
  static platform::Dictionary getParameter(const std::optional<std::vector<std::string>>& keys);

  ~ZKMBleDevice() override;

  // ---- ZKMDevice ----
  std::shared_ptr<ErrorInfo> setDeviceParameter(
      const std::optional<platform::Dictionary>& parameter) override;
  platform::Dictionary getDeviceParameter(
      const std::optional<std::vector<std::string>>& keys) override;
  std::shared_ptr<ErrorInfo> connect(int64_t connectionMode,
                                     int64_t protocol,
                                     int64_t timeout) override;
  std::shared_ptr<ErrorInfo> connect(int64_t connectionMode,
                                     const std::optional<platform::Data>& userHashId,
                                     int64_t protocol,
                                     int64_t timeout) override;
  std::shared_ptr<ErrorInfo> connectCancel(const std::shared_ptr<ErrorInfo>& reason) override;
  std::shared_ptr<ZKMJlpDevice> getJlpApi() override;
  std::shared_ptr<ZKMStpDevice> getStpApi() override;
  void setOnDeviceStateChangeCallback(
      const std::shared_ptr<ZKMOnDeviceStateChangeCallback>& callback) override;
  int64_t getDeviceState() const override { return mZkmConnectionState.load(); }
  std::string getDeviceAddress() const override;
  void setReportQueue(std::shared_ptr<platform::DispatchQueue> queue) override;

  // ---- for the two drivers ----
  const std::shared_ptr<BLEDeviceSession>& mBleDevice() const { return mBleDevice_; }
  const std::string& mTag() const { return mTag_; }
  std::optional<platform::Data> mUserHash() const;
  int64_t mProfile() const { return mProfile_.load(); }
  std::shared_ptr<ZKMTrackingData> mZkmTrackingData() const;
  std::shared_ptr<ErrorInfo> mCancelReason() const;
  // The per-device value under the key, 0 / false when absent.
  int64_t getParameterInt(std::string_view key) const;
  bool getParameterBool(std::string_view key) const;
  // getParameterBool of the use-check flag, kept beside the parameters (the link asks it for
  // every report) so that it is read without the lock or a look-up.
  bool useCheckFlag() const { return useCheckFlag_.load(std::memory_order_acquire); }
  // getParameterInt of the MTU size setting, kept the same way (the link asks it for every
  // command).
  int64_t mtuSizeSetting() const { return mtuSize_.load(std::memory_order_acquire); }
  // The class table's value under the key, 0 when absent.
  static int64_t getSparameterInt(const std::string& key);
  // Runs the block on the handler queue; dropped before the queue exists.
  void postZKMHandler(std::function<void()> block);
  // True when the machine took the event (a call from the machine's own queue is refused).
  bool issueEventSync(std::string_view event, const platform::Value& arg);
  bool issueEventSyncWithLog(std::string_view event, const platform::Value& arg);
  void issueEventAsync(std::string_view event, const platform::Value& arg);
  void issueEventAsyncWithLog(std::string_view event, const platform::Value& arg);
  // Issues the event at once when called from an item of the machine's queue outside any of its
  // transitions (a report the session handed to that queue: the event keeps the report's place in
  // line), otherwise queues it as issueEventAsync does.
  void issueEventInPlace(std::string_view event, const platform::Value& arg);
  // The same with the event's name value already made (for the events of every report).
  void issueEventInPlace(const platform::Value& event, const platform::Value& arg);
  // One periodic report of the device, delivered to the receiver's onPeriodic.
  void callOnPeriodicCallback();
  // Made with the handler queue on first use.
  std::shared_ptr<StateMachine> getStateMachine();

  // ---- BLE session reports ----
  // Runs the block now when called from an item of the machine's queue (outside any of its
  // transitions), otherwise queues it there.
  void onMachineQueue(std::function<void()> block);
  // Whether the calling code runs on an item of the machine's queue outside any of its
  // transitions (where onMachineQueue runs a block at once).
  bool runsOnMachineQueue();
  void onDeviceStateChange(uint64_t oldState,
                           uint64_t newState,
                           int64_t event,
                           const std::shared_ptr<ErrorInfo>& errStatus) override;
  // Passed to the proprietary link driver while "SETTING_JL" or "JLP_MODE" is current.
  void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& characteristic,
                               const platform::Value& readData,
                               const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& characteristic,
                             const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onNotificationSet(const std::shared_ptr<BLECharacteristic>& characteristic,
                         const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onDescriptorChanged(const std::shared_ptr<BLEDescriptor>& descriptor,
                           const platform::Data& readData,
                           const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onDescriptorWrite(const std::shared_ptr<BLEDescriptor>& descriptor,
                         const std::shared_ptr<ErrorInfo>& errorInfo) override;

  std::string description() const override { return mTag_; }

 private:
  explicit ZKMBleDevice(std::shared_ptr<BLEDeviceSession> bleDevice);
  // The rest of the construction, once the object is shared: makes the two drivers.
  void init(const ZKMDeviceDrivers::JlpDriverMaker& makeJlpDriver,
            const ZKMDeviceDrivers::StpDriverMaker& makeStpDriver);
  void createActions();
  void initStateMachine();
  void notifyStateNow();
  bool isLinkDriverCurrent() const;
  void setCancelReason(std::shared_ptr<ErrorInfo> reason);
  std::shared_ptr<ErrorInfo> commandResult(bool taken, const char* method, bool debugOnly);

  const std::shared_ptr<BLEDeviceSession> mBleDevice_;
  const std::string mTag_;

  mutable std::mutex mParameterLock_;
  platform::Dictionary mParameter;
  // Follows mParameter's use-check flag; written with mParameterLock_ held.
  std::atomic<bool> useCheckFlag_{false};
  // Follows mParameter's MTU size setting (0 when absent); written with mParameterLock_ held.
  std::atomic<int64_t> mtuSize_{0};
  // Call after each change of mParameter, with mParameterLock_ held.
  void noteParameterChangeLocked();

  mutable std::mutex callbackLock_;
  std::weak_ptr<ZKMOnDeviceStateChangeCallback> mZkmOnDeviceStateChangeCallback;

  std::atomic<int64_t> mZkmConnectionState{0};
  mutable std::mutex fieldLock_;
  std::shared_ptr<ErrorInfo> mCancelReason_;
  std::optional<platform::Data> mUserHash_;
  std::atomic<int64_t> mProfile_{2};
  std::shared_ptr<ZKMTrackingData> mZkmTrackingData_;

  std::shared_ptr<ZKMBleStpDriver> mStpDevice;
  std::shared_ptr<ZKMBleJlpDriver> mJlpDevice;

  std::recursive_mutex machineLock_;
  std::shared_ptr<platform::DispatchQueue> mZkmSerialQueue;
  // The receivers' queue (setReportQueue); nullptr: mZkmSerialQueue.
  std::shared_ptr<platform::DispatchQueue> mReportQueue;
  std::shared_ptr<StateMachine> mStateMachine;
  // Set once mStateMachine is made and active (it is not changed after that).
  std::atomic<bool> machineReady_{false};
  std::shared_ptr<State> mDisconnected, mConnecting, mConnected, mDisconnecting;
  std::shared_ptr<State> mSettingJl, mSettingStp, mJlpMode, mStpMode;
  // Touched on the machine's queue only.
  State* prevState = nullptr;

 public:
  // The named callbacks of the machine.
  ActionBlock finalize, notifyState, setDeviceParameterAction, initialize, setErrInfo,
      updateDisconnectErrInfo, bleConnect, bleConnectCancel;
  GuardBlock isJlpMode;
  IssueCallback eventCallback;
};

}  // namespace velmo
