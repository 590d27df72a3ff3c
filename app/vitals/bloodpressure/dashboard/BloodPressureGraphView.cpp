/*
 * Draws one day's blood-pressure or pulse readings as a scrolling line chart with an expand button
 * above it. reloadChart() takes the readings from the view model, builds the data sets, then the
 * axes, and the limit lines last, because they are placed from the finished y range. Averages
 * arrive later through whenAverageArrives(), which drops answers meant for an earlier reload. Taps
 * and long presses are turned back into a place in the model's readings, and that reading goes to
 * the delegate. The expand button's selected state records whether the graph is expanded; the
 * height and the long press depend on it.
 */
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"

#include <algorithm>
#include <cmath>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CompressedGraphHelpers.h"
#include "history/GraphToolTips.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowScene.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"

namespace vantaline {

namespace bpgraphview {

using platform::charts::LineDataSet;
using platform::ui::Rect;

constexpr const char* kScreen = "DASHBOARD_BP";
constexpr const char* kLabelColor = "#0A1F44";
// Height kept free above the chart for the expand button: the chart's frame starts at this y and
// is that much shorter than the view.
constexpr double kButtonRow = 28;
// The chart's lines end at the page margin, where the segmented control above them ends.
constexpr double kPageMargin = 16;
constexpr double kButtonSize = 24;
// Room around the readings on the y axis: the first pass, and the blood-pressure labels.
constexpr double kValueMargin = 50;
constexpr double kAxisMargin = 35;
// Serves as both the least and the greatest visible x range, which pins the zoom: three places of
// the x axis are in view and the others are reached by scrolling.
constexpr double kVisibleReadings = 3;
constexpr double kXSpace = 0.2;
// The chart's usual room between the y axis' texts and the plot. The reading at the plot's left
// edge draws half its dot outside the plot, so the texts keep that room from the dot's edge.
constexpr double kAxisTextRoom = 5;
// A phone in landscape: the graph takes the screen less the bars' room; expanded on a tablet,
// the screen less the tile's header.
constexpr double kPhoneLandscapeMargin = 120;
constexpr double kTabletExpandedMargin = 200;
const std::vector<double> kDash{3, 2};

platform::graphics::Color hex(const std::string& text, double alpha = 1) {
  return colorFromHexString(text, alpha);
}

std::shared_ptr<LineDataSet> lineSet(std::vector<platform::charts::EntryPtr> entries,
                                     const char* label,
                                     const char* lineColor,
                                     double lineWidth,
                                     double radius) {
  auto set = std::make_shared<LineDataSet>(std::move(entries), label);
  set->axisDependency = platform::charts::AxisDependency::left;
  set->setColor(hex(lineColor));
  set->lineWidth = lineWidth;
  set->drawCirclesEnabled = true;
  set->circleRadius = radius;
  set->drawFilledEnabled = true;
  set->fillAlpha = 1;
  set->valueTextColor = platform::graphics::Color::clear();
  set->drawValuesEnabled = false;
  // reloadChart() highlights every point to give it a bubble, so the cross lines that a highlight
  // would otherwise draw have to be off.
  set->setDrawHighlightIndicators(false);
  return set;
}

// Turns the dots into rings with a white centre. The diastolic and pulse sets use it; systolic
// dots stay solid, which tells the two pressure curves apart.
void holeOf(LineDataSet& set) {
  set.drawCircleHoleEnabled = true;
  set.circleHoleColor = platform::graphics::Color::whiteColor();
  set.circleHoleRadius = 3;
}

}  // namespace bpgraphview

// Use this instead of the constructor alone: setUp() needs shared_from_this(), which works only
// once a shared_ptr owns the view, and it creates the constraints that layoutSubviews() reads.
std::shared_ptr<BloodPressureGraphView> BloodPressureGraphView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<BloodPressureGraphView>(frame);
  view->setUp();
  return view;
}

