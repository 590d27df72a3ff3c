/*
 * Draws the scrollable weight history chart, either as a single weight curve or, when
 * graphViewType is set, as body fat and skeletal muscle curves in percent with a legend above
 * them. The readings come from historyWeightViewModel: configureXAxis has it turn them into chart
 * positions, configureYAxis fits the value scale to the readings in view, and setChartData plots
 * the curves. An x position is an index into the model's dataSourceArray, so that array has to be
 * current before positions, dates or the empty-state message are worked out from it. The reload
 * methods all end in such a rebuild and differ in where the graph stands afterwards.
 */
#include "vitals/weight/HistoryWeightCompressedGraphView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "base/units/Util.h"
#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Button.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/oxygen/HistoryGraphData.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenChartHelpers.h"
#include "vitals/weight/WeightGraphAxisFormatters.h"

namespace vantaline {

namespace weightgraphview {

using platform::charts::EntryPtr;
using platform::ui::Rect;

// Used for the legend buttons and for both places that size the legend strip,
// updateLegendVisibility and layoutSubviews, which have to agree.
constexpr double kLegendHeight = 30;
constexpr const char* kScreen = "HISTORY_WEIGHT";

// Gives false whenever the region can't be determined: no selected country, no country list, or a
// code the list doesn't contain.
bool isNorthAmericaRegionCountry() {
  auto& manager = RegionSettingsManager::shared();
  const auto code = manager.selectedCountry();
  const auto countries = code ? manager.sortedCountryList() : nullptr;
  if (!countries)
    return false;
  for (const auto& country : *countries)
    if (country.countryCode == *code)
      return country.regionCode == "NA";
  return false;
}

// The local wall-clock window of the visible groups that the value axis is fitted to: from the
// first group's start to the end of the last group's period (an hour for all, a month for
// yearly and custom, a day otherwise; the unextended end when the calendar gives none).
std::pair<platform::Date, platform::Date> valueWindow(const ReadingDate& first,
                                                      const ReadingDate& last,
                                                      ReadingFetchType type) {
  using Component = platform::Calendar::Component;
  // Adds the group's own offset in seconds to its instant, so that the result shows the local
  // clock time when read as GMT. A group at 22:00 GMT with an offset of 7200 becomes 00:00 of the
  // next day.
  auto wallClock = [](const ReadingDate& group) {
    return group.date.addingTimeInterval(static_cast<double>(group.timeZone));
  };
  const platform::Date start = wallClock(first);
  const platform::Date end = wallClock(last);
  if (type == ReadingFetchType::all)
    return {start, end.addingTimeInterval(59 * 60)};
  // The calendar has to be GMT because the offsets are already added to the dates; a calendar in
  // the device's zone would shift them a second time.
  const platform::Calendar calendar(platform::TimeZone::gmt(), platform::Locale::current());
  // Last second of the period that starts at the window's end: one unit further, less one second.
  // For a month, 1 March 00:00:00 gives 31 March 23:59:59.
  auto later = [&](Component unit) -> std::optional<platform::Date> {
    if (auto next = calendar.dateByAdding(unit, 1, end))
      return next->addingTimeInterval(-1);
    return std::nullopt;
  };
  std::optional<platform::Date> extended;
  if (type == ReadingFetchType::custom || type == ReadingFetchType::yearly)
    extended = later(Component::month);
  // Serves both the types with day-long groups and the month types when the calendar returned no
  // date for the month step.
  if (!extended)
    extended = later(Component::day);
  return {start, extended.value_or(end)};
}

// Stone users see the value axis in pounds too, so every margin is in the plotted unit.
constexpr double kWeightAxisMargin = 5;

// headerHeight isn't listed and so keeps its default, yet the constructor and layoutSubviews both
// place the legend by it.
const CompressedGraphTraits kTraits{
    .redrawsAfterScrolling = true,
    .periodStep = graphWindowStep,
    .visibleWindow = graphVisiblePositions,
    .expandNotification = notificationname::weightGraphExpand,
    .logTag = "weight",
};

}  // namespace weightgraphview
using namespace weightgraphview;

// Setup is kept out of the constructor, so that setupView runs on a complete object already owned
// by a shared_ptr. A view built directly through the constructor has neither its chart set up nor
// its legend filled.
std::shared_ptr<HistoryWeightCompressedGraphView> HistoryWeightCompressedGraphView::create(
    Rect frame) {
  auto view = std::make_shared<HistoryWeightCompressedGraphView>(frame);
  view->setupView();
  return view;
}

HistoryWeightCompressedGraphView::HistoryWeightCompressedGraphView(Rect frame)
    : CompressedGraphOf(frame, kTraits) {
  // The strip starts with no height; updateLegendVisibility and layoutSubviews open it when body
  // composition is shown.
  extendedLegendsView =
      std::make_shared<platform::ui::View>(Rect(0, kTraits.headerHeight, bounds().width(), 0));
  // The legend reads in the tooltip's order, "muscle%/fat%": skeletal muscle first.
  skeletalMuscleButton = std::make_shared<platform::ui::Button>(Rect(15, 0, 180, kLegendHeight));
  bodyFatButton = std::make_shared<platform::ui::Button>(Rect(210, 0, 140, kLegendHeight));
  extendedLegendsView->addSubview(bodyFatButton);
  extendedLegendsView->addSubview(skeletalMuscleButton);
  // The legend names what each curve is; a finger on it changes nothing, so it takes no touches.
  for (auto* legend : {bodyFatButton.get(), skeletalMuscleButton.get()})
    legend->setUserInteractionEnabled(false);
  addSubview(extendedLegendsView);
}

// The chart has to be set up before restoreScrollPosition, which rebuilds its content.
void HistoryWeightCompressedGraphView::setupView() {
  setUpChart();
  restoreScrollPosition();
  // Right to left, the two legend entries swap their content.
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  auto fill = [](platform::ui::Button& button, const char* key, const char* color) {
    button.setTitle(capitalizedWords(localized(key)));
    button.setTitleColor(colorFromHexString(color, 1));
  };
  const char* fatKey = "def_body_fat";
  const char* muscleKey = "muscle_fat_dashboard_skeletal_muscle_label";
  // Only titles and colours trade places, not the buttons. Right to left, bodyFatButton therefore
  // shows the skeletal muscle entry, and code that changes a legend text later has to make the
  // same choice.
  fill(*bodyFatButton, rightToLeft ? muscleKey : fatKey,
       rightToLeft ? skeletalMuscleLegendColor : bodyFatLegendColor);
  fill(*skeletalMuscleButton, rightToLeft ? fatKey : muscleKey,
       rightToLeft ? bodyFatLegendColor : skeletalMuscleLegendColor);
}

// Returns a reference, hence the static empty vector for the case without a model. In body
// composition mode the skeletal muscle entries stand in for both curves.
const std::vector<EntryPtr>& HistoryWeightCompressedGraphView::currentEntries() const {
  static const std::vector<EntryPtr> none;
  if (!historyWeightViewModel)
    return none;
  return graphViewType ? historyWeightViewModel->skeletalMuscleChartDataEntries
                       : historyWeightViewModel->weightChartDataEntries;
}

// Like the accessors that follow, down to loadOlderPage, this dereferences the model without a
// check, so a model has to be set before any of them is called.
ReadingFetchType HistoryWeightCompressedGraphView::periodType() const {
  return historyWeightViewModel->readingType;
}

std::pair<ReadingDate, ReadingDate> HistoryWeightCompressedGraphView::visibleDates(
    int64_t lower,
    int64_t upper) const {
  return historyWeightViewModel->visibleDateRange(static_cast<int>(lower), static_cast<int>(upper));
}

void HistoryWeightCompressedGraphView::storeVisibleDates(const ReadingDate& first,
                                                         const ReadingDate& last) {
  historyWeightViewModel->setVisibleDateRange(first, last);
}

int64_t HistoryWeightCompressedGraphView::positionsBeforeChange() const {
  return historyWeightViewModel->oldDataSourceCount;
}

bool HistoryWeightCompressedGraphView::loadingDataInPagination() const {
  return historyWeightViewModel->loadingDataInPagination;
}

// Returns true only if another page was added. Nothing is loaded while a page is already in
// progress, when readingsArr has caught up with weightDataReadings, or when one page covers
// everything: a page size of 50 with 40 readings returns false. The page size is raised to at
// least 0 before the cast, because a negative int would turn into a huge size_t.
bool HistoryWeightCompressedGraphView::loadOlderPage() {
  auto& model = *historyWeightViewModel;
  if (model.isPaging || model.readingsArr.size() == model.weightDataReadings.size() ||
      static_cast<size_t>(std::max(model.pageSize(), 0)) >= model.weightDataReadings.size())
    return false;
  model.paginateReadings();
  // The sort works on this copy, so readingsArr keeps the order in which paging left it.
  model.historyWeightReadings = model.readingsArr;
  sortNewestFirst(model.historyWeightReadings);
  // Recorded ahead of the rebuild that takes in the new page, so that positionsBeforeChange can
  // tell how many positions there were without it.
  model.oldDataSourceCount = static_cast<int>(model.dataSourceArray.size());
  return true;
}

// With a model but no loaded readings the positions are cleared, which is what makes
// updateNoReadingsView show its message. The legend is updated in every case, even without a
// model.
void HistoryWeightCompressedGraphView::configureGraph() {
  auto* model = historyWeightViewModel.get();
  if (model && !model->readingsArr.empty()) {
    fitAxes(static_cast<double>(model->dataSourceArray.size()),
            model->graphViewModel ? model->graphViewModel->visibleEntryCount() : 0,
            model->minimumValue(graphViewType), model->maximumValue(graphViewType));
    rebuildAxesAndData();
  } else if (model) {
    model->dataSourceArray.clear();
  }
  updateLegendVisibility();
}

// The order matters: updateNoReadingsView judges by dataSourceArray, which the rebuild may have
// just filled or emptied.
void HistoryWeightCompressedGraphView::restoreScrollPosition() {
  rebuildKeepingPosition();
  updateNoReadingsView();
}

void HistoryWeightCompressedGraphView::configureXAxis() {
  auto& model = *historyWeightViewModel;
  styleXAxis();
  // The compressed graphs' own date labels: a mark in place of a label that would crowd its
  // neighbours.
  auto formatter =
      std::make_shared<HistoryBloodPressureCompressedAxisLabelFormatter>(chartView, true);
  if (!model.weightDataReadings.empty()) {
    model.buildDataSource(graphViewType);
    model.loadingDataInPagination = false;
    // When the loaded readings don't suffice, a page is added and the whole graph is rebuilt
    // through restoreScrollPosition. This pass then returns before it sets the formatter and
    // position range, which would describe the shorter data. graphLoading stays true during the
    // inner rebuild to hold off loading by a drag to the left edge.
    if (model.needsMoreReadings()) {
      model.loadingDataInPagination = true;
      model.paginateReadings();
      model.historyWeightReadings = model.readingsArr;
      sortNewestFirst(model.historyWeightReadings);
      graphLoading = true;
      restoreScrollPosition();
      graphLoading = false;
      return;
    }
    formatter->viewType = model.readingType;
    formatter->dataSource = model.dataSourceArray;
    setPositionRange(static_cast<int>(model.dataSourceArray.size()));
  }
  // Also reached when there are no readings at all; the formatter then has no data source and the
  // position range is left untouched.
  finishXAxis(formatter);
}

std::vector<std::shared_ptr<platform::charts::LineDataSet>>
HistoryWeightCompressedGraphView::dataSets(WeightDataSetType kind) {
  auto& model = *historyWeightViewModel;
  const char* label = kind == WeightDataSetType::weight    ? "DataSet Weight"
                      : kind == WeightDataSetType::bodyFat ? "DataSet BodyFat"
                                                           : "DataSet Skeletal Muscle";
  // These curve colours are separate from the legend colour constants used in setupView, so a
  // change here needs a matching change there.
  const auto color = kind == WeightDataSetType::weight    ? platform::graphics::Color::black()
                     : kind == WeightDataSetType::bodyFat ? colorFromHexString("#0168B5", 1)
                                                          : colorFromHexString("#CF1B1B", 1);
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  // Each segment becomes a line of its own, so no stroke joins two segments. A kind without
  // segments yields an empty list.
  for (auto& segment : model.chartEntries(kind)) {
    const bool gap = runBridgesLongGap<Weight>(segment, model.readingType);
    auto set = makeRunDataSet(segment, label, gap);
    set->setColor(color);
    const bool bodyFat = kind == WeightDataSetType::bodyFat;
    // Body fat and skeletal muscle are plotted together, and only the body fat curve draws the
    // highlight lines, so a selection isn't marked by both curves.
    set->drawVerticalHighlightIndicatorEnabled = bodyFat;
    set->drawHorizontalHighlightIndicatorEnabled = bodyFat;
    sets.push_back(std::move(set));
  }
  return sets;
}

// Replaces the chart's data as a whole. In body composition mode the body fat sets come first and
// the skeletal muscle sets after them, which matters to code that addresses sets by index.
void HistoryWeightCompressedGraphView::setChartData() {
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  if (graphViewType) {
    sets = dataSets(WeightDataSetType::bodyFat);
    for (auto& set : dataSets(WeightDataSetType::skeletalMuscle))
      sets.push_back(std::move(set));
  } else {
    sets = dataSets(WeightDataSetType::weight);
  }
  chartView->setData(std::make_shared<platform::charts::LineData>(std::move(sets)));
}

// Lowest and highest plotted value for the part of the chart in view. The pair {0, 0} means there
// is nothing to fit, and configureYAxis then leaves the axis as it is.
std::pair<double, double> HistoryWeightCompressedGraphView::visibleValueRange() const {
  auto* model = historyWeightViewModel.get();
  if (!model)
    return {0, 0};
  const int lowest = awayFromZero(chartView->lowestVisibleX());
  const int highest = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  const auto [from, to] = model->visibleReadingRange(lowest, highest);
  const auto [start, end] = valueWindow(from, to, model->readingType);
  // The window is in local wall-clock time, so it is compared with measurementLocalDate and not
  // with a reading's absolute time.
  const int64_t startMs = milliseconds(start);
  const int64_t endMs = milliseconds(end);
  // The readings of the window and the one next to it on each side (the lines into and out of
  // the window count too); weightDataReadings runs newest first.
  const auto& all = model->weightDataReadings;
  std::vector<Weight> inView;
  // Example with readings on days 10, 8, 5 and 2 and a window over days 4 to 6: day 5 is inside,
  // day 8 counts because the next entry is inside, day 2 because the previous one is, and day 10
  // is left out. If no reading lies inside the window, no neighbour qualifies either and the
  // result is {0, 0}.
  for (size_t i = 0; i < all.size(); ++i) {
    const int64_t t = all[i].measurementLocalDate();
    const bool inside = t >= startMs && t <= endMs;
    const bool nextInside = i + 1 < all.size() && all[i + 1].measurementLocalDate() >= startMs &&
                            all[i + 1].measurementLocalDate() <= endMs;
    const bool previousInside = i > 0 && all[i - 1].measurementLocalDate() >= startMs &&
                                all[i - 1].measurementLocalDate() <= endMs;
    if (inside || nextInside || previousInside)
      inView.push_back(all[i]);
  }
  if (inView.empty())
    return {0, 0};
  return {minimumWeightValue(inView, graphViewType), maximumWeightValue(inView, graphViewType)};
}

void HistoryWeightCompressedGraphView::configureYAxis() {
  auto [lowest, highest] = visibleValueRange();
  if (lowest <= 0 && highest <= 0)
    return;
  styleLeftAxis();
  auto& axis = *chartView->leftAxis();
  if (graphViewType) {
    // Body composition in percent: the scale ends at 100. The upper curve's value bubble is
    // two lines high and stands over the point: the scale keeps two steps of room above the
    // highest value, so the bubble rises clear of the neighbouring points.
    const double low = lowest <= 0 ? 0 : lowest - 5;
    // The lower end leaves 5 points below the lowest value but doesn't go below 0 for a lowest
    // value of 0 or less. For values from 22 to 41, low is 17; if the axis step came out as 5, the
    // scale would be asked to reach 51.
    fitGuideScale(low, highest + 2 * Utilities::graphAxisStep(highest, std::trunc(low)), 100);
    // Has to come after fitGuideScale, whose axis limits it reads, and before the formatter is
    // built, which receives the limitLineValue list filled here.
    addGridLimitLines();
    axis.setValueFormatter(
        std::make_shared<compressedaxis::HistoryCompressedPulseYAxisLabelFormatter>(
            limitLineValue));
    labelEveryWholeValue();
  } else {
    // A lowest value of 0 or less is replaced by the margin itself, so that low comes out as
    // exactly 0. A lowest value of 150 gives 145.
    if (lowest <= 0)
      lowest = kWeightAxisMargin;
    const double low = lowest - kWeightAxisMargin;
    fitGuideScale(low, highest + Utilities::graphAxisStep(highest, low));
    labelEveryWholeValue();
    // Fills limitLineValue and minMaxRange, both of which are handed to the formatter below.
    addGridLimitLines();
    auto formatter = std::make_shared<HistoryWeightCompressedYAxisLabelFormatter>();
    const auto& graphModel = historyWeightViewModel->graphViewModel;
    // Without a goal no value is the goal's (never a "GOAL" label at 0).
    const double none = std::numeric_limits<double>::quiet_NaN();
    formatter->goalValue =
        graphModel ? WeightGraphViewModel::goalWeightInUserUnit().value_or(none) : none;
    formatter->goalValueString = graphModel ? WeightGraphViewModel::goalWeightText() : "";
    formatter->limitLineValue = limitLineValue;
    axis.setValueFormatter(formatter);
    formatter->minMaxRange = minMaxRange;
  }
  axis.axisLineColor = platform::graphics::Color::clear();
}

// Rebuilds the guide lines from nothing on each call. limitLineValue receives the guide values
// that were drawn but not the goal, which the weight formatter gets separately.
void HistoryWeightCompressedGraphView::addGridLimitLines() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  limitLineValue.clear();
  const bool hasModel = historyWeightViewModel && historyWeightViewModel->graphViewModel;
  const double goal = hasModel ? WeightGraphViewModel::goalWeightInUserUnit().value_or(0) : 0;
  // The difference is taken between whole numbers: an axis from 140.5 to 164.9 counts as 24 and
  // gives 1, while 140 to 165 counts as 25 and gives 5.
  minMaxRange = std::trunc(axis.axisMaximum()) - std::trunc(axis.axisMinimum()) < 25 ? 1 : 5;
  // Round guide values; the one nearest the goal, at or below it, leaves room for its label.
  const std::vector<double> candidates =
      guideValues(graphViewType ? std::optional<double>(100) : std::nullopt);
  // With no round value on the axis, the goal line is the only one drawn, and only in the weight
  // view.
  if (candidates.empty()) {
    if (!graphViewType && goal > 0)
      axis.addLimitLine(makeChartLimitLine(goal, gridColor, false));
    return;
  }
  double nearest = candidates.front();
  for (double c : candidates)
    if (std::abs(c - goal) < std::abs(nearest - goal))
      nearest = c;
  // In the weight view with guide values 140, 150 and 160 and a goal of 152, the nearest is 150;
  // it isn't above the goal, so it is dropped and lines stand at 140, 160 and 152. With a goal of
  // 148, the nearest value 150 lies above it and stays, giving four lines. On a tie the earlier
  // candidate counts as nearest.
  for (double c : candidates) {
    if (c == nearest && std::round(nearest) <= std::round(goal))
      continue;
    limitLineValue.push_back(c);
    axis.addLimitLine(makeChartLimitLine(c, gridColor, false));
  }
  if (!graphViewType && goal > 0)
    axis.addLimitLine(makeChartLimitLine(goal, gridColor, false));
}

