// A registered telehealth monitor's automatic transfer in the app as `vantaline` starts it
// (composition root, web-service stand-in on loopback, simulated radio, virtual clock): the
// telehealth timer's 60-second tick connects the monitor by its stored identifier, its three
// stored readings land in the user's database, the transfer ends and the user is told a second
// later; the next tick reads the same readings again and stores none twice.
#include <gtest/gtest.h>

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
 protected:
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

}  // namespace
}  // namespace apptest::telehealthtransferroadtest
