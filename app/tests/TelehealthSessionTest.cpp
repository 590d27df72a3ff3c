// The telehealth sessions of ConnectivityManager over the device SDK and the simulated radio, on
// the virtual clock, as a recording pairing screen and transfer driver hear them: which scan a
// model starts and which advertisement it connects, the one report every ending gives (found and
// paired, not found, Bluetooth off, refused, timed out, cancelled, no clock, busy), the waits of
// pairing and transfer, and a transfer's readings saved before it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectivityManager.h"
#include "devices/sdk/ZKMDeviceManager.h"
#include "devices/telehealth/TeleHealthConnectedDevice.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::telehealthsessiontest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ConnectionMode;
using vantaline::ConnectivityManager;
using vantaline::TeleHealthConnectedDevice;
using vantaline::TeleHealthPairDeviceModel;

const std::string kMonitorName = "THBP1_00000300A1";  // included group 0x0300 = 768

class RecordingScreen : public vantaline::ZKMTelehealthPairDelegate,
                        public vantaline::ConnectivityManagerTransferDelegate {
 public:
  void telehealthPairingDidFail(const platform::Error& error) override {
    reports.push_back("fail " + std::to_string(error.code()));
  }
  void telehealthConnectionStateDidChange(int64_t state) override { states.push_back(state); }
  void telehealthPairingDidFinish(bool success, const Dictionary& info) override {
    reports.push_back(success ? "paired" : "not paired");
    paired = info;
  }
  void onTransferSuccess() override { reports.push_back("transferred"); }
  void onTransferFailureWithError(const platform::Error& error) override {
    reports.push_back("transfer failed " + std::to_string(error.code()));
  }
  std::vector<std::string> reports;
  std::vector<int64_t> states;
  std::optional<Dictionary> paired;
};

std::shared_ptr<TeleHealthPairDeviceModel> model(const std::string& group,
                                                 const std::string& secondary = "",
                                                 int64_t category = 0) {
  return std::make_shared<TeleHealthPairDeviceModel>(
      Dictionary{{"identifier", Value("TH-BP1")},
                 {"deviceGroupIncludedGroupIDKey", Value(group)},
                 {"secondaryDeviceGroupIncludedGroupIDKey", Value(secondary)},
                 {"category", Value(category)}},
      "Monitor");
}

class TelehealthSessionTest : public RegistryTest {
 public:  // the cases arrange the radio through the fixture
  void SetUp() override {
    RegistryTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    if (makeSdkFirst_) {
      vantaline::sdk::ZKMDeviceManager::sharedManager();
      runFor(1);
    }
    manager_ = ConnectivityManager::create();
    screen_ = std::make_shared<RecordingScreen>();
    manager_->pairDelegateZKMTelehealth = screen_;
    manager_->transferDelegate = screen_;
  }
  void TearDown() override {
    runFor(200);
    manager_.reset();
    platform::Log::removeSink(log_);
    platform::TimeZone::setDefault(std::nullopt);
    RegistryTest::TearDown();
  }
  void runFor(double seconds) { clock_->clock().runFor(seconds); }