// Tells two empty states apart. Without a graph model or a latest reading the user counts as new
// and gets the welcome form, with recording instructions in the North America region. If a latest
// reading exists and merely nothing is plotted, the plain message appears.
void HistoryWeightCompressedGraphView::updateNoReadingsView() {
  auto* model = historyWeightViewModel.get();
  if (!model)
    return;
  const bool empty = model->dataSourceArray.empty();
  noReadingsView->setHidden(!empty);
  if (empty) {
    const bool welcome = !model->graphViewModel || !model->graphViewModel->latestReading;
    showNoReadings(welcome, welcome && isNorthAmericaRegionCountry()
                                ? "weight_instructions_record_readings_graph"
                                : "dashboard_no_weight_reading");
  }
  chartView->setHidden(empty);
  dateLabel->setHidden(empty);
}

// The height goes to 0 along with hiding, and has to match what layoutSubviews sets for the same
// mode.
void HistoryWeightCompressedGraphView::updateLegendVisibility() {
  const bool shown = graphViewType;
  extendedLegendsView->setHidden(!shown);
  Rect frame = extendedLegendsView->frame();
  extendedLegendsView->setFrame(Rect(frame.origin, {frame.width(), shown ? kLegendHeight : 0}));
}

// Rebuilds at once; with finishLoading a second, delayed rebuild follows that jumps to the newest
// readings.
void HistoryWeightCompressedGraphView::reloadChart(bool finishLoading) {
  restoreScrollPosition();
  if (finishLoading)
    scheduleChartRefresh();
}

