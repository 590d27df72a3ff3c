// Values to points and back, the visible window that paging reads, and which entry a touch
// picks: on a chart laid out in a harness window, as the graphs use it.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

class ChartTransformTest : public ::testing::Test {
 protected:
  platform::ui::AppHarness harness;

  // 9,000 hourly positions (x 0 ... 9000), 24 of them in view, like the history graphs.
  std::shared_ptr<LineChartView> pagedChart() {
    auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
    auto set =
        std::make_shared<LineDataSet>(series(9001, [](double x) { return 60 + int(x) % 40; }));
    chart->setData(std::make_shared<LineData>(std::vector{set}));
    chart->xAxis()->setAxisMinimum(0);
    chart->xAxis()->setAxisMaximum(9000);
    chart->setVisibleXRangeMaximum(24);
    chart->setVisibleXRangeMinimum(24);
    return chart;
  }
};

TEST_F(ChartTransformTest, WindowOfTwentyFourMovesToTheEnd) {
  auto chart = pagedChart();
  EXPECT_DOUBLE_EQ(chart->lowestVisibleX(), 0);
  EXPECT_NEAR(chart->highestVisibleX(), 24, 1e-9);

  struct Case {
    double moveTo, lowest, highest;
  };
  // The last window stops at the axis end; a move beyond it or before the start is clamped.
  for (Case c : {Case{8976, 8976, 9000}, Case{100.5, 100.5, 124.5}, Case{9500, 8976, 9000},
                 Case{-50, 0, 24}}) {
    chart->moveViewToX(c.moveTo);
    EXPECT_NEAR(chart->lowestVisibleX(), c.lowest, 1e-6) << c.moveTo;
    EXPECT_NEAR(chart->highestVisibleX(), c.highest, 1e-6) << c.moveTo;
    EXPECT_NEAR(chart->visibleXRange(), 24, 1e-6);
  }
}

TEST_F(ChartTransformTest, TouchPointsAtTheContentCornersAreTheVisibleRange) {
  auto chart = pagedChart();
  chart->leftAxis()->setAxisMinimum(50);
  chart->leftAxis()->setAxisMaximum(170);
  chart->moveViewToX(8976);
  Rect c = chart->viewPortHandler()->contentRect();
  ASSERT_GT(c.width(), 0);
  struct Case {
    Point at;
    double x, y;
  };
  for (Case k : {Case{{c.minX(), c.minY()}, 8976, 170}, Case{{c.maxX(), c.minY()}, 9000, 170},
                 Case{{c.minX(), c.maxY()}, 8976, 50}, Case{{c.maxX(), c.maxY()}, 9000, 50}}) {
    Point v = chart->valueForTouchPoint(k.at, AxisDependency::left);
    EXPECT_NEAR(v.x, k.x, 1e-6);
    EXPECT_NEAR(v.y, k.y, 1e-6);
    Point back = chart->pixelForValues(k.x, k.y, AxisDependency::left);
    EXPECT_NEAR(back.x, k.at.x, 1e-6);
    EXPECT_NEAR(back.y, k.at.y, 1e-6);
  }
  EXPECT_DOUBLE_EQ(chart->chartYMin(), 50);
  EXPECT_DOUBLE_EQ(chart->chartYMax(), 170);
}

TEST_F(ChartTransformTest, ATouchFindsTheNearestEntryAndItsSet) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  auto low = std::make_shared<LineDataSet>(series(10, [](double) { return 10.0; }), "low");
  auto high = std::make_shared<LineDataSet>(series(10, [](double) { return 90.0; }), "high");
  chart->setData(std::make_shared<LineData>(std::vector{low, high}));
  chart->leftAxis()->setAxisMinimum(0);
  chart->leftAxis()->setAxisMaximum(100);

  Point nearHigh = chart->pixelForValues(3.2, 80, AxisDependency::left);
  auto h = chart->highlightByTouchPoint(nearHigh);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->dataSetIndex, 1);
  EXPECT_DOUBLE_EQ(h->x, 3);
  EXPECT_DOUBLE_EQ(h->y, 90);
  EXPECT_EQ(chart->entryForTouchPoint(nearHigh), high->entryForIndex(3));

  Point nearLow = chart->pixelForValues(6.6, 30, AxisDependency::left);
  h = chart->highlightByTouchPoint(nearLow);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->dataSetIndex, 0);
  EXPECT_DOUBLE_EQ(h->x, 7);

  // Beyond the greatest highlight distance nothing is picked.
  chart->maxHighlightDistance = 5;
  EXPECT_FALSE(chart->highlightByTouchPoint(chart->pixelForValues(3, 50, AxisDependency::left)));
}

