#include "platform/dispatch/Clock.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/dispatch/DispatchEngine.h"

namespace platform {

Duration secondsToDuration(double seconds) {
  if (std::isnan(seconds) || seconds <= 0)
    return Duration::zero();
  // About 292 years of nanoseconds fit; anything longer is "never" for our purposes.
  if (seconds >= 9.0e9)
    return Duration(std::chrono::nanoseconds::max() / 2);
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

namespace {
class RealClock final : public ClockSource {
 public:
  Date now() override {
    auto t = std::chrono::system_clock::now().time_since_epoch();
    return Date(std::chrono::duration<double>(t).count());
  }
  MonotonicTime monotonicNow() override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }
  void sleepFor(Duration d) override {
    if (d > Duration::zero())
      std::this_thread::sleep_for(d);
  }
};

std::shared_ptr<ClockSource>& installed() {
  static auto* source = new std::shared_ptr<ClockSource>(std::make_shared<RealClock>());
  return *source;
}
}  // namespace

ClockSource& Clock::source() {
  return *std::atomic_load(&installed());
}
std::shared_ptr<ClockSource> Clock::currentSource() {
  return std::atomic_load(&installed());
}
void Clock::install(std::shared_ptr<ClockSource> source) {
  if (!source)
    source = std::make_shared<RealClock>();
  dispatch::detail::Engine::get().install(std::move(source), installed());
}
void Clock::installReal() {
  install(std::make_shared<RealClock>());
}
VirtualClock* Clock::virtualClock() {
  return std::atomic_load(&installed())->asVirtualClock();
}
Date Clock::now() {
  return std::atomic_load(&installed())->now();
}
MonotonicTime Clock::monotonicNow() {
  return std::atomic_load(&installed())->monotonicNow();
}
void Clock::sleepFor(Duration d) {
  std::atomic_load(&installed())->sleepFor(d);
}
MainQueueWorkHeld::MainQueueWorkHeld() {
  ++dispatch::detail::currentThread().mainQueueHeld;
}
MainQueueWorkHeld::~MainQueueWorkHeld() {
  --dispatch::detail::currentThread().mainQueueHeld;
}

}  // namespace platform
