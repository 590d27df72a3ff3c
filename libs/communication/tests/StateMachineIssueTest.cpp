// Issuing events across threads, the re-entrancy rule, do-activities and timer transitions, on the
// virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "StateMachineTestSession.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "tests/StateMachineResults.h"

namespace velmo {
namespace {

using testing::kDeadlock;
using testing::kIgnore;
using testing::kSuccess;

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;

class StateMachineIssueTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  ActionBlock note(const std::string& what) {
    auto rec = recorder_;
    return makeAction([rec, what](const Value&, const Value&) { rec->record(what); });
  }

  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST_F(StateMachineIssueTest, AsyncIssueFromAnActionRunsAfterTheWholeCurrentEvent) {
  auto m = StateMachine::create("async");
  std::weak_ptr<StateMachine> weak = m;
  auto flag = std::make_shared<bool>(false);
  auto a = State::create(m, "A");
  auto b = State::create(m, "B");
  auto c = State::create(m, "C");
  auto x = State::create(m, "X");
  auto rec = recorder_;
  a->setTransaction("GO", nullptr, nullptr,
                    makeAction([weak, flag, rec](const Value&, const Value&) {
                      *flag = true;
                      weak.lock()->issueEventAsync("NEXT", nullptr);
                      rec->record("go");
                    }),
                    std::nullopt);
  // Taken only in the second pass of GO.
  a->setTransaction(makeGuard([flag](const Value&) { return *flag; }), b, note("toB"),
                    std::nullopt);
  a->setTransaction("NEXT", nullptr, x, note("wrong"), std::nullopt);
  b->setTransaction("NEXT", nullptr, c, note("next"), std::nullopt);
  m->active();
  EXPECT_EQ(m->issueEventSync("GO"), kSuccess);
  clock_->runUntilIdle();
  EXPECT_THAT(recorder_->lines(), ElementsAre("0 go", "0 toB", "0 next"));
  EXPECT_EQ(m->toString(), "[C]");
}

TEST_F(StateMachineIssueTest, AsyncEventsKeepTheirOrderAndCallBackOnTheSerialQueue) {
  auto m = StateMachine::create("order");
  auto a = State::create(m, "A");
  auto rec = recorder_;
  a->setTransaction("N", nullptr, nullptr, makeAction([rec](const Value&, const Value& arg) {
                      rec->record(arg.stringValue());
                    }),
                    std::nullopt);
  m->active();
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    m->issueEventAsync("N", i, nullptr);
    expected.push_back("0 " + std::to_string(i));
  }
  std::atomic<bool> onQueue{false};
  std::atomic<int64_t> result{-100};
  std::string event;
  m->issueEventAsync("UNKNOWN", [&](const Value& e, int64_t r) {
    onQueue = m->getSerialQueue()->isCurrent();
    event = e.stringValue();
    result = r;
  });
  clock_->runUntilIdle();
  EXPECT_EQ(recorder_->lines(), expected);
  EXPECT_TRUE(onQueue);
  EXPECT_EQ(event, "UNKNOWN");
  EXPECT_EQ(result, kIgnore);
}

// M1's action issues synchronously to M2, whose action issues synchronously back to M1: the
// second issue would wait on a queue the thread already holds through the chain.
TEST_F(StateMachineIssueTest, SyncIssueThroughAChainOfMachinesIsRefused) {
  auto m1 = StateMachine::create("one");
  auto m2 = StateMachine::create("two");
  std::weak_ptr<StateMachine> w1 = m1, w2 = m2;
  auto toTwo = std::make_shared<int64_t>(-100);
  auto backToOne = std::make_shared<int64_t>(-100);
  auto s1 = State::create(m1, "S1");
  auto s2 = State::create(m2, "S2");
  s1->setTransaction("PING", nullptr, nullptr, makeAction([w2, toTwo](const Value&, const Value&) {
                       *toTwo = w2.lock()->issueEventSync("PONG");
                     }),
                     std::nullopt);
  s2->setTransaction("PONG", nullptr, nullptr,
                     makeAction([w1, backToOne](const Value&, const Value&) {
                       *backToOne = w1.lock()->issueEventSync("PING");
                     }),
                     std::nullopt);
  m1->active();
  m2->active();
  EXPECT_EQ(m1->issueEventSync("PING"), kSuccess);
  EXPECT_EQ(*toTwo, kSuccess);
  EXPECT_EQ(*backToOne, kDeadlock);
}

// The serial queue may be waiting in the exit of the do-activity's state, so a synchronous issue
// from a do-activity is refused, also when it reaches the machine through another machine.
TEST_F(StateMachineIssueTest, SyncIssueFromADoActivityIsRefused) {
  auto m = StateMachine::create("do");
  auto other = StateMachine::create("other");
  std::weak_ptr<StateMachine> weak = m, weakOther = other;
  auto direct = std::make_shared<int64_t>(-100);
  auto viaOther = std::make_shared<int64_t>(-100);
  auto fromOther = std::make_shared<int64_t>(-100);
  auto otherState = State::create(other, "O");
  otherState->setTransaction("RELAY", nullptr, nullptr,
                             makeAction([weak, fromOther](const Value&, const Value&) {
                               *fromOther = weak.lock()->issueEventSync("PING");
                             }),
                             std::nullopt);
  auto a = State::create(m, nullptr,
                         makeDo([weak, weakOther, direct, viaOther](
                                    const Value&, const Value&, const std::shared_ptr<Status>&) {
                           *direct = weak.lock()->issueEventSync("PING");
                           *viaOther = weakOther.lock()->issueEventSync("RELAY");
                         }),
                         nullptr, "A");
  a->setTransaction("PING", nullptr, nullptr, nullptr, std::nullopt);
  other->active();
  m->active();
  clock_->runUntilIdle();
  EXPECT_EQ(*direct, kDeadlock);
  EXPECT_EQ(*viaOther, kSuccess);
  EXPECT_EQ(*fromOther, kDeadlock);
  // From outside the do-activity the same event is taken.
  EXPECT_EQ(m->issueEventSync("PING"), kSuccess);
}

// The machine waits in a state's exit for its do-activity; the do-activity issues synchronously
// to a second machine, whose queue waits for the first machine: the dispatch layer sees the
// cycle and refuses the do-activity's issue, and everything goes on.
TEST_F(StateMachineIssueTest, CycleThroughADoActivityAndAnotherMachineIsRefused) {
  auto m = StateMachine::create("m");
  auto n = StateMachine::create("n");
  std::weak_ptr<StateMachine> wm = m, wn = n;
  auto gate = std::make_shared<platform::DispatchSemaphore>(0);
  auto fromDo = std::make_shared<std::atomic<int64_t>>(-100);
  auto fromN = std::make_shared<std::atomic<int64_t>>(-100);
  auto a = State::create(
      m, nullptr,
      makeDo([gate, wn, fromDo](const Value&, const Value&, const std::shared_ptr<Status>&) {
        gate->wait();
        *fromDo = wn.lock()->issueEventSync("X");
      }),
      nullptr, "A");
  auto b = State::create(m, "B");
  a->setTransaction("LEAVE", nullptr, b, nullptr, std::nullopt);
  b->setTransaction("PING", nullptr, nullptr, nullptr, std::nullopt);
  auto waiting = State::create(n, "N");
  waiting->setTransaction("CALL_M", nullptr, nullptr,
                          makeAction([wm, fromN](const Value&, const Value&) {
                            *fromN = wm.lock()->issueEventSync("PING");
                          }),
                          std::nullopt);
  waiting->setTransaction("X", nullptr, nullptr, nullptr, std::nullopt);
  m->active();
  n->active();
  clock_->runUntilIdle();  // the do-activity waits at its gate
  m->issueEventAsync("LEAVE", nullptr);
  clock_->runUntilIdle();  // m waits in A's exit for the do-activity
  n->issueEventAsync("CALL_M", nullptr);
  clock_->runUntilIdle();  // n waits for m
  gate->signal();
  clock_->runUntilIdle();
  EXPECT_EQ(*fromDo, kDeadlock);
  EXPECT_EQ(*fromN, kSuccess);
  EXPECT_EQ(m->toString(), "[B]");
}

TEST_F(StateMachineIssueTest, DoActivityStoppedByExitEndsWithoutCompletion) {
  auto m = StateMachine::create("stop");
  auto rec = recorder_;
  auto a = State::create(
      m, nullptr,
      makeDo([rec](const Value& event, const Value&, const std::shared_ptr<Status>& status) {
        rec->record("first " + event.stringOr("nil"));
        status->waitStop(100000);
        rec->record(std::string("first returns stopped=") + (status->isStop() ? "1" : "0"));
      }),
      nullptr, "A");
  a->addDo(makeDo([rec](const Value&, const Value&, const std::shared_ptr<Status>&) {
    rec->record("second");
  }));
  auto done = State::create(m, note("+DONE"), nullptr, nullptr, "DONE");
  auto left = State::create(m, note("+LEFT"), nullptr, nullptr, "LEFT");
  a->setTransaction(nullptr, done, nullptr, std::nullopt);
  a->setTransaction("LEAVE", nullptr, left, nullptr, std::nullopt);
  m->active();
  clock_->runFor(1.0);
  EXPECT_EQ(m->toString(), "[A]");  // the running do-activity holds the completion transition
  EXPECT_EQ(m->issueEventSync("LEAVE"), kSuccess);
  clock_->runUntilIdle();
  EXPECT_THAT(recorder_->lines(),
              ElementsAre("0 first nil", "1000 first returns stopped=1", "1000 +LEFT"));
  EXPECT_EQ(m->toString(), "[LEFT]");
  EXPECT_TRUE(a->doStatus()->isStop());
}

TEST_F(StateMachineIssueTest, DoActivityFinishingByItselfFiresTheCompletionTransition) {
  auto m = StateMachine::create("finish");
  auto rec = recorder_;
  auto idle = State::create(m, "IDLE");
  auto a = State::create(
      m, nullptr,
      makeDo([rec](const Value& event, const Value& arg, const std::shared_ptr<Status>& status) {
        rec->record("first " + event.stringOr("nil") + " " + arg.stringOr("nil"));
        status->waitStop(2000);
        throw std::runtime_error("do failed");
      }),
      nullptr, "A");
  a->addDo(makeDo([rec](const Value&, const Value&, const std::shared_ptr<Status>& status) {
    rec->record(std::string("second stopped=") + (status->isStop() ? "1" : "0"));
  }));
  auto done = State::create(m, note("+DONE"), nullptr, nullptr, "DONE");
  idle->setTransaction("START", nullptr, a, nullptr, std::nullopt);
  a->setTransaction(nullptr, done, nullptr, std::nullopt);
  m->active();
  EXPECT_EQ(m->issueEventSync("START", "arg"), kSuccess);
  clock_->runUntilIdle();
  // The do-activity sees the event and argument that entered its state.
  EXPECT_THAT(recorder_->lines(),
              ElementsAre("0 first START arg", "2000 second stopped=0", "2000 +DONE"));
  EXPECT_EQ(m->toString(), "[DONE]");
}

// One state with one timer transition; which fires when.
struct TimerCase {
  const char* name;
  int64_t interval;
  bool repeat;
  bool guard;
  enum Target { none, self, other } target;
  double runSeconds;
  std::vector<std::string> fired;  // "<ms> fire", and "+A" at every entry of the timed state
};

void PrintTo(const TimerCase& c, std::ostream* os) {
  *os << c.name;
}

class StateMachineTimerTest : public StateMachineIssueTest,
                              public ::testing::WithParamInterface<TimerCase> {};

TEST_P(StateMachineTimerTest, Fires) {
  const TimerCase& c = GetParam();
  auto m = StateMachine::create("timer");
  auto a = State::create(m, note("+A"), nullptr, nullptr, "A");
  auto b = State::create(m, "B");
  BaseState* target = c.target == TimerCase::self    ? a.get()
                      : c.target == TimerCase::other ? b.get()
                                                     : nullptr;
  a->setTransaction(makeGuard([g = c.guard](const Value&) { return g; }),
                    target ? target->shared_from_this() : nullptr, note("fire"),
                    makeInterval(c.interval), c.repeat, "TIMER");
  m->active();
  clock_->runFor(c.runSeconds);
  EXPECT_EQ(recorder_->lines(), c.fired);
}

const std::vector<TimerCase> kTimerCases = {
    {"NegativeIntervalLeavesTheTimerUnarmed", -1, false, true, TimerCase::other, 10.0, {"0 +A"}},
    {"ZeroIntervalFiresAtOnce", 0, false, true, TimerCase::other, 1.0, {"0 +A", "0 fire"}},
    {"OneShotFiresOnce", 5000, false, true, TimerCase::none, 20.0, {"0 +A", "5000 fire"}},
    {"RepeatingInternalFiresAfterEachDispatch",
     1000,
     true,
     true,
     TimerCase::none,
     3.5,
     {"0 +A", "1000 fire", "2000 fire", "3000 fire"}},
    {"RepeatingThatLeavesIsNotRearmed",
     1000,
     true,
     true,
     TimerCase::other,
     5.0,
     {"0 +A", "1000 fire"}},
    {"SelfTransitionRestartsTheState",
     1000,
     false,
     true,
     TimerCase::self,
     2.5,
     {"0 +A", "1000 fire", "1000 +A", "2000 fire", "2000 +A"}},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         StateMachineTimerTest,
                         ::testing::ValuesIn(kTimerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving a timed state takes its time-out off the clock: nothing is left due, so the virtual
// clock does not move on to it.
TEST_F(StateMachineIssueTest, LeavingTheTimedStateLeavesNothingDue) {
  auto m = StateMachine::create("disarm");
  auto a = State::create(m, "A");
  auto b = State::create(m, note("+B"), nullptr, nullptr, "B");
  a->setTransaction(nullptr, b, note("fire"), makeInterval(5000), false, "TIMER");
  a->setTransaction("GO", nullptr, b, nullptr, std::nullopt);
  m->active();
  const auto start = platform::Clock::monotonicNow();
  EXPECT_EQ(m->issueEventSync("GO"), kSuccess);
  EXPECT_TRUE(clock_->runUntilIdle());
  EXPECT_EQ(platform::Clock::monotonicNow(), start);
  EXPECT_THAT(recorder_->lines(), ElementsAre("0 +B"));
}

// A time-out that fired while the serial queue was busy, and whose state was left and entered
// again before its event came up, belongs to the earlier activation: it is ignored, and the new
// activation's time-out fires a full interval after the new entry.
TEST_F(StateMachineIssueTest, TimeOutOfAnEarlierActivationIsIgnored) {
  auto m = StateMachine::create("superseded");
  auto gate = std::make_shared<platform::DispatchSemaphore>(0);
  auto a = State::create(m, note("+A"), nullptr, nullptr, "A");
  auto b = State::create(m, note("+B"), nullptr, nullptr, "B");
  a->setTransaction(nullptr, b, note("fire"), makeInterval(1000), false, "TIMER");
  a->setTransaction("HOLD", nullptr, nullptr,
                    makeAction([gate](const Value&, const Value&) { gate->wait(); }), std::nullopt);
  a->setTransaction("AGAIN", nullptr, a, nullptr, std::nullopt);
  m->active();
  clock_->runFor(0.5);
  m->issueEventAsync("HOLD", nullptr);
  m->issueEventAsync("AGAIN", nullptr);
  // The time-out fires at 1000 and its event waits behind HOLD and AGAIN.
  clock_->runFor(1.0);
  gate->signal();
  clock_->runFor(3.0);
  EXPECT_THAT(recorder_->lines(), ElementsAre("0 +A", "1500 +A", "2500 fire", "2500 +B"));
}

// A repeating timer whose guard is false gives result 1 at each firing and keeps firing.
TEST_F(StateMachineIssueTest, RepeatingTimerEvaluatesItsGuardAtEveryFiring) {
  auto m = StateMachine::create("guard");
  auto a = State::create(m, "A");
  auto rec = recorder_;
  a->setTransaction(makeGuard([rec](const Value&) {
                      rec->record("guard");
                      return false;
                    }),
                    nullptr, nullptr, makeInterval(1000), true, "TIMER");
  m->active();
  clock_->runFor(3.5);
  EXPECT_THAT(recorder_->lines(), ElementsAre("1000 guard", "2000 guard", "3000 guard"));
}

// Work items that outlive their machine do nothing: here the owner drops the machine while an
// action holds the serial queue, with an event queued behind it and a timer armed.
TEST_F(StateMachineIssueTest, WorkItemsOfAMachineThatIsGoneDoNothing) {
  auto m = StateMachine::create("gone");
  auto a = State::create(m, "A");
  auto gate = std::make_shared<platform::DispatchSemaphore>(0);
  auto started = std::make_shared<std::atomic<bool>>(false);
  auto rec = recorder_;
  a->setTransaction("BLOCK", nullptr, nullptr,
                    makeAction([rec, gate, started](const Value&, const Value&) {
                      rec->record("block start");
                      *started = true;
                      gate->wait();
                      rec->record("block done");
                    }),
                    std::nullopt);
  a->setTransaction("GO", nullptr, nullptr, note("go"), std::nullopt);
  a->setTransaction(nullptr, nullptr, note("timer"), makeInterval(1000), false, "TIMER");
  m->active();
  m->issueEventAsync("BLOCK", nullptr);
  ASSERT_TRUE(clock_->runUntil([&] { return started->load(); }, 1.0));
  m->issueEventAsync("GO", nullptr);
  m.reset();
  a.reset();
  // The blocked action releases the last hold on the machine, on the machine's own queue.
  gate->signal();
  clock_->runFor(2.0);
  EXPECT_THAT(recorder_->lines(), ElementsAre("0 block start", "0 block done"));
}

}  // namespace
}  // namespace velmo
