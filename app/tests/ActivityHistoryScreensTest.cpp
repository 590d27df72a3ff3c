// The activity histories on the started app with a signed-in US user: the step graphs (axis,
// guide and goal lines, the goal label, the date labels, the welcome and no-data states, paging
// the extended graph), the day rows and their detail view, the compact history opened from the
// history tab and the extended history of the "ActivityHistory" storyboard. Pictures go to
// build/app/gallery/ActivityHistory-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <numbers>
#include <set>

#include "ActivityTestSupport.h"
#include "base/AnalyticsEvents.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "data/UserGoals.h"
#include "data/UserWatchSettings.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "history/HistoryTutorialManager.h"
#include "history/HistoryViewController.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayManager.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartDragSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/ShareReportTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/Utilities.h"
#include "vitals/activity/ActivityHistoryCells.h"
#include "vitals/activity/ActivityHistoryGraphs.h"
#include "vitals/activity/HistoryActivityExtendedViewController.h"
#include "vitals/activity/HistoryActivityViewController.h"

namespace apptest::activityhistoryscreenstest {
namespace {

using namespace vantaline;
using vantaline::testing::activityMeasure;

// A day as 24 hours in milliseconds. Tests that count back from today subtract multiples of it, so
// `today() - 2 * kDay` is exactly 172,800,000 ms earlier. The week and month charts step with the
// calendar instead, since their slots are calendar days.
constexpr int64_t kDay = 86'400'000;
// The goals and the watch settings a test stores both go under this one address, so they belong to
// the same user.
constexpr const char* kEmail = "vitals@example.com";

// The measures of one day. An empty field leaves that measure unset, which differs from a stored
// 0: the row for `{0}` reads "0" steps and the row for `{}` reads "--". The field order matters,
// because the day row cases fill them by position: `{12345.9, 1234.5, 3.456, 800}` is steps,
// calories, distance and normal steps.
struct DayValues {
  std::optional<double> steps = {};
  std::optional<double> calories = {};
  std::optional<double> distance = {};
  std::optional<double> normal = {}, aerobic = {}, brisk = {}, jogging = {};
};

// Builds a day in memory without storing it. `start` is in milliseconds and stamps the day and
// each measure alike, so the dates later read from the steps agree with the day itself.
Activity deviceDay(int64_t start, const DayValues& v) {
  Activity day;
  day.setStartDate(start);
  if (v.steps)
    day.setSteps(activityMeasure<ActivitySteps>(start, *v.steps));
  if (v.calories)
    day.setCalories(activityMeasure<ActivityCalories>(start, *v.calories));
  if (v.distance)
    day.setDistance(activityMeasure<ActivityDistance>(start, *v.distance));
  if (v.normal)
    day.setNormalSteps(activityMeasure<ActivityNormalSteps>(start, *v.normal));
  if (v.aerobic)
    day.setAerobicSteps(activityMeasure<ActivityAerobicSteps>(start, *v.aerobic));
  // Brisk steps are kept in the model as fast steps; the screens' labels and the help pop-up call
  // them brisk.
  if (v.brisk)
    day.setFastSteps(activityMeasure<ActivityFastSteps>(start, *v.brisk));
  if (v.jogging)
    day.setJoggingSteps(activityMeasure<ActivityJoggingSteps>(start, *v.jogging));
  return day;
}

// Shared ground for the graph, row and screen tests. It records the names of reported analytics
// actions, stores days, goals and units the way the screens will read them, and opens the two
// histories through their navigation. What a screen shows on opening comes from the store and the
// user defaults, so a test fills those first and calls `openCompact` or `openExtended` afterwards.
class ActivityHistoryScreensTest : public VitalsAppTest {
 protected:
  // The base class sets up first, then the global analytics hook is replaced. The replacement
  // keeps the action's name and drops its second argument, and it does not pass the action on to
  // the hook that was there before.
  void SetUp() override {
    VitalsAppTest::SetUp();
    savedAction_ = analyticsEvents().action;
    analyticsEvents().action = [this](const std::string& name, const std::string&) {
      actions_.push_back(name);
    };
  }
  // Undoes what outlives a screen: the turned phone, the pop-ups of the shared presenter and the
  // analytics hook. The hook has to go back, because the replacement captures `this` and would
  // write into a destroyed fixture during a later test.
  void TearDown() override {
    app().rotate(platform::ui::InterfaceOrientation::portrait);
    platform::ui::MessagePresenter::shared().hideAll();
    analyticsEvents().action = savedAction_;
    VitalsAppTest::TearDown();
  }
  // The start of the current day on the test clock, in milliseconds as the activity model stores
  // dates. It is computed anew at each call, so it follows the clock if a test advances past
  // midnight.
  static int64_t today() { return milliseconds(startOfDay(platform::Clock::now())); }
  // The arguments are a start in milliseconds and the measures to set; the day goes through the
  // same `store` as the goals and the watch settings.
  static void storeDay(int64_t start, const DayValues& values) {
    Activity day = deviceDay(start, values);
    store(day);
  }
  // Calling it again replaces the goal the screens show: the goal editing test stores 10,000, then
  // 9,000, and expects the line at 9,000.
  static void storeGoal(int64_t steps) {
    UserGoals goals;
    goals.setEmailAddress(kEmail);
    goals.setSteps(steps);
    store(goals);
  }
  // The row cases show the two units in use: 0 writes distances in kilometres and 1 in miles. With
  // no settings stored at all the rows fall back to kilometres.
  static void storeWatchUnit(int64_t unit) {
    UserWatchSettings settings;
    settings.setEmailAddress(kEmail);
    settings.setDistanceUnit(unit);
    store(settings);
  }
  // Every history tour step marked as seen: no overlay covers the screens.
  static void tourSeen(bool seen) {
    // The tour keeps one flag per step in the user defaults, under the step's name. Passing false
    // clears them all, so the next screen opened starts its tour from the first step again.
    for (const auto& screen : TutorialOverlayManager::shared().tutorialOverlayDetailList)
      for (const auto& step : screen.messages)
        platform::UserDefaults::standard()->setBool(seen, step.name);
  }
  // Sets the type of the activity tile in the region's dashboard configuration; the paging tests
  // need "EXTENDED". It must run before the view model is made, as those tests do, so that the
  // first page is already cut to size.
  void useActivityDashboard(const std::string& type) {
    useRegion([&](platform::Dictionary& c) {
      // The nested dictionaries are copied, changed and written back, so the other dashboard
      // entries keep their values. Both lookups are dereferenced unchecked: the region must
      // already have a display configuration with a dashboard entry.
      platform::Dictionary display = *c.get("DISPLAY_CONFIGURATION").asDictionary();
      platform::Dictionary dashboard = *display.get("DASHBOARD_FEATURE").asDictionary();
      dashboard.set("ACTIVITY", platform::Value(type));
      setDisplay(c, "DASHBOARD_FEATURE", platform::Value(dashboard));
    });
  }
  // The history tab in its navigation controller; its activity tile opens the compact history.
  std::shared_ptr<HistoryActivityViewController> openCompact() {
    // Goes the way the user does, through the history tab and a tap on its tile, so the opening
    // itself is tested too. On a failed step it records the failure and returns null, which is why
    // the callers assert the result before using it.
    auto tab = platform::ui::Storyboard::named("History")->instantiate<HistoryViewController>(
        "HistoryViewController");
    EXPECT_TRUE(tab);
    if (!tab)
      return nullptr;
    // Kept in a member because the tests look at it later: whether its bar is hidden, what it
    // presents and which screen is on top.
    navigation_ = std::make_shared<BaseNavigationController>();
    navigation_->setViewControllers({tab}, false);
    app().show(navigation_);
    app().settle();
    auto shipped = VitalsFeatureManager::loadPlistArray("HistoryOptions");
    EXPECT_TRUE(shipped);
    // The tab's options are cut down to the shipped activity entry. That makes the activity tile
    // item 0 of section 0 whatever the region offers, so the tap below needs no search for it.
    tab->historyOptions.clear();
    for (const auto& item : shipped.value_or(VitalsFeatureManager::ItemList()))
      if (*item.find("key")->asString() == "activity")
        tab->historyOptions.push_back(item);
    // The new options reach the collection view through the reload, and the run loop has to settle
    // before the tap; without both, the tap would meet the tiles laid out for the old options.
    tab->historyCollectionView->reloadData();
    app().settle();
    tab->historyCollectionView->userSelectItem({0, 0});
    app().advance(1);
    // The cast fails, and the result is null, when the tile opened some other screen or none.
    auto screen =
        std::dynamic_pointer_cast<HistoryActivityViewController>(app().topViewController());
    EXPECT_TRUE(screen) << "the tab's activity tile opens the compact history";
    settleRunLoop(app(), 1);
    return screen;
  }
  // The extended history as the dashboard's tile pushes it.
  std::shared_ptr<HistoryActivityExtendedViewController> openExtended() {
    // Takes the screen straight from its storyboard, with no tab in between. A plain controller
    // lies under it, so the history is a pushed screen with a way back, and the tour test can pop
    // it between its two passes.
    auto screen = platform::ui::Storyboard::named("ActivityHistory")
                      ->instantiate<HistoryActivityExtendedViewController>(
                          "HistoryActivityExtendedViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    auto root = std::make_shared<platform::ui::ViewController>();
    navigation_ = std::make_shared<BaseNavigationController>();
    navigation_->setViewControllers({root}, false);
    app().show(navigation_);
    app().settle();
    // Pushed without animation after the root has settled, so the screen's loading and first
    // layout fall into the run loop turn that follows.
    navigation_->pushViewController(screen, false);
    settleRunLoop(app(), 1);
    return screen;
  }
  // Writes a picture into the "gallery" folder beside the fixtures folder, creating it if needed.
  // Two calls with the same name in one run leave the later picture, so the names differ from test
  // to test. The error is read only when the write failed, because the streamed message is
  // evaluated on failure alone.
  static void draw(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("ActivityHistory-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
  // Looks through everything recorded since the last `actions_.clear()`, not just the latest
  // action.
  bool recorded(const std::string& action) const {
    return std::find(actions_.begin(), actions_.end(), action) != actions_.end();
  }
  // A row made in memory, with no database behind it. The default start of 0 serves the tests
  // where the date plays no part; those that read dates pass a real start.
  static std::shared_ptr<HistoryActivityData> row(const DayValues& values, int64_t start = 0) {
    return std::make_shared<HistoryActivityData>(ActivityReading(deviceDay(start, values)));
  }
  // The positions of the axis's limit lines in the order they were added. The order matters to the
  // callers: the guide lines come first and the goal line last, so `back()` is the goal.
  static std::vector<double> limits(const platform::charts::YAxis& axis) {
    std::vector<double> out;
    for (const auto& line : axis.limitLines())
      out.push_back(line->limit);
    return out;
  }
  // The left axis's label texts, bottom up, as the chart asks for them.
  static std::vector<std::string> labels(platform::charts::YAxis& axis) {
    // The range is set first, then the entries are computed from it, then each entry is offered to
    // the formatter. The formatter picks the entry for the goal label by the axis it is handed, so
    // labels asked for before this step would be judged against an old range.
    axis.calculate(0, axis.axisMaximum());
    axis.computeEntries(axis.axisMinimum(), axis.axisMaximum());
    std::vector<std::string> out;
    for (double value : axis.entries())
      out.push_back(axis.valueFormatter()->stringForValue(value, axis));
    return out;
  }

  std::shared_ptr<BaseNavigationController> navigation_;
  // The names of the analytics actions in the order they came, repeats included, so a test can
  // count them as well as look for them.
  std::vector<std::string> actions_;
  // The hook found at setup, put back at teardown.
  std::function<void(const std::string&, const std::string&)> savedAction_;
};

// --- the graphs

// Each bar of both sets, and each highlight that places a tooltip, stands on its day's slot.
void expectBarsOnSlots(platform::charts::BarChartView& chart, const std::vector<int>& slots) {
  // The chart's x values are doubles, so the slots are converted once for both comparisons. They
  // must be given in ascending order, because the entries are compared in sequence. The function
  // asserts, which only leaves this function; callers wrap it in `ASSERT_NO_FATAL_FAILURE` to stop
  // as well.
  const std::vector<double> expected(slots.begin(), slots.end());
  auto data = chart.barData();
  ASSERT_TRUE(data);
  for (size_t set = 0; set < data->dataSetCount(); ++set) {
    std::vector<double> xs;
    for (const auto& entry : data->dataSet(set)->entries())
      xs.push_back(entry->x);
    EXPECT_EQ(xs, expected) << "set " << set;
  }
  // Gathered into a set, so two highlights on the same slot count once and their order does not
  // matter. What is checked is that no slot with a bar lacks its highlight and that no highlight
  // stands over an empty slot.
  std::set<double> highlighted;
  for (const auto& highlight : chart.highlighted())
    highlighted.insert(highlight.x);
  EXPECT_EQ(highlighted, std::set<double>(expected.begin(), expected.end()));
}

// The top is the larger of the goal and the highest step count, plus a quarter, cut to a whole
// number. A goal of 10,000 gives 12,500; one row of 5 gives 6.25, so 6. The guide lines stand a
// whole quarter of the top apart and stay below it: 12,500 / 4 = 3,125 gives 0, 3,125, 6,250 and
// 9,375, while 6 / 4 is cut to 1 and gives 0 to 5. A top of 3 has a quarter of 0, so there are no
// lines.
TEST_F(ActivityHistoryScreensTest, TheCompactAxisHasAQuarterOfHeadroomGuideLinesAndOneGoalLabel) {
  struct Case {
    const char* name;
    std::optional<int64_t> goal;
    std::vector<double> steps;
    double top;
    std::vector<double> lines;  // guide lines, then the goal line
    // How many labels carry the goal: 1 with a goal, 0 without.
    int goalLabels;
  };
  // Neither this nor 1e300 can become a whole count, so in the last case both rows fall out and
  // the goal of 8 alone sets the top: 8 × 1.25 = 10. The quarter is 2, and the goal's own line at
  // 8 falls on a guide line, which is why 8 is listed twice.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"goal above every row", 10000, {8000, 9000}, 12500, {0, 3125, 6250, 9375, 10000}, 1},
      {"one row, no goal", std::nullopt, {4000}, 5000, {0, 1250, 2500, 3750}, 0},
      {"top not a multiple of 4", std::nullopt, {5}, 6, {0, 1, 2, 3, 4, 5}, 0},
      {"top of 3: no quarter, no lines", std::nullopt, {3}, 3, {}, 0},
      {"top of 1", std::nullopt, {1}, 1, {}, 0},
      {"steps without a whole form count as none", 8, {nan, 1e300}, 10, {0, 2, 4, 6, 8, 8}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = std::make_shared<ActivityHistoryViewModel>();
    // A new model loads the stored days by itself; clearing them leaves just the rows of the case.
    model->activities.clear();
    for (double s : c.steps)
      model->activities.push_back(row({.steps = s}));
    model->userGoals = c.goal;
    // A compact graph made in code needs `setUpChart` before its first `update`; the extended one
    // comes from `create()` and is updated directly.
    auto graph = std::make_shared<ActivityHistoryGraphView>();
    graph->setUpChart();
    graph->update(model);
    auto& axis = *graph->activityGraphView->leftAxis();
    EXPECT_EQ(axis.axisMaximum(), c.top);
    EXPECT_EQ(limits(axis), c.lines);
    const auto texts = labels(axis);
    // Without a goal this looks for the label of a goal of 0, which must not appear either.
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         localized("def_goal") + " \n" + vantaline::countText(c.goal.value_or(0))),
              c.goalLabels);
    // All the other labels are blank. With the count above, this shows that the axis writes the
    // goal and no plain step counts.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), ""),
              static_cast<long>(texts.size()) - c.goalLabels);
  }
}

// The formatter is asked directly for three labels 5,000 apart, so the choice of the goal's label
// is tested without a chart. A goal of 6,000 belongs to the label at 5,000. A goal of 13,000 lies
// more than half a step (2,500) above the last label at 10,000, yet it must not vanish, so the
// topmost label takes it.
TEST_F(ActivityHistoryScreensTest, TheGoalLabelSitsOnItsBandOrOnTheTopmostLabel) {
  struct Case {
    std::optional<int64_t> goal;
    double range;
    std::vector<std::string> expected;  // labels at 0, 5000, 10000
  };
  // Grouped as the list writes steps.
  const std::string goal13000 = localized("def_goal") + " \n13,000";
  const std::string goal6000 = localized("def_goal") + " \n6,000";
  const Case cases[] = {
      {13000, 14000, {"", "", goal13000}},  // above every band, below the range: the topmost
      {6000, 14000, {"", goal6000, ""}},    // inside the middle band
      {std::nullopt, 14000, {"", "", ""}},  // no goals
      {0, 14000, {"", "", ""}},             // a goal below 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal.value_or(-1));
    auto model = std::make_shared<ActivityHistoryViewModel>();
    model->userGoals = c.goal;
    ActivityHistoryGraphYValueFormatter formatter(model);
    platform::charts::YAxis axis;
    // The range tops out at 14,000, above the largest goal in the cases, so a missing label cannot
    // be put down to a goal outside the axis.
    axis.setAxisMinimum(0);
    axis.setAxisMaximum(c.range);
    axis.calculate(0, c.range);
    std::vector<std::string> texts;
    for (double v : {0.0, 5000.0, 10000.0})
      texts.push_back(formatter.stringForValue(v, axis));
    EXPECT_EQ(texts, c.expected);
  }
}

// The labels are asked for by position in the list of rows. The second row has no steps, so it has
// no steps date to show: x = 1 is within the list and still gives an empty label, as do x = -1 and
// x = 2 outside it and an x that is not a number.
TEST_F(ActivityHistoryScreensTest, DateLabelsUseTheRegionFormatAndStayEmptyOffTheRows) {
  const int64_t start = today() - 2 * kDay;
  ActivityHistoryXValueFormatter formatter({row({.steps = 100}, start), row({}, start)});
  platform::charts::XAxis axis;
  EXPECT_EQ(formatter.stringForValue(0, axis),
            formattedDate(platform::Date(static_cast<double>(start / 1000)),
                          twoDigitDayPattern(localized("NA"))));
  // The comparison above would also pass if both sides came out empty, so the label is checked for
  // text by itself.
  EXPECT_FALSE(formatter.stringForValue(0, axis).empty());
  for (double x : {-1.0, 1.0, 2.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(formatter.stringForValue(x, axis), "") << x;
  // A day of one digit is written in two, as the list's "Mar 03, 2024" writes it.
  const auto march = platform::Calendar::current().date([] {
    platform::DateComponents day;
    day.year = 2024;
    day.month = 3;
    day.day = 3;
    // The middle of the morning, well away from both midnights, so the date stays March 3 when it
    // goes through milliseconds and back.
    day.hour = 9;
    return day;
  }());
  ASSERT_TRUE(march);
  ActivityHistoryXValueFormatter early({row({.steps = 100}, milliseconds(*march))});
  EXPECT_EQ(early.stringForValue(0, axis), "Mar 03");
}

// Two different empty states. With nothing stored the graph shows its welcome view, and the
// chart's own text is blank so the two do not overlap. With days stored but no bars to draw, the
// welcome view goes and the chart says that it has no data.
TEST_F(ActivityHistoryScreensTest, WelcomeAndNoDataStatesFollowTheStoredDays) {
  auto model = std::make_shared<ActivityHistoryViewModel>();
  auto compact = std::make_shared<ActivityHistoryGraphView>();
  compact->setUpChart();
  compact->update(model);
  EXPECT_FALSE(compact->welcomDisplayView->isHidden()) << "no stored days: the welcome view";
  EXPECT_EQ(compact->activityGraphView->noDataText, "");

  // Runs without a watch first, because the pairing made in the second pass stays for the rest of
  // the test. The title is the same in both passes; the description suggests the watch once one is
  // paired and the health app before that.
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch);
    if (watch)
      pair(kPairedWatch336);
    auto extended = HistoryActivityExtendedGraphView::create();
    extended->update(model);
    ASSERT_FALSE(extended->welcomDisplayView->isHidden());
    EXPECT_EQ(extended->welcomDisplayView->welcomeTitleLabel->text(),
              localized("def_welcome_no_readings_message"));
    EXPECT_EQ(extended->welcomDisplayView->welcomeDescriptionLabel->text(),
              localized(watch ? "empty_text_activity_use_korvane_suggestion"
                              : "history_activity_connect_to_apple_health_message"));
  }

  // The first model was made while the store was empty, so a new one is needed to see this day.
  // Its bars are replaced with an empty set, which gives stored days and a chart with nothing to
  // draw at the same time.
  storeDay(today(), {.steps = 1200});
  auto stored = std::make_shared<ActivityHistoryViewModel>();
  stored->barChartDataEntries = std::make_shared<platform::charts::BarData>();
  compact->update(stored);
  EXPECT_TRUE(compact->welcomDisplayView->isHidden());
  EXPECT_EQ(compact->activityGraphView->noDataText, localized("chart_no_data_text"));
}

// With 120 days stored the model starts with the newest 50. Looking at the left end of the chart
// brings the next 50, which go in front, so what was slot 0 becomes slot 50. The view has to move
// by the same 50 slots, or the user would suddenly look at other days.
TEST_F(ActivityHistoryScreensTest, ScrollingToTheOldestBarsPagesOnceAndKeepsTheBar) {
  useActivityDashboard("EXTENDED");
  for (int i = 0; i < 120; ++i)
    storeDay(today() - int64_t{i} * kDay, {.steps = 1000.0 + i});
  auto model = std::make_shared<ActivityHistoryViewModel>();
  ASSERT_EQ(model->readingsDataSource.size(), 50u) << "the first page";
  // The bars are built from the loaded page before the graph takes the model, and the graph gets a
  // size and a layout first: which bars are in view depends on the width of the chart.
  model->buildPeriodChart();
  auto graph = HistoryActivityExtendedGraphView::create(platform::ui::Rect(0, 0, 375, 300));
  graph->layoutSubviews();
  graph->update(model);
  auto& chart = *graph->activityGraphView;
  // Remembered before paging, to find the same day again afterwards. The fallbacks here and in the
  // later comparison differ (0 and -1), so two rows without a date could not pass as the same day.
  const double oldestShown = model->readingsDataSource.front()->stepsStart().value_or(0);
  chart.moveViewToX(1);
  // Called by hand in place of the chart, which reports its movement to the graph this way. The
  // offsets are 0: the graph goes by what is in view.
  graph->chartTranslated(chart, 0, 0);
  EXPECT_EQ(model->readingsDataSource.size(), 100u);
  EXPECT_EQ(model->pageIndex, 2);
  EXPECT_NEAR(chart.lowestVisibleX(), 50, 0.5) << "the bar looked at stays in place";
  EXPECT_EQ(model->readingsDataSource[50]->stepsStart().value_or(-1), oldestShown);
  // The same report again without a move. The view now starts near slot 50, away from the left
  // end, so the last 20 days stay unloaded until the user gets there.
  graph->chartTranslated(chart, 0, 0);
  EXPECT_EQ(model->readingsDataSource.size(), 100u) << "one page per approach";
}

// --- the rows

TEST_F(ActivityHistoryScreensTest, DayRowsShowStepsCaloriesGoalAndDistance) {
  // The cases run in order and share their cells and the store. The first one needs an empty store
  // for its unit, and a row that lacks a value must overwrite the text left by the row before it.
  // Counts are cut, not rounded: 12,345.9 steps read "12,345", and 4,999 of 10,000 is 49.99 % and
  // reads "49%". Above the goal the share stays at "100%".
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    DayValues values;
    std::optional<int64_t> goal;
    std::optional<int64_t> watchUnit;  // none: no watch settings stored
    // The texts expected on the labels, with "--" where there is nothing to show. The calories
    // keep a trailing space after the number. In miles, 3.456 km is about 2.147 and reads "2.1mi";
    // in kilometres it reads "3.46km".
    std::string steps, calories, percentage, distance, normal;
  };
  const Case cases[] = {
      // First, before any watch settings are stored.
      {"no watch settings: kilometres",
       {10000, 10, 3.456},
       10000,
       std::nullopt,
       "10,000",
       "10 ",
       "100%",
       "3.46km",
       "--"},
      {"kilometres",
       {12345.9, 1234.5, 3.456, 800},
       10000,
       0,
       "12,345",
       "1,234.5 ",
       "100%",
       "3.46km",
       "800"},
      {"miles", {4999, std::nullopt, 3.456}, 10000, 1, "4,999", "--", "49%", "2.1mi", "--"},
      {"no distance on a reused row", {25000}, 10000, 1, "25,000", "--", "100%", "--", "--"},
      {"no goal", {4000}, std::nullopt, 0, "4,000", "--", "--", "--", "--"},
      {"zero steps", {0}, 10000, 0, "0", "--", "--", "--", "--"},
      {"no steps", {}, 10000, 0, "--", "--", "--", "--", "--"},
      {"steps without a number", {nan}, 10000, 0, "--", "--", "--", "--", "--"},
      {"steps beyond any count", {1e300}, 10000, 0, "--", "--", "100%", "--", "--"},
  };
  // One cell for every row, as the list reuses it.
  ActivityHistoryTableViewCell cell;
  // Reused for all the rows as well, and it must show the same steps, distance and percentage as
  // the compact cell.
  HistoryActivityExtendedTableViewCell extended;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A stored unit stays for the later cases, so a case without one makes sense just at the
    // start.
    if (c.watchUnit)
      storeWatchUnit(*c.watchUnit);
    auto day = row(c.values, today());
    // The goal goes in before `configure`, which works out the percentage text. The two cells hold
    // it in members of different names.
    cell.dataModel.userGoals = c.goal;
    cell.configure(day);
    EXPECT_EQ(cell.stepsCountLabel->text(), c.steps);
    EXPECT_EQ(cell.caloriesBurnedLabel->text(), c.calories);
    EXPECT_EQ(cell.goalPercentageLabel->text(), c.percentage);
    EXPECT_EQ(cell.readingView->distanceCoveredLabel->text(), c.distance);
    EXPECT_EQ(cell.readingView->normalStepsLabel->text(), c.normal);
    // A day from the device has no health-store badge. The details are closed because nobody
    // opened them, although their labels are already filled, so opening a row needs no further
    // data.
    EXPECT_TRUE(cell.appleHealthDataView->isHidden());
    EXPECT_TRUE(cell.readingView->isHidden());
    extended.viewModel.userGoals = c.goal;
    extended.configure(day);
    EXPECT_EQ(extended.stepsCountLabel->text(), c.steps);
    EXPECT_EQ(extended.distanceCoveredValueLabel->text(), c.distance);
    EXPECT_EQ(extended.goalPercentageLabel->text(), c.percentage);
  }
}

