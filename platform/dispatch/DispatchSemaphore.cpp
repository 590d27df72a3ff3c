#include "platform/dispatch/DispatchSemaphore.h"

#include <algorithm>
#include <deque>

#include "platform/dispatch/DispatchEngine.h"

namespace platform {

using dispatch::detail::Engine;

namespace dispatch::detail {
struct SemaphoreState {
  long value = 0;
  std::deque<Waiter*> waiters;  // under the engine's lock
};
}  // namespace dispatch::detail

DispatchSemaphore::DispatchSemaphore(long value)
    : state_(std::make_shared<dispatch::detail::SemaphoreState>()) {
  state_->value = value;
}

DispatchSemaphore::~DispatchSemaphore() = default;

bool DispatchSemaphore::signal() {
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  while (!state_->waiters.empty()) {
    auto* w = state_->waiters.front();
    state_->waiters.pop_front();
    if (!w->done) {
      engine.wakeLocked(*w);
      return true;
    }
  }
  ++state_->value;
  return false;
}

void DispatchSemaphore::wait() {
  wait(DispatchTime::distantFuture());
}

DispatchTimeoutResult DispatchSemaphore::wait(DispatchTime deadline) {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  if (state_->value > 0) {
    --state_->value;
    return DispatchTimeoutResult::success;
  }
  dispatch::detail::Waiter w;
  w.thread = &dispatch::detail::currentThread();
  state_->waiters.push_back(&w);
  if (engine.block(lock, w, deadline)) {
    auto& ws = state_->waiters;
    ws.erase(std::remove(ws.begin(), ws.end(), &w), ws.end());
    return DispatchTimeoutResult::timedOut;
  }
  return DispatchTimeoutResult::success;
}

}  // namespace platform
