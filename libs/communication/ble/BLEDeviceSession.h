// BLEDeviceSession: the connection session of one remote peripheral, built on the shared part of
// BLEDevice (identity, parameters). It owns the peripheral wrapper and drives one hierarchical
// state machine: ask the BLE manager for a connection turn, call the platform connect (repeated
// until the connecting time-out), settle and discover services, read the firmware and software
// revision strings, and hand the session over as CONNECTED. A link lost before CONNECTED is
// retried a bounded number of times. Every change of the coarse state (16 DISCONNECTED,
// 32 CONNECTING, 48 CONNECTED, 64 DISCONNECTING) is reported to the owner, the DISCONNECTED report
// with the cancel reason and the connect request's tracking record attached.
//
// Once CONNECTED it serves GATT requests one at a time: a request made while another waits for its
// response is queued and started when that response is in; a response that fails with attribute
// error 5 or 15 (insufficient authentication or encryption) sends the same request again; no
// response within GATT_COMMUNICATION_TIMEOUT ends the session. Results reach the owner on the
// "BLEDeviceHandler" queue, or on the queue the owner gave with its receiver.
//
// Everything the machine touches, the tracking record included, is written on the machine's queue.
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

#include "ble/BLEDevice.h"
#include "ble/BLEPeripheral.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Data.h"
#include "statemachine/StateMachineCallbacks.h"
#include "tracking/BQRecord.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class BLECharacteristic;
class BLEDescriptor;
class BLEService;
class BLETrackingData;
struct BLETrialData;
class ErrorInfo;
class State;
class StateMachine;

// Receiver of the coarse state reports; called on the session's handler queue.
class BLEOnDeviceStateChangeCallback {
 public:
  virtual ~BLEOnDeviceStateChangeCallback() = default;
  virtual void onDeviceStateChange(uint64_t /*oldState*/,
                                   uint64_t /*newState*/,
                                   int64_t /*event*/,
                                   const std::shared_ptr<ErrorInfo>& /*errStatus*/) {}
};

// Receiver of GATT results; every method optional, called on the session's handler queue.
class BLEOnGattCommunicationCallback {
 public:
  virtual ~BLEOnGattCommunicationCallback() = default;
  // A notified or indicated value, and the answer of a characteristic read. The bytes come as the
  // Data value the session's event carried (asData() is never null): a receiver that keeps them
  // or passes them on shares them instead of copying.
  virtual void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>&,
                                       const platform::Value& /*readData*/,
                                       const std::shared_ptr<ErrorInfo>&) {}
  virtual void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>&,
                                     const std::shared_ptr<ErrorInfo>&) {}
  virtual void onNotificationSet(const std::shared_ptr<BLECharacteristic>&,
                                 const std::shared_ptr<ErrorInfo>&) {}
  virtual void onDescriptorChanged(const std::shared_ptr<BLEDescriptor>&,
                                   const platform::Data& /*readData*/,
                                   const std::shared_ptr<ErrorInfo>&) {}
  virtual void onDescriptorWrite(const std::shared_ptr<BLEDescriptor>&,
                                 const std::shared_ptr<ErrorInfo>&) {}
};

class BLEDeviceSession : public BLEDevice, public BLEPeripheralCallback {
 public:
  using BluetoothUUID = platform::bluetooth::BluetoothUUID;
  using UuidList = std::optional<std::vector<BluetoothUUID>>;

  // The session of a peripheral, through the device registry: one live session per identifier.
  static std::shared_ptr<BLEDeviceSession> create(
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const std::optional<std::string>& localName,
      int64_t rssi);
  ~BLEDeviceSession() override;

