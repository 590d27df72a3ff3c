/*
 * Shows the weight history as a graph or as a paged table, under a filter bar, a goal header and a
 * weight / muscle-and-fat selector. The view model holds the period, the loaded rows and the kind
 * of graph; user actions change it and ask it to reload, and the screen redraws from it directly
 * or on update and sync notifications. applyViewMode swaps list and graph, taking the mode from
 * the header and the selector and writing it back to the model. Changes made while the list is up
 * set the model's graphLoading flag, which has the graph rebuilt when it returns. Deferred work
 * runs on the main queue through weak pointers, so a closed screen is skipped.
 */
#include "vitals/weight/HistoryWeightExtendedViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryAddNotesViewController.h"
#include "history/HistoryTutorialOverlay.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "history/ReadingList.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WindowScene.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/weight/HistoryWeightExtendedTableCell.h"
#include "vitals/weight/HistoryWeightServices.h"
#include "vitals/weight/HistoryWeightViewController.h"
#include "vitals/weight/HistoryWeightViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace extendedweightscreen {

using platform::ui::Rect;

constexpr const char* kScreen = "HISTORY_WEIGHT";
// The full heights of the header, filter bar and selector, in points. The code sets a row's
// constraint to 0 to fold it away and to one of these to bring it back.
constexpr double kHeaderHeight = 90;
constexpr double kPickerHeight = 50;
constexpr double kSelectorHeight = 55;
// The filter bar with a second row under its buttons: the custom range, or the period strip.
constexpr double kPickerWithRangeHeight = 95;
constexpr double kAnimationSeconds = 0.2;
// The two ends of the saved custom range are stored under separate keys. openCustomRangePicker
// uses them only when both give a date, so half a range is ignored.
constexpr const char* customStartKey = "weightHistoryCustomReadingStartDate";
constexpr const char* customEndKey = "weightHistoryCustomReadingEndDate";

void track(const std::string& action) {
  analyticsEvents().trackAction(action, kScreen);
}

// Asks the main screen for its orientation, whereas viewWillTransitionToSize goes by the interface
// orientation of the window scene.
bool deviceIsLandscape() {
  const auto orientation = platform::ui::Screen::main().orientation();
  return isLandscapeOrientation(orientation);
}

// The filter bar's height: its row of filter buttons, and under them the strip of weeks or months
// the week, month and six-month filters step through.
double pickerHeightFor(const CustomHistoryDateSelectionView& bar) {
  // A weekly filter gives 95 points, while a type without a strip falls to the default of 50. The
  // range line of a custom period is not covered here; applyCustomRange makes room for it itself.
  switch (bar.dateSelectionType) {
    case DateSelectionType::weekly:
    case DateSelectionType::monthly:
    case DateSelectionType::halfYearly:
      return kPickerWithRangeHeight;
    default:
      return kPickerHeight;
  }
}

}  // namespace extendedweightscreen

namespace ews = extendedweightscreen;

// The model and the refresh control exist from construction on, but the views are made in
// loadView. Methods that touch a view therefore need the view to be loaded first.
HistoryWeightExtendedViewController::HistoryWeightExtendedViewController()
    : viewModel(std::make_shared<HistoryWeightCompressedViewModel>()),
      refreshControl(std::make_shared<platform::ui::RefreshControl>()) {}

// Builds the view tree in code. The frames given here are provisional, since viewDidLayoutSubviews
// places the rows again from the constants of the constraints made below.
void HistoryWeightExtendedViewController::loadView() {
  using ews::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  customDateSelectionView = CustomHistoryDateSelectionView::create(Rect(0, 0, 375, 130));
  customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
  goalHeaderView = HistoryExtendedHeaderView::create(Rect(0, 50, 375, ews::kHeaderHeight));
  segmentControlContainer = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 55));
  segmentControl = std::make_shared<CustomSegmentedControl>(Rect(20, 10, 335, 36));
  // The weight / muscle-and-fat selector: dark titles on its light panel, white on the blue choice.
  segmentControl->setSelectorColor(colorFromHexString("#0168B5", 1));
  segmentControl->setSegmentType("WeightMuscleFat");
  segmentControlContainer->addSubview(segmentControl);
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  // These height constraints are kept as members because later code changes their constants, and
  // the layout pass reads them back to stack the rows.
  customDatePickerViewHeightConstraint = LayoutConstraint::constant(
      customDateSelectionView, LayoutAttribute::height, ews::kPickerHeight);
  goalsViewHeightConstant =
      LayoutConstraint::constant(goalHeaderView, LayoutAttribute::height, ews::kHeaderHeight);
  segmentControlContainerHeightConstant = LayoutConstraint::constant(
      segmentControlContainer, LayoutAttribute::height, ews::kSelectorHeight);
  // Both side margins start at 0 and stay there on phones. On other devices the layout pass gives
  // the two the same value, which is why it can read just the first one.
  spaceConstraints = {LayoutConstraint::constant(root, LayoutAttribute::leading, 0),
                      LayoutConstraint::constant(root, LayoutAttribute::trailing, 0)};
  graphView = HistoryWeightCompressedGraphView::create(Rect(0, 0, 375, 290));
  tableView = std::make_shared<platform::ui::TableView>(Rect(0, 0, 375, 400));
  // The order decides what covers what: the custom-range panel is added last because it opens over
  // the area shared by the graph and the table.
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           customDateSelectionView, goalHeaderView, segmentControlContainer, graphView, tableView,
           customReadingsDateSelectionView})
    root->addSubview(view);
  setView(root);
}

