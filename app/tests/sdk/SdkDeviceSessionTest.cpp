// A device session on the simulated radio: its state tree, the events its peripheral callbacks
// post (with their objects), the logged GATT wrappers, the attribute lookups (included services
// listed after each primary service that includes them), aborts and the collected records.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "devices/sdk/ZKMDevice.h"
#include "devices/sdk/ZKMLogStore.h"
#include "devices/sdk/states/ZKMDeviceStates.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/radio/SimulatedRadio.h"

namespace vantaline::sdk {
namespace {

namespace bt = platform::bluetooth;
using bt::BluetoothUUID;
using platform::Value;

// Runs a ZKMDevice session against a simulated radio on a virtual clock. SetUp builds a small GATT
// database, connects a peripheral through a central manager and creates the session on the same
// queue. Each test then issues requests, lets the clock run until idle, and reads the outcome from
// what ProbeDevice recorded, from the delegate, from the session's state or from the shared log
// store. Requests answer through later events, so a result read before the clock has run would
// still be the old one.
const BluetoothUUID kFirst{0x180F};
const BluetoothUUID kSecond{0x1810};
const BluetoothUUID kShared{0x1805};
const BluetoothUUID kLevel{0x2A19};

// A session that also writes down every event it posts.
class ProbeDevice : public ZKMDevice {
 public:
  // Construction takes two steps because initialize() must run after a shared_ptr owns the object:
  // a constructor cannot hand out shared references to itself, and the session ends up as the
  // peripheral's delegate.
  static std::shared_ptr<ProbeDevice> create(const std::shared_ptr<Peripheral>& peripheral,
                                             std::shared_ptr<platform::DispatchQueue> queue) {
    std::shared_ptr<ProbeDevice> device(new ProbeDevice(peripheral, std::move(queue)));
    device->initialize();
    return device;
  }
  // Returns a copy taken under the lock, so a caller can loop over it while the session goes on
  // posting.
  std::vector<std::pair<ZKMDeviceEvent, Value>> posted() const {
    std::lock_guard lock(mutex_);
    return posted_;
  }

 protected:
  using ZKMDevice::ZKMDevice;
  // Records first and forwards second, so an event that the current state ignores still shows up
  // in the record. The object is copied into the list before it is moved on to the base class; the
  // other way round the list would hold a moved-from value.
  void post(ZKMDeviceEvent event, Value object) override {
    {
      // The lock ends with this block, before the base class runs. std::mutex is not recursive, so
      // a nested post() made while handling the event would deadlock if the lock were still held.
      std::lock_guard lock(mutex_);
      posted_.emplace_back(event, object);
    }
    ZKMDevice::post(event, std::move(object));
  }

