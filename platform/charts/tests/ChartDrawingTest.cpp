// What a chart draws, read back from rendered pixels: limit lines, dashes, clipping to the
// content, markers, the no-data text; and the pictures kept for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ChartTestSupport.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"

using namespace charttest;
using platform::graphics::GraphicsContext;

namespace {

const Color kRed = Color::rgba(1, 0, 0);
const Color kGreen = Color::rgba(0, 0.8, 0);
const Color kBlue = Color::rgba(0, 0, 1);
const Color kWhite = Color::whiteColor();

// A marker that draws a blue box, by default 20 x 10 points centred 5 points above the point.
class BoxMarker : public DrawnMarker {
 public:
  // The offset runs from the point to the box's top left corner: -10 is half the width, and -15
  // plus the height of 10 leaves the bottom edge 5 points above the point.
  BoxMarker() {
    markerOffset = {-10, -15};
    markerSize = {20, 10};
  }
  // The entry last handed to refreshContent, kept so that a test can tell which point the chart
  // gave the marker.
  EntryPtr shown;
  void refreshContent(const EntryPtr& entry, const Highlight&) override { shown = entry; }
  void draw(GraphicsContext& context, Point point) override {
    // The offset is asked for the point being drawn instead of taken from markerOffset, since it
    // can differ from the one asked for near an edge or beside other points.
    Point o = offsetForDrawing(point);
    context.setFillColor(kBlue);
    context.fillRect(Rect(point.x + o.x, point.y + o.y, size().width, size().height));
  }
};

class ChartDrawingTest : public ::testing::Test {
 protected:
  platform::ui::AppHarness harness;

  // A plain white chart without axes texts, y 0 ... 200, x 0 ... 10.
  std::shared_ptr<LineChartView> plainChart(std::vector<EntryPtr> entries) {
    // The chart stands 100 points down in its parent, but the pictures are of the chart alone:
    // pixelForValues and the pixel reads below both count from the chart's own top left corner.
    auto chart = showChart<LineChartView>(harness, Rect(0, 100, 300, 200));
    chart->setBackgroundColor(kWhite);
    auto set = std::make_shared<LineDataSet>(std::move(entries));
    set->setColor(kRed);
    set->lineWidth = 3;
    set->drawCirclesEnabled = false;
    set->drawValuesEnabled = false;
    chart->setData(std::make_shared<LineData>(std::vector{set}));
    // The legend, the other axes, labels and grid lines are switched off so that a search for a
    // colour meets the data or what the test itself adds, not the chart's furniture.
    chart->legend().enabled = false;
    chart->xAxis()->enabled = false;
    chart->rightAxis()->enabled = false;
    chart->leftAxis()->drawLabelsEnabled = false;
    chart->leftAxis()->drawGridLinesEnabled = false;
    chart->leftAxis()->drawAxisLineEnabled = false;
    // Fixed limits keep the mapping from values to pixels independent of the entries. A test can
    // thus give values outside 0 ... 200, or put an entry exactly on the plot's edge, without the
    // axes stretching to take them in.
    chart->xAxis()->setAxisMinimum(0);
    chart->xAxis()->setAxisMaximum(10);
    chart->leftAxis()->setAxisMinimum(0);
    chart->leftAxis()->setAxisMaximum(200);
    return chart;
  }
};

TEST_F(ChartDrawingTest, LimitLinesAreDrawnAtTheirValueAndDashed) {
  // The data line at 20 stays far below the limit lines at 100 and 150, so it can't be taken for
  // either of them.
  auto chart = plainChart(series(11, [](double) { return 20.0; }));
  auto solid = std::make_shared<LimitLine>(150);
  solid->lineColor = kGreen;
  chart->leftAxis()->addLimitLine(solid);
  auto dashed = std::make_shared<LimitLine>(100);
  dashed->lineColor = kBlue;
  dashed->lineDashLengths = {10, 10};
  chart->leftAxis()->addLimitLine(dashed);

  Image image = render(*chart);
  keepPicture(image, "limit-lines");
  Rect c = chart->viewPortHandler()->contentRect();
  int ySolid = int(chart->pixelForValues(0, 150, AxisDependency::left).y);
  int yDashed = int(chart->pixelForValues(0, 100, AxisDependency::left).y);
  EXPECT_TRUE(near(*image.pixel(int(c.midX()), ySolid), kGreen));
  EXPECT_FALSE(near(*image.pixel(int(c.midX()), ySolid - 4), kGreen));

  // Along the dashed line: runs of 10 points of colour and 10 of none.
  int x0 = int(c.minX());
  // Counts coloured and blank pixels along the row, and the changes between them. The first pixel
  // has no predecessor and is left out of the changes, so the starting value of last has no
  // effect.
  int on = 0, off = 0, switches = 0;
  bool last = true;
  for (int x = x0 + 1; x < x0 + 60; ++x) {
    bool blue = near(*image.pixel(x, yDashed), kBlue);
    (blue ? on : off)++;
    if (x > x0 + 1 && blue != last)
      ++switches;
    last = blue;
  }
  // The loop reads 59 pixels. With a dash starting at the content's left edge, the colour changes
  // near 10, 20, 30, 40 and 50, and about 29 pixels are on and 30 off. Four changes and a
  // difference of 6 leave room for another phase and for softened dash ends.
  EXPECT_GE(switches, 4);
  EXPECT_NEAR(on, off, 6);
}

TEST_F(ChartDrawingTest, ALimitLineInFrontOfTheDataCrossesTheLineButPassesUnderThePoints) {
  // The data line and the limit line lie at the same value, so the colour found at that height
  // depends on the drawing order alone.
  auto chart = plainChart(series(11, [](double) { return 100.0; }));
  auto set = std::dynamic_pointer_cast<LineDataSet>(chart->data()->dataSets().front());
  set->drawCirclesEnabled = true;
  set->circleRadius = 6;
  // A hole would show another colour in the middle of the dot, just where the pixels are read.
  set->drawCircleHoleEnabled = false;
  set->setCircleColor(kBlue);
  auto line = std::make_shared<LimitLine>(100);
  line->lineColor = kGreen;
  line->setLineWidth(2);
  chart->leftAxis()->addLimitLine(line);
  // This flag is what the test is about: it moves the limit line from under the data line to over
  // it, while the circles still come on top.
  chart->leftAxis()->drawLimitLinesBehindDataEnabled = false;

  Image image = render(*chart);
  keepPicture(image, "limit-line-under-points");
  const Point dot = chart->pixelForValues(5, 100, AxisDependency::left);
  // Eleven entries over at most 300 points stand no more than 30 points apart. Halfway between two
  // of them the 6-point circles don't reach, so the pixel belongs to one of the two lines.
  const Point between = chart->pixelForValues(5.5, 100, AxisDependency::left);
  // The line shows over the data line between two points, and each point's dot stays whole.
  EXPECT_TRUE(near(*image.pixel(int(between.x), int(between.y)), kGreen));
  // Three points to each side is half the radius, which keeps the reads away from the circle's
  // softened rim. A limit line drawn over the dots would turn this row green.
  for (int dx = -3; dx <= 3; ++dx)
    EXPECT_TRUE(near(*image.pixel(int(dot.x) + dx, int(dot.y)), kBlue)) << dx;
}

TEST_F(ChartDrawingTest, NothingOfTheDataIsDrawnOutsideTheContent) {
  // Values far above the axis maximum, big circles, and a window scrolled into the middle.
  auto chart = plainChart(series(101, [](double x) { return int(x) % 2 ? 400.0 : -50.0; }));
  // The values alternate between -50 and 400, both outside the axis, so each segment crosses the
  // whole height of the plot and leaves it at both ends.
  auto set = std::static_pointer_cast<LineDataSet>(chart->data()->dataSet(0));
  set->drawCirclesEnabled = true;
  set->circleRadius = 12;
  set->setCircleColor(kRed);
  set->drawFilledEnabled = true;
  set->fillColor = kRed;
  // The axis has to grow from the helper's 0 ... 10 to 0 ... 100 first; only then does a visible
  // range of 10 leave something to scroll, and the window can start at 50.
  chart->xAxis()->setAxisMaximum(100);
  chart->setVisibleXRangeMaximum(10);
  chart->moveViewToX(50);

  Image image = render(*chart);
  Rect c = chart->viewPortHandler()->contentRect();
  int inside = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) {
      // The looser tolerance also counts reds that antialiasing has softened, so faint spill over
      // the edge is noticed as well.
      bool red = near(*image.pixel(x, y), kRed, 80);
      // The content's edges need not fall on whole pixels. One pixel of slack on each side keeps a
      // partly covered edge pixel from counting as outside.
      bool in = x >= int(c.minX()) - 1 && x <= int(c.maxX()) + 1 && y >= int(c.minY()) - 1 &&
                y <= int(c.maxY()) + 1;
      if (red && !in)
        FAIL() << "data drawn at " << x << "," << y;
      inside += red && in;
    }
  // Without this count, a chart that drew no data at all would pass the loop above.
  EXPECT_GT(inside, 100);
}

