// The blood-pressure drivers against the simulated monitors: readings delivered with the feature
// value, failures ending the read, the three-packet readings of the maker's service, and the
// driver rules they share (busy refusal, results after release).
#include "sim/radio/BloodPressureKMonitor.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "tests/StpDriverTestSupport.h"

namespace velmo::testing::stp {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pulse rate and time stamp are fixed, so tests tell readings apart by their pressures alone.
sim::BloodPressureReading reading(uint16_t systolic, uint16_t diastolic) {
  sim::BloodPressureReading r;
  r.systolic = systolic;
  r.diastolic = diastolic;
  r.pulseRate = 70;
  r.timeStamp = std::array<uint16_t, 6>{2024, 3, 5, 8, 30, 0};
  return r;
}

class StpBloodPressureDriverTest : public StpDriverFixture {
 protected:
  void SetUp() override {
    StpDriverFixture::SetUp();
    monitor = sim::BloodPressureMonitor::create();
    // This value comes back as "feature 1" in the recorded lines, which shows that the driver
    // passes on what it read from the device.
    monitor->setFeature(0x0001);
    monitor->setReadings({reading(121, 81), reading(135, 88)});
    connect(monitor);
  }
  std::shared_ptr<sim::BloodPressureMonitor> monitor;
};

TEST_F(StpBloodPressureDriverTest, EveryIndicationReachesTheListenerWithTheFeature) {
  auto bls = holder->getBlsApi();
  ASSERT_TRUE(bls->getMeasurement(recorder));
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("bls 121/81 feature 1", "bls 135/88 feature 1"));
  ASSERT_EQ(recorder->features.size(), 2u);
  EXPECT_EQ(recorder->features[0], recorder->features[1]);
  // Delivering readings does not end the request. The driver stays in the receiving state after
  // both, unlike the battery driver, which is idle again after one value.
  EXPECT_EQ(bls->mProcessState(), ZKMSigBls::STATE_RECEIVING_MEASUREMENTS);
}

TEST_F(StpBloodPressureDriverTest, UnparsableIndicationEndsTheReadAndLaterOnesAreDropped) {
  // With no stored readings the monitor sends nothing of its own, so the two values sent by hand
  // below are the ones that the driver sees.
  monitor->setReadings({});
  monitor->setBehaviour({milliseconds(500), milliseconds(100), std::chrono::seconds(30)});
  auto bls = holder->getBlsApi();
  ASSERT_TRUE(bls->getMeasurement(recorder));
  clock->runFor(milliseconds(300));
  // The driver reads the feature before it subscribes. This makes sure that the 300 ms were enough
  // for both; a value sent earlier would prove nothing about parsing.
  ASSERT_TRUE(monitor->isSubscribed(sim::BloodPressureMonitor::BloodPressureMeasurement));
  monitor->notify(sim::BloodPressureMonitor::BloodPressureMeasurement, Data{0x00, 0x01});
  clock->runFor(milliseconds(200));
  // This reading is valid, but the two-byte value before it has already ended the read and cleared
  // the listener. The record therefore holds one "finish no" and no 120/80.
  monitor->notify(sim::BloodPressureMonitor::BloodPressureMeasurement, reading(120, 80).encode());
  clock->runFor(milliseconds(200));
  EXPECT_THAT(recorder->lines(), ElementsAre("finish no"));
  EXPECT_EQ(bls->mProcessState(), ZKMSigBls::STATE_IDLE);
  EXPECT_FALSE(bls->mMeasurementListener());
}

TEST_F(StpBloodPressureDriverTest, FeatureFailuresEndTheReadBeforeSubscribing) {
  // Both cases run against the same monitor and driver. That the second getMeasurement is accepted
  // also shows that a failed feature read leaves the driver ready for another request.
  struct Case {
    const char* name;
    std::function<void(sim::BloodPressureMonitor&)> arrange;
  };
  const Case cases[] = {
      {"read error",
       [](sim::BloodPressureMonitor& m) {
         m.failAttribute(
             {sim::BloodPressureMonitor::BloodPressureFeature, sim::GattOperation::Read,
              platform::bluetooth::makeError(platform::bluetooth::ATTError::ReadNotPermitted), 1});
       }},
      {"three bytes",
       [](sim::BloodPressureMonitor& m) {
         // The read itself succeeds here, but the feature parser takes exactly two bytes, so a
         // third one has to end the request just as a read error does.
         m.onRead(sim::BloodPressureMonitor::BloodPressureFeature,
                  [](const sim::GattCharacteristic&) {
                    return sim::GattResponse::value(Data{0x01, 0x00, 0x00});
                  });
       }},
  };
  auto bls = holder->getBlsApi();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new listener for each case keeps the "finish no" of one case out of the lines of the next.
    auto listener = std::make_shared<Recorder>();
    c.arrange(*monitor);
    ASSERT_TRUE(bls->getMeasurement(listener));
    clock->runFor(milliseconds(200));
    EXPECT_THAT(listener->lines(), ElementsAre("finish no"));
    EXPECT_FALSE(monitor->isSubscribed(sim::BloodPressureMonitor::BloodPressureMeasurement));
    EXPECT_EQ(bls->mProcessState(), ZKMSigBls::STATE_IDLE);
  }
}

