// The extended sleep history screen in the started app (an EXTENDED region, nights stored
// directly): paging at the list's end, the screen without nights, the goal text before the first
// load and a goal that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartDragSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "tests/SleepHistoryTestSupport.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"

namespace apptest {
namespace {

using vantaline::HistorySleepExtendedViewController;
using vantaline::localized;

class SleepExtendedScreenTest : public SleepHistoryTest {
 protected:
  void SetUp() override {
    SleepHistoryTest::SetUp();
    useSleepHistory("EXTENDED");
  }
  // The screen pushed over a plain root in the app's window.
  std::shared_ptr<HistorySleepExtendedViewController> showScreen() {
    auto screen = std::make_shared<HistorySleepExtendedViewController>();
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({std::make_shared<platform::ui::ViewController>(), screen},
                                   false);
    delegate_->window()->setRootViewController(navigation);
    app().settle();
    return screen;
  }
  static void pullListPastItsEnd(HistorySleepExtendedViewController& screen) {
    auto& table = *screen.readingsTableView;
    table.setContentOffset(
        {0, std::max(0.0, table.contentSize().height - table.bounds().height()) + 20}, false);
  }
};

TEST_F(SleepExtendedScreenTest, TheListLoadsAnotherPageOnlyWhileNightsAreLeftAndNoneIsLoading) {
  struct Case {
    int nights;
    bool paging;
    std::vector<size_t> loadedAfterEachPull;
  };
  for (const Case& c : {Case{50, false, {50, 50}}, Case{51, false, {51, 51}},
                        Case{51, true, {50, 50}}, Case{120, false, {100, 120, 120}}}) {
    SCOPED_TRACE(::testing::Message() << c.nights << " nights, paging " << c.paging);
    removeNights();
    storeNights(std::vector<int64_t>(static_cast<size_t>(c.nights), 420));
    auto screen = showScreen();
    ASSERT_TRUE(app().tap(screen->sleepHeaderView->selectionViewButton)) << "the list face";
    auto& model = *screen->sleepHistoryViewModel;
    ASSERT_EQ(model.dataEntries.size(), 50u);
    model.isPaging = c.paging;
    for (size_t loaded : c.loadedAfterEachPull) {
      pullListPastItsEnd(*screen);
      app().settle();
      EXPECT_EQ(model.dataEntries.size(), loaded);
      EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0), static_cast<int>(loaded));
    }
    EXPECT_EQ(screen->sleepGraphView->sleepEntries().size(), 50u) << "the chart keeps its bars";
  }
}

TEST_F(SleepExtendedScreenTest, EachFilterSetsThePeriodTheBarHeightAndTheStoredChoice) {
  std::vector<std::string> actions;
  auto saved = vantaline::analyticsEvents().action;
  vantaline::analyticsEvents().action = [&](const std::string& action, const std::string& screen) {
    actions.push_back(action + " @" + screen);
  };
  struct Case {
    const char* name;
    vantaline::ReadingFetchType fetch;
    double height;
    bool entryShown;
    const char* action;
  };
  using vantaline::ReadingFetchType;
  auto screen = showScreen();
  auto& bar = *screen->customDateSelectionView;
  const std::vector<std::pair<std::shared_ptr<platform::ui::Button>, Case>> cases = {
      {bar.weeklyButton,
       {"weekly", ReadingFetchType::weekly, 95, false, "HISTORY_SLEEP_WEEKLY_TAP"}},
      {bar.monthlyButton,
       {"monthly", ReadingFetchType::monthly, 95, false, "HISTORY_SLEEP_MONTHLY_TAP"}},
      {bar.customButton,
       {"custom without a range", ReadingFetchType::custom, 50, true,
        "HISTORY_SLEEP_CUSTOM_RANGE_TAP"}},
      {bar.allButton, {"all", ReadingFetchType::all, 50, false, "HISTORY_SLEEP_ALL_TAP"}},
  };
  for (const auto& [button, c] : cases) {
    SCOPED_TRACE(c.name);
    actions.clear();
    ASSERT_TRUE(app().tap(button));
    app().settle();
    EXPECT_EQ(screen->sleepHistoryViewModel->readingFetchType, c.fetch);
    EXPECT_EQ(screen->heightValue, c.height);
    EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), c.height);
    EXPECT_EQ(screen->customReadingsDateSelectionView->isHidden(), !c.entryShown);
    EXPECT_EQ(platform::UserDefaults::standard()->integerForKey(
                  HistorySleepExtendedViewController::selectedGraphChoiceKey),
              static_cast<int64_t>(c.fetch));
    EXPECT_NE(std::find(actions.begin(), actions.end(), std::string(c.action) + " @HISTORY_SLEEP"),
              actions.end());
  }
  // A stored yearly choice selects a button the bar does not offer: the period stands.
  platform::UserDefaults::standard()->setInteger(
      static_cast<int64_t>(ReadingFetchType::yearly),
      HistorySleepExtendedViewController::selectedGraphChoiceKey);
  auto yearly = showScreen();
  EXPECT_EQ(yearly->sleepHistoryViewModel->readingFetchType, ReadingFetchType::all);
  EXPECT_TRUE(yearly->customDateSelectionView->yearlyButton->isHidden());
  vantaline::analyticsEvents().action = saved;
}

