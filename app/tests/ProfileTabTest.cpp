// The profile tab: the option list by region flags and consent mode, the pending navigation to a
// settings option, and the screen in the app harness against the web-service stand-in: no
// sign-out for a full-offline user, the refusals while readings are being moved, the warning for
// changes not yet in the cloud and the two sign-outs it leads to. The grid on a tablet in
// landscape is drawn to build/app/gallery/ProfileTab-pad-landscape.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "account/ProfileOptionsCollectionViewCell.h"
#include "account/ProfileScreens.h"
#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "account/SignInViewController.h"
#include "analytics/PushAndInAppManager.h"
#include "base/TDGlobalMigrationStatus.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "legal/ConsentManager.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/health/HealthStore.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/SynchronizationManager.h"
#include "tests/CloudSyncTestSupport.h"
#include "tests/DataTestSupport.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::profiletabtest {
namespace {

using platform::Value;
using vantaline::localized;
using vantaline::ProfileOptionParameter;
using vantaline::ProfileViewController;
using vantaline::ProfileViewModel;

// Gives "-" for an option whose identifier is missing or isn't a string, so such an entry keeps
// its place in the result and can be compared.
std::vector<std::string> identifiers(const platform::Array& options) {
  std::vector<std::string> found;
  for (const auto& option : options)
    found.push_back(option["identifier"].stringOr("-"));
  return found;
}

// Builds options in the shape the model reads. The name repeats the identifier, since these tests
// compare identifiers alone.
platform::Array optionsOf(const std::vector<std::string>& ids) {
  platform::Array options;
  for (const auto& id : ids)
    options.push_back(Value(platform::Dictionary{{"identifier", Value(id)}, {"name", Value(id)}}));
  return options;
}

// --- The option list

// The options read the region and the user's settings, so each case runs in its own sandbox.
class ProfileOptionsTest : public apptest::DataTest {};

// Each row gives the flags, the consent mode and the list expected from the same six options. The
// account settings and the goals are in every row, and the order of the input is kept. From the
// second row to the third, the third flag turns on and the consent mode turns off, which takes
// away the terms and the migration option.
TEST_F(ProfileOptionsTest, TheFourFlagsAndTheConsentModeChooseTheOptions) {
  const std::vector<std::string> all{
      "AccountSettingsViewController",     "MedicalConditionsViewController",
      "TermsAndConditionsViewController",  "EKGSettingViewController",
      "TDGlobalMigrateDataViewController", "GoalsViewController"};
  struct FilterCase {
    const char* name;
    // Filled by position in the rows below, so reordering the fields of ProfileOptionParameter
    // would change what the rows mean without a compile error.
    ProfileOptionParameter parameter;
    bool consentPlatform;
    std::vector<std::string> shown;
  };
  const std::vector<FilterCase> cases{
      {"nothing offered",
       {false, false, false, false},
       false,
       {"AccountSettingsViewController", "GoalsViewController"}},
      {"everything offered", {true, true, false, true}, true, all},
      {"older app in North America",
       {true, true, true, true},
       false,
       {"AccountSettingsViewController", "MedicalConditionsViewController",
        "EKGSettingViewController", "GoalsViewController"}},
      {"older app not installed",
       {false, true, false, false},
       true,
       {"AccountSettingsViewController", "TermsAndConditionsViewController",
        "EKGSettingViewController", "GoalsViewController"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model for each row, because filtering replaces the model's own list and would carry
    // over into the next row.
    ProfileViewModel model;
    model.profileOptionParameter = c.parameter;
    // The filtered list is both returned and kept in profileOptions. Both are checked, since a
    // caller may use either.
    EXPECT_EQ(identifiers(model.filterProfileOptions(optionsOf(all), c.consentPlatform)), c.shown);
    EXPECT_EQ(identifiers(model.profileOptions), c.shown);
  }
}

// Four options go in. The first filtering, without the consent platform, drops the terms and
// leaves three. The second one asks for the terms again but starts from those three, so it can't
// bring them back. A caller that needs a removed option must filter the full list again.
TEST_F(ProfileOptionsTest, AnOptionOnceRemovedStaysAwayAndOptionsWithoutIdentifierStay) {
  ProfileViewModel model;
  model.profileOptionParameter = {true, true, false, true};
  platform::Array options = optionsOf({"TermsAndConditionsViewController", "GoalsViewController"});
  options.push_back(Value(platform::Dictionary{{"name", Value("No identifier")}}));
  // An identifier that is a number counts as no identifier: the option passes the filter and reads
  // as "-" here.
  options.push_back(Value(platform::Dictionary{{"identifier", Value(7)}}));
  model.filterProfileOptions(options, false);
  EXPECT_EQ(identifiers(model.filterProfileOptions(model.profileOptions, true)),
            (std::vector<std::string>{"GoalsViewController", "-", "-"}));
}

class ProfileNavigationTest : public AnalyticsAppTest {};

// A pending request is a flag in the user defaults, and it is used up only when its option is in
// the list. In the third row the app settings are wanted but only the connected device is listed,
// so nothing opens and the flag stays for a later list. In the last row the option is listed but
// no flag asks for it.
TEST_F(ProfileNavigationTest, APendingSettingsOptionIsOpenedOnlyWhenListed) {
  struct PendingCase {
    const char* flag;
    std::vector<std::string> listed;
    std::optional<std::string> opened;
    bool flagStays;
  };
  const std::vector<PendingCase> cases{
      {"canMoveToAppSettings",
       {"AppAndWatchSettingsViewController", "ConnectedDeviceViewController"},
       "AppAndWatchSettingsViewController",
       false},
      {"canMoveToConnectedDevices",
       {"ConnectedDeviceViewController"},
       "ConnectedDeviceViewController",
       false},
      {"canMoveToAppSettings", {"ConnectedDeviceViewController"}, std::nullopt, true},
      {nullptr, {"AppAndWatchSettingsViewController"}, std::nullopt, false},
  };
  auto defaults = platform::UserDefaults::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag ? c.flag : "no flag");
    // The rows share the standard defaults, and the third row leaves its flag set. Without
    // clearing both keys the last row would find a pending navigation.
    defaults->removeObjectForKey("canMoveToAppSettings");
    defaults->removeObjectForKey("canMoveToConnectedDevices");
    if (c.flag)
      defaults->setBool(true, c.flag);
    ProfileViewModel model;
    model.profileOptions = optionsOf(c.listed);
    // Asked before pendingNavigationIdentifier, which clears the flag when it finds the option;
    // the other way round, the first two rows would no longer be pending.
    EXPECT_EQ(vantaline::isSettingsNavigationPending(), c.flag != nullptr);
    EXPECT_EQ(model.pendingNavigationIdentifier(), c.opened);
    if (c.flag) {
      EXPECT_EQ(defaults->boolForKey(c.flag), c.flagStays);
    }
  }
}

// Checks the list a new model starts with against the storyboard, so that an option whose scene is
// renamed or removed fails here and not when a user taps its tile.
TEST_F(ProfileNavigationTest, TheShippedOptionsNameScenesOfTheProfileStoryboard) {
  vantaline::registerAppClasses();
  ProfileViewModel model;
  // Keeps the loop below from passing on an empty or shortened list.
  ASSERT_GE(model.profileOptions.size(), 8u);
  auto storyboard = platform::ui::Storyboard::named("Profile");
  for (const auto& option : model.profileOptions) {
    const std::string id = option["identifier"].stringOr("");
    EXPECT_FALSE(option["name"].stringOr("").empty()) << id;
    // The terms screen is made directly; the account settings scene is the settings screen's.
    if (id == "TermsAndConditionsViewController" || id == "AccountSettingsViewController")
      continue;
    // The automatic sleep option's segue leads to the automatic sleep settings' scene.
    EXPECT_TRUE(storyboard->contains(
        id == "AutoSleepSettingsViewController" ? std::string("AutoSleepViewController") : id))
        << id;
  }
  EXPECT_EQ(storyboard->lint(), std::vector<std::string>{});
}

// --- The screen

class ProfileScreenTest : public AnalyticsAppTest {
 protected:
  // The base class comes first because the harness must exist before its window is handed on. The
  // delegate gets that same window, whose root signedOutStackIsRoot later examines to see whether
  // a sign-out replaced the screens.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
    delegate_ = std::make_shared<vantaline::AppDelegate>();
    platform::ui::Application::shared().setDelegate(delegate_);
    delegate_->setWindow(app().window());
    vantaline::installApplicationServices();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // A signed-in user of the country with the stand-in's tokens; the profile is stored synced.
  void signInUser(const std::string& country,
                  bool cloud,
                  const std::function<void(vantaline::UserProfile&)>& tweak = nullptr) {
    selectCountry(country);
    tokens_ = signInAtStandIn(*standIn_, kEmail, "Secret#Pass-42");
    signIn(kEmail, "0a1b-2c3d-4e5f", [&](vantaline::UserProfile& profile) {
      profile.setCountry(country);
      profile.setIsSynced(true);
      if (tweak)
        tweak(profile);
    });
    setCloudUserFeature(cloud);
    // Gives the app a push token, so that the sign-out tests can look for the request that deletes
    // it.
    platform::UserDefaults::standard()->setObject(Value("push-token-1"), "pushNotificationToken");
  }
  std::shared_ptr<ProfileViewController> showProfile() {
    auto profile = platform::ui::Storyboard::named("Profile")->instantiate<ProfileViewController>(
        "ProfileViewController");
    // An ASSERT can't be used in a function that returns a value, so a failed load is only
    // recorded here and the result has to be checked by the caller. The screen goes inside a
    // navigation controller because the tests use its bar button and its stack.
    EXPECT_TRUE(profile);
    app().show(vantaline::BaseNavigationController::make(profile));
    app().settle();
    return profile;
  }
  // Stores a reading that is never marked as synced. With the profile stored as synced, this is
  // the change that makes the sign-out warn a cloud user.
  void storeUnsyncedReading() {
    vantaline::BloodPressure reading;
    reading.setStartDate(1699800000000);
    reading.setTimeZone("32400");
    // Called after the start date and the time zone are set, as it takes no arguments of its own.
    reading.updateMeasurementLocalDate();
    reading.setSystolic(121);
    reading.setDiastolic(79);
    reading.setPulse(62);
    // The clock gives seconds and the reading takes whole milliseconds: 1699800000.5 becomes
    // 1699800000500. The fraction of a millisecond is cut off.
    reading.setUpdatedTimestamp(
        static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000));
    store(reading);
  }
  // The namespace has to be written out, because inside the class this member hides the function
  // of the same name.
  bool tapPopUpButton(const std::string& title) { return apptest::tapPopUpButton(app(), title); }
  void dismissPopUp() {
    // Takes the message away without tapping a button, so neither a sign-out nor an upload is
    // chosen.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // Runs the virtual clock until the stand-in has answered what was sent.
  void finishRequests() { settleRunLoop(app()); }
  size_t requestsTo(const std::string& method, const std::string& path) const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.method == method && entry.path == path;
    return count;
  }
  // The window's root is a new signed-out stack: the splash screen put there by the sign-out
  // has led the signed-out user on to the sign-in screen.
  bool signedOutStackIsRoot() const {
    // Looks at the first controller of the root stack, not the visible one. It stays false while
    // the splash screen is still in that place, so call finishRequests before relying on it.
    auto root = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        app().window()->rootViewController());
    return root && !root->viewControllers().empty() &&
           std::dynamic_pointer_cast<vantaline::SignInViewController>(
               root->viewControllers().front());
  }
  // Lets const members such as signedOutStackIsRoot reach the harness. Declaring it hides the base
  // class's app(), which the using line below brings back for the tests.
  const platform::ui::AppHarness& app() const { return *harness_; }
  using AnalyticsAppTest::app;

  static constexpr const char* kEmail = "pat.jones@example.org";
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  // Kept so that a test can search the app's files for these exact tokens after a sign-out.
  sim::WebServiceStandIn::Tokens tokens_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// Both users are without the cloud, so the full-offline mark on the profile is what is tested:
