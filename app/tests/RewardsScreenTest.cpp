// The rewards screen as the started app shows it: a signed-in North-American user who keeps data
// in the cloud chooses Rewards in the side menu; the balance comes from the web-service stand-in's
// rewards account; gift cards are chosen and ordered on the redeem screen. Only the platform
// stand-ins are installed: the simulated network, the stand-in on loopback and the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "rewards/RedeemRewardsViewController.h"
#include "rewards/RewardsBenefitsViewController.h"
#include "rewards/RewardsHistoryView.h"
#include "rewards/RewardsTableViewCell.h"
#include "rewards/RewardsViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"

namespace apptest::rewardsscreen {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::RedeemRewardsViewController;
using vantaline::RewardsViewController;
using Account = WebServiceStandIn::RewardsAccount;

constexpr const char* kEmail = "rae.rewards@example.org";

class RewardsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { start("phone"); }
  void TearDown() override { stop(); }

  void start(const std::string& profile) {
    harness_.emplace(profile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void stop() {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  // The screen the user sees in the app's own window, inside navigation and tab containers.
  static std::shared_ptr<platform::ui::ViewController> topScreen() {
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
  WebServiceStandIn& standIn() { return *standIn_; }

  // A signed-in cloud user in "US" with that rewards account (none: no account), as an earlier
  // sign-in left the phone, past the rewards introduction.
  void signedIn(std::optional<Account> account) {
    signInAtStandIn(standIn(), kEmail, "Rewards#Pass-1");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "rewardsBenefitsIntroduction");
    standIn().setRewardsAccount(kEmail, account);
  }

  // The app as `vantaline` starts it; the user opens the side menu and chooses Rewards.
  std::shared_ptr<RewardsViewController> openRewards(std::optional<Account> account) {
    signedIn(account);
    vantaline::launchApplication();
    settleRunLoop(app());
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    if (!tabs)
      return nullptr;
    auto tappedMenu = app().tapAt(tabs->moreMenuButton, {10, 10});
    EXPECT_TRUE(tappedMenu) << tappedMenu.error().description();
    settleRunLoop(app(), 1);
    auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(topScreen());
    EXPECT_TRUE(menu) << "the more button opens the side menu";
    if (!menu)
      return nullptr;
    std::shared_ptr<vantaline::MenuCollectionViewCell> entry;
    for (const auto& cell : menu->menuCollectionView->visibleCells())
      if (auto shown = std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(cell))
        if (shown->menuLabel && shown->menuLabel->text() == "Rewards")
          entry = shown;
    EXPECT_TRUE(entry) << "the side menu offers Rewards";
    if (!entry)
      return nullptr;
    EXPECT_TRUE(app().tap(entry));
    settleRunLoop(app());
    app().advance(1.1);  // the ring's move
    app().settle();
    auto screen = std::dynamic_pointer_cast<RewardsViewController>(topScreen());
    EXPECT_TRUE(screen) << "Rewards opens the rewards screen";
    return screen;
  }

  // The balance panel's redeem button; the redeem screen it pushes.
  std::shared_ptr<RedeemRewardsViewController> openRedeem(RewardsViewController& rewards) {
    EXPECT_TRUE(app().tap(rewards.currentBalanceView->redeemPointButton));
    settleRunLoop(app(), 1);
    auto screen = std::dynamic_pointer_cast<RedeemRewardsViewController>(topScreen());
    EXPECT_TRUE(screen) << "the redeem button pushes the redeem screen";
    return screen;
  }

  std::vector<WebServiceStandIn::JournalEntry> sent(const std::string& path) {
    std::vector<WebServiceStandIn::JournalEntry> found;
    for (const auto& entry : standIn().journal())
      if (entry.path == path)
        found.push_back(entry);
    return found;
  }
  static size_t tracked(const std::string& name) {
    const auto events = vantaline::WQAnalytics::shared().trackedEvents();
    return static_cast<size_t>(std::count_if(
        events.begin(), events.end(), [&](const auto& event) { return event.name == name; }));
  }
  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  static void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / name));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<WebServiceStandIn> standIn_;
};

TEST_F(RewardsScreenTest, ABalanceIsRedeemedForTwoGiftCardsFromTheSideMenu) {
  auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
  ASSERT_TRUE(rewards);
  auto& panel = *rewards->currentBalanceView;
  EXPECT_FALSE(panel.isHidden());
  EXPECT_TRUE(rewards->historyView->isHidden());
  EXPECT_EQ(panel.rewardsProgressGraph->value(), 46);
  EXPECT_EQ(panel.pendingPointsForNextMilestoneLabel->text(), "2,655");
  EXPECT_TRUE(contains(panel.nextMilestoneLabel->text(), "$5"));
  EXPECT_FALSE(panel.redeemRewardsView->isHidden());
  EXPECT_TRUE(panel.rewardsInstructionsView->isHidden());
  EXPECT_EQ(panel.pointsLabel->text(), "12,345");
  EXPECT_EQ(panel.pointsWorthLabel->text(), "Worth $10");
  EXPECT_NEAR(panel.rewardsProgressBar->progress(), 0.46, 1e-6);
  EXPECT_EQ(panel.leftLabelForProgressBar->text(), "$0");
  EXPECT_EQ(panel.rightLabelForProgressBar->text(), "$5");
  EXPECT_NEAR(panel.leadingImageViewConstraint->constant(),
              panel.rewardsProgressBar->frame().size.width * 0.46, 1e-6);
  // Seen although the history is hidden; the balance was asked for twice (the appearance and the
  // re-selected balance segment).
  EXPECT_GE(tracked("REWARDS_HISTORY_SCREEN"), 1u);
  EXPECT_EQ(sent("/rewards-balance").size(), 2u);
  picture("RewardsBalanceRedeem.png");

  auto redeem = openRedeem(*rewards);
  ASSERT_TRUE(redeem);
  EXPECT_EQ(redeem->pointsCountLabel->text(), "12,345");
  EXPECT_FALSE(redeem->decrementFiveDollarButton->isEnabled());
  EXPECT_FALSE(redeem->redeemButton->isEnabled());
  EXPECT_TRUE(redeem->totalPointsToRedeemLabel->isHidden());
  for (int tap = 0; tap < 2; ++tap)
    ASSERT_TRUE(app().tap(redeem->incrementFiveDollarButton));
  EXPECT_EQ(redeem->fiveDollarRewardCount->text(), "2");
  EXPECT_EQ(redeem->pointsCountLabel->text(), "2,345");
  EXPECT_EQ(redeem->totalPointsToRedeemLabel->text(), "Total points to redeem: 10,000");
  EXPECT_FALSE(redeem->totalPointsToRedeemLabel->isHidden());
  EXPECT_EQ(redeem->giftCardLabel->text(), "$5");
  EXPECT_TRUE(redeem->decrementFiveDollarButton->isEnabled());
  EXPECT_TRUE(redeem->redeemButton->isEnabled());
  // 2,345 left is less than a card: a third plus changes and records nothing.
  ASSERT_TRUE(app().tap(redeem->incrementFiveDollarButton));
  EXPECT_EQ(redeem->fiveDollarRewardCount->text(), "2");
  EXPECT_EQ(redeem->pointsCountLabel->text(), "2,345");
  EXPECT_EQ(tracked("REWARDS_REDEEM_GIFT_PLUS_ACTION"), 2u);
  picture("RewardsRedeemTwoCards.png");

  ASSERT_TRUE(app().tap(redeem->redeemButton));
  app().settle();
  auto confirmation = shownAlert();
  ASSERT_TRUE(confirmation);
  EXPECT_EQ(confirmation->tag(), RedeemRewardsViewController::confirmationTag);
  const std::string message = alertMessage().value_or("");
  EXPECT_TRUE(contains(message, "$10")) << message;
  EXPECT_TRUE(contains(message, kEmail)) << message;
  EXPECT_TRUE(sent("/rewards-gc-generate").empty());
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_confirm")));
  settleRunLoop(app());

  const auto orders = sent("/rewards-gc-generate");
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].method, "POST");
  EXPECT_EQ(orders[0].status, 200);
  EXPECT_EQ(orders[0].header("Checksum"), WebServiceStandIn::checksumOf(orders[0].body));
  EXPECT_TRUE(orders[0].header("Authorization"));
  auto body = platform::Json::parse(orders[0].body);
  ASSERT_TRUE(body);
  const Value card(Dictionary{{"cash", 5}, {"points", 5000}, {"currencyCode", "USD"}});
  EXPECT_EQ((*body)["cards"], Value(platform::Array{card, card}));
  EXPECT_EQ((*body)["app"], Value("TDM"));
  EXPECT_TRUE((*body)["timeZone"].isInteger());
  // The order's time: now, in whole milliseconds.
  EXPECT_TRUE((*body)["date"].isInteger());
  EXPECT_NEAR((*body)["date"].doubleValue(),
              platform::Clock::now().timeIntervalSince1970 * 1000, 10000);
  EXPECT_EQ(standIn().rewardsAccount(kEmail)->balance, 2345);

  auto success = shownAlert();
  ASSERT_TRUE(success);
  EXPECT_EQ(success->tag(), RedeemRewardsViewController::successTag);
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  app().advance(0.4);
  EXPECT_EQ(topScreen(), redeem) << "the screen closes after half a second";
  settleRunLoop(app());
  app().advance(1.1);
  app().settle();
  EXPECT_EQ(topScreen(), rewards);
  // Back on the rewards screen the balance is loaded again: below a card, the explanation shows.
  EXPECT_FALSE(panel.rewardsInstructionsView->isHidden());
  EXPECT_TRUE(panel.redeemRewardsView->isHidden());
  EXPECT_EQ(panel.pointsBalanceLabel->text(), "2,345");
  EXPECT_TRUE(contains(panel.rewardsInstructionsLabel->text(), "5,000"))
      << panel.rewardsInstructionsLabel->text();
  picture("RewardsBalanceExplanation.png");
}

}  // namespace
}  // namespace apptest::rewardsscreen
