// The dashboard's orientation and full-screen graph: when it agrees to turn (a table over tiles,
// region layouts, the placeholder and the flags), the status bar, the layout pass on a phone and a
// pad with different screens on top, a forced turn, a turn on the sleep and blood-pressure tiles,
// the reset the ECG screens ask for, and the blood-pressure graph expanded to full screen, drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "data/UserAppSettings.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/WindowScene.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "tests/AppTestSupport.h"
#include "tests/DashboardTileSupport.h"
#include "tests/NotificationTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::InterfaceOrientation;
using platform::ui::InterfaceOrientationMask;
using vantaline::DashboardViewController;

// Screens that stand in for the ones the full-screen state looks for by name, and another one.
class DashboardOrientationMonitorScreen : public platform::ui::ViewController {};
class DashboardOrientationResultScreen : public platform::ui::ViewController {};
// Registered under its own class name, which the layout pass gives no special treatment. With this
// screen on top a landscape phone still goes to full screen, but the bars stay shown, unlike under
// the two screens above.
class DashboardOrientationPlainScreen : public platform::ui::ViewController {};

// Fixture for a dashboard that lives inside the real home screen. `dashboard_`, `tabs_` and
// `delegate_` come from the base fixture and are used after `showDashboard()`. A test that needs a
// particular region calls `useDashboard()` first, so that the home screen comes up with it.
class DashboardOrientationTest : public NotificationAppTest {
 protected:
  void SetUp() override {
    NotificationAppTest::SetUp();
    selectCountry("US");
    signIn("turn@example.com");
  }
  // The message presenter, the screen, the orientation sensor and the resource root are shared by
  // the whole process. They are put back here, ahead of the base class's own teardown, or a tablet
  // profile or an altered region folder would carry over into the next test.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::unknown);
    platform::Bundle::setResourceRoot({});
    NotificationAppTest::TearDown();
  }

  // The North-American region with these dashboard layouts (none: no dashboard section) and the
  // symptom feature on or off.
  void useDashboard(const std::optional<Dictionary>& layouts, bool symptoms = false) {
    // The callback edits a copy of the display section and writes it back with `c.set`; without
    // that last step the edits would be lost with the copy. The section must be present in the
    // region, because its dictionary is dereferenced without a check.
    auto folder = shippedResourcesWithRegion("dashboard-orientation", [&](Dictionary& c) {
      Dictionary display = *c.get("DISPLAY_CONFIGURATION").asDictionary();
      if (layouts)
        display.set("DASHBOARD_FEATURE", Value(*layouts));
      else
        display.erase("DASHBOARD_FEATURE");
      display.set("SYMPTOMS_FEATURE", Value(symptoms));
      c.set("DISPLAY_CONFIGURATION", Value(display));
    });
    platform::Bundle::setResourceRoot(folder);
    // US is already selected by `SetUp`. Clearing the choice makes the following call a change
    // from no country to US, made after the new resource root is in place.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
    selectCountry("US");
  }
  // Brings up the home screen and clears whatever message came with it, since a pop-up left on
  // screen could hold back the turn that a test is about. A failed ASSERT here returns from this
  // helper alone; the calling test carries on.
  void showDashboard() {
    showHome();
    app().settle();
    platform::ui::MessagePresenter::shared().hideAll();
    ASSERT_TRUE(dashboard_->dashBoardTilesView);
    ASSERT_TRUE(dashboard_->disabledView());
  }
  // Dereferences two pointers, so it is valid once `showDashboard()` has put the dashboard in its
  // navigation stack. It is looked up at each call, which keeps it right in tests that show the
  // dashboard more than once.
  platform::ui::NavigationController& navigation() { return *dashboard_->navigationController(); }
  // Marks the view and lays it out at once, so that a test can read the full-screen flag, the bars
  // and the constraints on the next line without settling the app.
  void layOut() {
    dashboard_->view()->setNeedsLayout();
    dashboard_->view()->layoutIfNeeded();
  }
  // Opens the app delegate's orientation lock. The tests that then ask the scene for a landscape
  // turn call this first, so that a portrait lock does not stand in the way.
  void allowEveryOrientation() { delegate_->setOrientationLock(InterfaceOrientationMask::all); }
  // Takes the scene's own route for a turn. Other tests set the orientation on the screen and run
  // `layOut()` themselves; this one is for checking what the dashboard does as part of the turn,
  // such as hiding the tile strip.
  static void turnScene(InterfaceOrientationMask to) {
    platform::ui::WindowScene::firstConnected()->requestGeometryUpdate(to, nullptr);
  }
  // Draws the harness's window into build/app/gallery/Dashboard-<name>.png.
  void picture(const std::string& name) {
    // The gallery folder sits beside the fixtures folder and is created when absent. The window is
    // laid out before it is drawn, so that the picture shows the current constraints and not those
    // of the last pass.
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    app().window()->layoutIfNeeded();
    auto image = platform::ui::snapshotImage(*app().window(), 2);
    ASSERT_TRUE(image) << image.error().description();
    auto png = image->pngData();
    ASSERT_TRUE(png);
    std::ofstream out(folder / ("Dashboard-" + name + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->bytes()),
              static_cast<std::streamsize>(png->length()));
  }
};

