// The dashboard's start-up checks in the launched app: the automatic-sync change dialog and the
// location checks of a load, the automatic-sync failure pop-up (one device per load), the chain
// of scheduled pop-ups (only with the dashboard on top), insights before medication after
// sign-in, the tutorial gate and the partner cardiogram's non-cloud alert. The change dialog is
// drawn to build/app/gallery/DashboardAutoSyncChange.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account/LocationManager.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "insights/InsightsNavigation.h"
#include "platform/db/Database.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/BaseViewController.h"
#include "screen/PopupManager.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/DrawnLinesTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace apptest::dashboardstartuptest {
namespace {

using platform::Value;
using vantaline::DashboardViewController;

// A pop-up screen of the list that reports its dismissal.
class StartupTestPopupScreen : public vantaline::BaseViewController,
                               public vantaline::PopupDismissalReporting {};

// Hands out as many screens as `remaining` says, one per request, and keeps them in `made`. A test
// reads `made` to see how often the chain asked with success, which screen is on top, and to fire
// a screen's dismissal handler itself.
class StartupTestPopup : public vantaline::PopupShowable {
 public:
  // One pop-up object has to deliver two screens within a single test, so it reports that it does
  // not fall under the daily limit.
  bool ignoresDailyLimit() const override { return true; }
  std::shared_ptr<platform::ui::ViewController> makeViewController() override {
    // A null screen tells the chain that there is nothing to show. The check comes before the
    // decrement, so the count cannot go below zero.
    if (remaining == 0)
      return nullptr;
    --remaining;
    auto screen = std::make_shared<StartupTestPopupScreen>();
    // The shared pointer keeps the screen alive after its dismissal, so its handler can still be
    // called and its address compared with the top controller.
    made.push_back(screen);
    return screen;
  }
  // Zero at first, so that the start of a dashboard gets no screen. The chain test raises it to 2
  // once the dashboard is up.
  int remaining = 0;
  std::vector<std::shared_ptr<StartupTestPopupScreen>> made;
};

// Runs each test against the app's shared pop-up manager, message presenter and user defaults.
// Whatever a test changes in the pop-up list is undone in TearDown, and pop-ups still on screen
// are hidden before the base class takes its own part down.
class DashboardStartupTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    // Read after the base SetUp, so the copy is the list as that set-up leaves it. The manager is
    // a shared object, and a list replaced by one test would otherwise stay for the next.
    savedPopups_ = vantaline::PopupManager::shared().showablePopups;
  }
  void TearDown() override {
    vantaline::PopupManager::shared().showablePopups = savedPopups_;
    platform::ui::MessagePresenter::shared().hideAll();
    VitalsAppTest::TearDown();
  }

  // A new dashboard tab bar as the window's root: a fresh dashboard is loaded and shown.
  std::shared_ptr<DashboardViewController> showDashboard() {
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    // The dashboard is the first controller of the first tab's navigation stack. A different root,
    // an empty tab bar or an empty stack gives null instead of an access out of range, so callers
    // assert the result before using it.
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate_->window()->rootViewController());
    if (!tabs || tabs->viewControllers().empty())
      return nullptr;
    auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->viewControllers()[0]);
    if (!navigation || navigation->viewControllers().empty())
      return nullptr;
    return std::dynamic_pointer_cast<DashboardViewController>(navigation->viewControllers()[0]);
  }
  static std::shared_ptr<platform::ui::ViewController> top() {
    return vantaline::topViewController(vantaline::keyWindowRootViewController());
  }
  // The tag of the pop-up on screen, with 0 standing for none. That lets the case table state "no
  // pop-up" as an ordinary expected value.
  static int shownTag() {
    auto alert = shownAlert();
    return alert ? alert->tag() : 0;
  }
  static platform::UserDefaults& defaults() { return *platform::UserDefaults::standard(); }
  // A monitor of this app with automatic sync on and, when asked, a valid beacon identity.
  static void pairAutoSync(const std::string& localName, bool beacon) {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    // The identifier and the serial number are both built from the name, so monitors paired under
    // different names do not share either of them.
    device.setUuid("UUID-" + localName);
    device.setSerialId("SN-" + localName);
    device.setApp("TDM");
    device.setIsActive(1);
    device.setAutoSync(1);
    if (beacon)
      device.setProximityUUID("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0");
    store(device);
  }
  // A failed ASSERT returns from this function alone: the failure is recorded, but the calling
  // test goes on.
  static void removeDevices() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write(
        [&] { (*database)->remove((*database)->objects<vantaline::ConnectedDevice>()); }));
  }
  static void setLocationStatus(platform::location::AuthorizationStatus status) {
    vantaline::LocationManager::shared().locationManager()->deliverAuthorizationStatus(status);
  }

  // The manager's own pop-up list, held while a test may put its own in place.
  std::vector<std::shared_ptr<vantaline::PopupShowable>> savedPopups_;
};

