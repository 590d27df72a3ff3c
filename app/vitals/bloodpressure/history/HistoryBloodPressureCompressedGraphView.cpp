#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenChartHelpers.h"

namespace vantaline {

namespace {

using platform::charts::EntryPtr;
using platform::ui::Rect;

constexpr double kDateLabelHeight = 20;
constexpr double kAverageLabelHeight = 18;
constexpr double kHeaderHeight = kDateLabelHeight + kAverageLabelHeight;

// A chart position as a whole number, or none when it is not finite or out of range.
std::optional<int64_t> wholePosition(double value) {
  if (!std::isfinite(value) || value <= static_cast<double>(std::numeric_limits<int64_t>::min()) ||
      value >= static_cast<double>(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return static_cast<int64_t>(value);
}

// The local wall time of a key: its date moved by its offset.
platform::Date wallTime(const ReadingDate& key) {
  return key.date.addingTimeInterval(static_cast<double>(key.timeZone));
}

}  // namespace

std::shared_ptr<HistoryBloodPressureCompressedGraphView>
HistoryBloodPressureCompressedGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryBloodPressureCompressedGraphView>(frame);
  view->setUp();
  return view;
}

HistoryBloodPressureCompressedGraphView::HistoryBloodPressureCompressedGraphView(Rect frame)
    : View(frame) {
  const Rect bounds = this->bounds();
  dateLabel = std::make_shared<GraphDateLabel>(Rect(40, 0, bounds.width() - 80, kDateLabelHeight));
  dateLabel->setFont(appFont(FontStyle::bold, 13));
  dateLabel->setTextColor(colorFromHexString(labelColor, 1));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  averageBPReadingLabel = std::make_shared<platform::ui::Label>(
      Rect(40, kDateLabelHeight, bounds.width() - 80, kAverageLabelHeight));
  averageBPReadingLabel->setFont(appFont(FontStyle::regular, 12));
  averageBPReadingLabel->setTextColor(colorFromHexString(labelColor, 1));
  averageBPReadingLabel->setTextAlignment(platform::ui::TextAlignment::center);
  expandButton = std::make_shared<platform::ui::Button>(Rect(bounds.width() - 34, 0, 24, 24));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  const Rect chartFrame(0, kHeaderHeight, bounds.width(),
                        std::max(0.0, bounds.height() - kHeaderHeight));
  chartView = std::make_shared<platform::charts::LineChartView>(chartFrame);
  noReadingsView = NoReadingsView::create(chartFrame);
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           chartView, noReadingsView, dateLabel, averageBPReadingLabel, expandButton})
    addSubview(view);
}

std::weak_ptr<HistoryBloodPressureCompressedGraphView>
HistoryBloodPressureCompressedGraphView::weakSelf() {
  return std::static_pointer_cast<HistoryBloodPressureCompressedGraphView>(shared_from_this());
}

void HistoryBloodPressureCompressedGraphView::setUp() {
  heightConstraint = platform::ui::LayoutConstraint::constant(
      shared_from_this(), platform::ui::LayoutAttribute::height, bounds().height());
  auto weak = weakSelf();
  expandButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
    if (auto self = weak.lock())
      self->didClickExpandButton();
  });
  chartView->clearValues();
  setUpChart();
  setUpMarker();
  noReadingsView->setHidden(true);
  isAccessibilityElement = true;
  chartView->noDataText = "";
  reloadInitial();
}

void HistoryBloodPressureCompressedGraphView::setUpChart() {
  auto& chart = *chartView;
  chart.setDelegate(std::weak_ptr<platform::charts::ChartViewDelegate>(
      std::static_pointer_cast<HistoryBloodPressureCompressedGraphView>(shared_from_this())));
  chart.setBackgroundColor(platform::graphics::Color::clear());
  chart.drawGridBackgroundEnabled = true;
  chart.drawBordersEnabled = false;
  chart.chartDescription.enabled = false;
  chart.dragEnabled = true;
  chart.legend().enabled = false;
  chart.gridBackgroundColor = platform::graphics::Color::clear();
  chart.zoom(1, 1, chart.frame().minX(), chart.frame().minY());
  chart.pinchZoomEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  chart.scaleXEnabled = false;
  chart.scaleYEnabled = false;
  chart.highlightPerTapEnabled = true;
  chart.highlightPerDragEnabled = false;
  auto weak = weakSelf();
  chart.addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
          self->handleSingleTap(recognizer.locationInView(self->chartView.get()));
      }));
}