// with it the bar has no button, without it the button has the sign-out title.
TEST_F(ProfileScreenTest, AFullOfflineUserHasNoSignOutButton) {
  struct OfflineCase {
    const char* country;
    bool fullOffline;
    bool signOutShown;
  };
  for (const auto& c : {OfflineCase{"NL", true, false}, OfflineCase{"DE", false, true}}) {
    SCOPED_TRACE(c.country);
    signInUser(c.country, false,
               [&](vantaline::UserProfile& profile) { profile.setIsFullOffline(c.fullOffline); });
    auto profile = showProfile();
    ASSERT_TRUE(profile);
    auto button = profile->navigationItem().rightBarButtonItem();
    EXPECT_EQ(button != nullptr, c.signOutShown);
    // The title can be read only when there is a button, which the first row rightly lacks.
    if (button) {
      EXPECT_EQ(button->title, localized("profile_logout"));
    }
    EXPECT_EQ(profile->title(), localized("profile_screen_title"));
    if (c.signOutShown) {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      // The phone's grid test writes a picture of the same name, so the gallery keeps the one
      // drawn last.
      EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "ProfileTab-phone.png"));
    }
  }
}

TEST_F(ProfileScreenTest, MovingReadingsRefusesSignOutAndTheMigrationOption) {
  signInUser("DE", true);
  // Set before the screen is shown, so the profile is built with the scheme already openable.
  platform::ui::Application::shared().setOpenableSchemes({"tandry"});
  // This status is global and outlives the screen. It is set back to none further down, which also
  // makes the second half of the test possible.
  vantaline::setGlobalMigrationStatus(vantaline::TDGlobalMigrationStatus::dataTransferInProgress);
  auto profile = showProfile();
  ASSERT_TRUE(profile);
  ASSERT_TRUE(app().tapBarButton(localized("profile_logout")));
  EXPECT_EQ(alertMessage(), localized("def_td_readings_transfer_wait"));
  dismissPopUp();
  // The depth of the stack before the refused segue. An alert alone wouldn't prove that the
  // migration screen wasn't pushed behind it.
  const auto before = app().navigationStack().size();
  profile->performSegueWithIdentifier("TDGlobalMigrateDataViewController");
  app().settle();
  EXPECT_EQ(alertMessage(), localized("def_td_readings_transfer_wait"));
  EXPECT_EQ(app().navigationStack().size(), before);
  dismissPopUp();

  // Without a migration status the option opens its screen, told it came from the profile.
  vantaline::setGlobalMigrationStatus(std::nullopt);
  profile->performSegueWithIdentifier("TDGlobalMigrateDataViewController");
  app().settle();
  auto migrate = std::dynamic_pointer_cast<vantaline::TDGlobalMigrateDataViewController>(
      app().navigationStack().back());
  ASSERT_TRUE(migrate);
  EXPECT_TRUE(migrate->isFromProfileScreen);
}

