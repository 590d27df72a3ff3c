#include "vitals/oxygen/HistoryBloodOxygenViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CustomReadingsDateSelectionView.h"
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
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "screen/RoutedScreens.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/oxygen/HistoryBloodOxygenCompressedGraphView.h"
#include "vitals/oxygen/OxygenReadingCells.h"

namespace vantaline {

namespace oxygenhistoryscreen {

using platform::ui::Rect;

constexpr double kControlHeight = 36;

bool screenIsPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

bool screenIsLandscape(platform::ui::InterfaceOrientation orientation) {
  return orientation == platform::ui::InterfaceOrientation::landscapeLeft ||
         orientation == platform::ui::InterfaceOrientation::landscapeRight;
}

void trackHistoryAction(const std::string& action,
                        const std::string& screen = "HISTORY_OXYGEN_SCREEN") {
  analyticsEvents().trackAction(action, screen);
}

void rowsNewestFirst(std::vector<BloodOxygen>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) {
    return a.measurementLocalDate() > b.measurementLocalDate();
  });
}

}  // namespace oxygenhistoryscreen

using namespace oxygenhistoryscreen;

HistoryBloodOxygenViewController::HistoryBloodOxygenViewController()
    : viewModel(HistoryBloodOxygenViewModel::create()) {}

std::shared_ptr<HistoryBloodOxygenViewController> HistoryBloodOxygenViewController::self() {
  return std::dynamic_pointer_cast<HistoryBloodOxygenViewController>(shared_from_this());
}

void HistoryBloodOxygenViewController::loadView() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto bar = CustomHistoryDateSelectionView::create(Rect(0, 0, 375, 130));
  customDateSelectionView = bar;
  customDatePickerViewHeightConstraint =
      LayoutConstraint::constant(bar, LayoutAttribute::height, 50);
  customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
  bloodOxygenHeaderView = HistoryExtendedHeaderView::create(Rect(0, 50, 375, 60));
  bloodOxygenHeaderViewHeightConstraint =
      LayoutConstraint::constant(bloodOxygenHeaderView, LayoutAttribute::height, 60);
  graphView = std::make_shared<platform::ui::View>(Rect(0, 110, 375, 557));
  graphBackgroundView = std::make_shared<platform::ui::View>(graphView->bounds());
  graphBackgroundView->setBackgroundColor(colorFromHexString("#F4F7FA", 1));
  graphView->addSubview(graphBackgroundView);
  historyBloodOxygenCompressedGraphView =
      HistoryBloodOxygenCompressedGraphView::create(Rect(0, 0, 375, 260));
  graphView->addSubview(historyBloodOxygenCompressedGraphView);
  graphTypeSegmentedControl = std::make_shared<CustomSegmentedControl>(Rect(20, 300, 335, 36));
  graphView->addSubview(graphTypeSegmentedControl);
  graphTypeSegmentControlBottomConstraint = LayoutConstraint::constant(
      graphTypeSegmentedControl, LayoutAttribute::bottom, screenIsPad() ? 70 : 30);
  graphBackgroundViewTopConstraint =
      LayoutConstraint::constant(graphBackgroundView, LayoutAttribute::top, 0);
  graphBackgroundViewBottomConstraint =
      LayoutConstraint::constant(graphBackgroundView, LayoutAttribute::bottom, 0);
  graphViewBottomConstraint = LayoutConstraint::constant(graphView, LayoutAttribute::bottom, 0);
  spaceConstraints = {LayoutConstraint::constant(root, LayoutAttribute::leading, 0),
                      LayoutConstraint::constant(root, LayoutAttribute::trailing, 0)};
  readingsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 110, 375, 557));
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{bar, bloodOxygenHeaderView,
                                                                  readingsTableView, graphView,
                                                                  customReadingsDateSelectionView})
    root->addSubview(view);
  setView(root);
}

void HistoryBloodOxygenViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  auto& items = navigationItem().rightBarButtonItems;
  if (items.size() > 1)
    items[1] = std::make_shared<platform::ui::BarButtonItem>();
  graphTypeSegmentedControl->setOptions(localized("def_oxygen") + "|" + localized("def_pulse"));
  graphTypeSegmentedControl->updateView();
  graphTypeSegmentedControl->setSelectedIndex(1);
  std::weak_ptr<HistoryBloodOxygenViewController> weak = self();
  graphTypeSegmentedControl->addTarget(platform::ui::ControlEvent::valueChanged, [weak](auto&) {
    if (auto screen = weak.lock())
      screen->didChangeBloodOxygenPulse();
  });
  setTitle(localized("oxygen_history_title"));
  setPickerRowHeight(50);
  customDateSelectionView->setHidden(false);
  historyBloodOxygenCompressedGraphView->historyBloodOxygenViewModel = viewModel;
  historyBloodOxygenCompressedGraphView->onExpandStateApplied = nullptr;
  readingsTableView->registerCell(HistoryBloodOxygenTableViewCell::reuseIdentifier, [] {
    return std::make_shared<HistoryBloodOxygenTableViewCell>();
  });
  registerReadingListHeader(*readingsTableView);
  readingsTableView->setDataSource(self());
  readingsTableView->setDelegate(self());
  setBackButton(colorFromHexString("#7D94AB", 1));
  setUpCustomRangeEntry();
  customDateSelectionView->delegate = self();
  bloodOxygenHeaderView->goalStackView->setHidden(true);
  bloodOxygenHeaderView->delegate = self();
  customDateSelectionView->viewType = CustomHistoryDateSelectionView::ViewType::oxygen;
  customDateSelectionView->updateAllButtonTitle();
  customDateSelectionView->configureFilterButtons();
  showLoadingOverlay();
  viewModel->updateReadingDates(viewModel->fetchType);
  loadReadingsAndStoredChoices();
}

void HistoryBloodOxygenViewController::viewWillAppear(bool animated) {
  ReadingListScreen::viewWillAppear(animated);
  followGraphForRotation();
  addHistoryObservers();
  // The time format may have changed on another screen.
  viewModel->forgetRowsTimeFormat();
}

void HistoryBloodOxygenViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  removeHistoryObservers();
}

void HistoryBloodOxygenViewController::addHistoryObservers() {
  using Screen = HistoryBloodOxygenViewController;
  followNotification(notificationname::deleteReadingAction(), &Screen::deleteReadingAction);
  followNotification(notificationname::updateHistoryOxygenView(), &Screen::reloadView);
  followNotification(notificationname::oxygenGraphExpand(), &Screen::expandView);
}

void HistoryBloodOxygenViewController::removeHistoryObservers() {
  stopFollowingNotifications();
}

void HistoryBloodOxygenViewController::notifyOrientationChange(bool graphShown) {
  isRotationRequired = graphShown;
  setNeedsUpdateOfSupportedInterfaceOrientations();
}

void HistoryBloodOxygenViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  const auto size = view()->bounds().size;
  if (lastSize_ && (lastSize_->width != size.width || lastSize_->height != size.height))
    viewWillTransitionToSize(size);
  lastSize_ = size;
  if (screenIsPad())
    for (const auto& constraint : spaceConstraints)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
}

void HistoryBloodOxygenViewController::viewWillTransitionToSize(platform::ui::Size) {
  if (screenIsPad()) {
    setGraphFullScreen(historyBloodOxygenCompressedGraphView->isExpand);
  } else {
    auto scene = platform::ui::WindowScene::firstConnected();
    const auto orientation =
        scene ? scene->interfaceOrientation() : platform::ui::Screen::main().orientation();
    // In list mode the screen keeps portrait: it does not follow the device.
    if (isRotationRequired || isGraphFullScreen)
      setGraphFullScreen(isRotationRequired && screenIsLandscape(orientation));
  }
  if (auto cell = swipedCell.lock())
    cell->hideSwipe();
}

void HistoryBloodOxygenViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const Rect bounds = view()->bounds();
  const double margin = spaceConstraints.empty() ? 0 : spaceConstraints.front()->constant();
  const double width = bounds.width() - 2 * margin;
  double y = 0;
  if (!isGraphFullScreen) {
    const double barHeight = customDateSelectionView->isHidden()
                                 ? 0
                                 : 40 + customDatePickerViewHeightConstraint->constant();
    customDateSelectionView->setFrame(Rect(margin, y, width, barHeight));
    y += barHeight;
    const double header = bloodOxygenHeaderViewHeightConstraint->constant();
    bloodOxygenHeaderView->setFrame(Rect(margin, y, width, header));
    y += header;
  }
  const double bottomInset = -graphViewBottomConstraint->constant();
  graphView->setFrame(Rect(margin, y, width, std::max(0.0, bounds.height() - y - bottomInset)));
  readingsTableView->setFrame(Rect(margin, y, width, std::max(0.0, bounds.height() - y)));
  const Rect inside = graphView->bounds();
  graphBackgroundView->setFrame(
      Rect(0, graphBackgroundViewTopConstraint->constant(), inside.width(), inside.height()));
  const double controlBottom = graphTypeSegmentControlBottomConstraint->constant();
  const double controlY = inside.height() - controlBottom - kControlHeight;
  graphTypeSegmentedControl->setFrame(Rect(20, controlY, inside.width() - 40, kControlHeight));
  historyBloodOxygenCompressedGraphView->setFrame(
      Rect(0, 8, inside.width(), std::max(0.0, controlY - 16)));
  customReadingsDateSelectionView->setFrame(Rect(margin, 90, width, 300));
}

