// The EXTENDED blood-pressure history of the launched app with readings that carry only a pulse
// (0/0 mmHg) or only a pressure (pulse 0), as some monitors store them: the pressure lines and the
// pulse line leave out the values that are not there, the axis is fitted to the values that are,
// and the averages on the axis are those of the measured pressures.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/Button.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

namespace apptest::historybpextendedpartialreadingstest {
namespace {

struct PartialCase {
  const char* what;
  bool pulse;
  // Each drawn data set by its label: x -> y of its points.
  std::map<std::string, std::map<double, double>> points;
  double axisMinimum;
  std::vector<std::string> axisLabels;  // the left axis' labels, lowest first
};

void PrintTo(const PartialCase& c, std::ostream* os) {
  *os << c.what;
}

class HistoryBPExtendedPartialReadingsTest : public HistoryBPExtendedScreenAppTest,
                                             public ::testing::WithParamInterface<PartialCase> {
 protected:
  void SetUp() override {
    HistoryBPExtendedScreenAppTest::SetUp();
    useHistoryType("EXTENDED");
  }
};

TEST_P(HistoryBPExtendedPartialReadingsTest, OnlyMeasuredValuesArePlottedAndAveraged) {
  const auto& c = GetParam();
  // Oldest first: a full reading, a pulse alone, a full reading, a pressure alone.
  storeReadings({{kNow - 3 * kDay, 120, 80, 60},
                 {kNow - 2 * kDay, 0, 0, 70},
                 {kNow - 2 * kDay + 6 * kHour, 130, 85, 65},
                 {kNow - kDay, 125, 82, 0}});
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  if (c.pulse) {
    auto& types = *screen->graphTypeSegmentedControl;
    ASSERT_GE(types.buttons.size(), 2u);
    ASSERT_TRUE(app().tap(types.buttons[1]));
    app().advance(0.5);
  }
  auto graph = screen->extendedGraph();
  ASSERT_TRUE(graph);
  ASSERT_EQ(screen->viewModel->readings.size(), 4u);
  auto data = graph->chartView->data();
  ASSERT_TRUE(data);
  std::map<std::string, std::map<double, double>> drawn;
  for (size_t i = 0; i < data->dataSetCount(); ++i) {
    auto set = data->dataSet(i);
    ASSERT_TRUE(set);
    auto& points = drawn[set->label];
    for (const auto& entry : set->entries())
      points[entry->x] = entry->y;
  }
  EXPECT_EQ(drawn, c.points);
  EXPECT_EQ(graph->chartView->leftAxis()->axisMinimum(), c.axisMinimum);
  graph->chartView->moveViewToX(0);
  app().settle();
  EXPECT_EQ(labelTexts(drawnLeftAxisLabels(*graph->chartView)), c.axisLabels);
  // The average the screen's band is drawn at is the one on the axis.
  int64_t systolic = -1, diastolic = -1;
  screen->viewModel->calculateAverage(false, [&](int64_t s, int64_t d) {
    systolic = s;
    diastolic = d;
  });
  EXPECT_EQ(systolic, 125);
  EXPECT_EQ(diastolic, 82);
  picture(*navigation_->view(),
          std::string("ExtendedPartialReadings-") + (c.pulse ? "pulse" : "bp"));
}

INSTANTIATE_TEST_SUITE_P(
    Extended,
    HistoryBPExtendedPartialReadingsTest,
    ::testing::Values(
        // Averages 125/82 ((120 + 130 + 125) / 3, (80 + 85 + 82) / 3); the axis runs 35 below the
        // lowest pressure (80).
        PartialCase{"pressure",
                    false,
                    {{"DataSet Systolic", {{0, 120}, {2, 130}, {3, 125}}},
                     {"DataSet Diastolic", {{0, 80}, {2, 85}, {3, 82}}}},
                    45,
                    {"82\t\t\t", "AVG\t\t\t", "125\t\t\t"}},
        // The pulse axis runs 50 below the lowest pulse (60) and 50 above the highest (70).
        PartialCase{"pulse",
                    true,
                    {{"DataSet Pulse", {{0, 60}, {1, 70}, {2, 65}}}},
                    10,
                    {"20\t\t\t", "40\t\t\t", "60\t\t\t", "80\t\t\t", "100\t\t\t", "120\t\t\t"}}),
    [](const ::testing::TestParamInfo<PartialCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace apptest::historybpextendedpartialreadingstest
