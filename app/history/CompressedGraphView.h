// CompressedGraphView: what the compressed history graphs of the vitals share. A compressed graph
// draws one point per position of its view model's x axis (an hour, day, week or month, with
// spacers at long gaps), scrolls sideways through a fixed window of positions, names the visible
// dates in a label above the chart, pages older readings in when dragged to its left edge and
// keeps the same readings in view, shows the tooltip of a tapped point and keeps that selection
// by its distance from the end of its series, draws grey guide lines that alone carry y labels,
// marks before a deletion whether the view must follow the removed positions, and expands to
// landscape on a phone.
//
// A vital's graph derives from it and gives what differs: its view model (reached through the
// pure functions below), the rebuild of its data and axes, its texts and the constants of
// CompressedGraphTraits. While a page loads only the graph stops taking touches and every load
// ends in hideGraphLoading(). The half-second redraw that refits the y range once scrolling came
// to rest (graphs whose traits ask for it) holds the graph weakly, stops while the graph is off
// screen and starts again when it is back. Built in code; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/CompressedGraphHelpers.h"
#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "ui/HistoryDates.h"
#include "ui/PlatformUiForward.h"

namespace platform {
class Timer;
}
namespace platform::charts {
class LineDataSet;
class LimitLine;
}  // namespace platform::charts
namespace vantaline {

// What one vital's compressed graph sets differently.
struct CompressedGraphTraits {
  // Height of the date label, and of the whole header above the chart.
  double dateLabelHeight = 24;
  double headerHeight = 24;
  // The height constraint holds the whole view (its own height), not the chart below the header.
  bool heightOnView = false;
  // The x axis labels in "Lato-Bold" 10 instead of "Lato-Regular" 11.
  bool boldXAxisLabels = false;
  // The chart stops dragging while a page loads (the graph stops taking touches in any case).
  bool loadingStopsDragging = true;
  // Before a deletion the view stays when the reading is after the last visible key (not the
  // first).
  bool deletionAfterLastKey = false;
  // In the half-yearly period the lowest visible position is rounded to the nearest whole number
  // (else away from zero).
  bool roundsHalfYearStart = false;
  // A page load that the drag started ends with the empty state refreshed.
  bool emptyStateAfterPageLoad = true;
  // The half-second redraw after scrolling (scheduled by the vital's refresh).
  bool redrawsAfterScrolling = false;
  // Milliseconds added to the last visible key's time by visibleEndMillis().
  int64_t (*periodStep)(ReadingFetchType) = nullptr;
  // Positions the chart shows at once (0: no fixed window).
  int (*visibleWindow)(ReadingFetchType) = nullptr;
  // The notification the expand state is posted with, and the log tag of a failed rotation.
  const std::string& (*expandNotification)() = nullptr;
  const char* logTag = "history";
};

class CompressedGraphView : public platform::ui::View, public platform::charts::ChartViewDelegate {
 public:
  static constexpr const char* gridColor = "#C9CBCF";
  static constexpr const char* labelColor = "#0A1F44";
  static constexpr const char* loaderColor = "#0168B5";
  static constexpr double refreshInterval = 0.5;

  CompressedGraphView(platform::ui::Rect frame, const CompressedGraphTraits& traits);
  ~CompressedGraphView() override;

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<GraphDateLabel> dateLabel;
  bool isExpand = false;
  // Rounded values of the guide lines now drawn: the only y values with a label.
  std::vector<double> limitLineValue;
  platform::charts::EntryPtr highLightedChartEntry;
  // The selected entry's place counted from the end of its series (count − index; 0: none yet).
  int64_t highLightedChartEntryXValue = 0;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  bool graphLoading = false;
  // The redraw after scrolling: the highest visible x at its last tick, whether the window moved.
  int highestVisibleX = 0;
  bool needUpdate = false;
  std::shared_ptr<platform::Timer> graphReloadingTime;

  // The entries of the series shown (selection and taps work on it).
  virtual const std::vector<platform::charts::EntryPtr>& currentEntries() const = 0;

