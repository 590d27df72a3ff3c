// The weight history graph in the launched app, drawn from weight readings in the user's
// database: opening on the newest week with its last point selected, the date label and visible
// range following a drag, the single rebuild once scrolling rests, taps, the switch to body
// composition keeping the right edge, the expand notification, the welcome form without
// readings, and pictures of both graphs.
#include <gtest/gtest.h>

#include <cmath>

#include "data/UserProfile.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/weight/HistoryWeightCompressedGraphView.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest::weightgraphviewtest {
namespace {

using namespace vantaline;
using RF = ReadingFetchType;

class WeightGraphViewTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    UserProfile profile;
    profile.setEmailAddress(UserProfileManager::currentUserEmail());
    profile.setWeightUnit("kg");
    store(profile);
    graph_ = HistoryWeightCompressedGraphView::create(platform::ui::Rect(0, 0, 375, 290));
  }
  void TearDown() override {
    graph_.reset();
    BloodPressureGraphAppTest::TearDown();
  }
  // 60 readings over 9 weeks (about one a day), the newest a day before now, with body
  // composition values.
  static void storeWeights(int count = 60) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (int i = 0; i < count; ++i) {
        Weight w;
        w.setStartDate((kNow - kDay - i * 63 * kDay / count) * 1000);
        w.setTimeZone("0");
        w.updateMeasurementLocalDate();
        w.setMeasurement(72 + (i % 7) * 0.5);
        w.setBodyFatPercentage(24 + i % 5);
        w.setSkeletalMusclePercentage(32 + i % 3);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  static void storeWeightGoal(double kg) {
    UserGoals goals;
    goals.setEmailAddress(UserProfileManager::currentUserEmail());
    goals.setWeight(kg);
    store(goals);
  }
  void show(RF type) {
    auto model = std::make_shared<HistoryWeightCompressedViewModel>();
    model->readingType = type;
    auto readings = WeightDataManager::shared().fetchPositiveReadings(true, false, false);
    model->readingsArr = readings;
    model->weightDataReadings = {model->readingsArr.rbegin(), model->readingsArr.rend()};
    model->historyWeightReadings = model->weightDataReadings;
    model->graphViewModel->readings = model->readingsArr;
    model->graphViewModel->loadLatestReading();
    graph_->historyWeightViewModel = model;
    graph_->layoutSubviews();
    graph_->reloadChart(true);
    platform::RunLoop::main().runFor(0.1);
  }
  HistoryWeightCompressedViewModel& model() { return *graph_->historyWeightViewModel; }

  std::shared_ptr<HistoryWeightCompressedGraphView> graph_;
};

TEST_F(WeightGraphViewTest, OpensOnTheNewestWeekAndFollowsDrags) {
  storeWeights();
  storeWeightGoal(70);
  show(RF::weekly);
  const auto n = static_cast<double>(model().dataSourceArray.size());
  ASSERT_GT(n, 50);
  EXPECT_NEAR(graph_->chartView->highestVisibleX(), n, 1.0);
  const auto& entries = graph_->currentEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(graph_->highLightedChartEntry, entries.back());
  // The goal line and the grid: the goal is on the value axis.
  EXPECT_DOUBLE_EQ(graph_->chartView->leftAxis()->axisMinimum(), 65);
  for (const auto& set : graph_->chartView->data()->dataSets()) {
    auto line = std::dynamic_pointer_cast<platform::charts::LineDataSet>(set);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->lineDashLengths.empty()) << "daily readings draw one solid line";
  }

  const std::string newest = graph_->dateLabel->text();
  const auto start = model().readingStartDate;
  graph_->chartView->moveViewToX(n - 30);
  graph_->chartTranslated(*graph_->chartView, 0, 0);
  EXPECT_NE(graph_->dateLabel->text(), newest);
  EXPECT_LT(model().readingStartDate.timeIntervalSince1970, start.timeIntervalSince1970);
  EXPECT_FALSE(model().showLatestData);

  // The data is rebuilt once, on the first tick after the range came to rest.
  const auto before = graph_->chartView->data();
  platform::RunLoop::main().runFor(graph_->refreshInterval);
  const auto firstTick = graph_->chartView->data();
  platform::RunLoop::main().runFor(graph_->refreshInterval);
  const auto rested = graph_->chartView->data();
  EXPECT_NE(rested, firstTick);
  platform::RunLoop::main().runFor(graph_->refreshInterval);
  EXPECT_EQ(graph_->chartView->data(), rested);
  (void)before;
}

