#include "vitals/oxygen/HistoryBloodOxygenCompressedGraphView.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationExtensions.h"
#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "history/ReadingPages.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/DispatchQueue.h"
#include "ui/Utilities.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenChartHelpers.h"
#include "vitals/oxygen/PulseOximeterSource.h"

namespace vantaline {

namespace oxygengraph {

using platform::charts::EntryPtr;
using platform::ui::Rect;

const CompressedGraphTraits kTraits{
    .loadingStopsDragging = false,
    .periodStep = graphWindowStep,
    .visibleWindow = graphVisiblePositions,
    .expandNotification = notificationname::oxygenGraphExpand,
    .logTag = "oxygen",
};

}  // namespace oxygengraph
using namespace oxygengraph;

std::shared_ptr<HistoryBloodOxygenCompressedGraphView>
HistoryBloodOxygenCompressedGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryBloodOxygenCompressedGraphView>(frame);
  view->setUpChart();
  view->reloadCore();
  return view;
}

HistoryBloodOxygenCompressedGraphView::HistoryBloodOxygenCompressedGraphView(Rect frame)
    : CompressedGraphOf(frame, oxygengraph::kTraits) {}

const std::vector<EntryPtr>& HistoryBloodOxygenCompressedGraphView::currentEntries() const {
  static const std::vector<EntryPtr> none;
  if (!historyBloodOxygenViewModel)
    return none;
  return graphViewType == OxygenGraphType::pulse
             ? historyBloodOxygenViewModel->pulseChartDataEntries
             : historyBloodOxygenViewModel->oxygenChartDataEntries;
}

ReadingFetchType HistoryBloodOxygenCompressedGraphView::periodType() const {
  return historyBloodOxygenViewModel->fetchType;
}

std::pair<ReadingDate, ReadingDate> HistoryBloodOxygenCompressedGraphView::visibleDates(
    int64_t lower,
    int64_t upper) const {
  return historyBloodOxygenViewModel->visibleReadingDates(static_cast<int>(lower),
                                                          static_cast<int>(upper), graphViewType);
}

void HistoryBloodOxygenCompressedGraphView::storeVisibleDates(const ReadingDate& first,
                                                              const ReadingDate& last) {
  historyBloodOxygenViewModel->updateReadingDates(first, last);
}

bool HistoryBloodOxygenCompressedGraphView::loadOlderPage() {
  auto& model = *historyBloodOxygenViewModel;
  const auto pageSize = static_cast<size_t>(HistoryBloodOxygenViewModel::pageSize(model.fetchType));
  if (model.isPaging || model.readings.size() == model.boReadingsList.size() ||
      model.boReadingsList.size() <= pageSize)
    return false;
  model.loadNextPage();
  model.historyBOReadings = model.readings;
  sortNewestFirst(model.historyBOReadings);
  return true;
}

void HistoryBloodOxygenCompressedGraphView::reloadCore() {
  rebuildKeepingPosition();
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
  rebuildAxesAndData();
}

void HistoryBloodOxygenCompressedGraphView::configureXAxis() {
  auto& model = *historyBloodOxygenViewModel;
  styleXAxis();
  // The compressed graphs' own date labels: a mark in place of a label that would crowd its
  // neighbours.
  auto formatter =
      std::make_shared<HistoryBloodPressureCompressedAxisLabelFormatter>(chartView, true);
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
    formatter->viewType = model.fetchType;
    formatter->dataSource = model.dataSourceArray;
    setPositionRange(static_cast<int>(model.dataSourceArray.size()));
  }
  finishXAxis(formatter);
}

void HistoryBloodOxygenCompressedGraphView::setChartData() {
  auto& model = *historyBloodOxygenViewModel;
  const char* label = graphViewType == OxygenGraphType::pulse ? "DataSet Pulse" : "DataSet Oxygen";
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  for (auto& segment : model.chartSegments(graphViewType)) {
    const bool gap = runBridgesLongGap<BloodOxygen>(segment, model.fetchType);
    sets.push_back(makeRunDataSet(segment, label, gap));
  }
  chartView->setData(std::make_shared<platform::charts::LineData>(std::move(sets)));
}

void HistoryBloodOxygenCompressedGraphView::configureYAxis() {
  auto& model = *historyBloodOxygenViewModel;
  styleLeftAxis();
  auto& axis = *chartView->leftAxis();
  double lowest = model.minimumValue(graphViewType);
  const double highest = model.maximumValue(graphViewType);
  if (lowest <= 0)
    lowest = 5;
  // Oxygen is a percentage: its scale ends at 100.
  const std::optional<double> ceiling =
      graphViewType == OxygenGraphType::pulse ? std::nullopt : std::optional<double>(100);
  const double low = lowest - 5;
  fitGuideScale(low, highest + Utilities::graphAxisStep(highest, low), ceiling);
  labelEveryWholeValue();
  drawGuideLines(ceiling);
  axis.setValueFormatter(
      std::make_shared<compressedaxis::HistoryCompressedPulseYAxisLabelFormatter>(limitLineValue));
  axis.axisLineColor = platform::graphics::Color::clear();
}

void HistoryBloodOxygenCompressedGraphView::updateNoReadingsView() {
  auto* model = historyBloodOxygenViewModel.get();
  const bool empty = !model || model->dataSourceArray.empty();
  noReadingsView->setHidden(!empty);
  if (empty) {
    const bool welcome = !model || !model->latestReading;
    showNoReadings(welcome, welcome && isPulseOximeterPaired()
                                ? "oxygen_pulse_oximeter_readings_message"
                                : "bp_start_readings_message");
  }
  chartView->setHidden(empty);
}

void HistoryBloodOxygenCompressedGraphView::scrollToLatest() {
  if (!historyBloodOxygenViewModel || historyBloodOxygenViewModel->readings.empty())
    return;
  auto weak = weakAs<HistoryBloodOxygenCompressedGraphView>();
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    auto self = weak.lock();
    if (!self || !self->historyBloodOxygenViewModel)
      return;
    self->chartView->moveViewToX(
        static_cast<double>(self->historyBloodOxygenViewModel->dataSourceArray.size()));
    self->updateVisibleRange(true);
  });
}

void HistoryBloodOxygenCompressedGraphView::layoutSubviews() {
  layOutGraph(200, 300);
}

}  // namespace vantaline
