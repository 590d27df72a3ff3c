// Roads through the whole app as it starts for the user: the composition root, the app delegate,
// the window and the main run loop, on the simulated radio with the web-service stand-in on
// loopback and the virtual clock. No app service is installed here: only the platform stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "account/EmailVerificationViewController.h"
#include "account/PasswordResetViewController.h"
#include "account/ProfileViewController.h"
#include "account/SetupHealthGoalViewController.h"
#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "account/SignUpViewController.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "analytics/AnalyticsClient.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "base/VitalDataCategory.h"
#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DashboardViewController.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "health/HealthAppManager.h"
#include "history/HistoryViewController.h"
#include "network/TokenRefreshQueueManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/health/HealthStore.h"
#include "platform/keychain/Keychain.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "region/InsightDisplayConfiguration.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/URLSchemeManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/DashboardTileSupport.h"
#include "ui/CustomPickerView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;

// The main tab bar's History tab, found by the title a user reads on it.
std::optional<size_t> historyTabIndex(const vantaline::DashboardTabBarViewController& tabs) {
  for (size_t i = 0; i < tabs.viewControllers().size(); ++i)
    if (tabs.viewControllers()[i]->tabBarItem().title == vantaline::localized("menu_history_title"))
      return i;
  return std::nullopt;
}

class AppRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    platform::Log::removeSink(log_);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  // The app as `vantaline` starts it, run until its start has settled.
  std::shared_ptr<vantaline::AppDelegate> launch() {
    auto delegate = vantaline::launchApplication();
    settleRunLoop(app());
    return delegate;
  }

  // The screen the user sees in the app's own window, inside navigation and tab containers.
  std::shared_ptr<platform::ui::ViewController> topScreen() const {
    auto delegate = vantaline::AppDelegate::current();
    auto screen =
        delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
    while (screen) {
      std::shared_ptr<platform::ui::ViewController> inner;
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
        inner = navigation->topViewController();
      else if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen))
        inner = tabs->selectedViewController();
      if (!inner)
        return screen;
      screen = inner;
    }
    return screen;
  }
  std::string topIdentifier() const {
    auto top = topScreen();
    return top ? top->storyboardIdentifier() : std::string();
  }

  std::vector<std::string> requested() const {
    std::vector<std::string> sent;
    for (const auto& entry : standIn_->journal())
      sent.push_back(entry.method + " " + entry.path);
    return sent;
  }

  // A new phone in "US" past the welcome screen: the app starts and the user signs in on the
  // sign-in screen; the run loop settles after the routing.
  void signInThroughTheStartedApp(const std::string& email, const std::string& password) {
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
    launch();
    ASSERT_TRUE(signInOnTheSignInScreen(app(), email, password));
  }

  // A user signed in at the stand-in, with a synced profile, as an earlier sign-in left the phone.
  void signedInAtTheStandIn(const std::string& email,
                            const std::string& country = "US",
                            const std::string& locale = "en-US") {
    signInAtStandIn(standIn(), email, "Road#Pass-11");
    markUserSignedIn(email);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(email);
    profile.setCountry(country);
    profile.setLocale(locale);
    profile.setIsSynced(true);
    storeRecord(profile);
  }

  // Two US cloud users, each with a monitor, at the stand-in; the first signed in through the
  // started app and on his dashboard.
  void firstOfTwoCloudUsersSignedIn(const std::string& first, const std::string& other) {
    for (const auto& email : {first, other}) {
      standIn().addUser(email, kRoadPassword);
      standIn().updateProfile(email, {{"country", Value("US")},
                                      {"cloudOpt", Value(int64_t{1})},
                                      {"goals", Dictionary{{"steps", Value("8000")}}}});
      standIn().storeRecords(
          email, "/user-device",
          {Dictionary{{"deviceLocalName", Value("nodarvix_00000200a" + email.substr(0, 1))},
                      {"uuid", Value("U-" + email)},
                      {"app", Value("TDM")}}});
    }
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    markTutorialsSeen();
    signInThroughTheStartedApp(first, kRoadPassword);
    settleRunLoop(app(), 10);
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  }

  static constexpr const char* kRoadPassword = "Mark#Pass-11";
  // The tutorial step on the key window, if any.
  static std::shared_ptr<vantaline::TutorialOverlayView> shownOverlay() {
    std::shared_ptr<vantaline::TutorialOverlayView> shown;
    for (const auto& view : platform::ui::Application::shared().keyWindow()->subviews())
      if (auto found = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(view))
        shown = found;
    return shown;
  }

  // The signed-out app's sign-in screen: the user signs in (with kRoadPassword) and reaches the
  // dashboard.
  void signInOnTheScreen(const std::string& email) {
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    auto screen = std::dynamic_pointer_cast<vantaline::SignInViewController>(topScreen());
    ASSERT_TRUE(screen) << "signed out, the sign-in screen is shown, not " << topIdentifier();
    auto cell = screen->signInCell();
    ASSERT_TRUE(cell);
    // The last user's address is filled in; another user deletes it and types his own.
    if (cell->emailTextField->text() != email) {
      ASSERT_TRUE(app().tap(cell->emailTextField));
      while (!cell->emailTextField->text().empty())
        ASSERT_TRUE(app().deleteBackward());
      ASSERT_TRUE(app().type(email));
    }
    ASSERT_TRUE(app().type(cell->passwordTextField, kRoadPassword));
    ASSERT_TRUE(app().tap(cell->dashboardButton));
    app().advance(1);
    // Another address than the phone's last one is confirmed first.
    if (auto alert = shownAlert();
        alert && alert->tag() == vantaline::SignInViewController::differentEmailAlertTag)
      alert->positiveButtonAction();
    app().advance(0.81);
    settleRunLoop(app(), 10);
    app().advance(3);
    settleRunLoop(app(), 10);
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
};

// A new phone whose user has passed the welcome screen signs in to an account with a profile and
// two devices at the web service: both are stored and the first route is the dashboard.
TEST_F(AppRoadsTest, ASignInOnANewPhoneStoresTheProfileAndTheListedDevicesThenRoutesToThem) {
  const std::string email = "Ada.Road@Example.com";
  const std::string password = "Quiet#Lamp-42";
  standIn().addUser(email, password);
  // Goals set on the other phone: past the profile set-up.
  standIn().updateProfile(email, {{"country", Value("US")},
                                  {"name", Value("Ada")},
                                  {"goals", Dictionary{{"steps", Value("8000")}}}});
  standIn().storeRecords(email, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200aa")},
                                     {"uuid", Value("U1")},
                                     {"app", Value("TDM")}},
                          Dictionary{{"deviceLocalName", Value("nodarvix_00010110bb")},
                                     {"uuid", Value("U2")},
                                     {"app", Value("TDM")}}});
  signInThroughTheStartedApp(email, password);

  const auto sent = requested();
  for (const char* path : {"POST /login", "GET /init-user"})
    EXPECT_NE(std::find(sent.begin(), sent.end(), path), sent.end()) << path;
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), "ada.road@example.com");
  auto profile = vantaline::UserProfile::fetch("ada.road@example.com");
  ASSERT_TRUE(profile) << "the downloaded profile is stored";
  EXPECT_EQ(profile->name(), "Ada");
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // A new phone holds no pairing of them: each stored device is unpaired at the cloud
  // ("isActive" 0), which also removes it from the phone.
  std::vector<std::string> names;
  for (const auto& entry : standIn().journal()) {
    if (entry.path != "/user-device" || entry.method != "POST")
      continue;
    auto body = platform::Json::parse(entry.body);
    if (body && body->asDictionary() && body->asDictionary()->get("isActive") == Value(int64_t{0}))
      names.push_back(*body->asDictionary()->get("deviceLocalName").asString());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"nodarvix_00000200aa", "nodarvix_00010110bb"}));
  EXPECT_EQ((*database)->objects("ConnectedDevice").count(), 0u);
  for (const auto& line : log_->lines())
    EXPECT_EQ(line.find("Profile fetch failed"), std::string::npos) << line;
  EXPECT_EQ(topIdentifier(), "DashboardViewController")
      << "with listed devices the first route is the dashboard";
}

// A sign-in whose initial details cannot be had (the service fails, or the network goes between
// the two requests) is reported on the sign-in screen as failed, and the phone is left signed out
// as the screen says: no marker, no flag, no token, so the next start shows the sign-in again
// instead of an account whose data was never brought down. Signing in again then succeeds.
TEST_F(AppRoadsTest, ASignInWhoseInitialDetailsFailLeavesThePhoneSignedOut) {
  const std::string email = "ada.halfway@example.com";
  const std::string password = "Quiet#Lamp-42";
  standIn().addUser(email, password);
  standIn().updateProfile(email, {{"country", Value("US")},
                                  {"name", Value("Ada")},
                                  {"goals", Dictionary{{"steps", Value("8000")}}}});
  for (const auto& fault :
       {sim::WebServiceStandIn::Fault::withStatus(500), sim::WebServiceStandIn::Fault::dropped()}) {
    SCOPED_TRACE(fault.kind == sim::WebServiceStandIn::Fault::Kind::drop ? "dropped" : "500");
    if (fault.kind == sim::WebServiceStandIn::Fault::Kind::drop) {
      TearDown();
      SetUp();
      standIn().addUser(email, password);
      standIn().updateProfile(email, {{"country", Value("US")}, {"name", Value("Ada")}});
    }
    standIn().addFault("/init-user", fault);
    signInThroughTheStartedApp(email, password);

    auto screen = std::dynamic_pointer_cast<vantaline::SignInViewController>(topScreen());
    ASSERT_TRUE(screen) << "the user stays on the sign-in screen, not " << topIdentifier();
    auto cell = screen->signInCell();
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->errorLabel->text().empty()) << "the failure is shown";
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
    EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn()) << "no marker of a sign-in";
    EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"));
    EXPECT_FALSE(
        platform::Keychain::string(vantaline::Authentication::keychainService(), "accessToken"))
        << "no token of the sign-in that failed";

    // The service answers again: the same form signs in and reaches the app.
    standIn().clearFaults();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    ASSERT_TRUE(app().tap(cell->dashboardButton));
    app().advance(0.81);
    settleRunLoop(app(), 10);
    app().advance(3);
    settleRunLoop(app(), 10);
    EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
    auto profile = vantaline::UserProfile::fetch(email);
    ASSERT_TRUE(profile) << "the initial details are stored";
    EXPECT_EQ(profile->name(), "Ada");
    EXPECT_NE(topIdentifier(), "SignInViewController");
  }
}

