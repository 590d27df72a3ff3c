// MBRTStpDevice: the device session of a device in standard mode (blood-pressure monitors,
// glucose meters, pulse oximeters exposing the standard services). The application drives it
// through MBRTDevice: every request is answered at once with an ErrorInfo (0 accepted, 1 no link
// device, 2 an argument is missing or illegal, 16 refused in the current state) and its outcome
// arrives later through the application's callbacks, all on the session's serial queue
// "MBRTStpDeviceHandler".
//
// The session is a state machine labelled "MBRT", built on first use: connect; for each request
// read the product index (system identifier) when it is not yet known, then the device settings,
// then the current time, the battery level and the stored measurements, as far as the request
// needs them; report; disconnect at the end of a measurement read or a time setting. A profile
// subclass fills the device-setting and the measurement regions of that machine and turns each
// record into the vital-data dictionary handed to the application.
//
// The session holds its access object and that object's standard-profile link device strongly,
// and the application's callback objects without owning them; its machine's blocks and its
// listener objects refer to it weakly.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "access/ZKMDevice.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ErrorInfo.h"
#include "api/MBRTDevice.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "statemachine/StateMachine.h"
#include "stp/BatteryLevelAnalyzer.h"
#include "stp/ZKMStpDevice.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class MBRTResume;

// Carries an application callback object inside an event's argument list.
template <typename T>
class MBRTCallbackHolder : public platform::Object {
 public:
  explicit MBRTCallbackHolder(std::shared_ptr<T> callback) : callback(std::move(callback)) {}
  std::shared_ptr<T> callback;
};

