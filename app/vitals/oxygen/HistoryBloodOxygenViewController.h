// HistoryBloodOxygenViewController: the extended history of blood oxygen and pulse: the header
// (explanation, chart/list, expand), the period filter with its custom-range entry, and either the
// graph with its oxygen/pulse switch or the readings list. Readings are deleted by a swipe and a
// confirmation (the row goes once the write committed; a failed write keeps it and says so), a
// report of the range on show is shared, and turning a phone sideways shows the graph full screen
// (list mode stays portrait). The choices of period and view are kept in user defaults; the
// custom range is the one the blood-pressure and temperature histories share. Storyboard
// "HistoryBloodOxygen", identifier its class name; built in code. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/BloodOxygen.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/CustomAlertView.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

class CustomSegmentedControl;
class HistoryBloodOxygenCompressedGraphView;

// A reading carried in a notification (the "selectedItem" of "deleteReadingAction").
class BloodOxygenItem : public platform::Object {
 public:
  explicit BloodOxygenItem(BloodOxygen value) : reading(std::move(value)) {}
  BloodOxygen reading;
  std::string description() const override { return "<BloodOxygenItem>"; }
};

class HistoryBloodOxygenViewController : public HistoryExtendedBaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate,
                                         public CustomAlertViewActionDelegate,
                                         public platform::ui::SwipeTableViewCellDelegate,
                                         public CustomHistoryDateSelectionViewDelegate,
                                         public HistoryExtendedHeaderViewDelegate {
 public:
  static constexpr const char* IDENTIFIER_UNDERSTAND_READINGS =
      "UnderstandOxygenReadingsViewController";
  static constexpr const char* selectedGraphChoiceKey = "oxygenHistorySelectedGraphChoice";
  static constexpr const char* viewTypeListKey = "oxygenHistoryViewTypeList";
  static constexpr const char* customStartKey = "bpHistoryCustomReadingStartDate";
  static constexpr const char* customEndKey = "bpHistoryCustomReadingEndDate";
  static constexpr const char* screenName = "HISTORY_OXYGEN_SCREEN";

  HistoryBloodOxygenViewController();

  std::shared_ptr<platform::ui::TableView> readingsTableView;
  std::shared_ptr<HistoryExtendedHeaderView> bloodOxygenHeaderView;
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<HistoryBloodOxygenCompressedGraphView> historyBloodOxygenCompressedGraphView;
  std::shared_ptr<CustomSegmentedControl> graphTypeSegmentedControl;
  std::shared_ptr<platform::ui::View> graphBackgroundView;
  std::shared_ptr<platform::ui::LayoutConstraint> bloodOxygenHeaderViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphTypeSegmentControlBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphBackgroundViewTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphBackgroundViewBottomConstraint;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewBottomConstraint;
  std::shared_ptr<HistoryBloodOxygenViewModel> viewModel;
  std::optional<platform::Date> customReadingStartDate;
  std::optional<platform::Date> customReadingEndDate;
  bool isGraphFullScreen = false;
  std::optional<BloodOxygen> selectedBOData;
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;
  bool isRotationRequired = false;
  int heightValue = 50;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  // A change of the view's size: the layout of the new orientation.
  void viewWillTransitionToSize(platform::ui::Size size);
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  bool shouldAutorotate() override { return isRotationRequired; }

  void shareAction() override;
  void didChangeBloodOxygenPulse();
  void reloadView();
  void updateView(bool scrollToLatest);
  void expandView(const platform::Notification& notification);
  void deleteReadingAction(const platform::Notification& notification);
  void positiveButtonActionInView(CustomAlertView& view) override;
  void swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                         platform::ui::SwipeState state) override;

  // Readings list.
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 70; }
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int section) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

  // Period filter and header.
  void didTapCalendarButton() override { customDateRangeTapped(); }
  void didSelectDateRange(platform::Date start, platform::Date end) override {
    dateRangeSelected(start, end);
  }
  void didChangeDateSelectionType(DateSelectionType type) override { dateSelectionChanged(type); }
  void headerDidTapUnderstandReading() override { understandReadingTapped(); }
  void headerDidToggleChartList() override { chartListSelectionChanged(); }
  void headerDidTapExpand() override { expandButtonTapped(); }
  void customDateRangeTapped();
  void dateRangeSelected(platform::Date start, platform::Date end);
  void dateSelectionChanged(DateSelectionType type);
  void understandReadingTapped();
  void chartListSelectionChanged();
  void expandButtonTapped();
  void finishGraphLoading(const std::function<void()>& completion);

  void applyExtendedViewType();
  void updateChartListLayout(bool reloadGraph);
  void setUpCustomReadingsDateSelectionView();
  void applyCustomDateRange(platform::Date start, platform::Date end);
  void showCustomDatePickerRow();
  void addHistoryObservers();
  void removeHistoryObservers();
  void setGraphFullScreen(bool expanded);
  void reloadGraph(std::function<void()> completion);
  void reloadGraphKeepingPosition();
  void scrollGraphToVisibleRow();
  void finishViewUpdate(bool scrollToLatest);
  void confirmDeleteReading();
  void deleteSelectedReading();

 private:
  std::shared_ptr<HistoryBloodOxygenViewController> self();
  void setPickerRowHeight(double height);
  void showDeleteConfirmation();
  void notifyOrientationChange(bool graphShown);
  void rebuildRows();
  std::optional<platform::ui::Size> lastSize_;
};

}  // namespace vantaline
