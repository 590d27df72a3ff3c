/*
 * Supplies the temperature parts of the shared compressed graph: axes, data sets, visible dates
 * and paging, all taken from the view model. The x axis has to be configured before the chart
 * data, because it builds the positions that the entries are placed on. The y axis depends on the
 * visible dates, so it follows the window in view. Until a view model is set, a rebuild draws
 * nothing. Window times are local wall times carried in dates that must be read as GMT.
 */
#include "vitals/temperature/HistoryTemperatureCompressedGraphView.h"

#include <cmath>

#include "base/NotificationExtensions.h"
#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "ui/Utilities.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenChartHelpers.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace vantaline {

namespace temperaturegraph {

using platform::charts::EntryPtr;
using platform::ui::Rect;

// The group's local wall time as a date (its instant plus its offset).
platform::Date localDate(const ReadingDate& group) {
  // The offset is in seconds: 22:00 GMT with 7200 becomes 00:00 of the next day. The result is no
  // longer a true instant, so it must not be mixed with unshifted dates.
  return platform::Date(group.date.timeIntervalSince1970 + static_cast<double>(group.timeZone));
}

int64_t millis(platform::Date date) {
  // Rounding matters because seconds are a double: a product of 1000.9999 must give 1001, where a
  // plain cast would give 1000.
  return static_cast<int64_t>(std::llround(date.timeIntervalSince1970 * 1000));
}

// The end of a window's last group: a month for yearly (months), 59 minutes for all (hours), a
// day for the other periods; the unextended date when the calendar gives none.
platform::Date extendedEnd(platform::Date last, ReadingFetchType type) {
  // GMT is used because the date already holds its offset; a calendar in the device's zone would
  // apply a second shift and could land on another day.
  platform::Calendar calendar(platform::TimeZone::gmt(), platform::Locale::current());
  using Component = platform::Calendar::Component;
  // Groups here are hours, so a last group at 14:00 ends the window at 14:59.
  if (type == ReadingFetchType::all)
    return platform::Date(last.timeIntervalSince1970 + 59 * 60);
  const auto next = calendar.dateByAdding(
      type == ReadingFetchType::yearly ? Component::month : Component::day, 1, last);
  // One second is taken off so that the window stops short of the next group: a day group of 1
  // March ends at 23:59:59 that day, and a month group of 1 March ends on 31 March at 23:59:59.
  return next ? platform::Date(next->timeIntervalSince1970 - 1) : last;
}

// The expand notification is given as the function and not as its result, so building this
// constant at start-up does not need the name string to exist yet.
const CompressedGraphTraits kTraits{
    .loadingStopsDragging = false,
    .deletionAfterLastKey = true,
    .redrawsAfterScrolling = true,
    .periodStep = graphWindowStep,
    .visibleWindow = graphVisiblePositions,
    .expandNotification = notificationname::temperatureGraphExpand,
    .logTag = "temperature",
};

}  // namespace temperaturegraph
using namespace temperaturegraph;

// Set-up waits until the object is built, since virtual calls made from a base constructor would
// not reach this class's overrides. No view model is set at this point, so the first reload takes
// the early returns of refreshGraph and updateNoReadingsView.
std::shared_ptr<HistoryTemperatureCompressedGraphView>
HistoryTemperatureCompressedGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryTemperatureCompressedGraphView>(frame);
  view->setUpChart();
  view->reloadKeepingPosition();
  return view;
}

HistoryTemperatureCompressedGraphView::HistoryTemperatureCompressedGraphView(Rect frame)
    : CompressedGraphOf(frame, kTraits) {}

const std::vector<EntryPtr>& HistoryTemperatureCompressedGraphView::currentEntries() const {
  // The method returns a reference, so the empty case needs a vector that outlives the call.
  static const std::vector<EntryPtr> none;
  return historyTemperatureViewModel ? historyTemperatureViewModel->temperatureChartDataEntries
                                     : none;
}

ReadingFetchType HistoryTemperatureCompressedGraphView::periodType() const {
  // Dereferences the model unchecked, as do visibleDates, storeVisibleDates and loadOlderPage; a
  // model must be set before these are called.
  return historyTemperatureViewModel->fetchType;
}

