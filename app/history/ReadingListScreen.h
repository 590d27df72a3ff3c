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
// Around the list it holds the steps both extended list screens take alike: the views they
// start from (bar, custom readings entry, header, graph container, list, side spaces) and the
// set-up of the loaded view (title, empty help button, table, delegates, filter buttons, first
// load); the observers while shown (delete request, reload notice, expand notice); the screen
// rotates only while `isRotationRequired` (set while the graph is shown) and a phone turned
// sideways shows the graph full screen (a tablet keeps the graph's own state); the full-screen
// graph's bars, header and period bar; the period buttons, the custom range entry and the calendar
// strip load their range, the picker row taking 50 points, or 95 while a custom range is applied;
// it hides the tab bar and unlocks every orientation when it appears; "…GraphExpand" notifications
// with a bool turn the full-screen graph on or off; the header's chart/list switch is kept in user
// defaults and lays out the chart or the list (the list opening at the graph's window end, the
// graph moving to the list's reading); the list and then the graph reload after a change; the share
// button's report of the range on show.
//
// The traits name what differs: `Record`, `Cell`, `Item` (the notification's payload), `Model`,
// `category`, `screenName`, `titleKey`, `barType` (the filter buttons), `shareType`,
// `shareStartsAtTopRow` and `shareNeedsVisibleRow` (the list's report range),
// `listScrollAnimated`, `padWidthFraction`, `reloadNotification()`, `expandNotification()`,
// `analyticsPrefix` (of the delete, expand, collapse, period and
// calendar actions), `graphTapAction`, `listTapAction` and `chartListScreen` (the chart/list
// switch's), `defaultsPrefix` (of the user defaults keys "…SelectedGraphChoice" and
// "…ViewTypeList"), `screenType` (of the custom readings entry), `selectPeriod` and `customRange`
// (the view model's steps that load a period and a range), `setPeriodDates(model)`,
// `needsNextPage(model)`, `graphPosition(model, reading)`, `rows(model)` and `all(model)` (the
// rows on show and every reading of the period), `Graph` (the compressed graph), `show(cell, model,
// reading)` and `reading(cell)`. The screen gives `prepareGraphForDeletion(reading)`,
// `refreshLatestReading()`, `reloadRows()` (after a page or a deletion's update),
// `updateView(scrollToLatest)`, `setGraphFullScreen(on)` (after `showGraphFullScreen`, its own
// constraints) and `layOutSelectedView(animated)`. Main thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/ReadingList.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WindowScene.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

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
  using Model = typename Traits::Model;
  using Graph = typename Traits::Graph;

  // The custom range the blood-pressure, oxygen and temperature histories share.
  static constexpr const char* customStartKey = "bpHistoryCustomReadingStartDate";
  static constexpr const char* customEndKey = "bpHistoryCustomReadingEndDate";

  ReadingListScreen() : viewModel(Model::create()) {}

  std::shared_ptr<Model> viewModel;
  // The header in the vital's form and its height; the graph; the reading waiting for the delete
  // confirmation. The screen names them as its own.
  std::shared_ptr<HistoryExtendedHeaderView> headerView;
  std::shared_ptr<platform::ui::LayoutConstraint> headerViewHeightConstraint;
  std::shared_ptr<Graph> compressedGraphView;
  std::optional<Record> selectedReading;
  std::shared_ptr<platform::ui::TableView> readingsTableView;
  // The graph's container; hidden, the list is shown alone.
  std::shared_ptr<platform::ui::View> graphView;
  // The side spaces, set on a tablet.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewBottomConstraint;
  bool isGraphFullScreen = false;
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
  void headerDidTapExpand() override { expandButtonTapped(); }

  // The views both screens start from: the white root, the period bar with its picker row (50),
  // the custom readings entry, the header (60 high), the graph's container with its bottom space,
  // the list and the side spaces. `installListViews` puts them in the screen's view.
  std::shared_ptr<platform::ui::View> makeListViews(double graphBottomSpace) {
    using platform::ui::LayoutAttribute;
    using platform::ui::LayoutConstraint;
    using platform::ui::Rect;
    auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
    root->setBackgroundColor(platform::graphics::Color::whiteColor());
    customDateSelectionView = CustomHistoryDateSelectionView::create(Rect(0, 0, 375, 130));
    customDatePickerViewHeightConstraint =
        LayoutConstraint::constant(customDateSelectionView, LayoutAttribute::height, 50);
    customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
    headerView = HistoryExtendedHeaderView::create(Rect(0, 50, 375, 60));
    headerViewHeightConstraint =
        LayoutConstraint::constant(headerView, LayoutAttribute::height, 60);
    graphView = std::make_shared<platform::ui::View>(Rect(0, 110, 375, 557));
    graphViewBottomConstraint =
        LayoutConstraint::constant(graphView, LayoutAttribute::bottom, graphBottomSpace);
    spaceConstraints = {LayoutConstraint::constant(root, LayoutAttribute::leading, 0),
                        LayoutConstraint::constant(root, LayoutAttribute::trailing, 0)};
    readingsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 110, 375, 557));
    return root;
  }

  // The bar, the header, then `middle` in its order and the custom readings entry on top.
  void installListViews(const std::shared_ptr<platform::ui::View>& root,
                        std::initializer_list<std::shared_ptr<platform::ui::View>> middle) {
    root->addSubview(customDateSelectionView);
    root->addSubview(headerView);
    for (const auto& view : middle)
      root->addSubview(view);
    root->addSubview(customReadingsDateSelectionView);
    setView(root);
  }

  // The bar and the header from the top inside the side spaces (neither while the graph is full
  // screen): the bar as high as what it shows (its button row, the range line, the period strip
  // of a week or month filter), then the header `headerHeight` high; the custom readings entry
  // below the button row. Answers the side margin, the width inside the spaces and the top of
  // what follows.
  struct ListFrame {
    double margin;
    double width;
    double y;
  };
  ListFrame layOutBarAndHeader(double headerHeight) {
    using platform::ui::Rect;
    const double margin = spaceConstraints.empty() ? 0 : spaceConstraints.front()->constant();
    const double width = view()->bounds().width() - 2 * margin;
    double y = 0;
    if (!isGraphFullScreen) {
      const double bar =
          customDateSelectionView->isHidden() ? 0 : customDateSelectionView->fittingHeight();
      customDateSelectionView->setFrame(Rect(margin, 0, width, bar));
      headerView->setFrame(Rect(margin, bar, width, headerHeight));
      y = bar + headerHeight;
    }
    customReadingsDateSelectionView->setFrame(Rect(margin, 90, width, 300));
    return {margin, width, y};
  }

  // The set-up both screens share once the base's and the screen's own have run: the tutorial
  // help button replaced by an empty item (the share button stays), the title, the period bar
  // shown at 50, the list's rows, header and empty footer, the back button's tint, the custom
  // readings entry, the delegates, the header's goal row hidden, the vital's filter buttons (which
  // choose the current period); then the indicator, the period's dates and the first load.
  void setUpReadingList() {
    auto& items = navigationItem().rightBarButtonItems;
    if (items.size() > 1)
      items[1] = std::make_shared<platform::ui::BarButtonItem>();
    setTitle(localized(Traits::titleKey));
    customDateSelectionView->setHidden(false);
    setPickerRowHeight(50);
    registerReadingListHeader(*readingsTableView);
    readingsTableView->registerCell(Cell::reuseIdentifier, [] { return std::make_shared<Cell>(); });
    readingsTableView->tableFooterView =
        std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 0, 0));
    readingsTableView->setDataSource(self());
    readingsTableView->setDelegate(self());
    setBackButton(colorFromHexString("#7D94AB", 1));
    setUpCustomRangeEntry();
    customDateSelectionView->delegate = self();
    headerView->goalStackView->setHidden(true);
    headerView->delegate = self();
    customDateSelectionView->viewType = Traits::barType;
    customDateSelectionView->updateAllButtonTitle();
    customDateSelectionView->configureFilterButtons();
    showLoadingOverlay();
    Traits::setPeriodDates(model());
    loadReadingsAndStoredChoices();
  }

  // While the screen shows: the delete request, the view model's reload notice and the graph's
  // expand notice.
  void addObservers() {
    followNotification(notificationname::deleteReadingAction(),
                       &ReadingListScreen::deleteReadingAction);
    followNotification(Traits::reloadNotification(), &ReadingListScreen::reloadView);
    followNotification(Traits::expandNotification(), &ReadingListScreen::expandView);
  }

  // The picker row's height, laid out over 0.2 s.
  void setPickerRowHeight(double height) {
    customDatePickerViewHeightConstraint->setConstant(height);
    platform::ui::View::animate(0.2, [this] { view()->setNeedsLayout(); });
  }

  // A turn of the screen (hiding the bars in full screen changes the size too, and does not
  // count); on a tablet the side spaces leave the vital's share of the width.
  void viewWillLayoutSubviews() override {
    HistoryExtendedBaseViewController::viewWillLayoutSubviews();
    if (turnedSinceLastLayout())
      viewWillTransitionToSize(view()->bounds().size);
    if (onTablet())
      for (const auto& constraint : spaceConstraints)
        constraint->setConstant(padHorizontalMargin(Traits::padWidthFraction, 0));
  }

  // A tablet keeps the graph's own full-screen state; a phone shows the graph full screen in
  // landscape, while the graph is shown (the list alone keeps portrait). An open row closes.
  void viewWillTransitionToSize(platform::ui::Size) {
    if (onTablet()) {
      screen().setGraphFullScreen(graph().isExpand);
    } else if (isRotationRequired || isGraphFullScreen) {
      auto scene = platform::ui::WindowScene::firstConnected();
      const auto orientation =
          scene ? scene->interfaceOrientation() : platform::ui::Screen::main().orientation();
      screen().setGraphFullScreen(isRotationRequired && isLandscapeOrientation(orientation));
    }
    if (auto cell = swipedCell.lock())
      cell->hideSwipe();
  }

  // The header's expand button: the full-screen flag and the graph's flip, and the graph turns the
  // screen and posts its expand notice.
  void expandButtonTapped() {
    isGraphFullScreen = !isGraphFullScreen;
    graph().isExpand = !graph().isExpand;
    graph().applyExpandState();
  }

  // The steps of the full-screen graph both screens take: pop-ups gone, the status and navigation
  // bars hidden while on, the flag and the graph's `isExpand`; on, the header and the period bar
  // are hidden and take no height; off, the header is back at 60 and the bar follows the mode
  // (hidden with the list alone, else `heightValue` high). The screen lays out its graph after.
  void showGraphFullScreen(bool on) {
    platform::ui::MessagePresenter::shared().hideAll();
    shouldHideStatusBar = on;
    if (auto* navigation = navigationController())
      navigation->setNavigationBarHidden(on, false);
    isGraphFullScreen = on;
    graph().isExpand = on;
    headerView->setHidden(on);
    headerViewHeightConstraint->setConstant(on ? 0 : 60);
    if (on) {
      customDatePickerViewHeightConstraint->setConstant(0);
      customDateSelectionView->setHidden(true);
    } else {
      customDateSelectionView->setHidden(graphView->isHidden());
      setPickerRowHeight(graphView->isHidden() ? 0 : heightValue);
    }
  }

  // The chart or the list, after the switch or the stored view: rotation follows the graph. The
  // list alone: its rows are every loaded reading newest first, the bar goes, and the list opens
  // at the first reading older than the graph's window end. The graph: the bar is back and, when
  // asked, the graph (rebuilt first when a load is waiting) moves to the list's reading.
  void layOutChartOrList(bool moveGraph) {
    followGraphForRotation();
    const bool graphShown = !graphView->isHidden();
    model().isShowingGraph = graphShown;
    if (!graphShown) {
      listLoadedReadings();
      const int target = firstRowBefore(graph().visibleEndMillis());
      customDateSelectionView->setHidden(true);
      setPickerRowHeight(0);
      screen().reloadRows();
      readingsTableView->scrollToRow(platform::ui::IndexPath{0, target},
                                     platform::ui::TableViewScrollPosition::top,
                                     Traits::listScrollAnimated);
      return;
    }
    customDateSelectionView->setHidden(false);
    setPickerRowHeight(heightValue);
    if (!moveGraph)
      return;
    std::weak_ptr<Screen> weak = self();
    auto scroll = [weak] {
      if (auto screen = weak.lock())
        screen->moveGraphToListedReading();
    };
    if (model().graphLoading) {
      model().graphLoading = false;
      reloadGraphThen(scroll);
    } else {
      scroll();
    }
  }

  // The graph rebuilt at its place under its indicator 0.2 s on, then `completion`.
  void reloadGraphThen(std::function<void()> completion) {
    graph().showGraphLoading();
    std::weak_ptr<Screen> weak = self();
    platform::DispatchQueue::main()->asyncAfter(0.2, [weak, completion = std::move(completion)] {
      if (auto screen = weak.lock())
        screen->graph().reloadKeepingPosition(completion);
    });
  }

  // The graph under its indicator, rebuilt by `rebuild` 0.2 s on at the same scroll position.
  void redrawGraphInPlaceLater(void (Graph::*rebuild)()) {
    graph().showGraphLoading();
    std::weak_ptr<Screen> weak = self();
    platform::DispatchQueue::main()->asyncAfter(0.2, [weak, rebuild] {
      auto screen = weak.lock();
      if (!screen)
        return;
      auto& shown = screen->graph();
      const double x = shown.chartView->lowestVisibleX();
      (shown.*rebuild)();
      shown.chartView->notifyDataSetChanged();
      shown.chartView->moveViewToX(x);
      shown.hideGraphLoading();
    });
  }

  // The graph moves to the reading the list shows (`readingForGraphPosition`).
  void moveGraphToListedReading() {
    if (auto reading = readingForGraphPosition()) {
      graph().chartView->moveViewToX(Traits::graphPosition(model(), *reading));
      graph().updateVisibleRange(model().showLatestData);
    }
  }

  // The list reloads; 0.2 s on, the next page loads when the graph's window needs it, the graph
  // rebuilds at its place (or at the newest) and the indicator ends.
  void reloadListThenGraph(bool scrollToLatest) {
    screen().reloadRows();
    std::weak_ptr<Screen> weak = self();
    platform::DispatchQueue::main()->asyncAfter(0.2, [weak, scrollToLatest] {
      auto screen = weak.lock();
      if (!screen)
        return;
      if (Traits::needsNextPage(*screen->viewModel))
        screen->viewModel->loadNextPage();
      screen->graph().reloadKeepingPosition(scrollToLatest);
      screen->hideLoadingOverlay();
    });
  }

  // The share button: a report of the range on show (the report options for a cloud user, else
  // the share screen). Chart mode: the graph's range. The list alone: the dates of the readings of
  // the topmost and the bottom-most visible rows (in the vital's order, `shareStartsAtTopRow`);
  // without readings, or with no visible row where the vital asks for one, both ends are now.
  void shareAction() override {
    analyticsEvents().trackAction("HISTORY_TAB_SHARE_ACTION", Traits::screenName);
    std::optional<platform::Date> start = platform::Date::now();
    std::optional<platform::Date> end = start;
    if (graphView->isHidden()) {
      auto shown = visibleRowReadings();
      if (shown && (!Traits::shareNeedsVisibleRow ||
                    !readingsTableView->indexPathsForVisibleRows().empty())) {
        const auto& [first, last] =
            Traits::shareStartsAtTopRow ? *shown : std::pair{shown->second, shown->first};
        if (auto date = readingShareDate(first))
          start = date;
        if (auto date = readingShareDate(last))
          end = date;
      }
    } else {
      start = model().readingStartDate;
      end = model().readingEndDate;
    }
    shareRangeReport(start, end, Traits::shareType);
  }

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
      analyticsEvents().trackAction(analyticsName(button.period + "_TAB_SEGMENT_ACTION"),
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
    showCustomReadingsEntry(customStartKey, customEndKey);
    analyticsEvents().trackAction(analyticsName("CUSTOM_TAB_CALENDAR_ACTION"), Traits::screenName);
  }

  // A range set in the custom readings entry: kept (for the other histories too), shown on the
  // bar, loaded on the next turn; the picker row grows to 95.
  void applyCustomRange(platform::Date start, platform::Date end) {
    keepCustomRange(start, end, customStartKey, customEndKey);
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
    hideTabBarAndTurnFreely();
    followGraphForRotation();
    addObservers();
  }

  // "…GraphExpand": a bool object turns the full-screen graph on or off; anything else is ignored.
  void expandView(const platform::Notification& notification) {
    if (auto expanded =
            graphExpandRequest(notification, Traits::analyticsPrefix, Traits::screenName))
      screen().setGraphFullScreen(*expanded);
  }

  // The view model's reload notice: the list and graph update on the next turn, at the newest.
  void reloadView() { callOnMainLater(self(), &Screen::updateView, true); }

  // The header's chart/list switch: the other view, kept for the next visit.
  void chartListSelectionChanged() {
    auto& graph = *screen().graphView;
    analyticsEvents().trackAction(graph.isHidden() ? Traits::graphTapAction : Traits::listTapAction,
                                  Traits::chartListScreen);
    graph.setHidden(!graph.isHidden());
    screen().layOutSelectedView(true);
    platform::UserDefaults::standard()->setBool(graph.isHidden(), viewTypeListKey());
  }

  // The header and the graph follow the view model's chart or list view.
  void applyExtendedViewType() {
    auto& header = *headerView;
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
    const auto stored = platform::UserDefaults::standard()->integerForKey(
        std::string(Traits::defaultsPrefix) + "SelectedGraphChoice");
    if (stored >= 1 && stored <= 7)
      selectDateFilter(static_cast<ReadingFetchType>(stored));
    if (platform::UserDefaults::standard()->boolForKey(viewTypeListKey()))
      headerView->actionChangeSelectionView(nullptr);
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
    const auto row =
        rowForGraphPosition(*readingsTableView, rows.size(), Traits::all(model()).size(),
                            readingsTableView->rectForRow(platform::ui::IndexPath{0, 0}).height());
    if (!row)
      return std::nullopt;
    return rows[*row];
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
    listLoadedReadings();
    screen().reloadRows();
  }

  // --- Deleting

  // The swipe button of a row: the row and its reading wait for the confirmation.
  void deleteSwipeButtonTapped(platform::ui::IndexPath indexPath, const Record& reading) {
    model().selectedIndexPath = indexPath;
    selectedReading = reading;
    confirmDeleteReading();
  }

  void confirmDeleteReading() {
    analyticsEvents().trackAction(analyticsName("DELETE_ACTION"), Traits::screenName);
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
      selectedReading = item->reading;
    }
    showDeleteConfirmation();
  }

  void positiveButtonActionInView(CustomAlertView&) override { deleteSelectedReading(); }

  void deleteSelectedReading() {
    analyticsEvents().trackAction(analyticsName("DELETE_YES_POPUP_ACTION"), Traits::screenName);
    auto& selected = selectedReading;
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
  // The rows become every loaded reading, newest first (a stable sort).
  void listLoadedReadings() {
    auto& rows = Traits::rows(model());
    rows = model().readings;
    sortNewestFirst(rows);
  }
  // The vital's analytics action: its prefix ("HISTORY_OXYGEN_") and the action's own name.
  static std::string analyticsName(const std::string& action) {
    return Traits::analyticsPrefix + action;
  }
  static std::string viewTypeListKey() {
    return std::string(Traits::defaultsPrefix) + "ViewTypeList";
  }
  static bool onTablet() { return mainScreenIsPad(); }
  Screen& screen() { return static_cast<Screen&>(*this); }
  Graph& graph() { return *compressedGraphView; }
  typename Traits::Model& model() { return *screen().viewModel; }
  std::shared_ptr<Screen> self() { return std::dynamic_pointer_cast<Screen>(shared_from_this()); }
};

}  // namespace vantaline