// The one-shot dialogs of a load, by country, flags, devices and location access.
TEST_F(DashboardStartupTest, TheLoadShowsTheChangeDialogOrTheLocationChecksOnce) {
  using Status = platform::location::AuthorizationStatus;
  // The fields up to `status` are the state set up before the check. The last three are what must
  // be on screen afterwards, and they are independent: a row can expect both the dialog and the
  // location alert.
  struct Case {
    std::string name;
    std::string country;
    bool needsDialog;
    bool dialogShown;
    bool autoSyncDevice;
    bool beacon;
    bool needsLocationAlert;
    Status status;
    int tag;              // the pop-up shown (52: the change dialog)
    bool locationScreen;  // the location permission screen was presented
    bool locationAlert;   // the location change alert was presented
  };
  // Several rows differ in one input, which pins the outcome on it. The first two differ in the
  // country: US gives tag 52, DE gives tag 0 and the location screen. "location denied" and "no
  // beacon identity" differ in the beacon, and without it the alert stays away. Keep such pairs
  // one step apart when adding rows.
  const std::vector<Case> cases = {
      {"US user with an automatic-sync device", "US", true, false, true, true, false,
       Status::notDetermined, 52, false, false},
      {"outside the US no dialog, the location screen instead", "DE", true, false, true, true,
       false, Status::notDetermined, 0, true, false},
      {"dialog already shown", "US", true, true, true, false, false, Status::notDetermined, 0,
       false, false},
      {"no automatic-sync device", "US", true, false, false, false, false, Status::notDetermined, 0,
       false, false},
      {"dialog and then the location alert, no location screen", "US", true, false, true, true,
       true, Status::authorizedWhenInUse, 52, false, true},
      {"location denied", "US", false, false, true, true, true, Status::denied, 0, false, true},
      {"location always allowed", "US", false, false, true, true, true, Status::authorizedAlways, 0,
       false, false},
      {"no beacon identity", "US", false, false, true, false, true, Status::denied, 0, false,
       false},
  };
  // One dashboard serves all the rows, so each row has to set every input anew. The first
  // `clear()` takes away what the dashboard's own start may have brought up.
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  // Pop-ups of the message presenter and presented controllers are separate layers, so both have
  // to be taken down. Settling afterwards lets the dismissal finish before the next step looks at
  // the screen.
  auto clear = [&] {
    platform::ui::MessagePresenter::shared().hideAll();
    if (auto shown = dashboard->presentedViewController())
      shown->dismiss(false);
    app().settle();
  };
  clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn("vitals@example.com", "0a1b-2c3d-4e5f",
           [&](vantaline::UserProfile& profile) { profile.setCountry(c.country); });
    // The monitor paired for the previous row would otherwise still count in rows that expect no
    // automatic-sync device.
    removeDevices();
    if (c.autoSyncDevice)
      pairAutoSync(kPairedMonitor, c.beacon);
    setLocationStatus(c.status);
    app().settle();
    // The flags are written after the sign-in, pairing and location status have settled, so that
    // work set off by those steps cannot use them up before the check under test.
    defaults().setBool(c.needsDialog, "isNeedToShowAutoSyncChangeDialogue");
    defaults().setBool(c.dialogShown, "popUpChangeInAutoSyncShown");
    defaults().setBool(c.needsLocationAlert, "needToShowLocationChangeAlert");
    // Removed so that a true value found later can have been written by this check alone.
    defaults().removeObjectForKey("locationChangeAlertShown");

    dashboard->checkAutoSyncAndLocationChanges();
    app().settle();
    EXPECT_EQ(shownTag(), c.tag);
    auto presented = dashboard->presentedViewController();
    // The location alert and the location permission screen both arrive as the presented
    // controller. The cast tells them apart: it is null for anything other than an alert,
    // including nothing presented.
    auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(presented);
    EXPECT_EQ(alert != nullptr, c.locationAlert);
    if (alert) {
      EXPECT_EQ(alert->title(), vantaline::localized("connectivity_location_change_title"));
      ASSERT_EQ(alert->actions().size(), 2u);
      EXPECT_EQ(alert->actions()[1]->title(), vantaline::localized("connectivity_go_to_settings"));
      EXPECT_TRUE(defaults().boolForKey("locationChangeAlertShown"));
    }
    // The screen is recognised by the class name of the topmost controller, and the alert is ruled
    // out first so that the two expectations cannot both be met by one presentation.
    const bool locationScreen =
        presented && !alert && top() && top()->className() == "LocationPermissionViewController";
    EXPECT_EQ(locationScreen, c.locationScreen);
    // Showing the dialog has to leave two marks: the shown flag is set and the request is removed
    // altogether, not just set to false. The second check further down relies on them.
    if (c.tag == 52) {
      EXPECT_TRUE(defaults().boolForKey("popUpChangeInAutoSyncShown"));
      EXPECT_FALSE(defaults().objectForKey("isNeedToShowAutoSyncChangeDialogue").isPresent());
      auto dialog = shownAlert();
      EXPECT_EQ(dialog->positiveButton->currentTitle(),
                vantaline::localized("i_understand_button_title"));
      EXPECT_TRUE(dialog->destructiveButton->isHidden());
    }
    // Without this the pop-up of the first check would still be found and taken for a repeated
    // one.
    clear();
    // One-shot: a second check shows neither the dialog nor the alert again.
    dashboard->checkAutoSyncAndLocationChanges();
    app().settle();
    // Compared with 52 and not with 0, so a different pop-up would not fail the test. The location
    // permission screen is not covered by this repeat either.
    EXPECT_NE(shownTag(), 52);
    EXPECT_FALSE(std::dynamic_pointer_cast<platform::ui::AlertController>(
        dashboard->presentedViewController()));
    clear();
    // Back to absent keys, since a stored false and a missing key differ for `isPresent()`.
    for (const char* key : {"isNeedToShowAutoSyncChangeDialogue", "popUpChangeInAutoSyncShown",
                            "needToShowLocationChangeAlert", "locationChangeAlertShown"})
      defaults().removeObjectForKey(key);
  }
}