// Builds the dashboard section that `useDashboard()` puts in the region: one layout name for the
// blood-pressure tile and one for the weight tile.
Dictionary layouts(const std::string& bloodPressure, const std::string& weight) {
  return Dictionary{{"BLOODPRESSURE", Value(bloodPressure)}, {"WEIGHT", Value(weight)}};
}

// Runs the whole table against one dashboard. Each row sets the region, the tile, the placeholder
// and the three flags anew, so a row's answer does not depend on the row before it.
TEST_F(DashboardOrientationTest, TheScreenTurnsOnlyForTheTilesAndLayoutsThatHaveAFullScreenGraph) {
  struct Case {
    const char* name;
    int tile;
    std::optional<Dictionary> region;
    bool symptoms = false;
    bool placeholderShown = false;
    bool afterVideo = false;
    bool forced = false;
    bool rotationRequired = true;
    bool turns;
  };
  const auto standard = layouts("STANDARD", "STANDARD");
  const auto extended = layouts("EXTENDED", "EXTENDED");
  // The bools of a row stand for symptoms, placeholder shown, after the video, forced, rotation
  // required and the expected answer. Neighbouring rows differ in few values to isolate a rule:
  // extended blood pressure is refused until the after-video flag is set, sleep and muscle and fat
  // turn even with extended layouts, and the last row shows that a forced turn wins over both the
  // placeholder and tile 109, which is refused otherwise.
  const std::vector<Case> cases = {
      {"blood pressure, standard", 101, standard, false, false, false, false, true, true},
      {"blood pressure, standard, symptoms", 101, standard, true, false, false, false, true, false},
      {"blood pressure, extended", 101, extended, false, false, false, false, true, false},
      {"blood pressure, extended after the video", 101, extended, false, false, true, false, true,
       true},
      {"blood pressure, no dashboard section", 101, std::nullopt, false, false, false, false, true,
       false},
      {"blood pressure, standard, placeholder shown", 101, standard, false, true, false, false,
       true, false},
      {"weight, standard", 107, standard, false, false, false, false, true, true},
      {"weight, extended", 107, extended, false, false, false, false, true, false},
      {"weight, placeholder shown", 107, standard, false, true, false, false, true, false},
      {"sleep", 106, extended, false, false, false, false, true, true},
      {"muscle and fat", 108, extended, false, false, false, false, true, true},
      {"muscle and fat, no rotation wanted", 108, extended, false, false, false, false, false,
       false},
      {"overview", 100, standard, false, false, false, false, true, false},
      {"ECG", 103, standard, false, false, false, false, true, false},
      {"cardiogram", 104, standard, false, false, false, false, true, false},
      {"activity", 105, standard, false, false, false, false, true, false},
      {"temperature", 109, standard, false, false, false, false, true, false},
      {"oxygen", 110, standard, false, false, false, false, true, false},
      {"forced, placeholder shown", 109, standard, false, true, false, true, true, true},
  };
  useDashboard(standard);
  showDashboard();
  for (const auto& c : cases) {
    // Swaps the region under the dashboard that is already on screen, without showing it again.
    // The answer therefore has to come from the settings as they are at the moment of the
    // question, not from values kept since the screen was built.
    useDashboard(c.region, c.symptoms);
    dashboard_->currentTileIndex = c.tile;
    // The view is the placeholder for a switched-off vital, so the flag is inverted: shown in the
    // table means not hidden here.
    dashboard_->disabledView()->setHidden(!c.placeholderShown);
    dashboard_->changeOrientationAfterVideo = c.afterVideo;
    dashboard_->forceChangeOrientation = c.forced;
    dashboard_->isRotationRequired = c.rotationRequired;
    EXPECT_EQ(dashboard_->shouldAutorotate(), c.turns) << c.name;
  }
}