// A day from the health store carries a total and a distance but no split into kinds of steps, so
// those four labels read "--" and not "0". No watch settings are stored here, hence kilometres,
// and 2.5 is written without a padding zero.
TEST_F(ActivityHistoryScreensTest, AHealthStoreRowShowsItsBadgeAndNoKindsOfSteps) {
  HealthStoreActivity health;
  health.startDate = today();
  health.steps = activityMeasure<AppleHealthActivitySteps>(today(), 3000);
  health.distance = activityMeasure<AppleHealthActivityDistance>(today(), 2.5);
  ActivityHistoryTableViewCell cell;
  cell.configure(std::make_shared<HistoryActivityData>(ActivityReading(health)));
  EXPECT_FALSE(cell.appleHealthDataView->isHidden());
  EXPECT_EQ(cell.readingView->distanceCoveredLabel->text(), "2.5km");
  for (const auto& label : {cell.readingView->normalStepsLabel, cell.readingView->aerobicStepsLabel,
                            cell.readingView->briskStepsLabel, cell.readingView->joggingStepsLabel})
    EXPECT_EQ(label->text(), "--");
}

TEST_F(ActivityHistoryScreensTest, TheArrowOpensAndClosesTheDetailsOfItsRow) {
  ActivityHistoryTableViewCell cell;
  int reloads = 0;
  // Stands in for the list, which reloads a tapped row. The cell turns its open state round on the
  // tap and then calls this; configuring the same day again must keep that state, or the row would
  // close as soon as it opened.
  cell.arrowButtonAction = [&](ActivityHistoryTableViewCell& tapped) {
    ++reloads;
    tapped.configure(tapped.dataModel.activity);
  };
  cell.configure(row({.steps = 10, .aerobic = 4}));
  cell.collapseCellButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().advance(1);
  EXPECT_FALSE(cell.readingView->isHidden());
  // The open arrow is turned by 0.999 of half a turn, about 179.8 degrees, so it is compared with
  // that value and not with a full half turn.
  EXPECT_EQ(cell.collapseCellButton->transform(),
            platform::graphics::AffineTransform::rotation(0.999 * std::numbers::pi));
  EXPECT_EQ(cell.readingView->aerobicStepsLabel->text(), "4");
  cell.collapseCellButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  app().advance(1);
  EXPECT_TRUE(cell.readingView->isHidden());
  EXPECT_EQ(cell.collapseCellButton->transform(), platform::graphics::AffineTransform::identity());
  // One call per tap: once to open, once to close.
  EXPECT_EQ(reloads, 2);

  // Without a row, the extended cell follows the screen's open state.
  HistoryActivityExtendedTableViewCell extended;
  // Set before `configure`, since the cell sizes its details there. With no day given, the open
  // state comes from this flag, the details take their open height of 115 and the date falls back
  // to "--".
  extended.isReadingViewExpanded = true;
  extended.configure(nullptr);
  EXPECT_FALSE(extended.readingView->isHidden());
  EXPECT_EQ(extended.readingViewHeightConstraint->constant(), 115);
  EXPECT_EQ(extended.dateLabel->text(), "--");
  EXPECT_EQ(extended.dateLabel->font().name(), "Lato-Black");
  EXPECT_EQ(extended.dateLabel->font().pointSize(), 28);
}

