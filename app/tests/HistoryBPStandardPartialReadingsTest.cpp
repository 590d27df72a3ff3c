// The STANDARD blood-pressure history of the launched app, opened from the history tab, with
// readings that carry only a pulse (0/0 mmHg) or only a pressure (pulse 0), as some monitors store
// them: the pressure lines and the pulse line leave out the values that are not there (no point,
// no bubble at 0) and the axis is fitted to the values that are.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/Button.h"
#include "tests/ChartPointsSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/history/DateTypeSelectionView.h"
#include "vitals/bloodpressure/history/HistoryBPGraphView.h"
#include "vitals/bloodpressure/history/HistoryBPViewController.h"

namespace apptest::historybpstandardpartialreadingstest {
namespace {

using vantaline::GraphType;

class HistoryBPStandardPartialReadingsTest : public HistoryBPExtendedScreenAppTest {
 protected:
  void SetUp() override {
    HistoryBPExtendedScreenAppTest::SetUp();
    useHistoryType("STANDARD");
  }
};

TEST_F(HistoryBPStandardPartialReadingsTest, OnlyMeasuredValuesArePlotted) {
  // Oldest first, in this week: a full reading, a pulse alone, a full reading, a pressure alone.
  storeReadings({{kNow - 2 * kDay, 120, 80, 60},
                 {kNow - 2 * kDay + 3 * kHour, 0, 0, 70},
                 {kNow - kDay, 130, 85, 65},
                 {kNow - kDay + 3 * kHour, 125, 82, 0}});
  auto screen = openFromHistoryTab<vantaline::HistoryBPViewController>();
  ASSERT_TRUE(screen) << "a STANDARD region's tab opens the standard screen";
  ASSERT_TRUE(screen->graphView);
  auto& graph = *screen->graphView->bloodPressureGraphView;
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return graph.chartView->data() != nullptr; },
                                                 std::chrono::seconds(30)));
  app().advance(0.5);
  ASSERT_EQ(screen->viewModel->readings.size(), 4u);
  struct Case {
    const char* what;
    GraphType type;
    DrawnPoints points;
    std::map<std::string, size_t> colors;
    std::vector<std::tuple<int, double, double>> bubbles;
    double axisMinimum;
  };
  const std::vector<Case> cases{
      // 35 below the lowest pressure (80).
      {"bp",
       GraphType::bloodPressure,
       {{"DataSet Systolic", {{0, 120}, {2, 130}, {3, 125}}},
        {"DataSet Diastolic", {{0, 80}, {2, 85}, {3, 82}}}},
       {{"DataSet Systolic", 3}, {"DataSet Diastolic", 3}},
       {{0, 0, 120}, {1, 0, 80}, {0, 2, 130}, {1, 2, 85}, {0, 3, 125}, {1, 3, 82}},
       45},
      // 50 below the lowest pulse (60).
      {"pulse",
       GraphType::pulse,
       {{"DataSet Pulse", {{0, 60}, {1, 70}, {2, 65}}}},
       {{"DataSet Pulse", 1}},
       {{0, 0, 60}, {0, 1, 70}, {0, 2, 65}},
       10},
  };
  auto& segments = *screen->selectionView->graphTypeSegmentedControl;
  ASSERT_GE(segments.buttons.size(), 2u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(app().tap(segments.buttons[c.type == GraphType::pulse ? 1 : 0]));
    app().advance(0.5);
    ASSERT_EQ(graph.graphViewType, c.type);
    const auto& chart = *graph.chartView;
    EXPECT_EQ(drawnPoints(chart), c.points);
    EXPECT_EQ(circleColorCounts(chart), c.colors);
    EXPECT_EQ(highlightedValues(chart), c.bubbles);
    EXPECT_EQ(chart.leftAxis()->axisMinimum(), c.axisMinimum);
    graph.chartView->moveViewToX(0);
    app().settle();
    picture(*navigation_->view(), std::string("StandardPartialReadings-") + c.what);
  }
}

}  // namespace
}  // namespace apptest::historybpstandardpartialreadingstest
