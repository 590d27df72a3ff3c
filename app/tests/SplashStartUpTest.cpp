// The start-up from the splash screen, driven on the screen harness against the web-service
// stand-in: the welcome screen of a fresh install, the server settings of a signed-in start with
// its blocking pop-ups, the offline start, the biometric unlock and the maintenance page. The
// splash, the welcome screen and the update pop-up are drawn to
// build/app/gallery/StartUp-<name>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/UserAccount.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/localauth/LocalAuthentication.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayManager.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/ForceUpdatePopUp.h"
#include "shell/MaintenanceView.h"
#include "shell/SplashViewController.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomWebView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using platform::localauth::BiometricDevice;
using vantaline::SplashViewController;

constexpr const char* kSplashUserEmail = "robin.start@example.org";
constexpr const char* kSplashStoreLink = "https://store.example/app/vantaline";
constexpr const char* kSplashMigrateLink = "https://store.example/app/next";

// The splash screen as the storyboard makes it, recording what the tests look at: the overlay
// when the database has opened, and each hand-over to the auto-login.
class RecordingSplash : public SplashViewController {
 public:
  // The records are static because the class registry makes the splash itself, so a test has no
  // object to set up or ask beforehand. They outlive the screen and the test, which is why SetUp
  // clears them.
  static inline std::vector<vantaline::UserAccount> autoLogins;
  static inline std::optional<platform::graphics::Color> overlayColor;
  // An input rather than a record: a test sets it before launch() to have the overlay drawn to
  // that path. Left empty, no picture is written.
  static inline std::optional<fs::path> overlayPicture;
  static inline std::optional<platform::graphics::Rect> logoFrame;
  static inline platform::graphics::Rect pageBounds;

  // Looks at the screen first and calls the base class last, because the base class moves the
  // start on. By the time the run loop has settled, the overlay may be gone and another screen may
  // be in the splash's place.
  void continueAfterDatabaseOpened(bool userDatabaseOpened) override {
    auto overlay =
        platform::ui::ActivityIndicatorOverlay::overlayOn(navigationController()->view());
    overlayColor = overlay ? overlay->backgroundColor() : std::nullopt;
    // Looks at the direct subviews of the page and skips image views that are hidden or have no
    // picture. With several left, the last one wins; with none, logoFrame stays empty and the test
    // reports a page with nothing on it.
    for (const auto& subview : view()->subviews())
      if (auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(subview);
          image && image->image() && !image->isHidden())
        logoFrame = image->convertRectTo(image->bounds(), nullptr);
    // Converted in the same way as the logo's frame, so that the two rectangles can be compared
    // with each other.
    pageBounds = view()->convertRectTo(view()->bounds(), nullptr);
    if (overlayPicture) {
      auto written = platform::ui::snapshot(*overlayPicture);
      EXPECT_TRUE(written) << written.error().description();
    }
    SplashViewController::continueAfterDatabaseOpened(userDatabaseOpened);
  }
  // Records before handing on, so the entry says that the start got this far and not that a
  // sign-in succeeded. The sign-out test, for one, counts one auto-login and still ends on the
  // sign-in screen.
  void autoLogin(const vantaline::UserAccount& account) override {
    autoLogins.push_back(account);
    SplashViewController::autoLogin(account);
  }
};

class SplashStartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    makeResources("7.3.0");
    vantaline::registerAppClasses();
    // Follows registerAppClasses so that the name ends up with the recording class. launch() casts
    // the splash to RecordingSplash and reports a failure if the plain class was made instead.
    platform::ui::ClassRegistry::shared().registerClass<RecordingSplash>("SplashViewController");
    RecordingSplash::autoLogins.clear();
    RecordingSplash::overlayColor.reset();
    RecordingSplash::overlayPicture.reset();
    RecordingSplash::logoFrame.reset();
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    delegate_ = std::make_shared<vantaline::AppDelegate>();
    // The delegate works on the harness's window, so whatever it shows or covers can be found
    // through app().window().
    delegate_->setWindow(app().window());
    platform::ui::Application::shared().setDelegate(delegate_);
  }
  void TearDown() override {
    // Called in every test, also where no observer was added and the token is still the default
    // one.
    platform::NotificationCenter::defaultCenter().removeObserver(maintenanceObserver_);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    standIn_.reset();
    harness_.reset();
    // The error code overload keeps a folder that cannot be removed from throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(resources_, ec);
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  // The shipped resources with the app version of the test and a region file whose maintenance
  // status address is the stand-in's.
  void makeResources(const std::string& appVersion) {
    resources_ = shippedResourcesWithRegion(
        "splash-resources",
        [&](Dictionary& configuration) {
          // A copy is changed and then set back under the same key, since changing the copy alone
          // would leave the configuration as it was. The other support settings are kept; the
          // maintenance entry is replaced as a whole.
          Dictionary support = *configuration.get("APP_SUPPORT_CONFIGURATION").asDictionary();
          support.set("APP_MAINTENANCE_URL", Dictionary{{"PROD", standIn_->maintenanceURL()}});
          configuration.set("APP_SUPPORT_CONFIGURATION", support);
        },
        {"Info.plist"});
    // A failed write leaves makeResources at this point, before the resource root is switched. The
    // calling test still goes on, because a gtest assertion returns from its own function and no
    // further.
    ASSERT_TRUE(platform::files::writeTextAtomically(
        resources_ / "Info.plist",
        "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.vantaline.app"
        "</string><key>CFBundleShortVersionString</key><string>" +
            appVersion + "</string></dict></plist>"));
    // Switched last, when the region file and Info.plist are both in place. From here on the app
    // reads appVersion as its own version, so a second call in the middle of a test acts as an app
    // upgrade.
    platform::Bundle::setResourceRoot(resources_);
  }

  // A signed-in user as the sign-in leaves the phone: the stand-in's tokens, the marker file,
  // the "isUserLoggedIn" default, the e-mail address and a profile in the user's own database.
  void signIn() {
    signInAtStandIn(standIn(), kSplashUserEmail, "Start#Pass-7");
    markUserSignedIn(kSplashUserEmail);
    // The profile below is stored in the user's own database, so the user has to be marked as
    // signed in and the database opened before storeRecord runs.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kSplashUserEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    // The state comes back as selectedState in the recorded auto-login, which shows that the
    // account was filled from this profile.
    profile.setState("CA");
    storeRecord(profile);
  }

  // The launch's splash screen (or the sign-out's), run until the start has settled.
  std::shared_ptr<RecordingSplash> launch(bool fromLaunch = true) {
    // The flag tells a launch from a sign-out. With true the start may prompt for biometrics and
    // fetch the server settings; the sign-out test passes false and expects neither.
    SplashViewController::setSplashAsRoot(app().window(), fromLaunch);
    auto navigation = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(
        app().window()->rootViewController());
    EXPECT_TRUE(navigation);
    // The splash is picked up before the run loop turns, because afterwards the welcome or sign-in
    // screen may be on top. The returned pointer keeps the splash alive for the test even when the
    // app has let go of it. It is null if the cast fails, so callers that use it assert on it
    // first.
    auto splash = navigation
                      ? std::dynamic_pointer_cast<RecordingSplash>(navigation->topViewController())
                      : nullptr;
    EXPECT_TRUE(splash);
    settleStart();
    return splash;
  }
  // Runs until no request is in flight and the main queue is empty.
  void settleStart() { settleRunLoop(app()); }

  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : standIn_->journal())
      paths.push_back(entry.path);
    return paths;
  }
  // Null means either that nothing is shown or that the current message is of another type. A test
  // that needs an empty presenter has to ask current() itself.
  static std::shared_ptr<vantaline::ForceUpdatePopUp> shownPopUp() {
    return std::dynamic_pointer_cast<vantaline::ForceUpdatePopUp>(
        platform::ui::MessagePresenter::shared().current());
  }
  // An empty text stands for no top screen, so a comparison with an expected name fails cleanly
  // instead of following a null pointer.
  std::string rootIdentifier() {
    auto top = app().topViewController();
    return top ? top->storyboardIdentifier() : "";
  }
  // Creates the folder when it is missing, so that a snapshot can be written whichever test runs
  // first.
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("StartUp-" + name + ".png");
  }
  // Needed where a test puts up the splash itself and so skips the launch code. The notification
  // centre holds the block until TearDown removes it; the weak pointer keeps the block from
  // prolonging the delegate's life.
  void observeMaintenanceAsTheLaunchDoes() {
    std::weak_ptr<vantaline::AppDelegate> weak = delegate_;
    maintenanceObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "inMaintainance", [weak](const platform::Notification& notification) {
          if (auto delegate = weak.lock())
            delegate->openMaintenancePageWithNotification(notification);
        });
  }

  // Enough on its own to block the running 7.3.0, although forceUpdate is false, because the
  // minimum version is 7.10.0. The versions have to be compared number by number, 3 against 10;
  // compared as text, 7.3.0 would come out as the newer one and no pop-up would show.
  static Dictionary updateSettings() {
    return Dictionary{{"forceUpdate", false},
                      {"currentStoreVersion", "7.10.0"},
                      {"minimumStoreVersion", "7.10.0"},
                      {"forceUpdateMessage", "A new version is required."},
                      {"updateStoreLink", kSplashStoreLink}};
  }

  // Optional so that SetUp can build a new harness in place after TearDown has emptied it.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  fs::path resources_;
  platform::NotificationCenter::Token maintenanceObserver_;
};

