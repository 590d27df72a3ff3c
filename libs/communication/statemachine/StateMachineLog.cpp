/*
 * Routes state machine log entries to one replaceable sink, and error entries also to the platform
 * log, whether or not a sink is set. An atomic flag mirrors the presence of the sink, so that
 * writing without one skips the mutex.
 */
#include "statemachine/StateMachineLog.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"

namespace velmo {

namespace {
struct SinkHolder {
  std::mutex mutex;
  std::shared_ptr<const StateMachineLog::Sink> sink;
  std::atomic<bool> installed{false};
};

SinkHolder& holder() {
  static auto* h = [] {
    auto* created = new SinkHolder;
    platform::testing::registerReset("velmo.StateMachineLog", [] { StateMachineLog::setSink({}); });
    return created;
  }();
  return *h;
}
}  // namespace

void StateMachineLog::setSink(Sink sink) {
  auto& h = holder();
  std::lock_guard lock(h.mutex);
  h.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
  h.installed.store(h.sink != nullptr);
}

bool StateMachineLog::verboseEnabled() {
  return holder().installed.load(std::memory_order_relaxed);
}

void StateMachineLog::write(Level level, std::string_view className, std::string_view text) {
  if (level == Level::error) {
    std::string line(className);
    line += " ";
    line += text;
    platform::Log::write(platform::LogLevel::Error, "[Utility]", line);
  }
  auto& h = holder();
  if (!h.installed.load(std::memory_order_relaxed))
    return;
  // The sink is taken under the lock but called after its release: a sink that logs or replaces
  // the sink does not deadlock, and one replaced meanwhile lives until its call ends.
  std::shared_ptr<const Sink> sink;
  {
    std::lock_guard lock(h.mutex);
    sink = h.sink;
  }
  if (sink)
    (*sink)(level, className, text);
}

}  // namespace velmo
