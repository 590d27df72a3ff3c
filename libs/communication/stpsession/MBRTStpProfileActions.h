// MBRTStpProfileActions: what the profile sessions (MBRTBlpDevice, MBRTBlpKDevice, MBRTGlpDevice,
// MBRTPlxpDevice) share: the listener of a measurement read, the listener of a stored-record
// count, and the blocks that start a measurement read, hand its readings to the session and write
// the user-count setting. Each block holds its session weakly, like the sessions' own blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

#include "api/ErrorInfo.h"
#include "platform/foundation/Value.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateMachineCallbacks.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "stp/ZKMStpDevice.h"
#include "stpsession/MBRTStpDevice.h"
#include "stpsession/MBRTStpSigCallbackBase.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

// The setting that reports how many users a device keeps records for.
inline constexpr int64_t kMBRTSettingUserCount = 0x100F;

// The listener of a measurement read: "EVT_ON_GET_MEASUREMENT" with the reading's parts (the null
// object for a part that is missing); a successful finish posts "EVT_ON_FINISH_GET_MEASUREMENT"
// with [YES], a failed one cancels the connection with code 0x12.
template <typename Listener, typename... Parts>
class MBRTStpMeasurementCallback : public MBRTStpSigCallbackBase, public Listener {
 public:
  using MBRTStpSigCallbackBase::MBRTStpSigCallbackBase;

  void onGet(const std::shared_ptr<Parts>&... parts) override {
    if (auto device = mMbrtDevice.lock())
      device->issueEventAsyncWithLog(
          platform::Value("EVT_ON_GET_MEASUREMENT"),
          platform::Value(platform::Array{platform::Value::objectOrNull(parts)...}));
  }

  void onFinish(bool isSuccess) override {
    auto device = mMbrtDevice.lock();
    if (!device)
      return;
    // The element is spelled as a Value: in a template, clang takes a braced list of one bool
    // for the vector's count constructor (one absent element).
    if (isSuccess)
      device->issueEventAsyncWithLog(platform::Value("EVT_ON_FINISH_GET_MEASUREMENT"),
                                     platform::Value(platform::Array{platform::Value(true)}));
    else
      device->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x12));
  }
};

// The listener of a stored-record count: its event with [count, success].
class MBRTStpRecordCountCallback : public MBRTStpSigCallbackBase,
                                   public ZKMRacpNumberOfStoredRecordsListener {
 public:
  MBRTStpRecordCountCallback(const std::shared_ptr<MBRTStpDevice>& device, const char* event)
      : MBRTStpSigCallbackBase(device), mEvent(event) {}

  void onGet(int32_t numberOfStoredRecords, bool isSuccess) override {
    if (auto device = mMbrtDevice.lock())
      device->issueEventAsyncWithLog(
          platform::Value(mEvent),
          platform::Value(
              platform::Array{platform::Value(numberOfStoredRecords), platform::Value(isSuccess)}));
  }

 private:
  const char* const mEvent;
};

// "makeDeviceSetting" of a session that keeps one user: the user-count setting of user 1 is 0.
template <typename Session>
ActionBlock makeUserCountSettingAction(const std::weak_ptr<Session>& weak) {
  return makeAction([weak](const platform::Value&, const platform::Value&) {
    if (auto self = weak.lock())
      self->setOutDeviceSettingsWithUserID(1, kMBRTSettingUserCount, int64_t{0});
  });
}

// "getMeasurement": the link device's request (a ZKMStpDevice operation) with a new Callback of the
// session. A request it does not take is logged ("getMeasurement can not executed.") and cancels
// the connection with code 1.
template <typename Callback, typename Session, typename Listener>
ActionBlock makeGetMeasurementAction(
    const std::weak_ptr<Session>& weak,
    const char* tag,
    std::shared_ptr<ErrorInfo> (ZKMStpDevice::*request)(const std::shared_ptr<Listener>&)) {
  return makeAction([weak, tag, request](const platform::Value&, const platform::Value&) {
    auto self = weak.lock();
    if (!self)
      return;
    auto result = (self->mZkmStpDevice().get()->*request)(std::make_shared<Callback>(self));
    if (!result || !result->isSuccess()) {
      MBRTDebugLog::e(tag, "getMeasurement", DebugLog::KIND_MESSAGE,
                      {"getMeasurement can not executed."});
      self->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x1));
    }
  });
}

// "onGetMeasurement": the parts of "EVT_ON_GET_MEASUREMENT" handed to the session's
// analyzeVitalData. A missing part is logged ("VitalData is illegal.") and cancels the connection
// with code 1.
template <typename... Parts, typename Session>
ActionBlock makeOnGetMeasurementAction(const std::weak_ptr<Session>& weak, const char* tag) {
  return makeAction([weak, tag](const platform::Value&, const platform::Value& arg) {
    auto self = weak.lock();
    if (!self || !StateMachine::checkEventArgs({ArgType::object<Parts>()...}, arg))
      return;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      std::tuple<std::shared_ptr<Parts>...> parts{
          arg[static_cast<size_t>(I)].template objectAs<Parts>()...};
      if ((!std::get<I>(parts) || ...)) {
        MBRTDebugLog::e(tag, "onGetMeasurement", DebugLog::KIND_MESSAGE, {"VitalData is illegal."});
        self->sendConnectCancelEvent(std::make_shared<ErrorInfo>(0x1));
        return;
      }
      self->analyzeVitalData(*std::get<I>(parts)...);
    }
    (std::index_sequence_for<Parts...>{});
  });
}

}  // namespace velmo
