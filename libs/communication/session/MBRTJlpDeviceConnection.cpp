// MBRTJlpDevice: the actions that bring a device from not connected to identified and open for
// access, report connection states, match the link's answers to the session's requests and tidy
// up when the connection ends.
#include <cstdio>

#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMSysCommand.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/dispatch/Clock.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpDevice.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Value;

namespace {

// How long a failed do-activity holds its state at most while its error is on the way.
constexpr int64_t kFailedActivityHoldMsec = 10000;

// The argument at a position, with the null object read as absent.
Value argAtMBRTJlpDeviceConnection(const Value& arg, size_t i) {
  Value v = arg[i];
  return v.isNull() ? Value() : v;
}

}  // namespace

void MBRTJlpDevice::raiseCommunicateError(int64_t code) {
  ++raisedErrors_;
  issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{ErrorInfo::make(code)});
}

void MBRTJlpDevice::failActivity(const std::shared_ptr<Status>& status,
                                 std::shared_ptr<ErrorInfo> error) {
  ++raisedErrors_;
  issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{std::move(error)});
  if (status)
    status->waitStop(kFailedActivityHoldMsec);
}

void MBRTJlpDevice::runActivity(const std::shared_ptr<Status>& status,
                                const std::function<void()>& work) {
  uint64_t before = raisedErrors_.load();
  work();
  if (raisedErrors_.load() != before && status)
    status->waitStop(kFailedActivityHoldMsec);
}

// ---- parameters and connection ----

void MBRTJlpDevice::actSetDeviceParameter(const Value& arg) {
  MBRTDebugLog::d(mTag, "setDeviceParameter", DebugLog::KIND_START);
  if (!StateMachine::checkEventArgs({ArgType::dictionary()}, arg) || !arg[size_t{0}].isDictionary())
    return;
  const platform::Dictionary& d = *arg[size_t{0}].asDictionary();
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : d) {
      if (mParameter.contains(key))
        mParameter.set(key, value);
    }
  }
  if (mZkmDevice)
    mZkmDevice->setDeviceParameter(d);

  Value name = d.get(MBRTSettingKeys::MBRT_EQUIPMENT_NAME);
  std::optional<std::string> folder;
  if (const auto* text = d.get(MBRTSettingKeys::MBRT_JLP_DEFINITION_FOLDER_PATH).asString()) {
    folder = *text;
    if (!folder->empty() && folder->back() == '/')
      folder->pop_back();
  }
  if (name.isString()) {
    {
      std::lock_guard lock(mutex_);
      mDeviceName = *name.asString();
    }
    if (folder)
      mMemoryMapAnalyzer->setConvertFormatWithFolderPath(*folder);
    else
      mMemoryMapAnalyzer->setConvertFormatWithEquipmentName(*name.asString());
  } else if (folder) {
    {
      std::lock_guard lock(mutex_);
      mDeviceName = MBRTJlpDefinition::getDeviceNameWithFilePath(*folder);
    }
    mMemoryMapAnalyzer->setConvertFormatWithFolderPath(*folder);
  }

  std::optional<platform::Dictionary> definition;
  Value given = d.get(MBRTSettingKeys::MBRT_EQUIPMENT_DEFINITION_INFO);
  if (given.isDictionary() && given.count() > 0) {
    definition = MBRTJlpDefinition::getFullDeviceDefinition(given);
  } else if (folder) {
    DeviceDefinitionParser parser;
    definition = MBRTJlpDefinition::getFullDeviceDefinition(
        parser.getModelDefinitionWithFolderPath(*folder));
  }
  if (!definition) {
    MBRTDebugLog::d(mTag, "setDeviceParameter", DebugLog::KIND_END);
    return;
  }
  mMemoryMapAnalyzer->setEquipmentDefinitionInfoWithDictionary(*definition);
  if (auto zkm = MBRTJlpDefinition::convertZkmParameterSection(*definition); zkm && mZkmDevice)
    mZkmDevice->setDeviceParameter(*zkm);

  auto model = MBRTJlpDefinition::selectModelSection(*definition);
  auto memoryMap = MBRTJlpDefinition::selectMemoryMapSection(*definition);
  {
    std::lock_guard lock(modelSectionMutex_);
    if (model)
      mModelSection.merge(*model);
    else
      mModelSection = platform::Dictionary();
  }
  // The sections and the definition move to where they are kept; only the memory map is held
  // twice (as the session's section and inside the stored definition).
  std::lock_guard lock(mutex_);
  mMemoryMapSection = memoryMap ? std::move(*memoryMap) : platform::Dictionary();
  platform::Dictionary stored = std::move(*definition);
  stored.set(MBRTSettingKeys::MBRT_SECTION_MODEL_SECTION, modelSection());
  stored.set(MBRTSettingKeys::MBRT_SECTION_MEMORY_MAP_SECTION, mMemoryMapSection);
  mParameter.set(MBRTSettingKeys::MBRT_EQUIPMENT_DEFINITION_INFO, std::move(stored));
  MBRTDebugLog::d(mTag, "setDeviceParameter", DebugLog::KIND_END);
}

