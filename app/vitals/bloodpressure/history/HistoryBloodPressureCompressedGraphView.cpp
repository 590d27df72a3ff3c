/*
 * Draws the compressed blood pressure graph, either systolic with diastolic or pulse, from the
 * keys and readings of its view model. reloadChart fits the axes, has configureXAxis rebuild the
 * keys, sets the data and then configures the y axis. If the rebuilt axis is too short,
 * configureXAxis loads another page and starts the rebuild again. The y axis works in goal or
 * average mode; both go through drawGridLines, whose limitLineValue and minMaxRange also feed the
 * label formatters, so it has to run before they are filled. Scrolling ends in the average label,
 * recomputed from the visible dates.
 */
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/CalendarDates.h"
#include "base/NotificationExtensions.h"
#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenChartHelpers.h"

namespace vantaline {

namespace bpcompressedgraph {

using platform::charts::EntryPtr;
using platform::ui::Rect;

constexpr double kDateLabelHeight = 20;
constexpr double kAverageLabelHeight = 18;

// The local wall time of a key: its date moved by its offset.
platform::Date wallTime(const ReadingDate& key) {
  return key.date.addingTimeInterval(static_cast<double>(key.timeZone));
}

// Narrows the model's 64-bit window to the int that the traits' function takes; the largest value
// is 31.
int visibleKeys(ReadingFetchType type) {
  return static_cast<int>(HistoryBloodPressureCompressedViewModel::visibleWindow(type));
}

// What the shared graph code needs to know about this graph. The header is 38 high: the date
// label's 20 plus the average label's 18, which is why the average label is placed at y =
// kDateLabelHeight.
const CompressedGraphTraits kTraits{
    .dateLabelHeight = kDateLabelHeight,
    .headerHeight = kDateLabelHeight + kAverageLabelHeight,
    .heightOnView = true,
    .boldXAxisLabels = true,
    .roundsHalfYearStart = true,
    .emptyStateAfterPageLoad = false,
    .periodStep = HistoryBloodPressureCompressedGraphView::pageStep,
    .visibleWindow = visibleKeys,
    .expandNotification = notificationname::bloodPressureGraphExpand,
};

}  // namespace bpcompressedgraph
using namespace bpcompressedgraph;

// Chart setup and the first load run after make_shared has returned, when the view is fully built
// and owned by a shared_ptr. No model is set here, and updateNoReadingsView and reloadChart return
// early until there is one.
std::shared_ptr<HistoryBloodPressureCompressedGraphView>
HistoryBloodPressureCompressedGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryBloodPressureCompressedGraphView>(frame);
  view->setUpChart();
  view->isAccessibilityElement = true;
  view->reloadInitial();
  return view;
}

HistoryBloodPressureCompressedGraphView::HistoryBloodPressureCompressedGraphView(Rect frame)
    : CompressedGraphOf(frame, kTraits) {
  averageBPReadingLabel = std::make_shared<platform::ui::Label>(
      Rect(40, kDateLabelHeight, bounds().width() - 80, kAverageLabelHeight));
  averageBPReadingLabel->setFont(appFont(FontStyle::regular, 12));
  averageBPReadingLabel->setTextColor(colorFromHexString(labelColor, 1));
  averageBPReadingLabel->setTextAlignment(platform::ui::TextAlignment::center);
  addSubview(averageBPReadingLabel);
}

// In blood pressure mode the systolic entries stand for both curves. Without a model the static
// empty list is returned, so the reference stays valid.
const std::vector<EntryPtr>& HistoryBloodPressureCompressedGraphView::currentEntries() const {
  static const std::vector<EntryPtr> none;
  if (!historyBloodPressureViewModel)
    return none;
  return graphViewType == GraphType::pulse ? historyBloodPressureViewModel->pulseChartDataEntries
                                           : historyBloodPressureViewModel->sysChartDataEntries;
}

// This accessor and the ones below it, up to loadOlderPage, dereference the model unchecked, so
// they need it to be set.
ReadingFetchType HistoryBloodPressureCompressedGraphView::periodType() const {
  return historyBloodPressureViewModel->fetchType;
}

std::pair<ReadingDate, ReadingDate> HistoryBloodPressureCompressedGraphView::visibleDates(
    int64_t lower,
    int64_t upper) const {
  return historyBloodPressureViewModel->visibleReadingDates(lower, upper);
}

