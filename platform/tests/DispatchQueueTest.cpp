#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/tests/DispatchTestSupport.h"

using namespace std::chrono_literals;
using platform::DispatchQueue;
using platform::DispatchSemaphore;
using platform::DispatchSyncResult;
using platform::DispatchWorkItem;
using platform::Timer;

namespace {

using dispatchtest::Trace;
using dispatchtest::vms;

const char* result(DispatchSyncResult r) {
  return r == DispatchSyncResult::executed ? "executed" : "refused";
}

// A scenario adds work to queues; the test then runs the virtual clock until idle and compares
// the trace.
struct QueueCase {
  const char* name;
  std::function<void(Trace&)> scenario;
  std::string expected;
};

std::string numbers(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += (i ? " " : "") + std::to_string(i);
  return s;
}

const QueueCase kQueueCases[] = {
    {"SerialOrder",
     [](Trace& t) {
       auto q = DispatchQueue::create("serial");
       for (int i = 0; i < 200; ++i)
         q->async([&t, i] { t.add(std::to_string(i)); });
     },
     numbers(200)},
    {"SerialQueueRunsOneItemAtATime",
     [](Trace& t) {
       auto q = DispatchQueue::create("serial");
       auto inside = std::make_shared<std::atomic<int>>(0);
       for (int i = 0; i < 50; ++i) {
         q->async([&t, inside] {
           if (inside->fetch_add(1) != 0)
             t.add("overlap");
           inside->fetch_sub(1);
         });
       }
       q->async([&t] { t.add("done"); });
     },
     "done"},
    {"CancelBeforeStartNeverRuns",
     [](Trace& t) {
       auto q = DispatchQueue::create("serial");
       auto gate = std::make_shared<DispatchSemaphore>(0);
       q->async([&t, gate] {
         gate->wait();
         t.add("first");
       });
       auto item = DispatchWorkItem::create([&t] { t.add("cancelled item ran"); });
       q->async(item);
       q->async([&t, item] { t.add(item->isCancelled() ? "after" : "not cancelled"); });
       item->cancel();
       gate->signal();
     },
     "first after"},
    {"CancelledDelayedItemNeverRuns",
     [](Trace& t) {
       auto q = DispatchQueue::create("serial");
       auto item = DispatchWorkItem::create([&t] { t.add("cancelled item ran"); });
       q->asyncAfter(1.0, item);
       q->asyncAfter(2.0, [&t] { t.add("later@" + vms()); });
       item->cancel();
     },
     "later@2000"},
    {"BarrierWaitsForEarlierItemsAndRunsAlone",
     [](Trace& t) {
       auto q = DispatchQueue::createConcurrent("concurrent");
       auto running = std::make_shared<std::atomic<int>>(0);
       for (int i = 0; i < 3; ++i) {
         q->async([&t, running] {
           running->fetch_add(1);
           t.add("r");
           running->fetch_sub(1);
         });
       }
       q->asyncBarrier([&t, running] {
         t.add(running->load() == 0 ? "b<" : "b-not-alone");
         t.add("b>");
       });
       for (int i = 0; i < 3; ++i)
         q->async([&t] { t.add("w"); });
     },
     "r r r b< b> w w w"},
    {"SyncFromAnotherQueueRunsOnTheTargetQueue",
     [](Trace& t) {
       auto a = DispatchQueue::create("A");
       auto b = DispatchQueue::create("B");
       a->async([&t, a, b] {
         auto r = b->sync([&t, a, b] {
           t.add(DispatchQueue::currentLabel() + (b->isCurrent() ? "+B" : "") +
                 (a->isCurrent() ? "+A" : ""));
         });
         t.add(result(r));
         t.add(DispatchQueue::currentLabel());
       });
     },
     "B+B+A executed A"},
    {"SyncOntoTheHeldQueueIsRefused",
     [](Trace& t) {
       auto a = DispatchQueue::create("A");
       a->async([&t, a] {
         t.add(result(a->sync([&t] { t.add("ran"); })));
         t.add("on " + DispatchQueue::currentLabel());
       });
     },
     "refused on A"},
    {"SyncThroughAChainBackToTheHeldQueueIsRefused",
     [](Trace& t) {
       auto a = DispatchQueue::create("A");
       auto b = DispatchQueue::create("B");
       a->async([&t, a, b] {
         auto outer = b->sync([&t, a] { t.add(result(a->sync([&t] { t.add("ran"); }))); });
         t.add(result(outer));
       });
     },
     "refused executed"},
    {"SyncOntoAQueueTargetingTheHeldQueueIsRefused",
     [](Trace& t) {
       auto target = DispatchQueue::create("target");
       auto inner = DispatchQueue::create("inner", DispatchQueue::Kind::serial, target);
       target->async([&t, inner] { t.add(result(inner->sync([&t] { t.add("ran"); }))); });
       inner->async([&t, target] {
         t.add(DispatchQueue::currentLabel() + (target->isCurrent() ? "+target" : ""));
       });
     },
     "refused inner+target"},
    {"SerialQueueOnTheGlobalQueueKeepsItsOrderInsideBoth",
     [](Trace& t) {
       auto q =
           DispatchQueue::create("onGlobal", DispatchQueue::Kind::serial, DispatchQueue::global());
       auto n = std::make_shared<int>(0);
       // More items than one drain takes before it gives way to other queues.
       for (int i = 0; i < 300; ++i)
         q->async([&t, n, i] {
           if (*n != i)
             t.add("out of order");
           ++*n;
         });
       q->async([&t, n, q] {
         t.add(std::to_string(*n) + " " + DispatchQueue::currentLabel() +
               (DispatchQueue::global()->isCurrent() ? "+global" : ""));
         t.add(result(DispatchQueue::global()->sync([] {})));
         t.add(result(q->sync([] {})));
       });
     },
     "300 onGlobal+global executed refused"},
    {"PlainSyncOntoTheCurrentConcurrentQueueRuns",
     [](Trace& t) {
       auto c = DispatchQueue::createConcurrent("C");
       c->async([&t, c] {
         t.add(result(c->sync([&t] { t.add("ran"); })));
         t.add(result(c->syncBarrier([&t] { t.add("barrier ran"); })));
       });
     },
     "ran executed refused"},
    {"AsyncAfterRunsAtExactVirtualTimes",
     [](Trace& t) {
       auto q = DispatchQueue::create("timed");
       q->asyncAfter(1.5, [&t] { t.add("a@" + vms()); });
       q->asyncAfter(500ms, [&t] { t.add("b@" + vms()); });
       q->asyncAfter(1.5, [&t] { t.add("c@" + vms()); });
       q->asyncAfter(0.0, [&t] { t.add("d@" + vms()); });
       q->asyncAfter(60.0, [&t] { t.add("e@" + vms()); });
     },
     "d@0 b@500 a@1500 c@1500 e@60000"},
    {"RepeatingTimerInvalidatedFromItsOwnCallback",
     [](Trace& t) {
       auto q = DispatchQueue::create("timer");
       auto fired = std::make_shared<int>(0);
       Timer::scheduledTimer(1.0, true, q, [&t, fired](Timer& timer) {
         t.add("tick@" + vms());
         if (++*fired == 3) {
           timer.invalidate();
           t.add(timer.isValid() ? "still valid" : "invalid");
         }
       });
     },
     "tick@1000 tick@2000 tick@3000 invalid"},
    {"MainQueueRunsOnTheThreadThatDrivesTheClock",
     [](Trace& t) {
       DispatchQueue::main()->async([&t] {
         t.add(DispatchQueue::currentLabel());
         t.add(platform::RunLoop::isMainThread() ? "main thread" : "other thread");
         t.add(result(DispatchQueue::main()->sync([] {})));
       });
       DispatchQueue::global()->async([&t] {
         // From a worker, a sync onto the main queue waits for the run loop to serve it.
         t.add(result(DispatchQueue::main()->sync([&t] { t.add("in main sync"); })));
       });
     },
     "main-thread main thread refused in main sync executed"},
    // The first fire is handed to a queue that is busy; the timer is armed again before the
    // queue gets to it: only the new arming's fire runs, at the new time.
    {"RearmedTimerNeverRunsAFireOfItsEarlierArming",
     [](Trace& t) {
       auto q = DispatchQueue::create("rearm");
       auto gate = std::make_shared<DispatchSemaphore>(0);
       auto timer = Timer::scheduledTimer(1.0, false, q, [&t](Timer& timer) {
         t.add("fired@" + vms() + " arming " + std::to_string(timer.arming()));
       });
       q->asyncAfter(0.5, [gate] { gate->wait(); });
       DispatchQueue::global()->asyncAfter(1.5, [&t, timer, gate] {
         t.add("rearmed " + std::to_string(timer->rearm(1s)));
         gate->signal();
       });
     },
     "rearmed 2 fired@2500 arming 2"},
    {"RearmedRepeatingTimerGoesOnFromItsNewStart",
     [](Trace& t) {
       auto q = DispatchQueue::create("rearm");
       auto timer = Timer::scheduledTimer(1.0, true, q, [&t](Timer&) { t.add("tick@" + vms()); });
       q->asyncAfter(1.5, [timer] { timer->rearm(2s); });
       q->asyncAfter(6.0, [timer] { timer->invalidate(); });
     },
     "tick@1000 tick@3500 tick@5500"},
    {"InvalidatedTimerRearmedIsValidAgain",
     [](Trace& t) {
       auto q = DispatchQueue::create("rearm");
       auto timer = Timer::scheduledTimer(1.0, false, q, [&t](Timer& timer) {
         t.add("fired@" + vms() + " arming " + std::to_string(timer.arming()));
       });
       timer->invalidate();
       q->asyncAfter(2.0, [&t, timer] {
         timer->rearm(500ms);
         t.add(timer->isValid() ? "valid" : "invalid");
       });
     },
     "valid fired@2500 arming 2"},
    {"TimerOnTheMainRunLoop",
     [](Trace& t) {
       Timer::scheduledTimer(2.0, false, [&t](Timer& timer) {
         t.add("fired@" + vms() + (DispatchQueue::main()->isCurrent() ? " on main" : ""));
         t.add(timer.isValid() ? "valid" : "invalid");
       });
     },
     "fired@2000 on main invalid"},
};

void PrintTo(const QueueCase& c, std::ostream* os) {
  *os << c.name;
}

class QueueBehaviour : public dispatchtest::VirtualClockTest,
                       public ::testing::WithParamInterface<QueueCase> {};

TEST_P(QueueBehaviour, Trace) {
  Trace trace;
  GetParam().scenario(trace);
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Dispatch,
                         QueueBehaviour,
                         ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

using DispatchQueueTest = dispatchtest::VirtualClockTest;

// Two threads that each hold one queue and sync onto the other's queue would wait for each other
// forever; whichever sync closes the cycle is refused, whatever the order they came in.
TEST_F(DispatchQueueTest, CrossThreadSyncCycleIsRefusedOnce) {
  auto a = DispatchQueue::create("A");
  auto b = DispatchQueue::create("B");
  DispatchSemaphore bothHeld(0);
  DispatchSemaphore goA(0), goB(0);
  Trace trace;
  a->async([&] {
    bothHeld.signal();
    goA.wait();
    trace.add(result(b->sync([] {})));
  });
  b->async([&] {
    bothHeld.signal();
    goB.wait();
    trace.add(result(a->sync([] {})));
  });
  bothHeld.wait();
  bothHeld.wait();
  goA.signal();
  goB.signal();
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.count("refused"), 1u);
  EXPECT_EQ(trace.count("executed"), 1u);
}

TEST_F(DispatchQueueTest, SyncWaitsForEarlierItemsAndReturnsTheValue) {
  auto q = DispatchQueue::create("values");
  DispatchSemaphore gate(0);
  int counter = 0;
  q->async([&] {
    gate.wait();
    counter = 41;
  });
  gate.signal();
  auto value = q->syncValue([&] { return counter + 1; });
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, 42);
  q->async([&] { EXPECT_FALSE(q->syncValue([] { return 1; }).has_value()); });
  clock->runUntilIdle();
}

