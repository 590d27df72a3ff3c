/*
 * Runs the compact weight history: a period bar, a date row, an optional goal link, an optional
 * weight / muscle-and-fat selector, and a graph above or inside a table of readings grouped by
 * day. User actions change the period or dates in the view model and then end in reloadScreen,
 * which loads the readings before it redraws table and graph from them. Which rows are hidden
 * decides the layout, so code that shows or hides one also asks for a new layout pass. The
 * full-screen flag is shared by rotation, the graph's buttons, the goal link and the layout, and
 * must be set before setGraphFullScreen runs. A deletion keeps its reading in selectedWeight
 * between the question and the answer.
 */
#include "vitals/weight/HistoryWeightViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/VitalDataCategory.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryNotesServices.h"
#include "history/HistoryPeriodControls.h"
#include "history/ReadingList.h"
#include "platform/charts/LineChartView.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "settings/BodyCompositionUser.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/SmallControls.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/weight/HistoryWeightExtendedViewController.h"
#include "vitals/weight/HistoryWeightTableCells.h"

namespace vantaline {

namespace historyweightscreen {

constexpr const char* kScreen = "HISTORY_WEIGHT";
constexpr const char* kUnit = "HistoryWeightViewController";
// These heights, with selectorHeight, are the rows that viewDidLayoutSubviews stacks from the top;
// the same values give the starting frames in buildLayout, so both follow a change made here.
constexpr double kPeriodHeight = 44;
constexpr double kDateHeight = 44;
constexpr double kReadingRowHeight = 80;
constexpr double kGoalHeight = 28;
constexpr double kSideMargin = 8;

void track(const char* action) {
  analyticsEvents().trackAction(action, kScreen);
}

}  // namespace historyweightscreen

namespace hws = historyweightscreen;

HistoryWeightViewController::HistoryWeightViewController()
    : viewModel(std::make_shared<HistoryWeightViewModel>()) {}

// Makes only the controls that are still null, then wires all of them, whether they existed before
// or were made here. The frames are starting values; viewDidLayoutSubviews places the controls
// again.
void HistoryWeightViewController::buildLayout() {
  auto root = view();
  const double width = root->bounds().width();
  auto weak = weakOf(*this);
  if (!dateSegmentControl) {
    dateSegmentControl =
        std::make_shared<CustomSegmentedControl>(platform::ui::Rect(16, 6, width - 32, 32));
    dateSegmentControl->setOptions("week_history_label|month_history_label|custom_history_label");
    root->addSubview(dateSegmentControl);
  }
  if (!dateDisplayView) {
    dateDisplayView = std::make_shared<platform::ui::View>(
        platform::ui::Rect(0, hws::kPeriodHeight, width, hws::kDateHeight));
    // Its arrows, at the row's ends, take touches 44 x 44 pt past its edges.
    dateDisplayView->passesTouchesToSubviews = true;
    root->addSubview(dateDisplayView);
    previousDateButton = makeHistoryPeriodCaret(false, platform::ui::Rect(8, 4, 36, 36));
    nextDateButton = makeHistoryPeriodCaret(true, platform::ui::Rect(width - 44, 4, 36, 36));
    customReadingsCalendarButton =
        makeHistoryPeriodButton(localized("def_edit"), platform::ui::Rect(width - 80, 4, 72, 36));
    dateLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect(48, 4, width - 96, 36));
    dateLabel->setTextAlignment(platform::graphics::TextAlignment::center);
    dateLabel->setFont(fontNamed("Lato-Bold", 15));
    dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
    for (const auto& v : std::vector<std::shared_ptr<platform::ui::View>>{
             previousDateButton, nextDateButton, customReadingsCalendarButton, dateLabel})
      dateDisplayView->addSubview(v);
  }
  if (!segmentControlContainer) {
    segmentControlContainer =
        std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, width, selectorHeight));
    segmentControl =
        std::make_shared<CustomSegmentedControl>(platform::ui::Rect(16, 10, width - 32, 32));
    // The weight / muscle-and-fat selector of the extended history: dark titles on its light
    // panel, white on the blue choice.
    segmentControl->setSelectorColor(colorFromHexString("#0168B5", 1));
    segmentControl->setSegmentType("WeightMuscleFat");
    segmentControlContainer->addSubview(segmentControl);
    root->addSubview(segmentControlContainer);
  }
  if (!editGoalButton) {
    editGoalButton = std::make_shared<CustomAddOrEditButton>(
        platform::ui::Rect(width - 120, 0, 112, hws::kGoalHeight));
    editGoalButton->setAddTitle("def_add_goal");
    editGoalButton->setEditTitle("def_edit_goal");
    editGoalButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::right;
    root->addSubview(editGoalButton);
  }
  if (!understandYourReadingView) {
    understandYourReadingView = makeHistoryPeriodButton(
        localized("history_understand_your_reading"), platform::ui::Rect(0, 0, width, 44));
    root->addSubview(understandYourReadingView);
  }
  buildReadingsArea(viewWithWeightTable);
  // Two views with two edges each give four constraints, all holding the same constant.
  // viewDidLayoutSubviews reads the margin back from the first one, so they must stay equal.
  if (spaceConstraints.empty()) {
    using platform::ui::LayoutAttribute;
    using platform::ui::LayoutConstraint;
    for (const auto& view : {dateDisplayView, segmentControlContainer})
      for (auto edge : {LayoutAttribute::leading, LayoutAttribute::trailing})
        spaceConstraints.push_back(LayoutConstraint::constant(view, edge, hws::kSideMargin));
  }
  // The handlers are registered with a weak reference, so the controls, which this screen owns, do
  // not keep the screen alive in return.
  onControlEvent(*dateSegmentControl, platform::ui::ControlEvent::valueChanged, weak,
                 &HistoryWeightViewController::dateSelectionSegmentClicked,
                 "dateSelectionSegmentClicked:");
  onControlEvent(*segmentControl, platform::ui::ControlEvent::valueChanged, weak,
                 &HistoryWeightViewController::changeSegmentedControlAction,
                 "changeSegmentedControlAction:");
  onButtonTap(*previousDateButton, weak, &HistoryWeightViewController::previousAction);
  onButtonTap(*nextDateButton, weak, &HistoryWeightViewController::nextAction);
  onButtonTap(*editGoalButton, weak, &HistoryWeightViewController::editGoalAction);
  onButtonTap(*understandYourReadingView, weak,
              &HistoryWeightViewController::understandYourReadingAction);
  onButtonTap(*customReadingsCalendarButton, weak,
              &HistoryWeightViewController::customReadingDateAction);
}