// Restores the stored period and mode, connects the delegates and starts the first load. The order
// matters: the period has to be in the model before reloadReadings, and the header must be set up
// before applyViewMode reads its expand button.
void HistoryWeightExtendedViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  // The callbacks below are kept by objects that this screen owns. A strong pointer in them would
  // form a cycle and keep the screen alive after it is closed.
  auto weak = weakOf(*this);
  if (viewModel->graphViewType == WeightGraphViewType::otherBodyCompositions) {
    segmentControl->setSelectedIndex(2);
    segmentControl->updateView();
  } else {
    segmentControl->setSelectedIndex(1);
  }
  onControlEvent(*segmentControl, platform::ui::ControlEvent::valueChanged, weak,
                 &HistoryWeightExtendedViewController::changeSegmentedControlAction);
  // The first load follows the period the filter bar shows.
  const auto stored = platform::UserDefaults::standard()->integerForKey(selectedGraphChoiceKey);
  // Only these four stored numbers are taken as a period. With 5 the bar selects that filter and
  // the model loads it; with 4, or with 0 for a key not yet written, the bar is left alone and the
  // model loads all readings.
  const bool known = stored == 2 || stored == 3 || stored == 5 || stored == 6;
  if (known)
    selectDateFilter(static_cast<ReadingFetchType>(stored));
  setTitle(localized("history_weight_title"));
  goalHeaderView->extendedViewType = viewModel->extendedViewType;
  goalHeaderView->setUpButtons();
  tableView->registerCell(HistoryWeightExtendedTableCell::reuseIdentifier,
                          [] { return std::make_shared<HistoryWeightExtendedTableCell>(); });
  tableView->registerHeaderFooter("HistoryWeightExtendedTableHeader",
                                  [] { return HistoryWeightExtendedTableHeader::create(); });
  tableView->setDataSource(sharedOf(*this));
  tableView->setDelegate(sharedOf(*this));
  customDateSelectionView->delegate = sharedOf(*this);
  customDateSelectionView->setHidden(false);
  customDatePickerViewHeightConstraint->setConstant(ews::kPickerHeight);
  goalHeaderView->delegate = sharedOf(*this);
  setUpCustomReadingsEntry(ScreenType::none, [weak](platform::Date start, platform::Date end) {
    if (auto screen = weak.lock())
      screen->applyCustomRange(start, end);
  });
  // Must use the same test as the bar's selection above, or the bar would show one period while
  // the model loads another.
  viewModel->readingType = known ? static_cast<ReadingFetchType>(stored) : ReadingFetchType::all;
  graphView->historyWeightViewModel = viewModel;
  customDateSelectionView->viewType = CustomHistoryDateSelectionView::ViewType::weight;
  customDateSelectionView->updateAllButtonTitle();
  customDateSelectionView->configureFilterButtons();
  // Registered before the first reload, so that an update notice posted during it is not missed.
  // That notice leads through reloadView to updateView, which takes down the indicator shown on
  // the next line.
  addObservers();
  platform::ui::ActivityIndicatorOverlay::show(view());
  viewModel->reloadReadings();
  applyViewMode();
  // Both titles go in as one string joined by a bar character. The selection counts from 1, so
  // index 1 is the weight title and index 2 the muscle-and-fat title.
  segmentControl->setOptions(localized("def_weight") + "|" + localized("muscle_fat_title"));
  segmentControl->updateView();
  // applyViewMode tells list from graph by the header's expand button. The stored list choice is
  // therefore restored through the header's own action; setting the model's viewType alone would
  // be overwritten by the next applyViewMode.
  if (platform::UserDefaults::standard()->boolForKey(viewTypeListKey))
    goalHeaderView->actionChangeSelectionView(nullptr);
  if (viewModel->viewType == HistoryWeightExtendedViewType::list) {
    goalHeaderView->allNotesToggleButton->setHidden(false);
    goalHeaderView->allNotesLabel->setHidden(false);
  }
  goalHeaderView->allWeightNotesToggleActionBlock = [weak](bool on) {
    if (auto screen = weak.lock())
      screen->toggleAllNotes(on);
  };
  // The control sits on the table, so pulling to refresh is offered in list mode, while the graph
  // has no such gesture here.
  addPullToRefresh(*tableView, refreshControl);
  onControlEvent(*refreshControl, platform::ui::ControlEvent::valueChanged, weak,
                 &HistoryWeightExtendedViewController::handlePullToRefresh);
  setBackButton(colorFromHexString("#7D94AB", 1));
}

// The selector's availability is checked again at each appearance, as it can change while another
// screen is on top. Without muscle and fat values its row is hidden and folded to 0, which gives
// its 55 points to the graph or table.
void HistoryWeightExtendedViewController::viewWillAppear(bool animated) {
  HistoryExtendedBaseViewController::viewWillAppear(animated);
  hideTabBarAndTurnFreely();
  const bool muscleAndFat = isMuscleAndFatAvailable();
  segmentControlContainer->setHidden(!muscleAndFat);
  segmentControlContainerHeightConstant->setConstant(muscleAndFat ? ews::kSelectorHeight : 0);
  if (muscleAndFat)
    goalsViewHeightConstant->setConstant(ews::kHeaderHeight);
  // viewWillDisappear drops the observers, so they have to be registered again when the screen
  // comes back.
  addObservers();
  view()->setNeedsLayout();
}

void HistoryWeightExtendedViewController::viewDidAppear(bool animated) {
  HistoryExtendedBaseViewController::viewDidAppear(animated);
  startTutorialOverlays();
}

// Stops following notifications while the screen is covered. Changes announced in that time are
// not handled here, and viewWillAppear follows them again.
void HistoryWeightExtendedViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  stopFollowingNotifications();
  clearTutorialObservers();
}

void HistoryWeightExtendedViewController::removeObservers() {
  stopFollowingNotifications();
  HistoryExtendedBaseViewController::removeObservers();
}

// Called from viewDidLoad, viewWillAppear and reloadGoals. Its counterpart,
// stopFollowingNotifications, runs in viewWillDisappear and removeObservers.
void HistoryWeightExtendedViewController::addObservers() {
  using Screen = HistoryWeightExtendedViewController;
  followNotification(notificationname::updateHistoryWeightView(), &Screen::reloadView);
  followNotification(notificationname::weightGraphExpand(), &Screen::expandView);
  followNotification(notificationname::weightSyncCompleted(), &Screen::handleWeightSyncComplete);
  // The weight upload reports before the download that follows it: the rows are read again when
  // the downloads end too.
  followNotification(notificationname::vitalSyncCompleted(), &Screen::handleWeightSyncComplete);
}

void HistoryWeightExtendedViewController::expandView(const platform::Notification& notice) {
  // The test asks whether the notice holds a request at all, not whether the request is true. A
  // request holding false is passed on as well and brings the bars back; a notice without a
  // request changes nothing.
  if (auto expand = graphExpandRequest(notice, "HISTORY_WEIGHT_", ews::kScreen))
    setGraphFullScreen(*expand);
}

void HistoryWeightExtendedViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  // In graph mode the call below ends in setPickerHeight, which asks for another layout. Without
  // this guard each layout pass would request the next one.
  if (turnedSinceLastLayout())
    viewWillTransitionToSize(view()->bounds().size);
}