void MBRTJlpDevice::actSetArgConnect(const Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::number(), ArgType::data(), ArgType::number(),
           ArgType::object<MBRTCallbackBox<MBRTOnConnectStateChangeCallback>>(),
           ArgType::object<MBRTCallbackBox<MBRTOnGetCommunicateLogCallback>>()},
          arg))
    return;
  {
    std::lock_guard lock(mutex_);
    mConnectMode = arg[size_t{0}].longLongValue();
    mConnectStateChangeCallback = unboxCallback<MBRTOnConnectStateChangeCallback>(arg[size_t{3}]);
    mCommunicateLogCallback =
        unboxCallback<MBRTOnGetCommunicateLogCallback>(argAtMBRTJlpDeviceConnection(arg, 4));
  }
  auto self = shared_from_this();
  // The link's reports come straight to this machine's queue, where they are issued.
  if (mZkmDevice)
    mZkmDevice->setReportQueue(getStateMachine()->getSerialQueue());
  if (auto link = getJlpApi()) {
    link->setOnReceiveJlCommandCallback(self);
    link->setOnReceiveSysCommandCallback(self);
  }
  if (mZkmDevice)
    mZkmDevice->setOnDeviceStateChangeCallback(self);
}

void MBRTJlpDevice::actConnect(const Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::number(), ArgType::data(), ArgType::number(),
           ArgType::object<MBRTCallbackBox<MBRTOnConnectStateChangeCallback>>(),
           ArgType::object<MBRTCallbackBox<MBRTOnGetCommunicateLogCallback>>()},
          arg))
    return;
  if (!mZkmDevice)
    return;
  int64_t mode = arg[size_t{0}].longLongValue() == 1 ? 1 : 0;
  std::optional<platform::Data> hash;
  if (const auto* d = arg[size_t{1}].asData())
    hash = *d;
  int64_t protocol = modelSectionValue("connect_type").longLongValue();
  auto result = mZkmDevice->connect(mode, hash, protocol, arg[size_t{2}].longLongValue());
  if (!result || !result->isSuccess()) {
    MBRTDebugLog::e(mTag, "connect", DebugLog::KIND_MESSAGE, {"connect error."});
    issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR",
                           platform::Array{result ? result : ErrorInfo::make(1)});
  }
}

void MBRTJlpDevice::actDisconnect() {
  if (mZkmDevice)
    mZkmDevice->connectCancel(errorInfo());
}

void MBRTJlpDevice::actSetCancelFlag(const Value& arg) {
  if (!StateMachine::checkEventArgs({ArgType::number()}, arg))
    return;
  setUserCancelRequest(arg[size_t{0}].longLongValue());
  MBRTDebugLog::d(mTag, "setCancelFlag", DebugLog::KIND_MESSAGE, {"userCancel:", arg[size_t{0}]});
}

// ---- state reporting ----