  // ---- connection ----
  // connect(connectMode, timeoutSec): the mode is stored and reported; time-out in seconds, 0 or
  // less: none.
  std::shared_ptr<BLEErrorInfo> connect(int64_t connectMode, int64_t timeoutSec);
  // connectCancel(reason): nullptr cancels with 0x200000000 as the reason.
  std::shared_ptr<BLEErrorInfo> connectCancel(const std::shared_ptr<ErrorInfo>& reason);
  // setDeviceParameter(parameter): merged by the machine, which takes it in DISCONNECTED and
  // CONNECTED only (0x200000000; else, and on the machine's own queue, 0x200000003), so a merge
  // never lands after the reset on the way back to DISCONNECTED.
  std::shared_ptr<BLEErrorInfo> setDeviceParameter(
      const std::optional<platform::Dictionary>& parameter);
  // The receiver's reports arrive on `queue`, or on the "BLEDeviceHandler" queue when none is
  // given. A receiver that works on a serial queue of its own gives that queue, so that each report
  // reaches it without a further hand-over; reports given to one queue keep their order.
  void setOnDeviceStateChangeCallback(std::weak_ptr<BLEOnDeviceStateChangeCallback> callback,
                                      std::shared_ptr<platform::DispatchQueue> queue = nullptr);
  std::string getLocalName() const { return mLocalName(); }
  int64_t getConnectMode() const { return mConnectMode.load(); }
  int64_t getDeviceState() const { return mStateID(); }
  int64_t getMTU() const;
  const std::shared_ptr<BLEPeripheral>& getBlePeripheral() const { return mBlePeripheral; }

  // ---- search ----
  std::vector<std::shared_ptr<BLEService>> getServices(const UuidList& uuids) const;
  std::shared_ptr<BLECharacteristic> searchBLECharacteristic(
      const std::optional<BluetoothUUID>& serviceUuid,
      const std::optional<BluetoothUUID>& characteristicUuid) const;
  // As searchBLECharacteristic, for UUIDs that are given.
  std::shared_ptr<BLECharacteristic> findBLECharacteristic(
      const BluetoothUUID& serviceUuid,
      const BluetoothUUID& characteristicUuid) const;
  std::shared_ptr<BLEDescriptor> searchBLEDescriptor(
      const std::optional<BluetoothUUID>& serviceUuid,
      const std::optional<BluetoothUUID>& characteristicUuid,
      const std::optional<BluetoothUUID>& descriptorUuid) const;
  std::shared_ptr<BLECharacteristic> getBLECharacteristic(
      const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic) const;
  std::shared_ptr<BLEDescriptor> getBLEDescriptor(
      const std::shared_ptr<platform::bluetooth::Descriptor>& descriptor) const;

  // ---- requests (0x200000000: started or queued) ----
  std::shared_ptr<BLEErrorInfo> readCharacteristic(
      const std::shared_ptr<BLECharacteristic>& characteristic);
  std::shared_ptr<BLEErrorInfo> writeCharacteristic(
      const std::shared_ptr<BLECharacteristic>& characteristic,
      const std::optional<platform::Data>& writeData,
      uint64_t writeType);
  std::shared_ptr<BLEErrorInfo> setNotificationValue(
      const std::shared_ptr<BLECharacteristic>& characteristic,
      bool isNotify);
  std::shared_ptr<BLEErrorInfo> readDescriptor(const std::shared_ptr<BLEDescriptor>& descriptor);
  std::shared_ptr<BLEErrorInfo> writeDescriptor(const std::shared_ptr<BLEDescriptor>& descriptor,
                                                const std::optional<platform::Data>& writeData);
  std::shared_ptr<BLEErrorInfo> readCharacteristicWithServiceUuid(const BluetoothUUID& service,
                                                                  const BluetoothUUID& c);
  std::shared_ptr<BLEErrorInfo> writeCharacteristicWithServiceUuid(
      const BluetoothUUID& service,
      const BluetoothUUID& c,
      const std::optional<platform::Data>& writeData,
      uint64_t writeType);
  std::shared_ptr<BLEErrorInfo> setNotificationValueWithServiceUuid(const BluetoothUUID& service,
                                                                    const BluetoothUUID& c,
                                                                    bool isNotify);
  std::shared_ptr<BLEErrorInfo> readDescriptorWithServiceUuid(const BluetoothUUID& service,
                                                              const BluetoothUUID& c,
                                                              const BluetoothUUID& d);
  std::shared_ptr<BLEErrorInfo> writeDescriptorWithServiceUuid(
      const BluetoothUUID& service,
      const BluetoothUUID& c,
      const BluetoothUUID& d,
      const std::optional<platform::Data>& writeData);
  // As setOnDeviceStateChangeCallback: the GATT results arrive on `queue` when one is given.
  void setOnGattCommunicationCallback(std::weak_ptr<BLEOnGattCommunicationCallback> callback,
                                      std::shared_ptr<platform::DispatchQueue> queue = nullptr);