void HistoryBloodPressureCompressedGraphView::setUpMarker() {
  if (auto marker = CompressedGraphToolTipView::instantiate()) {
    marker->setChartView(chartView);
    chartView->setMarker(marker);
  }
}

const std::vector<EntryPtr>& HistoryBloodPressureCompressedGraphView::currentEntries() const {
  static const std::vector<EntryPtr> none;
  if (!historyBloodPressureViewModel)
    return none;
  return graphViewType == GraphType::pulse ? historyBloodPressureViewModel->pulseChartDataEntries
                                           : historyBloodPressureViewModel->sysChartDataEntries;
}

// --- Height and layout ---

void HistoryBloodPressureCompressedGraphView::layoutSubviews() {
  View::layoutSubviews();
  if (bpgraph::isPhone())
    bpgraph::takeExpandStateFromOrientation(*expandButton, isExpand);
  heightConstraint->setConstant(bpgraph::panelHeight(*this));
  const Rect bounds = this->bounds();
  dateLabel->setFrame(Rect(40, 0, std::max(0.0, bounds.width() - 80), kDateLabelHeight));
  averageBPReadingLabel->setFrame(
      Rect(40, kDateLabelHeight, std::max(0.0, bounds.width() - 80), kAverageLabelHeight));
  expandButton->setFrame(Rect(bounds.width() - 34, 0, 24, 24));
  const Rect chartFrame(0, kHeaderHeight, bounds.width(),
                        std::max(0.0, bounds.height() - kHeaderHeight));
  // The chart keeps its lowest visible x when resized.
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
  if (bpgraph::isPhone())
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
    noReadingsView->setReadingDate(std::nullopt);
    noReadingsView->updateNoReadingsMessage();
    dateLabel->setText("");
    noReadingsView->setType(NoReadingViewType::welcome);
    noReadingsView->applyType();
    if (noReadingsView->welcomeTitleLabel)
      noReadingsView->welcomeTitleLabel->setText(localized("def_welcome_no_readings_message"));
    if (noReadingsView->welcomeDescriptionLabel)
      noReadingsView->welcomeDescriptionLabel->setText(
          localized(UserProfileManager::hasPairedKorvaneWatch(true) ? "bp_start_kv_readings_message"
                                                                    : "bp_start_readings_message"));
  }
  if (hideSegmentControl) {
    hideSegmentControl(empty);
    averageBPReadingLabel->setHidden(true);
  }
  chartView->setHidden(empty);
}

// --- Reload ---

void HistoryBloodPressureCompressedGraphView::reloadChart() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  if (model->readings.empty()) {
    model->dataSourceArray.clear();
    return;
  }
  const bool pulse = graphViewType == GraphType::pulse;
  const auto keys = static_cast<double>(model->dataSourceArray.size());
  auto& xAxis = *chartView->xAxis();
  xAxis.setAxisMaximum(keys);
  xAxis.setAxisMinimum(0);
  xAxis.setGranularity(1);
  xAxis.setLabelCount(static_cast<int>(model->visibleEntryCount()));
  chartView->setVisibleXRangeMaximum(keys);
  auto& leftAxis = *chartView->leftAxis();
  leftAxis.setAxisMaximum(model->maximumValue(pulse) + 20);
  const double smallest = model->minimumValue(pulse);
  leftAxis.setAxisMinimum(smallest - 50 < 0 ? 0 : smallest - 5);
  chartView->highlightValues(std::nullopt);
  configureXAxis();
  setChartData();
  configureYAxis();
  const auto& entries = currentEntries();
  const auto count = static_cast<int64_t>(entries.size());
  if (highLightedChartEntry && highLightedChartEntryXValue >= 1 &&
      highLightedChartEntryXValue <= count)
    selectEntry(entries[static_cast<size_t>(count - highLightedChartEntryXValue)]);
}

