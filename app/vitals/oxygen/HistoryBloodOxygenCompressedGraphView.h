// HistoryBloodOxygenCompressedGraphView: the graph of the blood-oxygen history screen. It draws
// oxygen saturation or pulse (graphViewType) as black line segments over the positions the view
// model builds (one per hour, day or month, spacers at long gaps), dashed and thin across long
// gaps, over seven grey grid lines that alone carry y labels; the y range spans every loaded
// reading. It scrolls sideways with a fixed number of positions per period, shows the tooltip of
// a tapped point, the dates of the visible window, a no-readings view when there is nothing to
// draw, and adds the next page behind a loading indicator when dragged to the oldest end. The
// shared behaviour is CompressedGraphView's. Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "history/CompressedGraphView.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"
#include "vitals/oxygen/OxygenGraphType.h"

namespace vantaline {

class HistoryBloodOxygenCompressedGraphView
    : public CompressedGraphOf<HistoryBloodOxygenViewModel> {
 public:
  // Builds the content and sets the graph up.
  static std::shared_ptr<HistoryBloodOxygenCompressedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 260));
  explicit HistoryBloodOxygenCompressedGraphView(platform::ui::Rect frame);

  std::shared_ptr<HistoryBloodOxygenViewModel> historyBloodOxygenViewModel;
  OxygenGraphType graphViewType = OxygenGraphType::bloodOxygen;
  // Told after a full-screen change was asked for (the screen turns the interface).
  std::function<void(bool expanded)> onExpandStateApplied;

  // The indicator over the graph; the graph stops taking touches until the loading ends.
  void showLoading() { showGraphLoading(); }
  // Ends the loading: the graph takes touches again and the indicator goes.
  void hideLoading() { hideGraphLoading(); }
  void reloadChartData();
  void prepareForDeletion(const BloodOxygen& reading) {
    markDeletion(reading.measurementLocalDate());
  }
  std::optional<int64_t> visibleWindowEndMillis() const { return visibleEndMillis(); }
  // Reloads in place; with the flag, then scrolls to the latest data.
  void reloadKeepingPosition(bool scrollToLatest);
  // Reloads in place, ends the loading and runs the completion.
  void reloadKeepingPosition(std::function<void()> completion);
  // Reloads in place and ends the loading (after a page added by a drag).
  void reloadAndHideLoading() { reloadAfterPageLoad(); }
  void scrollToLatest();
  void handleChartTranslated() { handleChartTranslation(); }
  // The entries of the graph shown (oxygen or pulse).
  const std::vector<platform::charts::EntryPtr>& currentEntries() const override;

  void layoutSubviews() override;

 protected:
  HistoryBloodOxygenViewModel* model() const override { return historyBloodOxygenViewModel.get(); }
  ReadingFetchType periodType() const override;
  std::pair<ReadingDate, ReadingDate> visibleDates(int64_t lower, int64_t upper) const override;
  void storeVisibleDates(const ReadingDate& first, const ReadingDate& last) override;
  void rebuildChart() override { reloadChartData(); }
  void updateNoReadingsView() override;
  bool loadOlderPage() override;
  void configureXAxis() override;
  void setChartData() override;
  void configureYAxis() override;

 private:
  void reloadCore();
};

}  // namespace vantaline
