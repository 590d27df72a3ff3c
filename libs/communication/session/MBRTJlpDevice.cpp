// MBRTJlpDevice: creation, fields and resets, the public operations, the lower-layer receivers,
// the send and issue helpers and the telemetry record.
#include "session/MBRTJlpDevice.h"

#include <cstdio>

#include "api/MBRTCommunicationLibrary.h"
#include "api/MBRTNotificationSetting.h"
#include "api/MBRTResume.h"
#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMSysCommand.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpSettings.h"
#include "session/MBRTJlpWatchSettings.h"
#include "session/QMVTimeSetting.h"
#include "tracking/BQRecord.h"
#include "tracking/BigQueryREST.h"
#include "tracking/MBRTTrackingData.h"
#include "tracking/MBRTTrackingKeys.h"
#include "tracking/TelemetrySettings.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"
#include "util/QMVDataConvert.h"
#include "util/QMVGCDHelper.h"

namespace velmo {

namespace {

constexpr const char* kMBRTJlpDeviceDataSet = "ds_TANDRY_BLE";
constexpr const char* kMBRTJlpDeviceTable = "tbl_TANDRY_BLE";

void logInfo(const std::string& tag, const char* method, platform::Array msg) {
  MBRTDebugLog::i(tag, method, DebugLog::KIND_MESSAGE, msg);
}

}  // namespace

const platform::Data& MBRTJlpDevice::DUMMY_USER_HASH_ID() {
  static const platform::Data hash{0x00};
  return hash;
}

std::shared_ptr<MBRTJlpDevice> MBRTJlpDevice::create(std::shared_ptr<ZKMDevice> driver) {
  return std::shared_ptr<MBRTJlpDevice>(new MBRTJlpDevice(std::move(driver)));
}

MBRTJlpDevice::MBRTJlpDevice(std::shared_ptr<ZKMDevice> driver)
    : mZkmDevice(std::move(driver)),
      mMemoryMapAnalyzer(std::make_shared<MBRTMemoryMapAnalyzer>()),
      mCommands(std::make_unique<MBRTJlpAccessCommands>(*this)),
      mSettings(std::make_unique<MBRTJlpSettings>(*this, *mCommands)) {
  mUserDefaults = platform::UserDefaults::standard();
  platform::Dictionary defaults;
  for (int i = 0; i < 5; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "time_setting_diff_%d", i);
    defaults.set(key, int64_t{-1});
  }
  defaults.set(MBRTSettingKeys::MBRT_TIME_SETTING_DIFF_INDEX_NO, int64_t{0});
  if (mUserDefaults)
    mUserDefaults->registerDefaults(defaults);
  mConnectionState = 1;
  BigQueryREST::setTankingMaxSize(20, TelemetrySettings::projectName(), kMBRTJlpDeviceDataSet,
                                  kMBRTJlpDeviceTable);
  initVariable();
  initKeepVariable();
}

MBRTJlpDevice::~MBRTJlpDevice() {
  MBRTDebugLog::d(mTag, "dealloc", DebugLog::KIND_START_END);
}

// ---- defaults and resets ----

platform::Dictionary MBRTJlpDevice::getDefaultParameter() {
  platform::Dictionary d;
  d.set(MBRTSettingKeys::MBRT_EQUIPMENT_DEFINITION_INFO, platform::Dictionary());
  d.set(MBRTSettingKeys::MBRT_GA_CUSTOM_DIMENSION_INFO, platform::Array());
  d.set(MBRTSettingKeys::MBRT_FORCED_ALL_TRANSFER_FOR_DEBUG, false);
  d.set(MBRTSettingKeys::MBRT_FORCED_GET_IBEACON_INFO, false);
  return d;
}