// Decides on full screen from the device kind, the expand state and the interface orientation; the
// size passed in plays no part.
void HistoryWeightExtendedViewController::viewWillTransitionToSize(platform::ui::Size) {
  // Full screen belongs to the graph: the list keeps its bars whatever the turn.
  if (isListMode())
    return;
  // On devices other than phones a turn does not open or close full screen. The present expand
  // state is applied again, so the bars match it after the turn.
  if (!mainScreenIsPhone()) {
    setGraphFullScreen(graphView->isExpand);
    return;
  }
  auto scene = platform::ui::WindowScene::firstConnected();
  // The interface turns with the screen only while this screen allows it.
  if (!scene || !scene->keyWindow() || !shouldAutorotate())
    return;
  const auto orientation = scene->interfaceOrientation();
  setGraphFullScreen(isLandscapeOrientation(orientation));
}

// Stacks the visible rows from the top and gives the rest to the graph and the table. With a
// weekly filter the rows take 95 + 90 + 55 = 240 points, so a view 667 high leaves 427. In list
// mode the filter bar counts 0, which leaves 522.
void HistoryWeightExtendedViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const auto b = view()->bounds();
  if (!mainScreenIsPhone()) {
    for (const auto& constraint : spaceConstraints)
      constraint->setConstant(padHorizontalMargin(1, 0));
    // A step on screen is placed again for the new layout, once per size.
    if (tutorialOverlayView && tutorialOverlayView->superview() && currentTutorialOverlayItem &&
        overlayLayoutSize_ != b.size) {
      // Stored before the step is presented again, so that further layout passes at this size find
      // it equal and do not start it once more.
      overlayLayoutSize_ = b.size;
      presentShownStepAgainShortly(sharedOf(*this));
    }
  }
  const double margin = spaceConstraints.empty() ? 0 : spaceConstraints.front()->constant();
  // The margin is taken off on both sides. The lower bound of 0 keeps a very narrow view from
  // producing a negative width.
  const double width = std::max(0.0, b.width() - 2 * margin);
  // A hidden row counts as 0 even when its constraint still holds a height. Hiding a view is thus
  // enough to close its gap at the next layout.
  auto heightOf = [](const platform::ui::View& view, const platform::ui::LayoutConstraint& height) {
    return view.isHidden() ? 0.0 : height.constant();
  };
  double y = 0;
  const double bar = heightOf(*customDateSelectionView, *customDatePickerViewHeightConstraint);
  customDateSelectionView->setFrame(ews::Rect(margin, y, width, bar));
  y += bar;
  const double header = heightOf(*goalHeaderView, *goalsViewHeightConstant);
  goalHeaderView->setFrame(ews::Rect(margin, y, width, header));
  y += header;
  const double selector =
      heightOf(*segmentControlContainer, *segmentControlContainerHeightConstant);
  segmentControlContainer->setFrame(ews::Rect(margin, y, width, selector));
  // The selector spans the content 20 points in from either side, as on a phone, so that it
  // starts on the leading side in either direction.
  segmentControl->setFrame(ews::Rect(20, 10, std::max(0.0, width - 40), 36));
  y += selector;
  const ews::Rect rest(margin, y, width, std::max(0.0, b.height() - y));
  // The graph and the table get the same rectangle, because applyViewMode keeps one of them
  // hidden. Both are placed so that a switch needs no frame of its own.
  graphView->setFrame(rest);
  tableView->setFrame(rest);
  // The panel starts where the graph or table starts and keeps a fixed height of 300, so it lies
  // over their upper part and pushes nothing down.
  customReadingsDateSelectionView->setFrame(ews::Rect(margin, y, width, 300));
}

// Sets the height of the filter bar and asks for a layout. The constant changes at once in both
// cases; the flag decides only whether the views move there gradually.
void HistoryWeightExtendedViewController::setPickerHeight(double height, bool animated) {
  customDatePickerViewHeightConstraint->setConstant(height);
  auto root = view();
  if (!animated) {
    root->setNeedsLayout();
    return;
  }
  // The layout has to be forced inside the block. A mere request would be met in a later pass,
  // outside the animation, and the rows would jump to their new places.
  platform::ui::View::animate(ews::kAnimationSeconds, [root] {
    root->setNeedsLayout();
    root->layoutIfNeeded();
  });
}

// Rebuilds the chart after 0.2 seconds, so that the loading state can be drawn before the rebuild
// occupies the main queue. The completion is handed to reloadChart and is dropped if the screen
// has closed in the meantime.
void HistoryWeightExtendedViewController::reloadGraph(std::function<void()> completion) {
  graphView->showLoading();
  auto weak = weakOf(*this);
  platform::DispatchQueue::main()->asyncAfter(ews::kAnimationSeconds,
                                              [weak, completion = std::move(completion)] {
                                                if (auto screen = weak.lock())
                                                  screen->graphView->reloadChart(completion);
                                              });
}

void HistoryWeightExtendedViewController::updateGoalLabel() {
  const auto& goals = viewModel->userGoals;
  // Missing goals and a goal weight of 0 both count as no goal, and the header then receives no
  // text instead of an empty number.
  const bool hasGoal = goals && goals->weight() > 0;
  goalHeaderView->showGoal(hasGoal
                               ? std::optional<std::string>(localized("def_goal") + " " +
                                                            WeightGraphViewModel::goalWeightText())
                               : std::nullopt);
}

