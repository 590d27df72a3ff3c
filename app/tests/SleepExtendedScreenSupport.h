// The extended sleep history reached as a user reaches it, in the whole app as `vantaline` starts
// it: the composition root, the web-service stand-in on loopback holding the user's nights, the
// simulated radio and the virtual clock at Thursday 10 December 2026 noon in Tokyo. A US user whose
// region shows sleep EXTENDED (dashboard and history) starts signed in, the nights come down, and
// the user opens the dashboard's sleep tile, scrolls its full view down and taps the trend button.
// No app service is installed here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "region/RegionSettingsManager.h"
#include "reports/DailyReportManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/SleepNightSupport.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/dashboard/SleepDetailsExtendedView.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"

namespace apptest::sleepextended {

// 2026-12-10 12:00 in Tokyo.
constexpr double kNowSeconds = 1'796'871'600.0;
// 06:40 in Tokyo on 10 December 2026.
constexpr int64_t kThisMorningMs = 1'796'852'400'000;
constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kGoal = 420;

class SleepExtendedScreenTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "sleeper@example.org";

  void SetUp() override { startOn("phone"); }
  // A fresh phone or tablet (an AppHarness device profile) with the stand-in and the radio.
  void startOn(const std::string& deviceProfile) {
    standIn_.reset();
    harness_.reset();
    harness_.emplace(deviceProfile);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNowSeconds));
    // Today's daily report was seen: it does not cover the dashboard.
    vantaline::DailyReportManager::shared().saveDailyReportDate();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // Night i ends i days before this morning at 06:40 after 7 h 5 min of sleep plus 5 i minutes
  // (up to 35 more). With firstDaysAgo, the newest night ends that many days before this morning.
  static std::vector<platform::Dictionary> cloudNights(int count, int64_t firstDaysAgo = 0) {
    std::vector<platform::Dictionary> nights;
    for (int64_t i = 0; i < count; ++i)
      nights.push_back(sleeperNight(kThisMorningMs - (i + firstDaysAgo) * kDayMs, 425 + 5 * (i % 8))
                           .toCloudRecord());
    return nights;
  }
  static size_t storedNights() {
    auto database = platform::db::Database::open();
    if (!database)
      return 0;
    (*database)->refresh();
    return (*database)->objects<vantaline::Sleep>().toVector().size();
  }

  // The signed-in start with the nights in the cloud, ended on the dashboard once they came down.
  void launchWithNights(int count, int64_t firstDaysAgo = 0) {
    const auto folder = shippedResourcesWithRegion("sleep-extended", [](platform::Dictionary& r) {
      platform::Dictionary display = *r.get("DISPLAY_CONFIGURATION").asDictionary();
      for (const char* features : {"DASHBOARD_FEATURE", "HISTORY_FEATURE"}) {
        platform::Dictionary table = *display.get(features).asDictionary();
        table.set("SLEEP", platform::Value("EXTENDED"));
        display.set(features, platform::Value(table));
      }
      r.set("DISPLAY_CONFIGURATION", platform::Value(display));
    });
    platform::Bundle::setResourceRoot(folder);
    signInAtStandIn(*standIn_, kEmail, "Sleep#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setDateOfBirth("19800502");
    profile.setGender("female");
    storeRecord(profile);
    vantaline::UserGoals goals;
    goals.setEmailAddress(kEmail);
    goals.setSleepGoal(kGoal);
    storeRecord(goals);
    if (count > 0)
      standIn_->storeRecords(kEmail, "/v2/sync/sleep", cloudNights(count, firstDaysAgo));
    vantaline::launchApplication();
    settleRunLoop(app());
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 5);
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [count] { return storedNights() == static_cast<size_t>(count); },
        std::chrono::seconds(600)))
        << "the nights came down: " << storedNights();
    // The dashboard offers the sleep tile once nights are stored.
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 5);
  }

  // The dashboard's sleep tile, its full view scrolled to the trend button and the button
  // tapped: the extended sleep history on top.
  std::shared_ptr<vantaline::HistorySleepExtendedViewController> openExtendedHistory() {
    auto dashboard = tapDashboardTile(app(), vantaline::DashboardViewController::sleepTile);
    if (!dashboard || !dashboard->sleepDetailsDashboardView)
      return nullptr;
    auto view = std::dynamic_pointer_cast<vantaline::SleepDetailsExtendedView>(
        dashboard->sleepDetailsDashboardView->sleepView);
    EXPECT_TRUE(view) << "the full sleep view of an EXTENDED region";
    if (!view)
      return nullptr;
    auto& scroll = *view->contentScrollView;
    scroll.setContentOffset(
        {0, std::max(0.0, scroll.contentSize().height - scroll.bounds().height())}, false);
    app().settle();
    const auto tapped = app().tap(view->seeYourTrendButton);
    EXPECT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app(), 5);
    auto screen = std::dynamic_pointer_cast<vantaline::HistorySleepExtendedViewController>(
        appNavigation()->topViewController());
    EXPECT_TRUE(screen) << "the trend button opens the extended sleep history";
    return screen;
  }

  static std::filesystem::path gallery() {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    return folder;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

}  // namespace apptest::sleepextended
