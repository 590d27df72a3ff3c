/*
 * Runs the extended sleep history: a filter bar and a header above either a bar chart or a list of
 * nights, both fed by one SleepHistoryViewModel. A filter choice sets the model's fetch type and
 * dates, then reloadHistory() loads the nights and passes them to graph and table. The graph
 * holder's hidden flag decides which face is showing, and refreshViewMode() must follow each
 * change of it. Heights are kept in constraint constants that viewDidLayoutSubviews() turns into
 * frames. Filter and face are stored in the user defaults and restored at the end of
 * viewDidLoad().
 */
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "base/VitalDataCategory.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryBaseViewController.h"
#include "history/HistoryEmptyStateViews.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "history/ReadingList.h"
#include "platform/charts/BarChartView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/SmallControls.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/sleep/SleepDetailsViewModel.h"
#include "vitals/sleep/history/HistorySleepExtendedReadingTableViewCell.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace vantaline {

namespace extendedsleepscreen {

using platform::ui::Rect;

constexpr const char* kScreen = "HISTORY_SLEEP";
constexpr double kAnimationSeconds = 0.2;
constexpr double kBottomNoteHeight = 30;
constexpr double kCustomEntryHeight = 300;

void track(const std::string& action) {
  analyticsEvents().trackAction(action, kScreen);
}

// The analytics action of a filter button; none for the buttons this screen does not offer.
const char* filterAction(DateSelectionType type) {
  switch (type) {
    case DateSelectionType::all:
      return "HISTORY_SLEEP_ALL_TAP";
    case DateSelectionType::weekly:
      return "HISTORY_SLEEP_WEEKLY_TAP";
    case DateSelectionType::monthly:
      return "HISTORY_SLEEP_MONTHLY_TAP";
    case DateSelectionType::custom:
      return "HISTORY_SLEEP_CUSTOM_RANGE_TAP";
    case DateSelectionType::yearly:
    case DateSelectionType::halfYearly:
      break;
  }
  return nullptr;
}

}  // namespace extendedsleepscreen

namespace ess = extendedsleepscreen;

HistorySleepExtendedViewController::HistorySleepExtendedViewController()
    : sleepHistoryViewModel(std::make_shared<SleepHistoryViewModel>()) {}

// The frames given here are only starting values; viewDidLayoutSubviews() sets those of the bar,
// header, graph and list again from the real bounds.
void HistorySleepExtendedViewController::loadView() {
  using ess::Rect;
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  customDateSelectionView =
      CustomHistoryDateSelectionView::create(Rect(0, 0, 375, customDateSelectionViewHeight));
  customDatePickerViewHeightConstraint = LayoutConstraint::constant(
      customDateSelectionView, LayoutAttribute::height, customDateSelectionViewHeight);
  customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
  customReadingsDateSelectionView->setHidden(true);
  sleepHeaderView = HistoryExtendedHeaderView::create(Rect(0, 50, 375, headerHeight));
  sleepHeaderViewHeightConstraint =
      LayoutConstraint::constant(sleepHeaderView, LayoutAttribute::height, headerHeight);
  // The leading constraint must stay first: the layout reads the front entry as the margin for
  // both sides.
  spaceConstraints = {LayoutConstraint::constant(root, LayoutAttribute::leading, 0),
                      LayoutConstraint::constant(root, LayoutAttribute::trailing, 0)};
  graphHolder_ = std::make_shared<platform::ui::View>(Rect(0, 110, 375, 557));
  sleepGraphViewContainer = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 527));
  graphViewBottomTextLabel = std::make_shared<platform::ui::Label>(Rect(16, 527, 343, 30));
  graphViewBottomTextLabel->setText(localized("tutorial_overlay_sleep_tap_bar_message"));
  graphViewBottomTextLabel->setFont(fontNamed("Lato-Regular", 13));
  graphViewBottomTextLabel->setTextColor(colorFromHexString("#53627C", 1));
  graphViewBottomTextLabel->setTextAlignment(platform::ui::TextAlignment::center);
  graphHolder_->addSubview(sleepGraphViewContainer);
  graphHolder_->addSubview(graphViewBottomTextLabel);
  // graphView is a weak reference to the holder and is locked before each use; graphHolder_ and
  // the view tree keep the holder alive.
  graphView = graphHolder_;
  readingsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 110, 375, 557));
  readingsTableView->setHidden(true);
  // Later subviews lie on top. The custom date entry comes last because it opens over the header
  // and the chart or list instead of pushing them down.
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           customDateSelectionView, sleepHeaderView, graphHolder_, readingsTableView,
           customReadingsDateSelectionView})
    root->addSubview(view);
  setView(root);
}

void HistorySleepExtendedViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  setTitle(localized("sleep_history_title"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  auto& table =
      requiredOutlet(readingsTableView, "HistorySleepExtendedViewController", "readingsTableView");
  registerReadingListHeader(table);
  table.registerCell(HistorySleepExtendedReadingTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<HistorySleepExtendedReadingTableViewCell>(); });
  table.tableFooterView = emptyReadingListFooter();
  table.setDataSource(sharedOf(*this));
  table.setDelegate(sharedOf(*this));
  // The graph has to exist before the first reloadHistory() below, which otherwise fills only the
  // list.
  setUpGraphView();
  setDateSelectionBarVisible(true);
  setUpCustomDateSelection();
  customDateSelectionView->viewType = CustomHistoryDateSelectionView::ViewType::other;
  customDateSelectionView->configureFilterButtons();
  customDateSelectionView->delegate = sharedOf(*this);
  sleepHeaderView->delegate = sharedOf(*this);
  sleepHeaderView->extendedViewType = HistoryExtendedViewType::chart;
  sleepHeaderView->setUpButtons();
  reloadHistory(true);
  // Sets the hidden flag from the model's view type before refreshViewMode() reads it to decide
  // which face to fill. That call passes false because viewDidAppear() starts the tutorial itself.
  requiredOutlet(graphView.lock(), "HistorySleepExtendedViewController", "graphView")
      .setHidden(sleepHistoryViewModel->extendedViewType == HistoryExtendedViewType::list);
  refreshViewMode(false);
  // The hint about tapping a bar makes no sense without bars. While it is hidden, the layout gives
  // its height to the chart.
  graphViewBottomTextLabel->setHidden(sleepHistoryViewModel->barChartDataEntries->entryCount() < 1);
  auto defaults = platform::UserDefaults::standard();
  const auto stored = defaults->integerForKey(selectedGraphChoiceKey);
  // The stored number is cast only when it lies between daily and halfYearly; any other value
  // leaves the filter as the first load had it.
  if (stored >= static_cast<int64_t>(ReadingFetchType::daily) &&
      stored <= static_cast<int64_t>(ReadingFetchType::halfYearly))
    selectDateFilter(static_cast<ReadingFetchType>(stored));
  // toggleChartList() writes this key, true for the list. The switch goes through the header's own
  // action and comes last, once the delegate, buttons and data are in place.
  if (defaults->boolForKey(viewTypeListKey))
    sleepHeaderView->actionChangeSelectionView(nullptr);
}

void HistorySleepExtendedViewController::viewWillAppear(bool animated) {
  HistoryExtendedBaseViewController::viewWillAppear(animated);
  hideTabBarAndTurnFreely();
  setRotationRequired(!isListFace());
  sleepHeaderView->understandReadingButton->setHidden(true);
  updateGoalLabel();
  // Followed only between appearing and disappearing. toggleGraphExpansion() relies on it: the
  // graph's announcement reaches setGraphFullScreen() through expandView().
  followNotification(notificationname::sleepGraphExpand(),
                     &HistorySleepExtendedViewController::expandView);
}

void HistorySleepExtendedViewController::viewDidAppear(bool animated) {
  HistoryExtendedBaseViewController::viewDidAppear(animated);
  prepareTutorialOverlays();
}

void HistorySleepExtendedViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  // The margins are set before the layout pass, so that viewDidLayoutSubviews() already reads the
  // current ones.
  applySpaceConstraints();
}

void HistorySleepExtendedViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  stopFollowingNotifications();
}

// Stacks the filter bar and header from the top and gives the rest to the chart and list, which
// share one frame. A width of 375 with a margin of 16 leaves 375 - 32 = 343. Differences are held
// at 0 or more, so a very small view yields no negative sizes.
void HistorySleepExtendedViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const auto b = view()->bounds();
  const double margin = spaceConstraints.empty() ? 0 : spaceConstraints.front()->constant();
  const double width = std::max(0.0, b.width() - 2 * margin);
  double y = 0;
  const double bar = customDatePickerViewHeightConstraint->constant();
  customDateSelectionView->setFrame(ess::Rect(margin, y, width, bar));
  // The entry is placed just below the bar but its height is not added to y, so opening it moves
  // nothing underneath.
  customReadingsDateSelectionView->setFrame(
      ess::Rect(margin, y + bar, width, ess::kCustomEntryHeight));
  y += bar;
  const double header = sleepHeaderViewHeightConstraint->constant();
  sleepHeaderView->setFrame(ess::Rect(margin, y, width, header));
  y += header;
  const ess::Rect rest(margin, y, width, std::max(0.0, b.height() - y));
  graphHolder_->setFrame(rest);
  readingsTableView->setFrame(rest);
  // With 500 points left and the note shown, the chart gets 470 and the note 30; with the note
  // hidden the chart gets all 500.
  const double note = graphViewBottomTextLabel->isHidden() ? 0 : ess::kBottomNoteHeight;
  const double chart = std::max(0.0, rest.height() - note);
  sleepGraphViewContainer->setFrame(ess::Rect(0, 0, width, chart));
  graphViewBottomTextLabel->setFrame(ess::Rect(16, chart, std::max(0.0, width - 32), note));
  if (sleepGraphView)
    sleepGraphView->setFrame(sleepGraphViewContainer->bounds());
  // A tablet's step on screen follows the new size.
  const auto size = b.size;
  // The first pass has no earlier size and so never counts as a resize. Later passes with an
  // unchanged size do not present the step again either.
  const bool resized =
      laidOutSize_ && (laidOutSize_->width != size.width || laidOutSize_->height != size.height);
  laidOutSize_ = size;
  if (resized && mainScreenIsPad())
    reshowCurrentTutorialOverlay();
}

// A graph holder that no longer exists counts as the chart face, not the list.
bool HistorySleepExtendedViewController::isListFace() const {
  auto graph = graphView.lock();
  return graph && graph->isHidden();
}

void HistorySleepExtendedViewController::setUpGraphView() {
  auto graph = std::make_shared<SleepHistoryGraphView>(sleepGraphViewContainer->bounds());
  sleepGraphView = graph;
  graph->setUpChart();
  graph->viewModel = sleepHistoryViewModel;
  // The screen owns the graph and the graph owns this block, so a strong reference to the screen
  // here would keep both alive for good.
  graph->barClickActionBlock = [weak = weakOf(*this)](const SleepHistoryViewModel::Night& night) {
    if (auto screen = weak.lock())
      screen->showSleepAnalysis(night);
  };
  sleepGraphViewContainer->addSubview(graph);
}

void HistorySleepExtendedViewController::setUpCustomDateSelection() {
  auto weak = weakOf(*this);
  // The dates chosen in the entry arrive in applyCustomRange(), the same path that a saved range
  // takes in applyDateSelectionType().
  setUpCustomReadingsEntry(ScreenType::historySleep,
                           [weak](platform::Date start, platform::Date end) {
                             if (auto screen = weak.lock())
                               screen->applyCustomRange(start, end);
                           });
}