// An entry on the plot's edge shows its whole circle; one outside the window shows none.
TEST_F(ChartDrawingTest, CirclesOnThePlotsEdgesShowWhole) {
  // Entries from x -1 to 11 on an axis of 0 ... 10: those at 0 and 10 lie on the edges.
  std::vector<EntryPtr> entries;
  for (int x = -1; x <= 11; ++x)
    entries.push_back(std::make_shared<ChartEntry>(x, 100));
  auto chart = plainChart(entries);
  auto set = std::static_pointer_cast<LineDataSet>(chart->data()->dataSet(0));
  // With no line width and no hole, the circles are what is left to find in the row through the
  // entries.
  set->lineWidth = 0;
  set->drawCirclesEnabled = true;
  set->drawCircleHoleEnabled = false;
  set->circleRadius = 8;
  set->setCircleColor(kRed);

  Image image = render(*chart);
  Rect c = chart->viewPortHandler()->contentRect();
  // The left margin must be wider than the radius of 8, or the view's own edge would cut the
  // circle and the checks below would say nothing about the plot's edge.
  ASSERT_GT(c.minX(), 8);
  const int y = int(chart->pixelForValues(0, 100, AxisDependency::left).y);
  auto redAt = [&](double x) { return near(*image.pixel(int(x), y), kRed, 80); };
  // Six points beyond the edge is inside a whole circle of radius 8, with 2 points to spare for
  // its rim. A circle clipped to the plot would leave white here.
  EXPECT_TRUE(redAt(c.minX() - 6)) << "the left edge's circle is cut";
  EXPECT_TRUE(redAt(c.maxX() + 6)) << "the right edge's circle is cut";
  // The entries at x -1 and 11 are not drawn: nothing red beyond the edges' circles.
  for (double x = 0; x < c.minX() - 9; ++x)
    EXPECT_FALSE(redAt(x)) << x;
  // The radius of 8 plus one point for the softened rim: further out than that, red could only
  // come from an entry outside the window.
  for (double x = c.maxX() + 9; x < image.pixelWidth(); ++x)
    EXPECT_FALSE(redAt(x)) << x;
}

// The value text of an entry on an edge shows whole beside the plot, unless values are clipped.
TEST_F(ChartDrawingTest, ValueTextsOnTheEdgesShowWholeUnlessClipped) {
  auto chart = plainChart(series(11, [](double) { return 100.0; }));
  auto set = chart->data()->dataSet(0);
  set->drawValuesEnabled = true;
  set->valueTextColor = kGreen;
  set->valueFont = chartFont(14);
  // Draws the chart anew at each call, so a setting changed in between takes effect, and counts
  // green pixels in the columns left and right of the plot. The texts at x 0 and 10 are centred on
  // the plot's edges, so half of each should stand out there.
  auto greenOutside = [&] {
    Image image = render(*chart);
    Rect c = chart->viewPortHandler()->contentRect();
    int n = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x)
        n += (x < c.minX() - 1 || x > c.maxX() + 1) && near(*image.pixel(x, y), kGreen, 60);
    return n;
  };
  EXPECT_GT(greenOutside(), 10) << "the first and last values are cut at the plot's edges";
  chart->clipValuesToContentEnabled = true;
  EXPECT_EQ(greenOutside(), 0);
}

TEST_F(ChartDrawingTest, AHighlightByValueShowsTheMarkerAboveItsPoint) {
  // The value at x 4 is 50 + 10 * 4 = 90, the y given to highlightValue below.
  auto chart = plainChart(series(11, [](double x) { return 50 + 10 * x; }));
  auto marker = std::make_shared<BoxMarker>();
  chart->setMarker(marker);
  chart->highlightValue(4, 90, 0, -1);
  ASSERT_TRUE(chart->valuesToHighlight());

  Image image = render(*chart);
  // The marker's entry is set through refreshContent alone, so a null here means the chart never
  // passed the highlighted entry on.
  ASSERT_TRUE(marker->shown);
  EXPECT_DOUBLE_EQ(marker->shown->x, 4);
  Point p = chart->pixelForValues(4, 90, AxisDependency::left);
  // The box reaches from 15 to 5 points above the point. Ten above is its middle, and 6 below lies
  // outside it.
  EXPECT_TRUE(near(*image.pixel(int(p.x), int(p.y) - 10), kBlue));
  EXPECT_FALSE(near(*image.pixel(int(p.x), int(p.y) + 6), kBlue));

  // A set that does not exist clears the highlight, and nothing is drawn.
  chart->highlightValue(4, 90, 3, -1);
  // The data holds one set, so index 3 finds none. The old highlight must go too; otherwise the
  // marker would stay at the earlier point.
  EXPECT_FALSE(chart->valuesToHighlight());
  image = render(*chart);
  EXPECT_FALSE(near(*image.pixel(int(p.x), int(p.y) - 10), kBlue));
}

TEST_F(ChartDrawingTest, AHighlightedBarTakesItsHighlightColourUnlessThatIsClear) {
  struct Case {
    Color highlight;
    Color seen;  // the highlighted bar's middle
  };
  // Red at the default highlight alpha over green.
  const Color tinted = Color::rgba(120 / 255.0, 0.8 * 135 / 255.0, 0);
  for (const Case& c : {Case{Color::clear(), kGreen}, Case{kRed, tinted}}) {
    auto chart = showChart<BarChartView>(harness, Rect(0, 100, 300, 200));
    chart->setBackgroundColor(kWhite);
    chart->legend().enabled = false;
    chart->xAxis()->enabled = false;
    chart->rightAxis()->enabled = false;
    chart->leftAxis()->enabled = false;
    // Disabling the axis stops its drawing, but it still scales the bars. From a minimum of 0, the
    // value 5 read below is the middle of a bar of 10.
    chart->leftAxis()->setAxisMinimum(0);
    auto set = std::make_shared<BarDataSet>(series<BarEntry>(5, [](double) { return 10; }), "");
    set->setColor(kGreen);
    set->drawValuesEnabled = false;
    set->highlightColor = c.highlight;
    chart->setData(std::make_shared<BarData>(std::vector{set}));
    chart->highlightValue(2, 10, 0, -1);
    ASSERT_TRUE(chart->valuesToHighlight());

    Image image = render(*chart);
    Point p = chart->pixelForValues(2, 5, AxisDependency::left);
    // The bar at x 1 isn't highlighted and serves as the control: it keeps the set's colour in
    // both cases.
    Point other = chart->pixelForValues(1, 5, AxisDependency::left);
    EXPECT_TRUE(near(*image.pixel(int(p.x), int(p.y)), c.seen, 12)) << c.highlight.alpha;
    EXPECT_TRUE(near(*image.pixel(int(other.x), int(other.y)), kGreen, 12));
  }
}

