/*
 * Passes state-machine diagnostics to an optional process-wide sink, with errors going to the
 * library's log as well. One holder keeps the sink under a mutex and mirrors its presence in an
 * atomic flag, so a line written while no sink is installed is dropped without taking the lock.
 */
#include "util/StateMachineLog.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/testing/Reset.h"
#include "util/UtilityDebugLog.h"

namespace velmo {

namespace {
struct SinkHolder {
  std::mutex mutex;
  std::shared_ptr<const StateMachineLog::Sink> sink;
  std::atomic<bool> installed{false};
};

SinkHolder& holder() {
  // Allocated once and never deleted, so lines logged during static destruction still find a live
  // mutex.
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
  // An empty function becomes a null pointer, which keeps installed false.
  h.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
  h.installed.store(h.sink != nullptr);
}

void StateMachineLog::error(std::string_view className,
                            std::string_view text,
                            std::string_view exception,
                            std::source_location location) {
  // The logger prints the exception right after the message.
  UtilityDebugLog::e(className, DebugLog::methodName(location), DebugLog::KIND_MESSAGE,
                     exception.empty() ? platform::Value() : platform::Value(exception),
                     exception.empty() ? LogMessage{platform::Value(text)}
                                       : LogMessage{platform::Value(text), platform::Value(" ")});
  if (exception.empty()) {
    write(Level::error, className, text);
  } else {
    std::string line(text);
    line += " ";
    line += exception;
    write(Level::error, className, line);
  }
}

bool StateMachineLog::verboseEnabled() {
  return holder().installed.load(std::memory_order_relaxed);
}

void StateMachineLog::write(Level level, std::string_view className, std::string_view text) {
  auto& h = holder();
  if (!h.installed.load(std::memory_order_relaxed))
    return;
  // The copied pointer keeps the sink alive after the lock is released; calling it unlocked lets a
  // sink log or call setSink without deadlocking.
  std::shared_ptr<const Sink> sink;
  {
    std::lock_guard lock(h.mutex);
    sink = h.sink;
  }
  if (sink)
    (*sink)(level, className, text);
}

}  // namespace velmo