TEST_F(DashboardStartupTest, TheChangeDialogIsDrawn) {
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  pairAutoSync(kPairedMonitor, true);
  defaults().setBool(true, "isNeedToShowAutoSyncChangeDialogue");
  dashboard->checkAutoSyncAndLocationChanges();
  app().settle();
  ASSERT_EQ(shownTag(), 52);
  // A further settle gives the dialog's layout time to finish before the picture is taken and its
  // frame is measured.
  app().settle();
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "DashboardAutoSyncChange.png"));
  // The dialog finds its height once its numbered steps are laid out, and stays centred.
  auto dialog = shownAlert();
  ASSERT_TRUE(dialog);
  // A height above 300 rules out a dialog that kept a collapsed height. The centre may be off by
  // half a point: on a screen 800 high, `midY` has to lie between 399.5 and 400.5.
  EXPECT_GT(dialog->frame().height(), 300);
  EXPECT_NEAR(dialog->frame().midY(), platform::ui::Screen::main().bounds().height() / 2, 0.5);
}

// The change dialog's message starts where the language starts a line: at the left of its label
// in English, at the right in Arabic, every line of it.
TEST_F(DashboardStartupTest, TheChangeDialogMessageStartsOnTheLanguagesLeadingSide) {
  // Paired once, ahead of the loop, because both languages use the same monitor.
  pairAutoSync(kPairedMonitor, true);
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en-US");
    // The language is chosen before the dashboard is built, so the dashboard and its dialog are
    // created under it.
    speakArabic(arabic);
    auto dashboard = showDashboard();
    ASSERT_TRUE(dashboard);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    // The English pass leaves the shown flag set, and with it the dialog would not come up for the
    // Arabic pass.
    defaults().removeObjectForKey("popUpChangeInAutoSyncShown");
    defaults().setBool(true, "isNeedToShowAutoSyncChangeDialogue");
    dashboard->checkAutoSyncAndLocationChanges();
    app().settle();
    ASSERT_EQ(shownTag(), 52);
    auto dialog = shownAlert();
    ASSERT_TRUE(dialog && dialog->messageLabel);
    EXPECT_EQ(dialog->messageLabel->text(), vantaline::localized("changes_to_auto_sync_sub_title"));
    // The label needs its final size before its drawn lines can be measured against its edges.
    dialog->layoutIfNeeded();
    expectLinesStartOnLeadingSide(*dialog->messageLabel, arabic, 1);
    // A message shorter than its label stands against the label's leading edge.
    const auto lines = inkedLines(*dialog->messageLabel);
    // Stops here when nothing was drawn, as `front()` of an empty list is undefined.
    ASSERT_FALSE(lines.empty());
    // Each line is a pair of its left and right ends. With a label 280 wide, the first Arabic line
    // must end at 276 or further right, and the first English line must start at 4 or further
    // left.
    const double width = dialog->messageLabel->bounds().width();
    if (arabic)
      EXPECT_GE(lines.front().second, width - 4) << width;
    else
      EXPECT_LE(lines.front().first, 4) << width;
    if (arabic) {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(platform::ui::snapshot(folder / "DashboardAutoSyncChange-ar.png"));
    }
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // The loop ends in Arabic, so English is put back.
  speakArabic(false);
}

