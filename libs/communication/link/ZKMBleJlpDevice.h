// ZKMBleJlpDevice: the proprietary link driver of one device access object. It finds the link
// service and its block, system, timer and streaming characteristics, fills the access object's
// set-up state "SETTING_JL" (encryption check, user registration or authentication, notification
// switches, the use check) and mode state "JLP_MODE" (JL commands cut into blocks over COM OUT and
// answered over COM IN, with re-reads of missing blocks and resends; extended responses; system
// commands; the device-details read), turns the BLE session's GATT results into events of the
// access object's machine while one of those states is current, and offers the link's requests
// (ZKMJlpDevice). On links with the high-reliability characteristics every JL frame travels in
// the CRC-32 envelope.
//
// It has no machine of its own: its actions, guards and intervals run on the access object's
// serial queue, its do-activities on that machine's concurrent queue, and its reports to the
// receivers on the access object's handler queue. Re-reads of missing response blocks and repeated
// requests for a device detail are bounded; every retry ends with the result of that failure.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/ZKMDeviceDrivers.h"
#include "link/ZKMJlpDevice.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"
#include "statemachine/StateMachineCallbacks.h"

namespace velmo {

class BLECharacteristic;
class BLEDescriptor;
class BLEDeviceSession;
class State;
class Status;
class ZKMBleDevice;

class ZKMBleJlpDevice : public ZKMJlpDevice,
                        public ZKMBleJlpDriver,
                        public std::enable_shared_from_this<ZKMBleJlpDevice> {
 public:
  static constexpr int64_t DEFAULT_BLOCK_LENGTH = 16;

  // Result codes of the public operations.
  static constexpr int64_t RESULT_ACCEPTED = 0x0000000100000000;
  static constexpr int64_t RESULT_TOO_LONG = 0x0000000100000001;
  static constexpr int64_t RESULT_BUSY = 0x0000000100000006;
  static constexpr int64_t RESULT_NO_COMMAND = 0x0000000100000008;
  static constexpr int64_t RESULT_NO_SERVICE = 0x000000010000000B;
  static constexpr int64_t RESULT_ILLEGAL = 0x000000010000000C;
  static constexpr int64_t RESULT_OTHER_APP = 0x0000000100000019;
  // A device-details answer that keeps giving nothing usable.
  static constexpr int64_t RESULT_DETAILS_UNUSABLE = 0x0000000100000004;

  // Re-reads of missing response blocks allowed per send, for each COM IN characteristic.
  static constexpr int64_t RE_READ_LIMIT_PER_BLOCK = 3;
  // Answers in a row that store nothing for the same device detail before the read gives up.
  static constexpr int64_t DETAILS_REPEAT_LIMIT = 3;

  // Keeps the owner (weakly: the owner holds this driver) and its session.
  explicit ZKMBleJlpDevice(const std::shared_ptr<ZKMBleDevice>& zkmDevice);
  ~ZKMBleJlpDevice() override;
  // Enters this driver in the access layer's table as the link driver of every ZKMBleDevice.
  static void registerDriver();

  // ---- ZKMBleJlpDriver ----
  std::shared_ptr<ZKMJlpDevice> getJlpApi() override { return shared_from_this(); }
  // Makes the driver's callbacks; called once while the owner builds its machine.
  void createActions() override;
  // Gives the owner's "SETTING_JL" state the link set-up.
  void initStateMachineSettingJl(const std::shared_ptr<State>& state) override;
  // Builds the link mode inside the owner's "JLP_MODE" state.
  void initStateMachineJlpMode(const std::shared_ptr<State>& state) override;
  // Clears the command state for a new connection.
  void initialize() override;
  int64_t getBlockLength() const override;
  void initBlockLength() override;

  // The BLE session's GATT results, passed on by the owner.
  void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& characteristic,
                             const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& characteristic,
                               const platform::Value& readData,
                               const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onNotificationSet(const std::shared_ptr<BLECharacteristic>& characteristic,
                         const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onDescriptorChanged(const std::shared_ptr<BLEDescriptor>& descriptor,
                           const platform::Data& readData,
                           const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onDescriptorWrite(const std::shared_ptr<BLEDescriptor>& descriptor,
                         const std::shared_ptr<ErrorInfo>& errorInfo) override;

  // ZKMJlpDevice
  int64_t getMaxCommandSize() override;
  std::shared_ptr<ErrorInfo> sendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) override;
  void setOnReceiveJlCommandCallback(
      const std::shared_ptr<ZKMOnReceiveJlCommandCallback>& callback) override;
  int64_t getJlCommandState() override;
  std::shared_ptr<ErrorInfo> sendSysCommand(const std::shared_ptr<ZKMSysCommand>& command) override;
  void setOnReceiveSysCommandCallback(
      const std::shared_ptr<ZKMOnReceiveSysCommandCallback>& callback) override;
  std::shared_ptr<ErrorInfo> setOnStreamingCallback(
      const std::shared_ptr<ZKMOnStreamingCallback>& callback) override;
  std::shared_ptr<ErrorInfo> clearReqCommandList() override;
  std::shared_ptr<ErrorInfo> getDeviceDetails(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback) override;
  std::shared_ptr<ErrorInfo> getDeviceDetailsWithKey(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback,
      const std::optional<std::vector<std::string>>& deviceDetailsKeys) override;

  // Helpers of the machine.
  int32_t getShouldReadBlockNum() const;
  static platform::Data createRandomNo(const std::string& tag);
  bool needChangeMTU() const;
  void updateBlockLength();
  std::optional<platform::Data> addCRC32ForHighRellabilty(
      const std::optional<platform::Data>& frame) const;
  std::optional<platform::Data> removeCRC32ForHighRellabilty(
      const std::optional<platform::Data>& bytes) const;
  static bool isResultSuccess(const std::optional<platform::Data>& resultCode);
  void setJlCommandState(int64_t state);

  const std::string& mTag() const { return mTag_; }
  // The link found at set-up.
  bool useHighRellabilty() const { return mUseHighRellabilty.load(); }
  std::optional<std::string> jlServiceUuid() const;
  // The list found at set-up, shared: the reads of every response take it without a copy.
  std::shared_ptr<const std::vector<std::string>> blockComInUuids() const;
  std::vector<std::string> blockComOutUuids() const;
  // The same list shared: the writes of every request take it without a copy.
  std::shared_ptr<const std::vector<std::string>> sharedBlockComOutUuids() const;

  // ---- the named callbacks (built by createActions) ----
  // Set-up.
  ActionBlock selectJLCommandCharacteristic, bleConnectCancelForOtherApp, enableBlockCom1,
      enableBlockCom2, enableBlockCom3, enableBlockCom4, enableSystemCom, enableTimerCom,
      setPeriodicInterval, sendUseCheckCommand, resetSyscomCount, cancelByRegisterFailed,
      cancelByAuthenticateFailed, settingJLTimeout;
  DoBlock waitWakeupDevice, sendConfirmEncryption, sendRegisterUser, sendAuthenticateUser;
  GuardBlock isJldMode, isPairingMode, isGattSuccess, isGattSuccessConfirmEncryption,
      isGattSuccessRegisterUser, isGattSuccessAuthenticateUser, needEnableTimerCom, isUseCheckFlag,
      isMyUseCheckResCommand, isEncrypted, isRegistered, isAuthenticated, isResCommandForOtherApp;
  IntervalBlock timeoutSystemCom, timeoutMsecSettingJL, timeoutUseCheckCommand;
  // Proprietary mode.
  ActionBlock initJLCommandState, initJLCommand, initSYSCommand, addJLCommandList,
      clearRequestCommandList, openStreaming, addSysCommandList, parseJLCommand, setSysCommand,
      initJLSend, writeComOut, readComIn1, readMissComIn, initSysSend, writeSystemCom, storeBlock,
      joinJLCommand, storeJlExBlock, joinJlExCommand, callbackJLResponse, callbackJLResponseBroken,
      jlExResponseTimeout, callbackJLTimeout, callbackJLFail, callbackSysResponse,
      callbackSysTimeout, callbackSysFail, initSetDeviceDetailsKey, readDeviceInformation,
      storeDeviceInformation, onGetDeviceDetails, sendAccessStartBleValue, getBleValue,
      sendAccessEndBleValue, bleConnectCancelForOtherAppInJlpMode, cntJLCommandTimeout,
      cntJLResponseBroken, onNotificationCallback;
  GuardBlock isOtherAppConnecting, hasSendJlCommand, hasSendSysCommand, isJlComRes,
      canRetrySendJLCommand, checkJLResponseBroken, isSysComRes, isWriteFail,
      canRetrySendSysCommand, isWriteSuccess, isJLLastBlock, isJlExCommand, isJlExLastPacket,
      isCompletedResponse, hasNoDISKeys, hasNoReadData, isErrGetDeviceDetails, isDeviceInformation;
  IntervalBlock timeoutReceivingJL, timeoutJLCommand, timeoutSysCommand;

 private:
  using Bytes = std::optional<platform::Data>;

  std::shared_ptr<ZKMBleDevice> owner() const { return mZkmDevice.lock(); }
  void createSettingActions();
  void createTransferActions();
  void createDetailsActions();
  void enableNotification(size_t comInIndex);
  void setNotification(const std::optional<std::string>& characteristic, bool enable);
  // Writes to a characteristic of the link service found at set-up.
  std::shared_ptr<ErrorInfo> write(const platform::bluetooth::BluetoothUUID& characteristic,
                                   const platform::Data& data);
  std::shared_ptr<ErrorInfo> read(const std::string& service, const std::string& characteristic);
  void cancel(int64_t reason);
  void cancel(const std::shared_ptr<ErrorInfo>& reason);
  // Sends one set-up system request from a do-activity, counting it first.
  void sendSetupRequest(const char* method,
                        const platform::Data& request,
                        const char* delayKey,
                        const std::shared_ptr<Status>& status);
  std::shared_ptr<ErrorInfo> issueRequest(const char* method,
                                          std::string_view event,
                                          const platform::Value& arg,
                                          bool commandRequest);
  void reportJl(const std::shared_ptr<ZKMJLCommand>& command,
                const std::shared_ptr<ErrorInfo>& status);
  void reportSys(const std::shared_ptr<ZKMSysCommand>& command,
                 const std::shared_ptr<ErrorInfo>& info);
  // Runs `deliver` on the access object's handler queue while this device lives; `deliver`
  // answers false when no receiver is set, which is logged as a warning naming `method`.
  template <class Deliver>
  void postReport(const char* method, Deliver deliver);
  void clearQueues();
  // The guard isOtherAppConnecting: a COM IN 1 report that is a use check, or that does not
  // answer the command in flight.
  bool isOtherAppTraffic(const std::shared_ptr<BLECharacteristic>& characteristic,
                         const platform::Data* data) const;
  // Forgets the response blocks and extended-response packets of the command in flight.
  void clearReceivedBlocks();
  std::shared_ptr<ZKMJLCommand> currentJl() const;
  void setCurrentJl(std::shared_ptr<ZKMJLCommand> command);
  // The response blocks in COM IN order, read where they are kept (nullptr for a missing one).
  std::vector<const platform::Data*> receivedBlocksInPlace() const;
  int64_t settingInt(const char* key) const;
  bool settingBool(const char* key) const;
  template <class F>
  void withTracking(F&& f) const;

  std::weak_ptr<ZKMBleDevice> mZkmDevice;
  std::shared_ptr<BLEDeviceSession> mBleDevice;
  std::string mTag_;

  // Receivers.
  mutable std::mutex mZkmOnReceiveJlCommandCallbackLock;
  std::weak_ptr<ZKMOnReceiveJlCommandCallback> mZkmOnReceiveJlCommandCallback;
  mutable std::mutex mZkmOnReceiveSysCommandCallbackLock;
  std::weak_ptr<ZKMOnReceiveSysCommandCallback> mZkmOnReceiveSysCommandCallback;
  std::weak_ptr<ZKMOnStreamingCallback> mZkmOnStreamingCallback;
  std::weak_ptr<ZKMOnGetDeviceDetailsCallback> mZkmOnGetDeviceDetailsCallback;

  // Commands (the machine's queue; the command in flight also read by getJlCommandState).
  std::deque<std::shared_ptr<ZKMJLCommand>> mZKMJLCommandList;
  mutable std::mutex commandLock_;
  std::shared_ptr<ZKMJLCommand> mZKMJLCommand;
  // The request's blocks in COM OUT order (one per COM OUT characteristic at most).
  std::vector<platform::Data> mJLSendBlocks;
  int64_t mJLSendPos = 0;
  int64_t mJLSendCount = 0;
  // The response blocks by COM IN characteristic, in the order of the link's COM IN candidates
  // (COM IN 1 first): each the data value its report carried, absent while not in.
  static constexpr size_t COM_IN_SLOTS = 5;
  std::array<platform::Value, COM_IN_SLOTS> mJLReceiveBlocks;
  std::vector<platform::Data> mJlExReceiveBlocks;
  int64_t mJLReReadCount = 0;
  std::deque<std::shared_ptr<ZKMSysCommand>> mZKMSysCommandList;
  std::shared_ptr<ZKMSysCommand> mZKMSysCommand;
  // Shared with the set-up do-activities.
  mutable std::mutex sysComLock_;
  int64_t mSysComCount = 0;

  // The link (written at set-up on the machine's queue, read from callers' threads).
  std::atomic<int64_t> mBlockLength{DEFAULT_BLOCK_LENGTH};
  mutable std::mutex linkLock_;
  std::optional<platform::Data> mJLUseCheckRandomData;
  std::optional<std::string> mJLServiceUUID;
  std::shared_ptr<const std::vector<std::string>> mBlockComInUUIDs =
      std::make_shared<const std::vector<std::string>>();
  std::shared_ptr<const std::vector<std::string>> mBlockComOutUUIDs =
      std::make_shared<const std::vector<std::string>>();
  std::optional<std::string> mJLStreamingUUID;
  std::atomic<bool> mUseHighRellabilty{false};
  // The link service's UUID as a value, beside its text (under linkLock_).
  std::optional<platform::bluetooth::BluetoothUUID> mJLServiceUUIDValue;
  // Per entry of mBlockComInUUIDs its slot in mJLReceiveBlocks, per entry of mBlockComOutUUIDs its
  // place among the COM OUT candidates (both on the machine's queue, like the blocks).
  std::vector<size_t> mBlockComInSlots;
  std::vector<size_t> mBlockComOutSlots;

  // Device details.
  std::optional<std::vector<std::string>> mDeviceDetailsKey;
  platform::Dictionary mResultGetDeviceDetails;
  std::shared_ptr<ErrorInfo> mErrorGetDeviceDetails;
  int64_t mDetailsRepeatCount = 0;

  std::weak_ptr<State> mJlpMode;
  // Whether the owner's "JLP_MODE" is current (its entry and exit keep it).
  std::atomic<bool> jlpModeCurrent_{false};
};

}  // namespace velmo
