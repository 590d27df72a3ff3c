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

#include "base/NotificationExtensions.h"
#include "data/BloodOxygen.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/ReadingListScreen.h"
#include "screen/RoutedScreens.h"
#include "ui/PlatformUiForward.h"
#include "vitals/oxygen/HistoryBloodOxygenCompressedGraphView.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"
#include "vitals/oxygen/OxygenReadingCells.h"

namespace vantaline {

class CustomSegmentedControl;

using BloodOxygenItem = ReadingItem<BloodOxygen>;

// What the oxygen history's readings list holds of its own.
struct BloodOxygenListTraits {
  using Record = BloodOxygen;
  using Cell = HistoryBloodOxygenTableViewCell;
  using Item = BloodOxygenItem;
  using Graph = HistoryBloodOxygenCompressedGraphView;
  using Model = HistoryBloodOxygenViewModel;
  static constexpr VitalDataCategory category = VitalDataCategory::bloodOxygen;
  static constexpr const char* screenName = "HISTORY_OXYGEN_SCREEN";
  // The chart/list switch is counted with the blood-pressure history's names.
  static constexpr const char* graphTapAction = "HISTORY_BP_GRAPH_TAP_ACTION";
  static constexpr const char* listTapAction = "HISTORY_BP_LIST_TAP_ACTION";
  static constexpr const char* chartListScreen = "HISTORY_BP";
  static constexpr const char* defaultsPrefix = "oxygenHistory";
  static constexpr const char* analyticsPrefix = "HISTORY_OXYGEN_";
  static constexpr ScreenType screenType = ScreenType::historyOxygen;
  static constexpr const char* titleKey = "oxygen_history_title";
  static constexpr auto barType = CustomHistoryDateSelectionView::ViewType::oxygen;
  static constexpr ShareType shareType = ShareType::Oxygen;
  // In list mode the report runs from the bottom row's reading (the oldest) to the top row's,
  // and with no row visible both ends are the first row's.
  static constexpr bool shareStartsAtTopRow = false;
  static constexpr bool shareNeedsVisibleRow = false;
  static constexpr bool listScrollAnimated = true;
  // On a tablet the screen takes 67 % of the width.
  static constexpr double padWidthFraction = 0.67;
  static const std::string& reloadNotification() {
    return notificationname::updateHistoryOxygenView();
  }
  static const std::string& expandNotification() { return notificationname::oxygenGraphExpand(); }
  static void setPeriodDates(Model& model) { model.updateReadingDates(model.fetchType); }
  static bool needsNextPage(const Model& model) { return model.needsNextPage(); }
  static int graphPosition(const Model& model, const BloodOxygen& reading) {
    return model.scrollIndex(reading.measurementLocalDate());
  }
  static constexpr auto selectPeriod = &HistoryBloodOxygenViewModel::selectPeriod;
  static constexpr auto customRange = &HistoryBloodOxygenViewModel::applyCustomRange;
  static std::vector<BloodOxygen>& rows(Model& model) { return model.historyBOReadings; }
  static std::vector<BloodOxygen>& all(Model& model) { return model.boReadingsList; }
  static void show(Cell& cell,
                   const std::shared_ptr<Model>& model,
                   const std::optional<BloodOxygen>& reading) {
    cell.historyBloodOxygenViewModel = model;
    cell.bloodOxygenReading = reading;
    cell.configure();
  }
  static const std::optional<BloodOxygen>& reading(const Cell& cell) {
    return cell.bloodOxygenReading;
  }
};

class HistoryBloodOxygenViewController
    : public ReadingListScreen<HistoryBloodOxygenViewController, BloodOxygenListTraits> {
 public:
  static constexpr const char* IDENTIFIER_UNDERSTAND_READINGS =
      "UnderstandOxygenReadingsViewController";

  // The shared parts under this screen's names.
  std::shared_ptr<HistoryExtendedHeaderView>& bloodOxygenHeaderView = headerView;
  std::shared_ptr<HistoryBloodOxygenCompressedGraphView>& historyBloodOxygenCompressedGraphView =
      compressedGraphView;
  std::shared_ptr<CustomSegmentedControl> graphTypeSegmentedControl;
  std::shared_ptr<platform::ui::View> graphBackgroundView;
  std::shared_ptr<platform::ui::LayoutConstraint>& bloodOxygenHeaderViewHeightConstraint =
      headerViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphTypeSegmentControlBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphBackgroundViewTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphBackgroundViewBottomConstraint;
  std::optional<BloodOxygen>& selectedBOData = selectedReading;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void didChangeBloodOxygenPulse();
  void updateView(bool scrollToLatest);
  // What the readings list asks of the screen.
  void prepareGraphForDeletion(const BloodOxygen& reading);
  void refreshLatestReading() { viewModel->refreshLatestReading(); }
  void reloadRows();

  // Period filter and header.
  void headerDidTapUnderstandReading() override { understandReadingTapped(); }
  void customDateRangeTapped() { openCustomRangeEntry(); }
  void dateSelectionChanged(DateSelectionType type) { choosePeriod(type); }
  void applyCustomDateRange(platform::Date start, platform::Date end) {
    applyCustomRange(start, end);
  }
  void understandReadingTapped();

  // The graph takes the list's whole place: in chart mode the list is hidden, not kept under it.
  void updateChartListLayout(bool reloadGraph) {
    readingsTableView->setHidden(!graphView->isHidden());
    layOutChartOrList(reloadGraph);
  }
  void layOutSelectedView(bool animated) { updateChartListLayout(animated); }
  void setGraphFullScreen(bool expanded);
  void reloadGraph(std::function<void()> completion) { reloadGraphThen(std::move(completion)); }
  void scrollGraphToVisibleRow() { moveGraphToListedReading(); }
};

}  // namespace vantaline