void HistoryBloodPressureCompressedGraphView::storeVisibleDates(const ReadingDate& first,
                                                                const ReadingDate& last) {
  historyBloodPressureViewModel->setReadingRange(first, last);
}

int64_t HistoryBloodPressureCompressedGraphView::positionsBeforeChange() const {
  return historyBloodPressureViewModel->oldDataSourceCount;
}

bool HistoryBloodPressureCompressedGraphView::loadingDataInPagination() const {
  return historyBloodPressureViewModel->loadingDataInPagination;
}

// Refuses while a page is being loaded, when all readings are loaded, or when one page already
// covers the whole list. Otherwise it loads and prepares the page but does not itself rebuild the
// axis.
bool HistoryBloodPressureCompressedGraphView::loadOlderPage() {
  auto& model = *historyBloodPressureViewModel;
  if (model.isPaging || model.readings.size() == model.bpReadingsList.size() ||
      model.pageSize() >= static_cast<int64_t>(model.bpReadingsList.size()))
    return false;
  model.loadNextPage();
  model.prepareHistoryReadings();
  // Stored before the rebuild, because the next buildDataSource subtracts it to learn how many
  // positions the page brought, and needsMoreReadings judges that number.
  model.oldDataSourceCount = static_cast<int64_t>(model.dataSourceArray.size());
  return true;
}

void HistoryBloodPressureCompressedGraphView::visibleDatesChanged(const ReadingDate& from,
                                                                  const ReadingDate& to) {
  if (showGoalsSelectedByUser || graphViewType == GraphType::pulse) {
    averageBPReadingLabel->setHidden(true);
  } else {
    // Shown first, since updateAverageLabel hides the label again when there is no average to
    // show.
    averageBPReadingLabel->setHidden(false);
    updateAverageLabel(from, to);
  }
}

// --- Height and layout ---

void HistoryBloodPressureCompressedGraphView::layoutSubviews() {
  layOutGraph(200, 300);
  // The width is held at 0 or more: a view narrower than the two 40-point margins would otherwise
  // get a negative one.
  averageBPReadingLabel->setFrame(
      Rect(40, kDateLabelHeight, std::max(0.0, bounds().width() - 80), kAverageLabelHeight));
  if (mainScreenIsPhone())
    refreshAverageLabel();
}

// --- No readings ---

void HistoryBloodPressureCompressedGraphView::updateNoReadingsView() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  const bool empty = model->dataSourceArray.empty();
  if (!empty) {
    noReadingsView->setHidden(true);
    isAccessibilityElement = true;
  } else {
    noReadingsView->setHidden(false);
    isAccessibilityElement = false;
    dateLabel->setText("");
    showNoReadings(true, UserProfileManager::hasPairedKorvaneWatch(true)
                             ? "bp_start_kv_readings_message"
                             : "bp_start_readings_message");
  }
  // The callback is empty until restoreScrollPosition stores one, and calling an empty
  // std::function throws.
  if (hideSegmentControl) {
    hideSegmentControl(empty);
    // With readings the average stays as the y axis and the visible keys left it (shown in
    // average mode): hidden here it stayed away until the chart was next dragged.
    if (empty)
      averageBPReadingLabel->setHidden(true);
  }
  chartView->setHidden(empty);
}

// --- Reload ---

void HistoryBloodPressureCompressedGraphView::reloadChart() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  // Clearing the keys is what lets updateNoReadingsView recognise the empty state; the chart's own
  // data is left alone, as that method hides the chart.
  if (model->readings.empty()) {
    model->dataSourceArray.clear();
    return;
  }
  const bool pulse = graphViewType == GraphType::pulse;
  // Uses the key count of the previous build, because the keys are rebuilt only in configureXAxis,
  // which then sets the x range from the new count.
  fitAxes(static_cast<double>(model->dataSourceArray.size()),
          static_cast<int>(model->visibleEntryCount()), model->minimumValue(pulse),
          model->maximumValue(pulse));
  configureXAxis();
  setChartData();
  // Comes after the data because in average mode it asks for the visible positions and has the
  // chart recalculate.
  configureYAxis();
  // Laid out for its new axis now, the chart maps values and its plot where its next drawing
  // puts them (the screen's goal band is read from it).
  chartView->notifyDataSetChanged();
  reselectAfterReload();
}

