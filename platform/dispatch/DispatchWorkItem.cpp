/*
 * Runs a cancellable block and tells waiters and notify blocks when it is done. The block runs
 * before the engine's lock is taken; done and the two lists are then handled under it, so a wait
 * or notify either sees done or is registered in time to be served. Cancelling sets an atomic flag
 * that is read once, before the block starts.
 */
#include "platform/dispatch/DispatchWorkItem.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "platform/dispatch/DispatchEngine.h"
#include "platform/dispatch/DispatchQueue.h"

namespace platform {

using dispatch::detail::Engine;

namespace dispatch::detail {
struct WorkItemState {
  std::function<void()> block;
  std::atomic<bool> cancelled{false};
  // Under the engine's lock.
  bool done = false;
  // These point at Waiter objects on the stacks of the waiting threads, so a pointer must not stay
  // here after its wait() returns.
  std::vector<Waiter*> waiters;
  std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> notifies;
};
}  // namespace dispatch::detail

std::shared_ptr<DispatchWorkItem> DispatchWorkItem::create(std::function<void()> block) {
  return std::make_shared<DispatchWorkItem>(std::move(block));
}

DispatchWorkItem::DispatchWorkItem(std::function<void()> block)
    : state_(std::make_shared<dispatch::detail::WorkItemState>()) {
  state_->block = std::move(block);
}

DispatchWorkItem::~DispatchWorkItem() = default;

void DispatchWorkItem::perform() {
  runFromQueue();
}

void DispatchWorkItem::cancel() {
  state_->cancelled = true;
}

bool DispatchWorkItem::isCancelled() const {
  return state_->cancelled.load();
}

void DispatchWorkItem::runFromQueue() {
  if (!state_->cancelled.load() && state_->block)
    state_->block();
  Engine& engine = Engine::get();
  // Taken only after the block has returned, so the block can itself use queues and other items.
  Engine::WakeAfterUnlock hold(engine);
  state_->done = true;
  for (auto* w : state_->waiters) {
    if (!w->done)
      engine.wakeLocked(*w);
  }
  state_->waiters.clear();
  auto notifies = std::move(state_->notifies);
  state_->notifies.clear();
  for (auto& [queue, work] : notifies) {
    dispatch::detail::Entry e;
    e.work = std::move(work);
    engine.enqueueLocked(*queue, std::move(e));
  }
}

void DispatchWorkItem::wait() {
  wait(DispatchTime::distantFuture());
}

DispatchTimeoutResult DispatchWorkItem::wait(DispatchTime deadline) {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  if (state_->done)
    return DispatchTimeoutResult::success;
  dispatch::detail::Waiter w;
  w.thread = &dispatch::detail::currentThread();
  state_->waiters.push_back(&w);
  // True means the deadline passed: w is still listed and about to go out of scope, so it is
  // removed while the lock is held. On success runFromQueue() has cleared the list.
  if (engine.block(lock, w, deadline)) {
    auto& ws = state_->waiters;
    ws.erase(std::remove(ws.begin(), ws.end(), &w), ws.end());
    return DispatchTimeoutResult::timedOut;
  }
  return DispatchTimeoutResult::success;
}

void DispatchWorkItem::notify(const std::shared_ptr<DispatchQueue>& queue,
                              std::function<void()> work) {
  if (!queue)
    return;
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  // runFromQueue() has already emptied the notify list by now, so the work is queued directly.
  if (state_->done) {
    dispatch::detail::Entry e;
    e.work = std::move(work);
    engine.enqueueLocked(*queue, std::move(e));
    return;
  }
  state_->notifies.emplace_back(queue, std::move(work));
}

}  // namespace platform
