// The battery driver against the simulated monitor: a read hands on the level, a subscription
// hands on only the first value after it, and a busy driver refuses a second request.
#include "sim/radio/BloodPressureMonitor.h"
#include "tests/StpDriverTestSupport.h"

namespace velmo::testing::stp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The clock, recorder, session and holder come from the base fixture. A test starts with the
// monitor connected and a driver with no request running.
class StpBatteryDriverTest : public StpDriverFixture {
 protected:
  void SetUp() override {
    StpDriverFixture::SetUp();
    monitor = sim::BloodPressureMonitor::create();
    connect(monitor);
    bas = holder->getBasApi();
  }
  std::shared_ptr<sim::BloodPressureMonitor> monitor;
  std::shared_ptr<ZKMSigBas> bas;
};

TEST_F(StpBatteryDriverTest, ReadDeliversTheLevelAndClearsTheListener) {
  monitor->setBatteryLevel(0x64);
  ASSERT_TRUE(bas->getBatteryLevel(recorder));
  // Simulated time has not moved yet, so the read is still pending and the driver must hold its
  // listener. Running the clock delivers 0x64 as 100, then the listener is gone.
  EXPECT_EQ(bas->mGetListener(), recorder);
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("battery 100 yes"));
  EXPECT_FALSE(bas->mGetListener());
  EXPECT_EQ(bas->mProcessState(), ZKMSigBas::STATE_IDLE);
}

TEST_F(StpBatteryDriverTest, OnlyTheFirstNotifiedValueIsHandedOn) {
  ASSERT_TRUE(bas->notifyBatteryLevel(recorder));
  clock->runUntilIdle();
  // Subscribing keeps the driver busy until a value arrives, so even a read for another listener
  // is refused, and the refusal leaves the waiting state as it was.
  EXPECT_FALSE(bas->getBatteryLevel(std::make_shared<Recorder>()));
  EXPECT_EQ(bas->mProcessState(), ZKMSigBas::STATE_WAITING_NOTIFICATION);
  monitor->setBatteryLevel(55, true);
  clock->runUntilIdle();
  monitor->setBatteryLevel(54, true);
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("battery 55 yes"));
  // The value 55 ended the first subscription, which is why 54 was dropped and why this new
  // request is accepted. The next value, 53, goes to the listener.
  ASSERT_TRUE(bas->notifyBatteryLevel(recorder));
  clock->runUntilIdle();
  monitor->setBatteryLevel(53, true);
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("battery 55 yes", "battery 53 yes"));
}

TEST_F(StpBatteryDriverTest, NotifiedValueOfTwoBytesIsNoneAndLeavesTheDriverIdle) {
  ASSERT_TRUE(bas->notifyBatteryLevel(recorder));
  clock->runUntilIdle();
  // A battery level is a single byte. Two bytes decode to none and are reported with "no", yet
  // they still use up the subscription.
  monitor->notify(sim::BloodPressureMonitor::BatteryLevel, Data{0x10, 0x20});
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("battery none no"));
  EXPECT_EQ(bas->mProcessState(), ZKMSigBas::STATE_IDLE);
}

TEST_F(StpBatteryDriverTest, RequestThatCannotStartLeavesTheDriverIdle) {
  monitor->disconnect();
  // The disconnect takes simulated time to reach the session. Without this wait the refusals below
  // could be checked against a live link.
  ASSERT_TRUE(
      clock->runUntil([&] { return session->getDeviceState() == BLEDevice::STATE_DISCONNECTED; },
                      std::chrono::seconds(10)));
  EXPECT_FALSE(bas->getBatteryLevel(recorder));
  EXPECT_FALSE(bas->notifyBatteryLevel(recorder));
  EXPECT_EQ(bas->mProcessState(), ZKMSigBas::STATE_IDLE);
  EXPECT_FALSE(bas->mGetListener());
  EXPECT_FALSE(bas->mNotifyListener());
}

TEST(StpBatteryDriverScriptedTest, ReadResultAfterReleaseIsDropped) {
  auto gatt = std::make_shared<ScriptedGatt>();
  auto bas = ZKMSigBas::create(gatt);
  auto recorder = std::make_shared<Recorder>();
  ASSERT_TRUE(bas->getBatteryLevel(recorder));
  ASSERT_EQ(gatt->requests.size(), 1u);
  // The callback is copied out so that it can still be called once the test has let go of the
  // driver.
  auto callback = gatt->requests[0].first;
  bas.reset();
  callback(Data{0x50}, true);
  EXPECT_THAT(recorder->lines(), IsEmpty());
}

TEST(StpBatteryDriverScriptedTest, FailedReadCarriesTheDecodedValue) {
  auto gatt = std::make_shared<ScriptedGatt>();
  auto bas = ZKMSigBas::create(gatt);
  auto recorder = std::make_shared<Recorder>();
  ASSERT_TRUE(bas->getBatteryLevel(recorder));
  // The success flag does not suppress decoding: 0x50 arrives as 80 together with "no", so a
  // listener has to look at the flag, not just at the value.
  gatt->requests[0].first(Data{0x50}, false);
  EXPECT_THAT(recorder->lines(), ElementsAre("battery 80 no"));
}

}  // namespace
}  // namespace velmo::testing::stp
