// The dashboard's banners: the insight banner's conditions as a table (tab, tile, manual sync,
// insight, full screen, pending visits, partner and in-app messages, reports, migrated user), one
// banner per insight, the partner record-service banner and screen, the in-app message answer,
// the pairing instructions by country, the migrated-user banner and its follow-up, and the order
// after a tutorial overlay ends. One banner drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQNotifications.h"
#include "dashboard/CustomInAppMessageAlertView.h"
#include "dashboard/DashboardViewController.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "insights/UserInsight.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "tests/NotificationTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::BannerViewType;
using vantaline::DashboardViewController;

// Drives a running dashboard through the flags, notifications and calls that decide its banners,
// then reads back which banner the screen holds. The state behind those decisions is spread over
// UserDefaults, fields of the dashboard such as insightInfo and backFromPairingInstructionsUrl,
// and shared managers, so the tests set and clear it explicitly. Each test calls
// showDashboardOnBloodPressure before it touches dashboard_, which starts it from a known tile
// with no banner. Scheduled banners need the app's clock moved past their delay before a check
// means anything, while the show methods are checked right after the call.
class DashboardBannersTest : public NotificationAppTest {
 public:
  // Public because the table's lambdas receive a DashboardBannersTest reference inside a class
  // that TEST_F derives from it. C++ refuses access to protected members through a reference to
  // the base type, so tabs_ and dashboard_ could not be reached that way.
  vantaline::DashboardTabBarViewController& tabs() { return *tabs_; }
  DashboardViewController& dashboard() { return *dashboard_; }

 protected:
  // The sign-in has to precede the settings record, whose e-mail address is read from the current
  // user. The record turns insight notifications on and the default turns the insight banner on,
  // so a test that expects no insight banner has to supply its own reason.
  void SetUp() override {
    NotificationAppTest::SetUp();
    selectCountry("US");
    signIn("banner@example.com");
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    settings.setInsightsNotification(true);
    store(settings);
    defaults()->setBool(true, "showInsightDashboardBanner");
  }
  // The presenter is shared by the whole process, and the in-app message test ends with its alert
  // still open. Hiding everything first keeps that alert from outliving the app that the base
  // class takes down.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    NotificationAppTest::TearDown();
  }
  static std::shared_ptr<platform::UserDefaults> defaults() {
    return platform::UserDefaults::standard();
  }
  // The creation time decides which insight counts as the newest. Tests that store several pass
  // rising values, for example 1'736'000'000'000 and then 1'736'100'000'000, so that the later
  // call becomes the candidate for the banner.
  static void storeInsight(const std::string& id,
                           const std::string& title,
                           const std::string& message,
                           int64_t created = 1'736'000'000'000) {
    vantaline::UserInsight insight(Dictionary{{"typeCode", Value(int64_t(0))},
                                              {"messageId", Value(id)},
                                              {"title", Value(title)},
                                              {"message", Value(message)},
                                              {"createdDate", Value(created)}});
    store(insight);
  }
  // The order matters: hiding a banner can clear the insight flag, so the flag is set after the
  // hiding and settling. Resetting insightInfo makes the screen forget the insight it showed last,
  // without which a stored insight could not be shown again in a later round of the same test.
  void showDashboardOnBloodPressure() {
    showHome();
    app().settle();
    platform::ui::MessagePresenter::shared().hideAll();
    // The start may have shown and timed out a banner of its own: start from none.
    dashboard_->hideNotificationBanner();
    app().settle();
    dashboard_->insightInfo.reset();
    defaults()->setBool(true, "showInsightDashboardBanner");
    dashboard_->currentTileIndex = DashboardViewController::bloodPressureTile;
  }
  // Both parts are needed: the type alone does not tell whether a banner is up. A false result
  // therefore means either no banner or one of another type, and tests that require an empty
  // screen check notificationBannerView directly.
  bool showsBanner(BannerViewType type) const {
    return dashboard_->notificationBannerView && dashboard_->notificationBannerViewType == type;
  }
  // Dismissing an insight banner clears its flag; the next insight sets it again.
  void dismissBanner() {
    // insightInfo is deliberately left alone here, unlike in showDashboardOnBloodPressure. The
    // repeat test relies on the screen still knowing the insight it has just shown.
    dashboard_->hideNotificationBanner();
    app().settle();
    defaults()->setBool(true, "showInsightDashboardBanner");
  }
  // Draws the harness's window into build/app/gallery/Dashboard-<name>.png.
  void picture(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    // Pending layout is applied first so that the picture shows the final frames and not those
    // from before the last change.
    app().window()->layoutIfNeeded();
    auto image = platform::ui::snapshotImage(*app().window(), 2);
    // An ASSERT in a helper returns from the helper alone. A failed snapshot marks the test as
    // failed and writes no file, but the calling test carries on with its next step.
    ASSERT_TRUE(image) << image.error().description();
    auto png = image->pngData();
    ASSERT_TRUE(png);
    std::ofstream out(folder / ("Dashboard-" + name + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->bytes()),
              static_cast<std::streamsize>(png->length()));
  }
};