// `shouldAutorotate()` is more than a question: when it agrees, the tile strip has to match the
// full-screen flag. The strip is therefore read after that call, once with the flag set, when it
// must be hidden, and once with it cleared, when it must be back.
TEST_F(DashboardOrientationTest, AcceptingATurnHidesTheTileStripExactlyInFullScreen) {
  useDashboard(layouts("STANDARD", "STANDARD"));
  showDashboard();
  dashboard_->currentTileIndex = DashboardViewController::weightTile;
  dashboard_->disabledView()->setHidden(true);
  dashboard_->setGraphInFullScreen(true);
  EXPECT_TRUE(dashboard_->shouldAutorotate());
  EXPECT_TRUE(dashboard_->dashBoardTilesView->isHidden());
  dashboard_->setGraphInFullScreen(false);
  EXPECT_TRUE(dashboard_->shouldAutorotate());
  EXPECT_FALSE(dashboard_->dashBoardTilesView->isHidden());
}

// A transfer result that brings no pop-up of the dashboard up (an automatic telehealth transfer
// reported to nobody, a result the screen does not show with the radio off) leaves the
// blood-pressure graph free to turn: the turn is held back only while a result pop-up is up.
TEST_F(DashboardOrientationTest, ATransferResultWithoutAPopUpLeavesTheGraphFreeToTurn) {
  useDashboard(layouts("STANDARD", "STANDARD"));
  showDashboard();
  dashboard_->currentTileIndex = DashboardViewController::bloodPressureTile;
  dashboard_->disabledView()->setHidden(true);
  struct Case {
    const char* name;
    Value object;
  };
  // The two objects differ in kind: the first carries an explicit false, the second carries no
  // value. Neither may leave the dashboard believing that a result pop-up is up.
  const std::vector<Case> cases = {
      {"reported to nobody", Value(false)},
      {"not shown with the radio off", Value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked again at the start of each case, so that a turn still held back by the previous case
    // stops the test here and is not blamed on the next notification.
    ASSERT_TRUE(dashboard_->shouldAutorotate());
    platform::NotificationCenter::defaultCenter().post(
        vantaline::notificationname::dataTransferNotifyUserAction(), c.object);
    // Gives work that the notification put off time to run. Checking straight after the post could
    // miss a pop-up that comes up later.
    settleRunLoop(app(), 1);
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "no pop-up came up";
    EXPECT_TRUE(dashboard_->shouldAutorotate());
  }
}

// The weight graph fills the screen in landscape when a reminder the user taps opens another tile:
// the app is locked upright again and, turned back, the dashboard shows its tile bar, navigation
// bar and tab bar again, so the user can choose a tile.
TEST_F(DashboardOrientationTest, AnotherTileOpenedWhileAGraphFillsTheScreenBringsTheBarsBack) {
  useDashboard(layouts("STANDARD", "STANDARD"));
  showDashboard();
  ASSERT_TRUE(tapDashboardTile(app(), *dashboard_, DashboardViewController::weightTile));
  app().settle();
  ASSERT_EQ(dashboard_->currentTileIndex, DashboardViewController::weightTile);
  // The weight card's expand button.
  dashboard_->setBarsHidden(true);
  // The layout pass takes in the new orientation, and settling lets the remaining work of the turn
  // finish before the starting state is checked.
  layOut();
  app().settle();
  // The starting state the test depends on. If the graph did not fill a landscape screen with the
  // strip hidden, the bars found visible at the end would prove nothing, so these are fatal
  // checks.
  ASSERT_NE(platform::ui::Screen::main().orientation(), InterfaceOrientation::portrait);
  ASSERT_TRUE(dashboard_->isGraphInFullScreen());
  ASSERT_TRUE(dashboard_->dashBoardTilesView->isHidden());

  dashboard_->openTab(vantaline::ReminderType::temperature);
  app().settle();
  ASSERT_EQ(dashboard_->currentTileIndex, DashboardViewController::temperatureTile);
  // The lock is read before the screen is turned by hand below, which shows that opening the other
  // tile set it and not the turn itself.
  EXPECT_EQ(delegate_->orientationLock(), InterfaceOrientationMask::portrait);
  // The system turns the app upright under the portrait lock.
  platform::ui::Screen::main().setOrientation(InterfaceOrientation::portrait);
  // The new orientation alone does not bring the bars back; the layout pass that follows it leaves
  // full screen and shows them.
  layOut();
  app().settle();
  EXPECT_FALSE(dashboard_->isGraphInFullScreen());
  EXPECT_FALSE(dashboard_->dashBoardTilesView->isHidden()) << "the tile bar is back";
  EXPECT_FALSE(navigation().isNavigationBarHidden());
  EXPECT_FALSE(tabs_->isTabBarHidden);
  EXPECT_FALSE(dashboard_->prefersStatusBarHidden());
  EXPECT_FALSE(dashboard_->temperatureDashboardView->isHidden());
  // The bar starts at its first tile and shows the selected tile whole.
  const auto& bar = *dashboard_->dashBoardTilesView;
  // Both rectangles are converted with a null target view, which puts the bar and its tiles in one
  // coordinate space. They can then be compared however far the bar has been scrolled.
  const auto barAt = bar.convertRectTo(bar.bounds(), nullptr);
  for (const auto& tile : bar.tiles) {
    const auto at = tile->convertRectTo(tile->bounds(), nullptr);
    // `index` is a tile's place in the bar and starts at 0, while `tag()` is the tile number that
    // `currentTileIndex` also uses. The two checks in this loop use one each and may concern
    // different tiles.
    if (tile->index == 0) {
      // An upper limit and not an equality, because the bar may be scrolled to bring the selected
      // tile into sight. With the bar at 0 and a margin of 10, a first tile at -200 passes and one
      // at 25 leaves a gap and fails.
      EXPECT_LE(at.minX(), barAt.minX() + bar.margin) << "no gap before the first tile";
    }
    if (tile->tag() == DashboardViewController::temperatureTile) {
      EXPECT_GE(at.minX(), barAt.minX()) << "the selected tile in sight";
      EXPECT_LE(at.maxX(), barAt.maxX()) << "the selected tile in sight";
    }
  }
  picture("temperature-after-a-full-screen-graph");
}

// The dashboard does not turn while one of its pop-ups is up. A pop-up taken away without an
// answer (a pairing that no longer matches takes the user to his devices) gives the turn back.
TEST_F(DashboardOrientationTest, APopUpTakenAwayWithoutAnAnswerGivesTheTurnBack) {
  useDashboard(layouts("STANDARD", "STANDARD"));
  showDashboard();
  dashboard_->currentTileIndex = DashboardViewController::bloodPressureTile;
  dashboard_->disabledView()->setHidden(true);
  vantaline::BloodPressure reading;
  // An hour before the app's clock, in milliseconds. The cast comes before the multiplication, so
  // the fraction of a second is dropped: 1700000000.7 gives 1699996400 seconds and then
  // 1699996400000.
  reading.setStartDate(static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 - 3600) *
                       1000);
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  // Each entry opens a pop-up by a different route, and the turn has to be given back for each.
  // The lambdas capture by reference, which holds because `reading` and the fixture outlive the
  // loop that calls them.
  const std::vector<Case> cases = {
      {"the note pop-up", [&] { dashboard_->showAddNotePopUp(reading); }},
      {"the delete confirmation",
       [&] {
         // The delete request arrives as a notification whose user info holds the reading under
         // "selectedItem". The item is cast to the platform's base object type first, because that
         // is the pointer type the value wraps.
         dashboard_->deleteReadingAction(platform::Notification{
             "deleteReadingAction", nullptr,
             Value(Dictionary{{"selectedItem",
                               Value(std::static_pointer_cast<platform::Object>(
                                   std::make_shared<vantaline::BloodPressureItem>(reading)))}})});
       }},
      {"the no-network pop-up", [&] { dashboard_->showNoNetworkPopup(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(dashboard_->shouldAutorotate());
    c.open();
    app().settle();
    // Fatal, because a pop-up that never came up would make its later absence, and the turn that
    // is given back, meaningless.
    ASSERT_TRUE(platform::ui::MessagePresenter::shared().current());
    EXPECT_FALSE(dashboard_->shouldAutorotate()) << "no turn while the pop-up is up";
    // Takes the pop-up away from outside: none of its buttons is pressed, so a dashboard that
    // released the turn just in its button handlers would stay locked.
    platform::NotificationCenter::defaultCenter().post("PairingUnmatchedNotificationReceived");
    settleRunLoop(app(), 1);
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
    // The notification can leave the user on another screen. Going back to the root and the first
    // tab without animation puts the dashboard in front again for the check below and for the next
    // case.
    navigation().popToRootViewController(false);
    tabs_->setSelectedIndex(0);
    app().settle();
    EXPECT_TRUE(dashboard_->shouldAutorotate()) << "the pop-up went: the graph turns again";
  }
}

// The rule the table spells out is: hidden when a turn is forced, or when a phone is held in
// landscape. A pad in landscape keeps its status bar, and a pad with a forced turn loses it.
TEST_F(DashboardOrientationTest, TheStatusBarHidesForAForcedTurnAndOnALandscapePhoneOnly) {
  struct Case {
    const char* name;
    const char* profile;
    bool forced;
    platform::DeviceOrientation device;
    bool hidden;
  };
  // The orientation is that of the device sensor, not of the interface. Face up is neither
  // portrait nor landscape and counts as not landscape, so the bar stays.
  const std::vector<Case> cases = {
      {"phone, portrait", "phone", false, platform::DeviceOrientation::portrait, false},
      {"phone, landscape left", "phone", false, platform::DeviceOrientation::landscapeLeft, true},
      {"phone, landscape right", "phone", false, platform::DeviceOrientation::landscapeRight, true},
      {"phone, face up", "phone", false, platform::DeviceOrientation::faceUp, false},
      {"phone, forced in portrait", "phone", true, platform::DeviceOrientation::portrait, true},
      {"pad, landscape", "tablet", false, platform::DeviceOrientation::landscapeLeft, false},
      {"pad, forced", "tablet", true, platform::DeviceOrientation::portrait, true},
  };
  showDashboard();
  for (const auto& c : cases) {
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.profile));
    platform::DeviceOrientationSensor::setOrientation(c.device);
    dashboard_->forceChangeOrientation = c.forced;
    EXPECT_EQ(dashboard_->prefersStatusBarHidden(), c.hidden) << c.name;
    // Checks the second half of the path: after the request for an update, the application has to
    // have taken over the dashboard's answer without the app being settled in between.
    dashboard_->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(platform::ui::Application::shared().isStatusBarHidden, c.hidden) << c.name;
  }
}

TEST_F(DashboardOrientationTest, ALayoutPassFollowsTheOrientationWithTheRightScreenOnTop) {
  auto& registry = platform::ui::ClassRegistry::shared();
  // The names are the ones the layout pass compares with the class of the screen on top. Binding
  // them to empty screens gives the test those names without the ECG screens' own behaviour, and
  // lets the table create them by name.
  registry.registerClass<DashboardOrientationMonitorScreen>("EKGBaseKVQEcgMonitorViewController");
  registry.registerClass<DashboardOrientationResultScreen>("VelmoDuetraResultViewController");
  registry.registerClass<DashboardOrientationPlainScreen>("DashboardOrientationPlainScreen");
  struct Case {
    const char* name;
    const char* profile;
    InterfaceOrientation orientation;
    const char* onTop;  // nullptr: the dashboard itself
    bool fullScreenBefore;
    bool fullScreen;
    bool barsHidden;
  };
  // The phone rows start with the flag opposite to the expected result, so the layout pass must
  // have changed it: landscape goes from false to true, portrait from true to false. The pad rows
  // start with the expected value, because there the flag does not follow the orientation: false
  // stays false in landscape and true stays true in portrait.
  const std::vector<Case> cases = {
      {"phone, landscape", "phone", InterfaceOrientation::landscapeRight, nullptr, false, true,
       true},
      {"phone, portrait", "phone", InterfaceOrientation::portrait, nullptr, true, false, false},
      {"phone, landscape under the ECG monitor", "phone", InterfaceOrientation::landscapeLeft,
       "EKGBaseKVQEcgMonitorViewController", false, true, true},
      {"phone, landscape under the combined result", "phone", InterfaceOrientation::landscapeLeft,
       "VelmoDuetraResultViewController", false, true, true},
      {"phone, landscape under another screen", "phone", InterfaceOrientation::landscapeLeft,
       "DashboardOrientationPlainScreen", false, true, false},
      {"pad, landscape, not full screen", "tablet", InterfaceOrientation::landscapeLeft, nullptr,
       false, false, false},
      {"pad, portrait, full screen: the bars are left as they are", "tablet",
       InterfaceOrientation::portrait, nullptr, true, true, false},
  };
  for (const auto& c : cases) {
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.profile));
    // Shown again for each row and after the profile is applied, so that the home screen is built
    // for the device of that row.
    showDashboard();
    std::shared_ptr<platform::ui::ViewController> top;
    if (c.onTop) {
      // The registry returns a general object. The cast gives null when that object is not a view
      // controller, which the next check turns into a failure that names the row.
      top = std::dynamic_pointer_cast<platform::ui::ViewController>(registry.instantiate(c.onTop));
      ASSERT_TRUE(top) << c.name;
      // This style leaves the screen underneath in the window, so the dashboard below it still
      // takes part in the layout pass under test.
      top->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
      tabs_->present(top, false);
      app().settle();
    }
    // Set after the dashboard and the covering screen are up, since showing them may lay out the
    // dashboard and change the flag. From here to `layOut()` nothing but the orientation changes.
    dashboard_->setGraphInFullScreen(c.fullScreenBefore);
    platform::ui::Screen::main().setOrientation(c.orientation);
    layOut();
    EXPECT_EQ(dashboard_->isGraphInFullScreen(), c.fullScreen) << c.name;
    EXPECT_EQ(tabs_->isTabBarHidden, c.barsHidden) << c.name;
    EXPECT_EQ(navigation().isNavigationBarHidden(), c.barsHidden) << c.name;
    // The covering screen is dismissed and the screen turned upright, so that the next row does
    // not start in landscape or with a screen left on top.
    if (top)
      tabs_->dismiss(false);
    app().settle();
    platform::ui::Screen::main().setOrientation(InterfaceOrientation::portrait);
  }
}

