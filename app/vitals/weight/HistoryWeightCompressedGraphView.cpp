#include "vitals/weight/HistoryWeightCompressedGraphView.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "base/units/Util.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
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
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/oxygen/HistoryGraphData.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenChartHelpers.h"
#include "vitals/weight/WeightGraphAxisFormatters.h"

namespace vantaline {

namespace weightgraphview {

using platform::charts::EntryPtr;
using platform::ui::Rect;

constexpr double kWeightDateLabelHeight = 24;
constexpr double kLegendHeight = 30;
constexpr const char* kScreen = "HISTORY_WEIGHT";

int64_t localMillis(const ReadingDate& date) {
  return static_cast<int64_t>(
      std::llround((date.date.timeIntervalSince1970 + static_cast<double>(date.timeZone)) * 1000));
}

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

// Stone users see the value axis in pounds too, so every margin is in the plotted unit.
constexpr double kWeightAxisMargin = 5;

}  // namespace weightgraphview
using namespace weightgraphview;

std::shared_ptr<HistoryWeightCompressedGraphView> HistoryWeightCompressedGraphView::create(
    Rect frame) {
  auto view = std::make_shared<HistoryWeightCompressedGraphView>(frame);
  view->setupView();
  return view;
}

HistoryWeightCompressedGraphView::HistoryWeightCompressedGraphView(Rect frame) : View(frame) {
  const Rect bounds = this->bounds();
  dateLabel =
      std::make_shared<GraphDateLabel>(Rect(40, 0, bounds.width() - 80, kWeightDateLabelHeight));
  dateLabel->setFont(appFont(FontStyle::bold, 13));
  dateLabel->setTextColor(colorFromHexString(labelColor, 1));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  expandButton = std::make_shared<platform::ui::Button>(Rect(bounds.width() - 34, 0, 24, 24));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  extendedLegendsView =
      std::make_shared<platform::ui::View>(Rect(0, kWeightDateLabelHeight, bounds.width(), 0));
  bodyFatButton = std::make_shared<platform::ui::Button>(Rect(15, 0, 140, kLegendHeight));
  skeletalMuscleButton = std::make_shared<platform::ui::Button>(Rect(170, 0, 180, kLegendHeight));
  extendedLegendsView->addSubview(bodyFatButton);
  extendedLegendsView->addSubview(skeletalMuscleButton);
  // The legend names what each curve is; a finger on it changes nothing, so it takes no touches.
  for (auto* legend : {bodyFatButton.get(), skeletalMuscleButton.get()})
    legend->setUserInteractionEnabled(false);
  chartView = std::make_shared<platform::charts::LineChartView>(
      Rect(0, kWeightDateLabelHeight, bounds.width(), bounds.height() - kWeightDateLabelHeight));
  heightConstraint = platform::ui::LayoutConstraint::constant(
      chartView, platform::ui::LayoutAttribute::height, bounds.height() - kWeightDateLabelHeight);
  noReadingsView = NoReadingsView::create(chartView->frame());
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           chartView, noReadingsView, extendedLegendsView, dateLabel, expandButton})
    addSubview(view);
}

HistoryWeightCompressedGraphView::~HistoryWeightCompressedGraphView() {
  stopRefreshTimer();
}

void HistoryWeightCompressedGraphView::setupView() {
  std::weak_ptr<HistoryWeightCompressedGraphView> weak =
      std::static_pointer_cast<HistoryWeightCompressedGraphView>(shared_from_this());
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
    if (auto self = weak.lock())
      self->didClickExpandButton();
  });
  chartView->clearValues();
  configureChart();
  setupMarker();
  noReadingsView->setHidden(true);
  chartView->noDataText = "";
  restoreScrollPosition();
  // Right to left, the two legend entries swap their content.
  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  auto fill = [](platform::ui::Button& button, const char* key, const char* color) {
    button.setTitle(capitalizedWords(localized(key)));
    button.setTitleColor(colorFromHexString(color, 1));
  };
  const char* fatKey = "def_body_fat";
  const char* muscleKey = "muscle_fat_dashboard_skeletal_muscle_label";
  fill(*bodyFatButton, rightToLeft ? muscleKey : fatKey,
       rightToLeft ? skeletalMuscleLegendColor : bodyFatLegendColor);
  fill(*skeletalMuscleButton, rightToLeft ? fatKey : muscleKey,
       rightToLeft ? bodyFatLegendColor : skeletalMuscleLegendColor);
}

