// The device access object on the simulated radio, in virtual time: the factory, the connect and
// cancel cycle with its reports, refused commands, parameters that last one connection, the
// included-service parameter, periodic reports and the class tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "access/ZKMBleDevice.h"
#include "access/ZKMBleManager.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ZKMSettingKeys.h"
#include "manager/MBRTDeviceCreator.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "statemachine/StateMachine.h"
#include "tests/BleSessionTestSupport.h"

namespace velmo::testing::accessdevice {
namespace {

using platform::Dictionary;
using platform::Value;
using ::testing::ElementsAre;

// Both codes need more than 32 bits, hence int64_t. They share the upper half (1) and differ in
// the lower one: 0 for an accepted command, 12 for a refused one.
constexpr int64_t kAccessSuccess = 0x100000000;
constexpr int64_t kRefused = 0x10000000c;

// One onDeviceStateChange call. The reason is kept as a shared pointer so that a test can look
// into its tracking record after the cycle has ended.
struct Report {
  int64_t oldState;
  int64_t newState;
  int64_t event;
  std::shared_ptr<ErrorInfo> reason;
};

// Records the reports for the test to read later. Reports may arrive on another thread than the
// one running the test, so the list is guarded by a mutex and the periodic counter is atomic. The
// constructor flag fixes the answer of respondsToOnPeriodic for the receiver's whole life.
class Receiver : public ZKMOnDeviceStateChangeCallback {
 public:
  explicit Receiver(bool periodic = false) : periodic_(periodic) {}
  bool respondsToOnPeriodic() const override { return periodic_; }
  void onDeviceStateChange(int64_t oldState,
                           int64_t newState,
                           int64_t event,
                           const std::shared_ptr<ErrorInfo>& reason) override {
    std::lock_guard lock(mutex_);
    reports_.push_back({oldState, newState, event, reason});
  }
  void onPeriodic() override { ++periodicCount; }

  // Returns a copy, so the caller can walk it without the lock while further reports arrive.
  std::vector<Report> reports() {
    std::lock_guard lock(mutex_);
    return reports_;
  }
  // Gives each report as text such as "1->2". It takes no lock itself because reports() does, and
  // locking the same std::mutex twice on one thread is not allowed.
  std::vector<std::string> transitions() {
    std::vector<std::string> out;
    for (const auto& r : reports())
      out.push_back(std::to_string(r.oldState) + "->" + std::to_string(r.newState));
    return out;
  }

  std::atomic<int> periodicCount{0};

 private:
  const bool periodic_;
  std::mutex mutex_;
  std::vector<Report> reports_;
};

// Gives each test one known monitor, its session, the access object made for it and a receiver.
// The state numbers seen in the tests are 0 before the machine is built, 1 disconnected, 2
// connecting, 3 connected and 4 cancelling.
class AccessDeviceTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    MBRTDeviceCreator::registerDeviceDrivers();
    monitor = session::makeMonitor();
    radio->addDevice(monitor);
    radio->markKnown(monitor->identifier());
    // The manager is created here and its queued work run to the end before the central is asked
    // for the known monitor.
    BLEManager::getInstance();
    clock->runUntilIdle();
    auto found = BLEManager::getInstance()->getBleCentral()->getRetrieve({monitor->identifier()});
    ASSERT_EQ(found.size(), 1u);
    bleSession = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    device = std::dynamic_pointer_cast<ZKMBleDevice>(create(bleSession));
    ASSERT_NE(device, nullptr);
    receiver = std::make_shared<Receiver>();
    device->setOnDeviceStateChangeCallback(receiver);
  }
  // The access object goes first, then the session it was made from, and both before the base
  // fixture takes down the environment they use.
  void TearDown() override {
    device.reset();
    bleSession.reset();
    BleFixture::TearDown();
  }