// Both rows have an unsent reading and a running device transfer. The cloud user is told to wait
// for the transfer and not warned of the reading, so the transfer is checked first. The phone-only
// user gets the plain confirmation in spite of both.
TEST_F(ProfileScreenTest, ADeviceTransferStopsOnlyACloudUsersSignOut) {
  for (const bool cloud : {true, false}) {
    SCOPED_TRACE(cloud ? "cloud" : "phone only");
    signInUser("DE", cloud);
    storeUnsyncedReading();
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(true);
    auto profile = showProfile();
    ASSERT_TRUE(app().tapBarButton(localized("profile_logout")));
    // A non-cloud user never sees the unsynchronised-data warning either.
    EXPECT_EQ(alertMessage(),
              localized(cloud ? "def_readings_transfer_wait" : "profile_logout_message"));
    dismissPopUp();
    // The manager is shared by the whole process, so the status has to be reset for the next row
    // and for later tests.
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
  }
}

// Follows the cloud user's longer way out. The first tap on the bar button leads to the warning
// and an upload, and the second, with nothing left to send, leads to the confirmation and the
// sign-out.
TEST_F(ProfileScreenTest, AnUnsyncedReadingIsUploadedThenTheUserSignsOut) {
  signInUser("DE", true);
  storeUnsyncedReading();
  auto profile = showProfile();
  ASSERT_TRUE(app().tapBarButton(localized("profile_logout")));
  EXPECT_EQ(alertMessage(), localized("logout_unsync_data_message"));

  // "def_ok" with the reading still unsent uploads it; the user stays signed in.
  ASSERT_TRUE(tapPopUpButton(localized("def_ok")));
  finishRequests();
  // Exactly one upload. The checks after it show that the reading is no longer pending and that
  // "def_ok" did not also sign the user out.
  EXPECT_EQ(requestsTo("POST", "/v2/sync/bp"), 1u);
  EXPECT_FALSE(vantaline::hasUnsyncedDataForLogout());
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(signedOutStackIsRoot());

  // Now nothing is pending: the standard confirmation, and "def_continue" signs out, which also
  // turns off the health store's background deliveries.
  auto deliveries = [] { return platform::health::HealthStore::backgroundDeliveryTypes().size(); };
  platform::health::HealthStore::create()->enableBackgroundDelivery(
      platform::health::QuantityTypeIdentifier::bodyMass, nullptr);
  // Enabling a delivery takes effect later, so the test waits for it. Without one active delivery
  // here, finding none after the sign-out would prove nothing.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return deliveries() == 1; },
                                                 platform::secondsToDuration(5)));
  ASSERT_TRUE(app().tapBarButton(localized("profile_logout")));
  EXPECT_EQ(alertMessage(), localized("profile_logout_message"));
  ASSERT_TRUE(tapPopUpButton(localized("def_continue")));
  finishRequests();
  // Stops the test when the request is missing; otherwise the loop below would find no entry and
  // pass without checking any body.
  ASSERT_EQ(requestsTo("POST", "/push-token"), 1u);
  for (const auto& entry : standIn_->journal())
    if (entry.path == "/push-token") {
      auto body = platform::Json::parse(entry.body);
      ASSERT_TRUE(body);
      EXPECT_EQ((*body)["action"], Value("delete"));
    }
  EXPECT_TRUE(signedOutStackIsRoot());
  // The deliveries may end after the screens have changed, so this waits for up to five seconds
  // instead of reading the count once.
  EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return deliveries() == 0; },
                                                 platform::secondsToDuration(5)));
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"));
  EXPECT_FALSE(vantaline::PushAndInAppManager::shared().externalUserId());
  // The token items stay in the keychain, the phone's encrypted store, and nowhere else.
  for (const char* item : {"accessToken", "refreshToken", "idToken", "expiresIn"})
    EXPECT_TRUE(platform::Keychain::string(vantaline::Authentication::keychainService(), item))
        << item;
  // Reads every other file left in the sandbox and looks for the two tokens in plain text.
  // Database files are passed over, and so is any path containing "eychain", which matches both
  // "Keychain" and "keychain".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app().sandbox())) {
    if (!entry.is_regular_file() || entry.path().extension() == ".db" ||
        entry.path().string().find("eychain") != std::string::npos)
      continue;
    // Opened as binary so that the bytes are compared as they are, whatever the kind of file.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(tokens_.accessToken), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(tokens_.refreshToken), std::string::npos) << entry.path();
  }
}