TEST_F(ChartDrawingTest, MarkerNearTheEdgeStaysInsideTheChart) {
  auto chart = plainChart(series(11, [](double x) { return 50 + 10 * x; }));
  // The extra offset separates the plot's right edge from the view's by more than 15 points. The
  // cases below can then tell a marker held inside the plot from one merely held inside the view.
  chart->extraRightOffset = 15;
  // The content rectangle has to be worked out again with the new offset before it is read below.
  chart->notifyDataSetChanged();
  render(*chart);
  auto marker = std::make_shared<BoxMarker>();
  chart->setMarker(marker);
  const Rect content = chart->viewPortHandler()->contentRect();
  ASSERT_GT(content.minX(), 0);
  ASSERT_LT(content.maxX(), chart->bounds().width() - 15);
  // Each case gives a point in view coordinates and the top left corner the box should get. The
  // points needn't belong to entries, since offsetForDrawing is called directly.
  struct Case {
    Point point;
    double left, top;  // where the 20 x 10 box lands
  };
  // The box asks for 10 left and 15 above. From x 2 that would be -8, so it starts at the plot's
  // left edge. From y 5 the top would be -10, so the box goes 5 below the point instead, to 10. In
  // the last case the box would end 5 points under the view and is raised until its bottom meets
  // the view's, 10 below its top.
  for (const Case& c : std::vector<Case>{
           {{150, 100}, 140, 85},                               // inside: the given offset
           {{2, 100}, content.minX(), 85},                      // left of the plot
           {{content.maxX() - 3, 5}, content.maxX() - 20, 10},  // right, below: no room over it
           {{chart->bounds().width() - 1, 100}, content.maxX() - 20, 85},  // on the right axis
           {{150, chart->bounds().height() + 10}, 140, chart->bounds().height() - 10}}) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    Point o = marker->offsetForDrawing(c.point);
    EXPECT_DOUBLE_EQ(c.point.x + o.x, c.left);
    EXPECT_DOUBLE_EQ(c.point.y + o.y, c.top);
  }
  // Wider than the plot: it starts at the plot's left edge.
  marker->markerSize = {content.width() + 40, 10};
  // A box 40 points wider than the plot can't keep both sides in. The left one wins, so the text's
  // beginning stays readable and the excess runs out on the right.
  EXPECT_DOUBLE_EQ(200 + marker->offsetForDrawing({200, 100}).x, content.minX());
}

TEST_F(ChartDrawingTest, AMarkerTurnsAwayFromTheOtherPointsItWouldCover) {
  // A tooltip 60 x 20 points standing 10 above its point (x 5, y 100) reaches over the circles
  // of both neighbours, 30 points to each side.
  struct Case {
    const char* name;
    double left, right;  // the neighbours' values; the others lie far under the point
    bool asAsked;        // the tooltip stays where it was asked to be
    double own = 100;    // the point's value
  };
  for (const Case& c :
       {Case{"level neighbours", 100, 100, true}, Case{"both higher: below", 120, 120, false},
        Case{"higher on the right, lower on the left", 80, 120, false},
        Case{"lower on the right, higher on the left", 120, 80, false},
        // No room below the point: it rises over its neighbours.
        Case{"a little higher, the point low", 14, 14, false, 4}}) {
    SCOPED_TRACE(c.name);
    // The points other than x 4, 5 and 6 stay at 10. In the first four cases that is far below the
    // tooltip, so the neighbours alone decide where it can go.
    auto chart = plainChart(series(11, [&](double x) {
      return x == 5 ? c.own : x == 4 ? c.left : x == 6 ? c.right : 10;
    }));
    auto set = std::dynamic_pointer_cast<LineDataSet>(chart->data()->dataSets().front());
    set->drawCirclesEnabled = true;
    set->circleRadius = 8;
    auto marker = std::make_shared<BoxMarker>();
    // The box asks to reach from 30 to 10 points above the point. A level neighbour's circle rises
    // 8 points and stays clear of it by 2; a neighbour 20 values higher has its circle in the
    // box's way.
    marker->markerOffset = {-30, -30};
    marker->markerSize = {60, 20};
    chart->setMarker(marker);
    chart->highlightValue(5, c.own, 0, -1);
    keepPicture(render(*chart), std::string("marker-") + (c.asAsked ? "asked" : "turned"));
    const Point p = chart->pixelForValues(5, c.own, AxisDependency::left);
    // Asking for the offset at the highlighted point after the render gives the box's place
    // without searching the picture for it.
    const Point o = marker->offsetForDrawing(p);
    const Rect box(p.x + o.x, p.y + o.y, 60, 20);
    // An exact place is expected just for the case that needs no turning. The turned ones may land
    // anywhere that keeps the three rules below: off their own point, inside the plot and clear of
    // both neighbours' circles.
    if (c.asAsked) {
      EXPECT_DOUBLE_EQ(box.minX(), p.x - 30);
      EXPECT_DOUBLE_EQ(box.minY(), p.y - 30);
    }
    EXPECT_FALSE(p.x >= box.minX() && p.x <= box.maxX() && p.y >= box.minY() && p.y <= box.maxY())
        << "it names its point without hiding it";
    const Rect content = chart->viewPortHandler()->contentRect();
    EXPECT_GE(box.minX(), content.minX());
    EXPECT_LE(box.maxX(), content.maxX());
    for (double x : {4.0, 6.0}) {
      const Point q = chart->pixelForValues(x, x == 4 ? c.left : c.right, AxisDependency::left);
      // Clamping the circle's centre into the box gives the box's nearest point to it. If their
      // distance is at least the radius of 8, the two don't overlap. For a level neighbour the
      // nearest point is straight above the centre, 10 points away.
      const double nx = std::clamp(q.x, box.minX(), box.maxX());
      const double ny = std::clamp(q.y, box.minY(), box.maxY());
      EXPECT_GE(std::hypot(q.x - nx, q.y - ny), 8) << "the circle at x " << x << " shows whole";
    }
  }
}