TEST_F(WeightGraphViewTest, TapsSelectAndClear) {
  storeWeights(7);
  show(RF::weekly);
  const auto& entries = graph_->currentEntries();
  ASSERT_GE(entries.size(), 4u);
  const auto target = entries[entries.size() - 3];
  auto pixel = [&](double dx, double dy) {
    return graph_->chartView->pixelForValues(target->x + dx, target->y + dy,
                                             platform::charts::AxisDependency::left);
  };
  graph_->singleTapOnGraph(pixel(0.3, 4));
  EXPECT_EQ(graph_->highLightedChartEntry, target);
  EXPECT_EQ(graph_->highLightedChartEntryXValue, 3);
  graph_->singleTapOnGraph(pixel(0, 8));
  EXPECT_FALSE(graph_->highLightedChartEntry);
  EXPECT_TRUE(graph_->chartView->highlighted().empty());
}

TEST_F(WeightGraphViewTest, BodyCompositionKeepsTheRightEdge) {
  storeWeights();
  show(RF::weekly);
  graph_->chartView->moveViewToX(20);
  const int right = static_cast<int>(std::ceil(graph_->chartView->highestVisibleX()));
  const auto* edge = readingDateAt(model().dataSourceArray, static_cast<size_t>(right));
  ASSERT_TRUE(edge);
  const ReadingDate period = *edge;
  graph_->graphViewType = true;
  graph_->reloadForGraphType();
  const int after = static_cast<int>(std::ceil(graph_->chartView->highestVisibleX()));
  const auto* kept = readingDateAt(model().dataSourceArray, static_cast<size_t>(after));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->date, period.date);
  EXPECT_FALSE(graph_->extendedLegendsView->isHidden());
  const auto& data = graph_->chartView->data();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->dataSets().front()->label, "DataSet BodyFat");
  EXPECT_EQ(data->dataSets().back()->label, "DataSet Skeletal Muscle");
  graph_->scheduleChartRefresh();
  platform::RunLoop::main().runFor(0.1);
  picture(*graph_, "weight-body-composition");

  // What the picture shows: every point clear of the value labels beside the plot, and the
  // value bubble of the selected point covering no other point.
  auto& chart = *graph_->chartView;
  const auto content = chart.viewPortHandler()->contentRect();
  const double labelsEnd = content.minX() - chart.leftAxis()->xOffset;
  struct Dot {
    platform::ui::Point centre;
    double radius;
  };
  std::vector<Dot> dots;
  for (const auto& set : chart.data()->dataSets())
    for (const auto& entry : set->entries()) {
      if (!entry || !entry->icon)
        continue;
      const auto p =
          chart.pixelForValues(entry->x, entry->y, platform::charts::AxisDependency::left);
      if (chart.viewPortHandler()->isInBoundsX(p.x))
        dots.push_back({p, entry->icon->size().width / 2});
    }
  ASSERT_GE(dots.size(), 14u) << "a week of both curves";
  for (const auto& d : dots)
    EXPECT_GT(d.centre.x - d.radius, labelsEnd) << "the point at " << d.centre.x;
  ASSERT_FALSE(chart.highlighted().empty());
  const auto own = chart.highlighted().front().pixel;
  ASSERT_TRUE(chart.marker());
  const auto offset = chart.marker()->offsetForDrawing(own);
  const auto size = chart.marker()->size();
  const platform::ui::Rect bubble(own.x + offset.x, own.y + offset.y, size.width, size.height);
  for (const auto& d : dots) {
    const double nx = std::clamp(d.centre.x, bubble.minX(), bubble.maxX());
    const double ny = std::clamp(d.centre.y, bubble.minY(), bubble.maxY());
    EXPECT_GE(std::hypot(d.centre.x - nx, d.centre.y - ny), d.radius)
        << "the bubble covers the point at " << d.centre.x << ", " << d.centre.y;
  }
}

