/*
 * Runs the activity history screen, which shows the same days as a graph or as a list. Whether
 * graphView is hidden is the mode, and rotation, column headings and refreshing all follow it. A
 * filter choice sets the period on the view model and loads its readings, then refreshContent()
 * redraws the visible side. Heights live in constraint constants that viewDidLayoutSubviews()
 * turns into frames, so a changed constant needs a layout pass. Mode and period are kept in the
 * user defaults. The tour shows one step at a time and moves on when an overlay is dismissed.
 */
#include "vitals/activity/HistoryActivityExtendedViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryBaseViewController.h"
#include "history/HistoryTutorialManager.h"
#include "history/HistoryTutorialOverlay.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowScene.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/activity/ActivityHistoryCells.h"
#include "vitals/activity/ActivityHistoryGraphs.h"
#include "vitals/activity/DashboardActivityViewModel.h"
#include "vitals/activity/HistoryActivityViewController.h"

namespace vantaline {

namespace extendedactivityscreen {

using platform::ui::Rect;

// Taps on this screen are reported under the screen name of HistoryActivityViewController, not
// under one of its own.
constexpr const char* kScreen = HistoryActivityViewController::screenName;
constexpr double kAnimationSeconds = 0.2;
constexpr int64_t kCornerRadius = 5;

void track(const std::string& action) {
  analyticsEvents().trackAction(action, kScreen);
}

// The frame is only a starting value; viewDidLayoutSubviews() places each heading in its column.
// The parent holds the label as a subview, and the caller keeps the returned pointer to move it
// later.
std::shared_ptr<platform::ui::Label> columnLabel(platform::ui::View& parent,
                                                 const std::string& key,
                                                 const platform::graphics::Font& font) {
  auto label = std::make_shared<platform::ui::Label>(Rect(0, 0, 80, 20));
  label->setText(localized(key));
  label->setFont(font);
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  label->setNumberOfLines(2);
  parent.addSubview(label);
  return label;
}

}  // namespace extendedactivityscreen

namespace eas = extendedactivityscreen;

// The view model exists before any view does, because viewDidLoad() reads its view type and hands
// it to the graph view.
HistoryActivityExtendedViewController::HistoryActivityExtendedViewController()
    : viewModel(std::make_shared<ActivityHistoryViewModel>()) {}

// Builds the view tree by hand. The frames are provisional and are replaced in
// viewDidLayoutSubviews(); what has to survive until then are the constraints, whose constants
// that method reads.
void HistoryActivityExtendedViewController::loadView() {
  using eas::Rect;
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  customDateSelectionView = CustomHistoryDateSelectionView::create(Rect(0, 0, 375, 130));
  customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
  activityHeaderView = HistoryExtendedHeaderView::create(Rect(0, 50, 375, headerHeight));
  containerView = std::make_shared<platform::ui::View>(Rect(0, 105, 375, 562));
  graphView = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 400));
  historyActivityExtendedGraphView = HistoryActivityExtendedGraphView::create(Rect(0, 0, 375, 360));
  graphViewBottomTextLabel = std::make_shared<platform::ui::Label>(Rect(16, 364, 343, 30));
  graphViewBottomTextLabel->setFont(WQFonts::latoRegular(13));
  graphViewBottomTextLabel->setTextColor(colorFromHexString("#53627C", 1));
  graphViewBottomTextLabel->setText(localized("activity_history_graph_hint"));
  graphViewBottomTextLabel->setNumberOfLines(2);
  graphView->addSubview(historyActivityExtendedGraphView);
  graphView->addSubview(graphViewBottomTextLabel);
  readingView = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 562));
  readingViewHeader = std::make_shared<platform::ui::View>(Rect(0, 0, 375, columnHeadingHeight));
  readingViewHeader->setBackgroundColor(colorFromHexString("#F4F7FA", 1));
  readingViewHeader->setClipsToBounds(true);
  const auto bold = fontNamed("Lato-Bold", 13);
  const auto regular = WQFonts::latoRegular(11);
  dateColumnHeader = eas::columnLabel(*readingViewHeader, "def_date_label", bold);
  stepsColumnHeader = eas::columnLabel(*readingViewHeader, "def_daily_steps", bold);
  burnedColumnHeader = eas::columnLabel(*readingViewHeader, "history_burned_label", bold);
  burnedColumnSubHeader = eas::columnLabel(*readingViewHeader, "history_cals_label", regular);
  goalsColumnHeader = eas::columnLabel(*readingViewHeader, "def_goal", bold);
  goalsColumnSubHeader = eas::columnLabel(*readingViewHeader, "def_achieved_label", regular);
  readingTableView = std::make_shared<platform::ui::TableView>(Rect(0, 70, 375, 492));
  readingView->addSubview(readingViewHeader);
  readingView->addSubview(readingTableView);
  containerView->addSubview(readingView);
  containerView->addSubview(graphView);
  customDatePickerViewHeightConstraint = LayoutConstraint::constant(
      customDateSelectionView, LayoutAttribute::height, customDateSelectionViewHeight);
  headerHeightConstraint =
      LayoutConstraint::constant(activityHeaderView, LayoutAttribute::height, headerHeight);
  // Starts at 0, the value for graph mode; applyViewType() raises it to columnHeadingHeight when
  // the list is shown.
  readingHeaderViewHeight =
      LayoutConstraint::constant(readingViewHeader, LayoutAttribute::height, 0);
  // Only the first of the two is read back, as the margin for both sides, so they have to carry
  // the same constant.
  spaceConstraints = {LayoutConstraint::constant(root, LayoutAttribute::leading, 0),
                      LayoutConstraint::constant(root, LayoutAttribute::trailing, 0)};
  // The custom range panel is added last because its frame overlaps that of the container view.
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{customDateSelectionView,
                                                                  activityHeaderView, containerView,
                                                                  customReadingsDateSelectionView})
    root->addSubview(view);
  setView(root);
}

void HistoryActivityExtendedViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  // The views.
  readingTableView->reloadData();
  navigationItem().title = localized("activity_history_title");
  setBackButton(colorFromHexString("#7D94AB", 1));
  customDateSelectionView->delegate = sharedOf(*this);
  customDateSelectionView->setHidden(false);
  customDatePickerViewHeightConstraint->setConstant(customDateSelectionViewHeight);
  activityHeaderView->extendedViewType = viewModel->extendedViewType;
  activityHeaderView->setUpButtons();
  // Sets the mode before applyViewType() runs, since that method works out everything else from
  // this flag.
  graphView->setHidden(viewModel->extendedViewType == HistoryExtendedViewType::list);
  applyViewType(false);
  // The custom range.
  auto weak = weakOf(*this);
  // The callback holds the screen weakly: a range confirmed after the screen has gone does
  // nothing, and the entry does not keep the screen alive.
  setUpCustomReadingsEntry(ScreenType::historyActivity,
                           [weak](platform::Date start, platform::Date end) {
                             if (auto screen = weak.lock())
                               screen->applyCustomRange(start, end);
                           });
  customDateSelectionView->viewType = CustomHistoryDateSelectionView::ViewType::other;
  customDateSelectionView->configureFilterButtons();
  // The cell class is registered before the data source is set, so that cellForRowAt() finds it
  // under its identifier when the table first asks for a row.
  readingTableView->registerCell(HistoryActivityExtendedTableViewCell::reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(
        std::make_shared<HistoryActivityExtendedTableViewCell>());
  });
  readingTableView->setDataSource(sharedOf(*this));
  readingTableView->setDelegate(sharedOf(*this));
  readingTableView->reloadData();
  activityHeaderView->delegate = sharedOf(*this);
  historyActivityExtendedGraphView->update(viewModel);
  graphViewBottomTextLabel->setHidden(viewModel->readingsDataSource.empty());
  // The choices kept from the last visit.
  auto defaults = platform::UserDefaults::standard();
  const int64_t stored = defaults->integerForKey(selectedGraphChoiceKey);
  // The stored number is cast only when it lies between daily and halfYearly. Any other number is
  // passed over, and the filter bar keeps the selection it has.
  if (stored >= static_cast<int64_t>(ReadingFetchType::daily) &&
      stored <= static_cast<int64_t>(ReadingFetchType::halfYearly))
    selectDateFilter(static_cast<ReadingFetchType>(stored));
  // Without a kept choice the bar shows "All" (a region's compact period, such as a STANDARD
  // region's week, is the view model's own start): the days shown are all of them too.
  if (customDateSelectionView->dateSelectionType == DateSelectionType::all &&
      viewModel->readingType != ReadingFetchType::all)
    showAllReadings();
  if (defaults->boolForKey(viewTypeListKey))
    activityHeaderView->actionChangeSelectionView(nullptr);
}

void HistoryActivityExtendedViewController::viewWillAppear(bool animated) {
  HistoryExtendedBaseViewController::viewWillAppear(animated);
  hideTabBarAndTurnFreely();
  activityHeaderView->understandReadingButton->setHidden(true);
  updateGoalLabel();
  // Followed only while the screen is showing; viewWillDisappear() ends it. A covered screen
  // therefore does not go full screen on a notice meant for another graph.
  followNotification(notificationname::activityGraphExpand(),
                     &HistoryActivityExtendedViewController::expandView);
  view()->setNeedsLayout();
}

