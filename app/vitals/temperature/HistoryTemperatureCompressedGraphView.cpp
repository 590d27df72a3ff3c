#include "vitals/temperature/HistoryTemperatureCompressedGraphView.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationExtensions.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowScene.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenChartHelpers.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace vantaline {

namespace temperaturegraph {

using platform::charts::EntryPtr;
using platform::ui::Rect;

constexpr double kTemperatureDateLabelHeight = 24;

bool isPhone() {
  return platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad;
}

bool isLandscape(platform::ui::InterfaceOrientation orientation) {
  return orientation == platform::ui::InterfaceOrientation::landscapeLeft ||
         orientation == platform::ui::InterfaceOrientation::landscapeRight;
}

platform::ui::InterfaceOrientation interfaceOrientation() {
  if (auto scene = platform::ui::WindowScene::firstConnected())
    return scene->interfaceOrientation();
  return platform::ui::Application::shared().statusBarOrientation();
}

// The group's local wall time as a date (its instant plus its offset).
platform::Date localDate(const ReadingDate& group) {
  return platform::Date(group.date.timeIntervalSince1970 + static_cast<double>(group.timeZone));
}

int64_t millis(platform::Date date) {
  return static_cast<int64_t>(std::llround(date.timeIntervalSince1970 * 1000));
}

// The end of a window's last group: a month for yearly (months), 59 minutes for all (hours), a
// day for the other periods; the unextended date when the calendar gives none.
platform::Date extendedEnd(platform::Date last, ReadingFetchType type) {
  platform::Calendar calendar(platform::TimeZone::gmt(), platform::Locale::current());
  using Component = platform::Calendar::Component;
  if (type == ReadingFetchType::all)
    return platform::Date(last.timeIntervalSince1970 + 59 * 60);
  const auto next = calendar.dateByAdding(
      type == ReadingFetchType::yearly ? Component::month : Component::day, 1, last);
  return next ? platform::Date(next->timeIntervalSince1970 - 1) : last;
}

int64_t windowStep(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly:
      return 86'400'000;
    case ReadingFetchType::all:
      return 3'600'000;
    case ReadingFetchType::yearly:
      return 2'592'000'000;
    default:
      return 0;
  }
}

size_t pageLoadSize(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
      return 50;
    case ReadingFetchType::monthly:
      return 100;
    case ReadingFetchType::yearly:
      return 600;
    default:
      return 10;
  }
}

const Temperature* readingOf(const EntryPtr& entry) {
  const auto* data = entry ? entry->dataList() : nullptr;
  return data && data->size() > 2 ? std::any_cast<Temperature>(&(*data)[2]) : nullptr;
}

}  // namespace temperaturegraph
using namespace temperaturegraph;

std::shared_ptr<HistoryTemperatureCompressedGraphView>
HistoryTemperatureCompressedGraphView::self() {
  return std::static_pointer_cast<HistoryTemperatureCompressedGraphView>(shared_from_this());
}

std::shared_ptr<HistoryTemperatureCompressedGraphView>
HistoryTemperatureCompressedGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryTemperatureCompressedGraphView>(frame);
  view->setUpGraph();
  return view;
}

HistoryTemperatureCompressedGraphView::HistoryTemperatureCompressedGraphView(Rect frame)
    : View(frame) {
  const Rect bounds = this->bounds();
  dateLabel = std::make_shared<GraphDateLabel>(
      Rect(40, 0, bounds.width() - 80, kTemperatureDateLabelHeight));
  dateLabel->setFont(appFont(FontStyle::bold, 13));
  dateLabel->setTextColor(colorFromHexString(labelColor, 1));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  expandButton = std::make_shared<platform::ui::Button>(Rect(bounds.width() - 34, 0, 24, 24));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  chartView = std::make_shared<platform::charts::LineChartView>(
      Rect(0, kTemperatureDateLabelHeight, bounds.width(),
           bounds.height() - kTemperatureDateLabelHeight));
  heightConstraint =
      platform::ui::LayoutConstraint::constant(chartView, platform::ui::LayoutAttribute::height,
                                               bounds.height() - kTemperatureDateLabelHeight);
  noReadingsView = NoReadingsView::create(chartView->frame());
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{chartView, noReadingsView,
                                                                  dateLabel, expandButton})
    addSubview(view);
}

