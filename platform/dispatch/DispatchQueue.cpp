/*
 * Wraps work in an Entry and hands it to the engine, which keeps the order and runs it. The async
 * calls enqueue under the engine's lock, asyncAfter may register a deadline first, and the sync
 * calls go to Engine::sync. The questions about the current queue look only at the calling
 * thread's own frames, so they take no lock.
 */
#include "platform/dispatch/DispatchQueue.h"

#include "platform/dispatch/DispatchEngine.h"
#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchWorkItem.h"

namespace platform {

using dispatch::detail::Engine;
using dispatch::detail::Entry;

std::shared_ptr<DispatchQueue> DispatchQueue::create(std::string label,
                                                     Kind kind,
                                                     std::shared_ptr<DispatchQueue> target) {
  // Shared ownership is required: current() and asyncAfterEntry call shared_from_this().
  return std::make_shared<DispatchQueue>(Token{}, std::move(label), kind, std::move(target));
}

DispatchQueue::DispatchQueue(Token,
                             std::string label,
                             Kind kind,
                             std::shared_ptr<DispatchQueue> target)
    : state_(std::make_unique<dispatch::detail::QueueState>()),
      label_(std::move(label)),
      kind_(kind),
      target_(std::move(target)) {}

// Defined here because the header only declares QueueState, and unique_ptr needs the complete type
// to delete it.
DispatchQueue::~DispatchQueue() = default;

const std::shared_ptr<DispatchQueue>& DispatchQueue::main() {
  return Engine::get().mainQueue();
}

const std::shared_ptr<DispatchQueue>& DispatchQueue::global() {
  return Engine::get().globalQueue();
}

std::string DispatchQueue::currentLabel() {
  auto& frames = dispatch::detail::currentThread().frames;
  return frames.empty() ? std::string() : frames.back()->label_;
}

std::shared_ptr<DispatchQueue> DispatchQueue::current() {
  auto& frames = dispatch::detail::currentThread().frames;
  return frames.empty() ? nullptr : frames.back()->shared_from_this();
}

const std::string& DispatchQueue::label() const {
  return label_;
}

DispatchQueue::Kind DispatchQueue::kind() const {
  return kind_;
}

const std::shared_ptr<DispatchQueue>& DispatchQueue::target() const {
  return target_;
}

bool DispatchQueue::isCurrent() const {
  return dispatch::detail::currentThread().holds(this);
}

void DispatchQueue::async(std::function<void()> work) {
  Entry e;
  e.work = std::move(work);
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  engine.enqueueLocked(*this, std::move(e));
}

void DispatchQueue::async(std::shared_ptr<DispatchWorkItem> item) {
  if (!item)
    return;
  Entry e;
  e.item = std::move(item);
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  engine.enqueueLocked(*this, std::move(e));
}

void DispatchQueue::async(DispatchGroup& group, std::function<void()> work) {
  // Enter before queuing. Otherwise a fast worker could leave first, that leave would be ignored
  // at zero, and the late enter would hold the count at 1.
  group.enter();
  // Captures the shared state and not the group, which may be destroyed before this runs. Empty
  // work still leaves, to balance the enter.
  async([g = group.state_, work = std::move(work)] {
    if (work)
      work();
    dispatch::detail::leaveGroup(g);
  });
}

void DispatchQueue::asyncBarrier(std::function<void()> work) {
  Entry e;
  e.work = std::move(work);
  e.barrier = true;
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  engine.enqueueLocked(*this, std::move(e));
}

namespace {
void asyncAfterEntry(DispatchQueue& q, DispatchTime deadline, Entry e) {
  // Such a deadline never comes, so the work is dropped without being registered.
  if (deadline.isDistantFuture())
    return;
  Engine& engine = Engine::get();
  Engine::WakeAfterUnlock hold(engine);
  // A deadline equal to now is already due: with now at 100, a deadline of 100 is queued at once
  // and 101 is registered with the engine.
  if (deadline.value <= Clock::monotonicNow()) {
    engine.enqueueLocked(q, std::move(e));
    return;
  }
  // The shared pointer keeps the queue alive while the work waits for its deadline.
  engine.addDelayedWorkLocked(deadline.value, q.shared_from_this(), std::move(e));
}
}  // namespace

void DispatchQueue::asyncAfter(DispatchTime deadline, std::function<void()> work) {
  Entry e;
  e.work = std::move(work);
  asyncAfterEntry(*this, deadline, std::move(e));
}

void DispatchQueue::asyncAfter(DispatchTime deadline, std::shared_ptr<DispatchWorkItem> item) {
  if (!item)
    return;
  Entry e;
  e.item = std::move(item);
  asyncAfterEntry(*this, deadline, std::move(e));
}

DispatchSyncResult DispatchQueue::sync(const std::function<void()>& work) {
  return Engine::get().sync(*this, work, false);
}

DispatchSyncResult DispatchQueue::sync(const std::shared_ptr<DispatchWorkItem>& item) {
  // Capturing `item` by reference is sound because sync returns only after the work has run or
  // been refused. A null item still takes its turn on the queue but runs nothing.
  return Engine::get().sync(
      *this,
      [&item] {
        if (item)
          item->runFromQueue();
      },
      false);
}

DispatchSyncResult DispatchQueue::syncBarrier(const std::function<void()>& work) {
  return Engine::get().sync(*this, work, true);
}

}  // namespace platform