TEST_F(DashboardOrientationTest, FullScreenPutsTheContentAtTheTopAndTakesTheBannerAway) {
  showDashboard();
  auto& top = *dashboard_->dashboardContinerViewTopSpaceConstraint;
  layOut();
  // Outside full screen the content starts below the top view, so the expected distance is taken
  // from that view's laid-out height and not written as a number.
  const double below = dashboard_->topView->bounds().height();
  EXPECT_DOUBLE_EQ(top.constant(), below);

  // A forced turn on a phone leaves full screen and skips the container and the banner.
  dashboard_->notificationBannerViewType = vantaline::BannerViewType::insightView;
  // The call takes a title and a text; the kind of banner is the field set just before it, so the
  // order of the two lines matters.
  dashboard_->showNotificationBanner("Title", "Text");
  ASSERT_TRUE(dashboard_->notificationBannerView);
  dashboard_->forceChangeOrientation = true;
  dashboard_->setGraphInFullScreen(true);
  platform::ui::Screen::main().setOrientation(InterfaceOrientation::landscapeRight);
  // 42 is a marker. A layout pass that touched the constraint would replace it, so finding 42
  // afterwards shows that the pass skipped the container.
  top.setConstant(42);
  layOut();
  EXPECT_FALSE(dashboard_->isGraphInFullScreen());
  EXPECT_DOUBLE_EQ(top.constant(), 42);
  EXPECT_TRUE(dashboard_->notificationBannerView);

  // Nothing else changes: the screen is still in landscape. The same layout pass now enters full
  // screen and moves the content to 0, which pins the difference on the forced flag.
  dashboard_->forceChangeOrientation = false;
  layOut();
  EXPECT_TRUE(dashboard_->isGraphInFullScreen());
  EXPECT_DOUBLE_EQ(top.constant(), 0);
  // The constraint is right as soon as the pass returns, but the banner's removal is checked after
  // the app has settled, when work put off by the pass has run.
  app().settle();
  EXPECT_FALSE(dashboard_->notificationBannerView);
}