// Brings the views in line with the header's mode and the selector. The header must have switched
// its expand button before this is called, as that button decides the mode. Callers that change
// the range or the goals call it after the model has the new values.
void HistoryWeightExtendedViewController::applyViewMode() {
  updateGoalLabel();
  const bool list = goalHeaderView->expandButton->isHidden();
  viewModel->viewType =
      list ? HistoryWeightExtendedViewType::list : HistoryWeightExtendedViewType::chart;
  // Index 1 is weight, and any other index counts as body composition. The same test is used for
  // the cells and the row heights, so the three must be changed together.
  viewModel->graphViewType = segmentControl->selectedSegmentIndex == 1
                                 ? WeightGraphViewType::weight
                                 : WeightGraphViewType::otherBodyCompositions;
  if (list) {
    goalHeaderView->allNotesToggleButton->setHidden(false);
    goalHeaderView->allNotesLabel->setHidden(false);
    // The list keeps its loaded pages; a first load reads them.
    if (viewModel->weightDataReadings.empty())
      viewModel->reloadReadings();
    // Has to come before the search below and before reloadData, since both work on the rows it
    // rebuilds.
    viewModel->rebuildHistoryList();
    // The list starts at the newest reading the graph shows: the first one (newest first) taken
    // before the end of the graph's visible range.
    const auto& rows = viewModel->historyWeightReadings;
    int firstRow = 0;
    // With rows dated the 20th, 15th and 10th and a graph ending on the 18th, the first older
    // reading is the 15th, so the list opens at row 1. A reading taken exactly at the end is
    // passed over. With no end, no rows or no older reading the list opens at row 0.
    if (const auto end = graphView->visibleEndTimestamp(); end && !rows.empty()) {
      const auto older = std::find_if(rows.begin(), rows.end(), [&](const Weight& reading) {
        return reading.measurementLocalDate() < *end;
      });
      if (older != rows.end())
        firstRow = static_cast<int>(older - rows.begin());
    }
    graphView->setHidden(true);
    tableView->setHidden(false);
    customDateSelectionView->setHidden(true);
    setPickerHeight(0, true);
    tableView->reloadData();
    // The table reports one row even when there are no readings, so an empty list passes this test
    // with row 0 and scrolls to its placeholder.
    if (firstRow < tableView->numberOfRowsInSection(0))
      tableView->scrollToRow({0, firstRow}, platform::ui::TableViewScrollPosition::top, true);
  } else {
    graphView->setHidden(false);
    tableView->setHidden(true);
    // The graph view holds its kind as a flag, true for body composition. It is set before the
    // rebuild below, which draws by it.
    graphView->graphViewType =
        viewModel->graphViewType == WeightGraphViewType::otherBodyCompositions;
    graphView->historyWeightViewModel = viewModel;
    customDateSelectionView->setHidden(false);
    // Not animated, because the graph should get its final size before it is rebuilt or scrolled.
    setPickerHeight(ews::pickerHeightFor(*customDateSelectionView), false);
    // After a change made in the list the graph is rebuilt first, then put where the list was.
    auto weak = weakOf(*this);
    auto follow = [weak] {
      if (auto screen = weak.lock())
        screen->scrollGraphToListPosition();
    };
    if (viewModel->graphLoading) {
      // Cleared before the delayed rebuild is scheduled, so that another call within those 0.2
      // seconds does not schedule a second one.
      viewModel->graphLoading = false;
      reloadGraph(follow);
    } else {
      follow();
    }
    goalHeaderView->allNotesToggleButton->setHidden(true);
    goalHeaderView->allNotesLabel->setHidden(true);
  }
  // The flag lets a phone turn while the graph is shown and holds it in portrait for the list. It
  // must be set before the next call, which has the supported orientations asked for again.
  isRotationRequired = !graphView->isHidden();
  setNeedsUpdateOfSupportedInterfaceOrientations();
  view()->setNeedsLayout();
}

platform::ui::InterfaceOrientationMask
HistoryWeightExtendedViewController::supportedInterfaceOrientations() {
  // Devices other than phones may turn in either mode; the flag matters on phones alone.
  if (!mainScreenIsPhone() || isRotationRequired)
    return platform::ui::InterfaceOrientationMask::all;
  return platform::ui::InterfaceOrientationMask::portrait;
}

void HistoryWeightExtendedViewController::headerDidToggleChartList() {
  // Runs before applyViewMode, so viewType still names the mode being left. Leaving the list is
  // therefore recorded as a tap on the graph.
  ews::track(viewModel->viewType == HistoryWeightExtendedViewType::list
                 ? "HISTORY_WEIGHT_GRAPH_TAP_ACTION"
                 : "HISTORY_WEIGHT_LIST_TAP_ACTION");
  applyViewMode();
  // Read after the switch: a hidden graph means the list was chosen. viewDidLoad uses this value
  // to open the screen in the same mode next time.
  platform::UserDefaults::standard()->setBool(graphView->isHidden(), viewTypeListKey);
  auto weak = weakOf(*this);
  // The wait equals the 0.2 seconds of the bar's height animation, so the tutorial steps start
  // once the rows have reached their new places.
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto screen = weak.lock())
      screen->startTutorialOverlays();
  });
}

void HistoryWeightExtendedViewController::changeSegmentedControlAction() {
  const bool weight = segmentControl->selectedSegmentIndex == 1;
  // The model must know the new kind before either branch reloads its readings.
  viewModel->graphViewType =
      weight ? WeightGraphViewType::weight : WeightGraphViewType::otherBodyCompositions;
  ews::track(weight ? "HISTORY_WEIGHT_SEGMENT_TAP_ACTION"
                    : "HISTORY_WEIGHT_OTHER_COMPOSITION_SEGMENT_TAP_ACTION");
  // In list mode the rows are loaded and redrawn at once. The table reload also asks for the
  // heights again, which differ because the BMI part is left out of the muscle-and-fat layout.
  if (isListMode()) {
    viewModel->reloadReadings();
    // The graph is rebuilt for the new values when it is shown again.
    viewModel->graphLoading = true;
    graphView->graphLoading = true;
    tableView->reloadData();
    return;
  }
  graphView->showLoading();
  auto weak = weakOf(*this);
  // The pause gives the loading state time to appear before the reload. The choice is captured by
  // value, so this block uses the segment picked at the tap even if the selector has moved since.
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak, weight] {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->viewModel->reloadReadings();
    screen->graphView->graphViewType = !weight;
    screen->graphView->reloadForGraphType();
  });
}

void HistoryWeightExtendedViewController::didChangeDateSelectionType(DateSelectionType type) {
  isRotationRequired = !graphView->isHidden();
  setNeedsUpdateOfSupportedInterfaceOrientations();
  platform::ui::ActivityIndicatorOverlay::show(view());
  // The highlighted entry belongs to the chart of the old period, so it is let go before new
  // values arrive.
  graphView->highLightedChartEntry = nullptr;
  customReadingsDateSelectionView->endEditing(true);
  // The custom and six-month filters keep the period (and the panel) as they are; the load and
  // the stored choice below still run, so the shown period is loaded again and the indicator
  // ends with that load.
  if (const auto button = periodButton(type); button.fetch) {
    ews::track("HISTORY_WEIGHT_" + button.period + "_TAP");
    // The yearly filter leaves an open custom-range panel open.
    if (button.plainPickerRow)
      customReadingsDateSelectionView->setHidden(true);
    viewModel->readingType = *button.fetch;
  }
  // Must follow the change of readingType, otherwise the old period would be loaded.
  viewModel->reloadReadings();
  setPickerHeight(ews::pickerHeightFor(*customDateSelectionView), true);
  // The period is stored as the number of its enum value and read back in viewDidLoad, which
  // accepts 2, 3, 5 and 6. Renumbering the enum would make old stored choices select a different
  // period.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(viewModel->readingType),
                                                 selectedGraphChoiceKey);
}