// Each row changes one thing from a state in which the banner would appear, so a row that expects
// no banner shows that its condition alone is enough to hold it back. A new condition needs a row
// here and, if it leaves state behind, a reset at the end of the loop.
TEST_F(DashboardBannersTest, TheInsightBannerWaitsForEveryConditionAndConsumesAFinishedVisit) {
  struct Case {
    const char* name;
    // Runs after the dashboard has been brought to its starting state and before the banner is
    // scheduled, so the change is in place when the conditions are checked.
    std::function<void(DashboardBannersTest&)> change;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"all conditions hold", [](DashboardBannersTest&) {}, true},
      {"banner switched off",
       [](DashboardBannersTest&) { defaults()->setBool(false, "showInsightDashboardBanner"); },
       false},
      {"another tab", [](DashboardBannersTest& t) { t.tabs().setSelectedIndex(1); }, false},
      {"another tile",
       [](DashboardBannersTest& t) {
         t.dashboard().currentTileIndex = DashboardViewController::weightTile;
       },
       false},
      {"manual sync",
       [](DashboardBannersTest&) { vantaline::ConnectivityManager::shared().isManualSync = true; },
       false},
      {"full screen (a landscape phone)",
       [](DashboardBannersTest&) {
         platform::ui::Screen::main().setOrientation(
             platform::ui::InterfaceOrientation::landscapeRight);
       },
       false},
      {"migrated-user banner",
       [](DashboardBannersTest&) { defaults()->setBool(true, "bannerForTDMigratedUser"); }, false},
      {"migrated-user flag as text",
       [](DashboardBannersTest&) {
         // The same key as in the row before, but holding the string "true" instead of a boolean.
         // The banner still appears, so the insight check does not take text for a set flag.
         defaults()->setObject(Value("true"), "bannerForTDMigratedUser");
       },
       true},
      {"pairing instructions asked for",
       [](DashboardBannersTest&) { defaults()->setBool(true, "gotoPairingInstructionURL"); },
       false},
      {"pairing instructions open",
       [](DashboardBannersTest&) { defaults()->setBool(true, "goneToPairingInstructions"); },
       false},
      {"back from the pairing instructions",
       [](DashboardBannersTest& t) {
         // The previous row shows that this flag alone blocks the banner. Together with the
         // dashboard's own back flag it means a finished visit, which lets the banner through and
         // is then used up, as the checks for shown rows confirm.
         defaults()->setBool(true, "goneToPairingInstructions");
         t.dashboard().backFromPairingInstructionsUrl = true;
       },
       true},
      {"partner banner waiting",
       [](DashboardBannersTest&) { defaults()->setBool(true, "showZLTDashboardBanner"); }, false},
      {"partner screen waiting",
       [](DashboardBannersTest&) { defaults()->setBool(true, "navigateToZLTScreen"); }, false},
      {"in-app message waiting",
       [](DashboardBannersTest&) { defaults()->setBool(true, "showInAppMessage"); }, false},
      {"report waiting",
       [](DashboardBannersTest&) {
         // An empty report info is enough: what holds the banner back is that a value is present,
         // not what it contains.
         vantaline::WQNotifications::shared().showPremiumReportHistoryScreen =
             vantaline::ReportNotificationInfo{};
       },
       false},
  };
  // Stored once for the whole table. The rows that expect a banner can all show m-1 because each
  // round resets insightInfo first.
  storeInsight("m-1", "Your week", "Seven readings this week");
  for (const auto& c : cases) {
    showDashboardOnBloodPressure();
    c.change(*this);
    dashboard_->scheduleInsightNotificationBanner();
    // The two steps bracket the delay: after 0.5 s nothing may be visible yet, and after 0.5 + 0.2
    // = 0.7 s the 0.6 s delay has passed. A single longer step would also accept a banner that
    // came at once.
    app().advance(0.5);
    EXPECT_FALSE(dashboard_->notificationBannerView) << c.name << ": 0.6 s later";
    app().advance(0.2);
    EXPECT_EQ(showsBanner(BannerViewType::insightView), c.shown) << c.name;
    if (c.shown) {
      ASSERT_TRUE(dashboard_->insightInfo) << c.name;
      EXPECT_EQ(dashboard_->insightInfo->messageId, "m-1") << c.name;
      EXPECT_FALSE(defaults()->boolForKey("goneToPairingInstructions")) << c.name;
      EXPECT_FALSE(dashboard_->backFromPairingInstructionsUrl) << c.name;
    }
    dismissBanner();
    // Undoes what the rows may have set in the defaults, the connectivity manager, the screen and
    // the notification object. These are shared between rounds, so a leftover would block the
    // banner in later rows and make their expected absence prove nothing.
    for (const char* key :
         {"bannerForTDMigratedUser", "gotoPairingInstructionURL", "goneToPairingInstructions",
          "showZLTDashboardBanner", "navigateToZLTScreen", "showInAppMessage"})
      defaults()->removeObjectForKey(key);
    defaults()->setBool(true, "showInsightDashboardBanner");
    vantaline::ConnectivityManager::shared().isManualSync = false;
    platform::ui::Screen::main().setOrientation(platform::ui::InterfaceOrientation::portrait);
    vantaline::WQNotifications::shared().showPremiumReportHistoryScreen.reset();
  }
}

