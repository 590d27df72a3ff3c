#include "platform/dispatch/DispatchEngine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>

#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/testing/Reset.h"

namespace platform::dispatch::detail {

namespace {

// Read at load time of the library, on the process's first thread.
const std::thread::id gFirstThread = std::this_thread::get_id();

// The engine's thread-local state is read on every hop of work: initial-exec keeps each read a
// plain offset from the thread pointer (the library is always loaded with the program).
#define VANTALINE_DISPATCH_TLS [[gnu::tls_model("initial-exec")]]

VANTALINE_DISPATCH_TLS thread_local ThreadState tState;

// A wake-up to give once the engine lock is let go: a worker's (one waiter) or one of the shared
// condition variables (the driver's, the run loop's, the timer thread's: every waiter).
struct Wake {
  std::condition_variable* cv = nullptr;
  bool all = false;
};

void give(const Wake& w) {
  if (w.all)
    w.cv->notify_all();
  else
    w.cv->notify_one();
}

// The wake-ups of one turn under the lock. Plain storage, so that it lives in initial-exec
// thread-local storage without a constructor; a full list gives the next wake-up at once.
struct Wakes {
  static constexpr int kCapacity = 32;
  Wake items[kCapacity]{};
  int count = 0;
  bool empty() const { return count == 0; }
  void push(Wake w) {
    if (count == kCapacity)
      give(w);
    else
      items[count++] = w;
  }
};

void notifyAll(Wakes& pending) {
  for (int i = 0; i < pending.count; ++i)
    give(pending.items[i]);
  pending.count = 0;
}

// Wake-ups this thread gave while it held the lock inside a WakeAfterUnlock (or a worker's or the
// driver's turn), to be given once it let go of it (nullptr: at once).
VANTALINE_DISPATCH_TLS thread_local Wakes* tWakeLater = nullptr;
// The thread's lists: for WakeAfterUnlock, for the turns of a worker and of the driver's help,
// and for fired deadlines.
VANTALINE_DISPATCH_TLS thread_local Wakes tScopeWakes;
VANTALINE_DISPATCH_TLS thread_local Wakes tTurnWakes;
VANTALINE_DISPATCH_TLS thread_local Wakes tFiringWakes;

// Set while the virtual clock's driver fires deadlines: the first task their work submits is kept
// (no worker is woken for it) and the driver runs it itself (Engine::helpLocked) instead of waking
// a worker and waiting for its end. Work the driver kept and cannot run goes to a worker.
VANTALINE_DISPATCH_TLS thread_local bool tDriverFiring = false;
VANTALINE_DISPATCH_TLS thread_local bool tKept = false;
#undef VANTALINE_DISPATCH_TLS

// Wakes every waiter of a shared condition variable, now or once the lock is let go.
void wakeShared(std::condition_variable& cv) {
  if (tWakeLater)
    tWakeLater->push({&cv, true});
  else
    cv.notify_all();
}

// A serial queue's drain hands its thread back to the pool after this many items, so that other
// queues get their turn.
constexpr int kDrainBatch = 128;
// Items taken from a serial queue under one hold of the lock.
constexpr size_t kTakeAtOnce = 16;

struct FrameGuard {
  explicit FrameGuard(DispatchQueue* q) { tState.frames.push_back(q); }
  ~FrameGuard() { tState.frames.pop_back(); }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

// The queues a sync takes, with their barrier flag: on the stack while the chain is short (a
// queue and the queue it targets), which it nearly always is.
class QueueChain {
 public:
  using Link = std::pair<DispatchQueue*, bool>;
  void push_back(Link link) {
    if (size_ < inline_.size())
      inline_[size_] = link;
    else
      spill_.push_back(link);
    ++size_;
  }
  size_t size() const { return size_; }
  const Link& operator[](size_t i) const {
    return i < inline_.size() ? inline_[i] : spill_[i - inline_.size()];
  }

