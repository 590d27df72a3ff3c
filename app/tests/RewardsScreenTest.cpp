// The rewards screen as the started app shows it: a signed-in North-American user who keeps data
// in the cloud chooses Rewards in the side menu; the balance comes from the web-service stand-in's
// rewards account; gift cards are chosen and ordered on the redeem screen. Only the platform
// stand-ins are installed: the simulated network, the stand-in on loopback and the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "history/CustomMonthSelectionPickerView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "network/ErrorCodeTable.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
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
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "rewards/EarningsTableViewCell.h"
#include "rewards/HistoryRewardsEarningsView.h"
#include "rewards/HistoryRewardsRedemptionView.h"
#include "rewards/RedeemRewardsViewController.h"
#include "rewards/RewardEarningPopupView.h"
#include "rewards/RewardInfo.h"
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
#include "ui/ColorHelpers.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"

namespace apptest::rewardsscreen {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::RedeemRewardsViewController;
using vantaline::RewardsViewController;
using Account = WebServiceStandIn::RewardsAccount;

constexpr const char* kEmail = "rae.rewards@example.org";

// How far, in points, the white of a category's picture keeps inside the edge of the coloured
// disc behind it, in a picture of the row at twice its size: the disc is the coloured ink (neither
// white nor grey) within 30 points of the picture's centre; -1 when the row cannot be drawn or
// shows no disc.
double pictureClearanceInsideDisc(platform::ui::View& row, const platform::ui::View& picture) {
  constexpr double scale = 2;
  auto image = platform::ui::snapshotImage(row, scale);
  if (!image)
    return -1;
  const auto box = picture.convertRectTo(picture.bounds(), &row);
  const double cx = (box.minX() + box.maxX()) / 2 * scale;
  const double cy = (box.minY() + box.maxY()) / 2 * scale;
  const int reach = int(30 * scale);
  auto pixelAt = [&](int x, int y) {
    return image->pixel(x, y).value_or(platform::graphics::Pixel{});
  };
  auto coloured = [](const platform::graphics::Pixel& p) {
    const int high = std::max({p.red, p.green, p.blue});
    const int low = std::min({p.red, p.green, p.blue});
    return p.alpha > 200 && high - low > 60;
  };
  int minX = INT32_MAX, maxX = -1, minY = INT32_MAX, maxY = -1;
  for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
    for (int x = int(cx) - reach; x <= int(cx) + reach; ++x)
      if (coloured(pixelAt(x, y))) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  if (maxX < 0)
    return -1;
  const double discX = (minX + maxX + 1) / 2.0, discY = (minY + maxY + 1) / 2.0;
  const double radius = (maxX - minX + 1) / 2.0;
  // The disc's smoothed edge fades into the white row behind it: half a point of it is the edge.
  double clearance = radius / scale;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      const auto p = pixelAt(x, y);
      const double distance = std::hypot(x + 0.5 - discX, y + 0.5 - discY);
      if (p.red > 220 && p.green > 220 && p.blue > 220 && distance < radius - scale / 2)
        clearance = std::min(clearance, (radius - distance) / scale);
    }
  return clearance;
}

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
    if (beforeLaunch_)
      beforeLaunch_();
    vantaline::launchApplication();
    settleRunLoop(app());
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    if (!tabs)
      return nullptr;
    if (platform::ui::Screen::main().userInterfaceIdiom() ==
        platform::ui::UserInterfaceIdiom::pad) {
      // A tablet's more button has no size of its own until the bar resizes it: its action.
      tabs->moreMenuButtonClicked();
    } else {
      auto tappedMenu = app().tap(tabs->moreMenuButton);
      EXPECT_TRUE(tappedMenu) << tappedMenu.error().description();
    }
    settleRunLoop(app(), 1);
    auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(topScreen());
    EXPECT_TRUE(menu) << "the more button opens the side menu, not "
                      << (topScreen() ? topScreen()->className() : "nothing");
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
  // What a test adds at the stand-in once the user exists there, before the app starts.
  std::function<void()> beforeLaunch_;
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
  // The bar's ends read on from the worth: $10 now, $15 with the next card.
  EXPECT_EQ(panel.leftLabelForProgressBar->text(), "$10");
  EXPECT_EQ(panel.rightLabelForProgressBar->text(), "$15");
  // The whole panel fits above the tab bar: the redeem button keeps its height.
  EXPECT_EQ(panel.redeemPointButton->frame().size.height, 44);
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
  // The points left after the two cards.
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
  EXPECT_NEAR((*body)["date"].doubleValue(), platform::Clock::now().timeIntervalSince1970 * 1000,
              10000);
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

TEST_F(RewardsScreenTest, ThePanelShowsTheExplanationBelowOneCardAndTheCurrencysSymbol) {
  const struct {
    const char* name;
    Account account;
    bool redeemShown;
    double ring;
    const char* pending;
    const char* shownPoints;  // the points of the container shown
    const char* worth;        // of the redeem container
    const char* left;         // the bar's ends
    const char* right;
  } cases[] = {
      {"one point short", {4999, 5000, 5, "USD"}, false, 99, "1", "4,999", "", "", ""},
      {"exactly one card",
       {5000, 5000, 5, "USD"},
       true,
       0,
       "5,000",
       "5,000",
       "Worth $5",
       "$5",
       "$10"},
      {"euros",
       {12345, 5000, 5, "EUR"},
       true,
       46,
       "2,655",
       "12,345",
       "Worth \u20AC10",
       "\u20AC10",
       "\u20AC15"},
      {"no currency", {12345, 5000, 5, ""}, true, 46, "2,655", "12,345", "Worth $10", "$10", "$15"},
      {"thousands",
       {2500000, 5000, 5, "USD"},
       true,
       0,
       "5,000",
       "2,500,000",
       "Worth $2,500",
       "$2,500",
       "$2,505"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto rewards = openRewards(c.account);
    ASSERT_TRUE(rewards);
    auto& panel = *rewards->currentBalanceView;
    EXPECT_EQ(panel.redeemRewardsView->isHidden(), !c.redeemShown);
    EXPECT_EQ(panel.rewardsInstructionsView->isHidden(), c.redeemShown);
    EXPECT_EQ(panel.rewardsProgressGraph->value(), c.ring);
    EXPECT_EQ(panel.pendingPointsForNextMilestoneLabel->text(), c.pending);
    if (c.redeemShown) {
      EXPECT_EQ(panel.pointsLabel->text(), c.shownPoints);
      EXPECT_EQ(panel.pointsWorthLabel->text(), c.worth);
      EXPECT_EQ(panel.leftLabelForProgressBar->text(), c.left);
      EXPECT_EQ(panel.rightLabelForProgressBar->text(), c.right);
    } else {
      EXPECT_EQ(panel.pointsBalanceLabel->text(), c.shownPoints);
      EXPECT_TRUE(contains(panel.rewardsInstructionsLabel->text(), "5,000"));
    }
    stop();
    start("phone");
  }
}

TEST_F(RewardsScreenTest, AFailedLoadKeepsThePanelAndOnlyAnErrorOtherThanNoBalanceIsShown) {
  // A user without a balance yet: nothing is said, the panel keeps its first look.
  auto rewards = openRewards(std::nullopt);
  ASSERT_TRUE(rewards);
  EXPECT_FALSE(shownAlert());
  EXPECT_EQ(rewards->currentBalanceView->pendingPointsForNextMilestoneLabel->text(), "--");
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(rewards->view()));

  // A loaded balance stays when the next load finds no network; the user reads why.
  standIn().setRewardsAccount(kEmail, Account{12345, 5000, 5, "USD"});
  platform::NotificationCenter::defaultCenter().post(
      {"goToRewardsWithSegmentIndex", Value(platform::Array{1, 1}), Value()});
  settleRunLoop(app());
  EXPECT_EQ(rewards->currentBalanceView->pointsLabel->text(), "12,345");
  setOnline(false);
  platform::NotificationCenter::defaultCenter().post(
      {"goToRewardsWithSegmentIndex", Value(platform::Array{1, 1}), Value()});
  settleRunLoop(app());
  EXPECT_EQ(alertMessage(), vantaline::localized("def_error_no_internet"));
  EXPECT_EQ(rewards->currentBalanceView->pointsLabel->text(), "12,345");
  EXPECT_FALSE(rewards->currentBalanceView->redeemRewardsView->isHidden());
  setOnline(true);
}