TEST_F(ChartDrawingTest, AMarkerStandsClearOfItsOwnPointAsDrawn) {
  // A tooltip 60 x 20 points asked 10 above its point: over a big dot (an icon 28 points across,
  // as the history graphs draw theirs) it would reach 4 points into the dot's ring.
  struct Case {
    const char* name;
    double circle;  // the set's circle radius (0: no circles)
    double icon;    // the entries' icon side in points (0: none)
    double own;     // the point's value; 198 leaves no room above it in the 0 ... 200 chart
    double gap;     // the box's distance from the point's centre, above (or below for 198)
  };
  // The tooltip asks for a gap of 10, which already clears a circle of radius 8. An icon of 28
  // reaches 14 from its centre, so the gap grows to 16, leaving 2 points between icon and box. At
  // 198 the same gap is expected on the other side.
  for (const Case& c : {Case{"small circle: as asked", 8, 0, 100, 10},
                        Case{"big icon: above its ring", 0, 28, 100, 16},
                        Case{"big icon at the top: below its ring", 0, 28, 198, 16}}) {
    SCOPED_TRACE(c.name);
    // The other entries lie at 10, far from the tooltip, so whatever moves it is the point's own
    // size and the room above it.
    auto chart = plainChart(series(11, [&](double x) { return x == 5 ? c.own : 10; }));
    auto set = std::dynamic_pointer_cast<LineDataSet>(chart->data()->dataSets().front());
    set->drawCirclesEnabled = c.circle > 0;
    set->circleRadius = c.circle;
    // Highlight lines would run through the point and could put another colour on the pixels read
    // from its icon.
    set->setDrawHighlightIndicators(false);
    if (c.icon > 0) {
      set->drawIconsEnabled = true;
      const int side = static_cast<int>(c.icon);
      // The icon is a solid black square, so its edge lies exactly 14 points from the centre and
      // its colour differs from the blue box, the red line and the white background.
      Image big(side, side);
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          big.setPixel(x, y, {0, 0, 0, 255});
      for (const auto& entry : set->entries())
        entry->icon = big;
    }
    auto marker = std::make_shared<BoxMarker>();
    marker->markerOffset = {-30, -30};
    marker->markerSize = {60, 20};
    chart->setMarker(marker);
    chart->highlightValue(5, c.own, 0, -1);
    const Image image = render(*chart);
    const Point p = chart->pixelForValues(5, c.own, AxisDependency::left);
    const Point o = marker->offsetForDrawing(p);
    const Rect box(p.x + o.x, p.y + o.y, 60, 20);
    EXPECT_DOUBLE_EQ(box.minX(), p.x - 30) << "centred on its point";
    // Splits the cases by the side expected: the points at 100 have the box above them, the one at
    // 198 below. The gap is measured from the point's centre to the box's facing edge.
    if (c.own < 150)
      EXPECT_DOUBLE_EQ(p.y - box.maxY(), c.gap) << "above the point";
    else
      EXPECT_DOUBLE_EQ(box.minY() - p.y, c.gap) << "below the point";
    // In the picture the dot's edge nearest the tooltip shows in the dot's colour: the tooltip,
    // drawn over the dots, leaves it uncovered.
    if (c.icon > 0) {
      // Half of 28 less one is 13, the last row but one of the icon towards the tooltip. A box
      // left at the asked gap of 10 would cover this row in blue. The column is 6 points off
      // centre, still well inside the square.
      const double edge = c.icon / 2 - 1;
      const int row = static_cast<int>(c.own < 150 ? p.y - edge : p.y + edge);
      EXPECT_TRUE(near(*image.pixel(static_cast<int>(p.x) + 6, row), Color::black(), 12))
          << "the dot's ring shows";
    }
  }
}

TEST_F(ChartDrawingTest, NoDataShowsTheNoDataText) {
  // The chart never gets a data object here, the first of three ways to be empty that the test
  // goes through; cleared values and a set without entries follow.
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 300, 200));
  chart->setBackgroundColor(kWhite);
  chart->noDataText = "No readings yet";
  chart->noDataTextColor = kGreen;
  Image image = render(*chart);
  keepPicture(image, "no-data");
  int green = 0;
  // These rows are the middle fifth of the 200-point view, where the text is expected.
  for (int y = 80; y < 120; ++y)
    for (int x = 0; x < 300; ++x)
      green += near(*image.pixel(x, y), kGreen, 60);
  EXPECT_GT(green, 30);

  chart->setData(std::make_shared<LineData>(
      std::vector{std::make_shared<LineDataSet>(series(3, [](double x) { return x; }))}));
  EXPECT_FALSE(chart->isEmpty());
  chart->clearValues();
  EXPECT_TRUE(chart->isEmpty());
  // A data object without entries is no data either.
  chart->setData(std::make_shared<LineData>(std::vector{std::make_shared<LineDataSet>()}));
  EXPECT_TRUE(chart->isEmpty());
}

TEST_F(ChartDrawingTest, LineModesShapeTheStepBetweenTwoEntries) {
  // From y 20 to 180 over one x unit: a tenth of the way along, a straight line has risen a
  // tenth, a horizontal Bezier (control points at the middle x) hardly at all, a step not at all.
  struct Case {
    LineMode mode;
    double riseAtTenth;  // fraction of the step
  };
  // With both control points at the middle x, the curve is at x = 1.5t - 1.5t² + t³ and y = 3t² -
  // 2t³. At x 0.1, t is about 0.07, which gives a rise of a little over 0.014. The cubic Bezier
  // has no further entries to bend towards, so between two points it is expected to run straight.
  for (Case k : {Case{LineMode::linear, 0.1}, Case{LineMode::horizontalBezier, 0.014},
                 Case{LineMode::stepped, 0}, Case{LineMode::cubicBezier, 0.1}}) {
    auto chart =
        plainChart({std::make_shared<ChartEntry>(0, 20), std::make_shared<ChartEntry>(1, 180)});
    // With the axis ending at 1, the two entries span the plot's whole width, which makes a tenth
    // of the step wide enough to tell the modes apart.
    chart->xAxis()->setAxisMaximum(1);
    auto set = std::static_pointer_cast<LineDataSet>(chart->data()->dataSet(0));
    set->mode = k.mode;
    Image image = render(*chart);
    Point a = chart->pixelForValues(0, 20, AxisDependency::left);
    Point b = chart->pixelForValues(1, 180, AxisDependency::left);
    int x = int(a.x + (b.x - a.x) / 10);
    double expected = a.y + (b.y - a.y) * k.riseAtTenth;
    // Three rows to each side absorb rounding and the line's width. The step of 160 takes four
    // fifths of the plot's height, so a tenth of it is far more than 3 rows and a stepped line
    // can't pass for a linear one.
    auto found = findInColumn(image, x, int(expected) - 3, int(expected) + 3, kRed);
    EXPECT_TRUE(found) << "mode " << int(k.mode) << " near y " << expected;
    // The mid point of the Bezier lies halfway up.
    if (k.mode == LineMode::horizontalBezier) {
      double midY = (a.y + b.y) / 2;
      EXPECT_TRUE(findInColumn(image, int((a.x + b.x) / 2), int(midY) - 2, int(midY) + 2, kRed));
    }
  }
}

TEST_F(ChartDrawingTest, LinesTakeAColourPerSegmentOrFromAPictureByHeight) {
  auto chart =
      plainChart({std::make_shared<ChartEntry>(0, 150), std::make_shared<ChartEntry>(5, 150),
                  std::make_shared<ChartEntry>(10, 150)});
  auto set = std::static_pointer_cast<LineDataSet>(chart->data()->dataSet(0));
  // Three entries make two segments: the first takes red and the second green. The entries are
  // level, so one row serves both reads, and the y of 0 given to pixelForValues below doesn't
  // matter.
  set->colors = {kRed, kGreen};
  Image image = render(*chart);
  int y = int(chart->pixelForValues(0, 150, AxisDependency::left).y);
  EXPECT_TRUE(
      near(*image.pixel(int(chart->pixelForValues(2.5, 0, AxisDependency::left).x), y), kRed));
  EXPECT_TRUE(
      near(*image.pixel(int(chart->pixelForValues(7.5, 0, AxisDependency::left).x), y), kGreen));

  // A vertical gradient picture: blue above the chart's middle, red below.
  Image gradient(1, 200);
  // One column is enough, as the colour depends on height alone. The 200 rows match the chart's
  // height in points, so row 100 is its middle.
  for (int row = 0; row < 200; ++row)
    gradient.setPixel(0, row, row < 100 ? Pixel{0, 0, 255, 255} : Pixel{255, 0, 0, 255});
  set->setPatternColor(gradient);
  // The line falls 18 per x unit, from 190 to 10. It passes 172 at x 1, in the blue half, and 28
  // at x 9, in the red half; those are the two places read below.
  set->setEntries({std::make_shared<ChartEntry>(0, 190), std::make_shared<ChartEntry>(10, 10)});
  chart->notifyDataSetChanged();
  image = render(*chart);
  Point high = chart->pixelForValues(1, 172, AxisDependency::left);
  Point low = chart->pixelForValues(9, 28, AxisDependency::left);
  EXPECT_TRUE(findInColumn(image, int(high.x), int(high.y) - 3, int(high.y) + 3, kBlue));
  EXPECT_TRUE(findInColumn(image, int(low.x), int(low.y) - 3, int(low.y) + 3, kRed));
}

