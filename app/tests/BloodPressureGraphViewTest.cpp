// The dashboard's blood-pressure graph in the started app, over the readings of the app's
// database, hosted by a plain screen that records the graph's delegate calls as the tile will:
// the axes and the scroll of a day's readings, pulse mode and back, averages that arrive after a
// later reload, the hit test of taps, the long-press pop-up and the expand button.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/NotificationExtensions.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/ChartPointsSupport.h"
#include "tests/ImageTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"

namespace apptest::bpgraphview {
namespace {

using platform::ui::Point;
using vantaline::BloodPressureGraphView;
using vantaline::GraphType;

// The plain screen standing in for the tile: it records the graph's delegate calls.
class RecordingTile : public vantaline::BloodPressureGraphViewDelegate {
 public:
  std::vector<std::string> calls;
  std::vector<int64_t> picked;
  void graphViewDidExpand() override { calls.push_back("expand"); }
  void graphViewDidCollapse() override { calls.push_back("collapse"); }
  void graphView(const vantaline::BloodPressure& didSelect) override {
    calls.push_back("select");
    picked.push_back(didSelect.systolic());
  }
};

class BloodPressureGraphViewTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    graph_.reset();
    BPDashboardAppTest::TearDown();
  }
  // The app started in a region whose blood-pressure tile is the day graph, with readings of
  // today ten minutes apart from 06:00 in Berlin (05:00 UTC).
  void start(const std::vector<std::pair<int64_t, int64_t>>& values) {
    std::vector<std::array<int64_t, 3>> readings;
    for (const auto& [systolic, diastolic] : values)
      readings.push_back({systolic, diastolic, 60 + systolic % 20});
    startWith(readings);
  }
  // As start, with each reading's systolic, diastolic and pulse values.
  void startWith(const std::vector<std::array<int64_t, 3>>& values) {
    platform::Bundle::setResourceRoot(
        shippedResourcesWithRegion("bp-graph", [](platform::Dictionary& configuration) {
          auto display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
          auto dashboard = *display.get("DASHBOARD_FEATURE").asDictionary();
          dashboard.set("BLOODPRESSURE", platform::Value("STANDARD"));
          display.set("DASHBOARD_FEATURE", platform::Value(dashboard));
          configuration.set("DISPLAY_CONFIGURATION", platform::Value(display));
        }));
    launch("US");
    double at = kNow - 4 * 3600;
    for (const auto& [systolic, diastolic, pulse] : values) {
      storeReading(at, systolic, diastolic, pulse);
      at += 600;
    }
    graph_ = BloodPressureGraphView::create(platform::ui::Rect(0, 40, 375, 228));
    tile_ = std::make_shared<RecordingTile>();
    graph_->delegate = tile_;
    host_->view()->addSubview(graph_);
    reload();
    app().settle();
  }
  // As the tile reloads its graph: a fresh view model of the day, the pop-up removed, the chart
  // and the no-readings state; nothing runs after it, so the averages are still on their way.
  void reload(GraphType type = GraphType::bloodPressure, bool freshModel = true) {
    if (freshModel || !graph_->bloodPressureViewModel)
      graph_->bloodPressureViewModel =
          std::make_shared<vantaline::BloodPressureDashboardViewModel>();
    graph_->graphViewType = type;
    graph_->removePopup();
    graph_->reloadChart();
    graph_->updateNoReadingsView();
  }
  void finishAverages() { settleRunLoop(app(), 2.0); }
  const vantaline::BloodPressureDashboardViewModel& model() const {
    return *graph_->bloodPressureViewModel;
  }
  std::vector<std::pair<std::string, double>> limitLines() const {
    std::vector<std::pair<std::string, double>> lines;
    for (const auto& line : graph_->chartView->leftAxis()->limitLines())
      lines.emplace_back(
          line->lineColor == vantaline::colorFromHexString("#0A1F44", 1) ? "ref" : "grid",
          line->limit);
    return lines;
  }
  size_t referenceLineCount() const {
    size_t count = 0;
    for (const auto& [kind, value] : limitLines())
      count += kind == "ref";
    return count;
  }
  // The point of the chart at the value (x, y) moved by (dx, dy) axis units.
  Point chartPoint(double x, double y) const {
    return graph_->chartView->pixelForValues(x, y, platform::charts::AxisDependency::left);
  }
  // A finger held on the point of the chart: the chart's long-press recogniser begins and ends.
  void longPressAt(Point onChart) {
    app().settle();
    const Point inWindow = graph_->chartView->convertPointTo(onChart, nullptr);
    for (const auto& recognizer : graph_->chartView->gestureRecognizers()) {
      auto press = std::dynamic_pointer_cast<platform::ui::LongPressGestureRecognizer>(recognizer);
      if (!press || !press->accepts(inWindow))
        continue;
      press->setState(platform::ui::GestureRecognizerState::began);
      app().advance(press->minimumPressDuration);
      press->setState(platform::ui::GestureRecognizerState::ended);
      app().settle();
      return;
    }
    ADD_FAILURE() << "no long-press recogniser on the chart";
  }
  std::shared_ptr<vantaline::CustomAccessoryView> popup() const {
    return std::dynamic_pointer_cast<vantaline::CustomAccessoryView>(
        graph_->viewWithTag(BloodPressureGraphView::kPopupTag));
  }

