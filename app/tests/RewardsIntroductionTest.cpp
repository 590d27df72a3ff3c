// The rewards introduction as the started app shows it: a signed-in North-American cloud user who
// has not been through it chooses Rewards in the side menu; the pages' data comes from the
// web-service stand-in's "/rewards-onboarding"; being done pushes the rewards screen. Also the
// need-help road from the rewards screen, a deep link, a phone offline, uploads not allowed yet,
// and the pages' layout on other screens. Only the platform stand-ins are installed: the simulated
// network, the stand-in on loopback and the virtual clock. The reading of the answer itself is
// checked on the page view model with answers the stand-in could not give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "rewards/RewardsBenefitsData.h"
#include "rewards/RewardsBenefitsPages.h"
#include "rewards/RewardsBenefitsViewController.h"
#include "rewards/RewardsHistoryView.h"
#include "rewards/RewardsViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/RewardsContentDocuments.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/RewardsContentAppTest.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace apptest::rewardsintroduction {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::RewardsBenefitsHowToEarnViewController;
using vantaline::RewardsBenefitsIntroductoryPointsViewController;
using vantaline::RewardsBenefitsPageViewModel;
using vantaline::RewardsBenefitsUnderstandingViewController;
using vantaline::RewardsBenefitsViewController;
using vantaline::RewardsHowToEarnMeasuringTableViewCell;
using vantaline::RewardsHowToEarnTableViewCell;
using vantaline::RewardsViewController;

// Adds to the app fixture what the introduction's tests share: opening it from the side menu and
// reading off its carousel which page and which controls are on the screen.
class RewardsIntroductionTest : public RewardsContentAppTest {
 protected:
  // Returns null when another screen came up. A value-returning helper cannot use ASSERT, so it
  // records the failure with EXPECT and each caller stops on the null with its own ASSERT_TRUE.
  std::shared_ptr<RewardsBenefitsViewController> openIntroduction() {
    chooseInMenu("Rewards");
    auto screen = std::dynamic_pointer_cast<RewardsBenefitsViewController>(topScreen());
    EXPECT_TRUE(screen) << "Rewards opens the introduction, not "
                        << (topScreen() ? topScreen()->className() : "nothing");
    return screen;
  }
  // Null stands both for a pager that holds no page and for a page of another class, so
  // EXPECT_TRUE(shownPage<X>(...)) checks that a page is shown and that it is an X. The page
  // looked at is the first of the pager's view controllers.
  template <class Page>
  static std::shared_ptr<Page> shownPage(RewardsBenefitsViewController& carousel) {
    auto pager = carousel.rewardsBenefitsPageViewController;
    if (!pager || pager->viewControllers().empty())
      return nullptr;
    return std::dynamic_pointer_cast<Page>(pager->viewControllers().front());
  }
  // One visible button is enough, because the first page hides "previous" and the last page hides
  // "next". The dots must be visible as well, so false means that the dots are hidden or that both
  // buttons are.
  static bool controlsShown(const RewardsBenefitsViewController& carousel) {
    return !carousel.pageControl->isHidden() &&
           (!carousel.previousButton->isHidden() || !carousel.nextButton->isHidden());
  }
};

