// MBRTJlpDevice: the watch's notification table, task commands and the additional parameters of
// a transfer by task command.
#include "api/MBRTNotificationSetting.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMSysCommand.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpDevice.h"
#include "session/MBRTJlpWatchSettings.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {

// The value IDs whose written data the device sums into the CRC it answers to the access end;
// the same range the access end asks for.
constexpr uint8_t kCrcRangeFirst = 0x80;
constexpr uint8_t kCrcRangeLast = 0x82;

// The set commands that write a value ID inside the CRC range, in list order.
MBRTJlpWatchSettings::Commands commandsInCrcRange(const MBRTJlpWatchSettings::Commands& commands) {
  MBRTJlpWatchSettings::Commands out;
  for (const auto& command : commands) {
    if (!command)
      continue;
    auto frame = command->getReqCommandPacketData();
    if (!frame || frame->size() < 2)
      continue;
    uint8_t id = (*frame)[1];
    if (id >= kCrcRangeFirst && id <= kCrcRangeLast)
      out.push_back(command);
  }
  return out;
}

}  // namespace

// ---- notification table ----

void MBRTJlpDevice::actSetArgSetNotifySetting(const platform::Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::array(),
           ArgType::object<MBRTCallbackBox<MBRTOnSetNotificationSettingCallback>>()},
          arg))
    return;
  std::vector<std::shared_ptr<MBRTNotificationSetting>> settings;
  if (const auto* list = arg[size_t{0}].asArray()) {
    for (const auto& v : *list)
      settings.push_back(v.objectAs<MBRTNotificationSetting>());
  }
  std::lock_guard lock(mutex_);
  mAccessEndBleValueCommand.reset();
  mNotificationSettings = std::move(settings);
  mNotificationSettingCallback =
      unboxCallback<MBRTOnSetNotificationSettingCallback>(arg[size_t{1}]);
}

void MBRTJlpDevice::actSendAccessStartBleValue(const std::shared_ptr<Status>& status) {
  MBRTDebugLog::d(mTag, "sendAccessStartBleValue", DebugLog::KIND_START);
  runActivity(status, [this] {
    auto result = sendSysCommand(mCommands->createAccessStartBleValueCommand());
    if (result->isSuccess()) {
      std::lock_guard lock(mutex_);
      mSentAccessStartBleValue = true;
      return;
    }
    MBRTDebugLog::e(mTag, "sendAccessStartBleValue", DebugLog::KIND_MESSAGE,
                    {"fail send command."});
    // No access was opened, so the end of the communication does not report the write: the
    // receiver is told the refusal here.
    std::shared_ptr<MBRTOnSetNotificationSettingCallback> cb;
    {
      std::lock_guard lock(mutex_);
      cb = mNotificationSettingCallback.lock();
      mNotificationSettingCallback.reset();
    }
    if (cb)
      postMBRTHandler([cb, result] { cb->onSetNotificationSetting(result); });
    ++raisedErrors_;
    issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{result});
  });
  MBRTDebugLog::d(mTag, "sendAccessStartBleValue", DebugLog::KIND_END);
}

void MBRTJlpDevice::actMakeNotifyCommands() {
  MBRTDebugLog::d(mTag, "makeNotifyCommands", DebugLog::KIND_START);
  std::optional<MBRTJlpWatchSettings::Settings> settings;
  {
    std::lock_guard lock(mutex_);
    mNotifySettingCommands.clear();
    if (!mNotificationSettings.empty())
      settings = mNotificationSettings;
  }
  auto list = MBRTJlpWatchSettings::createNotificationSettingCommandList(*mCommands, settings);
  if (list.empty()) {
    MBRTDebugLog::e(mTag, "makeNotifyCommands", DebugLog::KIND_MESSAGE,
                    {"fail make notification command list."});
    return;
  }
  // The device answers the access end with the CRC of the values in the range that the access
  // end names, so the expected CRC covers the same values.
  uint16_t crc = MBRTJlpWatchSettings::calcCRC(commandsInCrcRange(list));
  std::lock_guard lock(mutex_);
  mNotifySettingCommands = std::move(list);
  mCRCValue = crc;
  MBRTDebugLog::d(mTag, "makeNotifyCommands", DebugLog::KIND_END);
}