void HistoryActivityExtendedViewController::viewDidAppear(bool animated) {
  HistoryExtendedBaseViewController::viewDidAppear(animated);
  startTutorial();
}

void HistoryActivityExtendedViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  stopFollowingNotifications();
  // Publishing no step along with the end of the notifications keeps a pending tour step from
  // being held over while the screen is away. viewDidAppear() starts the tour afresh.
  clearTutorialObserver();
}

void HistoryActivityExtendedViewController::removeObservers() {
  stopFollowingNotifications();
  clearTutorialObserver();
  HistoryExtendedBaseViewController::removeObservers();
}

bool HistoryActivityExtendedViewController::isListMode() const {
  return graphView->isHidden();
}

// The flag alone changes nothing on screen: the second call makes the system ask
// supportedInterfaceOrientations() again, which then answers from the flag.
void HistoryActivityExtendedViewController::setRotationRequired(bool on) {
  isRotationRequired = on;
  setNeedsUpdateOfSupportedInterfaceOrientations();
}

platform::ui::InterfaceOrientationMask
HistoryActivityExtendedViewController::supportedInterfaceOrientations() {
  return isRotationRequired ? platform::ui::InterfaceOrientationMask::all
                            : platform::ui::InterfaceOrientationMask::portrait;
}

// Puts the goal line together from three parts, for example "Goal", the formatted count and "daily
// steps". A missing goal, a goal of 0 or less, or a count that formats as "--" hands the header no
// text at all.
void HistoryActivityExtendedViewController::updateGoalLabel() {
  const auto goal = viewModel->userGoals;
  std::string daily = localized("def_daily_steps");
  // Lowered byte by byte. In the "C" locale this touches ASCII letters only and leaves multi-byte
  // UTF-8 letters whole. The unsigned char parameter matters, as tolower() is undefined for
  // negative values.
  std::transform(daily.begin(), daily.end(), daily.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string steps = activityStepsText(goal ? std::optional<double>(*goal) : std::nullopt);
  // No goal has no value: never "Goal 0 daily steps" beside the link that adds one.
  activityHeaderView->showGoal(
      goal && *goal > 0 && steps != "--"
          ? std::optional<std::string>(localized("def_goal") + " " + steps + " " + daily)
          : std::nullopt);
}

// Refreshes only the visible side. The hidden one may be out of date, which is why applyViewType()
// calls this after each change of mode.
void HistoryActivityExtendedViewController::refreshContent() {
  // The highlight goes first, because the value it marks may not be among the days about to be
  // drawn.
  historyActivityExtendedGraphView->activityGraphView->highlightValues(std::nullopt);
  if (isListMode()) {
    auto& days = viewModel->readingsDataSource;
    // Sorts the view model's own list, newest first, so row numbers and list positions stay the
    // same thing for cellForRowAt(). Days without a steps start count as 0 and go to the end: 300,
    // none, 500 becomes 500, 300, none. Days with equal starts keep their order.
    std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) {
      return a->stepsStart().value_or(0) > b->stepsStart().value_or(0);
    });
    readingTableView->reloadData();
  } else {
    viewModel->buildPeriodChart();
    historyActivityExtendedGraphView->update(viewModel);
  }
}

// Brings the rest of the screen in line with graphView's hidden flag, which the caller must have
// set beforehand. Graph mode allows rotation and has no column headings; list mode is the reverse.
void HistoryActivityExtendedViewController::applyViewType(bool restartTutorial) {
  setRotationRequired(!graphView->isHidden());
  readingHeaderViewHeight->setConstant(graphView->isHidden() ? columnHeadingHeight : 0);
  readingView->setHidden(!graphView->isHidden());
  refreshContent();
  if (restartTutorial) {
    auto weak = weakOf(*this);
    // The tour waits for the length of the animation, so its overlay is not aimed at views that
    // are still being rearranged. The weak handle lets the screen close in the meantime.
    platform::DispatchQueue::main()->asyncAfter(eas::kAnimationSeconds, [weak] {
      if (auto screen = weak.lock())
        screen->startTutorial();
    });
  }
  view()->setNeedsLayout();
}

// The block holds the root view rather than the controller. layoutIfNeeded() has to run inside it:
// that is where the frames change, and changes made there are the ones animated.
void HistoryActivityExtendedViewController::setDateAreaHeight(double height) {
  customDatePickerViewHeightConstraint->setConstant(height);
  auto root = view();
  platform::ui::View::animate(eas::kAnimationSeconds, [root] {
    root->setNeedsLayout();
    root->layoutIfNeeded();
  });
}

