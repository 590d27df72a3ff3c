// End-to-end tests of the device connection session and its GATT half on the simulated radio, in
// virtual time: the connect sequence with its reports, reconnections after link losses, the GATT
// time-out, cancels with the tracking record, one request at a time and re-sends on attribute
// errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ble/BLECentral.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "ble/BLEService.h"
#include "ble/BLESettingKeys.h"
#include "libs/communication/tests/BleTestSupport.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/Peripheral.h"
#include "sim/radio/SimulatedDevice.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/BLETrackingData.h"
#include "tracking/BQRecord.h"

namespace velmo::testing {
namespace {

using platform::Data;
using platform::bluetooth::ATTError;
using platform::bluetooth::BluetoothUUID;
using platform::bluetooth::CharacteristicProperty::Indicate;
using platform::bluetooth::CharacteristicProperty::Read;
using platform::bluetooth::CharacteristicProperty::Write;
using ::testing::ElementsAre;

const BluetoothUUID kGenericAccess{0x1800};
const BluetoothUUID kDeviceName{0x2A00};
const BluetoothUUID kDeviceInformation{0x180A};
const BluetoothUUID kFirmware{0x2A26};
const BluetoothUUID kSoftware{0x2A28};
const BluetoothUUID kWeightScale{0x181D};
const BluetoothUUID kBodyComposition{0x181B};
const BluetoothUUID kControlPoint{0x2A9F};
const BluetoothUUID kBodyMeasurement{0x2A9C};
const BluetoothUUID kBloodPressure{0x1810};
const BluetoothUUID kMeasurement{0x2A35};
const BluetoothUUID kFeature{0x2A49};

// A monitor offering 1800, 180A (firmware and software revision strings), 181D including 181B,
// and 1810.
std::shared_ptr<sim::SimulatedDevice> makeMonitor() {
  auto device = std::make_shared<sim::SimulatedDevice>("Monitor-7");
  auto& db = device->database();
  auto access = db.addService(kGenericAccess);
  db.addCharacteristic(access, kDeviceName, Read, Data::fromString("Monitor-7"));
  auto info = db.addService(kDeviceInformation);
  db.addCharacteristic(info, kFirmware, Read, Data::fromString("1.0.2"));
  db.addCharacteristic(info, kSoftware, Read, Data::fromString("2.3"));
  auto body = db.addService(kBodyComposition, false);
  db.addCharacteristic(body, kBodyMeasurement, Indicate);
  auto scale = db.addService(kWeightScale);
  db.addIncludedService(scale, body);
  db.addCharacteristic(scale, kControlPoint, Write | Indicate);
  auto bp = db.addService(kBloodPressure);
  db.addCharacteristic(bp, kMeasurement, Indicate);
  db.addCharacteristic(bp, kFeature, Read, *Data::fromHex("0300"));
  return device;
}

// Records state reports and GATT results as text lines with virtual times.
class Owner : public BLEOnDeviceStateChangeCallback, public BLEOnGattCommunicationCallback {
 public:
  void onDeviceStateChange(uint64_t oldState,
                           uint64_t newState,
                           int64_t event,
                           const std::shared_ptr<ErrorInfo>& err) override {
    std::lock_guard lock(mutex);
    states.push_back(std::to_string(oldState) + "->" + std::to_string(newState));
    events.push_back(event);
    lastError = err;
  }
  void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& c,
                               const Data& value,
                               const std::shared_ptr<ErrorInfo>& e) override {
    add("value " + c->getUuid() + " " + value.hex() + " " + e->toString());
  }
  void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& c,
                             const std::shared_ptr<ErrorInfo>& e) override {
    add("written " + c->getUuid() + " " + e->toString());
  }
  void add(const std::string& line) {
    std::lock_guard lock(mutex);
    gatt.push_back(line);
  }
  std::vector<std::string> stateList() {
    std::lock_guard lock(mutex);
    return states;
  }
  std::vector<std::string> gattList() {
    std::lock_guard lock(mutex);
    return gatt;
  }

