// HistorySleepExtendedViewController: the extended sleep history. It answers the date-range bar
// (each callback handed to the screen's own handler) and the extended header: the goal edit opens
// the goal editor (view type 1), the chart/list button switches between the graph and the readings
// list (recording "HISTORY_SLEEP_LIST_TAP_ACTION" when leaving the list, else
// "HISTORY_SLEEP_GRAPH_TAP_ACTION", on "HISTORY_SLEEP") and stores whether the list is shown under
// "sleepHistoryViewTypeList", and expand toggles the full-screen graph (the screen then allows
// rotation). At load the header switches to the list when that was the user's last choice.
// Main thread only.
#pragma once

#include <memory>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"

namespace platform::ui {
class TableView;
}

namespace vantaline {

class SleepHistoryGraphView;

class HistorySleepExtendedViewController : public HistoryExtendedBaseViewController,
                                           public CustomHistoryDateSelectionViewDelegate,
                                           public HistoryExtendedHeaderViewDelegate {
 public:
  static constexpr const char* viewTypeListKey = "sleepHistoryViewTypeList";

  std::shared_ptr<HistoryExtendedHeaderView> headerView;
  // Holds the graph; hidden while the readings list is shown.
  std::weak_ptr<platform::ui::View> graphView;
  std::shared_ptr<SleepHistoryGraphView> sleepGraphView;
  std::shared_ptr<platform::ui::TableView> readingsTableView;
  bool isGraphFullScreen = false;
  bool isRotationRequired = false;

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() override { return isRotationRequired; }

  // The screen's own handlers.
  virtual void showEditGoal(int viewType);
  // Shows the list or the graph, whichever graphView's visibility says.
  virtual void refreshAfterViewSwitch(int viewType);
  virtual void showCustomDateSelection() {}
  virtual void applyDateRange(platform::Date /*startDate*/, platform::Date /*endDate*/) {}
  virtual void applyDateSelectionType(DateSelectionType /*type*/) {}

  // CustomHistoryDateSelectionViewDelegate.
  void didTapCalendarButton() override { showCustomDateSelection(); }
  void didSelectDateRange(platform::Date startDate, platform::Date endDate) override {
    applyDateRange(startDate, endDate);
  }
  void didChangeDateSelectionType(DateSelectionType type) override { applyDateSelectionType(type); }

  // HistoryExtendedHeaderViewDelegate.
  void headerDidTapEditGoal() override { showEditGoal(1); }
  void headerDidToggleChartList() override;
  void headerDidTapExpand() override;

 private:
  std::shared_ptr<platform::ui::View> graphHolder_;
};

}  // namespace vantaline
