// The allow-cloud-uploads screen in the app harness against the web-service stand-in (offline, a
// refusal, an accepted switch that rebuilds the tab bar and reopens the side-menu entry or the tab
// last chosen), and the account-deleted confirmation with its clean-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "account/AllowCloudUploadsViewController.h"
#include "account/DeleteAccountSuccessViewController.h"
#include "account/SignInViewController.h"
#include "base/VitalDataCategory.h"
#include "legal/ConsentManager.h"
#include "platform/foundation/Json.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace apptest::clouduploadsanddeletiontest {
namespace {

using platform::Value;
using vantaline::DashboardTabBarViewController;
using vantaline::localized;

class AccountScreensTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
    vantaline::installApplicationServices();
    delegate_ = std::make_shared<vantaline::AppDelegate>();
    platform::ui::Application::shared().setDelegate(delegate_);
    // The delegate gets the harness's own window, so a root it replaces later is the one the tests
    // read through app().window().
    delegate_->setWindow(app().window());
    selectCountry("DE");
    signInAtStandIn(*standIn_, kEmail, "Secret#Pass-42");
    signIn(kEmail, "0a1b-2c3d-4e5f", [](vantaline::UserProfile& profile) {
      profile.setCountry(std::string("DE"));
      // Off from the start: this is what makes the menu entry lead to the allow-cloud-uploads
      // screen, and a true read back later shows that the switch was stored.
      profile.setCloudOpt(false);
      profile.setIsSynced(true);
    });
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // The feature comes back through a cast that gives null for another type. Callers dereference
  // the result directly, so the feature has to be registered by then.
  static std::shared_ptr<vantaline::CloudUser> cloudUser() {
    return std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  }
  // The main tab bar in the window with the extended report's entry chosen in the side menu that
  // More opens, which a user without cloud data sees as the allow-cloud-uploads screen.
  std::shared_ptr<vantaline::AllowCloudUploadsViewController> openFromMenu(size_t* position) {
    // The result is null when the entry, the menu or the expected screen is missing, so callers
    // assert on it before use. The position is written only once the entry has been found.
    auto tabs = std::make_shared<DashboardTabBarViewController>();
    app().show(tabs);
    app().settle();
    auto found = tabs->menuIndex("PremiumReportInfoViewController", false);
    // ASSERT_TRUE returns without a value and does not compile in a function that returns one,
    // hence the EXPECT followed by an early return.
    EXPECT_TRUE(found);
    if (!found)
      return nullptr;
    *position = *found;
    tabs->moreMenuButtonClicked();
    app().settle();
    auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(app().presented());
    EXPECT_TRUE(menu);
    if (!menu)
      return nullptr;
    // Entries are numbered row by row, so the flat index splits into row and column. With 3
    // columns, entry 7 would be row 7 / 3 = 2 and column 7 % 3 = 1.
    const int columns = menu->numberOfColumnsInRow;
    menu->selectItem(platform::ui::IndexPath{static_cast<int>(*found) / columns,
                                             static_cast<int>(*found) % columns});
    app().settle();
    // Only the placeholder's tab, under the highlighted More, is selected.
    EXPECT_EQ(static_cast<int>(tabs->selectedIndex()), tabs->disableTabIndex);
    return std::dynamic_pointer_cast<vantaline::AllowCloudUploadsViewController>(
        app().topViewController());
  }
  void finishRequests() { settleRunLoop(app()); }
  // Bodies come in journal order, so the front one is the earliest since the last clearJournal().
  // Entries that do not parse, or parse to something other than a dictionary, are left out; the
  // body is tested before it is dereferenced.
  std::vector<platform::Dictionary> userPosts() const {
    std::vector<platform::Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      if (entry.method == "POST" && entry.path == "/user" && body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }

  // The pictures go into a folder beside the fixtures, not inside it. It is made on first use, and
  // creating it again does nothing.
  static std::filesystem::path galleryFile(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    return folder / name;
  }

  static constexpr const char* kEmail = "pat.jones@example.org";
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(AccountScreensTest, OfflineTheButtonShowsTheNoConnectionTextAndSendsNothing) {
  size_t position = 0;
  auto screen = openFromMenu(&position);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), localized("non_cloud_premium_access_title"));
  EXPECT_EQ(screen->allowCloudButton->currentTitle(),
            localized("non_cloud_premium_access_button_text"));
  EXPECT_TRUE(screen->navigationItem().hidesBackButton);
  EXPECT_TRUE(platform::ui::snapshot(*app().window(), galleryFile("AllowCloudUploads.png")));
  // The start's synchronisation ends before the network goes.
  finishRequests();
  // Emptied once the earlier requests are done, so the empty journal at the end speaks for the tap
  // alone.
  standIn_->clearJournal();
  setOnline(false);
  ASSERT_TRUE(app().tap(screen->allowCloudButton));
  finishRequests();
  EXPECT_EQ(alertMessage(), localized("def_error_no_internet"));
  EXPECT_TRUE(standIn_->journal().empty());
}

