// Axis labels: which values get one, computed over the visible range, and how often the value
// formatter is asked (once per label per frame, however long the series).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Counts what it is asked and labels whole values.
class CountingFormatter : public AxisValueFormatter {
 public:
  // Keyed by value, so a label asked for twice shows as a count of 2, while calls holds the total
  // over all values.
  std::map<double, int> asked;
  int calls = 0;
  std::string stringForValue(double value, const AxisBase&) override {
    ++asked[value];
    ++calls;
    return std::to_string(int(value));
  }
};

class ChartAxisTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for every test, so the harness is not shared between them.
  platform::ui::AppHarness harness;
};

// Fixed bounds of 50 and 170 with a step of 1 give 170 - 50 + 1 = 121 labels, both ends included.
// The bounds are set on the axis, so the count does not depend on the data's own range.
TEST_F(ChartAxisTest, GranularityOneAndLabelCountAtTheMaximumAsksForEveryWholeValueOncePerFrame) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 300));
  chart->setData(std::make_shared<LineData>(
      std::vector{std::make_shared<LineDataSet>(series(30, [](double x) { return 60 + x; }))}));
  auto& y = *chart->leftAxis();
  y.setAxisMinimum(50);
  y.setAxisMaximum(170);
  y.setGranularity(1);
  // The maximum is raised before the count is set, since a count above the current maximum is cut
  // down to it.
  y.setAxisMaxLabels(170);
  y.setLabelCount(170);
  auto formatter = std::make_shared<CountingFormatter>();
  y.setValueFormatter(formatter);

  // The second pass shows that a later frame asks for the same labels again, and again only once
  // each. Clearing the map keeps the counts per frame.
  for (int frame = 1; frame <= 2; ++frame) {
    formatter->asked.clear();
    render(*chart);
    // The size is checked before the loop below, because operator[] inserts a zero entry for a
    // value that was never asked for and would change the size.
    ASSERT_EQ(formatter->asked.size(), 121u) << "frame " << frame;
    for (int v = 50; v <= 170; ++v)
      EXPECT_EQ(formatter->asked[double(v)], 1) << v;
  }
}

// Granularity 1 over the whole axis would mean more than 43,000 labels. The window from 20000.5 to
// 20024.5 holds only the whole values 20001 to 20024, which is 24 labels and within the limit of
// 25.
TEST_F(ChartAxisTest, ALongHourlyXAxisIsLabelledOverItsVisibleWindowOnly) {
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  chart->setData(std::make_shared<LineData>(
      std::vector{std::make_shared<LineDataSet>(series(43800, [](double x) { return x; }))}));
  auto& x = *chart->xAxis();
  x.labelPosition = XAxisLabelPosition::bottom;
  x.setGranularity(1);
  x.setLabelCount(43800);
  x.setAxisMaximum(43800);
  auto formatter = std::make_shared<CountingFormatter>();
  x.setValueFormatter(formatter);
  // The window is narrowed before the view is moved: at scale 1 the view port's translation is
  // held at 0, so there would be nothing to scroll.
  chart->setVisibleXRange(24, 24);
  chart->moveViewToX(20000.5);

  render(*chart);
  // Without this check a chart that drew no labels would pass, as the loop below would have
  // nothing to look at.
  EXPECT_GT(formatter->calls, 0);
  EXPECT_LE(formatter->calls, 25);
  for (auto [value, times] : formatter->asked) {
    EXPECT_GE(value, 20000.5);
    EXPECT_LE(value, 20024.5);
    EXPECT_EQ(times, 1);
  }
}

