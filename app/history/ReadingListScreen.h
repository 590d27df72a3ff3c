// ReadingListScreen: the readings list of an extended history screen, for a vital's screen to
// derive from as `class Screen : public ReadingListScreen<Screen, Traits>`. It is the table's data
// source and delegate: one section of the view model's rows (newest first; one placeholder row
// when there are none) in the vital's cells, each reading row with the Delete swipe button; the
// section header of the vital's category (70 points) and an empty footer; the open row followed;
// a pull past the table's end loading the next page. It deletes a reading after the
// "delete_reading_alert_message" confirmation, asked from the swipe button or the
// "deleteReadingAction" notification (whose "selectedItem" is the vital's item): the rows lose it
// once the write committed (a failed write keeps it and says so), the category's upload is
// queued and the screen updates.
//
// Around the list it holds the steps both extended list screens take alike: the screen rotates
// only while `isRotationRequired` (set while the graph is shown); the period buttons, the custom
// range entry and the calendar strip load their range, the picker row taking 50 points, or 95
// while a custom range is applied; it hides the tab bar and unlocks every orientation when it
// appears; "…GraphExpand" notifications with a bool turn the full-screen graph on or off; the
// header's chart/list switch is kept in user defaults; the readings are fetched when the screen
// loads and the stored period and view are chosen again; the list tells which readings its
// visible rows show.
//
// The traits name what differs: `Record`, `Cell`, `Item` (the notification's payload), `Model`,
// `category`, `screenName`, `deleteAction`, `deleteConfirmedAction`, `expandAction`,
// `collapseAction`, `graphTapAction`, `listTapAction`, `chartListScreen`, `periodActionPrefix` and
// `customCalendarAction` (analytics), `selectedGraphChoiceKey`, `viewTypeListKey`,
// `customStartKey` and `customEndKey` (user defaults), `screenType` (of the custom readings entry),
// `selectPeriod` and `customRange` (the view model's steps that load a period and a range),
// `rows(model)` and `all(model)` (the rows on show and every reading of the period),
// `selected(screen)` (the reading waiting for confirmation), `header(screen)`, `graph(screen)`,
// `show(cell, model, reading)` and `reading(cell)`. The screen gives `viewModel`, `graphView`,
// `prepareGraphForDeletion(reading)`, `refreshLatestReading()`, `reloadRows()` (after a page or a
// deletion's update), `updateView(scrollToLatest)`, `setGraphFullScreen(on)`,
// `expandButtonTapped()`, `setPickerRowHeight(height)` and `layOutSelectedView(animated)`. Main
// thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/ReadingList.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "ui/AppHost.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace vantaline {