// A sign-in whose downloaded profile carries goals creates the user's other default records and
// reminders from the shipped tables, and asks for the newest insight with the built-in set stored.
// From the started app's sign-in screen to the password reset: an address without its domain gets
// the red message under the field, across the field and readable, and no request.
TEST_F(AppRoadsTest, AMalformedAddressOnThePasswordResetShowsItsMessageAcrossTheField) {
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
  platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  launch();
  auto signIn = std::dynamic_pointer_cast<vantaline::SignInViewController>(topScreen());
  ASSERT_TRUE(signIn) << topIdentifier();
  auto cell = signIn->signInCell();
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().tap(cell->forgotPasswordButton));
  settleRunLoop(app(), 1);
  auto reset = std::dynamic_pointer_cast<vantaline::PasswordResetViewController>(topScreen());
  ASSERT_TRUE(reset) << topIdentifier();
  ASSERT_TRUE(app().type(reset->emailTextField, "ada.road@"));
  ASSERT_TRUE(app().tap(reset->resetButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(reset->errorView->errorLabel->text(), vantaline::localized("def_invalid_email"));
  EXPECT_TRUE(requested().empty());
  EXPECT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() / "gallery" /
                                     "Road-PasswordReset-InvalidAddress.png"));
  EXPECT_EQ(errorBoxFault(*reset->errorView, *reset->emailTextField), std::nullopt);
}

TEST_F(AppRoadsTest, ASignInCreatesTheDefaultRecordsAndAsksForTheNewestInsight) {
  const std::string email = "Bo.Road@Example.com";
  const std::string password = "Quiet#Lamp-43";
  standIn().addUser(email, password);
  standIn().updateProfile(
      email, {{"country", Value("US")},
              {"goals", Dictionary{{"steps", Value("6000")}, {"sleep", Value("400")}}}});
  standIn().addFault("/insight", sim::WebServiceStandIn::Fault::withStatus(200, R"({
      "success": true, "data": {"readStatus": false, "createdDate": 1700000000999,
                                "insights": [{"typeCode": 132, "messageId": "n-1",
                                              "frequency": "monthly"}]}})"));
  signInThroughTheStartedApp(email, password);

  const std::string key = "bo.road@example.com";
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  for (const char* kind : {"UserGoals", "UserWatchSettings", "UserAppSettings", "UserEKGSettings"})
    EXPECT_TRUE((*database)->object(kind, Value(key))) << kind;
  EXPECT_EQ((*database)->object("UserGoals", Value(key))->value("steps").integerValue(), 6000)
      << "the downloaded goals stay";
  EXPECT_GT((*database)->objects("UserReminder").count(), 0u) << "the default reminders";
  EXPECT_EQ((*database)->objects("UserInsight").count(), 4u)
      << "one insight of each type: the built-in ones, the downloaded one in place of its type's";
  auto downloaded = (*database)->object("UserInsight", Value(int64_t{132}));
  ASSERT_TRUE(downloaded);
  EXPECT_EQ(downloaded->value("messageId"), Value("n-1"));
  const auto sent = requested();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "GET /insight"), sent.end());
  auto defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults->stringForKey("frequencyTypeOfNewInsight"), std::string("monthly"));
  EXPECT_TRUE(defaults->boolForKey("showInsightDashboardBanner"));
}

// The cloud client's account calls as the signed-in, started app makes them: the reminder upload
// carries its date and the phone's offset twice; removing a push token that was never stored
// sends nothing and never calls back.
TEST_F(AppRoadsTest, TheStartedAppsReminderUploadAndPushTokenRemovalReachTheStandInAsAsked) {
  signedInAtTheStandIn("pat.road@example.org");
  launch();
  ASSERT_TRUE(vantaline::Authentication::isUserLoggedIn());
  platform::TimeZone::setDefault(platform::TimeZone::create("Etc/GMT+5"));  // five hours west

  struct Case {
    const char* name;
    std::function<void(vantaline::ResponseCompletion)> call;
    const char* path;  // the request sent, or "" for none
    size_t answers;    // how often the completion runs
  };
  const std::vector<Case> cases = {
      {"reminder upload",
       [](auto done) { vantaline::CloudDataManager::uploadReminderSettings(done); },
       "POST /settings", 1},
      {"push token removal without a token",
       [](auto done) {
         platform::UserDefaults::standard()->removeObjectForKey("pushNotificationToken");
         vantaline::CloudDataManager::deletePushToken(done);
       },
       "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settleRunLoop(app(), 5);
    standIn().clearJournal();
    const int64_t sentAt =
        static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
    size_t answers = 0;
    c.call([&](const Dictionary&) { ++answers; });
    settleRunLoop(app(), 10);
    EXPECT_EQ(answers, c.answers);
    const auto journal = standIn().journal();
    if (std::string(c.path).empty()) {
      for (const auto& entry : journal)
        EXPECT_EQ(entry.path.find("push"), std::string::npos) << entry.path;
      continue;
    }
    auto sent = std::find_if(journal.begin(), journal.end(), [&](const auto& entry) {
      return entry.method + " " + entry.path == c.path;
    });
    ASSERT_NE(sent, journal.end());
    auto body = platform::Json::parse(sent->body);
    ASSERT_TRUE(body);
    const Value& measurement = (*body)["measurements"][0];
    EXPECT_EQ(measurement["measurementDateFrom"], Value(sentAt));
    EXPECT_EQ(measurement["timeZone"], Value("-18000"));
    EXPECT_EQ(measurement["timeZoneDevice"], Value("-18000"));
  }
  platform::TimeZone::setDefault(std::nullopt);
}

// On first use the dashboard of the started app starts its tutorial by itself, its text whole on
// the screen in either reading direction; a user who has seen it, or one whom a sign-in sends on
// to another screen, gets none.
TEST_F(AppRoadsTest, OnFirstUseTheDashboardStartsItsTutorialByItself) {
  struct Case {
    const char* name;
    bool seen;
    const char* pendingNavigation;  // a user default an earlier sign-in left, or ""
    bool shown;
    const char* language = "en-US";
    const char* picture = "";
  };
  for (const Case& c :
       {Case{"first use", false, "", true, "en-US", "Dashboard-FirstUseTutorial.png"},
        Case{"first use in Arabic", false, "", true, "ar", "Dashboard-FirstUseTutorial-ar.png"},
        Case{"seen before", true, "", false},
        Case{"sign-in goes on", false, "showRewardsAfterLogin", false}}) {
    SCOPED_TRACE(c.name);
    harness_.reset();
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    standIn_ = startStandIn();
    const bool arabic = std::string(c.language) == "ar";
    signedInAtTheStandIn("tia.tour@example.org", arabic ? "DE" : "US", c.language);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    if (!c.seen)
      markTutorialsUnseen();
    if (*c.pendingNavigation)
      platform::UserDefaults::standard()->setBool(true, c.pendingNavigation);
    launch();
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
    EXPECT_EQ(vantaline::isTutorialOverlayShown(), c.shown);
    if (!c.shown)
      continue;
    // The first step's cut-out lies on the bar's sync button, where the user sees it.
    auto window = platform::ui::Application::shared().keyWindow();
    std::shared_ptr<vantaline::TutorialOverlayView> overlay;
    for (const auto& view : window->subviews())
      if (auto found = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(view))
        overlay = found;
    ASSERT_TRUE(overlay);
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        vantaline::dashboardTabBarRoot()->selectedViewController());
    ASSERT_TRUE(stack);
    const auto& right = stack->navigationBar()->rightButtons();
    ASSERT_FALSE(right.empty());
    const auto sync = right.front();
    EXPECT_EQ(sync->currentTitle(), vantaline::localized("home_menu_sync"));
    const auto origin = sync->superview()->convertPointTo(sync->frame().origin, window.get());
    EXPECT_EQ(overlay->visibleFrame, platform::graphics::Rect(origin, sync->bounds().size));
    // The bar's trailing item: at its right, and at its left in a bar mirrored right to left.
    if (arabic)
      EXPECT_LT(origin.x, window->bounds().width() / 2) << "on the left of the mirrored bar";
    else
      EXPECT_GT(origin.x, window->bounds().width() / 2) << "on the right of the bar";
    // The arrow points up at the button from below it: its tip under the button, not under the
    // help button beside it, and the arrow on the screen.
    ASSERT_TRUE(overlay->arrowView);
    const auto arrow = overlay->arrowView->frame();
    const auto tip = overlay->arrowTip();
    const auto cut = overlay->visibleFrame;
    EXPECT_GE(arrow.minY(), cut.midY()) << "below the button's middle";
    EXPECT_GE(tip.y, cut.maxY()) << "below the button";
    EXPECT_LE(tip.y, cut.maxY() + vantaline::TutorialOverlayView::arrowReach);
    EXPECT_GT(tip.x, cut.minX()) << "under the button";
    EXPECT_LT(tip.x, cut.maxX()) << "under the button";
    EXPECT_GE(arrow.minX(), 0);
    EXPECT_LE(arrow.maxX(), window->bounds().width());
    ASSERT_TRUE(overlay->messageBlock);
    const auto text = overlay->messageBlock->frame();
    EXPECT_GE(text.minX(), 0) << "the text starts on the screen";
    EXPECT_LE(text.maxX(), window->bounds().width()) << "the text ends on the screen";
    EXPECT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() /
                                       "gallery" / c.picture));
    // The user taps through the steps; then the dashboard takes touches again, and the tutorial
    // does not come back on a return to the dashboard.
    for (int step = 0; step < 8 && vantaline::isTutorialOverlayShown(); ++step) {
      std::shared_ptr<vantaline::TutorialOverlayView> shown;
      for (const auto& view : window->subviews())
        if (auto found = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(view))
          shown = found;
      ASSERT_TRUE(shown);
      ASSERT_TRUE(app().tapAt(shown, {4, shown->bounds().maxY() - 4}));
      app().advance(1);
    }
    EXPECT_FALSE(vantaline::isTutorialOverlayShown());
    EXPECT_EQ(app().untappableReason(sync), std::nullopt);
    // After the tour the page is back at its top: what scrolled out of it is not drawn between or
    // under the tiles above it.
    for (const auto& finding : platform::ui::auditScreen())
      EXPECT_NE(finding.kind, platform::ui::AuditKind::hiddenText)
          << finding.view << ": " << finding.detail;
    std::string after = c.picture;
    after.insert(after.rfind(".png"), "-Done");
    EXPECT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() /
                                       "gallery" / after));
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(app().tap(tabs->tabItemView(1)));
    settleRunLoop(app());
    ASSERT_EQ(tabs->selectedIndex(), 1u);
    ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
    settleRunLoop(app());
    EXPECT_FALSE(vantaline::isTutorialOverlayShown());
    platform::ui::Application::shared().setDelegate(nullptr);
  }
}