// The warning has its own sign-out button beside "def_ok". With the reading still unsent it signs
// out at once: nothing is uploaded, and no push token request goes out, unlike after the
// confirmation.
TEST_F(ProfileScreenTest, TheWarningsSignOutLeavesTheReadingAndResetsTheConsents) {
  signInUser("DE", true);
  storeUnsyncedReading();
  // Puts a value in the consent cache first, so that its absence at the end is the work of the
  // sign-out.
  platform::UserDefaults::standard()->setObject(Value("cached"), "onlineConsentCachingKey");
  auto profile = showProfile();
  ASSERT_TRUE(app().tapBarButton(localized("profile_logout")));
  // The bar button and the warning's button have the same title; the two tap helpers tell them
  // apart.
  ASSERT_TRUE(tapPopUpButton(localized("profile_logout")));
  finishRequests();
  EXPECT_EQ(requestsTo("POST", "/v2/sync/bp"), 0u);
  EXPECT_EQ(requestsTo("POST", "/push-token"), 0u);
  EXPECT_TRUE(signedOutStackIsRoot());
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("onlineConsentCachingKey"));
  EXPECT_TRUE(vantaline::ConsentClientStandIn::shared()->clearCount() > 0);
}

// The reading reaches the cloud while the warning is open: its sign-out still signs out, the
// whole way, as the confirmation does.
TEST_F(ProfileScreenTest, TheWarningsSignOutSignsOutAlsoOnceEverythingIsSynced) {
  signInUser("DE", true);
  storeUnsyncedReading();
  auto profile = showProfile();
  ASSERT_TRUE(app().tapBarButton(localized("profile_logout")));
  // The warning must be open before the upload starts, or the test would follow the ordinary
  // confirmation instead.
  ASSERT_EQ(alertMessage(), localized("logout_unsync_data_message"));
  // Stands for a synchronisation that finishes by itself while the user is still reading the
  // warning.
  vantaline::SynchronizationManager::shared().uploadPendingChanges();
  finishRequests();
  ASSERT_EQ(requestsTo("POST", "/v2/sync/bp"), 1u);
  // What is pending at the moment of the tap matters, not what was pending when the warning
  // opened. With nothing left, the same button also sends the push token request that the test
  // before this one expects not to see.
  ASSERT_FALSE(vantaline::hasUnsyncedDataForLogout());
  ASSERT_TRUE(tapPopUpButton(localized("profile_logout")));
  finishRequests();
  EXPECT_TRUE(signedOutStackIsRoot());
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_EQ(requestsTo("POST", "/push-token"), 1u);
}

