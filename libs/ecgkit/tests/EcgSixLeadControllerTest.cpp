// The six-lead recorder's controller against simulated recorders on the simulated radio: scan and
// its time-out, connection and the access key, device information and battery, the stream mode
// and a whole recording through the monitor facade, the connection errors; the command texts,
// the properties' texts and the device object's handling of sample data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "recording/ZQAudioSessionManager.h"
#include "recording/ZQBluetoothDeviceController.h"
#include "recording/ZQECGMonitor.h"
#include "recording/ZQPeripheralSetting.h"
#include "recording/ZQQuillonConstants.h"
#include "recording/core/JKWReader.h"
#include "sim/radio/SixLeadRecorder.h"
#include "sim/testsupport/RadioTestSupport.h"
#include "tests/EcgToneSupport.h"

namespace ritmova::testing::sixlead {
namespace {

using sim::SixLeadRecorder;

class ConnectionEvents : public ZQBluetoothDeviceConnectionDelegate {
 public:
  void bluetoothControllerReadyToScan(ZQBluetoothDeviceController&) override { add("ready"); }
  void bluetoothControllerDidStopScanning(ZQBluetoothDeviceController&, bool timeout) override {
    add(std::string("stopped ") + (timeout ? "timeout" : "no timeout"));
  }
  void bluetoothDeviceControllerDidDiscoverQuillonDevice(
      ZQBluetoothDeviceController&,
      const std::shared_ptr<ZQQuillonDevice>& device) override {
    add("discovered " + device->name().value_or("?"));
    discovered.push_back(device);
  }
  void bluetoothDeviceControllerDidBeginConnecting(ZQBluetoothDeviceController&) override {
    add("connecting");
  }
  void bluetoothDeviceControllerDidConnectQuillonDevice(
      ZQBluetoothDeviceController&,
      const std::shared_ptr<ZQQuillonDevice>& device) override {
    add("connected " + device->name().value_or("?"));
  }
  void bluetoothDeviceControllerDidDisconnectQuillonDevice(
      ZQBluetoothDeviceController&,
      const std::shared_ptr<ZQQuillonDevice>& device) override {
    add("disconnected " + (device ? device->name().value_or("?") : std::string("nil")));
  }
  void bluetoothDeviceControllerDidEncounterConnectionError(
      ZQBluetoothDeviceController&,
      int64_t code,
      const std::optional<platform::Error>& e) override {
    add("error " + std::to_string(code) +
        (e ? " " + e->domain() + " " + std::to_string(e->code()) + " " + e->localizedDescription()
           : std::string(" nil")));
  }
  void add(const std::string& what) {
    events.push_back(what);
    times.push_back(sim::testing::nowMs());
  }
  bool has(const std::string& what) const {
    return std::find(events.begin(), events.end(), what) != events.end();
  }
  bool hasPrefix(const std::string& prefix) const {
    for (const auto& e : events)
      if (e.rfind(prefix, 0) == 0)
        return true;
    return false;
  }
  std::vector<std::string> events;
  std::vector<int64_t> times;
  std::vector<std::shared_ptr<ZQQuillonDevice>> discovered;
};

class DeviceEvents : public ZQQuillonDeviceDelegate {
 public:
  void quillonBatteryLevelUpdated(uint64_t level) override {
    events.push_back("battery " + std::to_string(level));
  }
  void bluetoothRSSIUpdated(float rssi) override {
    events.push_back("rssi " + std::to_string(static_cast<int>(rssi)));
  }
  void quillonCaptureEnabled(const std::shared_ptr<ZQQuillonDevice>&) override {
    events.push_back("capture enabled");
  }
  void quillonPropertiesUpdated(const std::shared_ptr<ZQQuillonDevice>& d) override {
    events.push_back("properties " + d->recorderHardware() + " " + d->deviceData());
  }
  std::vector<std::string> events;
};

class MonitorOutcome : public ZQECGMonitorDelegate {
 public:
  void monitorRecordingComplete(uint64_t state,
                                bool,
                                const std::optional<std::string>& ecg,
                                const std::optional<std::string>& filtered,
                                const std::optional<std::string>&) override {
    completed = state;
    ecgPath = ecg;
    filteredPath = filtered;
  }
  std::optional<uint64_t> completed;
  std::optional<std::string> ecgPath;
  std::optional<std::string> filteredPath;
};

class EcgSixLeadController : public sim::testing::RadioTest {
 protected:
  EcgSixLeadController() { setenv("VANTALINE_QUILLON_ACCESS_WORD", "DUMMYKEY", 1); }
  ~EcgSixLeadController() override { unsetenv("VANTALINE_QUILLON_ACCESS_WORD"); }