  void expectDay(size_t readings, double visibleRange);

  std::shared_ptr<BloodPressureGraphView> graph_;
  std::shared_ptr<RecordingTile> tile_;
};

// One reading: the axis runs from 0 to 1 and the whole day is in view; five readings: three are
// in view, the latest at the right edge.
void BloodPressureGraphViewTest::expectDay(size_t readings, double visibleRange) {
  std::vector<std::pair<int64_t, int64_t>> values;
  for (size_t i = 0; i < readings; ++i)
    values.emplace_back(120 + static_cast<int64_t>(i) * 5, 80);
  start(values);
  ASSERT_EQ(model().readings.size(), readings);
  const auto& chart = *graph_->chartView;
  EXPECT_EQ(chart.xAxis()->axisMinimum(), 0);
  EXPECT_EQ(chart.xAxis()->axisMaximum(), static_cast<double>(readings));
  ASSERT_EQ(chart.data()->dataSetCount(), 2u);
  EXPECT_EQ(chart.data()->dataSet(0)->entryCount(), readings);
  // Every point carries its bubble: one highlight per reading and line.
  EXPECT_EQ(chart.highlighted().size(), 2 * readings);
  EXPECT_DOUBLE_EQ(chart.highestVisibleX(), static_cast<double>(readings));
  EXPECT_NEAR(chart.visibleXRange(), visibleRange, 1e-9);
  EXPECT_FALSE(chart.isHidden());
  EXPECT_TRUE(graph_->noReadingsView->isHidden());
}

TEST_F(BloodPressureGraphViewTest, OneReadingFillsItsAxisFromZeroToOne) {
  expectDay(1, 1);
}

TEST_F(BloodPressureGraphViewTest, ADayIsThreeReadingsWideAndScrolledToItsLatestReading) {
  expectDay(5, 3);
}

// The reading at the plot's left edge keeps its dot clear of the axis texts beside it, scrolled
// to the latest readings or back to the first, with the blood-pressure lines and with the pulse.
TEST_F(BloodPressureGraphViewTest, TheDotAtThePlotsLeftEdgeStandsClearOfTheAxisTexts) {
  start({{120, 80}, {120, 80}, {120, 80}, {120, 80}, {120, 80}});
  struct Case {
    const char* name;
    GraphType type;
    double leftEdge;
  };
  for (const Case& c :
       {Case{"latest", GraphType::bloodPressure, 2}, Case{"first", GraphType::bloodPressure, 0},
        Case{"pulse", GraphType::pulse, 2}}) {
    SCOPED_TRACE(c.name);
    reload(c.type);
    auto& chart = *graph_->chartView;
    if (c.leftEdge != chart.lowestVisibleX())
      chart.moveViewToX(c.leftEdge);
    graph_->layoutIfNeeded();
    ASSERT_DOUBLE_EQ(chart.lowestVisibleX(), c.leftEdge) << "a reading at the left edge";
    EXPECT_GE(apptest::expectCirclesClearOfTheAxisTexts(chart, 3), 3u);
  }
}

