#include "vitals/oxygen/HistoryBloodOxygenCompressedGraphView.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationExtensions.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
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
#include "vitals/oxygen/PulseOximeterSource.h"

namespace vantaline {

namespace oxygengraph {

using platform::charts::EntryPtr;
using platform::ui::Rect;

constexpr double kDateLabelHeight = 24;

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

int64_t localMillis(const ReadingDate& date) {
  return static_cast<int64_t>(
      std::llround((date.date.timeIntervalSince1970 + static_cast<double>(date.timeZone)) * 1000));
}

void sortNewestFirst(std::vector<BloodOxygen>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) {
    return a.measurementLocalDate() > b.measurementLocalDate();
  });
}

}  // namespace oxygengraph
using namespace oxygengraph;

std::shared_ptr<HistoryBloodOxygenCompressedGraphView>
HistoryBloodOxygenCompressedGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryBloodOxygenCompressedGraphView>(frame);
  view->setUpGraph();
  return view;
}

HistoryBloodOxygenCompressedGraphView::HistoryBloodOxygenCompressedGraphView(Rect frame)
    : View(frame) {
  const Rect bounds = this->bounds();
  dateLabel = std::make_shared<GraphDateLabel>(Rect(40, 0, bounds.width() - 80, kDateLabelHeight));
  dateLabel->setFont(appFont(FontStyle::bold, 13));
  dateLabel->setTextColor(colorFromHexString(labelColor, 1));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  expandButton = std::make_shared<platform::ui::Button>(Rect(bounds.width() - 34, 0, 24, 24));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  chartView = std::make_shared<platform::charts::LineChartView>(
      Rect(0, kDateLabelHeight, bounds.width(), bounds.height() - kDateLabelHeight));
  heightConstraint = platform::ui::LayoutConstraint::constant(
      chartView, platform::ui::LayoutAttribute::height, bounds.height() - kDateLabelHeight);
  noReadingsView = NoReadingsView::create(chartView->frame());
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{chartView, noReadingsView,
                                                                  dateLabel, expandButton})
    addSubview(view);
}

void HistoryBloodOxygenCompressedGraphView::setUpGraph() {
  std::weak_ptr<HistoryBloodOxygenCompressedGraphView> weak =
      std::static_pointer_cast<HistoryBloodOxygenCompressedGraphView>(shared_from_this());
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
    if (auto self = weak.lock())
      self->didClickExpandButton();
  });
  chartView->clearValues();
  configureChart();
  configureMarker();
  noReadingsView->setHidden(true);
  chartView->noDataText = "";
  reloadCore();
}

void HistoryBloodOxygenCompressedGraphView::configureChart() {
  auto& chart = *chartView;
  chart.setDelegate(std::weak_ptr<platform::charts::ChartViewDelegate>(
      std::static_pointer_cast<HistoryBloodOxygenCompressedGraphView>(shared_from_this())));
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
  // Taps go through handleSingleTap alone, so a tap beside a point can clear its highlight.
  chart.highlightPerTapEnabled = false;
  chart.highlightPerDragEnabled = false;
  std::weak_ptr<HistoryBloodOxygenCompressedGraphView> weak =
      std::static_pointer_cast<HistoryBloodOxygenCompressedGraphView>(shared_from_this());
  chart.addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
          self->handleSingleTap(recognizer.locationInView(self->chartView.get()));
      }));
}

void HistoryBloodOxygenCompressedGraphView::configureMarker() {
  if (auto marker = CompressedGraphToolTipView::instantiate()) {
    marker->setChartView(chartView);
    chartView->setMarker(marker);
  }
}

const std::vector<EntryPtr>& HistoryBloodOxygenCompressedGraphView::currentEntries() const {
  static const std::vector<EntryPtr> none;
  if (!historyBloodOxygenViewModel)
    return none;
  return graphViewType == OxygenGraphType::pulse
             ? historyBloodOxygenViewModel->pulseChartDataEntries
             : historyBloodOxygenViewModel->oxygenChartDataEntries;
}