void HistoryWeightViewController::viewDidLoad() {
  HistoryBaseViewController::viewDidLoad();
  // Has to precede the rest of this method, which dereferences the controls, the stack view and
  // the table without null checks.
  buildLayout();
  navigationItem().title = localized("history_weight_title");
  auto weak = weakOf(*this);
  // The first callback applies the chosen range; the second only closes the picker and leaves the
  // range as it was.
  setUpCustomRangePicker(
      [weak](platform::Date start, platform::Date end) {
        if (auto screen = weak.lock())
          screen->applyCustomRange(start, end);
      },
      [weak] {
        if (auto screen = weak.lock())
          screen->showCustomRangePicker(false);
      });
  // The graph gets a bit more than a third of the screen: a screen 812 points high gives 290.
  // heightForRowAt returns the same value when the graph is a table row.
  graphHeight = platform::ui::Screen::main().bounds().height() / 2.8;
  if (!graphView) {
    graphView = DashboardWeightGraphView::create(
        platform::ui::Rect(0, 0, view()->bounds().width(), graphHeight));
    // Index 0 puts the graph above whatever the stack view already holds.
    readingsStackView->insertArrangedSubview(graphView, 0);
  }
  graphContainerView = graphView;
  graphView->graphType = WeightGraphType::history;
  // The aliasing constructor shares ownership with this screen while pointing at its delegate
  // base, so no second reference count is created for the same object.
  graphView->delegate = std::shared_ptr<DashboardWeightGraphViewDelegate>(
      shared_from_this(), static_cast<DashboardWeightGraphViewDelegate*>(this));
  graphView->viewModel = viewModel->graphViewModel;
  // The screen owns the view model, so a strong capture here would form a cycle and neither would
  // be freed.
  viewModel->periodMovedToToday = [weak] {
    if (auto screen = weak.lock())
      screen->reloadScreen();
  };
  setBackButton(colorFromHexString("#7D94AB", 1));
  segmentControl->setOptions(localized("def_weight") + "|" + localized("muscle_fat_title"));
  // Index 1 is the weight choice: refreshGraph, readingCellIdentifier and the goal link's
  // visibility all compare against it.
  segmentControl->setSelectedIndex(1);
  segmentControl->updateView();
  // The period bar of the other histories: black titles on white, the chosen one white on
  // "#3C4249"; bold 13 as the blood-pressure history's period control.
  dateSegmentControl->font = fontNamed("Lato-Bold", 13);
  dateSegmentControl->setTextColor(platform::graphics::Color::black());
  dateSegmentControl->setSelectorColor(colorFromHexString("#3C4249", 1));
  dateSegmentControl->setSelectedIndex(1);
  dateSegmentControl->updateView();

  auto me = sharedOf(*this);
  // The screen is both data source and delegate of the table; each pointer shares the screen's own
  // reference count.
  attachReadingsList(std::shared_ptr<platform::ui::TableViewDataSource>(me, me.get()),
                     std::shared_ptr<platform::ui::TableViewDelegate>(me, me.get()));
  updatePeriodButtons();
}

