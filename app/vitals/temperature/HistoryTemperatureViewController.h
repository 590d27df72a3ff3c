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

#include "base/NotificationExtensions.h"
#include "data/Temperature.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/ReadingListScreen.h"
#include "screen/RoutedScreens.h"
#include "ui/PlatformUiForward.h"
#include "vitals/temperature/HistoryTemperatureCompressedGraphView.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"
#include "vitals/temperature/TemperatureReadingCells.h"

namespace vantaline {

using TemperatureItem = ReadingItem<Temperature>;

// What the temperature history's readings list holds of its own.
struct TemperatureListTraits {
  using Record = Temperature;
  using Cell = HistoryTemperatureTableViewCell;
  using Item = TemperatureItem;
  using Graph = HistoryTemperatureCompressedGraphView;
  using Model = HistoryTemperatureViewModel;
  static constexpr VitalDataCategory category = VitalDataCategory::temperature;
  static constexpr const char* screenName = "HISTORY_TEMPERATURE_SCREEN";
  static constexpr const char* graphTapAction = "HISTORY_TEMPERATURE_GRAPH_TAP_ACTION";
  static constexpr const char* listTapAction = "HISTORY_TEMPERATURE_LIST_TAP_ACTION";
  static constexpr const char* chartListScreen = screenName;
  static constexpr const char* defaultsPrefix = "temperatureHistory";
  static constexpr const char* analyticsPrefix = "HISTORY_TEMPERATURE_";
  static constexpr ScreenType screenType = ScreenType::historyTemperature;
  static constexpr const char* titleKey = "temperature_history_title";
  static constexpr auto barType = CustomHistoryDateSelectionView::ViewType::temperature;
  static constexpr ShareType shareType = ShareType::Temperature;
  // In list mode the report runs from the bottom row's reading (the oldest on show) to the top
  // row's, and needs a visible row.
  static constexpr bool shareStartsAtTopRow = false;
  static constexpr bool shareNeedsVisibleRow = true;
  static constexpr bool listScrollAnimated = false;
  static constexpr double padWidthFraction = 1;
  static const std::string& reloadNotification() {
    return notificationname::updateHistoryTemperatureView();
  }
  static const std::string& expandNotification() {
    return notificationname::temperatureGraphExpand();
  }
  static void setPeriodDates(Model& model) { model.setReadingRange(model.fetchType); }
  static bool needsNextPage(const Model& model) { return model.needsMoreReadings(); }
  static int graphPosition(const Model& model, const Temperature& reading) {
    return model.dataSourceIndex(reading.measurementLocalDate());
  }
  static constexpr auto selectPeriod = &HistoryTemperatureViewModel::setFetchType;
  static constexpr auto customRange = &HistoryTemperatureViewModel::setCustomRange;
  static std::vector<Temperature>& rows(Model& model) { return model.historyTempReadings; }
  static std::vector<Temperature>& all(Model& model) { return model.tempReadingsList; }
  static void show(Cell& cell,
                   const std::shared_ptr<Model>& model,
                   const std::optional<Temperature>& reading) {
    cell.historyTemperatureViewModel = model;
    cell.setTemperatureReading(reading);
  }
  static const std::optional<Temperature>& reading(const Cell& cell) {
    return cell.temperatureReading();
  }
};

class HistoryTemperatureViewController
    : public ReadingListScreen<HistoryTemperatureViewController, TemperatureListTraits> {
 public:
  // The shared parts under this screen's names.
  std::shared_ptr<HistoryExtendedHeaderView>& temperatureHeaderView = headerView;
  std::shared_ptr<HistoryTemperatureCompressedGraphView>& historyTemperatureCompressedGraphView =
      compressedGraphView;
  std::shared_ptr<platform::ui::LayoutConstraint>& temperatureHeaderViewHeightConstraint =
      headerViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewTopConstraint;
  std::optional<Temperature>& selectedTempData = selectedReading;
  bool isRTL = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void updateView(bool scrollToLatest) { reloadReadingsList(scrollToLatest); }
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return viewModel->cellHeight;
  }
  // What the readings list asks of the screen.
  void prepareGraphForDeletion(const Temperature& reading) {
    historyTemperatureCompressedGraphView->markUpdateAfterDeletion(reading);
  }
  void refreshLatestReading() { viewModel->loadLatestReading(); }
  void reloadRows() { readingsTableView->reloadData(); }

  // Period filter and header.
  void headerDidToggleTemperatureUnit() override { temperatureUnitToggled(); }
  void didSelectDateSelectionType(DateSelectionType type) { choosePeriod(type); }
  void temperatureUnitToggled();

  void updateLayoutForSelectedView(bool animated) { layOutChartOrList(animated); }
  void layOutSelectedView(bool animated) { updateLayoutForSelectedView(animated); }
  void setGraphFullScreen(bool on);
  void reloadGraphKeepingPosition(std::function<void()> completion) {
    reloadGraphThen(std::move(completion));
  }
  void scrollGraphToFirstVisibleRow() { moveGraphToListedReading(); }
  void removeObservers() override;
  void reloadReadingsList(bool scrollToLatest) { reloadListThenGraph(scrollToLatest); }
};

}  // namespace vantaline
