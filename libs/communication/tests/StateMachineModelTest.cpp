// The dispatch model of the state-machine framework, single-threaded: events are dispatched with
// issueEvent on the test thread, so no queue is involved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"
#include "statemachine/StateMachine.h"
#include "tests/StateMachineResults.h"
#include "util/StateMachineLog.h"

namespace velmo {
namespace {

using testing::kAbnormal;
using testing::kIgnore;
using testing::kSuccess;

using platform::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A machine under construction, with callbacks that record what ran into `log`.
struct Model {
  // The machine is itself the outermost region: the cases pass `m` wherever a region is expected,
  // and add nested regions with addRegion().
  std::shared_ptr<StateMachine> m = StateMachine::create("model");
  // The callbacks reach this log through a raw `this`, so a Model must not be copied or moved
  // after a callback was made from it, and must outlive the last dispatch.
  std::vector<std::string> log;
  // Switches read by flag(). A name that was not set reads as false, so a case needs to mention a
  // flag only to turn it on.
  std::map<std::string, bool> flags;

  // The tag is copied into the callback, because the caller's string is usually a temporary such
  // as `"+" + name` that is gone before the first dispatch.
  ActionBlock act(const std::string& tag) {
    return makeAction([this, tag](const Value&, const Value&) { log.push_back(tag); });
  }
  // An action that records the event and argument it sees.
  ActionBlock seen(const std::string& tag) {
    // A value that holds no string is written as "-". Event GO with argument x and tag t gives
    // "t(GO,x)"; a callback run without event and argument gives "t(-,-)".
    return makeAction([this, tag](const Value& event, const Value& arg) {
      log.push_back(tag + "(" + event.stringOr("-") + "," + arg.stringOr("-") + ")");
    });
  }
  // The flag is looked up when the guard is evaluated, not when it is built. An action of the same
  // event can therefore turn the guard true for a later pass.
  GuardBlock flag(const std::string& name) {
    return makeGuard([this, name](const Value&) { return flags[name]; });
  }
  // An absent argument is compared as the empty text, so it matches none of the non-empty texts
  // used by the cases. The guard keeps its own copy of `text` and does not touch the Model.
  GuardBlock argIs(const std::string& text) {
    return makeGuard([text](const Value& arg) { return arg.stringOr("") == text; });
  }
  // A state whose entry and exit are recorded as "+name" and "-name".
  std::shared_ptr<State> state(const std::shared_ptr<BaseRegion>& region, const std::string& name) {
    return State::create(region, act("+" + name), nullptr, act("-" + name), name);
  }
};

// One event of a case and what it must give.
struct Step {
  // A default-made Value stands for no event at all, which issueEvent accepts and treats
  // differently from an unknown event name.
  Value event;
  Value arg;
  // One of kSuccess, kIgnore or kAbnormal, compared with what issueEvent returns.
  int64_t result;
  std::string config;                               // toString() afterwards
  std::vector<std::string> log;                     // callbacks run by this event, in order
  // Left unset, the trace is not compared. That differs from "[]", which demands that a trace was
  // logged and that it was empty.
  std::optional<std::string> trace = std::nullopt;  // the dispatch trace, when checked
};

// One machine and the events sent to it. The steps build on each other: each starts in the
// configuration the previous one left, so reordering or removing a step changes what the later
// ones must expect.
struct ModelCase {
  const char* name;
  // Runs before active() and may capture the Model by reference in callbacks, since the Model
  // lives until the end of the test body.
  std::function<void(Model&)> build;
  std::string configAfterActive;
  // Callbacks run by active() itself: entries of the starting states and whatever transitions fire
  // at once, in order.
  std::vector<std::string> logOfActive;
  std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModelCase. With it a failing case is reported by name and not as a dump of its members.
void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs one ModelCase per test and captures the dispatch trace from the log, since the trace of the
// machine itself is already empty again when issueEvent returns.
class StateMachineModelTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    // The sink holds the fixture by raw pointer, so nothing may log through it once the fixture is
    // destroyed.
    StateMachineLog::setSink(
        [this](StateMachineLog::Level, std::string_view, std::string_view text) {
          // The lock pairs with the one in lastTrace(), so the text can be written and read from
          // different threads.
          std::lock_guard lock(mutex_);
          // The prefix is six characters long: "trace=[EXIT:A]" is kept as "[EXIT:A]". Taking
          // substr(0, 6) of a shorter text gives the whole text and does not throw, so other log
          // lines simply fail the comparison. A newer trace overwrites the older one.
          if (text.substr(0, 6) == "trace=")
            lastTrace_ = std::string(text.substr(6));
        });
  }
  void TearDown() override { platform::testing::resetAll(); }

  // Returns a copy made under the lock; a reference would let the caller read the text while the
  // sink replaces it.
  std::string lastTrace() {
    std::lock_guard lock(mutex_);
    return lastTrace_;
  }

