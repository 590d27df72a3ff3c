/*
 * Checks how the manager reports the radio's state and how the rescan wait, the report interval
 * and the service filter shape a scan. Each test obtains the manager, changes the simulated radio
 * or a setting, lets the clock run so that the change takes effect, and then reads what listeners,
 * the radio's scan log or the log sink recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "api/BLESettingKeys.h"
#include "ble/BLEManager.h"
#include "platform/foundation/Log.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

using platform::bluetooth::ManagerState;
using ::testing::ElementsAre;

// Keeps the reported states in order of arrival. Callback and reader both take the lock, so
// states() can copy the list while a notice arrives on another thread.
class StateListener : public BLEOnBluetoothStateChangeCallback {
 public:
  void onBluetoothStateChange(int64_t state) override {
    std::lock_guard lock(mutex_);
    states_.push_back(state);
  }
  std::vector<int64_t> states() const {
    std::lock_guard lock(mutex_);
    return states_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int64_t> states_;
};

class BleManagerStateTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    platform::Log::addSink(sink);
    platform::ApplicationState::shared().becomeActive();
  }
  void TearDown() override {
    BleFixture::TearDown();
    platform::Log::removeSink(sink);
  }
  // Counts the report lines since the sink was added, so a test must take the difference of two
  // counts. The flush brings in lines still held back.
  size_t reportLines() {
    DebugLog::flush();
    auto lines = sink->lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
      return l.find("outputScanReport") != std::string::npos;
    }));
  }

  std::shared_ptr<platform::RecordingLogSink> sink = std::make_shared<platform::RecordingLogSink>();
};

TEST_F(BleManagerStateTest, StateListenerHearsTheStateAndEveryChange) {
  auto manager = BLEManager::getInstance();
  auto first = std::make_shared<StateListener>();
  auto second = std::make_shared<StateListener>();
  // Registering is enough to be told the current state, here 2, before anything changes.
  manager->setOnBluetoothStateChangeCallback(first);
  clock->runUntilIdle();
  radio->setState(ManagerState::Resetting);  // changes nothing
  clock->runUntilIdle();
  radio->setState(ManagerState::PoweredOff);
  clock->runUntilIdle();
  // Replaces the first listener, which hears nothing more; the second starts with the current
  // state, 1.
  manager->setOnBluetoothStateChangeCallback(second);
  clock->runUntilIdle();
  radio->setState(ManagerState::PoweredOn);
  clock->runUntilIdle();
  EXPECT_THAT(first->states(), ElementsAre(2, 1));
  EXPECT_THAT(second->states(), ElementsAre(1, 2));
}

TEST_F(BleManagerStateTest, PlatformStatesAsTheCoreReportsThem) {
  struct Case {
    ManagerState platform;
    // Off and unknown share the value 1, so they cannot be told apart through getBluetoothState.
    int64_t core;
  } cases[] = {{ManagerState::PoweredOn, 2},
               {ManagerState::PoweredOff, 1},
               {ManagerState::Unauthorized, 3},
               {ManagerState::Unsupported, 0},
               {ManagerState::Unknown, 1}};
  auto manager = BLEManager::getInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    radio->setState(c.platform);
    clock->runUntilIdle();
    EXPECT_EQ(manager->getBluetoothState(), c.core);
    ScanRecorder a;
    // A start succeeds in state 2 alone. State 0 has its own code, while 1 and 3 both give
    // 0x200000002, so an unauthorized radio reads as switched off here.
    EXPECT_EQ(manager->startScan(std::nullopt, std::nullopt, 5, a.listener)->errorCode(),
              c.core == 2   ? 0x200000000
              : c.core == 0 ? 0x200000001
                            : 0x200000002);
    // Ends whatever is registered: the recorder goes out of scope with this pass, and its request
    // must not carry over to the next state.
    manager->stopScan(nullptr);
  }
}

// With a negative rescan wait the scan is not restarted after a match until the application
// becomes active.
TEST_F(BleManagerStateTest, NegativeRescanWaitWaitsForTheForeground) {
  addAdvertiser("BP-1");
  auto manager = BLEManager::getInstance();
  BLEManager::setParameter(platform::Dictionary{{BLESettingKeys::RE_SCAN_TIMEOUT(), int64_t{-5}}});
  ScanRecorder a;
  manager->startScan(std::nullopt, std::nullopt, 0, a.listener);
  // Thirty times the usual 2000 ms wait, so a restart would have shown. The device is matched once
  // within one scan, hence a single match as well.
  clock->runFor(std::chrono::seconds(60));
  EXPECT_EQ(logTimes("scan").size(), 1u);
  EXPECT_EQ(a.matches().size(), 1u);
  // The application has been active since SetUp; the repeated call restarts the scan all the same.
  platform::ApplicationState::shared().becomeActive();
  clock->runFor(std::chrono::seconds(1));
  EXPECT_EQ(logTimes("scan").size(), 2u);
  EXPECT_EQ(a.matches().size(), 2u);
}

TEST_F(BleManagerStateTest, ReportIntervalHasAFloorOfOneSecond) {
  auto manager = BLEManager::getInstance();
  BLEManager::setParameter(
      platform::Dictionary{{BLESettingKeys::SCAN_REPORT_INTERVAL(), int64_t{500}}});
  ScanRecorder a;
  manager->startScan(std::nullopt, std::vector<std::string>{"^nothing"}, 0, a.listener);
  // Taken after the start, so lines logged up to here do not count.
  size_t before = reportLines();
  clock->runFor(std::chrono::milliseconds(3500));
  // With the floor of 1000 ms, reports fall at 1000, 2000 and 3000 ms, which makes three in 3500
  // ms. An interval of 500 ms would give about twice as many.
  EXPECT_EQ(reportLines() - before, 3u);
}

// A filter set while scanning applies once scanning has stopped and started again.
TEST_F(BleManagerStateTest, ServiceFilterAppliesFromTheNextScan) {
  auto bp = addAdvertiser("BP-1");
  auto adv = bp->advertising();
  // BP-1 alone advertises this service, so SC-2 tells whether the filter is in force: it shows up
  // without the filter and is missing with it.
  adv.serviceUUIDs = {platform::bluetooth::BluetoothUUID(0x1810)};
  bp->setAdvertising(adv);
  addAdvertiser("SC-2");
  auto manager = BLEManager::getInstance();
  ScanRecorder a, b;
  manager->startScan(std::nullopt, std::nullopt, 0, a.listener);
  manager->setScanFilterWithServiceUUIDs({"1810"});
  // Restarting with the same listener restarts the platform scan with the filter in force.
  manager->startScan(std::nullopt, std::nullopt, 0, a.listener);
  clock->runFor(std::chrono::seconds(1));
  EXPECT_TRUE(a.ends().empty());
  std::set<std::string> names;
  for (const auto& m : a.matches())
    names.insert(m.localName);
  // SC-2 is still seen, since replacing the request did not count as stopping the scan.
  EXPECT_EQ(names, (std::set<std::string>{"BP-1", "SC-2"}));

  manager->stopScan(a.listener);
  // Lets the stop be carried out before the next request comes in, as the filter depends on
  // scanning having really stopped.
  clock->runUntilIdle();
  manager->startScan(std::nullopt, std::nullopt, 0, b.listener);
  clock->runFor(std::chrono::seconds(5));
  // Asserted first because the loop below would pass on an empty list.
  ASSERT_FALSE(b.matches().empty());
  for (const auto& m : b.matches())
    EXPECT_EQ(m.localName, "BP-1");
}

}  // namespace
}  // namespace velmo::testing
