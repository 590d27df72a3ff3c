/*
 * Draws one night's sleep as a line whose x positions are five-minute steps counted from 1 and
 * whose y values are quality levels from 0 to 3. update is the way in for new data: it stores the
 * night, rebuilds the data set and configures both axes from the stored state. The axis formatters
 * turn positions into clock times and levels into words, and a tap on the line brings up a marker
 * with the time. layoutSubviews runs update again with the stored night when the size changes,
 * since colours and label spacing depend on it.
 */
#include "vitals/sleep/dashboard/SleepGraphView.h"

#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// The side margin of the sleep tile and of the full view: the level texts start at it on the
// left, and the plot with its last time ends at it on the right.
constexpr double kLevelTextMargin = 16;

}  // namespace

namespace sleepgraph {

using platform::charts::EntryPtr;

platform::graphics::Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

// A value the chart asks for as a whole position; none for values no int64 holds.
std::optional<int64_t> position(double value) {
  // The test comes before the cast, because converting a double that int64 cannot hold is
  // undefined; the bound also lies where doubles still hold whole numbers exactly. The cast cuts
  // towards zero, so 2.7 gives 2.
  if (!std::isfinite(value) || std::abs(value) > 1e15)
    return std::nullopt;
  return static_cast<int64_t>(value);
}

// The index in this table is the y value of the level, so the order has to match the levels of the
// entries.
constexpr const char* levelKeys[] = {"asleep_label", "low_movement_label", "high_movement_label",
                                     "start_stop_label"};

}  // namespace sleepgraph

// The position counts from 0 here, while the chart counts from 1, so callers subtract one first.
// Position 12 lies 60 minutes after the start. Without a start time the current time is returned,
// whatever the position.
platform::Date sleepGraphDate(const std::optional<platform::Date>& startTime, int64_t position) {
  if (!startTime)
    return platform::Clock::now();
  return platform::Date(startTime->timeIntervalSince1970 + double(position) * 5 * 60);
}

std::string sleepGraphTimeText(platform::Date date, int timezone) {
  // The clock setting may be missing, which counts as not 24-hour.
  return convertTimeString(timeString(date, timezone),
                           UserProfileManager::is24HourTime().value_or(false),
                           appLocalizedLanguage());
}

// ---- x axis ----

SleepTimeAxixLabelFormatter::SleepTimeAxixLabelFormatter(
    std::optional<std::vector<ChartDataEntry>> dataSource,
    std::optional<platform::Date> sleepStartTime,
    std::shared_ptr<const platform::charts::ViewPort> graphViewPort,
    int timezone,
    double graphScaling)
    : dataSource(std::move(dataSource)),
      sleepStartTime(sleepStartTime),
      graphViewPort(std::move(graphViewPort)),
      graphScaling(graphScaling),
      timezone(timezone) {}

// Finds the smallest whole step between labels that leaves about one label per 50 points. With a
// content width of 300, a scaling of 1 and a last position of 96 there are 6 slots, and 96 / 6
// gives a step of 16. Nothing is returned when there are fewer positions than slots, or when the
// width is zero.
std::optional<int64_t> SleepTimeAxixLabelFormatter::labelStride(double lastX,
                                                                double contentWidth,
                                                                double graphScaling) {
  const double slots = contentWidth / 50 * graphScaling;
  // Written as a negated comparison so that a NaN is turned away together with zero and negative
  // values. Past this line lastX is at least slots, so the step is at least 1.
  if (!(slots > 0) || !std::isfinite(slots) || !std::isfinite(lastX) || lastX < slots)
    return std::nullopt;
  const double stride = std::ceil(lastX / slots);
  if (stride > 1e15)
    return std::nullopt;
  return static_cast<int64_t>(stride);
}

std::string SleepTimeAxixLabelFormatter::stringForValue(double value,
                                                        const platform::charts::AxisBase& axis) {
  return label(value, dynamic_cast<const platform::charts::XAxis*>(&axis) != nullptr);
}

std::string SleepTimeAxixLabelFormatter::label(double value, bool isXAxis) {
  if (!isXAxis)
    return "";
  const auto n = sleepgraph::position(value);
  if (!n)
    return "";
  // The step is worked out again for each label, because the content width can change after the
  // formatter was made. When labelStride gives nothing, the earlier step stays.
  if (dataSource && !dataSource->empty() && graphViewPort) {
    const auto& content = graphViewPort->contentRect();
    if (auto stride = labelStride(dataSource->back().x, content.size.width, graphScaling))
      labelPositionIndex = *stride;
  }
  if (dataSource) {
    // Positions count from 1, so one equal to the number of entries is still inside the night and
    // just a larger one is refused.
    if (int64_t(dataSource->size()) < *n || labelPositionIndex == 0)
      return "";
  }
  if (*n <= 0)
    return "";
  // The middle position gets no text even where the step falls on it. With 96 entries that is
  // position 48.
  if (dataSource && *n == int64_t(dataSource->size() / 2))
    return "";
  // Position 1 passes for any step, and after it the positions one step apart: with a step of 16
  // these are 1, 17, 33 and so on. configureXAxis sets the axis to the same sequence.
  if (*n != 1 && (*n - 1) % labelPositionIndex != 0)
    return "";
  return sleepGraphTimeText(sleepGraphDate(sleepStartTime, *n - 1), timezone);
}