TEST_F(SplashStartUpTest, AFreshInstallShowsTheSplashUnderTheOverlayThenTheWelcomeScreen) {
  // Must be set before launch(), since the picture is taken while the start is running.
  RecordingSplash::overlayPicture = gallery("Splash");
  auto splash = launch();
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->preferredStatusBarStyle(), platform::ui::StatusBarStyle::lightContent);
  ASSERT_TRUE(RecordingSplash::overlayColor);
  EXPECT_EQ(*RecordingSplash::overlayColor,
            (platform::graphics::Color(0x21 / 255.0, 0x22 / 255.0, 0x3A / 255.0, 0.7)));
  // Under the overlay the splash shows the app's logo, centred across its page and above the
  // loading indicator turning in the middle of the screen.
  ASSERT_TRUE(RecordingSplash::logoFrame) << "a page with nothing on it";
  const auto logo = *RecordingSplash::logoFrame;
  EXPECT_NEAR(logo.midX(), RecordingSplash::pageBounds.midX(), 0.5);
  EXPECT_GE(logo.minY(), RecordingSplash::pageBounds.minY());
  // Leaves room on both sides: the logo must end at least 20 points above the middle of the
  // window, 10 for its own margin and 10 for the indicator. With the middle at 400, its lower edge
  // may lie at 380 at most.
  EXPECT_LE(logo.maxY() + 10, app().window()->bounds().midY() - 10) << "clear of the indicator";

  auto navigation = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(
      app().window()->rootViewController());
  ASSERT_TRUE(navigation);
  // One controller on the stack means that the welcome screen has replaced the splash, so there is
  // no way back to it.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(rootIdentifier(), "WelcomeViewController");
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(navigation->view()));
  EXPECT_TRUE(app().isShowingText(
      vantaline::replacingAppNamePlaceholder(vantaline::localized("def_app_welcome"))));
  EXPECT_TRUE(RecordingSplash::autoLogins.empty());
  EXPECT_TRUE(requestedPaths().empty()) << "the welcome screen comes before any network check";
  auto written = platform::ui::snapshot(gallery("Welcome"));
  EXPECT_TRUE(written) << written.error().description();
}

