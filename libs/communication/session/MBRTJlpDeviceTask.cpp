// MBRTJlpDevice: the watch's notification table, task commands and the additional parameters of
// a transfer by task command.
#include "session/MBRTJlpDevice.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

void MBRTJlpDevice::actSetArgSetNotifySetting(const platform::Value& arg) {
  std::lock_guard lock(mutex_);
  mNotificationSettingCallback =
      unboxCallback<MBRTOnSetNotificationSettingCallback>(arg[size_t{1}]);
}

void MBRTJlpDevice::actSendAccessStartBleValue(const std::shared_ptr<Status>&) {}

void MBRTJlpDevice::actMakeNotifyCommands() {}

void MBRTJlpDevice::actWriteNotifySetting(const std::shared_ptr<Status>&) {}

void MBRTJlpDevice::actSendAccessEndBleValue(const std::shared_ptr<Status>&) {}

void MBRTJlpDevice::actOnSetNotifySetting() {
  std::shared_ptr<MBRTOnSetNotificationSettingCallback> cb;
  {
    std::lock_guard lock(mutex_);
    cb = mNotificationSettingCallback.lock();
    mNotificationSettingCallback.reset();
  }
  if (!cb)
    return;
  auto error = ErrorInfo::make(1);
  postMBRTHandler([cb, error] { cb->onSetNotificationSetting(error); });
}

void MBRTJlpDevice::actSetArgSendTaskCommand(const platform::Value& arg) {
  std::lock_guard lock(mutex_);
  mTaskCommandCallback = unboxCallback<MBRTOnTaskCommandCallback>(arg[size_t{1}]);
  if (const auto* data = arg[size_t{0}].asData())
    mTaskCommand = *data;
}

void MBRTJlpDevice::actSendSingleTaskCommand(const std::shared_ptr<Status>&) {}

void MBRTJlpDevice::actOnSendTaskCommand(const platform::Value&, const platform::Value&) {
  std::shared_ptr<MBRTOnTaskCommandCallback> cb;
  {
    std::lock_guard lock(mutex_);
    cb = mTaskCommandCallback.lock();
    mTaskCommandCallback.reset();
  }
  if (!cb)
    return;
  auto error = ErrorInfo::make(1);
  postMBRTHandler([cb, error] { cb->onReceiveTaskCommand(platform::Data(), error); });
}

void MBRTJlpDevice::actRequestAdditionalParam() {}

void MBRTJlpDevice::actSetAdditionalParam(const platform::Value&) {}

}  // namespace velmo