// ---- y axis ----

SleepQualityLevelAxisLabelFormatter::SleepQualityLevelAxisLabelFormatter() {
  // The words are looked up once, when the formatter is made. configureYAxis makes a new one on
  // each update, which is how a changed language reaches the axis.
  for (const char* key : sleepgraph::levelKeys)
    sleepQualityLabels.push_back(localized(key));
}

std::string SleepQualityLevelAxisLabelFormatter::stringForValue(double value,
                                                                const platform::charts::AxisBase&) {
  const auto index = sleepgraph::position(value);
  // The chart may ask for values off the scale; those get an empty text instead of an index
  // outside the table.
  if (!index || *index < 0 || *index >= int64_t(sleepQualityLabels.size()))
    return "";
  return sleepQualityLabels[size_t(*index)];
}

void DashboardSleepGraphSleepQualityAxisRenderer::renderAxisLabels(
    platform::graphics::GraphicsContext& context) {
  const auto& a = *axis();
  if (!a.enabled || !a.drawLabelsEnabled)
    return;
  const double lineHeight = a.labelFont.lineHeight();
  // Shifts the text up from its level by 0.6 of a line, before yOffset is added. A line height of
  // 10 with no yOffset gives -6.
  const double offset = lineHeight / 2.5 + a.yOffset - lineHeight;
  // The texts start at the axis's xOffset and are left aligned, so they line up at the margin
  // whatever their length.
  drawYLabels(context, a.xOffset, transformedPositions(), offset,
              platform::graphics::TextAlignment::left);
}

// ---- marker ----

void SleepGraphMarker::refreshContent(const platform::charts::EntryPtr& entry,
                                      const platform::charts::Highlight&) {
  if (!entry)
    return;
  // An x that cannot be a position counts as 1, so the marker then shows the start of the night.
  const auto n = sleepgraph::position(entry->x);
  setLabel(sleepGraphTimeText(sleepGraphDate(startTime, n.value_or(1) - 1), timezone));
}

// ---- the view ----

std::shared_ptr<SleepGraphView> SleepGraphView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<SleepGraphView>(frame);
  // The delegate needs a shared pointer to the view, which does not exist yet in the constructor.
  // A view made without create would get no selection calls and show no marker.
  view->chartView->setDelegate(std::static_pointer_cast<ChartViewDelegate>(view));
  return view;
}

SleepGraphView::SleepGraphView(platform::ui::Rect frame) : View(frame) {
  using platform::ui::Rect;
  setBackgroundColor(platform::graphics::Color::whiteColor());
  graphTitleLabel = std::make_shared<platform::ui::Label>(Rect());
  graphTitleLabel->setHidden(true);
  addSubview(graphTitleLabel);
  chartView = std::make_shared<platform::charts::LineChartView>(bounds());
  chartView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(chartView);
  noSleepContentInformationView = NoReadingsView::create(bounds());
  noSleepContentInformationView->setAutoresizingMask(platform::ui::flexibleWidth |
                                                     platform::ui::flexibleHeight);
  noSleepContentInformationView->setType(NoReadingViewType::welcome);
  // It covers the chart: the level texts and lines do not show through.
  noSleepContentInformationView->setBackgroundColor(platform::graphics::Color::whiteColor());
  if (noSleepContentInformationView->welcomeTitleLabel)
    noSleepContentInformationView->welcomeTitleLabel->setText(localized("no_sleep_recorded_label"));
  if (noSleepContentInformationView->welcomeDescriptionLabel)
    noSleepContentInformationView->welcomeDescriptionLabel->setText(
        localized("use_kv_measure_sleep_label"));
  noSleepContentInformationView->setHidden(true);
  // Added after the chart, so that it lies over it when shown.
  addSubview(noSleepContentInformationView);
}