TEST_F(SplashStartUpTest, TheUpdatePopUpBlocksTheStartAndItsButtonOnlyOpensTheStore) {
  // Under VoiceOver other pop-ups go down with a tap on the dimmed background; this one stays.
  platform::ui::Accessibility::setVoiceOverRunning(true);
  signIn();
  standIn().setApplicationSettings(updateSettings());
  auto splash = launch();
  ASSERT_TRUE(splash);
  EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/force-update"});

  auto popUp = shownPopUp();
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->messageLabel->text(), "A new version is required.");
  EXPECT_EQ(popUp->positiveButton->currentTitle(), vantaline::localized("def_ok"));
  EXPECT_TRUE(popUp->closeButton->isHidden());
  EXPECT_FALSE(popUp->popupConfig.shouldAutorotate);
  EXPECT_TRUE(RecordingSplash::autoLogins.empty()) << "the start stops at the pop-up";
  EXPECT_FALSE(
      platform::ui::ActivityIndicatorOverlay::overlayOn(splash->navigationController()->view()));
  auto written = platform::ui::snapshot(gallery("ForceUpdate"));
  EXPECT_TRUE(written) << written.error().description();

  // Tapping twice shows that the first tap did not take the pop-up down: the second one still
  // finds the button and opens the store again, which gives the link twice in openedURLs.
  for (int tap = 0; tap < 2; ++tap) {
    ASSERT_TRUE(app().tap(popUp->positiveButton));
    app().advance(1);
  }
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(),
            (std::vector<std::string>{kSplashStoreLink, kSplashStoreLink}));
  auto presenterWindow = platform::ui::MessagePresenter::shared().window();
  ASSERT_TRUE(presenterWindow);
  // The point lies close to the window's corner, on the dimmed background and away from the
  // pop-up. It is tapped in the presenter's own window, as that is where the pop-up is shown.
  ASSERT_TRUE(app().tapAt(presenterWindow, {8, 8}));
  app().advance(1);
  // Compares the object itself, so a pop-up that was closed and then shown anew would fail here.
  EXPECT_EQ(shownPopUp(), popUp) << "the pop-up stays";
  EXPECT_EQ(rootIdentifier(), "SplashViewController");

  // The settings were applied on the way.
  auto defaults = platform::UserDefaults::standard();
  // Being stopped at the pop-up does not keep the settings from being stored. The build version
  // saved is the running 7.3.0 and not the store's 7.10.0.
  EXPECT_EQ(defaults->objectForKey("policyVersion"), Value("v1"));
  EXPECT_EQ(defaults->objectForKey("hvThresholdDate"), Value(int64_t{0}));
  EXPECT_EQ(defaults->objectForKey("currentBuildVersion"), Value("7.3.0"));
}