  // The factory waits on the platform clock, so it runs on a worker while the clock is driven.
  std::shared_ptr<ZKMDevice> create(const std::shared_ptr<BLEDevice>& ble) {
    // The flag and the result live on the heap, shared with the worker's block, because that block
    // could still run after this function has given up waiting and returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto made = std::make_shared<std::shared_ptr<ZKMDevice>>();
    auto queue = platform::DispatchQueue::create("factory caller");
    queue->async([ble, done, made] {
      *made = ZKMBleDevice::createZKMBleDevice(ble);
      // Stored after the result, so a caller that sees true also sees the finished pointer.
      done->store(true);
    });
    // Drives virtual time until the worker is done. Calling the factory on this thread instead
    // would leave nobody to move the clock it waits on.
    EXPECT_TRUE(clock->runUntil([&] { return done->load(); }, std::chrono::seconds(10)));
    return *made;
  }

  // Returns false when the state is not reached within 120 virtual seconds, so callers must check
  // the result.
  bool runUntilState(int64_t state) {
    return clock->runUntil([&] { return device->getDeviceState() == state; },
                           std::chrono::seconds(120));
  }

  // Accepted means only that the attempt has begun, so the state is awaited separately. The last
  // run to idle delivers reports still queued, which lets a test count them right away. A failed
  // ASSERT leaves this helper only, not the calling test.
  void connectAndWait(int64_t protocol) {
    ASSERT_EQ(device->connect(0, protocol, 30)->errorCode(), kAccessSuccess);
    ASSERT_TRUE(runUntilState(3));
    clock->runUntilIdle();
  }

  // The counterpart of connectAndWait: returns once the state is 1 again and the work queued by
  // the disconnection has run.
  void cancelAndWait() {
    ASSERT_EQ(device->connectCancel(nullptr)->errorCode(), kAccessSuccess);
    ASSERT_TRUE(runUntilState(1));
    clock->runUntilIdle();
  }

  // Reads the list from the session itself rather than through the access object, so it shows what
  // the session really holds.
  platform::Value sessionIncludeList() {
    return bleSession->getDeviceParameter(
        std::vector<std::string>{BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST()})
        [BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST()];
  }

  std::shared_ptr<sim::SimulatedDevice> monitor;
  std::shared_ptr<BLEDeviceSession> bleSession;
  std::shared_ptr<ZKMBleDevice> device;
  std::shared_ptr<Receiver> receiver;
};

TEST_F(AccessDeviceTest, FactoryKeepsOneObjectPerIdentifierAndWaitsOnlyForANewOne) {
  auto start = platform::Clock::monotonicNow();
  // The session already has its object from SetUp, so the factory returns that one and virtual
  // time does not move.
  EXPECT_EQ(create(bleSession), device);
  EXPECT_EQ(platform::Clock::monotonicNow(), start);
  EXPECT_EQ(ZKMBleDevice::createZKMBleDevice(nullptr), nullptr);

  // A new object costs one second of the platform clock.
  auto other = addAdvertiser("Other");
  radio->markKnown(other->identifier());
  auto found = BLEManager::getInstance()->getBleCentral()->getRetrieve({other->identifier()});
  ASSERT_EQ(found.size(), 1u);
  auto otherSession = BLEDeviceSession::create(found.front(), std::nullopt, -60);
  start = platform::Clock::monotonicNow();
  auto made = create(otherSession);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, device);
  // An exact comparison works because the time is virtual: it moves only when the test drives it,
  // by the one second that the factory waits.
  EXPECT_EQ(platform::Clock::monotonicNow() - start, platform::secondsToDuration(1.0));
  EXPECT_EQ(made->getDeviceAddress(), otherSession->getUUID());
}

// A creation's settling wait holds the factory only: the class table stays readable meanwhile.
TEST_F(AccessDeviceTest, ClassTableIsReadableDuringACreationsWait) {
  auto other = addAdvertiser("Other");
  radio->markKnown(other->identifier());
  auto found = BLEManager::getInstance()->getBleCentral()->getRetrieve({other->identifier()});
  ASSERT_EQ(found.size(), 1u);
  auto otherSession = BLEDeviceSession::create(found.front(), std::nullopt, -60);
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto queue = platform::DispatchQueue::create("factory caller");
  queue->async([otherSession, done] {
    ZKMBleDevice::createZKMBleDevice(otherSession);
    done->store(true);
  });
  // Half of the one-second wait has passed, so the creation must still be under way.
  clock->runFor(std::chrono::milliseconds(500));
  ASSERT_FALSE(done->load());
  // This read runs on the thread that drives the clock. If the waiting factory held the table's
  // lock, the read would block, the clock would stand still and neither side could go on.
  EXPECT_EQ(ZKMBleDevice::getSparameterInt(ZKMSettingKeys::MTU_SIZE()), 16);
  EXPECT_TRUE(clock->runUntil([&] { return done->load(); }, std::chrono::seconds(5)));
}

