// BloodPressureGraphView: the line chart of the dashboard's blood-pressure tile and of the
// standard history panel: the systolic and diastolic lines (or the pulse line) of its view
// model's readings, one x position per reading, three readings wide and scrolled sideways, every
// point carrying its value bubble. In blood-pressure mode the y axis shows only the averages (or,
// on the standard history screen with goals chosen, the goals), with dashed grid lines at the
// quarters of the range and dashed reference lines at those two values; in pulse mode six plain
// labels and dashed horizontal grid lines. The readings' times are under the x axis.
//
// Its owner changes the view model, the day or graphViewType, removes the reading pop-up
// (removePopup()) and calls reloadChart() then updateNoReadingsView(); both do nothing without a
// view model. Every reload rebuilds data, axes and lines; an average that arrives after a later
// reload is dropped, so reference lines are never doubled and a pulse graph never gets any.
//
// A tap on a value bubble selects its reading; a long press on one opens the reading pop-up
// (CustomAccessoryView, tag 102, 170 x 80, at the point or 115 points higher in the lower half of
// the range); a scroll, a tap, expanding or collapsing removes it. The expand button turns the
// phone to landscape (and back) and posts "bloodPressureGraphExpand" with the button. Built in
// code; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace platform::charts {
class LineDataSet;
class LimitLine;
}  // namespace platform::charts

namespace vantaline {

class BloodPressureGraphView;

// The tile that hosts the graph.
class BloodPressureGraphViewDelegate {
 public:
  virtual ~BloodPressureGraphViewDelegate() = default;
  virtual void graphViewDidExpand() = 0;
  virtual void graphViewDidCollapse() = 0;
  // The user picked the reading on the graph.
  virtual void graphView(const BloodPressure& didSelect) = 0;
};

class BloodPressureGraphView : public platform::ui::View,
                               public platform::charts::ChartViewDelegate {
 public:
  // The tag of the reading pop-up laid over the graph.
  static constexpr int kPopupTag = 102;
  static constexpr double popupWidth = 170;
  static constexpr double popupHeight = 80;
  static constexpr double popupHalfWidth = 85;
  static constexpr double popupRaise = 115;
  // How close to a point a touch must be, in axis units, to be on its value bubble.
  static constexpr double hitToleranceX = 0.2;
  static constexpr double hitBelow = -5;
  static constexpr double hitAbove = 30;

  static std::shared_ptr<BloodPressureGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 200));
  explicit BloodPressureGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  // Selected while the graph is expanded.
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> expandButtonTopSpace;
  std::string limitLineColor = "#0A1F44";
  std::string chartGridLineColor = "#E5EFF7";
  double dataPointCircleRadius = 5;
  // 300 on a tablet, else 200.
  double graphViewDefaultHeight = 200;
  std::shared_ptr<BloodPressureDashboardViewModel> bloodPressureViewModel;
  GraphType graphViewType = GraphType::bloodPressure;
  std::weak_ptr<BloodPressureGraphViewDelegate> delegate;
  bool enableLongPressPopupAction = true;
  bool showGoalsSelectedByUser = false;

  // True only on the standard history screen with the goals chosen.
  bool showsUserGoals() const;

  // Rebuilds data, axes and lines from the view model; nothing without one or without readings.
  void reloadChart();
  // The welcome or no-readings message over the chart, and the expand button's visibility.
  void updateNoReadingsView();
  void layoutSubviews() override;
  void updateGraphHeight();
  // Removes the reading pop-up when there is one.
  void removePopup();

  void singleTapOnGraph(platform::ui::GestureRecognizer& sender);
  void longTap(platform::ui::GestureRecognizer& sender);
  void didClickExpandButton(platform::Object* sender);
  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;

  // A touch at the point of the chart lies on the value bubble of its nearest highlighted point.
  bool isOnValueBubble(platform::ui::Point point) const;

  // Shows the welcome message (the user never measured) or the day's no-readings message on the
  // view: the welcome description tells a paired watch's user how its readings arrive.
  static void showNoReadingsMessage(NoReadingsView& view,
                                    platform::Date readingDate,
                                    bool everMeasured);

 private:
  void setUp();
  void setUpChart();
  void setUpMarker();
  void setChartData();
  void setUpXAxis();
  void setUpLeftAxis();
  void updateLimitLines();
  void addGridLines();
  void addReferenceLines(int64_t systolic, int64_t diastolic);
  std::shared_ptr<platform::charts::LimitLine> makeLimitLine(double value,
                                                             const std::string& colorHex,
                                                             bool showsLabel) const;
  // The points of a series for the readings that have its value, and the pressure points'
  // circle colours, one per point.
  std::vector<platform::charts::EntryPtr> measured(DataSetType type) const;
  std::vector<platform::graphics::Color> measuredColors() const;
  std::shared_ptr<platform::charts::LineDataSet> makeSystolicDataSet() const;
  std::shared_ptr<platform::charts::LineDataSet> makeDiastolicDataSet() const;
  std::shared_ptr<platform::charts::LineDataSet> makePulseDataSet() const;
  bool isPulse() const { return graphViewType == GraphType::pulse; }
  // Asks the view model for the averages; the answer reaches `apply` only while no later reload
  // has run.
  void whenAverageArrives(std::function<void(BloodPressureGraphView&, int64_t, int64_t)> apply);

  // Counts the reloads, so that an average answers only the reload that asked for it.
  uint64_t reloadGeneration_ = 0;
};

}  // namespace vantaline