void MBRTJlpDevice::actNotifyState(const Value& event, const Value& arg) {
  int64_t prev;
  {
    std::lock_guard lock(mutex_);
    prev = mConnectionState;
  }
  int64_t next = prev;
  std::shared_ptr<ErrorInfo> error = ErrorInfo::make(0);
  if (mDisconnected && mDisconnected->isCurrentState()) {
    next = 1;
    if (prev != 1) {
      auto given = arg[size_t{0}].objectAs<ErrorInfo>();
      error = given ? given : ErrorInfo::make(1);
      if (isSentAccessEnd() && error->errorCode() == 0x200000006) {
        auto own = errorInfo();
        error->setErrorCode(own && !own->isSuccess() ? own->errorCode() : 0);
      }
      bool store;
      {
        std::lock_guard lock(mutex_);
        store = error->isSuccess() && mUserCancelRequest == 0 && mSerialID.has_value();
      }
      if (store)
        storeRegisteredDeviceInformation();
    }
  } else if (mConnecting && mConnecting->isCurrentState()) {
    next = 2;
  } else if (mConnected && mConnected->isCurrentState()) {
    next = 3;
  } else if (mDisconnecting && mDisconnecting->isCurrentState()) {
    next = 4;
  }
  if (next == 3) {
    if (event.isString() && *event.asString() == "INNER_EVT_TERM_SINGLE_ACCESS")
      error = ErrorInfo::make(33);
  } else if (next == prev) {
    return;
  }
  MBRTDebugLog::i(mTag, "notifyState", DebugLog::KIND_MESSAGE, {next, " <- ", prev});
  std::weak_ptr<MBRTOnConnectStateChangeCallback> weak;
  {
    std::lock_guard lock(mutex_);
    weak = mConnectStateChangeCallback;
    mConnectionState = next;
  }
  std::string tag = mTag;
  // The report carries the code as it stands now: the disconnection's error object goes on to
  // the telemetry record, which may still change its code.
  auto reported = std::make_shared<ErrorInfo>(*error);
  postMBRTHandler([weak, prev, next, error = reported, tag] {
    MBRTDebugLog::i(tag, "callback.onConnectStateChange", DebugLog::KIND_MESSAGE,
                    {prev, next, 1, error->toString()});
    auto cb = weak.lock();
    if (!cb) {
      MBRTDebugLog::w(tag, "notifyState", DebugLog::KIND_MESSAGE, {"callback is null."});
      return;
    }
    cb->onConnectStateChange(prev, next, 1, error);
  });
}

void MBRTJlpDevice::storeRegisteredDeviceInformation() {
  std::string serial;
  platform::Dictionary written;
  {
    std::lock_guard lock(mutex_);
    serial = mSerialID.value_or("");
    written = mWriteDeviceSetting;
  }
  platform::Dictionary info;
  info.set(MBRTRegisteredDeviceManager::KEY_BDADDRESS,
           mZkmDevice ? Value(mZkmDevice->getDeviceAddress()) : Value());
  info.set(MBRTRegisteredDeviceManager::KEY_PROFILE, int64_t{0});
  if (!written.empty()) {
    for (const auto& [section, items] : written) {
      Value data = items["1013"]["data"];
      if (data.isString())
        info.set(std::string(MBRTRegisteredDeviceManager::KEY_DCI) + section,
                 static_cast<int64_t>(std::strtoll(data.asString()->c_str(), nullptr, 10)));
    }
    std::lock_guard lock(deviceDetailsMutex_);
    Value uuid = mDeviceDetails.get("I_BEACON_PROXIMITY_UUID");
    Value major = mDeviceDetails.get("I_BEACON_MAJOR_VALUE");
    Value minor = mDeviceDetails.get("I_BEACON_MINOR_VALUE");
    if (uuid.isString() && major.isString() && minor.isString()) {
      info.set(MBRTRegisteredDeviceManager::KEY_IBEACON_PROXIMITY_UUID, uuid);
      info.set(MBRTRegisteredDeviceManager::KEY_IBEACON_MAJOR_VALUE, major);
      info.set(MBRTRegisteredDeviceManager::KEY_IBEACON_MINAR_VALUE, minor);
    }
  }
  MBRTRegisteredDeviceManager::storeDeviceInformation(serial, info);
}

void MBRTJlpDevice::actIncCountAccessEnd() {
  bool store;
  {
    std::lock_guard lock(mutex_);
    mCountAccessEnd += 1;
    store = mUserCancelRequest == 0 && mSerialID.has_value() &&
            (!mErrorInfo || mErrorInfo->isSuccess());
  }
  // The next communication on the kept connection starts with the serial ID and the written
  // settings reset, and the connection's own end is no normal end of a communication: what this
  // one wrote (the DCI the next write compares with) is stored now or never.
  if (store && isSentAccessEnd())
    storeRegisteredDeviceInformation();
}