 private:
  std::mutex mutex_;
  std::string lastTrace_;
};

// Builds a fresh machine, activates it, then plays the steps. The checks are EXPECT and not
// ASSERT, so one wrong step does not hide the results of the following ones.
TEST_P(StateMachineModelTest, Dispatch) {
  const ModelCase& c = GetParam();
  Model model;
  c.build(model);
  // Activation must follow the build, because a machine refuses new vertices and transitions once
  // it is active.
  model.m->active();
  EXPECT_TRUE(model.m->isActive());
  EXPECT_EQ(model.m->toString(), c.configAfterActive);
  EXPECT_EQ(model.log, c.logOfActive);
  int index = 0;
  for (const Step& step : c.steps) {
    SCOPED_TRACE("step " + std::to_string(index++) + " event " + step.event.description());
    // Cleared per step, so that the expected log of a step holds the callbacks of its own event
    // and nothing from activation or earlier events.
    model.log.clear();
    // Taken before the dispatch, because beforeState() must still give this configuration after
    // it, also when the event was ignored or ended abnormally.
    std::string before = model.m->toString();
    EXPECT_EQ(model.m->issueEvent(step.event, step.arg), step.result);
    EXPECT_EQ(model.m->beforeState(), before);
    EXPECT_EQ(model.m->toString(), step.config);
    EXPECT_EQ(model.log, step.log);
    // The sink keeps the latest trace only, so it has to be read before the next event is issued.
    if (step.trace) {
      EXPECT_EQ(lastTrace(), *step.trace);
    }
    // Nothing of the dispatch stays behind.
    EXPECT_TRUE(model.m->event().isAbsent());
    // Actions see the event and argument during the dispatch; afterwards both must be absent again
    // and the trace empty, or a later event could observe values of this one.
    EXPECT_TRUE(model.m->eventArg().isAbsent());
    EXPECT_THAT(model.m->traceForDebug(), IsEmpty());
  }
}

// In these cases a region starts at the first vertex created in it, so the order of the creation
// calls matters as much as the transitions. A configuration nests regions in brackets: "[A[X][Y]]"
// is state A with two regions, standing in X and Y.
const std::vector<ModelCase> kModelCases = {
    {"CompletionTransitionRunsAtActivation",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       // Without event and guard the transition is enabled as soon as A is entered, so active()
       // already ends in B. The action runs after the exit of the source and before the entry of
       // the target: "-A", "a->b", "+B".
       a->setTransaction(nullptr, b, d.act("a->b"), std::nullopt);
     },
     "[B]",
     {"+A", "-A", "a->b", "+B"},
     {{"X", {}, kIgnore, "[B]", {}}}},

