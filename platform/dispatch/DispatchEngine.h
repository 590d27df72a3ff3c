// The engine under the dispatch module (internal; include only from platform/dispatch). One lock
// guards all of it: queue states, the worker pool, waiters of the blocking primitives, the
// deadlines and the bookkeeping the virtual clock needs to know when the system is idle.
//
// Busy count. `busy` counts tokens of work that is runnable or running: a task waiting in the
// pool's ready list, a pool worker running a task, a pending main-queue drain while a thread
// serves the main run loop, and ExternalWork. A serial queue holds at most one token however many
// items it has: its items run from one drain task. A worker that blocks in a dispatch primitive
// gives its token back; whoever wakes it (a signal, a deadline) hands it a new one before waking
// it, so the count never touches zero while work is only changing hands.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchTime.h"

namespace platform {
class DispatchWorkItem;
class VirtualClock;
}  // namespace platform

namespace platform::dispatch::detail {

struct Waiter;

// The queues a thread holds, outermost first: inline while few (nearly always), on the heap only
// while deeper, so that the thread's state needs no constructor or destructor of its own (it lives
// in initial-exec thread-local storage, read on every hop of work).
class FrameStack {
 public:
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  DispatchQueue* back() const { return data()[size_ - 1]; }
  const DispatchQueue* const* begin() const { return data(); }
  const DispatchQueue* const* end() const { return data() + size_; }
  void push_back(DispatchQueue* q) {
    if (size_ == kInline && !spill_)
      spill_ = new std::vector<DispatchQueue*>(inline_, inline_ + kInline);
    if (spill_)
      spill_->push_back(q);
    else
      inline_[size_] = q;
    ++size_;
  }
  void pop_back() { resize(size_ - 1); }
  // Shrinks to `n` queues; gives the heap back once they fit inline again.
  void resize(size_t n) {
    size_ = n;
    if (!spill_)
      return;
    spill_->resize(n);
    if (n <= kInline) {
      std::copy(spill_->begin(), spill_->end(), inline_);
      delete spill_;
      spill_ = nullptr;
    }
  }

 private:
  static constexpr size_t kInline = 8;
  DispatchQueue* const* data() const { return spill_ ? spill_->data() : inline_; }
  DispatchQueue* inline_[kInline]{};
  std::vector<DispatchQueue*>* spill_ = nullptr;
  size_t size_ = 0;
};

// What a thread is doing, as far as the engine cares. Read by other threads only under the lock.
struct ThreadState {
  FrameStack frames;                    // queues the thread holds, outermost first
  bool poolWorker = false;              // a thread of the worker pool
  bool helping = false;                 // the virtual clock's driver, running a pool task
  bool counted = false;                 // holds a busy token right now
  DispatchQueue* waitingFor = nullptr;  // the queue a sync of this thread waits for
  int mainQueueHeld = 0;                // while > 0, a wait of this thread drains no main queue
  bool holds(const DispatchQueue* q) const;
};
ThreadState& currentThread();

struct Waiter {
  ThreadState* thread = nullptr;
  std::condition_variable cv;
  std::condition_variable* wakeCv = &cv;
  bool done = false;
  bool timedOut = false;
  bool counted = false;
};

// A first-in first-out ring that keeps its storage: items pass through it without an allocation
// each. It gives its storage back when it empties after having grown large.
template <typename T>
class Ring {
 public:
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  T& front() { return slots_[head_]; }
  T& operator[](size_t i) { return slots_[(head_ + i) & (slots_.size() - 1)]; }
  void push_back(T&& value) {
    if (size_ == slots_.size())
      grow();
    slots_[(head_ + size_) & (slots_.size() - 1)] = std::move(value);
    ++size_;
  }
  // Moves the first element out and removes it. The slot keeps what a move leaves behind (for
  // the entries and tasks here: nothing that owns anything).
  T take() {
    T value = std::move(slots_[head_]);
    head_ = (head_ + 1) & (slots_.size() - 1);
    if (--size_ == 0 && slots_.size() > kKeptCapacity)
      release();
    return value;
  }
  void pop_front() { (void)take(); }
  // Moves every element out, in order, leaving the ring empty.
  std::vector<T> takeAll() {
    std::vector<T> all;
    all.reserve(size_);
    while (size_ > 0)
      all.push_back(take());
    return all;
  }

