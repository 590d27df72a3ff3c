// Operation: a unit of work for an OperationQueue, with dependencies, a priority, cancellation
// and a completion block. A subclass overrides main() with its work; the operation is finished
// when main() returns. (AsyncOperation is finished by an explicit finish() instead.)
// An operation is ready when every dependency has finished, or as soon as it is cancelled: a
// cancelled operation that has not started still starts, skips its work and finishes, so its
// completion block and its waiters are never left hanging. It finishes exactly once.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class OperationQueue;
class DispatchGroup;

// The platform's priority values.
enum class QueuePriority : int { veryLow = -8, low = -4, normal = 0, high = 4, veryHigh = 8 };

class Operation : public std::enable_shared_from_this<Operation> {
 public:
  Operation();
  virtual ~Operation();
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  // Runs the operation on the calling thread: a cancelled one finishes without running main();
  // otherwise it is executing while main() runs. Queues call it; call it directly only for an
  // operation that is in no queue. Starting it a second time does nothing.
  virtual void start();
  // The work. Check isCancelled() in long work.
  virtual void main() {}
  virtual bool isAsynchronous() const { return false; }
  // Marks the operation cancelled; it does not stop work that runs already.
  virtual void cancel();

  bool isCancelled() const { return cancelled_.load(); }
  bool isExecuting() const { return executing_.load(); }
  bool isFinished() const { return finished_.load(); }
  bool isReady() const;

  // Dependencies may sit in other queues. Adding one after the operation started has no effect
  // on it.
  void addDependency(const std::shared_ptr<Operation>& op);
  void removeDependency(const std::shared_ptr<Operation>& op);
  std::vector<std::shared_ptr<Operation>> dependencies() const;

  QueuePriority queuePriority() const { return priority_.load(); }
  void setQueuePriority(QueuePriority p) { priority_.store(p); }

  // Called once, on the thread that finished the operation, after it left its queue.
  void setCompletionBlock(std::function<void()> block);
  std::function<void()> completionBlock() const;

  std::string name() const;
  void setName(std::string name);

  // Blocks until the operation has finished.
  void waitUntilFinished();

 protected:
  // Finishes the operation (once; later calls do nothing). Synchronous operations are finished by
  // start(); AsyncOperation exposes it.
  void finishOperation();
  // For start(): claims the one start of the operation (false when it started or finished
  // already), and marks it executing.
  bool claimStart() { return !finished_.load() && !started_.exchange(true); }
  void markExecuting();

 private:
  friend class OperationQueue;
  void dependencyFinished();
  // Ties the operation to a queue; false when it is already in one or has started.
  bool attachToQueue(const std::shared_ptr<OperationQueue>& queue);

  mutable std::mutex mutex_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> executing_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> started_{false};
  std::atomic<QueuePriority> priority_{QueuePriority::normal};
  std::vector<std::shared_ptr<Operation>> dependencies_;
  std::vector<std::weak_ptr<Operation>> dependents_;
  std::weak_ptr<OperationQueue> queue_;
  bool inQueue_ = false;
  std::function<void()> completionBlock_;
  std::string name_;
  std::shared_ptr<DispatchGroup> done_;
};

// An operation made of a block.
class BlockOperation : public Operation {
 public:
  static std::shared_ptr<BlockOperation> create(std::function<void()> block);
  explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
  void main() override {
    if (block_)
      block_();
  }

 private:
  std::function<void()> block_;
};

}  // namespace platform
