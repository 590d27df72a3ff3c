/*
 * Carries an operation from start to finish and tells its queue, its dependents and its waiters
 * when it is over. start() claims the single run, skips main() when cancelled, and ends in
 * finishOperation(), which the asynchronous kind reaches later through finish(). The operation's
 * mutex is released before its queue is called, because the queue calls isReady(), which takes
 * that mutex, while holding its own lock.
 */
#include "platform/dispatch/Operation.h"

#include <algorithm>

#include "platform/dispatch/AsyncOperation.h"
#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/OperationQueue.h"

namespace platform {

Operation::Operation() : done_(std::make_shared<DispatchGroup>()) {
  // Entered here and left at the end of finishOperation(), so waitUntilFinished() also blocks on
  // an operation that has not started.
  done_->enter();
}

Operation::~Operation() = default;

void Operation::start() {
  if (!claimStart())
    return;
  if (isCancelled()) {
    finishOperation();
    return;
  }
  markExecuting();
  main();
  finishOperation();
}

void Operation::cancel() {
  if (cancelled_.exchange(true))
    return;
  std::shared_ptr<OperationQueue> queue;
  {
    std::lock_guard lock(mutex_);
    queue = queue_.lock();
  }
  // A cancelled operation is ready at once: its queue may start it now.
  if (queue)
    queue->schedule();
}

bool Operation::isReady() const {
  if (isCancelled())
    return true;
  std::lock_guard lock(mutex_);
  // isFinished() reads an atomic, so no second operation's mutex is taken here. With no
  // dependencies all_of gives true.
  return std::all_of(dependencies_.begin(), dependencies_.end(),
                     [](const std::shared_ptr<Operation>& d) { return d->isFinished(); });
}

void Operation::addDependency(const std::shared_ptr<Operation>& op) {
  if (!op || op.get() == this)
    return;
  std::shared_ptr<OperationQueue> queue;
  {
    std::lock_guard lock(mutex_);
    if (std::find(dependencies_.begin(), dependencies_.end(), op) != dependencies_.end())
      return;
    dependencies_.push_back(op);
    queue = queue_.lock();
  }
  {
    // Locked only after this operation's own mutex is released, so two threads linking operations
    // in opposite directions cannot deadlock.
    std::lock_guard lock(op->mutex_);
    op->dependents_.push_back(weak_from_this());
  }
  // The dependency may have finished while it was being added.
  if (op->isFinished() && queue)
    queue->schedule();
}

void Operation::removeDependency(const std::shared_ptr<Operation>& op) {
  std::shared_ptr<OperationQueue> queue;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find(dependencies_.begin(), dependencies_.end(), op);
    if (it == dependencies_.end())
      return;
    dependencies_.erase(it);
    queue = queue_.lock();
  }
  if (queue)
    queue->schedule();
}

std::vector<std::shared_ptr<Operation>> Operation::dependencies() const {
  std::lock_guard lock(mutex_);
  return dependencies_;
}

void Operation::setCompletionBlock(std::function<void()> block) {
  std::lock_guard lock(mutex_);
  completionBlock_ = std::move(block);
}

std::function<void()> Operation::completionBlock() const {
  std::lock_guard lock(mutex_);
  return completionBlock_;
}

std::string Operation::name() const {
  std::lock_guard lock(mutex_);
  return name_;
}

void Operation::setName(std::string name) {
  std::lock_guard lock(mutex_);
  name_ = std::move(name);
}

void Operation::waitUntilFinished() {
  done_->wait();
}

void Operation::markExecuting() {
  // Under the lock, so that a finish racing with the start cannot be followed by "executing".
  std::lock_guard lock(mutex_);
  if (!finished_.load())
    executing_ = true;
}

void Operation::finishOperation() {
  auto self = weak_from_this().lock();  // the queue may hold the last reference
  std::shared_ptr<OperationQueue> queue;
  std::vector<std::weak_ptr<Operation>> dependents;
  std::function<void()> completion;
  {
    std::lock_guard lock(mutex_);
    if (finished_.exchange(true))
      return;
    executing_ = false;
    queue = queue_.lock();
    // A dependent added after this copy is not lost: finished_ is already set, and addDependency()
    // checks it after linking and calls schedule() itself.
    dependents = dependents_;
    // Released once called, so that a block holding the operation does not keep it alive.
    completion = std::move(completionBlock_);
    completionBlock_ = nullptr;
  }
  if (queue)
    queue->operationFinished(this);
  for (auto& d : dependents) {
    if (auto op = d.lock())
      op->dependencyFinished();
  }
  if (completion)
    completion();
  // Last of all, so a thread in waitUntilFinished() returns only after the queue has let go of the
  // operation and the completion block has run.
  done_->leave();
}

void Operation::dependencyFinished() {
  std::shared_ptr<OperationQueue> queue;
  {
    std::lock_guard lock(mutex_);
    queue = queue_.lock();
  }
  if (queue)
    queue->schedule();
}

bool Operation::attachToQueue(const std::shared_ptr<OperationQueue>& queue) {
  std::lock_guard lock(mutex_);
  // Nothing resets inQueue_, so an operation joins one queue in its lifetime. Test and set share
  // the mutex, so two queues cannot both get it.
  if (inQueue_ || started_.load() || finished_.load())
    return false;
  inQueue_ = true;
  queue_ = queue;
  return true;
}

std::shared_ptr<BlockOperation> BlockOperation::create(std::function<void()> block) {
  return std::make_shared<BlockOperation>(std::move(block));
}

// Leaves the operation executing when main() returns. Until finish() is called it keeps its place
// in the queue's running list, and its waiters stay blocked.
void AsyncOperation::start() {
  if (!claimStart())
    return;
  if (isCancelled()) {
    finishOperation();
    return;
  }
  markExecuting();
  main();
}

std::shared_ptr<AsyncBlockOperation> AsyncBlockOperation::create(Block block) {
  return std::make_shared<AsyncBlockOperation>(std::move(block));
}

void AsyncBlockOperation::main() {
  // The block may store the finish callback for long; a weak reference keeps it from holding the
  // operation alive, and a call after the operation is gone does nothing.
  std::weak_ptr<Operation> weak = weak_from_this();
  std::function<void()> finish = [weak] {
    if (auto op = std::static_pointer_cast<AsyncBlockOperation>(weak.lock()))
      op->finish();
  };
  if (block_)
    block_(finish);
  else
    finish();
}

}  // namespace platform