TEST_F(AccessDeviceTest, ConnectAndCancelReportEveryStateWithTheTrackingRecordAtTheEnd) {
  // No event has reached the machine yet, so the state is 0. The first connect builds the machine
  // in state 1, which is why the first report is "1->2" and not "0->2".
  EXPECT_EQ(device->getDeviceState(), 0);
  connectAndWait(2);
  EXPECT_THAT(receiver->transitions(), ElementsAre("1->2", "2->3"));
  EXPECT_EQ(device->connect(0, 2, 30)->errorCode(), kRefused);

  ASSERT_EQ(device->connectCancel(nullptr)->errorCode(), kAccessSuccess);
  // Stops in the middle of the cancel to show that a second cancel is refused in state 4 as well.
  ASSERT_TRUE(runUntilState(4));
  EXPECT_EQ(device->connectCancel(nullptr)->errorCode(), kRefused);
  ASSERT_TRUE(runUntilState(1));
  clock->runUntilIdle();
  auto reports = receiver->reports();
  // Checked before reports.back() is used further down, and fatal because the later lines rely on
  // it. Two reports come from connecting and two from cancelling.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_THAT(receiver->transitions(), ElementsAre("1->2", "2->3", "3->4", "4->1"));
  for (const auto& r : reports) {
    EXPECT_EQ(r.event, 1);
    ASSERT_NE(r.reason, nullptr);
    EXPECT_TRUE(r.reason->isSuccess());
  }
  // The reason of the last report carries both layers' parts of the tracking record.
  auto reason = std::dynamic_pointer_cast<BLEErrorInfo>(reports.back().reason);
  ASSERT_NE(reason, nullptr);
  EXPECT_NE(reason->comTracking()->getRecordField("ble"), nullptr);
  auto zkm = reason->comTracking()->getRecordField("zkm");
  ASSERT_NE(zkm, nullptr);
  auto jl = zkm->getRecordField("jlcommand");
  ASSERT_NE(jl, nullptr);
  EXPECT_EQ(jl->getIntField(-1, "mtu"), 16);

  // Disconnected again: a new cycle is taken, cancels while disconnected are not.
  EXPECT_EQ(device->connectCancel(nullptr)->errorCode(), kRefused);
  connectAndWait(2);
  // The four reports of the first cycle plus "1->2" and "2->3" of the new one.
  EXPECT_EQ(receiver->reports().size(), 6u);
}

// While connecting, both a further connect and a parameter change are refused. The refused change
// leaves no trace: the MTU size still reads 16, not 23.
TEST_F(AccessDeviceTest, SecondConnectWhileConnectingIsRefused) {
  ASSERT_EQ(device->connect(1, 2, 30)->errorCode(), kAccessSuccess);
  EXPECT_EQ(device->getDeviceState(), 2);
  EXPECT_EQ(device->connect(1, 2, 30)->errorCode(), kRefused);
  EXPECT_EQ(device->setDeviceParameter(Dictionary{{ZKMSettingKeys::MTU_SIZE(), 23}})->errorCode(),
            kRefused);
  EXPECT_EQ(device->getParameterInt(ZKMSettingKeys::MTU_SIZE()), 16);
  ASSERT_TRUE(runUntilState(3));
}

