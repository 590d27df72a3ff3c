// The insight road through the whole app as it starts (launchApplication(), the web-service
// stand-in on loopback, the virtual clock, no app service installed by the test): an unread-
// insight notification arriving asks the stand-in for "/insight", stores its insights, shows the
// new-insight pop-up and turns the banner on; in a region whose insight layout is not EXTENDED
// the dashboard's insight strip opens the insight cards. Pictures:
// build/app/gallery/InsightRoad-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "insights/InsightCollectionViewCell.h"
#include "insights/InsightView.h"
#include "insights/InsightsNavigation.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"

namespace apptest::insightroad {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;

constexpr const char* kUser = "insight.road@example.org";

class InsightRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  // Valid between SetUp and TearDown only; outside them the optional is empty.
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in US cloud user in a region whose insights are STANDARD.
  void launch() {
    const auto folder = shippedResourcesWithRegion("insight-road", [](Dictionary& region) {
      // A copy, so the changed dictionary has to be put back into the region below to have any
      // effect.
      Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      display.set("INSIGHT_FEATURE", Value("STANDARD"));
      region.set("DISPLAY_CONFIGURATION", display);
    });
    // Comes before the country is chosen and the app launched, so both meet the changed region.
    platform::Bundle::setResourceRoot(folder);
    signInAtStandIn(*standIn_, kUser, "Road#Pass-31");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    // With the tutorials seen and these two flags set, the launch is expected to end on the
    // dashboard, which the test asserts first.
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    // The record types are registered before the database is opened and the profile stored.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    // Stored before the launch, so the starting app finds a profile matching the address signed in
    // above and the country chosen above.
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app(), 2);
  }
  // Looks from the window's root for the screen on top and gives null if it is not a `Screen`, so
  // a test asserts on the result to learn which screen is showing.
  template <class Screen>
  static std::shared_ptr<Screen> top() {
    auto delegate = vantaline::AppDelegate::current();
    auto root = delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr;
    return std::dynamic_pointer_cast<Screen>(vantaline::topViewController(root));
  }
  // Counts since the last clearJournal(). Other methods and longer paths are not counted.
  size_t insightRequests() const {
    const auto journal = standIn_->journal();
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [](const auto& e) {
      return e.method == "GET" && e.path == "/insight";
    }));
  }
  // Reads records by type in the fixed order 0, 132, 133, so the result does not depend on the
  // order of storing. A missing record is skipped and shows up as a shorter list; a database that
  // cannot be opened gives an empty one.
  static std::vector<std::string> storedMessages() {
    std::vector<std::string> messages;
    auto database = platform::db::Database::open();
    if (!database)
      return messages;
    (*database)->refresh();
    for (int64_t type : {0, 132, 133})
      if (auto record = (*database)->object("UserInsight", Value(type)))
        messages.push_back(record->value("message").stringValue());
    return messages;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(InsightRoadTest, AnUnreadInsightIsStoredAnnouncedAndOpensFromTheStrip) {
  launch();
  auto dashboard = top<vantaline::DashboardViewController>();
  ASSERT_TRUE(dashboard) << "the started app shows the dashboard";
  // Clears whatever the launch may have put up, so the message looked at later is the one the
  // notification caused.
  platform::ui::MessagePresenter::shared().hideAll();
  platform::Array insights;
  // Type 0 and the types 132 and 133, the same three storedMessages() looks for.
  for (const auto& [type, text] :
       std::vector<std::pair<int64_t, std::string>>{{0, "A new weekly summary is ready."},
                                                    {132, "Your blood pressure stayed in range."},
                                                    {133, "You walked more than last week."}})
    insights.push_back(Value(Dictionary{{"typeCode", Value(type)},
                                        {"message", Value(text)},
                                        {"title", Value("Insight")},
                                        {"messageId", Value("road-" + std::to_string(type))},
                                        {"frequency", Value("weekly")},
                                        {"createdDate", Value(int64_t{1700000000999})}}));
  standIn_->setUserDocument(kUser, "/insight",
                            Value(Dictionary{{"readStatus", Value(false)},
                                             {"createdDate", Value(int64_t{1700000000999})},
                                             {"insights", Value(insights)}}));
  // Requests made during the launch must not count towards the one expected below.
  standIn_->clearJournal();

  platform::NotificationRequest request;
  request.identifier = "insight-road-1";
  // The payload sits under "Data", and its type is the text "100", not a number.
  request.userInfo = Dictionary{{"Data", Value(Dictionary{{"TYPE", Value("100")}})}};
  auto& center = platform::UserNotificationCenter::current();
  // deliver() gives what present() takes, so the notification arrives while the app is running.
  center.present(center.deliver(request));
  settleRunLoop(app(), 3);

  EXPECT_EQ(insightRequests(), 1u);
  EXPECT_EQ(storedMessages(), (std::vector<std::string>{"A new weekly summary is ready.",
                                                        "Your blood pressure stayed in range.",
                                                        "You walked more than last week."}))
      << "the answer is stored before the pop-up";
  auto popUp = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popUp) << "the pop-up";
  EXPECT_EQ(popUp->messageLabel->text(), localized("insights_new_message"));
  // Kept as text because the pop-up is hidden before the strip it names can be compared with it.
  const std::string popUpMessage = popUp->messageLabel->text();
  auto defaults = platform::UserDefaults::standard();
  // The two flags are checked together: the banner is switched on and the screen flag must stay
  // off.
  EXPECT_TRUE(defaults->boolForKey("showInsightDashboardBanner"));
  EXPECT_FALSE(defaults->boolForKey("showInsightDashboardScreen"));
  EXPECT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() / "gallery" /
                                     "InsightRoad-PopUp.png"));
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 9);

  ASSERT_TRUE(dashboard->insightsView);
  ASSERT_FALSE(dashboard->insightsView->isHidden()) << "the strip shows the tile's insight";
  // The pop-up has only a close button: its message sends the user to the strip by the name the
  // strip shows.
  ASSERT_TRUE(dashboard->insightsView->todaysInsightLabel);
  EXPECT_NE(popUpMessage.find(dashboard->insightsView->todaysInsightLabel->text()),
            std::string::npos)
      << popUpMessage;
  // From here the journal holds what the tap causes, not the notification's own request.
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(dashboard->insightsView));
  settleRunLoop(app(), 2);
  auto cards = top<vantaline::InsightsViewController>();
  ASSERT_TRUE(cards) << "the strip opens the insight cards";
  EXPECT_EQ(cards->viewModel->viewType, vantaline::InsightsViewType::normal);
  // The request after the notification does not count as the day's fetch, so opening the cards
  // still asks once.
  EXPECT_EQ(insightRequests(), 1u) << "not fetched yet today";
  // The three downloaded beside the two built-in ones of the types the answer did not hold.
  EXPECT_EQ(cards->insightsCollectionView->numberOfItemsInSection(0), 5);
  // The insight of type 0 is expected on the first card, and its text is looked for in the HTML
  // the card last loaded.
  auto first = std::dynamic_pointer_cast<vantaline::InsightCollectionViewCell>(
      cards->insightsCollectionView->cellForItem({0, 0}));
  ASSERT_TRUE(first && first->insightDetails);
  EXPECT_NE(first->insightDetails->lastHTML().find("A new weekly summary is ready."),
            std::string::npos);
  // With five cards there is more than one page, so the indicator must show.
  EXPECT_FALSE(cards->pageControl->isHidden());
  EXPECT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() / "gallery" /
                                     "InsightRoad-Cards.png"));
}

}  // namespace
}  // namespace apptest::insightroad