void MBRTJlpDevice::actFinalize(const Value& arg) {
  auto given = arg[size_t{0}].objectAs<ErrorInfo>();
  if (!given)
    return;
  MBRTDebugLog::d(mTag, "finalize", DebugLog::KIND_START);
  {
    std::lock_guard lock(mutex_);
    if (mCountAccessEnd >= 1)
      given->setErrorCode(0x200000000);
  }
  sendBigQuery(given);
  if (auto link = getJlpApi()) {
    link->setOnReceiveJlCommandCallback(nullptr);
    link->setOnReceiveSysCommandCallback(nullptr);
  }
  initVariable();
  initKeepVariable();
  MBRTDebugLog::d(mTag, "finalize", DebugLog::KIND_END);
}

void MBRTJlpDevice::actOnPeriodicCallback() {
  std::weak_ptr<MBRTOnConnectStateChangeCallback> weak;
  {
    std::lock_guard lock(mutex_);
    weak = mConnectStateChangeCallback;
  }
  std::string tag = mTag;
  postMBRTHandler([weak, tag] {
    auto cb = weak.lock();
    if (!cb) {
      MBRTDebugLog::w(tag, "onPeriodicCallback", DebugLog::KIND_MESSAGE, {"callback is null."});
      return;
    }
    MBRTDebugLog::i(tag, "callback.onPeriodic", DebugLog::KIND_START);
    cb->onPeriodic();
    MBRTDebugLog::i(tag, "callback.onPeriodic", DebugLog::KIND_END);
  });
}

void MBRTJlpDevice::actOnStreaming(const Value& arg) {
  Value data = argAtMBRTJlpDeviceConnection(arg, 0);
  std::string tag = mTag;
  auto self = weak_from_this();
  postMBRTHandler([self, data, tag] {
    auto s = self.lock();
    if (!s)
      return;
    std::lock_guard lock(s->mStreamingCallbackLock);
    auto cb = s->mStreamingCallback.lock();
    if (!cb) {
      MBRTDebugLog::w(tag, "onStreaming", DebugLog::KIND_MESSAGE, {"callback is null."});
      return;
    }
    cb->onStreaming(data);
  });
}

// ---- requests and responses ----

void MBRTJlpDevice::actSetErrInfo(const Value& arg) {
  auto given = arg[size_t{0}].objectAs<ErrorInfo>();
  if (given)
    setErrorInfo(given);
  MBRTDebugLog::d(mTag, "setErrInfo", DebugLog::KIND_MESSAGE,
                  {given ? given->toString() : std::string("nil")});
}

void MBRTJlpDevice::actRemoveReqJlCommandList(const Value& arg) {
  auto command = arg[size_t{1}].objectAs<ZKMJLCommand>();
  std::lock_guard lock(reqJlMutex_);
  std::erase(mReqJlCommandList, command);
}

void MBRTJlpDevice::actRemoveReqSysCommandList(const Value& arg) {
  auto command = arg[size_t{1}].objectAs<ZKMSysCommand>();
  std::lock_guard lock(reqSysMutex_);
  std::erase(mReqSysCommandList, command);
}

void MBRTJlpDevice::actOnReceiveJlCommand(const Value& arg) {
  Value errorValue = arg[size_t{0}];
  Value commandValue = arg[size_t{1}];
  auto error = errorValue.objectAs<ErrorInfo>();
  auto command = commandValue.objectAs<ZKMJLCommand>();
  if (!error || !command) {
    MBRTDebugLog::e(mTag, "onReceiveJlCommand", DebugLog::KIND_MESSAGE,
                    {"received jlCommand is null."});
    issueEventAsyncWithLog("INNER_EVT_JL_COM_RES_ERROR",
                           platform::Array{ErrorInfo::make(1), commandValue});
    return;
  }
  sendCommunicateLog(command->getReqCommandPacketData());
  sendCommunicateLog(command->getResCommandPacketData());
  {
    std::lock_guard lock(reqJlMutex_);
    if (std::find(mReqJlCommandList.begin(), mReqJlCommandList.end(), command) ==
        mReqJlCommandList.end()) {
      MBRTDebugLog::d(mTag, "onReceiveJlCommand", DebugLog::KIND_MESSAGE,
                      {"This command doesn't exist in list of request."});
      return;
    }
  }
  if (!error->isSuccess()) {
    MBRTDebugLog::i(mTag, "onReceiveJlCommand", DebugLog::KIND_MESSAGE,
                    {"receive jlCommand error:", error->toString()});
    issueEventAsyncWithLog("INNER_EVT_JL_COM_RES_ERROR", platform::Array{error, command});
    return;
  }
  auto r = std::make_shared<ErrorInfo>(MBRTJlpAccessCommands::checkResultCode(*command));
  if (r->isSuccess()) {
    issueEventAsyncWithLog("INNER_EVT_JL_COM_RES_SUCCESS", platform::Array{r, command});
  } else if (r->errorCode() == 0x3000000E6 || r->errorCode() == 0x3000000B7) {
    issueEventAsyncWithLog("INNER_EVT_IGNORE_ERROR", platform::Array{r, command});
  } else if (r->errorCode() == 0x300000006) {
    issueEventAsyncWithLog("INNER_EVT_TERM_SINGLE_ACCESS", Value());
  } else {
    MBRTDebugLog::e(mTag, "onReceiveJlCommand", DebugLog::KIND_MESSAGE, {"resultCode error."});
    issueEventAsyncWithLog("INNER_EVT_JL_COM_RES_ERROR", platform::Array{r, command});
  }
}