TEST_F(StpBloodPressureDriverTest, BusyDriverRefusesASecondReadAndKeepsTheFirst) {
  auto bls = holder->getBlsApi();
  auto second = std::make_shared<Recorder>();
  ASSERT_TRUE(bls->getMeasurement(recorder));
  // The refusal is told by the return value alone. The second listener gets no finish call, and
  // the first one stays registered and receives both stored readings.
  EXPECT_FALSE(bls->getMeasurement(second));
  EXPECT_EQ(bls->mMeasurementListener(), recorder);
  clock->runUntilIdle();
  EXPECT_EQ(recorder->lines().size(), 2u);
  EXPECT_THAT(second->lines(), IsEmpty());
}

TEST_F(StpBloodPressureDriverTest, MissingServiceRefusesTheRead) {
  // The holder hands out this driver even though the connected monitor lacks its service; the lack
  // shows when a read is requested. The request returns false at once, and running the clock
  // afterwards brings no finish call.
  auto blsk = holder->getBlsKApi();
  EXPECT_FALSE(blsk->getMeasurement(recorder));
  EXPECT_EQ(blsk->mProcessState(), ZKMSigBlsK::STATE_IDLE);
  EXPECT_FALSE(blsk->mMeasurementListener());
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), IsEmpty());
}

// The diastolic pressure is fixed at 80. An identifier longer than ten characters is spread over
// two packets: of "ABCDEFGHIJklmnop", the third packet carries "ABCDEFGHIJ" and the second carries
// "klmnop".
sim::BloodPressureKReading kReading(uint16_t systolic, std::string patient) {
  sim::BloodPressureKReading r;
  r.measurement = reading(systolic, 80);
  r.warningStatus = 0;
  r.cuffUse = 3;
  r.patientId = std::move(patient);
  return r;
}

class StpBloodPressureKDriverTest : public StpDriverFixture {
 protected:
  void SetUp() override {
    StpDriverFixture::SetUp();
    monitor = sim::BloodPressureKMonitor::create();
    // Two readings are stored so that a test can show that packets of the second one no longer
    // reach the listener once the first is complete.
    monitor->setReadings({kReading(118, "ABCDEFGHIJklmnop"), kReading(140, "second")});
    connect(monitor);
  }
  std::shared_ptr<sim::BloodPressureKMonitor> monitor;
};

TEST_F(StpBloodPressureKDriverTest, ThreePacketsMakeOneReadingAndLaterValuesAreDropped) {
  auto blsk = holder->getBlsKApi();
  ASSERT_TRUE(blsk->getMeasurement(recorder));
  EXPECT_TRUE(blsk->isGettingMeasurement());
  clock->runUntilIdle();
  // The text of the second packet is printed before that of the third, so the tail "klmnop" stands
  // in front of "ABCDEFGHIJ". A listener that wants the whole identifier has to join them the
  // other way round.
  EXPECT_THAT(recorder->lines(), ElementsAre("blsk feature 118/80 klmnop ABCDEFGHIJ"));
  EXPECT_FALSE(blsk->isGettingMeasurement());
  // Completing a reading ends the request but does not clear the listener, so a listener that is
  // still set does not mean that a read is running. Use isGettingMeasurement() for that.
  EXPECT_EQ(blsk->mMeasurementListener(), recorder);
}

TEST_F(StpBloodPressureKDriverTest, LinkLostAfterTwoPartsLeavesAReadingHalfReceived) {
  monitor->dropLink(sim::DeviceFaults::LinkDrop::midTransfer(2));
  auto blsk = holder->getBlsKApi();
  ASSERT_TRUE(blsk->getMeasurement(recorder));
  clock->runUntilIdle();
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_DISCONNECTED);
  EXPECT_THAT(recorder->lines(), IsEmpty());
  // The loss of the link does not reach the listener: there is no reading and no finish call, and
  // the driver keeps waiting for the third packet.
  EXPECT_EQ(blsk->mProcessState(), ZKMSigBlsK::STATE_WAITING_PART3);
  EXPECT_TRUE(blsk->isGettingMeasurement());
}