TEST_F(DashboardOrientationTest, TurningOnTheSleepTileTakesFullScreenAndEndsWithTheBarsSet) {
  showDashboard();
  allowEveryOrientation();
  dashboard_->currentTileIndex = DashboardViewController::sleepTile;
  // Held upside down in landscape and turned over: the scene stays in landscape.
  platform::ui::Screen::main().setOrientation(InterfaceOrientation::landscapeLeft);
  // The sensor is set before the scene turns, because the status-bar rule reads the device's
  // orientation. In the other order the turn would be judged by the old position of the phone.
  platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::landscapeRight);
  turnScene(InterfaceOrientationMask::landscapeRight);
  // Read without settling first: the status-bar flag, the full-screen flag and the strip must be
  // in place when the turn returns.
  EXPECT_TRUE(dashboard_->shouldHideStatusBar);
  EXPECT_TRUE(dashboard_->isGraphInFullScreen());
  EXPECT_TRUE(dashboard_->dashBoardTilesView->isHidden());
  EXPECT_TRUE(navigation().isNavigationBarHidden()) << "a landscape phone after the turn";
  EXPECT_DOUBLE_EQ(tabs_->tabBarAlpha, 1) << "back after the turn";

  // Back to portrait: the turn shows the bars and the layout pass leaves full screen.
  platform::DeviceOrientationSensor::setOrientation(platform::DeviceOrientation::portrait);
  turnScene(InterfaceOrientationMask::portrait);
  // Needed on the way back, where leaving full screen is the work of a layout pass that follows
  // the turn.
  app().settle();
  EXPECT_FALSE(dashboard_->isGraphInFullScreen());
  EXPECT_FALSE(navigation().isNavigationBarHidden());
  EXPECT_FALSE(tabs_->isTabBarHidden);
}