platform::Dictionary MBRTJlpDevice::getDefaultModelSection() {
  platform::Dictionary d;
  d.set(MBRTSettingKeys::MBRT_JL_ID, true);
  d.set(MBRTSettingKeys::MBRT_FIRMWARE_UPDATE, false);
  d.set(MBRTSettingKeys::MBRT_SPLIT_VITAL_BLOCK, true);
  d.set(MBRTSettingKeys::MBRT_KEEP_CONNECTION, false);
  d.set(MBRTSettingKeys::MBRT_ADJUST_UPDATE_TIME, false);
  d.set(MBRTSettingKeys::MBRT_SINGLE_ACCESS_READ_FL, uint64_t{64});
  d.set(MBRTSettingKeys::MBRT_SINGLE_ACCESS_WRITE_FL, uint64_t{64});
  d.set(MBRTSettingKeys::MBRT_KEY_JLCOMMAND_SEND_RETRY, kJlCommandRetryNumDefault);
  d.set(MBRTSettingKeys::MBRT_CONNECTION_CANCEL_DELAY_TIME, uint64_t{0});
  d.set("connect_type", int64_t{1});
  return d;
}

void MBRTJlpDevice::initVariable() {
  {
    std::lock_guard lock(reqJlMutex_);
    mReqJlCommandList.clear();
  }
  {
    std::lock_guard lock(reqSysMutex_);
    mReqSysCommandList.clear();
  }
  {
    std::lock_guard lock(deviceDetailsMutex_);
    mDeviceDetails = platform::Dictionary();
  }
  {
    std::lock_guard lock(unsentIndexesMutex_);
    mUnsentMeasurementIndexes.clear();
  }
  std::lock_guard lock(mutex_);
  mIsJlExRequest = false;
  mProductIndexBinary.reset();
  mSerialID.reset();
  mIsEnableCheckSBCC = true;
  mIsIllegalEquipment = false;
  mReadIndexBinary = platform::Data();
  mReadDeviceSetting = platform::Dictionary();
  mWriteIndexBinary = platform::Data();
  mWriteDeviceSetting = platform::Dictionary();
  mTimeSetting.reset();
  mAdjustUpdateTime.reset();
  mTimeStampOfAccessStart = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(platform::Clock::monotonicNow())
          .count());
  mAccessEndCommand.reset();
  mUserIDs.reset();
  mUserIDsOldApi.reset();
  mDeviceSetting.reset();
  mVitalDataIndexID = 0;
  mVitalDataIndexBinaries = platform::Dictionary();
  mVitalDataIndexes = platform::Dictionary();
  mLatestDataFlag = false;
  mCommunicationStartTime.reset();
  mTotalReadNum = -1;
  mTotalReadByteSize = -1;
  mReadByteSize = -1;
  mSentAccessStartBleValue = false;
  mNotificationSettings.clear();
  mNotifySettingCommands.clear();
  mCRCValue = 0;
  mTaskCommand.reset();
  mGetSerialIDCallback.reset();
  mGetDeviceSettingCallback.reset();
  mGetUnsentNumCallback.reset();
  mMeasurementCallback.reset();
  mFinishCallback.reset();
  mNotificationSettingCallback.reset();
  mTaskCommandCallback.reset();
  mGetVitalDataCallback.reset();
  mSetDeviceSettingCallback.reset();
  mErrorInfo = ErrorInfo::make(0);
  mUserCancelRequest = 0;
  mCheckSumError = 0;
  mCheckSumErrorBinary.clear();
}

void MBRTJlpDevice::initKeepVariable() {
  {
    std::lock_guard lock(modelSectionMutex_);
    mModelSection = getDefaultModelSection();
  }
  {
    std::lock_guard lock(mStreamingCallbackLock);
    mStreamingCallback.reset();
  }
  std::lock_guard lock(mutex_);
  mParameter = getDefaultParameter();
  mMemoryMapSection = platform::Dictionary();
  mDeviceName = "undefined";
  mConnectMode = 0;
  mCountAccessEnd = 0;
}

platform::Value MBRTJlpDevice::modelSectionValue(std::string_view key) const {
  std::lock_guard lock(modelSectionMutex_);
  return mModelSection.get(key);
}

platform::Dictionary MBRTJlpDevice::modelSection() const {
  std::lock_guard lock(modelSectionMutex_);
  return mModelSection;
}

std::shared_ptr<ErrorInfo> MBRTJlpDevice::errorInfo() const {
  std::lock_guard lock(mutex_);
  return mErrorInfo;
}