TEST_F(RewardsIntroductionTest, TheSideMenuOpensTheIntroductionWhosePagesLeadToTheRewardsScreen) {
  launch();
  auto carousel = openIntroduction();
  ASSERT_TRUE(carousel);
  auto asked = sent("/rewards-onboarding");
  // Opening the introduction costs a single request. The count matters again at the end of this
  // test, where coming back to the introduction must bring it to two.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front().query, "app=TDM&locale=en-US");
  EXPECT_TRUE(controlsShown(*carousel));
  EXPECT_TRUE(shownPage<vantaline::RewardsBenefitsIntroductionViewController>(*carousel));
  EXPECT_EQ(carousel->pageControl->currentPage(), 0);
  EXPECT_EQ(carousel->pageControl->numberOfPages(), 4);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(carousel->view()));
  picture("rewards-introduction-1.png");

  // The first page offers no previous page, only the next one.
  EXPECT_TRUE(carousel->previousButton->isHidden());
  // Being hidden is not enough: the harness must also give a reason why a tap cannot reach the
  // button.
  EXPECT_TRUE(app().untappableReason(carousel->previousButton));
  EXPECT_FALSE(carousel->nextButton->isHidden());

  const std::vector<std::string> screens{"REWARDS_INTRODUCTION_1_SCREEN",
                                         "REWARDS_INTRODUCTION_2_SCREEN",
                                         "REWARDS_INTRODUCTION_3_SCREEN"};
  // Each turn starts on page index step and lands on step + 1. The action is tracked under the
  // page being left, so the tap that goes from index 0 to 1 counts for
  // REWARDS_INTRODUCTION_1_SCREEN.
  for (size_t step = 0; step < 3; ++step) {
    ASSERT_TRUE(app().tap(carousel->nextButton));
    settleRunLoop(app(), 1);
    EXPECT_EQ(carousel->pageControl->currentPage(), static_cast<int>(step + 1));
    EXPECT_EQ(tracked("REWARDS_INTRODUCTION_NEXT_ACTION", screens[step]), 1u) << screens[step];
    EXPECT_FALSE(carousel->previousButton->isHidden()) << screens[step];
    // At step 2 the tap lands on index 3, the last of the four pages, and the button disappears
    // only then.
    EXPECT_EQ(carousel->nextButton->isHidden(), step == 2) << "next is offered up to page 3";
    if (step == 0) {
      auto worth = shownPage<RewardsBenefitsUnderstandingViewController>(*carousel);
      ASSERT_TRUE(worth);
      // The expected text is built from the localized template, so the wording may change without
      // breaking the test. The view model holds points as bare digits, as the data tests below
      // show with "5000", so the comma has to be added on the way to the label.
      EXPECT_EQ(worth->rewardRedeemLabel->text(),
                vantaline::Utilities::formatted(vantaline::localized("rewards_timeline_point"),
                                                {"5,000", "$5"}));
      EXPECT_TRUE(contains(worth->rewardFutherInstructionsLabel->text(), "gift cards"));
      picture("rewards-introduction-2.png");
    }
    if (step == 1) {
      auto starting = shownPage<RewardsBenefitsIntroductoryPointsViewController>(*carousel);
      ASSERT_TRUE(starting);
      // 1,350 is the sum of the three rows checked below: 100 + 250 + 1,000.
      EXPECT_EQ(
          starting->startingPointsTitleLabel->text(),
          vantaline::Utilities::formatted(vantaline::localized("rewards_started"), {"1,350"}));
      std::vector<std::string> rows;
      // Cells of another class are passed over, and the texts are gathered in the order the table
      // gives its cells, which the comparison after the loop relies on.
      for (const auto& cell : starting->introductoryPointsTableView->visibleCells())
        if (auto row = std::dynamic_pointer_cast<
                vantaline::RewardsBenefitsIntroductoryPointsTableViewCell>(cell)) {
          rows.push_back(row->introductoryPointsLabel->text());
          // "points" reads right after the number ("+ 100 points"), not in a column of its own.
          const auto number = row->introductoryPointsLabel->frame();
          // The label's frame can be wider than its text, so the end of the number is taken as the
          // left edge plus the intrinsic width. Measuring from the frame's right edge would miss
          // an empty stretch between the number and "points".
          const double textEnd =
              number.minX() + row->introductoryPointsLabel->intrinsicContentSize().width;
          const double gap = row->introductoryLabelForPoints->frame().minX() - textEnd;
          EXPECT_GE(gap, 2) << rows.back();
          EXPECT_LE(gap, 8) << rows.back();
        }
      EXPECT_EQ(rows, (std::vector<std::string>{"+ 100", "+ 250", "+ 1,000"}));
      picture("rewards-introduction-3.png");
    }
  }

  // The last page offers no next page, only the previous one; rows open one at a time.
  auto earn = shownPage<RewardsBenefitsHowToEarnViewController>(*carousel);
  ASSERT_TRUE(earn);
  EXPECT_EQ(carousel->pageControl->currentPage(), 3);
  EXPECT_TRUE(carousel->nextButton->isHidden());
  EXPECT_TRUE(app().untappableReason(carousel->nextButton));
  EXPECT_FALSE(carousel->previousButton->isHidden());
  // Back one page and on again: next is offered again on the way.
  ASSERT_TRUE(app().tap(carousel->previousButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(carousel->pageControl->currentPage(), 2);
  EXPECT_EQ(tracked("REWARDS_INTRODUCTION_PREVIOUS_ACTION", "REWARDS_INTRODUCTION_4_SCREEN"), 1u);
  EXPECT_FALSE(carousel->nextButton->isHidden());
  ASSERT_TRUE(app().tap(carousel->nextButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(carousel->pageControl->currentPage(), 3);
  // Coming back gives the very same page object, not a new one. That is why the pointer in earn,
  // and the open row its view model remembers, stay good for the rest of the test.
  ASSERT_EQ(shownPage<RewardsBenefitsHowToEarnViewController>(*carousel), earn);
  // The cell is looked up afresh at each use and not kept, since opening or closing a row may make
  // the table hand out another cell for the same index.
  auto row = [&](int index) {
    return std::dynamic_pointer_cast<RewardsHowToEarnTableViewCell>(
        earn->howToEarnRewardsTableView->cellForRow({0, index}));
  };
  ASSERT_TRUE(row(2));
  EXPECT_EQ(row(2)->howToEarnRewardsHeadingLabel->text(), "Weight");
  EXPECT_TRUE(row(2)->rewardsDetailsView->isHidden());
  ASSERT_TRUE(app().tap(row(2)->collapseButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(earn->viewModel->expandedCellIndex, 2);
  EXPECT_FALSE(row(2)->rewardsDetailsView->isHidden());
  // The ways to earn are a table inside the row, so the row has to give it a height above zero or
  // its two entries would have no room.
  EXPECT_GT(row(2)->measuringTableViewHeight, 0);
  EXPECT_EQ(row(2)->measuringTableView->numberOfRowsInSection(0), 2);
  // The transform's a is the cosine of the arrow's rotation: 1 means the arrow of the open row is
  // not turned, while a closed row's arrow stands at collapsedArrowAngle.
  EXPECT_DOUBLE_EQ(row(2)->collapseButton->transform().a, 1);
  EXPECT_NEAR(row(0)->collapseButton->transform().a,
              std::cos(RewardsHowToEarnTableViewCell::collapsedArrowAngle), 1e-9);
  ASSERT_TRUE(app().tap(row(0)->collapseButton));
  settleRunLoop(app(), 1);
  // The view model holds one index for the open row, so opening row 0 replaces the 2 and thereby
  // closes row 2.
  EXPECT_EQ(earn->viewModel->expandedCellIndex, 0);
  EXPECT_FALSE(row(0)->rewardsDetailsView->isHidden());
  EXPECT_TRUE(row(2)->rewardsDetailsView->isHidden());
  // Two taps, two events: the closing of row 2 that follows from opening row 0 is not tracked as
  // an action of its own.
  EXPECT_EQ(tracked("REWARDS_EXPAND_AND_COLLAPSE_ACTION", "REWARDS_INTRODUCTION_4_SCREEN"), 2u);
  picture("rewards-introduction-4.png");
  // Each way to earn and its points read as one line: the points on the way's baseline.
  {
    auto& inner = *row(0)->measuringTableView;
    // Without this check an empty inner table would skip the loop and the baselines would pass
    // unmeasured.
    ASSERT_GT(inner.numberOfRowsInSection(0), 0);
    for (int at = 0; at < inner.numberOfRowsInSection(0); ++at) {
      auto way = std::dynamic_pointer_cast<RewardsHowToEarnMeasuringTableViewCell>(
          inner.cellForRow({0, at}));
      ASSERT_TRUE(way) << at;
      // Each label gives its baseline in its own coordinates, so both are converted to the cell's
      // before they are compared. A label without a baseline gets -100, far from where a real one
      // lies, so comparing it with a label that has one fails.
      const auto baselineOf = [&](const platform::ui::Label& label) {
        return label.convertPointTo({0, label.firstBaseline().value_or(-100)}, way.get()).y;
      };
      EXPECT_NEAR(baselineOf(*way->measuringPointsLabel), baselineOf(*way->measuringInfoLabel), 0.5)
          << way->measuringInfoLabel->text();
    }
  }

  // Check rewards: the rewards screen, the introduction done; the menu entry then shows it.
  ASSERT_TRUE(app().tap(earn->checkRewardsButton));
  settleRunLoop(app());
  EXPECT_EQ(tracked("CHECK_REWARDS_ACTION", "REWARDS_INTRODUCTION_4_SCREEN"), 1u);
  auto rewards = std::dynamic_pointer_cast<RewardsViewController>(topScreen());
  ASSERT_TRUE(rewards) << "check rewards pushes the rewards screen";
  // Check rewards is what marks the introduction as done. The menu reads this state at the end of
  // the test, when Rewards opens the rewards screen directly.
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(kDone));

  // Back on the introduction: fetched again and started over, the open row kept as a position.
  carousel->navigationController()->popViewController(false);
  settleRunLoop(app());
  // The pages are not served from the first answer: appearing again sends a second request.
  EXPECT_EQ(sent("/rewards-onboarding").size(), 2u);
  EXPECT_TRUE(shownPage<vantaline::RewardsBenefitsIntroductionViewController>(*carousel));
  EXPECT_EQ(carousel->pageControl->currentPage(), 0);
  EXPECT_EQ(earn->viewModel->expandedCellIndex, 0);
  chooseInMenu("Rewards");
  EXPECT_TRUE(std::dynamic_pointer_cast<RewardsViewController>(topScreen()))
      << "once done, Rewards shows the rewards screen, not "
      << (topScreen() ? topScreen()->className() : "nothing");
}

TEST_F(RewardsIntroductionTest, OfflineTheIntroductionTellsSoAndShowsNoPage) {
  launch();
  // The network goes away only after the launch, so the start itself runs online and it is the
  // introduction's own fetch that meets the missing connection.
  setOnline(false);
  auto carousel = openIntroduction();
  ASSERT_TRUE(carousel);
  EXPECT_TRUE(sent("/rewards-onboarding").empty());
  EXPECT_FALSE(controlsShown(*carousel));
  EXPECT_TRUE(carousel->rewardsBenefitsPageViewController->viewControllers().empty());
  auto message = alertMessage();
  ASSERT_TRUE(message) << "the user is told";
  EXPECT_FALSE(message->empty());
  // A failed opening does not count as having seen the introduction, so it stays due.
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(kDone));
}

TEST_F(RewardsIntroductionTest, ARefusedAnswerShowsItsMessageAndKeepsThePagesBack) {
  launch();
  // The answer reports success, but its data is an array where an object is expected, so it is the
  // shape that makes the app refuse it. It has to be set before the introduction opens, because
  // opening is what fetches.
  standIn().setRewardsOnboarding("en-US", Value(Dictionary{{"success", true}, {"data", Array{}}}));
  auto carousel = openIntroduction();
  ASSERT_TRUE(carousel);
  EXPECT_FALSE(controlsShown(*carousel));
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  // A refused answer must also take the activity overlay away, or it would go on covering the
  // introduction.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(carousel->view()));
}

TEST_F(RewardsIntroductionTest, WithoutUploadsThePagesShowNoDataAndNothingIsFetched) {
  launch(false, false);
  chooseInMenu("Rewards");
  EXPECT_TRUE(sent("/rewards-onboarding").empty());
  // openIntroduction() cannot be used here, since it expects the introduction on top and another
  // screen covers it. The test searches the selected tab's navigation stack for it instead.
  std::shared_ptr<RewardsBenefitsViewController> carousel;
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(stack);
  for (const auto& screen : stack->viewControllers())
    if (auto found = std::dynamic_pointer_cast<RewardsBenefitsViewController>(screen))
      carousel = found;
  ASSERT_TRUE(carousel) << "the introduction is in the stack, the top is "
                        << (topScreen() ? topScreen()->className() : "nothing");
  // Unlike offline or after a refused answer, the controls and the first page do appear here,
  // although no data was fetched.
  EXPECT_TRUE(controlsShown(*carousel));
  EXPECT_TRUE(shownPage<vantaline::RewardsBenefitsIntroductionViewController>(*carousel));
  EXPECT_NE(topScreen(), carousel) << "the screen that asks to allow uploads comes up";
  // Nothing observed: the check-rewards notification does not leave the introduction.
  platform::NotificationCenter::defaultCenter().post("goToRewards");
  settleRunLoop(app(), 1);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(kDone));
}

TEST_F(RewardsIntroductionTest, NeedHelpOpensTheLastPageAtOnceAndCancelClosesIt) {
  // Launched with true, the app takes the introduction as done, so Rewards leads straight to the
  // rewards screen, where the help button is.
  launch(true);
  chooseInMenu("Rewards");
  auto rewards = std::dynamic_pointer_cast<RewardsViewController>(topScreen());
  ASSERT_TRUE(rewards);
  auto help = rewards->navigationItem().rightBarButtonItem();
  // The bar item is built around a custom view, and that view is what the harness can tap.
  ASSERT_TRUE(help && help->customView);
  ASSERT_TRUE(app().tap(help->customView));
  settleRunLoop(app());
  auto carousel = std::dynamic_pointer_cast<RewardsBenefitsViewController>(topScreen());
  ASSERT_TRUE(carousel) << "need help presents the introduction";
  // The view type tells this road from the one through the menu: here the carousel starts on index
  // 3 without a tap on "next", and its bar carries a cancel button.
  EXPECT_EQ(carousel->viewType, vantaline::IntroductionViewType::rewardsBalance);
  EXPECT_TRUE(shownPage<RewardsBenefitsHowToEarnViewController>(*carousel));
  EXPECT_EQ(carousel->pageControl->currentPage(), 3);
  auto* bar = carousel->navigationController()->navigationBar().get();
  ASSERT_EQ(bar->rightButtons().size(), 1u);
  EXPECT_EQ(bar->rightButtons().front()->currentTitle(), vantaline::localized("def_cancel"));
  auto cancelled = app().tap(bar->rightButtons().front());
  ASSERT_TRUE(cancelled) << cancelled.error().description();
  settleRunLoop(app());
  // The introduction was presented over the rewards screen, so cancelling uncovers the same
  // rewards object and does not build a new one.
  EXPECT_EQ(topScreen(), rewards);
  // Cancelling is tracked under one name for the introduction as a whole, not under the numbered
  // page that was showing.
  EXPECT_EQ(tracked("REWARDS_INTRODUCTION_SKIP_ACTION", "REWARDS_INTRODUCTION_SCREENS"), 1u);
}

TEST_F(RewardsIntroductionTest, ADeepLinkPushesTheRewardsScreenAtOnceAndLeavesTheIntroductionDue) {
  launch();
  auto carousel = openIntroduction();
  ASSERT_TRUE(carousel);
  // The recorder notes the class name and a flag for each screen shown, and it must be in place
  // before the notification is posted. The flag is false when the screen comes up without
  // animation. The local pointer keeps the recorder alive to the end of the test, whatever hold
  // the navigation controller takes on it.
  auto recorder = std::make_shared<PushRecorder>();
  carousel->navigationController()->setDelegate(recorder);
  // Not a list of whole numbers: ignored.
  platform::NotificationCenter::defaultCenter().post("goToRewardsWithSegmentIndex",
                                                     Value(Array{Value("2"), Value(2)}));
  settleRunLoop(app(), 1);
  EXPECT_EQ(topScreen(), carousel);
  platform::NotificationCenter::defaultCenter().post("goToRewardsWithSegmentIndex",
                                                     Value(Array{Value(2), Value(2)}));
  settleRunLoop(app());
  auto rewards = std::dynamic_pointer_cast<RewardsViewController>(topScreen());
  ASSERT_TRUE(rewards);
  ASSERT_FALSE(recorder->shown.empty());
  EXPECT_EQ(recorder->shown.back(), (std::pair<std::string, bool>{"RewardsViewController", false}));
  // The list {2, 2} ends up in two places: the rewards screen's own segment control and the one
  // inside its history view both stand at index 2.
  EXPECT_EQ(rewards->rewardHistorySegment->selectedSegmentIndex, 2);
  ASSERT_TRUE(rewards->historyView->customSegmentSelectionView);
  EXPECT_EQ(rewards->historyView->customSegmentSelectionView->selectedSegmentIndex, 2);
  // Unlike check rewards, a deep link does not mark the introduction as done.
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(kDone));
}

// One screen profile with the layout expected on it. An empty margin stands for the pages' usual
// 24, filled in by value_or in the loop.
struct ScreenCase {
  std::string profile;
  std::optional<double> margin;  // the pages' side margins on a tablet
  // The tablet's value is 1024 / 926 * 32, about 35.39. The phone's 23.0497 is what the same
  // formula gives with 667 in place of 1024.
  double spacing;
};

TEST_F(RewardsIntroductionTest, ThePagesFollowTheScreenTheyAreShownOn) {
  // The fixture already has an app running. It is stopped first, because each case starts its own
  // on another screen profile and stops it again at the end of its turn.
  stop();
  for (const ScreenCase& c : std::vector<ScreenCase>{{"tablet", 126.72, 1024.0 / 926 * 32},
                                                     {"phone", std::nullopt, 23.0497}}) {
    SCOPED_TRACE(c.profile);
    start(c.profile);
    launch();
    auto carousel = openIntroduction();
    ASSERT_TRUE(carousel);
    auto first = shownPage<vantaline::RewardsBenefitsIntroductionViewController>(*carousel);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->benefitStackView->spacing, c.spacing, 0.001);
    // A loop over no constraints would pass without checking a margin, so the list must hold at
    // least one.
    ASSERT_FALSE(first->spaceConstraints.empty());
    for (const auto& constraint : first->spaceConstraints)
      EXPECT_NEAR(constraint->constant(), c.margin.value_or(24), 0.001);
    stop();
  }
  // Leaves an app running again, as there was one when the test began.
  start("phone");
}