  // True for attribute-protocol errors 5 (insufficient authentication) and 15 (insufficient
  // encryption) only; platform errors with the same numbers do not count.
  static bool isNeedRetryCbattErrorInsufficient(const std::optional<platform::Error>& error);

  // ---- peripheral wrapper callbacks ----
  void onConnectionStateChange(const ErrorOpt& error, int64_t newState) override;
  void onBluetoothStateChange(int64_t state) override;
  void onServicesDiscovered(const ErrorOpt& error) override;
  void onNotificationSet(const std::shared_ptr<Characteristic>& c, const ErrorOpt& e) override;
  void onCharacteristicChanged(const std::shared_ptr<Characteristic>& c,
                               const ErrorOpt& e) override;
  void onCharacteristicWrite(const std::shared_ptr<Characteristic>& c, const ErrorOpt& e) override;
  void onDescriptorRead(const std::shared_ptr<Descriptor>& d, const ErrorOpt& e) override;
  void onDescriptorWrite(const std::shared_ptr<Descriptor>& d, const ErrorOpt& e) override;

  // ---- machine ----
  bool issueEventSync(std::string_view event, const platform::Value& arg);
  bool issueEventSyncWithLog(std::string_view event, const platform::Value& arg);
  void issueEventAsync(std::string_view event, const platform::Value& arg);
  void issueEventAsyncWithLog(std::string_view event, const platform::Value& arg);
  // As issueEventAsyncWithLog, with the event name already made.
  void postBLEHandler(std::function<void()> block);
  std::shared_ptr<StateMachine> getStateMachine();

  // The tracking record of the current or last connect request (read it on the machine's queue
  // or once the session is idle).
  std::shared_ptr<BLETrackingData> trackingData() const { return mBleTrackingData; }
  // The telemetry record built from a tracking record (fills the record's derived fields).
  static std::shared_ptr<BQRecord> makeBQRecord(BLETrackingData& data);

 private:
  friend class BLEDevice;
  // Made by the registry's factory, under its class lock, with the class-level parameters.
  static std::shared_ptr<BLEDeviceSession> make(
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const std::optional<std::string>& localName,
      int64_t rssi,
      const platform::Dictionary& parameter);
  BLEDeviceSession(std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
                   const std::optional<std::string>& localName,
                   int64_t rssi,
                   const platform::Dictionary& parameter);
  std::shared_ptr<BLEDeviceSession> self();
  void createActions();
  void initStateMachine();
  void initVariable();
  int64_t paramInt(const std::string& key) const;
  void setCancelReason(const std::shared_ptr<ErrorInfo>& reason);
  void notifyState();
  void closeTrackingRecord(const std::shared_ptr<ErrorInfo>& reason);
  void recordGattStatus(const platform::Error& error, bool setResultCode);
  std::shared_ptr<BLEErrorInfo> postRequest(std::string_view event,
                                            const platform::Value& arg,
                                            bool withLog,
                                            std::string_view refusal,
                                            const BLECharacteristic* uuidOf = nullptr,
                                            const BLEDescriptor* descriptorUuidOf = nullptr);
  // `call(BLEOnGattCommunicationCallback&)` on the callback's queue; defined where it is used.
  template <typename Call>
  void deliver(Call call);
  // Runs `block` on `queue`, or on the handler queue when `queue` is nullptr.
  void postTo(const std::shared_ptr<platform::DispatchQueue>& queue, std::function<void()> block);
  void setReCallGattAction(const ActionBlock& action, const platform::Value& args);
  void readDeviceInformation(const std::shared_ptr<Status>& status);
  static uint64_t clockReading();

  std::shared_ptr<BLEPeripheral> mBlePeripheral;
  std::shared_ptr<platform::DispatchQueue> mBleSerialQueue;
  std::mutex machineMutex_;
  std::shared_ptr<StateMachine> mStateMachine;
  std::shared_ptr<State> mDisconnected, mConnecting, mConnected, mDisconnecting;
  // Touched on the machine's queue only.
  State* prevState = nullptr;