 private:
  static constexpr size_t kKeptCapacity = 256;
  void grow() {
    std::vector<T> bigger(slots_.empty() ? 8 : slots_.size() * 2);
    for (size_t i = 0; i < size_; ++i)
      bigger[i] = std::move((*this)[i]);
    slots_ = std::move(bigger);
    head_ = 0;
  }
  void release() {
    std::vector<T>().swap(slots_);
    head_ = 0;
  }
  std::vector<T> slots_;  // a power of two in size
  size_t head_ = 0;
  size_t size_ = 0;
};

// One item of a queue.
struct Entry {
  std::function<void()> work;
  std::shared_ptr<DispatchWorkItem> item;
  std::shared_ptr<DispatchQueue> nestedDrain;  // a serial queue targeting this one: drain it here
  Waiter* syncWaiter = nullptr;                // a sync waiting for its turn
  bool barrier = false;
};

struct QueueState {
  Ring<Entry> items;
  bool isMain = false;
  bool isGlobal = false;
  // Serial queues.
  bool scheduled = false;  // a drain is submitted or running
  bool syncOwned = false;  // a sync holds the queue
  ThreadState* owner = nullptr;
  // Concurrent queues.
  int running = 0;
  bool barrierActive = false;
};

enum class DeadlineKind { waiter, delayedWork, timer };

class Engine {
 public:
  static Engine& get();

  std::mutex mutex;
  using Lock = std::unique_lock<std::mutex>;

  // --- busy count
  int busy = 0;
  std::condition_variable driverCv;
  void addBusyLocked() { ++busy; }
  void releaseBusyLocked();

  // --- queues (all *Locked functions expect the lock held)
  void enqueueLocked(DispatchQueue& q, Entry&& e);
  // Runs one entry on the calling thread (lock not held).
  void runEntry(Entry& e) noexcept;
  void drain(DispatchQueue& q);
  DispatchSyncResult sync(DispatchQueue& q, const std::function<void()>& work, bool barrier);
  const std::shared_ptr<DispatchQueue>& mainQueue();
  const std::shared_ptr<DispatchQueue>& globalQueue();

  // --- blocking: waits until `w.done` or the deadline; returns true when the deadline ended it.
  // While blocked the thread counts as idle. Called and returns with the lock held.
  bool block(Lock& lock, Waiter& w, DispatchTime deadline);
  // Marks `w` done and wakes it, handing it a busy token when it gave one up.
  void wakeLocked(Waiter& w);

  // --- deadlines on the installed clock
  // `onDrop` runs (under the lock) when a reset or a change of clock drops the deadline.
  uint64_t addDeadlineLocked(MonotonicTime when,
                             DeadlineKind kind,
                             std::function<void()> action,
                             std::function<void()> onDrop = nullptr);
  // Delayed work: at `when` the entry goes to the queue (no action to wrap it in).
  void addDelayedWorkLocked(MonotonicTime when, std::shared_ptr<DispatchQueue> queue, Entry entry);
  // Hands back the removed action so that the caller can destroy it outside the lock.
  std::function<void()> removeDeadlineLocked(uint64_t id);
  // Fires every deadline at or before `now`, in deadline then insertion order; unlocks briefly
  // to destroy the spent actions.
  void fireDueLocked(Lock& lock, MonotonicTime now);
  // Drops delayed work and timers (not the deadlines of blocked waiters); hands back what must be
  // destroyed outside the lock.
  std::vector<std::function<void()>> dropDelayedWorkLocked();
  // Installs a clock source: moves pending deadlines onto its time line.
  void install(std::shared_ptr<ClockSource> source, std::shared_ptr<ClockSource>& slot);
  // Before a virtual clock goes: drops delayed work, waits until no work runs.
  void quiesce();
  void sleep(Duration d);
  VirtualClock* virtualClock = nullptr;  // under the lock

  // --- the main run loop
  bool mainDrainPending = false;
  bool mainToken = false;
  ThreadState* runServer = nullptr;  // the thread inside RunLoop::run(), if any
  bool stopRequested = false;
  std::condition_variable serverCv;
  std::thread::id firstThread;
  void requestMainDrainLocked();
  // Drains the main queue once if a drain is pending and this thread may serve it.
  bool serveMainOnceLocked(Lock& lock);

  // --- the virtual clock's driver
  bool driving = false;
  ThreadState* driver = nullptr;
  struct DriveParams {
    bool untilIdle = false;  // stop when idle with nothing due before the limit
    MonotonicTime limit = MonotonicTime::max();
    bool advanceToLimit = false;  // end at the limit when nothing is left before it
    const std::function<bool()>* predicate = nullptr;  // checked (unlocked) when idle
    Waiter* waiter = nullptr;                          // stop when done
  };
  // Returns true when stopped by the predicate or the waiter, or (untilIdle) when nothing is left.
  bool drive(Lock& lock, const DriveParams& p);
  // The driver runs a ready pool task itself while it would otherwise wait for the work to end
  // (lock held on entry and return). Returns false when it may not or there is none.
  bool helpLocked(Lock& lock);