// "Next" ends at the screen's right margin and "Previous" starts at the left one, where the pages'
// content and the bar's items stand: the words sit at the outer edges of their buttons, not in
// their middles.
TEST_F(RewardsIntroductionTest, NextAndPreviousReadAtTheScreensMargins) {
  launch();
  auto carousel = openIntroduction();
  ASSERT_TRUE(carousel);
  // The second page is used because both buttons show there, while the first page hides "previous"
  // and the last hides "next".
  ASSERT_TRUE(app().tap(carousel->nextButton));
  settleRunLoop(app(), 1);
  ASSERT_FALSE(carousel->previousButton->isHidden());
  ASSERT_FALSE(carousel->nextButton->isHidden());
  const double width = carousel->view()->bounds().width();
  // Measures the title label and not the button, whose frame is wider than the word. Converting to
  // nullptr gives window coordinates, so the two titles can be held against the screen's edges.
  auto titleOf = [](platform::ui::Button& button) {
    auto label = button.titleLabel();
    return label->convertRectTo(label->bounds(), nullptr);
  };
  EXPECT_NEAR(titleOf(*carousel->nextButton).maxX(), width - 16, 1);
  EXPECT_NEAR(titleOf(*carousel->previousButton).minX(), 16, 1);
}

// Each way to earn points reads title, then description just under it, then its "Points are
// added..." line a fixed step under the description, the same in every row whether the
// description takes one line or two ("Record an ECG when you feel symptoms."); the row is as tall
// as that, so the line is never cut off by the row under it.
TEST_F(RewardsIntroductionTest, AWaysToEarnRowReadsTitleDescriptionAndFooterAtFixedSteps) {
  // The cell is built straight from its nib, without launching into the carousel, so the test
  // registers the pages itself before it asks for the nib.
  vantaline::registerRewardsBenefitsPages();
  // Both are empty on the first turn, which fills them from the one-line description. The second
  // turn, with the longer description, is compared against them.
  std::optional<double> firstLineTop;
  std::optional<double> footerStep;
  for (const char* description :
       {"Weigh yourself every week.",
        "Record an ECG when you feel symptoms, and keep recording whenever you feel them."}) {
    SCOPED_TRACE(description);
    auto cell = std::dynamic_pointer_cast<vantaline::RewardsHowToEarnTableViewCell>(
        platform::ui::Storyboard::nibNamed("RewardsHowToEarnTableViewCell")
            ->instantiateNib("RewardsHowToEarnTableViewCell", nullptr));
    ASSERT_TRUE(cell);
    // The item is read from an empty dictionary, so its texts are filled in by hand afterwards.
    // This has to happen before configureCell(), which carries them into the labels.
    auto item =
        std::make_shared<vantaline::RewardsBenefitsHowToEarn>(platform::Dictionary{}, "ekg");
    item->rewardsBenefitsHowToEarnTitle = "Ways";
    item->rewardsBenefitsHowToEarnHeader = description;
    item->rewardsBenefitsHowToEarnFooter = "Points are added once a week.";
    cell->rewardsBenefitsHowToEarnItem = item;
    cell->configureCell();
    // The height is worked out from the item's texts for a width of 375, and the frame must use
    // that same width: at another one the description could wrap differently and the height would
    // no longer fit.
    const double height = vantaline::RewardsHowToEarnTableViewCell::summaryHeight(item.get(), 375);
    cell->setFrame({0, 0, 375, height});
    cell->layoutIfNeeded();
    const auto& label = *cell->howToEarnRewardsDescriptionLabel;
    // A label can be taller than its text, so the position of the drawn text counts and not the
    // label's edge. The drawn rectangle is in the label's own coordinates, hence the added frame
    // origin.
    const double top = label.frame().minY() + label.drawnTextRect().minY();
    EXPECT_GE(top, cell->howToEarnRewardsHeadingLabel->frame().maxY());
    if (firstLineTop)
      EXPECT_NEAR(top, *firstLineTop, 0.5);
    else
      firstLineTop = top;
    const auto& footer = *cell->howToEarnRewardsFooterLabel;
    const double footerTop = footer.frame().minY() + footer.drawnTextRect().minY();
    const double footerBottom = footer.frame().minY() + footer.drawnTextRect().maxY();
    // The step runs from the bottom of the description's last line to the top of the footer's
    // first line, so it does not depend on how many lines the description takes.
    const double step = footerTop - (label.frame().minY() + label.drawnTextRect().maxY());
    EXPECT_GT(step, 0) << "the footer stands under the description";
    if (footerStep)
      EXPECT_NEAR(step, *footerStep, 0.5) << "the same step under one line and under two";
    else
      footerStep = step;
    EXPECT_LE(footerBottom, height) << "the footer is inside its row";
  }
}