// A user of São Paulo born on a day whose midnight the clocks skipped there (31 January 1965)
// signs in: the analytics user properties carry the age group of the age the profile's date of
// birth gives (58 on the harness's day in November 2023).
TEST_F(AppRoadsTest, ABirthdayWhoseMidnightTheClocksSkippedStillGivesTheAgeGroup) {
  struct ZoneReset {
    ~ZoneReset() { platform::TimeZone::setDefault(std::nullopt); }
  } reset;
  platform::TimeZone::setDefault(platform::TimeZone::create("America/Sao_Paulo"));
  const std::string email = "lia.born@example.org";
  standIn().addUser(email, kRoadPassword);
  standIn().updateProfile(email, {{"country", Value("US")},
                                  {"dateOfBirth", Value("19650131")},
                                  {"goals", Dictionary{{"steps", Value("8000")}}}});
  standIn().storeRecords(email, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200ab")},
                                     {"uuid", Value("U-" + email)},
                                     {"app", Value("TDM")}}});
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  markTutorialsSeen();
  signInThroughTheStartedApp(email, kRoadPassword);
  settleRunLoop(app(), 10);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  auto profile = vantaline::UserProfile::fetch(email);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->dateOfBirth(), "19650131");
  EXPECT_EQ(vantaline::UserProfileManager::userAge(), std::optional<int64_t>(58));
  const Dictionary people = vantaline::AnalyticsClient::shared().peopleProperties();
  EXPECT_EQ(people["Account_Country"], Value("US"));
  EXPECT_EQ(people["User_Age_Group"], Value("C"));
}

// The tutorial marks go with the user's data: after the account is deleted, a new account made on
// the same phone by a sign-up (whose sign-in finds no earlier user to tell apart) is shown the
// dashboard's steps again, as its first use.
TEST_F(AppRoadsTest, TutorialMarksGoWithADeletedAccountSoANewAccountSeesTheStepsAgain) {
  const std::string first = "sam.same@example.org";
  standIn().addUser(first, kRoadPassword);
  // Goals set on another phone: past the profile set-up.
  standIn().updateProfile(
      first, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  // A device listed at the web service: the first route is the dashboard.
  standIn().storeRecords(first, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200aa")},
                                     {"uuid", Value("U-" + first)},
                                     {"app", Value("TDM")}}});
  markTutorialsUnseen();
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  signInThroughTheStartedApp(first, kRoadPassword);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  ASSERT_TRUE(vantaline::isTutorialOverlayShown()) << "a first use shows the dashboard's steps";
  for (int step = 0; step < 8 && vantaline::isTutorialOverlayShown(); ++step) {
    auto shown = shownOverlay();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(app().tapAt(shown, {4, shown->bounds().maxY() - 4}));
    app().advance(1);
  }
  ASSERT_FALSE(vantaline::isTutorialOverlayShown());
  std::vector<std::string> seen;
  for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
    for (const auto& item : screen.messages)
      if (platform::UserDefaults::standard()->boolForKey(item.name))
        seen.push_back(item.name);
  ASSERT_FALSE(seen.empty()) << "tapping through the steps marks them";

  // The user deletes the account in the account settings.
  {
    auto tabs = vantaline::dashboardTabBarRoot();
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
    ASSERT_TRUE(stack);
    auto settings = platform::ui::Storyboard::named("Profile")
                        ->instantiate<vantaline::AccountSettingsViewController>(
                            "AccountSettingsViewController");
    ASSERT_TRUE(settings);
    stack->pushViewController(settings, false);
    settleRunLoop(app(), 2);
    const auto& row = settings->deleteAccountView;
    settings->scrollView->scrollRectToVisible(
        row->convertRectTo(row->bounds(), settings->scrollView.get()), false);
    app().settle();
    auto tapped = app().tap(settings->deleteAccountButton);
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().settle();
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_yes"), 2));
    settleRunLoop(app(), 3);
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok"), 2));
    settleRunLoop(app(), 5);
    ASSERT_FALSE(vantaline::Authentication::isUserLoggedIn());
  }
  for (const auto& key : seen)
    EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey(key).isPresent())
        << key << " goes with the account";
  // A new account on the same phone: the sign-up, the address confirmed, the sign-in from the
  // confirmation screen, the profile set-up.
  auto signIn = std::dynamic_pointer_cast<vantaline::SignInViewController>(topScreen());
  ASSERT_TRUE(signIn && signIn->signInCell()) << topIdentifier();
  ASSERT_TRUE(app().tap(signIn->signInCell()->createNewAccountButton));
  settleRunLoop(app(), 2);
  auto signUp = std::dynamic_pointer_cast<vantaline::SignUpViewController>(topScreen());
  ASSERT_TRUE(signUp) << topIdentifier();
  const std::string other = "nia.new@example.org";
  ASSERT_TRUE(app().type(signUp->nameTextField, "Nia"));
  ASSERT_TRUE(app().type(signUp->emailTextField, other));
  ASSERT_TRUE(app().type(signUp->passwordTextField, kRoadPassword));
  ASSERT_TRUE(app().type(signUp->confirmPasswordTextField, kRoadPassword));
  ASSERT_TRUE(app().tap(signUp->statePickerButton));
  app().settle();
  auto wheel = std::dynamic_pointer_cast<vantaline::CustomPickerView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(wheel) << "the state wheel shows";
  ASSERT_TRUE(app().tapAt(wheel->backgroundArea, platform::ui::Point{8, 8}));
  app().settle();
  ASSERT_TRUE(app().tap(signUp->nextButton));
  settleRunLoop(app(), 2);
  auto verification =
      std::dynamic_pointer_cast<vantaline::EmailVerificationViewController>(topScreen());
  ASSERT_TRUE(verification) << topIdentifier();
  standIn().setAccountState(other, sim::WebServiceStandIn::AccountState::verified);
  ASSERT_TRUE(app().tap(verification->signInButton));
  settleRunLoop(app(), 2);
  signIn = std::dynamic_pointer_cast<vantaline::SignInViewController>(topScreen());
  ASSERT_TRUE(signIn && signIn->signInCell()) << topIdentifier();
  ASSERT_EQ(signIn->signInCell()->emailTextField->text(), other);
  ASSERT_TRUE(app().type(signIn->signInCell()->passwordTextField, kRoadPassword));
  ASSERT_TRUE(app().tap(signIn->signInCell()->dashboardButton));
  app().advance(1.81);
  settleRunLoop(app(), 10);
  app().advance(3);
  settleRunLoop(app(), 10);
  auto about = std::dynamic_pointer_cast<vantaline::TellUsAboutYourSelfViewController>(topScreen());
  ASSERT_TRUE(about) << topIdentifier();
  ASSERT_TRUE(app().tap(about->femaleOptionView));
  app().settle();
  ASSERT_TRUE(app().tap(about->continueBtn));
  settleRunLoop(app(), 2);
  auto goals = std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(topScreen());
  ASSERT_TRUE(goals && goals->form()) << topIdentifier();
  ASSERT_TRUE(app().type(goals->form()->stepsValue, "9000"));
  ASSERT_TRUE(app().tap(goals->form()->continueBtn));
  settleRunLoop(app(), 5);
  // No device yet: the device selection, skipped.
  ASSERT_TRUE(
      std::dynamic_pointer_cast<vantaline::PairingDeviceSelectionViewController>(topScreen()))
      << topIdentifier();
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_skip")));
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok"), 2));
  settleRunLoop(app(), 3);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  EXPECT_TRUE(vantaline::isTutorialOverlayShown()) << "the new account is shown the steps";
}

