// One reading's road through the library's public header alone: a registered standard-mode blood
// pressure monitor is found by a transfer scan, retrieved, connected, and its readings transferred
// until the monitor ends the link; a setting write follows on the next connection. All on the
// simulated radio in virtual time.
#include <gtest/gtest.h>

#include <atomic>

#include "VelmoCommunicationLib.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "tests/BleTestSupport.h"
#include "tests/StpSessionTestSupport.h"

namespace velmo::testing::stp {
namespace {

class Starter : public MBRTManagerCallback {
 public:
  void onStart(const Dictionary&) override { started = true; }
  void onBluetoothStateChange(int64_t) override {}
  void onMonitoringDeviceStatusChange(const std::string&, const Dictionary&) override {}
  std::atomic<bool> started{false};
};

class ManagerRoadTest : public BleFixture {};

// Retrieving makes the access object, which waits on the platform clock: it runs on a worker
// while this thread drives the clock. nullptr when nothing came within 10 s.
std::shared_ptr<MBRTDevice> retrieveOnWorker(platform::VirtualClock& clock,
                                             const std::string& uid) {
  auto made = std::make_shared<std::shared_ptr<MBRTDevice>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  platform::DispatchQueue::create("retrieve caller")->async([made, done, uid] {
    *made = MBRTManager::retrieve(uid);
    done->store(true);
  });
  if (!clock.runUntil([&] { return done->load(); }, std::chrono::seconds(10)))
    return nullptr;
  return *made;
}

const platform::bluetooth::BluetoothUUID kBatteryLevel{0x2A19};

TEST_F(ManagerRoadTest, StandardMonitorReadingThroughThePublicInterface) {
  auto monitor = sim::BloodPressureMonitor::create("BP Monitor");
  sim::BloodPressureReading reading;
  reading.systolic = 121;
  reading.diastolic = 79;
  reading.timeStamp = std::array<uint16_t, 6>{2024, 3, 5, 7, 8, 9};
  reading.pulseRate = 66;
  reading.userId = 1;
  monitor->setReadings({reading});
  radio->addDevice(monitor);
  radio->markKnown(monitor->identifier());
  MBRTRegisteredDeviceManager::storeDeviceInformation(
      "bp", {{"bdaddr", Value(monitor->identifier().uuidString())}, {"profile", Value(2)}});

  auto starter = std::make_shared<Starter>();
  MBRTManager::initialize(starter);
  ASSERT_TRUE(clock->runUntil([&] { return starter->started.load(); }, std::chrono::seconds(5)));

  std::shared_ptr<MBRTDevice> session = retrieveOnWorker(clock.clock(), "bp");
  ASSERT_NE(session, nullptr);

  auto app = std::make_shared<App>();
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil(
      [&] {
        std::lock_guard lock(app->mutex);
        return app->states.size() >= 2;
      },
      std::chrono::seconds(60)));
  ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
  // The monitor ends the link after its last reading; the session then reports disconnected.
  ASSERT_TRUE(clock->runUntil(
      [&] {
        std::lock_guard lock(app->mutex);
        return app->states.size() >= 4;
      },
      std::chrono::seconds(120)));
  clock->runUntilIdle();
  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->states, (std::vector<std::string>{"1->2", "2->3", "3->4", "4->1"}));
  ASSERT_EQ(app->records.size(), 1u);
  EXPECT_EQ(app->records[0]["1"]["startDate"], Value("20240305070809"));
}

// What the application is told on the standard monitor's road, with the result codes.
class RoadLog : public MBRTOnConnectStateChangeCallback,
                public MBRTOnGetVitalDataCallback,
                public MBRTOnGetVitalDataCompletedCallback,
                public MBRTOnSetDeviceSettingCallback {
 public:
  void onConnectStateChange(int64_t oldState, int64_t newState, int64_t, ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    states.push_back(std::to_string(oldState) + "->" + std::to_string(newState));
  }
  void onGetVitalData(const Dictionary& vitalData, ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    records.push_back(vitalData);
  }
  std::optional<int64_t> onGetVitalDataCompleted(const Dictionary&,
                                                 std::shared_ptr<QMVTimeSetting>,
                                                 bool,
                                                 ErrorInfoPtr error) override {
    std::lock_guard lock(mutex);
    completionCode = error ? error->errorCode() : -1;
    return std::nullopt;
  }
  void onSetDeviceSetting(const Dictionary&, bool, ErrorInfoPtr error) override {
    std::lock_guard lock(mutex);
    settingCode = error ? error->errorCode() : -1;
  }
  template <class F>
  auto with(F f) {
    std::lock_guard lock(mutex);
    return f();
  }

  std::mutex mutex;
  std::vector<std::string> states;
  std::vector<Dictionary> records;
  std::optional<int64_t> completionCode;
  std::optional<int64_t> settingCode;
};