void HistoryBloodOxygenViewController::setPickerRowHeight(double height) {
  customDatePickerViewHeightConstraint->setConstant(height);
  view()->setNeedsLayout();
}

// --- Full screen

void HistoryBloodOxygenViewController::setGraphFullScreen(bool expanded) {
  platform::ui::MessagePresenter::shared().hideAll();
  shouldHideStatusBar = expanded;
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(expanded, false);
  isGraphFullScreen = expanded;
  historyBloodOxygenCompressedGraphView->isExpand = expanded;
  const double phoneBottom = 30;
  auto* window = view()->window();
  if (expanded) {
    bloodOxygenHeaderView->setHidden(true);
    bloodOxygenHeaderViewHeightConstraint->setConstant(0);
    graphTypeSegmentControlBottomConstraint->setConstant(screenIsPad() ? 70 : 20);
    customDatePickerViewHeightConstraint->setConstant(0);
    customDateSelectionView->setHidden(true);
    graphViewBottomConstraint->setConstant(window ? -window->safeAreaInsets().bottom : 0);
    if (viewModel->fetchType == ReadingFetchType::all)
      graphTypeSegmentControlBottomConstraint->setConstant(screenIsPad() ? 70 : phoneBottom);
    graphBackgroundViewTopConstraint->setConstant(window ? -window->safeAreaInsets().top : 0);
  } else {
    bloodOxygenHeaderView->setHidden(false);
    bloodOxygenHeaderViewHeightConstraint->setConstant(60);
    graphViewBottomConstraint->setConstant(0);
    graphBackgroundViewTopConstraint->setConstant(0);
    graphTypeSegmentControlBottomConstraint->setConstant(screenIsPad() ? 70 : phoneBottom);
    customDateSelectionView->setHidden(graphView->isHidden());
    customDatePickerViewHeightConstraint->setConstant(graphView->isHidden() ? 0 : heightValue);
  }
  view()->setNeedsLayout();
}

void HistoryBloodOxygenViewController::expandButtonTapped() {
  isGraphFullScreen = !isGraphFullScreen;
  historyBloodOxygenCompressedGraphView->isExpand = isGraphFullScreen;
  historyBloodOxygenCompressedGraphView->applyExpandState();
}

// --- Chart and list

void HistoryBloodOxygenViewController::rebuildRows() {
  viewModel->historyBOReadings = viewModel->readings;
  rowsNewestFirst(viewModel->historyBOReadings);
}

void HistoryBloodOxygenViewController::updateChartListLayout(bool reloadGraphNow) {
  const bool graphShown = !graphView->isHidden();
  notifyOrientationChange(graphShown);
  viewModel->isShowingGraph = graphShown;
  readingsTableView->setHidden(graphShown);
  if (!graphShown) {
    rebuildRows();
    const int target =
        firstRowBefore(historyBloodOxygenCompressedGraphView->visibleWindowEndMillis());
    customDateSelectionView->setHidden(true);
    setPickerRowHeight(0);
    viewModel->forgetRowsTimeFormat();
    readingsTableView->reloadData();
    readingsTableView->scrollToRow(platform::ui::IndexPath{0, target},
                                   platform::ui::TableViewScrollPosition::top, true);
    return;
  }
  customDateSelectionView->setHidden(false);
  setPickerRowHeight(heightValue);
  if (!reloadGraphNow)
    return;
  std::weak_ptr<HistoryBloodOxygenViewController> weak = self();
  auto scroll = [weak] {
    if (auto screen = weak.lock())
      screen->scrollGraphToVisibleRow();
  };
  if (viewModel->graphLoading) {
    viewModel->graphLoading = false;
    reloadGraph(scroll);
  } else {
    scroll();
  }
}

void HistoryBloodOxygenViewController::reloadGraph(std::function<void()> completion) {
  historyBloodOxygenCompressedGraphView->showLoading();
  std::weak_ptr<HistoryBloodOxygenViewController> weak = self();
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak, completion = std::move(completion)] {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->historyBloodOxygenCompressedGraphView->reloadKeepingPosition([weak, completion] {
      if (auto owner = weak.lock())
        owner->finishGraphLoading(completion);
    });
  });
}