// Each run of entries becomes a line of its own, so its style can differ from its neighbours'. In
// blood pressure mode all systolic runs come before the diastolic ones.
void HistoryBloodPressureCompressedGraphView::setChartData() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  const auto types = graphViewType == GraphType::pulse
                         ? std::vector<DataSetType>{DataSetType::pulse}
                         : std::vector<DataSetType>{DataSetType::systolic, DataSetType::diastolic};
  for (const DataSetType type : types)
    for (const auto& run : model->buildChartEntries(type)) {
      // The run's first two readings decide whether it bridges a cut stretch. A run with a single
      // entry, or entries without a reading, is not a gap.
      const BloodPressure* first = run.size() >= 2 ? entryReading<BloodPressure>(run[0]) : nullptr;
      const BloodPressure* second = run.size() >= 2 ? entryReading<BloodPressure>(run[1]) : nullptr;
      const bool gap =
          first && second &&
          spansGap(platform::Date(static_cast<double>(first->measurementLocalDate() / 1000)),
                   platform::Date(static_cast<double>(second->measurementLocalDate() / 1000)));
      auto set = makeRunDataSet(run,
                                type == DataSetType::systolic    ? "DataSet Systolic"
                                : type == DataSetType::diastolic ? "DataSet Diastolic"
                                                                 : "DataSet Pulse",
                                gap);
      // Only the diastolic runs draw the highlight lines; the circle settings do not show.
      if (type == DataSetType::diastolic) {
        set->drawVerticalHighlightIndicatorEnabled = true;
        set->drawHorizontalHighlightIndicatorEnabled = true;
        set->drawCircleHoleEnabled = false;
        set->circleHoleColor = platform::graphics::Color::whiteColor();
      } else if (type == DataSetType::pulse) {
        set->drawCircleHoleEnabled = true;
        set->circleHoleColor = platform::graphics::Color::black();
        set->circleColors = {platform::graphics::Color::whiteColor()};
        set->circleRadius = 8;
        set->circleHoleRadius = 5;
      }
      sets.push_back(std::move(set));
    }
  auto data = std::make_shared<platform::charts::LineData>(std::move(sets));
  // Value texts stay invisible: the drawing layer paints a clear text colour black, so no set
  // draws its values.
  data->setDrawValues(false);
  chartView->setData(data);
}

// Tells whether two readings lie so far apart that the line between them is styled as a gap. The
// order matters: if `from` is the later date, the count is negative and the answer is false.
bool HistoryBloodPressureCompressedGraphView::spansGap(platform::Date from,
                                                       platform::Date to) const {
  if (!historyBloodPressureViewModel)
    return false;
  using Component = platform::Calendar::Component;
  // Both dates are wall-clock times written as GMT: counted on a GMT calendar, a change of the
  // clocks in between neither adds nor takes away a day.
  const auto calendar = wallClockCalendar(platform::Calendar::current());
  const auto between = [&](Component unit) {
    const auto parts = calendar.dateComponents(platform::Calendar::ComponentSet(unit), from, to);
    const auto& field = unit == Component::hour  ? parts.hour
                        : unit == Component::day ? parts.day
                                                 : parts.month;
    return field.value_or(0);
  };
  switch (historyBloodPressureViewModel->fetchType) {
    case ReadingFetchType::all:
      // The same bound as in buildDataSource, where a span of 721 hours or more is cut out.
      return between(Component::hour) > 720;
    case ReadingFetchType::weekly:
    case ReadingFetchType::custom:
      // Whole days only: 90 days and 23 hours count as 90 and are not a gap.
      return between(Component::day) > 90;
    case ReadingFetchType::monthly:
      return between(Component::day) > 365;
    case ReadingFetchType::halfYearly:
      // Two full years or more, the same 24-month bound at which buildDataSource stops filling in
      // weeks.
      return between(Component::month) > 23;
    case ReadingFetchType::daily:
    case ReadingFetchType::yearly:
      return false;
  }
  return false;
}

