// The drivers' GATT interface over a connected session of the simulated monitor: addressing by
// service and characteristic, one callback per characteristic and kind, delivery on the callback
// queue, and clean-up of callbacks when the session refuses a request.
#include "access/ZKMBleGatt.h"
#include "platform/dispatch/DispatchQueue.h"
#include "tests/BleSessionTestSupport.h"

#include <future>
#include <thread>

namespace velmo::testing::session {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Collects callback calls as "name bytes flag queue".
class Calls {
 public:
  // The callback keeps its own copy of the name but points back to this object, which must outlive
  // it. A successful read of 03 00 gives "read 0300 ok" followed by the queue label; missing data
  // reads "none".
  ZKMBleGattCallback make(std::string name) {
    return [this, name](const std::optional<Data>& data, bool success) {
      std::lock_guard lock(mutex_);
      // The label is taken during the call, so the line shows the queue on which the callback
      // really ran.
      lines_.push_back(name + " " + (data ? data->hex() : std::string("none")) + " " +
                       (success ? "ok" : "fail") + " " + platform::DispatchQueue::currentLabel());
    };
  }
  // Copies under the lock because callbacks may add lines from another thread.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

class StpGattInterfaceTest : public BleSessionTest {
 protected:
  // The session has to be connected before the interface is built on it, as the tests make
  // requests at once.
  void SetUp() override {
    BleSessionTest::SetUp();
    connectAndWait();
    gatt = ZKMBleGatt::create(session);
  }
  // The interface goes first, while the session that the base class looks after still exists.
  void TearDown() override {
    gatt.reset();
    BleSessionTest::TearDown();
  }

  std::shared_ptr<ZKMBleGatt> gatt;
  // A member of the fixture, so it is still there for callbacks that run as late as TearDown().
  Calls calls;
};

// The key joins the short forms in lower-case hex, 1810 and 2a35 giving "18102a35". The other
// tests pass keys of this form to the has...Callback() checks.
TEST_F(StpGattInterfaceTest, KeyIsServiceUuidFollowedByCharacteristicUuid) {
  EXPECT_EQ(ZKMBleGatt::keyOf(*characteristic(kBloodPressure, kMeasurement)), "18102a35");
  EXPECT_EQ(gatt->mTag(), "ZKMBleGatt(" + session->getUUID() + ")");
}

// A return of true means only that the request was accepted; the value comes once the clock runs.
// The last check shows that a read callback is used once and then removed.
TEST_F(StpGattInterfaceTest, ReadDeliversTheValueOnTheCallbackQueue) {
  EXPECT_TRUE(gatt->readCharacteristic(kBloodPressure, kFeature, calls.make("read")));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("read 0300 ok ZKM_GATT_CALLBACK"));
  EXPECT_FALSE(gatt->hasReadCallback("18102a49"));
}

TEST_F(StpGattInterfaceTest, UnknownCharacteristicIsRefusedWithoutCallback) {
  const BluetoothUUID unknown{0x2A99};
  // Counted beforehand because connecting may already have caused reads; only the difference
  // matters.
  const auto readsBefore = radio->log("read").size();
  EXPECT_FALSE(gatt->readCharacteristic(kBloodPressure, unknown, calls.make("read")));
  EXPECT_FALSE(gatt->writeCharacteristic(BluetoothUUID{0x1805}, BluetoothUUID{0x2A2B}, Data{0x01},
                                         calls.make("write")));
  // The measurement characteristic exists, but under another service, so this shows that both
  // halves of the address must match.
  EXPECT_FALSE(gatt->enableNotification(kGenericAccess, kMeasurement, true, calls.make("notify"),
                                        calls.make("change")));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), IsEmpty());
  EXPECT_EQ(radio->log("read").size(), readsBefore);
}

// There is one place for a read callback per characteristic. Both requests are accepted, yet the
// first callback is lost without being told.
TEST_F(StpGattInterfaceTest, SecondReadReplacesTheFirstCallback) {
  EXPECT_TRUE(gatt->readCharacteristic(kBloodPressure, kFeature, calls.make("first")));
  EXPECT_TRUE(gatt->readCharacteristic(kBloodPressure, kFeature, calls.make("second")));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("second 0300 ok ZKM_GATT_CALLBACK"));
}