TEST_F(AccountScreensTest, ARefusedSwitchKeepsTheScreenAndShowsTheError) {
  size_t position = 0;
  auto screen = openFromMenu(&position);
  ASSERT_TRUE(screen);
  // Set only after SetUp has signed in, so that sign-in does not meet the fault.
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("INVALID_RESPONSE"));
  ASSERT_TRUE(app().tap(screen->allowCloudButton));
  finishRequests();
  // A second passes before the checks, so a change of screen that comes late would also be
  // noticed.
  app().advance(1.0);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_EQ(app().topViewController(), screen);
  // Fetched again by its address after the refusal, so the check looks at what was kept and not at
  // an object held from before.
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  EXPECT_FALSE(profile->cloudOpt());
}

TEST_F(AccountScreensTest, AnAcceptedSwitchRebuildsTheTabBarAndReopensTheLastChoice) {
  // The region flag is applied just before the tap, fromMenu tells whether the menu choice is left
  // standing or replaced by a tab, and shown is the class name expected on top afterwards.
  struct SwitchCase {
    const char* name;
    bool regionCloudCapable;
    bool fromMenu;
    const char* shown;
  };
  // In the second case the switch is accepted and stored, yet the same entry leads to the
  // allow-cloud-uploads screen again, because the region still has no cloud.
  const std::vector<SwitchCase> cases{
      {"cloud region, menu entry", true, true, "PremiumReportInfoViewController"},
      {"region without cloud, menu entry", false, true, "AllowCloudUploadsViewController"},
      {"cloud region, tab", true, false, "MyRemindersViewController"},
  };
  // The region offers rewards and insights, so the menu keeps its entries when the user turns to
  // the cloud.
  auto& region = vantaline::RegionSettingsManager::shared();
  const auto [regionFile, countryFile] = region.configurationFileNames("DE");
  auto configuration = vantaline::RegionSettingsManager::mergeConfiguration(
      region.loadConfigurationFile(regionFile), region.loadConfigurationFile(countryFile));
  // The premium features are merged last, on top of the region and country files, so the rest of
  // the configuration stays as those files give it.
  configuration = vantaline::RegionSettingsManager::mergeConfiguration(
      configuration,
      platform::Dictionary{
          {"PREMIUM_FEATURES", platform::Dictionary{{"REWARDS", true}, {"INSIGHTS", true}}}});
  auto settings = std::make_shared<vantaline::RegionSettings>(configuration);
  // The code is taken from the settings still selected, before the next statement replaces them
  // with the new object.
  settings->regionCode = region.selectedRegionSettings()->regionCode;
  region.setSelectedRegionSettings(settings);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    standIn_->clearJournal();
    // SetUp runs once for all the cases, and each case leaves the stored switch on. Both flags are
    // therefore put back by hand, so that the allow-cloud-uploads screen opens again.
    cloudUser()->isRegionCloudCapable = false;
    cloudUser()->cloudUserFromProfile = false;
    size_t position = 0;
    auto screen = openFromMenu(&position);
    ASSERT_TRUE(screen);
    // Holding the old root keeps its address in use, so the later comparison cannot take a new tab
    // bar for the old one.
    auto old = app().window()->rootViewController();
    // Changed only now, since the screen had to open under a region without cloud first.
    cloudUser()->isRegionCloudCapable = c.regionCloudCapable;
    if (!c.fromMenu) {
      // The last choice was the second tab.
      DashboardTabBarViewController::lastSelectedTabIndex = 1;
      // Both values are static and outlast the old tab bar. Setting -1 drops the menu choice that
      // openFromMenu() has just made, which would otherwise compete with the tab.
      DashboardTabBarViewController::lastSelectedMenuIndex = -1;
    }
    ASSERT_TRUE(app().tap(screen->allowCloudButton));
    finishRequests();
    // The first call finishes the request of the tap, half a second then lets work that waits on
    // the clock run, and the second call finishes requests begun in that time.
    app().advance(0.5);
    finishRequests();

    const auto posts = userPosts();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.front()["cloudOpt"], Value(true));
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->cloudOpt());
    // The full synchronisation follows: a cloud user's readings are downloaded.
    size_t downloads = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching downloads.
    for (const auto& entry : standIn_->journal())
      downloads += entry.method == "GET" && entry.path == "/v2/sync/bp";
    // Without a cloud region the count must be exactly zero, even though the profile's switch is
    // now on.
    EXPECT_EQ(downloads > 0, c.regionCloudCapable);
    auto tabs = std::dynamic_pointer_cast<DashboardTabBarViewController>(
        app().window()->rootViewController());
    ASSERT_TRUE(tabs);
    EXPECT_NE(tabs, old);
    EXPECT_EQ(app().topViewController()->className(), c.shown);
    if (!c.fromMenu) {
      EXPECT_EQ(tabs->selectedIndex(), 1u);
    }
  }
}