TEST_F(ChartDrawingTest, AGradientLineIsOneUnbrokenStrokeDownItsStepsAndAtItsCorners) {
  // A staircase (two points per position, as a night's trace) in a smooth dark gradient, drawn
  // at 1x and 2x: down the middle of each vertical step no pixel is lighter than the stroke, and
  // the outer corner of each step is filled.
  auto chart =
      plainChart({std::make_shared<ChartEntry>(1.3, 20), std::make_shared<ChartEntry>(1.3, 180),
                  std::make_shared<ChartEntry>(4.7, 180), std::make_shared<ChartEntry>(4.7, 37),
                  std::make_shared<ChartEntry>(8.1, 37)});
  auto set = std::static_pointer_cast<LineDataSet>(chart->data()->dataSet(0));
  set->lineWidth = 6;
  Image gradient(1, 200);
  // Red falls from 200 to 101 while blue rises from 60 to 159. Their sum stays 260 in each row,
  // apart from rounding, and green stays 0. That gives the checks below one measure for the whole
  // height although the colour changes.
  for (int row = 0; row < 200; ++row)
    gradient.setPixel(0, row, Pixel{uint8_t(200 - row / 2), 0, uint8_t(60 + row / 2), 255});
  set->setPatternColor(gradient);
  chart->notifyDataSetChanged();
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    Image image = render(*chart, scale);
    if (scale == 2)
      keepPicture(image, "gradient-staircase");
    for (double x : {1.3, 4.7}) {
      // The values 175 and 42 stay 5 inside the ends of the shorter step, which runs from 180 to
      // 37, so the column read is the step's own stroke and not its corners.
      const Point top = chart->pixelForValues(x, 175, AxisDependency::left);
      const Point bottom = chart->pixelForValues(x, 42, AxisDependency::left);
      // Points times the scale give pixels; rounding down picks the pixel column that holds the
      // middle of the stroke.
      const int column = int(std::floor(top.x * scale));
      int light = 0;
      for (int y = int(top.y * scale); y <= int(bottom.y * scale); ++y) {
        const auto p = image.pixel(column, y);
        ASSERT_TRUE(p);
        // White showing through a seam lifts green above 0, and a wrongly dark pixel brings red
        // and blue under their usual 260. The limits of 40 and 200 let small blending differences
        // pass.
        light += (p->green > 40 || p->red + p->blue < 200) ? 1 : 0;
      }
      EXPECT_EQ(light, 0) << "light pixels down the step at x " << x;
    }
    // The outer corner where the rise turns along the top: a 3-point square there is inked.
    const Point corner = chart->pixelForValues(1.3, 180, AxisDependency::left);
    // The stroke is 6 wide, so a filled corner reaches 3 points left of and above the entry. The
    // pixel 2 points out on both axes lies in that square and would stay white if the two segments
    // merely met at the entry.
    const auto p = image.pixel(int((corner.x - 2) * scale), int((corner.y - 2) * scale));
    ASSERT_TRUE(p);
    EXPECT_LT(p->green, 40) << "the corner of the step is notched";
  }
}

TEST_F(ChartDrawingTest, ValueTextsShowWhileTheDataHasFewerEntriesThanTheMaximumVisibleCount) {
  auto chart = plainChart(series(11, [](double) { return 100.0; }));
  auto set = chart->data()->dataSet(0);
  set->drawValuesEnabled = true;
  set->valueTextColor = kGreen;
  set->valueFont = chartFont(12);
  // Renders again at each call, so the count reflects the settings at that moment. Green is used
  // by the value texts alone.
  auto greenPixels = [&] {
    Image image = render(*chart);
    int n = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x)
        n += near(*image.pixel(x, y), kGreen, 60);
    return n;
  };
  EXPECT_GT(greenPixels(), 50);
  // The limit is exclusive: 11 entries against a maximum of 11 are already too many, and the texts
  // vanish.
  chart->maxVisibleCount = 11;
  EXPECT_EQ(greenPixels(), 0);
  // Raising the maximum again lifts that limit, so the second zero comes from switching the values
  // off through the data object.
  chart->maxVisibleCount = 100;
  chart->data()->setDrawValues(false);
  EXPECT_EQ(greenPixels(), 0);
}

TEST_F(ChartDrawingTest, TheLegendTakesRoomOnlyWithEntries) {
  auto chart = plainChart(series(11, [](double) { return 100.0; }));
  // The content's bottom without a legend, against which both legend states are measured. An
  // enabled legend with an empty list of entries must leave it where it is.
  double bottom = chart->viewPortHandler()->contentRect().maxY();
  chart->legend().enabled = true;
  chart->legend().setCustom({});
  chart->notifyDataSetChanged();
  EXPECT_DOUBLE_EQ(chart->viewPortHandler()->contentRect().maxY(), bottom);
  chart->legend().setCustom({{"Body fat", LegendForm::circle, 12, kRed}});
  chart->notifyDataSetChanged();
  EXPECT_LT(chart->viewPortHandler()->contentRect().maxY(), bottom - 12);
  Image image = render(*chart);
  // Searches a column near the left edge from just above the old bottom down to the view's last
  // row, 199. The red data line runs at half height, far above this stretch, so red here comes
  // from the legend's circle.
  EXPECT_TRUE(findInColumn(image, 11, int(bottom) - 20, 199, kRed));
}

// --- pictures --------------------------------------------------------------------------------

platform::graphics::Font lato(double size) {
  // Falls back to the common chart font where Lato isn't registered, so the pictures can still be
  // drawn, with other letter shapes.
  auto f = platform::graphics::FontRegistry::shared().font("Lato-Regular", size);
  return f ? *f : chartFont(size);
}