template <class Screen, class Traits>
class ReadingListScreen : public HistoryExtendedBaseViewController,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate,
                          public CustomAlertViewActionDelegate,
                          public platform::ui::SwipeTableViewCellDelegate,
                          public CustomHistoryDateSelectionViewDelegate,
                          public HistoryExtendedHeaderViewDelegate {
 public:
  using Record = typename Traits::Record;
  using Cell = typename Traits::Cell;

  std::shared_ptr<platform::ui::TableView> readingsTableView;
  // The row whose swipe buttons are open.
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;
  bool isRotationRequired = false;
  // The picker row's height in chart mode: 50, or 95 while a custom range is applied.
  int heightValue = 50;
  std::optional<platform::Date> customReadingStartDate;
  std::optional<platform::Date> customReadingEndDate;

  // The bar and the header.
  void didTapCalendarButton() override { openCustomRangeEntry(); }
  void didSelectDateRange(platform::Date start, platform::Date end) override {
    loadCustomRange(start, end);
  }
  void didChangeDateSelectionType(DateSelectionType type) override { choosePeriod(type); }
  void headerDidToggleChartList() override { chartListSelectionChanged(); }
  void headerDidTapExpand() override { screen().expandButtonTapped(); }

  // The screen may turn exactly while the graph is shown.
  void followGraphForRotation() {
    isRotationRequired = !screen().graphView->isHidden();
    setNeedsUpdateOfSupportedInterfaceOrientations();
  }

  // A period button of the bar: its analytics action, the period loaded on the next turn (the
  // buttons that load nothing end the indicator at once), the picker row at its plain height and
  // the custom readings entry hidden for every loading button but yearly.
  void choosePeriod(DateSelectionType type) {
    followGraphForRotation();
    showLoadingOverlay();
    graph().highLightedChartEntry.reset();
    customReadingsDateSelectionView->resignFirstResponder();
    const auto button = periodButton(type);
    if (button.fetch) {
      analyticsEvents().trackAction(
          std::string(Traits::periodActionPrefix) + button.period + "_TAB_SEGMENT_ACTION",
          Traits::screenName);
      if (*button.fetch != ReadingFetchType::all)
        model().fetchType = *button.fetch;
      callOnMainLater(screen().viewModel, Traits::selectPeriod, *button.fetch);
      if (button.plainPickerRow) {
        heightValue = 50;
        customReadingsDateSelectionView->setHidden(true);
      }
    } else {
      // Nothing loads for these, so nothing would end the indicator.
      hideLoadingOverlay();
    }
    screen().setPickerRowHeight(screen().graphView->isHidden() ? 0 : heightValue);
  }

  // The bar's calendar button: the custom readings entry on the range kept last.
  void openCustomRangeEntry() {
    showCustomReadingsEntry(Traits::customStartKey, Traits::customEndKey);
    analyticsEvents().trackAction(Traits::customCalendarAction, Traits::screenName);
  }

  // A range set in the custom readings entry: kept (for the other histories too), shown on the
  // bar, loaded on the next turn; the picker row grows to 95.
  void applyCustomRange(platform::Date start, platform::Date end) {
    keepCustomRange(start, end, Traits::customStartKey, Traits::customEndKey);
    followGraphForRotation();
    customReadingStartDate = start;
    customReadingEndDate = end;
    loadCustomRange(start, end);
    heightValue = 95;
    screen().setPickerRowHeight(95);
  }

  // A range chosen on the bar's calendar strip, loaded on the next turn.
  void loadCustomRange(platform::Date start, platform::Date end) {
    showLoadingOverlay();
    callOnMainLater(screen().viewModel, Traits::customRange, start, end);
  }

  // The custom readings entry: hidden until asked for; the range it sets is applied.
  void setUpCustomRangeEntry() {
    std::weak_ptr<Screen> weak = self();
    setUpCustomReadingsEntry(Traits::screenType, [weak](platform::Date start, platform::Date end) {
      if (auto screen = weak.lock())
        screen->applyCustomRange(start, end);
    });
  }

  bool shouldAutorotate() override { return isRotationRequired; }
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override {
    return isRotationRequired ? platform::ui::InterfaceOrientationMask::all
                              : platform::ui::InterfaceOrientationMask::portrait;
  }

  void viewWillAppear(bool animated) override {
    HistoryExtendedBaseViewController::viewWillAppear(animated);
    if (auto* tabs = tabBarController())
      tabs->isTabBarHidden = true;
    if (auto host = AppHost::current())
      host->setOrientationLock(platform::ui::InterfaceOrientationMask::all);
  }

  // "…GraphExpand": a bool object turns the full-screen graph on or off; anything else is ignored.
  void expandView(const platform::Notification& notification) {
    if (!notification.object.isBool())
      return;
    const bool expanded = notification.object.boolValue();
    analyticsEvents().trackAction(expanded ? Traits::expandAction : Traits::collapseAction,
                                  Traits::screenName);
    screen().setGraphFullScreen(expanded);
  }

  // The view model's reload notice: the list and graph update on the next turn, at the newest.
  void reloadView() {
    std::weak_ptr<Screen> weak = self();
    platform::DispatchQueue::main()->async([weak] {
      if (auto screen = weak.lock())
        screen->updateView(true);
    });
  }

  // The header's chart/list switch: the other view, kept for the next visit.
  void chartListSelectionChanged() {
    auto& graph = *screen().graphView;
    analyticsEvents().trackAction(graph.isHidden() ? Traits::graphTapAction : Traits::listTapAction,
                                  Traits::chartListScreen);
    graph.setHidden(!graph.isHidden());
    screen().layOutSelectedView(true);
    platform::UserDefaults::standard()->setBool(graph.isHidden(), Traits::viewTypeListKey);
  }

  // The header and the graph follow the view model's chart or list view.
  void applyExtendedViewType() {
    auto& header = *Traits::header(screen());
    header.extendedViewType = model().extendedViewType;
    header.setUpButtons();
    screen().graphView->setHidden(model().extendedViewType == HistoryExtendedViewType::list);
    screen().layOutSelectedView(false);
  }

  // Every valid reading into the view model, which reloads; then the period and the view chosen
  // on the last visit (a stored period outside 1 to 7 chooses nothing).
  void loadReadingsAndStoredChoices() {
    std::weak_ptr<typename Traits::Model> weakModel = screen().viewModel;
    Record::fetchValidReadingsAsync(true, [weakModel](std::vector<Record> readings) {
      if (auto model = weakModel.lock()) {
        model->readings = std::move(readings);
        model->reloadReadings();
      }
    });
    applyExtendedViewType();
    std::weak_ptr<Screen> weak = self();
    platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
      if (auto screen = weak.lock())
        screen->graph().reloadKeepingPosition(true);
    });
    const auto stored =
        platform::UserDefaults::standard()->integerForKey(Traits::selectedGraphChoiceKey);
    if (stored >= 1 && stored <= 7)
      selectDateFilter(static_cast<ReadingFetchType>(stored));
    if (platform::UserDefaults::standard()->boolForKey(Traits::viewTypeListKey))
      Traits::header(screen())->actionChangeSelectionView(nullptr);
  }

  // The readings of the topmost and the bottom-most visible rows (the first row's for both while
  // no row is visible); none without readings.
  std::optional<std::pair<Record, Record>> visibleRowReadings() {
    const auto& rows = Traits::rows(model());
    if (model().readings.empty() || rows.empty())
      return std::nullopt;
    auto visible = readingsTableView->indexPathsForVisibleRows();
    const size_t last = rows.size() - 1;
    const size_t top = visible.empty() ? 0 : std::min<size_t>(visible.front().row, last);
    const size_t bottom = visible.empty() ? 0 : std::min<size_t>(visible.back().row, last);
    return std::pair{rows[top], rows[bottom]};
  }

  // The reading the graph moves to after the list: the topmost visible row's, or the one below it
  // once the first row has scrolled out of sight (more than one reading listed); the row below
  // the last one stands for the last one.
  std::optional<Record> readingForGraphPosition() {
    const auto& rows = Traits::rows(model());
    if (rows.empty())
      return std::nullopt;
    auto visible = readingsTableView->indexPathsForVisibleRows();
    size_t row = visible.empty() ? 0 : static_cast<size_t>(visible.front().row);
    if (readingsTableView->contentOffset().y >=
            readingsTableView->rectForRow(platform::ui::IndexPath{0, 0}).height() &&
        Traits::all(model()).size() > 1)
      ++row;
    return rows[std::min(row, rows.size() - 1)];
  }

  // The first row older than the moment (the graph's window end), 0 without one.
  int firstRowBefore(std::optional<int64_t> moment) {
    const auto& rows = Traits::rows(model());
    if (moment)
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].measurementLocalDate() < *moment)
          return static_cast<int>(i);
    return 0;
  }

  int numberOfRowsInSection(platform::ui::TableView&, int) override {
    return std::max<int>(1, static_cast<int>(Traits::rows(model()).size()));
  }

  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override {
    auto cell = std::dynamic_pointer_cast<Cell>(
        table.dequeueReusableCell(Cell::reuseIdentifier, indexPath));
    if (!cell)
      return std::make_shared<platform::ui::TableViewCell>();
    cell->setSwipeDelegate(self());
    for (const auto& button : std::vector(cell->rightButtons()))
      button->removeFromSuperview();
    cell->hideSwipe();
    const auto& rows = Traits::rows(model());
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= rows.size()) {
      Traits::show(*cell, screen().viewModel, std::nullopt);
      return cell;
    }
    Traits::show(*cell, screen().viewModel, rows[row]);
    std::weak_ptr<Screen> weak = self();
    addDeleteSwipeButton(*cell, [weak](platform::ui::SwipeTableViewCell& swiped) {
      auto screen = weak.lock();
      auto* shown = dynamic_cast<Cell*>(&swiped);
      if (!screen || !shown || !Traits::reading(*shown))
        return true;
      const Record reading = *Traits::reading(*shown);
      const auto& rows = Traits::rows(screen->model());
      platform::ui::IndexPath at{0, 0};
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].startDate() == reading.startDate())
          at = platform::ui::IndexPath{0, static_cast<int>(i)};
      screen->deleteSwipeButtonTapped(at, reading);
      return true;
    });
    return cell;
  }

  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 70; }
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int) override {
    return readingListHeader(table, Traits::category);
  }
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override {
    return emptyReadingListFooter();
  }

  void swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                         platform::ui::SwipeState state) override {
    rememberSwipedCell(swipedCell, cell, state);
  }

  // A pull past the end of a list longer than one page of the period loads the next page; the
  // rows become every loaded reading, newest first.
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override {
    if (&scrollView != readingsTableView.get())
      return;
    auto& m = model();
    if (!shouldLoadNextPage(scrollView, m.isPaging, Traits::rows(m).size(), Traits::all(m).size(),
                            static_cast<size_t>(readingListPageSize(m.fetchType))))
      return;
    m.loadNextPage();
    m.graphLoading = true;
    auto& rows = Traits::rows(m);
    rows = m.readings;
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
      return a.measurementLocalDate() > b.measurementLocalDate();
    });
    screen().reloadRows();
  }

  // --- Deleting

  // The swipe button of a row: the row and its reading wait for the confirmation.
  void deleteSwipeButtonTapped(platform::ui::IndexPath indexPath, const Record& reading) {
    model().selectedIndexPath = indexPath;
    Traits::selected(screen()) = reading;
    confirmDeleteReading();
  }

  void confirmDeleteReading() {
    analyticsEvents().trackAction(Traits::deleteAction, Traits::screenName);
    showDeleteConfirmation();
  }

  // "deleteReadingAction": its "selectedItem" must be the vital's item (anything else is
  // ignored); without user info the reading already waiting is asked for again.
  void deleteReadingAction(const platform::Notification& notification) {
    if (notification.userInfo.isDictionary()) {
      auto item = std::dynamic_pointer_cast<typename Traits::Item>(
          notification.userInfo["selectedItem"].asObject());
      if (!item)
        return;
      Traits::selected(screen()) = item->reading;
    }
    showDeleteConfirmation();
  }

  void positiveButtonActionInView(CustomAlertView&) override { deleteSelectedReading(); }

  void deleteSelectedReading() {
    analyticsEvents().trackAction(Traits::deleteConfirmedAction, Traits::screenName);
    auto& selected = Traits::selected(screen());
    if (!selected)
      return;
    screen().prepareGraphForDeletion(*selected);
    auto& m = model();
    if (deleteListedReading(*selected, {m.readings, Traits::all(m), Traits::rows(m)},
                            Traits::category)) {
      m.selectedIndexPath.reset();
      selected.reset();
      m.graphLoading = true;
      screen().refreshLatestReading();
    } else {
      // The reading stays in the lists and in the database; the user is told.
      showAlert(localized("def_something_went_wrong"));
    }
    screen().updateView(m.scrollToLatest);
  }

 protected:
  void showDeleteConfirmation() { showDeleteReadingConfirmation(self(), shouldAutorotate()); }

 private:
  Screen& screen() { return static_cast<Screen&>(*this); }
  auto& graph() { return *Traits::graph(screen()); }
  typename Traits::Model& model() { return *screen().viewModel; }
  std::shared_ptr<Screen> self() { return std::dynamic_pointer_cast<Screen>(shared_from_this()); }
};

}  // namespace vantaline
