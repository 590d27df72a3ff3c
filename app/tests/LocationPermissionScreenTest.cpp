// The location permission screen in the launched app, as the dashboard's load opens it for a user
// whose automatically transferring monitor has a beacon identity: its texts and bar button by
// flow, Skip asking nothing, Allow closing the screen and then putting up the system's prompt for
// when-in-use access and, once granted, the one for always, and a status change closing it. It is
// drawn to build/app/gallery/LocationPermission.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/LocationManager.h"
#include "account/LocationPermissionViewController.h"
#include "dashboard/DashboardViewController.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace apptest::locationpermissionscreentest {
namespace {

using platform::location::AuthorizationStatus;
using vantaline::LocationPermissionViewController;
using vantaline::PairingViewType;

class LocationPermissionScreenTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    // A monitor of this app with automatic transfer on and a beacon identity.
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kPairedMonitor));
    device.setUuid("UUID-" + kPairedMonitor);
    device.setSerialId("SN-" + kPairedMonitor);
    device.setApp("TDM");
    device.setIsActive(1);
    device.setAutoSync(1);
    device.setProximityUUID("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0");
    store(device);
  }

  static std::shared_ptr<platform::location::LocationManager> system() {
    return vantaline::LocationManager::shared().locationManager();
  }
  static std::string popupDateKey() {
    return "popupShownKey_" + vantaline::UserProfileManager::currentUserEmail();
  }
  // A new dashboard tab bar as the window's root; its load runs the location check.
  std::shared_ptr<vantaline::DashboardViewController> showDashboard() {
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate_->window()->rootViewController());
    if (!tabs || tabs->viewControllers().empty())
      return nullptr;
    auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->viewControllers()[0]);
    if (!navigation || navigation->viewControllers().empty())
      return nullptr;
    return std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        navigation->viewControllers()[0]);
  }
  // What the app's window presents over its root, or null.
  static std::shared_ptr<platform::ui::ViewController> presented() {
    auto root = vantaline::keyWindowRootViewController();
    return root ? root->presentedViewController() : nullptr;
  }
  // The permission screen on top, presented full screen in a navigation controller of its own.
  static std::shared_ptr<LocationPermissionViewController> shownScreen() {
    auto wrapper = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(presented());
    if (!wrapper ||
        wrapper->modalPresentationStyle != platform::ui::ModalPresentationStyle::fullScreen)
      return nullptr;
    auto screen =
        std::dynamic_pointer_cast<LocationPermissionViewController>(wrapper->topViewController());
    auto top = vantaline::topViewController(vantaline::keyWindowRootViewController());
    return screen == top ? screen : nullptr;
  }
  static std::string barButtonTitle(LocationPermissionViewController& screen) {
    auto item = screen.navigationItem().rightBarButtonItem();
    return item ? item->title : "";
  }
  // Taps the shown right bar button of the screen's navigation bar that reads the title.
  bool tapBarButton(LocationPermissionViewController& screen, const std::string& title) {
    auto* navigation = screen.navigationController();
    if (!navigation)
      return false;
    for (const auto& button : navigation->navigationBar()->rightButtons())
      if (button->currentTitle() == title)
        return static_cast<bool>(app().tap(button));
    return false;
  }
};