// Rebuilds the keys and then fits the axis to them. It can start a second rebuild through
// reloadAfterPaging, so it must leave the model consistent before that call.
void HistoryBloodPressureCompressedGraphView::configureXAxis() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  styleXAxis();
  auto& axis = *chartView->xAxis();
  auto formatter = std::make_shared<HistoryBloodPressureCompressedAxisLabelFormatter>(
      std::weak_ptr<platform::charts::ChartViewBase>(chartView), true);
  formatter->vitalCategory =
      HistoryBloodPressureCompressedAxisLabelFormatter::VitalCategory::bloodPressure;
  if (!model->bpReadingsList.empty()) {
    model->buildDataSource(graphViewType);
    // Cleared on every pass, so the flag stays set only while another page is being fetched below.
    model->loadingDataInPagination = false;
    if (model->needsMoreReadings()) {
      model->loadingDataInPagination = true;
      model->loadNextPage();
      model->prepareHistoryReadings();
      // Set before the rebuild starts and cleared by reloadAfterPaging once the rebuild is done.
      graphLoading = true;
      reloadAfterPaging();
      // The nested rebuild has taken over, so the formatter made in this pass, which has no keys
      // yet, is dropped instead of being installed.
      return;
    }
    const auto count = static_cast<int>(model->dataSourceArray.size());
    formatter->viewType = model->fetchType;
    formatter->dataSource = model->dataSourceArray;
    formatter->valueFormat = XValueFormat::time;
    // A free slot at either end keeps the first and last readings clear of the axis texts, and
    // a label per slot keeps every key's label, however few keys there are.
    axis.setLabelCount(count + 1);
    // With 7 keys at positions 0 to 6 the axis runs from -1 to 7 and gets 8 labels.
    axis.setAxisMaximum(count);
    chartView->setVisibleXRange(count, count);
    axis.setAxisMinimum(-1);
  }
  finishXAxis(formatter);
}

// --- Y axis, grid, goals and labels ---

bool HistoryBloodPressureCompressedGraphView::shouldShowGoals() const {
  if (bpgraph::sitsInExtendedHistoryScreen(*this))
    return RegionAppDisplaySettingsConfiguration::selected()->bloodPressureGoalsEnabled;
  return showGoalsSelectedByUser;
}

// Fits the scale first, then draws the grid, then hands the guide values to the formatter.
// drawGridLines reads the axis limits, and the formatter takes the limitLineValue it leaves
// behind, so turning the order round would label the previous scale.
void HistoryBloodPressureCompressedGraphView::configureYAxis() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  styleLeftAxis();
  auto& axis = *chartView->leftAxis();
  // The labels keep the room styleLeftAxis gives them beside the plot: pulled into the plot they
  // stood under the first points.
  axis.minWidth = 40;
  double highest = model->maximumValue(false);
  if (graphViewType == GraphType::pulse) {
    maxOffset = Utilities::graphAxisStep(highest, axis.axisMinimum());
    const double lowestPulse = model->minimumValue(true);
    const double highestPulse = model->maximumValue(true);
    // The scale starts 5 below the lowest pulse, 58 giving 53, but at 0 when the lowest value is 0
    // or less.
    fitGuideScale(lowestPulse <= 0 ? 0 : lowestPulse - 5, highestPulse + maxOffset);
    labelEveryWholeValue();
    drawGridLines();
    axis.setValueFormatter(
        std::make_shared<HistoryCompressedPulseYAxisLabelFormatter>(limitLineValue));
  } else {
    double lowest = model->minimumValue(false);
    if (showGoalsSelectedByUser) {
      auto formatter =
          std::make_shared<HistoryBloodPressureCompressedYAxisLabelFormatterForGoals>();
      // lowest and highest are passed in before the scale is fitted from them. If the call returns
      // false, neither the scale nor the grid is touched here.
      if (bpgraph::takeGoalsInto(*formatter, lowest, highest)) {
        maxOffset = Utilities::graphAxisStep(highest, axis.axisMinimum());
        fitGuideScale(lowest - 5, highest + maxOffset);
        drawGridLines();
        formatter->limitLineValue = limitLineValue;
      }
      axis.setValueFormatter(formatter);
      // Comes after the fitting, so the callback finds the new scale. It is optional and may be
      // empty.
      if (updateBgView)
        updateBgView();
    } else {
      maxOffset = Utilities::graphAxisStep(highest, axis.axisMinimum());
      fitGuideScale(lowest - 5, highest + maxOffset);
      // In average mode the grid and the formatter are not set here but in updateAverageLabel,
      // which this call reaches only when there are visible positions.
      refreshAverageLabel();
    }
    labelEveryWholeValue();
  }
  axis.axisLineColor = platform::graphics::Color::clear();
}