// A window whose edges lie on positions reads those positions exactly, so that a caller rounding
// the lowest edge up (to the first whole position in view) does not skip the one on the edge.
TEST_F(ChartTransformTest, EdgesOnPositionsReadAsThosePositions) {
  for (Rect frame : {Rect(0, 100, 390, 200), Rect(0, 100, 375, 300), Rect(0, 100, 812, 280)}) {
    auto chart = showChart<LineChartView>(harness, frame);
    chart->setData(std::make_shared<LineData>(
        std::vector{std::make_shared<LineDataSet>(series(8, [](double x) { return 88 + x; }))}));
    chart->xAxis()->setAxisMinimum(-1);
    chart->xAxis()->setAxisMaximum(8);
    chart->setVisibleXRangeMaximum(7);
    chart->setVisibleXRangeMinimum(7);
    for (double to : {8.0, 1.0, 0.0, 3.0}) {
      chart->moveViewToX(to);
      const double lowest = std::min(to, 1.0);
      EXPECT_EQ(std::ceil(chart->lowestVisibleX()), lowest) << frame.width() << " " << to;
      EXPECT_EQ(std::floor(chart->highestVisibleX()), lowest + 7) << frame.width() << " " << to;
    }
  }
}

// A view laid beside the chart from its values (a band behind two levels) meets the drawing:
// the room of the x labels is counted before the first drawing, not only during it.
TEST_F(ChartTransformTest, ValuesMapToTheSamePointsBeforeAndAfterDrawing) {
  // Two-line x labels (a time over a date), as the history graphs draw them.
  class TwoLines : public AxisValueFormatter {
   public:
    std::string stringForValue(double value, const AxisBase&) override {
      return std::to_string(int(value)) + "\nAM";
    }
  };
  auto chart = pagedChart();
  chart->xAxis()->labelPosition = XAxisLabelPosition::bottom;
  chart->xAxis()->setValueFormatter(std::make_shared<TwoLines>());
  chart->leftAxis()->setAxisMinimum(50);
  chart->leftAxis()->setAxisMaximum(170);
  chart->notifyDataSetChanged();
  const auto at = [&](double value) {
    return chart->pixelForValues(0, value, AxisDependency::left).y;
  };
  const double before80 = at(80);
  const double before140 = at(140);
  render(*chart);
  EXPECT_NEAR(at(80), before80, 0.01);
  EXPECT_NEAR(at(140), before140, 0.01);
}

TEST_F(ChartTransformTest, ResizingKeepsTheLowestVisibleX) {
  auto chart = pagedChart();
  chart->moveViewToX(4000);
  chart->setFrame(Rect(0, 100, 600, 300));
  EXPECT_NEAR(chart->lowestVisibleX(), 4000, 1e-6);
  EXPECT_NEAR(chart->visibleXRange(), 24, 1e-6);
}

TEST_F(ChartTransformTest, AMoveBeforeLayoutWaitsForIt) {
  auto chart = std::make_shared<LineChartView>();
  chart->setData(std::make_shared<LineData>(
      std::vector{std::make_shared<LineDataSet>(series(100, [](double x) { return x; }))}));
  chart->setVisibleXRangeMaximum(10);
  chart->moveViewToX(50);
  chart->setFrame(Rect(0, 0, 300, 200));
  EXPECT_NEAR(chart->lowestVisibleX(), 50, 1e-6);
}

TEST_F(ChartTransformTest, ZoomKeepsTheValueUnderThePointAndRespectsTheMinimumScale) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  chart->setData(std::make_shared<LineData>(
      std::vector{std::make_shared<LineDataSet>(series(101, [](double x) { return x; }))}));
  Rect c = chart->viewPortHandler()->contentRect();
  Point mid{c.midX(), c.midY()};
  double before = chart->valueForTouchPoint(mid, AxisDependency::left).x;
  chart->zoom(4, 1, mid.x, mid.y);
  EXPECT_NEAR(chart->valueForTouchPoint(mid, AxisDependency::left).x, before, 1e-6);
  EXPECT_NEAR(chart->visibleXRange(), 25, 1e-6);
  chart->zoom(0.01, 1, mid.x, mid.y);
  EXPECT_NEAR(chart->visibleXRange(), 100, 1e-6);
  chart->setScaleMinima(2, 1);
  EXPECT_NEAR(chart->visibleXRange(), 50, 1e-6);
}

}  // namespace
