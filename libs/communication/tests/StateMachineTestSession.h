// A reference machine shaped like a device connection session, shared by the framework's tests:
//
//   DISCONNECTED --CMD_CONNECT / startConnect--> CONNECTING
//   CONNECTING (entry initConnecting, exit exitConnecting), two orthogonal regions:
//     GATT:      GATT_CONNECTING --EVT_GATT_CONNECTED / gattConnected--> GATT_CONNECTED (sink)
//     DISCOVERY: DISCOVERING (do waitServices: waits up to 10000 ms) --completion--> DISCOVERED
//   CONNECTING --completion / notifyConnected--> CONNECTED
//   CONNECTING --timer CONNECT_TIMEOUT (one-shot, connectTimeout) --> RETRY
//   CONNECTING --CMD_RECONNECT--> CONNECTING, --CMD_SLOW / slowAction--> (internal; holds the
//   serial queue for 10 virtual milliseconds)
//   CONNECTING, CONNECTED --CMD_DISCONNECT / disconnect--> DISCONNECTED
//   RETRY (choice canRetry): --retry--> CONNECTING | --giveUp--> DISCONNECTED
//   CONNECTED --timer KEEP_ALIVE (repeating, 5000 ms) / keepAlive--> (internal)
//   CONNECTED --CMD_STATUS / reportStatus--> (internal; issues CMD_DISCONNECT synchronously)
//
// Every callback records "<virtual ms> <what>" so that tests can compare traces and times.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "statemachine/Semaphore.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateMachineUtility.h"
#include "statemachine/Status.h"

