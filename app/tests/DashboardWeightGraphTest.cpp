// The dashboard weight graph in the launched app over the user's stored readings: the value
// axis arithmetic of the weight and body-composition graphs in each style, the goal and guide
// lines, a single reading's x range, taps on and above a point, the legends that take no touches,
// and the empty state.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/charts/ChartData.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/ScreenAudit.h"
#include "tests/WeightDashboardTestSupport.h"
#include "vitals/weight/DashboardWeightGraphView.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest {
namespace {

using namespace vantaline;

// Keeps the measurement of each reported reading in call order, so a test can compare the whole
// list and notice an extra report as well as a missing one.
class RecordingGraphDelegate : public DashboardWeightGraphViewDelegate {
 public:
  void graphViewDidSelectReading(DashboardWeightGraphView&, const Weight& reading) override {
    selected.push_back(reading.measurement());
  }
  std::vector<double> selected;
};

class DashboardWeightGraphTest : public WeightDashboardAppTest {
 protected:
  // Builds the graph at a fixed 375 by 250 and fills its model from the shared data manager.
  // Readings and goal must therefore be stored before this is called, and a test that stores new
  // ones calls it again for a new graph. Style and graph type are set before the layout and
  // refresh that the checks rely on.
  std::shared_ptr<DashboardWeightGraphView> show(
      FeatureType style,
      WeightGraphViewType type = WeightGraphViewType::weight) {
    auto graph = DashboardWeightGraphView::create(platform::ui::Rect(0, 0, 375, 250));
    useWeightHistoryType(style);
    graph->graphViewType = type;
    auto model = std::make_shared<WeightGraphViewModel>();
    model->readings = WeightDataManager::shared().dashboardWeightReadings();
    model->loadLatestReading();
    graph->viewModel = model;
    graph->layoutSubviews();
    graph->refresh();
    return graph;
  }
};

TEST_F(DashboardWeightGraphTest, ExtendedWeightAxisDropsToTheGoalWhenReadingsLieFarAbove) {
  storeGoal(60);
  storeWeights({{70}, {75}, {80}});
  auto near = show(FeatureType::EXTENDED);
  EXPECT_DOUBLE_EQ(near->chartView->leftAxis()->axisMinimum(), 50) << "70 - 20 < goal 60";
  EXPECT_DOUBLE_EQ(near->chartView->leftAxis()->axisMaximum(), 80 + 20 + 80);
  ASSERT_EQ(near->chartView->leftAxis()->limitLines().size(), 1u) << "goal line only";
  // No dash lengths means a solid line, which tells the goal apart from the dashed guide lines of
  // the standard style.
  EXPECT_TRUE(near->chartView->leftAxis()->limitLines()[0]->lineDashLengths.empty());

  storeWeights({{85}, {88}, {90}});  // replaces the three days
  // The lowest reading less 20 is 85 - 20 = 65, above the goal of 60, so that minimum would leave
  // the goal line below the axis. The goal takes over as the base: 60 - 20 = 40.
  auto far = show(FeatureType::EXTENDED);
  EXPECT_DOUBLE_EQ(far->chartView->leftAxis()->axisMinimum(), 40) << "goal - 20";
}

TEST_F(DashboardWeightGraphTest, StandardWeightAxisWithGoalAndSevenGuideLines) {
  storeGoal(70);
  storeWeights({{72}, {80}, {76}});
  auto graph = show(FeatureType::STANDARD);
  const auto& axis = *graph->chartView->leftAxis();
  EXPECT_DOUBLE_EQ(axis.axisMaximum(), 120) << "g = 80 + 20, plus 20";
  // 20 below the lowest reading, 72, which is already under the goal of 70, so the goal doesn't
  // pull the minimum down.
  EXPECT_DOUBLE_EQ(axis.axisMinimum(), 52);
  EXPECT_EQ(axis.labelCount(), 120);
  // One goal line and seven guides. The check is fatal because the lines are indexed next.
  ASSERT_EQ(axis.limitLines().size(), 8u);
  EXPECT_DOUBLE_EQ(axis.limitLines()[0]->limit, 70);
  // Index 0 is the goal, so guide i sits at i + 1. Six equal steps divide the span 120 - 52 = 68,
  // and each value is rounded down: 52, 63, 74, 86, 97, 108, 120.
  for (int i = 0; i <= 6; ++i)
    EXPECT_DOUBLE_EQ(axis.limitLines()[static_cast<size_t>(i) + 1]->limit,
                     std::floor(52 + 68.0 / 6 * i));
  EXPECT_EQ(axis.limitLines()[1]->lineDashLengths, (std::vector<double>{3, 2}));
  ASSERT_EQ(graph->chartView->data()->dataSetCount(), 1u);
  EXPECT_EQ(graph->chartView->highlighted().size(), 3u) << "every point carries its marker";
  // Each point is dated under the graph, from the readings the dashboard fetched.
  auto& xAxis = *graph->chartView->xAxis();
  ASSERT_TRUE(xAxis.valueFormatter());
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(xAxis.valueFormatter()->stringForValue(i, xAxis), "") << "point " << i;
}

// Under the plain graph each point in view stands over its own date, however few readings
// there are: the axis spans a slot more than the readings (it starts at -1), and the labels it
// asks for still fall on every reading.
TEST_F(DashboardWeightGraphTest, StandardGraphDatesEveryPointInView) {
  // Counts grow, so each stored list keeps the days of the one before.
  for (const size_t count : {1u, 2u, 3u, 5u}) {
    SCOPED_TRACE(std::to_string(count) + " readings");
    // Every reading is 72, so one y value serves to locate each point, and only the x position
    // differs.
    storeWeights(std::vector<Entry>(count, Entry{72}));
    auto graph = show(FeatureType::STANDARD);
    auto& chart = *graph->chartView;
    auto context = platform::graphics::BitmapContext::create({375, 250}, 1);
    ASSERT_TRUE(context);
    // The chart is drawn before its label frames are read, so the positions compared below come
    // from a real drawing pass at the graph's own size.
    chart.draw(**context, chart.bounds());
    const auto frames = chart.xAxisLabelFrames();
    const auto& content = chart.viewPortHandler()->contentRect();
    auto& xAxis = *chart.xAxis();
    size_t inView = 0;
    for (size_t i = 0; i < count; ++i) {
      const double x =
          chart.pixelForValues(double(i), 72, platform::charts::AxisDependency::left).x;
      // Points scrolled out of the content area need no date. The half point of slack keeps a
      // point lying exactly on the edge in the check despite rounding.
      if (x < content.minX() - 0.5 || x > content.maxX() + 0.5)
        continue;
      ++inView;
      const std::string date = xAxis.valueFormatter()->stringForValue(double(i), xAxis);
      ASSERT_NE(date, "") << "point " << i;
      // Labels are matched by their text, which is why an empty date is ruled out first and why
      // the readings must fall on different dates.
      const auto under =
          std::find_if(frames.begin(), frames.end(), [&](const auto& f) { return f.text == date; });
      ASSERT_NE(under, frames.end()) << "point " << i << " has no date under it: " << date;
      EXPECT_NEAR(under->frame.midX(), x, 1) << "point " << i;
    }
    // For 1, 2, 3 and 5 readings this expects 1, 2, 3 and 3. It also stops the loop from passing
    // with every point skipped.
    EXPECT_EQ(inView, std::min<size_t>(count, 3)) << "three readings across the graph at most";
  }
}

TEST_F(DashboardWeightGraphTest, BodyCompositionAxisInEachStyle) {
  storeWeights({{70, 20, 30}, {71, 0, 0}, {72, 25, 35}});
  struct Case {
    FeatureType style;
    double maximum;
    double minimum;
  };
  // The values run from 20 to 35, leaving out the zeros of the middle reading. STANDARD reaches
  // from 20 - 2 to 35 + 30, EXTENDED from 20 - 12 to 35 + 40.
  for (const Case& c : {Case{FeatureType::STANDARD, 65, 18}, Case{FeatureType::EXTENDED, 75, 8}}) {
    auto graph = show(c.style, WeightGraphViewType::otherBodyCompositions);
    const auto& axis = *graph->chartView->leftAxis();
    EXPECT_DOUBLE_EQ(axis.axisMaximum(), c.maximum);
    EXPECT_DOUBLE_EQ(axis.axisMinimum(), c.minimum);
    EXPECT_EQ(axis.labelCount(), 6);
    EXPECT_TRUE(axis.limitLines().empty());
    ASSERT_EQ(graph->chartView->data()->dataSetCount(), 2u);
    EXPECT_EQ(graph->chartView->data()->dataSet(0)->entryCount(), 2u) << "the reading without "
                                                                         "values is skipped";
    // The axis still ends at index 2, the third reading: the skipped one keeps its slot, although
    // each curve has only two entries.
    EXPECT_DOUBLE_EQ(graph->chartView->xAxis()->axisMaximum(), 2);
  }
}

TEST_F(DashboardWeightGraphTest, OneReadingRunsFromMinusOneToOne) {
  storeWeights({{70}});
  auto graph = show(FeatureType::STANDARD);
  // The only reading has index 0, so this range puts it in the middle and keeps the axis from
  // having zero width.
  EXPECT_DOUBLE_EQ(graph->chartView->xAxis()->axisMinimum(), -1);
  EXPECT_DOUBLE_EQ(graph->chartView->xAxis()->axisMaximum(), 1);
  EXPECT_FALSE(graph->chartView->isHidden());
  EXPECT_TRUE(graph->noReadingsView->isHidden());
}

TEST_F(DashboardWeightGraphTest, ATapOnAPointSelectsItAndThirtyAboveSelectsNothing) {
  EXPECT_FALSE(DashboardWeightGraphView::tapSelects({5, 100.5}, {5, 70, 0}));
  EXPECT_TRUE(DashboardWeightGraphView::tapSelects({5, 70}, {5, 70, 0}));
  // The reach below the point is 2.5, inclusive: 70 - 67.5 still selects, while 2.6 below no
  // longer does.
  EXPECT_TRUE(DashboardWeightGraphView::tapSelects({5, 67.5}, {5, 70, 0}));
  EXPECT_FALSE(DashboardWeightGraphView::tapSelects({5, 67.4}, {5, 70, 0}));

  storeWeights({{70}, {71}, {72}});
  auto graph = show(FeatureType::STANDARD);
  auto listener = std::make_shared<RecordingGraphDelegate>();
  graph->delegate = listener;
  const auto& chart = *graph->chartView;
  // Index 1 is the second reading, 71. Both taps share its x and differ only in height, the second
  // lying 30 above on the value axis, so a single 71 in the list shows that only the first one
  // selected.
  graph->singleTapOnGraph(chart.pixelForValues(1, 71, platform::charts::AxisDependency::left));
  graph->singleTapOnGraph(chart.pixelForValues(1, 101, platform::charts::AxisDependency::left));
  EXPECT_EQ(listener->selected, (std::vector<double>{71}));
}

// The legends only name the curves: in every style they are neither a dead button nor a small
// target to the screen audit, and a tap on them reaches no control.
TEST_F(DashboardWeightGraphTest, TheLegendsAreNotControls) {
  storeWeights({{70, 20, 30}, {72, 25, 35}});
  for (FeatureType style : {FeatureType::STANDARD, FeatureType::EXTENDED}) {
    auto graph = show(style, WeightGraphViewType::otherBodyCompositions);
    for (const auto& finding : platform::ui::auditViews({graph})) {
      std::string view = finding.view;
      std::transform(view.begin(), view.end(), view.begin(), ::tolower);
      const bool legend =
          view.find("fat") != std::string::npos || view.find("muscle") != std::string::npos;
      // Only findings about the legends count here; whatever else the audit reports on the graph
      // is ignored.
      EXPECT_FALSE(legend && (finding.kind == platform::ui::AuditKind::deadControl ||
                              finding.kind == platform::ui::AuditKind::touchTarget))
          << finding.view << ": " << finding.detail;
    }
    for (const auto& legend : {graph->bodyFatButton, graph->skeletalMuscleButton,
                               graph->bodyFatLegendButton, graph->skeletalLegendButton}) {
      // The hit test runs on the graph, so each legend's centre is first converted from its own
      // coordinates to the graph's.
      const auto centre = legend->convertPointTo(
          platform::ui::Point(legend->bounds().midX(), legend->bounds().midY()), graph.get());
      // The cast gives null both when nothing is hit and when a plain view is, so a legend may lie
      // over a view that isn't a control.
      EXPECT_EQ(std::dynamic_pointer_cast<platform::ui::Control>(graph->hitTest(centre)), nullptr)
          << legend->currentTitle();
    }
  }
}

TEST_F(DashboardWeightGraphTest, WithoutReadingsTheWelcomeShows) {
  // Nothing is stored first, so this relies on the fixture starting without readings.
  auto graph = show(FeatureType::STANDARD);
  EXPECT_TRUE(graph->chartView->isHidden());
  EXPECT_FALSE(graph->noReadingsView->isHidden());
  EXPECT_TRUE(graph->expandButton->isHidden());
  EXPECT_EQ(graph->noReadingsView->type(), NoReadingViewType::welcome);
}

}  // namespace
}  // namespace apptest