std::shared_ptr<platform::charts::LineDataSet> HistoryBloodPressureCompressedGraphView::makeDataSet(
    const std::vector<EntryPtr>& run,
    DataSetType type) const {
  const char* label = type == DataSetType::systolic    ? "DataSet Systolic"
                      : type == DataSetType::diastolic ? "DataSet Diastolic"
                                                       : "DataSet Pulse";
  auto set = std::make_shared<platform::charts::LineDataSet>(run, label);
  set->axisDependency = platform::charts::AxisDependency::left;
  set->setColor(platform::graphics::Color::black());
  set->drawCirclesEnabled = false;
  set->lineWidth = 3;
  set->fillAlpha = 1;
  set->valueTextColor = platform::graphics::Color::clear();
  set->drawFilledEnabled = false;
  set->mode = platform::charts::LineMode::horizontalBezier;
  set->highlightEnabled = true;
  const bool diastolic = type == DataSetType::diastolic;
  set->drawVerticalHighlightIndicatorEnabled = diastolic;
  set->drawHorizontalHighlightIndicatorEnabled = diastolic;
  if (diastolic) {
    set->drawCircleHoleEnabled = false;
    set->circleHoleColor = platform::graphics::Color::whiteColor();
  } else if (type == DataSetType::pulse) {
    set->drawCircleHoleEnabled = true;
    set->circleHoleColor = platform::graphics::Color::black();
    set->circleColors = {platform::graphics::Color::whiteColor()};
    set->circleRadius = 8;
    set->circleHoleRadius = 5;
  }
  if (run.size() >= 2) {
    const auto readingOf = [](const EntryPtr& entry) -> const BloodPressure* {
      const auto* list = entry ? entry->dataList() : nullptr;
      return list && list->size() > 2 ? std::any_cast<BloodPressure>(&(*list)[2]) : nullptr;
    };
    const BloodPressure* first = readingOf(run[0]);
    const BloodPressure* second = readingOf(run[1]);
    if (first && second &&
        spansGap(platform::Date(static_cast<double>(first->measurementLocalDate() / 1000)),
                 platform::Date(static_cast<double>(second->measurementLocalDate() / 1000)))) {
      set->lineWidth = 1;
      set->lineDashLengths = {3, 4};
    }
  }
  return set;
}

void HistoryBloodPressureCompressedGraphView::setChartData() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  const auto types = graphViewType == GraphType::pulse
                         ? std::vector<DataSetType>{DataSetType::pulse}
                         : std::vector<DataSetType>{DataSetType::systolic, DataSetType::diastolic};
  for (const DataSetType type : types)
    for (const auto& run : model->buildChartEntries(type))
      sets.push_back(makeDataSet(run, type));
  auto data = std::make_shared<platform::charts::LineData>(std::move(sets));
  // Value texts stay invisible: the drawing layer paints a clear text colour black, so no set
  // draws its values.
  data->setDrawValues(false);
  chartView->setData(data);
}

bool HistoryBloodPressureCompressedGraphView::spansGap(platform::Date from,
                                                       platform::Date to) const {
  if (!historyBloodPressureViewModel)
    return false;
  using Component = platform::Calendar::Component;
  const auto calendar = platform::Calendar::current();
  const auto between = [&](Component unit) {
    const auto parts = calendar.dateComponents(platform::Calendar::ComponentSet(unit), from, to);
    const auto& field = unit == Component::hour  ? parts.hour
                        : unit == Component::day ? parts.day
                                                 : parts.month;
    return field.value_or(0);
  };
  switch (historyBloodPressureViewModel->fetchType) {
    case ReadingFetchType::all:
      return between(Component::hour) > 720;
    case ReadingFetchType::weekly:
    case ReadingFetchType::custom:
      return between(Component::day) > 90;
    case ReadingFetchType::monthly:
      return between(Component::day) > 365;
    case ReadingFetchType::halfYearly:
      return between(Component::month) > 23;
    case ReadingFetchType::daily:
    case ReadingFetchType::yearly:
      return false;
  }
  return false;
}

