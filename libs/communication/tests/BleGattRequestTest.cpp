// GATT operations of a connected session on the simulated radio: one request at a time in issue
// order, notifications delivered while a response is awaited, writes without response, refusals
// before posting, and searches by UUID.
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "tests/BleSessionTestSupport.h"

namespace velmo::testing::session {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BleGattRequestTest : public BleSessionTest {
 protected:
  // Connecting happens before the test body, so handlers that a test sets on the monitor act only
  // on the requests it issues itself.
  void SetUp() override {
    BleSessionTest::SetUp();
    connectAndWait();
  }
};

// The clock stands still while all four requests are issued, so the last three find the first
// unanswered. With 200 ms per write, a read that did not queue would overtake the second write and
// change the order of the lines.
TEST_F(BleGattRequestTest, RequestsIssuedWhileOneIsPendingRunInIssueOrder) {
  monitor->onWrite(kControlPoint,
                   [](const sim::GattCharacteristic&, const Data&, platform::bluetooth::WriteType) {
                     return sim::GattResponse::ok(std::chrono::milliseconds(200));
                   });
  auto cp = characteristic(kWeightScale, kControlPoint);
  auto feature = characteristic(kBloodPressure, kFeature);
  auto firmware = characteristic(kDeviceInformation, kFirmware);
  // The returned code only says that the request was accepted; the outcome arrives later as a line
  // in the owner's list.
  EXPECT_EQ(session->writeCharacteristic(cp, *Data::fromHex("01"), 0)->errorCode(), 0x200000000);
  EXPECT_EQ(session->readCharacteristic(feature)->errorCode(), 0x200000000);
  EXPECT_EQ(session->writeCharacteristic(cp, *Data::fromHex("02"), 0)->errorCode(), 0x200000000);
  EXPECT_EQ(session->readCharacteristic(firmware)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(
      owner->gattList(),
      ElementsAre("written 2a9f 0x0000000200000000", "value 2a49 0300 0x0000000200000000",
                  "written 2a9f 0x0000000200000000", "value 2a26 312e302e32 0x0000000200000000"));
}

// Descriptors are read and written one request at a time like characteristics: the monitor's
// control point carries a user description (2901) besides its client configuration.
class DescriptorOwner : public Owner {
 public:
  void onDescriptorChanged(const std::shared_ptr<BLEDescriptor>& d,
                           const platform::Data& value,
                           const std::shared_ptr<ErrorInfo>& e) override {
    // The fields are joined by single spaces, so an empty value leaves two spaces in a row before
    // the error code.
    add("descriptor " + d->getUuid() + " " + value.hex() + " " + e->toString());
  }
  void onDescriptorWrite(const std::shared_ptr<BLEDescriptor>& d,
                         const std::shared_ptr<ErrorInfo>& e) override {
    add("descriptor written " + d->getUuid() + " " + e->toString());
  }
};

const BluetoothUUID kUserDescription{0x2901};

class BleDescriptorTest : public BleSessionTest {
 protected:
  // The descriptor is added before connecting, so that it is there when the session learns the
  // monitor's services. The owner is replaced before connecting too, and the results then go to
  // descriptorOwner instead of the base fixture's owner.
  void SetUp() override {
    BleSessionTest::SetUp();
    // Taken by reference: the descriptor must end up in the monitor's own database, not in a copy.
    auto& db = monitor->database();
    db.addDescriptor(db.characteristic(kControlPoint)->handle, kUserDescription,
                     Data::fromString("cp"));
    descriptorOwner = std::make_shared<DescriptorOwner>();
    session->setOnGattCommunicationCallback(descriptorOwner);
    connectAndWait();
  }
  std::shared_ptr<DescriptorOwner> descriptorOwner;
};

// A slow characteristic write holds up a descriptor write and a descriptor read. The read must
// return 7363616c65, the bytes of "scale"; the "cp" stored in SetUp would mean that it ran before
// the descriptor write.
TEST_F(BleDescriptorTest, RequestsQueueBehindAWriteAndCarryTheirValues) {
  monitor->onWrite(kControlPoint,
                   [](const sim::GattCharacteristic&, const Data&, platform::bluetooth::WriteType) {
                     return sim::GattResponse::ok(std::chrono::milliseconds(200));
                   });
  auto cp = characteristic(kWeightScale, kControlPoint);
  auto d = session->searchBLEDescriptor(kWeightScale, kControlPoint, kUserDescription);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(session->writeCharacteristic(cp, *Data::fromHex("01"), 0)->errorCode(), 0x200000000);
  EXPECT_EQ(session->writeDescriptor(d, Data::fromString("scale"))->errorCode(), 0x200000000);
  EXPECT_EQ(session->readDescriptor(d)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(
      descriptorOwner->gattList(),
      ElementsAre("written 2a9f 0x0000000200000000", "descriptor written 2901 0x0000000200000000",
                  "descriptor 2901 7363616c65 0x0000000200000000"));
  // back() is the user description because SetUp added it last; a descriptor added after it would
  // break this check.
  EXPECT_EQ(monitor->database().characteristic(kControlPoint)->descriptors.back().value.hex(),
            "7363616c65");
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTED);
}

// Two kinds of failure: bad arguments are refused by the call itself, while an error from the
// monitor comes back through the owner after the call has returned the accepted code.
TEST_F(BleDescriptorTest, RefusalsAndErrorsOfDescriptorRequests) {
  auto d = session->searchBLEDescriptor(kWeightScale, kControlPoint, kUserDescription);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(session->readDescriptor(nullptr)->errorCode(), 0x200000004);
  EXPECT_EQ(session->writeDescriptor(d, std::nullopt)->errorCode(), 0x200000004);
  EXPECT_EQ(session->searchBLEDescriptor(kWeightScale, kControlPoint, BluetoothUUID{0x2904}),
            nullptr);
  // An attribute error other than 5 and 15 reaches the owner; the session stays connected.
  monitor->onReadDescriptor(kUserDescription, [](const sim::GattDescriptor&) {
    return sim::GattResponse::att(ATTError::ReadNotPermitted);
  });
  ASSERT_EQ(session->readDescriptor(d)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  auto lines = descriptorOwner->gattList();
  // One line only: the two refused calls above were not reported to the owner, just answered by
  // their return codes.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "descriptor 2901  0x0000001200000002");
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTED);
}

// A readable and notifiable battery level besides the monitor's services.
class BleReadAndNotifyTest : public BleSessionTest {
 protected:
  // The characteristic needs both properties, as the test reads it and also switches its
  // notifications on. It is added before connecting for the same reason as the descriptor above.
  void SetUp() override {
    BleSessionTest::SetUp();
    auto& db = monitor->database();
    db.addCharacteristic(db.addService(kBatteryService), kBatteryLevel,
                         Read | platform::bluetooth::CharacteristicProperty::Notify, Data{0x64});
    connectAndWait();
  }
  const BluetoothUUID kBatteryService{0x180F};
  const BluetoothUUID kBatteryLevel{0x2A19};
};

// The read's answer and a notification of the same characteristic come together, while the
// session is still busy: the notification is a changed value, not the answer of the write queued
// behind the read, whose own answer still reaches the owner.
TEST_F(BleReadAndNotifyTest, NotificationRightAfterAReadAnswerIsNotTakenForTheNextAnswer) {
  auto battery = characteristic(kBatteryService, kBatteryLevel);
  auto cp = characteristic(kWeightScale, kControlPoint);
  ASSERT_EQ(session->setNotificationValue(battery, true)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  // Empties the list after the switch has finished, so that the comparison at the end covers only
  // the read, the notification and the write.
  owner->gatt.clear();
  // Starts at zero, so the block that waits on it holds the session's queue until signal() is
  // called.
  platform::DispatchSemaphore busy(0);
  monitor->onRead(kBatteryLevel, [&](const sim::GattCharacteristic&) {
    // The session's machine is kept busy while both reports arrive, then let go.
    session->getStateMachine()->getSerialQueue()->async([&] { busy.wait(); });
    // Counted from the arrival of the read: the answer 50 and the notification 51 are both due at
    // 100 ms, and the queue is let go at 150 ms. The session thus finds both reports waiting when
    // it resumes.
    monitor->after(std::chrono::milliseconds(100),
                   [this] { monitor->notify(kBatteryLevel, Data{0x51}); });
    monitor->after(std::chrono::milliseconds(150), [&] { busy.signal(); });
    return sim::GattResponse::value(Data{0x50}, std::chrono::milliseconds(100));
  });
  // The write takes another 100 ms, so its real answer comes well after the notification and the
  // two cannot be confused by timing.
  monitor->onWrite(kControlPoint,
                   [](const sim::GattCharacteristic&, const Data&, platform::bluetooth::WriteType) {
                     return sim::GattResponse::ok(std::chrono::milliseconds(100));
                   });
  ASSERT_EQ(session->readCharacteristic(battery)->errorCode(), 0x200000000);
  ASSERT_EQ(session->writeCharacteristic(cp, *Data::fromHex("01"), 0)->errorCode(), 0x200000000);
  // The read handler refers to the local semaphore, so everything it scheduled has to finish here,
  // before the test returns.
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(),
              ElementsAre("value 2a19 50 0x0000000200000000", "value 2a19 51 0x0000000200000000",
                          "written 2a9f 0x0000000200000000"));
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTED);
}

TEST_F(BleGattRequestTest, NotificationWhileAWriteIsAwaitedIsDeliveredAtOnce) {
  auto cp = characteristic(kWeightScale, kControlPoint);
  ASSERT_EQ(session->setNotificationValue(cp, true)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  owner->gatt.clear();
  monitor->onWrite(kControlPoint,
                   [](const sim::GattCharacteristic&, const Data&, platform::bluetooth::WriteType) {
                     return sim::GattResponse::ok(std::chrono::milliseconds(500));
                   });
  ASSERT_EQ(session->writeCharacteristic(cp, *Data::fromHex("05"), 0)->errorCode(), 0x200000000);
  // Moves just 100 ms into the 500 ms the write takes. Running until idle would deliver the
  // write's answer first, and no request would be pending when the notification is sent.
  clock->runFor(std::chrono::milliseconds(100));
  monitor->notify(kControlPoint, *Data::fromHex("0a0b"));
  clock->runUntilIdle();
  // The notification's line comes first although the write was issued earlier: it did not wait for
  // the answer due at 500 ms.
  EXPECT_THAT(owner->gattList(),
              ElementsAre("value 2a9f 0a0b 0x0000000200000000", "written 2a9f 0x0000000200000000"));
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTED);
}

TEST_F(BleGattRequestTest, WriteWithoutResponseIsAnsweredAtOnce) {
  auto cp = characteristic(kWeightScale, kControlPoint);
  // The last argument selects the kind of write: 0 waits for the monitor's answer, 1 goes out
  // without one. The owner still gets its "written" line, and the radio's log confirms which kind
  // was sent.
  ASSERT_EQ(session->writeCharacteristic(cp, *Data::fromHex("07"), 1)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(), ElementsAre("written 2a9f 0x0000000200000000"));
  EXPECT_EQ(radio->log("writeWithoutResponse").size(), 1u);
}

TEST_F(BleGattRequestTest, OtherAttributeErrorsAreDeliveredWithoutResend) {
  monitor->failAttribute({kFeature, sim::GattOperation::Read,
                          platform::bluetooth::makeError(ATTError::ReadNotPermitted), 1});
  ASSERT_EQ(session->readCharacteristic(characteristic(kBloodPressure, kFeature))->errorCode(),
            0x200000000);
  clock->runUntilIdle();
  ASSERT_EQ(owner->gattList().size(), 1u);
  // Compares only the text after the last space, the error code. Its low half, 2, is the ATT code
  // for Read Not Permitted; the descriptor test above gets the same number.
  EXPECT_EQ(owner->gattList()[0].substr(owner->gattList()[0].rfind(' ') + 1), "0x0000001200000002");
  EXPECT_EQ(session->trackingData()->result.gattRetry, 0);
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTED);
}