  std::shared_ptr<ZQBluetoothDeviceController> makeController() {
    controller = ZQBluetoothDeviceController::initWithConnectionDelegate(events);
    clock->runUntil([&] { return !events->events.empty(); }, std::chrono::seconds(1));
    return controller;
  }

  // Scans, connects the first recorder found and waits for the key's answer or an error.
  void connectFirst() {
    makeController();
    controller->startScanning();
    clock->runUntil([&] { return !events->discovered.empty(); }, std::chrono::seconds(5));
    ASSERT_FALSE(events->discovered.empty());
    controller->connectQuillonDevice(events->discovered[0]);
    clock->runUntil(
        [&] {
          return events->hasPrefix("connected") || events->hasPrefix("error") ||
                 events->hasPrefix("disconnected");
        },
        std::chrono::seconds(10));
  }

  std::shared_ptr<ConnectionEvents> events = std::make_shared<ConnectionEvents>();
  std::shared_ptr<ZQBluetoothDeviceController> controller;
};

TEST_F(EcgSixLeadController, ScanAnnouncesEachRecorderOnceAndTimesOutAfterThirtySeconds) {
  radio->addDevice(SixLeadRecorder::create("QL6-0001"));
  radio->addDevice(SixLeadRecorder::create("QL6-0002"));
  makeController();
  ASSERT_EQ(events->events, (std::vector<std::string>{"ready"}));
  const int64_t start = sim::testing::nowMs();
  controller->startScanning();
  clock->runFor(31.0);
  EXPECT_EQ(events->discovered.size(), 2u);
  ASSERT_TRUE(events->has("stopped timeout"));
  EXPECT_EQ(events->times.back() - start, 30000);
  EXPECT_FALSE(controller->centralManager()->isScanning());
}

TEST_F(EcgSixLeadController, UnlocksSwitchesToSixLeadsAndRecordsThirtySeconds) {
  auto recorder = SixLeadRecorder::create("QL6-0001");
  recorder->setRSSI(-47);
  radio->addDevice(recorder);
  connectFirst();
  ASSERT_TRUE(events->has("connected QL6-0001")) << ::testing::PrintToString(events->events);
  EXPECT_TRUE(events->has("stopped no timeout"));
  ASSERT_FALSE(recorder->commands().empty());
  // The test's own digest of "DUMMYKEY" + "QL6-0001".
  EXPECT_EQ(recorder->commands()[0], "Kbda842fc073844b2");
  auto device = controller->connectedQuillonDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->recorderHardware(), "quillon");

  auto deviceEvents = std::make_shared<DeviceEvents>();
  device->enableCaptureWithMode(2, false, deviceEvents, std::weak_ptr<ZQAudioDeviceDelegate>());
  clock->runUntil(
      [&] {
        return std::find(deviceEvents->events.begin(), deviceEvents->events.end(),
                         "capture enabled") != deviceEvents->events.end();
      },
      std::chrono::seconds(5));
  EXPECT_EQ(
      deviceEvents->events,
      (std::vector<std::string>{"battery 87", "rssi -47",
                                "properties quillon hw3 fw2.1 SN=A1,BAT=87", "capture enabled"}));
  EXPECT_EQ(recorder->commands(), (std::vector<std::string>{"Kbda842fc073844b2", "M2"}));
  EXPECT_EQ(device->deviceData(), "SN=A1,BAT=87");
  ASSERT_TRUE(device->quillon_device());
  EXPECT_TRUE(device->quillon_device()->dual_lead());