    {"GuardOnlyTransitionWaitsForItsGuard",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       // The last argument is a label. It shows up in the trace as "TRANS:a->b"; transitions given
       // std::nullopt there leave no TRANS item.
       a->setTransaction(d.flag("go"), b, nullptr, "a->b");
       // A null target makes the transition internal, so A is not left by SET itself. Its action
       // sets the flag that the guard above reads, which is why one SET event ends in B.
       a->setTransaction("SET", nullptr, nullptr,
                         makeAction([&d](const Value&, const Value&) { d.flags["go"] = true; }),
                         std::nullopt);
     },
     "[A]",
     {"+A"},
     {{"UNKNOWN", {}, kIgnore, "[A]", {}, "[]"},
      // The internal transition takes the event; the second pass finds the guard true.
      {"SET", {}, kSuccess, "[B]", {"-A", "+B"}, "[EXIT:A, TRANS:a->b, ENTRY:B]"}}},

    {"BeforeStateSeenDuringTheEventIsTheConfigurationBeforeIt",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       // Made without recording callbacks, so that the entry added below is the sole source of B's
       // log line.
       auto b = State::create(d.m, "B");
       auto ra = a->addRegion();
       auto a1 = d.state(ra, "A1");
       // The helper asks for beforeState() when the callback runs, not when it is built, which is
       // what lets the case look at it in the middle of a dispatch.
       auto before = [&d](const std::string& tag) {
         return makeAction([&d, tag](const Value&, const Value&) {
           d.log.push_back(tag + " " + d.m->beforeState());
         });
       };
       a1->setTransaction("TICK", nullptr, nullptr, before("tick"), std::nullopt);
       // By the time this action runs, A1 and A have been exited, and B's entry comes later still.
       // Both must nevertheless report "[A[A1]]", the configuration from before GO.
       a->setTransaction("GO", nullptr, b, before("go"), std::nullopt);
       b->addEntry(before("+B"));
     },
     "[A[A1]]",
     {"+A", "+A1"},
     {{"TICK", {}, kSuccess, "[A[A1]]", {"tick [A[A1]]"}},
      {"GO", {}, kSuccess, "[B]", {"-A1", "-A", "go [A[A1]]", "+B [A[A1]]"}}}},

    {"LaterEventTransitionReplacesEarlier",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       auto c = d.state(d.m, "C");
       a->setTransaction("GO", nullptr, b, d.act("first"), std::nullopt);
       // A source state holds one unguarded transition for GO here: this second call displaces the
       // one to B, so "first" is not logged and B is not entered.
       a->setTransaction("GO", nullptr, c, d.act("second"), std::nullopt);
     },
     "[A]",
     {"+A"},
     {{"GO", {}, kSuccess, "[C]", {"-A", "second", "+C"}}}},

    {"FirstAddedOfTwoEnabledCompletionTransitionsWins",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       auto c = d.state(d.m, "C");
       a->setTransaction(nullptr, b, d.act("to B"), std::nullopt);
       // Eventless transitions do not displace each other as those for an event do. Both stay and
       // are tried in the order they were added, so the one to B is taken and this one is not
       // reached.
       a->setTransaction(nullptr, c, d.act("to C"), std::nullopt);
     },
     "[B]",
     {"+A", "-A", "to B", "+B"},
     {}},

    {"OuterTransitionExitsInnerStateFirst",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       auto ra = a->addRegion();
       d.state(ra, "A1");
       // The transition belongs to A while A1 is active inside it. Exits go from the inside
       // outwards, "-A1" before "-A", and the action then sees both event and argument: "t(GO,x)".
       a->setTransaction("GO", nullptr, b, d.seen("t"), "t");
     },
     "[A[A1]]",
     {"+A", "+A1"},
     {{"GO",
       Value("x"),
       kSuccess,
       "[B]",
       {"-A1", "-A", "t(GO,x)", "+B"},
       "[EXIT:A1, EXIT:A, TRANS:t, ENTRY:B]"}}},

    {"InnerTransitionHidesOuterOne",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       auto ra = a->addRegion();
       auto a1 = d.state(ra, "A1");
       auto a2 = d.state(ra, "A2");
       a->setTransaction("GO", nullptr, b, d.act("outer"), std::nullopt);
       // Depth decides and not order: the transition of the active inner state is preferred,
       // although the outer one was added first. It stays within A, so A is neither exited nor
       // entered.
       a1->setTransaction("GO", nullptr, a2, d.act("inner"), std::nullopt);
     },
     "[A[A1]]",
     {"+A", "+A1"},
     {{"GO", {}, kSuccess, "[A[A2]]", {"-A1", "inner", "+A2"}},
      // A2 does not know GO: the outer transition takes it.
      {"GO", {}, kSuccess, "[B]", {"-A2", "-A", "outer", "+B"}}}},

    {"InnerGuardFalseFallsBackToOuter",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       auto ra = a->addRegion();
       auto a1 = d.state(ra, "A1");
       auto a2 = d.state(ra, "A2");
       a->setTransaction("GO", nullptr, b, d.act("outer"), std::nullopt);
       // The flag is left unset, so this guard is false. A false inner guard does not consume the
       // event; the search goes on outwards and finds the transition of A.
       a1->setTransaction("GO", d.flag("inner"), a2, d.act("inner"), std::nullopt);
     },
     "[A[A1]]",
     {"+A", "+A1"},
     {{"GO", {}, kSuccess, "[B]", {"-A1", "-A", "outer", "+B"}}}},

    {"FalseGuardAndUnknownEventAreIgnoredButSecondPassRuns",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       a->setTransaction("GO", d.flag("never"), b, nullptr, std::nullopt);
       // Counts the evaluations of the completion guard.
       a->setTransaction(makeGuard([&d](const Value&) {
                           // The entry in the log makes each evaluation visible. It appears once
                           // at activation and once per event, which shows that the pass over
                           // completion transitions runs even after an event that nothing took.
                           d.log.push_back("completion guard");
                           return false;
                         }),
                         b, nullptr, std::nullopt);
     },
     "[A]",
     {"+A", "completion guard"},
     {{"GO", {}, kIgnore, "[A]", {"completion guard"}, "[]"},
      {"OTHER", {}, kIgnore, "[A]", {"completion guard"}}}},

    {"InternalTransitionNeitherExitsNorEnters",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       // Taking the transition counts as success although the configuration stays the same. The
       // trace is "[]" in spite of the label: an internal transition adds no TRANS item.
       a->setTransaction("TICK", nullptr, nullptr, d.seen("tick"), "internal");
     },
     "[A]",
     {"+A"},
     {{"TICK", Value("1"), kSuccess, "[A]", {"tick(TICK,1)"}, "[]"}}},

    {"MissingEventMakesOnePassOverCompletionTransitions",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       // When SET makes the guard true, this transition fires in the second pass, where the event
       // is no longer visible to actions. That is why the log shows "done(-,-)" and not SET.
       a->setTransaction(d.flag("go"), b, d.seen("done"), std::nullopt);
       a->setTransaction("SET", nullptr, nullptr,
                         makeAction([&d](const Value&, const Value&) { d.flags["go"] = true; }),
                         std::nullopt);
       // Stays false through the first event so that only the missing event can take it.
     },
     "[A]",
     {"+A"},
     {{Value(), {}, kIgnore, "[A]", {}},
      {"SET", {}, kSuccess, "[B]", {"-A", "done(-,-)", "+B"}},
      {Value(), {}, kIgnore, "[B]", {}}}},

    {"JunctionWithoutEnabledBranchLeavesSourceAlone",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto j = JunctionPseudoState::create(d.m, "J");
       auto b = d.state(d.m, "B");
       auto c = d.state(d.m, "C");
       // The branches of the junction are examined before A is left. With argument "none" neither
       // guard holds, so the event is ignored with an empty log: no "-A" and no "a->j".
       a->setTransaction("GO", nullptr, j, d.act("a->j"), std::nullopt);
       j->setTransaction(d.argIs("b"), b, d.act("j->b"), std::nullopt);
       // With argument "c" the first branch fails and this one is taken. Both segments then run
       // between the exit of A and the entry of C: "-A", "a->j", "j->c", "+C".
       j->setTransaction(d.argIs("c"), c, d.act("j->c"), std::nullopt);
     },
     "[A]",
     {"+A"},
     {{"GO", Value("none"), kIgnore, "[A]", {}},
      {"GO",
       Value("c"),
       kSuccess,
       "[C]",
       {"-A", "a->j", "j->c", "+C"},
       "[EXIT:A, ENTRY:J, EXIT:J, ENTRY:C]"}}},

    {"PassThroughJunctionChainsIntoChoice",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto j = JunctionPseudoStateWithoutGuard::create(d.m, "J");
       auto choice = ChoicePseudoState::create(d.m, "RETRY?");
       auto b = d.state(d.m, "B");
       auto c = d.state(d.m, "C");
       a->setTransaction("GO", nullptr, j, d.act("a->j"), std::nullopt);
       // This kind of junction has one outgoing transition and takes no guard, so control always
       // moves on to the choice. The whole chain belongs to one event and is reported as a single
       // success.
       j->setTransaction(choice, d.act("j->choice"), std::nullopt);
       // The arguments are the condition, then target, action and label of the positive branch,
       // then the same three of the negative one. Argument "yes" selects B, and the event is still
       // visible at this point: "yes(GO,yes)".
       choice->setTransaction(d.argIs("yes"), b, d.seen("yes"), "yes", c, d.seen("no"), "no");
     },
     "[A]",
     {"+A"},
     {{"GO",
       Value("yes"),
       kSuccess,
       "[B]",
       {"-A", "a->j", "j->choice", "yes(GO,yes)", "+B"},
       "[EXIT:A, ENTRY:J, EXIT:J, ENTRY:RETRY?, EXIT:RETRY?, TRANS:yes, ENTRY:B]"}}},

    {"ChoiceIsDecidedWithTheEventArgument",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto choice = ChoicePseudoState::create(d.m, "CHOICE");
       auto b = d.state(d.m, "B");
       a->setTransaction("GO", nullptr, choice, d.seen("a->choice"), std::nullopt);
       a->setTransaction("BACK", nullptr, a, nullptr, std::nullopt);
       b->setTransaction("BACK", nullptr, a, nullptr, std::nullopt);
       // The positive branch leads back to the source. This is no internal transition: A is exited
       // before the choice and entered again after it, giving "-A" and "+A" in the log.
       choice->setTransaction(d.argIs("stay"), a, d.act("positive"), std::nullopt, b,
                              d.act("negative"), std::nullopt);
     },
     "[A]",
     {"+A"},
     {{"GO", Value("stay"), kSuccess, "[A]", {"-A", "a->choice(GO,stay)", "positive", "+A"}},
      {"GO", Value("leave"), kSuccess, "[B]", {"-A", "a->choice(GO,leave)", "negative", "+B"}}}},

    {"ChoiceWithoutConditionTakesNegativeBranch",
     [](Model& d) {
       // Created first, so activation begins at the choice and resolves it at once; a pseudo state
       // is not a resting place of the machine here.
       auto choice = ChoicePseudoState::create(d.m, "CHOICE");
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       // A null condition counts as false, unlike a null guard, which lets a transition pass.
       // Hence B is entered and A is not.
       choice->setTransaction(nullptr, a, nullptr, std::nullopt, b, nullptr, std::nullopt);
     },
     "[B]",
     {"+B"},
     {}},

    {"CompositeCompletesWhenBothRegionsReachTheirSinks",
     [](Model& d) {
       auto a = d.state(d.m, "CONNECTING");
       auto b = d.state(d.m, "CONNECTED");
       auto r1 = a->addRegion();
       auto r2 = a->addRegion();
       auto x = d.state(r1, "X");
       // The sinks are made without callbacks, so reaching them adds nothing to the log: event X
       // gives just "-X".
       auto xs = SinkState::create(r1, "X_DONE");
       auto y = d.state(r2, "Y");
       auto ys = SinkState::create(r2, "Y_DONE");
       x->setTransaction("X", nullptr, xs, nullptr, std::nullopt);
       y->setTransaction("Y", nullptr, ys, nullptr, std::nullopt);
       // Needs no event, yet must not fire while a region of the composite is unfinished. After X
       // the second region is still in Y and the state stays; after Y both are in their sinks, and
       // the same event goes on to leave the composite.
       a->setTransaction(nullptr, b, d.act("completion"), std::nullopt);
     },
     "[CONNECTING[X][Y]]",
     {"+CONNECTING", "+X", "+Y"},
     {{"X", {}, kSuccess, "[CONNECTING[X_DONE][Y]]", {"-X"}},
      {"Y", {}, kSuccess, "[CONNECTED]", {"-Y", "-CONNECTING", "completion", "+CONNECTED"}}}},

    {"BothOrthogonalRegionsLeavingTheirCompositeIsAbnormal",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       auto r1 = a->addRegion();
       auto r2 = a->addRegion();
       auto x = d.state(r1, "X");
       auto y = d.state(r2, "Y");
       x->setTransaction("GO", nullptr, b, nullptr, std::nullopt);
       // Both regions want to leave A for the same event, which cannot be carried out twice. The
       // conflict is noticed before any callback runs, so the log is empty and the configuration
       // unchanged, even though both name the same target.
       y->setTransaction("GO", nullptr, b, nullptr, std::nullopt);
     },
     "[A[X][Y]]",
     {"+A", "+X", "+Y"},
     {{"GO", {}, kAbnormal, "[A[X][Y]]", {}}}},

    {"BothOrthogonalRegionsReactToOneEvent",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto r1 = a->addRegion();
       auto r2 = a->addRegion();
       auto x = d.state(r1, "X");
       auto x2 = d.state(r1, "X2");
       auto y = d.state(r2, "Y");
       auto y2 = d.state(r2, "Y2");
       x->setTransaction("GO", nullptr, x2, d.act("x"), std::nullopt);
       // Transitions that stay in their own region do not conflict. They run one after the other
       // in region order, and the first is complete, entry included, before the second begins:
       // "-X", "x", "+X2", then "-Y", "y", "+Y2".
       y->setTransaction("GO", nullptr, y2, d.act("y"), std::nullopt);
     },
     "[A[X][Y]]",
     {"+A", "+X", "+Y"},
     {{"GO", {}, kSuccess, "[A[X2][Y2]]", {"-X", "x", "+X2", "-Y", "y", "+Y2"}}}},

    {"RegionStartingWithAJunctionFollowsItsFirstEnabledBranch",
     [](Model& d) {
       auto j = JunctionPseudoState::create(d.m, "START");
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       // Has to be set during the build, because the guards of the starting junction are evaluated
       // inside active(). Flag "a" stays unset, so the first branch fails and the second is taken.
       d.flags["b"] = true;
       j->setTransaction(d.flag("a"), a, nullptr, std::nullopt);
       j->setTransaction(d.flag("b"), b, d.act("start->b"), std::nullopt);
     },
     "[B]",
     {"start->b", "+B"},
     {}},

    {"TransitionIntoNestedStateEntersEveryLevel",
     [](Model& d) {
       auto x = d.state(d.m, "X");
       auto a = d.state(d.m, "A");
       auto ra = a->addRegion();
       auto rb = a->addRegion();
       d.state(ra, "A1");
       auto a2 = d.state(ra, "A2");
       d.state(rb, "B1");
       // The target lies inside A, so A is entered on the way. Region `ra` goes straight to A2 and
       // skips its usual start A1, while `rb`, which the target says nothing about, starts at B1
       // as usual.
       x->setTransaction("DEEP", nullptr, a2, d.act("deep"), "deep");
     },
     "[X]",
     {"+X"},
     {{"DEEP",
       {},
       kSuccess,
       "[A[A2][B1]]",
       {"-X", "deep", "+A", "+A2", "+B1"},
       "[EXIT:X, TRANS:deep, ENTRY:A, ENTRY:A2, ENTRY:B1]"}}},

    {"TransitionToEnclosingStateRestartsIt",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto ra = a->addRegion();
       auto a1 = d.state(ra, "A1");
       auto a2 = d.state(ra, "A2");
       a1->setTransaction("NEXT", nullptr, a2, nullptr, std::nullopt);
       // The target encloses the source, so A itself is left and entered again. Its region then
       // begins afresh: the machine ends in A1, not in the A2 it came from.
       a2->setTransaction("RESTART", nullptr, a, d.act("restart"), std::nullopt);
     },
     "[A[A1]]",
     {"+A", "+A1"},
     {{"NEXT", {}, kSuccess, "[A[A2]]", {"-A1", "+A2"}},
      {"RESTART", {}, kSuccess, "[A[A1]]", {"-A2", "-A", "restart", "+A", "+A1"}}}},

    {"ExceptionsOfEntryExitAndActionsAreCaught",
     [](Model& d) {
       auto a = State::create(d.m, d.act("+A"), nullptr, nullptr, "A");
       // A throwing callback does not stop the ones after it: the next exit still runs, and so do
       // the remaining actions and entries. The event even counts as success, since the transition
       // was completed.
       a->addExit(makeAction([](const Value&, const Value&) { throw std::runtime_error("exit"); }));
       a->addExit(d.act("-A after throw"));
       auto b = State::create(
           d.m, makeAction([](const Value&, const Value&) { throw std::runtime_error("entry"); }),
           nullptr, nullptr, "B");
       b->addEntry(d.act("+B after throw"));
       // setTransaction returns the transition, which is how a second action is attached below to
       // run after the one that throws.
       auto t = a->setTransaction("GO", nullptr, b, makeAction([](const Value&, const Value&) {
                                    // A handler for std::exception alone would let this through,
                                    // so the dispatch must catch whatever type is thrown.
                                    throw 42;  // not even a std::exception
                                  }),
                                  std::nullopt);
       t->addAction(d.act("second action"));
     },
     "[A]",
     {"+A"},
     {{"GO", {}, kSuccess, "[B]", {"-A after throw", "second action", "+B after throw"}}}},

    {"ThrowingGuardStopsTheDispatch",
     [](Model& d) {
       auto a = d.state(d.m, "A");
       auto b = d.state(d.m, "B");
       // A guard is not treated like an entry, exit or action: when it throws, it is unknown
       // whether the transition applies, so the event ends as kAbnormal and A is not left.
       a->setTransaction("GO",
                         makeGuard([](const Value&) -> bool { throw std::runtime_error("g"); }), b,
                         d.act("never"), std::nullopt);
       // Logs on evaluation. The line appears at activation, which proves that the guard is
       // connected, and its absence from the step's log is therefore meaningful.
       a->setTransaction(makeGuard([&d](const Value&) {
                           d.log.push_back("second pass");
                           return false;
                         }),
                         b, nullptr, std::nullopt);
     },
     "[A]",
     {"+A", "second pass"},
     // The second pass is skipped.
     {{"GO", {}, kAbnormal, "[A]", {}}}},
};