 private:
  mutable std::mutex mutex_;
  // Kept in posting order, oldest first; lastObject() and the checks by index depend on that.
  std::vector<std::pair<ZKMDeviceEvent, Value>> posted_;
};

// The state callback is required by the interface but left empty, since the fixture waits by
// draining the clock instead.
class Connector : public bt::CentralManagerDelegate {
 public:
  void centralManagerDidUpdateState(const std::shared_ptr<bt::CentralManager>&) override {}
};

// Notes the state the session is in at the moment of the call, not after it. That is what lets a
// test tell whether the delegate hears of an abort before or after the return to InactiveState.
class AbortRecorder : public ZKMDeviceDelegate {
 public:
  void deviceDidAbortTransferWithReason(const std::shared_ptr<ZKMDevice>& device,
                                        ZKMCompletionReason reason) override {
    // FailedToTransfer raised in NotificationEnabledState, for instance, is recorded as
    // "NotificationEnabledState 7".
    calls.push_back(device->currentState()->className() + " " +
                    std::to_string(static_cast<uint64_t>(reason)));
  }
  std::vector<std::string> calls;
};

class DeviceSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears global state before the new radio is installed; done afterwards, the reset could undo
    // the installation.
    platform::testing::resetAll();
    radio = sim::SimulatedRadio::create();
    radio->install();
    simulated = std::make_shared<sim::SimulatedDevice>("Shared Services");
    auto& db = simulated->database();
    // Not counted among the primaries: discovery later lists two primary services, and this one is
    // reached through the two that include it.
    auto shared = db.addService(kShared, false);
    auto first = db.addService(kFirst);
    // Both properties are needed, as the tests read this characteristic and also subscribe to it.
    // The 0x55 is what a successful read returns.
    db.addCharacteristic(first, kLevel,
                         bt::CharacteristicProperty::Read | bt::CharacteristicProperty::Notify,
                         platform::Data{0x55});
    auto second = db.addService(kSecond);
    db.addIncludedService(first, shared);
    db.addIncludedService(second, shared);
    radio->addDevice(simulated);
    radio->markKnown(simulated->identifier());
    central = bt::CentralManager::create(connector, queue);
    // Lets the new central settle before it is asked for the peripheral and told to connect.
    clock->runUntilIdle();
    peripheral = central->retrievePeripheralsWithIdentifiers({simulated->identifier()}).at(0);
    central->connectPeripheral(peripheral);
    clock->runUntilIdle();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
    // unconnected peripheral or a null device.
    ASSERT_EQ(peripheral->state(), bt::PeripheralState::Connected);
    device = ProbeDevice::create(peripheral, queue);
    clock->runUntilIdle();
  }
  void TearDown() override {
    // Pending work is run while the fixture's objects still exist and the radio is still
    // installed, and only then is the global state reset.
    clock->runUntilIdle();
    platform::testing::resetAll();
  }

  // Runs the work on the session's queue and then everything it caused.
  void onQueue(std::function<void()> work) {
    // The work has finished by the time this helper returns, so the lambdas may capture the test
    // by a plain pointer.
    queue->async(std::move(work));
    clock->runUntilIdle();
  }
  // Later matches overwrite earlier ones, so the newest wins. An event posted without an object
  // and an event never posted both give an empty Value.
  Value lastObject(ZKMDeviceEvent event) const {
    Value found;
    for (const auto& [e, object] : device->posted())
      if (e == event)
        found = object;
    return found;
  }

  // Declared first because members are built in this order and destroyed in reverse: the virtual
  // clock is in place before the queue is created and outlives everything that runs on it.
  platform::testing::VirtualClockScope clock;
  std::shared_ptr<platform::DispatchQueue> queue = platform::DispatchQueue::create("test.session");
  std::shared_ptr<sim::SimulatedRadio> radio;
  std::shared_ptr<sim::SimulatedDevice> simulated;
  std::shared_ptr<Connector> connector = std::make_shared<Connector>();
  std::shared_ptr<bt::CentralManager> central;
  std::shared_ptr<bt::Peripheral> peripheral;
  std::shared_ptr<ProbeDevice> device;
};

TEST_F(DeviceSessionTest, StartsInactiveWithItsTwentyStatesInTheirTree) {
  EXPECT_EQ(peripheral->delegate(), device);
  ASSERT_TRUE(device->currentState());
  EXPECT_EQ(device->currentState()->className(), "InactiveState");
  EXPECT_TRUE(device->stateForClass<PlxMeasurementRecordAccessControllingState>());
  EXPECT_TRUE(device->stateForClass<DatabaseChangeIncrementNotificationWaitingState>());
  // Drops the records written during creation, so the list below holds just what the transition
  // logs.
  ZKMLogStore::sharedStore().removeAllLogRecords();
  // The change-increment wait does nothing on entry, so the machine stays there.
  device->transitionToStateClass<DatabaseChangeIncrementNotificationWaitingState>();
  clock->runUntilIdle();
  std::vector<std::string> entered;
  // Each line ends in "<state> enter" or "<state> exit". Searching backwards from size - 7 starts
  // inside the state name, past the space before the last word, and so finds the space in front of
  // the name. With "InactiveState exit", 18 characters long, the search starts at index 11, the
  // "t" near the end of the name.
  for (const auto& line : ZKMLogStore::sharedStore().logRecordsWithLevel(ZKMLogLevel::Info))
    entered.push_back(line.substr(line.rfind(' ', line.size() - 7) + 1));
  // One exit, then the ancestors from the outermost inwards, then the target. A state moved to
  // another parent changes this list.
  EXPECT_EQ(entered, (std::vector<std::string>{"InactiveState exit", "ActiveState enter",
                                               "AttributesDiscoveredState enter",
                                               "NotificationEnabledState enter",
                                               "DatabaseChangeIncrementNotificationWaitingState "
                                               "enter"}));
}