namespace velmo::testing {

// What the callbacks of a machine recorded, with virtual times; shared so that callbacks never
// refer to an owner that is gone.
class Recorder {
 public:
  // duration_cast drops fractions of a millisecond. The value is the clock's own reading, not time
  // since the recorder was made, so traces starting at "0" rely on the clock starting there.
  static int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
        .count();
  }
  void record(const std::string& what) {
    // The time is read while the lock is held, so lines are stored in the order of their times
    // even if callbacks record from several threads.
    std::lock_guard lock(mutex_);
    lines_.push_back(std::to_string(nowMs()) + " " + what);
  }
  std::vector<std::string> lines() const {
    // Hands out a copy, which stays unchanged while callbacks go on recording.
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Builds the connection machine and keeps its blocks, vertices and trace as public members, so
// that tests can drive it and inspect it. The constructor first makes the blocks, then wires them
// into states and transitions, and finally activates the machine, so a new session is ready for
// events. The blocks share the recorder, the retry count and the status result through shared
// pointers and never capture the session itself. The same blocks can be looked up by name, which
// is how the structure checker compares a description with the machine.
class TestSession : public NamedCallbacks {
 public:
  explicit TestSession(int64_t connectTimeoutMs = 5000)
      : recorder(std::make_shared<Recorder>()), machine(StateMachine::create("BLE:reference")) {
    // The blocks must exist before the wiring, which passes them on by value; in the other order
    // the states and transitions would get blocks that are still unset.
    createActions(connectTimeoutMs);
    initStateMachine();
  }

  // Returns the block as an untyped pointer, or null for a name that isn't registered.
  std::shared_ptr<const void> callbackNamed(const std::string& name) const override {
    auto found = callbacks_.find(name);
    return found == callbacks_.end() ? nullptr : found->second;
  }

  std::shared_ptr<Recorder> recorder;
  std::shared_ptr<StateMachine> machine;
  // -100 stays until reportStatus has run, so a test can tell "not run" from a result. The action
  // shares ownership of the number.
  std::shared_ptr<int64_t> statusSyncResult = std::make_shared<int64_t>(-100);

  // The owner's callbacks, by name.
  ActionBlock startConnect, initConnecting, exitConnecting, gattConnected, notifyConnected, retry,
      giveUp, keepAlive, disconnect, reportStatus, slowAction;
  GuardBlock canRetry;
  DoBlock waitServices;
  IntervalBlock connectTimeout, keepAliveInterval;

  // The vertices.
  std::shared_ptr<State> disconnected, connecting, gattConnecting, discovering, connected;
  std::shared_ptr<SinkState> gattDone, discovered;
  std::shared_ptr<ChoicePseudoState> retryChoice;

 private:
  void createActions(int64_t connectTimeoutMs) {
    // The lambdas capture this copy; using the member would capture the session through this.
    auto rec = recorder;
    auto note = [rec](const std::string& what) {
      return makeAction(
          [rec, what](const platform::Value&, const platform::Value&) { rec->record(what); });
    };
    // One counter behind three blocks: startConnect resets it, retry raises it and canRetry only
    // reads it. A new CMD_CONNECT therefore gets its full number of retries again.
    auto retries = std::make_shared<int>(0);
    startConnect = makeAction([rec, retries](const platform::Value&, const platform::Value&) {
      *retries = 0;
      rec->record("startConnect");
    });
    initConnecting = note("+CONNECTING");
    exitConnecting = note("-CONNECTING");
    gattConnected = note("gattConnected");
    notifyConnected = note("notifyConnected");
    retry = makeAction([rec, retries](const platform::Value&, const platform::Value&) {
      // Raised before recording, so the first retry reads "retry 1".
      ++*retries;
      rec->record("retry " + std::to_string(*retries));
    });
    // With the count at 0 and 1 the guard passes, at 2 it fails: the first attempt plus two
    // retries make three entries into CONNECTING.
    canRetry = makeGuard([retries](const platform::Value&) { return *retries < 2; });
    giveUp = note("giveUp");
    keepAlive = note("keepAlive");
    disconnect = note("disconnect");
    // Captured weakly so that the action doesn't keep the machine alive. If the machine is gone,
    // the result keeps its earlier value and that is what gets recorded.
    std::weak_ptr<StateMachine> weakMachine = machine;
    auto result = statusSyncResult;
    reportStatus =
        makeAction([rec, weakMachine, result](const platform::Value&, const platform::Value&) {
          if (auto m = weakMachine.lock())
            *result = m->issueEventSync("CMD_DISCONNECT");
          rec->record("reportStatus " + std::to_string(*result));
        });
    // Holds the serial queue for 10 virtual milliseconds.
    slowAction = makeAction([rec](const platform::Value&, const platform::Value&) {
      rec->record("slow start");
      // The semaphore starts at zero and nobody else can signal it, so the wait lasts for its full
      // 10 ms and blocks the queue that runs the action.
      Semaphore::create(0)->waitTimeout(platform::DispatchTime::now() +
                                        std::chrono::milliseconds(10));
      rec->record("slow end");
    });
    waitServices = makeDo(
        [rec](const platform::Value&, const platform::Value&, const std::shared_ptr<Status>& s) {
          rec->record("discovery start");
          // Returns early when the state is left, otherwise after 10000 ms; isStop() then tells
          // the two apart. In the second case the end of this block completes DISCOVERING, which
          // leads to its sink.
          s->waitStop(10000);
          rec->record(s->isStop() ? "discovery stopped" : "discovery done");
        });
    connectTimeout = makeInterval(connectTimeoutMs);
    keepAliveInterval = makeInterval(5000);

    // Holds the very objects that initStateMachine wires in, under their member names. A callback
    // missing here can't be named in a structure check, because the lookup gives null.
    callbacks_ = {{"startConnect", startConnect},
                  {"initConnecting", initConnecting},
                  {"exitConnecting", exitConnecting},
                  {"gattConnected", gattConnected},
                  {"notifyConnected", notifyConnected},
                  {"retry", retry},
                  {"giveUp", giveUp},
                  {"keepAlive", keepAlive},
                  {"disconnect", disconnect},
                  {"reportStatus", reportStatus},
                  {"slowAction", slowAction},
                  {"canRetry", canRetry},
                  {"waitServices", waitServices},
                  {"connectTimeout", connectTimeout},
                  {"keepAliveInterval", keepAliveInterval}};
  }

  void initStateMachine() {
    // No call names a start state, yet the tests send CMD_CONNECT at once: they rely on the
    // machine starting in DISCONNECTED, the first state created.
    disconnected = State::create(machine, "DISCONNECTED");
    // The blocks are given in the order entry, do, exit; null leaves one out.
    connecting = State::create(machine, initConnecting, nullptr, exitConnecting, "CONNECTING");
    // Each region gets its own sink. CONNECTING completes when both are reached, in whichever
    // order.
    auto gatt = connecting->addRegion();
    gattConnecting = State::create(gatt, "GATT_CONNECTING");
    gattDone = SinkState::create(gatt, "GATT_CONNECTED");
    auto discovery = connecting->addRegion();
    discovering = State::create(discovery, nullptr, waitServices, nullptr, "DISCOVERING");
    discovered = SinkState::create(discovery, "DISCOVERED");
    retryChoice = ChoicePseudoState::create(machine, "RETRY");
    connected = State::create(machine, "CONNECTED");

    disconnected->setTransaction("CMD_CONNECT", nullptr, connecting, startConnect, "connect");
    gattConnecting->setTransaction("EVT_GATT_CONNECTED", nullptr, gattDone, gattConnected,
                                   "gattConnected");
    // Without an event name this is a completion transition, taken when the do-activity ends by
    // itself.
    discovering->setTransaction(nullptr, discovered, nullptr, "discovered");
    connecting->setTransaction(nullptr, connected, notifyConnected, "connected");
    // The false makes the timer one-shot. The target is the choice, which picks the next state
    // when the timer fires.
    connecting->setTransaction(nullptr, retryChoice, nullptr, connectTimeout, false,
                               "CONNECT_TIMEOUT");
    // Naming CONNECTING as its own target makes this an external transition: exit and entry run,
    // and both the timer and discovery start afresh. CMD_SLOW below has a null target, so it runs
    // its action and leaves all of that untouched.
    connecting->setTransaction("CMD_RECONNECT", nullptr, connecting, nullptr, "reconnect");
    connecting->setTransaction("CMD_SLOW", nullptr, nullptr, slowAction, "slow");
    connecting->setTransaction("CMD_DISCONNECT", nullptr, disconnected, disconnect, "cancel");
    // The first target, action and label apply when the guard passes, the second three when it
    // fails.
    retryChoice->setTransaction(canRetry, connecting, retry, "retry", disconnected, giveUp,
                                "giveUp");
    // Repeating and without a target, so CONNECTED is not left and its entry count stays at 1
    // however often the timer fires.
    connected->setTransaction(nullptr, nullptr, keepAlive, keepAliveInterval, true, "KEEP_ALIVE");
    connected->setTransaction("CMD_STATUS", nullptr, nullptr, reportStatus, "status");
    connected->setTransaction("CMD_DISCONNECT", nullptr, disconnected, disconnect, "disconnect");
    // Comes last, once the whole structure is in place.
    machine->active();
  }

  std::map<std::string, std::shared_ptr<const void>> callbacks_;
};

}  // namespace velmo::testing
