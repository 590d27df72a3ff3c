#include "vitals/temperature/HistoryTemperatureViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryNotesServices.h"
#include "history/ReadingList.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "screen/RoutedScreens.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/temperature/HistoryTemperatureCompressedGraphView.h"
#include "vitals/temperature/TemperatureDataManager.h"
#include "vitals/temperature/TemperatureReadingCells.h"

namespace vantaline {

namespace temperaturehistoryscreen {

using platform::ui::Rect;

constexpr double kGraphBottomSpace = 160;

bool screenIsPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

bool screenIsLandscape(platform::ui::InterfaceOrientation orientation) {
  return orientation == platform::ui::InterfaceOrientation::landscapeLeft ||
         orientation == platform::ui::InterfaceOrientation::landscapeRight;
}

void track(const std::string& action) {
  analyticsEvents().trackAction(action, HistoryTemperatureViewController::screenName);
}

}  // namespace temperaturehistoryscreen

using namespace temperaturehistoryscreen;

HistoryTemperatureViewController::HistoryTemperatureViewController()
    : viewModel(HistoryTemperatureViewModel::create()) {}

std::shared_ptr<HistoryTemperatureViewController> HistoryTemperatureViewController::self() {
  return std::dynamic_pointer_cast<HistoryTemperatureViewController>(shared_from_this());
}

void HistoryTemperatureViewController::loadView() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto bar = CustomHistoryDateSelectionView::create(Rect(0, 0, 375, 130));
  customDateSelectionView = bar;
  customDatePickerViewHeightConstraint =
      LayoutConstraint::constant(bar, LayoutAttribute::height, 50);
  customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
  temperatureHeaderView = HistoryExtendedHeaderView::create(Rect(0, 90, 375, 60));
  temperatureHeaderViewHeightConstraint =
      LayoutConstraint::constant(temperatureHeaderView, LayoutAttribute::height, 60);
  graphView = std::make_shared<platform::ui::View>(Rect(0, 150, 375, 260));
  graphView->setBackgroundColor(colorFromHexString("#F4F7FA", 1));
  historyTemperatureCompressedGraphView =
      HistoryTemperatureCompressedGraphView::create(Rect(0, 0, 375, 224));
  graphView->addSubview(historyTemperatureCompressedGraphView);
  graphViewTopConstraint = LayoutConstraint::constant(graphView, LayoutAttribute::top, 0);
  graphViewBottomConstraint =
      LayoutConstraint::constant(graphView, LayoutAttribute::bottom, kGraphBottomSpace);
  spaceConstraints = {LayoutConstraint::constant(root, LayoutAttribute::leading, 0),
                      LayoutConstraint::constant(root, LayoutAttribute::trailing, 0)};
  readingsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 410, 375, 257));
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{bar, temperatureHeaderView,
                                                                  graphView, readingsTableView,
                                                                  customReadingsDateSelectionView})
    root->addSubview(view);
  setView(root);
}

void HistoryTemperatureViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  auto& items = navigationItem().rightBarButtonItems;
  if (items.size() > 1)
    items[1] = std::make_shared<platform::ui::BarButtonItem>();
  setTitle(localized("temperature_history_title"));
  isRTL = themedviews::appearanceIsRightToLeft();
  customDateSelectionView->setHidden(false);
  setPickerRowHeight(50);
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    viewModel->temperatureUnitInCelsius = profile->temperatureUnit() == 0;
  historyTemperatureCompressedGraphView->historyTemperatureViewModel = viewModel;
  registerReadingListHeader(*readingsTableView);
  readingsTableView->registerCell(HistoryTemperatureTableViewCell::reuseIdentifier, [] {
    return std::make_shared<HistoryTemperatureTableViewCell>();
  });
  readingsTableView->tableFooterView = std::make_shared<platform::ui::View>(Rect(0, 0, 0, 0));
  readingsTableView->setDataSource(self());
  readingsTableView->setDelegate(self());
  setBackButton(colorFromHexString("#7D94AB", 1));
  setUpCustomRangeEntry();
  customDateSelectionView->delegate = self();
  temperatureHeaderView->goalStackView->setHidden(true);
  temperatureHeaderView->understandReadingButton->setHidden(true);
  temperatureHeaderView->temperatureStackView->setHidden(false);
  temperatureHeaderView->setTemperatureUnit(!(isRTL != viewModel->temperatureUnitInCelsius));
  temperatureHeaderView->delegate = self();
  customDateSelectionView->viewType = CustomHistoryDateSelectionView::ViewType::temperature;
  customDateSelectionView->updateAllButtonTitle();
  customDateSelectionView->configureFilterButtons();
  showLoadingOverlay();
  viewModel->setReadingRange(viewModel->fetchType);
  loadReadingsAndStoredChoices();
}

void HistoryTemperatureViewController::viewWillAppear(bool animated) {
  ReadingListScreen::viewWillAppear(animated);
  followGraphForRotation();
  addObservers();
}

void HistoryTemperatureViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  removeObservers();
  HistoryNotesServices::shared()->syncProfile();
}