// The road from the dashboard: the prompt with its texts and Skip; Skip asks nothing; Allow
// closes the screen, then the system asks for when-in-use access and, once granted, for always.
TEST_F(LocationPermissionScreenTest, TheDashboardsPromptSkipsOrAllowsStepByStep) {
  platform::UserDefaults::standard()->removeObjectForKey(popupDateKey());
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  auto screen = shownScreen();
  ASSERT_TRUE(screen) << "the dashboard's load shows the permission screen";
  EXPECT_EQ(screen->navigationItem().title, vantaline::localized("def_use_your_location_title"));
  EXPECT_EQ(barButtonTitle(*screen), vantaline::localized("def_skip"));
  EXPECT_EQ(screen->requestPermissionLabel->text(),
            vantaline::localized("def_location_off_prompt_sync_data_message"));
  EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey(popupDateKey()).isPresent())
      << "showing the screen records the pop-up date";

  // The explanation: both choice names in the format's places, the app name put in, the
  // allow-once text right after.
  const std::string explanation = screen->allowPermisionLabel->text();
  const std::string whileUsing = vantaline::localized("location_while_using_app_ios");
  const std::string always = vantaline::localized("location_always_allow_ios");
  const std::string once = vantaline::localized("location_request_message_for_allow_once");
  EXPECT_EQ(explanation.find("{AppName}"), std::string::npos) << explanation;
  EXPECT_EQ(explanation.find("Velmo"), std::string::npos) << explanation;
  EXPECT_EQ(explanation.rfind("Tandry", 0), 0u) << explanation;
  ASSERT_NE(explanation.find(whileUsing), std::string::npos) << explanation;
  EXPECT_LT(explanation.find(whileUsing), explanation.find(always)) << explanation;
  EXPECT_EQ(explanation.find("%@"), std::string::npos) << explanation;
  ASSERT_GE(explanation.size(), once.size());
  EXPECT_EQ(explanation.substr(explanation.size() - once.size()), once);

  // Skip closes the screen and asks for nothing.
  ASSERT_TRUE(tapBarButton(*screen, vantaline::localized("def_skip")));
  app().advance(1);
  EXPECT_FALSE(presented());
  EXPECT_FALSE(system()->shownPrompt());
  EXPECT_EQ(system()->requestedAuthorization(), AuthorizationStatus::notDetermined);

  // Shown again, Allow closes the screen before the system's prompt comes up.
  dashboard->showLocationPermission(std::nullopt);
  app().advance(1);
  screen = shownScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->okButton));
  app().advance(1);
  EXPECT_FALSE(presented()) << "the screen is closed";
  EXPECT_EQ(system()->shownPrompt(), AuthorizationStatus::authorizedWhenInUse);

  // While in use granted: the second prompt asks for always; its answer is posted.
  ASSERT_TRUE(system()->answerPrompt(AuthorizationStatus::authorizedWhenInUse));
  app().settle();
  EXPECT_EQ(system()->shownPrompt(), AuthorizationStatus::authorizedAlways);
  const auto postedBefore = app().notificationsPosted().size();
  ASSERT_TRUE(system()->answerPrompt(AuthorizationStatus::authorizedAlways));
  app().settle();
  const auto posted = app().notificationsPosted();
  EXPECT_NE(std::find(posted.begin() + static_cast<std::ptrdiff_t>(postedBefore), posted.end(),
                      std::string("locationStatus")),
            posted.end());
  EXPECT_FALSE(system()->shownPrompt());

  // Granted: the next load does not ask again.
  showDashboard();
  EXPECT_FALSE(shownScreen());
}

// The bar button by the flow that opened the screen: Skip for the add flows, Cancel otherwise;
// no flow, or a number that names none (the dashboard's start-up check gives 11), keeps add.
TEST_F(LocationPermissionScreenTest, TheBarButtonFollowsTheFlow) {
  struct Case {
    std::optional<int> viewType;
    const char* key;
  };
  const Case cases[] = {
      {std::nullopt, "def_skip"},
      {static_cast<int>(PairingViewType::add), "def_skip"},
      {static_cast<int>(PairingViewType::edit), "def_cancel"},
      {static_cast<int>(PairingViewType::migrate), "def_cancel"},
      {static_cast<int>(PairingViewType::migrateTDUser), "def_skip"},
      {static_cast<int>(PairingViewType::halvernAdd), "def_skip"},
      {static_cast<int>(PairingViewType::halvernEdit), "def_cancel"},
      {static_cast<int>(PairingViewType::ekgAdd), "def_cancel"},
      {static_cast<int>(PairingViewType::purchaseCap), "def_cancel"},
      {static_cast<int>(PairingViewType::dashboard), "def_cancel"},
      {static_cast<int>(PairingViewType::pairingUnmatched), "def_cancel"},
      {static_cast<int>(PairingViewType::ppw), "def_cancel"},
      {11, "def_skip"},
      {-1, "def_skip"},
  };
  // Access already granted keeps the load from opening the screen itself.
  system()->deliverAuthorizationStatus(AuthorizationStatus::authorizedAlways);
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  ASSERT_FALSE(presented());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viewType ? std::to_string(*c.viewType) : "none");
    dashboard->showLocationPermission(c.viewType);
    app().advance(1);
    auto screen = shownScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(barButtonTitle(*screen), vantaline::localized(c.key));
    ASSERT_TRUE(tapBarButton(*screen, vantaline::localized(c.key)));
    app().advance(1);
    EXPECT_FALSE(presented());
  }
  EXPECT_FALSE(system()->shownPrompt());
}

