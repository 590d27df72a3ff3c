/*
 * Runs dispatch queues, semaphores, groups, timers and run loops on a virtual clock and checks the
 * exact virtual time of what happens. A typical test queues delayed work, moves the clock with
 * runFor, runUntil or runUntilIdle, then compares a Trace string whose entries carry the virtual
 * milliseconds from vms(). Time stands still while work can run and jumps to the next deadline
 * once everything is waiting. Blocks capture locals by reference, so the clock must run them
 * before those locals leave scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <thread>

#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/ExternalWork.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/tests/DispatchTestSupport.h"

using namespace std::chrono_literals;
using platform::Clock;
using platform::DispatchGroup;
using platform::DispatchQueue;
using platform::DispatchSemaphore;
using platform::DispatchTime;
using platform::DispatchTimeoutResult;
using platform::MonotonicTime;
using platform::Timer;

namespace {

using dispatchtest::Trace;
using dispatchtest::vms;
using VirtualClockTest = dispatchtest::VirtualClockTest;

// A scan with a 60-second time-out, waited for on a serial queue: it ends at exactly the virtual
// time of the signal, or of the time-out when nothing signals.
struct TimeoutCase {
  // Becomes part of the gtest test name, so it must be unique, non-empty and made of ASCII letters
  // and digits.
  const char* name;
  // Seconds until the signal; nullopt means nothing signals and the wait runs out.
  std::optional<double> signalAfter;
  DispatchTimeoutResult expected;
  MonotonicTime endsAt;
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const TimeoutCase& c, std::ostream* os) {
  *os << c.name;
}

// The clock comes from the fixture base. WithParamInterface adds just the parameter, where
// TestWithParam would bring in a second ::testing::Test base.
class ScanTimeout : public dispatchtest::VirtualClockTest,
                    public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(ScanTimeout, EndsAtTheExactVirtualTime) {
  auto scanQueue = DispatchQueue::create("scan");
  auto found = std::make_shared<DispatchSemaphore>(0);
  std::optional<DispatchTimeoutResult> outcome;
  MonotonicTime endedAt{};
  scanQueue->async([&] {
    // The deadline is taken when the block runs, at virtual time 0, so it falls at 60 s. A signal
    // at 59.999 s is still a success.
    outcome = found->wait(DispatchTime::now() + 60.0);
    endedAt = Clock::monotonicNow();
  });
  if (GetParam().signalAfter)
    DispatchQueue::global()->asyncAfter(*GetParam().signalAfter, [found] { found->signal(); });
  EXPECT_TRUE(clock->runUntilIdle());
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, GetParam().expected);
  EXPECT_EQ(endedAt, GetParam().endsAt);
  // With a signal at 30 s the clock must also rest at 30 s: the deadline of the finished wait may
  // not carry it on to 60 s.
  EXPECT_EQ(Clock::monotonicNow(), GetParam().endsAt);
}

INSTANTIATE_TEST_SUITE_P(Dispatch,
                         ScanTimeout,
                         ::testing::Values(TimeoutCase{"NothingFound", std::nullopt,
                                                       DispatchTimeoutResult::timedOut, 60s},
                                           TimeoutCase{"FoundAfter30s", 30.0,
                                                       DispatchTimeoutResult::success, 30s},
                                           TimeoutCase{"FoundJustBeforeTheTimeOut", 59.999,
                                                       DispatchTimeoutResult::success, 59999ms}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualClockTest, AWaitOnTheTestThreadDrivesTheClock) {
  DispatchSemaphore never(0);
  // Nothing else drives the clock here, so the wait itself has to move it to the deadline.
  EXPECT_EQ(never.wait(DispatchTime::now() + 60.0), DispatchTimeoutResult::timedOut);
  EXPECT_EQ(Clock::monotonicNow(), 60s);

  // Work due before the deadline runs while the test thread waits.
  DispatchSemaphore signalled(0);
  auto q = DispatchQueue::create("q");
  q->asyncAfter(5.0, [&] { signalled.signal(); });
  EXPECT_EQ(signalled.wait(DispatchTime::now() + 10.0), DispatchTimeoutResult::success);
  // 60 s from the first wait plus 5 s to the signal; the unused deadline at 70 s is not reached.
  EXPECT_EQ(Clock::monotonicNow(), 65s);

  // The waiting test thread serves the main queue meanwhile.
  DispatchQueue::main()->asyncAfter(1.0, [&] { signalled.signal(); });
  // With no deadline to end it, this wait returns only because the block on the main queue runs
  // during it.
  EXPECT_EQ(signalled.wait(DispatchTime::distantFuture()), DispatchTimeoutResult::success);
  EXPECT_EQ(Clock::monotonicNow(), 66s);

  Clock::sleepFor(2.5);
  EXPECT_EQ(Clock::monotonicNow(), 68500ms);
}

TEST_F(VirtualClockTest, SleepOnAWorkerCountsAsIdle) {
  auto q = DispatchQueue::create("sleeper");
  Trace trace;
  q->async([&] {
    Clock::sleepFor(10s);
    trace.add("woke@" + vms());
  });
  // Queued behind the sleeper on the same serial queue, so it starts only at 10 s, while the
  // global queue's block runs at 4 s during the sleep.
  q->async([&] { trace.add("next@" + vms()); });
  DispatchQueue::global()->asyncAfter(4.0, [&] { trace.add("other@" + vms()); });
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), "other@4000 woke@10000 next@10000");
}

TEST_F(VirtualClockTest, RunForStopsAtTheExactEndAndLeavesLaterWork) {
  auto q = DispatchQueue::create("q");
  Trace trace;
  q->asyncAfter(5.0, [&] { trace.add("5"); });
  q->asyncAfter(10.0, [&] { trace.add("10"); });
  q->asyncAfter(15.0, [&] { trace.add("15"); });
  // Work due exactly at the end, here at 10 s, is still run.
  clock->runFor(10s);
  EXPECT_EQ(trace.str(), "5 10");
  EXPECT_EQ(Clock::monotonicNow(), 10s);
  clock->runFor(1s);
  // Nothing is due at 11 s, yet the clock stops there and not at the next deadline, 15 s.
  EXPECT_EQ(Clock::monotonicNow(), 11s);
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), "5 10 15");
}

TEST_F(VirtualClockTest, RunUntilStopsWhenThePredicateHoldsOrAtTheLimit) {
  std::atomic<int> ticks{0};
  auto timer = Timer::scheduledTimer(1.0, true, DispatchQueue::create("t"),
                                     [&](Timer&) { ticks.fetch_add(1); });
  EXPECT_TRUE(clock->runUntil([&] { return ticks.load() == 3; }, 60s));
  EXPECT_EQ(Clock::monotonicNow(), 3s);
  // The limit counts from the present time: 3 s + 2.5 s = 5.5 s, with ticks at 4 s and 5 s
  // bringing the count to 5.
  EXPECT_FALSE(clock->runUntil([] { return false; }, 2.5));
  EXPECT_EQ(Clock::monotonicNow(), 5500ms);
  EXPECT_EQ(ticks.load(), 5);
  // A repeating timer never lets the system go idle: runUntilIdle stops at its limit.
  clock->setIdleAdvanceLimit(10s);
  // This limit is relative too: from 5.5 s the clock goes on to 15.5 s, and the ticks at 6 s to 15
  // s make 15.
  EXPECT_FALSE(clock->runUntilIdle());
  EXPECT_EQ(ticks.load(), 15);
  timer->invalidate();
  EXPECT_TRUE(clock->runUntilIdle());
}

TEST_F(VirtualClockTest, GroupNotifyAndWaitWithDeadline) {
  DispatchGroup group;
  Trace trace;
  auto q = DispatchQueue::create("q");
  group.enter();
  group.enter();
  q->asyncAfter(2.0, [&] { group.leave(); });
  q->asyncAfter(5.0, [&] { group.leave(); });
  group.notify(DispatchQueue::main(), [&] { trace.add("notify@" + vms()); });
  DispatchQueue::global()->async([&] {
    // The leave at 2 s brings the count from 2 to 1, so the wait runs out at 3 s. The second
    // leave, at 5 s, empties the group and triggers the notify.
    trace.add(group.wait(3s) == DispatchTimeoutResult::timedOut ? "timedOut@" + vms() : "early");
  });
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), "timedOut@3000 notify@5000");
  // An extra leave is ignored; an empty group notifies at once.
  group.leave();
  EXPECT_EQ(group.wait(DispatchTime::now()), DispatchTimeoutResult::success);
}

TEST_F(VirtualClockTest, WallTimeFollowsVirtualTime) {
  platform::Date start = platform::Date::now();
  EXPECT_EQ(start, platform::Date(1700000000.0));
  clock->runFor(90s);
  EXPECT_DOUBLE_EQ(platform::Date::now().timeIntervalSince(start), 90.0);
  // Setting the wall time leaves monotonic time, and so pending deadlines, where it was.
  clock->setWallTime(platform::Date(1800000000.0));
  EXPECT_EQ(platform::Date::now(), platform::Date(1800000000.0));
  EXPECT_EQ(Clock::monotonicNow(), 90s);
}

TEST_F(VirtualClockTest, ExternalWorkKeepsTheClockFromMovingOn) {
  auto q = DispatchQueue::create("results");
  Trace trace;
  q->asyncAfter(1.0, [&] { trace.add("timeout@" + vms()); });
  // Begun before the thread starts; otherwise runUntilIdle could jump to 1 s and run the timeout
  // before the result is queued.
  auto work = platform::ExternalWork::begin();
  std::thread outside([&, work] {
    q->async([&] { trace.add("result@" + vms()); });
    // Ended only after the result is queued, so there is no moment at which the clock sees nothing
    // to wait for.
    work->end();
  });
  work.reset();
  EXPECT_TRUE(clock->runUntilIdle());
  outside.join();
  EXPECT_EQ(trace.str(), "result@0 timeout@1000");
}

TEST_F(VirtualClockTest, MainRunLoopOnItsOwnThread) {
  std::promise<std::thread::id> served;
  DispatchQueue::main()->async([&] { served.set_value(std::this_thread::get_id()); });
  std::thread loop([] { platform::RunLoop::main().run(); });
  // Blocks in real time until the loop's thread has served the main queue, so the loop is surely
  // running before the clock is driven below.
  EXPECT_EQ(served.get_future().get(), loop.get_id());

  // The driver leaves the main queue to the loop and still sees its work as busy.
  Trace trace;
  DispatchQueue::main()->asyncAfter(
      5.0, [&] { trace.add(platform::RunLoop::isMainThread() ? "main@" + vms() : "not main"); });
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), "main@5000");
  // The loop has to be told to stop first, or join() would wait on a run() that is still serving.
  platform::RunLoop::main().stop();
  loop.join();
}

TEST_F(VirtualClockTest, RunLoopRunUntilIdleIsTheVirtualClocks) {
  Trace trace;
  // The returned timer is dropped at once and still fires: scheduling it keeps it alive.
  Timer::scheduledTimer(1.5, false, [&](Timer&) { trace.add("timer@" + vms()); });
  EXPECT_TRUE(platform::RunLoop::main().runUntilIdle());
  EXPECT_EQ(trace.str(), "timer@1500");
}

// What delayed work holds is let go outside the engine's lock, whether it ran or a reset dropped
// it: a destructor there may dispatch again.
TEST_F(VirtualClockTest, DelayedWorkIsReleasedOutsideTheEngineLock) {
  struct DispatchesWhenReleased {
    DispatchesWhenReleased(std::shared_ptr<DispatchQueue> q, Trace* t, std::string n)
        : queue(std::move(q)), trace(t), name(std::move(n)) {}
    ~DispatchesWhenReleased() {
      // The block copies the trace pointer and the name because the object is gone by the time it
      // runs.
      queue->async([t = trace, n = name] { t->add(n + " released"); });
    }
    std::shared_ptr<DispatchQueue> queue;
    Trace* trace;
    std::string name;
  };
  Trace trace;
  auto q = DispatchQueue::create("releases");
  {
    // Once this scope ends, the delayed blocks are the sole owners, so each object is destroyed
    // when its block is let go.
    auto ran = std::make_shared<DispatchesWhenReleased>(q, &trace, "ran");
    auto dropped = std::make_shared<DispatchesWhenReleased>(q, &trace, "dropped");
    q->asyncAfter(1.0, [ran, &trace] { trace.add("ran@" + vms()); });
    q->asyncAfter(60.0, [dropped, &trace] { trace.add("never"); });
  }
  // Fires the block at 1 s and leaves the one at 60 s for the reset to drop.
  clock->runFor(2.0);
  platform::testing::resetAll();
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), "ran@1000 ran released dropped released");
}

// Delayed work fires in time order, and in the order it was added among work due at the same
// time, while many deadlines around it are cancelled (their places in the order are left behind
// and cleared away) and their slots used again.
TEST_F(VirtualClockTest, DeadlinesFireInTimeThenAddedOrderAmongCancelledOnes) {
  auto q = DispatchQueue::create("deadlines");
  Trace trace;
  std::vector<std::pair<int, int>> due;  // (ms, index)
  for (int i = 0; i < 300; ++i) {
    // 37 and 50 share no factor, so each delay from 0 to 49 ms comes up six times: i = 0, 50, 100
    // and so on all get 0 ms.
    int ms = (i * 37) % 50;
    q->asyncAfter(std::chrono::milliseconds(ms),
                  [&trace, i] { trace.add(std::to_string(i) + "@" + vms()); });
    due.emplace_back(ms, i);
    // Cancelled deadlines lie between 5 and 64 ms, among the live ones and beyond the last of
    // them.
    auto cancelled = Timer::scheduledTimer(std::chrono::milliseconds(5 + i % 60), false, q,
                                           [&trace](Timer&) { trace.add("cancelled fired"); });
    cancelled->invalidate();
  }
  // Compares the time alone; the stable sort keeps added order within a millisecond, giving "0@0
  // 50@0 100@0 150@0 200@0 250@0 23@1" at the start.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string expected;
  for (const auto& [ms, i] : due)
    expected += (expected.empty() ? "" : " ") + std::to_string(i) + "@" + std::to_string(ms);
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), expected);
}

TEST_F(VirtualClockTest, ResetDropsDelayedWorkAndTimers) {
  Trace trace;
  auto timer = Timer::scheduledTimer(1.0, true, [&](Timer&) { trace.add("tick"); });
  DispatchQueue::main()->asyncAfter(1.0, [&] { trace.add("late"); });
  // Has no delay, but the main queue is served by this thread, which does not wait before the
  // reset, so the block is still pending then.
  DispatchQueue::main()->async([&] { trace.add("pending"); });
  platform::testing::resetAll();
  EXPECT_FALSE(timer->isValid());
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(trace.str(), "");
}

// A thread that read the clock before an install reads the installed one after it, and the
// one before again once the install is undone.
TEST(ClockInstall, EveryThreadReadsTheClockInstalledLast) {
  platform::testing::resetAll();
  // The promises let the reader take one reading per step, in lockstep with this thread.
  std::promise<void> go1, go2, go3;
  std::promise<platform::VirtualClock*> read1, read2, read3;
  std::thread reader([&] {
    go1.get_future().wait();
    read1.set_value(Clock::virtualClock());
    go2.get_future().wait();
    read2.set_value(Clock::virtualClock());
    go3.get_future().wait();
    read3.set_value(Clock::virtualClock());
  });
  platform::VirtualClock* before = Clock::virtualClock();
  go1.set_value();
  EXPECT_EQ(read1.get_future().get(), before);
  {
    platform::testing::VirtualClockScope scope;
    // The second reading must finish inside this scope, since leaving it undoes the install.
    go2.set_value();
    EXPECT_EQ(read2.get_future().get(), &scope.clock());
    EXPECT_EQ(Clock::virtualClock(), &scope.clock());
  }
  go3.set_value();
  EXPECT_EQ(read3.get_future().get(), before);
  reader.join();
}

}  // namespace