void HistoryTemperatureViewController::addObservers() {
  using Screen = HistoryTemperatureViewController;
  followNotification(notificationname::deleteReadingAction(), &Screen::deleteReadingAction);
  followNotification(notificationname::updateHistoryTemperatureView(), &Screen::reloadView);
  followNotification(notificationname::temperatureGraphExpand(), &Screen::expandView);
}

void HistoryTemperatureViewController::removeObservers() {
  HistoryExtendedBaseViewController::removeObservers();
  stopFollowingNotifications();
}

void HistoryTemperatureViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  // Only a turn of the screen counts: hiding the bars in full screen changes the size too.
  const auto size = view()->bounds().size;
  const bool wide = size.width > size.height;
  if (lastWide_ && *lastWide_ != wide)
    viewWillTransitionToSize(size);
  lastWide_ = wide;
  if (screenIsPad())
    for (const auto& constraint : spaceConstraints)
      constraint->setConstant(padHorizontalMargin(1, 0));
}

void HistoryTemperatureViewController::viewWillTransitionToSize(platform::ui::Size) {
  if (screenIsPad()) {
    setGraphFullScreen(historyTemperatureCompressedGraphView->isExpand);
  } else if (auto scene = platform::ui::WindowScene::firstConnected()) {
    // The list alone stays portrait: it does not follow the device.
    if (isRotationRequired || isGraphFullScreen)
      setGraphFullScreen(isRotationRequired && screenIsLandscape(scene->interfaceOrientation()));
  }
  if (auto cell = swipedCell.lock())
    cell->hideSwipe();
}

void HistoryTemperatureViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const Rect bounds = view()->bounds();
  const double margin = spaceConstraints.empty() ? 0 : spaceConstraints.front()->constant();
  const double width = bounds.width() - 2 * margin;
  double y = 0;
  if (!isGraphFullScreen) {
    const double barHeight =
        customDateSelectionView->isHidden()
            ? 0
            : dateFilterRowHeight + customDatePickerViewHeightConstraint->constant();
    customDateSelectionView->setFrame(Rect(margin, y, width, barHeight));
    y += barHeight;
    // The header's two rows (chart/list with expand, and the unit toggle) need more than its
    // nominal height.
    const double header = temperatureHeaderViewHeightConstraint->constant() > 0 ? 96 : 0;
    temperatureHeaderView->setFrame(Rect(margin, y, width, header));
    y += header;
  }
  if (graphView->isHidden()) {
    readingsTableView->setFrame(Rect(margin, y, width, std::max(0.0, bounds.height() - y)));
  } else {
    const double bottom = isGraphFullScreen ? graphViewBottomConstraint->constant() : 0;
    const double graphHeight = isGraphFullScreen ? std::max(0.0, bounds.height() - y - bottom)
                                                 : std::min(260.0, bounds.height() - y);
    graphView->setFrame(Rect(margin, y, width, graphHeight));
    historyTemperatureCompressedGraphView->setFrame(
        Rect(0, 8, width, std::max(0.0, graphHeight - 16)));
    y += graphHeight;
    readingsTableView->setFrame(Rect(margin, y, width, std::max(0.0, bounds.height() - y)));
  }
  readingsTableView->setHidden(isGraphFullScreen);
  customReadingsDateSelectionView->setFrame(Rect(margin, 90, width, 300));
}

void HistoryTemperatureViewController::setPickerRowHeight(double height) {
  customDatePickerViewHeightConstraint->setConstant(height);
  platform::ui::View::animate(0.2, [this] { view()->setNeedsLayout(); });
}

// --- Full screen

void HistoryTemperatureViewController::expandButtonTapped() {
  isGraphFullScreen = !isGraphFullScreen;
  historyTemperatureCompressedGraphView->isExpand =
      !historyTemperatureCompressedGraphView->isExpand;
  historyTemperatureCompressedGraphView->applyExpandState();
}

void HistoryTemperatureViewController::setGraphFullScreen(bool on) {
  platform::ui::MessagePresenter::shared().hideAll();
  shouldHideStatusBar = on;
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(on, false);
  isGraphFullScreen = on;
  historyTemperatureCompressedGraphView->isExpand = on;
  if (on) {
    temperatureHeaderView->setHidden(true);
    temperatureHeaderViewHeightConstraint->setConstant(0);
    dateFilterRowHeight = 0;
    customDatePickerViewHeightConstraint->setConstant(0);
    customDateSelectionView->setHidden(true);
    auto* window = view()->window();
    double inset = window ? window->safeAreaInsets().bottom : 0;
    if (inset == 0)
      inset = screenIsPad() ? 70 : 30;
    graphViewBottomConstraint->setConstant(inset);
  } else {
    temperatureHeaderView->setHidden(false);
    temperatureHeaderViewHeightConstraint->setConstant(60);
    graphViewBottomConstraint->setConstant(kGraphBottomSpace);
    dateFilterRowHeight = 40;
    customDateSelectionView->setHidden(graphView->isHidden());
    setPickerRowHeight(graphView->isHidden() ? 0 : heightValue);
  }
  view()->setNeedsLayout();
}

