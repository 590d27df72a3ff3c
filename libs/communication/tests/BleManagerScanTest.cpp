/*
 * Runs scan requests through the manager against simulated advertisers on a virtual clock and
 * checks what the listeners hear and when the radio scans. A ScanRecorder supplies the listener
 * passed to startScan and keeps its calls, split into matches and end notices. The tests register
 * requests, advance the clock, then compare the recorded times with the logged scan and stopScan
 * times. Since time moves as the tests run the clock, they can demand exact milliseconds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ble/BLEManager.h"
#include "ble/BLEScanObject.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Regex.h"
#include "statemachine/StateMachine.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

// Doubles as the code of an accepted start, so it is compared with startScan's return value as
// well as with the code of a match.
constexpr int64_t kMatch = 0x200000000;
// Ends running requests on power-off and is also what a refused start returns.
constexpr int64_t kOff = 0x200000002;
constexpr int64_t kStopped = 0x20000000e;
constexpr int64_t kTimedOut = 0x200000011;

class BleManagerScanTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    // The sink goes in before the manager is obtained, so lines logged from getInstance on are
    // captured.
    platform::Log::addSink(sink);
    platform::ApplicationState::shared().becomeActive();
    bp = addAdvertiser("BP-1");
    sc = addAdvertiser("SC-2");
    // Without a name this device fits no name pattern, yet the scan report still counts it as the
    // third device.
    nameless =
        addAdvertiser("", platform::UUID::fromString("0F0F0F0F-1111-2222-3333-444455556666"));
    manager = BLEManager::getInstance();
  }
  void TearDown() override {
    // The base tear-down comes first, so the sink still receives what is logged during it.
    BleFixture::TearDown();
    platform::Log::removeSink(sink);
  }

  std::vector<std::string> logLines() {
    // Without the flush, lines still held back by the log could be missing from the copy.
    DebugLog::flush();
    return sink->lines();
  }

  std::shared_ptr<platform::RecordingLogSink> sink = std::make_shared<platform::RecordingLogSink>();
  std::shared_ptr<sim::SimulatedDevice> bp, sc, nameless;
  std::shared_ptr<BLEManager> manager;
};

// Two requests share one platform scan: each gets only its own device, the scan restarts 2000 ms
// after each match, and both requests end at their 5 s time-out, which stops the scan.
TEST_F(BleManagerScanTest, RequestsShareOneScanAndTimeOut) {
  ScanRecorder a, b;
  // Both requests are made before the clock moves, so they share this start time and are both due
  // at start + 5000.
  int64_t start = nowMs();
  EXPECT_EQ(
      manager->startScan(std::nullopt, std::vector<std::string>{"^BP"}, 5, a.listener)->errorCode(),
      kMatch);
  EXPECT_EQ(manager
                ->startScan(std::vector<std::string>{sc->identifier().uuidString()}, std::nullopt,
                            5, b.listener)
                ->errorCode(),
            kMatch);
  // Leaves 3 s after the time-outs, enough for a restart still pending from the last match, 2000
  // ms at most, to show up in the log.
  clock->runFor(std::chrono::seconds(8));

  ASSERT_FALSE(a.matches().empty());
  ASSERT_FALSE(b.matches().empty());
  for (const auto& m : a.matches()) {
    EXPECT_EQ(m.localName, "BP-1");
    EXPECT_EQ(m.code, kMatch);
    // The device object survives the restarts: later matches carry the same pointer as the first
    // one.
    EXPECT_EQ(m.device, a.matches().front().device);
  }
  for (const auto& m : b.matches())
    EXPECT_EQ(m.localName, "SC-2");
  EXPECT_EQ(a.matches().front().device->getUUID(), bp->identifier().uuidString());

  // Each listener's end notice comes last, at exactly 5 s.
  for (const auto* r : {&a, &b}) {
    ASSERT_EQ(r->ends().size(), 1u);
    EXPECT_EQ(r->ends()[0].code, kTimedOut);
    EXPECT_EQ(r->ends()[0].timeMs, start + 5000);
    // An end notice carries no device, so a null device in the last call shows that no match
    // followed it.
    EXPECT_EQ(r->calls().back().device, nullptr);
  }

  // Every restart after the first two starts comes 2000 ms after a match.
  std::vector<int64_t> matchTimes;
  for (const auto* r : {&a, &b})
    for (const auto& m : r->matches())
      matchTimes.push_back(m.timeMs);
  auto scans = logTimes("scan");
  // Two starts come from the two startScan calls at the same instant, and at least one more must
  // be a restart.
  ASSERT_GE(scans.size(), 3u);
  EXPECT_EQ(scans[0], start);
  EXPECT_EQ(scans[1], start);
  // The match times of both requests are pooled, as either one's match can cause the restart. A
  // match at start + 100, for example, accounts for a scan start at start + 2100.
  for (size_t i = 2; i < scans.size(); ++i)
    EXPECT_NE(std::find(matchTimes.begin(), matchTimes.end(), scans[i] - 2000), matchTimes.end())
        << "scan start at " << scans[i];
  // The scan stopped at the time-out and did not start again.
  auto stops = logTimes("stopScan");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0], start + 5000);
  EXPECT_LT(scans.back(), stops[0]);

  // The final report counts all three advertisers.
  auto regex = platform::Regex::create("<<Adv:[0-9]+/Device:3>>$");
  // The advertisement count depends on timing and is left open; only the device count is fixed.
  ASSERT_TRUE(regex);
  auto lines = logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& l) { return regex->matches(l); }));
}

TEST_F(BleManagerScanTest, RequestsMatchingOneAdvertiserGetTheSameSession) {
  ScanRecorder a, b;
  manager->startScan(std::nullopt, std::vector<std::string>{"^BP"}, 5, a.listener);
  manager->startScan(std::vector<std::string>{bp->identifier().uuidString()}, std::nullopt, 5,
                     b.listener);
  clock->runFor(std::chrono::seconds(1));
  ASSERT_FALSE(a.matches().empty());
  ASSERT_FALSE(b.matches().empty());
  // One request selects by name and the other by identifier, yet both get the same pointer, so a
  // device object belongs to the advertiser and not to the request.
  EXPECT_EQ(a.matches().front().device, b.matches().front().device);
}

TEST_F(BleManagerScanTest, PowerOffEndsEveryRequest) {
  ScanRecorder a, b;
  manager->startScan(std::nullopt, std::vector<std::string>{"^BP"}, 5, a.listener);
  // A time-out of 0 sets no limit, so this request ends through the power-off alone.
  manager->startScan(std::nullopt, std::nullopt, 0, b.listener);
  clock->runFor(std::chrono::seconds(1));
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  clock->runFor(std::chrono::seconds(10));
  for (const auto* r : {&a, &b}) {
    // The 10 s run goes past the first request's 5 s time-out, so a single end shows that the
    // power-off also disposed of that timer.
    ASSERT_EQ(r->ends().size(), 1u);
    EXPECT_EQ(r->ends()[0].code, kOff);
  }
  EXPECT_EQ(manager->getBluetoothState(), 1);
  ScanRecorder c;
  EXPECT_EQ(manager->startScan(std::nullopt, std::nullopt, 5, c.listener)->errorCode(), kOff);
}

TEST_F(BleManagerScanTest, StopAndRestartWithTheSameListener) {
  ScanRecorder a;
  manager->startScan(std::nullopt, std::vector<std::string>{"^SC"}, 5, a.listener);
  clock->runFor(std::chrono::seconds(1));
  // Restarting replaces the request without an end notice; its old time-out never fires.
  manager->startScan(std::nullopt, std::vector<std::string>{"^BP"}, 5, a.listener);
  // The old time-out would fall 4000 ms into this run and the new one at 5000 ms, so 4900 ms
  // passes the first and stops short of the second.
  clock->runFor(std::chrono::milliseconds(4900));
  EXPECT_TRUE(a.ends().empty());
  manager->stopScan(a.listener);
  clock->runUntilIdle();
  ASSERT_EQ(a.ends().size(), 1u);
  EXPECT_EQ(a.ends()[0].code, kStopped);
  // The first match dates from before the restart and the last from after it, so one listener
  // served both patterns in turn.
  EXPECT_EQ(a.matches().front().localName, "SC-2");
  EXPECT_EQ(a.matches().back().localName, "BP-1");
  EXPECT_FALSE(BLEScanObject::hasScanObject());
}

TEST_F(BleManagerScanTest, ArgumentErrors) {
  ScanRecorder a;
  EXPECT_EQ(manager->startScan(std::nullopt, std::nullopt, -1, a.listener)->errorCode(),
            0x200000004);
  EXPECT_EQ(manager->startScan(std::nullopt, std::nullopt, 5, nullptr)->errorCode(), 0x200000004);
  // From the manager's own queue the synchronous start is refused and reads as Bluetooth off.
  int64_t code = 0;
  // A block on a serial queue that waits for the same queue can never finish, which is the
  // situation this call creates. sync returns after the block has run, so code is set by then.
  manager->getStateMachine()->getSerialQueue()->sync(
      [&] { code = manager->startScan(std::nullopt, std::nullopt, 5, a.listener)->errorCode(); });
  EXPECT_EQ(code, kOff);
  EXPECT_EQ(manager->retrieve("not-a-uuid"), nullptr);
}

// Restart waits: 2000 ms in the foreground and during the first 300 s of background, 300000 ms
// after that, and at once on becoming active.
TEST_F(BleManagerScanTest, RescanWaitFollowsTheApplicationState) {
  ScanRecorder a;
  // With a time-out of 0 the request lasts through the more than ten minutes of clock time this
  // test uses.
  manager->startScan(std::nullopt, std::vector<std::string>{"^BP"}, 0, a.listener);
  clock->runFor(std::chrono::seconds(3));
  int64_t background = nowMs();
  platform::ApplicationState::shared().enterBackground();
  // Runs 10 s past the 300 s limit, so matches fall on both sides of it.
  clock->runFor(std::chrono::seconds(310));

  auto scans = logTimes("scan");
  // Finds the first scan start strictly after t, or -1 if there is none. It captures scans by
  // reference and so reads the list as it stands at the call.
  auto nextScanAfter = [&](int64_t t) -> int64_t {
    for (auto s : scans)
      if (s > t)
        return s;
    return -1;
  };
  int64_t deep = -1;
  for (const auto& m : a.matches()) {
    // Whole seconds, rounded down: a match 300999 ms into the background gives 300 and still
    // expects the short wait, while one at 301000 ms counts as deep.
    int64_t elapsedSec = (m.timeMs - background) / 1000;
    if (m.timeMs < background || elapsedSec <= 300) {
      EXPECT_EQ(nextScanAfter(m.timeMs), m.timeMs + 2000) << "match at " << m.timeMs;
    } else if (deep < 0) {
      deep = m.timeMs;
    }
  }
  ASSERT_GT(deep, 0);
  // The first match deep in the background waits 300000 ms.
  EXPECT_EQ(nextScanAfter(deep), -1);
  // The clock is already up to 9 s past the deep match, so just the rest of the 300000 ms is run,
  // ending exactly when the restart is due.
  clock->runFor(std::chrono::milliseconds(deep + 300000 - nowMs()));
  scans = logTimes("scan");
  EXPECT_EQ(scans.back(), deep + 300000);

  // Becoming active restarts at once.
  clock->runFor(std::chrono::milliseconds(500));
  // Half a second after the timed restart, so a scan start at this time can come only from
  // becoming active.
  int64_t active = nowMs();
  platform::ApplicationState::shared().becomeActive();
  // Up to 1 s may be run here, but the check below still demands a start at the very millisecond
  // of activation.
  clock->runUntil([&] { return logTimes("scan").back() == active; }, std::chrono::seconds(1));
  EXPECT_EQ(logTimes("scan").back(), active);
}

}  // namespace
}  // namespace velmo::testing