TEST_F(RewardsScreenTest, TheLoadingOverlayStaysUntilTheBalanceArrives) {
  // The screen's one overlay is also stopped by the earnings list's answer, which each
  // appearance asks for: that one is held too.
  standIn().addFault("/rewards-balance", WebServiceStandIn::Fault::held().repeating(-1));
  standIn().addFault("/rewards-history", WebServiceStandIn::Fault::held().repeating(-1));
  auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
  ASSERT_TRUE(rewards);
  standIn().waitForHeld(1);
  app().settle();
  EXPECT_TRUE(platform::ui::ActivityIndicatorOverlay::overlayOn(rewards->view()));
  EXPECT_EQ(rewards->currentBalanceView->pendingPointsForNextMilestoneLabel->text(), "--");
  standIn().clearFaults();
  standIn().releaseHeld();
  settleRunLoop(app());
  app().advance(1.1);
  app().settle();
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(rewards->view()));
  EXPECT_EQ(rewards->currentBalanceView->pendingPointsForNextMilestoneLabel->text(), "2,655");
}

TEST_F(RewardsScreenTest, ARefusedOrderShowsItsErrorAndKeepsTheChoiceAndCancelSendsNothing) {
  auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
  ASSERT_TRUE(rewards);
  auto redeem = openRedeem(*rewards);
  ASSERT_TRUE(redeem);
  ASSERT_TRUE(app().tap(redeem->incrementFiveDollarButton));
  ASSERT_TRUE(app().tap(redeem->redeemButton));
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_cancel")));
  settleRunLoop(app());
  EXPECT_TRUE(sent("/rewards-gc-generate").empty());
  EXPECT_EQ(redeem->fiveDollarRewardCount->text(), "1");

  standIn().addFault("/rewards-gc-generate",
                     WebServiceStandIn::Fault::withErrorCode("NO_INTERNET_CONNECTION"));
  ASSERT_TRUE(app().tap(redeem->redeemButton));
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_confirm")));
  settleRunLoop(app());
  EXPECT_EQ(sent("/rewards-gc-generate").size(), 1u);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_error_no_internet"));
  EXPECT_EQ(topScreen(), redeem);
  EXPECT_EQ(redeem->fiveDollarRewardCount->text(), "1");
  EXPECT_EQ(redeem->pointsCountLabel->text(), "7,345");
  EXPECT_EQ(redeem->totalPointsToRedeemLabel->text(), "Total points to redeem: 5,000");
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(redeem->view()));
  EXPECT_EQ(standIn().rewardsAccount(kEmail)->balance, 12345);
}

TEST_F(RewardsScreenTest, AConfirmedOrderIsSentOnceHoweverOftenRedeemIsTappedAgain) {
  auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
  ASSERT_TRUE(rewards);
  auto redeem = openRedeem(*rewards);
  ASSERT_TRUE(redeem);
  ASSERT_TRUE(app().tap(redeem->incrementFiveDollarButton));
  auto confirmOnce = [&] {
    (void)app().tap(redeem->redeemButton);
    app().settle();
    if (shownAlert())
      (void)tapPopUpButton(app(), vantaline::localized("def_confirm"));
  };
  confirmOnce();
  // Within the moment before the order leaves, and again once the success shows and is closed,
  // the user taps Redeem and confirms: the one card is ordered once.
  EXPECT_FALSE(redeem->redeemButton->isEnabled());
  EXPECT_EQ(redeem->totalPointsToRedeemLabel->text(), "Total points to redeem: 5,000");
  EXPECT_FALSE(redeem->totalPointsToRedeemLabel->isHidden());
  confirmOnce();
  settleRunLoop(app());
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  EXPECT_FALSE(redeem->redeemButton->isEnabled());
  confirmOnce();
  settleRunLoop(app());
  app().advance(1.1);
  app().settle();
  EXPECT_EQ(sent("/rewards-gc-generate").size(), 1u);
  EXPECT_EQ(standIn().rewardsAccount(kEmail)->balance, 7345);
  EXPECT_EQ(topScreen(), rewards);
}

TEST_F(RewardsScreenTest, MinusTakesACardBackAndRecordsItselfEvenAtNone) {
  auto rewards = openRewards(Account{12345, 5000, 5, "EUR"});
  ASSERT_TRUE(rewards);
  auto redeem = openRedeem(*rewards);
  ASSERT_TRUE(redeem);
  EXPECT_EQ(redeem->giftCardLabel->text(), "\u20AC5");
  // At none the minus button is disabled; its action still records itself.
  redeem->decrementFiveDollarRewardCountAction();
  EXPECT_EQ(tracked("REWARDS_REDEEM_GIFT_MINUS_ACTION"), 1u);
  EXPECT_EQ(redeem->fiveDollarRewardCount->text(), "0");
  EXPECT_EQ(redeem->pointsCountLabel->text(), "12,345");
  ASSERT_TRUE(app().tap(redeem->incrementFiveDollarButton));
  ASSERT_TRUE(app().tap(redeem->decrementFiveDollarButton));
  EXPECT_EQ(redeem->fiveDollarRewardCount->text(), "0");
  EXPECT_EQ(redeem->pointsCountLabel->text(), "12,345");
  EXPECT_TRUE(redeem->totalPointsToRedeemLabel->isHidden());
  EXPECT_FALSE(redeem->redeemButton->isEnabled());
  EXPECT_FALSE(redeem->decrementFiveDollarButton->isEnabled());
  EXPECT_EQ(tracked("REWARDS_REDEEM_GIFT_MINUS_ACTION"), 2u);

  // Without the signed-in user's profile on the phone the redeem button asks nothing.
  ASSERT_TRUE(app().tap(redeem->incrementFiveDollarButton));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserProfile"); }));
  ASSERT_TRUE(app().tap(redeem->redeemButton));
  app().settle();
  EXPECT_FALSE(shownAlert());
  EXPECT_EQ(tracked("REWARDS_REDEEM_ACTION"), 1u);
}

TEST_F(RewardsScreenTest, TheSegmentNotificationSwitchesBothControlsAndIsKeptForTheNextVisit) {
  auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
  ASSERT_TRUE(rewards);
  const size_t loads = sent("/rewards-balance").size();
  platform::NotificationCenter::defaultCenter().post(
      {"goToRewardsWithSegmentIndex", Value(platform::Array{2, 2}), Value()});
  app().settle();
  auto& inner = *rewards->historyView->customSegmentSelectionView;
  EXPECT_EQ(rewards->rewardHistorySegment->selectedSegmentIndex, 2);
  EXPECT_EQ(inner.selectedSegmentIndex, 2);
  EXPECT_FALSE(rewards->historyView->isHidden());
  EXPECT_TRUE(rewards->currentBalanceView->isHidden());
  // Anything but a list of whole numbers is ignored.
  for (const Value& object : {Value("1,1"), Value(platform::Array{Value(1), Value("2")})})
    platform::NotificationCenter::defaultCenter().post(
        {"goToRewardsWithSegmentIndex", object, Value()});
  app().settle();
  EXPECT_EQ(rewards->selectedIndexes, (std::vector<int64_t>{2, 2}));
  // The next appearance selects the same segments.
  rewards->viewWillAppear(false);
  app().settle();
  EXPECT_EQ(rewards->rewardHistorySegment->selectedSegmentIndex, 2);
  EXPECT_EQ(inner.selectedSegmentIndex, 2);
  // An empty list is kept but selects nothing: both controls stay.
  platform::NotificationCenter::defaultCenter().post(
      {"goToRewardsWithSegmentIndex", Value(platform::Array{}), Value()});
  rewards->viewWillAppear(false);
  app().settle();
  EXPECT_EQ(rewards->rewardHistorySegment->selectedSegmentIndex, 2);
  EXPECT_EQ(inner.selectedSegmentIndex, 2);
  EXPECT_FALSE(rewards->historyView->isHidden());
  // Each appearance loads the balance, the history shown or not.
  settleRunLoop(app());
  EXPECT_EQ(sent("/rewards-balance").size(), loads + 2);
}

