/*
 * Posts each link result to the session's machine as a named event with an array of arguments. A
 * callback locks its weak session reference for the length of the call, so the session cannot
 * vanish between the check and the post. Reads post their event on failure too, carrying the
 * success flag. Failed time writes are noted on the session by a direct call, and failed time
 * notifications end in a communication error.
 */
#include "stpsession/MBRTStpSigCallbackBase.h"

#include "stpsession/MBRTStpDevice.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Array;
using platform::Value;

namespace {
constexpr const char* kMBRTStpSigCallbackBaseTag = "MBRTStpDevice";

// Takes a reference, so the caller must hold the locked session pointer while this runs.
void communicateError(MBRTStpDevice& device) {
  device.issueEventAsyncWithLog(Value("INNER_EVT_COMMUNICATE_ERROR"),
                                Value(Array{Value(std::make_shared<ErrorInfo>(1))}));
}
}  // namespace

void MBRTSystemIdGetCallback::onGet(const std::shared_ptr<SystemIdAnalyzer>& systemId,
                                    bool isSuccess) {
  if (auto device = mMbrtDevice.lock())
    device->issueEventAsyncWithLog(
        Value("EVT_ON_GET_SYSTEM_ID"),
        Value(Array{platform::Value::objectOrNull(systemId), Value(isSuccess)}));
}

void MBRTCurrentTimeSetCallback::onSet(bool isSuccess) {
  if (isSuccess)
    return;
  MBRTDebugLog::e(kMBRTStpSigCallbackBaseTag, "onSet", DebugLog::KIND_MESSAGE,
                  {"CTS write error."});
  if (auto device = mMbrtDevice.lock())
    device->noteCurrentTimeWriteFailed();
}

void MBRTCurrentTimeSetCallback2::onSet(bool isSuccess) {
  auto device = mMbrtDevice.lock();
  // Tested apart from the session, so a failed write is logged even when the session is already
  // gone.
  if (!isSuccess) {
    MBRTDebugLog::e(kMBRTStpSigCallbackBaseTag, "onSet", DebugLog::KIND_MESSAGE,
                    {"CTS write error."});
    if (device)
      device->noteCurrentTimeWriteFailed();
  }
  // The array is empty in both cases: the event only ends the wait, and a failure is known solely
  // through the note made just before it.
  if (device)
    device->issueEventAsyncWithLog(Value("EVT_ON_SET_CURRENT_TIME"), Value(Array{}));
}

void MBRTCurrentTimeNotifyCallback::onEnable(bool isSuccess) {
  auto device = mMbrtDevice.lock();
  if (!device)
    return;
  device->issueEventAsyncWithLog(Value("EVT_ON_ENABLE_CURRENT_TIME"),
                                 Value(Array{Value(isSuccess)}));
  // A failed enable posts two events in this order: the enable event with false, then the
  // communication error.
  if (!isSuccess) {
    MBRTDebugLog::e(kMBRTStpSigCallbackBaseTag, "onEnable", DebugLog::KIND_MESSAGE,
                    {"error occurred in ctsNotifyTime:onEnable."});
    communicateError(*device);
  }
}

void MBRTCurrentTimeNotifyCallback::onGet(const std::shared_ptr<CurrentTimeAnalyzer>&,
                                          bool isSuccess) {
  auto device = mMbrtDevice.lock();
  if (!device)
    return;
  if (isSuccess) {
    device->issueEventAsyncWithLog(Value("EVT_ON_NOTIFY_CURRENT_TIME"), Value(Array{}));
  } else {
    MBRTDebugLog::e(kMBRTStpSigCallbackBaseTag, "onGet", DebugLog::KIND_MESSAGE,
                    {"error occurred in ctsNotifyTime:onGet."});
    communicateError(*device);
  }
}

void MBRTBatteryLevelCallback::onGet(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel,
                                     bool isSuccess) {
  if (auto device = mMbrtDevice.lock())
    device->issueEventAsyncWithLog(
        Value("EVT_ON_GET_BATTERY_LEVEL"),
        Value(Array{platform::Value::objectOrNull(batteryLevel), Value(isSuccess)}));
}

}  // namespace velmo