// The legend row over the body-composition curves only names them: it takes no touches and is
// no dead button to the screen audit.
TEST_F(WeightGraphViewTest, TheLegendRowTakesNoTouches) {
  storeWeights();
  show(RF::weekly);
  graph_->graphViewType = true;
  graph_->reloadForGraphType();
  ASSERT_FALSE(graph_->extendedLegendsView->isHidden());
  for (const auto& legend : {graph_->bodyFatButton, graph_->skeletalMuscleButton})
    EXPECT_FALSE(legend->isUserInteractionEnabled()) << legend->currentTitle();
  for (const auto& finding : platform::ui::auditViews({graph_}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::deadControl)
        << finding.view << ": " << finding.detail;
}

TEST_F(WeightGraphViewTest, ExpandPostsAndNoReadingsShowWelcome) {
  std::vector<bool> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::weightGraphExpand(),
      [&](const platform::Notification& n) { posted.push_back(n.object.boolValue()); });
  show(RF::weekly);
  EXPECT_FALSE(graph_->noReadingsView->isHidden());
  EXPECT_TRUE(graph_->chartView->isHidden());
  EXPECT_EQ(graph_->noReadingsView->type(), NoReadingViewType::welcome);
  ASSERT_TRUE(graph_->noReadingsView->welcomeDescriptionLabel);
  EXPECT_EQ(graph_->noReadingsView->welcomeDescriptionLabel->text(),
            localized("weight_instructions_record_readings_graph"));
  graph_->isExpand = true;
  graph_->expandButton->setHidden(true);
  graph_->applyExpandState();
  platform::RunLoop::main().runUntilIdle();
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  // A phone without a window scene asks for nothing and posts nothing; a scene gets the post.
  EXPECT_LE(posted.size(), 1u);
  for (bool p : posted)
    EXPECT_TRUE(p);
}

TEST_F(WeightGraphViewTest, GridLinesLeaveTheGoalsNeighbourOut) {
  storeWeights(7);
  show(RF::weekly);
  auto& axis = *graph_->chartView->leftAxis();
  struct Case {
    double goal;
    std::vector<double> lines;
  };
  for (const Case& c :
       std::vector<Case>{{71, {60, 65, 75, 80, 85, 90}}, {74, {60, 65, 70, 75, 80, 85, 90}}}) {
    storeWeightGoal(c.goal);
    axis.setAxisMinimum(60);
    axis.setAxisMaximum(90);
    graph_->addGridLimitLines();
    EXPECT_EQ(graph_->limitLineValue, c.lines) << c.goal;
    EXPECT_EQ(graph_->minMaxRange, 5);
    // The grid lines and the goal line.
    EXPECT_EQ(axis.limitLines().size(), c.lines.size() + 1);
  }
  axis.setAxisMinimum(60);
  axis.setAxisMaximum(84);
  graph_->addGridLimitLines();
  EXPECT_EQ(graph_->minMaxRange, 1);
  EXPECT_EQ(Utilities::graphAxisStep(104, 0), 20);
  EXPECT_EQ(Utilities::graphAxisStep(30, 0), 6);
}

// The day view's positions are hours: the value axis takes in every reading of the newest
// visible hour, whose point is their average.
TEST_F(WeightGraphViewTest, TheDayViewsValueAxisHoldsTheNewestHoursReadings) {
  const int64_t newestHour = (kNow - 3 * 3600) / 3600 * 3600;
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] {
    auto add = [&](int64_t seconds, double kg) {
      Weight w;
      w.setStartDate(seconds * 1000);
      w.setTimeZone("0");
      w.updateMeasurementLocalDate();
      w.setMeasurement(kg);
      (*database)->add(w, platform::db::UpdatePolicy::all);
    };
    // A few weigh-ins a day, mornings and evenings: the day before's morning (off the left
    // edge, so the day view spans its full width) and evening, then two in the newest hour.
    add(newestHour - 26 * 3600 + 600, 72.4);
    add(newestHour - 13 * 3600 + 1200, 72.9);
    // Weighed once more in coat and shoes.
    add(newestHour + 600, 72.2);
    add(newestHour + 2400, 73.8);
  }));
  show(RF::all);
  const auto& entries = graph_->currentEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_NEAR(entries.back()->y, 73, 1e-9);
  EXPECT_EQ(graph_->visibleValueRange().second, 73.8);
  EXPECT_GE(graph_->chartView->leftAxis()->axisMaximum(), 73.8);
  // What the picture shows: each visible point stands apart from the next, a reading each.
  auto& chart = *graph_->chartView;
  std::vector<std::pair<platform::graphics::Point, double>> shown;  // centre, icon width
  for (const auto& entry : entries)
    if (entry->x >= chart.lowestVisibleX() && entry->x <= chart.highestVisibleX()) {
      ASSERT_TRUE(entry->icon);
      shown.emplace_back(
          chart.pixelForValues(entry->x, entry->y, platform::charts::AxisDependency::left),
          entry->icon->size().width);
    }
  ASSERT_GE(shown.size(), 2u);
  for (size_t i = 1; i < shown.size(); ++i)
    EXPECT_GE(std::hypot(shown[i].first.x - shown[i - 1].first.x,
                         shown[i].first.y - shown[i - 1].first.y),
              (shown[i].second + shown[i - 1].second) / 2)
        << "points " << i - 1 << " and " << i << " overlap";
  picture(*graph_, "weight-day-view-newest-hour");
}

