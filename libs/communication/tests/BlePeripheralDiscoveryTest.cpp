// Tests of the peripheral wrapper on the simulated radio: its discovery machine (included services
// of selected services only, error and cancel handling, restarts), the state and MTU queries and
// refused requests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ble/BLECentral.h"
#include "ble/BLEManager.h"
#include "ble/BLEPeripheral.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"
#include "sim/radio/SimulatedDevice.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

using platform::Data;
using platform::bluetooth::BluetoothUUID;
using platform::bluetooth::CharacteristicProperty::Indicate;
using platform::bluetooth::CharacteristicProperty::Read;
using ::testing::ElementsAre;

// The wrapper is given such identifiers as lower-case hex text, while the radio's log shows them
// in upper case.
const BluetoothUUID kGenericAccess{0x1800};
const BluetoothUUID kWeightScale{0x181D};
const BluetoothUUID kBodyComposition{0x181B};
const BluetoothUUID kDeviceInformation{0x180A};

// What the wrapper reported, as text lines.
class Session : public BLEPeripheralCallback {
 public:
  // An error adds a suffix, so a plain "state 2" means a connection without one.
  void onConnectionStateChange(const ErrorOpt& e, int64_t state) override {
    add("state " + std::to_string(state) + (e ? " error" : ""));
  }
  void onBluetoothStateChange(int64_t state) override { add("bt " + std::to_string(state)); }
  // Success gives the bare word and a failure adds domain and code, as in "discovered
  // CBATTErrorDomain/14", so one comparison checks the outcome and the number of reports.
  void onServicesDiscovered(const ErrorOpt& e) override {
    add(e ? "discovered " + e->domain() + "/" + std::to_string(e->code()) : "discovered");
  }
  // These events leave no line, so the list holds connection, Bluetooth and discovery reports
  // alone.
  void onNotificationSet(const std::shared_ptr<Characteristic>&, const ErrorOpt&) override {}
  void onCharacteristicChanged(const std::shared_ptr<Characteristic>&, const ErrorOpt&) override {}
  void onCharacteristicWrite(const std::shared_ptr<Characteristic>&, const ErrorOpt&) override {}
  void onDescriptorRead(const std::shared_ptr<Descriptor>&, const ErrorOpt&) override {}
  void onDescriptorWrite(const std::shared_ptr<Descriptor>&, const ErrorOpt&) override {}