// --- the filter bar

void HistoryActivityExtendedViewController::showAllReadings() {
  // An empty range goes with the type "all". Both are set before loadReadings(), so the load does
  // not run with the limits of an earlier period.
  viewModel->readingStartDate.reset();
  viewModel->readingEndDate.reset();
  viewModel->readingType = ReadingFetchType::all;
  viewModel->loadReadings();
  refreshContent();
  customReadingsDateSelectionView->setHidden(true);
}

// Handles a tap in the filter bar. The compact height is the default, and the cases that show a
// date range below the buttons raise it.
void HistoryActivityExtendedViewController::didChangeDateSelectionType(DateSelectionType type) {
  setRotationRequired(!graphView->isHidden());
  customReadingsDateSelectionView->endEditing(true);
  double height = customDateSelectionViewHeight;
  switch (type) {
    case DateSelectionType::all:
      eas::track("HISTORY_ACTIVITY_ALL_TAP");
      showAllReadings();
      break;
    case DateSelectionType::weekly:
    case DateSelectionType::monthly: {
      const bool weekly = type == DateSelectionType::weekly;
      eas::track(weekly ? "HISTORY_ACTIVITY_WEEKLY_TAP" : "HISTORY_ACTIVITY_MONTHLY_TAP");
      customReadingsDateSelectionView->setHidden(true);
      viewModel->readingType = weekly ? ReadingFetchType::weekly : ReadingFetchType::monthly;
      // Type and default range are both in place before the readings are loaded, and the readings
      // before the screen is refreshed. The other filter paths keep the same order.
      viewModel->setDefaultRange(viewModel->readingType);
      viewModel->loadReadings();
      refreshContent();
      height = customDateSelectionViewExpandedHeight;
      break;
    }
    case DateSelectionType::custom: {
      eas::track("HISTORY_ACTIVITY_CUSTOM_RANGE_TAP");
      const auto start = savedDate(HistoryActivityViewController::customStartKey);
      const auto end = savedDate(HistoryActivityViewController::customEndKey);
      // Both ends must have been saved. If either is missing, the entry panel opens and nothing is
      // loaded yet, so the days of the previous period stay until a range is confirmed.
      if (start && end) {
        applyCustomRange(*start, *end);
        height = customDateSelectionViewExpandedHeight;
      } else {
        viewModel->readingType = ReadingFetchType::custom;
        customReadingsDateSelectionView->setHidden(false);
      }
      break;
    }
    // These two load nothing; the view model keeps the period it had.
    case DateSelectionType::yearly:
    case DateSelectionType::halfYearly:
      break;
  }
  // Runs after the switch so that it stores the period the view model ended up with, not the
  // button tapped. viewDidLoad() reads this number back.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(viewModel->readingType),
                                                 selectedGraphChoiceKey);
  setDateAreaHeight(height);
}

void HistoryActivityExtendedViewController::applyCustomRange(platform::Date start,
                                                             platform::Date end) {
  customReadingsDateSelectionView->setHidden(true);
  viewModel->setCustomRange(start, end);
  customDateSelectionView->setCustomDateRangeVisible(true, start, end);
  // Written after setCustomRange(), so exactly the dates passed in are the ones in force when the
  // readings load.
  viewModel->readingStartDate = start;
  viewModel->readingEndDate = end;
  viewModel->readingType = ReadingFetchType::custom;
  viewModel->loadReadings();
  refreshContent();
  const bool landscape = isLandscapeOrientation(platform::ui::Screen::main().orientation());
  setDateAreaHeight(landscape ? customDateSelectionViewHeight
                              : customDateSelectionViewExpandedHeight);
}

// Opens the entry panel under the same two keys that the custom filter reads, so both work on one
// saved range.
void HistoryActivityExtendedViewController::didTapCalendarButton() {
  eas::track("HISTORY_ACTIVITY_CUSTOM_TAB_CALENDAR_ACTION");
  showCustomReadingsEntry(HistoryActivityViewController::customStartKey,
                          HistoryActivityViewController::customEndKey);
}

// Moves the range and leaves readingType and the stored choice alone: going from one week to the
// next stays weekly.
void HistoryActivityExtendedViewController::didSelectDateRange(platform::Date start,
                                                               platform::Date end) {
  viewModel->readingStartDate = start;
  viewModel->readingEndDate = end;
  viewModel->loadReadings();
  refreshContent();
}

// --- the header

