// MBRTJlpDevice: what its command, settings and log units read and change of the session, and
// the session's actions of the device settings and unsent counts that call them.
#include <cstdlib>

#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/dispatch/Clock.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpCommunicationLog.h"
#include "session/MBRTJlpDevice.h"
#include "session/MBRTJlpSettingWriter.h"
#include "session/MBRTJlpSettings.h"
#include "session/QMVTimeSetting.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Value;

platform::Dictionary MBRTJlpDevice::jlpModelSection() const {
  return modelSection();
}

platform::Dictionary MBRTJlpDevice::jlpMemoryMapSection() const {
  std::lock_guard lock(mutex_);
  return mMemoryMapSection;
}

platform::Dictionary MBRTJlpDevice::jlpParameter() const {
  std::lock_guard lock(mutex_);
  return mParameter;
}

platform::Dictionary MBRTJlpDevice::jlpDeviceSetting() const {
  std::lock_guard lock(mutex_);
  return mDeviceSetting.value_or(platform::Dictionary());
}

platform::Dictionary MBRTJlpDevice::jlpReadDeviceSetting() const {
  std::lock_guard lock(mutex_);
  return mReadDeviceSetting;
}

ErrorInfo MBRTJlpDevice::jlpErrorInfo() const {
  auto e = errorInfo();
  return e ? *e : ErrorInfo(0);
}

int64_t MBRTJlpDevice::jlpUserCancelRequest() const {
  return userCancelRequest();
}

std::shared_ptr<MBRTMemoryMapAnalyzer> MBRTJlpDevice::jlpMemoryMapAnalyzer() const {
  return mMemoryMapAnalyzer;
}

int64_t MBRTJlpDevice::jlpMaxCommandSize() const {
  auto link = getJlpApi();
  return link ? link->getMaxCommandSize() : 0;
}

ErrorInfo MBRTJlpDevice::jlpSendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) {
  return *sendJlCommand(command);
}

void MBRTJlpDevice::jlpPostCommunicateError(const ErrorInfo& error) {
  ++raisedErrors_;
  issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR",
                         platform::Array{std::make_shared<ErrorInfo>(error)});
}

void MBRTJlpDevice::jlpSetAccessEndCommand(const std::shared_ptr<ZKMJLCommand>& command) {
  std::lock_guard lock(mutex_);
  mAccessEndCommand = command;
}

void MBRTJlpDevice::jlpSaveTimeSettingDiff() {
  std::shared_ptr<QMVTimeSetting> timeSetting;
  {
    std::lock_guard lock(mutex_);
    timeSetting = mTimeSetting;
  }
  if (!timeSetting)
    return;
  MBRTJlpSettingWriter::saveTimeSettingDiff(mUserDefaults.get(), timeSetting->setTime,
                                            platform::Clock::now());
}

int64_t MBRTJlpDevice::jlpDelayTimeSendAccessEnd() {
  return getDelayTimeSendAccessEnd();
}

platform::Data MBRTJlpDevice::jlpReadIndexBinary() const {
  std::lock_guard lock(mutex_);
  return mReadIndexBinary;
}

void MBRTJlpDevice::jlpSetReadIndexBinary(const platform::Data& value) {
  std::lock_guard lock(mutex_);
  mReadIndexBinary = value;
}

void MBRTJlpDevice::jlpSetReadDeviceSetting(const platform::Dictionary& value) {
  std::lock_guard lock(mutex_);
  mReadDeviceSetting = value;
}

std::optional<std::vector<int64_t>> MBRTJlpDevice::jlpUserIDs() const {
  std::lock_guard lock(mutex_);
  if (!mUserIDs)
    return std::nullopt;
  std::vector<int64_t> ids;
  for (const auto& id : *mUserIDs) {
    if (id.isNumber())
      ids.push_back(id.longLongValue());
  }
  return ids;
}

bool MBRTJlpDevice::jlpIsEnableCheckSBCC() const {
  std::lock_guard lock(mutex_);
  return mIsEnableCheckSBCC;
}

bool MBRTJlpDevice::jlpIsIllegalEquipment() const {
  std::lock_guard lock(mutex_);
  return mIsIllegalEquipment;
}

void MBRTJlpDevice::jlpSetIllegalEquipment(bool value) {
  std::lock_guard lock(mutex_);
  mIsIllegalEquipment = value;
}

platform::Dictionary MBRTJlpDevice::jlpDeviceDetails() const {
  std::lock_guard lock(deviceDetailsMutex_);
  return mDeviceDetails;
}