  // Selects the entry: stores it and its place from the end of the series, highlights it in the
  // last data set that holds an equal entry (the marker shows).
  void highlightEntry(const platform::charts::EntryPtr& entry);
  // The tap at a point of the chart: on a point (within 0.6 in x and 5 in y) its series' first
  // entry at that x is selected; beside every point the selection is cleared.
  void handleSingleTap(platform::ui::Point point);
  // The view model's reading range and the date label from the visible window; the selection
  // kept, or with the flag and none the newest point selected.
  void updateVisibleRange(bool highlightLatest);
  // Before the reading measured at the local time (ms) is deleted: whether the next reload keeps
  // the view (deletion inside or after the visible keys) or follows the removed positions.
  void markDeletion(int64_t measurementLocalDate);
  // The local time (ms) of the last visible key plus the period's step; none without a view
  // model or with visible positions that are not finite.
  std::optional<int64_t> visibleEndMillis() const;
  // The indicator over the graph; only the graph stops taking touches until hideGraphLoading().
  void showGraphLoading();
  void hideGraphLoading();
  void didClickExpandButton();
  // Tablet: the expand button shows only while expanded; phone: the scene turns to landscape
  // right or portrait. Then the expand notification is posted with isExpand (a phone without a
  // window scene changes and posts nothing).
  virtual void applyExpandState();

  // The restoring reload: the rebuild keeping the same readings in view (shifted by the positions
  // added in front, unless a deletion was marked), its date label naming the keys it leaves in
  // view.
  void rebuildKeepingPosition();
  // The restoring reload that ends a page load.
  void reloadAfterPageLoad();
  // The drag's visible range into the view model and the date label, then the page load at the
  // left edge.
  void handleChartTranslation();
  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;
  void didMoveToWindow() override;

  // The round guide values of an axis from minimum to maximum: evenly spaced whole values a
  // round step apart (1, 2, 5 or 10 times a power of ten), at most six steps, from the step's
  // multiple at or below the minimum to the one at or above the maximum, never below 0 nor above
  // the ceiling (a percentage's 100).
  static platform::charts::RoundScale guideScale(double minimum,
                                                 double maximum,
                                                 std::optional<double> ceiling = std::nullopt);

 protected:
  // --- What the vital answers from its view model ---
  virtual bool hasModel() const = 0;
  virtual size_t positionCount() const = 0;
  virtual ReadingFetchType periodType() const = 0;
  // The first and the last visible key of the positions.
  virtual std::pair<ReadingDate, ReadingDate> visibleDates(int64_t lower, int64_t upper) const = 0;
  virtual void storeVisibleDates(const ReadingDate& first, const ReadingDate& last) = 0;
  // The full rebuild of axes, data and selection.
  virtual void rebuildChart() = 0;
  virtual void updateNoReadingsView() = 0;
  // The positions before the change that a restoring reload follows.
  virtual int64_t positionsBeforeChange() const { return static_cast<int64_t>(positionCount()); }
  // Takes the view model's deletion mark (and clears it); sets it.
  virtual bool takeDeletionMark() = 0;
  virtual void setDeletionMark(bool mark) = 0;
  // The view model adds a page inside the x axis' build: the reload leaves the chart where it is.
  virtual bool loadingDataInPagination() const { return false; }
  // After a drag: the view model forgets the latest data and counts the positions.
  virtual void noteDragged() = 0;
  // When older readings remain to be paged in (the view model not paging, not all loaded, more
  // than a page), loads the next page and answers true.
  virtual bool loadOlderPage() = 0;
  // The visible keys changed, by a drag or by a rebuild (before the date label is set).
  virtual void visibleDatesChanged(const ReadingDate& first, const ReadingDate& last);
  // The parts of a rebuild the vital draws (the x axis with the pages it needs, the line data,
  // the y axis), taken by the shared rebuilds below; a graph that rebuilds otherwise leaves them.
  virtual void configureXAxis() {}
  virtual void setChartData() {}
  virtual void configureYAxis() {}

