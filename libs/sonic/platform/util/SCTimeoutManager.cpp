/*
 * Keeps at most one delayed task armed: start replaces the pending task, and the task asks the
 * stop flag again when it runs.
 */
#include "platform/util/SCTimeoutManager.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"

namespace sonolink {

SCTimeoutManager::SCTimeoutManager(std::function<void()> execTimeoutBlock)
    : handler_(::platform::DispatchQueue::global()),
      execTimeoutBlock_(std::move(execTimeoutBlock)) {}

std::shared_ptr<SCTimeoutManager> SCTimeoutManager::initWith(
    std::function<void()> execTimeoutBlock) {
  // make_shared cannot reach the private constructor. Shared ownership is required, since start
  // takes a weak reference to its own object.
  return std::shared_ptr<SCTimeoutManager>(new SCTimeoutManager(std::move(execTimeoutBlock)));
}

void SCTimeoutManager::start(int64_t msec) {
  std::weak_ptr<SCTimeoutManager> weak = weak_from_this();
  auto item = ::platform::DispatchWorkItem::create([weak] {
    auto self = weak.lock();
    if (!self || self->isStopped())
      return;
    if (self->execTimeoutBlock_)
      self->execTimeoutBlock_();
  });
  {
    std::lock_guard guard(mutex_);
    if (timeoutBlock_)
      timeoutBlock_->cancel();
    timeoutBlock_ = item;
  }
  handler_->asyncAfter(::platform::secondsToDuration(static_cast<double>(msec) / 1000.0), item);
}

void SCTimeoutManager::stop() {
  // Set before the cancel, so a task that has already left the queue can still see it; start never
  // clears it.
  isStopped_.store(true);
  std::lock_guard guard(mutex_);
  if (timeoutBlock_)
    timeoutBlock_->cancel();
}

}  // namespace sonolink