// The temperature tile's steps as a user meets them: with a reading, the latest reading, the unit
// switch, manual entry and recording in turn, each tap marking its step; none at the next launch;
// the help button replays all four and marks nothing; another user signing in is shown them.
TEST_F(AppRoadsTest, TheTemperatureTilesStepsShowOnceReplayFromHelpAndReturnForAnotherUser) {
  using D = vantaline::DashboardViewController;
  const std::string first = "tom.temp@example.org";
  const std::string other = "una.next@example.org";
  standIn().addUser(other, kRoadPassword);
  // Goals set on another phone: past the profile set-up.
  standIn().updateProfile(
      other, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  standIn().storeRecords(other, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200aa")},
                                     {"uuid", Value("U-next")},
                                     {"app", Value("TDM")}}});
  signedInAtTheStandIn(first);
  vantaline::Temperature reading;
  reading.setStartDate(static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) -
                       3'600'000);
  reading.setTimeZone("0");
  reading.setTemperatureInCelsius(36.8);
  reading.setTemperature(36.8);
  reading.setLevelKey(-1);
  storeRecord(reading);
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  markTutorialsSeen();
  const std::vector<std::string> steps{"TUTORIAL_OVERLAY_TEMPERATURE_LATEST_READING",
                                       "TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON",
                                       "TUTORIAL_OVERLAY_TEMPERATURE_MANUALLY_READING",
                                       "TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING"};
  for (const auto& step : steps)
    platform::UserDefaults::standard()->removeObjectForKey(step);
  auto marked = [] {
    std::vector<std::string> names;
    for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
      if (screen.screenName == "TEMPERATURE_DASHBOARD")
        for (const auto& item : screen.messages)
          if (platform::UserDefaults::standard()->boolForKey(item.name))
            names.push_back(item.name);
    return names;
  };
  auto dashboard = []() -> std::shared_ptr<D> {
    auto tabs = vantaline::dashboardTabBarRoot();
    auto stack = tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                            tabs->selectedViewController())
                      : nullptr;
    return stack ? std::dynamic_pointer_cast<D>(stack->viewControllers().front()) : nullptr;
  };
  // The user taps the temperature tile in the tile bar.
  auto openTemperature = [&] {
    auto screen = dashboard();
    ASSERT_TRUE(screen) << topIdentifier();
    ASSERT_TRUE(tapDashboardTile(app(), *screen, D::temperatureTile));
    app().advance(1.5);
    settleRunLoop(app());
    ASSERT_EQ(screen->currentTileIndex, D::temperatureTile);
  };
  // The steps shown one after the other as the user taps each away; after each tap, the marks.
  auto tapThrough = [&](std::vector<std::vector<std::string>>* marks) {
    std::vector<std::string> shown;
    auto screen = dashboard();
    auto tile = screen && screen->temperatureDashboardView
                    ? screen->temperatureDashboardView->temperatureView
                    : nullptr;
    for (int step = 0; step < 8 && tile; ++step) {
      auto overlay = shownOverlay();
      if (!overlay || !tile->currentTutorialOverlayItem)
        break;
      shown.push_back(tile->currentTutorialOverlayItem->name);
      EXPECT_TRUE(app().tapAt(overlay, {4, overlay->bounds().maxY() - 4}));
      app().advance(1);
      if (marks)
        marks->push_back(marked());
    }
    return shown;
  };

  launch();
  openTemperature();
  std::vector<std::vector<std::string>> marks;
  EXPECT_EQ(tapThrough(&marks), steps);
  ASSERT_EQ(marks.size(), 4u);
  // A tap marks its step, and the step it brings up counts as seen once shown.
  for (size_t i = 0; i < marks.size(); ++i)
    EXPECT_EQ(marks[i].size(), std::min<size_t>(i + 2, 4)) << "after the tap on step " << i;
  EXPECT_FALSE(vantaline::isTutorialOverlayShown());

  // The next launch: the tile shows no step; its help button replays the four all the same.
  platform::ui::Application::shared().setDelegate(nullptr);
  launch();
  openTemperature();
  EXPECT_FALSE(vantaline::isTutorialOverlayShown()) << "every step was seen";
  ASSERT_TRUE(dashboard());
  dashboard()->tutorialHelpAction();
  app().advance(1.5);
  EXPECT_EQ(tapThrough(nullptr), steps) << "help replays every step";
  EXPECT_FALSE(vantaline::isTutorialOverlayShown());

  // Another user signs in: the marks are gone, and his tile shows the steps again (with the
  // other screens' steps behind him, and a reading of his own).
  signOutOnTheProfile(app());
  signInOnTheScreen(other);
  EXPECT_TRUE(marked().empty()) << "another user's sign-in takes the marks away";
  // His first dashboard shows its own steps: he taps them away.
  for (int step = 0; step < 8 && vantaline::isTutorialOverlayShown(); ++step) {
    auto overlay = shownOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(app().tapAt(overlay, {4, overlay->bounds().maxY() - 4}));
    app().advance(1);
  }
  markTutorialsSeen();
  for (const auto& step : steps)
    platform::UserDefaults::standard()->removeObjectForKey(step);
  vantaline::Temperature his;
  his.setStartDate(reading.startDate());
  his.setTimeZone("0");
  his.setTemperatureInCelsius(37.1);
  his.setTemperature(37.1);
  his.setLevelKey(-1);
  storeRecord(his);
  platform::ui::Application::shared().setDelegate(nullptr);
  launch();
  openTemperature();
  EXPECT_EQ(tapThrough(nullptr), steps);
}

// The started app's synchronisation follows the network from the dashboard's load: the network
// found at the start runs the full synchronisation; a loss sends nothing and its return runs the
// pending upload and the full synchronisation again.
TEST_F(AppRoadsTest, TheStartedAppSynchronisesWhenTheNetworkIsFoundAndWhenItReturns) {
  signedInAtTheStandIn("rea.road@example.org");
  launch();
  standIn().clearJournal();
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 10);
  ASSERT_EQ(topIdentifier(), "DashboardViewController");
  // The profile, the readings' downloads and the reminders: the full synchronisation's requests.
  const std::vector<std::string> fullSync = {"GET /user", "GET /v2/sync/bp", "GET /v2/sync/weight",
                                             "GET /v2/sync/reminder", "GET /v2/symptom-sync"};
  auto sentEach = [&](const std::vector<std::string>& paths) {
    const auto sent = requested();
    for (const auto& path : paths)
      EXPECT_NE(std::find(sent.begin(), sent.end(), path), sent.end()) << path;
  };
  {
    SCOPED_TRACE("the network found at the start");
    sentEach(fullSync);
  }
  standIn().clearJournal();
  setOnline(false);
  settleRunLoop(app(), 10);
  EXPECT_EQ(requested(), std::vector<std::string>{}) << "nothing goes out while offline";
  setOnline(true);
  settleRunLoop(app(), 10);
  {
    SCOPED_TRACE("the network's return");
    sentEach(fullSync);
  }
}

// A user who owes a forced policy has links from every entry dropped; once nothing is owed the same
// links are taken. The app is inactive, so a taken link waits as the pending one.
TEST_F(AppRoadsTest, LinksFromEveryEntryAreDroppedWhileAForcedPolicyIsOwed) {
  const std::string email = "lin.policy@example.org";
  signedInAtTheStandIn(email);
  auto delegate = launch();
  ASSERT_TRUE(delegate);
  const std::string link = "tandryapp://messaging/DASHBOARD_WEIGHT";
  auto pending = [] {
    const auto& cached = vantaline::URLSchemeManager::shared().cachedUrl();
    return cached ? cached->url() : std::string("none");
  };
  struct Entry {
    const char* name;
    std::function<void()> open;
    std::string taken;  // the pending link when nothing is owed
  };
  const std::vector<Entry> entries = {
      {"url", [&] { EXPECT_TRUE(delegate->openURL(link, {})); }, link},
      {"push message",
       [&] {
         vantaline::WQNotifications::shared().openPushMessageLink(
             Value(Dictionary{{"custom", Dictionary{{"u", link}}}}));
       },
       link},
      {"in-app message",
       [&] { vantaline::PushAndInAppManager::shared().openInAppMessageLink(link); }, link},
  };
  for (bool owes : {true, false}) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(email);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setForceAcceptPolicy(owes);
    if (owes)
      profile.setPolicyVersionKeys({"v1", "v2"});
    storeRecord(profile);
    ASSERT_EQ(vantaline::UserProfileManager::hasAcceptedLatestPolicy(), !owes);
    for (const auto& entry : entries) {
      SCOPED_TRACE(std::string(entry.name) + (owes ? " owing a policy" : " owing nothing"));
      vantaline::URLSchemeManager::shared().reset();
      platform::ui::Application::shared().resignActive();
      entry.open();
      app().settle();
      EXPECT_EQ(pending(), owes ? std::string("none") : entry.taken);
    }
  }
}

// The dashboard shortcut of the started app's base screens: from another tab, with a screen left
// open on the dashboard's stack,
// the dashboard tab is selected and its stack is back at its root.
TEST_F(AppRoadsTest, TheDashboardShortcutSelectsTheDashboardTabAtItsRoot) {
  signedInAtTheStandIn("sam.tabs@example.org");
  // The user skipped the device choice at an earlier sign-in.
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  launch();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << "the signed-in start ends on the main tab bar, not " << topIdentifier();
  auto dashboardStack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      tabs->viewControllers().front());
  ASSERT_TRUE(dashboardStack);
  dashboardStack->pushViewController(std::make_shared<vantaline::BaseViewController>(), false);
  tabs->setSelectedIndex(2);
  app().settle();

  std::make_shared<vantaline::BaseViewController>()->showDashboardTab(
      vantaline::ReminderType::normal);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(dashboardStack->viewControllers().size(), 1u) << "the screen left open is popped";
  EXPECT_EQ(topIdentifier(), "DashboardViewController");
  EXPECT_FALSE(tabs->isMoreMenuButtonActive);
}

// The main tab bar as a person sees it: every drawn picture frame holds its picture (the
// placeholder under the "More" button names none and shows no frame).
TEST_F(AppRoadsTest, TheMainTabBarShowsNoEmptyPictureFrame) {
  signedInAtTheStandIn("tina.tabs@example.org");
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  launch();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << "the signed-in start ends on the main tab bar, not " << topIdentifier();
  tabs->tabBarView()->layoutIfNeeded();
  size_t findings = 0;
  for (const auto& finding : platform::ui::auditViews({tabs->tabBarView()}))
    if (finding.kind == platform::ui::AuditKind::emptyImage) {
      ++findings;
      ADD_FAILURE() << finding.view << ": " << finding.detail;
    }
  EXPECT_EQ(findings, 0u);
}