// Reloads on every appearance, so readings changed while another screen was in front are picked
// up. The selector is shown only to body-composition users, and as it takes up height the rows
// below it need a new layout.
void HistoryWeightViewController::viewWillAppear(bool animated) {
  HistoryBaseViewController::viewWillAppear(animated);
  reloadScreen();
  segmentControlContainer->setHidden(!isBodyCompositionUser());
  view()->setNeedsLayout();
}

void HistoryWeightViewController::viewWillTransitionToSize(platform::ui::Size size) {
  // Other devices only have their layout updated for the new shape, wider than tall or not. On a
  // phone the orientation itself decides: landscape shows the graph full screen, anything else
  // ends it.
  if (platform::ui::Screen::main().userInterfaceIdiom() !=
      platform::ui::UserInterfaceIdiom::phone) {
    updateLayout(size.width > size.height);
    return;
  }
  const auto orientation = platform::ui::Screen::main().orientation();
  const bool landscape = isLandscapeOrientation(orientation);
  graphIsFullScreen = landscape;
  setGraphFullScreen(landscape);
  // Back upright the graph row fades in again in its own height.
  const bool upright = orientation == platform::ui::InterfaceOrientation::portrait ||
                       orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
  // Row 0 of section 0 exists only while the graph is in the table and the table has sections;
  // reloading it otherwise would name a row that is not there.
  if (upright && graphInTable && readingsTableView->numberOfSections() > 0)
    readingsTableView->reloadRows({{0, 0}}, platform::ui::TableViewRowAnimation::fade);
}

// Does not set graphIsFullScreen itself; callers do so first, because the layout pass requested at
// the end reads the flag. Entering moves the graph out of the table into the stack view, and
// leaving reloads the table, whose graph row takes the graph view again through cellForRowAt.
void HistoryWeightViewController::setGraphFullScreen(bool full) {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(full, false);
  if (full) {
    viewWithWeightTable->setHidden(true);
    understandYourReadingView->setHidden(true);
    moveGraphIntoStackView();
  } else {
    viewWithWeightTable->setHidden(false);
    readingsTableView->reloadData();
  }
  dateSegmentControl->setHidden(full);
  dateDisplayView->setHidden(full);
  // The goal link belongs to the weight choice alone, so leaving full screen while muscle and fat
  // is selected keeps it hidden. changeSegmentedControlAction applies the same rule.
  editGoalButton->setHidden(full || segmentControl->selectedSegmentIndex != 1);
  view()->setNeedsLayout();
}

void HistoryWeightViewController::graphViewDidSelectGraphExpandButton(DashboardWeightGraphView&) {
  hws::track("HISTORY_WEIGHT_EXPAND_GRAPH_ACTION");
  graphIsFullScreen = true;
  setGraphFullScreen(true);
}