// The completion may be empty. It runs last, when the graph is rebuilt and the loading state has
// ended, so it may start another load.
void HistoryWeightCompressedGraphView::reloadChart(std::function<void()> completion) {
  restoreScrollPosition();
  // The rebuild ends the loading state the screen set for it (a selector change on the list
  // side), so that a drag to the left edge loads older readings again.
  graphLoading = false;
  hideLoading();
  if (completion)
    completion();
}

// Switches between weight and body composition while staying at the same date. The two views can
// have different positions, so an old index could point to another day; the date at the right edge
// is remembered before the rebuild and looked up again afterwards.
void HistoryWeightCompressedGraphView::reloadForGraphType() {
  auto* model = historyWeightViewModel.get();
  const int h = awayFromZero(chartView->highestVisibleX());
  int64_t anchor = 0;
  if (model && !model->dataSourceArray.empty()) {
    const auto n = static_cast<int>(model->dataSourceArray.size());
    // Starts at the right edge, limited to existing positions, and walks towards older ones until
    // one has a date. With 40 positions and h at 41 the search starts at index 39. If none has a
    // date, anchor stays 0.
    for (int i = std::min(std::max(h, 0), n - 1); i >= 0; --i)
      if (const auto* period = readingDateAt(model->dataSourceArray, static_cast<size_t>(i))) {
        anchor = localMilliseconds(*period);
        break;
      }
  }
  configureGraph();
  // The chart has to take in the new data before it is moved, since the target index refers to the
  // rebuilt positions.
  chartView->notifyDataSetChanged();
  chartView->moveViewToX(model ? model->dataSourceIndex(anchor) : h);
  if (model && !model->dataSourceArray.empty())
    if (const auto positions = visiblePositions()) {
      // Read only after the move, so that the stored range and the date label describe what is now
      // in view.
      const auto [start, end] = visibleDates(positions->first, positions->second);
      storeVisibleDates(start, end);
      dateLabel->configure(start, end, model->readingType);
    }
  updateNoReadingsView();
  hideLoading();
}