// The started app in another language: the tabs and their screens carry that language's titles of
// the tab list, whole in their items, and what the tab bar finds by those titles still works: the
// medication tab takes the reminder mark off when tapped, and the profile opens on its tab.
TEST_F(AppRoadsTest, InEveryLanguageTheTabsReadItsTitlesAndAreStillFoundByThem) {
  struct Case {
    const char* language;
    const char* country;
    bool extended;  // the country's tab bar layout is EXTENDED, with the side menu
  };
  for (const Case& c :
       {Case{"ar", "DE", true}, Case{"de-DE", "DE", true}, Case{"ja", "JP", false}}) {
    SCOPED_TRACE(c.language);
    harness_.reset();
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    standIn_ = startStandIn();
    signedInAtTheStandIn("amal.tabs@example.org", c.country, c.language);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    markTutorialsSeen();
    launch();
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs) << "the signed-in start ends on the main tab bar, not " << topIdentifier();
    // The language's own table, read as shipped.
    const auto tablePath = platform::Bundle::main().pathForResource(
        "Localizable", "json", std::string(c.language) + ".lproj");
    ASSERT_TRUE(tablePath);
    const auto tableText = platform::files::readText(*tablePath);
    ASSERT_TRUE(tableText);
    const auto table = platform::Json::parse(*tableText);
    ASSERT_TRUE(table && table->isDictionary());
    auto translated = [&](const std::string& key) { return (*table)[key].stringOr("<none>"); };
    const size_t shown = std::min(tabs->viewControllers().size(),
                                  platform::ui::TabBarController::maximumVisibleTabs);
    std::optional<size_t> medication;
    size_t titled = 0;
    for (size_t i = 0; i < shown; ++i) {
      const auto& tab = tabs->viewControllers()[i];
      const std::string title = tab->tabBarItem().title;
      auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(tab);
      if (title.empty() || !stack || stack->viewControllers().empty())
        continue;  // the placeholder under "More"
      ++titled;
      const auto root = stack->viewControllers().front();
      const auto& entries = tabs->tabBarItems();
      auto entry = std::find_if(entries.begin(), entries.end(), [&](const vantaline::Menu& e) {
        return e.rootViewController == root->className();
      });
      ASSERT_NE(entry, entries.end()) << root->className();
      EXPECT_EQ(title, translated(entry->name)) << "tab " << i;
      EXPECT_EQ(root->title(), translated(entry->screenTitle)) << root->className();
      if (root->className() == "MedicationViewController")
        medication = i;
    }
    EXPECT_GE(titled, 3u);
    tabs->tabBarView()->layoutIfNeeded();
    for (const auto& finding : platform::ui::auditViews({tabs->tabBarView()}))
      EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
          << finding.view << ": " << finding.detail;
    ASSERT_TRUE(medication) << "the medication screen is one of the tabs";

    platform::UserDefaults::standard()->setBool(true, "showMedicationNotificationBadge");
    ASSERT_TRUE(app().tap(tabs->tabItemView(*medication)));
    app().advance(0.6);
    settleRunLoop(app());
    ASSERT_EQ(tabs->selectedIndex(), *medication);
    // Seen in every layout: the medication screen's appearance takes the mark off.
    EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("showMedicationNotificationBadge"))
        << "the medication tab was tapped";

    vantaline::BaseViewController::showProfileTab();
    settleRunLoop(app());
    EXPECT_EQ(topIdentifier(), "ProfileViewController");

    // The side menu's entries read whole in their cells (the EXTENDED layout's menu).
    if (!c.extended) {
      platform::ui::Application::shared().setDelegate(nullptr);
      continue;
    }
    ASSERT_TRUE(tabs->moreMenuButton);
    auto opened = app().tapAt(tabs->moreMenuButton, {10, 10});
    ASSERT_TRUE(opened) << opened.error().description();
    settleRunLoop(app());
    auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(
        vantaline::AppDelegate::current()->window()->topViewController());
    ASSERT_TRUE(menu) << "the side menu is open";
    size_t cells = 0;
    for (const auto& finding : platform::ui::auditViews({menu->menuCollectionView})) {
      EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
          << finding.view << ": " << finding.detail;
    }
    for (const auto& cell : menu->menuCollectionView->visibleCells())
      cells += cell != nullptr;
    EXPECT_GE(cells, 4u);
    platform::ui::Application::shared().setDelegate(nullptr);
  }
}

// The History tab of the started app: the user taps the tab, then the blood-pressure tile, and
// the blood-pressure history opens on the tab's stack; back on the dashboard, a "HISTORY_BP" link
// selects the History tab and opens the same screen there; the tab's Share opens the reports.
TEST_F(AppRoadsTest, TheHistoryTabAndTheHistoryLinkOpenTheBloodPressureHistory) {
  signedInAtTheStandIn("hal.history@example.org");
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  // A user who has been through the tutorials: no step covers the screens.
  for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
    for (const auto& step : screen.messages)
      platform::UserDefaults::standard()->setBool(true, step.name);
  auto delegate = launch();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << "the signed-in start ends on the main tab bar, not " << topIdentifier();
  const std::optional<size_t> historyTab = historyTabIndex(*tabs);
  ASSERT_TRUE(historyTab) << "the tab bar shows a History tab";
  auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      tabs->viewControllers()[*historyTab]);
  ASSERT_TRUE(stack);
  auto historyStack = [&] {
    std::vector<std::string> names;
    if (stack)
      for (const auto& screen : stack->viewControllers())
        names.push_back(screen->className());
    return names;
  };
  const std::vector<std::string> opened = {"HistoryViewController",
                                           "HistoryBPExtendedViewController"};

  // A tab is chosen by a finger on its item in the drawn bar, and buttons are tapped where they
  // are.
  auto tapTab = [&](size_t index) {
    const auto& bar = tabs->tabBarView();
    const size_t shown = std::min(tabs->viewControllers().size(),
                                  platform::ui::TabBarController::maximumVisibleTabs);
    const double width = bar->bounds().size.width / static_cast<double>(shown);
    auto tapped = app().tapAt(bar, {width * (static_cast<double>(index) + 0.5), 20});
    app().settle();
    return tapped && tabs->selectedIndex() == index;
  };
  ASSERT_TRUE(tapTab(*historyTab));
  auto history = std::dynamic_pointer_cast<vantaline::HistoryViewController>(topScreen());
  ASSERT_TRUE(history) << "the tab shows " << topIdentifier();
  EXPECT_EQ(history->navigationItem().title, vantaline::localized("menu_history_title"));
  const auto& options = history->historyOptions;
  auto bp = std::find_if(options.begin(), options.end(),
                         [](const Dictionary& option) { return option.get("key") == Value("bp"); });
  ASSERT_NE(bp, options.end()) << "the tab offers the blood-pressure history";
  auto tile =
      history->historyCollectionView->cellForItem({0, static_cast<int>(bp - options.begin())});
  ASSERT_TRUE(tile);
  ASSERT_TRUE(app().tap(tile));
  app().settle();
  EXPECT_EQ(historyStack(), opened);

  // The screen's own back button, on the left of its bar.
  const auto left = stack->navigationBar()->leftButtons();
  ASSERT_FALSE(left.empty());
  auto back = app().tap(left.front());
  ASSERT_TRUE(back) << back.error().description();
  EXPECT_EQ(historyStack(), std::vector<std::string>{"HistoryViewController"});
  ASSERT_TRUE(tapTab(0));
  EXPECT_EQ(topIdentifier(), "DashboardViewController");
  EXPECT_TRUE(delegate->openURL("tandryapp://messaging/HISTORY_BP", {}));
  settleRunLoop(app());
  EXPECT_EQ(tabs->selectedIndex(), *historyTab);
  EXPECT_EQ(historyStack(), opened);
  EXPECT_EQ(topIdentifier(), "HistoryBPExtendedViewController");

  // The tab's own Share button opens the report screens on its stack.
  ASSERT_TRUE(app().tap(stack->navigationBar()->leftButtons().front()));
  auto shareItem = history->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(shareItem && shareItem->customView);
  auto share = app().tap(shareItem->customView);
  ASSERT_TRUE(share) << share.error().description();
  settleRunLoop(app());
  // A user who keeps data in the cloud and measures blood pressure: the report options.
  EXPECT_EQ(historyStack(), (std::vector<std::string>{"HistoryViewController",
                                                      "ShareReportOptionsViewController"}));
}

// The History tab's temperature and blood-oxygen tiles open those vitals' history screens (the
// screens the dashboard's "See your trend" opens), not an empty page.
TEST_F(AppRoadsTest, TheHistoryTabsTemperatureAndOxygenTilesOpenTheirHistories) {
  signedInAtTheStandIn("tia.tiles@example.org");
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
    for (const auto& step : screen.messages)
      platform::UserDefaults::standard()->setBool(true, step.name);
  // One stored reading of each: the tab offers a vital the user has readings of.
  const int64_t taken =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 86'400'000;
  vantaline::Temperature temperature;
  temperature.setStartDate(taken);
  temperature.setTransferDate(taken);
  temperature.setTemperatureInCelsius(36.8);
  temperature.setTemperature(36.8);
  storeRecord(temperature);
  vantaline::BloodOxygen oxygen;
  oxygen.setStartDate(taken);
  oxygen.setTransferDate(taken);
  oxygen.setOxygenLevel(97);
  oxygen.setPulse(66);
  storeRecord(oxygen);
  launch();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << "the signed-in start ends on the main tab bar, not " << topIdentifier();
  const std::optional<size_t> historyTab = historyTabIndex(*tabs);
  ASSERT_TRUE(historyTab) << "the tab bar shows a History tab";
  ASSERT_TRUE(tabs->userSelectTab(*historyTab));
  app().settle();
  auto history = std::dynamic_pointer_cast<vantaline::HistoryViewController>(topScreen());
  ASSERT_TRUE(history) << "the tab shows " << topIdentifier();
  auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      tabs->viewControllers()[*historyTab]);
  ASSERT_TRUE(stack);
  for (const auto& [key, screen] : std::vector<std::pair<std::string, std::string>>{
           {"temperature", "HistoryTemperatureViewController"},
           {"oxygen", "HistoryBloodOxygenViewController"}}) {
    SCOPED_TRACE(key);
    const auto& options = history->historyOptions;
    auto option = std::find_if(options.begin(), options.end(),
                               [&](const Dictionary& o) { return o.get("key") == Value(key); });
    ASSERT_NE(option, options.end()) << "the tab offers the vital";
    auto tile = history->historyCollectionView->cellForItem(
        {0, static_cast<int>(option - options.begin())});
    ASSERT_TRUE(tile);
    ASSERT_TRUE(app().tap(tile));
    settleRunLoop(app());
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->topViewController()->className(), screen);
    stack->popViewController(false);
    app().settle();
  }
}

