// HistoryTemperatureCompressedGraphView: the line graph of the temperature history screen. It
// draws the view model's points (one per hour, day or month holding readings) as black segments,
// thin and dashed across long gaps, over seven grey guide lines that alone carry y labels; the y
// range follows the readings in view. It scrolls sideways a fixed number of slots at a time,
// names the visible period, tells the view model the visible range, adds the next page when
// dragged to the oldest end, shows a tapped point's tooltip, turns to landscape when expanded,
// and shows a no-readings or welcome view when there is nothing to draw.
//
// While a page loads only the graph stops taking touches, and every path that ends the loading
// gives them back. The half-second redraw that follows the window holds the graph weakly and
// stops when the graph leaves its window. Built in code; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/Temperature.h"
#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"

namespace platform {
class Timer;
}

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class HistoryTemperatureCompressedGraphView : public platform::ui::View,
                                              public platform::charts::ChartViewDelegate {
 public:
  static constexpr const char* guideLineColor = "#C9CBCF";
  static constexpr const char* labelColor = "#0A1F44";
  static constexpr const char* loaderColor = "#0168B5";

  // Builds the content and sets the graph up.
  static std::shared_ptr<HistoryTemperatureCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 224));
  explicit HistoryTemperatureCompressedGraphView(platform::ui::Rect frame);
  ~HistoryTemperatureCompressedGraphView() override;

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<GraphDateLabel> dateLabel;
  std::shared_ptr<HistoryTemperatureViewModel> historyTemperatureViewModel;
  bool isExpand = false;
  std::vector<double> limitLineValue;
  platform::charts::EntryPtr highLightedChartEntry;
  std::optional<int> highLightedChartEntryXValue;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  bool graphLoading = false;
  int highestVisibleX = 0;
  bool needUpdate = false;
  std::shared_ptr<platform::Timer> graphReloadingTime;

  // The main rebuild of axes, data and highlight.
  void refreshGraph();
  // The view model's reading range and the date label from the visible window; the highlight
  // restored (or the newest point highlighted when asked).
  void updateVisibleWindow(bool highlightLatest);
  // The indicator over the graph; the graph alone stops taking touches until stopLoading().
  void showLoadingIndicator();
  void stopLoading();
  void applyExpandState();
  void markUpdateAfterDeletion(const Temperature& reading);
  // The local time (ms) where the visible window ends; none without a view model.
  std::optional<int64_t> visibleWindowEndTime() const;
  // Rebuilds keeping the window; then jumps to the newest slot when asked.
  void reloadKeepingPosition(bool scrollToLatestAfter = false);
  // Rebuilds keeping the window, ends the loading and runs the completion.
  void reloadKeepingPosition(std::function<void()> completion);
  void scrollToLatest();
  void highlight(const platform::charts::EntryPtr& entry);
  void handleSingleTap(platform::ui::Point point);
  void handleChartScrolled();
  void didClickExpandButton();

  // The guide lines of an axis: minimum + i × range / 5 for i = 0 to 6, each rounded (halves
  // away from zero).
  static std::vector<double> guideLineValues(double minimum, double maximum);
  // The (lo, hi) of the readings in the visible window, in the display unit.
  std::pair<double, double> visibleTemperatureRange() const;
  // The window [from, to] in local milliseconds of the visible groups, each end extended by the
  // period (yearly a month, all 59 minutes, others a day).
  std::pair<int64_t, int64_t> visibleWindowMillis() const;

  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;
  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void setUpGraph();
  void configureChart();
  void setUpMarker();
  void configureXAxis();
  void applyVisibleRange();
  void configureYAxis();
  void drawGuideLines();
  void updateNoReadingsState();
  void rebuildKeepingPosition();
  std::shared_ptr<platform::charts::LineData> makeDataSets();
  std::pair<int, int> visibleIndexes(bool roundHigh) const;
  void redrawTick();
  void stopRedrawTimer();
  // The 0.5 s redraw in graphReloadingTime.
  void startRedrawTimer();
  // The redraw ran once (scrollToLatest()); it runs again whenever the graph is back in a window.
  bool redrawStarted_ = false;
  std::shared_ptr<HistoryTemperatureCompressedGraphView> self();
};

}  // namespace vantaline
