// The device SDK's state machine engine on the main queue, driven by the virtual clock: entering
// and leaving along the tree, event offers from the innermost state up, the order of work asked
// inside handlers, delayed events around stop and restart, and every refusal with its reason.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devices/sdk/ZKMLogStore.h"
#include "devices/sdk/ZKMStateMachine.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace vantaline::sdk {
namespace {

using Journal = std::vector<std::string>;

// A state that writes what happens to it into a journal and handles the events it is told to.
class RecordingState : public ZKMState {
 public:
  // Borrowed from the fixture and set by make(). A state created without make() has none and must
  // not be entered, left or offered an event.
  Journal* journal = nullptr;
  std::vector<uint64_t> handled;
  // Runs after the entry has been written, so whatever it adds to the journal follows the state's
  // own "enter".
  std::function<void()> onEnter;

  void didEnter() override {
    journal->push_back(className() + " enter");
    if (onEnter)
      onEnter();
  }
  void willExit() override { journal->push_back(className() + " exit"); }
  // Writes the offer down whether or not it is taken, so the journal shows the whole way an event
  // went. The object's text is added when there is one, as in "D handles 7 x" against "D passes
  // 8".
  bool shouldHandleEvent(uint64_t event, const platform::Value& object) override {
    bool handles = std::find(handled.begin(), handled.end(), event) != handled.end();
    journal->push_back(className() + (handles ? " handles " : " passes ") + std::to_string(event) +
                       (object ? " " + object.stringValue() : ""));
    return handles;
  }
};

// The states need a class each, because the machine finds them by class and refuses a second one
// of the same class. The class name is also what appears in the journal.
class A : public RecordingState {};
class B : public RecordingState {};
class C : public RecordingState {};
class D : public RecordingState {};
class E : public RecordingState {};
// Stands for an unknown state in the lookup and refusal tests.
class NeverAdded : public RecordingState {};

// The tree: A with children B and C, D below C; E a second root.
class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    machine = ZKMStateMachine::create();
    a = make<A>();
    b = make<B>();
    c = make<C>();
    d = make<D>();
    e = make<E>();
    machine->addState(a);
    // A parent has to be added before its children, so the order of these calls follows the tree
    // downwards.
    machine->addState(b, a);
    // Names the parent by its class instead of its object, so that both ways of adding a child
    // build the tree.
    machine->addState(c, ZKMStateClass::of<A>());
    machine->addState(d, c);
    machine->addState(e);
  }
  void TearDown() override {
    // Runs what the test left in the main queue while the journal and the states still exist, so
    // that it cannot run during a later test.
    run();
    platform::testing::resetAll();
  }

  template <typename T>
  std::shared_ptr<T> make() {
    auto state = ZKMState::state<T>();
    state->journal = &journal;
    return state;
  }
  void run() { platform::RunLoop::main().runUntilIdle(); }
  // Starts in the state and forgets the entries.
  void startIn(const std::shared_ptr<ZKMState>& state) {
    machine->startWithInitialState(state);
    // Entering happens on the queue, so the journal can be cleared only after the run; cleared
    // earlier, the entries would still turn up in it.
    run();
    journal.clear();
  }

  platform::testing::VirtualClockScope clock;
  // Declared before the machine and the states, so it is destroyed after them and their pointers
  // to it stay valid.
  Journal journal;
  std::shared_ptr<ZKMStateMachine> machine;
  std::shared_ptr<A> a;
  std::shared_ptr<B> b;
  std::shared_ptr<C> c;
  std::shared_ptr<D> d;
  std::shared_ptr<E> e;
};

struct TransitionCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  char from;
  char to;  // 0: stop
  // Compared as a whole, so a missing, extra or misplaced call fails the case.
  Journal expected;
};

class TransitionTable : public StateMachineTest,
                        public ::testing::WithParamInterface<TransitionCase> {
 protected:
  std::shared_ptr<ZKMState> byName(char n) {
    std::map<char, std::shared_ptr<ZKMState>> states{
        {'A', a}, {'B', b}, {'C', c}, {'D', d}, {'E', e}};
    // A letter without a state raises here instead of passing a null state to the machine.
    return states.at(n);
  }
};

// A transition leaves states up to the nearest one shared with the target and then enters
// downwards. From B to C the shared A is neither left nor entered; from D to E nothing is shared,
// so the whole branch is left first.
TEST_P(TransitionTable, LeavesAndEntersOnlyWhatDiffers) {
  const auto& p = GetParam();
  startIn(byName(p.from));
  if (p.to)
    machine->transitionToState(byName(p.to));
  else
    machine->stop();
  run();
  EXPECT_EQ(journal, p.expected);
  // After a stop there is no current state, not the last one or its parent.
  EXPECT_EQ(machine->currentState(), p.to ? byName(p.to) : nullptr);
  EXPECT_EQ(machine->active(), p.to != 0);
}