TEST_F(DispatchQueueTest, ItemsOfAQueueTargetingASerialQueueAreSerialisedWithIt) {
  auto target = DispatchQueue::create("target");
  auto a = DispatchQueue::create("a", DispatchQueue::Kind::serial, target);
  auto c = DispatchQueue::create("c", DispatchQueue::Kind::concurrent, target);
  std::atomic<int> inside{0};
  std::atomic<bool> overlap{false};
  auto work = [&] {
    if (inside.fetch_add(1) != 0)
      overlap = true;
    inside.fetch_sub(1);
  };
  for (int i = 0; i < 50; ++i) {
    a->async(work);
    c->async(work);
    target->async(work);
  }
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_FALSE(overlap.load());
}

TEST_F(DispatchQueueTest, WorkItemWaitAndNotify) {
  auto q = DispatchQueue::create("items");
  Trace trace;
  auto item = DispatchWorkItem::create([&] { trace.add("item@" + vms()); });
  item->notify(DispatchQueue::main(), [&] { trace.add("notified@" + vms()); });
  q->asyncAfter(3.0, item);
  auto waited = platform::DispatchTimeoutResult::timedOut;
  DispatchQueue::global()->async([&] { waited = item->wait(5s); });
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(waited, platform::DispatchTimeoutResult::success);
  EXPECT_EQ(trace.str(), "item@3000 notified@3000");
}