// The case name becomes part of the test name. GoogleTest requires such names to be unique within
// the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StateMachineModelTest,
                         ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Event names are matched to transitions by the address of their text first: a text made afresh
// for every event, likely at an address an earlier and different text had, is still read by its
// content.
TEST(StateMachineEventNames, FreshTextsAtReusedAddressesAreReadByContent) {
  // A plain TEST has no fixture, so the reset is done by hand at both ends.
  platform::testing::resetAll();
  Model model;
  auto a = model.state(model.m, "A");
  auto b = model.state(model.m, "B");
  a->setTransaction("GO", nullptr, b, nullptr, std::nullopt);
  b->setTransaction("STOP", nullptr, a, nullptr, std::nullopt);
  model.m->active();
  // Each round goes from A to B and back, so every round begins in A. The repetition gives the
  // allocator many chances to hand out an address that held the other name before.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("round " + std::to_string(i));
    // The temporary string dies at the end of the statement. If its address alone identified the
    // name, a STOP placed where a GO had been could be taken for GO and leave A, instead of being
    // ignored.
    EXPECT_EQ(model.m->issueEvent(Value(std::string("STOP"))), kIgnore);
    EXPECT_EQ(model.m->issueEvent(Value(std::string("GO"))), kSuccess);
    EXPECT_EQ(model.m->issueEvent(Value(std::string("GO"))), kIgnore);
    EXPECT_EQ(model.m->issueEvent(Value(std::string("STOP"))), kSuccess);
  }
  EXPECT_EQ(model.m->toString(), "[A]");
  platform::testing::resetAll();
}

