// The fixture of the blood-pressure dashboard views' tests: the app as `vantaline` starts it
// (composition root, virtual clock at a chosen wall time in Berlin, web-service stand-in on
// loopback) with a user signed in at the stand-in, readings stored in the app's database, a plain
// host screen in the app's window, and pictures written to build/app/gallery/BPDashboard-*.png.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "analytics/WQAnalytics.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {

class BPDashboardAppTest : public AnalyticsAppTest {
 protected:
  // 2023-11-20 10:00 in Berlin (09:00 UTC), a Monday.
  static constexpr double kNow = 1'700'470'800;
  static constexpr const char* kEmail = "bp.dashboard@example.com";
  // The password launch() gives the user at the stand-in.
  static constexpr const char* kPassword = "Pressure#Cuff-21";

  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    setWallTime(kNow);
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    host_.reset();
    delegate_.reset();
    standIn_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }

  static void setWallTime(double seconds) {
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(seconds));
  }
  // The app started in the country with the user signed in at the stand-in (keeping data in the
  // cloud or not) and analytics on; a plain host screen is the window's root.
  void launch(const std::string& country, bool cloudUser = false) {
    selectCountry(country);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    signInAtStandIn(*standIn_, kEmail, kPassword);
    markUserSignedIn(kEmail);
    signIn(kEmail, "0a1b-2c3d-4e5f", [&](vantaline::UserProfile& profile) {
      profile.setCountry(country);
      profile.setCloudOpt(cloudUser);
      profile.setIsSynced(true);
    });
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(cloud);
    cloud->isRegionCloudCapable = cloudUser;
    cloud->cloudUserFromProfile = cloudUser;
    vantaline::WQAnalytics::configure();
    optIn();
    host_ = std::make_shared<platform::ui::ViewController>();
    delegate_->window()->setRootViewController(host_);
    app().settle();
  }
  // Leaves the first phone's app and sandbox behind; a new harness (an empty sandbox) reaches the
  // same web-service stand-in at the wall time given.
  void startOnANewPhone(double wallTime) {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    host_.reset();
    delegate_.reset();
    harness_.reset();
    harness_.emplace(deviceProfile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    setWallTime(wallTime);
    platform::net::NetworkSettings::setWebServiceBaseURL(standIn_->baseURL());
    setOnline(true);
  }
  // The started app's sign-in screen: the user launch() signed in types his address and password
  // and reaches the dashboard, whose first synchronisation then runs. Unless the first phone
  // uploaded goals of its own, the cloud is given some: past the profile set-up.
  void signInOnTheStartedApp(bool goalsUploaded = false) {
    if (!goalsUploaded)
      standIn_->updateProfile(
          kEmail, {{"goals", platform::Dictionary{{"steps", platform::Value("8000")}}}});
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(signInOnTheSignInScreen(app(), kEmail, kPassword))
        << "a new phone starts on the sign-in screen";
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "signed in, the dashboard shows";
  }

  // A reading of the user stored in the app's database, measured `startSeconds` (UTC) in Berlin.
  static vantaline::BloodPressure storeReading(double startSeconds,
                                               int64_t systolic = 128,
                                               int64_t diastolic = 84,
                                               int64_t pulse = 66) {
    vantaline::BloodPressure reading;
    const auto start = static_cast<int64_t>(startSeconds * 1000);
    reading.setStartDate(start);
    reading.setTransferDate(start);
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    reading.setPulse(pulse);
    const int64_t offset =
        platform::TimeZone::current().secondsFromGMT(platform::Date(startSeconds));
    reading.setTimeZone(std::to_string(offset));
    reading.setMeasurementLocalDate(start + offset * 1000);
    vantaline::BloodPressure stored(reading.detachedCopy());
    storeRecord(stored);
    return reading;
  }
  static std::vector<vantaline::BloodPressure> storedReadings() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return {};
    return (*database)->objects<vantaline::BloodPressure>().sorted("startDate", true).toVector();
  }
  // The app's window as the user sees it.
  static void draw(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("BPDashboard-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
  std::vector<std::string> requested() const {
    std::vector<std::string> sent;
    for (const auto& entry : standIn_->journal())
      sent.push_back(entry.method + " " + entry.path);
    return sent;
  }

  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<platform::ui::ViewController> host_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

}  // namespace apptest