// Shows the indicator first and leaves the load to a later turn of the main queue, so that the
// indicator can be drawn. Within the block the range comes before the reload, and the mode is
// applied last.
void HistoryWeightExtendedViewController::didSelectDateRange(platform::Date start,
                                                             platform::Date end) {
  platform::ui::ActivityIndicatorOverlay::show(view());
  auto weak = weakOf(*this);
  platform::DispatchQueue::main()->async([weak, start, end] {
    if (auto screen = weak.lock()) {
      screen->viewModel->setCustomDateRange(start, end);
      screen->viewModel->reloadReadings();
      screen->applyViewMode();
    }
  });
}

void HistoryWeightExtendedViewController::headerDidTapEditGoal() {
  ews::track("HISTORY_WEIGHT_EDIT_GOAL_ACTION");
  showGoals(1);
}

void HistoryWeightExtendedViewController::showGoals(int) {
  // The pointer shares ownership with this screen through shared_from_this but points at its
  // delegate base. Making a new shared_ptr from the bare address would create a second owner and
  // delete the screen twice.
  presentWeightGoalsScreen(
      *this, std::shared_ptr<GoalsViewControllerDelegate>(
                 shared_from_this(), static_cast<GoalsViewControllerDelegate*>(this)));
}

void HistoryWeightExtendedViewController::dismissGoalsViewController() {
  dismissHistoryGoalsScreen(*this, &HistoryWeightExtendedViewController::reloadGoals);
}

// Takes over the edited goal and loads again. If no goals are found for the current user, the
// model keeps the ones it has. applyViewMode at the end also writes the new goal into the header.
void HistoryWeightExtendedViewController::reloadGoals() {
  if (auto goals = UserGoals::current(UserProfileManager::currentUserEmail()))
    viewModel->userGoals = goals;
  addObservers();
  platform::ui::ActivityIndicatorOverlay::show(view());
  viewModel->reloadReadings();
  applyViewMode();
}

// Opens the entry panel and gives the model the saved range if there is a complete one. No reload
// is asked for here; that waits until the panel reports a range to applyCustomRange.
void HistoryWeightExtendedViewController::openCustomRangePicker() {
  ews::track("HISTORY_WEIGHT_CUSTOM_TAP_CALENDAR_ACTION");
  showCustomReadingsEntry(ews::customStartKey, ews::customEndKey);
  const auto start = savedDate(ews::customStartKey);
  const auto end = savedDate(ews::customEndKey);
  if (start && end)
    viewModel->setCustomDateRange(*start, *end);
}

// Receives the range chosen in the panel. It is saved under the two keys first, so that the next
// opening of the panel can start from it, and is then set in the model before the reload.
void HistoryWeightExtendedViewController::applyCustomRange(platform::Date start,
                                                           platform::Date end) {
  keepCustomRange(start, end, ews::customStartKey, ews::customEndKey);
  isRotationRequired = goalHeaderView->expandButton->isSelected();
  setNeedsUpdateOfSupportedInterfaceOrientations();
  viewModel->setCustomDateRange(start, end);
  viewModel->reloadReadings();
  // Has to run before the height is set below. In graph mode it sets the bar's height from the
  // filter type, which for a filter without a strip is 50 points, and that would cut off the
  // second row with the range.
  applyViewMode();
  // The bar shows the range under its buttons, in one row with them in landscape.
  setPickerHeight(ews::deviceIsLandscape() ? ews::kPickerHeight : ews::kPickerWithRangeHeight,
                  true);
}

// Moves the graph to the reading at which the list stands. It runs as the last step of a switch to
// the graph, after a rebuild if one was due, because a rebuild afterwards could lose the position.
void HistoryWeightExtendedViewController::scrollGraphToListPosition() {
  const auto& rows = viewModel->historyWeightReadings;
  // The height of row 0 serves as the measure for a row; for an empty list heightForRowAt gives
  // 80. Without a position the graph stays where it is.
  const auto position =
      rowForGraphPosition(*tableView, rows.size(), viewModel->weightDataReadings.size(),
                          heightForRowAt(*tableView, {0, 0}));
  if (!position)
    return;
  // The chart's horizontal axis is addressed by data index, not by date, so the reading's date is
  // first turned into its index in the model. The position found must be below the row count
  // passed in above.
  const int index = viewModel->dataSourceIndex(rows[*position].measurementLocalDate());
  if (graphView->chartView)
    graphView->chartView->moveViewToX(static_cast<double>(index));
  // Comes after the move, so that the visible range is worked out from the new position.
  graphView->refreshVisibleRange(viewModel->showLatestData);
}

void HistoryWeightExtendedViewController::headerDidTapUnderstandReading() {
  isRotationRequired = true;
  auto screen = platform::ui::Storyboard::named("History")->instantiateViewController(
      "UnderstandWeightReadingsViewController");
  if (auto* navigation = navigationController(); navigation && screen)
    navigation->pushViewController(screen, true);
}

void HistoryWeightExtendedViewController::headerDidTapExpand() {
  ews::track("HISTORY_WEIGHT_EXPAND_GRAPH_ACTION");
  isRotationRequired = true;
  // Flipped before applyExpandState, which takes no argument. viewWillTransitionToSize reads the
  // same flag on devices other than phones to keep the bars as they are after a turn.
  graphView->isExpand = !graphView->isExpand;
  graphView->applyExpandState();
}

// Folds away or brings back the navigation bar, the goal header and the filter bar around the
// graph. Calling it again with the same value leads to the same layout, so it can be used to
// reapply the current state.
void HistoryWeightExtendedViewController::setGraphFullScreen(bool full) {
  platform::ui::MessagePresenter::shared().hideAll();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(full, false);
  goalsViewHeightConstant->setConstant(full ? 0 : ews::kHeaderHeight);
  goalHeaderView->setHidden(full);
  setDateSelectionBarVisible(!full);
  // Called last, because it requests the layout in which the header's new height takes effect too.
  // On leaving full screen the height is worked out from the filter, so a weekly strip gets its 95
  // points back.
  setPickerHeight(full ? 0 : ews::pickerHeightFor(*customDateSelectionView), false);
}