// The bar lays its items out again on each layout pass and each badge refresh (the app coming
// back to the front asks for the delivered medication reminders): a finger that landed on an item
// before such a pass still chooses the item's tab when it lifts.
TEST_F(AppRoadsTest, ATabItemUnderTheFingerStillChoosesItsTabAfterTheBarIsLaidOutAgain) {
  signedInAtTheStandIn("lou.tabs@example.org");
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
    for (const auto& step : screen.messages)
      platform::UserDefaults::standard()->setBool(true, step.name);
  launch();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << "the signed-in start ends on the main tab bar, not " << topIdentifier();
  const size_t shown =
      std::min(tabs->viewControllers().size(), platform::ui::TabBarController::maximumVisibleTabs);
  ASSERT_GE(shown, 3u);
  for (size_t index : {size_t(1), size_t(2)}) {
    auto item = tabs->tabItemView(index);
    ASSERT_TRUE(item);
    platform::NotificationCenter::defaultCenter().post(
        "NSExtensionHostDidBecomeActiveNotification");
    tabs->view()->setNeedsLayout();
    settleRunLoop(app(), 1);
    auto tapped = app().tap(item);
    ASSERT_TRUE(tapped) << "tab " << index << ": " << tapped.error().description();
    app().settle();
    EXPECT_EQ(tabs->selectedIndex(), index);
  }
}

// The more-menu button of the started app on a tablet: a finger on it opens the side menu (the
// tablet's button gets its size from the screens' layout, not when it is added).
TEST_F(AppRoadsTest, OnATabletAFingerOnMoreOpensTheSideMenu) {
  harness_.reset();
  harness_.emplace("tablet");
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  standIn_ = startStandIn();
  signedInAtTheStandIn("tess.tablet@example.org");
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  markTutorialsSeen();
  launch();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << "the signed-in start ends on the main tab bar, not " << topIdentifier();
  ASSERT_TRUE(tabs->moreMenuButton);
  const auto frame = tabs->moreMenuButton->frame();
  EXPECT_GT(frame.width(), 0);
  EXPECT_GT(frame.height(), 0);
  auto tapped = app().tap(tabs->moreMenuButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().settle();
  EXPECT_TRUE(tabs->isMoreMenuButtonActive);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::MenuViewController>(
      vantaline::AppDelegate::current()->window()->topViewController()))
      << "shown instead: " << topIdentifier();
}

// The profile tab's sign-out in the started app: the health store's background deliveries are
// turned off, the app language is applied again with its layout direction, and the signed-out
// start ends on the sign-in screen.
TEST_F(AppRoadsTest, SigningOutTurnsOffBackgroundDeliveriesAndAppliesTheLanguageAgain) {
  signedInAtTheStandIn("kim.leaves@example.org");
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  launch();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << topIdentifier();
  auto store = vantaline::HealthAppManager::shared().healthKitStore();
  ASSERT_TRUE(store);
  store->enableBackgroundDelivery(platform::health::QuantityTypeIdentifier::bodyMass, nullptr);
  settleRunLoop(app(), 1);
  ASSERT_FALSE(platform::health::HealthStore::backgroundDeliveryTypes().empty());
  // The profile screen as its menu entry opens it on the dashboard's stack.
  auto profile =
      platform::ui::Storyboard::named("Profile")->instantiate<vantaline::ProfileViewController>(
          "ProfileViewController");
  ASSERT_TRUE(profile);
  auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(stack);
  stack->pushViewController(profile, false);
  app().settle();
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);

  // The sign-out button, then the pop-up's confirmation.
  auto button = profile->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(button && button->action);
  button->action(*button);
  app().settle();
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  ASSERT_TRUE(alert->positiveButton);
  alert->positiveButtonAction();
  settleRunLoop(app(), 5);
  EXPECT_TRUE(platform::health::HealthStore::backgroundDeliveryTypes().empty());
  EXPECT_EQ(vantaline::appLocalizedLanguage(), "en-US");
  EXPECT_EQ(platform::ui::View::defaultSemanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceLeftToRight);
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(vantaline::dashboardTabBarRoot());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::SignInViewController>(topScreen()))
      << "the signed-out start ends on the sign-in screen, not " << topIdentifier();
}

// The started app's side-menu entries for a signed-in user who keeps data on the phone: rewards
// appear only where the region's premium features switch them on.
TEST_F(AppRoadsTest, TheMenuOffersRewardsOnlyWhereTheRegionSwitchesThemOn) {
  struct Case {
    const char* what;
    bool regionRewards;  // the North-American file's premium features switch rewards on
    bool rewardsShown;
  };
  const std::vector<Case> cases = {
      {"region without rewards", false, false},
      {"shipped region (rewards on)", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto resources = shippedResourcesWithRegion("roads-menu", [&](Dictionary& configuration) {
      if (!c.regionRewards)
        configuration.set("PREMIUM_FEATURES", Dictionary{{"INSIGHTS", Value(true)}});
    });
    platform::Bundle::setResourceRoot(resources);
    signedInAtTheStandIn(std::string("menu.") + (c.regionRewards ? "on" : "off") + "@example.org");
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    launch();
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs) << topIdentifier();
    std::vector<std::string> ids;
    for (const auto& entry : tabs->tabBarItems())
      ids.push_back(entry.id);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "DASHBOARD"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "REWARDS") != ids.end(), c.rewardsShown);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
  }
}

// The started app reads its region's layouts through the display texts: only "EXTENDED" exactly
// is extended; the insight section's display table with one Boolean fills the display settings
// but not the insight texts.
TEST_F(AppRoadsTest, TheStartedAppReadsTheRegionsDisplayTextsAndInsightSection) {
  const auto resources = shippedResourcesWithRegion("roads-display", [](Dictionary& configuration) {
    Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
    Dictionary dashboard = *display.get("DASHBOARD_FEATURE").asDictionary();
    dashboard.set("ACTIVITY", Value("COMPRESSED"));
    dashboard.set("SLEEP", Value("EXTENDED"));
    display.set("DASHBOARD_FEATURE", Value(dashboard));
    display.set("INSIGHT_FEATURE", Value("extended"));
    configuration.set("DISPLAY_CONFIGURATION", Value(display));
    Dictionary app = *configuration.get("APP_CONFIGURATION").asDictionary();
    app.set("INSIGHTS",
            Dictionary{{"DISPLAY_CONFIGURATION",
                        Dictionary{{"INSIGHT_FEATURE", "EXTENDED"}, {"ZLT", Value(true)}}}});
    configuration.set("APP_CONFIGURATION", Value(app));
  });
  platform::Bundle::setResourceRoot(resources);
  signedInAtTheStandIn("display.texts@example.org");
  launch();
  auto display = vantaline::RegionAppDisplaySettingsConfiguration::selected();
  EXPECT_EQ(display->navigationFeature, vantaline::FeatureType::EXTENDED);
  EXPECT_EQ(display->insightFeature, vantaline::FeatureType::STANDARD);
  EXPECT_EQ(display->dashboardFeatures.activity, vantaline::FeatureType::STANDARD);
  EXPECT_EQ(display->dashboardFeatures.sleep, vantaline::FeatureType::EXTENDED);
  auto settings = vantaline::RegionSettingsManager::shared().selectedRegionSettings();
  ASSERT_TRUE(settings && settings->appConfiguration &&
              settings->appConfiguration->insightConfiguration);
  const auto& insights = *settings->appConfiguration->insightConfiguration;
  ASSERT_TRUE(insights.displayConfiguration);
  EXPECT_TRUE(insights.displayConfiguration->isZLTEnabled);
  EXPECT_EQ(insights.displayConfiguration->insightFeature, vantaline::FeatureType::EXTENDED);
  EXPECT_TRUE(insights.insightDisplayConfiguration->values().empty());
}

// Readings downloaded after the sign-in show on the dashboard on top without a Sync tap: the end
// of the download reloads its tiles.
TEST_F(AppRoadsTest, ReadingsDownloadedWhileTheDashboardIsOnTopShowOnIt) {
  const std::string email = "new.phone@example.org";
  const std::string password = "Quiet#Lamp-42";
  standIn().addUser(email, password);
  // Goals set on the other phone: past the profile set-up.
  standIn().updateProfile(email, {{"country", Value("US")},
                                  {"name", Value("Ada")},
                                  {"cloudOpt", Value(int64_t{1})},
                                  {"goals", Dictionary{{"steps", Value("8000")}}}});
  standIn().storeRecords(email, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200aa")},
                                     {"uuid", Value("U1")},
                                     {"app", Value("TDM")}}});
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
  std::vector<Dictionary> readings;
  for (int i = 0; i < 3; ++i) {
    const int64_t date = now - (3 - i) * 3600000;
    readings.push_back(Dictionary{{"measurementDate", Value(date)},
                                  {"modifiedDate", Value(date)},
                                  {"timeZone", Value("0")},
                                  {"systolic", Value(i == 2 ? "173" : "121")},
                                  {"diastolic", Value(i == 2 ? "97" : "79")},
                                  {"pulse", Value("64")},
                                  {"deviceModel", Value("BP7450")},
                                  {"deviceLocalName", Value("nodarvix_00000200aa")},
                                  {"measurementLocalDate", Value(date)}});
  }
  standIn().storeRecords(email, "/v2/sync/bp", readings);
  // The dashboard comes on screen before the download has stored anything; the full sync that the
  // reachable network starts stores the readings behind it.
  signInThroughTheStartedApp(email, password);
  settleRunLoop(app(), 30);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  ASSERT_EQ((*database)->objects("BloodPressure").count(), 3u) << "the download is stored";
  EXPECT_EQ(topIdentifier(), "DashboardViewController");
  EXPECT_TRUE(app().isShowingText("173") && app().isShowingText("97"))
      << "the newest downloaded reading shows on the dashboard";
}