// Follows one screen through four insights. m-1 appears and then does not repeat; m-2 is newer and
// has another id but the title "Your week" again, so it stays away; m-3 differs in both and
// appears; the built-in one is refused because of its id.
TEST_F(DashboardBannersTest, AnInsightIsShownOnceAndOneSharingItsTitleIsNotShownAtAll) {
  storeInsight("m-1", "Your week", "Seven readings this week", 1'736'000'000'000);
  showDashboardOnBloodPressure();
  dashboard_->showInsightNotificationBanner();
  ASSERT_TRUE(showsBanner(BannerViewType::insightView));
  dismissBanner();
  dashboard_->showInsightNotificationBanner();
  EXPECT_FALSE(dashboard_->notificationBannerView) << "the same insight again";

  storeInsight("m-2", "Your week", "Eight readings this week", 1'736'100'000'000);
  dashboard_->showInsightNotificationBanner();
  EXPECT_FALSE(dashboard_->notificationBannerView) << "only the title is shared";

  storeInsight("m-3", "Your month", "Thirty readings", 1'736'200'000'000);
  dashboard_->showInsightNotificationBanner();
  ASSERT_TRUE(showsBanner(BannerViewType::insightView));
  EXPECT_EQ(dashboard_->insightInfo->messageTitle, "Your month");

  // The newest insight is a built-in one: no banner, even for a screen that showed none yet.
  dismissBanner();
  storeInsight(vantaline::UserInsight::builtInMessageIds().front(), "Built in", "Shipped",
               1'736'300'000'000);
  // With the remembered insight gone, a repeat can no longer explain the missing banner, which
  // leaves the built-in id as the reason.
  dashboard_->insightInfo.reset();
  dashboard_->showInsightNotificationBanner();
  EXPECT_FALSE(dashboard_->notificationBannerView);
}

TEST_F(DashboardBannersTest, ThePartnerRecordServiceShowsItsBannerOrItsScreen) {
  showDashboardOnBloodPressure();
  // Observing starts before the first call so that its notification is counted. The count is 1
  // after the screen opens and still 1 after the banner, which shows that the banner path posts
  // none.
  auto unlinked = observe("ZLTUnlinked");

  // The screen is asked for: it opens even without the banner flag.
  defaults()->setBool(true, "shouldNavigateToZLTSettingsScreen");
  defaults()->setBool(true, "navigateToZLTScreen");
  dashboard_->showZLTBannerIfNeeded();
  EXPECT_EQ(unlinked->size(), 1u);
  EXPECT_FALSE(defaults()->boolForKey("navigateToZLTScreen"));
  EXPECT_FALSE(dashboard_->notificationBannerView);
  app().settle();
  auto* navigation = dashboard_->navigationController();
  ASSERT_TRUE(navigation && navigation->topViewController());
  EXPECT_EQ(navigation->topViewController()->className(), "ZLTShareDataViewController");
  // Returns to the dashboard so that the banner half of the test does not run underneath the
  // pushed screen.
  navigation->popToRootViewController(false);
  app().settle();

  // Only the banner flag: the unlinked banner, which consumes a finished visit.
  defaults()->setBool(false, "shouldNavigateToZLTSettingsScreen");
  defaults()->setBool(false, "navigateToZLTScreen");
  defaults()->setBool(true, "showZLTDashboardBanner");
  defaults()->setBool(true, "goneToPairingInstructions");
  dashboard_->backFromPairingInstructionsUrl = true;
  dashboard_->showZLTBannerIfNeeded();
  EXPECT_TRUE(showsBanner(BannerViewType::zltView));
  EXPECT_FALSE(defaults()->boolForKey("isZLTSettingsScreenShown"));
  EXPECT_FALSE(defaults()->boolForKey("goneToPairingInstructions"));
  EXPECT_EQ(unlinked->size(), 1u);
  dismissBanner();

  // A waiting in-app message holds it back.
  defaults()->setBool(true, "showInAppMessage");
  dashboard_->showZLTBannerIfNeeded();
  EXPECT_FALSE(dashboard_->notificationBannerView);
}