// The simulated device offers none of the category services: once started, the session
// discovers, finds no category and aborts with 12, back in InactiveState.
TEST_F(DeviceSessionTest, CancelIsDroppedWhileInactiveAndStartRunsATransfer) {
  auto aborts = std::make_shared<AbortRecorder>();
  device->setDelegate(aborts);
  // No records yet is nullopt, which differs from the empty array seen at the end of this test.
  EXPECT_EQ(device->measurementRecords(), std::nullopt);
  // The event is posted but InactiveState does not act on it, so the start that follows goes ahead
  // normally.
  device->cancelTransfer();
  device->startTransferWithDataObserverBlock(
      nullptr, {{ZKMSessionOptionKey::ReadMeasurementRecords, Value(true)}});
  clock->runUntilIdle();
  auto posted = device->posted();
  // Guards the indexing below; further events may follow the first three.
  ASSERT_GE(posted.size(), 3u);
  EXPECT_EQ(posted[0].first, ZKMDeviceEvent::Cancel);
  EXPECT_EQ(posted[1].first, ZKMDeviceEvent::Start);
  // The null observer block leaves the start event without an object.
  EXPECT_FALSE(posted[1].second);
  EXPECT_EQ(posted[2].first, ZKMDeviceEvent::ServicesDiscovered);
  // The check runs on entry, while the machine still stands in the parent state.
  EXPECT_EQ(aborts->calls, std::vector<std::string>{"AttributesDiscoveredState 12"});
  EXPECT_EQ(device->currentState()->className(), "InactiveState");
  // The options given at the start outlive the abort.
  EXPECT_TRUE(device->options()[ZKMSessionOptionKey::ReadMeasurementRecords].boolValue());

  // Storing an empty array is enough to make measurementRecords() hold a value. The change is made
  // on the session's queue, where the session does its own work.
  onQueue([this] { device->temporaryMeasurementRecords() = platform::Array{}; });
  ASSERT_TRUE(device->measurementRecords());
  EXPECT_TRUE(device->measurementRecords()->empty());
}

