// One reading's road through the library's public header alone: a registered standard-mode blood
// pressure monitor is retrieved, connected, and its reading transferred until the monitor ends the
// link, on the simulated radio in virtual time.
#include <gtest/gtest.h>

#include <atomic>

#include "api/MBRTRegisteredDeviceManager.h"
#include "include/VelmoCommunicationLib.h"
#include "libs/communication/tests/BleTestSupport.h"
#include "libs/communication/tests/StpSessionTestSupport.h"
#include "platform/dispatch/DispatchQueue.h"
#include "sim/radio/BloodPressureMonitor.h"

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

  // Retrieving makes the access object, which waits on the platform clock: run it on a worker.
  auto made = std::make_shared<std::shared_ptr<MBRTDevice>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  platform::DispatchQueue::create("retrieve caller")->async([made, done] {
    *made = MBRTManager::retrieve("bp");
    done->store(true);
  });
  ASSERT_TRUE(clock->runUntil([&] { return done->load(); }, std::chrono::seconds(10)));
  std::shared_ptr<MBRTDevice> session = *made;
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

}  // namespace
}  // namespace velmo::testing::stp