// eventName gives one value per text for the process, whichever thread asks and whatever
// buffer holds the text.
TEST(StateMachineEventNames, OneValuePerTextWhicheverThreadOrBufferGivesIt) {
  // The test compares addresses and not just texts: the same name must yield the very same Value
  // object.
  const Value& here = StateMachine::eventName("EVT_NAME_SHARED");
  const Value* there = nullptr;
  // Joined within the statement, so `there` is written before it is read and needs no lock.
  std::thread([&there] { there = &StateMachine::eventName("EVT_NAME_SHARED"); }).join();
  EXPECT_EQ(there, &here);
  char buffer[] = "EVT_NAME_ONE";
  const Value& one = StateMachine::eventName(std::string_view(buffer));
  // Index 9 is the O of ONE, so the buffer now reads "EVT_NAME_TNE" at the same address and with
  // the same length. A lookup by address would give the old value back, and a value that merely
  // pointed into the buffer would have changed along with it.
  buffer[9] = 'T';
  const Value& two = StateMachine::eventName(std::string_view(buffer));
  EXPECT_EQ(one.stringValue(), "EVT_NAME_ONE");
  EXPECT_EQ(two.stringValue(), "EVT_NAME_TNE");
  EXPECT_EQ(&StateMachine::eventName("EVT_NAME_ONE"), &one);
}