// The phone's grid: blue tiles with a title each (drawn into the gallery to be looked at).
TEST_F(ProfileScreenTest, ThePhonesGridShowsBlueTitledTiles) {
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  signInUser("US", true);
  auto profile = showProfile();
  ASSERT_TRUE(profile);
  auto cells = profile->profileOptionsCollectionView->visibleCells();
  ASSERT_FALSE(cells.empty());
  for (const auto& cell : cells) {
    auto tile = std::dynamic_pointer_cast<vantaline::ProfileOptionsCollectionViewCell>(cell);
    // Cells of another class have no title or icon to check and are skipped.
    if (!tile)
      continue;
    EXPECT_EQ(tile->backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
    EXPECT_FALSE(tile->titleLabel->text().empty());
    // Each tile's picture shows on its blue: pale where the tile is blue.
    auto icon = platform::ui::snapshotImage(*tile->iconImageView, 2);
    ASSERT_TRUE(icon) << tile->titleLabel->text();
    // The tile's blue, #0168B5, has a red value of 1, while white has 255, so red above 180 marks
    // a pale pixel. The alpha limit leaves out transparent parts of the icon. One such pixel is
    // enough, and both loops stop at it.
    bool pale = false;
    for (int y = 0; y < icon->pixelHeight() && !pale; ++y)
      for (int x = 0; x < icon->pixelWidth() && !pale; ++x)
        if (auto p = icon->pixel(x, y); p && p->alpha > 200 && p->red > 180)
          pale = true;
    EXPECT_TRUE(pale) << tile->titleLabel->text() << ": its picture is lost on the tile's blue";
  }
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "ProfileTab-phone.png"));
}

