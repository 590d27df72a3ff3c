// VirtualClockScope: installs a VirtualClock for the life of the object (a test's fixture).
// On destruction it drops the delayed work still waiting for its deadline (asyncAfter items,
// timers), waits (in real time) until no work item runs, and reinstalls the clock that was
// installed before.
#pragma once

#include <memory>

#include "platform/dispatch/VirtualClock.h"

namespace platform::testing {

class VirtualClockScope {
 public:
  explicit VirtualClockScope(Date wallStart = Date(1700000000.0));
  ~VirtualClockScope();
  VirtualClockScope(const VirtualClockScope&) = delete;
  VirtualClockScope& operator=(const VirtualClockScope&) = delete;

  VirtualClock& clock() { return *clock_; }
  VirtualClock* operator->() { return clock_.get(); }

 private:
  std::shared_ptr<VirtualClock> clock_;
  std::shared_ptr<ClockSource> previous_;
};

}  // namespace platform::testing
