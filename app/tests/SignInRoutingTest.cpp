// The sign-in completion and the auto-login, driven on the screen harness: a signed-in start
// against the web-service stand-in runs from the splash screen through the profile fetch and the
// home set-up to the first route (the tab bar is drawn to build/app/gallery/StartUp-TabBar.png);
// the older apps' migration decision and the first route are driven on a plain base screen. A
// pushed screen's back button over the dashboard is drawn to StartUp-BackButton-<language>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/SetupHealthGoalViewController.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "account/UserAccount.h"
#include "analytics/AnalyticsClient.h"
#include "analytics/PushClient.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "legal/ConsentManager.h"
#include "migration/MigrationScreens.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/SplashViewController.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewClasses.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

constexpr const char* kRoutingUserEmail = "sam.route@example.org";
// Group 0, included group 400: a blood-pressure monitor of the catalogue.
constexpr const char* kRoutingMonitorName = "blesmart_00000190a1b2";
// Group 1, included group 530: a scale whose weight filter the profile holds.
constexpr const char* kRoutingScaleName = "blesmart_00010212c3d4";

// Each test prepares the phone in a fixed order: useRegion, signIn, then devices and defaults,
// then launch() or a routing call on baseScreen(). signIn reads the selected country for the
// profile, so the region has to be chosen first. Tests with a case table call TearDown() and
// SetUp() themselves, so both must work any number of times on one fixture object.
class SignInRoutingTest : public ::testing::Test {
 protected:
  // The harness comes first because app() dereferences it, and the delegate comes last because it
  // takes the harness's window. The screen classes are registered before any test shows a screen.
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
    vantaline::registerViewClasses(platform::ui::ClassRegistry::shared());
    vantaline::installApplicationServices();
    delegate_ = std::make_shared<vantaline::AppDelegate>();
    delegate_->setWindow(app().window());
    platform::ui::Application::shared().setDelegate(delegate_);
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    standIn_.reset();
    harness_.reset();
    platform::Bundle::setResourceRoot({});
    std::error_code ec;
    // The path is empty when the test never called useRegion. The overload taking an error code
    // does not throw, and a folder that is already gone is no error, so a second teardown with the
    // same path does no harm.
    if (!resources_.empty())
      fs::remove_all(resources_, ec);
  }

  // Valid only between SetUp and TearDown, since the optional is empty outside them. A reference
  // kept across a case's TearDown() and SetUp() would refer to a harness that has been destroyed,
  // so tests ask for it anew each time.
  platform::ui::AppHarness& app() { return *harness_; }

  // The shipped resources with a US region whose catalogue holds the device pairs given.
  void useRegion(const std::string& country,
                 const Value& supportedDevices,
                 bool consentClient = false) {
    // The callback edits the region's configuration while the copy of the resources is made. The
    // devices section is copied out, changed and set back, so its other entries stay as shipped.
    // The section has to exist as a dictionary, because the result of asDictionary() is
    // dereferenced unchecked.
    resources_ = shippedResourcesWithRegion("routing-resources", [&](Dictionary& configuration) {
      Dictionary devices = *configuration.get("DEVICES_CONFIGURATION").asDictionary();
      devices.set("SUPPORTED_DEVICES", supportedDevices);
      configuration.set("DEVICES_CONFIGURATION", devices);
      // The consent client is turned on in two places: the region's configuration, with its client
      // settings, and a user default on the phone. Tests that leave the argument out change
      // neither, so their starts are decided without a consent answer.
      if (consentClient) {
        configuration.set("IS_ONETRUST_ENABLED", true);
        configuration.set("ONETRUST_CONFIGURATION",
                          Dictionary{{"PROD", Dictionary{{"CDN_LOCATION", "consent.example"},
                                                         {"DOMAIN_IDENTIFIER", "routing-test"}}}});
        platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
      }
    });
    // The bundle has to point to the new folder before the region and the device list are read, or
    // they would come from the resources used before. The device list is loaded last and handed to
    // the manager explicitly, so that a list held from an earlier case is replaced.
    platform::Bundle::setResourceRoot(resources_);
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.saveCountrySelection(country);
    regions.setSelectedCountry(country);
    vantaline::ConnectedDeviceManager::shared().setDeviceConfigList(
        vantaline::ConnectedDeviceManager::shared().loadDeviceConfigList());
  }
  // Each pair is a group and an included group, written as decimal strings, while the device names
  // carry them as hexadecimal digits: in blesmart_00000190a1b2, 0000 is group 0 and 0190 is 400;
  // in blesmart_00010212c3d4, 0001 is group 1 and 0212 is 530. Both test devices are therefore in
  // this catalogue.
  static Value allModels() {
    return Value(platform::Array{Value(platform::Array{Value("0"), Value("400")}),
                                 Value(platform::Array{Value("1"), Value("530")})});
  }
  // With a single pair there is nothing to choose between, so a start without a device goes
  // straight to the personal details instead of the device selection. The pair is the monitor's,
  // so the scale is not part of this catalogue.
  static Value oneModel() {
    return Value(platform::Array{Value(platform::Array{Value("0"), Value("400")})});
  }

  // A signed-in user of this app as the sign-in leaves the phone, with the stand-in's tokens.
  void signIn(const std::function<void(vantaline::UserProfile&)>& adjust = nullptr) {
    signInAtStandIn(*standIn_, kRoutingUserEmail, "Route#Pass-3");
    markUserSignedIn(kRoutingUserEmail);
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
    // Marks the profile set-up as seen, so that the start goes past its questions. The test of the
    // offline start removes this key again to get them.
    platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kRoutingUserEmail);
    profile.setCountry(vantaline::RegionSettingsManager::shared().selectedCountry());
    profile.setLocale("en-US");
    profile.setAppRoot("TDM");
    // Runs after the default values are set and before the write, so a test can override any of
    // them, for example the app root "TDM" with "TD" or the locale with "ar", and the database
    // sees only the final profile.
    if (adjust)
      adjust(profile);
    write([&](platform::db::Database& db) { db.add(profile, platform::db::UpdatePolicy::all); });
  }

  // Opens the database anew for each call and runs the block inside one write transaction, where
  // objects may be added. Both the opening and the commit are asserted, so a preparation that was
  // not stored shows up here and not as a wrong landing later.
  static void write(const std::function<void(platform::db::Database&)>& block) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { block(**database); }));
  }
  // The local name identifies the device in later look-ups, and the uuid is derived from it, for
  // example "uuid-blesmart_00000190a1b2", so that two devices never share one. The device is
  // written straight to the database, without any pairing or request to the service.
  static void addDevice(const std::string& localName, const std::string& app = "TDM") {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(localName);
    device.setUuid("uuid-" + localName);
    device.setIsActive(1);
    device.setApp(app);
    write([&](platform::db::Database& db) { db.add(device, platform::db::UpdatePolicy::all); });
  }

  // The launch's splash screen, run until the start has settled.
  void launch() {
    // Everything the start should find, such as defaults, devices, faults and the network state,
    // has to be in place before this call, because the run loop is driven until the start has
    // settled and a test gets control back only at the landing screen.
    vantaline::SplashViewController::setSplashAsRoot(app().window(), true);
    settleRunLoop(app());
  }

  // A plain base screen at the root of the window's navigation stack, as the sign-in screens are.
  std::shared_ptr<vantaline::BaseViewController> baseScreen() {
    // The screen sits in a navigation controller so that routing has a stack to work on. Tests use
    // it to call one routing step directly, without the splash screen and the profile fetch that
    // launch() goes through.
    auto screen = std::make_shared<vantaline::BaseViewController>();
    app().show(vantaline::BaseNavigationController::make(screen));
    return screen;
  }
  void settle() { settleRunLoop(app(), 2.0); }

  // The tab bar is recognised by its type at the window's root, before the top screen is asked
  // for. With the tab bar as root the answer is therefore the same whatever a tab shows, and a
  // screen pushed inside a tab has to be checked through its navigation controller. Without a top
  // screen the answer is empty.
  std::string topIdentifier() {
    if (std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
            app().window()->rootViewController()))
      return "DashboardTabBarViewController";
    auto top = app().topViewController();
    return top ? top->storyboardIdentifier() : "";
  }
  // Gives method and path in the order of the journal, for example "GET /user". The offline test
  // expects this list to be empty after signIn and a launch, so the sign-in helper must not leave
  // entries in the journal.
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : standIn_->journal())
      paths.push_back(entry.method + " " + entry.path);
    return paths;
  }
  // The folder lies beside the fixtures folder and is created on demand, so a snapshot can be
  // written on a clean build. The name becomes part of the file name: "TabBar" gives
  // StartUp-TabBar.png.
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("StartUp-" + name + ".png");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  fs::path resources_;
};