// A phone signed out keeps the last user's tokens (for the biometric sign-in), but synchronises
// nothing for him: the network's return sends no request. A reading his other phone stored in the
// meantime comes down when he signs in again, into his own records.
TEST_F(AppRoadsTest, ASignedOutPhoneSynchronisesNothingAndTheNextSignInBringsTheMeantimeDown) {
  const std::string email = "rea.away@example.org";
  signedInAtTheStandIn(email);
  // Past the profile set-up: the sign-in leads to the dashboard.
  standIn().updateProfile(
      email, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  launch();
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 10);
  ASSERT_EQ(topIdentifier(), "DashboardViewController");
  signOutOnTheProfile(app());
  settleRunLoop(app(), 5);
  ASSERT_EQ(topIdentifier(), "SignInViewController");

  // The other phone's reading, an hour old.
  const int64_t taken =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 3600000;
  standIn().storeRecords(email, "/v2/sync/bp",
                         {Dictionary{{"measurementDate", Value(taken)},
                                     {"modifiedDate", Value(taken)},
                                     {"timeZone", Value("0")},
                                     {"systolic", Value("142")},
                                     {"diastolic", Value("91")},
                                     {"pulse", Value("66")},
                                     {"measurementLocalDate", Value(taken)}}});
  standIn().clearJournal();
  setOnline(false);
  settleRunLoop(app(), 10);
  setOnline(true);
  settleRunLoop(app(), 10);
  EXPECT_EQ(requested(), std::vector<std::string>{}) << "a signed-out phone sends nothing";

  ASSERT_TRUE(signInOnTheSignInScreen(app(), email, "Road#Pass-11"));
  settleRunLoop(app(), 30);
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  std::optional<int64_t> systolic;
  for (const auto& reading : database->objects<vantaline::BloodPressure>().toVector())
    if (reading.startDate() == taken)
      systolic = reading.systolic();
  EXPECT_EQ(systolic, std::optional<int64_t>(142)) << "the other phone's reading is in his records";
}

// A user who chose not to keep his data in the cloud while the deletion of what the cloud held
// could not be carried out leaves it pending; he signs out and another user signs in on the same
// phone. The next user's dashboard leaves his cloud data alone: the deletion waits for the user who
// asked for it, and is carried out when he signs in again.
TEST_F(AppRoadsTest, ACloudDeletionLeftPendingByOneUserDeletesOnlyHisData) {
  const std::string first = "nils.noncloud@example.org";
  const std::string other = "olga.cloud@example.org";
  standIn().addUser(other, kRoadPassword);
  standIn().updateProfile(other, {{"country", Value("US")},
                                  {"cloudOpt", Value(int64_t{1})},
                                  {"goals", Dictionary{{"steps", Value("8000")}}}});
  standIn().storeRecords(other, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200aa")},
                                     {"uuid", Value("U-olga")},
                                     {"app", Value("TDM")}}});
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
  standIn().storeRecords(other, "/v2/sync/bp",
                         {Dictionary{{"measurementDate", Value(now - 3'600'000)},
                                     {"modifiedDate", Value(now - 3'600'000)},
                                     {"timeZone", Value("0")},
                                     {"systolic", Value("124")},
                                     {"diastolic", Value("81")},
                                     {"pulse", Value("66")},
                                     {"deviceModel", Value("BP7450")},
                                     {"deviceLocalName", Value("nodarvix_00000200aa")},
                                     {"measurementLocalDate", Value(now - 3'600'000)}}});
  standIn().addUser(first, kRoadPassword);
  standIn().updateProfile(
      first, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  standIn().storeRecords(first, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200ab")},
                                     {"uuid", Value("U-nils")},
                                     {"app", Value("TDM")}}});
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  markTutorialsSeen();
  // His non-cloud choice could not reach the web service: the deletion is left pending, and the
  // dashboard's retry fails too.
  platform::UserDefaults::standard()->setBool(true, "isDeleteCloudDataAPICallRequired");
  standIn().addFault("/cloud-user-data",
                     sim::WebServiceStandIn::Fault::withErrorCode("INVALID_RESPONSE"));
  signInThroughTheStartedApp(first, kRoadPassword);
  settleRunLoop(app(), 10);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  {
    const auto sent = requested();
    ASSERT_EQ(std::count(sent.begin(), sent.end(), "DELETE /cloud-user-data"), 1)
        << "his dashboard tries the deletion";
  }
  ASSERT_TRUE(platform::UserDefaults::standard()->boolForKey("isDeleteCloudDataAPICallRequired"));
  standIn().clearFaults();

  signOutOnTheProfile(app());
  standIn().clearJournal();
  signInOnTheScreen(other);
  settleRunLoop(app(), 10);
  const auto deletions = [&] {
    const auto sent = requested();
    return std::count(sent.begin(), sent.end(), "DELETE /cloud-user-data");
  };
  EXPECT_EQ(deletions(), 0) << "the next user's cloud data is not his to delete";
  EXPECT_EQ(standIn().records(other, "/v2/sync/bp").size(), 1u);
  EXPECT_EQ(standIn().profile(other).get("cloudOpt"), Value(int64_t{1}));

  // He signs in again: his deletion is carried out.
  signOutOnTheProfile(app());
  standIn().clearJournal();
  signInOnTheScreen(first);
  settleRunLoop(app(), 10);
  EXPECT_EQ(deletions(), 1);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isDeleteCloudDataAPICallRequired"));
  EXPECT_EQ(standIn().records(other, "/v2/sync/bp").size(), 1u);
}

// The first user's picture came down with his profile; he signs out and another user signs in
// whose own picture does not come down (its address answers nothing). Nothing of the first
// user's picture stays on the phone: the second user's account settings do not show it, and his
// Save posts no picture to his account.
TEST_F(AppRoadsTest, AUsersPictureGoesWithHimWhenAnotherUserSignsIn) {
  const std::string first = "pam.picture@example.org";
  const std::string other = "olaf.other@example.org";
  auto painter = platform::graphics::BitmapContext::create({12, 12}, 1);
  ASSERT_TRUE(painter);
  (*painter)->setFillColor(platform::graphics::Color::rgba(0.85, 0.62, 0.48, 1));
  (*painter)->fillRect({0, 0, 12, 12});
  auto photo = (*painter)->image().pngData();
  ASSERT_TRUE(photo);
  standIn().setPicture("/pictures/pam.png", std::string(photo->begin(), photo->end()));
  const std::map<std::string, std::string> pictures{
      {first, standIn().pictureURL("/pictures/pam.png")},
      {other, standIn().pictureURL("/pictures/olaf-never-stored.png")}};
  for (const auto& [email, picture] : pictures) {
    standIn().addUser(email, kRoadPassword);
    standIn().updateProfile(email, {{"country", Value("US")},
                                    {"cloudOpt", Value(int64_t{1})},
                                    {"profilePicture", Value(picture)},
                                    {"goals", Dictionary{{"steps", Value("8000")}}}});
    standIn().storeRecords(
        email, "/user-device",
        {Dictionary{{"deviceLocalName", Value("nodarvix_00000200a" + email.substr(0, 1))},
                    {"uuid", Value("U-" + email)},
                    {"app", Value("TDM")}}});
  }
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  markTutorialsSeen();
  signInThroughTheStartedApp(first, kRoadPassword);
  settleRunLoop(app(), 10);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  const auto picturePath =
      platform::Sandbox::documents() / vantaline::AccountSettingsViewModel::kProfilePicFileName;
  ASSERT_TRUE(std::filesystem::exists(picturePath)) << "his picture came down with his profile";

  signOutOnTheProfile(app());
  signInOnTheScreen(other);
  settleRunLoop(app(), 10);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  EXPECT_FALSE(std::filesystem::exists(picturePath)) << "the first user's picture stayed";
  EXPECT_FALSE(vantaline::AccountSettingsViewModel::loadStoredProfilePicture());

  // The second user edits his name in the account settings and saves.
  auto tabs = vantaline::dashboardTabBarRoot();
  auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(stack);
  auto settings =
      platform::ui::Storyboard::named("Profile")
          ->instantiate<vantaline::AccountSettingsViewController>("AccountSettingsViewController");
  ASSERT_TRUE(settings);
  stack->pushViewController(settings, false);
  settleRunLoop(app(), 2);
  const auto shown = settings->profilePicImageView->image();
  EXPECT_TRUE(!shown || shown->pixelWidth() != 12) << "the first user's picture is shown";
  standIn().clearJournal();
  ASSERT_TRUE(app().type(settings->nameTextField, "Olaf"));
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
  settleRunLoop(app(), 10);
  for (const auto& entry : standIn().journal())
    EXPECT_FALSE(entry.method == "POST" && entry.path == "/user/profile-image")
        << "a picture was posted to the second user's account";
  EXPECT_EQ(standIn().profile(other).get("profilePicture"), Value(pictures.at(other)));
  EXPECT_EQ(standIn().profile(first).get("profilePicture"), Value(pictures.at(first)));
}