// The notify callback answers the switch itself, once and without bytes, while the change callback
// gets the values. Switching off drops the change callback given earlier and does not keep the one
// passed with that call, so "late" never appears.
TEST_F(StpGattInterfaceTest, ChangeCallbackGetsEveryIndicationUntilSwitchedOff) {
  ASSERT_TRUE(gatt->enableNotification(kBloodPressure, kMeasurement, true, calls.make("notify"),
                                       calls.make("change")));
  clock->runUntilIdle();
  monitor->notify(kMeasurement, Data{0x01});
  clock->runUntilIdle();
  monitor->notify(kMeasurement, Data{0x02});
  clock->runUntilIdle();
  ASSERT_TRUE(
      gatt->enableNotification(kBloodPressure, kMeasurement, false, nullptr, calls.make("late")));
  // Checked before the clock runs: the callback is removed during the call and not when the device
  // answers.
  EXPECT_FALSE(gatt->hasChangeCallback("18102a35"));
  clock->runUntilIdle();
  // The monitor reports that it did not send the value, so the silence does not come from the
  // missing callback alone.
  EXPECT_FALSE(monitor->notify(kMeasurement, Data{0x03}));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(),
              ElementsAre("notify none ok ZKM_GATT_CALLBACK", "change 01 ok ZKM_GATT_CALLBACK",
                          "change 02 ok ZKM_GATT_CALLBACK"));
}

// A null change callback is not read as "keep the old one". The characteristic stays subscribed,
// but its values reach nobody.
TEST_F(StpGattInterfaceTest, EnablingWithoutChangeCallbackRemovesTheEarlierOne) {
  ASSERT_TRUE(
      gatt->enableNotification(kBloodPressure, kMeasurement, true, nullptr, calls.make("change")));
  clock->runUntilIdle();
  ASSERT_TRUE(gatt->enableNotification(kBloodPressure, kMeasurement, true, nullptr, nullptr));
  clock->runUntilIdle();
  monitor->notify(kMeasurement, Data{0x01});
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), IsEmpty());
}

// The request is accepted because the error arises only at the device; it arrives through the
// notify callback and not through the return value.
TEST_F(StpGattInterfaceTest, FailedSwitchReportsFailure) {
  monitor->failAttribute({kMeasurement, sim::GattOperation::SetNotify,
                          platform::bluetooth::makeError(ATTError::WriteNotPermitted), 1});
  ASSERT_TRUE(
      gatt->enableNotification(kBloodPressure, kMeasurement, true, calls.make("notify"), nullptr));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("notify none fail ZKM_GATT_CALLBACK"));
}

// Only the end of the line is compared, which leaves open whether a failed read carries bytes.
TEST_F(StpGattInterfaceTest, FailedReadReportsFailure) {
  monitor->failAttribute({kFeature, sim::GattOperation::Read,
                          platform::bluetooth::makeError(ATTError::ReadNotPermitted), 1});
  ASSERT_TRUE(gatt->readCharacteristic(kBloodPressure, kFeature, calls.make("read")));
  clock->runUntilIdle();
  // A fatal check, because the next line indexes the first element and would read past an empty
  // vector.
  ASSERT_EQ(calls.lines().size(), 1u);
  EXPECT_THAT(calls.lines()[0], ::testing::EndsWith("fail ZKM_GATT_CALLBACK"));
}

// A value read from a subscribed characteristic goes to both callbacks, the change callback first.
// A driver that uses both must expect the same bytes twice.
TEST_F(StpGattInterfaceTest, ReadOfSubscribedCharacteristicGoesToChangeThenRead) {
  const BluetoothUUID service{0x181D};
  ASSERT_TRUE(
      gatt->enableNotification(service, kControlPoint, true, nullptr, calls.make("change")));
  clock->runUntilIdle();
  // A fixed answer lets both lines be recognised as the result of one read.
  monitor->onRead(kControlPoint, [](const sim::GattCharacteristic&) {
    return sim::GattResponse::value(Data{0x0A, 0x0B});
  });
  ASSERT_TRUE(gatt->readCharacteristic(service, kControlPoint, calls.make("read")));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(),
              ElementsAre("change 0a0b ok ZKM_GATT_CALLBACK", "read 0a0b ok ZKM_GATT_CALLBACK"));
}