TEST_F(BloodPressureGraphViewTest, PulseModeAndBackNeverDoublesTheReferenceLines) {
  start({{150, 95}, {130, 85}, {120, 75}});
  // Three reloads of one view model before any average arrives: only the last one's answer
  // draws lines.
  reload(GraphType::bloodPressure, false);
  reload(GraphType::bloodPressure, false);
  reload(GraphType::bloodPressure, false);
  finishAverages();
  const auto lines = limitLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(referenceLineCount(), 2u);
  // The averages of the three readings, also on the axis labels.
  EXPECT_EQ(lines[3], std::make_pair(std::string("ref"), 133.0));
  EXPECT_EQ(lines[4], std::make_pair(std::string("ref"), 85.0));
  auto& axis = *graph_->chartView->leftAxis();
  EXPECT_NE(axis.valueFormatter()->stringForValue(133, axis).find("133"), std::string::npos);
  EXPECT_NE(axis.valueFormatter()->stringForValue(85, axis).find("85"), std::string::npos);
  // Grid lines at the quarters of the range 75 - 35 to 150 + 35.
  EXPECT_EQ(lines[0].second, std::trunc(40 + 145 * 0.25));
  EXPECT_EQ(lines[2].second, std::trunc(40 + 145 * 0.75));

  reload(GraphType::pulse);
  finishAverages();
  EXPECT_TRUE(limitLines().empty());
  EXPECT_EQ(graph_->chartView->data()->dataSetCount(), 1u);
  EXPECT_TRUE(axis.drawGridLinesEnabled);
  EXPECT_EQ(axis.gridLineDashLengths, (std::vector<double>{3, 2}));
  EXPECT_EQ(axis.labelCount(), 6);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::PulseYAxisLabelFormatter>(axis.valueFormatter()));

  reload(GraphType::bloodPressure);
  finishAverages();
  EXPECT_EQ(limitLines().size(), 5u);
  EXPECT_EQ(referenceLineCount(), 2u);
  EXPECT_FALSE(axis.drawGridLinesEnabled);
}

TEST_F(BloodPressureGraphViewTest, AnAverageArrivingAfterTheSwitchToPulseAddsNothing) {
  start({{150, 95}, {130, 85}});
  // The blood-pressure reload's averages are still on their way when the pulse graph is drawn.
  reload(GraphType::bloodPressure, false);
  reload(GraphType::pulse, false);
  finishAverages();
  EXPECT_TRUE(limitLines().empty());
  auto& axis = *graph_->chartView->leftAxis();
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::PulseYAxisLabelFormatter>(axis.valueFormatter()));
}

TEST_F(BloodPressureGraphViewTest, ATapSelectsOnlyOnAValueBubble) {
  start({{150, 95}, {132, 85}, {120, 75}});
  finishAverages();
  struct Case {
    double dx;
    double dy;
    bool selects;
  };
  for (const Case& c :
       {Case{0, 10, true}, Case{0.15, 0, true}, Case{-0.15, 25, true}, Case{0.201, 10, false},
        Case{-0.201, 10, false}, Case{0, 31, false}, Case{0, -6, false}}) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    tile_->picked.clear();
    ASSERT_TRUE(app().tapAt(graph_->chartView, chartPoint(1 + c.dx, 132 + c.dy)));
    EXPECT_EQ(tile_->picked, c.selects ? std::vector<int64_t>{132} : std::vector<int64_t>{});
  }
  EXPECT_EQ(eventNames().back(), "DASHBOARD_SINGLE_TAP_ON_GRAPH_ACTION");
}