TEST_F(DeviceSessionTest, AllServicesListsIncludedServicesAfterEachPrimaryService) {
  // Before discovery there is no list at all, rather than an empty one.
  EXPECT_EQ(device->allServices(), std::nullopt);
  device->discoverServices(std::nullopt);
  clock->runUntilIdle();
  EXPECT_EQ(lastObject(ZKMDeviceEvent::ServicesDiscovered), Value());  // no error: no object
  auto primaries = device->allServices();
  ASSERT_TRUE(primaries);
  ASSERT_EQ(primaries->size(), 2u);
  for (const auto& service : *primaries)
    device->discoverIncludedServices(std::nullopt, service);
  clock->runUntilIdle();
  auto included = lastObject(ZKMDeviceEvent::IncludedServicesDiscovered);
  // Two requests were sent, one per primary, and the last event belongs to the second of them.
  EXPECT_EQ(included[ZKMDevice::ServiceKey].objectAs<bt::Service>(), (*primaries)[1]);
  EXPECT_FALSE(included.contains(ZKMDevice::ErrorKey));

  std::vector<std::string> uuids;
  // Held in a variable for the whole loop: dereferencing a temporary optional in the range
  // expression could leave the loop walking a destroyed vector.
  const auto all = device->allServices();
  for (const auto& service : *all)
    uuids.push_back(service->uuid().UUIDString());
  // The shared service appears twice, once behind each service that includes it; duplicates are
  // kept.
  EXPECT_EQ(uuids, (std::vector<std::string>{"180F", "1805", "1810", "1805"}));
  EXPECT_EQ(device->serviceWithUUID(kShared)->uuid(), kShared);
  EXPECT_EQ(device->serviceWithUUID(BluetoothUUID(0x1234)), nullptr);

  auto first = device->serviceWithUUID(kFirst);
  device->discoverCharacteristics(std::vector{kLevel}, first);
  clock->runUntilIdle();
  auto level = ZKMDevice::characteristicWithUUID(first, kLevel);
  ASSERT_TRUE(level);
  EXPECT_EQ(ZKMDevice::characteristicWithUUID(first, BluetoothUUID(0x2A35)), nullptr);
  // A null service or characteristic gives a null result, so lookups can be chained without a
  // check at each step.
  EXPECT_EQ(ZKMDevice::characteristicWithUUID(nullptr, kLevel), nullptr);
  device->discoverDescriptorsForCharacteristic(level);
  clock->runUntilIdle();
  EXPECT_EQ(lastObject(ZKMDeviceEvent::DescriptorsDiscovered)[ZKMDevice::CharacteristicKey]
                .objectAs<bt::Characteristic>(),
            level);
  // SetUp adds no descriptor explicitly; this one, the client characteristic configuration,
  // belongs to a characteristic that can notify.
  EXPECT_TRUE(ZKMDevice::descriptorWithUUID(level, BluetoothUUID(0x2902)));
  EXPECT_EQ(ZKMDevice::descriptorWithUUID(level, BluetoothUUID(0x2904)), nullptr);
  EXPECT_EQ(ZKMDevice::descriptorWithUUID(nullptr, BluetoothUUID(0x2902)), nullptr);
}

