// A person's touches on a chart in the harness: drags that page along x and tell the delegate,
// taps that highlight and tell the delegate, and taps that still reach the screen's own
// recognisers.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"

using namespace charttest;

namespace {

// Logs delegate calls in arrival order, so a test can check how many came, their sum, and which
// entry was reported last.
class Recorder : public ChartViewDelegate {
 public:
  std::vector<std::pair<double, double>> translations;
  std::vector<EntryPtr> selected;
  int nothingSelected = 0;
  void chartTranslated(ChartViewBase&, double dX, double dY) override {
    translations.push_back({dX, dY});
  }
  void chartValueSelected(ChartViewBase&, const EntryPtr& entry, const Highlight&) override {
    selected.push_back(entry);
  }
  void chartValueNothingSelected(ChartViewBase&) override { ++nothingSelected; }
};

// Googletest builds a new fixture for each test, so the recorder starts empty and counts never
// carry over from another test.
class ChartGestureTest : public ::testing::Test {
 protected:
  platform::ui::AppHarness harness;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

  std::shared_ptr<LineChartView> pagedChart() {
    auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
    // y repeats every 40 positions between 60 and 99, so a test can work out the value at a given
    // x: 4003 gives 60 + 3 = 63.
    auto set =
        std::make_shared<LineDataSet>(series(9001, [](double x) { return 60 + int(x) % 40; }));
    chart->setData(std::make_shared<LineData>(std::vector{set}));
    chart->setVisibleXRange(24, 24);
    chart->setDelegate(recorder);
    return chart;
  }
};

TEST_F(ChartGestureTest, ADragMovesTheWindowAlongXAndTellsTheDelegate) {
  auto chart = pagedChart();
  chart->moveViewToX(4000);
  // x units covered by one point on screen: 24 units spread over the content width. Dragging 100
  // points left must therefore raise the lowest visible x by 100 of these.
  double perPoint = 24 / chart->viewPortHandler()->contentRect().width();
  double yMin = chart->chartYMin();

  // The 30 points of vertical travel must leave the y minimum alone. Four steps must give four
  // reports whose dX values add up to -100, so they are increments, not running totals.
  ASSERT_TRUE(harness.drag(chart, {200, 100}, {-100, 30}, 4));
  EXPECT_NEAR(chart->lowestVisibleX(), 4000 + 100 * perPoint, 1e-6);
  EXPECT_NEAR(chart->visibleXRange(), 24, 1e-6);
  EXPECT_DOUBLE_EQ(chart->chartYMin(), yMin);
  ASSERT_EQ(recorder->translations.size(), 4u);
  double sum = 0;
  for (auto [dX, dY] : recorder->translations)
    sum += dX;
  EXPECT_DOUBLE_EQ(sum, -100);

  ASSERT_TRUE(harness.drag(chart, {200, 100}, {100, 0}));
  EXPECT_NEAR(chart->lowestVisibleX(), 4000, 1e-6);
}

TEST_F(ChartGestureTest, ADragStopsAtTheAxisRange) {
  auto chart = pagedChart();
  // The window already starts at 0, so a drag to the right has nowhere to go and must not be
  // reported either.
  ASSERT_TRUE(harness.drag(chart, {200, 100}, {100, 0}));
  EXPECT_DOUBLE_EQ(chart->lowestVisibleX(), 0);
  EXPECT_TRUE(recorder->translations.empty());

  // A window 24 wide can start no later than 9000 - 24 = 8976, so the drag left must still end
  // with 9000 at the right edge.
  chart->moveViewToX(8990);
  ASSERT_TRUE(harness.drag(chart, {200, 100}, {-300, 0}));
  EXPECT_NEAR(chart->highestVisibleX(), 9000, 1e-6);
}

TEST_F(ChartGestureTest, AChartThatKeepsItsDrawingIsDrawnAgainAfterADragATapAndAMove) {
  // Marked for display once, the chart keeps its drawing between render passes: what a finger
  // or the screen changes through it must reach the next pass.
  auto chart = pagedChart();
  chart->moveViewToX(4000);
  // Drawing once here clears the dirty mark, so a rise in displayCount below comes from the step
  // and not from the first display.
  chart->setNeedsDisplay();
  render(*chart);
  ASSERT_FALSE(chart->dirtyRect());
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Step> steps{
      {"drag",
       [&] {
         ASSERT_TRUE(harness.drag(chart, {200, 100}, {-100, 0}, 2));
       }},
      {"tap on a value",
       [&] {
         // Rounding up gives a whole x in view, and 3 more keeps clear of the left edge. If the
         // lowest x is 4006.2, the tap goes to x = 4010, y = 60 + 10 = 70.
         const double x = std::ceil(chart->lowestVisibleX()) + 3;
         const Point p = chart->pixelForValues(x, 60 + int(x) % 40, AxisDependency::left);
         ASSERT_TRUE(harness.tapAt(chart, p));
       }},
      {"move", [&] { chart->moveViewToX(100); }},
      {"new data", [&] { chart->notifyDataSetChanged(); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const auto before = chart->displayCount();
    step.act();
    render(*chart);
    EXPECT_GT(chart->displayCount(), before) << "the chart still shows its old drawing";
  }
  EXPECT_EQ(recorder->selected.size(), 1u);
}

TEST_F(ChartGestureTest, WithDragOffNothingMovesAndTapsStillReachTheScreensRecognisers) {
  auto chart = pagedChart();
  chart->dragEnabled = false;
  chart->highlightPerDragEnabled = false;
  chart->moveViewToX(4000);
  ASSERT_TRUE(harness.drag(chart, {200, 100}, {-100, 0}));
  EXPECT_NEAR(chart->lowestVisibleX(), 4000, 1e-6);
  EXPECT_TRUE(recorder->translations.empty());

  int taps = 0;
  chart->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [&](platform::ui::GestureRecognizer&) { ++taps; }));
  ASSERT_TRUE(harness.tapAt(chart, {200, 100}));
  EXPECT_EQ(taps, 1);
  // One tap must reach both the added recogniser and the chart's own highlighting; neither may
  // swallow it.
  EXPECT_EQ(recorder->selected.size(), 1u);
}

TEST_F(ChartGestureTest, ATapHighlightsTheNearestEntryAndASecondTapClearsIt) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  auto set = std::make_shared<LineDataSet>(series(10, [](double x) { return x * x; }));
  chart->setData(std::make_shared<LineData>(std::vector{set}));
  chart->setDelegate(recorder);