class MBRTStpDevice : public MBRTDevice,
                      public ZKMOnDeviceStateChangeCallback,
                      public std::enable_shared_from_this<MBRTStpDevice> {
 public:
  // Profile numbers of the standard-mode sessions.
  static constexpr int64_t PROFILE_GLP = 1;
  static constexpr int64_t PROFILE_BLP = 2;
  static constexpr int64_t PROFILE_PLXP = 5;

  // Result codes of the public operations.
  static constexpr int64_t RESULT_ACCEPTED = 0;
  static constexpr int64_t RESULT_NO_DEVICE = 1;
  static constexpr int64_t RESULT_ILLEGAL_ARGUMENT = 2;
  static constexpr int64_t RESULT_CAN_NOT_CALL = 16;

  // Device-setting identifiers the base writes or reads.
  static constexpr int64_t SETTING_BATTERY_REMAINING = 0x1021;
  static constexpr int64_t SETTING_NEXT_SEQUENCE_NO = 0x21808001;

  ~MBRTStpDevice() override;

  // A session of class T (a subclass) for the access object; nullptr without one. Runs the
  // subclass's initCommunicationProperty and registers the session for the object's state changes.
  template <typename T, typename... Args>
  static std::shared_ptr<T> make(const std::shared_ptr<ZKMDevice>& device, Args&&... args) {
    if (!device)
      return nullptr;
    std::shared_ptr<T> session(new T(device, std::forward<Args>(args)...));
    session->finishInit();
    return session;
  }

  // MBRTDevice.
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
  ErrorInfoPtr connectCancel() override;
  ErrorInfoPtr connectCancel(bool flag) override;
  ErrorInfoPtr setDeviceParameter(const platform::Dictionary& parameter) override;
  // The parameter dictionary may be missing: logged and answered with 0.
  ErrorInfoPtr setDeviceParameter(const std::optional<platform::Dictionary>& parameter);
  int64_t getDeviceState() override;
  ErrorInfoPtr getProductIndex(CallbackPtr<MBRTOnGetProductIndexCallback> callback) override;
  ErrorInfoPtr getDeviceSetting(CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) override;
  ErrorInfoPtr getDeviceSetting(const platform::Array& userNumbers,
                                CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) override;
  // With no user list (all users).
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
  // The general form: no user list means all users, no setting dictionary none.
  ErrorInfoPtr getVitalData(const std::optional<platform::Array>& userNumbers,
                            const std::optional<platform::Dictionary>& deviceSetting,
                            CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
                            CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback);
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
  ErrorInfoPtr setDeviceSetting(const std::optional<platform::Array>& userNumbers,
                                const platform::Dictionary& deviceSetting,
                                CallbackPtr<MBRTOnSetDeviceSettingCallback> callback);

  // ZKMOnDeviceStateChangeCallback: 1..4 become "EVT_DISCONNECTED", "EVT_CONNECTING",
  // "EVT_CONNECTED", "EVT_DISCONNECTING" with [error status, or a new code-1 ErrorInfo].
  void onDeviceStateChange(int64_t oldState,
                           int64_t newState,
                           int64_t event,
                           const std::shared_ptr<ErrorInfo>& errStatus) override;

  // The machine, built on first use under the session's lock.
  std::shared_ptr<StateMachine> getStateMachine();
  // Submits a task to the session's serial queue; dropped when there is no queue.
  void postMBRTHandler(std::function<void()> task);
  bool issueEventSync(const platform::Value& event, const platform::Value& arg);
  bool issueEventSyncWithLog(const platform::Value& event, const platform::Value& arg);
  void issueEventAsync(const platform::Value& event, const platform::Value& arg);
  void issueEventAsyncWithLog(const platform::Value& event, const platform::Value& arg);

  // Posts "INNER_EVT_COMMUNICATE_ERROR" with [errorInfo, or the null object].
  void sendConnectCancelEvent(std::shared_ptr<ErrorInfo> errorInfo);
  // Delivers one record dictionary ({user as decimal text: record}) with the total (-1 unknown).
  void callOnGetVitalDataCallback(const std::optional<platform::Dictionary>& vitalData,
                                  int64_t totalReadNum);

  // Out settings of the session (what the application receives).
  void setOutDeviceSettingsWithUserID(int64_t userId,
                                      int64_t deviceSettingId,
                                      const std::string& stringData,
                                      int64_t exponent,
                                      int64_t unit);
  void setOutDeviceSettingsWithUserID(int64_t userId,
                                      int64_t deviceSettingId,
                                      int64_t intData,
                                      int64_t exponent,
                                      int64_t unit);
  void setOutDeviceSettingsWithUserID(int64_t userId,
                                      int64_t deviceSettingId,
                                      const std::string& stringData);
  void setOutDeviceSettingsWithUserID(int64_t userId, int64_t deviceSettingId, int64_t intData);
  std::optional<platform::Dictionary> getOutDeviceSettingsWithUserID(int64_t userId) const;
  std::optional<platform::Dictionary> getInDeviceSettingsWithUserID(int64_t userId) const;
  std::optional<platform::Dictionary> getOutDeviceSettingsWithUserID(int64_t userId,
                                                                     int64_t deviceSettingId) const;
  std::optional<platform::Dictionary> getInDeviceSettingsWithUserID(int64_t userId,
                                                                    int64_t deviceSettingId) const;
  // In entries 0x21808001 from the resume records' "nextSequenceNo".
  void setInDeviceSettingsFromResumeInfo();

  std::optional<std::string> makeSystemId() const;
  static int64_t convertZKMConnectMode(int64_t mode);
  // Telemetry of an ended connection.
  void sendBigQuery(const std::shared_ptr<ErrorInfo>& errorInfo);

  // Hooks of the profile subclasses.
  virtual bool isNeedNotifyCurrentTime() { return true; }
  virtual bool isNeedNotifyBatteryLevel() { return false; }
  virtual bool isNeedGetMeasurementForDeviceSetting() { return false; }
  virtual void initCommunicationProperty();

  // State of the session, read by the subclasses on the machine's queue (and by tests).
  int64_t mProfile() const { return mProfile_; }
  int64_t mConnectionState() const { return mConnectionState_.load(); }
  int64_t mConnectMode() const { return mConnectMode_; }
  const std::string& mProductIndex() const { return mProductIndex_; }
  const std::optional<platform::Array>& mUserIds() const { return mUserIds_; }
  const std::optional<platform::Dictionary>& mOutDeviceSetting() const {
    return mOutDeviceSetting_;
  }
  const std::optional<platform::Dictionary>& mInDeviceSetting() const { return mInDeviceSetting_; }
  int32_t mLostVitalDataCount() const { return mLostVitalDataCount_; }
  void setMLostVitalDataCount(int32_t count) { mLostVitalDataCount_ = count; }
  int32_t mVitalDataCount() const { return mVitalDataCount_; }
  const std::shared_ptr<ErrorInfo>& mErrorInfo() const { return mErrorInfo_; }
  const std::shared_ptr<ZKMDevice>& mZkmDevice() const { return mZkmDevice_; }
  const std::shared_ptr<ZKMStpDevice>& mZkmStpDevice() const { return mZkmStpDevice_; }
  const std::string& mDeviceName() const { return mDeviceName_; }
  int16_t mGetVitalDataRetryMax() const { return mGetVitalDataRetryMax_; }
  // Notes that a current-time write of this request failed or could not start.
  void noteCurrentTimeWriteFailed() { mCurrentTimeWriteFailed_.store(true); }

 protected:
  MBRTStpDevice(std::shared_ptr<ZKMDevice> device, int64_t profile);

  // Makes the base's blocks; a subclass calls it first, then makes its own.
  virtual void createActions();
  // Fill the sub-regions of "GETTING_DEVICE_SETTING_PROFILE" and "READING_MEASUREMENT_PROFILE".
  virtual void initStateMachineGettingDeviceSettingProfile(const std::shared_ptr<Region>& region);
  virtual void initStateMachineReadingMeasurementProfile(const std::shared_ptr<Region>& region);

  // A weak reference to this session for the blocks of the subclasses.
  template <typename T>
  std::weak_ptr<T> weakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // Logging tag of the concrete class.
  virtual const char* logTag() const { return "MBRTStpDevice"; }

 private:
  void finishInit();
  void initVariable();
  void initStateMachine();
  ErrorInfoPtr checkDevice() const;
  ErrorInfoPtr issueCommand(const char* event, const platform::Value& arg);
  void notifyStateAction(const platform::Value& event, const platform::Value& arg);
  void getSystemIdAction();
  void onFinishReadMeasurementAction(const platform::Value& arg);
  void onSetDeviceSettingAction();
  void writeBatterySetting();
  std::shared_ptr<MBRTResume> copyResume(const std::shared_ptr<MBRTResume>& resume) const;

  // Fields.
  std::atomic<int64_t> mConnectionState_{1};
  int64_t mProfile_;
  std::string mProductIndex_;
  int32_t mVitalDataCount_ = 0;
  bool mGetVitalDataCompletedFlag_ = false;
  std::vector<std::shared_ptr<MBRTResume>> mResumeInfos_;
  bool mHasResumeRequest_ = false;
  std::weak_ptr<MBRTOnConnectStateChangeCallback> mOnConnectStateChangeCallback_;
  std::weak_ptr<MBRTOnGetProductIndexCallback> mOnGetProductIndexCallback_;
  std::weak_ptr<MBRTOnGetDeviceSettingCallback> mOnGetDeviceSettingCallback_;
  std::weak_ptr<MBRTOnGetVitalDataCallback> mOnGetVitalDataCallback_;
  std::weak_ptr<MBRTOnGetVitalDataCompletedCallback> mOnGetVitalDataCompletedCallback_;
  std::weak_ptr<MBRTOnGetVitalDataResumeCallback> mOnGetVitalDataResumeCallback_;
  std::weak_ptr<MBRTOnSetDeviceSettingCallback> mOnSetDeviceSettingCallback_;
  std::string mDeviceName_ = "undefined";
  mutable std::mutex customDimensionMutex_;
  platform::Array mCustomDimension_;
  bool mUserCancelFlg_ = false;
  std::optional<platform::Date> mCommunicationStartTime_;
  std::shared_ptr<BatteryLevelAnalyzer> mBatteryLevel_;
  std::shared_ptr<platform::DispatchQueue> mMbrtSerialQueue_;
  std::recursive_mutex machineMutex_;
  std::shared_ptr<StateMachine> mStateMachine_;
  std::shared_ptr<State> mDisconnected_, mConnecting_, mConnected_, mDisconnecting_;
  std::shared_ptr<ZKMDevice> mZkmDevice_;
  std::shared_ptr<ZKMStpDevice> mZkmStpDevice_;
  int64_t mConnectMode_ = 0;
  std::optional<platform::Array> mUserIds_;
  std::optional<platform::Dictionary> mInDeviceSetting_;
  std::optional<platform::Dictionary> mOutDeviceSetting_;
  bool mCurrentTimeWriteFlag_ = false;
  std::atomic<bool> mCurrentTimeWriteFailed_{false};
  int32_t mLostVitalDataCount_ = 0;
  std::shared_ptr<ErrorInfo> mErrorInfo_;
  int16_t mGetVitalDataRetryMax_ = 2;

 protected:
  // The base's blocks, made by createActions.
  ActionBlock notifyState, finalize, setDeviceParameterAction, setArgConnect, connectAction,
      disconnect, setCancelFlag, setErrInfo, clearCallback, setArgGetProductIndex, getSystemId,
      onGetSystemId, onGetProductIndex, setArgGetDeviceSetting, onGetDeviceSetting,
      setArgReadMeasurement, setArgReadMeasurementRsm, initCommunication, notifyTime, onNotifyTime,
      setTime, getBatteryLevel, onGetBatteryLevel, onFinishReadMeasurement, setArgSetDeviceSetting,
      onSetDeviceSetting;
  GuardBlock isNeedNotifyTime, isNeedReadMeasurement, hasProductIndex, hasProductIndexCallback,
      hasOutDeviceSetting, hasGetDeviceSettingCallback, hasVitalDataCallback;
  IssueCallback eventCallback;
};

}  // namespace velmo