// Rebuilds the limit lines from nothing, so it can run repeatedly without piling up lines. The
// axis minimum and maximum must already be set.
void HistoryBloodPressureCompressedGraphView::drawGridLines() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  limitLineValue.clear();
  const bool bloodPressure = graphViewType == GraphType::bloodPressure;
  // The goals do not change within one pass of the grid: read once.
  std::optional<bpgraph::BloodPressureGoal> goal;
  if (bloodPressure && showGoalsSelectedByUser)
    goal = bpgraph::readBloodPressureGoal();
  // Without a goal both bounds are 0, so the test below only leaves out values within minMaxRange
  // of zero.
  const double systolic = goal ? static_cast<double>(goal->systolic) : 0;
  const double diastolic = goal ? static_cast<double>(goal->diastolic) : 0;
  // The margin kept around the goal band: an axis from 60 to 145 spans 85 and gets 5, while one
  // spanning less than 25 gets 1.
  minMaxRange =
      static_cast<int64_t>(axis.axisMaximum()) - static_cast<int64_t>(axis.axisMinimum()) >= 25 ? 5
                                                                                                : 1;
  // Round guide values; none inside the goal band.
  for (double value : guideValues()) {
    // With a goal of 120/80 and a margin of 5, guide values from 75 to 125 are left out; 70 and
    // 130 stay.
    if (bloodPressure && diastolic - minMaxRange <= value && value <= systolic + minMaxRange)
      continue;
    limitLineValue.push_back(value);
    axis.addLimitLine(makeChartLimitLine(value, gridColor, false));
  }
}

// Shows the average only in blood pressure mode without goals. In the other cases the label is
// hidden and the accessibility text falls back to the date alone. Without visible positions the
// label keeps its earlier text.
void HistoryBloodPressureCompressedGraphView::refreshAverageLabel() {
  auto* model = historyBloodPressureViewModel.get();
  if (graphViewType == GraphType::bloodPressure && !showGoalsSelectedByUser && model) {
    averageBPReadingLabel->setHidden(false);
    const auto positions = visiblePositions();
    if (!positions)
      return;
    const auto [from, to] = visibleDates(positions->first, positions->second);
    updateAverageLabel(from, to);
    return;
  }
  averageBPReadingLabel->setHidden(true);
  accessibilityLabel = dateLabel->text();
}

// Averages the readings between two visible keys, writes the label and its accessibility text,
// then redraws the grid and installs a new formatter. The grid part runs even when there is no
// average and the label is hidden.
void HistoryBloodPressureCompressedGraphView::updateAverageLabel(const ReadingDate& from,
                                                                 const ReadingDate& to) {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  auto formatter = std::make_shared<HistoryBloodPressureCompressedYAxisLabelFormatter>();
  formatter->diastolicAverage = 80;
  formatter->systolicAverage = 120;
  formatter->averageValue = 100;
  const platform::Date start = wallTime(from);
  platform::Date end = wallTime(to);
  const auto calendar = platform::Calendar::current();
  // Passes an empty date through, so a failed calendar step can be told apart and the next
  // fallback tried.
  const auto minusOneSecond = [](std::optional<platform::Date> d) -> std::optional<platform::Date> {
    return d ? std::optional<platform::Date>(d->addingTimeInterval(-1)) : std::nullopt;
  };
  // The end widens to the end of its key's period: an hour, a month (yearly) or a day.
  if (model->fetchType == ReadingFetchType::all) {
    // An hour key at 10:00 reaches to 10:59.
    end = end.addingTimeInterval(59 * 60);
  } else {
    std::optional<platform::Date> widened;
    if (model->fetchType == ReadingFetchType::yearly)
      widened = minusOneSecond(calendar.dateByAdding(platform::Calendar::Component::month, 1, end));
    // Used for the day axes, and for the yearly one if adding a month fails. A key at midnight on
    // 5 March reaches to 23:59:59 that day.
    if (!widened)
      widened = minusOneSecond(calendar.dateByAdding(platform::Calendar::Component::day, 1, end));
    end = widened.value_or(end);
  }
  // Rounded, because a double product can fall just under the whole millisecond and a plain cast
  // would cut it down by one.
  const auto startMillis = static_cast<int64_t>(std::llround(start.timeIntervalSince1970 * 1000));
  const auto endMillis = static_cast<int64_t>(std::llround(end.timeIntervalSince1970 * 1000));
  const auto visible =
      BloodPressureDataManager::readings(model->bpReadingsList, startMillis, endMillis);
  if (graphViewType == GraphType::pulse)
    return;
  std::vector<BloodPressure> valid;
  for (const auto& reading : visible)
    if (reading.systolic() >= 1 && reading.diastolic() >= 1)
      valid.push_back(reading);
  model->updateAverages(valid);
  if (model->bpDiaAverage != 0 && model->bpSysAverage != 0) {
    const std::string text = labelText(localized("bp_average_label")) + " " +
                             std::to_string(model->bpSysAverage) + "/" +
                             std::to_string(model->bpDiaAverage) + " " + localized("def_mm_hg");
    averageBPReadingLabel->setText(text);
    averageBPReadingLabel->setHidden(false);
    const std::string date = dateLabel->text();
    accessibilityLabel = (date.empty() ? std::string(" ") : date) + text;
  } else {
    averageBPReadingLabel->setHidden(true);
  }
  // Runs before the two assignments below, because it rewrites both limitLineValue and
  // minMaxRange.
  drawGridLines();
  formatter->limitLineValue = limitLineValue;
  formatter->minMaxRange = minMaxRange;
  chartView->leftAxis()->setValueFormatter(formatter);
  // The axis labels' width sets the plot's left edge.
  chartView->notifyDataSetChanged();
}