TEST_F(RewardsScreenTest, HelpOpensTheEarnMorePageOnlineAndTheOfflineTextOtherwise) {
  auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
  ASSERT_TRUE(rewards);
  auto help = rewards->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(help && help->customView);
  setOnline(false);
  ASSERT_TRUE(app().tap(help->customView));
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::localized("def_error_no_internet"));
  EXPECT_EQ(topScreen(), rewards);
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  setOnline(true);
  ASSERT_TRUE(app().tap(help->customView));
  settleRunLoop(app(), 1);
  auto pages = std::dynamic_pointer_cast<vantaline::RewardsBenefitsViewController>(topScreen());
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->viewType, vantaline::IntroductionViewType::rewardsBalance);
  EXPECT_TRUE(pages->viewModel->shouldShowHowToEarnMorePage);
  // Its cancel button closes the pages.
  auto cancel = pages->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->title, vantaline::localized("def_cancel"));
  cancel->action(*cancel);
  settleRunLoop(app(), 1);
  EXPECT_EQ(topScreen(), rewards);
  EXPECT_EQ(tracked("REWARDS_NEED_HELP_ACTION"), 1u);
}

TEST_F(RewardsScreenTest, OnATabletTheContentSpansTheMiddleOfTheScreen) {
  stop();
  start("tablet");
  auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
  ASSERT_TRUE(rewards);
  // Portrait: 768 points wide.
  for (const auto& constraint : rewards->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 126.72, 1e-9);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  ASSERT_FALSE(rewards->spaceConstraints.empty());
  for (const auto& constraint : rewards->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 168.96, 1e-9);
  auto redeem = openRedeem(*rewards);
  ASSERT_TRUE(redeem);
  for (const auto& constraint : redeem->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 168.96, 1e-9);
}

TEST_F(RewardsScreenTest, ACroatianUserIsToldOfTheEuroWhenThePanelIsMade) {
  signedIn(std::nullopt);
  for (const char* country : {"US", "HR"}) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    storeRecord(profile);
    auto panel = std::make_shared<vantaline::RewardsBalanceView>();
    app().settle();
    EXPECT_EQ(vantaline::CustomMessageOverlay::shared().viewController != nullptr,
              std::string(country) == "HR")
        << country;
  }
}

// --- The category row

TEST_F(RewardsScreenTest, ACategoryRowShowsItsPointsShareAndLook) {
  vantaline::registerApplicationClassesAndRecords();
  auto cell = vantaline::RewardsTableViewCell::fromNib();
  ASSERT_TRUE(cell);
  vantaline::RewardInfo row{"weight", "3", "1234567", "46%"};
  row.rewardHistoryItem = row.lookUpHistoryItem();
  ASSERT_TRUE(row.rewardHistoryItem);
  cell->configure(row);
  EXPECT_EQ(cell->pointsEarnedLabel->text(), "1,234,567 points");
  EXPECT_EQ(cell->percentageValueLabel->text(), "46%");
  EXPECT_DOUBLE_EQ(cell->progressView->progress(), 0.46);
  EXPECT_EQ(cell->categoryName->text(), vantaline::localized("def_weight"));
  EXPECT_EQ(
      cell->timesMeasuredLabel->text(),
      vantaline::Utilities::formatted(vantaline::localized("reward_progress_readings"), {"3"}));
  EXPECT_TRUE(cell->categoryImageView->image());
  ASSERT_TRUE(cell->progressView->progressTintColor);
  EXPECT_EQ(*cell->progressView->progressTintColor,
            vantaline::colorFromHexString(row.rewardHistoryItem->color, 1));

  const struct {
    const char* points;
    const char* percentage;
    const char* pointsText;
    double progress;
  } cases[] = {{"--", "100%", "-- points", 1},
               {"12abc", "full", "12 points", 0},
               {"", "7.5%", "0 points", 0.075}};
  for (const auto& c : cases) {
    cell->configure(vantaline::RewardInfo{"weight", "1", c.points, c.percentage});
    EXPECT_EQ(cell->pointsEarnedLabel->text(), c.pointsText) << c.points;
    EXPECT_DOUBLE_EQ(cell->progressView->progress(), c.progress) << c.percentage;
  }
  // A row without a category leaves the reused cell as it was.
  cell->configure(vantaline::RewardInfo{"", "9", "9", "9%"});
  EXPECT_EQ(cell->percentageValueLabel->text(), "7.5%");
}

// --- The order and the choice of cards

TEST(RedeemRewardsViewModelTest, CardsNeedAMilestoneWithinTheBalanceAndCountsThatFit) {
  vantaline::RedeemRewardsViewModel model;
  // Nothing loaded: a milestone of no points buys no card.
  EXPECT_FALSE(model.addCard());
  EXPECT_EQ(model.dollarFiveCardSelected, 0);

  model.rewardsInfo->rewardsBalance = 15000;
  model.rewardsInfo->minimumPoints = 5000;
  model.rewardsInfo->cashValue = 5;
  model.rewardsInfo->currency = "EUR";
  for (int card = 0; card < 3; ++card)
    EXPECT_TRUE(model.addCard());
  EXPECT_FALSE(model.addCard());
  EXPECT_EQ(model.dollarFiveCardSelected, 3);
  EXPECT_EQ(model.rewardsInfo->rewardsBalance, 0);
  EXPECT_EQ(model.totalPoints(), 15000);
  EXPECT_EQ(model.totalCash(), 15);
  const Dictionary body = model.orderBody();
  const Value card(Dictionary{{"cash", 5}, {"points", 5000}, {"currencyCode", "EUR"}});
  EXPECT_EQ(body["cards"], Value(platform::Array{card, card, card}));
  EXPECT_EQ(body["app"], Value("TDM"));
  EXPECT_TRUE(model.removeCard());
  EXPECT_EQ(model.rewardsInfo->rewardsBalance, 5000);

  // A count whose points would not fit in 64 bits is refused.
  model.dollarFiveCardSelected = INT64_MAX / 5000;
  model.rewardsInfo->rewardsBalance = INT64_MAX;
  EXPECT_FALSE(model.addCard());
  EXPECT_EQ(model.dollarFiveCardSelected, INT64_MAX / 5000);
  EXPECT_EQ(model.rewardsInfo->rewardsBalance, INT64_MAX);
}

// ---- The history: earnings by day and by month, the bonus pop-ups, the redemptions ----

// 15 March 2024, 12:00 in Berlin.
constexpr double kMarch15Noon = 1710500400;
constexpr int64_t kDay = 86400;