// Items added faster than they run pile up in the queue and in the pool's list of ready work, well
// past what either keeps between bursts; they run in order, every one once, burst after burst.
TEST_F(DispatchQueueTest, BurstsLargerThanTheKeptStorageRunInOrder) {
  auto q = DispatchQueue::create("burst");
  auto c = DispatchQueue::createConcurrent("burst.concurrent");
  for (int round = 0; round < 2; ++round) {
    std::vector<int> seen;  // on q only
    std::atomic<int> concurrentRuns{0};
    q->async([&] {
      for (int i = 0; i < 1000; ++i) {
        q->async([&seen, i] { seen.push_back(i); });
        c->async([&] { concurrentRuns.fetch_add(1); });
      }
    });
    EXPECT_TRUE(clock->runUntilIdle());
    std::vector<int> expected(1000);
    for (int i = 0; i < 1000; ++i)
      expected[i] = i;
    EXPECT_EQ(seen, expected) << "round " << round;
    EXPECT_EQ(concurrentRuns.load(), 1000) << "round " << round;
  }
}

// A chain of syncs deeper than the queues a thread keeps inline: inside, every queue of it is
// current and a sync back onto one is refused; on the way out each is let go again.
TEST_F(DispatchQueueTest, DeepSyncChainsKeepEveryQueueCurrent) {
  std::vector<std::shared_ptr<DispatchQueue>> queues;
  for (int i = 0; i < 12; ++i)
    queues.push_back(DispatchQueue::create("deep" + std::to_string(i)));
  std::string inside;
  std::vector<std::string> onTheWayOut;
  std::function<void(size_t)> enter = [&](size_t i) {
    if (i == queues.size()) {
      inside = DispatchQueue::currentLabel();
      for (auto& q : queues)
        inside += q->isCurrent() ? "" : " lost " + q->label();
      inside += std::string(" ") + result(queues[3]->sync([] {}));
      return;
    }
    EXPECT_EQ(queues[i]->sync([&, i] { enter(i + 1); }), DispatchSyncResult::executed);
    onTheWayOut.push_back(DispatchQueue::currentLabel() +
                          (i < queues.size() && queues[i]->isCurrent() ? " still holds" : ""));
  };
  DispatchQueue::global()->async([&] { enter(0); });
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(inside, "deep11 refused");
  std::vector<std::string> expected;
  for (int i = 11; i >= 0; --i)
    expected.push_back(i > 0 ? "deep" + std::to_string(i - 1) : "global");
  EXPECT_EQ(onTheWayOut, expected);
  for (auto& q : queues)
    EXPECT_EQ(q->sync([] {}), DispatchSyncResult::executed) << q->label();
}