  // A standard monitor holding `count` readings; it reports its clock unless told not to.
  std::shared_ptr<sim::BloodPressureMonitor> addMonitor(int count, bool currentTime = true) {
    auto monitor = sim::BloodPressureMonitor::create(kMonitorName);
    sim::BloodPressureMonitor::Behaviour behaviour;
    behaviour.notifyCurrentTimeWithReadings = currentTime;
    monitor->setBehaviour(behaviour);
    std::vector<sim::BloodPressureReading> readings;
    for (int i = 0; i < count; ++i) {
      sim::BloodPressureReading r;
      r.systolic = static_cast<uint16_t>(121 + i);
      r.diastolic = 79;
      r.timeStamp = std::array<uint16_t, 6>{2026, 12, 1, 8, static_cast<uint16_t>(i), 0};
      r.pulseRate = 61;
      readings.push_back(r);
    }
    monitor->setReadings(readings);
    radio_->addDevice(monitor);
    added_.push_back(monitor);
    return monitor;
  }
  TeleHealthConnectedDevice registered(const sim::SimulatedDevice& device) {
    TeleHealthConnectedDevice record;
    record.deviceLocalName = kMonitorName;
    record.uuid = device.identifier().uuidString();
    return record;
  }
  size_t linesWith(const std::string& text) {
    size_t n = 0;
    for (const auto& line : log_->lines())
      n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  size_t storedReadings() { return database_->objects<vantaline::BloodPressure>().count(); }

  // Whether the device SDK is made (and its radio state settled) before the case runs.
  bool makeSdkFirst_ = true;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<ConnectivityManager> manager_;
  std::shared_ptr<RecordingScreen> screen_;
  std::vector<std::shared_ptr<sim::SimulatedDevice>> added_;
};

TEST_F(TelehealthSessionTest, APairingConnectsTheFirstMatchOnceAndHandsOverTheDevice) {
  auto monitor = addMonitor(2);
  manager_->startTelehealthScan(model("999", "768"));  // the secondary group matches
  runFor(30);

  EXPECT_EQ(screen_->reports, std::vector<std::string>{"paired"});
  ASSERT_TRUE(screen_->paired);
  EXPECT_EQ(screen_->paired->get("deviceLocalName"), Value(kMonitorName));
  EXPECT_EQ(screen_->paired->get("uuid"), Value(monitor->identifier().uuidString()));
  EXPECT_FALSE(manager_->pairDelegateZKMTelehealth.lock());
  // The monitor kept advertising until the scan stopped: one connection all the same.
  EXPECT_EQ(linesWith("Start connecting to Telehealth device"), 1u);
  EXPECT_EQ(linesWith("Telehealth Pair Success"), 1u);
  EXPECT_EQ(screen_->states.front(), 2);
  EXPECT_NE(std::find(screen_->states.begin(), screen_->states.end(), 3), screen_->states.end());
  EXPECT_EQ(storedReadings(), 2u) << "a pairing saves what the device held";
}

TEST_F(TelehealthSessionTest, AdvertisementsWithoutANameGroupOrIdentifierAreIgnored) {
  const auto wanted = model("768");
  const std::string id = "8C1F7F4A-5E31-4B7E-9F3D-2A6C1B0E9D11";
  const Dictionary named{{"localName", Value(kMonitorName)}};
  manager_->startTelehealthScan(wanted);  // nothing on the air
  const std::vector<std::pair<const char*, Dictionary>> ignored{
      {"no advertisement data", {{"identifier", Value(id)}}},
      {"advertisement not a dictionary",
       {{"identifier", Value(id)}, {"advertisementData", Value("x")}}},
      {"no local name", {{"identifier", Value(id)}, {"advertisementData", Value(Dictionary{})}}},
      {"local name not text",
       {{"identifier", Value(id)},
        {"advertisementData", Value(Dictionary{{"localName", Value(int64_t{7})}})}}},
      {"another group",
       {{"identifier", Value(id)},
        {"advertisementData", Value(Dictionary{{"localName", Value("THWS1_00000310A1")}})}}},
      {"no identifier", {{"advertisementData", Value(named)}}},
      {"identifier not a UUID",
       {{"identifier", Value("not-a-uuid")}, {"advertisementData", Value(named)}}},
  };
  for (const auto& [what, info] : ignored) {
    manager_->telehealthScanSaw(info, wanted);
    EXPECT_EQ(linesWith("Start connecting to Telehealth device"), 0u) << what;
  }
  const Dictionary matching{{"identifier", Value(id)}, {"advertisementData", Value(named)}};
  manager_->telehealthScanSaw(matching, wanted);
  EXPECT_EQ(linesWith("Start connecting to Telehealth device"), 1u);
  manager_->telehealthScanSaw(matching, wanted);
  EXPECT_EQ(linesWith("Start connecting to Telehealth device"), 1u)
      << "a repeated advertisement before the scan stopped connects nothing more";
  runFor(70);
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"fail 6021"}) << "no such peripheral";
}

