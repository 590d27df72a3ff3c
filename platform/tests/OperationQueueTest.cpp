/*
 * Runs operations through OperationQueue under a virtual clock and checks their order, timing and
 * completion. Most scenarios sit in a table: each builds its queues, drives the clock and leaves a
 * trace that is compared as one string. Separate tests below cover a race between cancelling and
 * finishing, the concurrency limit, adding an operation twice and a blocking wait. Times in the
 * traces are virtual milliseconds, so delays of seconds are exact.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "platform/dispatch/AsyncOperation.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Error.h"
#include "platform/tests/DispatchTestSupport.h"

using namespace std::chrono_literals;
using platform::AsyncBlockOperation;
using platform::AsyncOperation;
using platform::BlockOperation;
using platform::DispatchQueue;
using platform::Operation;
using platform::OperationQueue;
using platform::QueuePriority;

namespace {

using dispatchtest::Trace;
using dispatchtest::vms;

// The block keeps a reference to the trace, so the trace has to outlive the operation; the name is
// copied.
std::shared_ptr<Operation> traced(Trace& t, std::string name) {
  auto op = BlockOperation::create([&t, name] { t.add(name); });
  op->setName(name);
  return op;
}

// An asynchronous operation that finishes `seconds` of virtual time after it starts.
std::shared_ptr<Operation> timed(Trace& t, std::string name, double seconds) {
  // The operation counts as running until finish is called, not until this block returns. Started
  // at 1000 with a delay of one second, "b" leaves "b<@1000" now and "b>@2000" later.
  auto op = AsyncBlockOperation::create([&t, name, seconds](const std::function<void()>& finish) {
    t.add(name + "<@" + vms());
    DispatchQueue::global()->asyncAfter(seconds, [&t, name, finish] {
      t.add(name + ">@" + vms());
      finish();
    });
  });
  op->setName(name);
  return op;
}

std::string names(const std::vector<std::shared_ptr<Operation>>& ops) {
  std::string s;
  for (auto& op : ops)
    s += (s.empty() ? "" : " ") + op->name();
  return s;
}

struct OperationCase {
  const char* name;
  // Runs the scenario; the virtual clock is driven by the scenario itself where it needs steps.
  std::function<void(Trace&, platform::VirtualClock&)> scenario;
  // The trace entries in order, joined by single spaces.
  std::string expected;
};

const OperationCase kOperationCases[] = {
    {"OneAtATimeKeepsAddOrder",
     [](Trace& t, platform::VirtualClock& clock) {
       auto q = OperationQueue::create("one");
       q->setMaxConcurrentOperationCount(1);
       q->addOperation(timed(t, "a", 1.0));
       q->addOperation(timed(t, "b", 1.0));
       q->addOperation(traced(t, "c"));
       clock.runUntilIdle();
       // Finished operations leave the queue, hence the closing 0.
       t.add(std::to_string(q->operationCount()));
     },
     "a<@0 a>@1000 b<@1000 b>@2000 c 0"},
    {"SuspendLetsTheRunningOperationFinish",
     [](Trace& t, platform::VirtualClock& clock) {
       auto q = OperationQueue::create("suspend");
       q->setMaxConcurrentOperationCount(1);
       auto first = timed(t, "first", 2.0);
       q->addOperation(first);
       // Stops as soon as the operation has started. It needs two seconds to finish, so it is
       // still in progress when the queue is suspended.
       clock.runUntil([&] { return first->isExecuting(); }, 1s);
       q->suspend();
       auto second = traced(t, "second");
       q->addOperation(second);
       clock.runUntilIdle();
       // Suspending holds back new starts only: the first operation has ended and left the list,
       // while the second still waits in it.
       t.add("[" + names(q->operations()) + "]");
       q->resume();
       clock.runUntilIdle();
       t.add("[" + names(q->operations()) + "]");
     },
     "first<@0 first>@2000 [second] second []"},
    {"CancelAllFinishesWaitingOperationsWithoutTheirWork",
     [](Trace& t, platform::VirtualClock& clock) {
       auto q = OperationQueue::create("cancel");
       q->setMaxConcurrentOperationCount(1);
       auto running = timed(t, "running", 1.0);
       q->addOperation(running);
       clock.runUntil([&] { return running->isExecuting(); }, 1s);
       for (const char* name : {"x", "y"}) {
         auto op = traced(t, name);
         // A cancelled operation still runs its completion block, so "done" appears twice although
         // neither "x" nor "y" is traced as work.
         op->setCompletionBlock([&t] { t.add("done"); });  // in either order
         q->addOperation(op);
       }
       t.add("[" + names(q->operations()) + "]");
       // Cancelling marks the running operation but does not interrupt it: its delayed block still
       // writes "running>@1000" and finishes it.
       q->cancelAllOperations();
       clock.runUntilIdle();
       t.add(running->isCancelled() && running->isFinished() ? "cancelled" : "not cancelled");
       t.add(std::to_string(q->operationCount()));
     },
     "running<@0 [running x y] running>@1000 done done cancelled 0"},
    {"DependenciesOrderOperationsAcrossQueues",
     [](Trace& t, platform::VirtualClock& clock) {
       auto q = OperationQueue::create("deps");
       auto other = OperationQueue::create("other");
       auto a = timed(t, "a", 3.0);
       auto b = traced(t, "b");
       auto c = traced(t, "c");
       c->addDependency(b);
       b->addDependency(a);
       // Added in the reverse of the order in which they can run. Both must wait for "a", which
       // goes to another queue and is added last, so neither add order nor queue limits can
       // explain the result.
       q->addOperation(c);
       q->addOperation(b);
       other->addOperation(a);
       clock.runUntilIdle();
     },
     "a<@0 a>@3000 b c"},
    {"HigherPriorityStartsFirst",
     [](Trace& t, platform::VirtualClock& clock) {
       auto q = OperationQueue::create("priority");
       q->setMaxConcurrentOperationCount(1);
       // While suspended, the queue collects all six before choosing any. Without this, "low"
       // could start before the others were added.
       q->suspend();
       const std::pair<const char*, QueuePriority> ops[] = {
           {"low", QueuePriority::low},           {"normal1", QueuePriority::normal},
           {"veryHigh", QueuePriority::veryHigh}, {"high", QueuePriority::high},
           {"veryLow", QueuePriority::veryLow},   {"normal2", QueuePriority::normal}};
       for (auto& [name, priority] : ops) {
         auto op = traced(t, name);
         op->setQueuePriority(priority);
         q->addOperation(op);
       }
       // With one slot, the highest priority is taken each time; "normal1" and "normal2" are equal
       // and keep their add order.
       q->resume();
       clock.runUntilIdle();
     },
     "veryHigh high normal1 normal2 low veryLow"},
    {"OperationsOfTheMainQueueRunOnTheMainQueue",
     [](Trace& t, platform::VirtualClock& clock) {
       OperationQueue::main()->addOperation(
           [&t] { t.add(DispatchQueue::main()->isCurrent() ? "on main" : "elsewhere"); });
       clock.runUntilIdle();
     },
     "on main"},
};

// GoogleTest finds this by overload and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const OperationCase& c, std::ostream* os) {
  *os << c.name;
}

class OperationQueueBehaviour : public dispatchtest::VirtualClockTest,
                                public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationQueueBehaviour, Trace) {
  Trace trace;
  GetParam().scenario(trace, clock.clock());
  EXPECT_EQ(trace.str(), GetParam().expected);
}

// The case names become part of the test names, so each must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Dispatch,
                         OperationQueueBehaviour,
                         ::testing::ValuesIn(kOperationCases),
                         [](const auto& info) { return std::string(info.param.name); });

using OperationQueueTest = dispatchtest::VirtualClockTest;

// An operation whose cancel() also finishes it, cancelled while its own work finishes it on
// another thread: whatever the interleaving, it finishes exactly once.
class SelfFinishingOnCancel : public AsyncOperation {
 public:
  // The counter is held by reference and must stay at the same address for as long as the
  // completion block can run.
  explicit SelfFinishingOnCancel(std::atomic<int>& completions) {
    setCompletionBlock([&completions] { completions.fetch_add(1); });
  }
  void main() override {
    // The shared pointer keeps the operation alive until the queued block has run.
    // shared_from_this() needs an owner, so objects of this class must be created through
    // make_shared or the like.
    auto self = std::static_pointer_cast<SelfFinishingOnCancel>(shared_from_this());
    DispatchQueue::global()->async([self] { self->finish(); });
  }
  // finish() can be called twice for one operation, here and from the block queued by main(); only
  // one of the calls may count as the completion.
  void cancel() override {
    AsyncOperation::cancel();
    finish();
  }
};

TEST_F(OperationQueueTest, FinishOnceUnderARaceOfCancelAndFinish) {
  auto q = OperationQueue::create("race");
  constexpr int kOperations = 200;
  // Sized once and never grown: atomics cannot be moved, and the operations hold references to the
  // elements.
  std::vector<std::atomic<int>> completions(kOperations);
  std::vector<std::shared_ptr<Operation>> ops;
  for (int i = 0; i < kOperations; ++i) {
    auto op = std::make_shared<SelfFinishingOnCancel>(completions[i]);
    ops.push_back(op);
    q->addOperation(op);
    // Queued without waiting for the operation to start, so the cancel may come before, during or
    // after its work.
    DispatchQueue::global()->async([op] { op->cancel(); });
  }
  EXPECT_TRUE(clock->runUntilIdle());
  q->waitUntilAllOperationsAreFinished();
  for (int i = 0; i < kOperations; ++i) {
    EXPECT_EQ(completions[i].load(), 1) << i;
    EXPECT_TRUE(ops[i]->isFinished());
    EXPECT_FALSE(ops[i]->isExecuting());
  }
  EXPECT_EQ(q->operationCount(), 0u);
}

TEST_F(OperationQueueTest, MaximumConcurrencyBoundsTheRunningOperations) {
  auto q = OperationQueue::create("two");
  q->setMaxConcurrentOperationCount(2);
  // running is the number in progress now, most the highest number seen so far.
  std::atomic<int> running{0}, most{0};
  for (int i = 0; i < 6; ++i) {
    q->addOperation(AsyncBlockOperation::create([&](const std::function<void()>& finish) {
      int now = running.fetch_add(1) + 1;
      int seen = most.load();
      // Raises the maximum without a lock. A failed exchange reloads seen, and the loop ends once
      // the stored maximum is at least now, so a larger value from another thread is never
      // overwritten.
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      DispatchQueue::global()->asyncAfter(1.0, [&running, finish] {
        // Must come before finish(), which frees the slot: the next operation could otherwise
        // start while this one is still counted, and most would reach 3.
        running.fetch_sub(1);
        finish();
      });
    }));
  }
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(most.load(), 2);
  // Six operations of one second, two at a time, take three rounds. A lower total would mean the
  // limit was exceeded, a higher one that a slot stood idle.
  EXPECT_EQ(platform::Clock::monotonicNow(), 3s);
  EXPECT_EQ(q->operationCount(), 0u);
}

TEST_F(OperationQueueTest, AnOperationIsAddedOnce) {
  auto q = OperationQueue::create("once");
  auto op = BlockOperation::create([] {});
  q->addOperation(op);
  EXPECT_THROW(q->addOperation(op), platform::Exception);
  clock->runUntilIdle();
  // Having finished does not make an operation reusable, not even on a different queue.
  EXPECT_THROW(OperationQueue::create("other")->addOperation(op), platform::Exception);
}

TEST_F(OperationQueueTest, WaitUntilFinishedFromTheTestThread) {
  auto q = OperationQueue::create("wait");
  Trace trace;
  auto op = timed(trace, "op", 30.0);
  // The second argument makes the call wait. Nothing here runs the clock, so the wait itself has
  // to carry virtual time forward to 30000.
  q->addOperations({op}, true);
  EXPECT_TRUE(op->isFinished());
  EXPECT_EQ(trace.str(), "op<@0 op>@30000");
}

}  // namespace