// The reset works in two stages, and the test checks them apart: flags and lock straight after the
// notification, then the turn, the status bar, the bars and the tile once the app has settled.
TEST_F(DashboardOrientationTest, TheResetFromTheECGScreensReturnsToPortraitAndSelectsTheirTile) {
  struct Case {
    const char* name;
    Value object;
    std::optional<int> selected;
  };
  // Numbers 102 and 103 select their tile. 107 is a real tile too, but it is treated like no
  // object at all, and the selection stays as it was.
  const std::vector<Case> cases = {
      {"no object", Value(), std::nullopt},
      {"blood pressure with ECG", Value(int64_t(102)), 102},
      {"ECG", Value(int64_t(103)), 103},
      {"another tile", Value(int64_t(107)), std::nullopt},
  };
  showDashboard();
  for (const auto& c : cases) {
    allowEveryOrientation();
    turnScene(InterfaceOrientationMask::landscapeRight);
    app().settle();
    // Starts from 0 in each case, which is why a row without an expected tile can be compared with
    // 0 below. The lines that follow set each flag and bar to the state the reset has to undo, so
    // that no expectation is met beforehand.
    dashboard_->dashBoardTilesView->selectedIndex = 0;
    dashboard_->forceChangeOrientation = true;
    dashboard_->shouldShowTutorials = false;
    dashboard_->shouldHideStatusBar = true;
    navigation().setNavigationBarHidden(true, false);
    dashboard_->dashBoardTilesView->setHidden(true);
    dashboard_->setGraphInFullScreen(true);

    platform::NotificationCenter::defaultCenter().post("dashboardResetOrientation", c.object);
    EXPECT_FALSE(dashboard_->forceChangeOrientation) << c.name;
    EXPECT_TRUE(dashboard_->shouldShowTutorials) << c.name;
    EXPECT_FALSE(dashboard_->isGraphInFullScreen()) << c.name;
    EXPECT_EQ(delegate_->orientationLock(), InterfaceOrientationMask::portrait) << c.name;
    // Still hidden although the flags have changed, which proves that the second stage has not run
    // yet. Settling the app before this line would make the check fail.
    EXPECT_TRUE(dashboard_->dashBoardTilesView->isHidden()) << c.name << ": the rest comes later";

    app().settle();
    EXPECT_EQ(platform::ui::Screen::main().orientation(), InterfaceOrientation::portrait) << c.name;
    EXPECT_FALSE(dashboard_->shouldHideStatusBar) << c.name;
    EXPECT_FALSE(navigation().isNavigationBarHidden()) << c.name;
    EXPECT_FALSE(dashboard_->dashBoardTilesView->isHidden()) << c.name;
    EXPECT_EQ(dashboard_->dashBoardTilesView->selectedIndex, c.selected.value_or(0)) << c.name;
  }
}

