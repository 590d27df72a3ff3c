// OperationQueue: runs operations, at most maxConcurrentOperationCount at a time (1 gives a
// one-at-a-time queue; the default lets the system decide), starting among the ready ones the
// highest priority first and, within a priority, the earliest added. Operations run on the
// queue's underlying dispatch queue (a private concurrent queue unless set; the main queue for
// OperationQueue::main()). suspend() stops new operations from starting; those that run go on.
// cancelAllOperations() cancels every operation in the queue. An operation leaves the queue when
// it finishes; operations() lists the waiting and running ones in the order they were added.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dispatch/Operation.h"

namespace platform {

class DispatchQueue;

class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
 public:
  static constexpr int defaultMaxConcurrentOperationCount = -1;

  static std::shared_ptr<OperationQueue> create(std::string name = "");
  // Runs its operations one at a time on the main queue.
  static const std::shared_ptr<OperationQueue>& main();

  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  // Throws platform::Exception "InvalidArgumentException" for an operation that is in a queue
  // already, executing or finished.
  void addOperation(const std::shared_ptr<Operation>& op);
  std::shared_ptr<Operation> addOperation(std::function<void()> block);
  void addOperations(const std::vector<std::shared_ptr<Operation>>& ops, bool waitUntilFinished);

  int maxConcurrentOperationCount() const;
  void setMaxConcurrentOperationCount(int count);

  void suspend() { setSuspended(true); }
  void resume() { setSuspended(false); }
  void setSuspended(bool suspended);
  bool isSuspended() const;

  void cancelAllOperations();
  std::vector<std::shared_ptr<Operation>> operations() const;
  size_t operationCount() const;
  // Blocks until the queue is empty.
  void waitUntilAllOperationsAreFinished();

  const std::string& name() const { return name_; }
  // The dispatch queue operations run on; set it before adding operations.
  std::shared_ptr<DispatchQueue> underlyingQueue() const;
  void setUnderlyingQueue(std::shared_ptr<DispatchQueue> queue);

 private:
  struct Token {};

 public:
  OperationQueue(Token, std::string name);

 private:
  friend class Operation;
  void schedule();
  void operationFinished(Operation* op);

  mutable std::mutex mutex_;
  std::string name_;
  std::vector<std::shared_ptr<Operation>> operations_;  // waiting and running, add order
  std::vector<Operation*> running_;
  int maxConcurrent_ = defaultMaxConcurrentOperationCount;
  bool suspended_ = false;
  std::shared_ptr<DispatchQueue> underlying_;
  bool underlyingIsOwn_ = true;
  std::shared_ptr<DispatchGroup> pending_;
};

}  // namespace platform
