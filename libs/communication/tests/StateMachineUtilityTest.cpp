// The structure checker against the reference connection-session machine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "StateMachineTestSession.h"
#include "platform/testing/Reset.h"
#include "statemachine/StateMachineUtility.h"
#include "util/StateMachineLog.h"

namespace velmo {
namespace {

using platform::Value;
using ::testing::Contains;
using testing::TestSession;
using Util = StateMachineUtility;

// Compares descriptions of the reference machine with its real structure, and checks both the
// returned bool and the text the checker logs. The fixture's sink collects those texts and
// takeMessages() hands them over. One test holds correct descriptions, a table of wrong ones
// supplies a case for each message, and a last test builds a small machine of its own. No events
// are issued: the checker only looks at how states and transitions are wired.
class StateMachineUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    StateMachineLog::setSink(
        [this](StateMachineLog::Level, std::string_view className, std::string_view text) {
          std::lock_guard lock(mutex_);
          // Lines logged by other classes, the machine's own among them, are dropped, so the tests
          // see only the checker's verdicts.
          if (className == "StateMachineUtility")
            messages_.emplace_back(text);
        });
  }
  void TearDown() override { platform::testing::resetAll(); }

  std::vector<std::string> takeMessages() {
    std::lock_guard lock(mutex_);
    // Empties the list while returning it, so a second call gives only what was logged since.
    return std::exchange(messages_, {});
  }