void MBRTJlpDevice::setErrorInfo(std::shared_ptr<ErrorInfo> e) {
  std::lock_guard lock(mutex_);
  mErrorInfo = std::move(e);
}

int64_t MBRTJlpDevice::userCancelRequest() const {
  std::lock_guard lock(mutex_);
  return mUserCancelRequest;
}

void MBRTJlpDevice::setUserCancelRequest(int64_t v) {
  std::lock_guard lock(mutex_);
  mUserCancelRequest = v;
}

std::shared_ptr<ZKMJlpDevice> MBRTJlpDevice::getJlpApi() const {
  return mZkmDevice ? mZkmDevice->getJlpApi() : nullptr;
}

// ---- machine and queues ----

void MBRTJlpDevice::initMBRTSerialQueue() {
  mMbrtSerialQueue = QMVGCDHelper::serialQueueWithLabel(std::string("MBRTJlpDeviceHandler"));
}

std::shared_ptr<StateMachine> MBRTJlpDevice::getStateMachine() {
  std::lock_guard lock(mutex_);
  if (!mStateMachine) {
    initMBRTSerialQueue();
    createActions();
    initStateMachine();
  }
  return mStateMachine;
}

std::shared_ptr<platform::DispatchQueue> MBRTJlpDevice::handlerQueue() const {
  std::lock_guard lock(mutex_);
  return mMbrtSerialQueue;
}

void MBRTJlpDevice::postMBRTHandler(std::function<void()> block) {
  if (auto queue = handlerQueue())
    queue->async(std::move(block));
}

bool MBRTJlpDevice::issueEventSync(std::string_view event, const platform::Value& arg) {
  MBRTDebugLog::d(mTag, "issueEventSync", DebugLog::KIND_MESSAGE, {event});
  auto result = getStateMachine()->issueEventSync(StateMachine::eventName(event), arg);
  MBRTDebugLog::d(mTag, "issueEventSync", DebugLog::KIND_MESSAGE, {"result:", result});
  return result == StateMachine::ISSUE_RESULT_SUCCESS();
}

bool MBRTJlpDevice::issueEventSyncWithLog(std::string_view event, const platform::Value& arg) {
  MBRTDebugLog::d(mTag, "issueEventSyncWithLog", DebugLog::KIND_MESSAGE, {event});
  auto machine = getStateMachine();
  const platform::Value& name = StateMachine::eventName(event);
  auto result = machine->issueEventSync(name, arg);
  eventCallback(name, result);
  return result == StateMachine::ISSUE_RESULT_SUCCESS();
}

void MBRTJlpDevice::issueEventAsync(std::string_view event, const platform::Value& arg) {
  MBRTDebugLog::d(mTag, "issueEventAsync", DebugLog::KIND_MESSAGE, {event});
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg);
}

void MBRTJlpDevice::issueEventInPlace(std::string_view event, const platform::Value& arg) {
  auto machine = getStateMachine();
  if (!machine->getSerialQueue()->isCurrent() || machine->isDispatching()) {
    issueEventAsync(event, arg);
    return;
  }
  MBRTDebugLog::d(mTag, "issueEventAsync", DebugLog::KIND_MESSAGE, {event});
  machine->issueEvent(StateMachine::eventName(event), arg);
}

void MBRTJlpDevice::issueEventAsyncWithLog(std::string_view event, const platform::Value& arg) {
  MBRTDebugLog::d(mTag, "issueEventAsyncWithLog", DebugLog::KIND_MESSAGE, {event});
  getStateMachine()->issueEventAsync(StateMachine::eventName(event), arg, blocks.eventCallback);
}

// Debug lines are dropped, so the machine's description is not built for them.
void MBRTJlpDevice::eventCallback(const platform::Value& event, int64_t result) {
  MBRTDebugLog::d(mTag, "eventCallback", DebugLog::KIND_MESSAGE,
                  {result == StateMachine::ISSUE_RESULT_SUCCESS() ? "change:" : "keep:", "/",
                   event.isString() ? event : platform::Value("nil")});
}

// ---- public operations ----

std::shared_ptr<ErrorInfo> MBRTJlpDevice::noDriver(const char* method) const {
  MBRTDebugLog::e(mTag, method, DebugLog::KIND_MESSAGE, {"ZKMDevice is null."});
  return ErrorInfo::make(1);
}

