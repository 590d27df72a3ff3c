#include "platform/dispatch/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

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

// The clock is read on every hop of work and installed a few times in a process; an atomic load
// of the shared pointer takes a lock. So each thread keeps the source it last read with the
// count of installs it read it under, and reads the installed one again once the count moved.
// Every source ever installed is kept (one small object per install: a few in the application,
// one per virtual-clock fixture in the tests), so a kept one is never gone.
std::atomic<uint64_t> gInstalls{0};

std::vector<std::shared_ptr<ClockSource>>& everInstalled() {
  static auto* sources = new std::vector<std::shared_ptr<ClockSource>>();
  return *sources;
}
std::mutex& everInstalledMutex() {
  static auto* mutex = new std::mutex();
  return *mutex;
}

struct ReadSource {
  uint64_t installs = ~uint64_t{0};
  ClockSource* source = nullptr;
};
[[gnu::tls_model("initial-exec")]] thread_local ReadSource tReadSource;

ClockSource& current() {
  ReadSource& read = tReadSource;
  uint64_t installs = gInstalls.load(std::memory_order_acquire);
  if (read.installs != installs || !read.source) {
    read.source = std::atomic_load(&installed()).get();
    read.installs = installs;
  }
  return *read.source;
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
  {
    std::lock_guard lock(everInstalledMutex());
    auto& kept = everInstalled();
    if (std::find(kept.begin(), kept.end(), source) == kept.end())
      kept.push_back(source);
  }
  dispatch::detail::Engine::get().install(std::move(source), installed());
  gInstalls.fetch_add(1, std::memory_order_release);
}
void Clock::installReal() {
  install(std::make_shared<RealClock>());
}
VirtualClock* Clock::virtualClock() {
  return current().asVirtualClock();
}
Date Clock::now() {
  return current().now();
}
MonotonicTime Clock::monotonicNow() {
  return current().monotonicNow();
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