void HistoryBloodOxygenCompressedGraphView::showLoading() {
  beginGraphLoading(*this, activityIndicator, loaderColor, nullptr);
}

void HistoryBloodOxygenCompressedGraphView::hideLoading() {
  endGraphLoading(*this, activityIndicator, nullptr);
}

void HistoryBloodOxygenCompressedGraphView::reloadCore() {
  auto* model = historyBloodOxygenViewModel.get();
  const size_t before = model ? model->dataSourceArray.size() : 0;
  double x = chartView->lowestVisibleX();
  reloadChartData();
  if (model) {
    if (!model->updateXValueAfterDeletion)
      x += static_cast<double>(model->dataSourceArray.size()) - static_cast<double>(before);
    model->updateXValueAfterDeletion = false;
  }
  chartView->moveViewToX(x);
  updateNoReadingsView();
}

void HistoryBloodOxygenCompressedGraphView::reloadKeepingPosition(bool toLatest) {
  reloadCore();
  if (toLatest)
    scrollToLatest();
}

void HistoryBloodOxygenCompressedGraphView::reloadKeepingPosition(
    std::function<void()> completion) {
  reloadCore();
  hideLoading();
  if (completion)
    completion();
}

void HistoryBloodOxygenCompressedGraphView::reloadAndHideLoading() {
  reloadCore();
  graphLoading = false;
  hideLoading();
}

void HistoryBloodOxygenCompressedGraphView::reloadChartData() {
  auto* model = historyBloodOxygenViewModel.get();
  if (!model)
    return;
  if (model->readings.empty()) {
    model->dataSourceArray.clear();
    return;
  }
  chartView->xAxis()->setGranularity(1);
  chartView->highlightValues(std::nullopt);
  configureXAxis();
  setChartData();
  configureYAxis();
  const auto& entries = currentEntries();
  const auto n = static_cast<int>(entries.size());
  if (highLightedChartEntry && highLightedChartEntryXValue >= 1 && highLightedChartEntryXValue <= n)
    highlightEntry(entries[static_cast<size_t>(n - highLightedChartEntryXValue)]);
}

void HistoryBloodOxygenCompressedGraphView::configureXAxis() {
  auto& axis = *chartView->xAxis();
  auto& model = *historyBloodOxygenViewModel;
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
  formatter->viewType = ReadingFetchType::all;
  if (!model.boReadingsList.empty()) {
    model.buildPositions(graphViewType);
    // Pages the window needs are loaded one after another; the chart is rebuilt once after.
    while (model.needsNextPage()) {
      const size_t loaded = model.readings.size();
      model.loadNextPage();
      model.historyBOReadings = model.readings;
      sortNewestFirst(model.historyBOReadings);
      model.buildPositions(graphViewType);
      if (model.readings.size() == loaded)
        break;
    }
    const auto count = static_cast<int>(model.dataSourceArray.size());
    formatter->viewType = model.fetchType;
    axis.setLabelCount(count);
    axis.setAxisMaximum(count);
    formatter->dataSource = model.dataSourceArray;
    chartView->setVisibleXRangeMaximum(count);
    axis.setAxisMinimum(count == 2 ? 0 : -1);
  }
  axis.setValueFormatter(formatter);
  axis.avoidFirstLastClippingEnabled = false;
  axis.centerAxisLabelsEnabled = false;
  applyVisibleRangeForPeriod();
}

void HistoryBloodOxygenCompressedGraphView::applyVisibleRangeForPeriod() {
  const int width = graphVisiblePositions(historyBloodOxygenViewModel->fetchType);
  // Period types without positions keep no fixed range.
  if (width <= 0)
    return;
  chartView->setVisibleXRangeMaximum(width);
  chartView->setVisibleXRangeMinimum(width);
}