HistoryTemperatureCompressedGraphView::~HistoryTemperatureCompressedGraphView() {
  if (graphReloadingTime)
    graphReloadingTime->invalidate();
}

void HistoryTemperatureCompressedGraphView::setUpGraph() {
  std::weak_ptr<HistoryTemperatureCompressedGraphView> weak = self();
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
    if (auto view = weak.lock())
      view->didClickExpandButton();
  });
  chartView->clearValues();
  configureChart();
  setUpMarker();
  noReadingsView->setHidden(true);
  chartView->noDataText = "";
  reloadKeepingPosition();
}

void HistoryTemperatureCompressedGraphView::configureChart() {
  auto& chart = *chartView;
  chart.setDelegate(std::weak_ptr<platform::charts::ChartViewDelegate>(self()));
  chart.setBackgroundColor(platform::graphics::Color::clear());
  chart.gridBackgroundColor = platform::graphics::Color::clear();
  chart.drawGridBackgroundEnabled = true;
  chart.drawBordersEnabled = false;
  chart.chartDescription.enabled = false;
  chart.legend().enabled = false;
  chart.dragEnabled = true;
  chart.pinchZoomEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  chart.setScaleEnabled(false);
  // Taps go through handleSingleTap alone, so that a tap beside a point clears its tooltip.
  chart.highlightPerTapEnabled = false;
  chart.highlightPerDragEnabled = false;
  std::weak_ptr<HistoryTemperatureCompressedGraphView> weak = self();
  chart.addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& recognizer) {
        if (auto view = weak.lock())
          view->handleSingleTap(recognizer.locationInView(view->chartView.get()));
      }));
}

void HistoryTemperatureCompressedGraphView::setUpMarker() {
  if (auto marker = CompressedGraphToolTipView::instantiate()) {
    marker->setChartView(chartView);
    chartView->setMarker(marker);
  }
}

void HistoryTemperatureCompressedGraphView::showLoadingIndicator() {
  if (!activityIndicator)
    activityIndicator = std::make_shared<platform::ui::ActivityIndicatorView>();
  activityIndicator->setFrame(Rect(bounds().width() / 2 - 25, bounds().height() / 2 - 12, 50, 24));
  activityIndicator->color = colorFromHexString(loaderColor, 1);
  activityIndicator->setBackgroundColor(platform::graphics::Color::clear());
  setUserInteractionEnabled(false);
  addSubview(activityIndicator);
  activityIndicator->startAnimating();
}

void HistoryTemperatureCompressedGraphView::stopLoading() {
  setUserInteractionEnabled(true);
  if (activityIndicator) {
    activityIndicator->stopAnimating();
    activityIndicator->removeFromSuperview();
    activityIndicator.reset();
  }
}

void HistoryTemperatureCompressedGraphView::refreshGraph() {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm)
    return;
  if (vm->readings.empty()) {
    vm->dataSourceArray.clear();
    return;
  }
  auto& xAxis = *chartView->xAxis();
  const auto slots = static_cast<double>(vm->dataSourceArray.size());
  xAxis.setAxisMaximum(slots);
  xAxis.setAxisMinimum(0);
  xAxis.setGranularity(1);
  xAxis.setLabelCount(vm->visibleReadingCount());
  chartView->setVisibleXRangeMaximum(slots);
  auto& left = *chartView->leftAxis();
  left.setAxisMaximum(vm->highestTemperatureValue() + 20);
  const int lowest = vm->lowestTemperatureValue();
  left.setAxisMinimum(lowest - 50 < 0 ? 0 : lowest - 5);
  chartView->highlightValues(std::nullopt);
  configureXAxis();
  chartView->setData(makeDataSets());
  configureYAxis();
  const auto& entries = vm->temperatureChartDataEntries;
  const auto n = static_cast<int>(entries.size());
  if (highLightedChartEntry && highLightedChartEntryXValue && *highLightedChartEntryXValue >= 1 &&
      n >= *highLightedChartEntryXValue)
    highlight(entries[static_cast<size_t>(n - *highLightedChartEntryXValue)]);
}

