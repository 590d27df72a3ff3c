// Temporary first implementations so that code can be written against the dispatch API; the
// real engine replaces this file.
#include <limits>

#include "platform/dispatch/AsyncOperation.h"
#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/dispatch/ExternalWork.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/VirtualClockScope.h"

namespace platform {
namespace dispatch::detail {
// Holds nothing, because submitted work runs inside the submitting call and no list of entries is
// needed.
struct QueueState {};
// There is no done flag here, since wait() returns at once. cancelled is a plain bool, so callers
// on several threads must synchronise cancel() with the run themselves.
struct WorkItemState {
  std::function<void()> block;
  bool cancelled = false;
};
struct SemaphoreState {};
struct GroupState {};
struct TimerState {};
}  // namespace dispatch::detail

DispatchTime operator+(DispatchTime t, Duration d) {
  return DispatchTime(t.value + d);
}
// Converts to a Duration first, so both forms share one addition; a negative s gives an earlier
// time.
DispatchTime operator+(DispatchTime t, double s) {
  return t + secondsToDuration(s);
}

std::shared_ptr<DispatchQueue> DispatchQueue::create(std::string label,
                                                     Kind kind,
                                                     std::shared_ptr<DispatchQueue> target) {
  return std::make_shared<DispatchQueue>(Token{}, std::move(label), kind, std::move(target));
}
// Label, kind and target are stored and reported back; they do not change how work runs, as async
// and sync both run it inline.
DispatchQueue::DispatchQueue(Token,
                             std::string label,
                             Kind kind,
                             std::shared_ptr<DispatchQueue> target)
    : label_(std::move(label)), kind_(kind), target_(std::move(target)) {}
DispatchQueue::~DispatchQueue() = default;
// The static is built on first use, which the language makes thread-safe, and is never deleted, so
// the returned reference stays valid until the process ends. global() works the same way.
const std::shared_ptr<DispatchQueue>& DispatchQueue::main() {
  static auto* q = new std::shared_ptr<DispatchQueue>(create(mainLabel));
  return *q;
}
const std::shared_ptr<DispatchQueue>& DispatchQueue::global() {
  static auto* q = new std::shared_ptr<DispatchQueue>(create(globalLabel, Kind::concurrent));
  return *q;
}
std::string DispatchQueue::currentLabel() {
  return "";
}
// Null even inside a submitted block, since no queue is recorded as current; callers must test the
// result.
std::shared_ptr<DispatchQueue> DispatchQueue::current() {
  return nullptr;
}
const std::string& DispatchQueue::label() const {
  return label_;
}
DispatchQueue::Kind DispatchQueue::kind() const {
  return kind_;
}
const std::shared_ptr<DispatchQueue>& DispatchQueue::target() const {
  return target_;
}
bool DispatchQueue::isCurrent() const {
  return false;
}
// Runs work on the caller's thread before returning, with any lock the caller holds still held.
// Nested calls run in the middle of the outer block: one that logs 1, submits a block logging 2
// and then logs 3 gives 1, 2, 3.
void DispatchQueue::async(std::function<void()> work) {
  work();
}
// The item must not be null. A cancelled one is skipped inside perform().
void DispatchQueue::async(std::shared_ptr<DispatchWorkItem> item) {
  item->runFromQueue();
}
// The group can be ignored because the work is over when this call returns and DispatchGroup keeps
// no count here.
void DispatchQueue::async(DispatchGroup&, std::function<void()> work) {
  work();
}
// For a single submitting thread inline running is already a barrier: earlier work has ended and
// later work has not begun.
void DispatchQueue::asyncBarrier(std::function<void()> work) {
  work();
}
void DispatchQueue::asyncAfter(DispatchTime, std::function<void()>) {}
void DispatchQueue::asyncAfter(DispatchTime, std::shared_ptr<DispatchWorkItem>) {}
// Reports executed once work returns; an exception from work goes straight to the caller instead.
DispatchSyncResult DispatchQueue::sync(const std::function<void()>& work) {
  work();
  return DispatchSyncResult::executed;
}
// A cancelled item also gives executed although its block was skipped; isCancelled() tells the two
// cases apart.
DispatchSyncResult DispatchQueue::sync(const std::shared_ptr<DispatchWorkItem>& item) {
  item->runFromQueue();
  return DispatchSyncResult::executed;
}
DispatchSyncResult DispatchQueue::syncBarrier(const std::function<void()>& work) {
  work();
  return DispatchSyncResult::executed;
}

std::shared_ptr<DispatchWorkItem> DispatchWorkItem::create(std::function<void()> block) {
  return std::make_shared<DispatchWorkItem>(std::move(block));
}
DispatchWorkItem::DispatchWorkItem(std::function<void()> block)
    : state_(std::make_shared<dispatch::detail::WorkItemState>()) {
  state_->block = std::move(block);
}
DispatchWorkItem::~DispatchWorkItem() = default;
// Reads the flag once, before the block begins, so a cancel() from inside the block does not stop
// it but is visible there through isCancelled(). The block must not be empty: calling an empty
// std::function throws std::bad_function_call.
void DispatchWorkItem::perform() {
  if (!state_->cancelled)
    state_->block();
}
void DispatchWorkItem::cancel() {
  state_->cancelled = true;
}
bool DispatchWorkItem::isCancelled() const {
  return state_->cancelled;
}
// An item passed to async() or sync() has run by the time the submitting thread can wait for it,
// so there is nothing to block on.
void DispatchWorkItem::wait() {}
DispatchTimeoutResult DispatchWorkItem::wait(DispatchTime) {
  return DispatchTimeoutResult::success;
}
void DispatchWorkItem::notify(const std::shared_ptr<DispatchQueue>&, std::function<void()>) {}
// A queue run and a direct perform() are the same, as there is no done state to update.
void DispatchWorkItem::runFromQueue() {
  perform();
}

DispatchSemaphore::DispatchSemaphore(long) {}
DispatchSemaphore::~DispatchSemaphore() = default;
// False because wait() returns at once, so there is never a blocked thread to wake.
bool DispatchSemaphore::signal() {
  return false;
}
void DispatchSemaphore::wait() {}
DispatchTimeoutResult DispatchSemaphore::wait(DispatchTime) {
  return DispatchTimeoutResult::success;
}

DispatchGroup::DispatchGroup() = default;
DispatchGroup::~DispatchGroup() = default;
// With no count kept by enter() and leave(), both forms of wait() return immediately, and the one
// with a deadline reports success.
void DispatchGroup::enter() {}
void DispatchGroup::leave() {}
void DispatchGroup::notify(const std::shared_ptr<DispatchQueue>&, std::function<void()>) {}
void DispatchGroup::wait() {}
DispatchTimeoutResult DispatchGroup::wait(DispatchTime) {
  return DispatchTimeoutResult::success;
}

// The overloads all end in the one taking a Duration and a queue: this one converts the seconds
// and passes a null queue.
std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block) {
  return scheduledTimer(secondsToDuration(interval), repeats, nullptr, std::move(block));
}
std::shared_ptr<Timer> Timer::scheduledTimer(Duration interval, bool repeats, Block block) {
  return scheduledTimer(interval, repeats, nullptr, std::move(block));
}
std::shared_ptr<Timer> Timer::scheduledTimer(double interval,
                                             bool repeats,
                                             const std::shared_ptr<DispatchQueue>& queue,
                                             Block block) {
  return scheduledTimer(secondsToDuration(interval), repeats, queue, std::move(block));
}
std::shared_ptr<Timer> Timer::scheduledTimer(Duration interval,
                                             bool repeats,
                                             const std::shared_ptr<DispatchQueue>& queue,
                                             Block block) {
  return std::make_shared<Timer>(Token{}, interval, repeats, queue, std::move(block));
}
Timer::Timer(Token, Duration, bool, std::shared_ptr<DispatchQueue>, Block) {}
Timer::~Timer() = default;
void Timer::invalidate() {}
bool Timer::isValid() const {
  return false;
}
bool Timer::repeats() const {
  return false;
}
Duration Timer::timeInterval() const {
  return {};
}
DispatchTime Timer::fireTime() const {
  return {};
}
Date Timer::fireDate() const {
  return {};
}
void Timer::fire() {}

