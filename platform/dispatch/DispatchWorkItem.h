// DispatchWorkItem: work that can be handed to a queue and cancelled. An item cancelled before it
// starts never runs; cancelling one that runs lets it finish (it can read isCancelled()).
// Waiting for an item and notify blocks see it as done once it ran, or once a queue dropped it
// because it was cancelled.
#pragma once

#include <functional>
#include <memory>

#include "platform/dispatch/DispatchTime.h"

namespace platform {

class DispatchQueue;

namespace dispatch::detail {
struct WorkItemState;
}

class DispatchWorkItem : public std::enable_shared_from_this<DispatchWorkItem> {
 public:
  static std::shared_ptr<DispatchWorkItem> create(std::function<void()> block);
  explicit DispatchWorkItem(std::function<void()> block);
  ~DispatchWorkItem();
  DispatchWorkItem(const DispatchWorkItem&) = delete;
  DispatchWorkItem& operator=(const DispatchWorkItem&) = delete;

  // Runs the block on the calling thread unless the item was cancelled.
  void perform();
  void cancel();
  bool isCancelled() const;

  // Blocks until the item has run (or was dropped as cancelled).
  void wait();
  DispatchTimeoutResult wait(DispatchTime deadline);
  DispatchTimeoutResult wait(Duration timeout) { return wait(DispatchTime::now() + timeout); }
  // Adds `work` to `queue` once the item has run (or was dropped as cancelled).
  void notify(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> work);

  // Used by queues: runs the block unless cancelled, then marks the item done.
  void runFromQueue();

 private:
  std::shared_ptr<dispatch::detail::WorkItemState> state_;
};

}  // namespace platform
