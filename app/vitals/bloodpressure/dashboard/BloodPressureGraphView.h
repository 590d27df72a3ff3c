// BloodPressureGraphView: the line chart of the blood-pressure tile and of the standard history
// panel: the systolic and diastolic lines (or the pulse line) of its view model's readings, one x
// position per reading, with the averages (or, on the standard history screen, the goals) on the
// y axis and the readings' times under the x axis. Its owner changes the view model, the day or
// graphViewType, removes the reading pop-up (tag 102) and calls reloadChart() then
// updateNoReadingsView(); both do nothing without a view model. Built in code; main thread.
#pragma once

#include <memory>

#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/View.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace platform::ui {
class Button;
}

namespace vantaline {

class BloodPressureGraphView : public platform::ui::View {
 public:
  // The tag of the reading pop-up laid over the graph.
  static constexpr int kPopupTag = 102;

  static std::shared_ptr<BloodPressureGraphView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 200));
  explicit BloodPressureGraphView(platform::ui::Rect frame);

  std::shared_ptr<platform::charts::LineChartView> chartView;
  std::shared_ptr<NoReadingsView> noReadingsView;
  std::shared_ptr<platform::ui::Button> expandButton;
  std::shared_ptr<BloodPressureDashboardViewModel> bloodPressureViewModel;
  GraphType graphViewType = GraphType::bloodPressure;
  bool enableLongPressPopupAction = true;
  bool showGoalsSelectedByUser = false;

  // True only on the standard history screen with the goals chosen.
  bool showsUserGoals() const;
  void reloadChart();
  void updateNoReadingsView();
  void layoutSubviews() override;
};

}  // namespace vantaline