// Going to a parent enters nothing, since the parent was never left, and a transition to the
// current state is no exit and entry but does nothing.
INSTANTIATE_TEST_SUITE_P(
    Engine,
    TransitionTable,
    ::testing::Values(
        TransitionCase{"SiblingToSibling", 'B', 'C', {"B exit", "C enter"}},
        TransitionCase{"ChildToParent", 'D', 'C', {"D exit"}},
        TransitionCase{"ParentToChild", 'C', 'D', {"D enter"}},
        TransitionCase{"ToTheCurrentState", 'B', 'B', {}},
        TransitionCase{"AcrossRoots", 'D', 'E', {"D exit", "C exit", "A exit", "E enter"}},
        TransitionCase{"StopLeavesInnermostFirst", 'D', 0, {"D exit", "C exit", "A exit"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, NestedInitialStateEntersItsRootFirst) {
  EXPECT_EQ(machine->currentState(), nullptr);
  machine->startWithInitialStateClass(ZKMStateClass::of<D>());
  EXPECT_TRUE(machine->active());  // at once, on the caller's thread
  // The start marks the machine active but leaves the entering to the main queue, so no state has
  // been called yet.
  EXPECT_TRUE(journal.empty());
  run();
  EXPECT_EQ(journal, (Journal{"A enter", "C enter", "D enter"}));
  EXPECT_EQ(machine->currentState(), d);
  // Each entry also writes one Info line with the state's name. Three lines for three states means
  // that the start logs nothing else at this level.
  auto lines = ZKMLogStore::sharedStore().logRecordsWithLevel(ZKMLogLevel::Info);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(" A enter"), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find(" D enter"), std::string::npos) << lines[2];
}

TEST_F(StateMachineTest, EventGoesUpFromTheInnermostStateUntilHandled) {
  // Event 7 stops at D, so C and A never see it. Event 8 passes D and C and is taken by A. B is
  // asked for neither, as it is not on the path from D to the root.
  d->handled = {7};
  a->handled = {8};
  startIn(d);
  machine->updateWithEvent(7, platform::Value("x"));
  machine->updateWithEvent(8, platform::Value());
  machine->updateWithEvent(9, platform::Value());  // nobody: dropped silently
  run();
  EXPECT_EQ(journal, (Journal{"D handles 7 x", "D passes 8", "C passes 8", "A handles 8",
                              "D passes 9", "C passes 9", "A passes 9"}));
  // Handling an event does not by itself move the machine.
  EXPECT_EQ(machine->currentState(), d);
}

TEST_F(StateMachineTest, WorkAskedInsideAHandlerRunsAfterItAndAfterQueuedWork) {
  // The note written right after the request comes before any exit, which shows that the
  // transition is queued and not run inside the handler.
  c->onEnter = [this] {
    machine->transitionToState(e);
    journal.push_back("C asked for E");
  };
  startIn(b);
  machine->transitionToState(c);
  // Queued before C is entered, and so before C asks for E. That is why C and A are still offered
  // event 5 ahead of the move.
  machine->updateWithEvent(5, platform::Value());
  run();
  EXPECT_EQ(journal, (Journal{"B exit", "C enter", "C asked for E", "C passes 5", "A passes 5",
                              "C exit", "A exit", "E enter"}));
}

TEST_F(StateMachineTest, DuringEntryAndExitTheCurrentStateIsTheParentOrTheStateItself) {
  std::vector<std::shared_ptr<ZKMState>> seen;
  // The current state moves on after didEnter has returned, so D's handler still sees its parent
  // C. Code in didEnter must not expect to find its own state there.
  d->onEnter = [&] { seen.push_back(machine->currentState()); };
  machine->startWithInitialState(d);
  run();
  EXPECT_EQ(seen, std::vector<std::shared_ptr<ZKMState>>{c});
}

TEST_F(StateMachineTest, EventsOutsideARunAreDropped) {
  // B would handle event 1, so its absence from the journal means the event was dropped and not
  // merely passed on.
  b->handled = {1};
  machine->updateWithEvent(1, platform::Value("early"));
  startIn(b);  // the early event ran before the start's entry: no current state yet
  EXPECT_TRUE(journal.empty());

  // Sent while the machine runs but due a second later, when the stop has long been carried out.
  machine->updateWithEvent(1, platform::Value("late"), 1.0);
  machine->stop();
  run();  // the clock reaches the delayed event after the stop
  EXPECT_EQ(journal, (Journal{"B exit", "A exit"}));
  EXPECT_FALSE(machine->active());
}

TEST_F(StateMachineTest, DelayedEventDueAfterARestartIsHandledByTheNewRun) {
  b->handled = {1};
  startIn(b);
  // Stopping does not cancel a waiting event, and the event is not tied to the run it was sent in.
  machine->updateWithEvent(1, platform::Value("delayed"), 1.0);
  machine->stop();
  // Half a second is enough for the exits and leaves the event waiting for another half.
  clock->runFor(0.5);
  machine->startWithInitialState(b);
  // Brings the clock to 1.5 seconds, past the event's due time of 1.0 and after the new run has
  // entered B.
  clock->runFor(1.0);
  EXPECT_EQ(journal, (Journal{"B exit", "A exit", "A enter", "B enter", "B handles 1 delayed"}));
}

TEST_F(StateMachineTest, TransitionAskedWhileRunningDoesNothingOnceStopped) {
  startIn(b);
  machine->stop();
  // C is a known state, so the request raises nothing; it is dropped quietly when its turn comes.
  machine->transitionToState(c);  // checks `active` when it runs
  run();
  EXPECT_EQ(journal, (Journal{"B exit", "A exit"}));
  EXPECT_EQ(machine->currentState(), nullptr);
}

TEST_F(StateMachineTest, StateClassLookupFindsSubclassesAndNodesCompareByClass) {
  EXPECT_EQ(machine->stateForClass<C>(), c);
  EXPECT_EQ(machine->stateForClass(ZKMStateClass::of<NeverAdded>()), nullptr);
  // Adding a state also gives it a way back to its machine.
  EXPECT_EQ(a->stateMachine(), machine);
  // A base class finds one of the states derived from it. Which one is left open, so callers
  // should not rely on it.
  EXPECT_NE(machine->stateForClass(ZKMStateClass::of<RecordingState>()), nullptr);

  // These nodes are built by hand and never entered, so their states can do without a journal.
  auto one = std::make_shared<ZKMStateNode>(ZKMState::state<C>(), nullptr);
  auto other = std::make_shared<ZKMStateNode>(ZKMState::state<C>(), one);
  auto third = std::make_shared<ZKMStateNode>(ZKMState::state<D>(), other);
  // The two nodes have different state objects and different parents; the equal class alone makes
  // them equal, and their hashes have to agree with that.
  EXPECT_TRUE(one->isEqual(*other));
  EXPECT_EQ(one->hash(), other->hash());
  EXPECT_FALSE(one->isEqual(*third));
  // Runs from the root down to the node itself.
  EXPECT_EQ(third->stateNodeHierarchy(), (std::vector{one, other, third}));
  const std::string text = third->description();
  // Only the start and the end of the text are fixed, so the part between them may change.
  EXPECT_EQ(text.rfind("<ZKMStateNode: ", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "[D]") << text;
}

struct RefusalCase {
  const char* name;
  bool startFirst;
  // Gets the fixture as its base class because RefusalTable is declared further down. The cases
  // cast it back, which holds since they run solely inside RefusalTable's test.
  std::function<void(StateMachineTest&, ZKMStateMachine&)> call;
  const char* exception;
  const char* reason;
};

// The helpers are public because the cases are plain lambdas, which cannot reach the fixture's
// protected states.
class RefusalTable : public StateMachineTest, public ::testing::WithParamInterface<RefusalCase> {
 public:
  // The fixture's states, for the cases.
  std::shared_ptr<A> stateA() { return a; }
  std::shared_ptr<NeverAdded> stranger() { return make<NeverAdded>(); }
  // Another object of a class that is already in the tree, to show that the class counts and not
  // the object.
  std::shared_ptr<A> secondA() { return make<A>(); }
};

// The exception has to come out of the call itself. One raised later from the queue would miss the
// try block.
TEST_P(RefusalTable, RaisesItsReasonAndChangesNothing) {
  const auto& p = GetParam();
  if (p.startFirst)
    startIn(b);
  // "Empty" cases run on a machine without states.
  auto target =
      std::string(p.name).find("Empty") != std::string::npos ? ZKMStateMachine::create() : machine;
  const bool wasActive = target->active();
  try {
    p.call(*this, *target);
    ADD_FAILURE() << "no exception";
  } catch (const platform::Exception& ex) {
    EXPECT_EQ(ex.name(), p.exception);
    EXPECT_EQ(ex.reason(), p.reason);
  }
  // Runs anything the refused call might still have queued, so that the checks below would notice
  // it.
  run();
  EXPECT_EQ(target->active(), wasActive);
  EXPECT_EQ(target->currentState(), p.startFirst ? b : nullptr);
  EXPECT_EQ(target->stateForClass<NeverAdded>(), nullptr);
  // After a refused second A the machine must still answer the first one; the empty machine must
  // answer none.
  EXPECT_EQ(target->stateForClass<A>(), target == machine ? a : nullptr);
  EXPECT_TRUE(journal.empty());
}

using M = ZKMStateMachine;
using T = StateMachineTest;
using R = RefusalTable;

// A null state is an invalid argument, a call at the wrong time a generic exception, and a state
// or class that is unknown or already added an inconsistency. A null parent counts as not added,
// not as an invalid argument. The reason names the method form that was called, so each overload
// has its own text.
INSTANTIATE_TEST_SUITE_P(
    Engine,
    RefusalTable,
    ::testing::Values(
        RefusalCase{"AddNothing", false, [](T&, M& m) { m.addState(nullptr); },
                    "NSInvalidArgumentException",
                    "-[ZKMStateMachine addState:]: state cannot be nil"},
        RefusalCase{"AddWhileRunning", true,
                    [](T& t, M& m) { m.addState(static_cast<R&>(t).stranger()); },
                    "NSGenericException",
                    "-[ZKMStateMachine addState:]: operation cannot be performed during state "
                    "machine running"},
        RefusalCase{"AddClassTwice", false,
                    [](T& t, M& m) { m.addState(static_cast<R&>(t).secondA()); },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine addState:]: A class already has been added"},
        RefusalCase{"AddBelowNothing", false,
                    [](T& t, M& m) { m.addState(static_cast<R&>(t).stranger(), nullptr); },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine addState:toParentState:]: parentState must have been added"},
        RefusalCase{"AddChildWhileRunningComesBeforeParentCheck", true,
                    [](T& t, M& m) { m.addState(static_cast<R&>(t).stranger(), nullptr); },
                    "NSGenericException",
                    "-[ZKMStateMachine addState:toParentState:]: operation cannot be performed "
                    "during state machine running"},
        RefusalCase{"AddBelowSameClassTwice", false,
                    [](T& t, M& m) {
                      auto& r = static_cast<R&>(t);
                      // The parent is known here, so the call gets past the parent check and fails
                      // on the repeated class.
                      m.addState(r.secondA(), r.stateA());
                    },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine addState:toParentState:]: A class already has been added"},
        RefusalCase{"AddBelowUnknownClass", false,
                    [](T& t, M& m) {
                      // The unknown class is given as the parent, so the refusal concerns the
                      // parent and not the new state.
                      m.addState(static_cast<R&>(t).stranger(), ZKMStateClass::of<NeverAdded>());
                    },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine addState:toParentStateClass:]: parentStateClass must have "
                    "been added"},
        RefusalCase{"StartEmpty", false,
                    [](T& t, M& m) { m.startWithInitialState(static_cast<R&>(t).stranger()); },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine startWithInitialState:]: state not added"},
        RefusalCase{"StartWhileRunning", true,
                    [](T& t, M& m) { m.startWithInitialState(static_cast<R&>(t).stateA()); },
                    "NSGenericException",
                    "-[ZKMStateMachine startWithInitialState:]: operation cannot be performed "
                    "during state machine running"},
        RefusalCase{"StartInUnknownState", false,
                    [](T& t, M& m) { m.startWithInitialState(static_cast<R&>(t).stranger()); },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine startWithInitialState:]: initialState must have been added"},
        RefusalCase{"StartInUnknownClass", false,
                    [](T&, M& m) { m.startWithInitialStateClass(ZKMStateClass::of<NeverAdded>()); },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine startWithInitialStateClass:]: initialStateClass must have "
                    "been added"},
        RefusalCase{"TransitionToNothing", true, [](T&, M& m) { m.transitionToState(nullptr); },
                    "NSInvalidArgumentException",
                    "-[ZKMStateMachine transitionToState:]: state cannot be nil"},
        RefusalCase{"TransitionToUnknownState", true,
                    [](T& t, M& m) { m.transitionToState(static_cast<R&>(t).stranger()); },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine transitionToState:]: state must have been added"},
        RefusalCase{"TransitionToUnknownClass", true,
                    [](T&, M& m) { m.transitionToStateClass<NeverAdded>(); },
                    "NSInternalInconsistencyException",
                    "-[ZKMStateMachine transitionToStateClass:]: stateClass must have been "
                    "added"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantaline::sdk
