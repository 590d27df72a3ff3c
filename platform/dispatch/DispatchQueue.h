// DispatchQueue: a labelled queue of work. A serial queue runs one item at a time in the order
// the items were added; a concurrent queue runs items side by side, except that a barrier item
// waits for everything added before it and runs alone. A queue may target another queue: its
// items then run inside that queue (a serial target serialises them with the target's own work).
// DispatchQueue::main() is the serial queue served by the main run loop (RunLoop::main());
// DispatchQueue::global() is the shared concurrent queue.
//
// Work runs on a pool of worker threads that grows when workers block in a dispatch primitive.
// `sync` runs the work on the calling thread once the queue (and every serial queue it targets)
// is free, after everything added before it.
//
// Refused synchronous dispatch: a `sync` onto a queue that the calling thread already holds
// (it runs an item of that queue, of a queue targeting it, or sits inside a `sync` onto it,
// directly or through a chain of `sync`s such as A -sync-> B -sync-> A), or one that would close
// a cycle of threads waiting on each other's queues, would deadlock. It is refused instead: the
// work does not run and `sync` returns DispatchSyncResult::refused. A plain (non-barrier) `sync`
// onto a concurrent queue the thread already runs on cannot deadlock and runs at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/dispatch/DispatchTime.h"

namespace platform {

class DispatchWorkItem;
class DispatchGroup;

namespace dispatch::detail {
struct QueueState;
class Engine;
}  // namespace dispatch::detail

enum class DispatchSyncResult {
  executed,  // the work ran
  refused,   // the work did not run: the dispatch would have deadlocked
};

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
 public:
  enum class Kind { serial, concurrent };

  // The label of the main queue and of the global concurrent queue.
  static constexpr const char* mainLabel = "main-thread";
  static constexpr const char* globalLabel = "global";

  static std::shared_ptr<DispatchQueue> create(std::string label,
                                               Kind kind = Kind::serial,
                                               std::shared_ptr<DispatchQueue> target = nullptr);
  static std::shared_ptr<DispatchQueue> createConcurrent(std::string label) {
    return create(std::move(label), Kind::concurrent);
  }

  // The queue served by the main run loop.
  static const std::shared_ptr<DispatchQueue>& main();
  // The shared concurrent queue (barriers on it behave as plain items, as on the platform).
  static const std::shared_ptr<DispatchQueue>& global();

  // The label of the innermost queue the calling code runs on; "" outside any queue.
  static std::string currentLabel();
  // The innermost queue the calling code runs on; nullptr outside any queue.
  static std::shared_ptr<DispatchQueue> current();

  ~DispatchQueue();
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  const std::string& label() const;
  Kind kind() const;
  bool isConcurrent() const { return kind() == Kind::concurrent; }
  const std::shared_ptr<DispatchQueue>& target() const;
  // True when the calling code runs on this queue: an item of it or of a queue targeting it, or
  // inside a `sync` onto it.
  bool isCurrent() const;

  // Adds work to run later.
  void async(std::function<void()> work);
  void async(std::shared_ptr<DispatchWorkItem> item);
  // Adds work in a group: the group is entered now and left when the work has run.
  void async(DispatchGroup& group, std::function<void()> work);
  // On a concurrent queue, the work waits for all earlier items and runs alone; on a serial queue
  // it is a plain item.
  void asyncBarrier(std::function<void()> work);

  // Adds work when the deadline comes (scheduled on the installed clock).
  void asyncAfter(DispatchTime deadline, std::function<void()> work);
  void asyncAfter(DispatchTime deadline, std::shared_ptr<DispatchWorkItem> item);
  void asyncAfter(Duration delay, std::function<void()> work) {
    asyncAfter(DispatchTime::now() + delay, std::move(work));
  }
  void asyncAfter(double seconds, std::function<void()> work) {
    asyncAfter(DispatchTime::now() + seconds, std::move(work));
  }
  void asyncAfter(Duration delay, std::shared_ptr<DispatchWorkItem> item) {
    asyncAfter(DispatchTime::now() + delay, std::move(item));
  }
  void asyncAfter(double seconds, std::shared_ptr<DispatchWorkItem> item) {
    asyncAfter(DispatchTime::now() + seconds, std::move(item));
  }

  // Runs the work on the calling thread when the queue is free and every earlier item has run;
  // returns when it has run. Refused (never deadlocked) as the header comment says.
  DispatchSyncResult sync(const std::function<void()>& work);
  DispatchSyncResult sync(const std::shared_ptr<DispatchWorkItem>& item);
  DispatchSyncResult syncBarrier(const std::function<void()>& work);

  // `sync` that hands back the work's result; std::nullopt when the dispatch was refused.
  template <typename F, typename R = std::invoke_result_t<F&>>
  requires(!std::is_void_v<R>) std::optional<R> syncValue(F&& work) {
    std::optional<R> result;
    sync([&] { result.emplace(work()); });
    return result;
  }

 private:
  struct Token {};

 public:
  DispatchQueue(Token, std::string label, Kind kind, std::shared_ptr<DispatchQueue> target);

 private:
  friend class dispatch::detail::Engine;
  std::unique_ptr<dispatch::detail::QueueState> state_;
  std::string label_;
  Kind kind_;
  std::shared_ptr<DispatchQueue> target_;
};

}  // namespace platform