// "locationStatus" while the screen is up closes it: a final answer given in the system settings
// does at once; while-in-use first asks for always, and the answer to that closes it.
TEST_F(LocationPermissionScreenTest, AStatusChangeWhileShownClosesTheScreen) {
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  ASSERT_TRUE(shownScreen());
  system()->deliverAuthorizationStatus(AuthorizationStatus::denied);
  app().advance(1);
  EXPECT_FALSE(presented());

  dashboard->showLocationPermission(std::nullopt);
  app().advance(1);
  ASSERT_TRUE(shownScreen());
  system()->deliverAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
  app().advance(1);
  EXPECT_TRUE(shownScreen()) << "while in use leads to the request for always first";
  EXPECT_EQ(system()->shownPrompt(), AuthorizationStatus::authorizedAlways);
  ASSERT_TRUE(system()->answerPrompt(AuthorizationStatus::authorizedWhenInUse));
  app().advance(1);
  EXPECT_TRUE(shownScreen()) << "keeping while in use asks for always again, and nothing posts";
  system()->answerPrompt(AuthorizationStatus::restricted);
  app().advance(1);
  EXPECT_FALSE(presented());
}

// What a user sees: the illustration, both texts whole and the allow button below them, inside
// the screen; drawn for a look.
TEST_F(LocationPermissionScreenTest, TheScreenIsDrawnWholeAndClear) {
  ASSERT_TRUE(showDashboard());
  auto screen = shownScreen();
  ASSERT_TRUE(screen);
  app().settle();
  auto& window = *screen->view()->window();
  const auto frameIn = [&](const std::shared_ptr<platform::ui::View>& view) {
    return view->convertRectTo(view->bounds(), nullptr);
  };
  const auto screenBounds = window.bounds();
  const auto image = frameIn(screen->locationImageView);
  const auto request = frameIn(screen->requestPermissionLabel);
  const auto allow = frameIn(screen->allowPermisionLabel);
  const auto button = frameIn(screen->okButton);
  EXPECT_TRUE(screen->locationImageView->image().has_value()) << "the illustration is shipped";
  for (const auto& label : {screen->requestPermissionLabel, screen->allowPermisionLabel}) {
    const double needed = label->sizeThatFits({label->bounds().width(), 10000}).height;
    EXPECT_LE(needed, label->bounds().height()) << label->text();
  }
  EXPECT_LE(image.maxY(), request.minY());
  EXPECT_LE(request.maxY(), allow.minY());
  EXPECT_LE(allow.maxY(), button.minY());
  EXPECT_LE(button.maxY(), screenBounds.maxY());
  EXPECT_GE(request.minX(), screenBounds.minX());
  EXPECT_LE(request.maxX(), screenBounds.maxX());
  EXPECT_TRUE(app().isShowingText(vantaline::localized("location_permission_allow_button")));
  EXPECT_TRUE(app().isShowingText(vantaline::localized("def_use_your_location_title")));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "LocationPermission.png"));
}

}  // namespace
}  // namespace apptest::locationpermissionscreentest
