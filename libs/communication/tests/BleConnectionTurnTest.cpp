#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/BLESettingKeys.h"
#include "ble/BLEManager.h"
#include "platform/bluetooth/Peripheral.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

using ::testing::ElementsAre;

class BleConnectionTurnTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    manager = BLEManager::getInstance();
    clock->runUntilIdle();
  }

  // A session for a peripheral that needs no radio: turns are the manager's business only.
  std::shared_ptr<BLEDevice> session(int n) {
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
    auto peripheral = std::make_shared<platform::bluetooth::Peripheral>(
        *platform::UUID::fromString(id), std::weak_ptr<platform::bluetooth::CentralManager>());
    peripherals.push_back(peripheral);
    return BLEDevice::createBLEDevice(peripheral, "dev" + std::to_string(n), 0);
  }

  // Asks for a turn; the callback appends the name to `turns`.
  void ask(const std::shared_ptr<BLEDevice>& device, int64_t priority) {
    std::weak_ptr<BLEDevice> weak = device;
    manager->addConnectionDevice(device, priority, BLEConnectionTurnCallback::create([this, weak] {
                                   if (auto d = weak.lock()) {
                                     std::lock_guard lock(mutex);
                                     turns.push_back(d->mLocalName());
                                   }
                                 }));
  }
  std::vector<std::string> turnsSoFar() {
    clock->runUntilIdle();
    std::lock_guard lock(mutex);
    return turns;
  }

  std::shared_ptr<BLEManager> manager;
  std::vector<std::shared_ptr<platform::bluetooth::Peripheral>> peripherals;
  std::mutex mutex;
  std::vector<std::string> turns;
};

// Two sessions asking at once are served one at a time: the second only after the first is
// connected (or gives up).
TEST_F(BleConnectionTurnTest, OneDeviceConnectsAtATime) {
  auto a = session(1), b = session(2), c = session(3);
  ask(a, 8);
  ask(b, 8);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev1"));
  manager->transitToConnected(a);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev1", "dev2"));
  ask(c, 8);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev1", "dev2"));
  manager->removeConnectionDevice(b);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev1", "dev2", "dev3"));
  EXPECT_EQ(manager->connectedList(), std::vector<std::shared_ptr<BLEDevice>>{a});
  EXPECT_EQ(manager->connectingDevices(), std::vector<std::shared_ptr<BLEDevice>>{c});
}

// A retry asks at very low priority and goes behind a first request made later at very high.
TEST_F(BleConnectionTurnTest, RetriesGoBehindFirstRequests) {
  auto busy = session(1), retry = session(2), fresh = session(3);
  ask(busy, 8);
  ask(retry, -8);
  ask(fresh, 8);
  // Asking twice changes nothing: queued once, the first callback kept.
  manager->addConnectionDevice(fresh, -8, nullptr);
  manager->removeConnectionDevice(busy);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev1", "dev3"));
  manager->removeConnectionDevice(fresh);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev1", "dev3", "dev2"));
}

TEST_F(BleConnectionTurnTest, UnknownPriorityIsNeverServed) {
  auto odd = session(1), normal = session(2);
  ask(odd, 5);
  ask(normal, 0);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev2"));
  manager->removeConnectionDevice(normal);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev2"));
}

// At most ten devices hold a connection; an eleventh gets its turn when one leaves.
TEST_F(BleConnectionTurnTest, TenConnectedAtMost) {
  std::vector<std::shared_ptr<BLEDevice>> devices;
  for (int i = 1; i <= 11; ++i) {
    devices.push_back(session(i));
    ask(devices.back(), 8);
  }
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(turnsSoFar().size(), static_cast<size_t>(i + 1));
    manager->transitToConnected(devices[i]);
  }
  EXPECT_EQ(turnsSoFar().size(), 10u);
  EXPECT_EQ(manager->connectedList().size(), 10u);
  manager->removeConnectionDevice(devices[3]);
  EXPECT_EQ(turnsSoFar().size(), 11u);
  EXPECT_EQ(turnsSoFar().back(), "dev11");
}

// The limit is compared as an unsigned number: 0 gives no turn, a negative limit none stops.
TEST_F(BleConnectionTurnTest, LimitIsUnsigned) {
  struct Case {
    int64_t limit;
    size_t turns;
  } cases[] = {{0, 0}, {1, 1}, {-1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    BLEManager::setParameter(platform::Dictionary{{BLESettingKeys::CONNECTION_LIMIT(), c.limit}});
    {
      std::lock_guard lock(mutex);
      turns.clear();
    }
    std::vector<std::shared_ptr<BLEDevice>> devices;
    for (int i = 0; i < 3; ++i) {
      devices.push_back(session(static_cast<int>(100 * (c.limit + 2) + i)));
      ask(devices.back(), 0);
      clock->runUntilIdle();
      manager->transitToConnected(devices.back());
    }
    EXPECT_EQ(turnsSoFar().size(), c.turns);
    for (const auto& d : devices)
      manager->removeConnectionDevice(d);
    clock->runUntilIdle();
  }
}

TEST_F(BleConnectionTurnTest, RequestsWhileBluetoothIsOffAreDropped) {
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  clock->runUntilIdle();
  auto a = session(1);
  ask(a, 8);
  radio->setState(platform::bluetooth::ManagerState::PoweredOn);
  EXPECT_TRUE(turnsSoFar().empty());
  ask(a, 8);
  EXPECT_THAT(turnsSoFar(), ElementsAre("dev1"));
}

TEST_F(BleConnectionTurnTest, BootCounterAndVersion) {
  EXPECT_EQ(manager->getBootCnt(), 1);
  EXPECT_EQ(manager->bleVersion(), "08.03.001");
  platform::testing::resetAll();
  EXPECT_EQ(BLEManager::getInstance()->getBootCnt(), 2);
}

}  // namespace
}  // namespace velmo::testing