class RewardsHistoryScreenTest : public RewardsScreenTest {
 protected:
  void SetUp() override {
    RewardsScreenTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kMarch15Noon));
  }
  void TearDown() override {
    RewardsScreenTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }

  static Dictionary category(int earned, int most, int count, int required) {
    return Dictionary{{"pointsEarned", earned},
                      {"maxPoints", most},
                      {"measurementCount", count},
                      {"measurementRequiredCount", required}};
  }
  // Seven days up to today, each with points in three categories; six months up to this one,
  // March with two bonus weeks; a one-time block of two activities; a redemption of today.
  void seedHistory() {
    WebServiceStandIn::RewardsEarnings earnings;
    const int64_t today = static_cast<int64_t>(kMarch15Noon) - 3600 * 2;  // 10:00 in Berlin
    for (int back = 6; back >= 0; --back)
      earnings.daily.push_back(Dictionary{
          {"date", (today - back * kDay) * 1000},
          {"timeZone", "3600"},
          {"totalPointsEarned", 45},
          {"dailyMaxPoints", 60},
          // Points in step with the readings: half the weight readings for half its points.
          {"rewardsMap", Value(Dictionary{{"weight", Value(category(10, 20, 1, 2))},
                                          {"ekg", Value(category(15, 20, 3, 4))},
                                          {"bloodPressure", Value(category(20, 20, 2, 2))}})}});
    const int64_t months[] = {1696118400, 1698796800, 1701388800, 1704067200,
                              1706745600, 1709251200};  // 1 Oct 2023 ... 1 Mar 2024, 00:00 GMT
    for (int64_t start : months) {
      Dictionary row{{"date", start * 1000},
                     {"totalPointsEarned", 600},
                     {"monthlyMaxPoints", 900},
                     {"totalMonthlyBonusEarnedPoints", 30},
                     {"totalMonthlyBonusMaxPoints", 60}};
      // March's bonus so far, week by week: 20 and 10, the 30 its card shows.
      if (start == months[5])
        row.set("weeklyRewardsData",
                Value(platform::Array{Value(Dictionary{{"date", (start + 3 * kDay) * 1000},
                                                       {"totalPointsEarned", 20}}),
                                      Value(Dictionary{{"date", (start + 10 * kDay) * 1000},
                                                       {"totalPointsEarned", 10}})}));
      earnings.monthly.push_back(row);
    }
    earnings.oneTime = Dictionary{
        {"oneTimeMaxPoints", 20},
        {"totalPointsEarned", 5},
        {"rewardsMap", Value(Dictionary{{"b", Value(Dictionary{{"category", "rewards_points"},
                                                               {"pointsEarned", 0},
                                                               {"maxPoints", 15},
                                                               {"sortOrder", 2}})},
                                        {"a", Value(Dictionary{{"category", "total_points_label"},
                                                               {"pointsEarned", 5},
                                                               {"maxPoints", 5},
                                                               {"sortOrder", 1}})}})}};
    standIn().setRewardsEarnings(kEmail, earnings);
    standIn().addRewardRedemption(kEmail, Dictionary{{"date", (today - 3600) * 1000},
                                                     {"cash", 10.0},
                                                     {"unit", "USD"},
                                                     {"totalRewardsRedeemed", 10000}});
  }

  // The rewards screen from the side menu, then its History segment.
  std::shared_ptr<RewardsViewController> openHistory() {
    auto rewards = openRewards(Account{12345, 5000, 5, "USD"});
    if (!rewards)
      return nullptr;
    EXPECT_TRUE(app().tap(rewards->rewardHistorySegment->buttons.at(1)));
    settleRunLoop(app());
    EXPECT_FALSE(rewards->historyView->isHidden());
    return rewards;
  }
  std::vector<WebServiceStandIn::JournalEntry> historyRequests() {
    return sent("/rewards-history");
  }
  static std::string parameter(const WebServiceStandIn::JournalEntry& entry,
                               const std::string& name) {
    const std::string key = name + "=";
    const std::string& query = entry.query;
    for (size_t at = 0; at < query.size();) {
      size_t end = query.find('&', at);
      if (end == std::string::npos)
        end = query.size();
      if (query.compare(at, key.size(), key) == 0)
        return query.substr(at + key.size(), end - at - key.size());
      at = end + 1;
    }
    return "";
  }
  // The Berlin instant of a day's clock time, in milliseconds, as the requests send it.
  static std::string millis(double seconds) {
    return std::to_string(static_cast<int64_t>(seconds * 1000));
  }
  static std::shared_ptr<vantaline::EarningsTableViewCell> earningsRow(
      vantaline::HistoryRewardsEarningsView& list,
      int row) {
    return std::dynamic_pointer_cast<vantaline::EarningsTableViewCell>(
        list.rewardsEarningsTableView->cellForRow({0, row}));
  }
  static std::shared_ptr<platform::ui::View> withIdentifier(
      const std::shared_ptr<platform::ui::View>& view,
      const std::string& identifier) {
    if (!view || view->accessibilityIdentifier == identifier)
      return view;
    for (const auto& sub : view->subviews())
      if (auto found = withIdentifier(sub, identifier))
        return found;
    return nullptr;
  }
  static std::shared_ptr<vantaline::RewardEarningPopupView> shownPopup() {
    return std::dynamic_pointer_cast<vantaline::RewardEarningPopupView>(
        platform::ui::MessagePresenter::shared().current());
  }
};

