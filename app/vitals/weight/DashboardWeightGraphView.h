// DashboardWeightGraphView: the weight graph of the dashboard's weight cards and the
// body-composition graph of the muscle-and-fat card. It plots a WeightGraphViewModel's readings
// one x position per reading (oldest left), every point highlighted so each carries its marker,
// with the goal line and its guide lines on the weight graph. Its look is the region's weight
// history type, read afresh wherever the look decides something; the chart is set up again for a
// look it was not set up for. Its host sets viewModel, graphType, graphViewType and delegate,
// then runs the refresh sequence after each load: updateGraphData(), updateEmptyState(),
// moveToNewest(), updateGoalLine(), configureMarker().
// Neither step changes the host's model: each works on a copy (filtered to the readings with a
// body-composition value on the body-composition graph). Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "history/GraphToolTips.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace vantaline {

// Where the graph sits: on a dashboard card or on a history screen.
enum class WeightGraphType { dashboard = 0, history = 1 };

class DashboardWeightGraphView;

class DashboardWeightGraphViewDelegate {
 public:
  virtual ~DashboardWeightGraphViewDelegate() = default;
  virtual void graphViewDidSelectGraphExpandButton(DashboardWeightGraphView& /*graph*/) {}
  virtual void graphViewDidSelectGraphCollapseButton(DashboardWeightGraphView& /*graph*/) {}
  virtual void graphViewDidSelectReading(DashboardWeightGraphView& /*graph*/,
                                         const Weight& /*reading*/) {}
  // Hosts that page older readings in answer true and load them in paginateView().
  virtual bool paginates() const { return false; }
  virtual void paginateView() {}
};

// The marker of the EXTENDED and COMPRESSED styles: the entry's text above (or, for the lower
// body-composition line, below) its point.
class ExtendedWeightGraphToolTipView : public platform::charts::ViewMarker {
 public:
  ExtendedWeightGraphToolTipView();
  static std::shared_ptr<ExtendedWeightGraphToolTipView> create();

  std::shared_ptr<platform::ui::Label> markerlabel;
  int dataSetIndex = 0;
  WeightDataSetType upperDirectionDataSet = WeightDataSetType::skeletalMuscle;
  WeightGraphViewType graphType = WeightGraphViewType::weight;

  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
  platform::graphics::Point offsetForDrawing(platform::graphics::Point point) override;
};

// The STANDARD body-composition marker: "<value>%", whole values without decimals. Its box sits
// above its point; when that box would cover the other line's point of the same reading, it goes
// below the point (arrow pointing up) if it fits there above the x axis labels.
class BodyCompositionToolTipView : public GraphToolTipBase {
 public:
  using GraphToolTipBase::GraphToolTipBase;
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
  void draw(platform::graphics::GraphicsContext& context, platform::graphics::Point point) override;
  // 23 -> "23%", 23.45 -> "23.45%"; none for values without a whole 64-bit form.
  static std::optional<std::string> percentText(double value);
  // Where a value box stands from its point: above it unless that covers another line's point
  // at the same reading or a piece of any line; then below it, else beside it (right, else
  // left), where that stays clear of the other points, of the lines, of the date labels and of
  // the chart's edges. Over or under its point the box keeps right of the left axis' labels.
  enum class Placement { above, below, right, left };
  // The box (arrow excluded) drawn for the point at `placement`.
  platform::ui::Rect boxFor(platform::graphics::Point point, Placement placement) const;
  // Where the box for the point of the last refreshed entry goes.
  Placement placementFor(platform::graphics::Point point) const;

 private:
  int dataSetIndex_ = 0;
  double entryX_ = 0;
};

class DashboardWeightGraphView : public platform::ui::View,
                                 public platform::charts::ChartViewDelegate {
 public:
  static constexpr const char* labelColor = "#0A1F44";
  static constexpr const char* limitLineColor = "#0A1F44";
  static constexpr const char* gridColor = "#E5EFF7";
  static constexpr const char* bodyFatLegendColor = "#3770B6";
  static constexpr const char* skeletalMuscleLegendColor = "#AC4430";
  static constexpr double graphViewDefaultHeight = 250;
  static constexpr double legendRowHeight = 30;

  static std::shared_ptr<DashboardWeightGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, graphViewDefaultHeight));
  explicit DashboardWeightGraphView(platform::ui::Rect frame);

  std::shared_ptr<WeightGraphViewModel> viewModel;
  WeightGraphType graphType = WeightGraphType::dashboard;
  WeightGraphViewType graphViewType = WeightGraphViewType::weight;
  // STANDARD (dated x axis, small value bubbles) or EXTENDED and COMPRESSED (no x axis, large
  // tooltips, older readings asked for at the left edge): the region's weight history type.
  FeatureType featureType() const;
  std::weak_ptr<DashboardWeightGraphViewDelegate> delegate;

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::Button> expandButtonOnLeft;
  // The legend row over the chart (capitalised names) and the legend-entry buttons (icons).
  std::shared_ptr<platform::ui::View> extendedLegendsView;
  std::shared_ptr<platform::ui::Button> bodyFatLegendButton;
  std::shared_ptr<platform::ui::Button> skeletalLegendButton;
  std::shared_ptr<platform::ui::Button> bodyFatButton;
  std::shared_ptr<platform::ui::Button> skeletalMuscleButton;
  double height = graphViewDefaultHeight;

  bool isBodyComposition() const {
    return graphViewType == WeightGraphViewType::otherBodyCompositions;
  }

  // The refresh sequence.
  void updateGraphData();
  void updateEmptyState();
  void moveToNewest();
  void updateGoalLine();
  void configureMarker();
  void refresh();

  void updateExpandButton(bool hidden);
  void updateLegendVisibility(bool hidden);
  void didClickExpandButton();
  void singleTapOnGraph(platform::ui::Point point);
  // The marker inset and size around a highlighted point within which a tap selects it.
  static bool tapSelects(platform::ui::Point tapped, const platform::charts::Highlight& highlight);

  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;
  void layoutSubviews() override;

  // The copy the graph draws: the model's readings, for the body-composition graph only those
  // with a body-fat or skeletal-muscle value; its latest reading loaded.
  std::shared_ptr<WeightGraphViewModel> workingCopy() const;

 private:
  void setupGraph();
  // The chart's set-up for the current look, run again whenever the look differs from the one it
  // last ran for.
  void configureChart();
  void configureChartForLook();
  void configureXAxis(const WeightGraphViewModel& copy);
  void configureYAxis();
  void setExpandLabels(bool collapse);
  std::shared_ptr<platform::charts::LimitLine> limitLine(const std::string& color,
                                                         double value) const;
  std::shared_ptr<platform::charts::LineDataSet> dataSet(const WeightGraphViewModel& copy,
                                                         WeightDataSetType set) const;

  std::optional<FeatureType> chartLook_;
  std::shared_ptr<platform::ui::GestureRecognizer> tapRecognizer_;
};

}  // namespace vantaline