void HistoryWeightCompressedGraphView::configureChart() {
  auto& chart = *chartView;
  std::weak_ptr<HistoryWeightCompressedGraphView> weak =
      std::static_pointer_cast<HistoryWeightCompressedGraphView>(shared_from_this());
  chart.setDelegate(std::weak_ptr<platform::charts::ChartViewDelegate>(weak.lock()));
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
  // Taps go through singleTapOnGraph alone, so a tap beside a point can clear its highlight.
  chart.highlightPerTapEnabled = false;
  chart.highlightPerDragEnabled = false;
  chart.addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
          self->singleTapOnGraph(recognizer.locationInView(self->chartView.get()));
      }));
}

void HistoryWeightCompressedGraphView::setupMarker() {
  if (auto marker = CompressedGraphToolTipView::instantiate()) {
    marker->setChartView(chartView);
    chartView->setMarker(marker);
  }
}

const std::vector<EntryPtr>& HistoryWeightCompressedGraphView::currentEntries() const {
  static const std::vector<EntryPtr> none;
  if (!historyWeightViewModel)
    return none;
  return graphViewType ? historyWeightViewModel->skeletalMuscleChartDataEntries
                       : historyWeightViewModel->weightChartDataEntries;
}

void HistoryWeightCompressedGraphView::showLoading() {
  beginGraphLoading(*this, activityIndicator, loaderColor, chartView.get());
}

void HistoryWeightCompressedGraphView::hideLoading() {
  endGraphLoading(*this, activityIndicator, chartView.get());
}

void HistoryWeightCompressedGraphView::configureGraph() {
  auto* model = historyWeightViewModel.get();
  if (model && !model->readingsArr.empty()) {
    auto& x = *chartView->xAxis();
    const auto count = static_cast<double>(model->dataSourceArray.size());
    x.setAxisMaximum(count);
    x.setAxisMinimum(0);
    x.setGranularity(1);
    x.setLabelCount(model->graphViewModel ? model->graphViewModel->visibleEntryCount() : 0);
    chartView->setVisibleXRangeMaximum(count);
    auto& y = *chartView->leftAxis();
    y.setAxisMaximum(model->maximumValue(graphViewType) + 20);
    const double lowest = model->minimumValue(graphViewType);
    y.setAxisMinimum(lowest - 50 < 0 ? 0 : lowest - 5);
    chartView->highlightValues(std::nullopt);
    configureXAxis();
    setChartData();
    configureYAxis();
    highlightAgain();
  } else if (model) {
    model->dataSourceArray.clear();
  }
  updateLegendVisibility();
}

void HistoryWeightCompressedGraphView::highlightAgain() {
  const auto& entries = currentEntries();
  const auto n = static_cast<int>(entries.size());
  if (highLightedChartEntry && highLightedChartEntryXValue >= 1 && highLightedChartEntryXValue <= n)
    highlight(entries[static_cast<size_t>(n - highLightedChartEntryXValue)]);
}

void HistoryWeightCompressedGraphView::restoreScrollPosition() {
  auto* model = historyWeightViewModel.get();
  const int oldCount = model ? model->oldDataSourceCount : 0;
  double x = chartView->lowestVisibleX();
  configureGraph();
  if (model) {
    if (!model->updateXValueAfterDeletion)
      x += static_cast<double>(model->dataSourceArray.size()) - oldCount;
    model->updateXValueAfterDeletion = false;
    if (!model->loadingDataInPagination)
      chartView->moveViewToX(x);
  }
  updateNoReadingsView();
}

void HistoryWeightCompressedGraphView::configureXAxis() {
  auto& axis = *chartView->xAxis();
  auto& model = *historyWeightViewModel;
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
  if (!model.weightDataReadings.empty()) {
    model.buildDataSource(graphViewType);
    model.loadingDataInPagination = false;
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
    const auto count = static_cast<int>(model.dataSourceArray.size());
    formatter->viewType = model.readingType;
    formatter->dataSource = model.dataSourceArray;
    axis.setLabelCount(count);
    axis.setAxisMaximum(count);
    chartView->setVisibleXRangeMaximum(count);
    axis.setAxisMinimum(count == 2 ? 0 : -1);
  }
  axis.setValueFormatter(formatter);
  axis.avoidFirstLastClippingEnabled = false;
  axis.centerAxisLabelsEnabled = false;
  setVisibleRange();
}