std::shared_ptr<ErrorInfo> MBRTJlpDevice::badArgument(const char* method,
                                                      const char* message) const {
  MBRTDebugLog::e(mTag, method, DebugLog::KIND_MESSAGE, {message});
  return ErrorInfo::make(2);
}

std::shared_ptr<ErrorInfo> MBRTJlpDevice::issueCommand(const char* method,
                                                       const std::string& event,
                                                       const platform::Value& arg) {
  if (issueEventSyncWithLog(event, arg)) {
    logInfo(mTag, method, {"result:", 0});
    return ErrorInfo::make(0);
  }
  MBRTDebugLog::w(mTag, method, DebugLog::KIND_MESSAGE, {"can not call."});
  return ErrorInfo::make(16);
}

ErrorInfoPtr MBRTJlpDevice::connect(int64_t mode,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> cb) {
  return connect(mode, std::nullopt, timeout, std::move(cb), nullptr);
}

ErrorInfoPtr MBRTJlpDevice::connect(int64_t mode,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> cb,
                                    CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback) {
  return connect(mode, std::nullopt, timeout, std::move(cb), std::move(logCallback));
}

ErrorInfoPtr MBRTJlpDevice::connect(int64_t mode,
                                    const platform::Data& userHashId,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> cb) {
  return connect(mode, std::optional<platform::Data>(userHashId), timeout, std::move(cb), nullptr);
}

ErrorInfoPtr MBRTJlpDevice::connect(int64_t mode,
                                    const platform::Data& userHashId,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> cb,
                                    CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback) {
  return connect(mode, std::optional<platform::Data>(userHashId), timeout, std::move(cb),
                 std::move(logCallback));
}

ErrorInfoPtr MBRTJlpDevice::connect(int64_t mode,
                                    const std::optional<platform::Data>& userHashId,
                                    int64_t timeout,
                                    CallbackPtr<MBRTOnConnectStateChangeCallback> cb,
                                    CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback) {
  // The user hash is never logged.
  logInfo(mTag, "connect", {"mode:", mode, " ,timeout:", timeout});
  if (!mZkmDevice)
    return noDriver("connect");
  if (mode == 2 || !cb)
    return badArgument("connect", "argument is illigal.");
  platform::Data hash = userHashId ? *userHashId : DUMMY_USER_HASH_ID();
  return issueCommand(
      "connect", "CMD_CONNECT",
      platform::Array{mode, hash, timeout, boxCallback(cb), boxCallback(logCallback)});
}

ErrorInfoPtr MBRTJlpDevice::connectCancel() {
  return connectCancel(false);
}

ErrorInfoPtr MBRTJlpDevice::connectCancel(bool flag) {
  logInfo(mTag, "connectCancel", {"flag:", flag});
  if (!mZkmDevice)
    return noDriver("connectCancel");
  return issueCommand("connectCancel", "CMD_DISCONNECT", platform::Array{int64_t{flag ? 1 : 2}});
}

ErrorInfoPtr MBRTJlpDevice::setDeviceParameter(const platform::Dictionary& parameter) {
  return setDeviceParameter(std::optional<platform::Dictionary>(parameter));
}

ErrorInfoPtr MBRTJlpDevice::setDeviceParameter(
    const std::optional<platform::Dictionary>& parameter) {
  logInfo(mTag, "setDeviceParameter", {});
  if (!mZkmDevice)
    return noDriver("setDeviceParameter");
  if (!parameter) {
    MBRTDebugLog::e(mTag, "setDeviceParameter", DebugLog::KIND_MESSAGE, {"parameter is null."});
    return ErrorInfo::make(0);
  }
  return issueCommand("setDeviceParameter", "CMD_SET_DEVICE_PARAMETER",
                      platform::Array{*parameter});
}

int64_t MBRTJlpDevice::getDeviceState() {
  if (!mZkmDevice) {
    MBRTDebugLog::e(mTag, "getDeviceState", DebugLog::KIND_MESSAGE, {"ZKMDevice is null."});
    return 0;
  }
  return mZkmDevice->getDeviceState();
}

