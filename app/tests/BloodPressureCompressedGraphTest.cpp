// The compressed blood-pressure history graph in the launched app, drawn from readings in the
// user's database: data sets and dashed gap runs, the x range, the welcome panel, the y axis with
// its grid and goals, the average label, selection and taps, paging at the left edge with the
// loading on the graph alone, deletions and the expand control.
#include <gtest/gtest.h>

#include "history/HistoryClasses.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/WindowScene.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"

namespace apptest::bpcompressedgraphtest {
namespace {

using namespace vantaline;
using RF = ReadingFetchType;
using platform::charts::LineDataSet;

class BloodPressureCompressedGraphTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    useHistoryType("COMPRESSED");
    graph_ = HistoryBloodPressureCompressedGraphView::create(platform::ui::Rect(0, 0, 375, 260));
  }
  void TearDown() override {
    graph_.reset();
    BloodPressureGraphAppTest::TearDown();
  }
  void show(RF type, GraphType graphType = GraphType::bloodPressure) {
    graph_->historyBloodPressureViewModel = loadedCompressed(type);
    graph_->graphViewType = graphType;
    graph_->layoutSubviews();
    graph_->reloadInitial();
  }
  std::vector<std::shared_ptr<LineDataSet>> sets() const {
    std::vector<std::shared_ptr<LineDataSet>> out;
    if (const auto& data = graph_->chartView->data())
      for (const auto& set : data->dataSets())
        out.push_back(std::dynamic_pointer_cast<LineDataSet>(set));
    return out;
  }
  HistoryBloodPressureCompressedViewModel& model() {
    return *graph_->historyBloodPressureViewModel;
  }

  std::shared_ptr<HistoryBloodPressureCompressedGraphView> graph_;
};

TEST_F(BloodPressureCompressedGraphTest, SetsRunsAndTheXRange) {
  storeReadings({{kNow - 101 * kDay, 130, 85}, {kNow - kDay, 120, 80}});
  show(RF::weekly);
  const auto all = sets();
  ASSERT_FALSE(all.empty());
  // Systolic sets first, then the diastolic ones, each black, 3 wide, no circles.
  size_t firstDiastolic = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i]->label == "DataSet Diastolic" && firstDiastolic == all.size())
      firstDiastolic = i;
    if (i >= firstDiastolic)
      EXPECT_EQ(all[i]->label, "DataSet Diastolic");
    else
      EXPECT_EQ(all[i]->label, "DataSet Systolic");
    EXPECT_FALSE(all[i]->drawCirclesEnabled);
    EXPECT_EQ(all[i]->mode, platform::charts::LineMode::horizontalBezier);
  }
  ASSERT_LT(firstDiastolic, all.size());
  EXPECT_TRUE(all[firstDiastolic]->drawVerticalHighlightIndicatorEnabled);
  EXPECT_FALSE(all[0]->drawVerticalHighlightIndicatorEnabled);
  // The run across the 100 days is thin and dashed.
  int dashed = 0;
  for (const auto& set : all)
    if (!set->lineDashLengths.empty()) {
      ++dashed;
      EXPECT_EQ(set->lineWidth, 1);
      EXPECT_EQ(set->lineDashLengths, (std::vector<double>{3, 4}));
    }
  EXPECT_EQ(dashed, 2) << "one gap run a series";
  EXPECT_TRUE(graph_->spansGap(platform::Date(0), platform::Date(100 * kDay)));
  model().fetchType = RF::yearly;
  EXPECT_FALSE(graph_->spansGap(platform::Date(0), platform::Date(100 * kDay)));

  // Pulse: pulse sets only.
  graph_->graphViewType = GraphType::pulse;
  graph_->reloadChart();
  for (const auto& set : sets())
    EXPECT_EQ(set->label, "DataSet Pulse");
}

// Two keys or more: a free slot at either end, so the readings stand clear of the axis texts
// and every key keeps its day label (two keys once had the first on the texts, no free slot).
TEST_F(BloodPressureCompressedGraphTest, EveryKeyStandsInItsSlotClearOfTheAxisTexts) {
  storeReadings({{kNow - 2 * kDay}, {kNow - kDay}});
  for (size_t keys : {2u, 3u}) {
    SCOPED_TRACE(keys);
    show(RF::weekly);
    ASSERT_EQ(model().dataSourceArray.size(), keys);
    EXPECT_EQ(graph_->chartView->xAxis()->axisMinimum(), -1);
    EXPECT_EQ(graph_->chartView->xAxis()->axisMaximum(), static_cast<double>(keys));
    ASSERT_TRUE(platform::ui::snapshotImage(*graph_, 1));
    apptest::expectPointsClearOfTheAxisTexts(*graph_->chartView);
    storeReadings({{kNow - 3 * kDay}});
  }
}

