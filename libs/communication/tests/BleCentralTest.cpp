#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/BLESettingKeys.h"
#include "ble/BLECentral.h"
#include "ble/BLEManager.h"
#include "platform/bluetooth/Peripheral.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

using ::testing::ElementsAre;

// Records "<who> <what>" lines.
class Calls {
 public:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> lines() const {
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

class MainListener : public BLECentralCallback {
 public:
  explicit MainListener(Calls* calls) : calls_(calls) {}
  void onBluetoothStateChange(int64_t state) override {
    calls_->add("main state " + std::to_string(state));
  }
  void onScanResult(const std::shared_ptr<platform::bluetooth::Peripheral>&,
                    int64_t,
                    const platform::Dictionary&) override {
    calls_->add("main scan");
  }
  void onConnectionStateChange(int64_t state, const std::optional<platform::Error>&) override {
    calls_->add("main connection " + std::to_string(state));
  }

 private:
  Calls* calls_;
};

class PeripheralListener : public BLECentralPeripheralListener {
 public:
  PeripheralListener(std::string name,
                     Calls* calls,
                     std::shared_ptr<platform::bluetooth::Peripheral> p)
      : name_(std::move(name)), calls_(calls), peripheral_(std::move(p)) {}
  std::shared_ptr<platform::bluetooth::Peripheral> getPeripheral() const override {
    return peripheral_;
  }
  void onBluetoothStateChange(int64_t state) override {
    calls_->add(name_ + " state " + std::to_string(state));
  }
  void onConnectionStateChange(int64_t state, const std::optional<platform::Error>&) override {
    calls_->add(name_ + " connection " + std::to_string(state));
  }

 private:
  std::string name_;
  Calls* calls_;
  std::shared_ptr<platform::bluetooth::Peripheral> peripheral_;
};

class BleCentralTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    device = addAdvertiser("BP-1");
    radio->markKnown(device->identifier());
    main = std::make_shared<MainListener>(&calls);
    central = BLECentral::create(main);
    clock->runUntilIdle();
    peripheral = central->getRetrieve({device->identifier()}).at(0);
  }

  Calls calls;
  std::shared_ptr<sim::SimulatedDevice> device;
  std::shared_ptr<MainListener> main;
  std::shared_ptr<BLECentral> central;
  std::shared_ptr<platform::bluetooth::Peripheral> peripheral;
};

TEST_F(BleCentralTest, CreationPausesAndAsksForNoPowerAlert) {
  EXPECT_EQ(central->getCBManagerState(), 5);
  EXPECT_TRUE(radio->log("powerAlert").empty());
  // The first state update arrived during the pause, before the listener was kept.
  EXPECT_TRUE(calls.lines().empty());
  // A central made while Bluetooth is off does not ask the user either.
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  auto other = BLECentral::create(main);
  clock->runUntilIdle();
  EXPECT_TRUE(radio->log("powerAlert").empty());
  EXPECT_GE(nowMs(), 400);
}

TEST_F(BleCentralTest, ConnectionCallbacksReachTheLatestListener) {
  auto first = std::make_shared<PeripheralListener>("first", &calls, peripheral);
  auto second = std::make_shared<PeripheralListener>("second", &calls, peripheral);
  central->connect(first);
  central->connect(second);
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("main connection 2", "second connection 2"));
  EXPECT_EQ(central->getConnectedPeripheralsCnt(), 1);
  EXPECT_NE(central->mBgTask(), 0u);

  calls.clear();
  central->disconnect(second);
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("main connection 0", "second connection 0"));
  EXPECT_EQ(central->getConnectedPeripheralsCnt(), 0);

  // The listener went with the disconnection: a later state change reaches the main one only.
  calls.clear();
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("main state 4"));
}

TEST_F(BleCentralTest, StateReachesPendingListenersAndNullsAreRefused) {
  device->stopAdvertising();
  radio->removeDevice(device->identifier());
  auto pending = std::make_shared<PeripheralListener>("pending", &calls, peripheral);
  central->connect(pending);
  central->connect(nullptr);
  central->disconnect(std::make_shared<PeripheralListener>("none", &calls, nullptr));
  clock->runFor(std::chrono::seconds(1));
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("main state 4", "pending state 4"));
}

TEST_F(BleCentralTest, ListenerMayReconnectFromItsDisconnection) {
  // A listener that connects again when it hears of the disconnection stays registered.
  struct Reconnecting : PeripheralListener {
    using PeripheralListener::PeripheralListener;
    std::weak_ptr<BLECentral> central;
    std::weak_ptr<Reconnecting> self;
    int reconnects = 0;
    void onConnectionStateChange(int64_t state, const std::optional<platform::Error>& e) override {
      PeripheralListener::onConnectionStateChange(state, e);
      if (state == 0 && reconnects++ == 0)
        central.lock()->connect(self.lock());
    }
  };
  auto listener = std::make_shared<Reconnecting>("r", &calls, peripheral);
  listener->central = central;
  listener->self = listener;
  central->connect(listener);
  clock->runUntilIdle();
  central->disconnect(listener);
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("main connection 2", "r connection 2", "main connection 0",
                                         "r connection 0", "main connection 2", "r connection 2"));
}

TEST_F(BleCentralTest, BackgroundTaskRenewsAfterExpiry) {
  central->connect(std::make_shared<PeripheralListener>("p", &calls, peripheral));
  clock->runUntilIdle();
  auto task = central->mBgTask();
  ASSERT_NE(task, 0u);
  platform::ApplicationState::shared().expireBackgroundTasks();
  EXPECT_EQ(central->mBgTask(), 0u);
  device->disconnect();
  clock->runUntilIdle();
  EXPECT_NE(central->mBgTask(), 0u);
  EXPECT_NE(central->mBgTask(), task);
  EXPECT_EQ(platform::ApplicationState::shared().runningBackgroundTasks().size(), 1u);
}

}  // namespace
}  // namespace velmo::testing