  void add(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Picks the lines that begin with "discovered"; searching backwards from position 0 can match
  // nowhere else. This leaves out the "state" line that connecting adds.
  std::vector<std::string> discoveries() {
    std::vector<std::string> out;
    for (const auto& l : lines())
      if (l.rfind("discovered", 0) == 0)
        out.push_back(l);
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The device has 1800, 181D and 180A at the top level, with four characteristics between them, and
// 181B with one, reached as a service included by 181D. The expected counts follow from this: four
// descriptor discoveries, and three requests for included services when no service is listed.
class BlePeripheralTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    device = std::make_shared<sim::SimulatedDevice>("Scale-3");
    auto& db = device->database();
    auto access = db.addService(kGenericAccess);
    db.addCharacteristic(access, BluetoothUUID(0x2A00), Read, Data::fromString("Scale-3"));
    // Added with false, this service is not among the top-level ones. It must exist before the
    // weight scale service can include it.
    auto body = db.addService(kBodyComposition, false);
    db.addCharacteristic(body, BluetoothUUID(0x2A9C), Indicate);
    auto scale = db.addService(kWeightScale);
    db.addIncludedService(scale, body);
    db.addCharacteristic(scale, BluetoothUUID(0x2A9D), Indicate);
    db.addCharacteristic(scale, BluetoothUUID(0x2A9E), Read);
    auto info = db.addService(kDeviceInformation);
    db.addCharacteristic(info, BluetoothUUID(0x2A26), Read, Data::fromString("1.0"));
    radio->addDevice(device);
    // Marked as known so that the retrieve by identifier finds the device without a scan.
    radio->markKnown(device->identifier());
    BLEManager::getInstance();
    // Pending start-up work of the manager is run before its central is asked for the device.
    clock->runUntilIdle();
    auto found = BLEManager::getInstance()->getBleCentral()->getRetrieve({device->identifier()});
    // Asserted because found.front() needs an element.
    ASSERT_EQ(found.size(), 1u);
    session = std::make_shared<Session>();
    peripheral = BLEPeripheral::create(found.front(), session);
  }
  void TearDown() override {
    // The fixture lets go of the wrapper before the base tear-down takes away what it works on.
    peripheral.reset();
    BleFixture::TearDown();
  }

  // Runs the clock until state 2 or for 5 s at most, then lets remaining work finish and clears
  // the radio's log, so later counts cover just what the test itself starts.
  void connect() {
    peripheral->connect();
    ASSERT_TRUE(clock->runUntil([&] { return peripheral->getConnectionState() == 2; },
                                std::chrono::seconds(5)));
    clock->runUntilIdle();
    radio->clearLog();
  }
  // Lists the attributes of one operation in log order, which lets a test check sequence as well
  // as number; an entry without an attribute shows as "-".
  std::vector<std::string> attributes(const std::string& operation) {
    std::vector<std::string> out;
    for (const auto& e : radio->log(operation))
      out.push_back(e.attribute ? e.attribute->UUIDString() : "-");
    return out;
  }

  std::shared_ptr<sim::SimulatedDevice> device;
  std::shared_ptr<Session> session;
  std::shared_ptr<BLEPeripheral> peripheral;
};

TEST_F(BlePeripheralTest, IncludedServicesAreDiscoveredForListedServicesOnly) {
  connect();
  // Connecting reports the state and nothing else: discovery does not start by itself.
  EXPECT_THAT(session->lines(), ElementsAre("state 2"));
  // Given in lower case, yet it selects the service the log shows as 181D, so case does not matter
  // in this list.
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{"181d"});
  clock->runUntilIdle();
  EXPECT_THAT(session->discoveries(), ElementsAre("discovered"));
  EXPECT_THAT(attributes("discoverIncludedServices"), ElementsAre("181D"));
  // Three services, and the service included by 181D before 181D itself.
  EXPECT_THAT(attributes("discoverCharacteristics"), ElementsAre("1800", "181B", "181D", "180A"));
  // Descriptors of the top-level services' characteristics only.
  EXPECT_EQ(radio->log("discoverDescriptors").size(), 4u);
}

TEST_F(BlePeripheralTest, WithoutIncludedListEveryServiceIsAskedButNotAwaited) {
  connect();
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{});
  clock->runUntilIdle();
  EXPECT_THAT(session->discoveries(), ElementsAre("discovered"));
  // One request for each top-level service, as an empty list selects none in particular.
  EXPECT_EQ(radio->log("discoverIncludedServices").size(), 3u);
}

TEST_F(BlePeripheralTest, AnErrorAtOneStepIsReportedOnce) {
  device->failDiscovery(sim::DeviceFaults::DiscoveryFault::answer(
      sim::DiscoveryStep::Characteristics,
      platform::bluetooth::makeError(platform::bluetooth::ATTError::UnlikelyError)));
  connect();
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{"181d"});
  clock->runUntilIdle();
  // A single report, although four services have characteristics to discover. 14 is the ATT code
  // of UnlikelyError.
  EXPECT_THAT(session->discoveries(), ElementsAre("discovered CBATTErrorDomain/14"));
  // Descriptors come after characteristics, so an empty log here shows that the run ended at the
  // failed step.
  EXPECT_TRUE(radio->log("discoverDescriptors").empty());
}