// Each help button is known by its tag, which selects the pop-up: 207 aerobic, 208 brisk, 210
// normal steps. Aerobic steps have a text of their own. The others share the filler text, and
// without the filler flag the message stays empty under the same title.
TEST_F(ActivityHistoryScreensTest, HelpButtonsOpenTheirPopUps) {
  struct Case {
    int tag;
    bool filler;
    const char* title;
    std::string message;
  };
  const Case cases[] = {
      {207, true, "activity_hint_aerobic_title", localized("activity_hint_aerobic_message")},
      {208, true, "activity_brisk_steps_label", localized("activity_steps_help_filler_text")},
      {210, true, "activity_normal_steps_label", localized("activity_steps_help_filler_text")},
      {210, false, "activity_normal_steps_label", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    platform::ui::View host;
    showActivityStepsHelp(host, activityStepsHelpKind(c.tag), c.filler);
    app().settle();
    // The presenter is shared and `current()` gives what is on show, so each case hides its pop-up
    // and settles before the next one. Otherwise the next case could read the title of the
    // previous pop-up.
    auto alert = std::dynamic_pointer_cast<CustomInfoAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleTextLabel->text(), localized(c.title));
    EXPECT_EQ(alert->messageLabel->text(), c.message);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // Four pop-ups were opened and one of them was for aerobic steps, so its action is counted once:
  // the other kinds must not report it.
  EXPECT_EQ(
      std::count(actions_.begin(), actions_.end(), "HISTORY_ACTIVITY_AEROBIC_STEP_POP_UP_ACTION"),
      1);
}

// --- the compact history

TEST_F(ActivityHistoryScreensTest, TheCompactHistoryListsTheWeeksDaysUnderTheirDates) {
  // The whole compact screen in one pass: title, period, goal link, sections, row, axis and
  // tooltips. The tour is marked as seen and the goal and both days are stored before the screen
  // opens, because it reads them while loading.
  tourSeen(true);
  storeGoal(10000);
  storeDay(today(), {.steps = 12000, .calories = 320, .distance = 8.2});
  storeDay(today() - kDay, {.steps = 6400, .calories = 210});
  auto screen = openCompact();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title, localized("activity_history_title"));
  EXPECT_EQ(screen->dataModel->readingType, ReadingFetchType::weekly);
  expectPeriodCarets(*screen->previousDateButton, *screen->nextDateButton);
  {
    // The edit-goal pencil shows in blue on the white screen.
    ASSERT_TRUE(screen->editGoalIconButton);
    auto& icon = *screen->editGoalIconButton;
    // Taken at scale 1, so a pixel's coordinates are the same as the view's points and the loops
    // can run over its bounds.
    auto picture = platform::ui::snapshotImage(icon, 1);
    ASSERT_TRUE(picture);
    int blue = 0;
    for (int y = 0; y < static_cast<int>(icon.bounds().size.height); ++y)
      for (int x = 0; x < static_cast<int>(icon.bounds().size.width); ++x)
        if (auto p = picture->pixel(x, y); p && p->alpha > 128 && p->blue > p->red + 60)
          ++blue;
    EXPECT_GT(blue, 10) << "the pencil's blue pixels";
    // The pencil stands beside the goal link's title, a few points before it.
    const auto* window = app().window().get();
    const auto& pencil = icon.imageView();
    const auto& title = screen->editGoalButton->titleLabel();
    ASSERT_TRUE(pencil && title && !title->text().empty());
    // Both boxes are converted to the window first, because the picture and the title sit in
    // different buttons. The gap runs from the right edge of the pencil to the left edge of the
    // title.
    const double gap = title->convertRectTo(title->bounds(), window).minX() -
                       pencil->convertRectTo(pencil->bounds(), window).maxX();
    EXPECT_GE(gap, 2) << "the pencil on its title";
    EXPECT_LE(gap, 10) << "the pencil far from its title";
  }
  const size_t days = screen->dataModel->readingsDataSource.size();
  ASSERT_GE(days, 1u) << "today at least; yesterday when it is in this week";
  auto& table = *screen->readingsTableView;
  // Section 0 holds no day, so the days start at section 1, one section each. The first day's
  // header is 40 high and the following ones 50.
  EXPECT_EQ(screen->numberOfSections(table), 1 + static_cast<int>(days));
  EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 0);
  EXPECT_EQ(screen->heightForHeaderInSection(table, 1), 40);
  if (days > 1) {
    EXPECT_EQ(screen->heightForHeaderInSection(table, 2), 50);
  }
  EXPECT_EQ(screen->dayHeaderText(1),
            templateDateString(platform::Date(static_cast<double>(today() / 1000)), "en-US"));
  auto header = screen->viewForHeaderInSection(table, 1);
  ASSERT_TRUE(header && !header->subviews().empty());
  auto title = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews().front());
  ASSERT_TRUE(title);
  EXPECT_FALSE(title->text().empty()) << "the day's date, read back by the header";
  // Section 1 is the newest day, so its row must carry today's 12,000 steps; they exceed the goal,
  // so the share stops at 100%.
  auto cell =
      std::dynamic_pointer_cast<ActivityHistoryTableViewCell>(screen->cellForRowAt(table, {1, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->stepsCountLabel->text(), "12,000");
  EXPECT_EQ(cell->goalPercentageLabel->text(), "100%");
  {
    // Each value has its caption under it, so the row reads "12,000 steps", "320 kcal", "Goal".
    cell->setFrame(platform::ui::Rect(0, 0, 375, ActivityHistoryTableViewCell::closedHeight));
    cell->layoutIfNeeded();
    const std::pair<platform::ui::Label*, platform::ui::Label*> columns[] = {
        {cell->stepsCountLabel.get(), cell->stepsCaptionLabel.get()},
        {cell->caloriesBurnedLabel.get(), cell->caloriesCaptionLabel.get()},
        {cell->goalPercentageLabel.get(), cell->goalCaptionLabel.get()},
    };
    const std::string captions[] = {"def_steps", "def_calories", "def_goal"};
    for (size_t i = 0; i < std::size(columns); ++i) {
      SCOPED_TRACE(captions[i]);
      const auto [value, caption] = columns[i];
      ASSERT_TRUE(caption);
      EXPECT_EQ(caption->text(), localized(captions[i]));
      EXPECT_FALSE(caption->isHidden());
      EXPECT_EQ(caption->frame().minX(), value->frame().minX());
      // The caption starts no higher than where the value ends and stays within the closed row;
      // with the equal left edges this puts it directly under its number.
      EXPECT_GE(caption->frame().minY(), value->frame().maxY());
      EXPECT_LE(caption->frame().maxY(), ActivityHistoryTableViewCell::closedHeight);
    }
  }
  EXPECT_FALSE(screen->editGoalButton->isAdd());
  EXPECT_FALSE(screen->collapseButton->isHidden());
  auto& axis = *screen->activityGraphView->activityGraphView->leftAxis();
  // Today's 12,000 steps lie above the goal of 10,000 and set the top: 12,000 × 1.25 = 15,000.
  EXPECT_EQ(axis.axisMaximum(), 15000);
  draw("compact");
  // The chart writes its counts as the list beside it does: the goal and each bar's tooltip.
  auto& chart = *screen->activityGraphView->activityGraphView;
  EXPECT_EQ(labelTexts(drawnLeftAxisLabels(chart)),
            std::vector<std::string>{localized("def_goal") + " \n10,000"});
  auto marker = std::dynamic_pointer_cast<vantaline::GraphToolTipBase>(chart.marker());
  ASSERT_TRUE(marker && chart.data());
  std::set<std::string> tooltips;
  // One marker serves all the bars. It is refreshed for one highlight at a time and its text is
  // read at once, before the next refresh replaces it. The set drops repeats when several
  // highlights stand on the same day.
  for (const auto& highlight : chart.highlighted()) {
    marker->refreshContent(chart.data()->entryForHighlight(highlight), highlight);
    tooltips.insert(marker->label.value_or(""));
  }
  EXPECT_EQ(tooltips, (std::set<std::string>{"12,000", "6,400"}));
}

// A week's chart lays out the seven days of that week, each a slot named by its date as the rows'
// dates are ("Nov 05", day in two digits), all in view, and each bar stands on its own day's slot
// however few days or gaps the week has.
TEST_F(ActivityHistoryScreensTest, AWeeksChartShowsEachDayOfTheWeekWithBarsOnTheirDays) {
  tourSeen(true);
  storeGoal(10000);
  struct Case {
    const char* name;
    std::vector<int> stored;  // days after the week's first day
  };
  // The days stored per case, counted from the first day of the week. They cover both ends, a
  // hole, a lone bar and a full week, since a chart that packed its bars together would pass for
  // the full week alone.
  const Case cases[] = {
      {"at the week's start", {0, 1}},
      {"at the week's end", {5, 6}},
      {"with a gap", {1, 4}},
      {"one day", {2}},
      {"every day", {0, 1, 2, 3, 4, 5, 6}},
  };
  // Each case in a week of its own, stored before the screen opens: the previous weeks in turn.
  const auto thisWeek = startOfDay(startOfWeek(platform::Clock::now()).value());
  // The date of a day in the week of case `week`, where case 0 is last week. Case 2 with offset 4
  // is 4 - 21 = 17 days before the start of this week. The step is made by the calendar, so the
  // result stays a start of day.
  auto dayOf = [&](size_t week, int offset) {
    return platform::Calendar::current()
        .dateByAdding(platform::Calendar::Component::day, offset - 7 * static_cast<int>(week + 1),
                      thisWeek)
        .value();
  };
  // The days are stored at nine in the morning, not at midnight: a bar has to find its slot by the
  // calendar day and not by an equal timestamp. The step counts rise by 100 per day, so the bars
  // differ.
  for (size_t i = 0; i < std::size(cases); ++i)
    for (const int offset : cases[i].stored)
      storeDay(milliseconds(dayOf(i, offset)) + 9 * 3'600'000, {.steps = 5000.0 + 100 * offset});
  auto screen = openCompact();
  ASSERT_TRUE(screen);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    // One step back per case, so the screen's week and the case move together. The check on the
    // start date below catches a step that went wrong before the bars are compared with the wrong
    // week.
    screen->previousAction();
    app().settle();
    ASSERT_TRUE(screen->dataModel->readingStartDate);
    ASSERT_EQ(startOfDay(*screen->dataModel->readingStartDate), dayOf(i, 0));
    auto& chart = *screen->activityGraphView->activityGraphView;
    // Drawing the chart comes first, then the labels it drew are read.
    ASSERT_TRUE(platform::ui::snapshotImage(chart));
    std::vector<std::string> week;
    for (int offset = 0; offset < 7; ++offset)
      week.push_back(formattedDate(dayOf(i, offset), "MMM dd"));
    EXPECT_EQ(drawnXAxisLabels(chart), week) << "every day of the week, in view";
    // Slot 0 is centred on 0 and slot 6 on 6, each reaching half a slot to either side. Seven
    // whole slots therefore run from -0.5 to 6.5.
    EXPECT_NEAR(chart.lowestVisibleX(), -0.5, 0.01);
    EXPECT_NEAR(chart.highestVisibleX(), 6.5, 0.01);
    // Each bar on its day's slot, in both sets and in the highlights that place the tooltips.
    ASSERT_NO_FATAL_FAILURE(expectBarsOnSlots(chart, c.stored));
    // Of the cases, just the one with a gap has two days starting at 1, so the picture is written
    // once.
    if (c.stored.size() == 2 && c.stored.front() == 1)
      draw("week-with-gap");
  }
}