// Loads first, then fills the graph and last the list, so both show the same nights. Callers that
// change the filter or dates must set them on the model beforehand.
void HistorySleepExtendedViewController::reloadHistory(bool scrollToLatest) {
  auto& model = *sleepHistoryViewModel;
  model.loadReadings();
  if (sleepGraphView) {
    sleepGraphView->update(model.barChartDataEntries, model.singleSleepViewModels,
                           model.graphHighLights);
    // Scrolling to the right end uses the axis maximum as it stands after update().
    // goalsScreenDidClose() passes false, so closing the goals does not jump to the latest night.
    if (scrollToLatest) {
      auto& chart = *sleepGraphView->historyGraphView;
      chart.moveViewToX(chart.xAxis()->axisMaximum());
    }
  }
  reloadList();
}

// Brings rotation, the table and the shown face's content in line with the graph's hidden flag,
// which the caller must have set already. Rotation is wanted on the chart only.
void HistorySleepExtendedViewController::refreshViewMode(bool showTutorial) {
  const bool list = isListFace();
  setRotationRequired(!list);
  readingsTableView->setHidden(!list);
  if (list) {
    reloadList();
  } else {
    auto& model = *sleepHistoryViewModel;
    // The bars are rebuilt from the model without loadReadings(), since switching the face changes
    // neither filter nor dates.
    model.buildBarChartData();
    if (sleepGraphView)
      sleepGraphView->update(model.barChartDataEntries, model.singleSleepViewModels,
                             model.graphHighLights);
  }
  if (!showTutorial)
    return;
  auto weak = weakOf(*this);
  // The tutorial waits 0.2 seconds after the switch. The screen is held weakly, so one closed in
  // the meantime is not kept alive and nothing runs.
  platform::DispatchQueue::main()->asyncAfter(ess::kAnimationSeconds, [weak] {
    if (auto screen = weak.lock())
      screen->prepareTutorialOverlays();
  });
}

void HistorySleepExtendedViewController::toggleChartList() {
  auto& shown = requiredOutlet(graphView.lock(), "HistorySleepExtendedViewController", "graphView");
  ess::track(shown.isHidden() ? "HISTORY_SLEEP_LIST_TAP_ACTION" : "HISTORY_SLEEP_GRAPH_TAP_ACTION");
  // The flip must come before refreshViewMode(), which reads the flag. The value stored afterwards
  // is the new one, true when the list is now showing.
  shown.setHidden(!shown.isHidden());
  refreshViewMode(true);
  platform::UserDefaults::standard()->setBool(shown.isHidden(), viewTypeListKey);
}

void HistorySleepExtendedViewController::toggleGraphExpansion() {
  setRotationRequired(true);
  // Without a graph there is no one to announce the change, so the screen switches itself.
  if (!sleepGraphView) {
    setGraphFullScreen(!isGraphFullScreen);
    return;
  }
  // The graph announces its new state; the screen follows the announcement.
  sleepGraphView->isExpand = !sleepGraphView->isExpand;
  sleepGraphView->updateForExpansion();
}

void HistorySleepExtendedViewController::setRotationRequired(bool required) {
  // The flag is stored before the platform is told to ask for the supported orientations again.
  isRotationRequired = required;
  setNeedsUpdateOfSupportedInterfaceOrientations();
}

void HistorySleepExtendedViewController::expandView(const platform::Notification& notice) {
  // A notice that carries no boolean is ignored, and the screen keeps its present size.
  if (notice.object.isBool())
    setGraphFullScreen(notice.object.boolValue());
}

void HistorySleepExtendedViewController::setGraphFullScreen(bool full) {
  platform::ui::MessagePresenter::shared().hideAll();
  shouldHideStatusBar = full;
  setNeedsStatusBarAppearanceUpdate();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(full, false);
  isGraphFullScreen = full;
  // Only the flag is set, which keeps the graph in step when the change began elsewhere. Calling
  // updateForExpansion() here would announce the state again and lead back into this method.
  if (sleepGraphView)
    sleepGraphView->isExpand = full;
  sleepHeaderView->setHidden(full);
  auto& bar = *customDateSelectionView;
  bar.setHidden(false);
  bar.dateFilterStackView->setHidden(full);
  if (full) {
    // Hiding the header is not enough: the layout goes by this constant, and a height left here
    // would show as an empty strip above the chart.
    sleepHeaderViewHeightConstraint->setConstant(0);
    bar.dateFilterStackViewHeightConstraint->setConstant(0);
    bar.setHidden(true);
    customDatePickerViewHeightConstraint->setConstant(
        sleepHistoryViewModel->readingFetchType == ReadingFetchType::all ? 0 : filterRowHeight);
  } else {
    sleepHeaderViewHeightConstraint->setConstant(headerHeight);
    bar.dateFilterStackViewHeightConstraint->setConstant(filterRowHeight);
    // heightValue remembers the bar's height for the chosen filter, so leaving full screen brings
    // back the expanded bar where a date range was showing.
    customDatePickerViewHeightConstraint->setConstant(heightValue);
  }
  view()->setNeedsLayout();
}