ErrorInfoPtr MBRTJlpDevice::getProductIndex(CallbackPtr<MBRTOnGetProductIndexCallback> callback) {
  logInfo(mTag, "getProductIndex", {});
  if (!mZkmDevice)
    return noDriver("getProductIndex");
  if (!callback)
    return badArgument("getProductIndex", "argument is null.");
  return issueCommand("getProductIndex", "CMD_GET_SERIAL_ID",
                      platform::Array{boxCallback(callback)});
}

ErrorInfoPtr MBRTJlpDevice::getDeviceSetting(CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) {
  return getDeviceSetting(std::optional<platform::Array>(), std::move(callback));
}

ErrorInfoPtr MBRTJlpDevice::getDeviceSetting(const platform::Array& userNumbers,
                                             CallbackPtr<MBRTOnGetDeviceSettingCallback> cb) {
  return getDeviceSetting(std::optional<platform::Array>(userNumbers), std::move(cb));
}

ErrorInfoPtr MBRTJlpDevice::getDeviceSetting(const std::optional<platform::Array>& userNumbers,
                                             CallbackPtr<MBRTOnGetDeviceSettingCallback> cb) {
  logInfo(mTag, "getDeviceSetting", {});
  if (!mZkmDevice)
    return noDriver("getDeviceSetting");
  if (!cb)
    return badArgument("getDeviceSetting", "argument is null.");
  platform::Value ids = userNumbers ? platform::Value(*userNumbers) : platform::Value::null();
  return issueCommand("getDeviceSetting", "CMD_GET_DEVICE_SETTING",
                      platform::Array{ids, boxCallback(cb)});
}

ErrorInfoPtr MBRTJlpDevice::getLatestVitalData(
    const platform::Dictionary& deviceSetting,
    CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
    CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) {
  {
    std::lock_guard lock(mutex_);
    mLatestDataFlag = true;
  }
  platform::Array users{int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}};
  return getVitalData(users, deviceSetting, std::move(vitalDataCallback),
                      std::move(completedCallback));
}

ErrorInfoPtr MBRTJlpDevice::getVitalData(
    const platform::Array& userNumbers,
    const platform::Dictionary& deviceSetting,
    CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
    CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) {
  return getVitalData(userNumbers, deviceSetting, std::move(vitalDataCallback),
                      std::move(completedCallback), true);
}

ErrorInfoPtr MBRTJlpDevice::getVitalData(
    const platform::Array& userNumbers,
    const platform::Dictionary& deviceSetting,
    CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
    CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback,
    bool fromOldData) {
  logInfo(mTag, "getVitalData", {});
  if (!mZkmDevice)
    return noDriver("getVitalData");
  if (!vitalDataCallback || !completedCallback)
    return badArgument("getVitalData", "argument is null.");
  for (const auto& id : userNumbers) {
    if (id.isNumber() && id.longLongValue() < 0)
      return badArgument("getVitalData", "userIds is illegal.");
  }
  return issueCommand("getVitalData", "CMD_READ_MEASUREMENT",
                      platform::Array{userNumbers, deviceSetting, boxCallback(vitalDataCallback),
                                      boxCallback(completedCallback), fromOldData});
}

ErrorInfoPtr MBRTJlpDevice::getVitalData(
    int64_t params,
    const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
    CallbackPtr<MBRTOnGetVitalDataResumeCallback> callback) {
  logInfo(mTag, "getVitalData", {"params:", params});
  if (!mZkmDevice)
    return noDriver("getVitalData");
  if (!callback || MBRTResume::checkDupricateResumeInfosUser(resumeInfos))
    return badArgument("getVitalData", "argument is null.");
  platform::Array resumes;
  for (const auto& r : resumeInfos)
    resumes.push_back(r ? platform::Value(r) : platform::Value::null());
  return issueCommand("getVitalData", "CMD_READ_MEASUREMENT_RSM",
                      platform::Array{params, resumes, boxCallback(callback)});
}

