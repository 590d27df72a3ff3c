// A registered telehealth monitor's automatic transfer in the app as `vantaline` starts it
// (composition root, web-service stand-in on loopback, simulated radio, virtual clock): the
// telehealth timer's 60-second tick connects the monitor by its stored identifier, its three
// stored readings land in the user's database, the transfer ends and the user is told a second
// later; the next tick reads the same readings again and stores none twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UUID.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::telehealthtransferroadtest {
namespace {

constexpr const char* kEmail = "tele.road@example.org";
const std::string kMonitorName = "THBP1_00000300R1";  // TH-BP1: included group 768

class TelehealthTransferRoadTest : public ::testing::Test {
 public:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  size_t lines(const std::string& text) {
    size_t n = 0;
    for (const auto& line : log_->lines())
      n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  static size_t storedReadings() {
    auto database = platform::db::Database::open();
    return database ? (*database)->objects<vantaline::BloodPressure>().count() : 0;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(TelehealthTransferRoadTest, TheAutomaticTimerTransfersTheMonitorsReadingsOnce) {
  auto monitor = sim::BloodPressureMonitor::create(kMonitorName);
  sim::BloodPressureMonitor::Behaviour behaviour;
  behaviour.notifyCurrentTimeWithReadings = true;
  monitor->setBehaviour(behaviour);
  std::vector<sim::BloodPressureReading> readings;
  for (uint16_t i = 0; i < 3; ++i) {
    sim::BloodPressureReading r;
    r.systolic = 118 + i;
    r.diastolic = 76;
    r.pulseRate = 63;
    r.timeStamp = std::array<uint16_t, 6>{2023, 11, 14, 7, static_cast<uint16_t>(10 + i), 0};
    readings.push_back(r);
  }
  monitor->setReadings(readings);
  radio_->addDevice(monitor);
  radio_->markKnown(monitor->identifier());

  signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
  markUserSignedIn(kEmail);
  vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
  vantaline::registerApplicationClassesAndRecords();
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  vantaline::UserProfile profile;
  profile.setEmailAddress(kEmail);
  profile.setCountry("US");
  profile.setIsSynced(true);
  storeRecord(profile);
  vantaline::ConnectedDevice device;
  device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kMonitorName));
  device.setUuid(monitor->identifier().uuidString());
  device.setApp("TDM");
  device.setName("TH-BP1");
  device.setIsActive(1);
  device.setAutoSync(1);
  device.setIsTeleHealth(true);
  storeRecord(device);

  std::vector<double> notified;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "dataTransferNotifyUserAction", [&](const platform::Notification& n) {
        if (n.object == platform::Value(false) && lines("Telehealth Transfer Success") > 0)
          notified.push_back(platform::Clock::now().timeIntervalSince1970);
      });
  vantaline::launchApplication();
  settleRunLoop(*harness_);
  auto& shared = vantaline::ConnectivityManager::shared();

  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return lines("Telehealth Transfer Success") > 0; }, std::chrono::seconds(90)));
  const double succeeded = platform::Clock::now().timeIntervalSince1970;
  EXPECT_EQ(lines("Start Auto transfer in application state - "), 1u);
  EXPECT_EQ(lines("Telehealth Start Transfer"), 1u);
  EXPECT_EQ(storedReadings(), 3u);
  EXPECT_FALSE(shared.isSyncingStatus());
  platform::RunLoop::main().runFor(std::chrono::milliseconds(1500));
  ASSERT_FALSE(notified.empty());
  EXPECT_NEAR(notified.back() - succeeded, 1.0, 1e-6);

  // The next tick reads the same records: nothing is stored twice.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return lines("Telehealth Transfer Success") > 1; }, std::chrono::seconds(90)));
  EXPECT_EQ(storedReadings(), 3u);
  EXPECT_FALSE(shared.isSyncingStatus());
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The telehealth monitor (the newest device) on the radio and two maker monitors paired earlier
// and left at home, registered with the library at the start, so each transfer looks for them
// until its scan times out; the user signed in and the app started.
void launchWithMonitorsAway(TelehealthTransferRoadTest& test,
                            const std::shared_ptr<sim::BloodPressureMonitor>& monitor) {
  signInAtStandIn(*test.standIn_, kEmail, "Road#Pass-11");
  markUserSignedIn(kEmail);
  vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
  vantaline::registerApplicationClassesAndRecords();
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  vantaline::UserProfile profile;
  profile.setEmailAddress(kEmail);
  profile.setCountry("US");
  profile.setIsSynced(true);
  storeRecord(profile);
  const std::vector<std::pair<std::string, std::string>> away = {{"nodarvix_00000200a1", "SER-A1"},
                                                                 {"nodarvix_00000200a2", "SER-A2"}};
  int64_t updated = 1000;
  for (const auto& [name, serial] : away) {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(name);
    device.setUuid(platform::UUID().uuidString());
    device.setSerialId(serial);
    device.setApp("TDM");
    device.setName(serial);
    device.setIsActive(1);
    device.setAutoSync(1);
    device.setUpdatedTimestamp(updated++);
    storeRecord(device);
  }
  vantaline::ConnectedDevice device;
  device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kMonitorName));
  device.setUuid(monitor->identifier().uuidString());
  device.setApp("TDM");
  device.setName("TH-BP1");
  device.setIsActive(1);
  device.setAutoSync(1);
  device.setIsTeleHealth(true);
  storeRecord(device);
  vantaline::launchApplication();
  settleRunLoop(*test.harness_);
}