TEST_F(RewardsHistoryScreenTest,
       TheHistoryShowsTheWeeksDaysTheirCategoriesTheMonthsAndRedemptions) {
  beforeLaunch_ = [this] { seedHistory(); };
  auto rewards = openHistory();
  ASSERT_TRUE(rewards);
  auto& earnings = *rewards->historyView->earningsView;
  EXPECT_FALSE(earnings.isHidden());
  EXPECT_TRUE(rewards->historyView->redemptionView->isHidden());

  // The daily range: from midnight seven days back to the end of today, in Berlin.
  auto requests = historyRequests();
  ASSERT_FALSE(requests.empty());
  const auto& daily = requests.back();
  EXPECT_EQ(parameter(daily, "daily"), "1");
  EXPECT_EQ(parameter(daily, "monthly"), "0");
  EXPECT_EQ(parameter(daily, "timeZone"), "3600");
  EXPECT_EQ(parameter(daily, "locale"), "en-US");
  EXPECT_EQ(parameter(daily, "dateFrom"), millis(kMarch15Noon - 12 * 3600 - 7 * kDay));
  EXPECT_EQ(parameter(daily, "dateTo"), millis(kMarch15Noon + 12 * 3600 - 1));
  EXPECT_EQ(earnings.dateLabel->text(), "Mar 08, 2024 - Mar 15, 2024");
  EXPECT_EQ(earnings.oneTimePointLabel->text(), "5/20");
  ASSERT_EQ(earnings.rewardsEarningsTableView->numberOfRowsInSection(0), 7);

  auto first = earningsRow(earnings, 0);
  ASSERT_TRUE(first);
  auto& panel = *first->rewardsView;
  EXPECT_EQ(panel.totalPointsValueLabel->text(), "45/60");
  EXPECT_EQ(panel.circularProgressView->value(), 75);
  EXPECT_TRUE(panel.monthlyBonusView->isHidden());
  EXPECT_TRUE(app().untappableReason(panel.weeklyEarningsButton))
      << "a day has no weekly bonus to open";
  EXPECT_EQ(panel.dateLabel->text(), "Mar 09, 2024");
  EXPECT_EQ(first->rewardsViewHeightConstraint->constant(), 155);
  // Opening row 0 lists its three categories in the table's order.
  ASSERT_TRUE(app().tap(panel.dropDownButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(earnings.expandIndexesValue, std::vector<int>{0});
  first = earningsRow(earnings, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->rewardsView->rewardsTableViewHeightConstraint->constant(), 273);
  EXPECT_EQ(first->rewardsViewHeightConstraint->constant(), 273 + 155);
  std::vector<std::string> categories;
  for (int row = 0; row < 3; ++row)
    if (auto cell = std::dynamic_pointer_cast<vantaline::RewardsTableViewCell>(
            first->rewardsView->rewardsTableView->cellForRow({0, row}))) {
      categories.push_back(cell->categoryName->text());
      if (row == 0) {
        EXPECT_EQ(cell->timesMeasuredLabel->text(), "Readings taken: 2/2");
      }
      if (row == 1) {
        // The share of the points goes with the share of the readings.
        EXPECT_EQ(cell->timesMeasuredLabel->text(), "Readings taken: 1/2");
        EXPECT_EQ(cell->percentageValueLabel->text(), "50%");
      }
    }
  ASSERT_EQ(categories.size(), 3u);
  // Each category's white picture stands whole on its disc: it keeps 2 points inside the disc's
  // edge, where a square picture's corners used to be cut off.
  for (int row = 0; row < 3; ++row) {
    auto cell = std::dynamic_pointer_cast<vantaline::RewardsTableViewCell>(
        first->rewardsView->rewardsTableView->cellForRow({0, row}));
    ASSERT_TRUE(cell && cell->categoryImageView);
    EXPECT_GE(pictureClearanceInsideDisc(*cell, *cell->categoryImageView), 2)
        << cell->categoryName->text();
  }
  // The bundled table lists blood pressure, weight, then ECG.
  const std::vector<std::string> tableOrder{"bloodPressure", "weight", "ekg"};
  for (size_t i = 0; i < 3; ++i) {
    vantaline::RewardInfo info;
    info.category = tableOrder[i];
    EXPECT_EQ(categories[i], vantaline::localized(info.lookUpHistoryItem()->categoryName));
  }
  picture("RewardsHistory-RowOpen.png");

  // The one-time activities in their order, out of what they can earn.
  ASSERT_TRUE(app().tap(earnings.seeDetailsButton));
  app().settle();
  auto popup = shownPopup();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->pointsHeaderLabel->isHidden());
  ASSERT_EQ(popup->earningsTableView->numberOfRowsInSection(0), 2);
  auto oneTime = std::dynamic_pointer_cast<vantaline::RewardEarningOneTimeTableViewCell>(
      popup->earningsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(oneTime);
  EXPECT_EQ(oneTime->pointsEarnedValueLabel->text(), "5/5");
  EXPECT_EQ(oneTime->activityLabel->text(), vantaline::localized("total_points_label"));
  // The dimmed background leaves it open; its close button hides it.
  ASSERT_TRUE(
      app().tapAt(platform::ui::MessagePresenter::shared().window()->subviews().front(), {10, 10}));
  app().settle();
  EXPECT_EQ(shownPopup(), popup);
  ASSERT_TRUE(app().tap(withIdentifier(popup, "earningPopupClose")));
  app().settle();
  EXPECT_FALSE(shownPopup());

  // The months: five back to this one, a weekly bonus pop-up.
  ASSERT_TRUE(app().tap(earnings.monthOrDateSelectionButton));
  settleRunLoop(app());
  EXPECT_EQ(earnings.dateLabel->text(), "October 2023 - March 2024");
  requests = historyRequests();
  EXPECT_EQ(parameter(requests.back(), "monthly"), "1");
  ASSERT_EQ(earnings.rewardsEarningsTableView->numberOfRowsInSection(0), 6);
  earnings.rewardsEarningsTableView->scrollToRow(
      {0, 5}, platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto march = earningsRow(earnings, 5);
  ASSERT_TRUE(march) << "the last month is in sight";
  EXPECT_FALSE(march->rewardsView->monthlyBonusView->isHidden());
  EXPECT_EQ(march->rewardsView->monthlyBonusLabel->text(), "30/60");
  EXPECT_FALSE(march->rewardsView->weeklyEarningsButton->isHidden());
  ASSERT_TRUE(app().tap(march->rewardsView->weeklyEarningsButton));
  app().settle();
  popup = shownPopup();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->pointsHeaderLabel->isHidden());
  ASSERT_EQ(popup->earningsTableView->numberOfRowsInSection(0), 2);
  auto week = std::dynamic_pointer_cast<vantaline::RewardEarningPopupCell>(
      popup->earningsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(week);
  EXPECT_EQ(week->weeklyPointLabel->text(), "20 " + vantaline::localized("rewards_points"));
  EXPECT_EQ(week->weeklyHeaderlabel->text(),
            vantaline::localized("historical_insights_week_of_label") + " 03/04/2024");
  picture("RewardsHistory-WeeklyBonus.png");
  ASSERT_TRUE(app().tap(withIdentifier(popup, "earningPopupClose")));
  app().settle();

  // The redemptions: today's, its points grouped, its cash with the currency's symbol.
  ASSERT_TRUE(app().tap(rewards->historyView->customSegmentSelectionView->buttons.at(1)));
  settleRunLoop(app());
  auto& redemptions = *rewards->historyView->redemptionView;
  EXPECT_FALSE(redemptions.isHidden());
  EXPECT_TRUE(earnings.isHidden());
  ASSERT_EQ(sent("/rewards-redemption-history").size(), 1u);
  EXPECT_EQ(redemptions.dateLabel->text(), "Feb 14, 2024 - Mar 15, 2024");
  auto redemption = std::dynamic_pointer_cast<vantaline::RedemptionTableViewCell>(
      redemptions.rewardsHistoryRedemptionTableView->cellForRow({0, 0}));
  ASSERT_TRUE(redemption);
  EXPECT_EQ(redemption->dateLabel->text(), "Mar 15, 2024");
  EXPECT_EQ(redemption->pointsRedeemedValueLabel->text(), "10,000");
  EXPECT_EQ(redemption->cashValueLabel->text(), "$10.00") << "money is written with cents";
  picture("RewardsHistory-Redemptions.png");
}

// In either mode the link to the other mode starts where the date line above it starts, and shows
// its whole title.
// At any count of days, months and redemptions each list holds every one in the answer's order
// (the oldest first), and scrolled to its end it shows the last. The daily range is set in the
// range panel, the months' start in the month picker (20 years back at most), the redemptions
// lie in the tab's 30 days. Each row's points tell its place: 1 is the oldest.
TEST_F(RewardsHistoryScreenTest, EveryCountOfDaysMonthsAndRedemptionsIsListedToTheEnd) {
  auto rewards = openHistory();
  ASSERT_TRUE(rewards);
  auto& earnings = *rewards->historyView->earningsView;
  const int64_t today = static_cast<int64_t>(kMarch15Noon) - 3600 * 2;  // 10:00 in Berlin
  // The list scrolled to its end: the last row is in sight and shows `last`, the first `first`.
  int pictures = 0;
  auto expectEveryRow = [&](platform::ui::TableView& table, int count,
                            const std::function<std::string(int row)>& shown,
                            const std::string& first, const std::string& last) {
    ASSERT_EQ(table.numberOfRowsInSection(0), std::max(count, 1));
    table.setContentOffset({0, 0});
    app().settle();
    EXPECT_EQ(shown(0), first);
    table.setContentOffset(
        {0, std::max(0.0, table.contentSize().height - table.bounds().size.height)});
    app().settle();
    const auto visible = table.indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().row, std::max(count, 1) - 1);
    EXPECT_EQ(shown(visible.back().row), last);
    if (count == 21)
      picture("RewardsHistory-" + std::to_string(++pictures) + "-End.png");
  };
  auto pointsOf = [&](int row) {
    auto cell = earningsRow(earnings, row);
    return cell ? cell->rewardsView->totalPointsValueLabel->text() : std::string("no row");
  };
  auto pointsText = [](int place, const char* most) { return std::to_string(place) + "/" + most; };
  // Redeemed points as the row groups them: 2000 as 2,000.
  auto grouped = [](int points) {
    return points < 1000 ? std::to_string(points)
                         : std::to_string(points / 1000) + "," +
                               std::string(3 - std::to_string(points % 1000).size(), '0') +
                               std::to_string(points % 1000);
  };
  for (const int count : {0, 1, 9, 10, 11, 21, 2000}) {
    SCOPED_TRACE(std::to_string(count) + " days");
    WebServiceStandIn::RewardsEarnings days;
    for (int i = 0; i < count; ++i)
      days.daily.push_back(Dictionary{{"date", (today - (count - 1 - i) * kDay) * 1000},
                                      {"timeZone", "3600"},
                                      {"totalPointsEarned", i + 1},
                                      {"dailyMaxPoints", 5000}});
    standIn().setRewardsEarnings(kEmail, days);
    ASSERT_TRUE(app().tap(earnings.calendarButton));
    app().settle();
    ASSERT_FALSE(earnings.dateSelectionView->isHidden());
    earnings.dateSelectionView->setDateRange(
        platform::Date(static_cast<double>(today - (count + 1) * kDay)), platform::Date::now());
    ASSERT_TRUE(app().tap(earnings.dateSelectionView->setButton));
    settleRunLoop(app());
    ASSERT_TRUE(earnings.dateSelectionView->isHidden());
    ASSERT_EQ(earnings.viewModel->dailyHistoryDataSource.size(), std::max<size_t>(count, 1));
    if (count == 0) {
      expectEveryRow(*earnings.rewardsEarningsTableView, 0, pointsOf, "--", "--");
    } else {
      expectEveryRow(*earnings.rewardsEarningsTableView, count, pointsOf, pointsText(1, "5000"),
                     pointsText(count, "5000"));
    }
  }

  // Months: the picker's month and year start the range, which ends with this month (March 2024).
  ASSERT_TRUE(app().tap(earnings.monthOrDateSelectionButton));
  settleRunLoop(app());
  {
    // From the end of two thousand days to the months' one row, which is in sight.
    auto& table = *earnings.rewardsEarningsTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 1);
    const auto visible = table.indexPathsForVisibleRows();
    ASSERT_EQ(visible.size(), 1u) << "the list stands empty beyond its row";
    EXPECT_EQ(visible.front().row, 0);
  }
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date march = *calendar.dateByAdding(
      platform::Calendar::Component::day,
      1 - calendar.component(platform::Calendar::Component::day, platform::Date::now()),
      calendar.startOfDay(platform::Date::now()));
  for (const int count : {0, 1, 9, 10, 11, 21, 12 * 20 + 3}) {
    SCOPED_TRACE(std::to_string(count) + " months");
    WebServiceStandIn::RewardsEarnings months;
    for (int i = 0; i < count; ++i)
      months.monthly.push_back(
          Dictionary{{"date", vantaline::milliseconds(*calendar.dateByAdding(
                                  platform::Calendar::Component::month, i - (count - 1), march))},
                     {"totalPointsEarned", i + 1},
                     {"monthlyMaxPoints", 90000}});
    standIn().setRewardsEarnings(kEmail, months);
    // The first month of the range; for none, February (a range without rows).
    const platform::Date start = *calendar.dateByAdding(platform::Calendar::Component::month,
                                                        count == 0 ? -1 : -(count - 1), march);
    ASSERT_TRUE(app().tap(earnings.calendarButton));
    app().settle();
    auto picker = std::dynamic_pointer_cast<vantaline::CustomMonthSelectionPickerView>(
        vantaline::SwiftCustomMessage::current());
    ASSERT_TRUE(picker) << "the calendar button opens the month picker";
    const int month = calendar.component(platform::Calendar::Component::month, start);
    const int year = calendar.component(platform::Calendar::Component::year, start);
    // January first, which every year offers, then the year, then the month.
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 0, 0));
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 2024 - year, 1));
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, month - 1, 0));
    ASSERT_TRUE(app().tapAt(platform::ui::MessagePresenter::shared().window()->subviews().front(),
                            {10, 10}));
    settleRunLoop(app());
    ASSERT_FALSE(vantaline::SwiftCustomMessage::current());
    EXPECT_EQ(earnings.viewModel->startDate, start);
    if (count == 0) {
      expectEveryRow(*earnings.rewardsEarningsTableView, 0, pointsOf, "--", "--");
    } else {
      expectEveryRow(*earnings.rewardsEarningsTableView, count, pointsOf, pointsText(1, "90000"),
                     pointsText(count, "90000"));
    }
  }

  // Redemptions: one every quarter of an hour back from 9:00 today, the points their place.
  ASSERT_TRUE(app().tap(rewards->historyView->customSegmentSelectionView->buttons.at(1)));
  settleRunLoop(app());
  auto& redemptions = *rewards->historyView->redemptionView;
  auto redeemedOf = [&](int row) {
    auto cell = std::dynamic_pointer_cast<vantaline::RedemptionTableViewCell>(
        redemptions.rewardsHistoryRedemptionTableView->cellForRow({0, row}));
    return cell ? cell->pointsRedeemedValueLabel->text() : std::string("no row");
  };
  int stored = 0;
  for (const int count : {0, 1, 9, 10, 11, 21, 2000}) {
    SCOPED_TRACE(std::to_string(count) + " redemptions");
    for (; stored < count; ++stored)
      standIn().addRewardRedemption(kEmail,
                                    Dictionary{{"date", (today - 3600 - stored * 900) * 1000},
                                               {"cash", 5.0},
                                               {"unit", "USD"},
                                               {"totalRewardsRedeemed", stored + 1}});
    // The tab chosen again asks again.
    ASSERT_TRUE(app().tap(rewards->historyView->customSegmentSelectionView->buttons.at(0)));
    ASSERT_TRUE(app().tap(rewards->historyView->customSegmentSelectionView->buttons.at(1)));
    settleRunLoop(app());
    ASSERT_EQ(redemptions.viewModel->dataSource.size(), static_cast<size_t>(count));
    if (count == 0) {
      expectEveryRow(*redemptions.rewardsHistoryRedemptionTableView, 0, redeemedOf, "--", "--");
    } else {
      // The answer's order is by date: the oldest, the last stored, first.
      expectEveryRow(*redemptions.rewardsHistoryRedemptionTableView, count, redeemedOf,
                     grouped(count), "1");
    }
  }
}

