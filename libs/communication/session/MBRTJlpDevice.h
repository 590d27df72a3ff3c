// MBRTJlpDevice: the session object of one device that speaks the maker's proprietary command
// link. Towards the application it is an MBRTDevice: every request checks its arguments, raises one
// command event on the session's state machine, waits until the machine took or refused it and
// answers an ErrorInfo at once (0 taken, 1 no device-access object, 2 bad argument, 16 refused in
// the current state); the results arrive later on the application's callback objects, always on
// the session's handler queue "MBRTJlpDeviceHandler", in the order the machine's actions queued
// them. Towards the lower layers it receives the device-access object's state changes and the
// link's command answers, device details and streamed data, and turns each into an event of the
// same machine.
//
// Everything from the access start to the access end is done by the machine's actions, which run
// on the machine's serial queue; do-activities run on the global concurrent queue. The session
// holds the application's callback objects without owning them, and every action block holds the
// session weakly, so a session that is gone makes its blocks do nothing.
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

#include "access/ZKMDevice.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ErrorInfo.h"
#include "api/MBRTDevice.h"
#include "link/ZKMJlpDevice.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "session/MBRTJlpCommandHost.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateMachineUtility.h"

namespace platform {
class DispatchQueue;
class UserDefaults;
}  // namespace platform