BloodPressureGraphView::BloodPressureGraphView(platform::ui::Rect frame) : View(frame) {
  graphViewDefaultHeight = mainScreenIsPad() ? 300 : 200;
  const platform::ui::Rect bounds = this->bounds();
  // The height is clamped at 0, so a view lower than the button row, say 20 high, gets an empty
  // chart frame and not a negative one.
  const platform::ui::Rect chartFrame(0, bpgraphview::kButtonRow, bounds.width(),
                                      std::max(0.0, bounds.height() - bpgraphview::kButtonRow));
  chartView = std::make_shared<platform::charts::LineChartView>(chartFrame);
  chartView->noDataText = "";
  // The chart already keeps minOffset free at its edge, so only the rest of the margin is added: a
  // minOffset of 10 leaves 6 to add, one of 16 or more leaves nothing.
  chartView->extraRightOffset = std::max(0.0, bpgraphview::kPageMargin - chartView->minOffset);
  noReadingsView = NoReadingsView::create(chartFrame);
  noReadingsView->setHidden(true);
  // 34 is the button's 24 plus 10 of room at the right edge: in a view 375 wide it runs from 341
  // to 365. layoutSubviews() repeats the same sum when the width changes.
  expandButton = std::make_shared<platform::ui::Button>(platform::ui::Rect(
      bounds.width() - 34, 0, bpgraphview::kButtonSize, bpgraphview::kButtonSize));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  // Drawn as small as its picture at the graph's top corner; it takes touches 44 x 44 pt, past
  // the graph's top edge too.
  expandButton->minimumTouchSize = {44, 44};
  passesTouchesToSubviews = true;
  // Expanded (selected), the button offers the way back.
  expandButton->setImage(platform::ui::imageNamed("HistoryCollapse"),
                         platform::ui::ControlState::selected);
  addSubview(chartView);
  addSubview(noReadingsView);
  addSubview(expandButton);
}

void BloodPressureGraphView::setUp() {
  auto self = std::static_pointer_cast<BloodPressureGraphView>(shared_from_this());
  std::weak_ptr<BloodPressureGraphView> weak = self;
  // Starts at the height of the initial frame; each layout pass may then set another constant.
  heightConstraint = platform::ui::LayoutConstraint::constant(
      self, platform::ui::LayoutAttribute::height, bounds().height());
  expandButtonTopSpace =
      platform::ui::LayoutConstraint::constant(expandButton, platform::ui::LayoutAttribute::top, 0);
  // The view owns the button, so the handler holds the view weakly; a strong reference would keep
  // both alive for good.
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                          [weak](platform::ui::Control& sender) {
                            if (auto graph = weak.lock())
                              graph->didClickExpandButton(&sender);
                          });
  chartView->clearValues();
  setUpChart();
  setUpMarker();
  removePopup();
  // With no view model set yet this and updateNoReadingsView() return at once. Whoever sets the
  // model or changes its readings has to run both again.
  reloadChart();
  updateNoReadingsView();
}

// Walks up from this view to the nearest ancestor that has an owning view controller, and that one
// alone decides: goals show only if it is the history screen and the user chose them. Without a
// controller, for example before the view is in a window's hierarchy, the answer is false and
// averages are used.
bool BloodPressureGraphView::showsUserGoals() const {
  for (auto view = std::const_pointer_cast<View>(shared_from_this()); view;
       view = view->superview())
    if (auto controller = view->owningViewController())
      return showGoalsSelectedByUser &&
             (controller->className() == "HistoryBPViewController" ||
              controller->storyboardIdentifier() == "HistoryBPViewController");
  return false;
}

void BloodPressureGraphView::setUpChart() {
  auto& chart = *chartView;
  // Handlers given to the chart hold the graph weakly for the same reason as the button's: the
  // graph owns the chart.
  auto weak = weakOf(*this);
  configureHistoryChart(chart, weak, platform::graphics::Color::whiteColor(), false, false);
  chart.addGestureRecognizer(std::make_shared<platform::ui::LongPressGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& sender) {
        if (auto graph = weak.lock())
          graph->longTap(sender);
      }));
  onViewTap(chart, weak, &BloodPressureGraphView::singleTapOnGraph);
}