void HistoryWeightCompressedGraphView::setVisibleRange() {
  const int width = historyWeightViewModel->periodsPerScreen();
  // Period types without positions keep no fixed range.
  if (width <= 0)
    return;
  chartView->setVisibleXRangeMaximum(width);
  chartView->setVisibleXRangeMinimum(width);
}

std::vector<std::shared_ptr<platform::charts::LineDataSet>>
HistoryWeightCompressedGraphView::dataSets(WeightDataSetType kind) {
  auto& model = *historyWeightViewModel;
  const char* label = kind == WeightDataSetType::weight    ? "DataSet Weight"
                      : kind == WeightDataSetType::bodyFat ? "DataSet BodyFat"
                                                           : "DataSet Skeletal Muscle";
  const auto color = kind == WeightDataSetType::weight    ? platform::graphics::Color::black()
                     : kind == WeightDataSetType::bodyFat ? colorFromHexString("#0168B5", 1)
                                                          : colorFromHexString("#CF1B1B", 1);
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  for (auto& segment : model.chartEntries(kind)) {
    auto set = std::make_shared<platform::charts::LineDataSet>(segment, label);
    set->axisDependency = platform::charts::AxisDependency::left;
    set->setColor(color);
    set->drawCirclesEnabled = false;
    set->lineWidth = 3;
    set->drawFilledEnabled = false;
    set->mode = platform::charts::LineMode::horizontalBezier;
    set->highlightEnabled = true;
    const bool bodyFat = kind == WeightDataSetType::bodyFat;
    set->drawVerticalHighlightIndicatorEnabled = bodyFat;
    set->drawHorizontalHighlightIndicatorEnabled = bodyFat;
    // The dots are the entries' icons; value texts stay invisible.
    set->drawValuesEnabled = false;
    set->valueTextColor = platform::graphics::Color::clear();
    if (segment.size() >= 2) {
      const auto* first = segment[0]->dataList();
      const auto* second = segment[1]->dataList();
      const Weight* a = first && first->size() > 2 ? std::any_cast<Weight>(&(*first)[2]) : nullptr;
      const Weight* b =
          second && second->size() > 2 ? std::any_cast<Weight>(&(*second)[2]) : nullptr;
      if (a && b &&
          isLongGap(a->measurementLocalDate() / 1000, b->measurementLocalDate() / 1000,
                    model.readingType)) {
        set->lineWidth = 1;
        set->lineDashLengths = {3, 4};
      }
    }
    sets.push_back(std::move(set));
  }
  return sets;
}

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

std::pair<double, double> HistoryWeightCompressedGraphView::visibleValueRange() const {
  auto* model = historyWeightViewModel.get();
  if (!model)
    return {0, 0};
  const int lowest = awayFromZero(chartView->lowestVisibleX());
  const int highest = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  const auto [from, to] = model->visibleReadingRange(lowest, highest);
  const auto [start, end] = graphReadingRange(from, to, model->readingType);
  const int64_t startMs = milliseconds(start);
  const int64_t endMs = milliseconds(end);
  // The readings of the window and the one next to it on each side (the lines into and out of
  // the window count too); weightDataReadings runs newest first.
  const auto& all = model->weightDataReadings;
  std::vector<Weight> inView;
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
  if (graphViewType) {
    axis.setAxisMinimum(lowest <= 0 ? 0 : lowest - 5);
    axis.setAxisMaximum(highest +
                        Utilities::graphAxisStep(highest, std::trunc(axis.axisMinimum())));
    addGridLimitLines();
    axis.setValueFormatter(
        std::make_shared<compressedaxis::HistoryCompressedPulseYAxisLabelFormatter>(
            limitLineValue));
    const int labels = static_cast<int>(axis.axisMaximum());
    axis.setAxisMaxLabels(labels);
    axis.setLabelCount(labels);
  } else {
    if (lowest <= 0)
      lowest = kWeightAxisMargin;
    axis.setAxisMinimum(lowest - kWeightAxisMargin);
    axis.setAxisMaximum(highest + Utilities::graphAxisStep(highest, axis.axisMinimum()));
    const int labels = static_cast<int>(axis.axisMaximum());
    axis.setAxisMaxLabels(labels);
    axis.setLabelCount(labels);
    addGridLimitLines();
    auto formatter = std::make_shared<HistoryWeightCompressedYAxisLabelFormatter>();
    const auto& graphModel = historyWeightViewModel->graphViewModel;
    formatter->goalValue =
        graphModel ? WeightGraphViewModel::goalWeightInUserUnit().value_or(0) : 0;
    formatter->goalValueString = graphModel ? WeightGraphViewModel::goalWeightText() : "";
    formatter->limitLineValue = limitLineValue;
    axis.setValueFormatter(formatter);
    formatter->minMaxRange = minMaxRange;
  }
  axis.axisLineColor = platform::graphics::Color::clear();
}