// ---- Configuration string

TEST(StateMachineConfigurationTest, StringFormIsExact) {
  // The machine's name does not occur in the configuration string, as the checks below show.
  auto m = StateMachine::create("BLE:device");
  EXPECT_EQ(m->toString(), "");  // no vertex yet
  auto connecting = State::create(m, "CONNECTING");
  EXPECT_EQ(m->toString(), "[-]");  // vertices, not active
  auto inner = connecting->addRegion();
  auto gatt = State::create(inner, "GATT_CONNECTING");
  auto api = State::create(gatt->addRegion(), "CALL_CONNECT_API");
  // A state without a name is written as "No Name", so its place in the nesting remains visible.
  auto unnamed = State::create(connecting->addRegion());
  auto emptyRegionOwner = State::create(unnamed->addRegion(), "WITH_EMPTY_REGION");
  emptyRegionOwner->addRegion();  // a region without vertices adds nothing
  m->active();
  // CONNECTING has two regions, hence two bracket groups side by side after its name; the states
  // inside have one group each.
  EXPECT_EQ(m->toString(),
            "[CONNECTING[GATT_CONNECTING[CALL_CONNECT_API]][No Name[WITH_EMPTY_REGION]]]");
  EXPECT_EQ(m->getDebugString(), m->toString());
  EXPECT_TRUE(connecting->isCurrentState());
  // A region gives its own part of the string, without the state that owns it or the sibling
  // region.
  EXPECT_EQ(inner->getDebugString(), "[GATT_CONNECTING[CALL_CONNECT_API]]");
  // Unnamed pseudo states give the empty text.
  EXPECT_EQ(SinkState::create(StateMachine::create(), std::nullopt)->getDebugName(), "");
}

TEST(StateMachineConfigurationTest, EventBeforeActiveIsIgnored) {
  auto m = StateMachine::create();
  auto a = State::create(m, "A");
  auto b = State::create(m, "B");
  a->setTransaction("GO", nullptr, b, nullptr, std::nullopt);
  // The transition exists and is unguarded, so the event is ignored purely because no state is
  // active yet. The call does not activate the machine as a side effect either.
  EXPECT_EQ(m->issueEvent("GO"), StateMachine::ISSUE_RESULT_IGNORE());
  EXPECT_EQ(m->toString(), "[-]");
}

TEST(StateMachineConfigurationTest, MachinesAreNumberedFromZeroAndLabelTheirQueue) {
  // Restarts the numbering. Without it the ids would depend on how many machines the tests before
  // this one had made in the same process.
  platform::testing::resetAll();
  auto first = StateMachine::create("BLEManager");
  auto second = StateMachine::create();
  EXPECT_EQ(first->stateMachineId(), 0);
  EXPECT_EQ(second->stateMachineId(), 1);
  EXPECT_EQ(first->serialQueueName(), "");  // made on first use
  // Called for its effect: the queue, and with it the name, comes into being here. The id in
  // parentheses keeps apart the labels of machines with equal or no names.
  first->getSerialQueue();
  second->getSerialQueue();
  EXPECT_EQ(first->serialQueueName(), "StateMachine:BLEManager(0)");
  EXPECT_EQ(second->serialQueueName(), "StateMachine:nil(1)");
  // Further calls must give the queue already made and not another one.
  EXPECT_EQ(first->getSerialQueue(), first->getSerialQueue());
}

// ---- Building errors

struct BuildErrorCase {
  // A building mistake and the exception it must raise. The action takes no arguments, as each
  // case sets up its own machines.
  const char* name;
  std::function<void()> build;
  // Compared exactly, as is the reason. "IllegalArgumentException" and "illegalArgumentException"
  // are two different names here, so correcting case or spelling in the table makes a case fail.
  std::string exception;
  std::string reason;
};