void HistoryTemperatureCompressedGraphView::configureXAxis() {
  auto& axis = *chartView->xAxis();
  auto& vm = *historyTemperatureViewModel;
  axis.enabled = true;
  axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString(labelColor, 1);
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.axisLineColor = platform::graphics::Color::clear();
  auto formatter =
      std::make_shared<compressedaxis::HistoryBloodPressureCompressedAxisLabelFormatter>();
  formatter->chart = chartView;
  formatter->isXaxis = true;
  formatter->valueFormat = false;
  formatter->viewType = ReadingFetchType::all;
  if (!vm.tempReadingsList.empty()) {
    vm.prepareDataSource();
    // The pages the window needs are added one after another, then the axis is built once.
    while (vm.needsMoreReadings()) {
      const size_t loaded = vm.readings.size();
      vm.loadNextPage();
      vm.prepareDataSource();
      if (vm.readings.size() == loaded)
        break;
    }
    vm.historyTempReadings = vm.readings;
    HistoryTemperatureViewModel::sortNewestFirst(vm.historyTempReadings);
    const auto count = static_cast<int>(vm.dataSourceArray.size());
    formatter->viewType = vm.fetchType;
    axis.setLabelCount(count);
    axis.setAxisMaximum(count);
    formatter->dataSource = vm.dataSourceArray;
    chartView->setVisibleXRangeMaximum(count);
    axis.setAxisMinimum(count == 2 ? 0 : -1);
  }
  axis.setValueFormatter(formatter);
  axis.centerAxisLabelsEnabled = false;
  applyVisibleRange();
}

void HistoryTemperatureCompressedGraphView::applyVisibleRange() {
  const int width = graphVisiblePositions(historyTemperatureViewModel->fetchType);
  // Period types without slots keep no fixed range.
  if (width <= 0)
    return;
  chartView->setVisibleXRangeMaximum(width);
  chartView->setVisibleXRangeMinimum(width);
}

std::shared_ptr<platform::charts::LineData> HistoryTemperatureCompressedGraphView::makeDataSets() {
  auto& vm = *historyTemperatureViewModel;
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  for (auto& segment : vm.prepareChartDataEntries()) {
    auto set = std::make_shared<platform::charts::LineDataSet>(segment, "DataSet Temperature");
    set->axisDependency = platform::charts::AxisDependency::left;
    set->setColor(platform::graphics::Color::black());
    set->lineWidth = 3;
    set->mode = platform::charts::LineMode::horizontalBezier;
    set->drawCirclesEnabled = false;
    set->drawFilledEnabled = false;
    set->drawValuesEnabled = false;
    set->valueTextColor = platform::graphics::Color::clear();
    set->drawVerticalHighlightIndicatorEnabled = false;
    set->drawHorizontalHighlightIndicatorEnabled = false;
    set->highlightEnabled = true;
    if (segment.size() >= 2) {
      const Temperature* a = readingOf(segment[0]);
      const Temperature* b = readingOf(segment[1]);
      if (a && b &&
          isLongGap(a->measurementLocalDate() / 1000, b->measurementLocalDate() / 1000,
                    vm.fetchType)) {
        set->lineWidth = 1;
        set->lineDashLengths = {3, 4};
      }
    }
    sets.push_back(std::move(set));
  }
  return std::make_shared<platform::charts::LineData>(std::move(sets));
}

std::pair<int, int> HistoryTemperatureCompressedGraphView::visibleIndexes(bool roundHigh) const {
  const double high = chartView->highestVisibleX();
  return {awayFromZero(chartView->lowestVisibleX()),
          static_cast<int>(roundHigh ? std::round(high) : std::trunc(high))};
}

std::pair<int64_t, int64_t> HistoryTemperatureCompressedGraphView::visibleWindowMillis() const {
  auto& vm = *historyTemperatureViewModel;
  const auto [low, high] = visibleIndexes(false);
  const auto [first, last] = vm.visibleReadingDates(low, high);
  return {millis(localDate(first)), millis(extendedEnd(localDate(last), vm.fetchType))};
}

