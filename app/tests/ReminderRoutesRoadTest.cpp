// Reminders and the pairing-help notice opened on the dashboard of the app as `vantaline` starts
// it for the crawl's cloud user (US English), delivered as the crawl delivers them, driven through
// screencrawl::visit(): the weight reminder opens the weight tile with its tutorial overlay; once
// the overlay is skipped each notice takes the user to its tile, tab or page, and while the
// overlay is on screen each leaves the dashboard as it is (the pairing page waits for the
// dashboard's next appearance).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/ScreenCrawl.h"
#include "ui/ShellServices.h"
#include "ui/TopViewController.h"

namespace reminderroutesroad {
namespace {

using Dashboard = vantaline::DashboardViewController;

std::string notice(const std::string& name) {
  return "notification \"" + name + "\"";
}

const std::string kWeightReminder = notice("a weight reminder");
const std::string kSkipTutorial = "Button \"Skip\" in window";
const std::string kPairingPage = "https://example.com/pairing";

// What the user sees where the taps led.
struct Seen {
  std::string top;
  size_t tab = 99;
  int tile = 0;
  bool overlay = false;
  std::vector<std::string> opened;
  bool pairingPending = false;
};

Seen visitNotifications(const std::vector<std::string>& path) {
  const auto start = screencrawl::startNamed("notifications-phone-en");
  if (!start)
    throw std::runtime_error("the crawl has no start notifications-phone-en");
  Seen seen;
  auto visit = screencrawl::visit(*start, path, [&](platform::ui::AppHarness&) {
    auto top = vantaline::topViewController(vantaline::keyWindowRootViewController());
    seen.top = top ? top->className() : "";
    if (auto tabs = vantaline::dashboardTabBarRoot())
      seen.tab = tabs->selectedIndex();
    if (auto dashboard = std::dynamic_pointer_cast<Dashboard>(top))
      seen.tile = dashboard->selectedTileIndex();
    seen.overlay = vantaline::isTutorialOverlayShown();
    seen.opened = platform::ui::Application::shared().openedURLs();
    seen.pairingPending =
        platform::UserDefaults::standard()->boolForKey("gotoPairingInstructionURL");
  });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  return seen;
}

struct Route {
  const char* notification;
  const char* top;
  size_t tab;
  int tile;  // 0: not the dashboard
  bool opensPairingPage;
};

const Route kRoutes[] = {
    {"a resting heart rate reminder", "DashboardViewController", 0, Dashboard::bloodPressureTile,
     false},
    {"a general reminder", "DashboardViewController", 0, Dashboard::bloodPressureTile, false},
    {"a temperature reminder", "DashboardViewController", 0, Dashboard::temperatureTile, false},
    {"a medication reminder", "MedicationViewController", 2, 0, false},
    {"a pairing instruction", "DashboardViewController", 0, Dashboard::weightTile, true},
};

TEST(ReminderRoutesRoadTest, TheWeightReminderOpensTheWeightTileUnderItsTutorial) {
  const Seen seen = visitNotifications({kWeightReminder});
  EXPECT_EQ(seen.top, "DashboardViewController");
  EXPECT_EQ(seen.tile, Dashboard::weightTile);
  EXPECT_TRUE(seen.overlay);
}

TEST(ReminderRoutesRoadTest, WithTheTutorialSkippedEachNoticeTakesTheUserToItsPlace) {
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.notification);
    const Seen seen =
        visitNotifications({kWeightReminder, kSkipTutorial, notice(route.notification)});
    EXPECT_EQ(seen.top, route.top);
    EXPECT_EQ(seen.tab, route.tab);
    if (route.tile) {
      EXPECT_EQ(seen.tile, route.tile);
    }
    EXPECT_EQ(seen.opened, route.opensPairingPage ? std::vector<std::string>{kPairingPage}
                                                  : std::vector<std::string>{});
    EXPECT_FALSE(seen.pairingPending);
  }
}

TEST(ReminderRoutesRoadTest, WhileTheTutorialOverlayIsShownEachNoticeLeavesTheDashboard) {
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.notification);
    const Seen seen = visitNotifications({kWeightReminder, notice(route.notification)});
    EXPECT_EQ(seen.top, "DashboardViewController");
    EXPECT_EQ(seen.tab, 0u);
    EXPECT_EQ(seen.tile, Dashboard::weightTile);
    EXPECT_TRUE(seen.overlay);
    EXPECT_TRUE(seen.opened.empty()) << ::testing::PrintToString(seen.opened);
    // The pairing page is left for the dashboard's next appearance.
    EXPECT_EQ(seen.pairingPending, route.opensPairingPage);
  }
}

}  // namespace
}  // namespace reminderroutesroad