std::shared_ptr<platform::charts::LineData> HistoryBloodOxygenCompressedGraphView::makeData() {
  auto& model = *historyBloodOxygenViewModel;
  const bool pulse = graphViewType == OxygenGraphType::pulse;
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  for (auto& segment : model.chartSegments(graphViewType)) {
    auto set = std::make_shared<platform::charts::LineDataSet>(
        segment, pulse ? "DataSet Pulse" : "DataSet Oxygen");
    set->axisDependency = platform::charts::AxisDependency::left;
    set->setColor(platform::graphics::Color::black());
    set->drawCirclesEnabled = false;
    set->lineWidth = 3;
    set->drawFilledEnabled = false;
    set->mode = platform::charts::LineMode::horizontalBezier;
    set->highlightEnabled = true;
    set->drawVerticalHighlightIndicatorEnabled = false;
    set->drawHorizontalHighlightIndicatorEnabled = false;
    // Value texts stay invisible: the oxygen set's are clear, and neither set draws them (the
    // drawing layer paints text of a clear colour black).
    set->drawValuesEnabled = false;
    if (!pulse)
      set->valueTextColor = platform::graphics::Color::clear();
    if (segment.size() >= 2) {
      const auto* first = segment[0]->dataList();
      const auto* second = segment[1]->dataList();
      const BloodOxygen* a =
          first && first->size() > 2 ? std::any_cast<BloodOxygen>(&(*first)[2]) : nullptr;
      const BloodOxygen* b =
          second && second->size() > 2 ? std::any_cast<BloodOxygen>(&(*second)[2]) : nullptr;
      if (a && b &&
          isLongGap(a->measurementLocalDate() / 1000, b->measurementLocalDate() / 1000,
                    model.fetchType)) {
        set->lineWidth = 1;
        set->lineDashLengths = {3, 4};
      }
    }
    sets.push_back(std::move(set));
  }
  return std::make_shared<platform::charts::LineData>(std::move(sets));
}

void HistoryBloodOxygenCompressedGraphView::setChartData() {
  chartView->setData(makeData());
}

void HistoryBloodOxygenCompressedGraphView::configureYAxis() {
  auto& model = *historyBloodOxygenViewModel;
  chartView->rightAxis()->enabled = false;
  auto& axis = *chartView->leftAxis();
  axis.drawAxisLineEnabled = true;
  axis.drawLimitLinesBehindDataEnabled = true;
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString(labelColor, 1);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  double lowest = model.minimumValue(graphViewType);
  const double highest = model.maximumValue(graphViewType);
  if (lowest <= 0)
    lowest = 5;
  axis.setAxisMinimum(lowest - 5);
  axis.setAxisMaximum(highest + Utilities::graphAxisStep(highest, axis.axisMinimum()));
  chartView->extraLeftOffset = 5;
  const int labels = static_cast<int>(axis.axisMaximum());
  axis.setAxisMaxLabels(labels);
  axis.setLabelCount(labels);
  addGridLimitLines();
  axis.setValueFormatter(
      std::make_shared<compressedaxis::HistoryCompressedPulseYAxisLabelFormatter>(limitLineValue));
  axis.axisLineColor = platform::graphics::Color::clear();
}

void HistoryBloodOxygenCompressedGraphView::addGridLimitLines() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  const double step = (axis.axisMaximum() - axis.axisMinimum()) / 5;
  limitLineValue.clear();
  for (int i = 0; i <= 6; ++i) {
    const double value = axis.axisMinimum() + step * i;
    limitLineValue.push_back(std::round(value));
    axis.addLimitLine(makeChartLimitLine(value, gridColor, false));
  }
}

