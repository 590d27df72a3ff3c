// ZKMOnDeviceStateChangeCallback: the receiver of a device access object's reports, called on the
// object's handler queue "ZKMBleDeviceHandler": each change of its connection state (old and new
// state 1 to 4, event 1, the reason) and each periodic report of the device. Both methods are
// optional: a receiver says which ones it implements, and one that does not is told nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace velmo {

class ErrorInfo;

class ZKMOnDeviceStateChangeCallback {
 public:
  virtual ~ZKMOnDeviceStateChangeCallback() = default;

  virtual bool respondsToOnDeviceStateChange() const { return true; }
  virtual bool respondsToOnPeriodic() const { return false; }

  virtual void onDeviceStateChange(int64_t /*oldState*/,
                                   int64_t /*newState*/,
                                   int64_t /*event*/,
                                   const std::shared_ptr<ErrorInfo>& /*errStatus*/) {}
  virtual void onPeriodic() {}
};

}  // namespace velmo