void HistoryBloodPressureCompressedGraphView::configureXAxis() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  auto& axis = *chartView->xAxis();
  axis.enabled = true;
  axis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  axis.labelFont = appFont(FontStyle::bold, 10);
  axis.labelTextColor = colorFromHexString(labelColor, 1);
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.axisLineColor = platform::graphics::Color::clear();
  auto formatter = std::make_shared<HistoryBloodPressureCompressedAxisLabelFormatter>(
      std::weak_ptr<platform::charts::ChartViewBase>(chartView), true);
  formatter->vitalCategory =
      HistoryBloodPressureCompressedAxisLabelFormatter::VitalCategory::bloodPressure;
  if (!model->bpReadingsList.empty()) {
    model->buildDataSource(graphViewType);
    model->loadingDataInPagination = false;
    if (model->needsMoreReadings()) {
      model->loadingDataInPagination = true;
      model->loadNextPage();
      model->prepareHistoryReadings();
      graphLoading = true;
      reloadAfterPaging();
      return;
    }
    const auto count = static_cast<int>(model->dataSourceArray.size());
    formatter->viewType = model->fetchType;
    axis.setLabelCount(count);
    axis.setAxisMaximum(count);
    formatter->dataSource = model->dataSourceArray;
    formatter->valueFormat = XValueFormat::time;
    chartView->setVisibleXRange(count, count);
    axis.setAxisMinimum(count == 2 ? 0 : -1);
  }
  axis.setValueFormatter(formatter);
  axis.avoidFirstLastClippingEnabled = false;
  axis.centerAxisLabelsEnabled = false;
  applyVisibleWindow();
}

void HistoryBloodPressureCompressedGraphView::applyVisibleWindow() {
  if (!historyBloodPressureViewModel)
    return;
  const auto window = static_cast<double>(HistoryBloodPressureCompressedViewModel::visibleWindow(
      historyBloodPressureViewModel->fetchType));
  // The daily period has no keys and a window of 0: the no-readings panel shows instead.
  if (window <= 0)
    return;
  chartView->setVisibleXRangeMaximum(window);
  chartView->setVisibleXRangeMinimum(window);
}

// --- Y axis, grid, goals and labels ---

bool HistoryBloodPressureCompressedGraphView::shouldShowGoals() const {
  if (bpgraph::sitsInExtendedHistoryScreen(*this))
    return RegionAppDisplaySettingsConfiguration::selected()->bloodPressureGoalsEnabled;
  return showGoalsSelectedByUser;
}

void HistoryBloodPressureCompressedGraphView::configureYAxis() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  chartView->rightAxis()->enabled = false;
  auto& axis = *chartView->leftAxis();
  axis.minWidth = 40;
  axis.xOffset = -10;
  axis.drawAxisLineEnabled = true;
  axis.drawLimitLinesBehindDataEnabled = true;
  axis.granularityEnabled = true;
  axis.drawGridLinesEnabled = false;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString(labelColor, 1);
  axis.labelPosition = platform::charts::YAxisLabelPosition::outsideChart;
  double highest = model->maximumValue(false);
  if (graphViewType == GraphType::pulse) {
    maxOffset = Utilities::graphAxisStep(highest, axis.axisMinimum());
    const double lowestPulse = model->minimumValue(true);
    const double highestPulse = model->maximumValue(true);
    chartView->extraLeftOffset = 5;
    axis.setAxisMinimum(lowestPulse <= 0 ? 0 : lowestPulse - 5);
    axis.setAxisMaximum(highestPulse + maxOffset);
    axis.setAxisMaxLabels(static_cast<int>(axis.axisMaximum()));
    axis.setLabelCount(static_cast<int>(axis.axisMaximum()));
    drawGridLines();
    axis.setValueFormatter(
        std::make_shared<HistoryCompressedPulseYAxisLabelFormatter>(limitLineValue));
  } else {
    chartView->extraLeftOffset = 5;
    double lowest = model->minimumValue(false);
    if (showGoalsSelectedByUser) {
      auto formatter =
          std::make_shared<HistoryBloodPressureCompressedYAxisLabelFormatterForGoals>();
      if (const auto goal = bpgraph::readBloodPressureGoal()) {
        formatter->diastolicGoal = static_cast<double>(goal->diastolic);
        formatter->systolicGoal = static_cast<double>(goal->systolic);
        formatter->averageValue = (formatter->diastolicGoal + formatter->systolicGoal) / 2;
        lowest = std::min(lowest, formatter->diastolicGoal);
        highest = std::max(highest, formatter->systolicGoal);
        maxOffset = Utilities::graphAxisStep(highest, axis.axisMinimum());
        axis.setAxisMinimum(lowest - 5);
        axis.setAxisMaximum(highest + maxOffset);
        drawGridLines();
        formatter->limitLineValue = limitLineValue;
      }
      axis.setValueFormatter(formatter);
      if (updateBgView)
        updateBgView();
    } else {
      maxOffset = Utilities::graphAxisStep(highest, axis.axisMinimum());
      axis.setAxisMinimum(lowest - 5);
      axis.setAxisMaximum(highest + maxOffset);
      refreshAverageLabel();
    }
    axis.setAxisMaxLabels(static_cast<int>(axis.axisMaximum()));
    axis.setLabelCount(static_cast<int>(axis.axisMaximum()));
  }
  axis.axisLineColor = platform::graphics::Color::clear();
}