RunLoop& RunLoop::main() {
  static auto* loop = new RunLoop();
  return *loop;
}
// True on every thread, so a check for the main thread passes wherever the code runs.
bool RunLoop::isMainThread() {
  return true;
}
void RunLoop::run() {}
void RunLoop::stop() {}
bool RunLoop::isRunning() const {
  return false;
}
// Work given to async() or perform() has already run inline, so the loop counts as idle.
bool RunLoop::runUntilIdle() {
  return true;
}
void RunLoop::runFor(Duration) {}
// Asks the predicate exactly once and ignores the limit, so whatever makes it true must have
// happened before the call.
bool RunLoop::runUntil(const std::function<bool()>& predicate, Duration) {
  return predicate();
}
void RunLoop::perform(std::function<void()> work) {
  work();
}

// wallAtZero_ is the wall time in seconds at monotonic zero, and now() adds the monotonic reading
// to it. A start of 1000 and a reading of 5 s give 1005.
VirtualClock::VirtualClock(Date wallStart) : wallAtZero_(wallStart.timeIntervalSince1970) {}
Date VirtualClock::now() {
  return Date(wallAtZero_.load() + durationToSeconds(monotonicNow()));
}
MonotonicTime VirtualClock::monotonicNow() {
  return MonotonicTime(monotonicNanos_.load());
}
void VirtualClock::sleepFor(Duration) {}
// Moves only the offset, so monotonic deadlines are not disturbed. Setting 2000 at a monotonic
// reading of 5 s stores 1995, and now() then gives 1995 + 5 = 2000.
void VirtualClock::setWallTime(Date date) {
  wallAtZero_ = date.timeIntervalSince1970 - durationToSeconds(monotonicNow());
}
bool VirtualClock::runUntilIdle() {
  return true;
}
// Jumps to the new time in one step and runs nothing on the way.
void VirtualClock::runFor(Duration d) {
  advanceTo(monotonicNow() + d);
}
bool VirtualClock::runUntil(const std::function<bool()>& predicate, Duration) {
  return predicate();
}
// Stores the count without comparing it to the current one, so callers must not pass an earlier
// time if the clock is to stay monotonic.
void VirtualClock::advanceTo(MonotonicTime t) {
  monotonicNanos_ = t.count();
}

