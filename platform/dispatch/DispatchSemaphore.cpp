/*
 * Keeps a count and a list of blocked threads under the engine's lock. signal() hands its unit
 * straight to the first waiter not yet done and raises the count only when there is none, so a
 * newcomer cannot take a unit meant for a waiter.
 */
#include "platform/dispatch/DispatchSemaphore.h"

#include <algorithm>

#include "platform/dispatch/DispatchEngine.h"

namespace platform {

using dispatch::detail::Engine;

DispatchSemaphore::DispatchSemaphore(long value) : value_(value) {}

DispatchSemaphore::~DispatchSemaphore() = default;

bool DispatchSemaphore::signal() {
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  while (!waiters_.empty()) {
    auto* w = waiters_.front();
    waiters_.erase(waiters_.begin());
    if (!w->done) {
      engine.wakeLocked(*w);
      return true;
    }
  }
  ++value_;
  return false;
}

void DispatchSemaphore::wait() {
  wait(DispatchTime::distantFuture());
}

DispatchTimeoutResult DispatchSemaphore::wait(DispatchTime deadline) {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  if (value_ > 0) {
    --value_;
    return DispatchTimeoutResult::success;
  }
  dispatch::detail::Waiter w;
  w.thread = &dispatch::detail::currentThread();
  waiters_.push_back(&w);
  // After a timeout, `w` must leave the list before this stack frame ends. After a signal it is
  // already off.
  if (engine.block(lock, w, deadline)) {
    auto& ws = waiters_;
    ws.erase(std::remove(ws.begin(), ws.end(), &w), ws.end());
    return DispatchTimeoutResult::timedOut;
  }
  return DispatchTimeoutResult::success;
}

}  // namespace platform