// A month's or a custom range's chart lays out every day of its period in order, four at a time,
// each a slot named by its date, every bar on its own day's slot and the days without steps as
// empty slots between them; it opens with the latest bar's day as its rightmost slot and pans back
// to the period's first day.
TEST_F(ActivityHistoryScreensTest, AMonthsOrARangesChartShowsEveryDayWithBarsOnTheirDays) {
  tourSeen(true);
  storeGoal(10000);
  // Steps by calendar days and goes back to the start of the day, so the results can be compared
  // for equality with the screen's dates.
  const auto dayAfter = [](platform::Date day, int days) {
    return startOfDay(platform::Calendar::current()
                          .dateByAdding(platform::Calendar::Component::day, days, day)
                          .value());
  };
  const auto thisMonth = startOfDay(startOfMonth(platform::Clock::now()).value());
  const auto lastMonth =
      startOfDay(platform::Calendar::current()
                     .dateByAdding(platform::Calendar::Component::month, -1, thisMonth)
                     .value());
  // Counts the days of last month by walking until this month begins, so the test holds for months
  // of 28 to 31 days.
  int lastMonthDays = 0;
  while (dayAfter(lastMonth, lastMonthDays).timeIntervalSince1970 < thisMonth.timeIntervalSince1970)
    ++lastMonthDays;
  // Sixteen days well before last month.
  const auto rangeStart = dayAfter(lastMonth, -40);
  // The range is saved before the screen opens, so tapping the custom segment uses it and no panel
  // gets in the way. The last day is part of the range: start plus 15 makes 16 days. It ends 25
  // days before last month begins, so the two cases share no stored day.
  Utilities::saveTimestamp(rangeStart, HistoryActivityViewController::customStartKey);
  Utilities::saveTimestamp(dayAfter(rangeStart, 15), HistoryActivityViewController::customEndKey);
  struct Case {
    const char* name;
    // The index of the button in the segment control: 1 is the month, 2 the custom range.
    size_t segment;
    // The month segment opens on the current month, so that case goes back one period; the custom
    // range is already the wanted one.
    bool previous;
    platform::Date first;
    int days;
    std::vector<int> stored;  // days after the period's first day
  };
  const Case cases[] = {
      {"last month", 1, true, lastMonth, lastMonthDays, {0, 3, 4, 20}},
      {"a custom range", 2, false, rangeStart, 16, {1, 4, 12}},
  };
  for (const auto& c : cases)
    for (const int offset : c.stored)
      storeDay(milliseconds(dayAfter(c.first, offset)) + 9 * 3'600'000,
               {.steps = 5000.0 + 100 * offset});
  auto screen = openCompact();
  ASSERT_TRUE(screen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(app().tap(screen->dateSegmentControl->buttons[c.segment]));
    app().settle();
    if (c.previous) {
      screen->previousAction();
      app().settle();
    }
    ASSERT_TRUE(screen->dataModel->readingStartDate);
    ASSERT_EQ(startOfDay(*screen->dataModel->readingStartDate), c.first);
    auto& chart = *screen->activityGraphView->activityGraphView;
    ASSERT_NO_FATAL_FAILURE(expectBarsOnSlots(chart, c.stored));
    // The axis ends half a slot behind the last day, whose slot number is one less than the count:
    // 16 days end at 15.5. Days without steps after the last bar are included.
    EXPECT_EQ(chart.xAxis()->axisMaximum(), c.days - 0.5) << "every day of the period";
    // The names of four neighbouring slots, the number in view at a time.
    auto labelsFrom = [&](int firstSlot) {
      std::vector<std::string> days;
      for (int slot = firstSlot; slot < firstSlot + 4; ++slot)
        days.push_back(formattedDate(dayAfter(c.first, slot), "MMM dd"));
      return days;
    };
    ASSERT_TRUE(platform::ui::snapshotImage(chart));
    // The last stored day is the rightmost of four slots, so the first is three before it: for
    // last month slots 17 to 20, for the range slots 9 to 12.
    EXPECT_EQ(drawnXAxisLabels(chart), labelsFrom(c.stored.back() - 3))
        << "the latest bar's day the rightmost in view";
    if (c.previous)
      draw("month-with-gaps");
    // The left edge of slot 0, as far back as the period goes.
    chart.moveViewToX(-0.5);
    ASSERT_TRUE(platform::ui::snapshotImage(chart));
    EXPECT_EQ(drawnXAxisLabels(chart), labelsFrom(0)) << "the period's first four days";
  }
}