TEST_F(SignInRoutingTest, ASignedInStartFetchesTheProfileSetsUpHomeAndEndsOnTheTabBar) {
  useRegion("US", allModels());
  signIn();
  addDevice(kRoutingMonitorName);
  launch();

  // The request proves that the profile came from the service; the landing alone would not,
  // because a start whose fetch fails also ends on the tab bar.
  const auto paths = requestedPaths();
  EXPECT_NE(std::find(paths.begin(), paths.end(), "GET /user"), paths.end());
  ASSERT_EQ(topIdentifier(), "DashboardTabBarViewController");

  auto& features = vantaline::FeatureManager::shared();
  auto cloud =
      std::dynamic_pointer_cast<vantaline::CloudUser>(features.feature<vantaline::CloudUser>());
  auto optIn = std::dynamic_pointer_cast<vantaline::OptInTracking>(
      features.feature<vantaline::OptInTracking>());
  // A feature that is missing or of another type gives a null pointer from the cast, so both are
  // asserted before their fields are read.
  ASSERT_TRUE(cloud && optIn);
  EXPECT_TRUE(cloud->isRegionCloudCapable) << "the region reached the features";
  EXPECT_TRUE(cloud->cloudUserFromProfile) << "the profile reached the features";
  EXPECT_TRUE(optIn->isUserLogin) << "the sign-in state reached the features";

  auto defaults = platform::UserDefaults::standard();
  EXPECT_FALSE(defaults->boolForKey("isLoggedOut"));
  EXPECT_EQ(defaults->objectForKey("policyVersion"), Value("v1"));
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  auto written = platform::ui::snapshot(gallery("TabBar"));
  EXPECT_TRUE(written) << written.error().description();
}