TEST_F(BleGattRequestTest, NotificationSwitchIsRefusedBeforePosting) {
  // 2A49 has neither a configuration descriptor nor the notify or indicate property.
  EXPECT_EQ(
      session->setNotificationValue(characteristic(kBloodPressure, kFeature), true)->errorCode(),
      0x20000000f);
  // A null characteristic gets the same code as one that cannot notify, whereas a null descriptor
  // in a read gives 0x200000004.
  EXPECT_EQ(session->setNotificationValue(nullptr, true)->errorCode(), 0x20000000f);
  // Lets any posted work run before the log is checked; otherwise an empty log would prove
  // nothing.
  clock->runUntilIdle();
  EXPECT_THAT(radio->log("setNotify"), IsEmpty());
}

// An owner that gives its own queue gets every report there, GATT results and state changes in
// the order the session made them.
TEST_F(BleGattRequestTest, ReportsReachAnOwnersOwnQueueInOrder) {
  // Records the label of the queue each report runs on in place of the error code, so one list
  // shows both order and place.
  class QueueOwner : public Owner {
   public:
    void onDeviceStateChange(uint64_t oldState,
                             uint64_t newState,
                             int64_t event,
                             const std::shared_ptr<ErrorInfo>& err) override {
      add("state " + std::to_string(oldState) + "->" + std::to_string(newState) + " on " +
          platform::DispatchQueue::currentLabel());
      // State changes are passed on to the base class as well. The two GATT overrides below do not
      // do so, because the base would add its own line for the same report.
      Owner::onDeviceStateChange(oldState, newState, event, err);
    }
    void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& c,
                                 const Value& value,
                                 const std::shared_ptr<ErrorInfo>&) override {
      add("value " + c->getUuid() + " " + value.asData()->hex() + " on " +
          platform::DispatchQueue::currentLabel());
    }
    void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& c,
                               const std::shared_ptr<ErrorInfo>&) override {
      add("written " + c->getUuid() + " on " + platform::DispatchQueue::currentLabel());
    }
  };
  auto queued = std::make_shared<QueueOwner>();
  auto queue = platform::DispatchQueue::create("OwnerQueue");
  // Both kinds of report get the same owner and queue, so their relative order can be checked in
  // one list. This is set after connecting, so the list begins with the connected session.
  session->setOnDeviceStateChangeCallback(queued, queue);
  session->setOnGattCommunicationCallback(queued, queue);
  auto cp = characteristic(kWeightScale, kControlPoint);
  ASSERT_EQ(session->setNotificationValue(cp, true)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  monitor->onWrite(kControlPoint,
                   [](const sim::GattCharacteristic&, const Data&, platform::bluetooth::WriteType) {
                     return sim::GattResponse::ok(std::chrono::milliseconds(500));
                   });
  ASSERT_EQ(session->writeCharacteristic(cp, *Data::fromHex("05"), 0)->errorCode(), 0x200000000);
  clock->runFor(std::chrono::milliseconds(100));
  monitor->notify(kControlPoint, *Data::fromHex("0a0b"));
  clock->runUntilIdle();
  ASSERT_EQ(session->connectCancel(nullptr)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  // The session can reach DISCONNECTED before its report has run on the owner's queue, so the
  // queue is drained before the list is read.
  clock->runUntilIdle();
  // The state lines trace the cancel: 48 is the connected state, 64 lies between, and 16 is
  // DISCONNECTED, where runUntilState stopped.
  EXPECT_THAT(queued->gattList(),
              ElementsAre("value 2a9f 0a0b on OwnerQueue", "written 2a9f on OwnerQueue",
                          "state 48->64 on OwnerQueue", "state 64->16 on OwnerQueue"));
  // The earlier owner was replaced for GATT results, so none of these reports may reach it.
  EXPECT_THAT(owner->gattList(), IsEmpty());
}

TEST_F(BleGattRequestTest, SearchesIgnoreLetterCase) {
  EXPECT_NE(
      session->searchBLECharacteristic(BluetoothUUID::parse("181D"), BluetoothUUID::parse("2A9F")),
      nullptr);
  // For services an empty filter means all of them, here four; an empty filter on a service's
  // characteristics gives none.
  EXPECT_EQ(session->getServices(std::vector<BluetoothUUID>{}).size(), 4u);
  EXPECT_TRUE(session->getServices(std::vector<BluetoothUUID>{BluetoothUUID(0x1234)}).empty());
  auto found = session->getServices(std::vector<BluetoothUUID>{kBloodPressure, kGenericAccess});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->getUuid(), "1800");  // in discovery order
  auto cccd = session->searchBLEDescriptor(kWeightScale, kControlPoint, BluetoothUUID(0x2902));
  EXPECT_NE(cccd, nullptr);
  // A 16-bit UUID's 128-bit expansion reads differently, so it finds nothing.
  EXPECT_EQ(session->searchBLECharacteristic(
                BluetoothUUID::parse("0000181d-0000-1000-8000-00805f9b34fb"), kControlPoint),
            nullptr);
  EXPECT_EQ(session->searchBLECharacteristic(
                kWeightScale, BluetoothUUID::parse("00002A9F-0000-1000-8000-00805F9B34FB")),
            nullptr);
  // The eight-digit form is not folded either: "00002902" does not find 2902. A caller has to ask
  // with the same length of UUID that the device reported.
  EXPECT_EQ(
      session->searchBLEDescriptor(kWeightScale, kControlPoint, BluetoothUUID::parse("00002902")),
      nullptr);
}