TEST_F(SplashStartUpTest, TheSettingsAnswerDecidesWhichPopUpShows) {
  struct Case {
    const char* name;
    Dictionary settings;
    std::optional<std::string> message;  // none: no pop-up and the start goes on
  };
  // Both conditions hold at once here: the migration is complete with its link, and the minimum
  // version still calls for an update. The message tells which of the two was chosen.
  Dictionary both = updateSettings();
  both.merge(Dictionary{{"forceMigrate", true},
                        {"forceMigrateMessage", "Move to the new app."},
                        {"migrateStoreLink", kSplashMigrateLink}});
  Dictionary migrateWithoutLink = updateSettings();
  migrateWithoutLink.merge(
      Dictionary{{"forceMigrate", true}, {"forceMigrateMessage", "Move to the new app."}});
  Dictionary noForceUpdateKey = updateSettings();
  // The minimum version stays at 7.10.0, above the running 7.3.0, so the absent answer alone makes
  // the difference. An explicit false, as in updateSettings(), does lead to the pop-up.
  noForceUpdateKey.set("forceUpdate", Value());
  Dictionary newerInStoreOnly = updateSettings();
  // Puts the running version between the two: 7.3.0 is above the minimum 7.2.0 and below the
  // store's 7.10.0. An update is then on offer but not required, and forceUpdate decides.
  newerInStoreOnly.set("minimumStoreVersion", "7.2.0");
  Dictionary newerInStoreForced = newerInStoreOnly;
  newerInStoreForced.set("forceUpdate", true);
  for (const Case& c : {
           Case{"migration and update: only the migration", both, "Move to the new app."},
           Case{"migration without its link: the update", migrateWithoutLink,
                "A new version is required."},
           Case{"no forceUpdate key: nothing", noForceUpdateKey, std::nullopt},
           Case{"newer in the store, not forced: nothing", newerInStoreOnly, std::nullopt},
           Case{"newer in the store, forced", newerInStoreForced, "A new version is required."},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    signIn();
    standIn().setApplicationSettings(c.settings);
    launch();
    auto popUp = shownPopUp();
    EXPECT_EQ(popUp ? std::optional(popUp->messageLabel->text()) : std::nullopt, c.message);
    // Without this check, a second pop-up queued behind the first would go unnoticed.
    EXPECT_EQ(platform::ui::MessagePresenter::shared().waiting(), 0u);
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_EQ(RecordingSplash::autoLogins.size(), c.message ? 0u : 1u);
    if (!c.message) {
      EXPECT_EQ(RecordingSplash::autoLogins[0].email, kSplashUserEmail);
      EXPECT_EQ(RecordingSplash::autoLogins[0].selectedState, "CA");
    }
  }
}

TEST_F(SplashStartUpTest, AnOfflineOrFailedSettingsCheckGoesOnWithoutAPopUp) {
  signIn();
  // These settings would block the start if they arrived, so the absence of a pop-up shows that
  // the start went on without them.
  standIn().setApplicationSettings(updateSettings());
  setOnline(false);
  launch();
  EXPECT_TRUE(requestedPaths().empty()) << "no request offline";
  EXPECT_FALSE(shownPopUp());
  ASSERT_EQ(RecordingSplash::autoLogins.size(), 1u);
  // The home set-up reads the tutorial overlays afresh for the user.
  EXPECT_FALSE(vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList.empty());

  setOnline(true);
  // Drops the offline launch's entry, so that the count of one below belongs to the second launch.
  RecordingSplash::autoLogins.clear();
  standIn().addFault("/force-update", sim::WebServiceStandIn::Fault::withStatus(500));
  launch();
  EXPECT_FALSE(shownPopUp());
  EXPECT_EQ(RecordingSplash::autoLogins.size(), 1u);
}

TEST_F(SplashStartUpTest, TheBiometricUnlockOfTheLaunchGoesOnOrToSignIn) {
  using Outcome = BiometricDevice::Outcome;
  namespace LAError = platform::localauth::LAError;
  struct Case {
    const char* name;
    bool sensor;
    // Ignored in the row without a sensor, where no evaluation is scripted.
    Outcome outcome;
    bool unlocked;
  };
  for (const Case& c : {
           Case{"match", true, Outcome::succeeded(), true},
           Case{"cancel", true, Outcome::failed(LAError::userCancel), false},
           Case{"no match", true, Outcome::failed(LAError::authenticationFailed), false},
           Case{"fallback", true, Outcome::failed(LAError::userFallback), false},
           Case{"locked out", true, Outcome::failed(LAError::biometryLockout), false},
           Case{"failure without an error", true, Outcome::failedWithoutError(), false},
           Case{"no sensor", false, Outcome::succeeded(), false},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    signIn();
    // Keeps the settings check out of the way: offline, the start goes on without a request, so
    // the unlock alone decides where it ends.
    setOnline(false);
    platform::UserDefaults::standard()->setBool(true, "enabledBiometric");
    if (c.sensor) {
      BiometricDevice::shared().setBiometry(platform::localauth::LABiometryType::faceID);
      BiometricDevice::shared().scriptEvaluation(c.outcome);
    }
    launch();
    if (c.sensor) {
      // Exactly one prompt, also after a failure: the start goes to the sign-in screen and does
      // not ask again.
      ASSERT_EQ(BiometricDevice::shared().prompts().size(), 1u);
      EXPECT_EQ(BiometricDevice::shared().prompts()[0].reason,
                vantaline::localized("touch_id_using_reason"));
    }
    if (c.unlocked) {
      ASSERT_EQ(RecordingSplash::autoLogins.size(), 1u);
      EXPECT_EQ(RecordingSplash::autoLogins[0].email, kSplashUserEmail);
    } else {
      EXPECT_TRUE(RecordingSplash::autoLogins.empty());
      EXPECT_EQ(rootIdentifier(), "SignInViewController");
    }
  }
}

TEST_F(SplashStartUpTest, TheSplashOfASignOutNeitherPromptsNorFetches) {
  // The switch and the sensor are both ready, so a missing prompt is due to the sign-out start and
  // not to the device.
  platform::UserDefaults::standard()->setBool(true, "enabledBiometric");
  BiometricDevice::shared().setBiometry(platform::localauth::LABiometryType::touchID);
  // Sets the address and nothing more. Without the tokens and the marker from signIn(), the
  // auto-login is attempted but leads to the sign-in screen.
  vantaline::UserProfileManager::setCurrentUserEmail(kSplashUserEmail);
  launch(false);
  EXPECT_TRUE(BiometricDevice::shared().prompts().empty());
  EXPECT_TRUE(requestedPaths().empty());
  ASSERT_EQ(RecordingSplash::autoLogins.size(), 1u);
  EXPECT_EQ(rootIdentifier(), "SignInViewController") << "signed out: the sign-in screen";
}

TEST_F(SplashStartUpTest, MaintenanceCoversTheSplashOnceAndTakesThePopUpsDown) {
  observeMaintenanceAsTheLaunchDoes();
  signIn();
  standIn().setMaintenanceDocument(200, R"({"underMaintenance": true})");
  // The refused settings request is the occasion for asking the maintenance status, and the
  // document above answers that question with yes.
  standIn().addFault("/force-update", sim::WebServiceStandIn::Fault::withStatus(403));
  // A pop-up on screen when the page comes.
  delegate_->showStoreLinkPopup("A new version is required.", kSplashStoreLink);
  // Done without launch(), which would run on until the start has settled. The test has to stop as
  // soon as the page appears, to time how long the pop-up stays after it.
  SplashViewController::setSplashAsRoot(app().window(), true);
  // Counts direct subviews of the window, so it would also notice a second page lying over the
  // first.
  auto pages = [&] {
    size_t count = 0;
    for (const auto& subview : app().window()->subviews())
      count += std::dynamic_pointer_cast<vantaline::MaintenanceView>(subview) != nullptr;
    return count;
  };
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return pages() > 0; },
                                                 platform::secondsToDuration(5)));
  auto maintenance =
      std::dynamic_pointer_cast<vantaline::MaintenanceView>(app().window()->subviews().back());
  ASSERT_TRUE(maintenance) << "the page lies over the splash's stack";
  EXPECT_EQ(maintenance->frame(), platform::ui::Screen::main().bounds());
  ASSERT_TRUE(maintenance->wkWebView);
  // A search from position 0 that must match at 0 is a test for the beginning of the text. The
  // timestamp after it differs from run to run and is left out.
  EXPECT_EQ(maintenance->wkWebView->url().value_or("").rfind(
                "https://www.tandry.example/en-us/na/maintenance.html?timestamp=", 0),
            0u)
      << maintenance->wkWebView->url().value_or("(none)");
  // The notice is always fetched fresh, gives up after 30 s, its text cannot be selected, and a
  // tapped link leaves the notice where it is.
  platform::ui::WebView& notice = *maintenance->wkWebView;
  ASSERT_EQ(notice.requests().size(), 1u);
  EXPECT_EQ(notice.requests()[0].cachePolicy,
            platform::ui::URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData);
  EXPECT_EQ(notice.requests()[0].timeoutInterval, 30);

  EXPECT_TRUE(shownPopUp());
  // The two steps stand on either side of the one second: at 0.9 s the pop-up must still be there,
  // at 1.1 s it must be gone.
  app().advance(0.9);
  EXPECT_TRUE(shownPopUp());
  app().advance(0.2);
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "hidden 1 s after the page";
  const auto& scripts = notice.evaluatedScripts();
  EXPECT_NE(std::find(scripts.begin(), scripts.end(),
                      "document.documentElement.style.webkitUserSelect='none'"),
            scripts.end());
  // Taken with its timestamp, so a reload of the notice under a new timestamp would show up as
  // well, not just the tapped page.
  const std::string noticeAddress = notice.url().value_or("");
  notice.activateLink("https://www.tandry.example/en-us/na/elsewhere.html");
  settleStart();
  EXPECT_EQ(notice.url().value_or(""), noticeAddress)
      << "a tapped link does not replace the notice";
  EXPECT_EQ(notice.frame(), maintenance->bounds());

  platform::NotificationCenter::defaultCenter().post("inMaintainance");
  settleStart();
  EXPECT_EQ(pages(), 1u) << "a second report adds nothing";
  auto splash = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(
      app().window()->rootViewController());
  ASSERT_TRUE(splash);
  // A refused tap means that the touch did not reach the splash's stack, because the page lies in
  // front of it.
  EXPECT_FALSE(app().tap(splash->view())) << "nothing under the page takes a touch";
}