// Builds a fresh set from the stored entries and the chart's present frame, so the entries have to
// be stored before it is called. The chart gets its own entry objects and does not share those of
// the view.
std::shared_ptr<platform::charts::LineDataSet> SleepGraphView::makeDataSet() const {
  std::vector<platform::charts::EntryPtr> entries;
  entries.reserve(sleepDataChartEntries.size());
  for (const auto& e : sleepDataChartEntries)
    entries.push_back(std::make_shared<platform::charts::ChartEntry>(e.x, e.y));
  auto set = std::make_shared<platform::charts::LineDataSet>(std::move(entries), "");
  const std::vector<platform::graphics::Color> colors{sleepgraph::hex(redHex),
                                                      sleepgraph::hex(purpleHex)};
  // The gradient is made for the size of the chart, so a set built for one size does not fit
  // another.
  set->setColor(gradientColor(colors, chartView->frame()));
  if (auto picture = gradientImage(colors, chartView->frame()))
    set->setPatternColor(*picture);
  const bool phone =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::phone;
  set->lineWidth = phone ? 3 : 6;
  set->drawCirclesEnabled = false;
  set->drawValuesEnabled = false;
  set->highlightEnabled = true;
  return set;
}

void SleepGraphView::setUpChart() {
  auto& chart = *chartView;
  // The data goes in first, because the highlight setting further down is made on the chart's
  // data.
  chart.setData(std::make_shared<platform::charts::LineData>(
      std::vector<std::shared_ptr<platform::charts::LineDataSet>>{makeDataSet()}));
  chart.setScaleEnabled(true);
  chart.chartDescription.enabled = false;
  chart.rightAxis()->enabled = false;
  chart.extraTopOffset = 20;
  chart.extraBottomOffset = 20;
  chart.setBackgroundColor(platform::graphics::Color::whiteColor());
  chart.legend().enabled = false;
  chart.data()->setHighlightEnabled(true);
  chart.highlightPerTapEnabled = true;
  chart.pinchZoomEnabled = false;
  chart.scaleXEnabled = false;
  chart.scaleYEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  // Pinching and double taps are switched off above, so graphScaling sets how far the plot is
  // stretched sideways. labelStride multiplies by the same factor: at 2 the plot is twice as wide
  // and has twice the label slots.
  chart.setScaleMinima(graphScaling, 1);
  chart.extraLeftOffset = 10;
  // The chart keeps its own minimum offset on the right; the rest of the margin is added, so the
  // line and the time under its end stop where the level texts start on the other side.
  chart.extraRightOffset = std::max(0.0, kLevelTextMargin - chart.minOffset);
  chart.noDataFont = fontNamed("Lato-Regular", 15);
  chart.noDataTextColor = sleepgraph::hex(textHex);
  configureXAxis();
  configureYAxis();
  chart.setNeedsDisplay();
}

void SleepGraphView::update(std::vector<ChartDataEntry> entries,
                            std::optional<platform::Date> startTime,
                            bool isEmpty,
                            int timeZone) {
  // The fields are stored before makeDataSet and the axis methods run, because those read the
  // fields and not the arguments.
  showNoSleepDataView = isEmpty;
  noSleepContentInformationView->setHidden(!isEmpty);
  chartView->setUserInteractionEnabled(!isEmpty);
  sleepStartTime = startTime;
  timezone = timeZone;
  // The entries arrive by value, so layoutSubviews can pass this same member: the argument is a
  // copy by the time it is moved back in.
  sleepDataChartEntries = std::move(entries);
  chartView->setData(std::make_shared<platform::charts::LineData>(
      std::vector<std::shared_ptr<platform::charts::LineDataSet>>{makeDataSet()}));
  applyNoDataState(isEmpty);
  configureXAxis();
  configureYAxis();
  chartView->setNeedsDisplay();
}

void SleepGraphView::applyNoDataState(bool isEmpty) {
  // The chart's own text for missing data is emptied, since the covering view already tells the
  // user.
  chartView->noDataText = "";
  noSleepContentInformationView->setHidden(!isEmpty);
}

void SleepGraphView::configureXAxis() {
  // Without entries there is no last position to read, so the axis keeps its earlier settings.
  if (sleepDataChartEntries.empty())
    return;
  auto& axis = *chartView->xAxis();
  const double lastX = sleepDataChartEntries.back().x;
  axis.yOffset = 20;
  axis.drawAxisLineEnabled = false;
  axis.enabled = !showNoSleepDataView;
  axis.setGranularity(1);
  axis.labelFont = fontNamed(
      "Lato-Regular", platform::ui::Screen::main().nativeBounds().size.height == 1136 ? 10 : 11);
  // Labels are asked for the visible positions only: at most one per 50-point slot of the
  // content, each on a position the stride labels (1, 1 + stride, ...), whatever the night's
  // length.
  const double width = chartView->viewPortHandler()->contentRect().size.width;
  // The same function as in the formatter, so the axis asks for labels at the positions the
  // formatter will fill. With another step here, many of the labels asked for would come back
  // empty.
  const auto stride = SleepTimeAxixLabelFormatter::labelStride(lastX, width, graphScaling);
  // At least one slot is kept, also for a chart that has no width yet. For a width of 300 and a
  // last position of 96 there are 6 slots, and the label count is 96 cut down to 14.
  const int visibleSlots = int(std::clamp(std::ceil(width / 50), 1.0, 1000.0));
  const int count = int(std::clamp(lastX, 2.0, 2.0 * visibleSlots + 2));
  axis.setGranularity(double(stride.value_or(1)));
  axis.entryOrigin = 1;
  axis.setAxisMaxLabels(count);
  axis.setLabelCount(count, false);
  axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  // The first and last visible times stay whole inside the view.
  axis.avoidFirstLastClippingEnabled = true;
  axis.gridColor = platform::graphics::Color::clear();
  axis.labelTextColor = sleepgraph::hex(textHex);
  // The formatter gets its own copy of the entries, the start time and the timezone, so it has to
  // be replaced whenever those change.
  axis.setValueFormatter(std::make_shared<SleepTimeAxixLabelFormatter>(
      sleepDataChartEntries, sleepStartTime, chartView->viewPortHandler(), timezone, graphScaling));
}