// Without an active watch the settings tile is the app's settings; the option file's ids are the
// numbers the tiles go by.
TEST_F(ProfileScreenTest, WithoutAWatchTheSettingsTileReadsAppSettings) {
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  signInUser("US", true);
  auto profile = showProfile();
  ASSERT_TRUE(profile);
  std::vector<std::string> titles;
  for (const auto& cell : profile->profileOptionsCollectionView->visibleCells())
    if (auto tile = std::dynamic_pointer_cast<vantaline::ProfileOptionsCollectionViewCell>(cell))
      titles.push_back(tile->titleLabel->text());
  // Exactly one tile has the app's own title and none has the one that names the watch, so the
  // title was replaced and no second tile was added.
  EXPECT_EQ(std::count(titles.begin(), titles.end(), localized("app_settings_title")), 1)
      << ::testing::PrintToString(titles);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), localized("App and Watch Settings")), 0);
}

TEST_F(ProfileScreenTest, TheGridOnATabletInLandscapeHasFourColumnsWithMedicalConditions) {
  // The phone harness from SetUp is gone before the tablet's is made. The delegate has to be made
  // again as well, since the old one was given the window of the discarded harness.
  harness_.reset();
  harness_.emplace("tablet");
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  vantaline::registerAppClasses();
  delegate_ = std::make_shared<vantaline::AppDelegate>();
  platform::ui::Application::shared().setDelegate(delegate_);
  delegate_->setWindow(app().window());
  signInUser("DE", true);
  auto profile = platform::ui::Storyboard::named("Profile")->instantiate<ProfileViewController>(
      "ProfileViewController");
  ASSERT_TRUE(profile);
  app().show(vantaline::BaseNavigationController::make(profile));
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  for (const bool medical : {true, false}) {
    SCOPED_TRACE(medical ? "medical conditions" : "none");
    // The flag is changed on the live model with no new filtering. The layout request and the
    // settle after it make the grid take up the new column count before anything is measured.
    profile->viewModel->profileOptionParameter.medicalConditionsEnabled = medical;
    profile->view()->setNeedsLayout();
    app().settle();
    const auto insets = profile->insetForSection();
    const int columns = medical ? 4 : 3;
    const double width = profile->profileOptionsCollectionView->bounds().size.width;
    // Cells are 187 wide with gaps of 10, and the space left over is split between the two sides.
    // Four columns take 4 * 187 + 3 * 10 = 778 and three take 581, so a width of 1024 gives left
    // insets of 123 and 221.5.
    EXPECT_DOUBLE_EQ(insets.left, (width - (columns * 187 + (columns - 1) * 10)) / 2);
    // The first row holds exactly `columns` cells.
    std::set<double> firstRow;
    auto cells = profile->profileOptionsCollectionView->visibleCells();
    // Starts far below any cell, so the first cell's position always replaces it. The cells at
    // this smallest y form the first row, and their distinct x positions are counted as columns.
    double top = 1e9;
    for (const auto& cell : cells)
      top = std::min(top, cell->frame().origin.y);
    for (const auto& cell : cells)
      if (cell->frame().origin.y == top)
        firstRow.insert(cell->frame().origin.x);
    EXPECT_EQ(firstRow.size(), static_cast<size_t>(columns));
    // The grid is centred on its rows, all of them: the last row stands inside the screen, as far
    // from the bottom as the first from the top.
    double bottom = 0;
    for (const auto& cell : cells)
      bottom = std::max(bottom, cell->frame().maxY());
    const double viewHeight = profile->profileOptionsCollectionView->bounds().size.height;
    EXPECT_LE(bottom, viewHeight);
    // Equal space above and below within one point: in a view 800 high, a grid that starts at 200
    // has to end at about 600.
    EXPECT_NEAR(top, profile->view()->bounds().size.height - bottom, 1);
    // Only the four-column layout is drawn, so the second pass doesn't overwrite its picture.
    if (medical) {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "ProfileTab-pad-landscape.png"));
    }
  }
}

}  // namespace
}  // namespace apptest::profiletabtest
