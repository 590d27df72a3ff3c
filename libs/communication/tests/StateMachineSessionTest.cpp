// The reference connection-session machine on the virtual clock: orthogonal regions with sinks, a
// do-activity that waits up to 10000 ms, a retry choice, one-shot and repeating timers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "StateMachineTestSession.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "tests/StateMachineResults.h"
#include "util/StateMachineLog.h"

namespace velmo {
namespace {

using testing::kSuccess;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::TestSession;

// Each test builds its own session, drives it with events and by advancing the virtual clock, then
// compares the recorder's time-stamped lines with an exact trace. Nothing runs in real time, so an
// expected time such as 10000 follows from the connect timeout, the discovery wait and the
// keep-alive interval alone. The timeout passed to the session decides the path: above 10000 ms
// discovery finishes first, below it the timer does.
class StateMachineSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  // Leaves a state with a running do-activity, so that nothing is left waiting.
  void finish(TestSession& s) {
    // CMD_DISCONNECT has a transition in both CONNECTING and CONNECTED, so this works from either.
    // Tests that end in DISCONNECTED don't need it.
    s.machine->issueEventSync("CMD_DISCONNECT");
    clock_->runFor(0.0);
  }

  platform::testing::VirtualClockScope clock_;
};

TEST_F(StateMachineSessionTest, ConnectsWhenBothRegionsReachTheirSinks) {
  // 15000 is longer than the 10000 ms discovery wait, so the connect timer can't end the attempt
  // first.
  TestSession s(/*connectTimeoutMs=*/15000);
  EXPECT_EQ(s.machine->issueEventSync("CMD_CONNECT"), kSuccess);
  clock_->runFor(1.0);
  EXPECT_EQ(s.machine->toString(), "[CONNECTING[GATT_CONNECTING][DISCOVERING]]");
  EXPECT_EQ(s.machine->issueEventSync("EVT_GATT_CONNECTED"), kSuccess);
  EXPECT_EQ(s.machine->toString(), "[CONNECTING[GATT_CONNECTED][DISCOVERING]]");
  // Ends at 21000. GATT reached its sink at 1000, but CONNECTING completes only when discovery
  // does too, at 10000. The keep-alive timer counts from that entry: 15000, 20000, and the next
  // would be 25000. No retry line at 15000 shows that the one-shot timer ended with its state.
  clock_->runFor(20.0);
  EXPECT_THAT(s.recorder->lines(),
              ElementsAre("0 startConnect", "0 +CONNECTING", "0 discovery start",
                          "1000 gattConnected", "10000 discovery done", "10000 -CONNECTING",
                          "10000 notifyConnected", "15000 keepAlive", "20000 keepAlive"));
  EXPECT_EQ(s.machine->toString(), "[CONNECTED]");
  EXPECT_EQ(s.connected->entryCount(), 1u);
  finish(s);
}

TEST_F(StateMachineSessionTest, TimeoutRetriesTwiceThenGivesUp) {
  TestSession s(/*connectTimeoutMs=*/5000);
  EXPECT_EQ(s.machine->issueEventSync("CMD_CONNECT"), kSuccess);
  // Each attempt is cut off after 5000 ms. The guard sees 0, 1 and then 2 retries, so the choice
  // takes retry, retry, giveUp at 5000, 10000 and 15000. The other 15 seconds show that nothing
  // more fires in DISCONNECTED.
  clock_->runFor(30.0);
  EXPECT_THAT(
      s.recorder->lines(),
      ElementsAre("0 startConnect", "0 +CONNECTING", "0 discovery start", "5000 discovery stopped",
                  "5000 -CONNECTING", "5000 retry 1", "5000 +CONNECTING", "5000 discovery start",
                  "10000 discovery stopped", "10000 -CONNECTING", "10000 retry 2",
                  "10000 +CONNECTING", "10000 discovery start", "15000 discovery stopped",
                  "15000 -CONNECTING", "15000 giveUp"));
  EXPECT_EQ(s.machine->toString(), "[DISCONNECTED]");
  EXPECT_EQ(s.connecting->entryCount(), 3u);
  EXPECT_EQ(s.connecting->exitCount(), 3u);
}

TEST_F(StateMachineSessionTest, ReenteringTheTimedStateRestartsItsTimer) {
  TestSession s(/*connectTimeoutMs=*/5000);
  EXPECT_EQ(s.machine->issueEventSync("CMD_CONNECT"), kSuccess);
  clock_->runFor(4.0);
  EXPECT_EQ(s.machine->issueEventSync("CMD_RECONNECT"), kSuccess);
  // Ends at 9500. The first timer was due at 5000 but the reconnect at 4000 replaced it with one
  // due at 9000. The reconnect transition has no action, so it leaves the retry count alone and
  // the later timeout is still "retry 1".
  clock_->runFor(5.5);
  EXPECT_THAT(s.recorder->lines(),
              ElementsAre("0 startConnect", "0 +CONNECTING", "0 discovery start",
                          "4000 discovery stopped", "4000 -CONNECTING", "4000 +CONNECTING",
                          "4000 discovery start", "9000 discovery stopped", "9000 -CONNECTING",
                          "9000 retry 1", "9000 +CONNECTING", "9000 discovery start"));
  finish(s);
}

// The timer fires while the serial queue is busy, and its event is queued behind an event that
// leaves and re-enters the state: when it is dispatched it belongs to a left activation.
TEST_F(StateMachineSessionTest, TimerEventOfALeftActivationIsIgnored) {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> dispatches;  // event, result
  // The sink holds references to the two locals above, so it has to be removed before the test
  // returns. It is installed before the session exists so that the first CMD_CONNECT is seen too.
  StateMachineLog::setSink([&](StateMachineLog::Level, std::string_view, std::string_view text) {
    std::lock_guard lock(mutex);
    // A dispatch is logged as an "in_state=" line and later an "out_state=" line. The first adds
    // an entry with an empty result and the second fills in the last entry, so the in line has to
    // come first.
    if (text.starts_with("in_state=")) {
      // 8 is the length of ", event=", so the slice starts at the event's name and stops before ",
      // eventArg=".
      auto from = text.find(", event=") + 8;
      auto to = text.find(", eventArg=");
      dispatches.emplace_back(std::string(text.substr(from, to - from)), "");
    } else if (text.starts_with("out_state=")) {
      dispatches.back().second = std::string(text.substr(text.rfind("result=") + 7));
    }
  });

  TestSession s(/*connectTimeoutMs=*/5000);
  EXPECT_EQ(s.machine->issueEventSync("CMD_CONNECT"), kSuccess);
  // Stops 5 ms before the timer is due at 5000, so that the slow action, begun at 4995, is still
  // holding the queue when it fires.
  clock_->runFor(4.995);
  s.machine->issueEventAsync("CMD_SLOW", nullptr);       // holds the queue 4995..5005
  s.machine->issueEventAsync("CMD_RECONNECT", nullptr);  // queued before the timer's event
  // The reconnect runs at 5005 and starts a timer due at 10005. Ending at 10195 includes that one
  // and stays short of the next, due at 15005.
  clock_->runFor(5.2);                                   // to 10195
  StateMachineLog::setSink(nullptr);
  std::vector<std::pair<std::string, std::string>> seen;
  {
    std::lock_guard lock(mutex);
    seen = dispatches;
  }

  EXPECT_THAT(
      s.recorder->lines(),
      ElementsAre("0 startConnect", "0 +CONNECTING", "0 discovery start", "4995 slow start",
                  "5005 slow end", "5005 discovery stopped", "5005 -CONNECTING", "5005 +CONNECTING",
                  "5005 discovery start", "10005 discovery stopped", "10005 -CONNECTING",
                  "10005 retry 1", "10005 +CONNECTING", "10005 discovery start"));
  // A timer's event appears in the log under the name of its state, CONNECTING, not under
  // CONNECT_TIMEOUT. The stale one leaves no line in the trace above: discovery restarted at 5005
  // runs on until 10005.
  EXPECT_THAT(seen, ElementsAre(std::pair<std::string, std::string>{"CMD_CONNECT", "0"},
                                std::pair<std::string, std::string>{"CMD_SLOW", "0"},
                                std::pair<std::string, std::string>{"CMD_RECONNECT", "0"},
                                // the stale timer event
                                std::pair<std::string, std::string>{"CONNECTING", "1"},
                                // the timer of the new activation
                                std::pair<std::string, std::string>{"CONNECTING", "0"}));
  finish(s);
}

TEST_F(StateMachineSessionTest, SynchronousIssueFromAnActionIsRefused) {
  TestSession s(/*connectTimeoutMs=*/15000);
  s.machine->issueEventSync("CMD_CONNECT");
  s.machine->issueEventSync("EVT_GATT_CONNECTED");
  clock_->runFor(10.0);
  // CMD_STATUS has a transition only in CONNECTED, so the checks below mean nothing if the session
  // isn't there yet.
  ASSERT_EQ(s.machine->toString(), "[CONNECTED]");
  EXPECT_EQ(s.machine->issueEventSync("CMD_STATUS"), kSuccess);
  EXPECT_EQ(*s.statusSyncResult, StateMachine::ISSUE_RESULT_DEADLCK_OCCUR());
  // The refused event had no effect.
  EXPECT_EQ(s.machine->toString(), "[CONNECTED]");
  // Being the last line, it also shows that the "disconnect" action did not run afterwards.
  EXPECT_EQ(s.recorder->lines().back(), "10000 reportStatus 3");
  finish(s);
}

}  // namespace
}  // namespace velmo