// The compact chart keeps the standard 8 points from the sides of its area, and its bars end no
// nearer the screen's right edge than the rows' texts start from its left; in portrait and on the
// full-screen chart of a turned phone.
TEST_F(ActivityHistoryScreensTest, TheCompactChartStandsInsideThePageMargins) {
  // Four days, as many as the chart shows at once, so a bar may reach into the last slot at the
  // right. The turned pass uses the same screen after the portrait one, and the teardown turns the
  // phone back.
  tourSeen(true);
  for (int i = 0; i < 4; ++i)
    storeDay(today() - int64_t{i} * kDay, {.steps = 4500.0 + 1000 * i});
  auto screen = openCompact();
  ASSERT_TRUE(screen);
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "full screen" : "portrait");
    if (turned) {
      app().rotate(platform::ui::InterfaceOrientation::landscapeRight);
      settleRunLoop(app(), 1);
      ASSERT_TRUE(screen->graphIsFullScreen);
    }
    const auto* window = app().window().get();
    const double width = window->bounds().width();
    auto& graph = *screen->activityGraphView;
    auto& area = *graph.superview();
    // Measured in the coordinates of the graph's parent, so the 8 points are checked on all four
    // sides of that area and not against the window.
    const auto inArea = graph.convertRectTo(graph.bounds(), &area);
    EXPECT_NEAR(inArea.minX(), 8, 0.5);
    EXPECT_NEAR(area.bounds().width() - inArea.maxX(), 8, 0.5);
    EXPECT_NEAR(inArea.minY(), 8, 0.5);
    EXPECT_NEAR(area.bounds().height() - inArea.maxY(), 8, 0.5);
    // The four slots' bars fill the plotting area, the newest in the rightmost slot.
    auto& chart = *graph.activityGraphView;
    // The content rectangle is the part of the chart where bars are drawn, without the axis
    // labels; its right edge in the window is where the last slot ends.
    const double barsEnd =
        chart.convertRectTo(chart.viewPortHandler()->contentRect(), window).maxX();
    EXPECT_GE(width - barsEnd, HistoryBaseViewController::graphSideMargin() +
                                   HistoryBaseViewController::rowTextInset)
        << "the newest bar against the screen's edge";
    // The goal link and its row are hidden on the full-screen graph, so their place is checked in
    // portrait.
    if (!turned) {
      draw("compact-margins");
      expectGoalLinkEndsOverExpandPicture(*navigation_->view(), *screen->editGoalButton,
                                          *screen->collapseButton);
    }
  }
}

TEST_F(ActivityHistoryScreensTest, TheCompactHistoryWithoutDaysShowsAnEmptyLoneSection) {
  tourSeen(true);
  auto screen = openCompact();
  ASSERT_TRUE(screen);
  auto& table = *screen->readingsTableView;
  // The section without a day at the top and a single empty one below it. That one has no header,
  // an empty date text and a cell of another kind, so asking for its date or row must work with no
  // day behind it.
  EXPECT_EQ(screen->numberOfSections(table), 2);
  EXPECT_EQ(screen->heightForHeaderInSection(table, 1), 0);
  EXPECT_EQ(screen->dayHeaderText(1), "");
  EXPECT_FALSE(
      std::dynamic_pointer_cast<ActivityHistoryTableViewCell>(screen->cellForRowAt(table, {1, 0})));
  EXPECT_TRUE(screen->collapseButton->isHidden());
  // No goal is stored either, so the link offers to add one.
  EXPECT_TRUE(screen->editGoalButton->isAdd());
  EXPECT_FALSE(screen->activityGraphView->welcomDisplayView->isHidden());
}

TEST_F(ActivityHistoryScreensTest, TheCustomSegmentUsesTheStoredRangeOrOpensThePanel) {
  tourSeen(true);
  storeDay(today() - 3 * kDay, {.steps = 500});
  // The range runs from five days ago to yesterday and the stored day is three days ago, so it is
  // the one row expected. The dates are in seconds, hence the division of the milliseconds by
  // 1,000.
  const platform::Date start(static_cast<double>((today() - 5 * kDay) / 1000));
  const platform::Date end(static_cast<double>((today() - kDay) / 1000));
  // The first pass has a saved range and the second removes both keys again. A new screen is
  // opened each time, after the defaults are in place.
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored);
    if (stored) {
      Utilities::saveTimestamp(start, HistoryActivityViewController::customStartKey);
      Utilities::saveTimestamp(end, HistoryActivityViewController::customEndKey);
    } else {
      platform::UserDefaults::standard()->removeObjectForKey(
          HistoryActivityViewController::customStartKey);
      platform::UserDefaults::standard()->removeObjectForKey(
          HistoryActivityViewController::customEndKey);
    }
    auto screen = openCompact();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().tap(screen->dateSegmentControl->buttons[2]));
    app().settle();
    EXPECT_EQ(screen->dataModel->readingType, ReadingFetchType::custom);
    EXPECT_TRUE(recorded("HISTORY_ACTIVITY_CUSTOM_RANGE_TAP"));
    // With a saved range the panel stays hidden and the days show at once; without one it opens,
    // and while it is open the screen refuses to turn.
    EXPECT_EQ(screen->customReadingsDateSetView->isHidden(), stored);
    EXPECT_EQ(screen->shouldAutorotate(), stored) << "no turning while the panel shows";
    if (stored) {
      EXPECT_EQ(screen->dataModel->readingStartDate, start);
      EXPECT_EQ(screen->dataModel->readingsDataSource.size(), 1u);
      EXPECT_FALSE(screen->customReadingsCalendarButton->isHidden());
      continue;
    }
    // The period shown before the panel is dismissed. Cancelling must close the panel and leave
    // this untouched, although the segment already stands on custom.
    const auto before = screen->dataModel->readingStartDate;
    screen->customReadingsDateSetView->didCancelDateSetView();
    EXPECT_TRUE(screen->customReadingsDateSetView->isHidden());
    EXPECT_EQ(screen->dataModel->readingStartDate, before) << "cancelling keeps the period";
  }
}