namespace velmo {

class MBRTJlpAccessCommands;
class MBRTJlpMeasurement;
class MBRTJlpSettings;
class MBRTJlpVitalData;
class MBRTResume;
class MBRTMemoryMapAnalyzer;
class Status;
class ZKMJLCommand;
class ZKMSysCommand;

// Carries an application callback object through an event's argument list.
template <class T>
class MBRTCallbackBox : public platform::Object {
 public:
  explicit MBRTCallbackBox(std::shared_ptr<T> cb) : callback(std::move(cb)) {}
  std::shared_ptr<T> callback;
  std::string description() const override { return callback ? "callback" : "nil"; }
};

template <class T>
platform::Value boxCallback(const std::shared_ptr<T>& cb) {
  if (!cb)
    return platform::Value::null();
  return platform::Value(std::make_shared<MBRTCallbackBox<T>>(cb));
}

template <class T>
std::shared_ptr<T> unboxCallback(const platform::Value& v) {
  auto box = v.objectAs<MBRTCallbackBox<T>>();
  return box ? box->callback : nullptr;
}

class MBRTJlpDevice : public MBRTDevice,
                      public ZKMOnDeviceStateChangeCallback,
                      public ZKMOnGetDeviceDetailsCallback,
                      public ZKMOnReceiveJlCommandCallback,
                      public ZKMOnReceiveSysCommandCallback,
                      public ZKMOnStreamingCallback,
                      public NamedCallbacks,
                      public MBRTJlpSettingsHost,
                      public std::enable_shared_from_this<MBRTJlpDevice> {
 public:
  // The one-byte user hash used when the application gives none.
  static const platform::Data& DUMMY_USER_HASH_ID();
  // Delay of the keep-alive access start.
  static constexpr int64_t KEEP_ALIVE_INTERVAL_MSEC = 29000;

  // The session around a device-access object (which may be missing). The
  // machine and the queues are made on first use.
  static std::shared_ptr<MBRTJlpDevice> create(std::shared_ptr<ZKMDevice> driver);
  ~MBRTJlpDevice() override;
  MBRTJlpDevice(const MBRTJlpDevice&) = delete;
  MBRTJlpDevice& operator=(const MBRTJlpDevice&) = delete;

  // ---- MBRTDevice ----
  ErrorInfoPtr connect(int64_t mode,
                       int64_t timeout,
                       CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback) override;
  ErrorInfoPtr connect(int64_t mode,
                       int64_t timeout,
                       CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback,
                       CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback) override;
  ErrorInfoPtr connect(int64_t mode,
                       const platform::Data& userHashId,
                       int64_t timeout,
                       CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback) override;
  ErrorInfoPtr connect(int64_t mode,
                       const platform::Data& userHashId,
                       int64_t timeout,
                       CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback,
                       CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback) override;
  // The full form; a missing user hash becomes DUMMY_USER_HASH_ID.
  ErrorInfoPtr connect(int64_t mode,
                       const std::optional<platform::Data>& userHashId,
                       int64_t timeout,
                       CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback,
                       CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback);
  ErrorInfoPtr connectCancel() override;
  ErrorInfoPtr connectCancel(bool flag) override;
  ErrorInfoPtr setDeviceParameter(const platform::Dictionary& parameter) override;
  // Without a dictionary: code 0 and nothing done.
  ErrorInfoPtr setDeviceParameter(const std::optional<platform::Dictionary>& parameter);
  int64_t getDeviceState() override;
  ErrorInfoPtr getProductIndex(CallbackPtr<MBRTOnGetProductIndexCallback> callback) override;
  ErrorInfoPtr getDeviceSetting(CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) override;
  ErrorInfoPtr getDeviceSetting(const platform::Array& userNumbers,
                                CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) override;
  ErrorInfoPtr getDeviceSetting(const std::optional<platform::Array>& userNumbers,
                                CallbackPtr<MBRTOnGetDeviceSettingCallback> callback);
  ErrorInfoPtr getVitalData(
      const platform::Array& userNumbers,
      const platform::Dictionary& deviceSetting,
      CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
      CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) override;
  ErrorInfoPtr getVitalData(const platform::Array& userNumbers,
                            const platform::Dictionary& deviceSetting,
                            CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
                            CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback,
                            bool fromOldData) override;
  ErrorInfoPtr getLatestVitalData(
      const platform::Dictionary& deviceSetting,
      CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
      CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) override;
  ErrorInfoPtr getVitalData(
      int64_t params,
      const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
      CallbackPtr<MBRTOnGetVitalDataResumeCallback> vitalDataResumeCallback) override;
  ErrorInfoPtr getVitalData(
      int64_t params,
      std::shared_ptr<MBRTResume> resumeInfo,
      CallbackPtr<MBRTOnGetVitalDataResumeCallback> vitalDataResumeCallback) override;
  ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info) override;
  ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info, bool refreshData) override;
  ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info,
                                     std::shared_ptr<QMVTimeSetting> timeSetting) override;
  ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info,
                                     std::shared_ptr<QMVTimeSetting> timeSetting,
                                     bool refreshData) override;
  ErrorInfoPtr setDeviceSetting(const platform::Array& userNumbers,
                                const platform::Dictionary& deviceSetting,
                                CallbackPtr<MBRTOnSetDeviceSettingCallback> callback) override;
  ErrorInfoPtr checkUnsendData(CallbackPtr<MBRTOnCheckUnsendDataCallback> callback) override;
  ErrorInfoPtr setNotificationSetting(
      const std::vector<std::shared_ptr<MBRTNotificationSetting>>& settings,
      CallbackPtr<MBRTOnSetNotificationSettingCallback> callback) override;
  bool isKeepConnectionDevice() override;
  ErrorInfoPtr setStreamingCallback(CallbackPtr<MBRTOnStreamingCallback> callback) override;
  ErrorInfoPtr sendTaskCommand(const platform::Data& command,
                               CallbackPtr<MBRTOnTaskCommandCallback> callback) override;

  // ---- lower-layer receivers ----
  bool respondsToOnDeviceStateChange() const override { return true; }
  bool respondsToOnPeriodic() const override { return true; }
  void onDeviceStateChange(int64_t oldState,
                           int64_t newState,
                           int64_t event,
                           const std::shared_ptr<ErrorInfo>& errStatus) override;
  void onPeriodic() override;
  void onGetDeviceDetails(const platform::Dictionary& details,
                          const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onReceiveResponseCommand(const std::shared_ptr<ZKMJLCommand>& command,
                                const std::shared_ptr<ErrorInfo>& errorStatus) override;
  void onReceiveResponseSysCommand(const std::shared_ptr<ZKMSysCommand>& command,
                                   const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onStreaming(const platform::Data& data,
                   const std::shared_ptr<ErrorInfo>& errorInfo) override;

  // ---- operations the actions share ----
  // Hands a command to the link; an accepted command enters its request list.
  std::shared_ptr<ErrorInfo> sendJlCommand(std::shared_ptr<ZKMJLCommand> command);
  std::shared_ptr<ErrorInfo> sendSysCommand(std::shared_ptr<ZKMSysCommand> command);
  bool issueEventSync(std::string_view event, const platform::Value& arg);
  bool issueEventSyncWithLog(std::string_view event, const platform::Value& arg);
  void issueEventAsync(std::string_view event, const platform::Value& arg);
  // On the machine's queue outside an event (a report of the link arriving there): issues the
  // event at once, as the queue would next; anywhere else as issueEventAsync.
  void issueEventInPlace(std::string_view event, const platform::Value& arg);
  void issueEventAsyncWithLog(std::string_view event, const platform::Value& arg);
  // Queues the block on the handler queue; nothing when that queue does not exist yet.
  void postMBRTHandler(std::function<void()> block);
  std::shared_ptr<StateMachine> getStateMachine();
  void sendBigQuery(std::shared_ptr<ErrorInfo> errorInfo);
  void checkSumTracking(const std::optional<platform::Data>& data, const std::string& indexString);
  static platform::Dictionary getDefaultParameter();
  static platform::Dictionary getDefaultModelSection();
  void initVariable();
  void initKeepVariable();
  // The JL link of the device-access object, or nullptr.
  std::shared_ptr<ZKMJlpDevice> getJlpApi() const;
  // The model section's entry, read under its lock.
  platform::Value modelSectionValue(std::string_view key) const;
  platform::Dictionary modelSection() const;
  // The communication-log receiver gets the packet.
  void sendCommunicateLog(const std::optional<platform::Data>& packet);

  // ---- ending a communication ----
  bool isSingleAccessing() const;
  bool isSentAccessEnd() const;
  int64_t getDelayTimeSendAccessEnd() const;
  std::shared_ptr<ErrorInfo> sendAccessEndCommand(const std::shared_ptr<Status>& status);

  // ---- what the command, settings and log units read and change ----
  platform::Dictionary jlpModelSection() const override;
  platform::Dictionary jlpMemoryMapSection() const override;
  platform::Dictionary jlpParameter() const override;
  platform::Dictionary jlpDeviceSetting() const override;
  platform::Dictionary jlpReadDeviceSetting() const override;
  ErrorInfo jlpErrorInfo() const override;
  int64_t jlpUserCancelRequest() const override;
  std::shared_ptr<MBRTMemoryMapAnalyzer> jlpMemoryMapAnalyzer() const override;
  int64_t jlpMaxCommandSize() const override;
  ErrorInfo jlpSendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) override;
  void jlpPostCommunicateError(const ErrorInfo& error) override;
  void jlpSetAccessEndCommand(const std::shared_ptr<ZKMJLCommand>& command) override;
  void jlpSaveTimeSettingDiff() override;
  int64_t jlpDelayTimeSendAccessEnd() override;
  platform::Data jlpReadIndexBinary() const override;
  void jlpSetReadIndexBinary(const platform::Data& value) override;
  void jlpSetReadDeviceSetting(const platform::Dictionary& value) override;
  std::optional<std::vector<int64_t>> jlpUserIDs() const override;
  bool jlpIsEnableCheckSBCC() const override;
  bool jlpIsIllegalEquipment() const override;
  void jlpSetIllegalEquipment(bool value) override;
  platform::Dictionary jlpDeviceDetails() const override;
  bool jlpLatestDataFlag() const override;
  int64_t jlpLastSequenceNumber(int64_t dataType) const override;
  void jlpCheckSumTracking(std::string_view indexString) override;
  void jlpPostHandler(std::function<void()> block) override;

  // The machine's structure checker looks the blocks up by name.
  std::shared_ptr<const void> callbackNamed(const std::string& name) const override;

  // ---- session fields ----
  // Fields changed by actions are touched on the machine's queue; those that the link's or the
  // application's threads reach too are guarded by the locks named beside them.
  const std::string mTag = "MBRTJlpDevice";
  std::shared_ptr<platform::DispatchQueue> mMbrtSerialQueue;  // under mutex_
  const std::shared_ptr<ZKMDevice> mZkmDevice;
  const std::shared_ptr<MBRTMemoryMapAnalyzer> mMemoryMapAnalyzer;
  std::shared_ptr<platform::UserDefaults> mUserDefaults;
  int64_t mConnectionState = 1;
  platform::Dictionary mParameter;
  platform::Dictionary mModelSection;  // under modelSectionMutex_
  platform::Dictionary mMemoryMapSection;
  std::vector<std::shared_ptr<ZKMJLCommand>> mReqJlCommandList;    // under reqJlMutex_
  std::vector<std::shared_ptr<ZKMSysCommand>> mReqSysCommandList;  // under reqSysMutex_
  bool mIsJlExRequest = false;
  std::optional<platform::Data> mProductIndexBinary;
  std::optional<std::string> mSerialID;
  bool mIsEnableCheckSBCC = true;
  bool mIsIllegalEquipment = false;
  platform::Data mReadIndexBinary;
  platform::Dictionary mReadDeviceSetting;
  platform::Data mWriteIndexBinary;
  platform::Dictionary mWriteDeviceSetting;
  std::shared_ptr<QMVTimeSetting> mTimeSetting;
  std::optional<platform::Date> mAdjustUpdateTime;
  uint64_t mTimeStampOfAccessStart = 0;
  std::shared_ptr<ZKMJLCommand> mAccessEndCommand;  // under mutex_
  platform::Dictionary mDeviceDetails;              // under deviceDetailsMutex_
  std::optional<platform::Array> mUserIDs;
  std::optional<platform::Array> mUserIDsOldApi;
  std::optional<platform::Dictionary> mDeviceSetting;
  std::vector<int64_t> mUnsentMeasurementIndexes;  // under unsentIndexesMutex_
  int64_t mVitalDataIndexID = 0;
  platform::Dictionary mVitalDataIndexBinaries;
  platform::Dictionary mVitalDataIndexes;
  bool mLatestDataFlag = false;
  std::optional<platform::Date> mCommunicationStartTime;  // under mutex_
  int64_t mTotalReadNum = -1;
  int64_t mTotalReadByteSize = -1;
  int64_t mReadByteSize = -1;
  int64_t mVitalDataCount = 0;
  int64_t mLostVitalDataCount = 0;
  std::vector<std::shared_ptr<MBRTResume>> mResumeInfos;
  int64_t mTransferParameter = 0;
  // The coordinator of the current transfer and the decoder of its records; both live until the
  // next transfer is set up. The decoder is used on the handler queue only.
  std::shared_ptr<MBRTJlpMeasurement> mMbrtJlpMeasurement;  // under mutex_
  std::shared_ptr<MBRTJlpVitalData> mVitalData;             // under mutex_
  bool mSentAccessStartBleValue = false;
  std::vector<std::shared_ptr<MBRTNotificationSetting>> mNotificationSettings;
  std::vector<std::shared_ptr<ZKMSysCommand>> mNotifySettingCommands;
  uint16_t mCRCValue = 0;
  std::optional<platform::Data> mTaskCommand;
  // The access end of a notification-table write, from its acceptance until the write is
  // reported; the BLE-value access counts as open until then.
  std::shared_ptr<ZKMSysCommand> mAccessEndBleValueCommand;
  std::weak_ptr<MBRTOnConnectStateChangeCallback> mConnectStateChangeCallback;
  std::weak_ptr<MBRTOnGetCommunicateLogCallback> mCommunicateLogCallback;
  std::weak_ptr<MBRTOnGetProductIndexCallback> mGetSerialIDCallback;
  std::weak_ptr<MBRTOnGetDeviceSettingCallback> mGetDeviceSettingCallback;
  std::weak_ptr<MBRTOnCheckUnsendDataCallback> mGetUnsentNumCallback;
  std::weak_ptr<MBRTOnGetVitalDataCallback> mMeasurementCallback;
  std::weak_ptr<MBRTOnGetVitalDataCompletedCallback> mFinishCallback;
  std::weak_ptr<MBRTOnSetNotificationSettingCallback> mNotificationSettingCallback;
  std::weak_ptr<MBRTOnTaskCommandCallback> mTaskCommandCallback;
  std::weak_ptr<MBRTOnStreamingCallback> mStreamingCallback;  // under mStreamingCallbackLock
  std::weak_ptr<MBRTOnGetVitalDataResumeCallback> mGetVitalDataCallback;
  std::weak_ptr<MBRTOnSetDeviceSettingCallback> mSetDeviceSettingCallback;
  // The write index of the current settings write could not be built (it is then not sent).
  bool mSettingWriteFailed = false;  // under mutex_
  // Whether the iBeacon values are read after a settings write.
  bool requestIBeaconInfo() const;
  std::string mDeviceName = "undefined";
  std::shared_ptr<ErrorInfo> mErrorInfo;  // under mutex_
  int64_t mUserCancelRequest = 0;         // under mutex_
  int64_t mConnectMode = 0;
  int64_t mCountAccessEnd = 0;
  int64_t mCheckSumError = 0;
  std::vector<std::string> mCheckSumErrorBinary;

  // The units that build and judge the commands and read the settings.
  const std::unique_ptr<MBRTJlpAccessCommands> mCommands;
  const std::unique_ptr<MBRTJlpSettings> mSettings;

  std::shared_ptr<StateMachine> mStateMachine;
  std::shared_ptr<State> mDisconnected, mConnecting, mConnected, mDisconnecting;

  // The 85 blocks of the machine, under their names.
  struct Blocks {
    ActionBlock finalize, notifyState, setDeviceParameter, setArgConnect, connect, disconnect,
        setCancelFlag, setErrInfo, removeReqJlCommandList, removeReqSysCommandList,
        onReceiveJlCommand, onReceiveSysCommand, initVariables, onStreaming, onPeriodicCallback,
        clearCallback, keepAlive, incCountAccessEnd, setArgGetSerialID;
    DoBlock checkMemoryMap, sendAccessStart;
    ActionBlock storeProductIndex, checkProductIndex, getSystemID, setSerialID, onGetSerialID,
        notifyIgnoreError, setArgGetDeviceSetting, initReadIndex;
    DoBlock readReadIndex;
    ActionBlock storeReadIndex, parseReadIndex, onGetDeviceSetting, setArgGetUnsentNum,
        onGetUnsentNum, setArgReadMeasurement, setArgReadMeasurementRsm, readMeasurementRsmDelay,
        requestAdditionalParam, setAdditionalParam, makeTransferInformations;
    DoBlock readMeasurement, finishReadMeasurement;
    ActionBlock parseMeasurement, finishParseMeasurement, onFinishReadMeasurement,
        setArgSetDeviceSetting, updateDeviceSetting;
    DoBlock writeWriteIndex;
    ActionBlock parseWriteIndex, getDeviceDetails, setArgSetNotifySetting;
    DoBlock sendAccessStartBleValue;
    ActionBlock makeNotifyCommands;
    DoBlock writeNotifySetting;
    ActionBlock onSetNotifySetting, setArgSendTaskCommand;
    DoBlock sendSingleTaskCommand;
    ActionBlock onSendTaskCommand, checkJlExRequest, clearReqCommandList;
    DoBlock sendAccessEndBleValue, sendAccessEnd;
    ActionBlock onSetDeviceSetting;
    GuardBlock isCompletedJlResponse, isCompletedSysResponse, sentAccessStartBleValue, hasSerialID,
        sentAccessStart, isUserCancel, hasSerialIDCallback, hasDeviceSettingCallback,
        hasUnsentNumCallback, hasSetDeviceSettingCallback, hasMeasurementCallback,
        isNeedAdditionalRequest, isKeepConnection, isSupportJLID, needGetDeviceDetails,
        hasReadIndex, isCompletedReadingMeasurement, isCancelSuccess;
    IntervalBlock timeoutKeepAlive, timeoutDelayDisconnect;
    IssueCallback eventCallback;
  } blocks;

  // Locks of the shared fields.
  mutable std::recursive_mutex mutex_;
  mutable std::mutex reqJlMutex_;
  mutable std::mutex reqSysMutex_;
  mutable std::mutex deviceDetailsMutex_;
  mutable std::mutex modelSectionMutex_;
  mutable std::mutex unsentIndexesMutex_;
  mutable std::mutex mStreamingCallbackLock;

  // ---- guards (read the fields when called) ----
  bool isCompletedJlResponse() const;
  bool isCompletedSysResponse() const;
  bool hasSerialID() const;
  bool sentAccessStart() const;
  bool isUserCancel() const;
  bool hasMeasurementCallback() const;
  bool isNeedAdditionalRequest() const;
  bool isKeepConnection();
  bool isSupportJLID() const;
  bool needGetDeviceDetails() const;
  bool hasReadIndex() const;
  bool isCompletedReadingMeasurement() const;
  static bool isCancelSuccess(const platform::Value& arg);

 private:
  explicit MBRTJlpDevice(std::shared_ptr<ZKMDevice> driver);

  // Machine construction.
  void createActions();
  void initStateMachine();
  void initMBRTSerialQueue();
  void eventCallback(const platform::Value& event, int64_t result);

  // Public-operation helpers.
  std::shared_ptr<ErrorInfo> issueCommand(const char* method,
                                          const std::string& event,
                                          const platform::Value& arg);
  std::shared_ptr<ErrorInfo> noDriver(const char* method) const;
  std::shared_ptr<ErrorInfo> badArgument(const char* method, const char* message) const;

  // Actions of the connection, identification and access start.
  void actSetDeviceParameter(const platform::Value& arg);
  void actSetArgConnect(const platform::Value& arg);
  void actConnect(const platform::Value& arg);
  void actDisconnect();
  void actSetCancelFlag(const platform::Value& arg);
  void actNotifyState(const platform::Value& event, const platform::Value& arg);
  void actFinalize(const platform::Value& arg);
  void actOnPeriodicCallback();
  void actOnStreaming(const platform::Value& arg);
  void actSetErrInfo(const platform::Value& arg);
  void actRemoveReqJlCommandList(const platform::Value& arg);
  void actRemoveReqSysCommandList(const platform::Value& arg);
  void actOnReceiveJlCommand(const platform::Value& arg);
  void actOnReceiveSysCommand(const platform::Value& arg);
  void actClearCallback();
  void actKeepAlive();
  void actSetArgGetSerialID(const platform::Value& arg);
  void actCheckMemoryMap(const std::shared_ptr<Status>& status);
  void actSendAccessStart(const std::shared_ptr<Status>& status);
  void actStoreProductIndex(const platform::Value& arg);
  void actCheckProductIndex();
  void actGetSystemID();
  void actSetSerialID();
  void actOnGetSerialID();
  void actNotifyIgnoreError(const platform::Value& arg);
  // Answers the one request callback that is waiting with the error; `clear` forgets it after.
  void answerPendingRequest(const std::shared_ptr<ErrorInfo>& e, bool clear);
  void storeRegisteredDeviceInformation();
  // A communication ended on a connection that is kept: counted, and what it wrote stored.
  void actIncCountAccessEnd();
  std::string serialIdDetailsKey() const;

  // Actions of the device settings and unsent counts.
  void actSetArgGetDeviceSetting(const platform::Value& arg);
  void actInitReadIndex();
  void actReadReadIndex(const std::shared_ptr<Status>& status);
  void actStoreReadIndex(const platform::Value& arg);
  void actParseReadIndex();
  void actOnGetDeviceSetting();
  void actSetArgGetUnsentNum(const platform::Value& arg);
  void actOnGetUnsentNum();

  // Actions of the end of a communication.
  void actCheckJlExRequest();
  void actClearReqCommandList();
  void actSendAccessEnd(const std::shared_ptr<Status>& status);

  // Arguments of a read of stored readings: the older form and the resume form.
  void actSetArgReadMeasurement(const platform::Value& arg);
  void actSetArgReadMeasurementRsm(const platform::Value& arg);

  // Actions of a device-settings write: settings, clock and pairing user
  // (MBRTJlpDeviceSettingWrite.cpp).
  void actSetArgSetDeviceSetting(const platform::Value& arg);
  void actUpdateDeviceSetting();
  void actWriteWriteIndex(const std::shared_ptr<Status>& status);
  void actGetDeviceDetails();
  void actParseWriteIndex();
  void actOnSetDeviceSetting();

  // Actions of the notification table, task commands and the additional read parameters
  // (MBRTJlpDeviceTask.cpp).
  void actSetArgSetNotifySetting(const platform::Value& arg);
  void actSendAccessStartBleValue(const std::shared_ptr<Status>& status);
  void actMakeNotifyCommands();
  void actWriteNotifySetting(const std::shared_ptr<Status>& status);
  void actSendAccessEndBleValue(const std::shared_ptr<Status>& status);
  void actOnSetNotifySetting();
  void actSetArgSendTaskCommand(const platform::Value& arg);
  void actSendSingleTaskCommand(const std::shared_ptr<Status>& status);
  void actOnSendTaskCommand(const platform::Value& event, const platform::Value& arg);
  void actRequestAdditionalParam();
  void actSetAdditionalParam(const platform::Value& arg);

  // Actions of the transfer of stored readings.
  void actMakeTransferInformations();
  void actReadMeasurement(const std::shared_ptr<Status>& status);
  void actFinishReadMeasurement();
  void actParseMeasurement(const platform::Value& arg);
  void actFinishParseMeasurement();
  void actOnFinishReadMeasurement();
  // The decoder of a transfer's records, with the session keys of this communication.
  std::shared_ptr<MBRTJlpVitalData> makeVitalDataDecoder();
  // Sends the one-time-measurement task of a device that transfers by task command.
  void readMeasurementByTaskCommand();
  // After a batch of an index that keeps its unsent count up to date: rewrites the count in the
  // write index and hands it to the device between an access end and a new access start. False
  // when the read must stop.
  bool writeBackUnsentCount(MBRTJlpMeasurement& measurement,
                            int64_t index,
                            platform::Data& writeIndex,
                            const std::shared_ptr<Status>& status);
  // Hands one record to the application's callback; on the handler queue.
  void onReadMeasurement(const platform::Dictionary& vitalData,
                         const std::shared_ptr<MBRTResume>& resumeInfo,
                         const ErrorInfo& errorInfo);

  // Helpers.
  std::shared_ptr<ErrorInfo> errorInfo() const;
  void setErrorInfo(std::shared_ptr<ErrorInfo> e);
  int64_t userCancelRequest() const;
  void setUserCancelRequest(int64_t v);
  void raiseCommunicateError(int64_t code);
  // From a do-activity: raises the error and holds the activity until its state is left, so
  // that the state cannot complete before the error is taken.
  void failActivity(const std::shared_ptr<Status>& status, std::shared_ptr<ErrorInfo> error);
  // Runs a do-activity's work; when the work raised an error, holds the activity as above.
  void runActivity(const std::shared_ptr<Status>& status, const std::function<void()>& work);
  std::atomic<uint64_t> raisedErrors_{0};

  std::shared_ptr<platform::DispatchQueue> handlerQueue() const;
  std::map<std::string, std::shared_ptr<const void>> namedBlocks_;
};

}  // namespace velmo