// A user's reading waits for upload (the web service refused it) when he signs out past the
// warning that it has not reached the cloud, and another user signs in on the same phone: the
// next user's records and uploads hold nothing of his, and his dashboard shows none of it.
TEST_F(AppRoadsTest, AReadingLeftPendingAtSignOutGoesOnlyToItsOwnUser) {
  const std::string first = "pia.pending@example.org";
  const std::string other = "otto.next@example.org";
  ASSERT_NO_FATAL_FAILURE(firstOfTwoCloudUsersSignedIn(first, other));

  // His manual reading; the web service refuses every upload of readings.
  standIn().addFault("/v2/sync/bp",
                     sim::WebServiceStandIn::Fault::withStatus(500).repeating(-1).onlyFor("POST"));
  const int64_t taken =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 600'000;
  vantaline::BloodPressure reading;
  reading.setStartDate(taken);
  reading.setTimeZone("0");
  reading.setMeasurementLocalDate(taken);
  reading.setSystolic(187);
  reading.setDiastolic(113);
  reading.setPulse(71);
  std::optional<bool> saved;
  vantaline::VitalDataManager::shared().saveManualReading(reading,
                                                          [&](bool stored) { saved = stored; });
  settleRunLoop(app(), 30);
  ASSERT_EQ(saved, std::optional<bool>(true));
  ASSERT_TRUE(standIn().records(first, "/v2/sync/bp").empty()) << "the upload was refused";

  // The profile's sign-out warns that a reading has not reached the cloud; he signs out all the
  // same.
  {
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    auto profile =
        platform::ui::Storyboard::named("Profile")->instantiate<vantaline::ProfileViewController>(
            "ProfileViewController");
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
    ASSERT_TRUE(profile && stack);
    stack->pushViewController(profile, false);
    app().settle();
    auto button = profile->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(button && button->action);
    button->action(*button);
    app().settle();
    ASSERT_EQ(alertMessage(), vantaline::localized("logout_unsync_data_message"));
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("profile_logout"), 5));
    settleRunLoop(app(), 5);
    ASSERT_FALSE(vantaline::Authentication::isUserLoggedIn());
  }
  standIn().clearFaults();
  standIn().clearJournal();
  signInOnTheScreen(other);
  settleRunLoop(app(), 30);
  EXPECT_TRUE(standIn().records(other, "/v2/sync/bp").empty()) << "nothing of his goes up";
  for (const auto& entry : standIn().journal())
    EXPECT_EQ(entry.body.find(std::to_string(taken)), std::string::npos)
        << entry.method << " " << entry.path;
  {
    auto database = refreshedDatabase();
    ASSERT_TRUE(database);
    EXPECT_EQ(database->objects<vantaline::BloodPressure>().count(), 0u);
  }
  EXPECT_FALSE(app().isShowingText("187")) << "the next user's dashboard shows none of his";
}

// A download of the first user's readings is still out when he signs out and another user signs
// in on the same phone; its answer comes back after that. The next user's records, his download
// cursor and his dashboard hold nothing of the first user's readings.
TEST_F(AppRoadsTest, ADownloadAnsweredAfterAnotherUserSignedInStoresNothingForHim) {
  const std::string first = "fay.first@example.org";
  const std::string other = "ned.next@example.org";
  ASSERT_NO_FATAL_FAILURE(firstOfTwoCloudUsersSignedIn(first, other));

  // A reading his other phone sent meanwhile; the download that would bring it waits at the web
  // service.
  const int64_t taken =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 600'000;
  standIn().storeRecords(first, "/v2/sync/bp",
                         {Dictionary{{"measurementDate", Value(taken)},
                                     {"modifiedDate", Value(taken)},
                                     {"timeZone", Value("0")},
                                     {"systolic", Value("176")},
                                     {"diastolic", Value("108")},
                                     {"pulse", Value("70")},
                                     {"measurementLocalDate", Value(taken)}}});
  standIn().addFault("/v2/sync/bp", sim::WebServiceStandIn::Fault::held().onlyFor("GET"));
  vantaline::CloudDataManager::downloadCategory(vantaline::VitalDataCategory::bloodPressure);
  standIn().waitForHeld(1);

  signOutOnTheProfile(app());
  settleRunLoop(app(), 5);
  signInOnTheScreen(other);
  settleRunLoop(app(), 30);
  standIn().releaseHeld();
  settleRunLoop(app(), 30);

  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  for (const auto& reading : database->objects<vantaline::BloodPressure>())
    EXPECT_NE(reading.startDate(), taken) << "the first user's reading is in the next one's file";
  EXPECT_FALSE(app().isShowingText("176")) << "the next user's dashboard shows none of his";
  EXPECT_TRUE(standIn().records(other, "/v2/sync/bp").empty());
}

// A user's token runs out and its renewal is still on its way when he signs out and another user
// signs in on the same phone: the renewal's answer leaves the second user's tokens in place, and
// what the first user's phone had waiting for it is not sent in the second user's name.
TEST_F(AppRoadsTest, ATokenRenewalThatOutlivesItsUserLeavesTheNextUsersSessionAlone) {
  const std::string first = "rhea.renewal@example.org";
  const std::string other = "odin.next@example.org";
  for (const auto& email : {first, other}) {
    standIn().addUser(email, kRoadPassword);
    standIn().updateProfile(
        email, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  }
  standIn().storeRecords(other, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000300aa")},
                                     {"uuid", Value("U-odin")},
                                     {"app", Value("TDM")}}});
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  markTutorialsSeen();
  signInThroughTheStartedApp(first, kRoadPassword);
  settleRunLoop(app(), 10);
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  const auto keychain = [](const char* item) {
    return platform::Keychain::string(vantaline::Authentication::keychainService(), item)
        .value_or("");
  };
  const std::string firstRefreshToken = keychain("refreshToken");
  ASSERT_FALSE(firstRefreshToken.empty());

  // The phone learns that its token is about to run out; the network comes back and the sync's
  // requests wait for the renewal, which the web service holds.
  vantaline::Authentication::saveTokens(Dictionary{{"accessToken", Value(keychain("accessToken"))},
                                                   {"refreshToken", Value(firstRefreshToken)},
                                                   {"idToken", Value(keychain("idToken"))},
                                                   {"expiresIn", Value(int64_t{30})}});
  standIn().addFault("/login", sim::WebServiceStandIn::Fault::held());
  setOnline(false);
  settleRunLoop(app(), 5);
  standIn().clearJournal();
  setOnline(true);
  settleRunLoop(app(), 5);
  ASSERT_EQ(standIn().heldCount(), 1u) << "the renewal is on its way";
  ASSERT_TRUE(vantaline::TokenRefreshQueueManager::shared().operationQueue()->operationCount() > 0)
      << "requests wait for it";

  signOutOnTheProfile(app());
  settleRunLoop(app(), 5);
  signInOnTheScreen(other);
  settleRunLoop(app(), 10);
  const std::string otherAccessToken = keychain("accessToken");
  const std::string otherRefreshToken = keychain("refreshToken");
  ASSERT_FALSE(otherRefreshToken.empty());
  ASSERT_NE(otherRefreshToken, firstRefreshToken);
  const auto otherId = standIn().userOfAccessToken(otherAccessToken);
  ASSERT_TRUE(otherId) << "signed in with a token the web service issued him";

  standIn().clearJournal();
  standIn().releaseHeld();
  settleRunLoop(app(), 10);
  EXPECT_TRUE(keychain("refreshToken") == otherRefreshToken) << "his refresh token stays";
  EXPECT_TRUE(keychain("accessToken") == otherAccessToken) << "his access token stays";
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << topIdentifier();
  for (const auto& entry : standIn().journal()) {
    if (entry.path == "/login")
      continue;
    const auto token = entry.header("Authorization");
    EXPECT_TRUE(!token || standIn().userOfAccessToken(*token) == otherId)
        << entry.method << " " << entry.path << " went out in another user's name";
  }
}

// Medication reminders that rang for one user and were left in the notification list go with him
// at sign-out: the next user on the phone is shown no count of them on his medication tab or on
// the app icon, and the list holds none of them (with the first user's medicines in their texts).
TEST_F(AppRoadsTest, RemindersLeftUnreadAtSignOutAreNotCountedForTheNextUser) {
  const std::string first = "una.reminded@example.org";
  const std::string other = "otto.next@example.org";
  ASSERT_NO_FATAL_FAILURE(firstOfTwoCloudUsersSignedIn(first, other));
  auto& center = platform::UserNotificationCenter::current();
  for (const char* identifier :
       {"medication_reminder_1", "medication_reminder_2", "bpReminder_3"}) {
    platform::NotificationRequest request;
    request.identifier = identifier;
    request.title = "Time for Lisinopril 10 mg";
    center.deliver(request);
  }
  auto medicationBadge = [] {
    auto tabs = vantaline::dashboardTabBarRoot();
    auto index = tabs ? tabs->tabIndex("MedicationViewController") : std::nullopt;
    return index ? tabs->viewControllers()[*index]->tabBarItem().badgeValue : std::nullopt;
  };
  // Back in the app, his tab counts the three.
  auto& application = platform::ui::Application::shared();
  application.resignActive();
  application.enterBackground();
  application.enterForeground();
  application.becomeActive();
  settleRunLoop(app(), 2);
  ASSERT_EQ(medicationBadge(), std::optional<std::string>("3"));

  signOutOnTheProfile(app());
  settleRunLoop(app(), 5);
  ASSERT_NO_FATAL_FAILURE(signInOnTheScreen(other));
  settleRunLoop(app(), 2);
  EXPECT_EQ(medicationBadge(), std::nullopt) << "the next user has no reminder waiting";
  EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
  std::vector<std::string> listed;
  for (const auto& shown : center.deliveredNotifications())
    listed.push_back(shown.request.identifier + ": " + shown.request.title);
  EXPECT_EQ(listed, std::vector<std::string>{});
}

}  // namespace
}  // namespace apptest