void BloodPressureGraphView::setUpMarker() {
  auto marker = std::make_shared<GraphToolTipView>(
      bpgraphview::hex(bpgraphview::kLabelColor), fontNamed("Lato-Bold", 11),
      platform::graphics::Color::whiteColor(), platform::ui::EdgeInsets{2.5, 0, 0, 0});
  marker->setChartView(chartView);
  marker->minimumSize = {30, 25};
  chartView->setMarker(marker);
}

// Removes one popup, which is enough because longTap() calls this before adding another.
// viewWithTag() can also find the view it is called on, hence the comparison with this.
void BloodPressureGraphView::removePopup() {
  if (auto popup = viewWithTag(kPopupTag); popup && popup.get() != this)
    popup->removeFromSuperview();
}

// Rebuilds the chart from the model. Without a model or readings it leaves the old chart data in
// place; updateNoReadingsView() is what hides the chart then. The helpers called below use the
// model unchecked and rely on the test made here.
void BloodPressureGraphView::reloadChart() {
  auto* model = bloodPressureViewModel.get();
  if (!model || model->readings.empty())
    return;
  // Raised before any average is requested, so that answers to requests of earlier reloads can be
  // told apart and dropped.
  ++reloadGeneration_;
  const bool pulse = isPulse();
  auto& xAxis = *chartView->xAxis();
  // Points sit at x 0 to size - 1, so the axis ends one place after the last: five readings lie at
  // 0 to 4 on an axis from 0 to 5.
  xAxis.setAxisMaximum(static_cast<double>(model->readings.size()));
  xAxis.setAxisMinimum(0);
  xAxis.setGranularity(1);
  xAxis.setLabelCount(static_cast<int>(model->visibleEntryCount()));
  // Provisional: setUpXAxis() sets the visible range to three places later in this reload.
  chartView->setVisibleXRangeMaximum(static_cast<double>(model->visibleEntryCountFullWidth()));
  auto& leftAxis = *chartView->leftAxis();
  // For pulse this range is final: values from 60 to 80 give an axis from 10 to 130. For pressure
  // setUpLeftAxis() replaces it with a narrower margin.
  leftAxis.setAxisMaximum(model->maximumValue(pulse) + bpgraphview::kValueMargin);
  leftAxis.setAxisMinimum(model->minimumValue(pulse) - bpgraphview::kValueMargin);
  setChartData();
  // New data clears the chart's highlights: every point is highlighted once the data is in.
  chartView->highlightValues(model->highlights(pulse));
  setUpXAxis();
  setUpLeftAxis();
  updateLimitLines();
  chartView->notifyDataSetChanged();
  // The readings are ordered oldest first, so scrolling to the far end brings the newest into
  // view.
  chartView->moveViewToX(static_cast<double>(model->readings.size()));
}

// The order of the sets matters: the model's pressure highlights name data set 0 for systolic and
// 1 for diastolic, and the diastolic fill has to be drawn over the systolic one.
void BloodPressureGraphView::setChartData() {
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  if (isPulse())
    sets.push_back(makePulseDataSet());
  else
    sets = {makeSystolicDataSet(), makeDiastolicDataSet()};
  auto data = std::make_shared<platform::charts::LineData>(std::move(sets));
  data->setDrawValues(false);
  chartView->setData(data);
}

// Filtering keeps each point's x, so x still finds the reading afterwards: with a pulse-only
// reading at place 1 of three, the pressure points lie at x 0 and 2.
std::vector<platform::charts::EntryPtr> BloodPressureGraphView::measured(DataSetType type) const {
  // A reading of a pulse alone (0/0 mmHg) or of a pressure alone (pulse 0) leaves its place in
  // the other series empty instead of a point at 0.
  auto& model = *bloodPressureViewModel;
  return BloodPressureDashboardViewModel::measuredEntries(model.chartEntries(type), model.readings,
                                                          type == DataSetType::pulse);
}

// The colours must be filtered just like the points. For 120/80, a pulse-only reading and 130/85
// there are two points; with three colours the second point would take the colour of the
// pulse-only reading.
std::vector<platform::graphics::Color> BloodPressureGraphView::measuredColors() const {
  // One circle colour per drawn pressure point, in the order of the points.
  auto& model = *bloodPressureViewModel;
  return BloodPressureDashboardViewModel::measuredColors(model.readingColors(), model.readings,
                                                         false);
}