  // --- Steps of the vitals' rebuilds ---
  // Builds the chart's behaviour, the marker and the tap; hides the no-readings view.
  void setUpChart();
  // The smallest and largest visible positions: the smallest rounded away from zero (or as the
  // traits say), the largest truncated or rounded; none when not finite or out of range.
  std::optional<std::pair<int64_t, int64_t>> visiblePositions(bool roundUpper = false) const;
  // The x axis' look (labels at the bottom, no grid, clear axis line).
  void styleXAxis();
  // Before a full rebuild: the x axis from 0 over all `count` positions with `labelCount` labels,
  // the left axis from `smallest` less 5 (0 when `smallest` is below 50) to `largest` plus 20, no
  // selection drawn.
  void fitAxes(double count, int labelCount, double smallest, double largest);
  // The x axis over `count` positions (axis from 0 with two, else −1) and the visible window.
  void setPositionRange(int count);
  void applyVisibleWindow();
  // The x axis takes the formatter (no clipping avoidance, no centred labels), then the window.
  void finishXAxis(std::shared_ptr<platform::charts::AxisValueFormatter> formatter);
  // The left axis' look (labels outside, limit lines behind the data, clear axis line).
  void styleLeftAxis();
  // Label counts of the left axis at its maximum as a whole number (the formatter prints only
  // guide values).
  void labelEveryWholeValue();
  // The left axis from `low` to `high` widened to the round guide scale over them (within
  // `ceiling`), so that its bounds are its lowest and highest guide values.
  void fitGuideScale(double low, double high, std::optional<double> ceiling = std::nullopt);
  // The guide values of the left axis' present bounds (guideScale of them).
  std::vector<double> guideValues(std::optional<double> ceiling = std::nullopt) const;
  // A grey guide line at each guide value of the left axis; limitLineValue holds them.
  void drawGuideLines(std::optional<double> ceiling = std::nullopt);
  // The line data set of one run: black (or the colour), width 3, Bézier, no circles, no values;
  // thin and dashed when `gap`.
  std::shared_ptr<platform::charts::LineDataSet> makeRunDataSet(
      const std::vector<platform::charts::EntryPtr>& run,
      const char* label,
      bool gap) const;
  // The date label (and what the vital shows with it) for the keys now in view; nothing without
  // positions.
  void showVisibleDates();
  // Selects the entry at the stored place from the end of the series again.
  void reselectAfterReload();
  // The x axis, the data and the y axis again, then the selection.
  void rebuildAxesAndData();
  // The newest position in view with the newest point selected, then the axes and data again and
  // the newest position once more.
  void rebuildAtNewest();
  // One redraw once scrolling came to rest: data and y axis again, the selection kept.
  void redrawForVisibleRange();
  // Height and frames: phone height from the orientation (expand state with it), tablet height.
  void layOutGraph(double phoneHeight, double tabletHeight, double legendHeight = 0);
  void startRedrawTimer();
  void stopRedrawTimer();
  // One tick of the redraw: redrawForVisibleRange() once the highest visible x stayed the same.
  void redrawTick();
  // The no-readings view's message for no date; with `welcome` (nothing was ever measured) its
  // welcome form with the description of the text key.
  void showNoReadings(bool welcome, const char* descriptionKey);

  template <typename T>
  std::weak_ptr<T> weakAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  const CompressedGraphTraits& traits_;

 private:
  // The redraw ran once; it runs again whenever the graph is back in a window.
  bool redrawStarted_ = false;
};

// The part of the view model's reading every compressed graph's view model shares by name: its
// positions (dataSourceArray), the deletion mark, the latest-data flag and the drag's position
// count.
template <typename Model>
class CompressedGraphOf : public CompressedGraphView {
 public:
  using CompressedGraphView::CompressedGraphView;

 protected:
  // The view model the graph draws (none before the host sets it).
  virtual Model* model() const = 0;

  bool hasModel() const override { return model() != nullptr; }
  size_t positionCount() const override { return model() ? model()->dataSourceArray.size() : 0; }
  bool takeDeletionMark() override {
    return std::exchange(model()->updateXValueAfterDeletion, false);
  }
  void setDeletionMark(bool mark) override { model()->updateXValueAfterDeletion = mark; }
  void noteDragged() override {
    Model& m = *model();
    m.showLatestData = false;
    m.lastDataSourceIndex = static_cast<decltype(m.lastDataSourceIndex)>(m.dataSourceArray.size());
  }
};

}  // namespace vantaline
