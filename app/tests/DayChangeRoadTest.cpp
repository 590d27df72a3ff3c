// The screens that hold "today" in the whole app as `vantaline` starts it, on the virtual clock:
// each moves to the new day at midnight while it is shown, shows the current day when the tab bar
// shows it again days later, and follows the phone's day across a daylight-saving night and a
// change of time zone. The user is signed in at the web-service stand-in; no app service is
// installed here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/SnapshotView.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/SelectionView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace apptest {
namespace {

constexpr const char* kDayChangeRoadEmail = "day.change.road@example.org";

// What happens to the phone while a holder is on screen (or behind another tab).
enum class DayChangeRoadStep { midnightWhileShown, shownAgainThreeDaysLater, zoneChange };

struct DayChangeRoadCase {
  const char* name;
  const char* zone;
  double startUtc;  // seconds since 1970
  DayChangeRoadStep step;
  const char* zoneAfter;  // for zoneChange
  const char* dayBefore;  // the day shown first, as a date title writes it
  const char* dayAfter;   // the day shown after the step
};

// 2024-03-12 22:40 UTC is 23:40 in Berlin; 2024-03-30 22:40 UTC is 23:40 in Berlin on the night
// the clocks go forward; 2024-03-13 00:10 UTC is 01:10 in Berlin and 20:10 the day before in New
// York.
const DayChangeRoadCase kDayChangeRoadCases[] = {
    {"MidnightWhileShown", "Europe/Berlin", 1710283200.0, DayChangeRoadStep::midnightWhileShown,
     nullptr, "Mar 12, 2024", "Mar 13, 2024"},
    {"ShownAgainThreeDaysLater", "Europe/Berlin", 1710283200.0,
     DayChangeRoadStep::shownAgainThreeDaysLater, nullptr, "Mar 12, 2024", "Mar 15, 2024"},
    {"DaylightSavingNight", "Europe/Berlin", 1711838400.0, DayChangeRoadStep::midnightWhileShown,
     nullptr, "Mar 30, 2024", "Mar 31, 2024"},
    {"FlightToNewYork", "Europe/Berlin", 1710288600.0, DayChangeRoadStep::zoneChange,
     "America/New_York", "Mar 13, 2024", "Mar 12, 2024"},
};

// The screens that hold today, each opened from its dashboard tile (the tile's tag).
enum class DayChangeRoadHolder { dailyOverview, bloodPressureTile };
struct DayChangeRoadHolderCase {
  const char* name;
  DayChangeRoadHolder holder;
  int64_t tileTag;
};
const DayChangeRoadHolderCase kDayChangeRoadHolders[] = {
    {"DailyOverview", DayChangeRoadHolder::dailyOverview, 99},
    {"BloodPressureTile", DayChangeRoadHolder::bloodPressureTile, 101},
};

void PrintTo(const DayChangeRoadCase& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(const DayChangeRoadHolderCase& c, std::ostream* os) {
  *os << c.name;
}

using DayChangeRoadParam = std::tuple<DayChangeRoadHolderCase, DayChangeRoadCase>;

class DayChangeRoadTest : public ::testing::TestWithParam<DayChangeRoadParam> {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create(step().zone));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(step().startUtc));
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }

  static const DayChangeRoadHolderCase& holder() { return std::get<0>(GetParam()); }
  static const DayChangeRoadCase& step() { return std::get<1>(GetParam()); }

  void launchSignedIn() {
    // The blood-pressure tile that shows one day's readings under its date title (without the
    // symptoms pages, which take its place).
    const auto folder =
        shippedResourcesWithRegion("day-change-road", [](platform::Dictionary& configuration) {
          platform::Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
          platform::Dictionary features = *display.get("DASHBOARD_FEATURE").asDictionary();
          features.set("BLOODPRESSURE", platform::Value("STANDARD"));
          display.set("DASHBOARD_FEATURE", features);
          display.set("SYMPTOMS_FEATURE", platform::Value(false));
          configuration.set("DISPLAY_CONFIGURATION", display);
        });
    platform::Bundle::setResourceRoot(folder);
    signInAtStandIn(*standIn_, kDayChangeRoadEmail, "Day#Change-254");
    markUserSignedIn(kDayChangeRoadEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kDayChangeRoadEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(*harness_, 5);
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
  }

  // Runs the case's step on the phone; a step that takes the holder's tab (`holderTab`) away
  // brings it back after.
  void runStep(size_t holderTab) {
    const DayChangeRoadCase& c = step();
    switch (c.step) {
      case DayChangeRoadStep::midnightWhileShown:
        settleRunLoop(*harness_, 30 * 60);
        break;
      case DayChangeRoadStep::shownAgainThreeDaysLater: {
        auto tabs = vantaline::dashboardTabBarRoot();
        ASSERT_TRUE(tabs) << "the signed-in home";
        auto away = harness_->tap(tabs->tabItemView(holderTab == 0 ? 1 : 0));
        ASSERT_TRUE(away) << away.error().description();
        settleRunLoop(*harness_, 3 * 86400);
        auto back = harness_->tap(tabs->tabItemView(holderTab));
        ASSERT_TRUE(back) << back.error().description();
        settleRunLoop(*harness_);
        break;
      }
      case DayChangeRoadStep::zoneChange:
        platform::TimeZone::setDefault(platform::TimeZone::create(c.zoneAfter));
        settleRunLoop(*harness_);
        break;
    }
  }

  // The dashboard with the holder's tile tapped; null with a test failure when missing.
  std::shared_ptr<vantaline::DashboardViewController> openHolder() {
    auto navigation = appNavigation();
    auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        navigation ? navigation->topViewController() : nullptr);
    EXPECT_TRUE(dashboard && dashboard->dashBoardTilesView) << "the dashboard is shown";
    if (!dashboard || !dashboard->dashBoardTilesView)
      return nullptr;
    std::shared_ptr<platform::ui::View> tile;
    for (const auto& shown : dashboard->dashBoardTilesView->tiles)
      if (shown->tag() == holder().tileTag)
        tile = shown;
    EXPECT_TRUE(tile) << "the dashboard offers the tile";
    if (!tile || !harness_->tap(tile))
      return nullptr;
    settleRunLoop(*harness_);
    return dashboard;
  }

  // The holder's date title as shown, and whether the day it holds is today in the phone's zone
  // of now; nullopt with a test failure when the holder is missing.
  std::optional<std::pair<std::string, bool>> shownDay(vantaline::DashboardViewController& screen) {
    const platform::Date today = vantaline::startOfDay(platform::Clock::now());
    if (holder().holder == DayChangeRoadHolder::dailyOverview) {
      auto snapshot =
          screen.overView
              ? std::dynamic_pointer_cast<vantaline::SnapshotView>(screen.overView->overviewView)
              : nullptr;
      EXPECT_TRUE(snapshot && snapshot->dateTitleLabel) << "the extended daily overview is shown";
      if (!snapshot || !snapshot->dateTitleLabel)
        return std::nullopt;
      return std::make_pair(snapshot->dateTitleLabel->text(), true);
    }
    auto tile = screen.bloodPressureDashboardView
                    ? std::dynamic_pointer_cast<vantaline::BloodPressureDashboardView>(
                          screen.bloodPressureDashboardView->bpView)
                    : nullptr;
    EXPECT_TRUE(tile && tile->selectionView) << "the day-by-day blood-pressure tile is shown";
    if (!tile || !tile->selectionView)
      return std::nullopt;
    return std::make_pair(tile->selectionView->dateLabel->text(),
                          tile->viewModel->readingStartDate == today);
  }

  // What the holder's title must say for a day: the overview writes the date, the tile "Today".
  static std::string expectedTitle(const char* day) {
    return holder().holder == DayChangeRoadHolder::dailyOverview
               ? std::string(day)
               : vantaline::localized("activity_your_day_today");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_P(DayChangeRoadTest, TheHolderShowsTheCurrentDay) {
  launchSignedIn();
  auto dashboard = openHolder();
  ASSERT_TRUE(dashboard);
  auto before = shownDay(*dashboard);
  ASSERT_TRUE(before);
  EXPECT_NE(before->first.find(expectedTitle(step().dayBefore)), std::string::npos)
      << before->first;
  EXPECT_TRUE(before->second) << "it holds today";
  runStep(0);
  auto after = shownDay(*dashboard);
  ASSERT_TRUE(after);
  EXPECT_NE(after->first.find(expectedTitle(step().dayAfter)), std::string::npos) << after->first;
  EXPECT_TRUE(after->second) << "it holds the new today, from its midnight in the phone's zone";
  EXPECT_TRUE(harness_->isShowingText(after->first));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(
      folder / (std::string("DayChangeRoad") + holder().name + step().name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Holders,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadHolders),
                                            ::testing::ValuesIn(kDayChangeRoadCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace apptest