  // Built together with the fixture, so before SetUp installs the sink.
  TestSession s_;

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

TEST_F(StateMachineUtilityTest, AcceptsTheReferenceMachine) {
  const StateMachine& m = *s_.machine;
  EXPECT_TRUE(Util::checkEntry(s_, m, "CONNECTING", {"initConnecting"}));
  EXPECT_TRUE(Util::checkExit(s_, m, "CONNECTING", {"exitConnecting"}));
  EXPECT_TRUE(Util::checkDo(s_, m, "DISCOVERING", {"waitServices"}));
  // An empty list is a claim too: the state must have no entry action.
  EXPECT_TRUE(Util::checkEntry(s_, m, "DISCONNECTED", {}));
  EXPECT_TRUE(Util::checkTimerEvent(s_, m, "CONNECTING", "CONNECT_TIMEOUT", {}, {}, "RETRY"));
  // std::nullopt as the target describes an internal transition, one that doesn't leave its state.
  EXPECT_TRUE(
      Util::checkTimerEvent(s_, m, "CONNECTED", "KEEP_ALIVE", {}, {"keepAlive"}, std::nullopt));
  EXPECT_TRUE(Util::checkTransaction(s_, m, "DISCONNECTED", "CMD_CONNECT", {}, {"startConnect"},
                                     "CONNECTING"));
  EXPECT_TRUE(Util::checkTransaction(s_, m, "GATT_CONNECTING", "EVT_GATT_CONNECTED", {},
                                     {"gattConnected"}, "GATT_CONNECTED"));
  // An empty Value in place of an event name describes a completion transition.
  EXPECT_TRUE(Util::checkTransaction(s_, m, "DISCOVERING", Value(), {}, {}, "DISCOVERED"));
  EXPECT_TRUE(
      Util::checkTransaction(s_, m, "CONNECTING", Value(), {}, {"notifyConnected"}, "CONNECTED"));
  EXPECT_TRUE(
      Util::checkTransaction(s_, m, "CONNECTED", "CMD_STATUS", {}, {"reportStatus"}, std::nullopt));
  EXPECT_TRUE(Util::checkBranchTransaction(s_, m, "RETRY", "canRetry", {"retry"}, "CONNECTING",
                                           {"giveUp"}, "DISCONNECTED"));
  // An accepted description logs exactly "YES"; any other text fails here even if the call
  // returned true.
  EXPECT_THAT(takeMessages(), ::testing::Each(std::string("YES")));
}

struct WrongDescription {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::function<bool(const TestSession&, const StateMachine&)> check;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name with a failure
// instead of the raw bytes of the struct.
void PrintTo(const WrongDescription& c, std::ostream* os) {
  *os << c.name;
}

// Adds only the parameter interface. TestWithParam would bring in a second ::testing::Test base
// beside the one from the fixture.
class StateMachineUtilityWrongTest : public StateMachineUtilityTest,
                                     public ::testing::WithParamInterface<WrongDescription> {};

TEST_P(StateMachineUtilityWrongTest, IsReported) {
  EXPECT_FALSE(GetParam().check(s_, *s_.machine));
  // Contains leaves room for further messages beside the expected one.
  EXPECT_THAT(takeMessages(), Contains(GetParam().message));
}

// Mostly one detail per case departs from the real machine, so that the check gets as far as the
// message wanted. The texts are compared exactly, odd spelling included: a change of wording in
// the checker must be repeated here.
const std::vector<WrongDescription> kWrongDescriptions = {
    {"ExtraEntry",
     [](auto& o, auto& m) {
       // Both names are registered, but CONNECTING has one entry action and two are described. The
       // next case describes one, so the counts agree and the actions themselves are compared.
       return Util::checkEntry(o, m, "CONNECTING", {"initConnecting", "retry"});
     },
     "actions count is not match."},
    {"OtherEntry", [](auto& o, auto& m) { return Util::checkEntry(o, m, "CONNECTING", {"retry"}); },
     "action is not match."},
    {"UnknownState", [](auto& o, auto& m) { return Util::checkExit(o, m, "NOPE", {}); },
     "state is not found."},
    {"UnknownCallbackName",
     [](auto& o, auto& m) { return Util::checkDo(o, m, "DISCOVERING", {"noSuchCallback"}); },
     "action is not found."},
    {"DoOfAPseudoState", [](auto& o, auto& m) { return Util::checkDo(o, m, "RETRY", {}); },
     "actions can never be a case where either state is nil."},
    {"WrongTarget",
     [](auto& o, auto& m) {
       // CONNECTED exists, so the name is found and the mismatch lies in the target alone.
       return Util::checkTransaction(o, m, "DISCONNECTED", "CMD_CONNECT", {}, {"startConnect"},
                                     "CONNECTED");
     },
     "dstState is not match."},
    {"TargetOfAnInternalTransition",
     [](auto& o, auto& m) {
       // The real transition is internal and has no target, while the description names one.
       return Util::checkTransaction(o, m, "CONNECTED", "CMD_STATUS", {}, {"reportStatus"},
                                     "CONNECTED");
     },
     "dstStates can never be a case where either state is nil."},
    {"UnknownEvent",
     [](auto& o, auto& m) {
       return Util::checkTransaction(o, m, "DISCONNECTED", "CMD_NOPE", {}, {}, std::nullopt);
     },
     "transaction is not found."},
    {"ExtraGuard",
     [](auto& o, auto& m) {
       return Util::checkTransaction(o, m, "GATT_CONNECTING", "EVT_GATT_CONNECTED", {"canRetry"},
                                     {"gattConnected"}, "GATT_CONNECTED");
     },
     "guards count is not match."},
    {"UnknownGuardName",
     [](auto& o, auto& m) {
       // The action list and target are wrong as well, yet the unknown guard name must be
       // reported.
       return Util::checkTransaction(o, m, "DISCONNECTED", "CMD_CONNECT", {"noSuchGuard"}, {},
                                     std::nullopt);
     },
     "guard is not found."},
    {"WrongCompletionTarget",
     [](auto& o, auto& m) {
       // A completion transition gets one general message for a mismatch, where the event case
       // above names the target.
       return Util::checkTransaction(o, m, "CONNECTING", Value(), {}, {"notifyConnected"},
                                     "DISCONNECTED");
     },
     "transaction is not match."},
    {"UnknownTargetName",
     [](auto& o, auto& m) {
       return Util::checkTransaction(o, m, "CONNECTING", Value(), {}, {}, "NOPE");
     },
     "dstState is not found."},
    {"UnknownTimerName",
     [](auto& o, auto& m) {
       return Util::checkTimerEvent(o, m, "CONNECTING", "NO_TIMER", {}, {}, "RETRY");
     },
     "transaction is not found."},
    {"TimerOfUnknownState",
     [](auto& o, auto& m) {
       return Util::checkTimerEvent(o, m, "NOPE", "CONNECT_TIMEOUT", {}, {}, "RETRY");
     },
     "srsState is not found."},
    {"TimerWithWrongAction",
     [](auto& o, auto& m) {
       return Util::checkTimerEvent(o, m, "CONNECTED", "KEEP_ALIVE", {}, {"disconnect"},
                                    std::nullopt);
     },
     "action is not match."},
    {"WrongCondition",
     [](auto& o, auto& m) {
       // "retry" is a registered callback, so the lookup succeeds, but it is not the block the
       // choice uses as its guard.
       return Util::checkBranchTransaction(o, m, "RETRY", "retry", {"retry"}, "CONNECTING",
                                           {"giveUp"}, "DISCONNECTED");
     },
     "guard is not match."},
    {"SwappedBranches",
     [](auto& o, auto& m) {
       // Both targets are wrong here; the message is about the positive branch.
       return Util::checkBranchTransaction(o, m, "RETRY", "canRetry", {"retry"}, "DISCONNECTED",
                                           {"giveUp"}, "CONNECTING");
     },
     "pTransaction is not match."},
    {"WrongNegativeAction",
     [](auto& o, auto& m) {
       // The positive branch is right, so the check gets through to the negative one.
       return Util::checkBranchTransaction(o, m, "RETRY", "canRetry", {"retry"}, "CONNECTING",
                                           {"retry"}, "DISCONNECTED");
     },
     "nTransaction is not match."},
    {"BranchOfAState",
     [](auto& o, auto& m) {
       // CONNECTING does exist, but it is no choice, and a branch check reports that as a state it
       // can't find.
       return Util::checkBranchTransaction(o, m, "CONNECTING", std::nullopt, {}, std::nullopt, {},
                                           std::nullopt);
     },
     "srcState is not found."},
};

// ValuesIn copies the table during static initialization, so the table has to be defined above
// this in the same file. The last argument names the tests after their cases instead of numbering
// them.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StateMachineUtilityWrongTest,
                         ::testing::ValuesIn(kWrongDescriptions),
                         [](const auto& info) { return std::string(info.param.name); });

// A small owner for machines built in a test.
struct MapOwner : NamedCallbacks {
  std::map<std::string, std::shared_ptr<const void>> callbacks;
  std::shared_ptr<const void> callbackNamed(const std::string& name) const override {
    auto found = callbacks.find(name);
    return found == callbacks.end() ? nullptr : found->second;
  }
};

// Uses a separate machine because the reference one has no state with two entry actions or two
// completion transitions. It is never activated, as the checker needs only the structure.
TEST_F(StateMachineUtilityTest, ListsMatchInAnyOrderAndEveryCompletionTransitionMustMatch) {
  MapOwner owner;
  // The two blocks do the same but are distinct objects, registered under different names.
  auto first = makeAction([](const Value&, const Value&) {});
  auto second = makeAction([](const Value&, const Value&) {});
  owner.callbacks = {{"first", first}, {"second", second}};
  auto m = StateMachine::create();
  auto a = State::create(m, first, nullptr, nullptr, "A");
  a->addEntry(second);
  auto b = State::create(m, "B");
  auto c = State::create(m, "C");
  a->setTransaction(nullptr, b, nullptr, std::nullopt);
  // A now has completion transitions to both B and C. A description names one target, so whichever
  // it names, the other transition fails to match.
  a->setTransaction(nullptr, c, nullptr, std::nullopt);
  // The enclosing state gets no name, which is what keeps HIDDEN out of reach of the search below.
  auto hidden = State::create(State::create(m)->addRegion(), "HIDDEN");

  EXPECT_TRUE(Util::checkEntry(owner, *m, "A", {"second", "first"}));
  EXPECT_FALSE(Util::checkTransaction(owner, *m, "A", Value(), {}, {}, "B"));
  EXPECT_FALSE(Util::checkTransaction(owner, *m, "A", Value(), {}, {}, "C"));
  // A state without completion transitions matches any description of them.
  EXPECT_TRUE(Util::checkTransaction(owner, *m, "B", Value(), {}, {}, "C"));
  // The search does not enter unnamed states.
  EXPECT_EQ(Util::searchStateFromRegion(*m, "HIDDEN"), nullptr);
  EXPECT_EQ(Util::searchStateFromRegion(*m, "C"), c.get());
  // DISCOVERED lies in a region of CONNECTING: the search does go down into states that have a
  // name.
  EXPECT_EQ(Util::searchStateFromRegion(*s_.machine, "DISCOVERED"), s_.discovered.get());
}

}  // namespace
}  // namespace velmo