void HistoryWeightExtendedViewController::shareAction() {
  analyticsEvents().trackAction("HISTORY_TAB_SHARE_ACTION", ews::kScreen);
  // Both ends start as the present moment. In list mode this remains the value for an end whose
  // row has no date, for example when nothing is loaded.
  std::optional<platform::Date> start = platform::Date::now();
  std::optional<platform::Date> end = start;
  if (isListMode()) {
    // The rows list the loaded readings newest first: the report runs from the bottom row's
    // reading (the oldest on show) to the top row's.
    const auto& loaded = viewModel->readingsArr;
    // With rows 2 to 6 on show, the start comes from reading 6 and the end from reading 2.
    // Swapping the two would turn the range around, since row numbers grow towards older readings.
    const auto rows = visibleRows(*tableView, loaded.size(), false);
    if (auto date = rowStartDate(loaded, rows.bottom))
      start = date;
    if (auto date = rowStartDate(loaded, rows.top))
      end = date;
  } else {
    start = viewModel->readingStartDate;
    end = viewModel->readingEndDate;
  }
  shareRangeReport(start, end, ShareType::Weight);
}

// --- list and graph refresh

void HistoryWeightExtendedViewController::reloadView() {
  callOnMainLater(sharedOf(*this), &HistoryWeightExtendedViewController::updateView, true);
}

// Redraws the table at once and the graph in a later turn of the main queue, where further
// readings are fetched first if the model needs them. The indicator is hidden at the end, so a
// load started with it has to pass through here or through handleWeightSyncComplete.
void HistoryWeightExtendedViewController::updateView(bool finishLoading) {
  tableView->reloadData();
  auto weak = weakOf(*this);
  platform::DispatchQueue::main()->async([weak, finishLoading] {
    auto screen = weak.lock();
    if (!screen)
      return;
    if (screen->viewModel->needsMoreReadings())
      screen->viewModel->paginateReadings();
    screen->graphView->reloadChart(finishLoading);
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
  });
}

int HistoryWeightExtendedViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // An empty history still gets one row, which cellForRowAt fills as a placeholder. Code that
  // takes a row number must therefore check it against the readings, because row 0 can exist
  // without one.
  return std::max<int>(1, static_cast<int>(viewModel->historyWeightReadings.size()));
}

std::shared_ptr<platform::ui::View> HistoryWeightExtendedViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  // Succeeds only if the type and the name match those registered in viewDidLoad; otherwise the
  // section is shown without a header.
  auto header = std::dynamic_pointer_cast<HistoryWeightExtendedTableHeader>(
      table.dequeueReusableHeaderFooterView("HistoryWeightExtendedTableHeader"));
  if (!header)
    return nullptr;
  const bool several = viewModel->hasReadingsFromSeveralDevices();
  // Set in both directions because headers are reused, and a header may come from a time with a
  // different number of devices.
  if (header->deviceIconView)
    header->deviceIconView->setHidden(!several);
  if (several && header->restingMetabolismLabel)
    header->restingMetabolismLabel->setFont(fontNamed("Lato-Bold", 14));
  header->configure(static_cast<int>(segmentControl->selectedSegmentIndex),
                    VitalDataCategory::weight);
  return header;
}

// Fills a reused cell for one reading or as the placeholder. Whatever one branch shows, the other
// has to hide or set again, or traces of the former row would remain.
std::shared_ptr<platform::ui::TableViewCell> HistoryWeightExtendedViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<HistoryWeightExtendedTableCell>(
      table.dequeueReusableCell(HistoryWeightExtendedTableCell::reuseIdentifier, path));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  auto weak = weakOf(*this);
  cell->viewType = segmentControl->selectedSegmentIndex != 1
                       ? HistoryWeightExtendedTableCellType::muscleAndFat
                       : HistoryWeightExtendedTableCellType::weight;
  const auto& rows = viewModel->historyWeightReadings;
  // Swipe buttons of the former reading are removed first; a leftover one would ask to delete that
  // earlier reading.
  cell->removeRightButtons();
  if (path.row >= 0 && static_cast<size_t>(path.row) < rows.size()) {
    // Copied because the delete action below runs later, when a reload may have replaced the rows
    // and the row number may stand for another reading.
    const Weight reading = rows[static_cast<size_t>(path.row)];
    cell->viewModel = HistroyWeightCellViewModel(reading);
    cell->weightReading = reading;
    cell->configureSyncAndNotes();
    cell->configureCell();
    if (!viewModel->readingsArr.empty())
      addDeleteSwipeButton(*cell, [weak, reading](platform::ui::SwipeTableViewCell&) {
        if (auto screen = weak.lock())
          screen->requestDeletion(reading);
        return true;
      });
    const bool several = viewModel->hasReadingsFromSeveralDevices();
    // The button needs both several devices and a device name for this reading, whereas the icon
    // view next to it depends on the devices alone.
    cell->modelIconButton->setHidden(!several || reading.deviceLocalName().empty());
    cell->deviceModelIconView->setHidden(!several);
    cell->deviceModelPressIcon = [weak](const Weight& tapped) {
      if (!weak.lock())
        return;
      HistoryWeightServices::shared()->showDeviceModel(tapped, [weak] {
        if (auto screen = weak.lock())
          platform::ui::ActivityIndicatorOverlay::hide(screen->view());
      });
    };
    cell->didPressNotesIcon = [weak](const Weight& tapped) {
      if (auto screen = weak.lock())
        screen->openNoteEditor(tapped);
    };
    cell->collapseNotesClickActionBlock = [weak, path](int row) {
      if (auto screen = weak.lock())
        screen->toggleNotes(row, path);
    };
    cell->configureNotes(path, viewModel->expandedCellIndexPath,
                         viewModel->expandedNotesCellIndexPaths);
  } else {
    // The placeholder has no reading, so the note and device controls are hidden one by one in
    // case the reused cell had them showing.
    cell->viewModel = HistroyWeightCellViewModel(std::nullopt);
    cell->weightReading.reset();
    cell->configureCell();
    cell->viewNoteButton->setHidden(true);
    cell->editNoteButton->setHidden(true);
    cell->noteLabel->setHidden(true);
    cell->deviceModelIconView->setHidden(true);
    cell->modelIconButton->setHidden(true);
  }
  // Also set for the placeholder. showSyncFailedAlert checks the row against the readings before
  // it takes one.
  cell->syncButtonPressed = [weak, path] {
    if (auto screen = weak.lock()) {
      screen->selectedIndexPath = path;
      screen->showSyncFailedAlert();
    }
  };
  // One long press per cell, however often it is reused.
  if (UserProfileManager::isCloudFeatureEnabled() && !cell->hasLongPress) {
    cell->hasLongPress = true;
    // The cell owns the recogniser and the recogniser owns this closure, so a strong pointer to
    // the cell would keep both alive for good.
    std::weak_ptr<platform::ui::TableViewCell> weakCell = cell;
    auto press = std::make_shared<platform::ui::LongPressGestureRecognizer>(
        [weak, weakCell](platform::ui::GestureRecognizer& recognizer) {
          auto screen = weak.lock();
          auto pressed = weakCell.lock();
          // A long press passes through several states. Acting on the start alone gives one prompt
          // per press.
          if (!screen || !pressed ||
              recognizer.state() != platform::ui::GestureRecognizerState::began)
            return;
          // The row is looked up at the time of the press, because the recogniser is added once
          // while the cell may since have been reused for another row.
          if (auto at = screen->tableView->indexPathForCell(*pressed))
            screen->handleLongPress(*at);
        });
    press->minimumPressDuration = 0.5;
    cell->addGestureRecognizer(press);
  }
  return cell;
}

