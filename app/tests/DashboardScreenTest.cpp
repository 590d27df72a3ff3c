// The dashboard screen in the launched app: one registration per observed name however often it
// appears, the temperature tile after a thermometer pairing, the migration progress only outside
// North America, the notification master switch, the stored tile request, the insight strip's
// heights and the pulse-wave alert of the latest-reading tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "insights/InsightView.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "screen/BaseNavigationController.h"
#include "tests/VitalsTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"

namespace apptest {
namespace {

using platform::Value;

// Counts the runs of the handlers of names observed on every appearance.
class CountingDashboard : public vantaline::DashboardViewController {
 public:
  void reloadViewMedication() override { ++medicationReloads; }
  void reloadCardiogramView(const platform::Notification&) override { ++cardiogramReloads; }
  void handleAppEnterInForeground() override { ++foregrounds; }
  int medicationReloads = 0;
  int cardiogramReloads = 0;
  int foregrounds = 0;
};

class DashboardScreenTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    tileToken_ = platform::NotificationCenter::defaultCenter().addObserver(
        "dashboardTileSelected",
        [this](const platform::Notification& n) { selected_.push_back(n.object.longLongValue()); });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(tileToken_);
    navigation_.reset();
    VitalsAppTest::TearDown();
  }
  template <class T = vantaline::DashboardViewController>
  std::shared_ptr<T> showDashboard() {
    auto dashboard = std::make_shared<T>();
    navigation_ = vantaline::BaseNavigationController::make(dashboard);
    app().show(navigation_);
    app().settle();
    selected_.clear();
    return dashboard;
  }
  // Another screen over the dashboard, then back.
  void coverAndReturn() {
    navigation_->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    app().settle();
    navigation_->popViewController(false);
    app().settle();
  }
  void useDisplay(const std::string& key, Value value) {
    useRegion([&](platform::Dictionary& c) { setDisplay(c, key, value); });
  }
  static void post(const std::string& name) {
    platform::NotificationCenter::defaultCenter().post(name);
  }

  std::shared_ptr<platform::ui::NavigationController> navigation_;
  platform::NotificationCenter::Token tileToken_;
  std::vector<int64_t> selected_;
};

// Two appearances keep one registration of each name: one post, one handler run. The foreground
// observer goes with the screen and comes back with it.
TEST_F(DashboardScreenTest, TwoAppearancesKeepOneRegistrationPerName) {
  useDisplay("DASHBOARD_FEATURE", Value(platform::Dictionary{{"OVERVIEW", Value("EXTENDED")}}));
  auto dashboard = showDashboard<CountingDashboard>();
  coverAndReturn();
  post("reloadCardiogramView");
  post("capwellDeviceMedicationTracked");
  post(platform::ui::Application::willEnterForegroundNotification);
  EXPECT_EQ(dashboard->cardiogramReloads, 1);
  EXPECT_EQ(dashboard->medicationReloads, 1);
  EXPECT_EQ(dashboard->foregrounds, 1);

  navigation_->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  app().settle();
  post(platform::ui::Application::willEnterForegroundNotification);
  post("reloadCardiogramView");
  EXPECT_EQ(dashboard->foregrounds, 1) << "not observed while covered";
  EXPECT_EQ(dashboard->cardiogramReloads, 2) << "kept until the screen goes";
}

// A thermometer pairing asks for the temperature tile: the next appearance selects it once.
TEST_F(DashboardScreenTest, TheTemperatureTileOpensOnceAfterAThermometerPairing) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "showTemperatureTileAfterPairingSuccess");
  auto dashboard = std::make_shared<vantaline::DashboardViewController>();
  selected_.clear();
  navigation_ = vantaline::BaseNavigationController::make(dashboard);
  app().show(navigation_);
  app().settle();
  EXPECT_EQ(std::count(selected_.begin(), selected_.end(), 109), 1);
  EXPECT_FALSE(defaults->boolForKey("showTemperatureTileAfterPairingSuccess"));
  coverAndReturn();
  EXPECT_EQ(std::count(selected_.begin(), selected_.end(), 109), 1);
}

// Outside North America the screen listens for the migration; in North America it does not (the
// North-American countries go first: the listening, once started, stays).
TEST_F(DashboardScreenTest, OnlyOutsideNorthAmericaTheMigrationIsFollowed) {
  struct Case {
    std::string country;
    bool followed;
  };
  for (const Case& c : {Case{"US", false}, Case{"CA", false}, Case{"DE", true}}) {
    SCOPED_TRACE(c.country);
    selectCountry(c.country);
    auto dashboard = showDashboard();
    post("TDGlobalDataMigrationStart");
    app().settle();
    const auto& received = vantaline::TDGlobalMigrationManager::shared().receivedNotifications();
    EXPECT_EQ(!received.empty(), c.followed);
    navigation_.reset();
    app().show(std::make_shared<platform::ui::ViewController>());
    app().settle();
  }
}

