/*
 * Counts work in flight and, when the count returns to zero, wakes the blocked threads and queues
 * the notify blocks. The state is shared, so a block queued by DispatchQueue::async can still
 * leave the group after the DispatchGroup object is gone. The engine's lock guards all of it.
 */
#include "platform/dispatch/DispatchGroup.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/dispatch/DispatchEngine.h"
#include "platform/dispatch/DispatchQueue.h"

namespace platform {

using dispatch::detail::Engine;

namespace dispatch::detail {
struct GroupState {
  // Under the engine's lock.
  long count = 0;
  std::vector<Waiter*> waiters;
  std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> notifies;
};

void leaveGroup(const std::shared_ptr<GroupState>& g) {
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  // The zero test comes first, so an unmatched leave changes nothing. From a count of 2, the first
  // leave stops here at 1 and the second goes on at 0.
  if (g->count == 0 || --g->count > 0)
    return;
  for (auto* w : g->waiters) {
    if (!w->done)
      engine.wakeLocked(*w);
  }
  g->waiters.clear();
  auto notifies = std::move(g->notifies);
  // Each notify block is queued once; emptying the list keeps a later round of enter and leave
  // from queuing it again.
  g->notifies.clear();
  for (auto& [queue, work] : notifies) {
    Entry e;
    e.work = std::move(work);
    engine.enqueueLocked(*queue, std::move(e));
  }
}
}  // namespace dispatch::detail

DispatchGroup::DispatchGroup() : state_(std::make_shared<dispatch::detail::GroupState>()) {}

DispatchGroup::~DispatchGroup() = default;

void DispatchGroup::enter() {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  ++state_->count;
}

void DispatchGroup::leave() {
  dispatch::detail::leaveGroup(state_);
}

void DispatchGroup::notify(const std::shared_ptr<DispatchQueue>& queue,
                           std::function<void()> work) {
  if (!queue)
    return;
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  if (state_->count == 0) {
    dispatch::detail::Entry e;
    e.work = std::move(work);
    engine.enqueueLocked(*queue, std::move(e));
    return;
  }
  state_->notifies.emplace_back(queue, std::move(work));
}

void DispatchGroup::wait() {
  wait(DispatchTime::distantFuture());
}

DispatchTimeoutResult DispatchGroup::wait(DispatchTime deadline) {
  Engine& engine = Engine::get();
  Engine::Lock lock(engine.mutex);
  if (state_->count == 0)
    return DispatchTimeoutResult::success;
  dispatch::detail::Waiter w;
  w.thread = &dispatch::detail::currentThread();
  state_->waiters.push_back(&w);
  // `w` lives on this stack. A normal wake comes from leaveGroup, which empties the list; after a
  // timeout the pointer must be erased here or it would dangle.
  if (engine.block(lock, w, deadline)) {
    auto& ws = state_->waiters;
    ws.erase(std::remove(ws.begin(), ws.end(), &w), ws.end());
    return DispatchTimeoutResult::timedOut;
  }
  return DispatchTimeoutResult::success;
}

}  // namespace platform
