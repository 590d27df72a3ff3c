// SleepHistoryGraphView: the bar graph of both sleep histories, one bar per night (its minutes,
// at most a day), four bars wide and panned sideways, with the goal as the left axis's only
// label and a line, the marker on the highlighted bars and a welcome view when no night was ever
// stored (with nights stored but none in the period, only the chart's "no data" text).
//
// The mode is sleepHistoryViewType() at every decision: compact (STANDARD and COMPRESSED) draws
// the hours-and-minutes marker over every bar (smaller, or on two lines, where a bar's slot is
// narrow), one x unit per night with no empty slot at either end, a dashed dark goal line, the
// axis up to the longest night or the goal and, in STANDARD, scrolls to the latest bars after an
// update; extended (EXTENDED) draws the nights' labels as markers, no x labels, a solid light goal
// line and the axis to the first multiple of the goal that holds the longest night, reports a
// tapped bar, pages older nights in when the first bars come into view and follows the phone's
// orientation.
//
// isExpand is the full-screen state; updateForExpansion() applies it (the phone turns, the
// "sleepGraphExpand" notification is posted). Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/BarChartView.h"
#include "platform/charts/ChartAxis.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace vantaline {

class NoReadingsView;
class ExtendedActivityGraphToolTipView;

// The day each bar's night ended, in the night's own zone, in dayMonthFormat(); none off the
// bars and, in the extended mode, none at all.
class SleepHistoryXValueFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit SleepHistoryXValueFormatter(std::vector<SleepHistoryViewModel::Night> dataSource);
  // Labels the slots of a period laid out day by day: slot x (from 1 to the days' count) is the
  // period's first local day plus x - 1 days, with or without a night.
  SleepHistoryXValueFormatter(std::vector<SleepHistoryViewModel::Night> dataSource,
                              SleepHistoryViewModel::PeriodDays days);
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

  const std::vector<SleepHistoryViewModel::Night> _dataSource;

 private:
  std::optional<SleepHistoryViewModel::PeriodDays> days_;
};

// "def_goal" (upper-cased in the extended mode), " \n" and the goal text at the goal's minute;
// empty elsewhere and without a goal.
class SleepHistoryGraphYValueFormatter : public platform::charts::AxisValueFormatter {
 public:
  explicit SleepHistoryGraphYValueFormatter(SleepHistoryViewModel::Night viewModel);
  std::string stringForValue(double value, const platform::charts::AxisBase& axis) override;

  SleepHistoryViewModel::Night viewModel;
};

// The top of the left axis for the bars of the nights: compact, the longest night or the goal;
// extended, the first multiple of the model's goal that holds them (the longest night without a
// goal). At most two days.
double sleepHistoryAxisMaximum(const std::vector<SleepHistoryViewModel::Night>& nights,
                               const SleepHistoryViewModel* model,
                               bool extended);

class SleepHistoryGraphView : public platform::ui::View,
                              public platform::charts::ChartViewDelegate {
 public:
  explicit SleepHistoryGraphView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 260));

  std::shared_ptr<platform::charts::BarChartView> historyGraphView;
  std::shared_ptr<NoReadingsView> noHistoryDataView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  bool isExpand = false;
  std::shared_ptr<SleepHistoryViewModel> viewModel;
  std::function<void(const SleepHistoryViewModel::Night&)> barClickActionBlock;
  std::shared_ptr<platform::ui::View> tutorialBarView;
  std::shared_ptr<ExtendedActivityGraphToolTipView> extendedGraphToolTipView;

  void setUpChart();
  void update(std::shared_ptr<platform::charts::BarData> entries,
              std::vector<SleepHistoryViewModel::Night> sleepViewModels,
              std::vector<platform::charts::Highlight> highlights);
  // Applies isExpand.
  virtual void updateForExpansion();
  void didClickExpandButton();
  // The tap at the point of the chart (extended mode only): the bar under it, when the point is
  // inside the bar's sides and below its top, goes to barClickActionBlock.
  void chartTappedAt(platform::graphics::Point point);
  // The frame round the bar at the chart's centre and its marker, for a tutorial step.
  void addTutorialBarView();

  const std::vector<SleepHistoryViewModel::Night>& sleepEntries() const { return _sleepEntries; }

  void layoutSubviews() override;
  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;

 private:
  void configureXAxis();
  void configureYAxis();
  void updateGoalLimitLine();
  void setUpMarker();
  void updateNoDataView();
  platform::ui::Rect barBounds(const platform::charts::Highlight& highlight) const;

  std::shared_ptr<platform::charts::BarData> _sleepGraphEntries =
      std::make_shared<platform::charts::BarData>();
  std::vector<SleepHistoryViewModel::Night> _sleepEntries;
};

}  // namespace vantaline