// Two devices whose automatic transfer failed: each load reports one and keeps the other; an
// unknown device is never reported and stays stored.
TEST_F(DashboardStartupTest, TwoFailedDevicesNeedTwoLoadsAndAnUnknownOneStays) {
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  platform::ui::MessagePresenter::shared().hideAll();
  // The list maps lowercased local names to true. It is written after the dashboard is up, so the
  // start itself cannot report one of the two devices first.
  defaults().setObject(
      Value(platform::Dictionary{
          {vantaline::ConnectedDevice::lowercasedLocalName(kPairedMonitor), Value(true)},
          {vantaline::ConnectedDevice::lowercasedLocalName(kPairedDuetra337), Value(true)}}),
      "showAutoSyncFailedPopUpForDevices");
  // Counts the devices still to be reported. A missing key counts as 0, so the test holds whether
  // an emptied list is stored or removed.
  auto stored = [] {
    auto value = defaults().objectForKey("showAutoSyncFailedPopUpForDevices").asDictionary();
    return value ? value->size() : size_t{0};
  };
  // The first run must leave 2 - 1 = 1 entry and the second 2 - 2 = 0. Which of the two devices
  // goes first is left open, as both give the same title.
  for (size_t load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);

    dashboard->showAutoSyncFailedPopupIfNeeded();
    app().settle();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleMessageLabel->text(),
              vantaline::localized("device_selection_device_pairing"));
    // Nothing may queue behind the alert: a second device waiting in the presenter would appear in
    // the same load.
    EXPECT_EQ(platform::ui::MessagePresenter::shared().waiting(), 0u);
    EXPECT_EQ(stored(), 2 - load);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // With the list used up, a further run has to stay silent.
  dashboard->showAutoSyncFailedPopupIfNeeded();
  app().settle();
  EXPECT_FALSE(shownAlert());

  defaults().setObject(Value(platform::Dictionary{{"unknown_device", Value(true)}}),
                       "showAutoSyncFailedPopUpForDevices");
  dashboard->showAutoSyncFailedPopupIfNeeded();
  app().settle();
  EXPECT_FALSE(shownAlert());
  // The entry outlives the run although no alert was shown for it.
  EXPECT_EQ(stored(), 1u);
}