void PrintTo(const BuildErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class StateMachineBuildErrorTest : public ::testing::TestWithParam<BuildErrorCase> {};

// An exception of another type is not caught here and is reported by GoogleTest as a failure of
// the case.
TEST_P(StateMachineBuildErrorTest, ThrowsNamedException) {
  try {
    GetParam().build();
    FAIL() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.name(), GetParam().exception);
    EXPECT_EQ(e.reason(), GetParam().reason);
  }
}

// A running machine for the cases that change it too late. State A gives them a source to call
// setTransaction on.
std::shared_ptr<StateMachine> activeMachine() {
  auto m = StateMachine::create();
  State::create(m, "A");
  m->active();
  return m;
}

const std::vector<BuildErrorCase> kBuildErrorCases = {
    {"StateWithoutRegion", [] { State::create(nullptr, "A"); }, "NullPointerException",
     "parentRegion is nil."},
    {"ChoiceWithoutRegion", [] { ChoicePseudoState::create(nullptr); }, "NullPointerException",
     "parentRegion is nil."},
    {"VertexAfterActive", [] { SinkState::create(activeMachine(), "S"); }, "IllegalStateException",
     "State Machine is active."},
    {"EventTransitionAfterActive",
     [] {
       auto m = activeMachine();
       // The case relies on A standing at index 1 of states(), not at 0; the cast gives a null
       // pointer if that entry is not a State.
       auto a = std::dynamic_pointer_cast<State>(m->states()[1]);
       a->setTransaction("GO", nullptr, nullptr, nullptr, std::nullopt);
     },
     "IllegalStateException", "State Machine is active."},
    {"TimerTransitionAfterActive",
     [] {
       auto m = activeMachine();
       // The interval argument selects the timer form of setTransaction, which checks for an
       // active machine as the event form does.
       std::dynamic_pointer_cast<State>(m->states()[1])
           ->setTransaction(nullptr, nullptr, nullptr, makeInterval(5), false, std::nullopt);
     },
     "IllegalStateException", "State Machine is active."},
    {"EventTransitionWithoutEvent",
     [] {
       auto m = StateMachine::create();
       // An absent event is refused by this form; it is not quietly turned into a completion
       // transition. The class helper setTransactionFrom does accept one and builds a completion
       // transition from it.
       State::create(m, "A")->setTransaction(Value(), nullptr, nullptr, nullptr, std::nullopt);
     },
     "IllegalArgumentException", "event is nil."},
    {"PassThroughJunctionWithoutTarget",
     [] {
       auto m = StateMachine::create();
       JunctionPseudoStateWithoutGuard::create(m)->setTransaction(nullptr, nullptr, std::nullopt);
     },
     "IllegalArgumentException", "setNullTransaction's argument is illegal"},
    {"PassThroughJunctionIntoGuardedJunction",
     [] {
       auto m = StateMachine::create();
       auto j = JunctionPseudoState::create(m);
       // A pass-through junction cannot lead into a junction whose branches have guards, so the
       // target's kind is checked when the transition is set and not during a dispatch.
       JunctionPseudoStateWithoutGuard::create(m)->setTransaction(j, nullptr, std::nullopt);
     },
     "IllegalArgumentException",
     "TransactionWitoutGuard can not have next state of JunctionPseudoState. Change "
     "JunctionPseudoStateWithoutGuard."},
    {"ChoiceWithoutTarget",
     [] {
       auto m = StateMachine::create();
       auto a = State::create(m, "A");
       // The positive target is given and the negative one is null, so one branch without target
       // is enough for the refusal.
       ChoicePseudoState::create(m)->setTransaction(nullptr, a, nullptr, std::nullopt, nullptr,
                                                    nullptr, std::nullopt);
     },
     "illegalArgumentException", "illegalArgumentException"},
    {"TransitionAcrossMachines",
     [] {
       auto m = StateMachine::create();
       auto other = StateMachine::create();
       // Source and target both exist, but the states belong to different machines, and that is
       // refused when the transition is set.
       State::create(m, "A")->setTransaction("GO", nullptr, State::create(other, "B"), nullptr,
                                             std::nullopt);
     },
     "illegalArgumentException", "StateMachine is different "},
    {"ClassHelperWithoutSource",
     [] { StateMachine::setTransactionFrom(nullptr, "GO", nullptr, nullptr, nullptr); },
     "illegalArgumentException", "illegalArgumentException"},
    {"ClassHelperEventlessFromSink",
     [] {
       auto m = StateMachine::create();
       // A sink cannot be the source of an eventless transition made through the helper.
       StateMachine::setTransactionFromGuard(SinkState::create(m), nullptr, nullptr, nullptr);
     },
     "illegalArgumentException", "illegalArgumentException"},
    {"ClassHelperChoiceFromState",
     [] {
       auto m = StateMachine::create();
       auto a = State::create(m, "A");
       // This form carries two targets, which suits a choice; a plain State as source is refused
       // even though both targets are given.
       StateMachine::setTransactionFromGuard(a, nullptr, nullptr, a, nullptr, a);
     },
     "illegalArgumentException", "illegalArgumentException"},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         StateMachineBuildErrorTest,
                         ::testing::ValuesIn(kBuildErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The class helpers take the source as an argument and build what suits its kind. Here they link A
// through a pass-through junction and a choice to A or B, with a way back from B.
TEST(StateMachineBuildTest, ClassHelpersBuildEveryKindOfTransition) {
  auto m = StateMachine::create();
  std::vector<std::string> log;
  auto act = [&log](std::string tag) {
    return makeAction([&log, tag](const Value&, const Value&) { log.push_back(tag); });
  };
  auto a = State::create(m, "A");
  auto j = JunctionPseudoStateWithoutGuard::create(m, "J");
  auto choice = ChoicePseudoState::create(m, "C");
  auto b = State::create(m, "B");
  StateMachine::setTransactionFrom(a, "GO", nullptr, act("go"), j, "go");
  // The guard is dropped for a pass-through junction.
  StateMachine::setTransactionFromGuard(j, makeGuard([](const Value&) { return false; }), act("j"),
                                        choice);
  StateMachine::setTransactionFromGuard(
      choice, makeGuard([](const Value& arg) { return arg.stringOr("") == "a"; }), act("positive"),
      a, "p", act("negative"), b, "n");
  // No event: a completion transition of B.
  StateMachine::setTransactionFrom(
      b, Value(), makeGuard([](const Value& arg) { return arg.stringOr("") == "back"; }),
      act("back"), a);
  m->active();
  EXPECT_EQ(m->issueEvent("GO", "a"), StateMachine::ISSUE_RESULT_SUCCESS());
  EXPECT_EQ(m->toString(), "[A]");
  EXPECT_EQ(m->issueEvent("GO", "b"), StateMachine::ISSUE_RESULT_SUCCESS());
  EXPECT_EQ(m->toString(), "[B]");
  // No event is given, but the argument still reaches the guard, so this one pass over the
  // completion transitions finds it true and returns to A.
  EXPECT_EQ(m->issueEvent(Value(), "back"), StateMachine::ISSUE_RESULT_SUCCESS());
  EXPECT_EQ(m->toString(), "[A]");
  // The log is not cleared between the events, so it reads as three runs: "go", "j", "positive",
  // then "go", "j", "negative", then "back".
  EXPECT_THAT(log, ElementsAre("go", "j", "positive", "go", "j", "negative", "back"));
}

// ---- Argument check

struct Marker : platform::Object {};
// Shares a base with Marker but is not one, so a check for Marker has to refuse it.
struct OtherObject : platform::Object {};
struct MarkerChild : Marker {};

TEST(StateMachineArgsTest, CheckEventArgs) {
  auto marker = std::make_shared<Marker>();
  const std::vector<ArgType> stringNumber = {ArgType::string(), ArgType::number()};
  struct Row {
    const char* what;
    std::vector<ArgType> expected;
    // The whole argument list as one Value, which lets a row pass something that is absent or no
    // list at all.
    Value actual;
    bool passes;
  };
  // The rows run in sequence against one process, and those for object classes depend on it. Null
  // as an element passes for a string or a number, while an absent Value in place of the list
  // fails.
  const std::vector<Row> rows = {
      {"matching kinds", stringNumber, platform::Array{"x", 5}, true},
      {"bool counts as number", stringNumber, platform::Array{"x", true}, true},
      {"null object passes any type", stringNumber, platform::Array{Value::null(), Value::null()},
       true},
      {"kind mismatch", stringNumber, platform::Array{5, "x"}, false},
      {"length mismatch", stringNumber, platform::Array{"x"}, false},
      {"missing list", stringNumber, Value(), false},
      {"not a list", stringNumber, Value("x"), false},
      {"two empty lists", {}, platform::Array{}, true},
      {"expected null object always fails",
       {ArgType::nullObject()},
       platform::Array{Value::null()},
       false},
      {"object class", {ArgType::object<Marker>()}, platform::Array{Value(marker)}, true},
      {"other object class",
       {ArgType::object<Marker>()},
       platform::Array{Value(std::make_shared<OtherObject>())},
       false},
      // In this order: a class found not to match, or another class found to match, must not
      // make the next object of the class pass.
      {"other object class again",
       {ArgType::object<Marker>()},
       platform::Array{Value(std::make_shared<OtherObject>())},
       false},
      {"subclass",
       {ArgType::object<Marker>()},
       platform::Array{Value(std::make_shared<MarkerChild>())},
       true},
      {"other object class after a subclass",
       {ArgType::object<Marker>()},
       platform::Array{Value(std::make_shared<OtherObject>())},
       false},
      {"subclass again",
       {ArgType::object<Marker>()},
       platform::Array{Value(std::make_shared<MarkerChild>())},
       true},
      {"interface class of a subclass",
       {ArgType::object<platform::Object>()},
       platform::Array{Value(std::make_shared<MarkerChild>())},
       true},
      {"data, date, array, dictionary",
       {ArgType::data(), ArgType::date(), ArgType::array(), ArgType::dictionary()},
       platform::Array{platform::Data(), platform::Date(1), platform::Array{},
                       platform::Dictionary{}},
       true},
  };
  // Each row adds its description to a failure message, since a bare true or false would not tell
  // which row went wrong.
  for (const Row& row : rows)
    EXPECT_EQ(StateMachine::checkEventArgs(row.expected, row.actual), row.passes) << row.what;
}

// objectAs provides the expected answers, so the two ways of reading an object are held to agree
// for the class itself, a subclass, an unrelated class, a text, null and an absent value.
TEST(StateMachineArgsTest, EventArgObjectGivesWhatObjectAsGives) {
  // In this order: classes found to match, or not, before must not change a later answer.
  const std::vector<Value> values = {Value(std::make_shared<Marker>()),
                                     Value(std::make_shared<MarkerChild>()),
                                     Value(std::make_shared<OtherObject>()),
                                     Value(std::make_shared<OtherObject>()),
                                     Value(std::make_shared<MarkerChild>()),
                                     Value("x"),
                                     Value::null(),
                                     Value()};
  // The results are compared with each other and not merely tested for null, so returning a
  // different object would also fail. The index in the message identifies the value.
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(eventArgObject<Marker>(values[i]), values[i].objectAs<Marker>()) << "value " << i;
}

}  // namespace
}  // namespace velmo