void HistoryWeightViewController::graphViewDidSelectGraphCollapseButton(DashboardWeightGraphView&) {
  hws::track("HISTORY_WEIGHT_COLLAPSE_GRAPH_ACTION");
  graphIsFullScreen = false;
  setGraphFullScreen(false);
}

void HistoryWeightViewController::understandYourReadingAction() {
  auto screen = platform::ui::Storyboard::named("History")->instantiateViewController(
      "UnderstandWeightReadingsViewController");
  if (auto* navigation = navigationController(); navigation && screen)
    navigation->pushViewController(screen, true);
}

double HistoryWeightViewController::sideMargin() {
  return periodSideMargin(hws::kSideMargin);
}

void HistoryWeightViewController::updateSideMargins() {
  setConstants(spaceConstraints, sideMargin());
}

// Stacks the visible rows by adding up y, so a hidden goal link or selector leaves no gap. With a
// width of 375 and a margin of 8, inner is 359; the date row starts at 44, the goal link at 88,
// and the selector at 116, or at 88 when the link is hidden.
void HistoryWeightViewController::viewDidLayoutSubviews() {
  HistoryBaseViewController::viewDidLayoutSubviews();
  // The margins are refreshed first because the next line reads the constant back from the first
  // constraint.
  updateSideMargins();
  const double margin = spaceConstraints.empty() ? 0 : spaceConstraints.front()->constant();
  const auto bounds = view()->bounds();
  const double inner = std::max(0.0, bounds.width() - 2 * margin);
  double y = 0;
  const bool picking = !customReadingsDateSetView->isHidden();
  // In full screen the graph gets the whole view and nothing else is placed.
  if (graphIsFullScreen) {
    readingsStackView->setFrame(bounds);
    graphView->setFrame(readingsStackView->bounds());
    return;
  }
  dateSegmentControl->setFrame(platform::ui::Rect(16, 6, bounds.width() - 32, 32));
  y = hws::kPeriodHeight;
  // While the user picks dates only the period bar and the picker are placed. The bar stays in
  // reach, so another period can be chosen from here.
  if (picking) {
    customReadingsDateSetView->setFrame(platform::ui::Rect(0, y, bounds.width(), 300));
    return;
  }
  dateDisplayView->setFrame(platform::ui::Rect(margin, y, inner, hws::kDateHeight));
  previousDateButton->setFrame(platform::ui::Rect(0, 4, 36, 36));
  nextDateButton->setFrame(platform::ui::Rect(inner - 36, 4, 36, 36));
  customReadingsCalendarButton->setFrame(platform::ui::Rect(inner - 72, 4, 72, 36));
  // Leaves room for a 36-point arrow on each side: with inner at 359 the label runs from 40 to 319
  // and the next arrow starts at 323. The lower bound keeps a very narrow view from giving a
  // negative width.
  dateLabel->setFrame(platform::ui::Rect(40, 4, std::max(0.0, inner - 80), 36));
  y += hws::kDateHeight;
  if (!editGoalButton->isHidden()) {
    // The link ends on the content column's right edge, where the selector under it and the
    // graph's expand control end.
    editGoalButton->setFrame(
        platform::ui::Rect(margin + inner - 8 - 120, y, 120, hws::kGoalHeight));
    y += hws::kGoalHeight;
  }
  if (!segmentControlContainer->isHidden()) {
    segmentControlContainer->setFrame(platform::ui::Rect(margin, y, inner, selectorHeight));
    segmentControl->setFrame(platform::ui::Rect(8, 10, std::max(0.0, inner - 16), 32));
    y += selectorHeight;
  }
  // The link stands at the screen's foot, where its touch area cannot grow past it: it is laid out
  // a fingertip high, its title in the middle.
  const double link = understandYourReadingView->isHidden() ? 0 : 44;
  // The readings take what lies between the rows above and the link below; the bound at zero
  // covers a view too low to hold them all.
  readingsStackView->setFrame(
      platform::ui::Rect(0, y, bounds.width(), std::max(0.0, bounds.height() - y - link)));
  understandYourReadingView->setFrame(
      platform::ui::Rect(0, bounds.height() - link, bounds.width(), link));
  // Comes last, after the stack view around the readings has its frame.
  layOutReadingsArea(*viewWithWeightTable, graphView.get());
}

