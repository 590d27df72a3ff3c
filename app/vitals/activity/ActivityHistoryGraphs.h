// The activity histories' step bar charts and their pieces, all drawn from an
// ActivityHistoryViewModel (bars, highlights, rows and the step goal):
//  - ActivityHistoryGraphView: the compact history's graph, four bars wide, with guide lines at
//    each quarter of the axis and the goal line; its welcome view shows without stored days.
//  - HistoryActivityExtendedGraphView: the extended history's graph; it follows the phone's
//    orientation, turns to full screen with its expand button ("activityGraphExpand" posted with
//    the new state) and asks for older days when the oldest bars scroll into view.
//  - ActivityHistoryXValueFormatter: a bar's date in the region's date format (a string-table
//    entry under the region code); ActivityHistoryGraphYValueFormatter: the single goal label of
//    the left axis. ExtendedActivityGraphToolTipView: the extended graph's marker.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/GraphToolTips.h"
#include "platform/charts/BarChartView.h"
#include "platform/foundation/DateFormatter.h"
#include "ui/PlatformUiForward.h"
#include "vitals/activity/ActivityHistoryViewModel.h"

namespace vantaline {

class NoReadingsView;

// The largest of the step goal and the rows' step totals, whole steps (0 without a model).
int64_t activityHistoryMaximumSteps(const ActivityHistoryViewModel* viewModel);

// The days a history page covers: from the start's day to the end's day, either side open when
// unset (the whole history).
struct ActivityHistoryPage {
  std::optional<platform::Date> start;
  std::optional<platform::Date> end;
  bool contains(platform::Date day) const;
};

// The page the model shows: its period's start and end; open for the whole history.
ActivityHistoryPage activityHistoryPage(const ActivityHistoryViewModel* viewModel);

// The day of the chart slot at x: the row's day on a row's slot, else counted in days from the
// first row (slots before it) or the last row (slots after it); none without rows or off a whole x.
std::optional<platform::Date> activityHistorySlotDay(
    const std::vector<std::shared_ptr<HistoryActivityData>>& rows,
    double x);

class ActivityHistoryXValueFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit ActivityHistoryXValueFormatter(std::vector<std::shared_ptr<HistoryActivityData>> rows);
  // Labels the slots of a period laid out day by day: slot x, of the `days` from 0, is the
  // period's first day plus x days, with or without a row.
  ActivityHistoryXValueFormatter(std::vector<std::shared_ptr<HistoryActivityData>> rows,
                                 platform::Date firstDay,
                                 int days);
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

  const std::vector<std::shared_ptr<HistoryActivityData>> dataSource;

 private:
  std::optional<platform::Date> firstDay_;
  int days_ = 0;
  // One formatter for every label: the region's pattern in the app language.
  platform::DateFormatter formatter_;
};

class ActivityHistoryGraphYValueFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit ActivityHistoryGraphYValueFormatter(std::shared_ptr<ActivityHistoryViewModel> model);
  // The goal label ("def_goal", a blank, a line break, the goal) on the label whose band holds
  // the goal, or on the topmost label when the goal lies above every band; empty otherwise.
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

  std::shared_ptr<ActivityHistoryViewModel> viewModel;
  // The spacing of the labels, learnt from the first label above 0.
  double labelRange = 0;
};

// A dashed left-axis line: width 0.5, 3 on and 2 off, its label top left in "Lato-Regular" 13.
std::shared_ptr<platform::charts::LimitLine> makeLimitLine(const platform::graphics::Color& color,
                                                           const std::string& label,
                                                           double limit);

class ExtendedActivityGraphToolTipView : public ExtendedGraphToolTipView {
 public:
  ExtendedActivityGraphToolTipView();
  // From the nib of that name; none when it yields no marker.
  static std::shared_ptr<ExtendedActivityGraphToolTipView> instantiate();

  std::shared_ptr<platform::ui::ImageView> markerDotImageView;

  // Centred above the point: (-width / 2, -height).
  void awakeFromNib() override;
  // The entry's text, in a box no wider than its bar's slot: every bar in view shows one, so a
  // wider box would run into its neighbour's. All boxes share one text size, the largest at
  // which the widest of their texts fits the box (down to half the full size).
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
  // The width of the boxes at the chart's present slot width.
  double boxWidth() const;

 private:
  void fitWidth(double width);
  // The widest text of the entries shown with boxes, at the full size.
  double widestText(const platform::ui::Label& label) const;

  double fullWidth_ = 0;
  double labelMargins_ = 0;
};

class ActivityHistoryGraphView : public platform::ui::View,
                                 public platform::charts::ChartViewDelegate {
 public:
  explicit ActivityHistoryGraphView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 200));

  std::shared_ptr<platform::charts::BarChartView> activityGraphView;
  std::shared_ptr<platform::ui::View> welcomDisplayView;
  std::shared_ptr<ActivityHistoryViewModel> viewModel;

  void setUpChart();
  void update(std::shared_ptr<ActivityHistoryViewModel> model);
  void layoutSubviews() override;
};

class HistoryActivityExtendedGraphView : public platform::ui::View,
                                         public platform::charts::ChartViewDelegate {
 public:
  static std::shared_ptr<HistoryActivityExtendedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 300));
  explicit HistoryActivityExtendedGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::charts::BarChartView> activityGraphView;
  std::shared_ptr<NoReadingsView> welcomDisplayView;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<ActivityHistoryViewModel> viewModel;
  bool isExpand = false;

  void setUpChart();
  void update(std::shared_ptr<ActivityHistoryViewModel> model);
  void didClickExpandButton();
  void applyExpandState();
  void layoutSubviews() override;
  // Older days are paged in when the oldest two bars come into view; the bar looked at stays.
  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;

 private:
  void setUpMarker();
};

}  // namespace vantaline