void HistoryBloodOxygenViewController::finishGraphLoading(const std::function<void()>& completion) {
  historyBloodOxygenCompressedGraphView->hideLoading();
  if (completion)
    completion();
}

void HistoryBloodOxygenViewController::scrollGraphToVisibleRow() {
  if (auto reading = readingForGraphPosition()) {
    historyBloodOxygenCompressedGraphView->chartView->moveViewToX(
        viewModel->scrollIndex(reading->measurementLocalDate()));
    historyBloodOxygenCompressedGraphView->updateVisibleRange(viewModel->showLatestData);
  }
}

// --- Oxygen or pulse

void HistoryBloodOxygenViewController::didChangeBloodOxygenPulse() {
  const auto segment = graphTypeSegmentedControl->selectedIndex();
  if (segment == 2)
    trackHistoryAction("HISTORY_OXYGEN_PULSE_TAB_SEGMENT_ACTION");
  else if (segment == 1)
    trackHistoryAction("HISTORY_OXYGEN_TAB_SEGMENT_ACTION");
  historyBloodOxygenCompressedGraphView->graphViewType =
      segment == 1 ? OxygenGraphType::bloodOxygen : OxygenGraphType::pulse;
  historyBloodOxygenCompressedGraphView->showLoading();
  std::weak_ptr<HistoryBloodOxygenViewController> weak = self();
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto screen = weak.lock())
      screen->reloadGraphKeepingPosition();
  });
}

void HistoryBloodOxygenViewController::reloadGraphKeepingPosition() {
  auto& graph = *historyBloodOxygenCompressedGraphView;
  const double x = graph.chartView->lowestVisibleX();
  graph.reloadChartData();
  graph.chartView->notifyDataSetChanged();
  graph.chartView->moveViewToX(x);
  graph.hideLoading();
}

// --- Updates

void HistoryBloodOxygenViewController::updateView(bool scrollToLatest) {
  viewModel->forgetRowsTimeFormat();
  readingsTableView->reloadData();
  graphTypeSegmentedControl->setHidden(viewModel->historyBOReadings.empty());
  std::weak_ptr<HistoryBloodOxygenViewController> weak = self();
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak, scrollToLatest] {
    if (auto screen = weak.lock())
      screen->finishViewUpdate(scrollToLatest);
  });
}

void HistoryBloodOxygenViewController::finishViewUpdate(bool scrollToLatest) {
  if (viewModel->needsNextPage())
    viewModel->loadNextPage();
  historyBloodOxygenCompressedGraphView->reloadKeepingPosition(scrollToLatest);
  hideLoadingOverlay();
}

// --- Readings list

void HistoryBloodOxygenViewController::reloadRows() {
  viewModel->forgetRowsTimeFormat();
  readingsTableView->reloadData();
}

void HistoryBloodOxygenViewController::prepareGraphForDeletion(const BloodOxygen& reading) {
  historyBloodOxygenCompressedGraphView->prepareForDeletion(reading);
}

// --- Sharing and the explanation

void HistoryBloodOxygenViewController::shareAction() {
  trackHistoryAction("HISTORY_TAB_SHARE_ACTION");
  std::optional<platform::Date> start = platform::Date::now();
  std::optional<platform::Date> end = start;
  if (graphView->isHidden()) {
    // The oldest and the newest reading of the rows on screen (rows are newest first).
    if (auto shown = visibleRowReadings()) {
      if (auto date = readingShareDate(shown->second))
        start = date;
      if (auto date = readingShareDate(shown->first))
        end = date;
    }
  } else {
    start = viewModel->readingStartDate;
    end = viewModel->readingEndDate;
  }
  if (UserProfileManager::isCloudFeatureEnabled())
    showReportOptions(start, end, static_cast<int>(ShareType::Oxygen));
  else
    showShareReport(start, end, ShareType::Oxygen, false);
}

void HistoryBloodOxygenViewController::understandReadingTapped() {
  trackHistoryAction("HISTORY_OXYGEN_UNDERSTAND_READING_ACTION");
  notifyOrientationChange(false);
  auto storyboard = platform::ui::Storyboard::named("History");
  if (!storyboard)
    return;
  auto screen = storyboard->instantiateViewController(IDENTIFIER_UNDERSTAND_READINGS);
  if (auto* navigation = navigationController(); navigation && screen)
    navigation->pushViewController(screen, true);
}

}  // namespace vantaline
