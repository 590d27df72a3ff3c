// HistoryTemperatureCompressedGraphView: the line graph of the temperature history screen. It
// draws the view model's points (one per hour, day or month holding readings) as black segments,
// thin and dashed across long gaps, over seven grey guide lines that alone carry y labels, each
// line on its rounded value; the y range follows the readings in view. It scrolls sideways a
// fixed number of slots at a time, names the visible period, tells the view model the visible
// range, adds the next page when dragged to the oldest end, shows a tapped point's tooltip, turns
// to landscape when expanded, and shows a no-readings or welcome view when there is nothing to
// draw. The half-second redraw refits the y range once scrolling came to rest. Before a deletion
// the window stays when the reading lies after the last visible group. The shared behaviour is
// CompressedGraphView's. Built in code; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/Temperature.h"
#include "history/CompressedGraphView.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"

namespace vantaline {

class HistoryTemperatureCompressedGraphView
    : public CompressedGraphOf<HistoryTemperatureViewModel> {
 public:
  static constexpr const char* guideLineColor = gridColor;

  // Builds the content and sets the graph up.
  static std::shared_ptr<HistoryTemperatureCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 224));
  explicit HistoryTemperatureCompressedGraphView(platform::ui::Rect frame);

  std::shared_ptr<HistoryTemperatureViewModel> historyTemperatureViewModel;

  // The main rebuild of axes, data and highlight.
  void refreshGraph();
  // The view model's reading range and the date label from the visible window; the highlight
  // restored (or the newest point highlighted when asked).
  void updateVisibleWindow(bool highlightLatest) { updateVisibleRange(highlightLatest); }
  // The indicator over the graph; the graph alone stops taking touches until stopLoading().
  void showLoadingIndicator() { showGraphLoading(); }
  void stopLoading() { hideGraphLoading(); }
  void markUpdateAfterDeletion(const Temperature& reading) {
    markDeletion(reading.measurementLocalDate());
  }
  // The local time (ms) where the visible window ends; none without a view model.
  std::optional<int64_t> visibleWindowEndTime() const { return visibleEndMillis(); }
  // Rebuilds keeping the window; then jumps to the newest slot when asked.
  void reloadKeepingPosition(bool scrollToLatestAfter = false);
  // Rebuilds keeping the window, ends the loading and runs the completion.
  void reloadKeepingPosition(std::function<void()> completion);
  // The newest slot in view 0.01 s later, then the half-second redraw.
  void scrollToLatest();
  void highlight(const platform::charts::EntryPtr& entry) { highlightEntry(entry); }
  void handleChartScrolled() { handleChartTranslation(); }

  // The (lo, hi) of the readings in the visible window, in the display unit.
  std::pair<double, double> visibleTemperatureRange() const;
  // The window [from, to] in local milliseconds of the visible groups, each end extended by the
  // period (yearly a month, all 59 minutes, others a day).
  std::pair<int64_t, int64_t> visibleWindowMillis() const;

  const std::vector<platform::charts::EntryPtr>& currentEntries() const override;
  void layoutSubviews() override;

 protected:
  HistoryTemperatureViewModel* model() const override { return historyTemperatureViewModel.get(); }
  ReadingFetchType periodType() const override;
  std::pair<ReadingDate, ReadingDate> visibleDates(int64_t lower, int64_t upper) const override;
  void storeVisibleDates(const ReadingDate& first, const ReadingDate& last) override;
  void rebuildChart() override { refreshGraph(); }
  void updateNoReadingsView() override;
  bool loadOlderPage() override;
  void configureXAxis() override;
  void setChartData() override;
  void configureYAxis() override;
};

}  // namespace vantaline