// Where a signed-in start lands, by what the phone holds; a failed profile fetch still goes on.
TEST_F(SignInRoutingTest, TheFirstRouteFollowsDevicesCatalogueAndPolicies) {
  // Each landing is expected from one cause. The policy and failed-fetch rows keep a listed
  // device, so without their own condition they would land on the tab bar like the first row, and
  // the two rows without a device differ only in the size of the catalogue.
  struct Case {
    const char* name;
    bool listedDevice;
    bool oneCatalogueModel;
    bool policyOutstanding;
    bool profileFetchFails;
    const char* landing;
  };
  const Case cases[] = {
      {"listed device", true, false, false, false, "DashboardTabBarViewController"},
      {"no device, one model", false, true, false, false, "PersonalDetailsViewController"},
      {"no device, several models", false, false, false, false,
       "PairingDeviceSelectionViewController"},
      {"policy outstanding", true, false, true, false, "TDMigratedPrivacyViewController"},
      {"failed profile fetch", true, false, false, true, "DashboardTabBarViewController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once for this test, so each case first takes that state
    // down and builds its own. The state of the last case is removed by the framework's own
    // TearDown, which keeps the calls paired.
    TearDown();
    SetUp();
    useRegion("US", c.oneCatalogueModel ? oneModel() : allModels());
    signIn([&](vantaline::UserProfile& profile) {
      if (!c.policyOutstanding)
        return;
      profile.setForceAcceptPolicy(true);
      profile.setPolicyVersionKeys({"v1", "v2"});
    });
    // The service's profile, which the start downloads, asks for the policies as well.
    if (c.policyOutstanding)
      standIn_->updateProfile(
          kRoutingUserEmail,
          {{"forceAcceptTdPolicy", true},
           {"tdPolicy", platform::Array{platform::Value(platform::Dictionary{{"v1", int64_t{0}}}),
                                        platform::Value(platform::Dictionary{{"v2", int64_t{0}}})}},
           {"appRoot", "TDM"}});
    if (c.listedDevice)
      addDevice(kRoutingMonitorName);
    // The fault repeats, so that a retry of the fetch meets the same status 500 and the start has
    // to go on with the stored profile.
    if (c.profileFetchFails)
      standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withStatus(500).repeating(5));
    launch();
    EXPECT_EQ(topIdentifier(), c.landing);
  }
}