std::pair<ReadingDate, ReadingDate> HistoryTemperatureCompressedGraphView::visibleDates(
    int64_t lower,
    int64_t upper) const {
  return historyTemperatureViewModel->visibleReadingDates(static_cast<int>(lower),
                                                          static_cast<int>(upper));
}

void HistoryTemperatureCompressedGraphView::storeVisibleDates(const ReadingDate& first,
                                                              const ReadingDate& last) {
  historyTemperatureViewModel->updateReadingRange(first, last);
}

bool HistoryTemperatureCompressedGraphView::loadOlderPage() {
  auto& vm = *historyTemperatureViewModel;
  // No page is loaded while another is being added, when all readings are already in, or when the
  // whole period fits into one page. With pages of 20, a period of 15 readings stops here.
  if (vm.isPaging || vm.readings.size() == vm.tempReadingsList.size() ||
      vm.tempReadingsList.size() <=
          static_cast<size_t>(HistoryTemperatureViewModel::pageSize(vm.fetchType)))
    return false;
  vm.loadNextPage();
  // The list rows are a separate copy because readings stays oldest first for the graph. The copy
  // has to be renewed after a page is added, or the list would lack the new rows.
  vm.historyTempReadings = vm.readings;
  HistoryTemperatureViewModel::sortNewestFirst(vm.historyTempReadings);
  return true;
}

void HistoryTemperatureCompressedGraphView::refreshGraph() {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm)
    return;
  // The positions are cleared because updateNoReadingsView decides by them; old ones would keep an
  // empty chart on screen.
  if (vm->readings.empty()) {
    vm->dataSourceArray.clear();
    return;
  }
  // The value limits come from the whole period in whole degrees. configureYAxis works from the
  // readings in view instead.
  fitAxes(static_cast<double>(vm->dataSourceArray.size()), vm->visibleReadingCount(),
          vm->lowestTemperatureValue(), vm->highestTemperatureValue());
  rebuildAxesAndData();
}

void HistoryTemperatureCompressedGraphView::configureXAxis() {
  auto& vm = *historyTemperatureViewModel;
  styleXAxis();
  // The compressed graphs' own date labels: a mark in place of a label that would crowd its
  // neighbours.
  auto formatter =
      std::make_shared<HistoryBloodPressureCompressedAxisLabelFormatter>(chartView, true);
  if (!vm.tempReadingsList.empty()) {
    // needsMoreReadings counts positions, not readings, so the positions are rebuilt after each
    // page. Many readings on a few days give few positions, and several pages may be needed to
    // fill the window.
    vm.prepareDataSource();
    // The pages the window needs are added one after another, then the axis is built once.
    while (vm.needsMoreReadings()) {
      const size_t loaded = vm.readings.size();
      vm.loadNextPage();
      vm.prepareDataSource();
      // Ends the loop when a page added nothing; the condition would otherwise stay true for good.
      if (vm.readings.size() == loaded)
        break;
    }
    vm.historyTempReadings = vm.readings;
    HistoryTemperatureViewModel::sortNewestFirst(vm.historyTempReadings);
    // The formatter is filled after the loop, since an added page changes the positions that its
    // labels stand for.
    formatter->viewType = vm.fetchType;
    formatter->dataSource = vm.dataSourceArray;
    setPositionRange(static_cast<int>(vm.dataSourceArray.size()));
  }
  finishXAxis(formatter);
}

void HistoryTemperatureCompressedGraphView::setChartData() {
  auto& vm = *historyTemperatureViewModel;
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  // A segment becomes a data set of its own, so that a run across a long gap can be styled apart
  // from its neighbours.
  for (auto& segment : vm.prepareChartDataEntries()) {
    const bool gap = runBridgesLongGap<Temperature>(segment, vm.fetchType);
    sets.push_back(makeRunDataSet(segment, "DataSet Temperature", gap));
  }
  chartView->setData(std::make_shared<platform::charts::LineData>(std::move(sets)));
}

