// DispatchGroup: counts work in flight. enter() adds one, leave() takes one away; when the count
// comes back to zero, every waiter wakes and every notify block is added to its queue. A leave()
// without a matching enter() is ignored (it never drives the count below zero).
#pragma once

#include <functional>
#include <memory>

#include "platform/dispatch/DispatchTime.h"

namespace platform {

class DispatchQueue;

namespace dispatch::detail {
struct GroupState;
}

class DispatchGroup {
 public:
  DispatchGroup();
  ~DispatchGroup();
  DispatchGroup(const DispatchGroup&) = delete;
  DispatchGroup& operator=(const DispatchGroup&) = delete;

  void enter();
  void leave();
  // Adds `work` to `queue` when the group is empty: at once if it is empty now.
  void notify(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> work);
  // Blocks until the group is empty (or the deadline passes).
  void wait();
  DispatchTimeoutResult wait(DispatchTime deadline);
  DispatchTimeoutResult wait(Duration timeout) { return wait(DispatchTime::now() + timeout); }

 private:
  friend class DispatchQueue;
  std::shared_ptr<dispatch::detail::GroupState> state_;
};

}  // namespace platform