// --- The account-deleted confirmation

TEST_F(AccountScreensTest, TheDeletionConfirmationClearsTheConsentsAndSignsOut) {
  // Both ways out must clean up alike. Each pass plants all its state anew, because the pass
  // before has cleared it and signed the user out.
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "close control" : "def_ok");
    auto& consent = vantaline::ConsentManager::shared();
    consent.isInitialized = true;
    vantaline::UserConsent cloudConsent;
    cloudConsent.purpose.id = "purpose-1";
    cloudConsent.purpose.attributes.tdFeature = std::vector<std::string>{"cloudOptOut"};
    cloudConsent.status = true;
    // A granted consent is put in place so that the empty list checked at the end is the result of
    // clearing.
    consent.consents = {cloudConsent};
    auto defaults = platform::UserDefaults::standard();
    defaults->setObject(Value("cached"), "onlineConsentCachingKey");
    defaults->setBool(true, "isUserLoggedIn");
    EXPECT_TRUE(
        platform::files::writeTextAtomically(platform::Sandbox::documents() / "userLoggedIn", ""));

    auto screen = platform::ui::Storyboard::named("Profile")
                      ->instantiate<vantaline::DeleteAccountSuccessViewController>(
                          "DeleteAccountSuccessViewController");
    ASSERT_TRUE(screen);
    app().show(vantaline::BaseNavigationController::make(screen));
    app().settle();
    // Showing the screen sets this mark, and closing the alert has to take it away again.
    EXPECT_TRUE(defaults->boolForKey("isAccountDeleted"));
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    // The full stop is appended whatever the text ends with.
    EXPECT_EQ(alert->messageLabel->text(), localized("account_settings_delete_confirmation") + ".");
    EXPECT_EQ(alert->popupConfig.dimColor, vantaline::colorFromHexString("#17365E", 1));
    EXPECT_EQ(alert->popupConfig.dimAlpha, 1.0);
    if (!close) {
      // Only the first pass takes the picture, so the file is written once.
      app().advance(0.5);
      EXPECT_TRUE(platform::ui::snapshot(galleryFile("AccountDeleted.png")));
    }
    // The close control's action is called directly, while the button is reached through a real
    // tap.
    if (close)
      alert->closeButtonAction();
    else
      ASSERT_TRUE(app().tap(alert->positiveButton));
    app().settle();

    // Asks for the object and not the bool: the key itself must be gone, and a stored false would
    // not do.
    EXPECT_FALSE(defaults->objectForKey("isAccountDeleted"));
    EXPECT_FALSE(defaults->objectForKey("onlineConsentCachingKey"));
    EXPECT_FALSE(consent.isInitialized);
    EXPECT_TRUE(consent.consents.empty());
    EXPECT_TRUE(vantaline::ConsentClientStandIn::shared()->clearCount() > 0);
    EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
    EXPECT_FALSE(defaults->boolForKey("isUserLoggedIn"));
    // The splash screen at the root leads the signed-out user on to the sign-in screen once the
    // signed-out database has opened.
    auto signInShown = [this] {
      auto root = std::dynamic_pointer_cast<platform::ui::NavigationController>(
          app().window()->rootViewController());
      return root && !root->viewControllers().empty() &&
             std::dynamic_pointer_cast<vantaline::SignInViewController>(
                 root->viewControllers().front());
    };
    EXPECT_TRUE(platform::RunLoop::main().runUntil(signInShown, platform::secondsToDuration(5)));
    // Clears what is still presented, so the next pass finds its own alert.
    platform::ui::MessagePresenter::shared().hideAll();
  }
}

}  // namespace
}  // namespace apptest::clouduploadsanddeletiontest