void HistoryWeightCompressedGraphView::addGridLimitLines() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  const double range = axis.axisMaximum() - axis.axisMinimum();
  limitLineValue.clear();
  const bool hasModel = historyWeightViewModel && historyWeightViewModel->graphViewModel;
  const double goal = hasModel ? WeightGraphViewModel::goalWeightInUserUnit().value_or(0) : 0;
  minMaxRange = std::trunc(axis.axisMaximum()) - std::trunc(axis.axisMinimum()) < 25 ? 1 : 5;
  std::vector<double> candidates;
  for (int i = 1; i <= 6; ++i)
    candidates.push_back(axis.axisMinimum() + i * range / 5);
  double nearest = candidates.front();
  for (double c : candidates)
    if (std::abs(c - goal) < std::abs(nearest - goal))
      nearest = c;
  for (double c : candidates) {
    if (c == nearest && std::round(nearest) <= std::round(goal))
      continue;
    limitLineValue.push_back(std::round(c));
    axis.addLimitLine(makeChartLimitLine(std::round(c), gridColor, false));
  }
  if (!graphViewType)
    axis.addLimitLine(makeChartLimitLine(goal, gridColor, false));
}

void HistoryWeightCompressedGraphView::highlight(const EntryPtr& entry) {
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

void HistoryWeightCompressedGraphView::updateNoReadingsView() {
  auto* model = historyWeightViewModel.get();
  if (!model)
    return;
  const bool empty = model->dataSourceArray.empty();
  noReadingsView->setHidden(!empty);
  if (empty) {
    noReadingsView->setReadingDate(std::nullopt);
    noReadingsView->updateNoReadingsMessage();
    noReadingsView->setType(NoReadingViewType::noReadings);
    noReadingsView->applyType();
    if (!model->graphViewModel || !model->graphViewModel->latestReading) {
      noReadingsView->setType(NoReadingViewType::welcome);
      noReadingsView->applyType();
      if (noReadingsView->welcomeTitleLabel)
        noReadingsView->welcomeTitleLabel->setText(localized("def_welcome_no_readings_message"));
      if (noReadingsView->welcomeDescriptionLabel)
        noReadingsView->welcomeDescriptionLabel->setText(
            localized(isNorthAmericaRegionCountry() ? "weight_instructions_record_readings_graph"
                                                    : "dashboard_no_weight_reading"));
    }
  }
  chartView->setHidden(empty);
  dateLabel->setHidden(empty);
}

void HistoryWeightCompressedGraphView::updateLegendVisibility() {
  const bool shown = graphViewType;
  extendedLegendsView->setHidden(!shown);
  Rect frame = extendedLegendsView->frame();
  extendedLegendsView->setFrame(Rect(frame.origin, {frame.width(), shown ? kLegendHeight : 0}));
}

void HistoryWeightCompressedGraphView::reloadChart(bool finishLoading) {
  restoreScrollPosition();
  if (finishLoading)
    scheduleChartRefresh();
}

void HistoryWeightCompressedGraphView::reloadChart(std::function<void()> completion) {
  restoreScrollPosition();
  hideLoading();
  if (completion)
    completion();
}

void HistoryWeightCompressedGraphView::reloadForGraphType() {
  auto* model = historyWeightViewModel.get();
  const int h = awayFromZero(chartView->highestVisibleX());
  int64_t anchor = 0;
  if (model && !model->dataSourceArray.empty()) {
    const auto n = static_cast<int>(model->dataSourceArray.size());
    for (int i = std::min(std::max(h, 0), n - 1); i >= 0; --i)
      if (const auto* period = readingDateAt(model->dataSourceArray, static_cast<size_t>(i))) {
        anchor = localMillis(*period);
        break;
      }
  }
  configureGraph();
  chartView->notifyDataSetChanged();
  chartView->moveViewToX(model ? model->dataSourceIndex(anchor) : h);
  if (model && !model->dataSourceArray.empty())
    updateDateRange(awayFromZero(chartView->lowestVisibleX()),
                    static_cast<int>(std::trunc(chartView->highestVisibleX())));
  updateNoReadingsView();
  hideLoading();
}

void HistoryWeightCompressedGraphView::stopRefreshTimer() {
  if (graphReloadingTime) {
    graphReloadingTime->invalidate();
    graphReloadingTime.reset();
  }
}

void HistoryWeightCompressedGraphView::scheduleChartRefresh() {
  stopRefreshTimer();
  auto* model = historyWeightViewModel.get();
  if (!model || model->readingsArr.empty())
    return;
  std::weak_ptr<HistoryWeightCompressedGraphView> weak =
      std::static_pointer_cast<HistoryWeightCompressedGraphView>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(0.02, [weak] {
    auto self = weak.lock();
    if (!self || !self->historyWeightViewModel)
      return;
    auto count = [&] {
      return static_cast<double>(self->historyWeightViewModel->dataSourceArray.size());
    };
    self->chartView->notifyDataSetChanged();
    self->chartView->moveViewToX(count());
    self->refreshVisibleRange(true);
    self->chartView->clearValues();
    self->configureXAxis();
    self->setChartData();
    self->configureYAxis();
    self->highlightAgain();
    self->chartView->notifyDataSetChanged();
    self->chartView->moveViewToX(count());
  });
  graphReloadingTime =
      platform::Timer::scheduledTimer(refreshInterval, true, [weak](platform::Timer&) {
        if (auto self = weak.lock())
          self->refreshAfterScrolling();
      });
}

void HistoryWeightCompressedGraphView::refreshAfterScrolling() {
  const int h = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  if (h != highestVisibleX) {
    needUpdate = true;
  } else if (needUpdate && historyWeightViewModel) {
    chartView->clearValues();
    setChartData();
    configureYAxis();
    highlightAgain();
    needUpdate = false;
  }
  highestVisibleX = h;
}

void HistoryWeightCompressedGraphView::updateDateRange(int lowestX, int highestX) {
  auto& model = *historyWeightViewModel;
  const auto [start, end] = model.visibleDateRange(lowestX, highestX);
  model.setVisibleDateRange(start, end);
  dateLabel->configure(start, end, model.readingType);
}

void HistoryWeightCompressedGraphView::refreshVisibleRange(bool showLatestData) {
  auto* model = historyWeightViewModel.get();
  if (!model || model->dataSourceArray.empty()) {
    dateLabel->setText("");
    return;
  }
  updateDateRange(awayFromZero(chartView->lowestVisibleX()),
                  static_cast<int>(std::trunc(chartView->highestVisibleX())));
  const auto& entries = currentEntries();
  if (highLightedChartEntry) {
    const auto sharing = entriesSharingX(entries, highLightedChartEntry);
    if (!sharing.empty())
      highlight(sharing.front());
  } else if (showLatestData && !entries.empty()) {
    highlight(entries.back());
  }
}

void HistoryWeightCompressedGraphView::singleTapOnGraph(platform::ui::Point point) {
  WQAnalytics::shared().trackAction("HISTORY_WEIGHT_GRAPH_TAP_ACTION", kScreen, {});
  const auto value = chartView->valueForTouchPoint(point, platform::charts::AxisDependency::left);
  const auto entry = chartView->entryForTouchPoint(point);
  const auto touched = chartView->highlightByTouchPoint(point);
  if (!touched)
    return;
  const double dy = value.y - touched->y;
  if (std::abs(value.x - touched->x) < 0.6 && dy > -5 && dy < 5) {
    const auto sharing = entriesSharingX(currentEntries(), std::optional<EntryPtr>(entry));
    if (!sharing.empty())
      highlight(sharing.front());
    return;
  }
  highLightedChartEntry.reset();
  chartView->highlightValue(std::nullopt);
}

void HistoryWeightCompressedGraphView::chartTranslated(platform::charts::ChartViewBase&,
                                                       double,
                                                       double) {
  auto* model = historyWeightViewModel.get();
  if (!model)
    return;
  model->showLatestData = false;
  const int lowest = awayFromZero(chartView->lowestVisibleX());
  const int highest = static_cast<int>(std::trunc(chartView->highestVisibleX()));
  if (!model->dataSourceArray.empty())
    updateDateRange(lowest, highest);
  model->lastDataSourceIndex = static_cast<int>(model->dataSourceArray.size());
  if (lowest <= 1 && !model->isPaging &&
      model->readingsArr.size() != model->weightDataReadings.size() &&
      static_cast<size_t>(HistoryWeightExtendedViewModel::kPageSize) <
          model->weightDataReadings.size() &&
      !graphLoading) {
    model->paginateReadings();
    model->historyWeightReadings = model->readingsArr;
    sortNewestFirst(model->historyWeightReadings);
    graphLoading = true;
    model->oldDataSourceCount = static_cast<int>(model->dataSourceArray.size());
    showLoading();
    std::weak_ptr<HistoryWeightCompressedGraphView> weak =
        std::static_pointer_cast<HistoryWeightCompressedGraphView>(shared_from_this());
    platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
      if (auto self = weak.lock()) {
        self->restoreScrollPosition();
        self->graphLoading = false;
        self->hideLoading();
      }
    });
  }
}