TEST_F(RewardsHistoryScreenTest, TheModeLinkLinesUpWithTheDateLine) {
  beforeLaunch_ = [this] { seedHistory(); };
  auto rewards = openHistory();
  ASSERT_TRUE(rewards);
  auto& earnings = *rewards->historyView->earningsView;
  for (const char* mode : {"daily", "monthly"}) {
    SCOPED_TRACE(mode);
    if (std::string(mode) == "monthly") {
      ASSERT_TRUE(app().tap(earnings.monthOrDateSelectionButton));
      settleRunLoop(app());
    }
    earnings.layoutIfNeeded();
    const auto& title = *earnings.monthOrDateSelectionButton->titleLabel();
    const auto& line = *earnings.dateLabel;
    const auto titleText = title.convertRectTo(title.drawnTextRect(), nullptr);
    const auto lineText = line.convertRectTo(line.drawnTextRect(), nullptr);
    EXPECT_NEAR(titleText.minX(), lineText.minX(), 1) << title.text();
    EXPECT_LE(title.intrinsicContentSize().width, title.bounds().size.width + 0.5)
        << title.text() << " shows whole";
  }
}

TEST_F(RewardsHistoryScreenTest, AMonthIsFetchedOnlyWhenItChangesAndARangeOnlyWhenItIsNew) {
  beforeLaunch_ = [this] { seedHistory(); };
  auto rewards = openHistory();
  ASSERT_TRUE(rewards);
  auto& earnings = *rewards->historyView->earningsView;
  ASSERT_TRUE(app().tap(earnings.monthOrDateSelectionButton));
  settleRunLoop(app());
  size_t asked = historyRequests().size();

  ASSERT_TRUE(app().tap(earnings.calendarButton));
  app().settle();
  auto picker = std::dynamic_pointer_cast<vantaline::CustomMonthSelectionPickerView>(
      vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(picker) << "the calendar button opens the month picker";
  EXPECT_EQ(picker->selectedMonth.value_or(""), "October");
  EXPECT_EQ(picker->selectedYear.value_or(""), "2023");
  // The month it was opened with: nothing is asked.
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 9, 0));
  settleRunLoop(app());
  EXPECT_EQ(historyRequests().size(), asked);
  // Another month: its first day starts the range.
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 11, 0));
  settleRunLoop(app());
  auto requests = historyRequests();
  ASSERT_EQ(requests.size(), asked + 1);
  EXPECT_EQ(parameter(requests.back(), "dateFrom"), millis(1701385200));  // 1 Dec 2023, Berlin
  EXPECT_EQ(earnings.dateLabel->text(), "December 2023 - March 2024");
  // A tap on the dimmed background closes the picker; the choice is reported once more as it
  // goes and once when it is let go, each asking for the same range.
  auto dim = platform::ui::MessagePresenter::shared().window()->subviews().front();
  ASSERT_TRUE(app().tapAt(dim, {10, 10}));
  settleRunLoop(app());
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  EXPECT_TRUE(earnings.viewModel->isMonthlyViewHide);
  requests = historyRequests();
  ASSERT_EQ(requests.size(), asked + 3);
  EXPECT_EQ(parameter(requests.back(), "dateFrom"), millis(1701385200));
  EXPECT_EQ(earnings.viewModel->selectedMonth, "December, 2023");

  // Back to days: the last seven days, then the range panel over the list.
  ASSERT_TRUE(app().tap(earnings.monthOrDateSelectionButton));
  settleRunLoop(app());
  EXPECT_EQ(earnings.dateLabel->text(), "Mar 08, 2024 - Mar 15, 2024");
  ASSERT_TRUE(app().tap(earnings.calendarButton));
  app().settle();
  EXPECT_FALSE(earnings.dateSelectionView->isHidden());
  EXPECT_TRUE(earnings.rewardsEarningsTableView->isHidden());
  // The first Set asks (the last search was seven months back), the same range again does not.
  asked = historyRequests().size();
  ASSERT_TRUE(app().tap(earnings.dateSelectionView->setButton));
  settleRunLoop(app());
  EXPECT_TRUE(earnings.dateSelectionView->isHidden());
  EXPECT_FALSE(earnings.rewardsEarningsTableView->isHidden());
  EXPECT_EQ(historyRequests().size(), asked + 1);
  ASSERT_TRUE(app().tap(earnings.calendarButton));
  app().settle();
  ASSERT_TRUE(app().tap(earnings.dateSelectionView->setButton));
  settleRunLoop(app());
  EXPECT_EQ(historyRequests().size(), asked + 1);
}