void MBRTJlpDevice::actOnReceiveSysCommand(const Value& arg) {
  Value commandValue = arg[size_t{1}];
  auto error = arg[size_t{0}].objectAs<ErrorInfo>();
  auto command = commandValue.objectAs<ZKMSysCommand>();
  if (!error || !command) {
    MBRTDebugLog::e(mTag, "onReceiveSysCommand", DebugLog::KIND_MESSAGE,
                    {"received sysCommand is null."});
    issueEventAsyncWithLog("INNER_EVT_SYS_COM_RES_ERROR",
                           platform::Array{ErrorInfo::make(1), commandValue});
    return;
  }
  sendCommunicateLog(command->getReqCommandPacketData());
  sendCommunicateLog(command->getResCommandPacketData());
  {
    std::lock_guard lock(reqSysMutex_);
    if (std::find(mReqSysCommandList.begin(), mReqSysCommandList.end(), command) ==
        mReqSysCommandList.end()) {
      MBRTDebugLog::d(mTag, "onReceiveSysCommand", DebugLog::KIND_MESSAGE,
                      {"This command doesn't exist in list of request."});
      return;
    }
  }
  if (!error->isSuccess()) {
    MBRTDebugLog::e(mTag, "onReceiveSysCommand", DebugLog::KIND_MESSAGE,
                    {"receive sysCommand error."});
    issueEventAsyncWithLog("INNER_EVT_SYS_COM_RES_ERROR", platform::Array{error, command});
    return;
  }
  auto r = command->getResErrorInfo();
  if (!r || !r->isSuccess()) {
    MBRTDebugLog::e(mTag, "onReceiveSysCommand", DebugLog::KIND_MESSAGE, {"resultCode error."});
    issueEventAsyncWithLog("INNER_EVT_SYS_COM_RES_ERROR",
                           platform::Array{r ? r : ErrorInfo::make(1), command});
    return;
  }
  uint16_t crc;
  {
    std::lock_guard lock(mutex_);
    crc = mCRCValue;
  }
  auto v = command->verifyCRC(crc);
  if (v && v->isSuccess()) {
    issueEventAsyncWithLog("INNER_EVT_SYS_COM_RES_SUCCESS", platform::Array{v, command});
  } else {
    MBRTDebugLog::e(mTag, "onReceiveSysCommand", DebugLog::KIND_MESSAGE, {"CRC check error."});
    issueEventAsyncWithLog("INNER_EVT_SYS_COM_RES_ERROR",
                           platform::Array{v ? v : ErrorInfo::make(1), command});
  }
}

void MBRTJlpDevice::actClearCallback() {
  std::lock_guard lock(mutex_);
  mGetSerialIDCallback.reset();
  mGetDeviceSettingCallback.reset();
  mGetUnsentNumCallback.reset();
  mMeasurementCallback.reset();
  mNotificationSettingCallback.reset();
  mTaskCommandCallback.reset();
  mGetVitalDataCallback.reset();
  mSetDeviceSettingCallback.reset();
}

// ---- identification and access start ----

void MBRTJlpDevice::actSetArgGetSerialID(const Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::object<MBRTCallbackBox<MBRTOnGetProductIndexCallback>>()}, arg))
    return;
  std::lock_guard lock(mutex_);
  mGetSerialIDCallback = unboxCallback<MBRTOnGetProductIndexCallback>(arg[size_t{0}]);
}