void MBRTJlpDevice::actWriteNotifySetting(const std::shared_ptr<Status>& status) {
  MBRTDebugLog::d(mTag, "writeNotifySetting", DebugLog::KIND_START);
  runActivity(status, [this, &status] {
    {
      std::lock_guard lock(mutex_);
      if (mNotifySettingCommands.empty()) {
        MBRTDebugLog::e(mTag, "writeNotifySetting", DebugLog::KIND_MESSAGE,
                        {"no mNotifySettingCommands."});
        raiseCommunicateError(1);
        return;
      }
    }
    while (!(status && status->isStop())) {
      std::shared_ptr<ZKMSysCommand> command;
      {
        std::lock_guard lock(mutex_);
        if (mNotifySettingCommands.empty())
          break;
        command = mNotifySettingCommands.front();
        mNotifySettingCommands.erase(mNotifySettingCommands.begin());
      }
      auto result = sendSysCommand(command);
      if (!result->isSuccess()) {
        MBRTDebugLog::e(mTag, "writeNotifySetting", DebugLog::KIND_MESSAGE, {"fail send command."});
        ++raisedErrors_;
        issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{result});
        return;
      }
    }
  });
  MBRTDebugLog::d(mTag, "writeNotifySetting", DebugLog::KIND_END);
}

void MBRTJlpDevice::actSendAccessEndBleValue(const std::shared_ptr<Status>& status) {
  MBRTDebugLog::d(mTag, "sendAccessEndBleValue", DebugLog::KIND_START);
  runActivity(status, [this] {
    std::shared_ptr<ZKMSysCommand> sent;
    {
      std::lock_guard lock(mutex_);
      sent = mAccessEndBleValueCommand;
    }
    if (sent) {
      // The write's access end went out and the communication ended on its answer (or before
      // it): the device has closed the access, so it is not closed twice. The write is reported
      // with the error that ended the communication.
      {
        std::lock_guard lock(reqSysMutex_);
        std::erase(mReqSysCommandList, sent);
      }
      std::lock_guard lock(mutex_);
      mSentAccessStartBleValue = false;
      return;
    }
    auto command = mCommands->createAccessEndBleValueCommand(true);
    auto result = sendSysCommand(command);
    if (result->isSuccess()) {
      // The access counts as open until the device's answer has been judged, so that a failed
      // answer still ends with a report to the application.
      std::lock_guard lock(mutex_);
      mAccessEndBleValueCommand = command;
      return;
    }
    MBRTDebugLog::e(mTag, "sendAccessEndBleValue", DebugLog::KIND_MESSAGE, {"fail send command."});
    ++raisedErrors_;
    issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{result});
  });
  MBRTDebugLog::d(mTag, "sendAccessEndBleValue", DebugLog::KIND_END);
}

void MBRTJlpDevice::actOnSetNotifySetting() {
  std::shared_ptr<MBRTOnSetNotificationSettingCallback> cb;
  std::shared_ptr<ErrorInfo> error;
  {
    std::lock_guard lock(mutex_);
    cb = mNotificationSettingCallback.lock();
    mNotificationSettingCallback.reset();
    mAccessEndBleValueCommand.reset();
    mSentAccessStartBleValue = false;
    error = mErrorInfo ? mErrorInfo : ErrorInfo::make(0);
  }
  std::string tag = mTag;
  postMBRTHandler([cb, error, tag] {
    if (!cb) {
      MBRTDebugLog::w(tag, "onSetNotifySetting", DebugLog::KIND_MESSAGE, {"callback is null."});
      return;
    }
    MBRTDebugLog::i(tag, "callback.onSetNotificationSetting", DebugLog::KIND_MESSAGE,
                    {error->toString()});
    cb->onSetNotificationSetting(error);
  });
}

// ---- task commands ----

void MBRTJlpDevice::actSetArgSendTaskCommand(const platform::Value& arg) {
  if (!StateMachine::checkEventArgs(
          {ArgType::data(), ArgType::object<MBRTCallbackBox<MBRTOnTaskCommandCallback>>()}, arg))
    return;
  std::lock_guard lock(mutex_);
  mTaskCommandCallback = unboxCallback<MBRTOnTaskCommandCallback>(arg[size_t{1}]);
  if (const auto* data = arg[size_t{0}].asData())
    mTaskCommand = *data;
  else
    mTaskCommand.reset();
}