// --- Chart and list

void HistoryTemperatureViewController::updateLayoutForSelectedView(bool animated) {
  followGraphForRotation();
  const bool graphShown = !graphView->isHidden();
  viewModel->isShowingGraph = graphShown;
  if (!graphShown) {
    viewModel->historyTempReadings = viewModel->readings;
    HistoryTemperatureViewModel::sortNewestFirst(viewModel->historyTempReadings);
    const int target =
        firstRowBefore(historyTemperatureCompressedGraphView->visibleWindowEndTime());
    customDateSelectionView->setHidden(true);
    setPickerRowHeight(0);
    readingsTableView->reloadData();
    readingsTableView->scrollToRow(platform::ui::IndexPath{0, target},
                                   platform::ui::TableViewScrollPosition::top, false);
    return;
  }
  customDateSelectionView->setHidden(false);
  setPickerRowHeight(heightValue);
  if (!animated)
    return;
  std::weak_ptr<HistoryTemperatureViewController> weak = self();
  auto scroll = [weak] {
    if (auto screen = weak.lock())
      screen->scrollGraphToFirstVisibleRow();
  };
  if (viewModel->graphLoading) {
    viewModel->graphLoading = false;
    reloadGraphKeepingPosition(scroll);
  } else {
    scroll();
  }
}

void HistoryTemperatureViewController::reloadGraphKeepingPosition(
    std::function<void()> completion) {
  historyTemperatureCompressedGraphView->showLoadingIndicator();
  std::weak_ptr<HistoryTemperatureViewController> weak = self();
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak, completion = std::move(completion)] {
    auto screen = weak.lock();
    if (!screen)
      return;
    // The graph's loading ends on this path whatever the rebuild finds.
    screen->historyTemperatureCompressedGraphView->reloadKeepingPosition(completion);
  });
}

void HistoryTemperatureViewController::scrollGraphToFirstVisibleRow() {
  if (auto reading = readingForGraphPosition()) {
    historyTemperatureCompressedGraphView->chartView->moveViewToX(
        viewModel->dataSourceIndex(reading->measurementLocalDate()));
    historyTemperatureCompressedGraphView->updateVisibleWindow(viewModel->showLatestData);
  }
}

// --- Unit

void HistoryTemperatureViewController::temperatureUnitToggled() {
  track("HISTORY_TEMPERATURE_TOGGLE_ACTION");
  auto& graph = *historyTemperatureCompressedGraphView;
  graph.showLoadingIndicator();
  TemperatureDataManager::shared().toggleTemperatureUnit();
  const bool selected = temperatureHeaderView->temperatureUnitToggleButton->isSelected();
  viewModel->temperatureUnitInCelsius = isRTL ? selected : !selected;
  readingsTableView->reloadData();
  std::weak_ptr<HistoryTemperatureViewController> weak = self();
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    auto screen = weak.lock();
    if (!screen)
      return;
    auto& shown = *screen->historyTemperatureCompressedGraphView;
    const double x = shown.chartView->lowestVisibleX();
    shown.refreshGraph();
    shown.chartView->notifyDataSetChanged();
    shown.chartView->moveViewToX(x);
    shown.stopLoading();
  });
}

// --- Updates

void HistoryTemperatureViewController::updateView(bool scrollToLatest) {
  reloadReadingsList(scrollToLatest);
}

void HistoryTemperatureViewController::reloadReadingsList(bool scrollToLatest) {
  readingsTableView->reloadData();
  std::weak_ptr<HistoryTemperatureViewController> weak = self();
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak, scrollToLatest] {
    auto screen = weak.lock();
    if (!screen)
      return;
    if (screen->viewModel->needsMoreReadings())
      screen->viewModel->loadNextPage();
    screen->historyTemperatureCompressedGraphView->reloadKeepingPosition(scrollToLatest);
    screen->hideLoadingOverlay();
  });
}

// --- Readings list

void HistoryTemperatureViewController::reloadRows() {
  readingsTableView->reloadData();
}

void HistoryTemperatureViewController::prepareGraphForDeletion(const Temperature& reading) {
  historyTemperatureCompressedGraphView->markUpdateAfterDeletion(reading);
}

// --- Sharing

void HistoryTemperatureViewController::shareAction() {
  track("HISTORY_TAB_SHARE_ACTION");
  std::optional<platform::Date> start = platform::Date::now();
  std::optional<platform::Date> end = start;
  if (graphView->isHidden()) {
    // The readings of the topmost and the bottom-most rows on screen.
    auto shown = visibleRowReadings();
    if (shown && !readingsTableView->indexPathsForVisibleRows().empty()) {
      if (auto date = readingShareDate(shown->first))
        start = date;
      if (auto date = readingShareDate(shown->second))
        end = date;
    }
  } else {
    start = viewModel->readingStartDate;
    end = viewModel->readingEndDate;
  }
  if (UserProfileManager::isCloudFeatureEnabled())
    showReportOptions(start, end, static_cast<int>(ShareType::Temperature));
  else
    showShareReport(start, end, ShareType::Temperature, false);
}

}  // namespace vantaline