TEST_F(ActivityHistoryScreensTest, TurningThePhoneShowsTheCompactGraphFullScreen) {
  tourSeen(true);
  storeDay(today(), {.steps = 4200});
  auto screen = openCompact();
  ASSERT_TRUE(screen);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  settleRunLoop(app(), 1);
  // Turning the phone has the same effect as the expand button: the button becomes selected, and
  // the navigation bar, table, goal row and segments make room for the graph. Turning back has to
  // undo it.
  EXPECT_TRUE(screen->collapseButton->isSelected());
  EXPECT_TRUE(screen->graphIsFullScreen);
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(screen->viewWithActivityTable->isHidden());
  EXPECT_TRUE(screen->editGoalContainerView->isHidden());
  EXPECT_TRUE(screen->dateSegmentContainerView->isHidden());
  draw("compact-full-screen");
  EXPECT_TRUE(showsImageNamed(*screen->collapseButton, "HistoryCollapse")) << "the way back";
  // The period row spans the turned graph: its arrows at the ends, the range centred between.
  const auto inWindow = [](const platform::ui::View& v) {
    // A null target means the window's coordinates. The buttons, the label and the graph have
    // different parents, and their edges can be compared only in a common system.
    return v.convertRectTo(v.bounds(), nullptr);
  };
  const auto graph = inWindow(*screen->graphParentView);
  const auto previous = inWindow(*screen->previousDateButton);
  const auto next = inWindow(*screen->nextDateButton);
  const auto range = inWindow(*screen->dateLabel);
  EXPECT_GT(graph.width(), graph.height()) << "the graph turned with the phone";
  EXPECT_GE(previous.minX(), graph.minX());
  EXPECT_LE(previous.minX() - graph.minX(), 20) << "\"<\" at the left end";
  EXPECT_LE(next.maxX(), graph.maxX());
  EXPECT_LE(graph.maxX() - next.maxX(), 20) << "\">\" at the right end";
  EXPECT_NEAR(range.midX(), graph.midX(), 1) << "the range centred over the graph";
  // The range text lies between the two arrows without touching either, and the check that its
  // text is not cut shows that it was not squeezed to get there.
  EXPECT_LE(previous.maxX(), range.minX());
  EXPECT_LE(range.maxX(), next.minX());
  EXPECT_FALSE(screen->dateLabel->textIsCut()) << screen->dateLabel->text();
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  settleRunLoop(app(), 1);
  EXPECT_FALSE(screen->collapseButton->isSelected());
  EXPECT_TRUE(showsImageNamed(*screen->collapseButton, "HistoryExpand"));
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_FALSE(screen->viewWithActivityTable->isHidden());
}

TEST_F(ActivityHistoryScreensTest, EditingTheGoalMovesTheGoalLine) {
  tourSeen(true);
  storeGoal(10000);
  storeDay(today(), {.steps = 4200});
  auto screen = openCompact();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->editGoalButton));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(recorded("HISTORY_ACTIVITY_EDIT_GOAL_ACTION"));
  // The goals screen comes up inside a navigation controller of its own, so its class is checked
  // on the first controller in there.
  auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      navigation_->presentedViewController());
  ASSERT_TRUE(presented);
  ASSERT_FALSE(presented->viewControllers().empty());
  EXPECT_EQ(presented->viewControllers().front()->className(), "GoalsViewController");
  EXPECT_EQ(screen->checkRepeatedView, "HistoryActivityAddGoalScreen");
  // Stored directly, in place of typing into the goals screen. The shown history learns of it when
  // that screen is dismissed, so the store comes before the dismissal.
  storeGoal(9000);
  screen->dismissGoalsViewController();
  settleRunLoop(app(), 1);
  auto& axis = *screen->activityGraphView->activityGraphView->leftAxis();
  // The goal line is the last one added, after the guide lines, so `back()` finds it wherever it
  // lies among them.
  EXPECT_EQ(limits(axis).back(), 9000) << "the goal line";
  EXPECT_EQ(screen->dataModel->userGoals, 9000);
}

// --- the extended history

// Every count of days around the page of 50, in each period with a filter of its own and a custom
// range the user types: a user who drags the extended graph to its left end has every day of the
// period in it, and the list scrolled to its end shows the same days.
class ActivityExtendedPagingTest : public ActivityHistoryScreensTest,
                                   public ::testing::WithParamInterface<int> {
 protected:
  using Days = std::vector<std::shared_ptr<HistoryActivityData>>;
  // Compares the rows by identity and not by their values: the full list and the paged one hold
  // the same objects, so equal sets mean the same days, whatever their order. The pointers are
  // good while the model keeps its rows.
  static std::set<const HistoryActivityData*> daysOf(const Days& days) {
    std::set<const HistoryActivityData*> out;
    for (const auto& day : days)
      out.insert(day.get());
    return out;
  }
};

TEST_P(ActivityExtendedPagingTest, TheGraphAndTheListReachTheOldestDayOfThePeriod) {
  tourSeen(true);
  useActivityDashboard("EXTENDED");  // the region whose activity history pages
  // The days run back from today without a gap, so the number of days expected in any period can
  // be worked out from the count.
  const int count = GetParam();
  for (int i = 0; i < count; ++i)
    storeDay(today() - int64_t{i} * 86'400'000, {.steps = 1000.0 + i});
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  auto& bar = *screen->customDateSelectionView;
  auto& model = *screen->viewModel;
  // The custom range typed: the days from a month ago to the day before yesterday.
  const int64_t customFirst = today() - 30 * kDay, customLast = today() - 2 * kDay;
  for (const auto& button :
       {bar.allButton, bar.weeklyButton, bar.monthlyButton, bar.customButton}) {
    SCOPED_TRACE(button->currentTitle());
    // The round before left the screen in list mode; the graph has to be on show again before it
    // can be dragged.
    if (screen->isListMode())
      screen->headerDidToggleChartList();
    ASSERT_TRUE(app().tap(button));
    settleRunLoop(app(), 1);
    if (button == bar.customButton) {
      // No range is stored, so the custom button opens the entry panel and the two dates are typed
      // in.
      ASSERT_FALSE(screen->customReadingsDateSelectionView->isHidden());
      ASSERT_TRUE(enterCustomRange(app(), *screen->customReadingsDateSelectionView,
                                   platform::Date(static_cast<double>(customFirst) / 1000),
                                   platform::Date(static_cast<double>(customLast) / 1000)));
      settleRunLoop(app(), 1);
    }
    // `activities` holds all the days of the period and `readingsDataSource` the pages loaded so
    // far. The first is the measure, and the second has to grow until it matches.
    const auto expected = daysOf(model.activities);
    if (button == bar.allButton) {
      EXPECT_EQ(expected.size(), static_cast<size_t>(count)) << "all: every stored day";
    }
    if (button == bar.customButton) {
      // Every stored day of the range, each from the typed days.
      EXPECT_EQ(expected.size(), static_cast<size_t>(std::max(0, std::min(count, 31) - 2)));
      for (const auto& day : model.activities) {
        ASSERT_TRUE(day->stepsStart());
        EXPECT_GE(*day->stepsStart(), customFirst);
        EXPECT_LE(*day->stepsStart(), customLast);
      }
    }
    auto& chart = screen->historyActivityExtendedGraphView->activityGraphView;
    if (!expected.empty()) {
      // An empty period has no bars to drag, so this is left out for it. The callback tells the
      // helper how many days are loaded, as dragging to the end brings in further pages.
      ASSERT_TRUE(dragChartToItsOldestEnd(app(), chart, 1000, 0.1,
                                          [&] { return model.readingsDataSource.size(); }));
      EXPECT_EQ(daysOf(model.readingsDataSource), expected) << "the graph holds every day";
      // Within one slot of the axis's start, so the graph did reach its end and did not just load
      // the days out of sight.
      EXPECT_LE(chart->lowestVisibleX(), chart->xAxis()->axisMinimum() + 1)
          << "the oldest bar is in view";
    }

    // The list scrolled to its end.
    screen->headerDidToggleChartList();
    app().settle();
    ASSERT_TRUE(screen->isListMode());
    auto& table = *screen->readingTableView;
    // Scrolls to the end again and again until a pass brings no new days. The limit of 1,000
    // passes turns an endless growth into a failure.
    for (int i = 0;; ++i) {
      ASSERT_LT(i, 1000) << "the list kept growing";
      const size_t before = model.readingsDataSource.size();
      table.layoutIfNeeded();
      // The layout just before makes the content height current. The offset goes 20 points beyond
      // the end, as a pull would, and a list shorter than its view counts as 0 instead of a
      // negative offset.
      table.setContentOffset(
          {0, std::max(table.contentSize().height - table.bounds().height(), 0.0) + 20});
      settleRunLoop(app(), 0.1);
      if (model.readingsDataSource.size() == before)
        break;
    }
    EXPECT_EQ(daysOf(model.readingsDataSource), expected);
  }
}

// Nothing, one day, the three counts around a full page, one day more than two pages, and a long
// history of forty pages.
INSTANTIATE_TEST_SUITE_P(Counts,
                         ActivityExtendedPagingTest,
                         ::testing::Values(0, 1, 49, 50, 51, 101, 2000));