// The production path: the real clock, the timer thread and real worker threads.
TEST(DispatchRealClock, SerialOrderSyncAndDelayedWork) {
  platform::testing::resetAll();
  auto q = DispatchQueue::create("real");
  std::vector<int> seen;
  for (int i = 0; i < 100; ++i)
    q->async([&seen, i] { seen.push_back(i); });
  EXPECT_EQ(q->sync([] {}), DispatchSyncResult::executed);
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  DispatchSemaphore done(0);
  auto start = platform::Clock::monotonicNow();
  platform::MonotonicTime ranAt{};
  q->asyncAfter(1ms, [&] {
    ranAt = platform::Clock::monotonicNow();
    done.signal();
  });
  done.wait();
  EXPECT_GE(ranAt - start, 1ms);
  EXPECT_EQ(DispatchSemaphore(0).wait(1ms), platform::DispatchTimeoutResult::timedOut);

  platform::DispatchGroup group;
  DispatchQueue::global()->async(group, [] {});
  EXPECT_EQ(group.wait(platform::DispatchTime::distantFuture()),
            platform::DispatchTimeoutResult::success);

  // With the real clock, the run loop serves what the main queue holds and returns.
  bool ranOnMain = false;
  DispatchQueue::main()->async([&] { ranOnMain = platform::RunLoop::isMainThread(); });
  EXPECT_TRUE(platform::RunLoop::main().runUntilIdle());
  EXPECT_TRUE(ranOnMain);
}

}  // namespace