TEST_F(TelehealthSessionTest, EveryPairingEndingGivesOneReport) {
  struct Case {
    const char* what;
    std::function<void(TelehealthSessionTest&)> arrange;
    std::shared_ptr<TeleHealthPairDeviceModel> model;
    std::string report;
    double seconds;
  };
  const std::vector<Case> cases{
      {"no catalogue entry", [](TelehealthSessionTest&) {}, nullptr, "fail 0", 1},
      {"nothing matches within 60 s", [](TelehealthSessionTest& t) { t.addMonitor(1); },
       model("784"), "fail 6029", 61},
      {"category 1 scans for scales only", [](TelehealthSessionTest& t) { t.addMonitor(1); },
       model("768", "", 1), "fail 6029", 61},
      {"Bluetooth off",
       [](TelehealthSessionTest& t) {
         t.radio_->setState(platform::bluetooth::ManagerState::PoweredOff);
       },
       model("768"), "fail 6016", 5},
      {"the monitor refuses the connection",
       [](TelehealthSessionTest& t) { t.addMonitor(1)->failConnects(5); }, model("768"),
       "fail 6021", 30},
      {"the connection times out",
       [](TelehealthSessionTest& t) {
         auto monitor = t.addMonitor(1);
         auto timing = monitor->timing();
         timing.connect = std::chrono::seconds(120);
         monitor->setTiming(timing);
       },
       model("768"), "fail 6029", 75},
      {"no current time, even with its records saved",
       [](TelehealthSessionTest& t) { t.addMonitor(3, false); }, model("768"), "fail 6021", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen_->reports.clear();
    manager_->pairDelegateZKMTelehealth = screen_;
    c.arrange(*this);
    manager_->startTelehealthScan(c.model);
    runFor(c.seconds);
    EXPECT_EQ(screen_->reports, std::vector<std::string>{c.report});
    EXPECT_FALSE(manager_->pairDelegateZKMTelehealth.lock());
    runFor(120);
    EXPECT_EQ(screen_->reports.size(), 1u) << "one report per session";
    for (const auto& device : added_)
      radio_->removeDevice(device->identifier());
    added_.clear();
    radio_->setState(platform::bluetooth::ManagerState::PoweredOn);
    runFor(1);
  }
}

TEST_F(TelehealthSessionTest, TransfersWaitTenSecondsAndReportToTheDriver) {
  EXPECT_EQ(ConnectivityManager::telehealthSessionOptions(ConnectionMode::transfer),
            (Dictionary{{"optReadMeasurementRecords", Value(true)},
                        {"optConnectionWaitTime", Value(10.0)}}));
  EXPECT_EQ(ConnectivityManager::telehealthSessionOptions(ConnectionMode::pair)
                .get("optConnectionWaitTime"),
            Value(60.0));

  auto monitor = addMonitor(3);
  radio_->markKnown(monitor->identifier());
  auto timing = monitor->timing();
  timing.connect = std::chrono::seconds(20);
  monitor->setTiming(timing);
  manager_->startTelehealthTransfer(registered(*monitor));
  runFor(12);
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"transfer failed 6029"});
  ASSERT_TRUE(manager_->errorInOperations.count(kMonitorName));
  EXPECT_EQ(manager_->errorInOperations[kMonitorName]->errorCode(), 6029);

  // A session the device already has: the SDK refuses it as busy, which fails the transfer.
  screen_->reports.clear();
  timing.connect = std::chrono::milliseconds(50);
  monitor->setTiming(timing);
  vantaline::sdk::ZKMDeviceManager::sharedManager()->startSessionWithDevice(
      monitor->identifier(), [](auto, const Value&) {}, [](auto) {}, [](auto) {},
      Dictionary{{"optReadMeasurementRecords", Value(true)}});
  runFor(0.02);
  manager_->startTelehealthTransfer(registered(*monitor));
  runFor(5);
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"transfer failed 6019"});
  EXPECT_TRUE(linesWith("Telehealth error code: 4"));
  runFor(30);

  // A stored identifier that is not a UUID reaches the driver too, and the syncing flag goes.
  screen_->reports.clear();
  ConnectivityManager::shared().setIsSyncingStatus(true);
  TeleHealthConnectedDevice broken = registered(*monitor);
  broken.uuid = "UUID-" + kMonitorName;
  manager_->startTelehealthTransfer(broken);
  runFor(1);
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"transfer failed 5"});
  EXPECT_FALSE(ConnectivityManager::shared().isSyncingStatus());
}