TEST_F(BloodPressureGraphViewTest, ALongPressOpensTheReadingPopUpBesideThePoint) {
  start({{150, 95}, {132, 85}, {120, 75}});
  finishAverages();
  // The range is 75 - 35 to 150 + 35: its middle is 112.5.
  struct Case {
    double y;
    bool showBelow;
    double raise;
  };
  for (const Case& c : {Case{85, false, 115}, Case{132, true, 0}}) {
    SCOPED_TRACE(c.y);
    tile_->picked.clear();
    longPressAt(chartPoint(1, c.y + 8));
    auto shown = popup();
    ASSERT_TRUE(shown);
    const Point at = graph_->chartView->convertPointTo(chartPoint(1, c.y), graph_.get());
    EXPECT_DOUBLE_EQ(shown->frame().minX(), at.x - 85);
    EXPECT_DOUBLE_EQ(shown->frame().minY(), at.y - c.raise);
    EXPECT_EQ(shown->frame().width(), 170);
    EXPECT_EQ(shown->frame().height(), 80);
    EXPECT_EQ(shown->showBelow, c.showBelow);
    ASSERT_TRUE(shown->selectedItem);
    EXPECT_EQ(shown->selectedItem->systolic(), 132);
    EXPECT_EQ(tile_->picked, std::vector<int64_t>{132});
    EXPECT_EQ(eventNames().back(), "DASHBOARD_BP_LONG_TAP_VIEW_ACTION");
  }
  // At most one pop-up at a time.
  size_t popups = 0;
  for (const auto& view : graph_->subviews())
    popups += view->tag() == BloodPressureGraphView::kPopupTag;
  EXPECT_EQ(popups, 1u);
  {
    // The white pop-up shows an edge against the white chart: its outline is drawn darker than
    // the face inside it.
    auto& face = *popup()->contentView;
    auto picture = platform::ui::snapshotImage(*popup(), 1);
    ASSERT_TRUE(picture);
    const int midY = static_cast<int>(face.frame().midY());
    const auto edge = picture->pixel(static_cast<int>(face.frame().minX()), midY);
    const auto inside = picture->pixel(static_cast<int>(face.frame().minX()) + 4, midY);
    ASSERT_TRUE(edge && inside);
    EXPECT_GT(edge->alpha, 128);
    EXPECT_LT(edge->red + 0, inside->red - 20) << "the edge is darker than the face";
  }
  {
    // The dashed quarter line at 148 runs through the 6:00 systolic dot (150): the dot is whole.
    auto picture = platform::ui::snapshotImage(*graph_->chartView, 2);
    ASSERT_TRUE(picture);
    const Point dot = chartPoint(0, 150);
    const int cx = static_cast<int>(dot.x * 2), cy = static_cast<int>(dot.y * 2);
    const auto centre = picture->pixel(cx, cy);
    ASSERT_TRUE(centre);
    for (int dy = -7; dy <= 7; ++dy)
      for (int dx = 0; dx <= 7; ++dx) {
        if (dx * dx + dy * dy > 49)
          continue;
        const auto at = picture->pixel(cx + dx, cy + dy);
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->green + 0, centre->green + 0, 12) << dx << ", " << dy;
      }
  }
  draw("Graph-LongPress");

  // Beside the bubble nothing opens, and a tap removes the pop-up.
  ASSERT_TRUE(app().tapAt(graph_->chartView, chartPoint(2.4, 60)));
  EXPECT_FALSE(popup());
  longPressAt(chartPoint(1.3, 140));
  EXPECT_FALSE(popup());
}

TEST_F(BloodPressureGraphViewTest, TheHistoryGraphOpensNoPopUpAndAnExpandedOneNeither) {
  start({{150, 95}, {132, 85}, {120, 75}});
  graph_->enableLongPressPopupAction = false;
  longPressAt(chartPoint(1, 140));
  EXPECT_FALSE(popup());
  graph_->enableLongPressPopupAction = true;
  // A phone in landscape shows the graph expanded.
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  ASSERT_TRUE(graph_->expandButton->isSelected());
  {
    // Expanded, the button shows the collapse glyph, not the expand one it shows upright.
    const auto shown = graph_->expandButton->currentImage();
    const auto collapse = platform::ui::imageNamed("HistoryCollapse");
    ASSERT_TRUE(shown && collapse && shown->pngData() && collapse->pngData());
    EXPECT_EQ(*shown->pngData(), *collapse->pngData());
  }
  longPressAt(chartPoint(1, 140));
  EXPECT_FALSE(popup());
}