std::pair<double, double> HistoryTemperatureCompressedGraphView::visibleTemperatureRange() const {
  auto* vm = historyTemperatureViewModel.get();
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
  if (lo <= 0 && hi <= 0)
    return;
  chartView->rightAxis()->enabled = false;
  auto& axis = *chartView->leftAxis();
  axis.drawAxisLineEnabled = true;
  axis.drawLimitLinesBehindDataEnabled = true;
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString(labelColor, 1);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  chartView->extraLeftOffset = 5;
  const double pad = Utilities::graphAxisStep(hi, axis.axisMinimum());
  axis.setAxisMinimum(lo <= 0 ? 0 : lo - 5);
  axis.setAxisMaximum(hi + pad);
  const int labels = static_cast<int>(axis.axisMaximum());
  axis.setAxisMaxLabels(labels);
  axis.setLabelCount(labels);
  drawGuideLines();
  axis.setValueFormatter(
      std::make_shared<compressedaxis::HistoryCompressedPulseYAxisLabelFormatter>(limitLineValue));
  axis.axisLineColor = platform::graphics::Color::clear();
}

std::vector<double> HistoryTemperatureCompressedGraphView::guideLineValues(double minimum,
                                                                           double maximum) {
  std::vector<double> values;
  for (int i = 0; i <= 6; ++i)
    values.push_back(std::round(minimum + i * (maximum - minimum) / 5));
  return values;
}

void HistoryTemperatureCompressedGraphView::drawGuideLines() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  limitLineValue = guideLineValues(axis.axisMinimum(), axis.axisMaximum());
  for (double value : limitLineValue)
    axis.addLimitLine(makeChartLimitLine(value, guideLineColor, false));
}

void HistoryTemperatureCompressedGraphView::rebuildKeepingPosition() {
  auto* vm = historyTemperatureViewModel.get();
  const size_t before = vm ? vm->dataSourceArray.size() : 0;
  double x = chartView->lowestVisibleX();
  refreshGraph();
  if (vm) {
    if (!vm->updateXValueAfterDeletion)
      x += static_cast<double>(vm->dataSourceArray.size()) - static_cast<double>(before);
    vm->updateXValueAfterDeletion = false;
  }
  chartView->moveViewToX(x);
  updateNoReadingsState();
}

void HistoryTemperatureCompressedGraphView::reloadKeepingPosition(bool scrollToLatestAfter) {
  rebuildKeepingPosition();
  graphLoading = false;
  if (scrollToLatestAfter)
    scrollToLatest();
}

void HistoryTemperatureCompressedGraphView::reloadKeepingPosition(
    std::function<void()> completion) {
  rebuildKeepingPosition();
  graphLoading = false;
  stopLoading();
  if (completion)
    completion();
}

void HistoryTemperatureCompressedGraphView::updateVisibleWindow(bool highlightLatest) {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm || vm->dataSourceArray.empty()) {
    dateLabel->setText("");
    return;
  }
  const auto [low, high] = visibleIndexes(false);
  const auto [first, last] = vm->visibleReadingDates(low, high);
  vm->updateReadingRange(first, last);
  dateLabel->configure(first, last, vm->fetchType);
  const auto& entries = vm->temperatureChartDataEntries;
  if (highLightedChartEntry) {
    const auto sharing = entriesSharingX(entries, highLightedChartEntry);
    if (!sharing.empty())
      highlight(sharing.front());
  } else if (highlightLatest && !entries.empty()) {
    highlight(entries.back());
  }
}

void HistoryTemperatureCompressedGraphView::highlight(const EntryPtr& entry) {
  if (!entry || !historyTemperatureViewModel)
    return;
  highLightedChartEntry = entry;
  const auto& entries = historyTemperatureViewModel->temperatureChartDataEntries;
  if (auto it = std::find(entries.begin(), entries.end(), entry); it != entries.end())
    highLightedChartEntryXValue = static_cast<int>(entries.size() - (it - entries.begin()));
  int setIndex = 0;
  if (const auto& data = chartView->data()) {
    const auto& sets = data->dataSets();
    for (size_t i = sets.size(); i-- > 0;) {
      const auto& list = sets[i]->entries();
      if (std::find(list.begin(), list.end(), entry) != list.end()) {
        setIndex = static_cast<int>(i);
        break;
      }
    }
  }
  chartView->highlightValue(entry->x, entry->y, setIndex, -1, false);
}