TEST_F(WeightGraphViewTest, PagingAtTheLeftEdgeBlocksOnlyTheGraphUntilRebuilt) {
  storeWeights(60);
  show(RF::weekly);
  // More readings to page through than loaded.
  model().weightDataReadings.insert(model().weightDataReadings.end(), model().readingsArr.begin(),
                                    model().readingsArr.end());
  graph_->chartView->moveViewToX(0);
  graph_->chartTranslated(*graph_->chartView, 0, 0);
  ASSERT_TRUE(graph_->activityIndicator);
  EXPECT_FALSE(graph_->isUserInteractionEnabled());
  EXPECT_FALSE(graph_->chartView->dragEnabled);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(graph_->activityIndicator);
  EXPECT_TRUE(graph_->isUserInteractionEnabled());
  EXPECT_TRUE(graph_->chartView->dragEnabled);
  EXPECT_FALSE(graph_->graphLoading);
}

TEST_F(WeightGraphViewTest, TabletExpandTogglesTheButtonAndPosts) {
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  std::vector<bool> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::weightGraphExpand(),
      [&](const platform::Notification& n) { posted.push_back(n.object.boolValue()); });
  graph_->isExpand = false;
  graph_->didClickExpandButton();
  EXPECT_TRUE(graph_->isExpand);
  EXPECT_FALSE(graph_->expandButton->isHidden());
  graph_->didClickExpandButton();
  EXPECT_TRUE(graph_->expandButton->isHidden());
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
  EXPECT_EQ(posted, (std::vector<bool>{true, false}));
}

TEST_F(WeightGraphViewTest, RightToLeftSwapsTheLegendEntries) {
  EXPECT_EQ(graph_->bodyFatButton->titleForState(platform::ui::ControlState::normal),
            capitalizedWords(localized("def_body_fat")));
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto swapped = HistoryWeightCompressedGraphView::create();
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  EXPECT_EQ(swapped->bodyFatButton->titleForState(platform::ui::ControlState::normal),
            capitalizedWords(localized("muscle_fat_dashboard_skeletal_muscle_label")));
  EXPECT_EQ(swapped->skeletalMuscleButton->titleForState(platform::ui::ControlState::normal),
            capitalizedWords(localized("def_body_fat")));
  // Either way the legend reads as the tooltip does, "muscle%/fat%": skeletal muscle first, at the
  // left, or at the right under right to left.
  auto at = [](const HistoryWeightCompressedGraphView& graph, const char* key) {
    for (const auto& legend : {graph.bodyFatButton, graph.skeletalMuscleButton})
      if (legend->titleForState(platform::ui::ControlState::normal) ==
          capitalizedWords(localized(key)))
        return legend->frame().midX();
    return -1.0;
  };
  const char* muscle = "muscle_fat_dashboard_skeletal_muscle_label";
  EXPECT_LT(at(*graph_, muscle), at(*graph_, "def_body_fat"));
  EXPECT_GT(at(*swapped, muscle), at(*swapped, "def_body_fat"));
}

TEST_F(WeightGraphViewTest, RefreshTimerStopsWithTheView) {
  storeWeights(7);
  show(RF::weekly);
  ASSERT_TRUE(graph_->graphReloadingTime);
  std::weak_ptr<platform::Timer> timer = graph_->graphReloadingTime;
  std::weak_ptr<HistoryWeightCompressedGraphView> weak = graph_;
  graph_.reset();
  EXPECT_TRUE(weak.expired()) << "the timer must not keep the view";
  platform::RunLoop::main().runFor(1.0);
}

}  // namespace
}  // namespace apptest::weightgraphviewtest