ErrorInfoPtr MBRTJlpDevice::getVitalData(int64_t params,
                                         std::shared_ptr<MBRTResume> resumeInfo,
                                         CallbackPtr<MBRTOnGetVitalDataResumeCallback> callback) {
  // No resume information stands for no resume list, which the list form refuses.
  if (!resumeInfo) {
    logInfo(mTag, "getVitalData", {"params:", params});
    if (!mZkmDevice)
      return noDriver("getVitalData");
    return badArgument("getVitalData", "argument is null.");
  }
  return getVitalData(params, std::vector<std::shared_ptr<MBRTResume>>{std::move(resumeInfo)},
                      std::move(callback));
}

ErrorInfoPtr MBRTJlpDevice::getVitalDataCompleted(const platform::Dictionary& info) {
  return getVitalDataCompleted(info, nullptr, true);
}

ErrorInfoPtr MBRTJlpDevice::getVitalDataCompleted(const platform::Dictionary& info,
                                                  bool refreshData) {
  return getVitalDataCompleted(info, nullptr, refreshData);
}

ErrorInfoPtr MBRTJlpDevice::getVitalDataCompleted(const platform::Dictionary& info,
                                                  std::shared_ptr<QMVTimeSetting> timeSetting) {
  return getVitalDataCompleted(info, std::move(timeSetting), true);
}

ErrorInfoPtr MBRTJlpDevice::getVitalDataCompleted(const platform::Dictionary& info,
                                                  std::shared_ptr<QMVTimeSetting> timeSetting,
                                                  bool refreshData) {
  logInfo(mTag, "getVitalDataCompleted", {"refreshData:", refreshData});
  if (!mZkmDevice)
    return noDriver("getVitalDataCompleted");
  if (!timeSetting)
    timeSetting = std::make_shared<QMVTimeSetting>();
  return issueCommand("getVitalDataCompleted", "CMD_SET_DEVICE_SETTING",
                      platform::Array{platform::Value::null(), info, platform::Value(timeSetting),
                                      platform::Value::null()});
}

ErrorInfoPtr MBRTJlpDevice::setDeviceSetting(const platform::Array& userNumbers,
                                             const platform::Dictionary& deviceSetting,
                                             CallbackPtr<MBRTOnSetDeviceSettingCallback> cb) {
  logInfo(mTag, "setDeviceSetting", {});
  if (!mZkmDevice)
    return noDriver("setDeviceSetting");
  if (!cb)
    return badArgument("setDeviceSetting", "argument is null.");
  return issueCommand(
      "setDeviceSetting", "CMD_SET_DEVICE_SETTING",
      platform::Array{userNumbers, deviceSetting,
                      platform::Value(std::make_shared<QMVTimeSetting>()), boxCallback(cb)});
}

ErrorInfoPtr MBRTJlpDevice::checkUnsendData(CallbackPtr<MBRTOnCheckUnsendDataCallback> cb) {
  logInfo(mTag, "checkUnsendData", {});
  if (!mZkmDevice)
    return noDriver("checkUnsendData");
  if (!cb)
    return badArgument("checkUnsendData", "argument is null.");
  return issueCommand("checkUnsendData", "CMD_GET_UNSENT_NUM", platform::Array{boxCallback(cb)});
}

ErrorInfoPtr MBRTJlpDevice::setNotificationSetting(
    const std::vector<std::shared_ptr<MBRTNotificationSetting>>& settings,
    CallbackPtr<MBRTOnSetNotificationSettingCallback> cb) {
  logInfo(mTag, "setNotificationSetting", {});
  if (!mZkmDevice)
    return noDriver("setNotificationSetting");
  if (!cb || settings.size() > 10)
    return badArgument("setNotificationSetting", "argument is null.");
  // The device's table always has ten entries: missing ones are written as default entries.
  platform::Array entries;
  for (const auto& setting : MBRTJlpWatchSettings::padSettings(settings))
    entries.push_back(setting ? platform::Value(setting) : platform::Value::null());
  return issueCommand("setNotificationSetting", "CMD_SET_NOTIFY_SETTING",
                      platform::Array{entries, boxCallback(cb)});
}

bool MBRTJlpDevice::isKeepConnectionDevice() {
  return modelSectionValue(MBRTSettingKeys::MBRT_KEEP_CONNECTION).boolValue();
}