// Missing goals and a goal weight of zero both count as no goal, and the button then offers to add
// one rather than edit.
void HistoryWeightViewController::updateGoalButtons() {
  const auto& goals = viewModel->userGoals;
  const bool hasGoal = goals && goals->weight() > 0;
  editGoalButton->setIsAdd(!hasGoal);
}

void HistoryWeightViewController::editGoalAction() {
  hws::track("HISTORY_WEIGHT_EDIT_GOAL_ACTION");
  presentWeightGoalsScreen(*this,
                           std::static_pointer_cast<GoalsViewControllerDelegate>(sharedOf(*this)));
}

// The goals are read again only once the dismissal has finished. reloadGoals has to precede
// reloadScreen, since the latter picks the add or edit title from the goals in the view model.
// Without a navigation controller nothing happens.
void HistoryWeightViewController::dismissGoalsViewController() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto weak = weakOf(*this);
  navigation->dismiss(true, [weak] {
    if (auto screen = weak.lock()) {
      screen->reloadGoals();
      screen->reloadScreen();
    }
  });
}

// A free function, so that a screen other than this one can open the goals too; it needs only a
// presenting screen and a delegate, held weakly.
bool presentWeightGoalsScreen(BaseViewController& screen,
                              std::weak_ptr<GoalsViewControllerDelegate> delegate) {
  return presentHistoryGoalsScreen(screen, std::move(delegate), ViewType::profile,
                                   "HistoryAddGoalScreen");
}

// When no goals are found the ones already in the view model stay.
void HistoryWeightViewController::reloadGoals() {
  if (auto goals = UserGoals::current(UserProfileManager::currentUserEmail()))
    viewModel->userGoals = goals;
}

// The graph's type must be set before refresh, which draws for the current selector choice.
void HistoryWeightViewController::refreshGraph() {
  graphView->graphViewType = segmentControl->selectedSegmentIndex == 1
                                 ? WeightGraphViewType::weight
                                 : WeightGraphViewType::otherBodyCompositions;
  graphView->refresh();
}

// The common end of each change of period, range, goals or readings. The readings are loaded
// before the table is told to reload, because its section and row counts come straight from them.
// A hidden table is skipped; setGraphFullScreen reloads it when it is shown again.
void HistoryWeightViewController::reloadScreen() {
  updateGoalButtons();
  dateLabel->setText(viewModel->periodText());
  viewModel->loadReadings();
  if (!viewWithWeightTable->isHidden())
    readingsTableView->reloadData();
  refreshGraph();
}

// A custom range has no previous or next period, so the two arrows give way to the edit button.
void HistoryWeightViewController::updatePeriodButtons() {
  const bool custom = viewModel->readingType == ReadingFetchType::custom;
  previousDateButton->setHidden(custom);
  nextDateButton->setHidden(custom);
  customReadingsCalendarButton->setHidden(!custom);
}

void HistoryWeightViewController::dateSelectionSegmentClicked(CustomSegmentedControl& sender) {
  // The segment index is shifted by one to give the fetch type, so index 1 becomes 2. The range is
  // checked before the cast; a value outside it changes no period and merely redraws the current
  // one.
  const int64_t raw = sender.selectedSegmentIndex + 1;
  if (raw < static_cast<int64_t>(ReadingFetchType::daily) ||
      raw > static_cast<int64_t>(ReadingFetchType::halfYearly)) {
    reloadScreen();
    return;
  }
  const auto type = static_cast<ReadingFetchType>(raw);
  viewModel->readingType = type;
  viewModel->setPeriodDates(type);
  if (type == ReadingFetchType::custom) {
    hws::track("HISTORY_WEIGHT_YEARLY_TAP");
    // With a stored range both dates are set, the readings load at once and the picker stays out
    // of the way. Without one the user has to choose dates first.
    if (restoreCustomRange(HistoryWeightViewModel::kCustomStartKey,
                           HistoryWeightViewModel::kCustomEndKey)) {
      viewModel->setCustomDateRange(*customReadingStartDate, *customReadingEndDate);
      updatePeriodButtons();
      reloadScreen();
      return;
    }
    showCustomRangePicker(true);
    return;
  }
  if (type == ReadingFetchType::monthly)
    hws::track("HISTORY_WEIGHT_MONTHLY_TAP");
  else if (type == ReadingFetchType::weekly)
    hws::track("HISTORY_WEIGHT_WEEKLY_TAP");
  // Not only hides the picker: it also updates the arrows and reloads, which is how the weekly and
  // monthly choices get their readings.
  showCustomRangePicker(false);
}