void HistoryActivityExtendedViewController::headerDidToggleChartList() {
  // Tested before the flag is flipped, so the event names the side being switched to: a hidden
  // graph means this tap brings the graph back.
  eas::track(graphView->isHidden() ? "HISTORY_ACTIVITY_GRAPH_TAP_ACTION"
                                   : "HISTORY_ACTIVITY_LIST_TAP_ACTION");
  graphView->setHidden(!graphView->isHidden());
  applyViewType(true);
  // Stores the state after the flip; true stands for the list.
  platform::UserDefaults::standard()->setBool(graphView->isHidden(), viewTypeListKey);
}

void HistoryActivityExtendedViewController::headerDidTapExpand() {
  auto& graph = *historyActivityExtendedGraphView;
  // The flag outlives the tap: on devices other than phones viewWillTransitionToSize() takes the
  // full screen state from it.
  graph.isExpand = !graph.isExpand;
  graph.applyExpandState();
}

void HistoryActivityExtendedViewController::headerDidTapEditGoal() {
  // The delegate pointer shares ownership with the controller but points at its
  // GoalsViewControllerDelegate part. shared_from_this() requires that the controller is already
  // held by a shared_ptr.
  presentHistoryGoalsScreen(
      *this,
      std::shared_ptr<GoalsViewControllerDelegate>(shared_from_this(),
                                                   static_cast<GoalsViewControllerDelegate*>(this)),
      ViewType::edit, "HistoryActivityAddGoalScreen");
}

void HistoryActivityExtendedViewController::dismissGoalsViewController() {
  dismissHistoryGoalsScreen(*this, &HistoryActivityExtendedViewController::reloadUserGoals);
}

void HistoryActivityExtendedViewController::reloadUserGoals() {
  // A database that does not open reads as no record: nothing changes.
  auto goal = signedInStepGoal();
  if (!goal)
    return;
  // Stored first, because the label, the chart and the cells all take the goal from the view
  // model.
  viewModel->userGoals = goal;
  updateGoalLabel();
  refreshContent();
}

void HistoryActivityExtendedViewController::shareAction() {
  eas::track("HISTORY_TAB_SHARE_ACTION");
  // After showAllReadings() both dates are empty, so the report is asked for without limits.
  shareRangeReport(viewModel->readingStartDate, viewModel->readingEndDate, ShareType::Activity);
}

// --- full screen

void HistoryActivityExtendedViewController::expandView(const platform::Notification& notice) {
  // A notice that yields no request leaves the screen as it is; otherwise the value says whether
  // to enter or leave full screen.
  if (auto expand = graphExpandRequest(notice, "HISTORY_ACTIVITY_", eas::kScreen))
    setGraphFullScreen(*expand);
}

// Switches between the bare graph and the normal screen. Each height and hidden flag changed in
// one branch has its counterpart in the other, and a new one needs the same, or leaving full
// screen would not restore it.
void HistoryActivityExtendedViewController::setGraphFullScreen(bool on) {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(on, false);
  shouldHideStatusBar = on;
  setNeedsStatusBarAppearanceUpdate();
  const bool all = viewModel->readingType == ReadingFetchType::all;
  auto& filterRow = customDateSelectionView->dateFilterStackViewHeightConstraint;
  if (on) {
    headerHeightConstraint->setConstant(0);
    // The row's constraint may be absent, so it is checked in both branches.
    if (filterRow)
      filterRow->setConstant(0);
    customDatePickerViewHeightConstraint->setConstant(0);
    customDateSelectionView->setHidden(true);
    activityHeaderView->setHidden(all);
  } else {
    headerHeightConstraint->setConstant(headerHeight);
    if (filterRow)
      filterRow->setConstant(filterRowHeight);
    customDateSelectionView->setHidden(false);
    activityHeaderView->setHidden(false);
    // The bar comes back at the height that fits the period: compact for all readings, expanded
    // for the periods that show their range.
    customDatePickerViewHeightConstraint->setConstant(all ? customDateSelectionViewHeight
                                                          : customDateSelectionViewExpandedHeight);
  }
  view()->setNeedsLayout();
}

// Looks for a turn before the frames are computed, so viewDidLayoutSubviews() already works with
// the heights of the new orientation.
void HistoryActivityExtendedViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  if (turnedSinceLastLayout())
    viewWillTransitionToSize(view()->bounds().size);
}