void MBRTJlpDevice::actCheckMemoryMap(const std::shared_ptr<Status>& status) {
  if (!mMemoryMapAnalyzer->isReady()) {
    MBRTDebugLog::e(mTag, "checkMemoryMap", DebugLog::KIND_MESSAGE, {"memoryMap is null."});
    failActivity(status, ErrorInfo::make(12));
    return;
  }
  bool emptyMap;
  {
    std::lock_guard lock(mutex_);
    emptyMap = mMemoryMapSection.empty();
  }
  if (emptyMap) {
    MBRTDebugLog::e(mTag, "checkMemoryMap", DebugLog::KIND_MESSAGE,
                    {"deviceDefinition memory_map section is null."});
    failActivity(status, ErrorInfo::make(15));
    return;
  }
  if (modelSection().empty()) {
    MBRTDebugLog::e(mTag, "checkMemoryMap", DebugLog::KIND_MESSAGE,
                    {"deviceDefinition model section is null."});
    failActivity(status, ErrorInfo::make(12));
  }
}

void MBRTJlpDevice::actSendAccessStart(const std::shared_ptr<Status>& status) {
  {
    std::lock_guard lock(mutex_);
    mCommunicationStartTime = platform::Clock::now();
    mTimeStampOfAccessStart = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(platform::Clock::monotonicNow())
            .count());
  }
  runActivity(status, [this] { mCommands->sendAccessStartCommand(); });
}

void MBRTJlpDevice::actStoreProductIndex(const Value& arg) {
  auto command = arg[size_t{1}].objectAs<ZKMJLCommand>();
  if (!command)
    return;
  auto data = command->getDataFromResCommandPacketData();
  std::lock_guard lock(mutex_);
  mProductIndexBinary = data ? *data : platform::Data();
}

void MBRTJlpDevice::actCheckProductIndex() {
  std::optional<platform::Data> index;
  {
    std::lock_guard lock(mutex_);
    mIsEnableCheckSBCC = true;
    index = mProductIndexBinary;
  }
  mMemoryMapAnalyzer->setProductIndex(index);
  const platform::Data bytes = index.value_or(platform::Data());
  if (!mMemoryMapAnalyzer->checkSum(&bytes)) {
    MBRTDebugLog::e(mTag, "checkProductIndex", DebugLog::KIND_MESSAGE,
                    {"productIndex is checkSum error."});
    checkSumTracking(index, "P");
    raiseCommunicateError(10);
    return;
  }
  if (!mMemoryMapAnalyzer->checkSBCC(&bytes)) {
    MBRTDebugLog::e(mTag, "checkProductIndex", DebugLog::KIND_MESSAGE,
                    {"productIndex is SBCC error."});
    std::lock_guard lock(mutex_);
    mIsIllegalEquipment = true;
  }
  std::string serial = MBRTJlpDefinition::getProductIndexStringWithData(index);
  if (serial.empty()) {
    // An index of another length names no device: the communication ends with an error instead
    // of waiting for a serial ID that cannot come.
    MBRTDebugLog::e(mTag, "checkProductIndex", DebugLog::KIND_MESSAGE, {"data error"});
    auto error = ErrorInfo::make(13);
    answerPendingRequest(error, true);
    issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{error});
    return;
  }
  std::lock_guard lock(mutex_);
  mSerialID = serial;
}

std::string MBRTJlpDevice::serialIdDetailsKey() const {
  return modelSectionValue("connect_type").longLongValue() == 1 ? "SYSTEM_ID" : "SERIAL_NO";
}

void MBRTJlpDevice::actGetSystemID() {
  {
    std::lock_guard lock(mutex_);
    mIsEnableCheckSBCC = false;
  }
  mMemoryMapAnalyzer->setProductIndex(std::nullopt);
  if (auto link = getJlpApi())
    link->getDeviceDetailsWithKey(shared_from_this(),
                                  std::vector<std::string>{serialIdDetailsKey()});
}

void MBRTJlpDevice::actSetSerialID() {
  std::string key = serialIdDetailsKey();
  Value value;
  {
    std::lock_guard lock(deviceDetailsMutex_);
    value = mDeviceDetails.get(key);
  }
  if (!value.isString()) {
    MBRTDebugLog::e(mTag, "setSerialID", DebugLog::KIND_MESSAGE, {"systemID is null."});
    raiseCommunicateError(1);
    return;
  }
  std::lock_guard lock(mutex_);
  mSerialID = *value.asString();
}