void HistorySleepExtendedViewController::animateFilterBarHeight(double height) {
  customDatePickerViewHeightConstraint->setConstant(height);
  auto root = view();
  // The layout is forced inside the block, so the new frames are set there and move with the
  // animation; left to the next pass, they would jump.
  platform::ui::View::animate(ess::kAnimationSeconds, [root] {
    root->setNeedsLayout();
    root->layoutIfNeeded();
  });
}

// Sets the model and the bar's height for the filter first; the reload, the stored choice and the
// animation after the switch depend on both.
void HistorySleepExtendedViewController::applyDateSelectionType(DateSelectionType type) {
  setRotationRequired(!isListFace());
  customReadingsDateSelectionView->endEditing(true);
  auto& model = *sleepHistoryViewModel;
  auto& entry = *customReadingsDateSelectionView;
  switch (type) {
    case DateSelectionType::all:
    case DateSelectionType::weekly:
    case DateSelectionType::monthly: {
      // fetch is read without a check, so periodButton() must supply one for each of these three
      // types. A type added to this group needs one too.
      model.readingFetchType = *periodButton(type).fetch;
      model.setDateWindow(model.readingFetchType);
      // All needs no room for a date range, so the bar keeps its plain height; weekly and monthly
      // use the expanded one.
      heightValue = type == DateSelectionType::all ? customDateSelectionViewHeight
                                                   : customDateSelectionViewExpandedHeight;
      entry.setHidden(true);
      break;
    }
    case DateSelectionType::custom: {
      model.readingFetchType = ReadingFetchType::custom;
      const auto start = savedDate(SleepHistoryViewModel::customStartKey);
      const auto end = savedDate(SleepHistoryViewModel::customEndKey);
      // A saved range counts only when both dates are there. With one or none the bar stays at its
      // plain height and the entry opens to ask for them.
      if (start && end) {
        heightValue = customDateSelectionViewExpandedHeight;
        applyCustomRange(*start, *end);
      } else {
        heightValue = customDateSelectionViewHeight;
        entry.setHidden(false);
      }
      break;
    }
    case DateSelectionType::yearly:
    case DateSelectionType::halfYearly:
      break;
  }
  if (const char* action = ess::filterAction(type))
    ess::track(action);
  reloadHistory(true);
  // Stored after the switch, so viewDidLoad() finds the fetch type that is really in use.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(model.readingFetchType),
                                                 selectedGraphChoiceKey);
  animateFilterBarHeight(heightValue);
}

// Closes the entry and puts the range on the bar. The model must have the dates before
// expandDatePicker() is called, because that reloads the history.
void HistorySleepExtendedViewController::applyCustomRange(platform::Date start,
                                                          platform::Date end) {
  setRotationRequired(!isListFace());
  customReadingsDateSelectionView->setHidden(true);
  customDateSelectionView->setCustomDateRangeVisible(true, start, end);
  customReadingStartDate = start;
  customReadingEndDate = end;
  sleepHistoryViewModel->setCustomDateRange(start, end);
  expandDatePicker();
}

void HistorySleepExtendedViewController::expandDatePicker() {
  heightValue = customDateSelectionViewExpandedHeight;
  animateFilterBarHeight(heightValue);
  reloadHistory(true);
}