// Every tick of the telehealth timer asks for a transfer of all three devices while the shared
// queue still spends a minute looking for each monitor. A device that is already waiting in the
// queue is not queued again, so over ten minutes the queue never holds more than the three
// devices, and the telehealth monitor keeps getting its turn.
TEST_F(TelehealthTransferRoadTest, TicksWhileMonitorsAreOutOfReachQueueEachDeviceOnce) {
  auto monitor = sim::BloodPressureMonitor::create(kMonitorName);
  radio_->addDevice(monitor);
  radio_->markKnown(monitor->identifier());
  launchWithMonitorsAway(*this, monitor);
  auto& shared = vantaline::ConnectivityManager::shared();
  size_t longest = 0;
  for (int minute = 0; minute < 10; ++minute) {
    for (int second = 0; second < 60; second += 5) {
      platform::RunLoop::main().runFor(std::chrono::seconds(5));
      longest = std::max(longest, shared.pendingTransferCount());
    }
  }
  EXPECT_GE(lines("Start Transfer for SER-A1"), 2u) << "the monitors are looked for again";
  EXPECT_GE(lines("Start Transfer for SER-A2"), 2u);
  EXPECT_LE(longest, 3u) << "each device waits in the queue at most once";
  EXPECT_GE(lines("Telehealth Start Transfer"), 3u) << "the telehealth monitor keeps its turn";
}

// The user signs out on the profile while the queue looks for the first monitor and the second
// waits: the second is not looked for afterwards.
TEST_F(TelehealthTransferRoadTest, ASignOutLeavesNoDeviceWaitingInTheQueue) {
  auto monitor = sim::BloodPressureMonitor::create(kMonitorName);
  radio_->addDevice(monitor);
  radio_->markKnown(monitor->identifier());
  launchWithMonitorsAway(*this, monitor);
  auto& shared = vantaline::ConnectivityManager::shared();
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] {
        return lines("Start Transfer for SER-A2 with") > 0 && shared.pendingTransferCount() > 0;
      },
      std::chrono::seconds(120)));
  signOutOnTheProfile(*harness_);
  EXPECT_EQ(shared.pendingTransferCount(), 0u);
  const size_t before = lines(" with Resume Info - ");
  platform::RunLoop::main().runFor(std::chrono::seconds(300));
  EXPECT_EQ(lines(" with Resume Info - "), before) << "no device of the signed-out user is read";
}

}  // namespace
}  // namespace apptest::telehealthtransferroadtest