// Draws a filled disc of radius 4 around (4.5, 4.5), the centre of a 10 x 10 picture. Pixel (1, 4)
// is at a squared distance of 12.25 + 0.25 = 12.5 and is set; (0, 4) is at 20.5, beyond 16, and
// keeps the new image's value. The colour's alpha is ignored: set pixels are opaque.
Image dotIcon(const Color& color) {
  Image icon(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if ((x - 4.5) * (x - 4.5) + (y - 4.5) * (y - 4.5) <= 16)
        icon.setPixel(
            x, y,
            {uint8_t(color.red * 255), uint8_t(color.green * 255), uint8_t(color.blue * 255), 255});
  return icon;
}

// A marker made of a view with a label, as the compressed graphs' tooltips are.
class LabelMarker : public ViewMarker {
 public:
  LabelMarker() : ViewMarker(Rect(0, 0, 70, 26)) {
    setBackgroundColor(Color::rgba(0.04, 0.12, 0.27));
    layer()->cornerRadius = 6;
    label = std::make_shared<platform::ui::Label>(Rect(0, 0, 70, 26));
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    label->setTextColor(kWhite);
    label->setFont(lato(12));
    addSubview(label);
    // Half the width of 70 to the left centres the view on its point; 36 up with a height of 26
    // leaves a gap of 10 below it.
    markerOffset = {-35, -36};
  }
  // Takes the text attached to the entry. An entry without one leaves the label as it was, so the
  // previous point's text would stay.
  void refreshContent(const EntryPtr& entry, const Highlight&) override {
    if (auto* text = entry->dataText())
      label->setText(*text);
  }
  std::shared_ptr<platform::ui::Label> label;
};

TEST_F(ChartDrawingTest, PictureCompressedStyleLines) {
  // The marker is created by name further down, so its class has to be registered first.
  platform::ui::ClassRegistry::shared().registerClass<LabelMarker>("LabelMarker");
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  chart->setBackgroundColor(kWhite);
  chart->legend().enabled = false;
  chart->rightAxis()->enabled = false;
  chart->extraLeftOffset = 5;
  auto& x = *chart->xAxis();
  x.labelPosition = XAxisLabelPosition::bottom;
  x.labelFont = lato(11);
  x.labelTextColor = *Color::fromHex("#0A1F44");
  x.drawGridLinesEnabled = false;
  x.axisLineColor = Color::clear();
  x.setGranularity(1);
  auto& y = *chart->leftAxis();
  y.labelFont = lato(11);
  y.labelTextColor = *Color::fromHex("#0A1F44");
  y.drawGridLinesEnabled = false;
  y.axisLineColor = Color::clear();
  y.drawLimitLinesBehindDataEnabled = true;
  y.setAxisMinimum(50);
  y.setAxisMaximum(170);
  y.setGranularity(1);
  y.setAxisMaxLabels(170);
  // From 50 to 170 there are 121 whole values, so a count of 170 with a granularity of 1 leaves
  // room for a label at each. The formatter then blanks the ones that aren't on a guide line.
  y.setLabelCount(170);
  // Only the guide lines' values are labelled.
  struct GuideLabels : AxisValueFormatter {
    std::string stringForValue(double v, const AxisBase&) override {
      int i = int(v);
      // Gives a text at 50, 74, 98, 122, 146 and 170, the same six values at which the loop below
      // puts its limit lines. The two have to change together.
      return (i - 50) % 24 == 0 ? std::to_string(i) : "";
    }
  };
  y.setValueFormatter(std::make_shared<GuideLabels>());
  for (int v = 50; v <= 170; v += 24) {
    auto l = std::make_shared<LimitLine>(v);
    l->lineColor = *Color::fromHex("#C9CBCF");
    l->setLineWidth(1);
    y.addLimitLine(l);
  }

  // Builds one set for the indices from ... to, both included, with x equal to the index. Each
  // entry carries a dot icon and a text such as "100 bpm" for the marker; a dashed run keeps its
  // icons hidden.
  auto run = [&](size_t from, size_t to, bool dashed) {
    std::vector<EntryPtr> e;
    for (size_t i = from; i <= to; ++i) {
      double v = 100 + 25 * std::sin(double(i) / 2);
      auto entry = std::make_shared<ChartEntry>(double(i), v, dotIcon(kRed));
      entry->data = std::to_string(int(v)) + " bpm";
      e.push_back(entry);
    }
    auto set = std::make_shared<LineDataSet>(e, "DataSet");
    set->setColor(Color::black());
    set->mode = LineMode::horizontalBezier;
    set->lineWidth = dashed ? 1 : 3;
    if (dashed)
      set->lineDashLengths = {3, 4};
    set->drawCirclesEnabled = false;
    set->drawValuesEnabled = false;
    set->drawIconsEnabled = !dashed;
    set->setDrawHighlightIndicators(false);
    return set;
  };
  // Two runs of readings and a long gap between them drawn thin and dashed.
  auto first = run(0, 8, false);
  auto second = run(13, 30, false);
  auto gap = run(8, 13, true);
  // The run gave the set its dashed style along with six entries on the sine curve. They are
  // replaced by the two readings on either side of the gap, so one thin segment joins them and
  // invents no readings between.
  gap->setEntries({first->entries().back(), second->entries().front()});
  chart->setData(std::make_shared<LineData>(std::vector{first, gap, second}));
  // Equal minimum and maximum fix the window at 24 x units, whatever the data's full range of 30.
  chart->setVisibleXRange(24, 24);
  auto marker = platform::ui::ClassRegistry::shared().instantiate<LabelMarker>("LabelMarker");
  ASSERT_TRUE(marker);
  chart->setMarker(marker);
  // No y is given, so the entry is found by its x. The first run starts at x 0, so entry 5 of the
  // set is the one at x 5 that the checks below use.
  chart->highlightValue(5, NAN, 0, -1);

  // The pixels are checked at 1x, where view points and pixels agree. The picture kept for viewing
  // is drawn separately at 2x.
  Image image = render(*chart);
  keepPicture(render(*chart, 2), "compressed-lines");
  Point p = chart->pixelForValues(5, first->entryForIndex(5)->y, AxisDependency::left);
  // The marker's background sits above the point.
  EXPECT_TRUE(near(*image.pixel(int(p.x), int(p.y) - 20), Color::rgba(0.04, 0.12, 0.27)));
  EXPECT_EQ(marker->label->text(), *first->entryForIndex(5)->dataText());
}

TEST_F(ChartDrawingTest, PictureGradientFillWithPerEntryCircleColours) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  chart->setBackgroundColor(kWhite);
  chart->legend().enabled = false;
  chart->rightAxis()->enabled = false;
  chart->xAxis()->labelPosition = XAxisLabelPosition::bottom;
  auto set = std::make_shared<LineDataSet>(
      series(12, [](double x) { return 70 + 8 * std::cos(x / 1.7) + x; }), "Weight");
  set->setColor(Color::rgba(0.1, 0.4, 0.8));
  set->lineWidth = 2;
  set->mode = LineMode::cubicBezier;
  set->drawFilledEnabled = true;
  // The gradient brings its own alpha, 0 to 0.8. A fill alpha of 1 keeps the set from thinning it
  // further.
  set->fillAlpha = 1;
  set->fill =
      LinearGradientFill{{Color::rgba(0.1, 0.4, 0.8, 0), Color::rgba(0.1, 0.4, 0.8, 0.8)}, 90};
  // The colours go to the entries in turn, so entry 1 is orange and entry 2 red, as read below.
  set->circleColors = {kGreen, Color::rgba(1, 0.6, 0), kRed};
  set->circleRadius = 5;
  set->circleHoleRadius = 2;
  set->drawValuesEnabled = false;
  chart->setData(std::make_shared<LineData>(std::vector{set}));

  Image image = render(*chart);
  keepPicture(render(*chart, 2), "gradient-fill");
  // Per-entry circle colours, and a fill darker near the line than near the bottom.
  Point p1 = chart->pixelForValues(1, set->entryForIndex(1)->y, AxisDependency::left);
  Point p2 = chart->pixelForValues(2, set->entryForIndex(2)->y, AxisDependency::left);
  EXPECT_TRUE(near(*image.pixel(int(p1.x) + 3, int(p1.y)), Color::rgba(1, 0.6, 0), 60));
  EXPECT_TRUE(near(*image.pixel(int(p2.x) + 3, int(p2.y)), kRed, 60));
  Rect c = chart->viewPortHandler()->contentRect();
  Point p6 = chart->pixelForValues(6, set->entryForIndex(6)->y, AxisDependency::left);
  // Twelve points below the line is clear of the entry's circle but still in the strong part of
  // the fill. The fill has little red, so the more it covers the white background, the lower the
  // red channel gets, which is why red is compared.
  auto high = image.pixel(int(p6.x), int(p6.y) + 12);
  auto low = image.pixel(int(p6.x), int(c.maxY()) - 3);
  EXPECT_LT(high->red, low->red);
}

