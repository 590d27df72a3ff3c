// HistoryWeightCompressedGraphView: the graph of the extended weight history. It draws the
// weight curve, or the body-fat and skeletal-muscle curves, of a HistoryWeightCompressedViewModel
// as black or coloured line segments over the model's positions (one per day, hour or month,
// spacers at long gaps; dashed and thin across a gap), over grey grid lines that alone carry y
// labels besides the goal line; the y range follows the readings in and next to the window. A
// legend strip names the body-composition curves. It rebuilds its data and value axis once when
// scrolling comes to rest (the redraw holds the view weakly and runs while it is on screen),
// keeps the right edge in view when the graph type changes, and records its taps and expand
// changes. The shared behaviour is CompressedGraphView's. Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "history/CompressedGraphView.h"
#include "vitals/weight/HistoryWeightCompressedViewModel.h"

namespace vantaline {

class HistoryWeightCompressedGraphView
    : public CompressedGraphOf<HistoryWeightCompressedViewModel> {
 public:
  static constexpr const char* bodyFatLegendColor = "#3770B6";
  static constexpr const char* skeletalMuscleLegendColor = "#AC4430";

  static std::shared_ptr<HistoryWeightCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 290));
  explicit HistoryWeightCompressedGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> extendedLegendsView;
  std::shared_ptr<platform::ui::Button> bodyFatButton;
  std::shared_ptr<platform::ui::Button> skeletalMuscleButton;
  std::shared_ptr<HistoryWeightCompressedViewModel> historyWeightViewModel;
  // True: body fat and skeletal muscle; false: weight.
  bool graphViewType = false;
  int minMaxRange = 25;

  void showLoading() { showGraphLoading(); }
  void hideLoading() { hideGraphLoading(); }

  // Full rebuild of axes and data (nothing but the legend without readings).
  void configureGraph();
  // Rebuild keeping the same periods in view (older periods added in front shift x).
  void restoreScrollPosition();
  void configureXAxis() override;
  void setChartData() override;
  void configureYAxis() override;
  void addGridLimitLines();
  void highlight(const platform::charts::EntryPtr& entry) { highlightEntry(entry); }
  void updateLegendVisibility();
  // The smallest and largest value of the readings in and next to the visible window.
  std::pair<double, double> visibleValueRange() const;

  void reloadChart(bool finishLoading);
  void reloadChart(std::function<void()> completion);
  void reloadForGraphType();
  // Moves to the newest end after a short delay and (re)starts the refresh timer.
  void scheduleChartRefresh();
  // One tick of the refresh timer: rebuilds once when the visible range came to rest.
  void refreshAfterScrolling() { redrawTick(); }
  void refreshVisibleRange(bool showLatestData) { updateVisibleRange(showLatestData); }
  void applyExpandState() override;
  void prepareForDeletion(const Weight& reading) { markDeletion(reading.measurementLocalDate()); }
  std::optional<int64_t> visibleEndTimestamp() const { return visibleEndMillis(); }
  // The tap at a point of the chart (recorded).
  void singleTapOnGraph(platform::ui::Point point);
  // The entries of the graph shown (skeletal muscle or weight).
  const std::vector<platform::charts::EntryPtr>& currentEntries() const override;

  void layoutSubviews() override;

 protected:
  HistoryWeightCompressedViewModel* model() const override { return historyWeightViewModel.get(); }
  ReadingFetchType periodType() const override;
  std::pair<ReadingDate, ReadingDate> visibleDates(int64_t lower, int64_t upper) const override;
  void storeVisibleDates(const ReadingDate& first, const ReadingDate& last) override;
  void rebuildChart() override { configureGraph(); }
  void updateNoReadingsView() override;
  int64_t positionsBeforeChange() const override;
  bool loadingDataInPagination() const override;
  bool loadOlderPage() override;

 private:
  void setupView();
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> dataSets(WeightDataSetType set);
};

}  // namespace vantaline