TEST_F(BloodPressureCompressedGraphTest, NoKeysShowTheWelcomePanelAndHideTheSelector) {
  std::optional<bool> hidden;
  graph_->hideSegmentControl = [&](bool hide) { hidden = hide; };
  show(RF::weekly);
  EXPECT_FALSE(graph_->noReadingsView->isHidden());
  EXPECT_TRUE(graph_->chartView->isHidden());
  EXPECT_EQ(hidden, true);
  EXPECT_EQ(graph_->noReadingsView->type(), NoReadingViewType::welcome);
  ASSERT_TRUE(graph_->noReadingsView->welcomeDescriptionLabel);
  EXPECT_EQ(graph_->noReadingsView->welcomeDescriptionLabel->text(),
            localized("bp_start_readings_message"));
  EXPECT_EQ(graph_->noReadingsView->welcomeTitleLabel->text(),
            localized("def_welcome_no_readings_message"));
  // With a paired watch of the Korvane line the watch message.
  pair(kPairedWatch336);
  graph_->updateNoReadingsView();
  EXPECT_EQ(graph_->noReadingsView->welcomeDescriptionLabel->text(),
            localized("bp_start_kv_readings_message"));
  // Readings bring the chart back and the selector.
  storeReadings({{kNow - kDay}});
  show(RF::weekly);
  EXPECT_TRUE(graph_->noReadingsView->isHidden());
  EXPECT_FALSE(graph_->chartView->isHidden());
  EXPECT_EQ(hidden, false);
}

TEST_F(BloodPressureCompressedGraphTest, GoalsSetTheAxisAndKeepTheBandFreeOfGridLines) {
  storeReadings({{kNow - 3 * kDay, 150, 90}, {kNow - 2 * kDay, 120, 55}, {kNow - kDay, 130, 70}});
  storeGoals(130, 80);
  graph_->showGoalsSelectedByUser = true;
  int bandRedraws = 0;
  graph_->updateBgView = [&] { ++bandRedraws; };
  show(RF::weekly);
  const auto& axis = *graph_->chartView->leftAxis();
  // 55 − 5 to 150 + 20 on round lines 25 apart; none in the goal band 75 to 135.
  EXPECT_EQ(axis.axisMinimum(), 50);
  EXPECT_EQ(axis.axisMaximum(), 175);
  EXPECT_EQ(graph_->limitLineValue, (std::vector<double>{50, 150, 175}));
  EXPECT_EQ(graph_->minMaxRange, 5);
  EXPECT_EQ(axis.limitLines().size(), 3u);
  EXPECT_GE(bandRedraws, 1);
  auto goals = std::dynamic_pointer_cast<HistoryBloodPressureCompressedYAxisLabelFormatterForGoals>(
      axis.valueFormatter());
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->systolicGoal, 130);
  EXPECT_EQ(goals->averageValue, 105);
  EXPECT_EQ(goals->limitLineValue, graph_->limitLineValue);
  graph_->scheduleChartRefresh();
  platform::RunLoop::main().runUntilIdle();
  // Not drawn alone: with goals the history screen lays its goal band behind the graph, and the
  // screen's goal tests draw the two together.

  // A span under 25 keeps a slack of 1.
  graph_->chartView->leftAxis()->setAxisMinimum(100);
  graph_->chartView->leftAxis()->setAxisMaximum(120);
  graph_->drawGridLines();
  EXPECT_EQ(graph_->minMaxRange, 1);
}

TEST_F(BloodPressureCompressedGraphTest, GoalsWithoutARecordKeepTheFirstBounds) {
  storeReadings({{kNow - 2 * kDay, 150, 90}, {kNow - kDay, 120, 55}});
  graph_->showGoalsSelectedByUser = true;
  show(RF::weekly);
  const auto& axis = *graph_->chartView->leftAxis();
  EXPECT_EQ(axis.axisMaximum(), 170);  // 150 + 20
  EXPECT_EQ(axis.axisMinimum(), 50);   // 55 - 5
  auto goals = std::dynamic_pointer_cast<HistoryBloodPressureCompressedYAxisLabelFormatterForGoals>(
      axis.valueFormatter());
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->systolicGoal, 0);
  EXPECT_EQ(goals->diastolicGoal, 0);
  EXPECT_EQ(goals->averageValue, 100);
  EXPECT_TRUE(goals->limitLineValue.empty());
}