  const auto folder = platform::files::makeTemporaryDirectory("ecgkit-sixlead");
  auto outcome = std::make_shared<MonitorOutcome>();
  auto monitor = ZQECGMonitor::create(device, folder.string(), "", "iPhone", "1.0", 50, 4, 10000,
                                      30000, outcome);
  ASSERT_TRUE(monitor);
  monitor->start();
  clock->runUntil([&] { return outcome->completed.has_value(); }, std::chrono::seconds(45));
  ASSERT_EQ(outcome->completed, std::optional<uint64_t>(0));
  ASSERT_TRUE(outcome->ecgPath && outcome->filteredPath);
  const zq::JKWReader plain(*outcome->ecgPath);
  const zq::JKWReader enhanced(*outcome->filteredPath);
  EXPECT_EQ(plain.num_leads(), 6);
  EXPECT_EQ(enhanced.num_leads(), 6);
  EXPECT_EQ(enhanced.GetECGSampleCount(zq::ECGLead::LeadI), 9000);
  EXPECT_EQ(plain.recorder_hardware(), "quillon hw3 fw2.1");
  monitor->stop();
  controller->stopScanning();
  clock->runUntil([&] { return events->hasPrefix("disconnected"); }, std::chrono::seconds(5));
  // stopScanning forgets the device before the link's end is reported.
  EXPECT_TRUE(events->has("disconnected nil"));
  EXPECT_FALSE(recorder->isConnected());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

TEST_F(EcgSixLeadController, CommandStatusesOtherThanOneAreConnectionErrors) {
  const std::pair<uint8_t, const char*> statuses[] = {
      {2, "Failed"},        {3, "Not Supported"}, {4, "Invalid Parameter"},
      {5, "Invalid State"}, {0, "Unknown Error"}, {9, "Unknown Error"}};
  for (const auto& [status, text] : statuses) {
    auto recorder = SixLeadRecorder::create("QL6-" + std::to_string(status));
    recorder->answerWithStatus(status);
    radio->addDevice(recorder);
    events = std::make_shared<ConnectionEvents>();
    connectFirst();
    EXPECT_TRUE(
        events->has("error 0 ZQBluetoothErrorDomain " + std::to_string(status) + " " + text))
        << ::testing::PrintToString(events->events);
    EXPECT_FALSE(controller->connectedQuillonDevice());
    radio->removeDevice(recorder->identifier());
  }
}

TEST_F(EcgSixLeadController, ProtocolAndLinkFailures) {
  {
    auto recorder = SixLeadRecorder::create("QL6-E");
    recorder->sendEmptyAnswers();
    radio->addDevice(recorder);
    connectFirst();
    EXPECT_TRUE(events->has("error 0 nil")) << ::testing::PrintToString(events->events);
    radio->removeDevice(recorder->identifier());
  }
  {
    auto recorder = SixLeadRecorder::create("QL6-W");
    recorder->failCommandWrites();
    radio->addDevice(recorder);
    events = std::make_shared<ConnectionEvents>();
    connectFirst();
    EXPECT_TRUE(events->hasPrefix("error 3 CBATTErrorDomain 5"))
        << ::testing::PrintToString(events->events);
    radio->removeDevice(recorder->identifier());
  }
  {
    SixLeadRecorder::Info info;
    auto recorder = SixLeadRecorder::create("QL6-N", info, false);
    radio->addDevice(recorder);
    events = std::make_shared<ConnectionEvents>();
    connectFirst();
    EXPECT_TRUE(events->has("error 0 nil")) << ::testing::PrintToString(events->events);
    radio->removeDevice(recorder->identifier());
  }
  {
    auto recorder = SixLeadRecorder::create("QL6-D");
    recorder->dropLink(sim::DeviceFaults::LinkDrop::afterConnect(std::chrono::milliseconds(1)));
    radio->addDevice(recorder);
    events = std::make_shared<ConnectionEvents>();
    connectFirst();
    clock->runUntil([&] { return events->hasPrefix("error 4"); }, std::chrono::seconds(5));
    EXPECT_TRUE(events->has("disconnected nil")) << ::testing::PrintToString(events->events);
    EXPECT_TRUE(events->hasPrefix("error 4 CBErrorDomain 6"));
  }
}

TEST_F(EcgSixLeadController, BluetoothStatesReportTheirErrors) {
  using platform::bluetooth::ManagerState;
  const std::pair<ManagerState, const char*> states[] = {
      {ManagerState::PoweredOff, "error 2 nil"},
      {ManagerState::Unsupported, "error 1 nil"},
      {ManagerState::Unauthorized, "error 1 nil"}};
  for (const auto& [state, expected] : states) {
    radio->setState(state);
    events = std::make_shared<ConnectionEvents>();
    makeController();
    EXPECT_EQ(events->events, (std::vector<std::string>{expected}));
    controller->startScanning();  // refused while not powered on
    clock->runFor(1.0);
    EXPECT_TRUE(events->discovered.empty());
  }
}

TEST_F(EcgSixLeadController, CommandTextsAndConstants) {
  EXPECT_EQ(ZQPeripheralSetting::settingStringFromChannel(2, 1, 2, 1), "C2 S300 L150 H50");
  EXPECT_EQ(ZQPeripheralSetting::settingStringFromChannel(1, 2, 1, 2), "C1 S600 L40 H500");
  EXPECT_EQ(ZQPeripheralSetting::settingStringFromChannel(0, 2, 0, 0), "S600");
  EXPECT_EQ(ZQPeripheralSetting::defaultSettingString(), "C2 S300");
  const struct {
    int64_t mode;
    const char* command;
    int64_t channelValue;
    int64_t rate;
  } modes[] = {{1, "M1", 1, 300}, {2, "M2", 2, 300}, {3, "M3", 1, 600},
               {4, "M4", 2, 600}, {0, "", 2, 300},   {7, "", 2, 300}};
  for (const auto& m : modes) {
    const auto s = ZQPeripheralSetting::initWithMode(m.mode);
    EXPECT_EQ(s.settingString, m.command) << m.mode;
    EXPECT_EQ(s.channelValue, m.channelValue) << m.mode;
    EXPECT_EQ(s.sampleRateValue, m.rate) << m.mode;
  }
  EXPECT_EQ(ZQBluetoothDeviceController::accessKeyCommandWithPeripheralName(std::nullopt),
            "Kfe4b7e5cc9a8b750");
  EXPECT_EQ(ZQBluetoothDeviceController::batteryLevelFromBatteryValue(platform::Data()),
            std::nullopt);

  const auto& ids = ZQQuillonConstants::constants();
  EXPECT_EQ(ids.ecg6LeadServiceUUID, SixLeadRecorder::EcgService);
  EXPECT_EQ(ids.ecg6LeadCmdCharacteristicUUID, SixLeadRecorder::CommandCharacteristic);
  EXPECT_EQ(ids.ecg6LeadEcgCharacteristicUUID, SixLeadRecorder::EcgCharacteristic);
  EXPECT_EQ(ids.characteristicName(ids.batteryLevelCharacteristicUUID), "battery level");
  EXPECT_EQ(ids.serviceName(platform::bluetooth::BluetoothUUID(0x1234)), "Unknown service: 1234");

  ZQBluetoothDeviceProperties p;
  EXPECT_EQ(p.deviceData(), "");
  p.batteryLevel = 87;
  EXPECT_EQ(p.deviceData(), "BAT=87");
  p.serialNumber = "A1";
  EXPECT_EQ(p.deviceData(), "SN=A1,BAT=87");
  p.firmwareRevision = "2.1";
  EXPECT_EQ(p.recorderHardware(), "quillon");
  p.hardwareRevision = "3";
  EXPECT_EQ(p.recorderHardware(), "quillon hw3 fw2.1");
}

TEST_F(EcgSixLeadController, DeviceObjectDecodesWordsAndIgnoresOtherDisconnections) {
  auto peripheral = std::make_shared<platform::bluetooth::Peripheral>(
      platform::UUID(), std::weak_ptr<platform::bluetooth::CentralManager>());
  auto device = std::make_shared<ZQQuillonDevice>(peripheral,
                                                  std::weak_ptr<ZQQuillonDeviceInternalDelegate>());
  EXPECT_FALSE(device->quillon_device());
  device->bluetoothECGDataReceived(platform::Data{1, 2, 3, 4});  // no core device yet: nothing
  device->enableCaptureWithMode(1, false, std::weak_ptr<ZQQuillonDeviceDelegate>(),
                                std::weak_ptr<ZQAudioDeviceDelegate>());
  ecgtone::CapturingReceiver receiver;
  device->device()->receiver = &receiver;
  // 7 bytes: three words (an odd last byte is ignored); 1000 µV with contact on reads 2000 units.
  device->bluetoothECGDataReceived(platform::Data{0xA0, 0x0F, 0xA0, 0x0F, 0xA0, 0x0F, 0x55});
  ASSERT_EQ(receiver.frames.size(), 3u);
  EXPECT_EQ(receiver.frames[0].lead_i, 2000);
  EXPECT_EQ(receiver.frames[0].lead_i_state, zq::LeadState::On);

  device->bluetoothDeviceControllerDeviceDisconnected(platform::UUID());
  EXPECT_EQ(receiver.frames.size(), 3u);
  device->bluetoothDeviceControllerDeviceDisconnected(device->uuid());
  ASSERT_EQ(receiver.frames.size(), 4u);
  EXPECT_EQ(receiver.frames[3].lead_i, zq::JKW_INT_NULL);

  // Capture is the voice's only: nothing without voice recording, the microphone with it.
  device->startCapturing();
  EXPECT_FALSE(device->audioInput());
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 0);
  device->enableCaptureWithMode(1, true, std::weak_ptr<ZQQuillonDeviceDelegate>(),
                                std::weak_ptr<ZQAudioDeviceDelegate>());
  device->startCapturing();
  EXPECT_TRUE(device->audioInput());
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 1);
  device->stopCapturing();
  EXPECT_FALSE(device->audioInput());
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 0);
}

}  // namespace
}  // namespace ritmova::testing::sixlead