TEST_F(ActivityHistoryScreensTest, TheExtendedHistoryRestoresItsPeriodAndListChoice) {
  tourSeen(true);
  storeDay(today(), {.steps = 3000});
  struct Case {
    int64_t choice;
    bool list;
    ReadingFetchType type;
    std::vector<std::string> actions;
  };
  // A kept choice is put back as if the user had tapped it, so the monthly case reports its tap
  // and the list one. Without a choice nothing is restored and no action may be recorded.
  const Case cases[] = {
      // No kept choice: the bar's "All" and all the days (not the region's week).
      {0, false, ReadingFetchType::all, {}},
      {3,
       true,
       ReadingFetchType::monthly,
       {"HISTORY_ACTIVITY_MONTHLY_TAP", "HISTORY_ACTIVITY_LIST_TAP_ACTION"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    auto defaults = platform::UserDefaults::standard();
    // Both defaults are written before the screen opens, as it reads them while loading, and the
    // record is cleared so that it holds the actions of this opening alone.
    defaults->setInteger(c.choice, HistoryActivityExtendedViewController::selectedGraphChoiceKey);
    defaults->setBool(c.list, HistoryActivityExtendedViewController::viewTypeListKey);
    actions_.clear();
    auto screen = openExtended();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->viewModel->readingType, c.type);
    EXPECT_EQ(screen->isListMode(), c.list);
    // The column headings take 70 points above the list and no room above the chart.
    EXPECT_EQ(screen->readingHeaderViewHeight->constant(), c.list ? 70 : 0);
    for (const auto& action : c.actions)
      EXPECT_TRUE(recorded(action)) << action;
    if (c.actions.empty()) {
      EXPECT_TRUE(actions_.empty());
    }
    // The header shows its goal row and its chart/list button whole: the picture inside it, each
    // text's line (about 18 points of a 14-point font) around its centre too.
    auto& header = *screen->activityHeaderView;
    // Checks the middle of the part and not its whole box, because a label may be taller than its
    // text. A label 40 points high centred at y = 10 passes: its line takes 1 to 19, although its
    // box starts at -10. A picture lower than 18 points is checked in full.
    const auto inHeader = [&header](const platform::ui::View& part) {
      const auto box = part.convertRectTo(part.bounds(), &header);
      const double half = std::min(box.size.height, 18.0) / 2;
      const double middle = box.origin.y + box.size.height / 2;
      return middle - half >= 0 && middle + half <= header.bounds().size.height;
    };
    EXPECT_TRUE(inHeader(*header.selectionViewLabel));
    EXPECT_TRUE(inHeader(*header.selectionViewImageView));
    EXPECT_TRUE(inHeader(*header.goalLabel));
    draw(c.list ? "extended-list" : "extended-chart");
  }
}

// The extended list's figures stand under their column headings, each starting where its heading
// does and drawn whole within its column, and the steps read at the size of the burned calories
// beside them; also a long day's counts on a phone.
TEST_F(ActivityHistoryScreensTest, TheExtendedListsFiguresStandUnderTheirHeadings) {
  tourSeen(true);
  storeGoal(10000);
  storeDay(today(), {.steps = 18240, .calories = 1040.5});
  // The list mode is set in the defaults, so the screen opens with the list and its headings.
  platform::UserDefaults::standard()->setBool(
      true, HistoryActivityExtendedViewController::viewTypeListKey);
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->isListMode());
  // The table gives a cell just for a row in sight, so this also shows that the row is on the
  // screen and laid out.
  auto cell = std::dynamic_pointer_cast<HistoryActivityExtendedTableViewCell>(
      screen->readingTableView->cellForRow({0, 0}));
  ASSERT_TRUE(cell) << "the day's row in sight";
  ASSERT_EQ(cell->stepsCountLabel->text(), "18,240");
  const auto inWindow = [](const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), nullptr);
  };
  // The gap each value keeps to the next column: the small date a narrow one, the large bold
  // counts one as wide as the row's side inset, so 18,240 and 1,040.5 read as two numbers.
  const struct {
    platform::ui::Label* heading;
    platform::ui::Label* value;
    platform::ui::Label* next;  // the next column's heading; none for the last
    double gap;
  } columns[] = {
      {screen->dateColumnHeader.get(), cell->dateLabel.get(), screen->stepsColumnHeader.get(), 8},
      {screen->stepsColumnHeader.get(), cell->stepsCountLabel.get(),
       screen->burnedColumnHeader.get(), 16},
      {screen->burnedColumnHeader.get(), cell->caloriesBurnedLabel.get(),
       screen->goalsColumnHeader.get(), 16},
      {screen->burnedColumnSubHeader.get(), cell->caloriesBurnedLabel.get(), nullptr, 0},
      {screen->goalsColumnHeader.get(), cell->goalPercentageLabel.get(), nullptr, 0},
      {screen->goalsColumnSubHeader.get(), cell->goalPercentageLabel.get(), nullptr, 0},
  };
  for (const auto& c : columns) {
    SCOPED_TRACE(c.heading->text());
    // The left edges are compared with half a point of tolerance, for the headings and for their
    // second lines as well.
    EXPECT_NEAR(inWindow(*c.value).minX(), inWindow(*c.heading).minX(), 0.5) << c.value->text();
    EXPECT_FALSE(c.value->textIsCut()) << c.value->text();
    if (c.next) {
      // The box of the label may reach further than its text, so the right end is taken from the
      // text as it is drawn.
      const auto drawn = c.value->convertRectTo(c.value->drawnTextRect(), nullptr);
      EXPECT_LE(drawn.maxX() + c.gap, inWindow(*c.next).minX())
          << c.value->text() << " runs into " << c.next->text();
    }
  }
  // The burned calories are attributed text and carry their font in its runs; the first run starts
  // with the number, and its size is the one the steps must have.
  const auto burned = cell->caloriesBurnedLabel->attributedText();
  ASSERT_FALSE(burned.runs().empty());
  ASSERT_TRUE(burned.runs().front().attributes.font);
  EXPECT_EQ(cell->stepsCountLabel->font().pointSize(),
            burned.runs().front().attributes.font->pointSize());
  draw("extended-list-columns");
}

// Share on the extended history hands the share report the period the screen shows.
TEST_F(ActivityHistoryScreensTest, TheExtendedShareHandsTheShownPeriodToTheShareReport) {
  tourSeen(true);
  storeDay(today(), {.steps = 3000});
  platform::UserDefaults::standard()->setInteger(
      static_cast<int64_t>(ReadingFetchType::monthly),
      HistoryActivityExtendedViewController::selectedGraphChoiceKey);
  // Called before sharing, so that the screen opened by the share action is one that keeps the
  // dates handed to it.
  recordHandedSharePeriods();
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->viewModel->readingType, ReadingFetchType::monthly);
  ASSERT_TRUE(screen->viewModel->readingStartDate && screen->viewModel->readingEndDate);
  // The opening has already recorded the restored monthly tap; what is found afterwards comes from
  // the share action.
  actions_.clear();
  screen->shareAction();
  app().settle();
  EXPECT_TRUE(recorded("HISTORY_TAB_SHARE_ACTION"));
  auto share =
      std::dynamic_pointer_cast<HandedShareReportScreen>(navigation_->viewControllers().back());
  ASSERT_TRUE(share) << "the share report, for a user without cloud data";
  EXPECT_EQ(share->selectedShareType, vantaline::ShareType::Activity);
  ASSERT_TRUE(share->handedStartDate);
  EXPECT_EQ(*share->handedStartDate, *screen->viewModel->readingStartDate);
  EXPECT_EQ(share->handedEndDate, *screen->viewModel->readingEndDate);
}

TEST_F(ActivityHistoryScreensTest, TheExtendedCustomFilterWithoutARangeOpensThePicker) {
  tourSeen(true);
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  // Selecting custom with no saved range shows the entry panel, and the choice is kept at once, as
  // 4, before any dates are given.
  screen->customDateSelectionView->select(DateSelectionType::custom);
  app().advance(1);
  EXPECT_FALSE(screen->customReadingsDateSelectionView->isHidden());
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey(
                HistoryActivityExtendedViewController::selectedGraphChoiceKey),
            4);
  const platform::Date start(static_cast<double>((today() - 4 * kDay) / 1000));
  const platform::Date end(static_cast<double>(today() / 1000));
  screen->applyCustomRange(start, end);
  app().advance(1);
  EXPECT_TRUE(screen->customReadingsDateSelectionView->isHidden());
  // The row grows from 50 to 95 once a range is applied and the panel has gone.
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 95);
  // The range is saved under the compact history's key, so both histories share one custom range.
  EXPECT_EQ(savedDate(HistoryActivityViewController::customStartKey), start);
}

