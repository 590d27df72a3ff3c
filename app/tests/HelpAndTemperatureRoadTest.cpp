// Two roads of the app as `vantaline` starts it (composition root, web-service stand-in on
// loopback, simulated radio, virtual clock; no app service installed here): a signed-in user
// outside North America opens the pairing-help notification and the region's pairing video
// opens, in the video app when the phone can open it, else on the watch page; and a temperature
// typed in from the dashboard's temperature tile is saved and posted to the temperature sync.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/DashboardTileSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/temperature/AddManualTemperatureViewController.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;

class HelpAndTemperatureRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    radio_.reset();
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A user signed in at the stand-in in `country`, as an earlier sign-in left the phone; the app
  // starts and settles on the home.
  void launchSignedIn(const std::string& email, const std::string& country) {
    // The account, the country, the database and the profile are all in place before
    // launchApplication, so that the start finds a user who is already signed in. A fatal
    // assertion in here ends this helper, not the test that called it.
    signInAtStandIn(*standIn_, email, "Help#Road-180");
    markUserSignedIn(email);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(email);
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setTemperatureUnit(0);
    profile.setIsSynced(true);
    storeRecord(profile);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(app());
    auto top = window() ? window()->topViewController() : nullptr;
    ASSERT_TRUE(vantaline::dashboardTabBarRoot())
        << "the signed-in home, not " << (top ? top->storyboardIdentifier() : "nothing");
  }
  static std::shared_ptr<platform::ui::Window> window() {
    auto delegate = vantaline::AppDelegate::current();
    return delegate ? delegate->window() : nullptr;
  }
  // The manual temperature entry on top of the window, through presentations and navigation.
  static std::shared_ptr<vantaline::AddManualTemperatureViewController> shownEntry() {
    // The walk steps from a navigation controller to its top screen until it meets the entry.
    // Another kind of screen, or no window, ends it with null, which the tests also use to see
    // that the entry has closed.
    auto shown = window() ? window()->topViewController() : nullptr;
    while (shown) {
      if (auto entry =
              std::dynamic_pointer_cast<vantaline::AddManualTemperatureViewController>(shown))
        return entry;
      auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(shown);
      shown = navigation ? navigation->topViewController() : nullptr;
    }
    return nullptr;
  }
  // Bodies keep the order of the journal, so back() is the last one posted to the path.
  std::vector<std::string> posted(const std::string& path) const {
    std::vector<std::string> bodies;
    for (const auto& sent : standIn_->journal())
      if (sent.path == path && sent.method == "POST")
        bodies.push_back(sent.body);
    return bodies;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(HelpAndTemperatureRoadTest, ThePairingHelpNoticeOpensThePairingVideoOutsideNorthAmerica) {
  launchSignedIn("help.video@example.org", "DE");
  auto& application = platform::ui::Application::shared();
  auto openNotice = [] {
    platform::NotificationRequest request;
    request.identifier = "devicePairingNotification";
    // The notice carries a page address of its own, yet the tests expect the region's video, so
    // what opens does not come from this entry.
    request.userInfo = Dictionary{{"Data", Value("https://www.tandry.example/pairing.html")},
                                  {"TYPE", Value("devicePairingNotification")}};
    platform::UserNotificationCenter::current().open(
        platform::UserNotificationCenter::current().deliver(request));
  };

  // Both schemes can be opened here, and the video app's address must win over the watch page.
  application.setOpenableSchemes({"youtube", "https"});
  openNotice();
  settleRunLoop(app(), 1);
  ASSERT_FALSE(application.openedURLs().empty()) << "the notice opened something";
  EXPECT_EQ(application.openedURLs().back(), "youtube://eu-pairing-en-US");

  // With "youtube" gone the same notice falls back to the watch page for the same video. The list
  // of opened addresses still holds the first one, hence back().
  application.setOpenableSchemes({"https"});
  openNotice();
  settleRunLoop(app(), 1);
  EXPECT_EQ(application.openedURLs().back(), "https://www.youtube.com/watch?v=eu-pairing-en-US");
}

TEST_F(HelpAndTemperatureRoadTest, AManualTemperatureFromTheTileIsSavedAndPosted) {
  launchSignedIn("help.temperature@example.org", "US");
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(stack);
  using D = vantaline::DashboardViewController;
  // The dashboard is the root of the selected tab's stack, so it is taken from the front whatever
  // may lie above it.
  auto dashboard = std::dynamic_pointer_cast<D>(stack->viewControllers().front());
  ASSERT_TRUE(dashboard);
  ASSERT_TRUE(tapDashboardTile(app(), *dashboard, D::temperatureTile));
  app().advance(1.5);
  settleRunLoop(app());
  ASSERT_TRUE(dashboard->temperatureDashboardView &&
              dashboard->temperatureDashboardView->temperatureView);
  auto manual = dashboard->temperatureDashboardView->temperatureView->manualReadingButton;
  ASSERT_TRUE(manual);
  auto tapped = app().tap(manual);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 1);
  auto entry = shownEntry();
  ASSERT_TRUE(entry) << "the tile's button opens the manual entry";
  // Emptied first, so that the field holds just the typed 36.6 whatever it showed before.
  entry->temperatureTextField->setText("");
  (void)app().type(entry->temperatureTextField, "36.6");
  settleRunLoop(app(), 5);  // what the start queued has gone up
  // From here the journal shows what the saves send and nothing from the start of the app.
  standIn_->clearJournal();
  {
    // A write that fails: the entry stays and nothing is uploaded.
    FullDisk full;
    entry->saveAction();
    app().advance(1);
  }
  // The full disk ended with the block above, so the save further down can write; the settling
  // gives a wrongly queued upload time to show itself.
  settleRunLoop(app(), 5);
  EXPECT_EQ(shownEntry(), entry) << "the entry stays after a failed save";
  EXPECT_TRUE(posted("/v2/sync/temp").empty());
  platform::ui::MessagePresenter::shared().hideAll();

  entry->saveAction();
  settleRunLoop(app(), 10);

  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto stored = (*database)->objects<vantaline::Temperature>().toVector();
  // One record after two saves: the failed attempt left nothing behind and the second stored its
  // value once.
  ASSERT_EQ(stored.size(), 1u);
  // With the profile's unit at 0 the typed 36.6 is stored as 36.6 Celsius, without conversion.
  EXPECT_DOUBLE_EQ(stored[0].temperatureInCelsius(), 36.6);
  const auto bodies = posted("/v2/sync/temp");
  ASSERT_FALSE(bodies.empty()) << "the temperature synchronisation posted";
  EXPECT_NE(bodies.back().find("36.6"), std::string::npos) << bodies.back();
  EXPECT_FALSE(shownEntry()) << "the entry closed after the save";
}

}  // namespace
}  // namespace apptest
