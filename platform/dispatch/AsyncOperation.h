// AsyncOperation: an operation whose work goes on after main() returns (a request, a transfer).
// main() starts the work; the operation stays executing, holding its place in the queue's
// concurrency, until finish() is called. finish() may come from any thread, more than once and in
// a race with cancel(): the operation finishes exactly once. A cancelled operation that has not
// started finishes without calling main().
#pragma once

#include "platform/dispatch/Operation.h"

namespace platform {

class AsyncOperation : public Operation {
 public:
  bool isAsynchronous() const override { return true; }
  void start() override;
  // Ends the operation; only the first call counts.
  void finish() { finishOperation(); }
};

// An asynchronous operation made of a block that receives the finish call.
class AsyncBlockOperation : public AsyncOperation {
 public:
  using Block = std::function<void(const std::function<void()>& finish)>;
  static std::shared_ptr<AsyncBlockOperation> create(Block block);
  explicit AsyncBlockOperation(Block block) : block_(std::move(block)) {}
  void main() override;

 private:
  Block block_;
};

}  // namespace platform