// With the consent client on, its answer decides: the privacy screen, the home set-up or the
// start-failure alert on the splash.
TEST_F(SignInRoutingTest, TheConsentClientsAnswerDecidesTheWayOn) {
  // "given" leaves the client's shipped answer as it is, "declined" sets one purpose to 0, and
  // "undecodable" replaces the answer by text that is not consent data.
  enum class Answer { declined, given, undecodable };
  struct Case {
    const char* name;
    Answer answer;
    bool stateGiven;
    const char* landing;
    bool alert;
    // Counts the calls that start the client. One is enough when consent is given, a declined one
    // leads to a second call, and undecodable answers are tried three times before the alert
    // appears.
    size_t attempts;
  };
  const Case cases[] = {
      {"consent still to give", Answer::declined, true, "TDMigratedPrivacyViewController", false,
       2},
      {"consent given", Answer::given, true, "DashboardTabBarViewController", false, 1},
      {"consent given, state missing", Answer::given, false, "TDMigratedPrivacyViewController",
       false, 1},
      {"client failed", Answer::undecodable, true, "SplashViewController", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    useRegion("US", allModels(), true);
    // The empty state belongs to the third row: the consent is given, yet the start still stops at
    // the privacy screen because the profile names no state.
    signIn([&](vantaline::UserProfile& profile) { profile.setState(c.stateGiven ? "CA" : ""); });
    addDevice(kRoutingMonitorName);
    auto client = vantaline::ConsentClientStandIn::shared();
    // The shipped US data holds the terms purpose; declining it leaves the policies open.
    if (c.answer == Answer::declined)
      client->setConsentValue("c0a8f3e2-us00-4d6b-9a1e-000000000001", 0);
    // One bad answer is queued for each of the three attempts. With fewer, a later attempt would
    // get the client's normal answer and the start would go on instead of showing the alert.
    if (c.answer == Answer::undecodable)
      for (int i = 0; i < 3; ++i)
        client->queueAnswer({true, std::string("not consent data"), std::nullopt});
    launch();
    EXPECT_EQ(topIdentifier(), c.landing);
    // The comparison is false when there is no alert, no message label or another text, so a
    // single check covers both the row that needs the alert and the rows that must not show it.
    auto alert = shownAlert();
    EXPECT_EQ(alert && alert->messageLabel &&
                  alert->messageLabel->text() == vantaline::localized("def_something_went_wrong"),
              c.alert);
    const auto calls = client->startCalls();
    // Asserted and not only expected, because the lines below read the first call and must not
    // index an empty list.
    ASSERT_EQ(calls.size(), c.attempts);
    EXPECT_EQ(calls[0].parameters.profileSync.identifier, kRoutingUserEmail);
    EXPECT_EQ(calls[0].parameters.countryCode, "US");
  }
}

// The composition root's services carry a given analytics consent to push, in-app messages and
// analytics: opted out.
TEST_F(SignInRoutingTest, AGivenAnalyticsConsentSwitchesPushAndTrackingOff) {
  useRegion("US", allModels(), true);
  // The state is needed to get past the privacy screen: with the consent client on and no state in
  // the profile, the start would stop there and never reach the dashboard.
  signIn([&](vantaline::UserProfile& profile) { profile.setState("CA"); });
  addDevice(kRoutingMonitorName);
  launch();
  ASSERT_EQ(topIdentifier(), "DashboardTabBarViewController");
  auto& consents = vantaline::ConsentManager::shared();
  ASSERT_TRUE(consents.isInitialized);
  ASSERT_EQ(consents.consents.size(), 5u);  // the shipped US data

  bool saved = false;
  // The callback sets a local variable by reference, so the run loop is settled before the result
  // is read and while that variable still exists.
  consents.updateConsents("analytics", true, true, [&] { saved = true; });
  settleRunLoop(app());
  EXPECT_TRUE(saved);
  EXPECT_TRUE(vantaline::PushClient::shared().isPushDisabled());
  EXPECT_TRUE(vantaline::PushClient::shared().areInAppMessagesPaused());
  EXPECT_TRUE(vantaline::AnalyticsClient::shared().hasOptedOutTracking());
  // The event is searched for in the whole log, because the start before it may have recorded
  // events of its own.
  const auto events = vantaline::AnalyticsClient::shared().events();
  EXPECT_NE(std::find_if(events.begin(), events.end(),
                         [](const auto& event) {
                           return event.name == "USER_SELECT_OPT_OUT_ANALYTICS_YES_ACTION";
                         }),
            events.end());
  // The client has to receive the value too, not only the phone's services. at() throws when the
  // purpose was never saved, which fails the test just as a wrong value does.
  EXPECT_EQ(vantaline::ConsentClientStandIn::shared()->savedValues().at(
                "c0a8f3e2-us00-4d6b-9a1e-000000000003"),
            1);
}

// Without network the stored profile serves; the profile set-up comes first unless it was seen:
// the questions, then the goal set-up (steps typed, or skipped), then the dashboard.
TEST_F(SignInRoutingTest, AnOfflineStartAsksForTheProfileSetUpOnceThenRoutes) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip" : "steps 9000");
    TearDown();
    SetUp();
    useRegion("US", allModels());
    signIn();
    // Removes the key that signIn stored. Only a missing key brings up the set-up; a stored false
    // does not, as the last part of this test shows.
    platform::UserDefaults::standard()->removeObjectForKey("isProfileSetupScreenVisited");
    addDevice(kRoutingMonitorName);
    // Going offline comes after signIn, so that the account and the stored profile exist, and
    // before launch, so that the start cannot reach the service. The empty request list below
    // confirms it.
    setOnline(false);
    launch();
    auto about = std::dynamic_pointer_cast<vantaline::TellUsAboutYourSelfViewController>(
        app().topViewController());
    ASSERT_TRUE(about);
    EXPECT_TRUE(requestedPaths().empty());
    // The questions are left untouched, so the button has to work without any answer typed in.
    ASSERT_TRUE(app().tap(about->continueBtn));
    settle();
    auto goals = std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(
        app().topViewController());
    ASSERT_TRUE(goals) << "the goal set-up follows the questions";
    // The form belongs to the second row of the table, index 1 in section 0. The row is scrolled
    // into view and the screen settled before form() is asked for, since a table view builds cells
    // for the rows it shows.
    goals->setGoalTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::bottom,
                                         false);
    app().settle();
    auto form = goals->form();
    ASSERT_TRUE(form);
    if (skip) {
      ASSERT_TRUE(app().tap(form->skipBtn));
    } else {
      ASSERT_TRUE(app().type(form->stepsValue, "9000"));
      ASSERT_TRUE(app().tap(form->continueBtn));
    }
    settle();
    EXPECT_EQ(topIdentifier(), "DashboardTabBarViewController");
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isProfileSetupScreenVisited"));
    // After a skip there may be no stored goals or goals with other steps; the one thing ruled out
    // is 9000. After typing, the goals have to exist and still be marked as not synced, because
    // the phone is offline.
    auto stored = vantaline::UserGoals::current(vantaline::UserProfileManager::currentUserEmail());
    if (skip) {
      EXPECT_TRUE(!stored || stored->steps() != 9000) << "Skip saves nothing typed";
    } else {
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->steps(), 9000);
      EXPECT_FALSE(stored->isSynced()) << "uploaded with the next profile synchronisation";
    }
    // Back online, the synchronisation's profile upload carries the goals.
    setOnline(true);
    // No screen is touched after the network returns, so the upload has to come from the
    // synchronisation itself. The run loop gets a longer limit here than settle() gives it.
    settleRunLoop(app(), 30);
    // Takes the first POST to /user whose body is a JSON object with a goals object. Other
    // requests, bodies that do not parse and uploads without goals are passed over, so an earlier
    // profile upload does not count. The steps travel as the string "9000", while the phone stores
    // the number 9000.
    std::optional<platform::Dictionary> uploaded;
    for (const auto& entry : standIn_->journal())
      if (auto body = platform::Json::parse(entry.body); !uploaded && entry.method == "POST" &&
                                                         entry.path == "/user" && body &&
                                                         body->asDictionary())
        if (const auto* goals = body->asDictionary()->get("goals").asDictionary())
          uploaded = *goals;
    ASSERT_TRUE(uploaded) << "a profile upload with its goals";
    if (skip)
      EXPECT_NE(uploaded->get("steps"), platform::Value("9000")) << "nothing typed is uploaded";
    else
      EXPECT_EQ(uploaded->get("steps"), platform::Value("9000"));
    // The same goals that were unsynced offline have to be marked as synced once uploaded, or they
    // would count as still to be sent.
    if (!skip) {
      auto synced =
          vantaline::UserGoals::current(vantaline::UserProfileManager::currentUserEmail());
      ASSERT_TRUE(synced);
      EXPECT_TRUE(synced->isSynced());
    }
  }

  // A stored false counts as seen.
  TearDown();
  SetUp();
  useRegion("US", allModels());
  signIn();
  // Here the key exists with the value false, so the start must ask whether the key is present and
  // not what it holds. It lands on the dashboard without the questions.
  platform::UserDefaults::standard()->setBool(false, "isProfileSetupScreenVisited");
  addDevice(kRoutingMonitorName);
  setOnline(false);
  launch();
  EXPECT_EQ(topIdentifier(), "DashboardTabBarViewController");
}