  std::mutex mutex;
  std::vector<std::string> states;
  std::vector<int64_t> events;
  std::vector<std::string> gatt;
  std::shared_ptr<ErrorInfo> lastError;
};

class BleSessionTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    monitor = makeMonitor();
    radio->addDevice(monitor);
    radio->markKnown(monitor->identifier());
    manager = BLEManager::getInstance();
    clock->runUntilIdle();
    platform::Dictionary p;
    p.set(BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST(), platform::Array{"181d"});
    BLEDevice::setParameter(p);
    auto found = manager->getBleCentral()->getRetrieve({monitor->identifier()});
    ASSERT_EQ(found.size(), 1u);
    session = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    owner = std::make_shared<Owner>();
    session->setOnDeviceStateChangeCallback(owner);
    session->setOnGattCommunicationCallback(owner);
  }
  void TearDown() override {
    session.reset();
    BleFixture::TearDown();
  }

  bool runUntilState(int64_t state, std::chrono::seconds limit = std::chrono::seconds(120)) {
    return clock->runUntil([&] { return session->getDeviceState() == state; }, limit);
  }
  void connectAndWait() {
    ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_CONNECTED));
    clock->runUntilIdle();
  }
  std::shared_ptr<BLECharacteristic> characteristic(const BluetoothUUID& s,
                                                    const BluetoothUUID& c) {
    return session->searchBLECharacteristic(s, c);
  }
  int64_t lastCode() {
    std::lock_guard lock(owner->mutex);
    return owner->lastError ? owner->lastError->errorCode() : -1;
  }

  std::shared_ptr<sim::SimulatedDevice> monitor;
  std::shared_ptr<BLEManager> manager;
  std::shared_ptr<BLEDeviceSession> session;
  std::shared_ptr<Owner> owner;
};

TEST_F(BleSessionTest, ConnectsWithOneTrialReadingRevisionsAndIncludedServicesOf181dOnly) {
  connectAndWait();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48"));
  EXPECT_THAT(owner->events, ElementsAre(-1, -1));
  auto tracking = session->trackingData();
  ASSERT_EQ(tracking->trials.size(), 1u);
  EXPECT_EQ(tracking->trials[0]->trialId, 1);
  EXPECT_EQ(tracking->trials[0]->api.connectGatt, 1);
  EXPECT_EQ(tracking->peripheral.firmwareRevision, "1.0.2");
  EXPECT_EQ(tracking->peripheral.softwareRevision, "2.3");

  auto included = radio->log("discoverIncludedServices");
  ASSERT_EQ(included.size(), 1u);
  EXPECT_EQ(included[0].attribute, kWeightScale);
  // Characteristics of the four services and of the one included service.
  EXPECT_EQ(radio->log("discoverCharacteristics").size(), 5u);
  EXPECT_EQ(session->getServices(std::nullopt).size(), 4u);
  EXPECT_NE(characteristic(kBloodPressure, kFeature), nullptr);
  EXPECT_EQ(characteristic(kBloodPressure, BluetoothUUID(0x2A99)), nullptr);
}

TEST_F(BleSessionTest, ReadIssuedWhileWriteIsPendingIsAnsweredAfterTheWrite) {
  connectAndWait();
  monitor->onWrite(kControlPoint,
                   [](const sim::GattCharacteristic&, const Data&, platform::bluetooth::WriteType) {
                     return sim::GattResponse::ok(std::chrono::milliseconds(300));
                   });
  auto cp = characteristic(kWeightScale, kControlPoint);
  auto feature = characteristic(kBloodPressure, kFeature);
  EXPECT_EQ(session->writeCharacteristic(cp, Data::fromHex("01"), 0)->errorCode(), 0x200000000);
  EXPECT_EQ(session->readCharacteristic(feature)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(),
              ElementsAre("written 2a9f 0x0000000200000000", "value 2a49 0300 0x0000000200000000"));
  // The read reached the device only after the write's answer.
  auto writes = radio->log("write");
  auto reads = radio->log("read");
  ASSERT_FALSE(writes.empty());
  ASSERT_FALSE(reads.empty());
  EXPECT_GT(reads.back().time, writes.back().time + std::chrono::milliseconds(300));
}