ErrorInfoPtr MBRTJlpDevice::setStreamingCallback(CallbackPtr<MBRTOnStreamingCallback> callback) {
  logInfo(mTag, "setStreamingCallback", {});
  if (!mZkmDevice)
    return noDriver("setStreamingCallback");
  auto link = getJlpApi();
  if (!link)
    return ErrorInfo::make(0x000000010000000C);
  std::shared_ptr<ZKMOnStreamingCallback> receiver;
  if (callback)
    receiver = shared_from_this();
  auto result = link->setOnStreamingCallback(receiver);
  if (result && result->isSuccess()) {
    std::lock_guard lock(mStreamingCallbackLock);
    mStreamingCallback = callback;
  }
  return result;
}

ErrorInfoPtr MBRTJlpDevice::sendTaskCommand(const platform::Data& command,
                                            CallbackPtr<MBRTOnTaskCommandCallback> cb) {
  logInfo(mTag, "sendTaskCommand", {});
  if (!mZkmDevice)
    return noDriver("sendTaskCommand");
  if (command.empty() || !cb)
    return badArgument("sendTaskCommand", "argument is null.");
  return issueCommand("sendTaskCommand", "CMD_SEND_TASK_COMMAND",
                      platform::Array{command, boxCallback(cb)});
}

// ---- lower-layer receivers ----

void MBRTJlpDevice::onDeviceStateChange(int64_t oldState,
                                        int64_t newState,
                                        int64_t event,
                                        const std::shared_ptr<ErrorInfo>& errorStatus) {
  logInfo(mTag, "onDeviceStateChange",
          {"oldState:", oldState, " ,newState:", newState, " ,event:", event});
  auto errStatus = errorStatus ? errorStatus : ErrorInfo::make(1);
  const char* name = nullptr;
  switch (newState) {
    case 1:
      name = "EVT_DISCONNECTED";
      break;
    case 2:
      name = "EVT_CONNECTING";
      break;
    case 3:
      name = "EVT_CONNECTED";
      break;
    case 4:
      name = "EVT_DISCONNECTING";
      break;
    default:
      return;
  }
  issueEventAsyncWithLog(name, platform::Array{errStatus});
}

void MBRTJlpDevice::onPeriodic() {
  issueEventAsyncWithLog("EVT_ON_PERIODIC_CALLBACK", platform::Value());
}

void MBRTJlpDevice::onGetDeviceDetails(const platform::Dictionary& details,
                                       const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (errorInfo && errorInfo->isSuccess()) {
    {
      std::lock_guard lock(deviceDetailsMutex_);
      mDeviceDetails.merge(details);
    }
    issueEventAsyncWithLog("EVT_DEVICE_DETAILS_SUCCESS", platform::Value());
  } else {
    issueEventAsyncWithLog("EVT_DEVICE_DETAILS_ERROR",
                           platform::Array{errorInfo ? platform::Value(errorInfo)
                                                     : platform::Value(ErrorInfo::make(1))});
  }
}

void MBRTJlpDevice::onReceiveResponseCommand(const std::shared_ptr<ZKMJLCommand>& command,
                                             const std::shared_ptr<ErrorInfo>& errorStatus) {
  issueEventInPlace(
      "EVT_JL_COM_RES",
      platform::Array{errorStatus ? platform::Value(errorStatus) : platform::Value::null(),
                      command ? platform::Value(command) : platform::Value::null()});
}

void MBRTJlpDevice::onReceiveResponseSysCommand(const std::shared_ptr<ZKMSysCommand>& command,
                                                const std::shared_ptr<ErrorInfo>& errorInfo) {
  issueEventInPlace(
      "EVT_SYS_COM_RES",
      platform::Array{errorInfo ? platform::Value(errorInfo) : platform::Value::null(),
                      command ? platform::Value(command) : platform::Value::null()});
}