TEST_F(BloodPressureCompressedGraphTest, AverageLabelAndPulseGrid) {
  storeReadings(
      {{kNow - 3 * kDay, 130, 90, 60}, {kNow - 2 * kDay, 120, 80, 70}, {kNow - kDay, 110, 70, 80}});
  show(RF::weekly);
  graph_->scheduleChartRefresh();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(graph_->averageBPReadingLabel->isHidden());
  EXPECT_EQ(graph_->averageBPReadingLabel->text(),
            localized("bp_average_label") + ": 120/80 " + localized("def_mm_hg"));
  EXPECT_NE(graph_->accessibilityLabel.find("120/80"), std::string::npos);
  // The newest point is selected after the refresh.
  ASSERT_TRUE(graph_->highLightedChartEntry);
  EXPECT_EQ(graph_->highLightedChartEntryXValue, 1);

  graph_->graphViewType = GraphType::pulse;
  graph_->reloadChart();
  graph_->refreshAverageLabel();
  EXPECT_TRUE(graph_->averageBPReadingLabel->isHidden());
  // Pulse 60 to 80: round lines 10 apart from 50.
  EXPECT_EQ(graph_->limitLineValue, (std::vector<double>{50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(graph_->chartView->leftAxis()->axisMinimum(), 50);
}

TEST_F(BloodPressureCompressedGraphTest, TheAverageCoversTheWholePeriodOfTheLastKey) {
  // 2024-12-02, 2024-12-20 and 2024-11-10, all at noon.
  storeReadings({{1'733'140'800, 130, 90}, {1'734'696'000, 110, 70}, {1'731'240'000, 150, 100}});
  show(RF::yearly);
  ASSERT_EQ(model().dataSourceArray.size(), 2u);
  const auto december = std::get<ReadingDate>(model().dataSourceArray[1]);
  // A month key reaches to the month's end: both December readings.
  graph_->updateAverageLabel(december, december);
  EXPECT_EQ(model().bpSysAverage, 120);
  EXPECT_EQ(model().bpDiaAverage, 80);
  // A day key of a custom range reaches to the day's end only.
  model().fetchType = RF::custom;
  const ReadingDate secondOfDecember{platform::Date(1'733'097'600), 0};
  graph_->updateAverageLabel(secondOfDecember, secondOfDecember);
  EXPECT_EQ(model().bpSysAverage, 130);
}

TEST_F(BloodPressureCompressedGraphTest, TapsSelectAndClear) {
  std::vector<Reading> list;
  for (int d = 1; d <= 7; ++d)
    list.push_back({kNow - d * kDay, 110 + d * 3, 70 + d});
  storeReadings(list);
  show(RF::weekly);
  graph_->chartView->moveViewToX(-1);
  const auto& entries = graph_->currentEntries();
  ASSERT_EQ(entries.size(), 7u);
  const auto target = entries[3];
  const auto pixel = [&](double dx, double dy) {
    return graph_->chartView->pixelForValues(target->x + dx, target->y + dy,
                                             platform::charts::AxisDependency::left);
  };
  graph_->handleSingleTap(pixel(0, 0));
  ASSERT_EQ(graph_->highLightedChartEntry, target);
  EXPECT_EQ(graph_->highLightedChartEntryXValue, 4);
  // A tap on the diastolic point selects the systolic point of its x.
  const auto& diastolic = model().diaChartDataEntries;
  graph_->handleSingleTap(graph_->chartView->pixelForValues(
      diastolic[5]->x, diastolic[5]->y, platform::charts::AxisDependency::left));
  ASSERT_TRUE(graph_->highLightedChartEntry);
  EXPECT_EQ(graph_->highLightedChartEntry, entries[5]);
  // 0.7 left of the oldest point, the nearest one.
  graph_->handleSingleTap(graph_->chartView->pixelForValues(
      entries[0]->x - 0.7, entries[0]->y, platform::charts::AxisDependency::left));
  EXPECT_FALSE(graph_->highLightedChartEntry);
  EXPECT_TRUE(graph_->chartView->highlighted().empty());
  // The newest point when asked.
  graph_->updateVisibleRange(true);
  EXPECT_EQ(graph_->highLightedChartEntry, entries.back());
}

TEST_F(BloodPressureCompressedGraphTest, PagingAtTheLeftEdgeKeepsTheSelectionAndTheTouches) {
  storeReadings(daily(60));
  show(RF::all);
  const size_t loaded = model().readings.size();
  ASSERT_LT(loaded, model().bpReadingsList.size());
  ASSERT_LT(model().pageSize(), static_cast<int64_t>(model().bpReadingsList.size()));
  // Select the newest point.
  graph_->scheduleChartRefresh();
  platform::RunLoop::main().runUntilIdle();
  picture(*graph_, "compressed-all");
  const auto selected = graph_->highLightedChartEntry;
  ASSERT_TRUE(selected);

  graph_->chartView->moveViewToX(2);
  ASSERT_EQ(graph_->chartView->lowestVisibleX(), 2);
  graph_->handleChartTranslation();
  EXPECT_EQ(model().readings.size(), loaded);
  EXPECT_FALSE(graph_->activityIndicator);

  graph_->chartView->moveViewToX(1);
  graph_->handleChartTranslation();
  graph_->handleChartTranslation();  // a second pan while loading adds nothing
  const size_t paged = model().readings.size();
  EXPECT_EQ(paged, loaded + static_cast<size_t>(model().pageSize()));
  EXPECT_FALSE(graph_->isUserInteractionEnabled());
  EXPECT_FALSE(graph_->chartView->dragEnabled);
  ASSERT_TRUE(graph_->activityIndicator);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(model().readings.size(), paged);
  EXPECT_TRUE(graph_->isUserInteractionEnabled());
  EXPECT_TRUE(graph_->chartView->dragEnabled);
  EXPECT_FALSE(graph_->activityIndicator);
  EXPECT_FALSE(graph_->graphLoading);
  // The same point is still selected: its place from the end did not change.
  ASSERT_TRUE(graph_->highLightedChartEntry);
  EXPECT_EQ(graph_->highLightedChartEntry->y, selected->y);
  EXPECT_EQ(graph_->highLightedChartEntry, graph_->currentEntries().back());
  // The readings at the left edge stay in view: the view moved by the keys added.
  EXPECT_GT(graph_->chartView->lowestVisibleX(), 1);
}

TEST_F(BloodPressureCompressedGraphTest, DeletionsBeforeTheViewShiftItInsideKeepIt) {
  std::vector<Reading> list;
  for (int d = 1; d <= 20; ++d)
    list.push_back({kNow - d * kDay, 110 + d, 70});
  storeReadings(list);
  show(RF::weekly);
  graph_->chartView->moveViewToX(8);
  const double before = graph_->chartView->lowestVisibleX();
  const size_t keys = model().dataSourceArray.size();
  // A reading inside the visible keys: the view stays.
  const BloodPressure inside = model().bpReadingsList[5];  // newest first: 6 days ago
  graph_->markDeletion(inside);
  EXPECT_TRUE(model().updateXValueAfterDeletion);
  // The oldest reading lies before the view: the view follows the removed key.
  const BloodPressure oldest = model().bpReadingsList.back();
  graph_->markDeletion(oldest);
  EXPECT_FALSE(model().updateXValueAfterDeletion);
  model().oldDataSourceCount = static_cast<int64_t>(keys);
  model().readings =
      HistoryBloodPressureCompressedViewModel::removeReading(oldest, model().readings);
  model().deleteReading(oldest);
  bool done = false;
  graph_->restoreScrollPosition({}, [&] { done = true; });
  EXPECT_TRUE(done);
  const auto removed =
      static_cast<double>(keys) - static_cast<double>(model().dataSourceArray.size());
  ASSERT_GT(removed, 0);
  EXPECT_EQ(graph_->chartView->lowestVisibleX(), before - removed);
  // Inside: unchanged.
  const double now = graph_->chartView->lowestVisibleX();
  graph_->markDeletion(inside);
  model().oldDataSourceCount = static_cast<int64_t>(model().dataSourceArray.size());
  graph_->restoreScrollPosition({}, {});
  EXPECT_EQ(graph_->chartView->lowestVisibleX(), now);
  // The end of the visible range plus a day's page step.
  ASSERT_TRUE(graph_->visibleRangeEndTime());
  EXPECT_EQ(*graph_->visibleRangeEndTime() % 86'400'000, 0);
}

TEST_F(BloodPressureCompressedGraphTest, ExpandOnAPhoneTurnsItAndOnATabletOnlyTheButton) {
  storeReadings({{kNow - kDay}});
  show(RF::weekly);
  // The history screen lets the phone turn.
  delegate_->setOrientationLock(platform::ui::InterfaceOrientationMask::allButUpsideDown);
  std::vector<bool> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::bloodPressureGraphExpand(),
      [&](const platform::Notification& note) { posted.push_back(note.object.boolValue()); });
  graph_->didClickExpandButton();
  EXPECT_EQ(posted, std::vector<bool>{true});
  platform::RunLoop::main().runUntilIdle();
  app().settle();
  EXPECT_EQ(platform::ui::WindowScene::firstConnected()->interfaceOrientation(),
            platform::ui::InterfaceOrientation::landscapeRight);
  graph_->layoutSubviews();
  EXPECT_TRUE(graph_->isExpand);
  EXPECT_FALSE(graph_->expandButton->isHidden());
  graph_->didClickExpandButton();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(platform::ui::WindowScene::firstConnected()->interfaceOrientation(),
            platform::ui::InterfaceOrientation::portrait);

  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  posted.clear();
  graph_->isExpand = false;
  graph_->didClickExpandButton();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(posted, std::vector<bool>{true});
  EXPECT_FALSE(graph_->expandButton->isHidden());
  EXPECT_EQ(platform::ui::WindowScene::firstConnected()->interfaceOrientation(),
            platform::ui::InterfaceOrientation::portrait);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace apptest::bpcompressedgraphtest