TEST_F(DashboardBannersTest, TheInAppMessageStaysPendingUntilAnAnswerSucceeds) {
  showDashboardOnBloodPressure();
  defaults()->setBool(true, "showInAppMessage");
  defaults()->setObject(Value("u-7"), "uuid");
  // The first answer reports failure, so no alert appears and both the flag and the uuid stay.
  // That lets the second notification ask again for the same message without the test setting them
  // anew.
  requests_->inAppAnswer = Dictionary{{"success", Value(false)}};
  platform::NotificationCenter::defaultCenter().post("InAppMessageNotificationReceived");
  app().advance(0.7);
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  EXPECT_TRUE(defaults()->boolForKey("showInAppMessage"));
  EXPECT_EQ(defaults()->stringForKey("uuid"), std::optional<std::string>("u-7"));

  requests_->inAppAnswer = Dictionary{{"success", Value(true)},
                                      {"data", Value(Dictionary{{"title", Value("Check-up")}})}};
  // Sets up a finished visit to the pairing instructions, so that the checks below can show that a
  // displayed message uses it up just as a banner does.
  defaults()->setBool(true, "goneToPairingInstructions");
  dashboard_->backFromPairingInstructionsUrl = true;
  platform::NotificationCenter::defaultCenter().post("InAppMessageNotificationReceived");
  app().advance(0.7);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::CustomInAppMessageAlertView>(
      platform::ui::MessagePresenter::shared().current()));
  EXPECT_FALSE(defaults()->boolForKey("showInAppMessage"));
  EXPECT_FALSE(defaults()->objectForKey("uuid"));
  EXPECT_FALSE(defaults()->boolForKey("goneToPairingInstructions"));
  EXPECT_FALSE(dashboard_->backFromPairingInstructionsUrl);
  // Both requests must carry the same uuid, one for the failed answer and one for the successful
  // one. The comparison is with the full recorded text, so the lower-case locale and the order of
  // the keys count too.
  EXPECT_EQ(std::count(requests_->calls.begin(), requests_->calls.end(),
                       R"(getInAppMessage {"locale": "en-us", "uuid": "u-7"})"),
            2);
}

TEST_F(DashboardBannersTest, PairingInstructionsOpenThePageInNorthAmericaAndTheVideoElsewhere) {
  struct Case {
    const char* country;
    bool page;
  };
  for (const Case& c : {Case{"US", true}, Case{"DE", false}}) {
    selectCountry(c.country);
    showDashboardOnBloodPressure();
    // Taken as a number before the call because the list of opened URLs grows over both rounds.
    // Comparing with before + 1 proves that this round opened exactly one.
    const std::size_t before = platform::ui::Application::shared().openedURLs().size();
    platform::ui::Application::shared().setOpenableSchemes({"https"});
    defaults()->setBool(true, "gotoPairingInstructionURL");
    dashboard_->schedulePairingInstructions();
    app().advance(0.7);
    EXPECT_FALSE(defaults()->boolForKey("gotoPairingInstructionURL")) << c.country;
    EXPECT_TRUE(defaults()->boolForKey("goneToPairingInstructions")) << c.country;
    const auto& opened = platform::ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), before + 1) << c.country;
    auto settings = vantaline::RegionSettingsManager::shared().selectedRegionSettings();
    ASSERT_TRUE(settings && settings->appSupportConfiguration);
    const std::string page = settings->appSupportConfiguration->pairingInstructionUrl;
    // For DE this proves only that something other than the region's instruction page was opened;
    // the video's address itself is not checked.
    EXPECT_EQ(opened.back() == page, c.page) << c.country << ": " << opened.back();
    // The recorded calls add up over the loop, so the US round expects 1 and the DE round 2: one
    // tracking call per country, whether the page or the video opens.
    EXPECT_EQ(std::count(requests_->calls.begin(), requests_->calls.end(),
                         "trackDevicePairingInstructions false -"),
              c.page ? 1 : 2);
    // Without this, the flag left by the US round would satisfy the DE round's check even if
    // nothing had set it again.
    defaults()->removeObjectForKey("goneToPairingInstructions");
  }
}