// Must agree with what cellForRowAt shows, otherwise parts of a row are cut off or leave a gap.
// The placeholder row has a fixed height of 80.
double HistoryWeightExtendedViewController::heightForRowAt(platform::ui::TableView&,
                                                           platform::ui::IndexPath path) {
  const auto& rows = viewModel->historyWeightReadings;
  if (path.row < 0 || static_cast<size_t>(path.row) >= rows.size())
    return 80;
  const Weight& reading = rows[static_cast<size_t>(path.row)];
  const auto& open = viewModel->expandedNotesCellIndexPaths;
  // An open note counts only if the reading has one. toggleAllNotes marks rows without notes too,
  // and they keep their closed height because of this test.
  const bool noteOpen =
      !reading.notes().empty() && std::find(open.begin(), open.end(), path) != open.end();
  // The row's parts as cellForRowAt shows them.
  const bool weightLayout = segmentControl->selectedSegmentIndex == 1;
  const bool icons = reading.appData() == "AH" || viewModel->hasReadingsFromSeveralDevices();
  return HistoryWeightExtendedTableCell::rowHeight(weightLayout && reading.bmi() > 0, icons,
                                                   !reading.notes().empty(), noteOpen,
                                                   isWeightReadingSynced(reading));
}

// Opens or closes the notes of the rows loaded now. The old list is cleared first, so rows that
// were already open are not entered twice; with three readings, switching on gives rows 0, 1 and
// 2.
void HistoryWeightExtendedViewController::toggleAllNotes(bool on) {
  viewModel->allNotesOn = on;
  viewModel->expandedNotesCellIndexPaths.clear();
  if (on)
    for (size_t i = 0; i < viewModel->historyWeightReadings.size(); ++i)
      viewModel->expandedNotesCellIndexPaths.push_back({0, static_cast<int>(i)});
  tableView->reloadData();
}

void HistoryWeightExtendedViewController::toggleNotes(int row, platform::ui::IndexPath path) {
  const auto& rows = viewModel->historyWeightReadings;
  // True when the row the cell was built for exists and has no note. The bounds are checked first,
  // since the rows may have become fewer since then.
  const bool keep = path.row >= 0 && static_cast<size_t>(path.row) < rows.size() &&
                    rows[static_cast<size_t>(path.row)].notes().empty();
  viewModel->toggleNotesExpanded({0, row}, keep);
  tableView->reloadData();
  getNextTutorialOverlay();
}

void HistoryWeightExtendedViewController::openNoteEditor(const Weight& reading) {
  auto screen =
      platform::ui::Storyboard::named("History")->instantiate<HistoryAddNotesViewController>(
          "HistoryAddNotesViewController");
  if (!screen)
    return;
  // The reading and the tile are set before the editor is presented, so that they are there when
  // its view loads.
  screen->weightReading = reading;
  screen->currentTileIndex = HistoryAddNotesViewController::weightTile;
  auto weak = weakOf(*this);
  screen->saveWeightNotesActionBlock = [weak] {
    if (auto shown = weak.lock())
      shown->tableView->reloadData();
  };
  auto navigation = std::make_shared<BaseNavigationController>();
  navigation->setViewControllers({screen}, false);
  present(navigation, true);
}

// Loads the next page as the list nears its end. This runs many times during one scroll, so the
// check on isPaging is needed to keep pages from being requested on top of each other.
void HistoryWeightExtendedViewController::scrollViewDidScroll(platform::ui::ScrollView& scroll) {
  if (!isListMode() ||
      !shouldLoadNextPage(scroll, viewModel->isPaging, viewModel->historyWeightReadings.size(),
                          viewModel->weightDataReadings.size(),
                          static_cast<size_t>(viewModel->pageSize())))
    return;
  // The page is added to the loaded readings first, then the shown rows are rebuilt from them,
  // then the table is redrawn. The graph is marked for a rebuild because it does not have the new
  // readings yet.
  viewModel->paginateReadings();
  viewModel->graphLoading = true;
  viewModel->rebuildHistoryList();
  tableView->reloadData();
}

// --- deletion

void HistoryWeightExtendedViewController::requestDeletion(const Weight& reading) {
  // Kept while the prompt is open, since the answer arrives in positiveButtonActionInView without
  // a reading.
  selectedWeight = reading;
  confirmDeletion();
}

void HistoryWeightExtendedViewController::confirmDeletion() {
  ews::track("HISTORY_WEIGHT_DELETE_TAP_ACTION");
  // Holds a phone in portrait while the prompt is open. The three answer handlers set the flag
  // back, so a new way of closing the prompt would have to do so too.
  isRotationRequired = false;
  showDeleteReadingConfirmation(alertDelegateOf(*this), shouldAutorotate());
}