// make_shared needs a public constructor; the private Token type keeps outside code from naming
// the argument and so leads it through begin().
std::shared_ptr<ExternalWork> ExternalWork::begin() {
  return std::make_shared<ExternalWork>(Token{});
}
ExternalWork::ExternalWork(Token) {}
ExternalWork::~ExternalWork() = default;
void ExternalWork::end() {}

// done_ stays null here, so a method that wants to wait on the group must create it first.
Operation::Operation() = default;
Operation::~Operation() = default;
// Both paths reach finishOperation(), so a cancelled operation skips main() but still calls its
// completion block.
void Operation::start() {
  if (!isCancelled())
    main();
  finishOperation();
}
void Operation::cancel() {
  cancelled_ = true;
}
// Nothing can hold an operation back, as addDependency() records nothing.
bool Operation::isReady() const {
  return true;
}
void Operation::addDependency(const std::shared_ptr<Operation>&) {}
void Operation::removeDependency(const std::shared_ptr<Operation>&) {}
std::vector<std::shared_ptr<Operation>> Operation::dependencies() const {
  return {};
}
void Operation::setCompletionBlock(std::function<void()> block) {
  completionBlock_ = std::move(block);
}
std::function<void()> Operation::completionBlock() const {
  return completionBlock_;
}
std::string Operation::name() const {
  return name_;
}
void Operation::setName(std::string name) {
  name_ = std::move(name);
}
void Operation::waitUntilFinished() {}
void Operation::finishOperation() {
  // The exchange comes first, so only the first finish calls the block, and isFinished() is
  // already true inside it.
  if (!finished_.exchange(true) && completionBlock_)
    completionBlock_();
}
void Operation::dependencyFinished() {}
bool Operation::attachToQueue(const std::shared_ptr<OperationQueue>&) {
  return true;
}
std::shared_ptr<BlockOperation> BlockOperation::create(std::function<void()> block) {
  return std::make_shared<BlockOperation>(std::move(block));
}
// Does not finish after main(): the operation reports its own end, perhaps after start() has
// returned. A cancelled one has no work to report, so it is finished here.
void AsyncOperation::start() {
  if (isCancelled())
    finishOperation();
  else
    main();
}
std::shared_ptr<AsyncBlockOperation> AsyncBlockOperation::create(Block block) {
  return std::make_shared<AsyncBlockOperation>(std::move(block));
}
void AsyncBlockOperation::main() {
  block_([this] { finish(); });
}