bool MBRTJlpDevice::jlpLatestDataFlag() const {
  std::lock_guard lock(mutex_);
  return mLatestDataFlag;
}

int64_t MBRTJlpDevice::jlpLastSequenceNumber(int64_t dataType) const {
  // The last transferred sequence number of a user's data index is item "1011" of that user in
  // the settings handed in with a read; without it every stored record counts as not sent.
  int64_t user = mMemoryMapAnalyzer->getUserID(dataType);
  Value data;
  {
    std::lock_guard lock(mutex_);
    if (mDeviceSetting)
      data = mDeviceSetting->get(std::to_string(user))["1011"]["data"];
  }
  if (const auto* text = data.asString()) {
    char* end = nullptr;
    long long v = std::strtoll(text->c_str(), &end, 10);
    if (end != text->c_str() && *end == '\0' && v >= 0)
      return v;
  }
  return static_cast<int64_t>(mMemoryMapAnalyzer->getMaxSequenceNumber(dataType)) + 1;
}

void MBRTJlpDevice::jlpCheckSumTracking(std::string_view indexString) {
  std::optional<platform::Data> data;
  if (indexString == "R")
    data = jlpReadIndexBinary();
  checkSumTracking(data, std::string(indexString));
}

void MBRTJlpDevice::jlpPostHandler(std::function<void()> block) {
  postMBRTHandler(std::move(block));
}

void MBRTJlpDevice::sendCommunicateLog(const std::optional<platform::Data>& packet) {
  if (!packet)
    return;
  std::optional<platform::Date> start;
  std::weak_ptr<MBRTOnGetCommunicateLogCallback> receiver;
  {
    std::lock_guard lock(mutex_);
    start = mCommunicationStartTime;
    receiver = mCommunicateLogCallback;
  }
  if (receiver.expired())
    return;
  std::weak_ptr<MBRTJlpDevice> weak = weak_from_this();
  MBRTJlpCommunicationLog::sendCommunicateLog(*packet, start, receiver,
                                              [weak](std::function<void()> block) {
                                                if (auto self = weak.lock())
                                                  self->postMBRTHandler(std::move(block));
                                              });
}

// ---- device settings and unsent counts ----

void MBRTJlpDevice::actSetArgGetDeviceSetting(const Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::array(), ArgType::object<MBRTCallbackBox<MBRTOnGetDeviceSettingCallback>>()},
          arg))
    return;
  std::lock_guard lock(mutex_);
  if (const auto* ids = arg[size_t{0}].asArray())
    mUserIDs = *ids;
  else
    mUserIDs.reset();
  mGetDeviceSettingCallback = unboxCallback<MBRTOnGetDeviceSettingCallback>(arg[size_t{1}]);
}

void MBRTJlpDevice::actSetArgGetUnsentNum(const Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::object<MBRTCallbackBox<MBRTOnCheckUnsendDataCallback>>()}, arg))
    return;
  std::lock_guard lock(mutex_);
  mGetUnsentNumCallback = unboxCallback<MBRTOnCheckUnsendDataCallback>(arg[size_t{0}]);
}

void MBRTJlpDevice::actInitReadIndex() {
  std::lock_guard lock(mutex_);
  mReadIndexBinary = platform::Data();
  mReadDeviceSetting = platform::Dictionary();
}

void MBRTJlpDevice::actReadReadIndex(const std::shared_ptr<Status>& status) {
  runActivity(status, [this, &status] { mSettings->readReadIndex(status.get()); });
}

void MBRTJlpDevice::actStoreReadIndex(const Value& arg) {
  auto command = arg[size_t{1}].objectAs<ZKMJLCommand>();
  if (!command) {
    MBRTDebugLog::e(mTag, "storeReadIndex", DebugLog::KIND_MESSAGE, {"fail join command."});
    raiseCommunicateError(13);
    return;
  }
  mSettings->storeReadIndex(*command);
}

void MBRTJlpDevice::actParseReadIndex() {
  mSettings->parseReadIndex();
}

void MBRTJlpDevice::actOnGetDeviceSetting() {
  std::weak_ptr<MBRTOnGetDeviceSettingCallback> callback;
  {
    std::lock_guard lock(mutex_);
    callback = mGetDeviceSettingCallback;
  }
  mSettings->onGetDeviceSetting(callback);
}

void MBRTJlpDevice::actOnGetUnsentNum() {
  std::weak_ptr<MBRTOnCheckUnsendDataCallback> callback;
  {
    std::lock_guard lock(mutex_);
    callback = mGetUnsentNumCallback;
  }
  mSettings->onGetUnsentNum(callback);
}

}  // namespace velmo
