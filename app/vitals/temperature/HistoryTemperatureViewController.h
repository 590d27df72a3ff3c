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
#include "history/HistoryExtendedHeaderView.h"
#include "history/ReadingListScreen.h"
#include "vitals/temperature/HistoryTemperatureCompressedGraphView.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"
#include "vitals/temperature/TemperatureReadingCells.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

// A reading carried in a notification (the "selectedItem" of "deleteReadingAction").
class TemperatureItem : public platform::Object {
 public:
  explicit TemperatureItem(Temperature value) : reading(std::move(value)) {}
  Temperature reading;
  std::string description() const override { return "<TemperatureItem>"; }
};

// What the temperature history's readings list holds of its own.
struct TemperatureListTraits {
  using Record = Temperature;
  using Cell = HistoryTemperatureTableViewCell;
  using Item = TemperatureItem;
  using Model = HistoryTemperatureViewModel;
  static constexpr VitalDataCategory category = VitalDataCategory::temperature;
  static constexpr const char* screenName = "HISTORY_TEMPERATURE_SCREEN";
  static constexpr const char* deleteAction = "HISTORY_TEMPERATURE_DELETE_ACTION";
  static constexpr const char* deleteConfirmedAction =
      "HISTORY_TEMPERATURE_DELETE_YES_POPUP_ACTION";
  static constexpr const char* expandAction = "HISTORY_TEMPERATURE_EXPAND_GRAPH_ACTION";
  static constexpr const char* collapseAction = "HISTORY_TEMPERATURE_COLLAPSE_GRAPH_ACTION";
  static constexpr const char* graphTapAction = "HISTORY_TEMPERATURE_GRAPH_TAP_ACTION";
  static constexpr const char* listTapAction = "HISTORY_TEMPERATURE_LIST_TAP_ACTION";
  static constexpr const char* chartListScreen = screenName;
  static constexpr const char* selectedGraphChoiceKey = "temperatureHistorySelectedGraphChoice";
  static constexpr const char* viewTypeListKey = "temperatureHistoryViewTypeList";
  static constexpr const char* customStartKey = "bpHistoryCustomReadingStartDate";
  static constexpr const char* customEndKey = "bpHistoryCustomReadingEndDate";
  static constexpr const char* periodActionPrefix = "HISTORY_TEMPERATURE_";
  static constexpr const char* customCalendarAction =
      "HISTORY_TEMPERATURE_CUSTOM_TAB_CALENDAR_ACTION";
  static constexpr ScreenType screenType = ScreenType::historyTemperature;
  static constexpr auto selectPeriod = &HistoryTemperatureViewModel::setFetchType;
  static constexpr auto customRange = &HistoryTemperatureViewModel::setCustomRange;
  static std::vector<Temperature>& rows(Model& model) { return model.historyTempReadings; }
  static std::vector<Temperature>& all(Model& model) { return model.tempReadingsList; }
  template <class Screen>
  static std::optional<Temperature>& selected(Screen& screen) {
    return screen.selectedTempData;
  }
  static void show(Cell& cell,
                   const std::shared_ptr<Model>& model,
                   const std::optional<Temperature>& reading) {
    cell.historyTemperatureViewModel = model;
    cell.setTemperatureReading(reading);
  }
  static const std::optional<Temperature>& reading(const Cell& cell) {
    return cell.temperatureReading();
  }
  template <class Screen>
  static auto& header(Screen& screen) {
    return screen.temperatureHeaderView;
  }
  template <class Screen>
  static auto& graph(Screen& screen) {
    return screen.historyTemperatureCompressedGraphView;
  }
};

class HistoryTemperatureViewController
    : public ReadingListScreen<HistoryTemperatureViewController, TemperatureListTraits> {
 public:
  static constexpr const char* selectedGraphChoiceKey =
      TemperatureListTraits::selectedGraphChoiceKey;
  static constexpr const char* viewTypeListKey = TemperatureListTraits::viewTypeListKey;
  static constexpr const char* customStartKey = TemperatureListTraits::customStartKey;
  static constexpr const char* customEndKey = TemperatureListTraits::customEndKey;
  static constexpr const char* screenName = TemperatureListTraits::screenName;

  HistoryTemperatureViewController();

  std::shared_ptr<HistoryExtendedHeaderView> temperatureHeaderView;
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<HistoryTemperatureCompressedGraphView> historyTemperatureCompressedGraphView;
  std::shared_ptr<platform::ui::LayoutConstraint> temperatureHeaderViewHeightConstraint;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewTopConstraint;
  std::shared_ptr<HistoryTemperatureViewModel> viewModel;
  bool isGraphFullScreen = false;
  std::optional<Temperature> selectedTempData;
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

  void shareAction() override;
  void updateView(bool scrollToLatest);
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return viewModel->cellHeight;
  }
  // What the readings list asks of the screen.
  void prepareGraphForDeletion(const Temperature& reading);
  void refreshLatestReading() { viewModel->loadLatestReading(); }
  void reloadRows();

  // Period filter and header.
  void headerDidToggleTemperatureUnit() override { temperatureUnitToggled(); }
  void didSelectDateSelectionType(DateSelectionType type) { choosePeriod(type); }
  void expandButtonTapped();
  void temperatureUnitToggled();

  void updateLayoutForSelectedView(bool animated);
  void layOutSelectedView(bool animated) { updateLayoutForSelectedView(animated); }
  void setGraphFullScreen(bool on);
  void reloadGraphKeepingPosition(std::function<void()> completion);
  void scrollGraphToFirstVisibleRow();
  void addObservers();
  void removeObservers() override;
  void reloadReadingsList(bool scrollToLatest);

  void setPickerRowHeight(double height);

 private:
  std::shared_ptr<HistoryTemperatureViewController> self();
  std::optional<bool> lastWide_;
};

}  // namespace vantaline
