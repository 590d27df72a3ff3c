// HistoryWeightCompressedGraphView: the graph of the extended weight history. It draws the
// weight curve, or the body-fat and skeletal-muscle curves, of a HistoryWeightCompressedViewModel
// as black or coloured line segments over the model's positions (one per day, hour or month,
// spacers at long gaps; dashed and thin across a gap), over grey grid lines that alone carry y
// labels besides the goal line. It scrolls sideways by a fixed number of positions per period,
// shows the tooltip of a tapped point and the dates of the visible window, rebuilds its data and
// value axis once when scrolling comes to rest, adds the next page at the oldest end behind a
// loading indicator, keeps the right edge in view when the graph type changes, and shows the
// no-readings or welcome view when there is nothing to draw.
//
// While the indicator shows only this graph ignores touches; every show ends in a hide. The
// refresh timer holds the view weakly and stops when the view leaves its window. Built in code;
// main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "vitals/weight/HistoryWeightCompressedViewModel.h"

namespace platform {
class Timer;
}
namespace platform::ui {
class ActivityIndicatorView;
class Button;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class HistoryWeightCompressedGraphView : public platform::ui::View,
                                         public platform::charts::ChartViewDelegate {
 public:
  static constexpr const char* gridColor = "#C9CBCF";
  static constexpr const char* labelColor = "#0A1F44";
  static constexpr const char* loaderColor = "#0168B5";
  static constexpr const char* bodyFatLegendColor = "#3770B6";
  static constexpr const char* skeletalMuscleLegendColor = "#AC4430";
  static constexpr double refreshInterval = 0.5;

  static std::shared_ptr<HistoryWeightCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 290));
  explicit HistoryWeightCompressedGraphView(platform::ui::Rect frame);
  ~HistoryWeightCompressedGraphView() override;

  int highestVisibleX = 0;
  bool needUpdate = false;
  std::shared_ptr<platform::Timer> graphReloadingTime;
  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<GraphDateLabel> dateLabel;
  std::shared_ptr<platform::ui::View> extendedLegendsView;
  std::shared_ptr<platform::ui::Button> bodyFatButton;
  std::shared_ptr<platform::ui::Button> skeletalMuscleButton;
  std::shared_ptr<HistoryWeightCompressedViewModel> historyWeightViewModel;
  // True: body fat and skeletal muscle; false: weight.
  bool graphViewType = false;
  bool isExpand = false;
  std::vector<double> limitLineValue;
  platform::charts::EntryPtr highLightedChartEntry;
  int highLightedChartEntryXValue = 0;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  bool graphLoading = false;
  int minMaxRange = 25;

  void showLoading();
  void hideLoading();

  // Full rebuild of axes and data (nothing but the legend without readings).
  void configureGraph();
  // Rebuild keeping the same periods in view (older periods added in front shift x).
  void restoreScrollPosition();
  void configureXAxis();
  void setChartData();
  void configureYAxis();
  void addGridLimitLines();
  void highlight(const platform::charts::EntryPtr& entry);
  void updateNoReadingsView();
  void updateLegendVisibility();
  // The smallest and largest value of the readings in and next to the visible window.
  std::pair<double, double> visibleValueRange() const;

  void reloadChart(bool finishLoading);
  void reloadChart(std::function<void()> completion);
  void reloadForGraphType();
  // Moves to the newest end after a short delay and (re)starts the refresh timer.
  void scheduleChartRefresh();
  // One tick of the refresh timer: rebuilds once when the visible range came to rest.
  void refreshAfterScrolling();
  void refreshVisibleRange(bool showLatestData);
  void didClickExpandButton();
  void applyExpandState();
  void prepareForDeletion(const Weight& reading);
  std::optional<int64_t> visibleEndTimestamp() const;
  // The tap at a point of the chart.
  void singleTapOnGraph(platform::ui::Point point);
  // The entries of the graph shown (skeletal muscle or weight).
  const std::vector<platform::charts::EntryPtr>& currentEntries() const;

  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;
  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void setupView();
  void configureChart();
  void setupMarker();
  void setVisibleRange();
  void stopRefreshTimer();
  // Highlights the entry at the stored place from the end of the rebuilt entry list.
  void highlightAgain();
  void updateDateRange(int lowestX, int highestX);
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> dataSets(WeightDataSetType set);
};

}  // namespace vantaline
