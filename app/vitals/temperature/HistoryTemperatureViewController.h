// HistoryTemperatureViewController: the extended history of body temperature: the header
// (chart/list, expand, °C/°F), the period filter with its custom-range entry, and the graph with
// the readings list below it, the list alone, or the graph alone full screen. Readings are
// deleted by a swipe (or the "deleteReadingAction" notification) and a confirmation: the row goes
// once the write committed; a failed write keeps it and says so. A report of the range on show is
// shared; the unit toggled here reaches the cloud with the profile when the screen goes. The
// choices of period and view are kept in user defaults; the custom range is the one the
// blood-pressure and oxygen histories share. Storyboard "HistoryTemperature", identifier its class
// name; built in code. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/Temperature.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/CustomAlertView.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

class HistoryTemperatureCompressedGraphView;

// A reading carried in a notification (the "selectedItem" of "deleteReadingAction").
class TemperatureItem : public platform::Object {
 public:
  explicit TemperatureItem(Temperature value) : reading(std::move(value)) {}
  Temperature reading;
  std::string description() const override { return "<TemperatureItem>"; }
};

class HistoryTemperatureViewController : public HistoryExtendedBaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate,
                                         public CustomAlertViewActionDelegate,
                                         public platform::ui::SwipeTableViewCellDelegate,
                                         public CustomHistoryDateSelectionViewDelegate,
                                         public HistoryExtendedHeaderViewDelegate {
 public:
  static constexpr const char* selectedGraphChoiceKey = "temperatureHistorySelectedGraphChoice";
  static constexpr const char* viewTypeListKey = "temperatureHistoryViewTypeList";
  static constexpr const char* customStartKey = "bpHistoryCustomReadingStartDate";
  static constexpr const char* customEndKey = "bpHistoryCustomReadingEndDate";
  static constexpr const char* screenName = "HISTORY_TEMPERATURE_SCREEN";

  HistoryTemperatureViewController();

  std::shared_ptr<platform::ui::TableView> readingsTableView;
  std::shared_ptr<HistoryExtendedHeaderView> temperatureHeaderView;
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<HistoryTemperatureCompressedGraphView> historyTemperatureCompressedGraphView;
  std::shared_ptr<platform::ui::LayoutConstraint> temperatureHeaderViewHeightConstraint;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewTopConstraint;
  std::shared_ptr<HistoryTemperatureViewModel> viewModel;
  std::optional<platform::Date> customReadingStartDate;
  std::optional<platform::Date> customReadingEndDate;
  bool isGraphFullScreen = false;
  std::optional<Temperature> selectedTempData;
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;
  bool isRotationRequired = false;
  int heightValue = 50;
  bool isRTL = false;
  // The filter-row height: 40, 0 in full screen.
  double dateFilterRowHeight = 40;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  void viewWillTransitionToSize(platform::ui::Size size);
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  bool shouldAutorotate() override { return isRotationRequired; }

  void shareAction() override;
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
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return viewModel->cellHeight;
  }
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 70; }
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int section) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

  // Period filter and header.
  void didTapCalendarButton() override { customDateSelectionRequested(); }
  void didSelectDateRange(platform::Date start, platform::Date end) override {
    didSelectPeriod(start, end);
  }
  void didChangeDateSelectionType(DateSelectionType type) override {
    didSelectDateSelectionType(type);
  }
  void headerDidToggleChartList() override { chartListSelectionChanged(); }
  void headerDidTapExpand() override { expandButtonTapped(); }
  void headerDidToggleTemperatureUnit() override { temperatureUnitToggled(); }
  void customDateSelectionRequested();
  void didSelectPeriod(platform::Date start, platform::Date end);
  void didSelectDateSelectionType(DateSelectionType type);
  void chartListSelectionChanged();
  void expandButtonTapped();
  void temperatureUnitToggled();

  void applyExtendedViewType();
  void updateLayoutForSelectedView(bool animated);
  void setGraphFullScreen(bool on);
  void reloadGraphKeepingPosition(std::function<void()> completion);
  void scrollGraphToFirstVisibleRow();
  void configureCustomReadingsDateView();
  void applyCustomReadingDates(platform::Date start, platform::Date end);
  void addObservers();
  void removeObservers() override;
  void reloadReadingsList(bool scrollToLatest);
  void deleteSwipeButtonTapped(platform::ui::IndexPath indexPath, const Temperature& reading);
  void confirmDeleteReading();
  void deleteSelectedReading();

 private:
  std::shared_ptr<HistoryTemperatureViewController> self();
  void setPickerRowHeight(double height);
  void showDeleteConfirmation();
  void updateRotation();
  std::optional<bool> lastWide_;
};

}  // namespace vantaline