// Lookups are remembered per session; a change of the tree through a node's setters is seen by
// the next lookup.
TEST_F(BleGattRequestTest, LookupsFollowChangesOfTheTree) {
  auto first = session->searchBLECharacteristic(kWeightScale, kControlPoint);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(session->searchBLECharacteristic(kWeightScale, kControlPoint), first);
  // Kept for two uses: looking the node up from the platform side, and putting the node back as it
  // was.
  auto platformCharacteristic = first->characteristic();
  ASSERT_NE(platformCharacteristic, nullptr);
  EXPECT_EQ(session->getBLECharacteristic(platformCharacteristic), first);

  // A node without a platform characteristic has no UUID to match, so a remembered result must not
  // be returned. Restoring it then checks the reverse: a remembered miss must not stick either.
  first->setCharacteristic(nullptr);
  EXPECT_EQ(session->searchBLECharacteristic(kWeightScale, kControlPoint), nullptr);
  first->setCharacteristic(platformCharacteristic);
  EXPECT_EQ(session->searchBLECharacteristic(kWeightScale, kControlPoint), first);

  auto service = first->getBleService();
  ASSERT_NE(service, nullptr);
  // A copy of the list, so the nodes survive while the service holds none and the same objects can
  // be put back.
  auto list = service->bleCharacteristicsArray();
  service->setBleCharacteristicsArray({});
  // The lookup goes through the tree: the node still exists and still wraps this platform object,
  // yet it is not found while its service does not list it.
  EXPECT_EQ(session->getBLECharacteristic(platformCharacteristic), nullptr);
  service->setBleCharacteristicsArray(list);
  EXPECT_EQ(session->getBLECharacteristic(platformCharacteristic), first);

  auto platformService = service->service();
  // Now the characteristic is in place but its service has no UUID, so a search that names the
  // service fails at the first step.
  service->setService(nullptr);
  EXPECT_EQ(session->searchBLECharacteristic(kWeightScale, kControlPoint), nullptr);
  service->setService(platformService);
  EXPECT_EQ(session->searchBLECharacteristic(kWeightScale, kControlPoint), first);
}

}  // namespace
}  // namespace velmo::testing::session
