// MBRTStpSigCallbackBase: the base of the listener objects through which a standard-mode session
// receives the results of its link device's service requests. Each listener only turns a result
// into an event of the session's machine, posted asynchronously, so every effect happens on the
// machine's queue in the order of arrival.
//
// A listener refers to its session weakly: the link device keeps the last listener of each kind
// in its slot, and a strong reference from there would keep the session (and its access object)
// alive for ever. A result that arrives after the session is gone is dropped.
//
// The session's own listeners (system identifier, current time, battery) live here too; the
// profile subclasses define theirs beside themselves.
#pragma once

#include <memory>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "stp/ZKMSigBas.h"
#include "stp/ZKMSigCts.h"
#include "stp/ZKMSigDis.h"

namespace velmo {

class MBRTStpDevice;

class MBRTStpSigCallbackBase : public platform::Object {
 public:
  explicit MBRTStpSigCallbackBase(const std::shared_ptr<MBRTStpDevice>& device)
      : mMbrtDevice(device) {}

 protected:
  std::weak_ptr<MBRTStpDevice> mMbrtDevice;
};

// "EVT_ON_GET_SYSTEM_ID" with [record or null, success].
class MBRTSystemIdGetCallback : public MBRTStpSigCallbackBase, public ZKMSystemIdGetListener {
 public:
  using MBRTStpSigCallbackBase::MBRTStpSigCallbackBase;
  void onGet(const std::shared_ptr<SystemIdAnalyzer>& systemId, bool isSuccess) override;
};

// A time write during a measurement read: a failure is logged ("CTS write error.") and noted for
// the time-setting report; no event.
class MBRTCurrentTimeSetCallback : public MBRTStpSigCallbackBase, public ZKMCurrentTimeSetListener {
 public:
  using MBRTStpSigCallbackBase::MBRTStpSigCallbackBase;
  void onSet(bool isSuccess) override;
};

// A time write that the machine waits for: "EVT_ON_SET_CURRENT_TIME" in every case.
class MBRTCurrentTimeSetCallback2 : public MBRTStpSigCallbackBase,
                                    public ZKMCurrentTimeSetListener {
 public:
  using MBRTStpSigCallbackBase::MBRTStpSigCallbackBase;
  void onSet(bool isSuccess) override;
};

// "EVT_ON_ENABLE_CURRENT_TIME" with [success]; "EVT_ON_NOTIFY_CURRENT_TIME" per notification;
// a failure also raises the communication error with code 1.
class MBRTCurrentTimeNotifyCallback : public MBRTStpSigCallbackBase,
                                      public ZKMCurrentTimeNotifyListener {
 public:
  using MBRTStpSigCallbackBase::MBRTStpSigCallbackBase;
  void onEnable(bool isSuccess) override;
  void onGet(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime, bool isSuccess) override;
};

// "EVT_ON_GET_BATTERY_LEVEL" with [record or null, success].
class MBRTBatteryLevelCallback : public MBRTStpSigCallbackBase, public ZKMBatteryLevelListener {
 public:
  using MBRTStpSigCallbackBase::MBRTStpSigCallbackBase;
  void onGet(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel, bool isSuccess) override;
};

}  // namespace velmo