std::shared_ptr<OperationQueue> OperationQueue::create(std::string name) {
  return std::make_shared<OperationQueue>(Token{}, std::move(name));
}
const std::shared_ptr<OperationQueue>& OperationQueue::main() {
  static auto* q = new std::shared_ptr<OperationQueue>(create("main"));
  return *q;
}
OperationQueue::OperationQueue(Token, std::string name) : name_(std::move(name)) {}
OperationQueue::~OperationQueue() = default;
// Runs the operation on the caller's thread; a synchronous one is finished when this returns. The
// limit, the priority and the suspended flag are not consulted.
void OperationQueue::addOperation(const std::shared_ptr<Operation>& op) {
  op->start();
}
// By the time the caller gets the operation its block has run, so a completion block must be set
// on an operation created beforehand.
std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> block) {
  auto op = BlockOperation::create(std::move(block));
  addOperation(op);
  return op;
}
// Runs the list in order, one after another. The wait flag is unnamed because synchronous
// operations have finished when the loop ends.
void OperationQueue::addOperations(const std::vector<std::shared_ptr<Operation>>& ops, bool) {
  for (auto& op : ops)
    addOperation(op);
}
int OperationQueue::maxConcurrentOperationCount() const {
  return maxConcurrent_;
}
void OperationQueue::setMaxConcurrentOperationCount(int count) {
  maxConcurrent_ = count;
}
void OperationQueue::setSuspended(bool s) {
  suspended_ = s;
}
bool OperationQueue::isSuspended() const {
  return suspended_;
}
void OperationQueue::cancelAllOperations() {}
// Empty, with operationCount() at zero to match, because addOperation() keeps no list.
std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
  return {};
}
size_t OperationQueue::operationCount() const {
  return 0;
}
void OperationQueue::waitUntilAllOperationsAreFinished() {}
// Null until setUnderlyingQueue() stores a queue, since the constructor leaves the member empty.
std::shared_ptr<DispatchQueue> OperationQueue::underlyingQueue() const {
  return underlying_;
}
void OperationQueue::setUnderlyingQueue(std::shared_ptr<DispatchQueue> queue) {
  underlying_ = std::move(queue);
}
void OperationQueue::schedule() {}
void OperationQueue::operationFinished(Operation*) {}

// The class only declares this type; its fields are known to this file alone and can change
// without touching users of the header.
struct NotificationCenter::Registration {
  std::string name;
  Block block;
};
NotificationCenter& NotificationCenter::defaultCenter() {
  static auto* c = new NotificationCenter();
  return *c;
}
NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;
NotificationCenter::Token NotificationCenter::addObserver(const std::string& name,
                                                          const Value& object,
                                                          std::shared_ptr<DispatchQueue> queue,
                                                          Block block) {
  return addObserver(nullptr, name, object, std::move(queue), std::move(block));
}
NotificationCenter::Token NotificationCenter::addObserver(const void*,
                                                          const std::string&,
                                                          const Value&,
                                                          std::shared_ptr<DispatchQueue>,
                                                          Block) {
  // Every call returns a new non-null token, so two registrations never share one.
  return std::make_shared<ObserverToken>();
}
void NotificationCenter::removeObserver(const Token&) {}
void NotificationCenter::removeObserver(const void*) {}
void NotificationCenter::removeObserver(const void*, const std::string&) {}
void NotificationCenter::post(const Notification&) {}
// Packs the arguments so that both forms go through the single post() taking a Notification.
void NotificationCenter::post(const std::string& name, const Value& object, const Value& userInfo) {
  post(Notification{name, object, userInfo});
}
void NotificationCenter::reset() {}

namespace testing {
// The clock is installed for the lifetime of the scope. Scopes must not be nested: the destructor
// installs the real clock, not the previous one, so ending an inner scope would also end the
// virtual time of the outer.
VirtualClockScope::VirtualClockScope(Date wallStart)
    : clock_(std::make_shared<VirtualClock>(wallStart)) {
  Clock::install(clock_);
}
VirtualClockScope::~VirtualClockScope() {
  Clock::installReal();
}
}  // namespace testing

}  // namespace platform