// The callback confirms the write without echoing the data, so the byte is checked in the
// monitor's own database.
TEST_F(StpGattInterfaceTest, WriteIsAnsweredOnceWithoutBytes) {
  const BluetoothUUID service{0x181D};
  ASSERT_TRUE(gatt->writeCharacteristic(service, kControlPoint, Data{0x05}, calls.make("write")));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("write none ok ZKM_GATT_CALLBACK"));
  EXPECT_EQ(monitor->database().characteristic(kControlPoint)->value, Data{0x05});
}

// The second request is made from inside the first callback. This works only if the interface
// holds no lock that the request needs while it calls back.
TEST_F(StpGattInterfaceTest, CallbackMayMakeTheNextRequest) {
  ASSERT_TRUE(gatt->readCharacteristic(
      kBloodPressure, kFeature, [this](const std::optional<Data>& data, bool success) {
        calls.make("first")(data, success);
        EXPECT_TRUE(gatt->readCharacteristic(kDeviceInformation, kFirmware, calls.make("then")));
      }));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("first 0300 ok ZKM_GATT_CALLBACK",
                                         "then 312e302e32 ok ZKM_GATT_CALLBACK"));
}

// A driver holds its own lock while it makes a request and takes it again in its result
// handlers; a request must therefore not wait for a callback that is running.
TEST_F(StpGattInterfaceTest, RequestIsNotHeldUpByARunningCallback) {
  std::mutex driverLock;
  std::promise<void> started;
  // Signals that it is running and then blocks on driverLock. It must run just once, since a
  // second set_value() on the promise would throw.
  ASSERT_TRUE(
      gatt->readCharacteristic(kBloodPressure, kFeature, [&](const std::optional<Data>&, bool) {
        started.set_value();
        std::lock_guard lock(driverLock);
      }));
  // Taken before the delivery thread starts, so the callback is certain to block.
  std::unique_lock lock(driverLock);
  // Delivers the value by hand from a second thread, as the clock has not run and the read itself
  // is still unanswered.
  std::thread delivery([&] { gatt->deliverChanged("18102a49", Data{0x03, 0x00}, true); });
  // Without this wait the next read could replace the first callback before it had started, and
  // the test would prove nothing.
  started.get_future().wait();
  // If this waited for the running callback, neither side could go on: this thread holds
  // driverLock and the callback needs it.
  EXPECT_TRUE(gatt->readCharacteristic(kBloodPressure, kFeature, calls.make("next")));
  // Lets the callback finish so that the thread can be joined before the clock delivers the second
  // read.
  lock.unlock();
  delivery.join();
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), ElementsAre("next 0300 ok ZKM_GATT_CALLBACK"));
}

TEST_F(StpGattInterfaceTest, RefusedRequestLeavesNoCallbackBehind) {
  auto cp = characteristic(BluetoothUUID{0x181D}, kControlPoint);
  ASSERT_TRUE(cp);
  monitor->disconnect();
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  const BluetoothUUID service{0x181D};
  // The characteristic is still found after the disconnect, so the refusals below come from the
  // session and not from a failed lookup.
  ASSERT_TRUE(session->searchBLECharacteristic(service, kControlPoint));
  // Each refused request is followed by a check of its key, since a callback left behind could
  // later receive a result that was not meant for it.
  EXPECT_FALSE(gatt->writeCharacteristic(service, kControlPoint, Data{0x01}, calls.make("write")));
  EXPECT_FALSE(gatt->hasWriteCallback("181d2a9f"));
  EXPECT_FALSE(gatt->enableNotification(service, kControlPoint, true, calls.make("notify"),
                                        calls.make("change")));
  EXPECT_FALSE(gatt->hasNotificationCallback("181d2a9f"));
  EXPECT_FALSE(gatt->hasChangeCallback("181d2a9f"));
  EXPECT_FALSE(gatt->readCharacteristic(service, kControlPoint, calls.make("read")));
  EXPECT_FALSE(gatt->hasReadCallback("181d2a9f"));
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), IsEmpty());
}

// The request is already under way when its interface is destroyed. The callback is dropped with
// it, and the session stays connected.
TEST_F(StpGattInterfaceTest, ResultAfterTheInterfaceIsGoneIsDropped) {
  ASSERT_TRUE(gatt->readCharacteristic(kBloodPressure, kFeature, calls.make("read")));
  gatt.reset();
  clock->runUntilIdle();
  EXPECT_THAT(calls.lines(), IsEmpty());
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTED);
}

}  // namespace
}  // namespace velmo::testing::session