TEST_F(DeviceSessionTest, CallbackErrorsTravelInTheEventObject) {
  auto error = bt::makeError(bt::ATTError::UnlikelyError);
  // The fault answers one discovery; the second discoverServices() below succeeds with no further
  // setup.
  simulated->failDiscovery(
      sim::DeviceFaults::DiscoveryFault::answer(sim::DiscoveryStep::Services, error));
  device->discoverServices(std::nullopt);
  clock->runUntilIdle();
  Value failed = lastObject(ZKMDeviceEvent::ServicesDiscovered);
  ASSERT_TRUE(failed.isDictionary());
  // The error is the sole entry in the dictionary.
  EXPECT_EQ(failed.count(), 1u);
  EXPECT_EQ(ZKMDevice::errorOfEventObject(failed), error);

  device->discoverServices(std::nullopt);
  clock->runUntilIdle();
  auto first = device->serviceWithUUID(kFirst);
  device->discoverCharacteristics(std::nullopt, first);
  clock->runUntilIdle();
  auto level = ZKMDevice::characteristicWithUUID(first, kLevel);
  // Hits the first read alone. Both reads are requested before the clock runs, and their events
  // must still come back in order: the error, then the value.
  simulated->failAttribute({kLevel, sim::GattOperation::Read, error, 1});
  device->readValueForCharacteristic(level);
  device->readValueForCharacteristic(level);
  device->setNotifyValue(true, level);
  clock->runUntilIdle();
  std::vector<std::string> reads;
  for (const auto& [event, object] : device->posted())
    if (event == ZKMDeviceEvent::CharacteristicValueUpdated)
      reads.push_back(ZKMDevice::errorOfEventObject(object) ? "error" : "value");
  EXPECT_EQ(reads, (std::vector<std::string>{"error", "value"}));
  // Subscribing reports through its own event and adds no entry to the reads above.
  EXPECT_EQ(lastObject(ZKMDeviceEvent::NotificationStateUpdated)[ZKMDevice::CharacteristicKey]
                .objectAs<bt::Characteristic>(),
            level);
  EXPECT_EQ(level->value(), platform::Data{0x55});

  // The wrappers log each request with the peripheral and the UUIDs' names.
  const std::string id = peripheral->identifier().uuidString();
  bool logged = false;
  for (const auto& line : ZKMLogStore::sharedStore().logRecordsWithLevel(ZKMLogLevel::Debug))
    logged |= line.find("-[CBPeripheral(" + id +
                        ") readValueForCharacteristic:] characteristic:<Characteristic Battery "
                        "Level (2A19)>") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Two notifications of one characteristic at the same instant: by the time the first event is
// handled the characteristic already holds the second value, yet each event reports its own.
TEST_F(DeviceSessionTest, ValueEventsCarryTheValueAsItCame) {
  device->discoverServices(std::nullopt);
  clock->runUntilIdle();
  auto first = device->serviceWithUUID(kFirst);
  device->discoverCharacteristics(std::nullopt, first);
  clock->runUntilIdle();
  auto level = ZKMDevice::characteristicWithUUID(first, kLevel);
  // The subscription has to be complete before the device notifies, hence the drain after it.
  device->setNotifyValue(true, level);
  clock->runUntilIdle();
  // The clock does not run between the two calls, so both values are under way before either event
  // is handled.
  simulated->notify(kLevel, platform::Data{0x01});
  simulated->notify(kLevel, platform::Data{0x02});
  clock->runUntilIdle();
  std::vector<platform::Data> values;
  for (const auto& [event, object] : device->posted())
    if (event == ZKMDeviceEvent::CharacteristicValueUpdated)
      values.push_back(ZKMDevice::characteristicValueOfEventObject(object).value());
  EXPECT_EQ(values, (std::vector<platform::Data>{{0x01}, {0x02}}));
  // The characteristic keeps just the latest value, so code that needs each one must take it from
  // the event object.
  EXPECT_EQ(level->value(), platform::Data{0x02});
}

TEST_F(DeviceSessionTest, AbortTellsTheDelegateFirstThenReturnsToInactive) {
  auto recorder = std::make_shared<AbortRecorder>();
  device->setDelegate(recorder);
  device->transitionToStateClass<NotificationEnabledState>();
  clock->runUntilIdle();
  onQueue([this] { device->abortTransferWithReason(ZKMCompletionReason::FailedToTransfer); });
  // The recorded state is the one being aborted, which shows that the delegate is called before
  // the transition.
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"NotificationEnabledState 7"});
  EXPECT_EQ(device->currentState()->className(), "InactiveState");

  // Without a delegate the abort must still bring the session back to InactiveState, and the old
  // recorder must hear nothing more.
  device->setDelegate({});
  device->transitionToStateClass<ActiveState>();
  clock->runUntilIdle();
  onQueue([this] { device->abortTransferWithReason(ZKMCompletionReason::OperationNotSupported); });
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_EQ(device->currentState()->className(), "InactiveState");
}

TEST_F(DeviceSessionTest, SessionsOnOnePeripheralAreEqual) {
  // A second session on the same peripheral: equality and hash follow the peripheral, not the
  // session object, and a session without a peripheral is unequal to both.
  auto other = ZKMDevice::create(peripheral, queue);
  EXPECT_TRUE(device->isEqual(*other));
  EXPECT_EQ(device->hash(), other->hash());
  EXPECT_FALSE(device->isEqual(*ZKMDevice::create(nullptr, queue)));
  // Runs whatever creating the extra sessions queued while the second one still exists.
  clock->runUntilIdle();
}

}  // namespace
}  // namespace vantaline::sdk