// A Canadian user without app version inside the ECG warning period: with a combined monitor the
// ECG onboarding of that history state; without ECG history the version is saved and the start
// routes on.
TEST_F(SignInRoutingTest, ACanadianStartWithoutAppVersionFollowsItsECGHistory) {
  // Both rounds hold the listed monitor, so the second device alone makes the difference between
  // the onboarding and the dashboard.
  for (const bool combinedMonitor : {true, false}) {
    SCOPED_TRACE(combinedMonitor ? "combined monitor" : "no ECG history");
    TearDown();
    SetUp();
    useRegion("CA", allModels());
    signIn();
    addDevice(kRoutingMonitorName);
    if (combinedMonitor)
      addDevice("blesmart_00000151e5f6");
    launch();
    // While the onboarding is shown the app version must stay unsaved; it is stored only on the
    // way that routes on. A version saved too early would end the condition that brings this
    // screen up.
    if (combinedMonitor) {
      auto onboarding = std::dynamic_pointer_cast<vantaline::TDMigratedOnboardingViewController>(
          app().topViewController());
      ASSERT_TRUE(onboarding);
      EXPECT_EQ(onboarding->tdUserType, vantaline::TDUserType::tdUserWithVelmoDuetra);
      EXPECT_FALSE(onboarding->migratedUserType);
      EXPECT_FALSE(vantaline::UserProfileManager::hasAppVersion());
    } else {
      EXPECT_EQ(topIdentifier(), "DashboardTabBarViewController");
      EXPECT_TRUE(vantaline::UserProfileManager::hasAppVersion());
    }
  }
}