// Swaps the picker with the readings and the date row, then reloads in both directions. Callers
// that have just changed the period therefore need no reload of their own, but must update the
// view model before calling.
void HistoryWeightViewController::showCustomRangePicker(bool show) {
  readingsStackView->setHidden(show);
  dateDisplayView->setHidden(show);
  // For other users the selector stays hidden as viewWillAppear left it; without this check,
  // closing the picker would reveal it.
  if (isBodyCompositionUser())
    segmentControlContainer->setHidden(show);
  customReadingsDateSetView->setHidden(!show);
  // Ties rotation to the readings: it is switched off while the picker is open and on again once
  // it closes.
  isRotationRequired = !show;
  // Opens the picker on the range last applied; either date may be empty if none has been.
  if (show)
    customReadingsDateSetView->setDateRange(customReadingStartDate, customReadingEndDate);
  updatePeriodButtons();
  reloadScreen();
  view()->setNeedsLayout();
}

void HistoryWeightViewController::customReadingDateAction() {
  hws::track("HISTORY_WEIGHT_CUSTOM_TAP_CALENDAR_ACTION");
  requiredOutlet(customReadingsDateSetView->cancelButton, hws::kUnit, "cancelButton")
      .setHidden(false);
  showCustomRangePicker(true);
}

// The dates are kept on the screen, for the next opening of the picker, as well as in the view
// model, which loads by them. Both are set before the picker closes, because closing it reloads.
void HistoryWeightViewController::applyCustomRange(platform::Date start, platform::Date end) {
  customReadingStartDate = start;
  customReadingEndDate = end;
  viewModel->setCustomDateRange(start, end);
  showCustomRangePicker(false);
}

void HistoryWeightViewController::nextAction() {
  viewModel->showNextPeriod();
  reloadScreen();
}

void HistoryWeightViewController::previousAction() {
  viewModel->showPreviousPeriod();
  reloadScreen();
}

// The period stays the same, so the readings are not loaded again. The table still needs a reload,
// since the choice decides which cell class shows them, and the layout changes because the goal
// link takes up 28 points.
void HistoryWeightViewController::changeSegmentedControlAction() {
  editGoalButton->setHidden(segmentControl->selectedSegmentIndex != 1 || graphIsFullScreen);
  view()->setNeedsLayout();
  refreshGraph();
  readingsTableView->reloadData();
}

// The report covers the period now on screen, not the whole history.
void HistoryWeightViewController::shareAction() {
  showReportOptions(viewModel->readingStartDate, viewModel->readingEndDate, ShareType::Weight);
}

void HistoryWeightViewController::graphViewDidSelectReading(DashboardWeightGraphView&,
                                                            const Weight&) {
  hws::track("HISTORY_WEIGHT_GRAPH_TAP_ACTION");
}

// --- list

int HistoryWeightViewController::numberOfSections(platform::ui::TableView&) {
  // Rows are grouped by day, and weightReadings holds one group for each day section.
  return daySectionCount(viewModel->weightReadings.size());
}

int HistoryWeightViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return dayRowCount(viewModel->weightReadings, section);
}

double HistoryWeightViewController::heightForRowAt(platform::ui::TableView&,
                                                   platform::ui::IndexPath path) {
  return isGraphSection(path.section) ? graphHeight : hws::kReadingRowHeight;
}

double HistoryWeightViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                             int section) {
  // The graph's section has no day and so no header; viewForHeaderInSection returns null for it to
  // match.
  return isGraphSection(section) ? 0 : headerHeight;
}

