/*
 * Turns a list of sample texts into a line chart: the texts are parsed to numbers, spread over the
 * time axis as chart entries, wrapped in one data set and handed to the chart view that comes from
 * the nib. addCardiogramChart() runs the steps in the order they need, data and scrolling flag
 * first, then interaction, then the chart. When the nib has delivered no chart view, the
 * configuring steps return without doing anything.
 */
#include "ecg/cardiogram/CardiogramCustomGraphView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace cardiogramgraph {

constexpr const char* kTraceColour = "#A34D85";
constexpr const char* kQuarterSecondColour = "#D3D3D3";

// The system's light grey.
platform::graphics::Color lightGray() {
  return platform::graphics::Color::white(2.0 / 3.0);
}

// The whole text as one finite decimal number, else 0 (no surrounding spaces, no "nan").
double sampleValue(const std::string& text) {
  std::string_view digits = text;
  // std::from_chars takes no leading plus, so one is dropped here: "+0.5" gives 0.5. When another
  // sign follows, the plus stays, so "+-5" fails to parse and counts as 0 instead of -5.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-' && digits[1] != '+')
    digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check rejects trailing text: "1.5mV" stops after 1.5 and gives 0. A number too large
  // for a double reports an error and gives 0 as well.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
    return 0;
  return value;
}

}  // namespace cardiogramgraph

std::shared_ptr<CardiogramCustomGraphView> addCardiogramChart(
    platform::ui::View& host,
    platform::ui::Rect frame,
    const std::vector<std::string>& envelope,
    bool scrolling) {
  auto chart = CardiogramCustomGraphView::create(frame);
  // The flag is set before configureInteraction(), which copies it into the chart's dragEnabled,
  // and the envelope before configureChart(), which builds the data from it.
  if (!envelope.empty()) {
    chart->cardiogramDataArray = envelope;
    chart->enableScrollingOfGraph = scrolling;
    chart->configureInteraction();
    chart->configureChart();
  }
  host.addSubview(chart);
  return chart;
}

// The fraction is cut, not rounded: 7.9 is labelled as 7 seconds. Non-finite values and those
// beyond 1e15 become 0, which keeps the conversion to int64_t within its range.
std::string CardiogramAxisLabelFormatter::stringForValue(double value,
                                                         const platform::charts::AxisBase&) {
  if (!isXaxis)
    return "";
  // Whole seconds, written as the app language writes a count of seconds on the axis.
  const int64_t seconds = !std::isfinite(value) || std::fabs(value) > 1e15
                              ? 0
                              : static_cast<int64_t>(std::trunc(value));
  return Utilities::formatted(localized("ecg_time_axis_seconds"), {std::to_string(seconds)});
}

CardiogramCustomGraphView::CardiogramCustomGraphView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("chartView", chartView);
  declareOutlet("graphViewHeightConstant", graphViewHeightConstant);
}

void CardiogramCustomGraphView::loadContent() {
  auto content = loadViewFromNib(*this, "CardiogramCustomGraphView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  layoutIfNeeded();
}

std::shared_ptr<CardiogramCustomGraphView> CardiogramCustomGraphView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<CardiogramCustomGraphView>(frame);
  view->loadContent();
  return view;
}

void CardiogramCustomGraphView::awakeFromNib() {
  View::awakeFromNib();
  // A view built by create() normally has its chart already; one that comes out of another layout
  // file loads it here. The check keeps a second content view from being added.
  if (!chartView)
    loadContent();
}

void CardiogramCustomGraphView::layoutSubviews() {
  View::layoutSubviews();
  if (graphViewHeightConstant)
    graphViewHeightConstant->setConstant(bounds().size.height);
  if (chartView) {
    platform::ui::Rect frame = chartView->frame();
    frame.size = bounds().size;
    frame.origin = {0, 0};
    chartView->setFrame(frame);
  }
}

void CardiogramCustomGraphView::configureInteraction() {
  if (!chartView)
    return;
  auto& chart = *chartView;
  chart.legend().enabled = false;
  chart.gridBackgroundColor = platform::graphics::Color::whiteColor();
  chart.dragEnabled = enableScrollingOfGraph;
  chart.drawGridBackgroundEnabled = true;
  // This is only the plain default; configureChart() replaces it with an offset widened for the
  // last label, so calling the two in the other order would lose that widening.
  chart.extraRightOffset = extraRightOffset;
  chart.maxHighlightDistance = maxHighlightDistance;
  chart.setScaleEnabled(false);
  chart.pinchZoomEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  chart.chartDescription.enabled = false;
}