// The sleep graph's labels: level names starting at the view's left edge.
class LevelLabels : public YAxisRenderer {
 public:
  using YAxisRenderer::YAxisRenderer;
  // Starts the texts at a fixed x of 2 instead of a place derived from the plot and the text
  // width, and aligns them left so that names of different lengths begin together. Half a line
  // height is taken off each position vertically.
  void renderAxisLabels(GraphicsContext& context) override {
    drawYLabels(context, 2, transformedPositions(), -axis()->labelFont.lineHeight() / 2,
                platform::graphics::TextAlignment::left);
  }
};

TEST_F(ChartDrawingTest, PictureTwoBarSetsWithAGoalLineAndOwnLeftLabels) {
  auto chart = showChart<BarChartView>(harness, Rect(0, 100, 390, 200));
  chart->setBackgroundColor(kWhite);
  chart->rightAxis()->enabled = false;
  chart->xAxis()->labelPosition = XAxisLabelPosition::bottom;
  chart->xAxis()->drawGridLinesEnabled = false;
  auto& y = *chart->leftAxis();
  y.setAxisMinimum(0);
  y.setAxisMaximum(3);
  y.setGranularity(1);
  // Exactly four labels over 0 ... 3 fall on 0, 1, 2 and 3, one for each level name.
  y.setLabelCount(4, true);
  // Keeps a margin for the level names, which are drawn from the view's left edge and would
  // otherwise run into the plot.
  y.minWidth = 60;
  struct Levels : AxisValueFormatter {
    std::string stringForValue(double v, const AxisBase&) override {
      static const char* names[] = {"Poor", "Fair", "Good", "Great"};
      // Rounds instead of truncating, so a label position a hair under 2 still reads "Good" and
      // not "Fair". Values outside 0 ... 3 get no text, which also keeps the index inside the
      // array.
      int i = int(std::lround(v));
      return i >= 0 && i < 4 ? names[i] : "";
    }
  };
  y.setValueFormatter(std::make_shared<Levels>());
  y.drawLimitLinesBehindDataEnabled = true;
  auto goal = std::make_shared<LimitLine>(2.5, "Goal");
  goal->lineColor = kGreen;
  goal->setLineWidth(1);
  goal->lineDashLengths = {4, 2};
  goal->labelPosition = LimitLabelPosition::leftTop;
  goal->valueFont = chartFont(10);
  y.addLimitLine(goal);
  // The renderer is given the chart's own view port, axis and transformer, so its labels follow
  // the same scale and offsets as the bars.
  chart->setLeftYAxisRenderer(std::make_shared<LevelLabels>(
      chart->viewPortHandler(), chart->leftAxis(), chart->transformer(AxisDependency::left)));

  auto total = std::make_shared<BarDataSet>(
      series<BarEntry>(7, [](double x) { return 1.5 + std::fmod(x * 0.7, 1.4); }), "Asleep");
  total->setColor(Color::rgba(0.55, 0.65, 0.95));
  auto deep = std::make_shared<BarDataSet>(
      series<BarEntry>(7, [](double x) { return 0.6 + std::fmod(x * 0.3, 0.8); }), "Deep");
  deep->setColor(Color::rgba(0.15, 0.2, 0.6));
  total->drawValuesEnabled = deep->drawValuesEnabled = false;
  auto data = std::make_shared<BarData>(std::vector{total, deep});
  data->barWidth = 0.5;
  chart->setData(data);
  chart->legend().form = LegendForm::circle;

  Image image = render(*chart);
  keepPicture(render(*chart, 2), "sleep-bars");
  // Both sets at one x: the second over the first.
  Point top = chart->pixelForValues(3, 0.3, AxisDependency::left);
  EXPECT_TRUE(near(*image.pixel(int(top.x), int(top.y)), Color::rgba(0.15, 0.2, 0.6)));
  Point upper = chart->pixelForValues(3, deep->entryForIndex(3)->y + 0.2, AxisDependency::left);
  EXPECT_TRUE(near(*image.pixel(int(upper.x), int(upper.y)), Color::rgba(0.55, 0.65, 0.95)));
  // The level texts start at the view's left edge.
  bool dark = false;
  for (int x = 2; x < 8 && !dark; ++x)
    for (int yy = 0; yy < 200 && !dark; ++yy)
      dark = image.pixel(x, yy)->red < 100;
  EXPECT_TRUE(dark);
}

TEST_F(ChartDrawingTest, YAxisLabelsSitOnTheSideOfTheirAxisAndPosition) {
  // The order of these names is the order of the bands counted below, from left to right. The
  // comparison goes by index, so both lists must be changed together.
  enum class Side { leftOutside, leftInside, rightInside, rightOutside };
  struct Case {
    const char* name;
    AxisDependency dependency;
    YAxisLabelPosition position;
    Side expected;
  };
  const Case cases[] = {
      {"left outside", AxisDependency::left, YAxisLabelPosition::outsideChart, Side::leftOutside},
      {"left inside", AxisDependency::left, YAxisLabelPosition::insideChart, Side::leftInside},
      {"right inside", AxisDependency::right, YAxisLabelPosition::insideChart, Side::rightInside},
      {"right outside", AxisDependency::right, YAxisLabelPosition::outsideChart,
       Side::rightOutside},
  };
  for (const auto& c : cases) {
    auto chart = plainChart(series(11, [](double) { return 100.0; }));
    // Switches the left axis off before the tested axis is switched on. In the left cases both are
    // the same axis, and the other order would leave it without labels.
    chart->leftAxis()->enabled = false;
    YAxis& axis = c.dependency == AxisDependency::left ? *chart->leftAxis() : *chart->rightAxis();
    axis.enabled = true;
    axis.drawLabelsEnabled = true;
    axis.drawGridLinesEnabled = false;
    axis.drawAxisLineEnabled = false;
    axis.labelPosition = c.position;
    axis.setAxisMinimum(0);
    axis.setAxisMaximum(200);
    // Labels outside the plot need a margin and labels inside don't, so the content rectangle has
    // to be worked out again before the bands are measured from it.
    chart->notifyDataSetChanged();
    Image image = render(*chart);
    const Rect content = chart->viewPortHandler()->contentRect();
    // Dark label pixels in each band beside the content's edges (the data line is red).
    auto texts = [&](double x0, double x1) {
      int found = 0;
      for (int x = std::max(0, int(x0)); x < std::min(image.pixelWidth(), int(x1)); ++x)
        for (int y = 0; y < image.pixelHeight(); ++y) {
          Pixel p = *image.pixel(x, y);
          found += p.red < 100 && p.green < 100 && p.blue < 100;
        }
      return found;
    };
    // The outer bands reach from the content to the view's edges; the inner ones take 40 points
    // along each side of the plot. Every case checks all four, so a label drawn on the wrong side
    // fails as well as a missing one.
    const int bands[] = {texts(0, content.minX()), texts(content.minX(), content.minX() + 40),
                         texts(content.maxX() - 40, content.maxX()),
                         texts(content.maxX(), image.pixelWidth())};
    for (int band = 0; band < 4; ++band) {
      if (band == int(c.expected))
        EXPECT_GT(bands[band], 0) << c.name << ": no labels where they belong";
      else
        EXPECT_EQ(bands[band], 0) << c.name << ": labels in band " << band;
    }
  }
}

