// The table form machines are written in (statemachine/TransitionTable.h), on the virtual clock:
// each kind of row builds the engine's transition with its actions in order, its guard and name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "StateMachineTestSession.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "statemachine/StateMachine.h"
#include "statemachine/TransitionTable.h"
#include "tests/StateMachineResults.h"

namespace velmo {
namespace {

using testing::kSuccess;

using platform::Value;
using ::testing::ElementsAre;
using testing::Recorder;

// IDLE --GO [goAllowed] / a1, a2--> WORKING;  IDLE --PING / pong--> (internal)
// WORKING: every TICK (1000 ms) / tick; after GIVE_UP (2500 ms) / gaveUp --> J1
// J1 (junction): [never] / never --> IDLE, [always] / j1 --> J2, [always] / second --> IDLE
// J2 (pass-through junction) / j2a, j2b --> RETRY?
// RETRY? (choice, first give-up only): retry / y1, y2 --> WORKING | stop / n --> IDLE
class TransitionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    using namespace transitions;
    auto idle = State::create(machine, "IDLE");
    auto working = State::create(machine, "WORKING");
    working->addEntry(act("+WORKING"));
    auto j1 = JunctionPseudoState::create(machine, "J1");
    auto j2 = JunctionPseudoStateWithoutGuard::create(machine, "J2");
    auto retry = ChoicePseudoState::create(machine, "RETRY?");
    auto always = makeGuard([](const Value&) { return true; });
    auto never = makeGuard([](const Value&) { return false; });
    auto goAllowed = makeGuard([this](const Value&) { return allowGo.load(); });
    auto firstGiveUp = makeGuard([this](const Value&) { return giveUps.load() < 2; });

    go = on(idle, "GO", working, {act("a1"), act("a2")}, goAllowed, "go");
    on(idle, "PING", stays, {act("ping")});
    on(idle, "PING", stays, {act("pong")});

    done(j1, never, idle, {act("never")});
    done(j1, always, j2, {act("j1")});
    done(j1, always, idle, {act("second")});
    done(j2, nullptr, retry, {act("j2a"), act("j2b")});

    every(working, "TICK", makeInterval(1000), stays, {act("tick")});
    after(working, "GIVE_UP", makeInterval(2500), j1,
          {makeAction([this](const Value&, const Value&) {
            ++giveUps;
            recorder->record("gaveUp");
          })});

    choices = branch(retry, firstGiveUp, {working, {act("y1"), act("y2")}, "retry"},
                     {idle, {act("n")}, "stop"});
    timers = working->timerEventArray();
    machine->active();
  }
  void TearDown() override { platform::testing::resetAll(); }

  ActionBlock act(const std::string& tag) {
    return makeAction([rec = recorder, tag](const Value&, const Value&) { rec->record(tag); });
  }

  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::shared_ptr<StateMachine> machine = StateMachine::create("table");
  std::atomic<bool> allowGo{false};
  std::atomic<int> giveUps{0};
  std::shared_ptr<Transaction> go;
  std::vector<std::shared_ptr<TransactionWithoutGuard>> choices;
  std::vector<std::shared_ptr<TimerEventObj>> timers;
};

TEST_F(TransitionTableTest, RowsBuildTheEnginesTransitionsWithTheirNames) {
  EXPECT_EQ(go->transactionName(), "go");
  EXPECT_EQ(go->actions().size(), 2u);
  EXPECT_EQ(go->guards().size(), 1u);
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0]->transaction()->transactionName(), "TICK");
  EXPECT_TRUE(timers[0]->repeatFlag());
  EXPECT_EQ(timers[1]->transaction()->transactionName(), "GIVE_UP");
  EXPECT_FALSE(timers[1]->repeatFlag());
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0]->transactionName(), "retry");
  EXPECT_EQ(choices[1]->transactionName(), "stop");
}

TEST_F(TransitionTableTest, GuardedEventRowsAndALaterRowForTheSameEvent) {
  EXPECT_EQ(machine->issueEventSync("PING"), kSuccess);
  EXPECT_NE(machine->issueEventSync("GO"), kSuccess);  // the guard does not hold yet
  EXPECT_EQ(machine->toString(), "[IDLE]");
  allowGo = true;
  EXPECT_EQ(machine->issueEventSync("GO"), kSuccess);
  EXPECT_EQ(machine->toString(), "[WORKING]");
  EXPECT_THAT(recorder->lines(), ElementsAre("0 pong", "0 a1", "0 a2", "0 +WORKING"));
}

TEST_F(TransitionTableTest, TimeOutsJunctionsAndChoiceRunInTableOrder) {
  allowGo = true;
  ASSERT_EQ(machine->issueEventSync("GO"), kSuccess);
  clock_->runFor(6.0);
  EXPECT_EQ(machine->toString(), "[IDLE]");
  EXPECT_THAT(
      recorder->lines(),
      ElementsAre("0 a1", "0 a2", "0 +WORKING", "1000 tick", "2000 tick", "2500 gaveUp", "2500 j1",
                  "2500 j2a", "2500 j2b", "2500 y1", "2500 y2", "2500 +WORKING", "3500 tick",
                  "4500 tick", "5000 gaveUp", "5000 j1", "5000 j2a", "5000 j2b", "5000 n"));
}

}  // namespace
}  // namespace velmo