// The app as it starts: maintenance reported at the start and then again (a later answer of the
// web service, the status asked once more) still shows one page, on top of everything.
TEST_F(SplashStartUpTest, MaintenanceReportedAgainAfterTheLaunchKeepsOnePageOnTop) {
  signIn();
  standIn().setMaintenanceDocument(200, R"({"underMaintenance": true})");
  standIn().addFault("/force-update", sim::WebServiceStandIn::Fault::withStatus(403));
  // Goes through the real launch, which listens for the maintenance report itself; adding the
  // fixture's observer as well would handle each report twice. The pages are counted in the window
  // of the launched delegate.
  auto launched = vantaline::launchApplication();
  ASSERT_TRUE(launched);
  auto window = launched->window();
  ASSERT_TRUE(window);
  auto pages = [&] {
    size_t count = 0;
    for (const auto& subview : window->subviews())
      count += std::dynamic_pointer_cast<vantaline::MaintenanceView>(subview) != nullptr;
    return count;
  };
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return pages() > 0; },
                                                 platform::secondsToDuration(5)));
  // Both reports are posted before the run loop turns again, so they arrive with no pause for the
  // app to settle between them.
  for (int report = 0; report < 2; ++report)
    platform::NotificationCenter::defaultCenter().post("inMaintainance");
  settleStart();
  EXPECT_EQ(pages(), 1u) << "a second and third report add nothing";
  ASSERT_FALSE(window->subviews().empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::MaintenanceView>(window->subviews().back()))
      << "the page stays over whatever the start showed";
}