// Every protocol value reaches CONNECTED: 1 and 3 through the proprietary link's set-up, the
// others through the standard profile's, and the user hash is kept for the drivers.
// The monitor here has no link service, so only the standard-profile protocols reach their mode;
// protocols 1 and 3 are driven against the simulated link device in the link tests.
TEST_F(AccessDeviceTest, EveryStandardProtocolConnectsAndKeepsItsConnectValues) {
  for (int64_t protocol : {0, 2, 7}) {
    SCOPED_TRACE(protocol);
    // Passed through the connect overload that takes a user hash, then read back unchanged from
    // the object after the connection is up.
    const platform::Data hash{1, 2, 3};
    ASSERT_EQ(device->connect(1, hash, protocol, 30)->errorCode(), kAccessSuccess);
    ASSERT_TRUE(runUntilState(3));
    clock->runUntilIdle();
    EXPECT_EQ(device->mProfile(), protocol);
    EXPECT_EQ(device->mUserHash(), hash);
    EXPECT_EQ(bleSession->getConnectMode(), 1);
    // The text of the machine's configuration is searched for the mode names, which shows the
    // branch taken without access to the machine's inner states.
    const std::string configuration = device->getStateMachine()->toString();
    EXPECT_EQ(configuration.find("JLP_MODE"), std::string::npos) << configuration;
    EXPECT_NE(configuration.find("STP_MODE"), std::string::npos) << configuration;
    cancelAndWait();
  }
  // Three protocols with four reports each: two for connecting and two for cancelling.
  EXPECT_EQ(receiver->reports().size(), 12u);
}

// With the radio off, connect() itself still answers success, since the refusal comes from the
// session afterwards. The receiver then sees "2->1" without ever seeing state 3, and the last
// report carries the session's code, whose upper half is 2 instead of 1.
TEST_F(AccessDeviceTest, ConnectRefusedByTheSessionEndsWithItsReason) {
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  clock->runUntilIdle();
  EXPECT_EQ(device->connect(0, 2, 30)->errorCode(), kAccessSuccess);
  ASSERT_TRUE(
      clock->runUntil([&] { return receiver->reports().size() == 2; }, std::chrono::seconds(10)));
  auto reports = receiver->reports();
  EXPECT_THAT(receiver->transitions(), ElementsAre("1->2", "2->1"));
  EXPECT_EQ(reports.back().reason->errorCode(), 0x200000002);
  EXPECT_EQ(device->getDeviceState(), 1);
}

TEST_F(AccessDeviceTest, ParametersSetForAConnectionEndWithIt) {
  EXPECT_EQ(device->getParameterInt(ZKMSettingKeys::BLE_KEY_COM_PREPARE_TIMEOUT()), 60);
  EXPECT_EQ(device->getParameterInt(ZKMSettingKeys::WAIT_WAKEUP_DEVICE_TIME()), 500);
  EXPECT_EQ(device->mtuSizeSetting(), 16);
  EXPECT_FALSE(device->getParameterBool(ZKMSettingKeys::USE_CHECK_FLAG()));
  // An unknown key reads as 0 instead of failing, so a misspelled key cannot be told from a real
  // zero here.
  EXPECT_EQ(device->getParameterInt("unknownKey"), 0);

  // The first event builds the machine: the object is then DISCONNECTED.
  Dictionary given{{ZKMSettingKeys::USE_CHECK_FLAG(), true},
                   {ZKMSettingKeys::STREAMING_SUPPORT(), true},
                   {"bleGattCommunicationTimeout", 5000}};
  // The call succeeds as a whole even though one of the three keys is not taken; the reads below
  // show which one was dropped.
  EXPECT_EQ(device->setDeviceParameter(given)->errorCode(), kAccessSuccess);
  EXPECT_EQ(device->getDeviceState(), 1);
  EXPECT_TRUE(device->getParameterBool(ZKMSettingKeys::USE_CHECK_FLAG()));
  auto read = device->getDeviceParameter(
      std::vector<std::string>{ZKMSettingKeys::USE_CHECK_FLAG(),
                               ZKMSettingKeys::STREAMING_SUPPORT(), "bleGattCommunicationTimeout"});
  EXPECT_EQ(read.get(ZKMSettingKeys::USE_CHECK_FLAG()), Value(true));
  // A key that is not taken is absent from the answer, not present with a null or false value.
  EXPECT_FALSE(read.contains(ZKMSettingKeys::STREAMING_SUPPORT()));
  EXPECT_EQ(read.get("bleGattCommunicationTimeout").longLongValue(), 5000);
  // For a device, no key list gives an empty dictionary. The class-wide getParameter differs:
  // without a list it returns entries such as the MTU size.
  EXPECT_TRUE(device->getDeviceParameter(std::nullopt).empty());

  connectAndWait(2);
  // Unlike while connecting, a change is accepted once connected, and it takes effect at once in
  // both the table and the kept MTU size.
  EXPECT_EQ(device->setDeviceParameter(Dictionary{{ZKMSettingKeys::MTU_SIZE(), 23}})->errorCode(),
            kAccessSuccess);
  EXPECT_EQ(device->getParameterInt(ZKMSettingKeys::MTU_SIZE()), 23);
  EXPECT_EQ(device->mtuSizeSetting(), 23);
  // Set before connecting and still in force: connecting keeps the device's own values, and only
  // the disconnection below resets them.
  EXPECT_TRUE(device->getParameterBool(ZKMSettingKeys::USE_CHECK_FLAG()));
  cancelAndWait();
  EXPECT_FALSE(device->getParameterBool(ZKMSettingKeys::USE_CHECK_FLAG()));
  EXPECT_EQ(device->getParameterInt(ZKMSettingKeys::MTU_SIZE()), 16);
  // The kept MTU size follows the table back to the class value.
  EXPECT_EQ(device->mtuSizeSetting(), 16);
}

