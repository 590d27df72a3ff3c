/*
 * Starts operations on a dispatch queue within a concurrency limit. Adding, resuming, changing the
 * limit and finishing all lead to schedule(), which picks ready operations under the mutex and
 * dispatches them after releasing it. A started operation comes back through operationFinished(),
 * which frees its slot and schedules again. The operation list and the pending group change
 * together, with one enter for each listed operation.
 */
#include "platform/dispatch/OperationQueue.h"

#include <algorithm>
#include <limits>

#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"

namespace platform {

std::shared_ptr<OperationQueue> OperationQueue::create(std::string name) {
  return std::make_shared<OperationQueue>(Token{}, std::move(name));
}

const std::shared_ptr<OperationQueue>& OperationQueue::main() {
  // Never deleted, so the queue stays usable while other statics are destroyed at exit.
  static auto* queue = [] {
    auto* q = new std::shared_ptr<OperationQueue>(create("main"));
    (*q)->underlying_ = DispatchQueue::main();
    (*q)->underlyingIsOwn_ = false;
    (*q)->maxConcurrent_ = 1;
    testing::registerReset("platform.OperationQueue.main", [q] {
      // The reset drops operations without finishing them, so the group that still counts them is
      // replaced by a fresh one.
      std::lock_guard lock((*q)->mutex_);
      (*q)->operations_.clear();
      (*q)->running_.clear();
      (*q)->suspended_ = false;
      (*q)->pending_ = std::make_shared<DispatchGroup>();
    });
    return q;
  }();
  return *queue;
}

OperationQueue::OperationQueue(Token, std::string name)
    : name_(std::move(name)),
      underlying_(DispatchQueue::create(name_.empty() ? "OperationQueue" : name_,
                                        DispatchQueue::Kind::concurrent)),
      pending_(std::make_shared<DispatchGroup>()) {}

OperationQueue::~OperationQueue() = default;

void OperationQueue::addOperation(const std::shared_ptr<Operation>& op) {
  if (!op)
    return;
  // The first two tests give an early answer; attachToQueue() is the step that claims the
  // operation under its own mutex.
  if (op->isExecuting() || op->isFinished() || !op->attachToQueue(shared_from_this()))
    throw Exception("InvalidArgumentException",
                    "The operation is already in a queue, executing or finished.");
  {
    std::lock_guard lock(mutex_);
    pending_->enter();
    operations_.push_back(op);
  }
  schedule();
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> block) {
  auto op = BlockOperation::create(std::move(block));
  addOperation(op);
  return op;
}

void OperationQueue::addOperations(const std::vector<std::shared_ptr<Operation>>& ops,
                                   bool waitUntilFinished) {
  for (auto& op : ops)
    addOperation(op);
  // Waits only after the whole list is added: waiting inside the first loop could hang on an
  // operation that depends on a later one.
  if (waitUntilFinished) {
    for (auto& op : ops) {
      if (op)
        op->waitUntilFinished();
    }
  }
}

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(mutex_);
  return maxConcurrent_;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
  {
    std::lock_guard lock(mutex_);
    // Any negative count means no limit: -5 is stored as -1. Zero is kept and lets nothing new
    // start.
    maxConcurrent_ = count < 0 ? defaultMaxConcurrentOperationCount : count;
  }
  schedule();
}

void OperationQueue::setSuspended(bool suspended) {
  {
    std::lock_guard lock(mutex_);
    suspended_ = suspended;
  }
  if (!suspended)
    schedule();
}

bool OperationQueue::isSuspended() const {
  std::lock_guard lock(mutex_);
  return suspended_;
}

void OperationQueue::cancelAllOperations() {
  // Loops over a copy, because cancel() calls schedule(), which takes this queue's mutex and may
  // let operations leave the list.
  for (auto& op : operations())
    op->cancel();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
  std::lock_guard lock(mutex_);
  return operations_;
}

size_t OperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return operations_.size();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::shared_ptr<DispatchGroup> pending;
  {
    std::lock_guard lock(mutex_);
    pending = pending_;
  }
  // Waits without the mutex, which operationFinished() needs before it can leave the group.
  pending->wait();
}

std::shared_ptr<DispatchQueue> OperationQueue::underlyingQueue() const {
  std::lock_guard lock(mutex_);
  return underlyingIsOwn_ ? nullptr : underlying_;
}

void OperationQueue::setUnderlyingQueue(std::shared_ptr<DispatchQueue> queue) {
  // Affects operations picked from now on; those already dispatched stay on the former queue. Null
  // goes back to a private concurrent queue.
  std::lock_guard lock(mutex_);
  if (queue) {
    underlying_ = std::move(queue);
    underlyingIsOwn_ = false;
  } else {
    underlying_ = DispatchQueue::create(name_.empty() ? "OperationQueue" : name_,
                                        DispatchQueue::Kind::concurrent);
    underlyingIsOwn_ = true;
  }
}

void OperationQueue::schedule() {
  std::vector<std::shared_ptr<Operation>> toStart;
  std::shared_ptr<DispatchQueue> queue;
  {
    std::lock_guard lock(mutex_);
    if (suspended_)
      return;
    size_t limit = maxConcurrent_ < 0 ? std::numeric_limits<size_t>::max()
                                      : static_cast<size_t>(maxConcurrent_);
    // With a limit of 2, nothing running and three ready operations added as normal, high, high,
    // the first pass picks the second, the next pass the third, and the normal one waits for a
    // free slot.
    while (running_.size() < limit) {
      std::shared_ptr<Operation> best;
      for (auto& op : operations_) {
        if (std::find(running_.begin(), running_.end(), op.get()) != running_.end())
          continue;
        if (op->isFinished() || !op->isReady())
          continue;
        // Highest priority first; among equals, the earliest added.
        if (!best ||
            static_cast<int>(op->queuePriority()) > static_cast<int>(best->queuePriority()))
          best = op;
      }
      if (!best)
        break;
      // Recorded before the operation really starts, so another schedule() neither picks it again
      // nor exceeds the limit.
      running_.push_back(best.get());
      toStart.push_back(std::move(best));
    }
    queue = underlying_;
  }
  // Dispatched without the mutex, since a finishing operation locks it again. The captured pointer
  // keeps the operation alive after it has left the list.
  for (auto& op : toStart)
    queue->async([op] { op->start(); });
}

void OperationQueue::operationFinished(Operation* op) {
  std::shared_ptr<DispatchGroup> pending;
  std::shared_ptr<Operation> removed;  // released outside the lock
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(operations_.begin(), operations_.end(),
                           [op](const std::shared_ptr<Operation>& o) { return o.get() == op; });
    // The group is left only for an operation still listed, so one dropped by the reset cannot
    // unbalance the new group.
    if (it != operations_.end()) {
      removed = std::move(*it);
      operations_.erase(it);
      pending = pending_;
    }
    running_.erase(std::remove(running_.begin(), running_.end(), op), running_.end());
  }
  if (pending)
    pending->leave();
  schedule();
}

}  // namespace platform