// Stops the running timer first, so a repeated call doesn't leave two behind; without loaded
// readings it stays stopped. The scroll position isn't kept, because the delayed step rebuilds at
// the newest reading.
void HistoryWeightCompressedGraphView::scheduleChartRefresh() {
  stopRedrawTimer();
  auto* model = historyWeightViewModel.get();
  if (!model || model->readingsArr.empty())
    return;
  auto weak = weakAs<HistoryWeightCompressedGraphView>();
  // The block holds the view weakly and checks the model again, as either may be gone when the
  // delay of 20 milliseconds is over. The redraw timer below starts without waiting for it.
  platform::DispatchQueue::main()->asyncAfter(0.02, [weak] {
    auto self = weak.lock();
    if (!self || !self->historyWeightViewModel)
      return;
    self->chartView->notifyDataSetChanged();
    self->rebuildAtNewest();
  });
  startRedrawTimer();
}

void HistoryWeightCompressedGraphView::singleTapOnGraph(platform::ui::Point point) {
  WQAnalytics::shared().trackAction("HISTORY_WEIGHT_GRAPH_TAP_ACTION", kScreen, {});
  handleSingleTap(point);
}

void HistoryWeightCompressedGraphView::applyExpandState() {
  WQAnalytics::shared().trackAction("HISTORY_WEIGHT_COLLAPSE_GRAPH_ACTION", kScreen, {});
  // The class name is needed here: an unqualified call would run this method again without end.
  CompressedGraphView::applyExpandState();
}

// The same legend height goes to the graph layout and to the strip's frame, so the room reserved
// and the room used stay equal. It is 0 in the weight view.
void HistoryWeightCompressedGraphView::layoutSubviews() {
  const double legend = graphViewType ? kLegendHeight : 0;
  layOutGraph(200, 300, legend);
  extendedLegendsView->setFrame(Rect(0, kTraits.headerHeight, bounds().width(), legend));
}

}  // namespace vantaline