TEST_F(StpBloodPressureKDriverTest, FeatureOfWrongLengthEndsTheReadBeforeSubscribing) {
  // The feature must be exactly two bytes long; the extra zero is enough to end the read before
  // any subscription is made.
  monitor->setFeatureValue(Data{0x1F, 0x00, 0x00});
  auto blsk = holder->getBlsKApi();
  ASSERT_TRUE(blsk->getMeasurement(recorder));
  clock->runFor(milliseconds(300));
  EXPECT_THAT(recorder->lines(), ElementsAre("finish no"));
  EXPECT_FALSE(monitor->isSubscribed(sim::BloodPressureKMonitor::Measurement));
  EXPECT_FALSE(blsk->isGettingMeasurement());
}

TEST_F(StpBloodPressureKDriverTest, SimulatorUsesTheLibrarysUuids) {
  // The simulator keeps UUID constants of its own. If they drifted from the library's, the driver
  // tests above would no longer exercise the service that the driver looks for.
  EXPECT_EQ(sim::BloodPressureKMonitor::Service,
            BluetoothUUID::parse(BLEServiceUuids::BLOOD_PRESSURE_K()));
  EXPECT_EQ(sim::BloodPressureKMonitor::Measurement,
            BluetoothUUID::parse(BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_MEASUREMENT()));
  EXPECT_EQ(sim::BloodPressureKMonitor::Feature,
            BluetoothUUID::parse(BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_FEATURE()));
}

// Driven by hand through a scripted interface: the order of arrival alone picks the parser.
class StpBloodPressureKScriptedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gatt = std::make_shared<ScriptedGatt>();
    blsk = ZKMSigBlsK::create(gatt);
    recorder = std::make_shared<Recorder>();
    // Clearing the list gives the requests fixed places whatever was recorded before: the feature
    // read is number 0 and the subscription is number 1.
    gatt->requests.clear();
    ASSERT_TRUE(blsk->getMeasurement(recorder));
    // Answering the feature read by hand makes the driver subscribe from within this callback, so
    // the second request is there as soon as the call returns.
    gatt->requests.at(0).first(Data{0x1F, 0x00}, true);
    ASSERT_EQ(gatt->requests.size(), 2u);
    ASSERT_EQ(gatt->requests[1].kind, "notify");
    // The tests feed packets through this copy, which stays callable after the driver is released.
    change = gatt->requests[1].change;
  }
  std::shared_ptr<ScriptedGatt> gatt;
  std::shared_ptr<ZKMSigBlsK> blsk;
  std::shared_ptr<Recorder> recorder;
  ZKMBleGattCallback change;
};

TEST_F(StpBloodPressureKScriptedTest, PartThatDoesNotParseIsPassedAsNone) {
  auto packets = kReading(118, "ABCDEFGHIJklmnop").encode();
  change(packets[0], true);
  // Packet 0 carries index 0 in its last byte, so the second parser refuses it. The driver passes
  // that part as none, shown as "-", and moves on, so the third arrival still completes the
  // reading.
  change(packets[0], true);  // arrives where the second part is expected
  change(packets[2], true);
  EXPECT_THAT(recorder->lines(), ElementsAre("blsk feature 118/80 - ABCDEFGHIJ"));
}

TEST_F(StpBloodPressureKScriptedTest, FailedValueEndsTheRead) {
  auto packets = kReading(118, "A").encode();
  change(packets[0], true);
  // The packet is well formed; the false flag alone ends the read. The third packet then finds no
  // read in progress, so the listener hears a single "finish no".
  change(packets[1], false);
  change(packets[2], true);
  EXPECT_THAT(recorder->lines(), ElementsAre("finish no"));
  EXPECT_FALSE(blsk->isGettingMeasurement());
}

TEST_F(StpBloodPressureKScriptedTest, ResultAfterTheDriverIsReleasedIsIgnored) {
  auto packets = kReading(118, "A").encode();
  change(packets[0], true);
  // Released between the first and second part, the driver delivers neither the rest of the
  // reading nor a finish call.
  blsk.reset();
  change(packets[1], true);
  change(packets[2], true);
  EXPECT_THAT(recorder->lines(), IsEmpty());
}

}  // namespace
}  // namespace velmo::testing::stp