void HistorySleepExtendedViewController::showCustomDateSelection() {
  ess::track("HISTORY_SLEEP_CUSTOM_TAP_CALENDAR_ACTION");
  showCustomReadingsEntry(SleepHistoryViewModel::customStartKey,
                          SleepHistoryViewModel::customEndKey);
}

// Moves only the dates; the fetch type and the stored filter choice stay as they are.
void HistorySleepExtendedViewController::applyDateRange(platform::Date startDate,
                                                        platform::Date endDate) {
  sleepHistoryViewModel->readingStartDate = startDate;
  sleepHistoryViewModel->readingEndDate = endDate;
  reloadHistory(true);
}

// --- goal

void HistorySleepExtendedViewController::updateGoalLabel() {
  auto& model = *sleepHistoryViewModel;
  auto& label = *sleepHeaderView->goalLabel;
  // The goal's text comes from the first night in the model. An empty list, or a first entry that
  // is null, reads as no goal set.
  if (!model.singleSleepViewModels.empty() && model.singleSleepViewModels.front()) {
    auto& first = *model.singleSleepViewModels.front();
    // Refreshed before it is read, so that the label does not show a text from an earlier goal.
    first.updateSleepGoalText();
    // No goal has no value: never "Goal" alone or "Goal 0 min" beside the link that adds one.
    label.setText(first.userGoalTimeLimitLineText.empty()
                      ? localized("def_no_goal_set_text")
                      : Utilities::formatted(
                            "%@ %@", {localized("def_goal"), first.userGoalTimeLimitLineText}));
  } else {
    label.setText(localized("def_no_goal_set_text"));
  }
  model.reloadGoals();
  updateGoalButton(model.userGoals);
}

void HistorySleepExtendedViewController::updateGoalButton(const std::optional<UserGoals>& goals) {
  // The header titles the link "Add" or "Edit".
  sleepHeaderView->goalEditButton->setIsAdd(!(goals && goals->sleepGoal() > 0));
}

void HistorySleepExtendedViewController::showGoalsScreen(ViewType viewType) {
  ess::track("HISTORY_SLEEP_EDIT_GOAL_ACTION");
  presentHistoryGoalsScreen(*this,
                            std::static_pointer_cast<GoalsViewControllerDelegate>(sharedOf(*this)),
                            viewType, goalsScreenMark);
}

void HistorySleepExtendedViewController::dismissGoalsViewController() {
  dismissHistoryGoalsScreen(*this, &HistorySleepExtendedViewController::goalsScreenDidClose);
}

void HistorySleepExtendedViewController::goalsScreenDidClose() {
  // The bars are built anew because the goal may have changed while its screen was open; the
  // reload then hands the result to graph and list.
  sleepHistoryViewModel->buildBarChartData();
  reloadHistory(false);
}

void HistorySleepExtendedViewController::shareAction() {
  ess::track("HISTORY_TAB_SHARE_ACTION");
  const auto& model = *sleepHistoryViewModel;
  // For all readings the report gets no start date; every other filter passes the start of its
  // window.
  std::optional<platform::Date> start;
  if (model.readingFetchType != ReadingFetchType::all)
    start = model.readingStartDate;
  shareRangeReport(start, model.readingEndDate, ShareType::Sleep);
}

// --- list

bool HistorySleepExtendedViewController::listHasNights() const {
  // One entry with a start time is enough. A null entry or one without a start time does not
  // count, so a list made up of such entries is treated as empty.
  for (const auto& night : sleepHistoryViewModel->singleSleepListViewModels)
    if (night && night->sleepStartTime)
      return true;
  return false;
}