// Every count of nights around the page of 50, in each period with a button of its own and a
// custom range the user types: a user who drags the graph to its left end has every night of the
// period in it with the oldest bar in view, and the list scrolled to its end shows the same
// nights.
class SleepExtendedPagingTest : public SleepExtendedScreenTest,
                                public ::testing::WithParamInterface<int> {
 protected:
  static std::vector<int64_t> startsOf(const std::vector<vantaline::Sleep>& nights) {
    std::vector<int64_t> starts;
    for (const auto& night : nights)
      starts.push_back(night.startDate());
    std::sort(starts.begin(), starts.end());
    return starts;
  }
};

TEST_P(SleepExtendedPagingTest, TheGraphAndTheListReachTheOldestNightOfThePeriod) {
  const int count = GetParam();
  storeNights(std::vector<int64_t>(static_cast<size_t>(count), 420));
  auto screen = showScreen();
  auto& bar = *screen->customDateSelectionView;
  auto& model = *screen->sleepHistoryViewModel;
  // The custom range typed: the days from a month ago to the day before yesterday; it holds the
  // nights that end on them.
  const int64_t customFirst = kThisMorningMs - 30 * kDayMs,
                customLast = kThisMorningMs - 2 * kDayMs;
  for (const auto& button :
       {bar.allButton, bar.weeklyButton, bar.monthlyButton, bar.customButton}) {
    SCOPED_TRACE(button->currentTitle());
    if (auto graph = screen->graphView.lock(); graph && graph->isHidden()) {
      ASSERT_TRUE(app().tap(screen->sleepHeaderView->selectionViewButton)) << "the chart face";
    }
    ASSERT_TRUE(app().tap(button));
    settleRunLoop(app(), 1);
    if (button == bar.customButton) {
      ASSERT_FALSE(screen->customReadingsDateSelectionView->isHidden());
      ASSERT_TRUE(enterCustomRange(app(), *screen->customReadingsDateSelectionView,
                                   platform::Date(static_cast<double>(customFirst) / 1000),
                                   platform::Date(static_cast<double>(customLast) / 1000)));
      settleRunLoop(app(), 1);
    }
    const auto expected = startsOf(model.sleepReadingsList);
    if (button == bar.allButton) {
      EXPECT_EQ(expected.size(), static_cast<size_t>(count)) << "all: every stored night";
    }
    if (button == bar.customButton) {
      EXPECT_EQ(expected.size(), static_cast<size_t>(std::max(0, std::min(count, 31) - 2)));
      for (const auto& night : model.sleepReadingsList) {
        EXPECT_GE(night.endDate(), customFirst);
        EXPECT_LE(night.endDate(), customLast);
      }
    }

    auto& chart = screen->sleepGraphView->historyGraphView;
    if (!expected.empty()) {
      ASSERT_TRUE(dragChartToItsOldestEnd(app(), chart, 1000, 0.1,
                                          [&] { return model.dataEntries.size(); }));
      EXPECT_EQ(startsOf(model.dataEntries), expected) << "the graph holds every night";
      EXPECT_EQ(screen->sleepGraphView->sleepEntries().size(), expected.size());
      EXPECT_LE(chart->lowestVisibleX(), chart->xAxis()->axisMinimum() + 1)
          << "the oldest bar is in view";
    }

    // The list face scrolled to its end.
    ASSERT_TRUE(app().tap(screen->sleepHeaderView->selectionViewButton)) << "the list face";
    for (int i = 0;; ++i) {
      ASSERT_LT(i, 1000) << "the list kept growing";
      const size_t before = model.dataEntries.size();
      pullListPastItsEnd(*screen);
      settleRunLoop(app(), 0.1);
      if (model.dataEntries.size() == before)
        break;
    }
    EXPECT_EQ(startsOf(model.dataEntries), expected);
    if (!expected.empty()) {
      EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0),
                static_cast<int>(expected.size()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Counts,
                         SleepExtendedPagingTest,
                         ::testing::Values(0, 1, 49, 50, 51, 101, 2000));

TEST_F(SleepExtendedScreenTest, TheGraphExpandNoticeIsFollowedOnlyWhileTheScreenShows) {
  storeNights({400, 410});
  auto screen = showScreen();
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto& name = vantaline::notificationname::sleepGraphExpand();
  auto* navigation = screen->navigationController();
  ASSERT_TRUE(navigation);
  navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  app().settle();
  center.post(name, platform::Value(true));
  EXPECT_FALSE(screen->isGraphFullScreen) << "covered by another screen";
  navigation->popViewController(false);
  app().settle();
  center.post(name, platform::Value("yes"));
  EXPECT_FALSE(screen->isGraphFullScreen) << "no Bool, no change";
  center.post(name, platform::Value(true));
  EXPECT_TRUE(screen->isGraphFullScreen);
  EXPECT_TRUE(screen->sleepHeaderView->isHidden());
  center.post(name, platform::Value(false));
  EXPECT_FALSE(screen->isGraphFullScreen);
  EXPECT_EQ(screen->sleepHeaderViewHeightConstraint->constant(), 60);
}

TEST_F(SleepExtendedScreenTest, WithoutNightsTheListSaysSoAndTheNoteStaysHidden) {
  auto screen = showScreen();
  auto& model = *screen->sleepHistoryViewModel;
  EXPECT_EQ(model.readingFetchType, vantaline::ReadingFetchType::all);
  EXPECT_TRUE(screen->graphViewBottomTextLabel->isHidden());
  EXPECT_FALSE(app().isShowingText(localized("tutorial_overlay_sleep_tap_bar_message")));
  // Nights stored later do not bring the note back while the screen stays.
  storeNights({400, 410});
  ASSERT_TRUE(app().tap(screen->customDateSelectionView->weeklyButton));
  app().settle();
  EXPECT_EQ(model.dataEntries.size(), 2u);
  EXPECT_TRUE(screen->graphViewBottomTextLabel->isHidden());

  removeNights();
  ASSERT_TRUE(app().tap(screen->customDateSelectionView->allButton));
  ASSERT_TRUE(app().tap(screen->sleepHeaderView->selectionViewButton));
  app().settle();
  // The view model's placeholder is no row of dashes: the list says what the chart says.
  EXPECT_EQ(screen->readingsTableView->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(app().isShowingText("--"));
  EXPECT_TRUE(app().isShowingText(localized("no_sleep_recorded_label")));
}

TEST_F(SleepExtendedScreenTest, TheGoalLineHasNoZeroValueBeforeTheFirstLoad) {
  storeGoal(480);
  storeNights({400});
  auto early = std::make_shared<HistorySleepExtendedViewController>();
  early->loadView();
  early->updateGoalLabel();
  EXPECT_EQ(early->sleepHeaderView->goalLabel->text(), localized("def_no_goal_set_text"));

  auto screen = showScreen();
  EXPECT_EQ(screen->sleepHeaderView->goalLabel->text(), localized("def_goal") + " 8h");
  EXPECT_FALSE(screen->sleepHeaderView->goalEditButton->isAdd());
  // Without any night the placeholder carries the goal line.
  removeNights();
  auto empty = showScreen();
  EXPECT_EQ(empty->sleepHeaderView->goalLabel->text(), localized("def_goal") + " 8h");
}

TEST_F(SleepExtendedScreenTest, AGoalThatCannotBeReadCountsAsNoGoalAndIsLogged) {
  storeGoal(480);
  storeNights({400, 500});
  auto screen = showScreen();
  auto& button = *screen->sleepHeaderView->goalEditButton;
  ASSERT_FALSE(button.isAdd()) << "the stored goal";
  auto& reporter = vantaline::CrashReporter::shared();
  reporter.reset();
  withUnopenableDatabase(app().sandbox(), [&] { screen->updateGoalLabel(); });
  EXPECT_FALSE(screen->sleepHistoryViewModel->userGoals);
  EXPECT_TRUE(button.isAdd()) << "no goal held over from before";
  const auto notes = reporter.breadcrumbs();
  EXPECT_NE(std::find_if(notes.begin(), notes.end(),
                         [](const std::string& note) {
                           return note.find("no goals, the database did not open") !=
                                  std::string::npos;
                         }),
            notes.end());
  EXPECT_EQ(reporter.recordedErrors().size(), 1u);
}

}  // namespace
}  // namespace apptest