  // --- the pool
  // A task of the pool: a serial queue's drain, or an item of a concurrent queue.
  struct Task {
    enum class Kind : uint8_t { drain, drainOnGlobal, concurrentItem };
    std::shared_ptr<DispatchQueue> queue;
    Entry entry;  // the concurrent queue's item
    Kind kind = Kind::drain;
  };
  // `wakeWorker` false: the calling pool worker takes the task itself when it is done.
  void submitLocked(Task&& task, bool wakeWorker = true);
  // Holds the lock for work that may wake pool workers or the driver, and wakes them only once
  // the lock is released: a thread woken under the lock would at once wait for it again. Nothing
  // blocks inside one.
  class WakeAfterUnlock {
   public:
    explicit WakeAfterUnlock(Engine& engine);
    ~WakeAfterUnlock();
    WakeAfterUnlock(const WakeAfterUnlock&) = delete;
    WakeAfterUnlock& operator=(const WakeAfterUnlock&) = delete;
    Lock lock;

   private:
    bool outer_;
  };

 private:
  Engine();
  struct Worker;
  // Deadlines live in slots that are used again (an id names the slot and its use) and are
  // ordered by a heap of (time, sequence): no allocation per deadline once the slots and the heap
  // have grown to the number pending. A removed deadline leaves its heap node behind; such nodes
  // are skipped, and the heap is rebuilt once they outnumber the pending deadlines.
  struct Deadline {
    MonotonicTime when{};
    uint64_t sequence = 0;  // insertion order among deadlines of the same time
    uint32_t use = 0;       // counts the uses of the slot; odd while pending
    DeadlineKind kind = DeadlineKind::waiter;
    std::function<void()> action;
    std::function<void()> onDrop;
    // Delayed work (no action): the entry and the queue it goes to.
    std::shared_ptr<DispatchQueue> queue;
    Entry entry;
  };
  struct HeapNode {
    int64_t when;
    uint64_t sequence;
    uint32_t slot;
    uint32_t use;
  };
  // What fired deadlines leave, destroyed once the lock is let go.
  struct Spent {
    std::function<void()> action;
    std::function<void()> onDrop;
    std::shared_ptr<DispatchQueue> queue;
  };
  Deadline& newDeadlineLocked(MonotonicTime when, DeadlineKind kind, uint32_t& slot);
  uint64_t insertDeadlineLocked(uint32_t slot);
  void freeDeadlineLocked(uint32_t slot);
  bool liveLocked(const HeapNode& node) const;
  // The earliest pending deadline's node (stale nodes dropped on the way), or nullptr.
  const HeapNode* nextDeadlineLocked();
  void popDeadlineLocked();
  void rebuildHeapLocked();
  void runTask(Task& task);

  void wakeWorkerLocked();
  // Wakes a worker for the task the driver kept for itself, if any.
  void wakeForKeptLocked();
  void workerLoop(Worker* w);
  void timerLoop();
  void submitDrainLocked(DispatchQueue& q, bool fromOwnDrain = false);
  void pumpLocked(DispatchQueue& q);
  void dispatchConcurrentLocked(DispatchQueue& q, Entry&& e);
  void runConcurrentItem(const std::shared_ptr<DispatchQueue>& q, Entry& e);
  void finishConcurrentLocked(DispatchQueue& q, bool barrier);
  bool acquireLocked(Lock& lock, DispatchQueue& q, bool barrier);
  void releaseLocked(DispatchQueue& q, bool barrier);
  bool wouldDeadlockLocked(DispatchQueue& q, ThreadState& me);
  void ensureTimerThreadLocked();
  void reset();

  Ring<Task> ready_;
  std::vector<Worker*> idle_;
  int threads_ = 0;
  int active_ = 0;
  int wakesInFlight_ = 0;
  int maxActive_ = 4;
  int maxThreads_ = 256;

  std::vector<Deadline> deadlineSlots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<HeapNode> heap_;
  size_t pendingDeadlines_ = 0;
  uint64_t nextSequence_ = 1;
  bool timerThreadStarted_ = false;
  std::condition_variable timerCv_;

  std::shared_ptr<DispatchQueue> main_;
  std::shared_ptr<DispatchQueue> global_;
};

struct GroupState;
void leaveGroup(const std::shared_ptr<GroupState>& group);

}  // namespace platform::dispatch::detail