TEST_F(BloodPressureGraphViewTest, ExpandingTurnsThePhoneAndTellsTheTile) {
  start({{150, 95}, {132, 85}});
  longPressAt(chartPoint(0, 158));
  ASSERT_TRUE(popup());
  std::vector<bool> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::bloodPressureGraphExpand(),
      [&](const platform::Notification& note) {
        auto button = note.object.objectAs<platform::ui::Button>();
        posted.push_back(button == graph_->expandButton && button->isSelected());
      });
  // The dashboard lets the screen turn while its graph is expanded.
  vantaline::Utilities::lockOrientation(platform::ui::InterfaceOrientationMask::allButUpsideDown,
                                        false, false);
  ASSERT_TRUE(app().tap(graph_->expandButton));
  EXPECT_FALSE(popup());
  EXPECT_TRUE(platform::ui::Screen::main().isLandscape());
  EXPECT_TRUE(graph_->expandButton->isSelected());
  ASSERT_TRUE(app().tap(graph_->expandButton));
  EXPECT_FALSE(platform::ui::Screen::main().isLandscape());
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(posted, (std::vector<bool>{true, false}));
  EXPECT_EQ(tile_->calls, (std::vector<std::string>{"select", "expand", "collapse"}));
  EXPECT_EQ(graph_->heightConstraint->constant(), 200);
}

TEST_F(BloodPressureGraphViewTest, ADayWithoutReadingsShowsTheMessageOverTheChart) {
  start({});
  EXPECT_FALSE(graph_->noReadingsView->isHidden());
  EXPECT_TRUE(graph_->chartView->isHidden());
  EXPECT_TRUE(graph_->expandButton->isHidden());
  EXPECT_EQ(graph_->noReadingsView->type(), vantaline::NoReadingViewType::welcome);
}

// A reading of a pulse alone (0/0 mmHg) and one of a pressure alone (pulse 0) among full ones: each
// line leaves out the values a reading does not have (no point, no bubble at 0), each pressure
// point keeps its reading's colour, and the axis is fitted to the measured values.
TEST_F(BloodPressureGraphViewTest, AReadingsMissingPressureOrPulseIsLeftOutOfTheLines) {
  startWith({{120, 80, 60}, {0, 0, 70}, {130, 85, 65}, {125, 82, 0}});
  ASSERT_EQ(model().readings.size(), 4u);
  struct Case {
    GraphType type;
    DrawnPoints points;
    std::map<std::string, size_t> colors;
    std::vector<std::tuple<int, double, double>> bubbles;
    double axisMinimum;
  };
  const std::vector<Case> cases{
      // 35 below the lowest pressure (80).
      {GraphType::bloodPressure,
       {{"DataSet Systolic", {{0, 120}, {2, 130}, {3, 125}}},
        {"DataSet Diastolic", {{0, 80}, {2, 85}, {3, 82}}}},
       {{"DataSet Systolic", 3}, {"DataSet Diastolic", 3}},
       {{0, 0, 120}, {1, 0, 80}, {0, 2, 130}, {1, 2, 85}, {0, 3, 125}, {1, 3, 82}},
       45},
      // 50 below the lowest pulse (60).
      {GraphType::pulse,
       {{"DataSet Pulse", {{0, 60}, {1, 70}, {2, 65}}}},
       {{"DataSet Pulse", 1}},
       {{0, 0, 60}, {0, 1, 70}, {0, 2, 65}},
       10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type == GraphType::pulse ? "pulse" : "pressure");
    reload(c.type);
    finishAverages();
    const auto& chart = *graph_->chartView;
    EXPECT_EQ(drawnPoints(chart), c.points);
    EXPECT_EQ(circleColorCounts(chart), c.colors);
    EXPECT_EQ(highlightedValues(chart), c.bubbles);
    EXPECT_EQ(chart.leftAxis()->axisMinimum(), c.axisMinimum);
    if (c.type == GraphType::bloodPressure) {
      // The colours are those of the drawn readings, in order.
      const auto set =
          std::dynamic_pointer_cast<platform::charts::LineDataSet>(chart.data()->dataSet(1));
      ASSERT_TRUE(set);
      const std::vector<platform::graphics::Color> expected{
          model().readings[0].classificationColor(), model().readings[2].classificationColor(),
          model().readings[3].classificationColor()};
      EXPECT_EQ(set->circleColors, expected);
    }
    graph_->chartView->moveViewToX(0);
    app().settle();
    writeGalleryPicture(*graph_, std::string("BPGraph-DashboardPartial-") +
                                     (c.type == GraphType::pulse ? "pulse" : "bp") + ".png");
  }
}

}  // namespace
}  // namespace apptest::bpgraphview