TEST_F(ChartDrawingTest, PictureXAxisLimitLines) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  chart->setBackgroundColor(kWhite);
  chart->legend().enabled = false;
  chart->rightAxis()->enabled = false;
  chart->xAxis()->labelPosition = XAxisLabelPosition::bottom;
  auto set =
      std::make_shared<LineDataSet>(series(48, [](double x) { return 36.5 + std::sin(x / 5); }));
  set->drawCirclesEnabled = false;
  set->drawValuesEnabled = false;
  set->setColor(kBlue);
  chart->setData(std::make_shared<LineData>(std::vector{set}));
  for (double day : {0.0, 24.0}) {
    auto l = std::make_shared<LimitLine>(day, day == 0 ? "Mon" : "Tue");
    l->lineColor = kRed;
    l->setLineWidth(1);
    l->valueFont = chartFont(10);
    chart->xAxis()->addLimitLine(l);
  }
  // Shows 30 of the 48 entries from x 10 on, so the line at 24 is in view and the one at 0 lies
  // left of the window.
  chart->setVisibleXRangeMaximum(30);
  chart->moveViewToX(10);

  Image image = render(*chart);
  keepPicture(render(*chart, 2), "x-limit-lines");
  Rect c = chart->viewPortHandler()->contentRect();
  // Just the x of this point is used; the pixel is read at half the content's height, so the y
  // value of 0 needn't be visible.
  Point at = chart->pixelForValues(24, 0, AxisDependency::left);
  EXPECT_TRUE(near(*image.pixel(int(at.x), int(c.midY())), kRed, 80));
  // The line at 0 is out of view and not drawn in the margin either.
  for (int x = 0; x < int(c.minX()) - 1; ++x)
    EXPECT_FALSE(near(*image.pixel(x, int(c.midY())), kRed, 80)) << x;
}

// "label 1", "label 2", ...: texts wider than the gap between two values.
class ChartDrawingWideLabels : public AxisValueFormatter {
 public:
  // Cuts the value to a whole number, which is exact for the labels at 0, 5 and 10 used here.
  std::string stringForValue(double value, const AxisBase&) override {
    return "label " + std::to_string(int(value));
  }
};

TEST_F(ChartDrawingTest, TheFirstAndLastXLabelsMoveInwardsOnlyAsFarAsTheyWouldRunOut) {
  // Values 0 ... 10 over 300 points, a label every fifth value.
  for (double leftOffset : {60.0, 0.0}) {
    SCOPED_TRACE(leftOffset);
    auto chart = plainChart(series(11, [](double) { return 100.0; }));
    auto& x = *chart->xAxis();
    x.enabled = true;
    x.drawLabelsEnabled = true;
    x.labelPosition = XAxisLabelPosition::bottom;
    x.setGranularity(5);
    // Three forced labels over 0 ... 10 stand at 0, 5 and 10, so the first and last values lie on
    // the plot's edges and their centred texts reach beyond it.
    x.setLabelCount(3, true);
    x.labelFont = chartFont(12);
    x.avoidFirstLastClippingEnabled = true;
    x.setValueFormatter(std::make_shared<ChartDrawingWideLabels>());
    chart->setExtraOffsets(leftOffset, 0, 0, 0);
    render(*chart);
    // The frames are read after a render, since they tell where the labels were drawn.
    const auto frames = chart->xAxisLabelFrames();
    ASSERT_GE(frames.size(), 3u);
    const double firstValueAt = chart->pixelForValues(0, 0, AxisDependency::left).x;
    // Half the text's width decides which rule applies. With value 0 at x 60, a text 50 wide would
    // start at 35 and stays centred on its value; with value 0 at x 10 it would start at -15 and
    // is moved to begin at 0.
    if (firstValueAt - frames[0].frame.width() / 2 >= 0)
      EXPECT_NEAR(frames[0].frame.midX(), firstValueAt, 0.5) << "room enough: on its value";
    else
      EXPECT_NEAR(frames[0].frame.minX(), 0, 0.5) << "moved just inside the view";
    for (size_t i = 1; i < frames.size(); ++i)
      EXPECT_LE(frames[i - 1].frame.maxX(), frames[i].frame.minX())
          << frames[i - 1].text << " over " << frames[i].text;
    const Rect plot = chart->viewPortHandler()->contentRect();
    // The plot must end short of the view, or the check below couldn't tell a label stopped at the
    // plot's end from one stopped at the view's.
    ASSERT_LT(plot.maxX(), chart->bounds().width());
    EXPECT_NEAR(frames.back().frame.maxX(), plot.maxX(), 0.5)
        << "moved just inside the plot's right end: the view's edge is often the screen's";
  }
}

// "label 5" in the middle and a text of some 200 points at the end.
class ChartDrawingLongLastLabel : public AxisValueFormatter {
 public:
  // Gives the last value a text long enough to reach back over the middle label once it is moved
  // inside the plot; the other labels keep short texts.
  std::string stringForValue(double value, const AxisBase&) override {
    return int(value) == 10 ? "the last label, a long one" : "label " + std::to_string(int(value));
  }
};

TEST_F(ChartDrawingTest, ALastXLabelMovedInwardsOntoItsNeighbourIsLeftOut) {
  // Values 0 ... 10 over 300 points, labels at 0, 5 and 10; the last text, centred on its value,
  // would clear the middle one, but moved inside the plot it would stand over it.
  auto chart = plainChart(series(11, [](double) { return 100.0; }));
  auto& x = *chart->xAxis();
  x.enabled = true;
  x.drawLabelsEnabled = true;
  x.labelPosition = XAxisLabelPosition::bottom;
  x.setGranularity(5);
  x.setLabelCount(3, true);
  x.labelFont = chartFont(12);
  x.avoidFirstLastClippingEnabled = true;
  x.setValueFormatter(std::make_shared<ChartDrawingLongLastLabel>());
  chart->setExtraOffsets(60, 0, 0, 0);
  render(*chart);
  const auto frames = chart->xAxisLabelFrames();
  // Three labels are asked for and two remain. The last one gives way, so the middle label is now
  // at the end of the list.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames.back().text, "label 5");
  // Value 10 stands at the plot's end. Centred there, the long text would start half its width
  // before the end; moved inside, a whole width before it. For a width of 200 and a plot ending at
  // 290, those starts are 190 and 90. "label 5" must end between the two, or the case under test
  // wouldn't arise.
  const double lastWidth = x.labelSize("the last label, a long one").width;
  const double plotEnd = chart->viewPortHandler()->contentRect().maxX();
  ASSERT_LT(frames.back().frame.maxX(), plotEnd - lastWidth / 2) << "centred it would clear";
  ASSERT_GT(frames.back().frame.maxX(), plotEnd - lastWidth) << "moved inside it would not";
  EXPECT_LE(frames[0].frame.maxX(), frames[1].frame.minX());
  // With room enough the last label stays, moved just inside the plot.
  x.setValueFormatter(std::make_shared<ChartDrawingWideLabels>());
  // Draws again so that the frames come from the short texts: moved inside, "label 10" no longer
  // reaches the middle label, and all three stay.
  render(*chart);
  ASSERT_EQ(chart->xAxisLabelFrames().size(), 3u);
}

}  // namespace