void HistoryWeightCompressedGraphView::didClickExpandButton() {
  isExpand = !isExpand;
  applyExpandState();
}

void HistoryWeightCompressedGraphView::applyExpandState() {
  WQAnalytics::shared().trackAction("HISTORY_WEIGHT_COLLAPSE_GRAPH_ACTION", kScreen, {});
  if (!bpgraph::isPhone()) {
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
                                     platform::Log::write(platform::LogLevel::Debug, "weight",
                                                          error.description());
                                   });
    });
  }
  platform::NotificationCenter::defaultCenter().post(notificationname::weightGraphExpand(),
                                                     platform::Value(isExpand));
}

void HistoryWeightCompressedGraphView::prepareForDeletion(const Weight& reading) {
  auto* model = historyWeightViewModel.get();
  if (!model)
    return;
  const auto window = model->visibleDateRange(awayFromZero(chartView->lowestVisibleX()),
                                              static_cast<int>(chartView->highestVisibleX()));
  model->updateXValueAfterDeletion = localMillis(window.first) < reading.measurementLocalDate();
}

std::optional<int64_t> HistoryWeightCompressedGraphView::visibleEndTimestamp() const {
  auto* model = historyWeightViewModel.get();
  if (!model)
    return std::nullopt;
  const auto window =
      model->visibleDateRange(awayFromZero(chartView->lowestVisibleX()),
                              static_cast<int>(std::round(chartView->highestVisibleX())));
  int64_t span = 0;
  switch (model->readingType) {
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

void HistoryWeightCompressedGraphView::didMoveToWindow() {
  // The refresh timer only serves a graph on screen.
  if (!window())
    stopRefreshTimer();
}

void HistoryWeightCompressedGraphView::layoutSubviews() {
  View::layoutSubviews();
  if (!bpgraph::isPhone()) {
    heightConstraint->setConstant(bpgraph::statusBarIsLandscape() && superview()
                                      ? superview()->bounds().height()
                                      : bpgraph::kTabletHeight);
  } else {
    bpgraph::takeExpandStateFromOrientation(*expandButton, isExpand);
    heightConstraint->setConstant(isExpand ? bpgraph::panelHeight(*this) : bpgraph::kPhoneHeight);
  }
  const Rect bounds = this->bounds();
  dateLabel->setFrame(Rect(40, 0, std::max(0.0, bounds.width() - 80), kWeightDateLabelHeight));
  expandButton->setFrame(Rect(bounds.width() - 34, 0, 24, 24));
  const double legend = graphViewType ? kLegendHeight : 0;
  extendedLegendsView->setFrame(Rect(0, kWeightDateLabelHeight, bounds.width(), legend));
  const Rect chartFrame(0, kWeightDateLabelHeight + legend, bounds.width(),
                        std::max(0.0, bounds.height() - kWeightDateLabelHeight - legend));
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
}

}  // namespace vantaline