void CardiogramCustomGraphView::configureChart() {
  if (!chartView)
    return;
  auto& chart = *chartView;
  auto& x = *chart.xAxis();
  x.gridLineDashPhase = dashPhase;
  x.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  x.setAxisMaximum(timeAxisMaximum);
  x.drawGridLinesEnabled = true;
  x.drawAxisLineEnabled = true;
  const bool smallScreen = platform::ui::Screen::main().nativeBounds().size.height == 1136;
  x.labelFont = fontNamed("Lato-Regular", smallScreen ? 10 : 11);
  x.enabled = true;
  x.gridLineWidth = gridLineWidth;
  x.gridColor = cardiogramgraph::lightGray();
  x.labelTextColor = cardiogramgraph::lightGray();
  x.setLabelCount(static_cast<int>(visibleSeconds()), false);
  x.setGranularity(axisGranularity);
  x.avoidFirstLastClippingEnabled = false;
  x.drawLimitLinesBehindDataEnabled = true;
  x.setValueFormatter(std::make_shared<CardiogramAxisLabelFormatter>(chartView, true));
  // The last time label stands centred under the plot's right end, and the chart runs to its
  // card's border: the plot ends far enough in for the axis' widest label to end clear of that
  // border.
  double widestLabel = 0;
  // Seconds 0 to 60 are measured, as 60.01 is cut to 60. The label font and the formatter must be
  // set before this loop, which depends on both.
  for (int second = 0; second <= static_cast<int>(timeAxisMaximum); ++second)
    widestLabel =
        std::max(widestLabel, x.labelSize(x.valueFormatter()->stringForValue(second, x)).width);
  chart.extraRightOffset =
      std::max(extraRightOffset, widestLabel / 2 + lastLabelClearance - chart.minOffset);

  auto& left = *chart.leftAxis();
  left.enabled = true;
  // For this axis the formatter answers an empty text, so the labels stay enabled but show
  // nothing.
  left.setValueFormatter(std::make_shared<CardiogramAxisLabelFormatter>(chartView, false));
  left.drawAxisLineEnabled = true;
  left.drawGridLinesEnabled = true;
  left.drawLabelsEnabled = true;
  left.drawLimitLinesBehindDataEnabled = true;
  left.granularityEnabled = true;
  left.setGranularity(axisGranularity);
  left.gridColor = cardiogramgraph::lightGray();
  left.axisLineWidth = leftAxisLineWidth;

  chart.rightAxis()->enabled = false;
  chart.setData(std::make_shared<platform::charts::LineData>(
      std::vector<std::shared_ptr<platform::charts::LineDataSet>>{makeDataSet()}));
  chart.setVisibleXRangeMinimum(visibleSeconds());
  chart.setVisibleXRangeMaximum(visibleSeconds());
  addQuarterSecondLimitLines();
  chart.notifyDataSetChanged();
}

// Wider screens show more seconds: 430 points give 430 / 50 = 8.6, rounded to 9. An envelope with
// no more samples than that falls back to 8.
double CardiogramCustomGraphView::visibleSeconds() const {
  const double n =
      std::round(platform::ui::Screen::main().bounds().size.width / pointsPerVisibleSecond);
  return static_cast<double>(cardiogramDataArray.size()) > n ? n : defaultVisibleSeconds;
}

std::vector<platform::charts::EntryPtr> CardiogramCustomGraphView::chartEntries() const {
  std::vector<platform::charts::EntryPtr> entries;
  if (cardiogramDataArray.empty())
    return entries;
  entries.reserve(cardiogramDataArray.size());
  // 1500 samples stand 60 / 1500 = 0.04 s apart, the last at about 59.96 s. The early return above
  // rules out a division by zero. A sample that cannot be read stays in as 0, so those after it
  // keep their place in time.
  const double step = 60.0 / static_cast<double>(cardiogramDataArray.size());
  double x = 0;
  for (const auto& sample : cardiogramDataArray) {
    entries.push_back(
        std::make_shared<platform::charts::ChartEntry>(x, cardiogramgraph::sampleValue(sample)));
    x += step;
  }
  return entries;
}

std::shared_ptr<platform::charts::LineDataSet> CardiogramCustomGraphView::makeDataSet() const {
  auto set = std::make_shared<platform::charts::LineDataSet>(chartEntries(), "");
  const auto trace = colorFromHexString(cardiogramgraph::kTraceColour, 1);
  set->drawIconsEnabled = false;
  set->drawCirclesEnabled = false;
  set->colors = {trace};
  set->circleHoleColor = trace;
  set->setCircleColor(trace);
  set->lineWidth = traceLineWidth;
  set->circleRadius = circleRadius;
  set->circleHoleRadius = 5;
  set->drawCircleHoleEnabled = false;
  set->mode = platform::charts::LineMode::cubicBezier;
  set->highlightEnabled = true;
  set->setDrawHighlightIndicators(false);
  set->drawValuesEnabled = false;
  set->drawFilledEnabled = false;
  set->drawVerticalHighlightIndicatorEnabled = false;
  set->drawHorizontalHighlightIndicatorEnabled = false;
  return set;
}

void CardiogramCustomGraphView::addQuarterSecondLimitLines() {
  if (!chartView)
    return;
  auto& x = *chartView->xAxis();
  const double hi = x.axisMaximum();
  double d = x.axisMinimum();
  double v = 0.25;
  while (d < hi * quarterSecondLinesPerSecond) {
    // Whole seconds are left out because the axis' own grid lines mark them. Multiples of 0.25 are
    // exact in binary, so the comparison is reliable: 0.75 gets a line, 1.0 does not.
    if (v != std::floor(v)) {
      auto line = std::make_shared<platform::charts::LimitLine>(v, "");
      line->setLineWidth(quarterSecondLineWidth);
      line->lineDashLengths = {dashLength, dashLength};
      line->lineDashPhase = dashPhase;
      line->lineColor = colorFromHexString(cardiogramgraph::kQuarterSecondColour, 1);
      x.addLimitLine(line);
    }
    d += 1;
    v += 0.25;
  }
  x.drawLimitLinesBehindDataEnabled = true;
}

}  // namespace vantaline