std::shared_ptr<platform::charts::LineDataSet> BloodPressureGraphView::makeSystolicDataSet() const {
  auto set = bpgraphview::lineSet(measured(DataSetType::systolic), "DataSet Systolic", "#419FD4", 1,
                                  dataPointCircleRadius);
  set->mode = platform::charts::LineMode::horizontalBezier;
  set->circleColors = measuredColors();
  set->drawCircleHoleEnabled = false;
  // This gradient fills the whole area under the systolic curve; the diastolic set then covers the
  // part below its own curve.
  set->fill = platform::charts::LinearGradientFill{
      {bpgraphview::hex("#a5d2f0", 0.5), bpgraphview::hex("#ffffff", 0.5),
       bpgraphview::hex("#a5d2f0", 0.5)},
      90};
  return set;
}

std::shared_ptr<platform::charts::LineDataSet> BloodPressureGraphView::makeDiastolicDataSet()
    const {
  auto set = bpgraphview::lineSet(measured(DataSetType::diastolic), "DataSet Diastolic", "#419FD4",
                                  1, dataPointCircleRadius);
  set->mode = platform::charts::LineMode::horizontalBezier;
  set->circleColors = measuredColors();
  bpgraphview::holeOf(*set);
  // Opaque white over the systolic gradient, as this set is drawn second: colour remains only in
  // the band between the two curves.
  set->fillColor = platform::graphics::Color::whiteColor();
  return set;
}

std::shared_ptr<platform::charts::LineDataSet> BloodPressureGraphView::makePulseDataSet() const {
  auto set = bpgraphview::lineSet(measured(DataSetType::pulse), "DataSet Pulse", "#54A9D9", 2,
                                  dataPointCircleRadius);
  set->mode = platform::charts::LineMode::linear;
  set->setCircleColor(bpgraphview::hex("#54A9D9"));
  bpgraphview::holeOf(*set);
  // A clear fill leaves the dashed grid lines of the pulse graph visible under the curve.
  set->fillColor = platform::graphics::Color::clear();
  return set;
}

void BloodPressureGraphView::setUpXAxis() {
  auto& model = *bloodPressureViewModel;
  chartView->setVisibleXRangeMaximum(bpgraphview::kVisibleReadings);
  chartView->setVisibleXRangeMinimum(bpgraphview::kVisibleReadings);
  auto& axis = *chartView->xAxis();
  axis.enabled = true;
  axis.setLabelCount(static_cast<int>(model.visibleEntryCount()));
  axis.spaceMin = bpgraphview::kXSpace;
  axis.spaceMax = bpgraphview::kXSpace;
  axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  const bool compactScreen =
      platform::ui::Screen::main().nativeBounds().height() == Utilities::compactScreenNativeHeight;
  axis.labelFont = WQFonts::latoRegular(compactScreen ? 10 : 11);
  axis.labelTextColor = bpgraphview::hex(bpgraphview::kLabelColor);
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.axisLineColor = platform::graphics::Color::clear();
  axis.avoidFirstLastClippingEnabled = false;
  axis.centerAxisLabelsEnabled = false;
  // The axis, and so the chart, holds the formatter; the formatter gets the chart weakly to avoid
  // a cycle of owners.
  auto formatter = std::make_shared<BloodPressureAxisLabelFormatter>(
      std::weak_ptr<platform::charts::ChartViewBase>(chartView), true);
  formatter->dataSource = model.readings;
  formatter->valueFormat = model.xValueFormat();
  axis.setValueFormatter(formatter);
}

// Requests a fresh average and runs `apply` on the main queue when it comes. It may never come:
// with the average logic on and fewer than 20 readings the model does not call back, so callers
// must leave the chart usable without it.
void BloodPressureGraphView::whenAverageArrives(
    std::function<void(BloodPressureGraphView&, int64_t, int64_t)> apply) {
  auto weak = weakOf(*this);
  const uint64_t generation = reloadGeneration_;
  bloodPressureViewModel->calculateAverage(
      true, [weak, generation, apply = std::move(apply)](int64_t systolic, int64_t diastolic) {
        // Example: reload 4 asks, the day changes and reload 5 starts, then the answer for 4
        // arrives and is dropped. Applied, it would add a second pair of average lines and label
        // the axis with old values. The requests made within one reload share its number, so they
        // all pass.
        auto graph = weak.lock();
        if (!graph || graph->reloadGeneration_ != generation)
          return;
        apply(*graph, systolic, diastolic);
      });
}