// Deletes the reading chosen in requestDeletion and returns true once it is gone. Without a
// choice, or if the deletion fails, the loaded readings stay as they are and the result is false.
bool HistoryWeightExtendedViewController::deleteSelectedReading() {
  if (!selectedWeight)
    return false;
  ews::track("HISTORY_WEIGHT_DELETE_TAP_YES_ACTION");
  const Weight reading = *selectedWeight;
  // The row leaves the list only once the deletion is stored.
  if (!deleteReading(reading)) {
    updateView(false);
    return false;
  }
  // Called while the lists still contain the reading; further down it has been dropped from them.
  graphView->prepareForDeletion(reading);
  // Open notes are recorded by row number, and a deletion shifts the rows after it. When row 2
  // goes, the reading at row 4 moves to row 3, so the keys taken before the change are needed to
  // find its new place.
  const auto rowsBefore = viewModel->historyRowKeys();
  dropReading(viewModel->readingsArr, reading.startDate());
  dropReading(viewModel->weightDataReadings, reading.startDate());
  // The shown rows are replaced by the loaded ones, so the two lists agree again before the
  // expanded rows are matched and the table is redrawn.
  viewModel->historyWeightReadings = viewModel->weightDataReadings;
  viewModel->followExpandedRows(rowsBefore);
  selectedWeight.reset();
  viewModel->graphLoading = true;
  viewModel->graphViewModel->loadLatestReading();
  updateView(false);
  return true;
}

// --- one-reading upload

void HistoryWeightExtendedViewController::handleLongPress(platform::ui::IndexPath path) {
  selectedIndexPath = path;
  if (!viewModel->hasSyncError(path))
    showSyncFailedAlert();
}

void HistoryWeightExtendedViewController::showSyncFailedAlert() {
  // Cleared first, so that a path outside the rows, such as the placeholder's, does not leave the
  // reading of an earlier prompt to be uploaded. The reading itself is kept because the rows may
  // shift while the prompt is open.
  syncReading_.reset();
  const auto& rows = viewModel->historyWeightReadings;
  if (selectedIndexPath && selectedIndexPath->row >= 0 &&
      static_cast<size_t>(selectedIndexPath->row) < rows.size())
    syncReading_ = rows[static_cast<size_t>(selectedIndexPath->row)];
  showSyncFailedPrompt(alertDelegateOf(*this), syncAlertTag);
}

// Uploads the reading remembered by showSyncFailedAlert. Without a connection or a selected row it
// returns before the indicator starts; from there on, failures end in showSyncResult, which stops
// it.
void HistoryWeightExtendedViewController::uploadSelectedReading() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    showAlertShortly(localized(HistoryWeightServices::shared()->errorMessageKey(
        "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
    return;
  }
  if (!selectedIndexPath)
    return;
  // The indicator starts before the request, so that every answer finds it to stop.
  startLoadingIndicator();
  if (!syncReading_) {
    showSyncResult(false);
    return;
  }
  // The reading as stored now, not as it was listed: a sync since may have changed or deleted it.
  std::optional<Weight> stored;
  if (auto database = platform::db::Database::open(); database && *database) {
    (*database)->refresh();
    stored = WeightDataManager::shared().fetchReading(syncReading_->startDate(), true, **database);
  }
  if (!stored) {
    showSyncResult(false);
    return;
  }
  const Weight sent = *stored;
  auto weak = weakOf(*this);
  // The model is held weakly and apart from the screen, as the answer may come after either is
  // gone. The screen is needed just for the result popup.
  std::weak_ptr<HistoryWeightCompressedViewModel> model = viewModel;
  HistoryWeightServices::shared()->uploadSingleReading(
      sent, [weak, model, sent](const platform::Dictionary& response) {
        HistoryWeightCompressedViewModel::handleUploadResponse(response, model, sent,
                                                               [weak](bool ok) {
                                                                 if (auto screen = weak.lock())
                                                                   screen->showSyncResult(ok);
                                                               });
      });
}

// Ends an upload whatever its outcome. The table is redrawn only on success, since a failure
// leaves the row's sync mark as it was.
void HistoryWeightExtendedViewController::showSyncResult(bool success) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (success)
    tableView->reloadData();
  showSyncResultPopup(localized(success ? "sync_successful_message" : "sync_unsuccessful"));
}

void HistoryWeightExtendedViewController::positiveButtonActionInView(CustomAlertView& alert) {
  // Both prompts report to this method, and the tag tells them apart. An alert with another tag is
  // taken as the delete prompt, so a new kind of alert needs its own case ahead of the deletion.
  if (alert.tag() == syncAlertTag) {
    uploadSelectedReading();
    return;
  }
  // Lifts the portrait hold set by confirmDeletion, as the close and cancel handlers below do.
  isRotationRequired = true;
  deleteSelectedReading();
}

void HistoryWeightExtendedViewController::closeButtonActionInView(CustomAlertView&) {
  ews::track("CUSTOM_ALERT_CLOSE_ACTION");
  isRotationRequired = true;
}

void HistoryWeightExtendedViewController::destructiveButtonActionInView(CustomAlertView&) {
  ews::track("CUSTOM_ALERT_CANCEL_ACTION");
  isRotationRequired = true;
}

// --- pull to refresh

void HistoryWeightExtendedViewController::handlePullToRefresh() {
  const auto pending = WeightDataManager::shared().fetchUnsyncedReadings(-1, false);
  if (uploadPendingOnRefresh(!pending.empty(), VitalDataCategory::weight))
    return;
  auto weak = weakOf(*this);
  platform::DispatchQueue::main()->async([weak] {
    if (auto screen = weak.lock()) {
      screen->refreshControl->endRefreshing();
      screen->tableView->reloadData();
    }
  });
}

// Runs for the end of the weight upload and for the end of the downloads, so one sync can pass
// through here twice. The work is moved to the main queue because it touches views.
void HistoryWeightExtendedViewController::handleWeightSyncComplete() {
  auto weak = weakOf(*this);
  platform::DispatchQueue::main()->async([weak] {
    auto screen = weak.lock();
    if (!screen)
      return;
    // The sync may have brought changes and deletions made on another phone.
    screen->viewModel->refreshStoredReadings();
    screen->refreshControl->endRefreshing();
    screen->tableView->reloadData();
    // In list mode the hidden graph is just marked, and applyViewMode rebuilds it on the way back.
    // In graph mode it is reloaded now, as no switch would follow to do it.
    if (screen->isListMode())
      screen->viewModel->graphLoading = true;
    else
      screen->graphView->reloadChart(false);
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
  });
}

// Registers the screen under its identifier, so that it can be created by name.
void registerHistoryWeightExtendedScreenClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryWeightExtendedViewController>(
      HistoryWeightExtendedViewController::identifier);
}

}  // namespace vantaline