TEST_F(DashboardBannersTest, TheMigratedUserBannerAndItsDismissal) {
  // The readings the older app's data brought over, which the banner announces.
  storePressures({{128, 82, 68}, {124, 79, 66}}, 86400);
  showDashboardOnBloodPressure();
  defaults()->setBool(true, "bannerForTDMigratedUser");
  dashboard_->scheduleMigratedUserBanner();
  app().advance(0.7);
  ASSERT_TRUE(showsBanner(BannerViewType::migrationView));
  EXPECT_EQ(blankTabs(tabs()), std::vector<size_t>{}) << "every tab shows its title and picture";
  // Under the banner the tile shows the newest of the readings it announces.
  auto latest = dashboard_->bloodPressureDashboardView->latestReadingView();
  ASSERT_TRUE(latest && latest->bpDashboardReadingView &&
              latest->bpDashboardReadingView->noReadingDisplayView);
  EXPECT_TRUE(latest->bpDashboardReadingView->noReadingDisplayView->isHidden())
      << "a first-reading placeholder";
  picture("migrated-user-banner");
  dismissBanner();

  auto& migration = vantaline::TDGlobalMigrationManager::shared();
  // Kept for comparison because the first dismissal must leave the status as it was, whatever
  // value it starts from.
  const auto statusBefore = migration.currentStatus();
  // A stored false: the dismissal observer goes, the status stays.
  defaults()->setBool(false, "isTDGlobalCloudUserMigrationBannerShown");
  // Called directly, so that the follow-up is tested with a chosen stored value and does not
  // depend on how the banner above was hidden.
  dashboard_->notificationBannerDismissed();
  EXPECT_EQ(migration.currentStatus(), statusBefore);
  EXPECT_TRUE(defaults()->objectForKey("isTDGlobalCloudUserMigrationBannerShown"));
  EXPECT_TRUE(migration.dispatchedStatuses().empty());

  // A stored true for a user of the older app that is still installed: the status moves on.
  signIn("banner@example.com", "0a1b-2c3d-4e5f",
         [](vantaline::UserProfile& profile) { profile.setAppRoot("TD"); });
  // Makes the older app's URL scheme openable, which stands for that app being installed. Together
  // with the profile's app root it meets the conditions for the status to move on.
  platform::ui::Application::shared().setOpenableSchemes({"tandry"});
  defaults()->setBool(true, "isTDGlobalCloudUserMigrationBannerShown");
  dashboard_->notificationBannerDismissed();
  // The stored true is used up by this dismissal, whereas the stored false above was left in
  // place.
  EXPECT_FALSE(defaults()->objectForKey("isTDGlobalCloudUserMigrationBannerShown"));
  // The saved status is already there when the call returns. The manager's current status is
  // checked only after settling, because the run loop may first have to deliver the change.
  EXPECT_EQ(defaults()->stringForKey("savedMigrationStatus"),
            std::optional<std::string>("disableOldGlobalAppNotStarted"));
  app().settle();
  EXPECT_EQ(migration.currentStatus(),
            vantaline::TDGlobalMigrationStatus::disableOldGlobalAppNotStarted);
}

TEST_F(DashboardBannersTest, AnEndedTutorialSchedulesTheBannersInOrderAndStopsObserving) {
  storeInsight("m-1", "Your week", "Seven readings this week");
  showDashboardOnBloodPressure();
  defaults()->setBool(true, "showZLTDashboardBanner");
  dashboard_->checkInsightAndMedicationNotification = false;
  platform::NotificationCenter::defaultCenter().post("overlayEnded");
  app().advance(0.7);
  // The insight check runs first and gives way to the partner banner, which comes next.
  EXPECT_TRUE(showsBanner(BannerViewType::zltView));
  dismissBanner();
  // Sets the partner flag again so that a banner would be due if the dashboard were still
  // listening. Its absence after the second notification then shows that the observer is gone, not
  // that nothing was waiting.
  defaults()->setBool(true, "showZLTDashboardBanner");
  platform::NotificationCenter::defaultCenter().post("overlayEnded");
  app().advance(0.7);
  EXPECT_FALSE(dashboard_->notificationBannerView) << "observed once";
}

}  // namespace
}  // namespace apptest