TEST_F(SignInRoutingTest, TheOlderAppsMigrationDecidesBetweenRouteAndStatusHandOver) {
  // In each row the start either routes on or hands a status over, never both. The limit on
  // attempts shows in the numbers: with two switch-off attempts the status is still handed over,
  // with three the start routes on, even for an account whose app root is "TDM".
  struct Case {
    const char* name;
    const char* appRoot;
    vantaline::TDGlobalMigrationStatus status;
    int migrationAttempts;
    int disableAttempts;
    bool routed;
    // Three outcomes are told apart: the key was never written (no value), written as false when
    // the copy is handed over, or written as true for the older app's accounts.
    std::optional<bool> firstTimeSetUpDone;
    bool dispatched;
  };
  using S = vantaline::TDGlobalMigrationStatus;
  const Case cases[] = {
      {"data transfer resumes", "TDM", S::dataTransferInProgress, 0, 0, true, std::nullopt, false},
      {"too many switch-off attempts", "TDM", S::notStarted, 0, 3, true, std::nullopt, false},
      {"migration handed over", "TDM", S::notStarted, 0, 0, false, false, true},
      {"older app switched off", "TD", S::completed, 0, 0, true, true, false},
      {"switch-off handed over", "TD", S::disableOldGlobalStarted, 0, 2, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    useRegion("DE", allModels());
    signIn([&](vantaline::UserProfile& profile) { profile.setAppRoot(c.appRoot); });
    // Makes the older app's scheme count as openable on this phone. It is set again for each case,
    // after SetUp has replaced the application's state.
    platform::ui::Application::shared().setOpenableSchemes({"tandry"});
    auto defaults = platform::UserDefaults::standard();
    defaults->setObject(Value(vantaline::TDGlobalMigrationManager::rawValue(c.status)),
                        "savedMigrationStatus");
    defaults->setObject(Value(int64_t{c.migrationAttempts}), "numberOfGlobalAppMigrationAttempts");
    defaults->setObject(Value(int64_t{c.disableAttempts}), "numberOfGlobalAppDisableAttempts");

    // No device is added and the catalogue holds two models, so a start that routes on ends at the
    // device selection. That screen is therefore the sign of routing in the check below.
    auto screen = baseScreen();
    screen->handleLegacyAppMigrationState(std::make_shared<vantaline::UserAccount>());
    settle();

    EXPECT_EQ(topIdentifier() == "PairingDeviceSelectionViewController", c.routed);
    // Absence is checked before the value is read, because reading an absent value as a boolean
    // would make "never written" look like false.
    const Value setUpDone = defaults->objectForKey("isFirstTimeLoginSetupDone");
    EXPECT_EQ(setUpDone.isAbsent() ? std::nullopt : std::optional(setUpDone.boolValue()),
              c.firstTimeSetUpDone);
    auto& migration = vantaline::TDGlobalMigrationManager::shared();
    // Compares the whole list, so a status handed over twice fails as well. Called directly like
    // this, the step passes the saved status on unchanged.
    EXPECT_EQ(migration.dispatchedStatuses(),
              c.dispatched ? std::vector<S>{c.status} : std::vector<S>{});
    // A copy in progress resumes through the older app's framework, never by opening the
    // older app.
    const auto& opened = platform::ui::Application::shared().openedURLs();
    EXPECT_EQ(std::count_if(opened.begin(), opened.end(),
                            [](const std::string& url) { return url.starts_with("tandry://"); }),
              0);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    EXPECT_GT((*database)->objects("UserReminder").count(), 0u)
        << "both ways past the older app create the default reminders";
  }
}

// A started app, signed in, meets the older app: the copy of its data or its switch-off (which
// every start of an older-app account begins anew) is handed to the copy screen, and the user
// counts as signed in with the devices kept; past the attempts the start lands on the tab bar.
// Offline the same holds.
TEST_F(SignInRoutingTest, AStartedAppHandsTheOlderAppsStatusToItsCopyScreen) {
  struct Case {
    const char* name;
    const char* appRoot;
    vantaline::TDGlobalMigrationStatus saved;
    int disableAttempts;
    bool online;
    // The status handed over need not be the saved one: a start that finds disableOldGlobalStarted
    // with two attempts hands over disableOldGlobalAppNotStarted. An empty list means that nothing
    // may be handed over.
    std::vector<vantaline::TDGlobalMigrationStatus> dispatched;
    const char* landing;
  };
  using S = vantaline::TDGlobalMigrationStatus;
  const Case cases[] = {
      {"copy to start",
       "TDM",
       S::notStarted,
       0,
       true,
       {S::notStarted},
       "TDGlobalMigrateDataViewController"},
      {"copy to start, offline",
       "TDM",
       S::notStarted,
       0,
       false,
       {S::notStarted},
       "TDGlobalMigrateDataViewController"},
      {"copy given up", "TDM", S::notStarted, 3, true, {}, "DashboardTabBarViewController"},
      {"switch-off to finish",
       "TD",
       S::disableOldGlobalStarted,
       2,
       true,
       {S::disableOldGlobalAppNotStarted},
       "TDGlobalMigrateDataViewController"},
      {"switch-off given up, offline",
       "TD",
       S::disableOldGlobalFailed,
       3,
       false,
       {},
       "DashboardTabBarViewController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    useRegion("DE", allModels());
    signIn([&](vantaline::UserProfile& profile) { profile.setAppRoot(c.appRoot); });
    // With a listed device the start has a plain way to the tab bar, so the rows past their
    // attempts land there and not at the device selection.
    addDevice(kRoutingMonitorName);
    platform::ui::Application::shared().setOpenableSchemes({"tandry"});
    auto defaults = platform::UserDefaults::standard();
    defaults->setObject(Value(vantaline::TDGlobalMigrationManager::rawValue(c.saved)),
                        "savedMigrationStatus");
    defaults->setObject(Value(int64_t{c.disableAttempts}), "numberOfGlobalAppDisableAttempts");
    if (!c.online)
      setOnline(false);
    launch();
    EXPECT_EQ(topIdentifier(), c.landing);
    EXPECT_EQ(vantaline::TDGlobalMigrationManager::shared().dispatchedStatuses(), c.dispatched);
    // The stored flag and the answer of Authentication are checked separately, because the user
    // has to count as signed in even while the copy screen holds up the route.
    EXPECT_TRUE(defaults->boolForKey("isUserLoggedIn"));
    EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    EXPECT_TRUE(vantaline::ConnectedDevice::device(kRoutingMonitorName, false, **database))
        << "the user's device stays";
  }
}

TEST_F(SignInRoutingTest, AFreshInstallUnpairsEveryDeviceAndResetsTheScalesWeightFilter) {
  useRegion("US", allModels());
  // The values differ from the reset state, -1 and false, so the checks at the end can only pass
  // if the route really changed the profile.
  signIn([](vantaline::UserProfile& profile) {
    profile.setWeightRange(3);
    profile.setIsWeightFilteringActive(true);
    profile.setIsSynced(true);
  });
  addDevice(kRoutingMonitorName);
  addDevice(kRoutingScaleName);
  // Set last, after the devices are stored, so that the route finds both the flag and something to
  // unpair.
  platform::UserDefaults::standard()->setBool(true, "isFreshInstall");

  auto screen = baseScreen();
  screen->routeAfterSignIn();
  settle();

  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // Unpaired at the cloud, then deleted on the phone.
  for (const char* name : {kRoutingMonitorName, kRoutingScaleName})
    EXPECT_FALSE(vantaline::ConnectedDevice::device(name, false, **database)) << name;
  // Fetched again from the database, because the profile that signIn filled was a local object and
  // knows nothing of the reset.
  auto profile = vantaline::UserProfile::fetch(kRoutingUserEmail);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->weightRange(), -1);
  EXPECT_FALSE(profile->isWeightFilteringActive());
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isFreshInstall"));
  EXPECT_EQ(topIdentifier(), "DashboardTabBarViewController") << "the devices stay listed";

  // Once per installation: a second route leaves the flag and the devices alone.
  screen->routeAfterSignIn();
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isFreshInstall"));
}

// No device is added here. Without the flag this start would end at the device selection, as the
// row "no device, several models" shows, so the dashboard can only come from the flag. The key is
// removed afterwards, not set to false.
TEST_F(SignInRoutingTest, AnAppOpenedFromAPushMessageGoesToTheDashboardOnce) {
  useRegion("US", allModels());
  signIn();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isOpenFromPushMessage");
  auto screen = baseScreen();
  screen->routeAfterSignIn();
  settle();
  EXPECT_EQ(topIdentifier(), "DashboardTabBarViewController");
  EXPECT_TRUE(defaults->objectForKey("isOpenFromPushMessage").isAbsent());
}

// On the started app's dashboard, a pushed screen's back button reads "back" in the user's
// language, points toward the side the language reads from (the picture mirrored in Arabic) and
// takes the user back to the dashboard.
TEST_F(SignInRoutingTest, ThePushedScreensBackButtonReturnsToTheDashboardInEitherDirection) {
  struct Case {
    const char* language;
    bool mirrored;
  };
  for (const Case& c : {Case{"en-US", false}, Case{"ar", true}}) {
    SCOPED_TRACE(c.language);
    TearDown();
    SetUp();
    // SetUp has just chosen en-US, so the language is set after it and before the region and the
    // screens are loaded. The profile gets the same locale, so that the phone and the account
    // agree.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    useRegion("DE", allModels());
    signIn([&](vantaline::UserProfile& profile) { profile.setLocale(c.language); });
    addDevice(kRoutingMonitorName);
    launch();
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        app().window()->rootViewController());
    ASSERT_TRUE(tabs);
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
    ASSERT_TRUE(navigation);
    // The first controller of the selected tab's stack is kept, so that the end of the test can
    // tell a return to this very screen from a newly made dashboard.
    auto dashboard =
        std::dynamic_pointer_cast<vantaline::BaseViewController>(navigation->viewControllers()[0]);
    ASSERT_TRUE(dashboard);
    dashboard->showReportInfo();
    settle();
    auto pushed = navigation->topViewController();
    ASSERT_EQ(pushed->className(), "PremiumReportInfoViewController");
    auto back = pushed->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back && back->image);
    // Checked twice on purpose: against the localisation table, and against the literal word. The
    // first alone would also pass if the table gave the same text for both languages.
    EXPECT_EQ(back->accessibilityLabel, vantaline::localized("def_back"));
    EXPECT_EQ(back->accessibilityLabel, c.mirrored ? "رجوع" : "Back");
    auto picture = platform::ui::imageNamed("BackButton");
    ASSERT_TRUE(picture);
    // The named picture is the unmirrored one, so its bytes must equal the button's in English and
    // differ from them in Arabic.
    EXPECT_EQ(back->image->pngData() != picture->pngData(), c.mirrored);
    auto written = platform::ui::snapshot(gallery(std::string("BackButton-") + c.language));
    EXPECT_TRUE(written) << written.error().description();

    // The button is found by its label, so the tap goes through the same text the user hears or
    // reads in that language.
    auto tapped = app().tapBarButton(back->accessibilityLabel);
    ASSERT_TRUE(tapped) << tapped.error().description();
    settle();
    // One controller left and the same object on top mean that the pushed screen was popped and no
    // second dashboard was put on the stack.
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), dashboard);
  }
}

}  // namespace
}  // namespace apptest