void HistoryTemperatureCompressedGraphView::handleSingleTap(platform::ui::Point point) {
  if (!historyTemperatureViewModel)
    return;
  const auto value = chartView->valueForTouchPoint(point, platform::charts::AxisDependency::left);
  const auto entry = chartView->entryForTouchPoint(point);
  const auto found = chartView->highlightByTouchPoint(point);
  if (!found)
    return;
  const double dy = value.y - found->y;
  if (std::abs(value.x - found->x) < 0.6 && dy > -5 && dy < 5) {
    const auto sharing = entriesSharingX(historyTemperatureViewModel->temperatureChartDataEntries,
                                         std::optional<EntryPtr>(entry));
    if (!sharing.empty())
      highlight(sharing.front());
    return;
  }
  highLightedChartEntry.reset();
  chartView->highlightValue(std::nullopt);
}

void HistoryTemperatureCompressedGraphView::chartTranslated(platform::charts::ChartViewBase&,
                                                            double,
                                                            double) {
  handleChartScrolled();
}

void HistoryTemperatureCompressedGraphView::handleChartScrolled() {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm)
    return;
  vm->showLatestData = false;
  const auto [low, high] = visibleIndexes(false);
  if (!vm->dataSourceArray.empty()) {
    const auto [first, last] = vm->visibleReadingDates(low, high);
    vm->updateReadingRange(first, last);
    dateLabel->configure(first, last, vm->fetchType);
  }
  vm->lastDataSourceIndex = static_cast<int>(vm->dataSourceArray.size());
  if (low <= 1 && !vm->isPaging && vm->readings.size() != vm->tempReadingsList.size() &&
      vm->tempReadingsList.size() > pageLoadSize(vm->fetchType) && !graphLoading) {
    vm->loadNextPage();
    vm->historyTempReadings = vm->readings;
    HistoryTemperatureViewModel::sortNewestFirst(vm->historyTempReadings);
    graphLoading = true;
    showLoadingIndicator();
    std::weak_ptr<HistoryTemperatureCompressedGraphView> weak = self();
    platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
      if (auto view = weak.lock())
        view->reloadKeepingPosition(std::function<void()>());
    });
  }
}

void HistoryTemperatureCompressedGraphView::stopRedrawTimer() {
  if (graphReloadingTime)
    graphReloadingTime->invalidate();
  graphReloadingTime.reset();
}

void HistoryTemperatureCompressedGraphView::scrollToLatest() {
  stopRedrawTimer();
  if (!historyTemperatureViewModel || historyTemperatureViewModel->readings.empty() || !chartView)
    return;
  std::weak_ptr<HistoryTemperatureCompressedGraphView> weak = self();
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    auto view = weak.lock();
    if (!view || !view->historyTemperatureViewModel)
      return;
    const auto slots =
        static_cast<double>(view->historyTemperatureViewModel->dataSourceArray.size());
    view->chartView->moveViewToX(slots);
    view->updateVisibleWindow(true);
    view->chartView->clearValues();
    view->configureXAxis();
    view->chartView->setData(view->makeDataSets());
    view->configureYAxis();
    view->chartView->notifyDataSetChanged();
    view->chartView->moveViewToX(
        static_cast<double>(view->historyTemperatureViewModel->dataSourceArray.size()));
    view->redrawStarted_ = true;
    view->startRedrawTimer();
  });
}

void HistoryTemperatureCompressedGraphView::startRedrawTimer() {
  stopRedrawTimer();
  // The redraw holds the graph weakly and ends once the graph is off screen.
  std::weak_ptr<HistoryTemperatureCompressedGraphView> weak = self();
  graphReloadingTime = platform::Timer::scheduledTimer(0.5, true, [weak](platform::Timer&) {
    if (auto graph = weak.lock())
      graph->redrawTick();
  });
}

void HistoryTemperatureCompressedGraphView::redrawTick() {
  if (!window() || !historyTemperatureViewModel) {
    stopRedrawTimer();
    return;
  }
  const int h = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  if (h != highestVisibleX) {
    needUpdate = true;
  } else if (needUpdate) {
    chartView->clearValues();
    chartView->setData(makeDataSets());
    configureYAxis();
    needUpdate = false;
  }
  highestVisibleX = h;
}

