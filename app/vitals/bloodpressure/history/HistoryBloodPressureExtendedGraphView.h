// HistoryBloodPressureExtendedGraphView: the graph of the EXTENDED blood-pressure history: one x
// position per loaded reading, about two readings wide on screen, the systolic and diastolic lines
// (diastolic points in the reading's category colour) or the pulse line, a tooltip marker, and
// labels on the y axis only at the averages, or at the goals with a caption between them when the
// extended history screen shows goals. Dragged to its left end it adds the next page of 50
// readings and keeps the reading at the left edge in view. Expanding turns a phone to landscape and
// posts "bloodPressureGraphExpand". Built in code; main thread only.
#pragma once

#include <memory>

#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

class HistoryBloodPressureExtendedGraphView : public platform::ui::View,
                                              public platform::charts::ChartViewDelegate {
 public:
  static constexpr size_t kPageSize = 50;
  static constexpr double kPagingThreshold = 2;

  static std::shared_ptr<HistoryBloodPressureExtendedGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 240));
  explicit HistoryBloodPressureExtendedGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<HistoryBloodPressureViewModel> historyBloodPressureViewModel;
  GraphType graphViewType = GraphType::bloodPressure;
  bool isExpand = false;
  bool showGoalsSelectedByUser = false;

  void layoutSubviews() override;
  void updateChart();
  void updateNoReadingsView();
  void moveToLastReading();
  void applyExpandState();
  void didClickExpandButton();
  void chartTranslated(platform::charts::ChartViewBase& chart, double dX, double dY) override;
  void handleChartTranslation();
  // The user's choice, on the extended history screen only.
  bool shouldShowGoals() const;

 private:
  void setUp();
  void setUpChart();
  void setUpMarker();
  void setChartData();
  void configureYAxis();
};

}  // namespace vantaline