// Sets the y axis for the graph type shown. The same axis object serves both types, so each branch
// has to set again what the other changes, such as the left offset, the dashes and the label
// count.
void BloodPressureGraphView::setUpLeftAxis() {
  const bool pulse = isPulse();
  chartView->rightAxis()->enabled = false;
  auto& axis = *chartView->leftAxis();
  axis.drawAxisLineEnabled = true;
  axis.axisLineColor = platform::graphics::Color::clear();
  axis.drawGridLinesEnabled = pulse;
  axis.granularityEnabled = !pulse;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = bpgraphview::hex(bpgraphview::kLabelColor);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  axis.xOffset = bpgraphview::kAxisTextRoom + dataPointCircleRadius;
  axis.gridColor = bpgraphview::hex(chartGridLineColor);
  // Pulse keeps the range reloadChart() gave the axis and uses the axis' own grid lines with six
  // labels; pressure draws its grid as limit lines in addGridLines().
  if (pulse) {
    chartView->extraLeftOffset = 25;
    axis.setValueFormatter(std::make_shared<PulseYAxisLabelFormatter>());
    axis.setAxisMaxLabels(6);
    axis.setLabelCount(6);
    axis.gridLineDashLengths = bpgraphview::kDash;
    return;
  }
  chartView->extraLeftOffset = 5;
  axis.gridLineDashLengths.clear();
  auto& model = *bloodPressureViewModel;
  // Both are 0 when no reading of the day has a pressure; without goals the axis then runs from
  // -35 to 35.
  double low = model.minimumValue(false);
  double high = model.maximumValue(false);
  if (showsUserGoals()) {
    auto formatter = std::make_shared<BloodPressureHistoryYAxisLabelFormatterForGoals>();
    bpgraph::takeGoalsInto(*formatter, low, high);
    axis.setValueFormatter(formatter);
  } else {
    auto formatter = std::make_shared<BloodPressureYAxisLabelFormatter>();
    // Stand in until the average arrives, and stay when it does not: 120/80 is also what the model
    // falls back to with too few readings.
    formatter->diastolicAverage = 80;
    formatter->systolicAverage = 120;
    axis.setValueFormatter(formatter);
    whenAverageArrives(
        [formatter](BloodPressureGraphView& graph, int64_t systolic, int64_t diastolic) {
          // The formatter is shared with the axis, so it is updated in place; the redraw must be
          // requested because the reload that drew the chart is long over.
          formatter->systolicAverage = static_cast<double>(systolic);
          formatter->diastolicAverage = static_cast<double>(diastolic);
          graph.chartView->leftAxis()->setValueFormatter(formatter);
          graph.chartView->setNeedsDisplay();
        });
  }
  // Computed only now because the goals branch passes low and high through takeGoalsInto() first.
  // Without goals, values from 70 to 130 give an axis from 35 to 165, and so 165 label positions.
  axis.setAxisMinimum(low - bpgraphview::kAxisMargin);
  axis.setAxisMaximum(high + bpgraphview::kAxisMargin);
  // A label position at every whole value: the formatter writes only its two values.
  const int labels = static_cast<int>(std::clamp(axis.axisMaximum(), 2.0, 10'000.0));
  axis.setAxisMaxLabels(labels);
  axis.setLabelCount(labels);
}

// Clears the lines first, since each reload adds its own and they would pile up. For pulse nothing
// more is needed. Must run after setUpLeftAxis(), whose limits place the grid lines.
void BloodPressureGraphView::updateLimitLines() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  if (isPulse())
    return;
  addGridLines();
  if (showsUserGoals()) {
    // With goals wanted but none stored, only the grid lines remain; averages are not used in
    // their place.
    if (const auto goal = bpgraph::readBloodPressureGoal()) {
      axis.addLimitLine(makeLimitLine(static_cast<double>(goal->systolic), limitLineColor, false));
      axis.addLimitLine(makeLimitLine(static_cast<double>(goal->diastolic), limitLineColor, false));
    }
  } else {
    whenAverageArrives([](BloodPressureGraphView& graph, int64_t systolic, int64_t diastolic) {
      graph.addReferenceLines(systolic, diastolic);
    });
  }
  // Drawn in front of the data; behind it, the opaque white fill under the diastolic curve would
  // cover the lines in that area.
  axis.drawLimitLinesBehindDataEnabled = false;
}

// Places lines at a quarter, half and three quarters of the y range, cut to whole values: an axis
// from 35 to 165 has a range of 130 and gets lines at 67, 100 and 132.
void BloodPressureGraphView::addGridLines() {
  auto& axis = *chartView->leftAxis();
  for (int i = 1; i <= 3; ++i)
    axis.addLimitLine(makeLimitLine(std::trunc(axis.axisMinimum() + axis.axisRange() * 0.25 * i),
                                    chartGridLineColor, false));
}

void BloodPressureGraphView::addReferenceLines(int64_t systolic, int64_t diastolic) {
  auto& axis = *chartView->leftAxis();
  axis.addLimitLine(makeLimitLine(static_cast<double>(systolic), limitLineColor, false));
  axis.addLimitLine(makeLimitLine(static_cast<double>(diastolic), limitLineColor, false));
  // The lines come after the chart was drawn, so it has to be asked to draw again.
  chartView->setNeedsDisplay();
}

// Cuts the value to a whole number before using it, so the line and its optional label agree:
// 132.5 becomes a line at 132, labelled "132" when a label is wanted.
std::shared_ptr<platform::charts::LimitLine> BloodPressureGraphView::makeLimitLine(
    double value,
    const std::string& colorHex,
    bool showsLabel) const {
  const double limit = std::trunc(value);
  auto line = std::make_shared<platform::charts::LimitLine>(
      limit, showsLabel ? std::to_string(static_cast<int64_t>(limit)) : "");
  line->setLineWidth(1);
  line->lineDashLengths = bpgraphview::kDash;
  line->xOffset = 0;
  line->valueFont = WQFonts::latoRegular(11);
  line->lineColor = bpgraphview::hex(colorHex);
  return line;
}

// Prepares the view for an empty day. The plain message is applied in both cases; a user with no
// reading at all then gets the welcome text over it, worded by whether a watch is paired.
void BloodPressureGraphView::showNoReadingsMessage(NoReadingsView& view,
                                                   platform::Date readingDate,
                                                   bool everMeasured) {
  view.setReadingDate(readingDate);
  view.updateNoReadingsMessage();
  view.setType(NoReadingViewType::noReadings);
  view.applyType();
  if (everMeasured)
    return;
  view.setType(NoReadingViewType::welcome);
  view.applyType();
  if (view.welcomeTitleLabel)
    view.welcomeTitleLabel->setText(localized("def_welcome_no_readings_message"));
  if (view.welcomeDescriptionLabel)
    view.welcomeDescriptionLabel->setText(localized(UserProfileManager::hasPairedKorvaneWatch(true)
                                                        ? "bp_start_kv_readings_message"
                                                        : "bp_start_readings_message"));
}

// Shows either the chart or the message, never both. The expand button depends on the latest
// reading instead, so it stays available on an empty day when an earlier reading exists.
void BloodPressureGraphView::updateNoReadingsView() {
  auto* model = bloodPressureViewModel.get();
  if (!model)
    return;
  expandButton->setHidden(!model->latestReading);
  const bool empty = model->readings.empty();
  noReadingsView->setHidden(!empty);
  if (empty)
    showNoReadingsMessage(*noReadingsView, model->readingStartDate,
                          model->latestReading.has_value());
  chartView->setHidden(!noReadingsView->isHidden());
}

// Sets height and frames by hand on each layout. On a phone the status bar's orientation is the
// authority and the button's state is overwritten from it; on a tablet the state set by the last
// click stays and decides the height.
void BloodPressureGraphView::layoutSubviews() {
  View::layoutSubviews();
  if (mainScreenIsPhone()) {
    // Tests the state from before this pass: a popup placed in the expanded graph would be out of
    // place once the size changes.
    if (expandButton->isSelected())
      removePopup();
    const bool landscape = statusBarIsLandscape();
    expandButton->setSelected(landscape);
    // A screen 390 high in landscape gives a graph of 270; upright the default height returns.
    heightConstraint->setConstant(landscape ? platform::ui::Screen::main().bounds().height() -
                                                  bpgraphview::kPhoneLandscapeMargin
                                            : graphViewDefaultHeight);
  } else {
    updateGraphHeight();
  }
  const platform::ui::Rect bounds = this->bounds();
  const platform::ui::Rect chartFrame(0, bpgraphview::kButtonRow, bounds.width(),
                                      std::max(0.0, bounds.height() - bpgraphview::kButtonRow));
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
  expandButton->setFrame(platform::ui::Rect(bounds.width() - 34, expandButtonTopSpace->constant(),
                                            bpgraphview::kButtonSize, bpgraphview::kButtonSize));
}

// Chooses the height from the button's state and the orientation. Expanded without a living
// delegate, the height is left as it is. On a phone the next layout pass replaces whatever is set
// here.
void BloodPressureGraphView::updateGraphHeight() {
  if (expandButton->isSelected()) {
    if (!delegate.expired())
      heightConstraint->setConstant(platform::ui::Screen::main().bounds().height() -
                                    bpgraphview::kTabletExpandedMargin);
    return;
  }
  // Not expanded in landscape, the graph fills its superview; before it has one, the default
  // height serves.
  if (statusBarIsLandscape())
    heightConstraint->setConstant(superview() ? superview()->bounds().height()
                                              : graphViewDefaultHeight);
  else
    heightConstraint->setConstant(graphViewDefaultHeight);
}

// Tells whether a touch falls on the bubble of the nearest highlighted point. Distances are
// measured in axis units, so the area on the screen grows or shrinks with the visible range.
bool BloodPressureGraphView::isOnValueBubble(platform::ui::Point point) const {
  const auto highlight = chartView->highlightByTouchPoint(point);
  if (!highlight)
    return false;
  const auto value = chartView->valueForTouchPoint(point, platform::charts::AxisDependency::left);
  // Positive when the touch lies higher than the point: touching at 135 over a value of 120 gives
  // 15. The limits above and below differ, and a touch exactly on a limit does not count.
  const double dy = value.y - highlight->y;
  return std::abs(value.x - highlight->x) < hitToleranceX && dy > hitBelow && dy < hitAbove;
}

// A tap closes an open popup wherever it lands; only one on a bubble also reports its reading to
// the delegate.
void BloodPressureGraphView::singleTapOnGraph(platform::ui::GestureRecognizer& sender) {
  analyticsEvents().trackAction("DASHBOARD_SINGLE_TAP_ON_GRAPH_ACTION", bpgraphview::kScreen);
  removePopup();
  const auto point = sender.locationInView(chartView.get());
  const auto entry = chartView->entryForTouchPoint(point);
  auto* model = bloodPressureViewModel.get();
  if (!isOnValueBubble(point) || !model || !entry)
    return;
  const double index = std::trunc(entry->x);
  // The readings may have changed since the points were drawn, so the index is checked against the
  // present list. Written as a negation, the test also rejects NaN, which must not reach the cast.
  if (!(index >= 0 && index < static_cast<double>(model->readings.size())))
    return;
  if (auto listener = delegate.lock())
    listener->graphView(model->readings[static_cast<size_t>(index)]);
}

// Opens a popup beside the pressed point and reports the reading. A long press reports several
// states; reacting to the first alone opens one popup per press. It does nothing while the graph
// is expanded.
void BloodPressureGraphView::longTap(platform::ui::GestureRecognizer& sender) {
  if (!enableLongPressPopupAction || expandButton->isSelected() ||
      sender.state() != platform::ui::GestureRecognizerState::began)
    return;
  analyticsEvents().trackAction("DASHBOARD_BP_LONG_TAP_VIEW_ACTION", bpgraphview::kScreen);
  const auto point = sender.locationInView(chartView.get());
  if (!isOnValueBubble(point))
    return;
  removePopup();
  const auto entry = chartView->entryForTouchPoint(point);
  if (!entry)
    return;
  auto* model = bloodPressureViewModel.get();
  std::optional<BloodPressure> reading;
  // The highlight can be dereferenced here because isOnValueBubble() has just found one for the
  // same point. Without a model the popup still opens, with no reading in it.
  if (model) {
    // The reading under the bubble, when the highlight still stands for one.
    const double at = std::trunc(chartView->highlightByTouchPoint(point)->x);
    if (!(at >= 0 && at < static_cast<double>(model->readings.size())))
      return;
    reading = model->readings[static_cast<size_t>(at)];
  }
  // pixelForValues() answers in the chart's coordinates, but the popup is added to this view. As
  // the chart starts 28 lower, a y of 40 there becomes 68 here.
  const auto onChart =
      chartView->pixelForValues(entry->x, entry->y, platform::charts::AxisDependency::left);
  const auto position = chartView->convertPointTo(onChart, this);
  const double mid = (chartView->chartYMax() + chartView->chartYMin()) / 2;
  // Describes the point, not the popup: on a chart from 35 to 165 the middle is 100, so a point at
  // 130 gets its popup below and one at 80 above, which keeps the popup towards the middle of the
  // chart.
  const bool above = entry->y > mid;
  auto popup = CustomAccessoryView::create(
      platform::ui::Rect(position.x - popupHalfWidth, above ? position.y : position.y - popupRaise,
                         popupWidth, popupHeight));
  popup->showBelow = above;
  popup->selectedItem = reading;
  popup->setTag(kPopupTag);
  addSubview(popup);
  bringSubviewToFront(popup.get());
  const double index = std::trunc(entry->x);
  if (model && index >= 0 && index < static_cast<double>(model->readings.size()))
    if (auto listener = delegate.lock())
      listener->graphView(model->readings[static_cast<size_t>(index)]);
}

// Toggles between expanded and normal. The button's state changes first, so notification
// observers, the delegate and updateGraphHeight() all see the new one.
void BloodPressureGraphView::didClickExpandButton(platform::Object*) {
  const bool expanded = !expandButton->isSelected();
  expandButton->setSelected(expanded);
  removePopup();
  using platform::DeviceOrientation;
  using platform::DeviceOrientationSensor;
  // A device already in landscape passes through unknown first, so that the landscapeLeft set next
  // is a change of value even when it was landscapeLeft before.
  if (expanded && platform::isLandscape(DeviceOrientationSensor::orientation()))
    DeviceOrientationSensor::setOrientation(DeviceOrientation::unknown);
  DeviceOrientationSensor::setOrientation(expanded ? DeviceOrientation::landscapeLeft
                                                   : DeviceOrientation::portrait);
  // The interface follows the device: landscape with the device's left side up.
  if (auto scene = platform::ui::WindowScene::firstConnected())
    scene->requestGeometryUpdate(expanded ? platform::ui::InterfaceOrientationMask::landscapeRight
                                          : platform::ui::InterfaceOrientationMask::portrait,
                                 [](const platform::Error& error) {
                                   // A refused rotation is only logged and the rest goes on. On a
                                   // phone the next layout then sets the button back to match the
                                   // status bar.
                                   platform::Log::write(platform::LogLevel::Debug, "dashboard",
                                                        error.description());
                                 });
  // Carries the button, from whose selected state an observer can read whether the graph was
  // expanded or collapsed.
  platform::NotificationCenter::defaultCenter().post(notificationname::bloodPressureGraphExpand(),
                                                     platform::Value(expandButton));
  if (auto listener = delegate.lock()) {
    if (expanded)
      listener->graphViewDidExpand();
    else
      listener->graphViewDidCollapse();
  }
  updateGraphHeight();
}

// The popup is a subview of the graph, not of the chart, so it would stay in place while its point
// scrolls away; it is closed instead.
void BloodPressureGraphView::chartTranslated(platform::charts::ChartViewBase&, double, double) {
  removePopup();
}

}  // namespace vantaline