void SleepGraphView::configureYAxis() {
  auto& axis = *chartView->leftAxis();
  // This method runs on each update and adds the level lines again at its end; without the removal
  // they would pile up.
  axis.removeAllLimitLines();
  axis.labelTextColor = sleepgraph::hex(textHex);
  axis.labelFont = fontNamed("Lato-Regular", 11);
  axis.setAxisMaximum(3);
  axis.setAxisMinimum(0);
  axis.granularityEnabled = true;
  axis.drawAxisLineEnabled = false;
  // Forcing four labels between 0 and 3 puts them exactly on 0, 1, 2 and 3, one for each entry of
  // the level table.
  axis.setLabelCount(4, true);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  axis.setValueFormatter(std::make_shared<SleepQualityLevelAxisLabelFormatter>());
  // The level texts start at the margin the sleep views keep, not at the screen's edge.
  axis.xOffset = kLevelTextMargin;
  chartView->setLeftYAxisRenderer(std::make_shared<DashboardSleepGraphSleepQualityAxisRenderer>(
      chartView->viewPortHandler(), chartView->leftAxis(),
      chartView->transformer(platform::charts::AxisDependency::left)));
  axis.gridColor = platform::graphics::Color::clear();
  axis.drawLimitLinesBehindDataEnabled = true;
  addQualityLevelLines(axis);
}

// Dashed limit lines stand in for the grid, whose colour is set to clear, and mark the four
// levels.
void SleepGraphView::addQualityLevelLines(platform::charts::YAxis& axis) {
  for (double level : {0.0, 1.0, 2.0, 3.0}) {
    auto line = std::make_shared<platform::charts::LimitLine>(level, "");
    line->setLineWidth(0.5);
    line->lineDashLengths = {3, 2};
    line->lineColor = platform::graphics::Color::white(2.0 / 3.0);
    line->valueFont = platform::charts::chartFont(10);
    axis.addLimitLine(line);
  }
}

void SleepGraphView::showMarker(const platform::charts::EntryPtr& entry,
                                platform::charts::ChartViewBase& chart) {
  // A point at the start or stop level gets no marker, and neither does a missing entry. The old
  // marker is removed, so the time of an earlier tap does not stay on screen.
  if (!entry || entry->y == SleepDetailsViewModel::startStopLevel) {
    chart.setMarker(nullptr);
    return;
  }
  auto marker = std::make_shared<SleepGraphMarker>(
      sleepgraph::hex(textHex), fontNamed("Lato-Bold", 11), platform::graphics::Color::whiteColor(),
      platform::ui::EdgeInsets{4, 4, 4, 4});
  // The marker works out its text later, in refreshContent, and needs the start and timezone of
  // this night for it.
  marker->startTime = sleepStartTime;
  marker->timezone = timezone;
  marker->minimumSize = {40, 30};
  chart.setMarker(marker);
}

void SleepGraphView::chartValueSelected(platform::charts::ChartViewBase& chart,
                                        const platform::charts::EntryPtr& entry,
                                        const platform::charts::Highlight&) {
  showMarker(entry, chart);
}

void SleepGraphView::layoutSubviews() {
  View::layoutSubviews();
  const auto size = bounds().size;
  // Rebuilding the data on each layout pass would be wasted work, so it is done for a new,
  // non-empty size, such as after a turn of the screen. The size is noted before update, so a
  // further pass at the same size does not repeat it.
  if (size.width > 0 && size.height > 0 && !(size == laidOutSize_)) {
    laidOutSize_ = size;
    // The gradient and the label stride follow the chart's size.
    update(sleepDataChartEntries, sleepStartTime, showNoSleepDataView, timezone);
  }
}

}  // namespace vantaline