  Point p = chart->pixelForValues(6, 36, AxisDependency::left);
  // A few points off the entry at (6, 36), so the hit depends on the nearest-entry search. The
  // check below compares pointers: it must be the set's own entry.
  ASSERT_TRUE(harness.tapAt(chart, {p.x + 3, p.y - 4}));
  ASSERT_EQ(recorder->selected.size(), 1u);
  EXPECT_EQ(recorder->selected[0], set->entryForIndex(6));
  ASSERT_EQ(chart->highlighted().size(), 1u);
  EXPECT_DOUBLE_EQ(chart->highlighted()[0].x, 6);

  ASSERT_TRUE(harness.tapAt(chart, p));
  EXPECT_FALSE(chart->valuesToHighlight());
  EXPECT_EQ(recorder->nothingSelected, 1);

  chart->highlightPerTapEnabled = false;
  ASSERT_TRUE(harness.tapAt(chart, p));
  EXPECT_FALSE(chart->valuesToHighlight());
}

TEST_F(ChartGestureTest, AFullyZoomedOutChartHighlightsWhileDragging) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  auto set = std::make_shared<LineDataSet>(series(10, [](double x) { return x; }));
  chart->setData(std::make_shared<LineData>(std::vector{set}));
  chart->setDelegate(recorder);
  Point from = chart->pixelForValues(2, 2, AxisDependency::left);
  Point to = chart->pixelForValues(7, 7, AxisDependency::left);
  // No visible range is set, so all ten entries are in view and the drag has nothing to page. It
  // highlights along the way instead, ending at entry 7.
  ASSERT_TRUE(harness.drag(chart, from, {to.x - from.x, to.y - from.y}, 5));
  ASSERT_FALSE(recorder->selected.empty());
  EXPECT_EQ(recorder->selected.back(), set->entryForIndex(7));
  EXPECT_TRUE(recorder->translations.empty());
}

}  // namespace

namespace {

TEST(ChartClassesTest, ChartsMadeByTheClassRegistryTakeTouchesOnceInAView) {
  platform::ui::AppHarness harness;
  auto& registry = platform::ui::ClassRegistry::shared();
  ChartViewBase::registerClasses(registry);
  auto chart = registry.instantiate<LineChartView>("LineChartView");
  ASSERT_TRUE(chart);
  EXPECT_TRUE(registry.instantiate<BarChartView>("BarChartView"));
  EXPECT_TRUE(chart->gestureRecognizers().empty());

  auto screen = std::make_shared<platform::ui::ViewController>();
  chart->setFrame(Rect(0, 100, 390, 200));
  screen->view()->addSubview(chart);
  harness.show(screen);
  // The recognisers appear only once the chart is on a shown screen; a second setup would push the
  // count past two.
  EXPECT_EQ(chart->gestureRecognizers().size(), 2u);
  chart->setData(std::make_shared<LineData>(
      std::vector{std::make_shared<LineDataSet>(series(5, [](double x) { return x; }))}));
  ASSERT_TRUE(harness.tapAt(chart, chart->pixelForValues(2, 2, AxisDependency::left)));
  EXPECT_TRUE(chart->valuesToHighlight());
}

}  // namespace