  mutable std::mutex callbackMutex_;
  std::weak_ptr<BLEOnDeviceStateChangeCallback> mOnDeviceStateChangeCallback;
  std::weak_ptr<BLEOnGattCommunicationCallback> mOnGattCommunicationCallback;
  // The receivers' own queues; nullptr: the handler queue.
  std::shared_ptr<platform::DispatchQueue> mStateCallbackQueue;
  std::shared_ptr<platform::DispatchQueue> mGattCallbackQueue;

  mutable std::mutex serviceListMutex_;
  std::vector<std::shared_ptr<BLEService>> mBleServiceList;
  // The characteristics findBLECharacteristic found, by their UUIDs, while the list and the nodes
  // stay as they were then (under serviceListMutex_): the link layer looks one up per packet.
  struct FoundCharacteristic {
    BluetoothUUID service;
    BluetoothUUID characteristic;
    std::shared_ptr<BLECharacteristic> found;
  };
  mutable std::vector<FoundCharacteristic> foundCharacteristics_;
  mutable uint64_t foundTreeGeneration_ = 0;
  // Counts the changes of mBleServiceList.
  uint64_t serviceListGeneration_ = 0;
  mutable uint64_t foundListGeneration_ = 0;
  // Under serviceListMutex_: the remembered results once they no longer hold are dropped.
  void dropStaleFoundCharacteristics(uint64_t treeGeneration) const;

  // Session fields, on the machine's queue (atomics where read from other threads).
  std::atomic<int64_t> mConnectMode{0};
  int64_t mConnectingTimeout = 0;
  int64_t mConnectPriority = 8;
  int64_t mConnectRetryCount = 0;
  std::atomic<int64_t> mConnectedTime{0};
  std::shared_ptr<ErrorInfo> mCancelReason;
  // Written on the machine's queue, read by the completion callbacks.
  mutable std::mutex waitMutex_;
  std::shared_ptr<BLECharacteristic> mWaitRspBleCharacteristic;
  std::shared_ptr<BLECharacteristic> waitingCharacteristic() const {
    std::lock_guard lock(waitMutex_);
    return mWaitRspBleCharacteristic;
  }
  void setWaitingCharacteristic(std::shared_ptr<BLECharacteristic> c) {
    std::lock_guard lock(waitMutex_);
    mWaitRspBleCharacteristic = std::move(c);
  }
  // The request sent last and its argument, sent again on an encryption error.
  ActionBlock mReCallGattAction;
  platform::Value mReCallGattArgs;
  std::vector<std::function<void()>> mGattActionCache;
  std::shared_ptr<BLETrackingData> mBleTrackingData;
  std::shared_ptr<BLETrialData> mConnectTrialData;
  // Revision strings asked for in this connection: each is read at most once.
  std::atomic<bool> firmwareReadAsked_{false};
  std::atomic<bool> softwareReadAsked_{false};

 public:
  // The named callbacks of the machine.
  ActionBlock initialize, setDeviceParameterAction, setErrArg, finalize, transitToConnected,
      addConnectionDevice, callConnectPeripheral, removeConnectionDevice,
      callConnectCancelPeripheral, setGattConnectedTime, clearServices, callDiscoverServices,
      getServicesAction, setDeviceInformation, setErrConnectTimeout, setErrDiscoverServicesTimeout,
      setGattCommunicationTimeout, retryCountUp, initGattConnecting, exitGattConnecting,
      setTrackingTrialData, notifyStateAction, cancelDiscovery, initWaitRequest,
      callReadCharacteristic, callWriteCharacteristic, callSetNotification, callReadDescriptor,
      callWriteDescriptor, onCharacteristicChangedAction, onWriteCharacteristic, onSetNotification,
      onReadDescriptor, onWriteDescriptor, cacheGattAction, callCachedGattAction,
      retryGattCommunication, callbackCharacteristicChanged;
  GuardBlock canConnectRetry, isDisconnected, hasGattCache, isAwaitedRead;
  DoBlock getDeviceInformation;
  IntervalBlock timeoutConnect, timeoutCallConnectApi, timeoutBeforeConnect,
      timeoutWaitTransferConnected, timeoutWaitBeforeDiscoverServices, timeoutDiscoverService,
      timeoutWaitAfterDiscoverServices, timeoutWaitAfterDisconnect, timeoutGattCommunication;
  IssueCallback eventCallback;
};

}  // namespace velmo