 private:
  std::array<Link, 4> inline_{};
  std::vector<Link> spill_;
  size_t size_ = 0;
};

MonotonicTime saturatingAdd(MonotonicTime t, Duration d) {
  if (d > Duration::zero() && t > MonotonicTime::max() - d)
    return MonotonicTime::max();
  if (d < Duration::zero() && t < MonotonicTime::min() - d)
    return MonotonicTime::min();
  return t + d;
}

}  // namespace

ThreadState& currentThread() {
  return tState;
}

bool ThreadState::holds(const DispatchQueue* q) const {
  return std::find(frames.begin(), frames.end(), q) != frames.end();
}

struct Engine::Worker {
  std::condition_variable cv;
  bool woken = false;
};

Engine& Engine::get() {
  static Engine* engine = new Engine();
  return *engine;
}

Engine::Engine() {
  firstThread = gFirstThread;
  maxActive_ = std::max(4, static_cast<int>(std::thread::hardware_concurrency()));
  main_ = DispatchQueue::create(DispatchQueue::mainLabel);
  main_->state_->isMain = true;
  global_ = DispatchQueue::create(DispatchQueue::globalLabel, DispatchQueue::Kind::concurrent);
  global_->state_->isGlobal = true;
  virtualClock = Clock::source().asVirtualClock();
  testing::registerReset("platform.dispatch", [] { Engine::get().reset(); });
}

const std::shared_ptr<DispatchQueue>& Engine::mainQueue() {
  return main_;
}
const std::shared_ptr<DispatchQueue>& Engine::globalQueue() {
  return global_;
}

void Engine::releaseBusyLocked() {
  if (--busy == 0)
    wakeShared(driverCv);  // the engine lives as long as the process
}

// ---------------------------------------------------------------------------------------------
// Queues

void Engine::enqueueLocked(DispatchQueue& q, Entry&& e) {
  QueueState& s = *q.state_;
  s.items.push_back(std::move(e));
  if (q.kind_ == DispatchQueue::Kind::concurrent) {
    pumpLocked(q);
    return;
  }
  if (!s.scheduled && !s.syncOwned) {
    s.scheduled = true;
    submitDrainLocked(q);
  }
}

void Engine::submitDrainLocked(DispatchQueue& q, bool fromOwnDrain) {
  if (q.state_->isMain) {
    requestMainDrainLocked();
    return;
  }
  Task task;
  task.queue = q.shared_from_this();
  if (q.target_ && q.target_->state_->isGlobal) {
    // The global queue keeps no order and no barrier among its items: its drain goes to the pool
    // at once, as an item of it would, inside the global queue's frame.
    task.kind = Task::Kind::drainOnGlobal;
    submitLocked(std::move(task));
    return;
  }
  if (q.target_) {
    Entry e;
    e.nestedDrain = std::move(task.queue);
    enqueueLocked(*q.target_, std::move(e));
    return;
  }
  // A drain that gives way to other work is taken up again by its own worker, without a wake-up.
  submitLocked(std::move(task), !(fromOwnDrain && tState.poolWorker));
}

void Engine::runTask(Task& task) {
  switch (task.kind) {
    case Task::Kind::drain:
      drain(*task.queue);
      break;
    case Task::Kind::drainOnGlobal: {
      FrameGuard global(task.queue->target_.get());
      drain(*task.queue);
      break;
    }
    case Task::Kind::concurrentItem:
      runConcurrentItem(task.queue, task.entry);
      break;
  }
}

void Engine::runEntry(Entry& e) noexcept {
  if (e.nestedDrain)
    drain(*e.nestedDrain);
  else if (e.item)
    e.item->runFromQueue();
  else if (e.work)
    e.work();
}

void Engine::drain(DispatchQueue& q) {
  QueueState& s = *q.state_;
  ThreadState& me = tState;
  FrameGuard frame(&q);
  Lock lock(mutex);
  s.owner = &me;
  // On the stack: a drain runs for every hop of work from queue to queue.
  // Room for the items taken at once, made only as they are taken.
  alignas(Entry) unsigned char room[sizeof(Entry) * kTakeAtOnce];
  Entry* taken = reinterpret_cast<Entry*>(room);
  for (int n = 0;;) {
    if (s.items.empty()) {
      s.scheduled = false;
      s.owner = nullptr;
      return;
    }
    if (n >= kDrainBatch) {
      s.owner = nullptr;
      submitDrainLocked(q, true);
      return;
    }
    if (s.items.front().syncWaiter) {
      // Hand the queue over to the waiting sync.
      Waiter* w = s.items.take().syncWaiter;
      s.scheduled = false;
      s.syncOwned = true;
      s.owner = w->thread;
      wakeLocked(*w);
      return;
    }
    // Take the items up to the next sync (or a handful) in one go, and run them unlocked.
    size_t count = 0;
    while (!s.items.empty() && !s.items.front().syncWaiter && count < kTakeAtOnce)
      new (&taken[count++]) Entry(s.items.take());
    n += static_cast<int>(count);
    lock.unlock();
    for (size_t i = 0; i < count; ++i)
      runEntry(taken[i]);
    for (size_t i = 0; i < count; ++i)
      taken[i].~Entry();  // destroys the work outside the lock
    lock.lock();
  }
}

void Engine::pumpLocked(DispatchQueue& q) {
  QueueState& s = *q.state_;
  while (!s.items.empty()) {
    Entry& front = s.items.front();
    bool barrier = front.barrier && !s.isGlobal;
    if (barrier) {
      if (s.running > 0 || s.barrierActive)
        break;
      s.barrierActive = true;
    } else {
      if (s.barrierActive)
        break;
      ++s.running;
    }
    Entry e = s.items.take();
    e.barrier = barrier;
    dispatchConcurrentLocked(q, std::move(e));
    if (barrier)
      break;
  }
}

void Engine::dispatchConcurrentLocked(DispatchQueue& q, Entry&& e) {
  if (e.syncWaiter) {
    wakeLocked(*e.syncWaiter);
    return;
  }
  auto self = q.shared_from_this();
  if (q.target_) {
    Entry wrapped;
    wrapped.work = [self, e = std::move(e)]() mutable { Engine::get().runConcurrentItem(self, e); };
    enqueueLocked(*q.target_, std::move(wrapped));
  } else {
    Task task;
    task.queue = std::move(self);
    task.entry = std::move(e);
    task.kind = Task::Kind::concurrentItem;
    submitLocked(std::move(task));
  }
}

void Engine::runConcurrentItem(const std::shared_ptr<DispatchQueue>& q, Entry& e) {
  bool barrier = e.barrier;
  {
    FrameGuard frame(q.get());
    runEntry(e);
  }
  e = Entry();
  Lock lock(mutex);
  finishConcurrentLocked(*q, barrier);
}

void Engine::finishConcurrentLocked(DispatchQueue& q, bool barrier) {
  QueueState& s = *q.state_;
  if (barrier)
    s.barrierActive = false;
  else
    --s.running;
  pumpLocked(q);
}

bool Engine::wouldDeadlockLocked(DispatchQueue& q, ThreadState& me) {
  // Follows owner -> queue it waits for -> owner ... ; a path back to this thread is a cycle.
  ThreadState* owner = q.state_->owner;
  for (int hops = 0; owner && hops < 1000; ++hops) {
    if (owner == &me)
      return true;
    if (!owner->waitingFor)
      return false;
    owner = owner->waitingFor->state_->owner;
  }
  return false;
}

bool Engine::acquireLocked(Lock& lock, DispatchQueue& q, bool barrier) {
  QueueState& s = *q.state_;
  ThreadState& me = tState;
  if (q.kind_ == DispatchQueue::Kind::serial) {
    if (!s.scheduled && !s.syncOwned && s.items.empty()) {
      s.syncOwned = true;
      s.owner = &me;
      return true;
    }
    Waiter w;
    w.thread = &me;
    Entry e;
    e.syncWaiter = &w;
    s.items.push_back(std::move(e));
    if (!s.scheduled && !s.syncOwned) {
      s.scheduled = true;
      submitDrainLocked(q);
    }
    me.waitingFor = &q;
    block(lock, w, DispatchTime::distantFuture());
    me.waitingFor = nullptr;
    return true;
  }
  if (s.items.empty() && !s.barrierActive && (!barrier || s.running == 0)) {
    if (barrier)
      s.barrierActive = true;
    else
      ++s.running;
    return true;
  }
  Waiter w;
  w.thread = &me;
  Entry e;
  e.syncWaiter = &w;
  e.barrier = barrier;
  s.items.push_back(std::move(e));
  pumpLocked(q);
  if (!w.done)
    block(lock, w, DispatchTime::distantFuture());
  return true;
}

void Engine::releaseLocked(DispatchQueue& q, bool barrier) {
  QueueState& s = *q.state_;
  if (q.kind_ == DispatchQueue::Kind::serial) {
    s.syncOwned = false;
    s.owner = nullptr;
    if (!s.items.empty()) {
      s.scheduled = true;
      submitDrainLocked(q);
    }
    return;
  }
  finishConcurrentLocked(q, barrier);
}

DispatchSyncResult Engine::sync(DispatchQueue& q, const std::function<void()>& work, bool barrier) {
  ThreadState& me = tState;
  barrier = barrier && q.kind_ == DispatchQueue::Kind::concurrent && !q.state_->isGlobal;
  Lock lock(mutex);
  if (me.holds(&q)) {
    if (q.kind_ == DispatchQueue::Kind::concurrent && !barrier) {
      lock.unlock();
      work();
      return DispatchSyncResult::executed;
    }
    return DispatchSyncResult::refused;
  }
  // The queue and the queues it targets, innermost first; all must be free for the work.
  QueueChain chain;
  for (DispatchQueue* c = &q; c; c = c->target_.get()) {
    bool serial = c->kind_ == DispatchQueue::Kind::serial;
    if (me.holds(c)) {
      if (serial)
        return DispatchSyncResult::refused;
      continue;  // already inside this concurrent queue
    }
    if (!serial && c->state_->isGlobal)
      continue;
    chain.push_back({c, c == &q && barrier});
  }
  QueueChain acquired;
  auto releaseAll = [&] {
    for (size_t i = acquired.size(); i-- > 0;)
      releaseLocked(*acquired[i].first, acquired[i].second);
  };
  for (size_t i = 0; i < chain.size(); ++i) {
    auto [c, b] = chain[i];
    if (c->kind_ == DispatchQueue::Kind::serial && wouldDeadlockLocked(*c, me)) {
      releaseAll();
      return DispatchSyncResult::refused;
    }
    acquireLocked(lock, *c, b);
    acquired.push_back({c, b});
  }
  for (size_t i = acquired.size(); i-- > 0;)
    me.frames.push_back(acquired[i].first);
  lock.unlock();

  struct Release {
    Engine& engine;
    QueueChain& acquired;
    ~Release() {
      ThreadState& t = tState;
      t.frames.resize(t.frames.size() - acquired.size());
      WakeAfterUnlock relock(engine);
      for (size_t i = 0; i < acquired.size(); ++i)
        engine.releaseLocked(*acquired[i].first, acquired[i].second);
    }
  } release{*this, acquired};
  work();
  return DispatchSyncResult::executed;
}

// ---------------------------------------------------------------------------------------------
// The pool

void Engine::submitLocked(Task&& task, bool wakeWorker) {
  ready_.push_back(std::move(task));
  addBusyLocked();
  if (!wakeWorker)
    return;
  if (tDriverFiring && !tKept) {
    tKept = true;
    return;
  }
  wakeWorkerLocked();
}

void Engine::wakeForKeptLocked() {
  if (!tKept)
    return;
  tKept = false;
  wakeWorkerLocked();
}

void Engine::wakeWorkerLocked() {
  while (static_cast<int>(ready_.size()) > wakesInFlight_ &&
         active_ + wakesInFlight_ < maxActive_) {
    if (!idle_.empty()) {
      Worker* w = idle_.back();
      idle_.pop_back();
      w->woken = true;
      ++wakesInFlight_;
      if (tWakeLater)
        tWakeLater->push({&w->cv, false});  // workers live as long as the process
      else
        w->cv.notify_one();
    } else if (threads_ < maxThreads_) {
      ++threads_;
      ++wakesInFlight_;
      auto* w = new Worker();  // lives as long as its thread: for the life of the process
      std::thread([this, w] { workerLoop(w); }).detach();
    } else {
      break;
    }
  }
}

Engine::WakeAfterUnlock::WakeAfterUnlock(Engine& engine)
    : lock(engine.mutex), outer_(tWakeLater == nullptr) {
  if (outer_)
    tWakeLater = &tScopeWakes;
}

Engine::WakeAfterUnlock::~WakeAfterUnlock() {
  if (!outer_)
    return;
  if (lock.owns_lock())
    lock.unlock();
  Wakes& pending = *tWakeLater;
  tWakeLater = nullptr;
  notifyAll(pending);
}

void Engine::workerLoop(Worker* w) {
  tState.poolWorker = true;
  // The workers and the driver this worker wakes under the lock are notified once it let go.
  Wakes& pending = tTurnWakes;
  Lock lock(mutex);
  --wakesInFlight_;  // a new worker starts as woken
  for (;;) {
    if (ready_.empty() || active_ >= maxActive_) {
      w->woken = false;
      idle_.push_back(w);
      if (!pending.empty()) {
        lock.unlock();
        notifyAll(pending);
        lock.lock();
        if (w->woken) {
          --wakesInFlight_;
          continue;
        }
      }
      w->cv.wait(lock, [w] { return w->woken; });
      --wakesInFlight_;
      continue;
    }
    Task task = ready_.take();
    ++active_;
    tState.counted = true;  // the task's busy token is now this thread's
    tWakeLater = &pending;
    wakeWorkerLocked();
    tWakeLater = nullptr;
    lock.unlock();
    notifyAll(pending);
    runTask(task);
    task = Task();
    lock.lock();
    tState.counted = false;
    --active_;
    tWakeLater = &pending;
    releaseBusyLocked();
    tWakeLater = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// Blocking

void Engine::wakeLocked(Waiter& w) {
  w.done = true;
  if (w.counted)
    addBusyLocked();
  if (w.wakeCv == &w.cv)
    w.cv.notify_one();  // its own thread alone waits on it; it lives as long as the wait
  else
    wakeShared(*w.wakeCv);
}

bool Engine::block(Lock& lock, Waiter& w, DispatchTime deadline) {
  ThreadState& me = tState;
  if (tWakeLater)
    notifyAll(*tWakeLater);  // nothing that collects wake-ups waits; should it, they go now
  if (w.done)
    return w.timedOut;
  uint64_t id = 0;
  if (!deadline.isDistantFuture()) {
    if (deadline.value <= Clock::monotonicNow()) {
      w.done = true;
      w.timedOut = true;
      return true;
    }
    id = addDeadlineLocked(deadline.value, DeadlineKind::waiter, [this, &w] {
      if (!w.done) {
        w.timedOut = true;
        wakeLocked(w);
      }
    });
  }
  if (me.helping && me.counted && virtualClock && driver == &me) {
    // The driver blocks inside a task it took up: it gives the task's token back, as a worker
    // would, and goes on driving the clock until it is woken.
    wakeForKeptLocked();
    w.counted = true;
    me.counted = false;
    --active_;
    wakeWorkerLocked();
    releaseBusyLocked();
    DriveParams p;
    p.waiter = &w;
    w.wakeCv = &driverCv;
    struct Restore {
      Waiter& w;
      ~Restore() { w.wakeCv = &w.cv; }
    } restore{w};
    drive(lock, p);
    if (!w.done)
      w.cv.wait(lock, [&w] { return w.done; });  // the clock was removed under the driver
    me.counted = true;                           // the waker handed this thread a token
    ++active_;
    if (id && !w.timedOut) {
      auto spent = removeDeadlineLocked(id);
      (void)spent;  // holds no user code
    }
    return w.timedOut;
  }
  if (virtualClock && !me.poolWorker && !me.counted && (!driving || driver == &me)) {
    // A thread outside the pool drives the virtual clock while it waits.
    DriveParams p;
    p.waiter = &w;
    w.wakeCv = &driverCv;
    struct Restore {
      Waiter& w;
      ~Restore() { w.wakeCv = &w.cv; }
    } restore{w};
    drive(lock, p);
  }
  if (!w.done) {
    if (me.counted) {
      wakeForKeptLocked();
      w.counted = true;
      me.counted = false;
      if (me.poolWorker) {
        --active_;
        wakeWorkerLocked();
      }
      releaseBusyLocked();
    }
    w.cv.wait(lock, [&w] { return w.done; });
    if (w.counted) {
      me.counted = true;  // the waker handed this thread a token
      if (me.poolWorker)
        ++active_;
    }
  }
  if (id && !w.timedOut) {
    auto spent = removeDeadlineLocked(id);
    (void)spent;  // holds no user code
  }
  return w.timedOut;
}

void Engine::sleep(Duration d) {
  Lock lock(mutex);
  Waiter w;
  w.thread = &tState;
  block(lock, w, DispatchTime::now() + d);
}

// ---------------------------------------------------------------------------------------------
// Deadlines

Engine::Deadline& Engine::newDeadlineLocked(MonotonicTime when, DeadlineKind kind, uint32_t& slot) {
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(deadlineSlots_.size());
    deadlineSlots_.emplace_back();
  }
  Deadline& d = deadlineSlots_[slot];
  d.when = when;
  d.kind = kind;
  d.sequence = nextSequence_++;
  ++d.use;  // odd: pending
  return d;
}

uint64_t Engine::addDeadlineLocked(MonotonicTime when,
                                   DeadlineKind kind,
                                   std::function<void()> action,
                                   std::function<void()> onDrop) {
  uint32_t slot = 0;
  Deadline& d = newDeadlineLocked(when, kind, slot);
  d.action = std::move(action);
  d.onDrop = std::move(onDrop);
  return insertDeadlineLocked(slot);
}

void Engine::addDelayedWorkLocked(MonotonicTime when,
                                  std::shared_ptr<DispatchQueue> queue,
                                  Entry entry) {
  uint32_t slot = 0;
  Deadline& d = newDeadlineLocked(when, DeadlineKind::delayedWork, slot);
  d.queue = std::move(queue);
  d.entry = std::move(entry);
  insertDeadlineLocked(slot);
}

namespace {
// The heap's order: the earliest time, then the earliest added, at the top.
struct DeadlineHeapLater {
  template <typename Node>
  bool operator()(const Node& a, const Node& b) const {
    return a.when != b.when ? a.when > b.when : a.sequence > b.sequence;
  }
};
}  // namespace

uint64_t Engine::insertDeadlineLocked(uint32_t slot) {
  const Deadline& d = deadlineSlots_[slot];
  const HeapNode* top = nextDeadlineLocked();
  bool first = !top || d.when.count() < top->when;
  heap_.push_back({d.when.count(), d.sequence, slot, d.use});
  std::push_heap(heap_.begin(), heap_.end(), DeadlineHeapLater());
  ++pendingDeadlines_;
  if (virtualClock) {
    // A driver waits for the system to go idle while work runs, and the end of that work wakes
    // it; only an idle driver needs to hear of the new deadline.
    if (busy == 0)
      wakeShared(driverCv);
  } else {
    ensureTimerThreadLocked();
    if (first) {
      // The timer thread alone waits on it.
      if (tWakeLater)
        tWakeLater->push({&timerCv_, false});
      else
        timerCv_.notify_one();
    }
  }
  return (static_cast<uint64_t>(d.use) << 32) | slot;
}

void Engine::freeDeadlineLocked(uint32_t slot) {
  // The callers moved what the deadline held out of it (to let it go outside the lock).
  Deadline& d = deadlineSlots_[slot];
  ++d.use;  // even: free
  freeSlots_.push_back(slot);
  --pendingDeadlines_;
  // Nodes of removed deadlines stay in the heap until they come to the top; once they outnumber
  // the pending ones, the heap is rebuilt without them.
  if (heap_.size() > 64 && heap_.size() > 2 * pendingDeadlines_)
    rebuildHeapLocked();
}

bool Engine::liveLocked(const HeapNode& node) const {
  return deadlineSlots_[node.slot].use == node.use && (node.use & 1) != 0;
}

const Engine::HeapNode* Engine::nextDeadlineLocked() {
  while (!heap_.empty() && !liveLocked(heap_.front()))
    popDeadlineLocked();
  return heap_.empty() ? nullptr : &heap_.front();
}

void Engine::popDeadlineLocked() {
  std::pop_heap(heap_.begin(), heap_.end(), DeadlineHeapLater());
  heap_.pop_back();
}

void Engine::rebuildHeapLocked() {
  std::vector<HeapNode> live;
  live.reserve(pendingDeadlines_);
  for (const HeapNode& node : heap_) {
    if (liveLocked(node))
      live.push_back(node);
  }
  heap_ = std::move(live);
  std::make_heap(heap_.begin(), heap_.end(), DeadlineHeapLater());
}

std::function<void()> Engine::removeDeadlineLocked(uint64_t id) {
  auto slot = static_cast<uint32_t>(id & 0xffffffffu);
  auto use = static_cast<uint32_t>(id >> 32);
  if (slot >= deadlineSlots_.size() || deadlineSlots_[slot].use != use || (use & 1) == 0)
    return nullptr;
  Deadline& d = deadlineSlots_[slot];
  std::function<void()> action = std::move(d.action);
  if (d.queue)
    action = [q = std::move(d.queue), e = std::move(d.entry)] {};
  d.onDrop = nullptr;  // a timer's: what it refers to is still held by the timer removing it
  freeDeadlineLocked(slot);
  return action;
}

void Engine::fireDueLocked(Lock& lock, MonotonicTime now) {
  // Workers woken by the fired work are notified once the lock is let go.
  Wakes* outer = tWakeLater;
  Wakes& wakes = tFiringWakes;
  if (!outer)
    tWakeLater = &wakes;
  // Most turns fire one deadline: its remains stay on the stack.
  Spent first;
  std::vector<Spent> more;
  size_t fired = 0;
  for (;;) {
    const HeapNode* next = nextDeadlineLocked();
    if (!next || next->when > now.count())
      break;
    uint32_t slot = next->slot;
    popDeadlineLocked();
    // Out of the slot before anything runs: the action may add deadlines (and move the slots).
    Deadline& d = deadlineSlots_[slot];
    Spent spent{std::move(d.action), std::move(d.onDrop), std::move(d.queue)};
    Entry entry = std::move(d.entry);
    freeDeadlineLocked(slot);
    if (spent.queue)
      enqueueLocked(*spent.queue, std::move(entry));
    else
      spent.action();
    if (fired++ == 0)
      first = std::move(spent);
    else
      more.push_back(std::move(spent));
  }
  if (!outer)
    tWakeLater = nullptr;
  if (fired > 0) {
    lock.unlock();
    if (!outer)
      notifyAll(wakes);
    first = Spent();
    more.clear();
    lock.lock();
  }
}

std::vector<std::function<void()>> Engine::dropDelayedWorkLocked() {
  std::vector<std::function<void()>> dropped;
  for (uint32_t slot = 0; slot < deadlineSlots_.size(); ++slot) {
    Deadline& d = deadlineSlots_[slot];
    if ((d.use & 1) == 0 || d.kind == DeadlineKind::waiter)
      continue;
    if (d.onDrop)
      d.onDrop();
    dropped.push_back(std::move(d.action));
    dropped.push_back(std::move(d.onDrop));
    if (d.queue)
      dropped.push_back([q = std::move(d.queue), e = std::move(d.entry)] {});
    freeDeadlineLocked(slot);
  }
  return dropped;
}

void Engine::ensureTimerThreadLocked() {
  if (timerThreadStarted_)
    return;
  timerThreadStarted_ = true;
  std::thread([this] { timerLoop(); }).detach();
}

void Engine::timerLoop() {
  Lock lock(mutex);
  for (;;) {
    const HeapNode* top = virtualClock ? nullptr : nextDeadlineLocked();
    if (!top) {
      timerCv_.wait(lock);
      continue;
    }
    MonotonicTime now = Clock::monotonicNow();
    MonotonicTime next(top->when);
    if (next <= now) {
      fireDueLocked(lock, now);
      continue;
    }
    // Real time, relative: also right for a source whose monotonic time stands still.
    timerCv_.wait_for(lock, std::min<Duration>(next - now, std::chrono::hours(1)));
  }
}

void Engine::install(std::shared_ptr<ClockSource> source, std::shared_ptr<ClockSource>& slot) {
  Lock lock(mutex);
  std::shared_ptr<ClockSource> old = std::atomic_load(&slot);
  Duration shift = source->monotonicNow() - old->monotonicNow();
  if (shift != Duration::zero() && pendingDeadlines_ > 0) {
    heap_.clear();
    for (uint32_t i = 0; i < deadlineSlots_.size(); ++i) {
      Deadline& d = deadlineSlots_[i];
      if ((d.use & 1) == 0)
        continue;
      d.when = saturatingAdd(d.when, shift);
      heap_.push_back({d.when.count(), d.sequence, i, d.use});
    }
    std::make_heap(heap_.begin(), heap_.end(), DeadlineHeapLater());
  }
  virtualClock = source->asVirtualClock();
  std::atomic_store(&slot, std::move(source));
  timerCv_.notify_all();
  driverCv.notify_all();
  if (!virtualClock && pendingDeadlines_ > 0)
    ensureTimerThreadLocked();
}

void Engine::quiesce() {
  Lock lock(mutex);
  auto dropped = dropDelayedWorkLocked();
  // Running work finishes in real time; a test that left a worker spinning gets a warning, not
  // a hang.
  if (!driverCv.wait_for(lock, std::chrono::seconds(10), [this] { return busy == 0; }))
    std::fputs("dispatch: work still running when the virtual clock was removed\n", stderr);
  lock.unlock();
  dropped.clear();
}

void Engine::reset() {
  Lock lock(mutex);
  auto dropped = dropDelayedWorkLocked();
  // The main queue forgets the work nobody ran; syncs waiting for it keep their place.
  QueueState& s = *main_->state_;
  std::vector<Entry> old = s.items.takeAll();
  for (auto& e : old) {
    if (e.syncWaiter)
      s.items.push_back(std::move(e));
  }
  lock.unlock();
  old.clear();
  dropped.clear();
}

// ---------------------------------------------------------------------------------------------
// The main run loop and the virtual clock's driver

void Engine::requestMainDrainLocked() {
  mainDrainPending = true;
  if (runServer && !mainToken) {
    mainToken = true;
    addBusyLocked();
  }
  wakeShared(serverCv);
  wakeShared(driverCv);
}

bool Engine::serveMainOnceLocked(Lock& lock) {
  if (!mainDrainPending || runServer || tState.holds(main_.get()) || tState.mainQueueHeld > 0)
    return false;
  mainDrainPending = false;
  lock.unlock();
  drain(*main_);
  lock.lock();
  return true;
}

bool Engine::helpLocked(Lock& lock) {
  ThreadState& me = tState;
  if (me.poolWorker || me.counted || me.helping || !me.frames.empty() || me.mainQueueHeld > 0)
    return false;
  if (static_cast<int>(ready_.size()) <= wakesInFlight_ || active_ >= maxActive_)
    return false;
  Task task = ready_.take();
  ++active_;
  me.counted = true;  // the task's busy token is now this thread's
  me.helping = true;
  Wakes& pending = tTurnWakes;
  tWakeLater = &pending;
  wakeWorkerLocked();
  tWakeLater = nullptr;
  lock.unlock();
  notifyAll(pending);
  runTask(task);
  task = Task();
  lock.lock();
  tKept = false;  // taken up by the driver's next turn, with the other ready tasks
  me.helping = false;
  me.counted = false;
  --active_;
  tWakeLater = &pending;
  releaseBusyLocked();
  tWakeLater = nullptr;
  if (!pending.empty()) {
    lock.unlock();
    notifyAll(pending);
    lock.lock();
  }
  return true;
}

bool Engine::drive(Lock& lock, const DriveParams& p) {
  ThreadState& me = tState;
  struct Restore {
    Engine& engine;
    Lock& lock;
    bool driving;
    ThreadState* driver;
    ~Restore() {
      if (!lock.owns_lock())
        lock.lock();
      engine.wakeForKeptLocked();  // work the driver kept and did not run goes to a worker
      engine.driving = driving;
      engine.driver = driver;
      engine.driverCv.notify_all();
    }
  } restore{*this, lock, driving, driver};
  driving = true;
  driver = &me;
  // Only a driver outside every queue and task takes up pool work.
  const bool mayHelp =
      !me.poolWorker && !me.counted && !me.helping && me.frames.empty() && me.mainQueueHeld == 0;
  for (;;) {
    if (p.waiter && p.waiter->done)
      return true;
    if (serveMainOnceLocked(lock))
      continue;
    if (busy > 0) {
      if (!helpLocked(lock)) {
        wakeForKeptLocked();  // what the driver kept and cannot run goes to a worker
        driverCv.wait(lock);
      }
      continue;
    }
    if (p.predicate) {
      lock.unlock();
      bool holds = (*p.predicate)();
      lock.lock();
      if (holds)
        return true;
      if (busy > 0 || (mainDrainPending && !runServer))
        continue;
    }
    VirtualClock* vc = virtualClock;
    if (!vc)
      return false;  // the clock was changed under the driver
    MonotonicTime now = vc->monotonicNow();
    if (const HeapNode* top = nextDeadlineLocked()) {
      MonotonicTime next(top->when);
      if (next <= p.limit) {
        if (next > now)
          vc->advanceTo(next);
        tDriverFiring = mayHelp;
        fireDueLocked(lock, vc->monotonicNow());
        tDriverFiring = false;
        continue;
      }
    }
    if (p.untilIdle)
      return nextDeadlineLocked() == nullptr;
    if (p.advanceToLimit) {
      if (p.limit > now)
        vc->advanceTo(p.limit);
      if (!p.predicate)
        return false;
      lock.unlock();
      bool holds = (*p.predicate)();
      lock.lock();
      return holds;
    }
    // A waiting thread with nothing due: only an outside thread can end the wait.
    driverCv.wait(lock);
  }
}

}  // namespace platform::dispatch::detail
