// Pairing the six-lead recorder outside a recording, on the simulated radio: a recorder found is
// reported, paired and left unconnected; the device-not-found timer; Bluetooth off and the return
// to the foreground; the connection errors as kit errors.
#include <gtest/gtest.h>

#include "EcgSixLeadSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "screens/KVQBluetoothPairingController.h"

namespace ritmova::testing::sixleadscreens {
namespace {

using sim::SixLeadRecorder;

// Logs each delegate call as text stamped with the simulated second. One vector comparison then
// checks which calls came, in what order and when, and an extra call fails the test as surely as a
// missing one.
class PairingEvents : public KVQBluetoothPairingControllerDelegate {
 public:
  void bluetoothControllerReadyToScan(KVQBluetoothPairingController&) override { add("ready"); }
  void bluetoothDeviceControllerDeviceNotFound(KVQBluetoothPairingController&) override {
    add("not found");
  }
  void bluetoothDeviceControllerDidDiscoverQuillonDevice(
      KVQBluetoothPairingController&,
      const std::shared_ptr<KVQDevice>& device) override {
    add("discovered");
    devices.push_back(device);
  }
  void bluetoothDeviceControllerPairingDidSucceed(KVQBluetoothPairingController&) override {
    add("paired");
  }
  void bluetoothDeviceControllerDidEncounterConnectionError(
      KVQBluetoothPairingController&,
      const std::optional<platform::Error>& error) override {
    add("error " + (error ? std::to_string(error->code()) : std::string("nil")));
  }
  void add(const std::string& what) {
    // The division drops the fraction: a call at 20,400 ms is logged as "@20". The expected stamps
    // therefore pin the second and leave the millisecond free.
    events.push_back(what + " @" + std::to_string(sim::testing::nowMs() / 1000));
  }
  std::vector<std::string> events;
  std::vector<std::shared_ptr<KVQDevice>> devices;
};

class EcgSixLeadPairing : public SixLeadTest {
 protected:
  // The test keeps its own reference, so the log stays readable after the pairing controller has
  // been released.
  std::shared_ptr<PairingEvents> events = std::make_shared<PairingEvents>();
};

TEST_F(EcgSixLeadPairing, AFoundRecorderIsReportedPairedAndLeftUnconnected) {
  auto recorder = SixLeadRecorder::create("QL6-0001");
  radio->addDevice(recorder);
  auto pairing = KVQBluetoothPairingController::initWithDelegate(events);
  // Runs past the twenty-second timer, so the exact three-entry log also shows that no "not found"
  // follows a successful pairing.
  clock->runFor(25.0);
  EXPECT_EQ(events->events, (std::vector<std::string>{"ready @0", "discovered @0", "paired @0"}));
  ASSERT_EQ(events->devices.size(), 1u);
  EXPECT_EQ(events->devices[0]->deviceType, KVQDeviceTypeQuillon);
  EXPECT_EQ(events->devices[0]->uuid,
            std::optional<std::string>(recorder->identifier().uuidString()));
  EXPECT_EQ(events->devices[0]->batteryLevel, 0);  // not read before connecting
  EXPECT_TRUE(pairing->pairingSucceeded());
  EXPECT_FALSE(pairing->bluetoothDeviceController());
  EXPECT_FALSE(pairing->quillonDevice());
  EXPECT_FALSE(pairing->deviceNotFoundTimer());
  EXPECT_FALSE(recorder->isConnected());
  // After success the foreground changes nothing.
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::willEnterForegroundNotification);
  // A restart would create the device controller inside the post, as the Bluetooth-off test sees
  // after its own post. Its absence means that success has ended the foreground handling.
  EXPECT_FALSE(pairing->bluetoothDeviceController());
}

TEST_F(EcgSixLeadPairing, NotFoundAfterTwentySecondsOnceWhileScanningGoesOn) {
  auto pairing = KVQBluetoothPairingController::initWithDelegate(events);
  clock->runFor(24.0);
  EXPECT_EQ(events->events, (std::vector<std::string>{"ready @0", "not found @20"}));
  // The recorder appears four seconds after the time-out, so its discovery is stamped 24. Had the
  // time-out also stopped the scan, this recorder would not be found.
  radio->addDevice(SixLeadRecorder::create("QL6-0001"));
  clock->runFor(10.0);
  EXPECT_EQ(events->events, (std::vector<std::string>{"ready @0", "not found @20", "discovered @24",
                                                      "paired @24"}));
}

TEST_F(EcgSixLeadPairing, BluetoothOffFailsAndTheForegroundStartsOver) {
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  auto pairing = KVQBluetoothPairingController::initWithDelegate(events);
  clock->runFor(1.0);
  EXPECT_EQ(events->events, (std::vector<std::string>{"error 6 @0"}));
  EXPECT_FALSE(pairing->bluetoothDeviceController());
  EXPECT_FALSE(pairing->deviceNotFoundTimer());
  // By now 31 seconds have passed, well beyond the twenty-second timer. The single log entry shows
  // that the Bluetooth failure left no timer running.
  clock->runFor(30.0);
  EXPECT_EQ(events->events.size(), 1u);

  radio->setState(platform::bluetooth::ManagerState::PoweredOn);
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::willEnterForegroundNotification);
  // The clock has not moved since the post, so the new controller and timer must be created within
  // the notification itself. The timer counts from there: started at 31, it fires at 51, and the
  // 21-second run ends at 52.
  EXPECT_TRUE(pairing->bluetoothDeviceController());
  EXPECT_TRUE(pairing->deviceNotFoundTimer());
  clock->runFor(21.0);
  EXPECT_EQ(events->events, (std::vector<std::string>{"error 6 @0", "ready @31", "not found @51"}));

  // A released pairing controller no longer hears the foreground.
  std::weak_ptr<KVQBluetoothPairingController> gone = pairing;
  pairing.reset();
  clock->runFor(1.0);
  // The weak pointer comes up empty only if nothing else still owns the controller, such as a
  // timer or an observer. The second of running before it lets queued work finish first.
  EXPECT_FALSE(gone.lock());
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::willEnterForegroundNotification);
  // Longer than the time-out, so a scan wrongly restarted by the notification would have added
  // entries to the log by now.
  clock->runFor(25.0);
  EXPECT_EQ(events->events.size(), 3u);
}

TEST_F(EcgSixLeadPairing, ConnectionErrorsBecomeKitErrors) {
  auto refused = SixLeadRecorder::create("QL6-0001");
  // Set before the recorder goes on the radio, so the first connection already meets the refusal.
  // Discovery is still reported, and the refusal follows it as kit error 9 in place of "paired".
  refused->answerWithStatus(2);
  radio->addDevice(refused);
  auto pairing = KVQBluetoothPairingController::initWithDelegate(events);
  clock->runFor(5.0);
  EXPECT_EQ(events->events, (std::vector<std::string>{"ready @0", "discovered @0", "error 9 @0"}));
  EXPECT_FALSE(pairing->pairingSucceeded());
  EXPECT_FALSE(refused->isConnected());

  radio->removeDevice(refused->identifier());
  radio->setState(platform::bluetooth::ManagerState::Unauthorized);
  // The first controller is still alive and may react to the radio's new state. A log of its own
  // keeps those reactions out of the second controller's result, which is stamped 5 because the
  // clock runs on.
  auto events2 = std::make_shared<PairingEvents>();
  auto second = KVQBluetoothPairingController::initWithDelegate(events2);
  clock->runFor(1.0);
  EXPECT_EQ(events2->events, (std::vector<std::string>{"error 7 @5"}));
}

}  // namespace
}  // namespace ritmova::testing::sixleadscreens