void HistorySleepExtendedViewController::reloadList() {
  auto& table = *readingsTableView;
  if (listHasNights()) {
    // The footer must be put back here, or the message from an earlier empty load would remain
    // below the nights.
    table.tableFooterView = emptyReadingListFooter();
  } else {
    auto message = NoReadingsView::create(platform::ui::Rect(0, 0, table.frame().size.width, 240));
    // Separates two empty cases: records exist but none fall in the chosen range, or no sleep has
    // been recorded yet, which gets the welcome text.
    if (hasStoredSleepRecords()) {
      message->setType(NoReadingViewType::noReadings);
      if (message->noReadingsMessageLabel)
        message->noReadingsMessageLabel->setText(localized("chart_no_data_text"));
    } else {
      message->setType(NoReadingViewType::welcome);
      if (message->welcomeTitleLabel)
        message->welcomeTitleLabel->setText(localized("no_sleep_recorded_label"));
      if (message->welcomeDescriptionLabel)
        message->welcomeDescriptionLabel->setText(localized("use_kv_measure_sleep_label"));
    }
    table.tableFooterView = message;
  }
  table.reloadData();
}

int HistorySleepExtendedViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // The view model's placeholder night is no row: the list's message stands in its place.
  if (!listHasNights())
    return 0;
  return static_cast<int>(sleepHistoryViewModel->singleSleepListViewModels.size());
}

std::shared_ptr<platform::ui::TableViewCell> HistorySleepExtendedViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<HistorySleepExtendedReadingTableViewCell>(
      table.dequeueReusableCell(HistorySleepExtendedReadingTableViewCell::reuseIdentifier, path));
  const auto& rows = sleepHistoryViewModel->singleSleepListViewModels;
  // A row outside the present list gets a plain cell instead of reading past the end.
  if (!cell || path.row < 0 || static_cast<size_t>(path.row) >= rows.size())
    return std::make_shared<platform::ui::TableViewCell>();
  std::weak_ptr<platform::ui::TableView> weakTable = readingsTableView;
  // The whole table reloads because an opened night changes its row's height, which
  // heightForRowAt() gives only when asked again. The table is held weakly, since it holds the
  // cells that own this block.
  cell->collapseClickActionBlock = [weakTable] {
    if (auto shown = weakTable.lock())
      shown->reloadData();
  };
  // The block keeps the night itself and not its row number, so it still opens the right one after
  // the list has been rebuilt or has grown.
  const SleepHistoryViewModel::Night night = rows[static_cast<size_t>(path.row)];
  cell->sleepAnalysisButtonClickActionBlock = [weak = weakOf(*this), night] {
    if (auto screen = weak.lock())
      screen->showSleepAnalysis(night);
  };
  // Set before configure(), which fills nothing without a view model. Cells are reused, so the
  // night and both blocks are replaced each time.
  cell->viewModel = night;
  cell->configure();
  return cell;
}

double HistorySleepExtendedViewController::heightForRowAt(platform::ui::TableView&,
                                                          platform::ui::IndexPath path) {
  const auto& rows = sleepHistoryViewModel->singleSleepListViewModels;
  // The open state is read from the night, not from a cell, so the height is right for rows off
  // screen too: 110 closed, 110 + 160 = 270 open. A row out of range or a null night counts as
  // closed.
  const bool open = path.row >= 0 && static_cast<size_t>(path.row) < rows.size() &&
                    rows[static_cast<size_t>(path.row)] &&
                    rows[static_cast<size_t>(path.row)]->isCollapseOpen;
  return HistorySleepExtendedReadingTableViewCell::rowHeight(open);
}

std::shared_ptr<platform::ui::View> HistorySleepExtendedViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  return readingListHeader(table, VitalDataCategory::sleep);
}

std::shared_ptr<platform::ui::View> HistorySleepExtendedViewController::viewForFooterInSection(
    platform::ui::TableView&,
    int) {
  return emptyReadingListFooter();
}

void HistorySleepExtendedViewController::scrollViewDidScroll(platform::ui::ScrollView& scroll) {
  auto& model = *sleepHistoryViewModel;
  // Scrolling calls this again and again; both conditions must hold before another page is loaded.
  if (!pulledPastEnd(scroll) || !model.canLoadNextPage())
    return;
  model.loadNextPage();
  // The view models are rebuilt after loading and before the table reloads, because the row count
  // and the cells come from them. Only the list is refreshed here, not the graph.
  model.buildSleepViewModels(false);
  reloadList();
}

}  // namespace vantaline