void HistoryBloodOxygenCompressedGraphView::highlightEntry(const EntryPtr& entry) {
  if (!entry)
    return;
  highLightedChartEntry = entry;
  const auto& entries = currentEntries();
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

void HistoryBloodOxygenCompressedGraphView::updateNoReadingsView() {
  auto* model = historyBloodOxygenViewModel.get();
  const bool empty = !model || model->dataSourceArray.empty();
  noReadingsView->setHidden(!empty);
  if (empty) {
    noReadingsView->setReadingDate(std::nullopt);
    noReadingsView->updateNoReadingsMessage();
    noReadingsView->setType(NoReadingViewType::noReadings);
    noReadingsView->applyType();
    if (!model || !model->latestReading) {
      noReadingsView->setType(NoReadingViewType::welcome);
      noReadingsView->applyType();
      if (noReadingsView->welcomeTitleLabel)
        noReadingsView->welcomeTitleLabel->setText(localized("def_welcome_no_readings_message"));
      if (noReadingsView->welcomeDescriptionLabel)
        noReadingsView->welcomeDescriptionLabel->setText(
            localized(isPulseOximeterPaired() ? "oxygen_pulse_oximeter_readings_message"
                                              : "bp_start_readings_message"));
    }
  }
  chartView->setHidden(empty);
}

void HistoryBloodOxygenCompressedGraphView::handleSingleTap(platform::ui::Point point) {
  const auto value = chartView->valueForTouchPoint(point, platform::charts::AxisDependency::left);
  const auto entry = chartView->entryForTouchPoint(point);
  const auto highlight = chartView->highlightByTouchPoint(point);
  if (!highlight)
    return;
  const double dy = value.y - highlight->y;
  if (std::abs(value.x - highlight->x) < 0.6 && dy > -5 && dy < 5) {
    const auto sharing = entriesSharingX(currentEntries(), std::optional<EntryPtr>(entry));
    if (!sharing.empty())
      highlightEntry(sharing.front());
    return;
  }
  highLightedChartEntry.reset();
  chartView->highlightValue(std::nullopt);
}

void HistoryBloodOxygenCompressedGraphView::updateVisibleRange(bool showLatest) {
  auto* model = historyBloodOxygenViewModel.get();
  if (!model || model->dataSourceArray.empty()) {
    dateLabel->setText("");
    return;
  }
  const int lowest = awayFromZero(chartView->lowestVisibleX());
  const int highest = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  const auto [first, last] = model->visibleReadingDates(lowest, highest, graphViewType);
  model->updateReadingDates(first, last);
  updateDateLabel(lowest, highest);
  const auto& entries = currentEntries();
  if (highLightedChartEntry) {
    const auto sharing = entriesSharingX(entries, highLightedChartEntry);
    if (!sharing.empty())
      highlightEntry(sharing.front());
  } else if (showLatest && !entries.empty()) {
    highlightEntry(entries.back());
  }
}

void HistoryBloodOxygenCompressedGraphView::updateDateLabel(int lowestX, int highestX) {
  if (!historyBloodOxygenViewModel)
    return;
  const auto [start, end] =
      historyBloodOxygenViewModel->visibleReadingDates(lowestX, highestX, graphViewType);
  dateLabel->configure(start, end, historyBloodOxygenViewModel->fetchType);
}

void HistoryBloodOxygenCompressedGraphView::scrollToLatest() {
  if (!historyBloodOxygenViewModel || historyBloodOxygenViewModel->readings.empty())
    return;
  std::weak_ptr<HistoryBloodOxygenCompressedGraphView> weak =
      std::static_pointer_cast<HistoryBloodOxygenCompressedGraphView>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    auto self = weak.lock();
    if (!self || !self->historyBloodOxygenViewModel)
      return;
    self->chartView->moveViewToX(
        static_cast<double>(self->historyBloodOxygenViewModel->dataSourceArray.size()));
    self->updateVisibleRange(true);
  });
}

void HistoryBloodOxygenCompressedGraphView::chartTranslated(platform::charts::ChartViewBase&,
                                                            double,
                                                            double) {
  handleChartTranslated();
}

