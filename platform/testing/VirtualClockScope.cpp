/*
 * Swaps the process's clock source for a virtual one and back; the previous source is read before
 * the new one is installed.
 */
#include "platform/testing/VirtualClockScope.h"

#include "platform/dispatch/DispatchEngine.h"

namespace platform::testing {

VirtualClockScope::VirtualClockScope(Date wallStart)
    : clock_(std::make_shared<VirtualClock>(wallStart)), previous_(Clock::currentSource()) {
  Clock::install(clock_);
}

VirtualClockScope::~VirtualClockScope() {
  // The engine must be quiet before the clock changes, or work still running would see time jump
  // between the two clocks.
  dispatch::detail::Engine::get().quiesce();
  Clock::install(previous_);
}

}  // namespace platform::testing