TEST_F(DashboardOrientationTest, ThePadKeepsEveryOrientationAfterTheReset) {
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  showDashboard();
  // Posted without an object, so no tile is asked for and the lock can be looked at alone.
  platform::NotificationCenter::defaultCenter().post("dashboardResetOrientation");
  // This first value is what sets a pad apart from a phone, whose lock is already portrait at this
  // point. It must be read before the app settles, because afterwards both are locked to portrait.
  EXPECT_EQ(delegate_->orientationLock(), InterfaceOrientationMask::all);
  app().settle();
  EXPECT_EQ(delegate_->orientationLock(), InterfaceOrientationMask::portrait)
      << "then locked to portrait on the main queue";
}

TEST_F(DashboardOrientationTest, TheExpandedBloodPressureGraphFillsTheScreen) {
  useDashboard(layouts("STANDARD", "STANDARD"));
  // Three readings: the chart shows three at a time, so every reading that goes into the average
  // beside the lines is also drawn.
  storePressures({{131, 84, 70}, {126, 80, 67}, {122, 79, 66}}, 3600);
  showDashboard();
  // Selects the tile by the same number that `currentTileIndex` holds; 101 is the blood-pressure
  // tile, as the check after settling confirms.
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected", Value(int64_t(101)));
  app().settle();
  ASSERT_EQ(dashboard_->currentTileIndex, DashboardViewController::bloodPressureTile);
  // The container holds the tile by a more general type. The cast succeeds for the standard
  // layout's view and gives null for another, so it also proves that the region's layout was
  // applied.
  auto tile = std::dynamic_pointer_cast<vantaline::BloodPressureDashboardView>(
      dashboard_->bloodPressureDashboardView->bpView);
  ASSERT_TRUE(tile) << "the standard tile";
  EXPECT_EQ(blankTabs(*tabs_), std::vector<size_t>{}) << "every tab shows its title and picture";
  picture("portrait");
  allowEveryOrientation();
  // The same button serves both ways: this first tap expands the graph and turns the phone, and
  // the one at the end of the test brings the bars back.
  tile->graphView->expandButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  EXPECT_TRUE(platform::ui::Screen::main().isLandscape());
  EXPECT_TRUE(dashboard_->isGraphInFullScreen());
  EXPECT_TRUE(tabs_->isTabBarHidden);
  EXPECT_TRUE(navigation().isNavigationBarHidden());
  EXPECT_DOUBLE_EQ(dashboard_->dashboardContinerViewTopSpaceConstraint->constant(), 0);
  {
    // The averages beside the lines are those of the points the user sees: every point is in
    // view and the labels read their means, (131 + 126 + 122) / 3 and (84 + 80 + 79) / 3.
    const auto& chart = *tile->graphView->chartView;
    // The averages are kept by the formatter of the left axis and not by the chart. The cast gives
    // null if another formatter is in place.
    auto formatter = std::dynamic_pointer_cast<vantaline::BloodPressureYAxisLabelFormatter>(
        chart.leftAxis()->valueFormatter());
    ASSERT_TRUE(formatter);
    ASSERT_TRUE(chart.data());
    ASSERT_GE(chart.data()->dataSets().size(), 2u);
    std::vector<int64_t> means;
    // The first two data sets are the systolic and the diastolic line, in that order, and `means`
    // follows it. The chart may hold more sets, which play no part in the averages.
    for (size_t set = 0; set < 2; ++set) {
      const auto& entries = chart.data()->dataSets()[set]->entries();
      ASSERT_FALSE(entries.empty());
      double sum = 0;
      for (const auto& entry : entries) {
        // The small tolerance absorbs rounding in the chart's visible range, so a point exactly on
        // the edge still counts as in view.
        EXPECT_GE(entry->x, chart.lowestVisibleX() - 1e-6) << "a point left of the view";
        EXPECT_LE(entry->x, chart.highestVisibleX() + 1e-6) << "a point right of the view";
        sum += entry->y;
      }
      means.push_back(std::llround(sum / double(entries.size())));
    }
    EXPECT_EQ(formatter->systolicAverage, means[0]);
    EXPECT_EQ(formatter->diastolicAverage, means[1]);
    // Fixed numbers catch what the two comparisons above cannot: a chart and a label that agree on
    // too few points. 379 / 3 is 126.33 and rounds to 126, and 243 / 3 is 81; with the first
    // reading missing, both would say 124 for systolic.
    EXPECT_EQ(means, (std::vector<int64_t>{126, 81}));
    // The chart's lines end where the segmented control above them ends.
    const double linesEnd =
        chart.convertPointTo({chart.viewPortHandler()->contentRect().maxX(), 0}, nullptr).x;
    // The end of the lines was converted to the window's coordinates, so it can be held against
    // the screen's width: 16 points in from the right edge, give or take half a point.
    EXPECT_NEAR(linesEnd, platform::ui::Screen::main().bounds().width() - 16, 0.5);
  }
  picture("full-screen-graph");

  tile->graphView->expandButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().settle();
  EXPECT_FALSE(dashboard_->isGraphInFullScreen());
  EXPECT_FALSE(tabs_->isTabBarHidden);
  EXPECT_FALSE(navigation().isNavigationBarHidden());
}

}  // namespace
}  // namespace apptest