// A category's texts come from the service and run long in other languages and on a narrow
// phone: the title, the header and the footer each show whole, one under the other, and the row
// grows to hold them, open or closed.
TEST_F(RewardsIntroductionTest, ACategorysLongTextsShowWholeAndTheRowGrowsWithThem) {
  stop();
  start("phone-small");
  Dictionary data = sim::rewardscontent::onboardingData();
  Dictionary earnMore = *data.get("earnMore").asDictionary();
  Dictionary ekg = *earnMore.get("ekg").asDictionary();
  ekg.set("title", Value("EKG-Aufzeichnungen bei Beschwerden und zur regelmäßigen Kontrolle"));
  ekg.set("header", Value("Zeichnen Sie ein EKG auf, sobald Sie Herzrasen, Schwindel oder "
                          "Atemnot bemerken, und wiederholen Sie die Aufzeichnung, solange die "
                          "Beschwerden anhalten."));
  ekg.set("footer", Value("Die Punkte werden einmal täglich gutgeschrieben, auch wenn Sie an "
                          "einem Tag mehrere Aufzeichnungen machen."));
  // The dictionaries were taken out as copies, so the change has to be put back level by level:
  // ekg into earnMore, then earnMore into data. Leaving out either step would send the old texts.
  earnMore.set("ekg", Value(ekg));
  data.set("earnMore", Value(earnMore));
  // Set after the restart on the small phone and before the introduction opens and fetches, so
  // that the first answer already carries the long texts.
  standIn().setRewardsOnboarding("en-US", Value(Dictionary{{"success", true}, {"data", data}}));
  launch();
  auto carousel = openIntroduction();
  ASSERT_TRUE(carousel);
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(app().tap(carousel->nextButton));
    settleRunLoop(app(), 1);
  }
  auto earn = shownPage<RewardsBenefitsHowToEarnViewController>(*carousel);
  ASSERT_TRUE(earn);
  auto& table = *earn->howToEarnRewardsTableView;
  // Row 1 is the "ekg" category, as the comparison with its title below confirms. The cell is
  // fetched anew at each call, because opening the row may replace it.
  auto row = [&] {
    return std::dynamic_pointer_cast<RewardsHowToEarnTableViewCell>(table.cellForRow({0, 1}));
  };
  // The closed row is measured first and the open one second, on the same table, so the second
  // turn also shows that opening does not squeeze the texts.
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "closed");
    if (open) {
      ASSERT_TRUE(row() && app().tap(row()->collapseButton));
      settleRunLoop(app(), 1);
    }
    auto cell = row();
    ASSERT_TRUE(cell);
    const auto& heading = *cell->howToEarnRewardsHeadingLabel;
    const auto& description = *cell->howToEarnRewardsDescriptionLabel;
    const auto& footer = *cell->howToEarnRewardsFooterLabel;
    EXPECT_EQ(heading.text(), ekg.get("title").stringOr(""));
    EXPECT_EQ(description.text(), ekg.get("header").stringOr(""));
    EXPECT_EQ(footer.text(), ekg.get("footer").stringOr(""));
    for (const auto* label : {&heading, &description, &footer})
      EXPECT_FALSE(label->textIsCut()) << label->text();
    EXPECT_GT(description.frame().height(), 3 * 14) << "the header takes more than two lines";
    EXPECT_LE(heading.frame().maxY(), description.frame().minY());
    EXPECT_LT(description.frame().maxY(), footer.frame().minY());
    // In a closed row the footer may reach down to the cell's bottom edge; in an open one it must
    // end where the view with the ways to earn begins.
    const double bottom = open ? cell->rewardsDetailsView->frame().minY() : cell->bounds().height();
    EXPECT_LE(footer.frame().maxY(), bottom) << "the footer is inside its row";
    EXPECT_EQ(cell->rewardsDetailsView->isHidden(), !open);
    if (open) {
      EXPECT_LE(cell->rewardsDetailsView->frame().maxY(), cell->bounds().height() + 0.5)
          << "the ways to earn are inside the row";
      // An open row with texts this long can reach below the visible part of the table, so it is
      // scrolled up and the app settled before the picture is taken.
      table.scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::bottom, false);
      app().settle();
      picture("rewards-introduction-4-long-texts.png");
    }
  }
}