void HistoryBloodPressureCompressedGraphView::drawGridLines() {
  auto& axis = *chartView->leftAxis();
  axis.removeAllLimitLines();
  const double range = axis.axisMaximum() - axis.axisMinimum();
  limitLineValue.clear();
  const bool bloodPressure = graphViewType == GraphType::bloodPressure;
  // The goals do not change within one pass of the grid: read once.
  std::optional<bpgraph::BloodPressureGoal> goal;
  if (bloodPressure && showGoalsSelectedByUser)
    goal = bpgraph::readBloodPressureGoal();
  const double systolic = goal ? static_cast<double>(goal->systolic) : 0;
  const double diastolic = goal ? static_cast<double>(goal->diastolic) : 0;
  for (int i = 0; i <= 6; ++i) {
    minMaxRange =
        static_cast<int64_t>(axis.axisMaximum()) - static_cast<int64_t>(axis.axisMinimum()) >= 25
            ? 5
            : 1;
    const double value = axis.axisMinimum() + i * range / 5;
    if (bloodPressure) {
      const double whole = std::trunc(value);
      if (diastolic - minMaxRange <= whole && whole <= systolic + minMaxRange)
        continue;
    }
    limitLineValue.push_back(std::round(value));
    axis.addLimitLine(makeChartLimitLine(value, gridColor, false));
  }
}

void HistoryBloodPressureCompressedGraphView::refreshAverageLabel() {
  auto* model = historyBloodPressureViewModel.get();
  if (graphViewType == GraphType::bloodPressure && !showGoalsSelectedByUser && model) {
    averageBPReadingLabel->setHidden(false);
    const auto positions = visiblePositions();
    if (!positions)
      return;
    const auto [from, to] = model->visibleReadingDates(positions->first, positions->second);
    updateAverageLabel(from, to);
    return;
  }
  averageBPReadingLabel->setHidden(true);
  accessibilityLabel = dateLabel->text();
}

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
  const auto minusOneSecond = [](std::optional<platform::Date> d) -> std::optional<platform::Date> {
    return d ? std::optional<platform::Date>(d->addingTimeInterval(-1)) : std::nullopt;
  };
  // The end widens to the end of its key's period: an hour, a month (yearly) or a day.
  if (model->fetchType == ReadingFetchType::all) {
    end = end.addingTimeInterval(59 * 60);
  } else {
    std::optional<platform::Date> widened;
    if (model->fetchType == ReadingFetchType::yearly)
      widened = minusOneSecond(calendar.dateByAdding(platform::Calendar::Component::month, 1, end));
    if (!widened)
      widened = minusOneSecond(calendar.dateByAdding(platform::Calendar::Component::day, 1, end));
    end = widened.value_or(end);
  }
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
    const std::string text = localized("bp_average_label") + " : " +
                             std::to_string(model->bpSysAverage) + "/" +
                             std::to_string(model->bpDiaAverage) + " " + localized("def_mm_hg");
    averageBPReadingLabel->setText(text);
    averageBPReadingLabel->setHidden(false);
    const std::string date = dateLabel->text();
    accessibilityLabel = (date.empty() ? std::string(" ") : date) + text;
  } else {
    averageBPReadingLabel->setHidden(true);
  }
  drawGridLines();
  formatter->limitLineValue = limitLineValue;
  formatter->minMaxRange = minMaxRange;
  chartView->leftAxis()->setValueFormatter(formatter);
}