TEST_F(RewardsHistoryScreenTest, AMonthPickedUnderAnotherRegionFormatStartsTheRange) {
  // The phone's region format is Portuguese while the app speaks English.
  struct LocaleReset {
    ~LocaleReset() { platform::Locale::setCurrent(std::nullopt); }
  } reset;
  platform::Locale::setCurrent(platform::Locale("pt_BR"));
  beforeLaunch_ = [this] { seedHistory(); };
  auto rewards = openHistory();
  ASSERT_TRUE(rewards);
  auto& earnings = *rewards->historyView->earningsView;
  ASSERT_TRUE(app().tap(earnings.monthOrDateSelectionButton));
  settleRunLoop(app());
  ASSERT_TRUE(app().tap(earnings.calendarButton));
  app().settle();
  auto picker = std::dynamic_pointer_cast<vantaline::CustomMonthSelectionPickerView>(
      vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(picker);
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 11, 0));
  settleRunLoop(app());
  const auto requests = historyRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(parameter(requests.back(), "dateFrom"), millis(1701385200));  // 1 Dec 2023, Berlin
  EXPECT_EQ(earnings.dateLabel->text(), "December 2023 - March 2024");
}

TEST_F(RewardsHistoryScreenTest, TheRowOfADayWithoutEarningsIsDatedTodayWhereTheUserIs) {
  // 08:00 on 16 March in Tokyo is still 15 March in UTC; 21:00 on 15 March in New York is already
  // 16 March there.
  const struct {
    const char* zone;
    double now;
    const char* today;
  } cases[] = {{"Asia/Tokyo", 1710543600, "Mar 16, 2024"},
               {"America/New_York", 1710550800, "Mar 15, 2024"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    stop();
    start("phone");
    platform::TimeZone::setDefault(platform::TimeZone::create(c.zone));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(c.now));
    auto rewards = openHistory();
    ASSERT_TRUE(rewards);
    auto& earnings = *rewards->historyView->earningsView;
    ASSERT_EQ(earnings.rewardsEarningsTableView->numberOfRowsInSection(0), 1);
    auto row = earningsRow(earnings, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->rewardsView->totalPointsValueLabel->text(), "--");
    EXPECT_EQ(row->rewardsView->dateLabel->text(), c.today);
  }
}

TEST_F(RewardsHistoryScreenTest, RowsOpenAndCloseAndAnswersThatFailKeepThem) {
  beforeLaunch_ = [this] { seedHistory(); };
  auto rewards = openHistory();
  ASSERT_TRUE(rewards);
  auto& earnings = *rewards->historyView->earningsView;
  auto row = earningsRow(earnings, 0);
  ASSERT_TRUE(row);
  ASSERT_TRUE(app().tap(row->rewardsView->dropDownButton));
  app().settle();
  EXPECT_EQ(earnings.expandIndexesValue, std::vector<int>{0});
  row = earningsRow(earnings, 0);
  ASSERT_TRUE(row);
  ASSERT_TRUE(app().tap(row->rewardsView->dropDownButton));
  app().settle();
  EXPECT_TRUE(earnings.expandIndexesValue.empty());
  // A button of a row the list no longer has does nothing.
  platform::ui::Button stale;
  stale.setTag(40);
  earnings.expandCollapseRow(stale);
  earnings.showWeeklyBonus(stale);
  app().settle();
  EXPECT_TRUE(earnings.expandIndexesValue.empty());
  EXPECT_FALSE(shownPopup());

  // A refused answer: its error's text, the rows and the one-time line stay.
  standIn().addFault("/rewards-history", WebServiceStandIn::Fault::withErrorCode("INVALID_GRANT"));
  earnings.refreshEarnings(true);
  settleRunLoop(app());
  EXPECT_EQ(alertMessage(), vantaline::localizedServiceErrorMessage(
                                Dictionary{{"success", false}, {"errorCode", "INVALID_GRANT"}}));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  EXPECT_EQ(earnings.rewardsEarningsTableView->numberOfRowsInSection(0), 7);
  EXPECT_EQ(earnings.oneTimePointLabel->text(), "5/20");
  EXPECT_FALSE(earnings.seeDetailsButton->isHidden());
  // An answer without its one-time block shows the points as not known, with no details to open.
  standIn().setRewardsEarnings(kEmail, WebServiceStandIn::RewardsEarnings{});
  earnings.refreshEarnings(true);
  settleRunLoop(app());
  EXPECT_EQ(earnings.oneTimePointLabel->text(), "--");
  EXPECT_TRUE(earnings.seeDetailsButton->isHidden());
  // With no days, one placeholder row: now, no points, no bonus and no weeks to open.
  ASSERT_EQ(earnings.rewardsEarningsTableView->numberOfRowsInSection(0), 1);
  row = earningsRow(earnings, 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->rewardsView->totalPointsValueLabel->text(), "--");
  EXPECT_EQ(row->rewardsView->circularProgressView->value(), 0);
  EXPECT_EQ(row->rewardsView->monthlyBonusLabel->text(), "--");
  EXPECT_TRUE(row->rewardsView->weeklyEarningsButton->isHidden());
  picture("RewardsHistory-NoData.png");
}