// The chain offers its pop-ups only while the dashboard is on top, 0.5 s after it asked, and
// the next one when a pop-up reports its dismissal.
TEST_F(DashboardStartupTest, TheChainRunsOnlyWithTheDashboardOnTop) {
  auto popup = std::make_shared<StartupTestPopup>();
  // The list is replaced before the dashboard is built, so that none of the app's own pop-ups can
  // take part. With `remaining` still 0, the start gets no screen from this one.
  vantaline::PopupManager::shared().showablePopups = {popup};
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  platform::ui::MessagePresenter::shared().hideAll();

  popup->remaining = 2;
  auto cover = std::make_shared<vantaline::BaseViewController>();
  dashboard->navigationController()->pushViewController(cover, false);
  app().settle();
  // Asked directly while covered, the chain must not even create a screen, or one of the two would
  // be used up unseen.
  dashboard->showNextPopup();
  settleRunLoop(app(), 1);
  EXPECT_TRUE(popup->made.empty());
  EXPECT_EQ(top(), cover);

  // Back on top, its appearance asks for the next pop-up.
  dashboard->navigationController()->popViewController(false);
  app().settle();
  // The screen is made as soon as the chain asks, but presented after the delay. Hence `made`
  // already holds one entry while the dashboard still presents nothing 0.4 s later.
  ASSERT_EQ(popup->made.size(), 1u);
  app().advance(0.4);
  EXPECT_FALSE(dashboard->presentedViewController());
  settleRunLoop(app(), 1);
  EXPECT_EQ(top(), popup->made[0]);
  EXPECT_EQ(popup->made[0]->modalPresentationStyle,
            platform::ui::ModalPresentationStyle::overFullScreen);

  // Its dismissal asks for the next one.
  ASSERT_TRUE(popup->made[0]->dismissalHandler);
  // The screen is taken down first and its handler called by hand afterwards, because the chain
  // goes on only when the dashboard is on top again.
  popup->made[0]->dismiss(false);
  app().settle();
  popup->made[0]->dismissalHandler();
  settleRunLoop(app(), 1);
  ASSERT_EQ(popup->made.size(), 2u);
  EXPECT_EQ(top(), popup->made[1]);
}

// Insights come first and wait for the dashboard tab; medication waits for the insights.
TEST_F(DashboardStartupTest, InsightsGoBeforeMedicationAndWaitForTheDashboardTab) {
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  platform::ui::MessagePresenter::shared().hideAll();
  auto tabs = dashboard->dashboardTabBar();
  ASSERT_TRUE(tabs);
  // Index 1 is selected below, so a second tab has to exist.
  ASSERT_GT(tabs->viewControllers().size(), 1u);

  defaults().setBool(true, "showInsightDashboardScreen");
  defaults().setBool(true, "navigateToMedicationAfterLogin");
  EXPECT_FALSE(dashboard->canShowTutorials());

  tabs->setSelectedIndex(1);
  app().settle();
  dashboard->showInsightsAndMedication();
  app().settle();
  // Off the dashboard tab both requests stay stored. Medication does not overtake the insights
  // just because they cannot open yet.
  EXPECT_TRUE(defaults().boolForKey("showInsightDashboardScreen"));
  EXPECT_TRUE(defaults().boolForKey("navigateToMedicationAfterLogin"));

  // On the dashboard tab the insights open and the medication request waits for the next run.
  tabs->setSelectedIndex(0);
  app().settle();
  dashboard->showInsightsAndMedication();
  // Checked without settling: the insights request is consumed during the call itself, while the
  // medication request is left for a later one.
  EXPECT_FALSE(defaults().boolForKey("showInsightDashboardScreen"));
  EXPECT_TRUE(defaults().boolForKey("navigateToMedicationAfterLogin"));
  auto root = vantaline::keyWindowRootViewController();
  // The insights are presented by the window's root and not by the dashboard. A missing root gives
  // a null pointer, which the cast passes on to the assertion below.
  auto opened = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      root ? root->presentedViewController() : nullptr);
  ASSERT_TRUE(opened && !opened->viewControllers().empty()) << "the insights are presented";
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::InsightsViewController>(
                  opened->viewControllers().front()) ||
              std::dynamic_pointer_cast<vantaline::HistoricInsightViewController>(
                  opened->viewControllers().front()));
  // The insights have to be gone before the next run, which is then free to take up the medication
  // request.
  opened->dismiss(false);
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  dashboard->showInsightsAndMedication();
  EXPECT_FALSE(defaults().boolForKey("navigateToMedicationAfterLogin"));
  settleRunLoop(app(), 2);
  // The medication request leads away from the dashboard, so a tab other than the first must be
  // selected in the end.
  EXPECT_NE(tabs->selectedIndex(), 0u);
}