void HistoryBloodPressureCompressedGraphView::updateDateLabel(int64_t lowerX, int64_t upperX) {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  const auto [start, end] = model->visibleReadingDates(lowerX, upperX);
  dateLabel->configure(start, end, model->fetchType);
}

// --- Paging and scroll position ---

void HistoryBloodPressureCompressedGraphView::reloadInitial() {
  rebuildKeepingPosition();
  hideLoading();
  updateNoReadingsView();
}

// Ends the extra paging begun in configureXAxis. graphLoading stays set until the rebuild has
// returned.
void HistoryBloodPressureCompressedGraphView::reloadAfterPaging() {
  rebuildKeepingPosition();
  graphLoading = false;
  hideLoading();
}

void HistoryBloodPressureCompressedGraphView::restoreScrollPosition(
    std::weak_ptr<HistoryBloodPressureBaseExtendedGraphView> host,
    std::function<void()> completion) {
  rebuildKeepingPosition();
  hideLoading();
  updateNoReadingsView();
  // Stored after updateNoReadingsView has run, so it takes effect from the next update on. The
  // weak pointer keeps this stored callback from holding the host alive; once the host is gone,
  // the callback does nothing.
  hideSegmentControl = [host](bool hide) {
    if (auto owner = host.lock())
      owner->hideSegmentControl(hide);
  };
  if (completion)
    completion();
}

void HistoryBloodPressureCompressedGraphView::scheduleChartRefresh() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model || model->readings.empty() || !chartView)
    return;
  auto weak = weakAs<HistoryBloodPressureCompressedGraphView>();
  // The weak reference lets the view be released during the delay, in which case the refresh is
  // dropped. finishChartRefresh looks up the model again, as it may have changed by then.
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    if (auto self = weak.lock())
      self->finishChartRefresh();
  });
}

void HistoryBloodPressureCompressedGraphView::finishChartRefresh() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  const auto count = static_cast<int64_t>(model->dataSourceArray.size());
  if (count >= HistoryBloodPressureCompressedViewModel::visibleWindow(model->fetchType)) {
    // A one-time flag: it suppresses a single recalculation of the chart and is reset at once, so
    // the next refresh recalculates again.
    if (model->changeGoalAverageSegmentToGoal)
      model->changeGoalAverageSegmentToGoal = false;
    else
      chartView->notifyDataSetChanged();
  }
  // Scrolls to the newest end, the count being the axis maximum set in configureXAxis. The range
  // and the average label follow after the move, because they depend on what is visible.
  chartView->moveViewToX(static_cast<double>(count));
  updateVisibleRange(true);
  refreshAverageLabel();
}

// Length of one axis period in milliseconds, handed to the shared graph code through kTraits. A
// month is taken as 30 days, and 2,592,000,000 does not fit in 32 bits, so the result has to stay
// 64-bit.
int64_t HistoryBloodPressureCompressedGraphView::pageStep(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::daily:
      return 0;
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly:
    case ReadingFetchType::custom:
      return 86'400'000;
    case ReadingFetchType::all:
      return 3'600'000;
    case ReadingFetchType::yearly:
      return 2'592'000'000;
    case ReadingFetchType::halfYearly:
      return 518'400'000;
  }
  return 0;
}

}  // namespace vantaline