void HistoryTemperatureCompressedGraphView::didMoveToWindow() {
  View::didMoveToWindow();
  if (!window())
    stopRedrawTimer();
  else if (redrawStarted_ && !graphReloadingTime)
    startRedrawTimer();  // back on screen, after a pushed screen was closed
}

void HistoryTemperatureCompressedGraphView::markUpdateAfterDeletion(const Temperature& reading) {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm || vm->dataSourceArray.empty())
    return;
  const auto [low, high] = visibleIndexes(false);
  const auto [first, last] = vm->visibleReadingDates(low, high);
  vm->updateXValueAfterDeletion = millis(localDate(last)) < reading.measurementLocalDate();
}

std::optional<int64_t> HistoryTemperatureCompressedGraphView::visibleWindowEndTime() const {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm)
    return std::nullopt;
  const auto [low, high] = visibleIndexes(true);
  const auto window = vm->visibleReadingDates(low, high);
  return millis(localDate(window.second)) + windowStep(vm->fetchType);
}

void HistoryTemperatureCompressedGraphView::updateNoReadingsState() {
  auto* vm = historyTemperatureViewModel.get();
  if (!vm)
    return;
  const bool empty = vm->dataSourceArray.empty();
  noReadingsView->setHidden(!empty);
  if (empty) {
    noReadingsView->setReadingDate(std::nullopt);
    noReadingsView->updateNoReadingsMessage();
    noReadingsView->setType(NoReadingViewType::noReadings);
    noReadingsView->applyType();
    if (!vm->latestReading) {
      noReadingsView->setType(NoReadingViewType::welcome);
      noReadingsView->applyType();
      if (noReadingsView->welcomeTitleLabel)
        noReadingsView->welcomeTitleLabel->setText(localized("def_welcome_no_readings_message"));
      if (noReadingsView->welcomeDescriptionLabel)
        noReadingsView->welcomeDescriptionLabel->setText(
            localized("temperature_start_readings_message"));
    }
  }
  chartView->setHidden(empty);
}

void HistoryTemperatureCompressedGraphView::didClickExpandButton() {
  isExpand = !isExpand;
  applyExpandState();
}

void HistoryTemperatureCompressedGraphView::applyExpandState() {
  if (!isPhone()) {
    expandButton->setHidden(!isExpand);
  } else {
    auto scene = platform::ui::WindowScene::firstConnected();
    if (!scene)
      return;
    for (auto view = shared_from_this(); view; view = view->superview())
      if (auto owner = view->owningViewController()) {
        owner->setNeedsUpdateOfSupportedInterfaceOrientations();
        break;
      }
    const bool expanded = isExpand;
    platform::DispatchQueue::main()->async([scene, expanded] {
      scene->requestGeometryUpdate(expanded ? platform::ui::InterfaceOrientationMask::landscapeRight
                                            : platform::ui::InterfaceOrientationMask::portrait,
                                   [](const platform::Error& error) {
                                     platform::Log::write(platform::LogLevel::Debug, "temperature",
                                                          error.description());
                                   });
    });
  }
  platform::NotificationCenter::defaultCenter().post(notificationname::temperatureGraphExpand(),
                                                     platform::Value(isExpand));
}

void HistoryTemperatureCompressedGraphView::layoutSubviews() {
  View::layoutSubviews();
  double height = 300;
  const bool landscape = isLandscape(interfaceOrientation());
  if (!isPhone()) {
    if (landscape)
      height = superview() ? superview()->bounds().height() : 300;
  } else {
    expandButton->setHidden(!landscape);
    isExpand = landscape;
    height = landscape ? platform::ui::Screen::main().bounds().height() - 140 : 200;
  }
  heightConstraint->setConstant(height);
  const Rect bounds = this->bounds();
  dateLabel->setFrame(Rect(40, 0, std::max(0.0, bounds.width() - 80), kTemperatureDateLabelHeight));
  expandButton->setFrame(Rect(bounds.width() - 34, 0, 24, 24));
  const Rect chartFrame(0, kTemperatureDateLabelHeight, bounds.width(),
                        std::max(0.0, bounds.height() - kTemperatureDateLabelHeight));
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
}

}  // namespace vantaline