// The size passed in is ignored. A phone goes full screen by the orientation of its window scene,
// other devices by the graph's expand flag. Without a scene or a key window nothing changes.
void HistoryActivityExtendedViewController::viewWillTransitionToSize(platform::ui::Size) {
  if (!mainScreenIsPhone()) {
    setGraphFullScreen(historyActivityExtendedGraphView->isExpand);
    return;
  }
  auto scene = platform::ui::WindowScene::firstConnected();
  if (!scene || !scene->keyWindow())
    return;
  setGraphFullScreen(isLandscapeOrientation(scene->interfaceOrientation()));
}

// Stacks the visible parts from top to bottom, with y as the running edge. In a view 667 high, a
// bar of 130 and a header of 50 put y at 180 and leave 487 for the container. The std::max calls
// keep sizes from going negative while the view is still small.
void HistoryActivityExtendedViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const auto b = view()->bounds();
  if (!mainScreenIsPhone()) {
    // The margin is set before it is read below, so the new value counts in this same pass. Phones
    // keep the constant they have.
    HistoryBaseViewController::setConstants(spaceConstraints, padHorizontalMargin(1, 0));
    readingTableView->reloadData();
    presentShownStepAgainShortly(sharedOf(*this));
  }
  const double margin = spaceConstraints.front()->constant();
  const double width = std::max(0.0, b.width() - 2 * margin);
  using eas::Rect;
  double y = 0;
  // A hidden bar takes no room, whatever its constraint says. The header below follows the same
  // rule.
  const double bar =
      customDateSelectionView->isHidden() ? 0 : customDatePickerViewHeightConstraint->constant();
  customDateSelectionView->setFrame(Rect(margin, y, width, bar));
  y += bar;
  const double header = activityHeaderView->isHidden() ? 0 : headerHeightConstraint->constant();
  activityHeaderView->setFrame(Rect(margin, y, width, header));
  y += header;
  const Rect rest(margin, y, width, std::max(0.0, b.height() - y));
  containerView->setFrame(rest);
  // The hint gets 40 points at the bottom, taken from the graph: in a container 487 high the graph
  // ends at 447, where the hint begins. A hidden hint leaves the graph the full height.
  const double hint = graphViewBottomTextLabel->isHidden() ? 0 : 40;
  graphView->setFrame(Rect(0, 0, width, rest.height()));
  historyActivityExtendedGraphView->setFrame(
      Rect(0, 0, width, std::max(0.0, rest.height() - hint)));
  graphViewBottomTextLabel->setFrame(
      Rect(16, rest.height() - hint, std::max(0.0, width - 32), hint));
  readingView->setFrame(Rect(0, 0, width, rest.height()));
  const double headings = readingHeaderViewHeight->constant();
  readingViewHeader->setFrame(Rect(0, 0, width, headings));
  const std::vector<
      std::pair<std::shared_ptr<platform::ui::Label>, std::shared_ptr<platform::ui::Label>>>
      columns = {{dateColumnHeader, nullptr},
                 {stepsColumnHeader, nullptr},
                 {burnedColumnHeader, burnedColumnSubHeader},
                 {goalsColumnHeader, goalsColumnSubHeader}};
  for (size_t i = 0; i < columns.size(); ++i) {
    const int index = static_cast<int>(i);
    // The headings use the cells' own column function, so they line up with the rows at any width.
    // A second line starts at 36, directly below the first at 14 with height 22.
    columns[i].first->setFrame(HistoryActivityExtendedTableViewCell::column(width, index, 14, 22));
    if (columns[i].second)
      columns[i].second->setFrame(
          HistoryActivityExtendedTableViewCell::column(width, index, 36, 18));
  }
  readingTableView->setFrame(Rect(0, headings, width, std::max(0.0, rest.height() - headings)));
  // Starts at the same edge as the container and lies over it, so opening the panel moves nothing
  // else.
  customReadingsDateSelectionView->setFrame(Rect(margin, y, width, 300));
}

// --- the list

int HistoryActivityExtendedViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return std::max<int>(1, static_cast<int>(viewModel->readingsDataSource.size()));
}

std::shared_ptr<platform::ui::TableViewCell> HistoryActivityExtendedViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<HistoryActivityExtendedTableViewCell>(
      table.dequeueReusableCell(HistoryActivityExtendedTableViewCell::reuseIdentifier, path));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const auto& days = viewModel->readingsDataSource;
  // The index is checked against the current list, which also sends the placeholder row of an
  // empty list to the other branch.
  if (!days.empty() && path.row >= 0 && static_cast<size_t>(path.row) < days.size()) {
    cell->viewModel.userGoals = viewModel->userGoals;
    cell->configure(days[static_cast<size_t>(path.row)]);
  } else {
    cell->isReadingViewExpanded = viewModel->isExpanded;
    // Cells are reused, so a goal left over from a day's row has to be cleared before the cell
    // serves as placeholder.
    cell->viewModel.userGoals.reset();
    cell->configure(nullptr);
  }
  // The screen owns the table and the table its cells, so a strong handle in the action would
  // close a cycle and keep all of them alive.
  auto weak = weakOf(*this);
  cell->arrowButtonAction = [weak](HistoryActivityExtendedTableViewCell& tapped) {
    if (auto screen = weak.lock())
      screen->toggleRowExpansion(tapped);
  };
  return cell;
}