// The first transfer after the app starts makes the SDK: the session waits for the radio's state
// instead of taking the state not known yet for Bluetooth off.
class TelehealthFirstSessionTest : public TelehealthSessionTest {
 public:
  TelehealthFirstSessionTest() { makeSdkFirst_ = false; }
};

TEST_F(TelehealthFirstSessionTest, TheFirstTransferWaitsForTheRadiosState) {
  auto monitor = addMonitor(2);
  radio_->markKnown(monitor->identifier());
  // The radio has not said yet whether it is on when the transfer starts.
  radio_->setState(platform::bluetooth::ManagerState::Unknown);
  manager_->startTelehealthTransfer(registered(*monitor));
  runFor(0.5);
  radio_->setState(platform::bluetooth::ManagerState::PoweredOn);
  runFor(15);
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"transferred"});
  EXPECT_EQ(storedReadings(), 2u);
}

TEST_F(TelehealthSessionTest, ATransferSavesTheReadingsBeforeItReportsAndNotifiesASecondLater) {
  auto monitor = addMonitor(3);
  radio_->markKnown(monitor->identifier());
  // The saver tells the user of a telehealth device too; the session's own notice carries whether
  // the transfer was manual, a second after the success.
  std::vector<std::pair<double, Value>> notified;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "dataTransferNotifyUserAction", [&](const platform::Notification& n) {
        notified.emplace_back(clock_->clock().now().timeIntervalSince1970, n.object);
      });
  manager_->isManualSync = true;
  ConnectivityManager::shared().setIsSyncingStatus(true);
  manager_->startTelehealthTransfer(registered(*monitor));
  ASSERT_TRUE(clock_->clock().runUntil([&] { return !screen_->reports.empty(); }, 30.0));
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"transferred"});
  EXPECT_EQ(storedReadings(), 3u) << "saved before the success";
  EXPECT_FALSE(ConnectivityManager::shared().isSyncingStatus());
  EXPECT_EQ(linesWith("Telehealth Transfer Success"), 1u);
  const double succeeded = clock_->clock().now().timeIntervalSince1970;
  runFor(2);
  ASSERT_FALSE(notified.empty());
  EXPECT_NEAR(notified.back().first - succeeded, 1.0, 1e-6);
  EXPECT_EQ(notified.back().second, Value(true));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(TelehealthSessionTest, ASessionCancelledWhileConnectingReportsCancelled) {
  auto monitor = addMonitor(2);
  auto timing = monitor->timing();
  timing.connect = std::chrono::seconds(10);
  monitor->setTiming(timing);
  manager_->startTelehealthScan(model("768"));
  runFor(2);
  ASSERT_TRUE(screen_->reports.empty());
  vantaline::sdk::ZKMDeviceManager::sharedManager()->cancelSessionWithDevice(monitor->identifier());
  runFor(5);
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"fail 6026"});
  EXPECT_EQ(storedReadings(), 0u);
}

TEST_F(TelehealthSessionTest, ATransferWhoseReadingsCannotBeSavedFails) {
  auto monitor = addMonitor(3);
  radio_->markKnown(monitor->identifier());
  {
    FullDisk full;
    manager_->startTelehealthTransfer(registered(*monitor));
    ASSERT_TRUE(clock_->clock().runUntil([&] { return !screen_->reports.empty(); }, 30.0));
    vantaline::TransferWriter::queue()->sync([] {});
  }
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"transfer failed 6019"});
  EXPECT_EQ(storedReadings(), 0u);
  EXPECT_EQ(linesWith("Telehealth Transfer Success"), 0u);

  screen_->reports.clear();
  runFor(5);
  manager_->startTelehealthTransfer(registered(*monitor));
  ASSERT_TRUE(clock_->clock().runUntil([&] { return !screen_->reports.empty(); }, 30.0));
  EXPECT_EQ(screen_->reports, std::vector<std::string>{"transferred"});
  EXPECT_EQ(storedReadings(), 3u);
}

}  // namespace
}  // namespace apptest::telehealthsessiontest