void MBRTJlpDevice::actSendSingleTaskCommand(const std::shared_ptr<Status>& status) {
  MBRTDebugLog::d(mTag, "sendSingleTaskCommand", DebugLog::KIND_START);
  runActivity(status, [this] {
    std::optional<platform::Data> task;
    {
      std::lock_guard lock(mutex_);
      task = mTaskCommand;
    }
    // A missing command is refused by the send like any other.
    auto result = sendJlCommand(mCommands->createTaskCommand(task));
    if (result->isSuccess())
      return;
    MBRTDebugLog::e(mTag, "sendSingleTaskCommand", DebugLog::KIND_MESSAGE, {"fail send command."});
    // The end of the communication does not report a task command: the receiver is told the
    // refusal here.
    std::shared_ptr<MBRTOnTaskCommandCallback> cb;
    {
      std::lock_guard lock(mutex_);
      cb = mTaskCommandCallback.lock();
      mTaskCommandCallback.reset();
    }
    if (cb)
      postMBRTHandler([cb, result] { cb->onReceiveTaskCommand(platform::Data(), result); });
    ++raisedErrors_;
    issueEventAsyncWithLog("INNER_EVT_COMMUNICATE_ERROR", platform::Array{result});
  });
  MBRTDebugLog::d(mTag, "sendSingleTaskCommand", DebugLog::KIND_END);
}

void MBRTJlpDevice::actOnSendTaskCommand(const platform::Value&, const platform::Value& arg) {
  if (!StateMachine::checkEventArgs({ArgType::object<ErrorInfo>(), ArgType::object<ZKMJLCommand>()},
                                    arg))
    return;
  auto error = arg[size_t{0}].objectAs<ErrorInfo>();
  if (!error)
    error = ErrorInfo::make(1);
  platform::Data answer;
  if (auto command = arg[size_t{1}].objectAs<ZKMJLCommand>()) {
    if (auto packet = command->getResCommandPacketData())
      answer = *packet;
  }
  std::shared_ptr<MBRTOnTaskCommandCallback> cb;
  {
    std::lock_guard lock(mutex_);
    cb = mTaskCommandCallback.lock();
    mTaskCommandCallback.reset();
  }
  std::string tag = mTag;
  postMBRTHandler([cb, error, answer, tag] {
    if (!cb) {
      MBRTDebugLog::w(tag, "onSendTaskCommand", DebugLog::KIND_MESSAGE, {"callback is null."});
      return;
    }
    MBRTDebugLog::i(tag, "callback.onReceiveTaskCommand", DebugLog::KIND_MESSAGE,
                    {answer, error->toString()});
    cb->onReceiveTaskCommand(answer, error);
  });
}

// ---- additional parameters of a transfer by task command ----

void MBRTJlpDevice::actRequestAdditionalParam() {
  MBRTDebugLog::d(mTag, "requestAdditionalParam", DebugLog::KIND_START);
  platform::Dictionary readSetting;
  {
    std::lock_guard lock(mutex_);
    readSetting = mReadDeviceSetting;
  }
  std::weak_ptr<MBRTJlpDevice> weak = weak_from_this();
  postMBRTHandler([weak, readSetting] {
    auto self = weak.lock();
    if (!self)
      return;
    auto request = MBRTJlpDefinition::makeTaskCommandAdditonalRequest(readSetting);
    std::optional<platform::Dictionary> answer;
    std::shared_ptr<MBRTOnGetVitalDataResumeCallback> cb;
    {
      std::lock_guard lock(self->mutex_);
      cb = self->mGetVitalDataCallback.lock();
    }
    if (cb) {
      MBRTDebugLog::i(self->mTag, "callback.onRequestAdditionalParam", DebugLog::KIND_MESSAGE,
                      {"request:", platform::Value(request)});
      answer = cb->onRequestAdditionalParam(request);
    } else {
      MBRTDebugLog::w(self->mTag, "requestAdditionalParam", DebugLog::KIND_MESSAGE,
                      {"callback is null."});
    }
    self->issueEventAsyncWithLog(
        "CMD_SET_ADDITIONAL_PARAM",
        platform::Array{answer ? platform::Value(*answer) : platform::Value::null()});
  });
  MBRTDebugLog::d(mTag, "requestAdditionalParam", DebugLog::KIND_END);
}

void MBRTJlpDevice::actSetAdditionalParam(const platform::Value& arg) {
  if (!StateMachine::checkEventArgs({ArgType::dictionary()}, arg))
    return;
  std::lock_guard lock(mutex_);
  if (const auto* d = arg[size_t{0}].asDictionary())
    mDeviceSetting = *d;
  else
    mDeviceSetting.reset();
}

}  // namespace velmo