TEST_F(BleSessionTest, RequestsOutsideConnectedAndMissingObjectsAreRefused) {
  auto feature = characteristic(kBloodPressure, kFeature);
  EXPECT_EQ(session->readCharacteristic(nullptr)->errorCode(), 0x200000004);
  EXPECT_EQ(session->setNotificationValue(nullptr, true)->errorCode(), 0x20000000f);
  EXPECT_EQ(session->connectCancel(nullptr)->errorCode(), 0x200000003);
  connectAndWait();
  EXPECT_EQ(session->connect(0, 30)->errorCode(), 0x200000003);
}

TEST_F(BleSessionTest, AttributeErrorFiveTwiceThenSuccessIsSentAgain) {
  connectAndWait();
  monitor->failAttribute({kFeature, sim::GattOperation::Read,
                          platform::bluetooth::makeError(ATTError::InsufficientAuthentication), 2});
  EXPECT_EQ(session->readCharacteristic(characteristic(kBloodPressure, kFeature))->errorCode(),
            0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(), ElementsAre("value 2a49 0300 0x0000000200000000"));
  EXPECT_EQ(session->trackingData()->result.gattRetry, 2);
  EXPECT_EQ(radio->log("read").size(), 3u + 2u);  // two revision reads, then three tries
}

TEST(BleSessionRetryRule, OnlyAttributeProtocolCodesFiveAndFifteenAreRetried) {
  struct Case {
    const char* domain;
    int64_t code;
    bool retry;
  };
  for (const auto& c : {Case{"CBATTErrorDomain", 5, true}, Case{"CBATTErrorDomain", 15, true},
                        Case{"CBATTErrorDomain", 3, false}, Case{"CBErrorDomain", 5, false},
                        Case{"CBErrorDomain", 15, false}}) {
    EXPECT_EQ(
        BLEDeviceSession::isNeedRetryCbattErrorInsufficient(platform::Error(c.domain, c.code)),
        c.retry)
        << c.domain << " " << c.code;
  }
  EXPECT_FALSE(BLEDeviceSession::isNeedRetryCbattErrorInsufficient(std::nullopt));
}