TEST_F(SplashStartUpTest, ApplyingTheSettingsStoresSwitchesVersionsAndTheConsentPlatform) {
  auto defaults = platform::UserDefaults::standard();
  // Calls the delegate directly, with no splash and no request, so each check below depends on the
  // given settings, the stored defaults and the app version.
  auto apply = [&](const Dictionary& settings) { delegate_->applyApplicationSettings(settings); };

  // The medication cursor after an upgrade from between 7.18.0 and 7.21.0.
  for (const auto& [previous, kept] : std::vector<std::pair<std::string, bool>>{
           {"7.19.0", false}, {"7.21.0", true}, {"7.18.0", true}, {"", true}}) {
    SCOPED_TRACE(previous);
    // Written anew in each round, since the round before may have removed it. The same holds for
    // the build version, which applying the settings overwrites with the running one.
    defaults->setInteger(1234, "medicationReadingLastSyncTime");
    defaults->setObject(previous.empty() ? Value() : Value(previous), "currentBuildVersion");
    apply({});
    // Both ends of the range are excluded: 7.19.0 lies inside and loses the cursor, while exactly
    // 7.18.0 and 7.21.0 keep it. A phone with no stored version keeps it too.
    EXPECT_EQ(defaults->objectForKey("medicationReadingLastSyncTime").isPresent(), kept);
  }

  apply(Dictionary{{"policyVersion", "v7"},
                   {"hvThresholdDate", int64_t{1700000000000}},
                   {"briselCodeValidation", true},
                   {"telehealthCodeValidation", "yes"}});
  EXPECT_EQ(defaults->objectForKey("policyVersion"), Value("v7"));
  EXPECT_EQ(defaults->objectForKey("hvThresholdDate"), Value(int64_t{1700000000000}));
  EXPECT_TRUE(defaults->boolForKey("briselCodeValidationEnabled"));
  // Compares the stored object, because boolForKey would also give false for a key that was not
  // written. The text "yes" is no boolean and is stored as false.
  EXPECT_EQ(defaults->objectForKey("telehealthCodeValidationEnabled"), Value(false));
  EXPECT_FALSE(defaults->boolForKey("needToShowLocationChangeAlert")) << "7.3.0 is below 7.10.0";

  // The first entry of the running version; a North-American country keeps the server's value.
  const platform::Array entries{
      Dictionary{{"currentAppVersion", "7.2.0"}, {"averageBPLogicEnabled", false}},
      Dictionary{{"currentAppVersion", "7.3.0"},
                 {"pulsatingLogicEnabled", true},
                 {"averageBPLogicEnabled", true}},
      Dictionary{{"currentAppVersion", "7.3.0"}, {"averageBPLogicEnabled", false}}};
  apply(Dictionary{{"appSettings", entries}});
  EXPECT_EQ(defaults->objectForKey("currentAppVersion"), Value("7.3.0"));
  // The 7.2.0 entry is passed over as another version. The second and third both match 7.3.0 but
  // disagree on this switch, so true shows that the first match was taken.
  EXPECT_TRUE(defaults->boolForKey("averageBPLogicEnabled"));
  EXPECT_TRUE(defaults->boolForKey("pulsatingLogicEnabled"));

  // The consent platform: "1" on, any other text off, in the defaults and the features.
  auto cloudUser = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
      vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
  ASSERT_TRUE(cloudUser && tracking);
  for (const auto& [setting, enabled] :
       std::vector<std::pair<std::string, bool>>{{"1", true}, {"0", false}}) {
    apply(Dictionary{{"oneTrustEnabled", setting}});
    EXPECT_EQ(defaults->objectForKey("onetrustenabled"), Value(enabled));
    // The features keep their own copy of the switch, so it is checked there as well as in the
    // defaults.
    EXPECT_EQ(cloudUser->isOneTrustEnabledFromCloud.load(), enabled);
    EXPECT_EQ(tracking->isOneTrustEnabledFromCloud.load(), enabled);
  }
  // The loop ended with "0", so the stored switch is false. Reading the number 1 as on would turn
  // it to true and be noticed.
  apply(Dictionary{{"oneTrustEnabled", int64_t{1}}});
  EXPECT_EQ(defaults->objectForKey("onetrustenabled"), Value(false)) << "not text: unchanged";

  // From 7.10.0 on, the location change alert is due once per version change.
  makeResources("7.10.0");
  // The calls above have stored 7.3.0 as the last build, so the new 7.10.0 counts as a version
  // change. Here too the parts are compared as numbers, or 7.10.0 would rank below 7.3.0.
  apply({});
  EXPECT_TRUE(defaults->boolForKey("needToShowLocationChangeAlert"));
  EXPECT_EQ(defaults->objectForKey("currentBuildVersion"), Value("7.10.0"));
}

}  // namespace
}  // namespace apptest
