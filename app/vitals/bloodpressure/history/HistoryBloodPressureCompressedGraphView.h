// HistoryBloodPressureCompressedGraphView: the graph of the blood-pressure history screen for
// regions whose history type is COMPRESSED. One point per period key of the compressed view model
// (hour, day, week or month; placeholders stand for cut-out stretches): systolic and diastolic
// together, or pulse alone. Runs that bridge a long gap are thin and dashed. The chart scrolls
// sideways through a fixed window of keys per period and pages older readings in when dragged to
// its left edge, keeping the same readings in view; a selection is kept by its distance from the
// end of its series. The left axis runs between round grid values and carries labels only on its
// grid lines (evenly spaced round values, none inside the goal band), on the goals in goal mode,
// and the average of the visible readings shows above
// the chart. While a page loads, only the graph stops taking touches; every reload that ends the
// loading takes the block away. Expanding turns a phone to landscape and posts
// "bloodPressureGraphExpand" with the state. Built in code; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "history/CompressedGraphView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace vantaline {

class HistoryBloodPressureBaseExtendedGraphView;

class HistoryBloodPressureCompressedGraphView
    : public CompressedGraphOf<HistoryBloodPressureCompressedViewModel> {
 public:
  // Builds the content and sets the chart up (the initial reload included).
  static std::shared_ptr<HistoryBloodPressureCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 260));
  explicit HistoryBloodPressureCompressedGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> averageBPReadingLabel;
  std::shared_ptr<HistoryBloodPressureCompressedViewModel> historyBloodPressureViewModel;
  GraphType graphViewType = GraphType::bloodPressure;
  std::function<void()> updateBgView;
  bool showGoalsSelectedByUser = false;
  int minMaxRange = 8;
  double maxOffset = 20;
  std::function<void(bool hide)> hideSegmentControl;

  // --- Drawing ---
  void layoutSubviews() override;
  void updateNoReadingsView() override;
  void reloadChart();
  void setChartData() override;
  void configureXAxis() override;
  bool spansGap(platform::Date from, platform::Date to) const;

  // --- Y axis, goals and labels ---
  // The region's goal switch on the extended history screen, else the user's choice.
  bool shouldShowGoals() const;
  void configureYAxis() override;
  void drawGridLines();
  void refreshAverageLabel();
  void updateAverageLabel(const ReadingDate& from, const ReadingDate& to);
  void updateDateLabel(int64_t lowerX, int64_t upperX);

  // --- Selection, paging, scroll position ---
  void selectEntry(const platform::charts::EntryPtr& entry) { highlightEntry(entry); }
  // Moves to the latest keys and selects the last point, 0.01 s later.
  void scheduleChartRefresh();
  // Reloads where the view was (after the host set oldDataSourceCount), shows the chart or the
  // no-readings panel, forwards the selector's visibility to the host and runs the completion.
  void restoreScrollPosition(std::weak_ptr<HistoryBloodPressureBaseExtendedGraphView> host,
                             std::function<void()> completion);
  void reloadInitial();
  void reloadAfterPaging();
  void showLoading() { showGraphLoading(); }
  void hideLoading() { hideGraphLoading(); }
  // Before the reading is deleted: whether the view stays (deletion inside or after the visible
  // keys) or follows the removed keys.
  void markDeletion(const BloodPressure& reading) {
    CompressedGraphView::markDeletion(reading.measurementLocalDate());
  }
  // The local time (ms) of the last visible key plus the period's page step; none without a view
  // model or with visible positions that are not finite.
  std::optional<int64_t> visibleRangeEndTime() const { return visibleEndMillis(); }

  // The entries of the series shown.
  const std::vector<platform::charts::EntryPtr>& currentEntries() const override;
  // The milliseconds a page step adds to the visible range's end.
  static int64_t pageStep(ReadingFetchType type);

 protected:
  HistoryBloodPressureCompressedViewModel* model() const override {
    return historyBloodPressureViewModel.get();
  }
  ReadingFetchType periodType() const override;
  std::pair<ReadingDate, ReadingDate> visibleDates(int64_t lower, int64_t upper) const override;
  void storeVisibleDates(const ReadingDate& first, const ReadingDate& last) override;
  void rebuildChart() override { reloadChart(); }
  int64_t positionsBeforeChange() const override;
  bool loadingDataInPagination() const override;
  bool loadOlderPage() override;
  void visibleDatesChanged(const ReadingDate& first, const ReadingDate& last) override;

 private:
  void finishChartRefresh();
};

}  // namespace vantaline