// The object gives its session the Weight Scale included-service list once; the session's own
// reset at its first disconnection removes it again.
TEST_F(AccessDeviceTest, IncludedServiceListIsSetOnceAndLostAtTheFirstDisconnection) {
  auto before = sessionIncludeList();
  ASSERT_NE(before.asArray(), nullptr);
  // Present before any connection, so it was set when the object was created.
  EXPECT_THAT(*before.asArray(), ElementsAre(Value("181d")));
  connectAndWait(2);
  auto included = radio->log("discoverIncludedServices");
  ASSERT_EQ(included.size(), 1u);
  EXPECT_EQ(included[0].attribute, session::kWeightScale);
  cancelAndWait();
  auto after = sessionIncludeList();
  ASSERT_NE(after.asArray(), nullptr);
  // The list itself is still there but empty, hence the null check before it is read.
  EXPECT_TRUE(after.asArray()->empty());
}

TEST_F(AccessDeviceTest, PeriodicReportsReachOnlyAReceiverThatTakesThem) {
  device->setDeviceParameter(Dictionary{});  // builds the machine and its handler queue
  device->callOnPeriodicCallback();
  clock->runUntilIdle();
  EXPECT_EQ(receiver->periodicCount.load(), 0);

  auto periodic = std::make_shared<Receiver>(true);
  device->setOnDeviceStateChangeCallback(periodic);
  // Two calls must give two deliveries: periodic reports are not merged, even when both are posted
  // before the queue runs.
  device->callOnPeriodicCallback();
  device->callOnPeriodicCallback();
  clock->runUntilIdle();
  EXPECT_EQ(periodic->periodicCount.load(), 2);

  // Without a receiver nothing is delivered and nothing fails.
  device->setOnDeviceStateChangeCallback(nullptr);
  device->callOnPeriodicCallback();
  connectAndWait(2);
  // The receiver was removed before this connection, so its state changes must not reach the old
  // one.
  EXPECT_TRUE(periodic->reports().empty());
}

// The blocks capture the counter by reference, so the queue has to run to idle before the test
// returns. Of the two posted blocks only the second runs, which makes the count 1.
TEST_F(AccessDeviceTest, PostedWorkWaitsForTheHandlerQueue) {
  std::atomic<int> ran{0};
  device->postZKMHandler([&] { ++ran; });  // no queue before the first event: dropped
  // Even a call without parameters counts as an event and builds the machine with its handler
  // queue.
  device->setDeviceParameter(std::nullopt);
  device->postZKMHandler([&] { ++ran; });
  clock->runUntilIdle();
  EXPECT_EQ(ran.load(), 1);
}

