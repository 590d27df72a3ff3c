// HistoryBloodOxygenCompressedGraphView: the graph of the blood-oxygen history screen. It draws
// oxygen saturation or pulse (graphViewType) as black line segments over the positions the view
// model builds (one per hour, day or month, spacers at long gaps), dashed and thin across long
// gaps, over seven grey grid lines that alone carry y labels. It scrolls sideways with a fixed
// number of positions per period, shows the tooltip of a tapped point, the dates of the visible
// window, a no-readings view when there is nothing to draw, and adds the next page behind a
// loading indicator when dragged to the oldest end. While the indicator shows only the graph
// stops taking touches; every reload that ends the loading takes it away. Built in code; main
// thread only.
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
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"
#include "vitals/oxygen/OxygenGraphType.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class HistoryBloodOxygenCompressedGraphView : public platform::ui::View,
                                              public platform::charts::ChartViewDelegate {
 public:
  static constexpr const char* gridColor = "#C9CBCF";
  static constexpr const char* labelColor = "#0A1F44";
  static constexpr const char* loaderColor = "#0168B5";

  // Builds the content and sets the graph up.
  static std::shared_ptr<HistoryBloodOxygenCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 260));
  explicit HistoryBloodOxygenCompressedGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<GraphDateLabel> dateLabel;
  std::shared_ptr<HistoryBloodOxygenViewModel> historyBloodOxygenViewModel;
  OxygenGraphType graphViewType = OxygenGraphType::bloodOxygen;
  bool isExpand = false;
  std::vector<double> limitLineValue;
  platform::charts::EntryPtr highLightedChartEntry;
  int highLightedChartEntryXValue = 0;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  bool graphLoading = false;
  // Told after a full-screen change was asked for (the screen turns the interface).
  std::function<void(bool expanded)> onExpandStateApplied;

  // The indicator over the graph; the graph stops taking touches until the loading ends.
  void showLoading();
  // Ends the loading: the graph takes touches again and the indicator goes.
  void hideLoading();
  void reloadChartData();
  void updateVisibleRange(bool showLatest);
  void applyExpandState();
  void prepareForDeletion(const BloodOxygen& reading);
  std::optional<int64_t> visibleWindowEndMillis() const;
  // Reloads in place; with the flag, then scrolls to the latest data.
  void reloadKeepingPosition(bool scrollToLatest);
  // Reloads in place, ends the loading and runs the completion.
  void reloadKeepingPosition(std::function<void()> completion);
  // Reloads in place and ends the loading (after a page added by a drag).
  void reloadAndHideLoading();
  void scrollToLatest();
  void highlightEntry(const platform::charts::EntryPtr& entry);
  // The tap at a point of the chart.
  void handleSingleTap(platform::ui::Point point);
  void handleChartTranslated();
  void didClickExpandButton();
  void updateDateLabel(int lowestX, int highestX);
  // The entries of the graph shown (oxygen or pulse).
  const std::vector<platform::charts::EntryPtr>& currentEntries() const;

  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;
  void layoutSubviews() override;

 private:
  void setUpGraph();
  void configureChart();
  void configureMarker();
  void configureXAxis();
  void setChartData();
  void configureYAxis();
  void addGridLimitLines();
  void applyVisibleRangeForPeriod();
  void updateNoReadingsView();
  void reloadCore();
  std::shared_ptr<platform::charts::LineData> makeData();
};

}  // namespace vantaline