void MBRTJlpDevice::actOnGetSerialID() {
  std::weak_ptr<MBRTOnGetProductIndexCallback> weak;
  std::string serial;
  std::shared_ptr<ErrorInfo> error;
  {
    std::lock_guard lock(mutex_);
    weak = mGetSerialIDCallback;
    serial = mSerialID.value_or("");
    error = mErrorInfo;
  }
  std::string tag = mTag;
  postMBRTHandler([weak, serial, error, tag] {
    MBRTDebugLog::i(tag, "callback.onGetProductIndex", DebugLog::KIND_START);
    auto cb = weak.lock();
    if (!cb) {
      MBRTDebugLog::w(tag, "onGetSerialID", DebugLog::KIND_MESSAGE, {"callback is null."});
      return;
    }
    cb->onGetProductIndex(serial, error);
    MBRTDebugLog::i(tag, "callback.onGetProductIndex", DebugLog::KIND_END);
  });
}

void MBRTJlpDevice::actNotifyIgnoreError(const Value& arg) {
  auto e = arg[size_t{0}].objectAs<ErrorInfo>();
  if (!e)
    return;
  answerPendingRequest(e, false);
}

void MBRTJlpDevice::answerPendingRequest(const std::shared_ptr<ErrorInfo>& e, bool clear) {
  std::string tag = mTag;
  std::lock_guard lock(mutex_);
  if (auto cb = mGetSerialIDCallback.lock()) {
    postMBRTHandler([cb, e, tag] {
      MBRTDebugLog::i(tag, "notifyIgnoreError:callback.onGetProductIndex", DebugLog::KIND_START);
      cb->onGetProductIndex("", e);
    });
    if (clear)
      mGetSerialIDCallback.reset();
  } else if (auto cb = mGetDeviceSettingCallback.lock()) {
    postMBRTHandler([cb, e, tag] {
      MBRTDebugLog::i(tag, "notifyIgnoreError:callback.onGetDeviceSetting", DebugLog::KIND_START);
      cb->onGetDeviceSetting(platform::Dictionary(), e);
    });
    if (clear)
      mGetDeviceSettingCallback.reset();
  } else if (auto cb = mSetDeviceSettingCallback.lock()) {
    postMBRTHandler([cb, e, tag] {
      MBRTDebugLog::i(tag, "notifyIgnoreError:callback.onSetDeviceSetting", DebugLog::KIND_START);
      cb->onSetDeviceSetting(platform::Dictionary(), false, e);
    });
    if (clear)
      mSetDeviceSettingCallback.reset();
  } else if (auto cb = mFinishCallback.lock()) {
    postMBRTHandler([cb, e, tag] {
      MBRTDebugLog::i(tag, "notifyIgnoreError:callback.onGetVitalDataCompleted",
                      DebugLog::KIND_START);
      cb->onGetVitalDataCompleted(platform::Dictionary(), nullptr, false, e);
    });
    if (clear)
      mFinishCallback.reset();
  } else if (auto cb = mGetVitalDataCallback.lock()) {
    postMBRTHandler([cb, e, tag] {
      MBRTDebugLog::i(tag, "notifyIgnoreError:callback.onGetVitalDataCompleted",
                      DebugLog::KIND_START);
      cb->onGetVitalDataCompleted({}, platform::Dictionary(), false, e);
    });
    if (clear)
      mGetVitalDataCallback.reset();
  } else if (auto cb = mGetUnsentNumCallback.lock()) {
    // An unsent-count request is answered too, so that no request is left without an answer.
    postMBRTHandler([cb, e, tag] {
      MBRTDebugLog::i(tag, "notifyIgnoreError:callback.onCheckUnsendData", DebugLog::KIND_START);
      cb->onCheckUnsendData(platform::Dictionary(), e);
    });
    if (clear)
      mGetUnsentNumCallback.reset();
  }
}

void MBRTJlpDevice::actKeepAlive() {
  auto link = getJlpApi();
  auto command = mCommands->createAccessStartCommand();
  if (link && command)
    link->sendJlCommand(command);
}

}  // namespace velmo