std::shared_ptr<platform::ui::View> HistoryWeightViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (isGraphSection(section))
    return nullptr;
  // graphIndex is the offset between table sections and days: if it is 1, table section 3 shows
  // the title of day 2. cellForRowAt subtracts it in the same way.
  return dayHeader(table, viewModel->sectionTitle(section - graphIndex),
                   {.height = 45, .titleTop = 5, .titleHeight = 20, .clearTitleBackground = false});
}

// The identifier doubles as the nib's name. Users without body composition get one cell class
// whatever the selector says; for the others the selector picks between the two.
std::string HistoryWeightViewController::readingCellIdentifier() const {
  if (!isBodyCompositionUser())
    return HistroyWeightTableViewCell::reuseIdentifier;
  return segmentControl && segmentControl->selectedSegmentIndex == 1
             ? HistoryWeightForBodyCompositionCell::reuseIdentifier
             : HistoryFatMuscleCell::reuseIdentifier;
}

std::shared_ptr<platform::ui::TableViewCell> HistoryWeightViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  if (isGraphSection(path.section))
    return graphRow(table, path, graphView);
  const int index = graphIndex;
  const std::string identifier = readingCellIdentifier();
  // Each row is built from its nib on request rather than taken from the table's reuse queue. A
  // nib that yields another type gives an empty cell instead of a failure.
  auto cell = std::dynamic_pointer_cast<HistoryWeightReadingCell>(
      platform::ui::Storyboard::nibNamed(identifier)->instantiateNib(identifier, nullptr));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  // May be empty when no reading matches the path; the row is then filled with the texts of a
  // missing reading and gets no delete button.
  const auto item = viewModel->item({path.section - index, path.row});
  cell->viewModel = HistroyWeightCellViewModel(item);
  cell->configure();
  cell->removeRightButtons();
  if (item) {
    auto weak = weakOf(*this);
    // The button's handler holds the reading itself, not its index path, so it still names the
    // same reading if a reload moves the rows before the tap.
    const Weight reading = *item;
    addDeleteSwipeButton(*cell, [weak, reading](platform::ui::SwipeTableViewCell&) {
      if (auto screen = weak.lock())
        screen->requestDeletion(reading);
      return true;
    });
  }
  cell->setSideMargin(graphSideMargin());
  return cell;
}

// --- delete

void HistoryWeightViewController::requestDeletion(const Weight& reading) {
  selectedWeight = reading;
  confirmDeletion();
}

void HistoryWeightViewController::confirmDeletion() {
  hws::track("HISTORY_WEIGHT_DELETE_TAP_ACTION");
  askToDeleteReading();
}

// Marks the reading as deleted and stores it rather than removing its record. If the database
// cannot be opened or written, the error is logged, false is returned, and both selectedWeight and
// the list stay as they were.
bool HistoryWeightViewController::deleteSelectedReading() {
  if (!selectedWeight)
    return false;
  hws::track("HISTORY_WEIGHT_DELETE_TAP_YES_ACTION");
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, hws::kUnit,
                         "delete: " + database.error().description());
    return false;
  }
  // The mark goes on a detached copy and reaches the database only through the write below.
  Weight deleted(selectedWeight->detachedCopy());
  deleted.markDeleted();
  auto written = (*database)->writeSilently(
      [&] { (*database)->add(deleted, platform::db::UpdatePolicy::modified); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, hws::kUnit,
                         "delete: " + written.error().description());
    return false;
  }
  // Runs only after a successful write, so a deletion that was not stored is not sent on. If there
  // are no services the deletion still stands locally.
  if (auto services = HistoryNotesServices::shared())
    services->syncVitalData({VitalDataCategory::weight}, "POST");
  // Cleared once the deletion is stored, so a second call returns false instead of deleting again.
  selectedWeight.reset();
  reloadScreen();
  return true;
}

// Also registers the cell classes and the extended weight screen, so one call covers both
// histories.
void registerHistoryWeightScreenClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryWeightViewController>(HistoryWeightViewController::identifier);
  registerHistoryWeightCellClasses(registry);
  registerHistoryWeightExtendedScreenClasses(registry);
}

}  // namespace vantaline