TEST_F(RewardsHistoryScreenTest, TheRowsPopUpsAndRedemptionRowsShowTheirNumbers) {
  vantaline::registerApplicationClassesAndRecords();
  // The row's texts.
  auto cell = std::dynamic_pointer_cast<vantaline::EarningsTableViewCell>(
      platform::ui::Storyboard::nibNamed("EarningsTableViewCell")
          ->instantiateNib("EarningsTableViewCell", nullptr));
  ASSERT_TRUE(cell);
  const struct {
    const char *total, *most, *bonusEarned, *bonusMost, *shown, *bonus;
    size_t weeks;
    bool weeklyHidden;
  } rows[] = {{"45", "60", "--", "--", "45/60", "--", 2, false},
              {"45", "--", "0", "--", "45", "--", 2, true},
              {"--", "60", "0", "30", "--", "0/30", 2, true},
              {"600", "900", "30", "60", "600/900", "30/60", 2, false},
              // A bonus without its weeks: no button that opens an empty list.
              {"600", "900", "30", "60", "600/900", "30/60", 0, true},
              // A month the answer says nothing of.
              {"--", "", "", "", "--", "--", 0, true}};
  for (const auto& c : rows) {
    vantaline::EarningsInfo info;
    info.weeklyRewardData.points.resize(c.weeks);
    info.totalPoints = c.total;
    info.maxPoints = c.most;
    info.monthlyBonusEarnedPoints = c.bonusEarned;
    info.monthlyBonusMaxPoints = c.bonusMost;
    info.earningType = vantaline::HistoryType::monthly;
    info.percentage = "75%";
    cell->configure(info, {0, 0}, {});
    EXPECT_EQ(cell->rewardsView->totalPointsValueLabel->text(), c.shown) << c.total << c.most;
    EXPECT_EQ(cell->rewardsView->monthlyBonusLabel->text(), c.bonus) << c.bonusEarned;
    EXPECT_EQ(cell->rewardsView->weeklyEarningsButton->isHidden(), c.weeklyHidden) << c.bonusEarned;
  }
  // Five categories open: 455 points of list on a phone, 610 of panel; closed 0 and 155.
  vantaline::EarningsInfo open;
  open.rewards.resize(5);
  cell->configure(open, {0, 3}, {3});
  EXPECT_EQ(cell->rewardsView->rewardsTableViewHeightConstraint->constant(), 455);
  EXPECT_EQ(cell->rewardsViewHeightConstraint->constant(), 610);
  cell->configure(open, {0, 3}, {1});
  EXPECT_EQ(cell->rewardsView->rewardsTableViewHeightConstraint->constant(), 0);
  EXPECT_EQ(cell->rewardsViewHeightConstraint->constant(), 155);

  // The pop-up is as high as its rows, up to the screen's height less 160; on a tablet the rows
  // are higher, as are the open rows' categories.
  auto popupHeight = [](int count) {
    auto popup = vantaline::RewardEarningPopupView::create();
    popup->viewModel.model.type = vantaline::OneTimeAndWeeklyRewardsInfoType::Onetime;
    popup->viewModel.model.points.assign(count, vantaline::RewardsPointsData{"title", 5, 20, 0});
    popup->configureView();
    EXPECT_EQ(popup->pointsHeaderLabel->isHidden(), count == 0) << count;
    if (count == 0) {
      EXPECT_EQ(popup->tableViewBottomConstraint->constant(), 0);
    }
    return popup->tableViewHeightConstarint->constant();
  };
  EXPECT_EQ(popupHeight(0), 0);
  EXPECT_EQ(popupHeight(10), 380);
  EXPECT_EQ(popupHeight(30), 667 - 160);
  stop();
  start("tablet");
  vantaline::registerApplicationClassesAndRecords();
  EXPECT_EQ(popupHeight(10), 680);
  cell = std::dynamic_pointer_cast<vantaline::EarningsTableViewCell>(
      platform::ui::Storyboard::nibNamed("EarningsTableViewCell")
          ->instantiateNib("EarningsTableViewCell", nullptr));
  ASSERT_TRUE(cell);
  open.rewards.resize(4);
  cell->configure(open, {0, 0}, {0});
  EXPECT_EQ(cell->rewardsView->rewardsTableViewHeightConstraint->constant(), 480);
  auto oneTimeCell = std::dynamic_pointer_cast<vantaline::RewardEarningOneTimeTableViewCell>(
      platform::ui::Storyboard::nibNamed("RewardEarningOneTimeTableViewCell")
          ->instantiateNib("RewardEarningOneTimeTableViewCell", nullptr));
  ASSERT_TRUE(oneTimeCell);
  oneTimeCell->configure({"an_untranslated_activity", 5, 20, 1});
  EXPECT_EQ(oneTimeCell->pointsEarnedValueLabel->text(), "5/20");
  EXPECT_EQ(oneTimeCell->activityLabel->text(), "an_untranslated_activity");
  // Points in the thousands are grouped as on the balance and redeem screens.
  oneTimeCell->configure({"an_untranslated_activity", 1250, 12000, 1});
  EXPECT_EQ(oneTimeCell->pointsEarnedValueLabel->text(), "1,250/12,000");
  auto weekCell = std::dynamic_pointer_cast<vantaline::RewardEarningPopupCell>(
      platform::ui::Storyboard::nibNamed("RewardEarningPopupCell")
          ->instantiateNib("RewardEarningPopupCell", nullptr));
  ASSERT_TRUE(weekCell);
  weekCell->configure({"03/04/2024", 1250, 0, 0});
  EXPECT_EQ(weekCell->weeklyPointLabel->text(), "1,250 " + vantaline::localized("rewards_points"));

  // Redemption rows: grouped points above 0, the symbol before the cash, dashes without values.
  auto redemption = std::dynamic_pointer_cast<vantaline::RedemptionTableViewCell>(
      platform::ui::Storyboard::nibNamed("RedemptionTableViewCell")
          ->instantiateNib("RedemptionTableViewCell", nullptr));
  ASSERT_TRUE(redemption);
  const struct {
    vantaline::RedemptionInfo row;
    const char *points, *cash;
  } redemptions[] = {{{"Mar 05, 2024", "10.00", "$", "1000"}, "1,000", "$10.00"},
                     {{"Mar 05, 2024", "3.14", "", "0"}, "0", "3.14"},
                     {{"--", "--", "", "--"}, "--", "--"}};
  for (const auto& c : redemptions) {
    redemption->configure(c.row);
    EXPECT_EQ(redemption->pointsRedeemedValueLabel->text(), c.points);
    EXPECT_EQ(redemption->cashValueLabel->text(), c.cash);
  }
}

TEST_F(RewardsHistoryScreenTest, RedemptionsWithoutRowsShowDashesAndASetOfflineKeepsThePanel) {
  auto rewards = openHistory();
  ASSERT_TRUE(rewards);
  ASSERT_TRUE(app().tap(rewards->historyView->customSegmentSelectionView->buttons.at(1)));
  settleRunLoop(app());
  auto& redemptions = *rewards->historyView->redemptionView;
  ASSERT_EQ(redemptions.rewardsHistoryRedemptionTableView->numberOfRowsInSection(0), 1);
  auto row = std::dynamic_pointer_cast<vantaline::RedemptionTableViewCell>(
      redemptions.rewardsHistoryRedemptionTableView->cellForRow({0, 0}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->dateLabel->text(), "--");
  EXPECT_EQ(row->cashValueLabel->text(), "--");
  const std::string range = redemptions.dateLabel->text();
  ASSERT_TRUE(app().tap(redemptions.calenderButton));
  app().settle();
  ASSERT_FALSE(redemptions.dateSelectionView->isHidden());
  const size_t asked = sent("/rewards-redemption-history").size();
  setOnline(false);
  ASSERT_TRUE(app().tap(redemptions.dateSelectionView->setButton));
  settleRunLoop(app());
  EXPECT_TRUE(alertMessage());
  EXPECT_FALSE(redemptions.dateSelectionView->isHidden());
  EXPECT_EQ(redemptions.dateLabel->text(), range);
  EXPECT_EQ(sent("/rewards-redemption-history").size(), asked);
  setOnline(true);
  // The tab chosen again asks again, whatever the range.
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  ASSERT_TRUE(app().tap(rewards->historyView->customSegmentSelectionView->buttons.at(0)));
  ASSERT_TRUE(app().tap(rewards->historyView->customSegmentSelectionView->buttons.at(1)));
  settleRunLoop(app());
  EXPECT_EQ(sent("/rewards-redemption-history").size(), asked + 1);
}

}  // namespace
}  // namespace apptest::rewardsscreen