TEST_F(AccessDeviceTest, ClassTableTakesOnlyItsKeysAndPassesTheRestToTheSessions) {
  EXPECT_EQ(ZKMBleDevice::getDefaultParameter().size(), 10u);
  // Three kinds of key in one call: one of the table's own, one that is not taken, and one that
  // belongs to the sessions' table and can be read back through the same class.
  ZKMBleDevice::setParameter(Dictionary{{ZKMSettingKeys::USER_AUTHENTICATION_DELAY_TIME(), 80},
                                        {ZKMSettingKeys::STREAMING_SUPPORT(), true},
                                        {"bleGattCommunicationTimeout", 7000}});
  EXPECT_EQ(ZKMBleDevice::getSparameterInt(ZKMSettingKeys::USER_AUTHENTICATION_DELAY_TIME()), 80);
  auto read = ZKMBleDevice::getParameter(
      std::vector<std::string>{ZKMSettingKeys::USER_AUTHENTICATION_DELAY_TIME(),
                               ZKMSettingKeys::STREAMING_SUPPORT(), "bleGattCommunicationTimeout"});
  EXPECT_EQ(read.get(ZKMSettingKeys::USER_AUTHENTICATION_DELAY_TIME()).longLongValue(), 80);
  EXPECT_FALSE(read.contains(ZKMSettingKeys::STREAMING_SUPPORT()));
  EXPECT_EQ(read.get("bleGattCommunicationTimeout").longLongValue(), 7000);
  EXPECT_TRUE(ZKMBleDevice::getParameter(std::nullopt).contains(ZKMSettingKeys::MTU_SIZE()));

  // A device's own table starts from the class table; the disconnection brings it back.
  ZKMBleDevice::setParameter(Dictionary{{ZKMSettingKeys::MTU_SIZE(), 20}});
  connectAndWait(2);
  cancelAndWait();
  EXPECT_EQ(device->getParameterInt(ZKMSettingKeys::MTU_SIZE()), 20);
}

// Records Bluetooth states under a mutex that the test also takes for reading. The constructor
// flag sets whether the listener says it wants the reports.
class StateListener : public ZKMOnBluetoothStateChangeCallback {
 public:
  explicit StateListener(bool responds) : responds_(responds) {}
  bool respondsToOnBluetoothStateChange() const override { return responds_; }
  void onBluetoothStateChange(uint64_t state) override {
    std::lock_guard lock(mutex);
    states.push_back(state);
  }
  std::mutex mutex;
  std::vector<uint64_t> states;

 private:
  const bool responds_;
};

TEST_F(AccessDeviceTest, ManagerPassesBluetoothStateToItsReceiverAndParametersToTheCore) {
  auto manager = ZKMBleManager::getInstance();
  auto silent = std::make_shared<StateListener>(false);
  manager->setOnBluetoothStateChangeCallback(silent);
  // The manager holds one receiver, so this replaces the silent one, and the state change below
  // goes to the new one alone.
  auto listener = std::make_shared<StateListener>(true);
  manager->setOnBluetoothStateChangeCallback(listener);
  clock->runUntilIdle();
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  clock->runUntilIdle();
  {
    // The inner block releases the lock before the test goes on to call the manager.
    std::lock_guard lock(listener->mutex);
    // Fatal on purpose: calling back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(listener->states.empty());
    EXPECT_EQ(listener->states.back(), 1u);
  }
  EXPECT_TRUE(silent->states.empty());
  EXPECT_EQ(manager->getBluetoothState(), 1);

  EXPECT_TRUE(ZKMBleManager::getDefaultParameter().empty());
  // The manager has no defaults of its own, yet a value set through it can be read back through
  // it, because the core keeps it.
  ZKMBleManager::setParameter(Dictionary{{"bleScanReportInterval", 5000}});
  auto read = ZKMBleManager::getParameter(std::vector<std::string>{"bleScanReportInterval"});
  EXPECT_EQ(read.get("bleScanReportInterval").longLongValue(), 5000);
}

}  // namespace
}  // namespace velmo::testing::accessdevice
