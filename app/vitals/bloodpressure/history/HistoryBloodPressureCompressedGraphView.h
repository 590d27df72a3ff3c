// HistoryBloodPressureCompressedGraphView: the graph of the blood-pressure history screen for
// regions whose history type is COMPRESSED. One point per period key of the compressed view model
// (hour, day, week or month; placeholders stand for cut-out stretches): systolic and diastolic
// together, or pulse alone. Runs that bridge a long gap are thin and dashed. The chart scrolls
// sideways through a fixed window of keys per period and pages older readings in when dragged to
// its left edge, keeping the same readings in view; a selection is kept by its distance from the
// end of its series. The left axis carries labels only on its grid lines (seven passes, the last
// above the plot), on the goals in goal mode, and the average of the visible readings shows above
// the chart. While a page loads, only the graph stops taking touches; every reload that ends the
// loading takes the block away. Expanding turns a phone to landscape and posts
// "bloodPressureGraphExpand" with the state. Built in code; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class HistoryBloodPressureBaseExtendedGraphView;

class HistoryBloodPressureCompressedGraphView : public platform::ui::View,
                                                public platform::charts::ChartViewDelegate {
 public:
  static constexpr const char* gridColor = "#C9CBCF";
  static constexpr const char* labelColor = "#0A1F44";
  static constexpr const char* loaderColor = "#0168B5";

  // Builds the content and sets the chart up (the initial reload included).
  static std::shared_ptr<HistoryBloodPressureCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 260));
  explicit HistoryBloodPressureCompressedGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<GraphDateLabel> dateLabel;
  std::shared_ptr<platform::ui::Label> averageBPReadingLabel;
  std::shared_ptr<HistoryBloodPressureCompressedViewModel> historyBloodPressureViewModel;
  GraphType graphViewType = GraphType::bloodPressure;
  bool isExpand = false;
  std::function<void()> updateBgView;
  std::vector<double> limitLineValue;
  bool showGoalsSelectedByUser = false;
  platform::charts::EntryPtr highLightedChartEntry;
  int64_t highLightedChartEntryXValue = 0;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  bool graphLoading = false;
  int minMaxRange = 8;
  double maxOffset = 20;
  std::function<void(bool hide)> hideSegmentControl;

  // --- Drawing ---
  void layoutSubviews() override;
  void updateNoReadingsView();
  void reloadChart();
  void setChartData();
  void configureXAxis();
  void applyVisibleWindow();
  bool spansGap(platform::Date from, platform::Date to) const;

  // --- Y axis, goals and labels ---
  // The region's goal switch on the extended history screen, else the user's choice.
  bool shouldShowGoals() const;
  void configureYAxis();
  void drawGridLines();
  void refreshAverageLabel();
  void updateAverageLabel(const ReadingDate& from, const ReadingDate& to);
  void updateDateLabel(int64_t lowerX, int64_t upperX);

  // --- Selection, paging, scroll position, expand ---
  void selectEntry(const platform::charts::EntryPtr& entry);
  // The tap at a point of the chart.
  void handleSingleTap(platform::ui::Point point);
  void updateVisibleRange(bool highlightLast);
  void handleChartTranslation();
  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;
  // Moves to the latest keys and selects the last point, 0.01 s later.
  void scheduleChartRefresh();
  // Reloads where the view was (after the host set oldDataSourceCount), shows the chart or the
  // no-readings panel, forwards the selector's visibility to the host and runs the completion.
  void restoreScrollPosition(std::weak_ptr<HistoryBloodPressureBaseExtendedGraphView> host,
                             std::function<void()> completion);
  void reloadInitial();
  void reloadAfterPaging();
  void reloadAfterPageLoad();
  // The indicator over the graph; only the graph stops taking touches until hideLoading().
  void showLoading();
  void hideLoading();
  // Before the reading is deleted: whether the view stays (deletion inside or after the visible
  // keys) or follows the removed keys.
  void markDeletion(const BloodPressure& reading);
  // The local time (ms) of the last visible key plus the period's page step; none without a view
  // model or with visible positions that are not finite.
  std::optional<int64_t> visibleRangeEndTime() const;
  void didClickExpandButton();
  void applyExpandState();
  void setUpMarker();

  // The entries of the series shown.
  const std::vector<platform::charts::EntryPtr>& currentEntries() const;
  // The milliseconds a page step adds to the visible range's end.
  static int64_t pageStep(ReadingFetchType type);

 private:
  void setUp();
  void setUpChart();
  void restoreCore();
  // The smallest and largest visible positions as the paging rules round them; none when the
  // chart's values are not finite or out of range.
  std::optional<std::pair<int64_t, int64_t>> visiblePositions(bool roundUpper = false) const;
  void finishChartRefresh();
  std::shared_ptr<platform::charts::LineDataSet> makeDataSet(
      const std::vector<platform::charts::EntryPtr>& run,
      DataSetType type) const;
  std::weak_ptr<HistoryBloodPressureCompressedGraphView> weakSelf();
};

}  // namespace vantaline