void MBRTJlpDevice::onStreaming(const platform::Data& data,
                                const std::shared_ptr<ErrorInfo>& errorStatus) {
  auto errorInfo = errorStatus ? errorStatus : ErrorInfo::make(1);
  if (!errorInfo->isSuccess()) {
    MBRTDebugLog::e(mTag, "onStreaming", DebugLog::KIND_MESSAGE,
                    {"streaming failed:", errorInfo->toString()});
    return;
  }
  if (isSingleAccessing())
    issueEventAsync("INNER_EVT_TERM_SINGLE_ACCESS", platform::Value());
  issueEventAsync("EVT_ON_STREAM_SUCCESS", platform::Array{data, errorInfo});
}

// ---- send helpers ----

std::shared_ptr<ErrorInfo> MBRTJlpDevice::sendJlCommand(std::shared_ptr<ZKMJLCommand> command) {
  if (!command) {
    MBRTDebugLog::e(mTag, "sendJlCommand", DebugLog::KIND_MESSAGE, {"jlCommand is null."});
    return ErrorInfo::make(2);
  }
  auto link = getJlpApi();
  if (!link)
    return ErrorInfo::make(0x000000010000000C);
  // The command enters the list before the link may answer it, and leaves it again when the
  // link refuses it, so an answer never finds its command missing.
  {
    std::lock_guard lock(reqJlMutex_);
    mReqJlCommandList.push_back(command);
  }
  auto result = link->sendJlCommand(command);
  if (!result || !result->isSuccess()) {
    std::lock_guard lock(reqJlMutex_);
    std::erase(mReqJlCommandList, command);
  }
  return result ? result : ErrorInfo::make(0x000000010000000C);
}

std::shared_ptr<ErrorInfo> MBRTJlpDevice::sendSysCommand(std::shared_ptr<ZKMSysCommand> command) {
  if (!command) {
    MBRTDebugLog::e(mTag, "sendSysCommand", DebugLog::KIND_MESSAGE, {"sysCommand is null."});
    return ErrorInfo::make(2);
  }
  auto link = getJlpApi();
  if (!link)
    return ErrorInfo::make(0x000000010000000C);
  {
    std::lock_guard lock(reqSysMutex_);
    mReqSysCommandList.push_back(command);
  }
  auto result = link->sendSysCommand(command);
  if (!result || !result->isSuccess()) {
    std::lock_guard lock(reqSysMutex_);
    std::erase(mReqSysCommandList, command);
  }
  return result ? result : ErrorInfo::make(0x000000010000000C);
}

// ---- telemetry ----

void MBRTJlpDevice::checkSumTracking(const std::optional<platform::Data>& data,
                                     const std::string& indexString) {
  std::lock_guard lock(mutex_);
  mCheckSumError += 1;
  if (data)
    mCheckSumErrorBinary.push_back(indexString + QMVDataConvert::convertionDataToString(*data));
}

void MBRTJlpDevice::sendBigQuery(std::shared_ptr<ErrorInfo> errorInfo) {
  if (!errorInfo)
    return;
  MBRTTrackingData t;
  t.version = MBRTCommunicationLibrary::VERSION();
  std::lock_guard lock(mutex_);
  t.deviceName = mDeviceName;
  t.cancel = mUserCancelRequest == 2;
  t.errorCodeNo = static_cast<uint64_t>(errorInfo->errorCode());
  auto dims = mParameter.get(MBRTSettingKeys::MBRT_GA_CUSTOM_DIMENSION_INFO);
  if (dims.isArray() && dims.count() > 0)
    t.transferMode = dims[size_t{0}].stringValue();
  t.monitor.parityError = mMemoryMapAnalyzer->getParityError();
  mMemoryMapAnalyzer->clearParityError();
  t.monitor.parityErrorBinary = mMemoryMapAnalyzer->getParityErrorBinary();
  mMemoryMapAnalyzer->clearParityErrorBinary();
  t.monitor.checkSumError = mCheckSumError;
  mCheckSumError = 0;
  t.monitor.checkSumErrorBinary = mCheckSumErrorBinary;
  errorInfo->setComTracking(t.makeBQRecord(), MBRTTrackingKeys::get().category());
  auto upload = TelemetrySettings::upload();
  errorInfo->sendBigQuery(upload.projectName, kMBRTJlpDeviceDataSet, kMBRTJlpDeviceTable,
                          upload.userId, upload.password);
  mUserCancelRequest = 0;
}

}  // namespace velmo