void HistoryBloodPressureCompressedGraphView::updateDateLabel(int64_t lowerX, int64_t upperX) {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  const auto [start, end] = model->visibleReadingDates(lowerX, upperX);
  dateLabel->configure(start, end, model->fetchType);
}

// --- Selection ---

std::optional<std::pair<int64_t, int64_t>>
HistoryBloodPressureCompressedGraphView::visiblePositions(bool roundUpper) const {
  const double lowest = chartView->lowestVisibleX();
  const double highest = chartView->highestVisibleX();
  const bool halfYearly = historyBloodPressureViewModel &&
                          historyBloodPressureViewModel->fetchType == ReadingFetchType::halfYearly;
  const auto lower = wholePosition(halfYearly ? std::round(lowest)
                                              : std::copysign(std::ceil(std::abs(lowest)), lowest));
  const auto upper = wholePosition(roundUpper ? std::round(highest) : std::trunc(highest));
  if (!lower || !upper)
    return std::nullopt;
  return std::make_pair(*lower, *upper);
}

void HistoryBloodPressureCompressedGraphView::selectEntry(const EntryPtr& entry) {
  if (!entry)
    return;
  highLightedChartEntry = entry;
  const auto& entries = currentEntries();
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const EntryPtr& e) { return e && *e == *entry; });
  if (found != entries.end())
    highLightedChartEntryXValue = static_cast<int64_t>(entries.size()) - (found - entries.begin());
  int setIndex = 0;
  if (const auto& data = chartView->data()) {
    const auto& sets = data->dataSets();
    for (size_t i = 0; i < sets.size(); ++i) {
      const auto& list = sets[i]->entries();
      if (std::any_of(list.begin(), list.end(),
                      [&](const EntryPtr& e) { return e && *e == *entry; }))
        setIndex = static_cast<int>(i);
    }
  }
  chartView->highlightValue(entry->x, entry->y, setIndex, -1, false);
}

void HistoryBloodPressureCompressedGraphView::handleSingleTap(platform::ui::Point point) {
  const auto value = chartView->valueForTouchPoint(point, platform::charts::AxisDependency::left);
  const auto highlight = chartView->highlightByTouchPoint(point);
  if (!highlight)
    return;
  const double dy = value.y - highlight->y;
  if (std::abs(value.x - highlight->x) < 0.6 && dy > -5 && dy < 5) {
    const auto entry = chartView->entryForTouchPoint(point);
    const auto sharing = entriesSharingX(currentEntries(), std::optional<EntryPtr>(entry));
    if (!sharing.empty())
      selectEntry(sharing.front());
    return;
  }
  highLightedChartEntry.reset();
  chartView->highlightValue(std::nullopt);
}

void HistoryBloodPressureCompressedGraphView::updateVisibleRange(bool highlightLast) {
  auto* model = historyBloodPressureViewModel.get();
  if (!model || model->dataSourceArray.empty()) {
    dateLabel->setText("");
    return;
  }
  if (const auto positions = visiblePositions()) {
    const auto [from, to] = model->visibleReadingDates(positions->first, positions->second);
    model->setReadingRange(from, to);
    updateDateLabel(positions->first, positions->second);
  }
  const auto& entries = currentEntries();
  if (highLightedChartEntry) {
    const auto sharing = entriesSharingX(entries, highLightedChartEntry);
    if (!sharing.empty())
      selectEntry(sharing.front());
  } else if (highlightLast && !entries.empty()) {
    selectEntry(entries.back());
  }
}

// --- Paging and scroll position ---

void HistoryBloodPressureCompressedGraphView::chartTranslated(platform::charts::ChartViewBase&,
                                                              double,
                                                              double) {
  handleChartTranslation();
}