TEST_F(BlePeripheralTest, CancelReportsNothingAndTheNextRunStartsFromZero) {
  // The step is left without an answer, which holds the run at included services until it is
  // cancelled.
  device->failDiscovery(
      sim::DeviceFaults::DiscoveryFault::silence(sim::DiscoveryStep::IncludedServices));
  connect();
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{"181d"});
  clock->runUntilIdle();
  // 181D is the one listed service, so one answer is outstanding.
  EXPECT_EQ(peripheral->cntIncludedService(), 1);
  peripheral->cancelDiscoverServices();
  clock->runUntilIdle();
  EXPECT_TRUE(session->discoveries().empty());
  // A cancel while nothing runs is dropped.
  peripheral->cancelDiscoverServices();
  // The silence affected the first run alone. If the count were still 1, this run would wait for
  // an answer that never comes and report nothing.
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{"181d"});
  clock->runUntilIdle();
  EXPECT_THAT(session->discoveries(), ElementsAre("discovered"));
}

TEST_F(BlePeripheralTest, RestartDuringARunReportsOnlyTheNewRun) {
  device->failDiscovery(
      sim::DeviceFaults::DiscoveryFault::silence(sim::DiscoveryStep::IncludedServices));
  connect();
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{"181d"});
  clock->runUntilIdle();
  // Started without a cancel while the first run is still waiting for its answer.
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{"181d"});
  clock->runUntilIdle();
  EXPECT_THAT(session->discoveries(), ElementsAre("discovered"));
  // The answer the first run was waiting for is no longer counted; otherwise this would stay at 1.
  EXPECT_EQ(peripheral->cntIncludedService(), 0);
}

TEST_F(BlePeripheralTest, BluetoothStateIsMappedToTheLibraryValues) {
  // The value before the wrapper has been told of any state.
  EXPECT_EQ(peripheral->getBluetoothState(), 1);
  struct Case {
    int64_t platform;
    int64_t library;
  };
  // 5 reads as 2 and 6 as 0, while 0, 3 and 4 read as 1. As 3 follows 6, its 1 is a fresh result
  // and not left over from 4.
  for (const auto& c : {Case{0, 1}, Case{4, 1}, Case{5, 2}, Case{6, 0}, Case{3, 1}}) {
    peripheral->onBluetoothStateChange(c.platform);
    clock->runUntilIdle();
    EXPECT_EQ(peripheral->getBluetoothState(), c.library) << c.platform;
  }
  // The callback receives the platform's value unchanged; the mapping applies to getBluetoothState
  // alone.
  EXPECT_THAT(session->lines(), ElementsAre("bt 0", "bt 4", "bt 5", "bt 6", "bt 3"));
}

TEST_F(BlePeripheralTest, MtuIsTheSmallerWriteLengthAndMissingArgumentsSendNothing) {
  device->setMtu(185);
  // Makes the limit for writes with response the larger one, so the expected MTU is the limit
  // without response.
  device->setMaximumWriteLengthWithResponse(512);
  connect();
  EXPECT_EQ(peripheral->getMTU(), static_cast<int64_t>(device->maximumWriteValueLength(
                                      platform::bluetooth::WriteType::WithoutResponse)));
  EXPECT_LT(peripheral->getMTU(), 512);
  peripheral->startDiscoverServices(std::nullopt, std::vector<std::string>{});
  clock->runUntilIdle();
  // A missing list becomes an empty one, so the assertion below covers both cases.
  auto services = peripheral->getServices().value_or(
      std::vector<std::shared_ptr<platform::bluetooth::Service>>{});
  ASSERT_FALSE(services.empty());
  // SetUp gives each service at least one characteristic, so both front() calls have an element.
  auto characteristic = services.front()->characteristics()->front();
  // Drops the discovery traffic, leaving the log to the refused requests.
  radio->clearLog();
  // Here the target is valid and the data is missing; in the calls below it is the target that is
  // missing.
  peripheral->writeCharacteristic(characteristic, std::nullopt, 0);
  peripheral->writeCharacteristic(nullptr, Data::fromString("x"), 0);
  peripheral->readCharacteristic(nullptr);
  peripheral->readDescriptor(nullptr);
  peripheral->setNotification(nullptr, true);
  clock->runUntilIdle();
  // Called without an operation name, the log covers every kind of request.
  EXPECT_TRUE(radio->log().empty());
}

}  // namespace
}  // namespace velmo::testing