double HistoryActivityExtendedViewController::heightForRowAt(platform::ui::TableView&,
                                                             platform::ui::IndexPath path) {
  const auto& days = viewModel->readingsDataSource;
  // Despite its name, isCollapsed set to true gives the taller, open row. The placeholder row has
  // no day and goes by the view model's isExpanded.
  const bool open = path.row >= 0 && static_cast<size_t>(path.row) < days.size()
                        ? days[static_cast<size_t>(path.row)]->isCollapsed
                        : viewModel->isExpanded;
  return HistoryActivityExtendedTableViewCell::closedHeight +
         (open ? HistoryActivityExtendedTableViewCell::openDetailsHeight : 0);
}

void HistoryActivityExtendedViewController::toggleRowExpansion(platform::ui::TableViewCell& cell) {
  // The row is looked up at the time of the tap, as a reused cell may by then stand for another
  // one. A cell that is no longer in the table has no path and is ignored.
  auto path = readingTableView->indexPathForCell(cell);
  if (!path)
    return;
  viewModel->isExpanded = !viewModel->isExpanded;
  readingTableView->reloadRows({*path}, platform::ui::TableViewRowAnimation::automatic);
}

double HistoryActivityExtendedViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                                       int section) {
  // The placeholder row stands without a section header.
  if (viewModel->readingsDataSource.empty())
    return 0;
  return section == 0 ? 40 : 50;
}

void HistoryActivityExtendedViewController::scrollViewDidScroll(platform::ui::ScrollView& scroll) {
  const auto& days = viewModel->readingsDataSource;
  // Loads more only once the view is pulled past the end of the content. With 1000 points of
  // content in a table 500 high, an offset of 500 does nothing and 510 loads. isPaging keeps a
  // load in progress from starting another, and the size test stops when every day of
  // activityReadingList is shown.
  if (scroll.contentSize().height >= scroll.contentOffset().y + scroll.bounds().height() ||
      viewModel->isPaging || days.size() >= viewModel->activityReadingList.size())
    return;
  viewModel->loadNextPage();
  readingTableView->reloadData();
}

// --- the tour

void HistoryActivityExtendedViewController::startTutorial() {
  auto& manager = HistoryTutorialManager::shared();
  // The manager is shared, so vital, mode and the presence of readings are set each time before
  // prepareOverlays() is asked; values left by another use would otherwise decide the steps.
  manager.currentHistoryVital = HistoryExtendedViewSelectedVital::activity;
  manager.extendedViewType =
      isListMode() ? HistoryExtendedViewType::list : HistoryExtendedViewType::chart;
  manager.isReadingExists = !viewModel->readingsDataSource.empty();
  presentPublishedTourSteps(sharedOf(*this), viewModel->historyTutorialOverlayObserver);
  // An overlay still on screen is presented again, since the mode or the layout may have changed
  // beneath it.
  if (tutorialOverlayView && tutorialOverlayView->superview() && currentTutorialOverlayItem)
    presentTutorialOverlay(*currentTutorialOverlayItem);
  tutorialFetchType = TutorialFetchType::data;
  viewModel->historyTutorialOverlays = manager.prepareOverlays(true);
  getNextTutorialOverlay();
}

// Runs the tour on request. Only the type "data" is limited to unseen steps; any other type brings
// all of them, and dismissing those does not mark them as shown. Rotation is off until the tour
// ends.
void HistoryActivityExtendedViewController::showTutorialOverlays(TutorialFetchType fetchType) {
  eas::track("TUTORIAL_OVERLAY_ACTION");
  setRotationRequired(false);
  tutorialFetchType = fetchType;
  viewModel->historyTutorialOverlays =
      HistoryTutorialManager::shared().prepareOverlays(fetchType == TutorialFetchType::data);
  getNextTutorialOverlay();
}

void HistoryActivityExtendedViewController::getNextTutorialOverlay() {
  viewModel->showNextTutorialOverlay();
}

void HistoryActivityExtendedViewController::clearTutorialObserver() {
  viewModel->historyTutorialOverlayObserver.publish(std::nullopt);
}