// An unforced step is the range over the count, brought to a round number: 100 / 6 = 16.7 becomes
// 20, 45 / 6 = 7.5 becomes 10, and 21 / 6 = 3.5 becomes 5. Entries are then the multiples of the
// step inside the range, so 83 to 104 starts at 85. A forced count uses both ends and divides by
// one less than the count: 87.5 / 5 = 17.5, left unrounded even with granularity 1.
TEST_F(ChartAxisTest, LabelValuesForRangesAndSettings) {
  struct Case {
    const char* name;
    double min, max;
    int count;
    bool force, centred;
    double granularity;  // 0: off
    std::vector<double> expected;
  };
  std::vector<Case> cases = {
      {"nice steps", 0, 100, 6, false, false, 0, {0, 20, 40, 60, 80, 100}},
      {"6 to 9 of a magnitude become 10", 0, 45, 6, false, false, 0, {0, 10, 20, 30, 40}},
      {"granularity widens small steps", 0, 3, 10, false, false, 1, {0, 1, 2, 3}},
      {"fractions", 0, 1, 5, false, false, 0, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {"forced count spreads evenly", 0, 10, 3, true, false, 0, {0, 5, 10}},
      {"centred labels start a step early", 0, 4, 4, false, true, 1, {-1, 0, 1, 2, 3, 4}},
      {"no whole value inside", 0.2, 0.8, 2, false, false, 1, {}},
      {"6 to 9 tenths become 1", 0, 4.2, 6, false, false, 0, {0, 1, 2, 3, 4}},
      {"6 to 9 hundredths become a tenth", 0, 0.45, 6, false, false, 0, {0, 0.1, 0.2, 0.3, 0.4}},
      {"a step of 3 becomes 2.5", 0, 15, 5, false, false, 0, {0, 2.5, 5, 7.5, 10, 12.5, 15}},
      {"a step of 4 becomes 5", 0, 20, 5, false, false, 0, {0, 5, 10, 15, 20}},
      {"oxygen-like range", 83, 104, 6, false, false, 0, {85, 90, 95, 100}},
      {"pressure-like range", 65, 152.5, 4, false, false, 0, {80, 100, 120, 140}},
      {"2.5 is no multiple of whole granularity",
       0,
       15,
       5,
       false,
       false,
       1,
       {0, 2, 4, 6, 8, 10, 12, 14}},
      {"25 is a multiple of granularity 5",
       0,
       150,
       5,
       false,
       false,
       5,
       {0, 25, 50, 75, 100, 125, 150}},
      {"forced count keeps its uneven step",
       65,
       152.5,
       6,
       true,
       false,
       1,
       {65, 82.5, 100, 117.5, 135, 152.5}},
  };
  for (const auto& c : cases) {
    // A new axis per case keeps granularity and centring from leaking into the next one.
    YAxis axis;
    if (c.granularity > 0)
      axis.setGranularity(c.granularity);
    axis.setLabelCount(c.count, c.force);
    axis.centerAxisLabelsEnabled = c.centred;
    axis.computeEntries(c.min, c.max);
    EXPECT_EQ(axis.entries().size(), c.expected.size()) << c.name;
    // A wrong size is reported and the case skipped, so the remaining cases still run and the loop
    // below cannot index past the end.
    if (axis.entries().size() != c.expected.size())
      continue;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(axis.entries()[i], c.expected[i], 1e-9) << c.name << " #" << i;
    // Centred entries sit half an interval after the plain ones. Here the first is -1 + 0.5 =
    // -0.5, which is why the plain entries begin one step before the range.
    if (c.centred) {
      EXPECT_NEAR(axis.centeredEntries()[0], c.expected[0] + axis.interval() / 2, 1e-9);
    }
  }
}

// An omitted floor or ceiling leaves that side unbounded; in the table, {} stands for no ceiling
// where a later argument is needed.
RoundScaleRequest roundScaleRequestOf(double low,
                                      double high,
                                      double granularity,
                                      std::optional<double> floor = std::nullopt,
                                      std::optional<double> ceiling = std::nullopt,
                                      int maxIntervals = 5) {
  RoundScaleRequest request;
  request.low = low;
  request.high = high;
  request.granularity = granularity;
  request.floor = floor;
  request.ceiling = ceiling;
  request.maxIntervals = maxIntervals;
  return request;
}

// The interval limit decides the step. For 66.6 to 77, a step of 2 needs six intervals (66 to 78),
// so it is expected only when six are allowed; with five the step is 5, from 65 to 80. A ceiling
// also cuts the data range: 90 to 103 under 100 is scaled as 90 to 100.
TEST_F(ChartAxisTest, RoundScalesHaveEvenRoundTicksWithinTheirBounds) {
  struct Case {
    const char* name;
    RoundScaleRequest request;
    std::vector<double> ticks;
  };
  const std::vector<Case> cases = {
      {"oxygen below its ceiling", roundScaleRequestOf(83, 100, 1, 0, 100), {80, 85, 90, 95, 100}},
      {"oxygen never passes 100 %",
       roundScaleRequestOf(90, 103, 1, 0, 100),
       {90, 92, 94, 96, 98, 100}},
      {"weight", roundScaleRequestOf(66.6, 77, 1, 0), {65, 70, 75, 80}},
      {"weight with six steps",
       roundScaleRequestOf(66.6, 77, 1, 0, {}, 6),
       {66, 68, 70, 72, 74, 76, 78}},
      {"pulse", roundScaleRequestOf(55, 100, 1, 0), {50, 60, 70, 80, 90, 100}},
      {"blood pressure",
       roundScaleRequestOf(60, 165, 1, 0, {}, 6),
       {60, 80, 100, 120, 140, 160, 180}},
      {"25 where granularity 5 allows it",
       roundScaleRequestOf(0, 110, 5),
       {0, 25, 50, 75, 100, 125}},
      {"fractions without granularity",
       roundScaleRequestOf(36.2, 37.1, 0),
       {36.2, 36.4, 36.6, 36.8, 37, 37.2}},
      {"a floor keeps the scale from going below it",
       roundScaleRequestOf(-3, 40, 1, 0),
       {0, 10, 20, 30, 40}},
      {"a single value gets room", roundScaleRequestOf(70, 70, 1), {69, 70, 71}},
  };
  for (const auto& c : cases) {
    const RoundScale scale = roundScale(c.request);
    const auto ticks = scale.ticks();
    // A size mismatch ends the whole test here, as the comparisons below index both lists and take
    // their first and last ticks.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.name;
    for (size_t i = 0; i < ticks.size(); ++i)
      EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.name << " #" << i;
    // The scale's ends must themselves be ticks, so that an axis given these bounds starts and
    // stops on a label.
    EXPECT_DOUBLE_EQ(scale.minimum, c.ticks.front()) << c.name;
    EXPECT_DOUBLE_EQ(scale.maximum, c.ticks.back()) << c.name;
    for (size_t i = 1; i < ticks.size(); ++i)
      EXPECT_NEAR(ticks[i] - ticks[i - 1], scale.step, 1e-9) << c.name << " is evenly spaced";
  }
  // A NaN bound must give an empty scale rather than ticks of NaN or an endless run.
  EXPECT_TRUE(roundScale(roundScaleRequestOf(NAN, 10, 1)).ticks().empty());
}

// Entries are the origin plus multiples of the step, 1 + 9k, not multiples of 9. Moving the range
// to 11 to 30 keeps that sequence: 10 and 37 fall outside, leaving 19 and 28. So labels stay on
// the same values while the chart scrolls.
TEST_F(ChartAxisTest, LabelValuesStartFromTheEntryOrigin) {
  XAxis axis;
  axis.setGranularity(9);
  axis.setAxisMaxLabels(40);
  axis.setLabelCount(40);
  axis.entryOrigin = 1;
  axis.computeEntries(0, 49);
  EXPECT_EQ(axis.entries(), (std::vector<double>{1, 10, 19, 28, 37, 46}));
  axis.computeEntries(11, 30);
  EXPECT_EQ(axis.entries(), (std::vector<double>{19, 28}));
}

// A count of 170 reads back as 25 under the default maximum, and is set again once the maximum
// allows it. At the other end, 0 is raised to 2.
TEST_F(ChartAxisTest, LabelCountIsKeptWithinTheMaximumLabelCount) {
  YAxis axis;
  axis.setLabelCount(170);
  EXPECT_EQ(axis.labelCount(), 25);
  axis.setAxisMaxLabels(170);
  axis.setLabelCount(170);
  EXPECT_EQ(axis.labelCount(), 170);
  axis.setLabelCount(0);
  EXPECT_EQ(axis.labelCount(), 2);
}

TEST_F(ChartAxisTest, DefaultFormatterUsesTheIntervalsDecimalsAndMultiLineLabelsTakeRoom) {
  YAxis axis;
  axis.setLabelCount(5);
  axis.computeEntries(0, 1);
  EXPECT_EQ(axis.label(1), "0.2");
  axis.computeEntries(0, 100);
  EXPECT_EQ(axis.label(1), "20");
  axis.computeEntries(0, 15);
  EXPECT_EQ(axis.label(1), "2.5");
  axis.computeEntries(0, 1.5);
  EXPECT_EQ(axis.label(1), "0.25");
  // The forced step is 10 / 3 = 3.33, which no number of decimals shows exactly; the expected text
  // has none.
  axis.setLabelCount(4, true);
  axis.computeEntries(0, 10);
  EXPECT_EQ(axis.label(1), "3");

  struct TwoLines : AxisValueFormatter {
    std::string stringForValue(double v, const AxisBase&) override {
      return std::to_string(int(v)) + "\nh";
    }
  };
  XAxis x;
  // Measured as the yardstick for the two-line label. Only heights are compared, so the different
  // text does not matter.
  double oneLine = x.labelSize("1").height;
  x.setValueFormatter(std::make_shared<TwoLines>());
  x.computeEntries(0, 4);
  EXPECT_NEAR(x.longestLabelSize().height, 2 * oneLine, 0.5);
}

TEST_F(ChartAxisTest, TwoLineXLabelsGetRoomBelowTheContentInTheFirstFrame) {
  struct DayAndDate : AxisValueFormatter {
    std::string stringForValue(double v, const AxisBase&) override {
      return "Mon\n" + std::to_string(int(v));
    }
  };
  auto chart = showChart<LineChartView>(harness, Rect(0, 100, 390, 200));
  // A legend could take room of its own below the content and upset the upper bound checked at the
  // end.
  chart->legend().enabled = false;
  chart->setData(std::make_shared<LineData>(
      std::vector{std::make_shared<LineDataSet>(series(7, [](double x) { return x; }))}));
  chart->xAxis()->labelPosition = XAxisLabelPosition::bottom;
  chart->xAxis()->setValueFormatter(std::make_shared<DayAndDate>());
  // Only one render follows the formatter's setting, so the room must be right in that frame and
  // not one later.
  render(*chart);
  double lines = chart->xAxis()->labelFont.lineHeight() * 2;
  // The content rectangle is in the chart's own coordinates, so the height of 200 is used and the
  // frame's top of 100 plays no part.
  double below = 200 - chart->viewPortHandler()->contentRect().maxY();
  EXPECT_GE(below, lines + chart->minOffset);
  // The slack of 10 allows for small gaps but catches a chart that reserves far too much room.
  EXPECT_LT(below, lines + chart->minOffset + 10);
}

// The y axis adds a tenth of its range at each free end: 100 to 200 becomes 90 to 210. With the
// minimum fixed at 0 the range is 200, so the top gains 20 and the minimum gains nothing. The x
// axis adds spaceMin and spaceMax as plain amounts instead.
TEST_F(ChartAxisTest, AutomaticRangesLeaveRoomAndSetValuesHold) {
  YAxis y;
  y.calculate(100, 200);
  EXPECT_DOUBLE_EQ(y.axisMinimum(), 90);
  EXPECT_DOUBLE_EQ(y.axisMaximum(), 210);
  y.setAxisMinimum(0);
  y.calculate(100, 200);
  EXPECT_DOUBLE_EQ(y.axisMinimum(), 0);
  EXPECT_DOUBLE_EQ(y.axisMaximum(), 220);

  XAxis x;
  x.spaceMin = 0.5;
  x.spaceMax = 1;
  x.calculate(0, 10);
  EXPECT_DOUBLE_EQ(x.axisMinimum(), -0.5);
  EXPECT_DOUBLE_EQ(x.axisMaximum(), 11);
  // One value alone still gets a range.
  x = XAxis();
  // The axis was reset just before, so the range of 2 comes from the widening alone and not from
  // the spaces of 0.5 and 1 set earlier.
  x.calculate(5, 5);
  EXPECT_DOUBLE_EQ(x.axisRange(), 2);
}

}  // namespace