TEST_F(ActivityHistoryScreensTest, TheExtendedHistoryWithoutDaysShowsOneEmptyRowAndNoGoal) {
  tourSeen(true);
  platform::UserDefaults::standard()->setBool(
      true, HistoryActivityExtendedViewController::viewTypeListKey);
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  auto& table = *screen->readingTableView;
  // The list keeps one row with no day behind it, and that row shows "--" for its date.
  EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 1);
  EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 0);
  EXPECT_TRUE(screen->graphViewBottomTextLabel->isHidden());
  // No goal is no "Goal 0 daily steps".
  EXPECT_EQ(screen->activityHeaderView->goalLabel->text(), localized("def_no_goal_set_text"));
  EXPECT_TRUE(screen->activityHeaderView->goalEditButton->isAdd());
  auto cell = std::dynamic_pointer_cast<HistoryActivityExtendedTableViewCell>(
      screen->cellForRowAt(table, {0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->dateLabel->text(), "--");
  EXPECT_FALSE(screen->shouldAutorotate()) << "the list does not turn";
}

// The goal row's link reads "Add" without a goal and "Edit" with one, and stands at the row's
// end, level with the full-screen button below it (not halfway along the row).
TEST_F(ActivityHistoryScreensTest, TheExtendedGoalLinkReadsAddOrEditAtTheRowsEnd) {
  tourSeen(true);
  storeDay(today(), {.steps = 3000});
  struct Case {
    int64_t goal;
    const char* title;
  };
  // The case without a goal comes first, because a stored goal stays for the rest of the test.
  for (const Case& c : {Case{0, "def_add"}, Case{10000, "def_edit"}}) {
    SCOPED_TRACE(c.goal);
    if (c.goal)
      storeGoal(c.goal);
    auto screen = openExtended();
    ASSERT_TRUE(screen);
    auto& header = *screen->activityHeaderView;
    auto& link = *header.goalEditButton;
    EXPECT_EQ(link.isAdd(), c.goal == 0);
    EXPECT_EQ(link.titleLabel()->text(), localized(c.title));
    // The title's label can be wider than its text, which is centred in it. The visible end is
    // therefore the middle plus half the text's own width, and that end must line up with the
    // right edge of the full-screen button.
    const auto title = link.titleLabel()->convertRectTo(link.titleLabel()->bounds(), nullptr);
    const auto text = link.titleLabel()->intrinsicContentSize();
    const auto expand = header.expandButton->convertRectTo(header.expandButton->bounds(), nullptr);
    EXPECT_NEAR(title.midX() + text.width / 2, expand.maxX(), 2) << "the link ends the row";
    const auto goal = header.goalLabel->convertRectTo(header.goalLabel->bounds(), nullptr);
    EXPECT_NEAR(goal.minX(), 16, 1);
  }
}

// The extended graph shows four days' slots whatever the history's length: the bar of a single
// day is as wide as one of a long history (not a block over half the graph), and the latest bar
// stands whole at the right, as far from the edge as from its neighbour.
TEST_F(ActivityHistoryScreensTest, TheExtendedGraphsBarsKeepTheirWidthAndTheLastOneIsWhole) {
  tourSeen(true);
  // One day first, then seven; the second pass adds to the days already stored and opens a new
  // screen.
  for (const int days : {1, 7}) {
    SCOPED_TRACE(days);
    for (int i = 0; i < days; ++i)
      storeDay(today() - int64_t{i} * kDay, {.steps = 3000.0 + 500 * i});
    auto screen = openExtended();
    ASSERT_TRUE(screen);
    auto& chart = *screen->historyActivityExtendedGraphView->activityGraphView;
    auto bars = chart.barData();
    ASSERT_TRUE(bars);
    EXPECT_NEAR(chart.visibleXRange(), 4, 0.01);
    const auto plot = chart.viewPortHandler()->contentRect();
    // Four slots share the plotting area and a bar takes 0.7 of its slot, which leaves 0.15 on
    // either side. On an area 300 points wide a slot is 75, a bar 52.5 and the room at the right
    // edge 11.25.
    const double slot = plot.width() / 4;
    const double last = bars->xMax();
    // The bar's two edges in pixels, worked out from its centre and half its width in slot units,
    // so the drawn size is measured and not the setting.
    const double left =
        chart.pixelForValues(last - bars->barWidth / 2, 0, platform::charts::AxisDependency::left)
            .x;
    const double right =
        chart.pixelForValues(last + bars->barWidth / 2, 0, platform::charts::AxisDependency::left)
            .x;
    EXPECT_NEAR(right - left, 0.7 * slot, 1);
    EXPECT_NEAR(plot.maxX() - right, 0.15 * slot, 1) << "half the room between two bars";
  }
}

// Each of the four bars in sight carries its day's date and steps above it, in a box inside the
// bar's own slot: no neighbour's box covers part of the date, and the date is written whole, on
// the phone's graph and on one too narrow for the text at its full size.
TEST_F(ActivityHistoryScreensTest, TheExtendedGraphsBarLabelsStayWholeInsideTheirSlots) {
  tourSeen(true);
  for (int i = 0; i < 4; ++i)
    storeDay(today() - int64_t{i} * kDay, {.steps = 6000.0 + 150 * i});
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  draw("extended-bar-labels");
  auto& chart = *screen->historyActivityExtendedGraphView->activityGraphView;
  const auto& rows = screen->viewModel->readingsDataSource;
  ASSERT_EQ(rows.size(), 4u);
  // The second width leaves at most 55 points per slot, less than the text needs at full size, so
  // the text has to shrink rather than be cut.
  for (const double width : {chart.bounds().width(), 220.0}) {
    SCOPED_TRACE(width);
    auto frame = chart.frame();
    frame.size.width = width;
    chart.setFrame(frame);
    // A new frame alone does not place the labels again; the chart is told to recompute before its
    // highlights are counted.
    chart.notifyDataSetChanged();
    ASSERT_EQ(chart.highlighted().size(), 4u);
    auto drawn = drawnBarChart(chart, platform::graphics::Color::whiteColor(),
                               colorFromHexString("#0A1F44", 1), 20);
    // Blank texts, such as empty axis labels, would spoil the count of four.
    std::erase_if(drawn.texts, [](const auto& t) { return t.text.empty(); });
    expectBubblesApartAndWhole(drawn, 4);
    // The marker shares its view with the sleep graph, which alone shows the dot under the
    // box: over a step bar it would be a loose spot in the bar's colour above the bar's top.
    std::vector<platform::graphics::Rect> dots;
    // Anything in the bars' colour that is narrower than 20 points is taken for a dot. A real bar
    // is wider even on the narrow graph, where 0.7 of a slot comes to at most 38.5 points. The
    // dots are checked first and then removed, so that the bars can be counted.
    std::copy_if(drawn.bars.begin(), drawn.bars.end(), std::back_inserter(dots),
                 [](const auto& r) { return r.width() < 20; });
    EXPECT_TRUE(dots.empty()) << dots.size() << " dots over the bars";
    std::erase_if(drawn.bars, [](const auto& r) { return r.width() < 20; });
    ASSERT_EQ(drawn.bars.size(), 4u);
    // The boxes, the bars and the rows are matched by index from left to right, and the index is
    // also the slot's x value.
    for (size_t i = 0; i < drawn.bubbles.size(); ++i) {
      const double x = static_cast<double>(i);
      EXPECT_LE(drawn.bubbles[i].maxY(), drawn.bars[i].minY() + 0.5)
          << "the box stands over its bar, the tallest one's too";
      const auto at = [&](double value) {
        return chart.pixelForValues(value, 0, platform::charts::AxisDependency::left).x;
      };
      SCOPED_TRACE(i);
      const auto& box = drawn.bubbles[i];
      // A slot reaches half a unit to either side of its bar; half a point is allowed for
      // rounding.
      EXPECT_GE(box.minX(), at(x - 0.5) - 0.5) << "into the slot on the left";
      EXPECT_LE(box.maxX(), at(x + 0.5) + 0.5) << "into the slot on the right";
      const auto text = std::find_if(drawn.texts.begin(), drawn.texts.end(), [&](const auto& t) {
        return t.bounds.midX() > box.minX() && t.bounds.midX() < box.maxX();
      });
      ASSERT_NE(text, drawn.texts.end());
      // The date is the first line of the label and the steps follow after the line break.
      EXPECT_EQ(text->text.substr(0, text->text.find('\n')), rows[i]->dateText(false));
      // The part of the text that is visible must be the whole of it, so a date cut by the edge of
      // its box fails here even though the string itself is complete.
      EXPECT_TRUE(text->visibleBounds == text->bounds) << text->text << " is clipped";
    }
  }
}

TEST_F(ActivityHistoryScreensTest, TheExtendedGraphGoesFullScreenInLandscape) {
  tourSeen(true);
  storeGoal(10000);
  for (int i = 0; i < 7; ++i)
    storeDay(today() - int64_t{i} * kDay, {.steps = 2000.0 + 1500 * i});
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->shouldAutorotate());
  EXPECT_EQ(screen->activityHeaderView->goalLabel->text(),
            localized("def_goal") + " 10,000 daily steps");
  // In landscape the graph takes the whole screen: the bars of the system and the navigation, the
  // filter row and the goal header go, the last two by a height of 0.
  app().rotate(platform::ui::InterfaceOrientation::landscapeRight);
  settleRunLoop(app(), 1);
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(screen->shouldHideStatusBar);
  EXPECT_TRUE(screen->customDateSelectionView->isHidden());
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 0);
  EXPECT_EQ(screen->headerHeightConstraint->constant(), 0);
  draw("extended-full-screen");
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  settleRunLoop(app(), 1);
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_EQ(screen->headerHeightConstraint->constant(), 55);
  // At least 50, because the row also has a taller form when it shows a custom range.
  EXPECT_GE(screen->customDatePickerViewHeightConstraint->constant(), 50);
}

// A change of the tab bar's tabs stops the shown screen following its graph's expand button.
TEST_F(ActivityHistoryScreensTest, ATabBarChangeStopsTheExtendedHistoryFollowingItsGraph) {
  tourSeen(true);
  storeDay(today(), {.steps = 3000});
  auto screen = openExtended();
  ASSERT_TRUE(screen);
  auto& center = platform::NotificationCenter::defaultCenter();
  // Checked before the post, so that the later checks show a removal and not an observer that was
  // never there.
  ASSERT_TRUE(center.isObserving(screen.get(), notificationname::activityGraphExpand()));
  center.post(notificationname::dashboardTabbarOptionChange());
  EXPECT_FALSE(center.isObserving(screen.get(), notificationname::activityGraphExpand()));
  // The screen also drops the observer that brought it this news, so a second change finds nothing
  // to remove.
  EXPECT_FALSE(center.isObserving(screen.get(), notificationname::dashboardTabbarOptionChange()));
}

TEST_F(ActivityHistoryScreensTest, TheTourPointsAtTheChartOrListSwitchByMode) {
  storeDay(today(), {.steps = 3000});
  for (const bool list : {false, true}) {
    SCOPED_TRACE(list);
    // Dismissing a step marks it as seen, so the second pass would have no tour without this
    // reset.
    tourSeen(false);
    platform::UserDefaults::standard()->setBool(
        list, HistoryActivityExtendedViewController::viewTypeListKey);
    auto screen = openExtended();
    ASSERT_TRUE(screen);
    std::vector<std::string> shown;
    // Walks through the tour by dismissing one step after another. The name is taken before the
    // dismissal, which moves on to the next step, and the limit of 10 ends the loop if the tour
    // does not.
    for (int i = 0; i < 10 && screen->currentTutorialOverlayItem; ++i) {
      shown.push_back(screen->currentTutorialOverlayItem->name);
      EXPECT_FALSE(screen->shouldAutorotate()) << "no turning while a step shows";
      screen->didDismissOverlay();
      app().advance(1);
    }
    auto has = [&](const char* name) {
      return std::find(shown.begin(), shown.end(), name) != shown.end();
    };
    // The tour points at the switch to the other mode: in the list at the chart button, in the
    // chart at the list button. The goal step belongs to both.
    EXPECT_EQ(has("TUTORIAL_OVERLAY_CHART"), list);
    EXPECT_EQ(has("TUTORIAL_OVERLAY_LIST_BUTTON"), !list);
    EXPECT_TRUE(has("TUTORIAL_OVERLAY_EDIT_GOAL"));
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("TUTORIAL_OVERLAY_EDIT_GOAL"));
    navigation_->popViewController(false);
    app().settle();
  }
}

}  // namespace
}  // namespace apptest::activityhistoryscreenstest