void HistoryBloodPressureCompressedGraphView::handleChartTranslation() {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  model->showLatestData = false;
  const auto positions = visiblePositions();
  if (positions) {
    const auto [from, to] = model->visibleReadingDates(positions->first, positions->second);
    model->setReadingRange(from, to);
    if (showGoalsSelectedByUser || graphViewType == GraphType::pulse) {
      averageBPReadingLabel->setHidden(true);
    } else {
      averageBPReadingLabel->setHidden(false);
      updateAverageLabel(from, to);
    }
    updateDateLabel(positions->first, positions->second);
  }
  model->lastDataSourceIndex = static_cast<int64_t>(model->dataSourceArray.size());
  if (!positions || positions->first > 1 || model->isPaging ||
      model->readings.size() == model->bpReadingsList.size() ||
      model->pageSize() >= static_cast<int64_t>(model->bpReadingsList.size()) || graphLoading)
    return;
  model->loadNextPage();
  model->prepareHistoryReadings();
  graphLoading = true;
  model->oldDataSourceCount = static_cast<int64_t>(model->dataSourceArray.size());
  showLoading();
  auto weak = weakSelf();
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    if (auto self = weak.lock())
      self->reloadAfterPageLoad();
  });
}

void HistoryBloodPressureCompressedGraphView::restoreCore() {
  auto* model = historyBloodPressureViewModel.get();
  const int64_t old = model ? model->oldDataSourceCount : 0;
  double x = chartView->lowestVisibleX();
  reloadChart();
  if (model) {
    if (!model->updateXValueAfterDeletion)
      x += static_cast<double>(static_cast<int64_t>(model->dataSourceArray.size()) - old);
    model->updateXValueAfterDeletion = false;
    if (!model->loadingDataInPagination)
      chartView->moveViewToX(x);
  }
}

void HistoryBloodPressureCompressedGraphView::reloadInitial() {
  restoreCore();
  hideLoading();
  updateNoReadingsView();
}

void HistoryBloodPressureCompressedGraphView::reloadAfterPaging() {
  restoreCore();
  graphLoading = false;
  hideLoading();
}

void HistoryBloodPressureCompressedGraphView::reloadAfterPageLoad() {
  restoreCore();
  graphLoading = false;
  hideLoading();
}

void HistoryBloodPressureCompressedGraphView::restoreScrollPosition(
    std::weak_ptr<HistoryBloodPressureBaseExtendedGraphView> host,
    std::function<void()> completion) {
  restoreCore();
  hideLoading();
  updateNoReadingsView();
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
  auto weak = weakSelf();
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
    if (model->changeGoalAverageSegmentToGoal)
      model->changeGoalAverageSegmentToGoal = false;
    else
      chartView->notifyDataSetChanged();
  }
  chartView->moveViewToX(static_cast<double>(count));
  updateVisibleRange(true);
  refreshAverageLabel();
}

void HistoryBloodPressureCompressedGraphView::showLoading() {
  beginGraphLoading(*this, activityIndicator, loaderColor, chartView.get());
}

void HistoryBloodPressureCompressedGraphView::hideLoading() {
  endGraphLoading(*this, activityIndicator, chartView.get());
}

void HistoryBloodPressureCompressedGraphView::markDeletion(const BloodPressure& reading) {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return;
  const auto positions = visiblePositions();
  if (!positions)
    return;
  const auto first = model->visibleReadingDates(positions->first, positions->second).first;
  model->updateXValueAfterDeletion = localMilliseconds(first) < reading.measurementLocalDate();
}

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

std::optional<int64_t> HistoryBloodPressureCompressedGraphView::visibleRangeEndTime() const {
  auto* model = historyBloodPressureViewModel.get();
  if (!model)
    return std::nullopt;
  const auto positions = visiblePositions(true);
  if (!positions)
    return std::nullopt;
  const auto last = model->visibleReadingDates(positions->first, positions->second).second;
  return localMilliseconds(last) + pageStep(model->fetchType);
}

// --- Expand ---

void HistoryBloodPressureCompressedGraphView::didClickExpandButton() {
  isExpand = !isExpand;
  applyExpandState();
}

void HistoryBloodPressureCompressedGraphView::applyExpandState() {
  bpgraph::applyExpandState(*this, *expandButton, isExpand);
}

}  // namespace vantaline