TEST_F(ManagerRoadTest, StandardMonitorFoundByScanTransfersThenTakesTheSettingWrite) {
  auto monitor = sim::BloodPressureMonitor::create("BP Monitor");
  std::vector<sim::BloodPressureReading> readings;
  for (uint16_t k = 0; k < 2; ++k) {
    sim::BloodPressureReading reading;
    reading.systolic = 118 + k;
    reading.diastolic = 76 + k;
    reading.timeStamp = std::array<uint16_t, 6>{2026, 12, 15, 7, static_cast<uint16_t>(10 + k), 0};
    reading.pulseRate = 64;
    reading.userId = 1;
    readings.push_back(reading);
  }
  monitor->setReadings(readings);
  radio->addDevice(monitor);
  radio->markKnown(monitor->identifier());
  MBRTRegisteredDeviceManager::storeDeviceInformation(
      "bp", {{"bdaddr", Value(monitor->identifier().uuidString())}, {"profile", Value(2)}});

  auto starter = std::make_shared<Starter>();
  MBRTManager::initialize(starter);
  ASSERT_TRUE(clock->runUntil([&] { return starter->started.load(); }, std::chrono::seconds(5)));

  // A transfer scan for the registered monitor finds it.
  auto found = std::make_shared<std::atomic<int>>(0);
  auto scan = std::make_shared<MBRTScanCallbackWrapper>(
      [found, id = monitor->identifier().uuidString()](std::shared_ptr<MBRTDevice>, int64_t,
                                                       int64_t, const Dictionary& option) {
        if (option.get("uuid").stringOr("") == id)
          ++*found;
      },
      [](std::shared_ptr<ErrorInfo>) {});
  ASSERT_TRUE(MBRTManager::startScanWithDeviceUID("bp", std::nullopt,
                                                  MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5, scan)
                  ->isSuccess());
  ASSERT_TRUE(clock->runUntil([&] { return found->load() > 0; }, std::chrono::seconds(6)));
  MBRTManager::stopScan(scan);

  std::shared_ptr<MBRTDevice> session = retrieveOnWorker(clock.clock(), "bp");
  ASSERT_NE(session, nullptr);

  auto log = std::make_shared<RoadLog>();
  ASSERT_EQ(session->connect(0, 30, log)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil([&] { return log->with([&] { return log->states.size() >= 2; }); },
                              std::chrono::seconds(60)));
  ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), log, log)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil([&] { return log->with([&] { return !log->records.empty(); }); },
                              std::chrono::seconds(60)));
  // The battery level comes while the monitor sends; the monitor ends the link after its last
  // reading, which ends the transfer.
  monitor->setBatteryLevel(87, true);
  ASSERT_TRUE(
      clock->runUntil([&] { return log->with([&] { return log->completionCode.has_value(); }); },
                      std::chrono::seconds(120)));
  clock->runFor(std::chrono::seconds(5));
  log->with([&] {
    EXPECT_EQ(*log->completionCode, 0);
    EXPECT_EQ(log->records.size(), 2u);
    EXPECT_EQ(log->states, (std::vector<std::string>{"1->2", "2->3", "3->4", "4->1"}));
    return 0;
  });

  // A setting write on the next connection: the monitor sends its readings again on the way and
  // ends the link after them.
  auto write = std::make_shared<RoadLog>();
  ASSERT_EQ(session->connect(0, 30, write)->errorCode(), 0);
  ASSERT_TRUE(
      clock->runUntil([&] { return write->with([&] { return write->states.size() >= 2; }); },
                      std::chrono::seconds(60)));
  ASSERT_EQ(session->setDeviceSetting(Array{Value(1)}, Dictionary(), write)->errorCode(), 0);
  // The session reads the battery level on the way, as it does on every connection.
  ASSERT_TRUE(clock->runUntil([&] { return monitor->isSubscribed(kBatteryLevel); },
                              std::chrono::seconds(60)));
  monitor->setBatteryLevel(86, true);
  ASSERT_TRUE(
      clock->runUntil([&] { return write->with([&] { return write->settingCode.has_value(); }); },
                      std::chrono::seconds(120)));
  clock->runFor(std::chrono::seconds(10));
  write->with([&] {
    EXPECT_EQ(*write->settingCode, 0);
    EXPECT_EQ(write->states, (std::vector<std::string>{"1->2", "2->3", "3->4", "4->1"}));
    return 0;
  });
}

}  // namespace
}  // namespace velmo::testing::stp