TEST_F(BleSessionTest, ThreeLinkLossesWhileConnectingGiveFourTrialsAndLinkLost) {
  ASSERT_EQ(session->connect(0, 0)->errorCode(), 0x200000000);
  for (int drop = 0; drop < 4; ++drop) {
    ASSERT_TRUE(clock->runUntil([&] { return monitor->isConnected(); }, std::chrono::seconds(60)))
        << drop;
    monitor->disconnect();
    clock->runFor(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->64", "64->16"));
  EXPECT_EQ(lastCode(), 0x200000006);
  auto tracking = session->trackingData();
  ASSERT_EQ(tracking->trials.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(tracking->trials[i]->trialId, i + 1);
  EXPECT_EQ(tracking->trials[0]->error.errorCode, 0x200000006u);
  EXPECT_EQ(tracking->result.trialCount, 4);
}

TEST_F(BleSessionTest, SilentPeripheralEndsAfterThirtySecondsWithGattTimeout) {
  connectAndWait();
  monitor->onRead(kFeature,
                  [](const sim::GattCharacteristic&) { return sim::GattResponse::silence(); });
  auto start = nowMs();
  EXPECT_EQ(session->readCharacteristic(characteristic(kBloodPressure, kFeature))->errorCode(),
            0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTING));
  EXPECT_EQ(nowMs() - start, 30000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48", "48->64", "64->16"));
  EXPECT_EQ(lastCode(), 0x200000026);
  EXPECT_TRUE(owner->gattList().empty());
}

TEST_F(BleSessionTest, CancelEndsWithTheTrackingRecordAttachedToTheReason) {
  connectAndWait();
  auto reason = std::make_shared<BLEErrorInfo>(0x200000000);
  EXPECT_EQ(session->connectCancel(nullptr)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48", "48->64", "64->16"));
  std::shared_ptr<BLEErrorInfo> error;
  {
    std::lock_guard lock(owner->mutex);
    error = std::dynamic_pointer_cast<BLEErrorInfo>(owner->lastError);
  }
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->errorCode(), 0x200000000);
  auto record = error->comTracking()->getRecordField("ble");
  ASSERT_NE(record, nullptr);
  auto result = record->getRecordField("result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getIntField(-1, "trialCount"), 1);
  auto tracking = session->trackingData();
  EXPECT_EQ(tracking->trials[0]->api.connectGatt, 1);
  EXPECT_EQ(tracking->trials[0]->api.disconnect, 0);
  EXPECT_EQ(tracking->peripheral.rssi, -50);
}

// A link lost at any discovery step is followed by a reconnection whose own discovery succeeds:
// the discovery of the lost link ends with it and the next run counts its answers from zero.
std::string stepName(const ::testing::TestParamInfo<sim::DiscoveryStep>& info) {
  static const char* const names[] = {"Services", "IncludedServices", "Characteristics",
                                      "Descriptors"};
  return names[static_cast<int>(info.param)];
}

class BleSessionDiscoveryLossTest : public BleSessionTest,
                                    public ::testing::WithParamInterface<sim::DiscoveryStep> {};

TEST_P(BleSessionDiscoveryLossTest, ReconnectionAfterLossEndsConnected) {
  monitor->dropLink(sim::DeviceFaults::LinkDrop::duringDiscovery(GetParam()));
  connectAndWait();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48"));
  auto tracking = session->trackingData();
  ASSERT_EQ(tracking->trials.size(), 2u);
  EXPECT_EQ(tracking->trials[0]->error.errorCode, 0x200000006u);
  EXPECT_EQ(session->getServices(std::nullopt).size(), 4u);
  EXPECT_EQ(tracking->peripheral.firmwareRevision, "1.0.2");
}

INSTANTIATE_TEST_SUITE_P(Steps,
                         BleSessionDiscoveryLossTest,
                         ::testing::Values(sim::DiscoveryStep::Services,
                                           sim::DiscoveryStep::IncludedServices,
                                           sim::DiscoveryStep::Characteristics,
                                           sim::DiscoveryStep::Descriptors),
                         stepName);

// A link lost while the revision strings are read ends the attempt there, without a CONNECTED
// report and without waiting for the GATT time-out.
TEST_F(BleSessionTest, LinkLossWhileReadingRevisionsEndsTheAttempt) {
  std::weak_ptr<sim::SimulatedDevice> weak = monitor;
  monitor->onRead(kFirmware, [weak](const sim::GattCharacteristic&) {
    if (auto d = weak.lock())
      d->after(std::chrono::milliseconds(1), [weak] {
        if (auto d = weak.lock())
          d->disconnect();
      });
    return sim::GattResponse::silence();
  });
  auto start = nowMs();
  ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  EXPECT_LT(nowMs() - start, 5000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->64", "64->16"));
  EXPECT_EQ(lastCode(), 0x200000006);
}

// With a connecting time-out of 0 the connect call is repeated until the caller cancels.
TEST_F(BleSessionTest, ConnectWithoutTimeoutRepeatsUntilCancelled) {
  monitor->failConnects(1000);
  ASSERT_EQ(session->connect(0, 0)->errorCode(), 0x200000000);
  clock->runFor(std::chrono::seconds(120));
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTING);
  EXPECT_GE(radio->log("connect").size(), 10u);
  EXPECT_EQ(session->connectCancel(std::make_shared<ErrorInfo>(0x100000005))->errorCode(),
            0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_EQ(lastCode(), 0x100000005);
}

TEST_F(BleSessionTest, ConnectingTimeoutEndsTheConnectCallLoop) {
  monitor->failConnects(1000);
  auto start = nowMs();
  ASSERT_EQ(session->connect(0, 10)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTING));
  EXPECT_EQ(nowMs() - start, 10000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_EQ(lastCode(), 0x200000012);
}

}  // namespace
}  // namespace velmo::testing