// The master switch goes on when a notification it governs is on; nothing changes otherwise or
// without the user's record.
TEST_F(DashboardScreenTest, TheMasterSwitchFollowsTheNotificationsItGoverns) {
  struct Case {
    const char* label;
    bool sync, insights, afib, master;
    bool expected;
    bool dailyReport = false;
  };
  const std::string email = vantaline::UserProfileManager::currentUserEmail();
  for (const Case& c : {Case{"sync on", true, false, false, false, true},
                        Case{"insights on", false, true, false, false, true},
                        Case{"daily report on", false, false, false, false, true, true},
                        Case{"afib without a pulse-wave monitor", false, false, true, false, false},
                        Case{"all off", false, false, false, false, false},
                        Case{"already on", false, false, false, true, true}}) {
    SCOPED_TRACE(c.label);
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(email);
    settings.setSyncCompleteNotification(c.sync);
    settings.setInsightsNotification(c.insights);
    settings.setDailyReport(c.dailyReport);
    settings.setAfibDetectionNotification(c.afib);
    settings.setNotification(c.master);
    settings.setIsSynced(true);
    store(settings);
    showDashboard();
    auto stored = vantaline::UserAppSettings::find(email);
    ASSERT_TRUE(stored);
    const vantaline::UserAppSettings copy(stored->detachedCopy());
    EXPECT_EQ(copy.notification(), c.expected);
    EXPECT_EQ(copy.isSynced(), c.expected == c.master) << "a change goes up again";
  }
}

// A stored tile request opens its tile and is removed; a type without a tile or an unknown text
// leaves it stored. A switched-off temperature tile opens the blood-pressure tile instead.
TEST_F(DashboardScreenTest, AStoredTileRequestOpensItsTile) {
  auto defaults = platform::UserDefaults::standard();
  struct Case {
    std::string request;
    std::optional<int64_t> tile;
  };
  saveSwitches({{"temperature", false}});
  for (const Case& c : {Case{"weight", 107}, Case{"medication", std::nullopt},
                        Case{"medicalAppointment", std::nullopt}, Case{"cardio", 104},
                        Case{"temperature", 101}, Case{"nonsense", std::nullopt}}) {
    SCOPED_TRACE(c.request);
    auto dashboard = showDashboard();
    defaults->setObject(Value(c.request), "tabToLoadAfterNotification");
    dashboard->loadTabAfterNotification();
    if (c.tile) {
      EXPECT_EQ(selected_, std::vector<int64_t>{*c.tile});
      EXPECT_FALSE(defaults->objectForKey("tabToLoadAfterNotification").isPresent());
    } else {
      EXPECT_TRUE(selected_.empty());
      EXPECT_EQ(defaults->stringForKey("tabToLoadAfterNotification"), c.request);
    }
  }
}

// The strip's height by country, tile index and overview layout.
TEST_F(DashboardScreenTest, TheInsightStripHeightFollowsCountryTileAndOverviewLayout) {
  struct Case {
    std::string country;
    std::string overview;
    int tile;
    double height;
  };
  for (const Case& c : {Case{"US", "STANDARD", 1, 55}, Case{"DE", "STANDARD", 1, 0},
                        Case{"DE", "STANDARD", 2, 55}, Case{"DE", "STANDARD", 0, 55},
                        Case{"DE", "EXTENDED", 0, 0}, Case{"US", "EXTENDED", 6, 55}}) {
    SCOPED_TRACE(c.country + " " + c.overview + " " + std::to_string(c.tile));
    useDisplay("DASHBOARD_FEATURE", Value(platform::Dictionary{{"OVERVIEW", Value(c.overview)}}));
    selectCountry(c.country);
    auto dashboard = showDashboard();
    dashboard->layoutInsightView(c.tile);
    EXPECT_EQ(dashboard->insightViewHeight->constant(), c.height);
  }
}

// The pulse-wave alert is armed only as the onboarding state and the user's kind allow.
TEST_F(DashboardScreenTest, ThePulseWaveAlertIsArmedByOnboardingStateAndUserKind) {
  useRegion([](platform::Dictionary& c) {
    setDisplay(c, "DASHBOARD_FEATURE",
               Value(platform::Dictionary{{"BLOODPRESSURE", Value("EXTENDED")}}));
    setDisplay(c, "SYMPTOMS_FEATURE", Value(false));
  });
  // Full-offline users are European ones.
  selectCountry("DE");
  struct Case {
    const char* label;
    std::optional<bool> visited;
    bool fullOffline;
    bool force;
    bool armed;
  };
  auto defaults = platform::UserDefaults::standard();
  for (const Case& c : {Case{"full-offline, never onboarded", std::nullopt, true, false, true},
                        Case{"online, never onboarded", std::nullopt, false, false, false},
                        Case{"online, onboarding skipped", false, false, false, true},
                        Case{"full-offline, onboarding skipped", false, true, false, false},
                        Case{"forced", std::nullopt, false, true, true}}) {
    SCOPED_TRACE(c.label);
    vantaline::UserProfile profile;
    profile.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    profile.setIsFullOffline(c.fullOffline);
    store(profile);
    if (c.visited)
      defaults->setBool(*c.visited, "visitedBPMesurmentOnboardingFlow");
    else
      defaults->removeObjectForKey("visitedBPMesurmentOnboardingFlow");
    auto dashboard = showDashboard();
    auto latest = std::dynamic_pointer_cast<vantaline::BPDashboardLatestReadingView>(
        dashboard->bloodPressureDashboardView->bpView);
    ASSERT_TRUE(latest);
    latest->showPPWAlertForNewReading = false;
    defaults->setBool(true, "showPPWAlertForNewReading");
    dashboard->checkReminderAndPPWAlert(c.force);
    EXPECT_EQ(latest->showPPWAlertForNewReading, c.armed);
    EXPECT_EQ(defaults->boolForKey("showPPWAlertForNewReading"), !c.armed);
  }
}

}  // namespace
}  // namespace apptest