TEST_F(DashboardStartupTest, TheTutorialGateWaitsForPendingNavigation) {
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  // The gate has to be open with no request stored. Otherwise the closed gate in the loop could
  // not be put down to the one key being set.
  EXPECT_TRUE(dashboard->canShowTutorials());
  for (const char* key :
       {"isNewDevicePairFlowToDashboard", "showInsightDashboardScreen",
        "showPremiumReportAfterLogin", "showTrackMedicationAfterLogin", "showRewardsAfterLogin"}) {
    SCOPED_TRACE(key);
    defaults().setBool(true, key);
    EXPECT_FALSE(dashboard->canShowTutorials());
    // Each key is switched off again before the next, so every one is shown to close the gate on
    // its own and to open it when cleared.
    defaults().setBool(false, key);
    EXPECT_TRUE(dashboard->canShowTutorials());
  }
}

// A user without cloud storage gets the non-cloud alert and no session request; its answer takes
// the indicator away. A cloud user's request goes out.
TEST_F(DashboardStartupTest, TheCardiogramNeedsCloudStorage) {
  auto standIn = startStandIn();
  // The account exists there: the start's synchronisation finds it.
  signInAtStandIn(*standIn, vantaline::UserProfileManager::currentUserEmail(), "Vitals#Pass-11");
  auto dashboard = showDashboard();
  ASSERT_TRUE(dashboard);
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  // Adds 1 for each journal entry with the session path. The journal is read anew on each call, so
  // the count covers everything requested so far.
  auto sessionRequests = [&] {
    size_t count = 0;
    for (const auto& entry : standIn->journal())
      count += entry.path == "/new-session/sivaro";
    return count;
  };

  feature->isRegionCloudCapable = false;
  dashboard->takeCardiogramNotification();
  settleRunLoop(app(), 2);
  EXPECT_EQ(shownTag(), 53);
  EXPECT_EQ(sessionRequests(), 0u);
  // The indicator stays on beneath the alert until the user answers. The tap on the "no" button is
  // what takes it away.
  EXPECT_TRUE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard->view()));
  ASSERT_TRUE(
      tapPopUpButton(app(), vantaline::localized("non_cloud_subscription_dialog_no_button_text")));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard->view()));

  // The same feature object is switched over in place, so the next call takes the cloud path
  // without a new dashboard.
  feature->isRegionCloudCapable = true;
  feature->cloudUserFromProfile = true;
  dashboard->takeCardiogramNotification();
  settleRunLoop(app(), 5);
  EXPECT_NE(shownTag(), 53);
  // One in total over both calls, which also confirms that the refused attempt did not send its
  // request late.
  EXPECT_EQ(sessionRequests(), 1u);
}

}  // namespace
}  // namespace apptest::dashboardstartuptest