// Finds the view that the current step points at and presents the overlay there. Each path runs
// the completion exactly once, also when no overlay is shown. The helper lambdas hold locals by
// reference and must not be kept beyond this call.
void HistoryActivityExtendedViewController::showTutorialOverlayWithCompletion(
    std::function<void()> completion) {
  auto done = [&completion] {
    if (completion)
      completion();
  };
  auto begun = beginHistoryTourStep(*this, eas::kCornerRadius);
  if (!begun)
    return done();
  TutorialOverlayDetailItem item = *begun;
  const bool rtl = themedviews::appearanceIsRightToLeft();
  bool skip = true;
  // The skip button is dropped only for the step at the front of the prepared list. Without a
  // list, or with an empty one, it stays.
  if (const auto& prepared = HistoryTutorialManager::shared().tutorialOverlayDetailItems)
    skip = prepared->empty() || prepared->front().name != item.name;
  const bool panelShown = !customReadingsDateSelectionView->isHidden();
  const std::string& key = item.name;
  auto show = [&](const std::shared_ptr<platform::ui::View>& target, ArrowDirection arrow,
                  double padding, bool showsSkip) {
    // Copies the item as it stands now, so a corner radius or alignment has to be changed before
    // show() is called. didDismissOverlay() later takes the step's name from this copy.
    currentTutorialOverlayItem = item;
    if (auto overlay = presentHistoryTourStep(
            *this, target, historyTutorialContent(item, arrow, padding, showsSkip), false))
      tutorialOverlayView = overlay;
    done();
  };
  auto next = [&] {
    getNextTutorialOverlay();
    done();
  };
  using A = ArrowDirection;
  auto& header = *activityHeaderView;
  // The arrows are mirrored by hand for right-to-left layouts, where the buttons sit on the
  // opposite side.
  if (key == "TUTORIAL_OVERLAY_SHARE") {
    auto button = navigationItem().rightBarButtonItem();
    show(button ? button->customView : nullptr, rtl ? A::right : A::topLeft, 100, skip);
  } else if (key == "TUTORIAL_OVERLAY_DATE_SLIDER") {
    show(customDateSelectionView, A::topMiddle, 0, skip && !panelShown);
  } else if (key == "TUTORIAL_OVERLAY_EDIT_GOAL") {
    // With the custom-range panel open the tour waits here.
    if (panelShown)
      return done();
    item.alignment = OverlayTextAlignment::center;
    show(header.goalEditButton, rtl ? A::topLeft : A::right, 150, skip);
  } else if (key == "TUTORIAL_OVERLAY_CHART") {
    // This step and the list button step point at the same button, which leads to the mode not on
    // show. This one fits list mode and the other graph mode; the one that does not fit is passed
    // over for the next step.
    if (!isListMode() || panelShown)
      return next();
    item.cornerRadius = 0;
    show(header.selectionViewButton, rtl ? A::right : A::topLeft, 100, skip);
  } else if (key == "TUTORIAL_OVERLAY_LIST_BUTTON") {
    if (isListMode() || panelShown)
      return next();
    show(header.selectionViewButton, rtl ? A::right : A::topLeft, 150, skip);
  } else {
    done();
  }
}

void HistoryActivityExtendedViewController::didDismissOverlay() {
  // Marked before the item is cleared, as its name is the defaults key.
  if (tutorialFetchType == TutorialFetchType::data && currentTutorialOverlayItem)
    platform::UserDefaults::standard()->setBool(true, currentTutorialOverlayItem->name);
  // Cleared before the next step is asked for. If the item is still empty afterwards, no step
  // followed and the tour is over, so the graph may rotate again; the list stays upright.
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay();
  if (!currentTutorialOverlayItem && !graphView->isHidden())
    setRotationRequired(true);
}

void HistoryActivityExtendedViewController::didDismissOverlayOnSkipTutorialButton() {
  // Skipping marks the manager's steps as shown in one go, under the same condition as a single
  // dismissal, so an automatic tour does not return with them.
  if (tutorialFetchType == TutorialFetchType::data)
    markTutorialStepsShown({&HistoryTutorialManager::shared()});
  if (!graphView->isHidden())
    setRotationRequired(true);
  currentTutorialOverlayItem.reset();
  // Publishing no step ends the tour here; unlike after a normal dismissal, the next step is not
  // asked for.
  clearTutorialObserver();
}

// Ties the class to its identifier, so that the registry can look the screen up by that name.
void registerHistoryActivityExtendedScreenClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryActivityExtendedViewController>(
      HistoryActivityExtendedViewController::identifier);
}

}  // namespace vantaline