void HistoryBloodOxygenCompressedGraphView::handleChartTranslated() {
  auto* model = historyBloodOxygenViewModel.get();
  if (!model)
    return;
  model->showLatestData = false;
  const int lowest = awayFromZero(chartView->lowestVisibleX());
  const int highest = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  if (!model->dataSourceArray.empty()) {
    const auto [first, last] = model->visibleReadingDates(lowest, highest, graphViewType);
    model->updateReadingDates(first, last);
    updateDateLabel(lowest, highest);
  }
  model->lastDataSourceIndex = static_cast<int>(model->dataSourceArray.size());
  const auto pageSize =
      static_cast<size_t>(HistoryBloodOxygenViewModel::pageSize(model->fetchType));
  if (lowest <= 1 && !model->isPaging && model->readings.size() != model->boReadingsList.size() &&
      model->boReadingsList.size() > pageSize && !graphLoading) {
    model->loadNextPage();
    model->historyBOReadings = model->readings;
    sortNewestFirst(model->historyBOReadings);
    graphLoading = true;
    showLoading();
    std::weak_ptr<HistoryBloodOxygenCompressedGraphView> weak =
        std::static_pointer_cast<HistoryBloodOxygenCompressedGraphView>(shared_from_this());
    platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
      if (auto self = weak.lock())
        self->reloadAndHideLoading();
    });
  }
}

void HistoryBloodOxygenCompressedGraphView::didClickExpandButton() {
  isExpand = !isExpand;
  applyExpandState();
}

void HistoryBloodOxygenCompressedGraphView::applyExpandState() {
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
                                     platform::Log::write(platform::LogLevel::Debug, "oxygen",
                                                          error.description());
                                   });
    });
  }
  platform::NotificationCenter::defaultCenter().post(notificationname::oxygenGraphExpand(),
                                                     platform::Value(isExpand));
}

void HistoryBloodOxygenCompressedGraphView::prepareForDeletion(const BloodOxygen& reading) {
  auto* model = historyBloodOxygenViewModel.get();
  if (!model)
    return;
  const int lowest = awayFromZero(chartView->lowestVisibleX());
  const int highest = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  const auto window = model->visibleReadingDates(lowest, highest, graphViewType);
  model->updateXValueAfterDeletion = localMillis(window.first) < reading.measurementLocalDate();
}

std::optional<int64_t> HistoryBloodOxygenCompressedGraphView::visibleWindowEndMillis() const {
  auto* model = historyBloodOxygenViewModel.get();
  if (!model)
    return std::nullopt;
  const int lowest = awayFromZero(chartView->lowestVisibleX());
  const int highest = static_cast<int>(std::round(chartView->highestVisibleX()));
  const auto window = model->visibleReadingDates(lowest, highest, graphViewType);
  int64_t span = 0;
  switch (model->fetchType) {
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly:
      span = 86'400'000;
      break;
    case ReadingFetchType::all:
      span = 3'600'000;
      break;
    case ReadingFetchType::yearly:
      span = 2'592'000'000;
      break;
    default:
      break;
  }
  return localMillis(window.second) + span;
}

void HistoryBloodOxygenCompressedGraphView::layoutSubviews() {
  View::layoutSubviews();
  double height = 300;
  const bool landscape = isLandscape(platform::ui::Application::shared().statusBarOrientation()) ||
                         isLandscape(interfaceOrientation());
  if (!isPhone()) {
    if (landscape)
      height = superview() ? superview()->bounds().height() : 300;
  } else {
    expandButton->setHidden(false);
    isExpand = landscape;
    height = landscape ? platform::ui::Screen::main().bounds().height() - 140 : 200;
  }
  heightConstraint->setConstant(height);
  const Rect bounds = this->bounds();
  dateLabel->setFrame(Rect(40, 0, std::max(0.0, bounds.width() - 80), kDateLabelHeight));
  expandButton->setFrame(Rect(bounds.width() - 34, 0, 24, 24));
  const Rect chartFrame(0, kDateLabelHeight, bounds.width(),
                        std::max(0.0, bounds.height() - kDateLabelHeight));
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
}

}  // namespace vantaline