std::pair<int64_t, int64_t> HistoryTemperatureCompressedGraphView::visibleWindowMillis() const {
  auto& vm = *historyTemperatureViewModel;
  // Without visible positions the window falls back to position 0 alone.
  const auto [low, high] = visiblePositions().value_or(std::pair<int64_t, int64_t>(0, 0));
  const auto [first, last] = visibleDates(low, high);
  // The start is the first group's own time and just the end is extended, so that readings taken
  // later in the last group still count. Day groups from 3 to 9 March give 3 March 00:00 to 9
  // March 23:59:59.
  return {millis(localDate(first)), millis(extendedEnd(localDate(last), vm.fetchType))};
}

std::pair<double, double> HistoryTemperatureCompressedGraphView::visibleTemperatureRange() const {
  auto* vm = historyTemperatureViewModel.get();
  // This check must come first, because visibleWindowMillis dereferences the model.
  if (!vm || vm->historyTempReadings.empty())
    return {0, 0};
  const auto [from, to] = visibleWindowMillis();
  const auto window = TemperatureDataManager::windowReadings(from, to, vm->historyTempReadings);
  const double lo = vm->lowestTemperature(window);
  const double hi = vm->highestTemperature(window);
  if (lo == 0 && hi == 0)
    return {static_cast<double>(vm->lowestTemperatureValue()),
            static_cast<double>(vm->highestTemperatureValue())};
  return {lo, hi};
}

void HistoryTemperatureCompressedGraphView::configureYAxis() {
  const auto [lo, hi] = visibleTemperatureRange();
  // With no positive value to fit, the axis keeps its present scale.
  if (lo <= 0 && hi <= 0)
    return;
  styleLeftAxis();
  auto& axis = *chartView->leftAxis();
  const double pad = Utilities::graphAxisStep(hi, axis.axisMinimum());
  // The lower bound lies 5 display units under the lowest reading: 36.2 asks for a scale from
  // 31.2.
  fitGuideScale(lo <= 0 ? 0 : lo - 5, hi + pad);
  labelEveryWholeValue();
  drawGuideLines();
  axis.setValueFormatter(
      std::make_shared<compressedaxis::HistoryCompressedPulseYAxisLabelFormatter>(limitLineValue));
  axis.axisLineColor = platform::graphics::Color::clear();
}

// Clears the loading flag but leaves the indicator alone; the overload with a completion also ends
// the indicator. The no-readings view is updated after the rebuild because it looks at the rebuilt
// positions.
void HistoryTemperatureCompressedGraphView::reloadKeepingPosition(bool scrollToLatestAfter) {
  rebuildKeepingPosition();
  updateNoReadingsView();
  graphLoading = false;
  if (scrollToLatestAfter)
    scrollToLatest();
}

void HistoryTemperatureCompressedGraphView::reloadKeepingPosition(
    std::function<void()> completion) {
  rebuildKeepingPosition();
  updateNoReadingsView();
  graphLoading = false;
  stopLoading();
  // Runs last, so the caller finds the graph rebuilt and the loading ended.
  if (completion)
    completion();
}

void HistoryTemperatureCompressedGraphView::scrollToLatest() {
  // The timer is stopped before the delay so that no periodic redraw comes between. It starts
  // again in the delayed block, so it stays stopped when there are no readings.
  stopRedrawTimer();
  if (!historyTemperatureViewModel || historyTemperatureViewModel->readings.empty())
    return;
  // The view may be released before the block runs; the weak pointer lets the block end quietly
  // then.
  auto weak = weakAs<HistoryTemperatureCompressedGraphView>();
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    auto view = weak.lock();
    if (!view || !view->historyTemperatureViewModel)
      return;
    view->rebuildAtNewest();
    view->startRedrawTimer();
  });
}

void HistoryTemperatureCompressedGraphView::updateNoReadingsView() {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm)
    return;
  // Tests positions and not readings: a period whose readings are all 0 has rows but nothing to
  // draw, and counts as empty here.
  const bool empty = vm->dataSourceArray.empty();
  noReadingsView->setHidden(!empty);
  if (empty)
    showNoReadings(!vm->latestReading, "temperature_start_readings_message");
  chartView->setHidden(empty);
}

void HistoryTemperatureCompressedGraphView::layoutSubviews() {
  layOutGraph(200, 300);
}

}  // namespace vantaline