// Feeds dictionaries straight into the view model, with no app or network, and checks what each
// field falls back to when the data is missing or of the wrong kind.
TEST(RewardsIntroductionData, TheAnswerIsReadFieldByField) {
  struct Case {
    std::string name;
    Dictionary data;
    std::string point, symbol, cash, total;
    std::vector<std::string> categories;
  };
  // Takes plain values for the three fields, so that a case can pass a fraction or an empty code
  // where a whole number or a currency is usual.
  auto rewards = [](Value currency, Value cash, Value points) {
    return Value(Dictionary{{"currency", currency}, {"cashValue", cash}, {"points", points}});
  };
  auto category = [](const std::string& title) { return Value(Dictionary{{"title", title}}); };
  // Categories follow the order of "categories", not of "earnMore": "other" is unlisted and
  // "missing" holds text instead of an object, so ekg and weight remain. One starting item that is
  // no object brings the total to 0, although the other has 100 points. A worth of 5.5 reads as
  // "0", not rounded. An empty currency code gives "$", but without "rewards" the symbol stays
  // empty. INT64_MAX plus 10 stays at INT64_MAX and does not wrap to a negative total.
  const std::vector<Case> cases{
      {"unlisted and missing categories",
       Dictionary{{"categories", Value(Array{Value("ekg"), Value("missing"), Value("weight")})},
                  {"earnMore", Value(Dictionary{{"weight", category("W")},
                                                {"ekg", category("E")},
                                                {"other", category("O")},
                                                {"missing", Value("text")}})}},
       "",
       "",
       "",
       "0",
       {"ekg", "weight"}},
      {"a starting item that is no object",
       Dictionary{{"getStarted", Value(Array{Value(Dictionary{{"points", 100}}), Value(5)})}},
       "",
       "",
       "",
       "0",
       {}},
      {"pounds", Dictionary{{"rewards", rewards("GBP", 10, 12345)}}, "12345", "£", "10", "0", {}},
      {"a fractional worth",
       Dictionary{{"rewards", rewards("USD", 5.5, 5000)}},
       "5000",
       "$",
       "0",
       "0",
       {}},
      {"a code without a symbol",
       Dictionary{{"rewards", rewards("", 5, 5000)}},
       "5000",
       "$",
       "5",
       "0",
       {}},
      {"points that overflow",
       Dictionary{{"getStarted", Value(Array{Value(Dictionary{{"points", INT64_MAX}}),
                                             Value(Dictionary{{"points", 10}})})}},
       "",
       "",
       "",
       std::to_string(INT64_MAX),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh model, because parsing keeps texts that a later answer leaves out,
    // as the next test shows.
    RewardsBenefitsPageViewModel model;
    model.parseRewardsBenefitsIntroduction(c.data);
    EXPECT_EQ(model.rewardsBenefitUnderstandingPoint, c.point);
    EXPECT_EQ(model.rewardsBenefitUnderstandingCashSymbol, c.symbol);
    EXPECT_EQ(model.rewardsBenefitUnderstandingCashValue, c.cash);
    EXPECT_EQ(model.totalIntroductoryPoints(), c.total);
    // Collected in list order, so the comparison checks the order of the rows as well as which
    // categories made it in.
    std::vector<std::string> keys;
    for (const auto& item : model.rewardsBenefitsHowToEarnList)
      keys.push_back(item->rewardsBenefitsHowToEarnCategory);
    EXPECT_EQ(keys, c.categories);
  }
}

TEST(RewardsIntroductionData, ASecondAnswerKeepsTheTextButReplacesTheLists) {
  RewardsBenefitsPageViewModel model;
  // Set before any answer arrives, to show that parsing leaves the open row alone. It is still 1
  // at the end although the list is empty by then, so the index can point past the list's end.
  model.expandedCellIndex = 1;
  model.parseRewardsBenefitsIntroduction(Dictionary{
      {"rewardsInfo", "first"},
      {"getStarted", Value(Array{Value(Dictionary{{"points", 5}}), Value(Dictionary{})})},
      {"categories", Value(Array{Value("a")})},
      {"earnMore", Value(Dictionary{{"a", Value(Dictionary{})}})}});
  // The second answer has no "rewardsInfo", "categories" or "earnMore". The text from the first
  // one stays, while the list of ways to earn is emptied. The starting points go from two items to
  // one, so they are replaced and not appended.
  model.parseRewardsBenefitsIntroduction(
      Dictionary{{"getStarted", Value(Array{Value(Dictionary{{"points", -50}})})}});
  EXPECT_EQ(model.rewardsBenefitUnderstandingInfoMessage, "first");
  ASSERT_EQ(model.rewardsBenefitsIntroductoryPointsList.size(), 1u);
  // A negative total is shown as it is and not raised to zero.
  EXPECT_EQ(model.totalIntroductoryPoints(), "-50");
  EXPECT_TRUE(model.rewardsBenefitsHowToEarnList.empty());
  EXPECT_EQ(model.expandedCellIndex, 1);
}

TEST(RewardsIntroductionData, ACategoryPictureMatchesOnlyALowerCasedRow) {
  struct Case {
    std::string key, image;
  };
  // "Weight" finds its picture because the key is lower-cased before the lookup, and "sleep",
  // which has no row, falls back to the star.
  for (const Case& c : std::vector<Case>{{"Weight", "RewardsIntroWeight"},
                                         {"ekg", "RewardsIntroEKG"},
                                         {"sleep", "Rewards_Star"}}) {
    vantaline::RewardsBenefitsHowToEarn item(Dictionary{}, c.key);
    EXPECT_EQ(item.imageName(), c.image) << c.key;
  }
  // Only the key is lower-cased, not the row it is compared with, so every row in the table has to
  // be written in lower case.
  for (const auto& row : vantaline::RewardsBenefitsHowToEarn::rewardsIntroItems()) {
    const std::string& key = row.at("category");
    EXPECT_TRUE(
        std::none_of(key.begin(), key.end(), [](unsigned char ch) { return std::isupper(ch); }))
        << "a row written with capitals never matches: " << key;
  }
}

}  // namespace
}  // namespace apptest::rewardsintroduction
