/*
 * Shows the activity history for a period, as a step graph and a list of days, under rows for the
 * period, its dates and the goal. The user's choices change dataModel first; the date label is
 * then rewritten from it and refresh() passes the new data to the graph and the list. Views are
 * created once with starting frames, and viewDidLayoutSubviews places them by hand from two
 * states: whether the graph is full screen and whether the range picker is open. The graph's view
 * moves between the stack view and the list's first section, so code that hides or reloads the
 * list must keep in mind where the graph is.
 */
#include "vitals/activity/HistoryActivityViewController.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryPeriodControls.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/WindowScene.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/SmallControls.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/activity/ActivityHistoryCells.h"
#include "vitals/activity/ActivityHistoryGraphs.h"
#include "vitals/activity/DashboardActivityViewModel.h"
#include "vitals/activity/HistoryActivityExtendedViewController.h"

namespace vantaline {

namespace historyactivityscreen {

using platform::ui::Rect;

// The heights of the three rows above the readings; they add up to 120 pt, which is where the
// graph and list start in the normal layout.
constexpr double kSegmentHeight = 44;
constexpr double kDateHeight = 44;
constexpr double kGoalHeight = 32;
constexpr double kPhoneSideSpace = 8;
// The graph gets the screen's height divided by this: a screen 844 pt high gives a graph of about
// 253 pt.
constexpr double kGraphHeightDivisor = 3.34;
constexpr const char* kUnit = "HistoryActivityViewController";

// Sends the action under this screen's name, so the callers pass only the event.
void track(const char* action) {
  analyticsEvents().trackAction(action, HistoryActivityViewController::screenName);
}

}  // namespace historyactivityscreen

namespace has = historyactivityscreen;

// Gives dataModel a value from construction on, so it is not null before the view loads;
// viewDidLoad then puts a new model in its place.
HistoryActivityViewController::HistoryActivityViewController()
    : dataModel(std::make_shared<ActivityHistoryViewModel>()) {}

// Needs graphHeight to be set already, as the graph's area is created with it. The frames here are
// only starting values for the view's width at load; viewDidLayoutSubviews replaces them at the
// real width.
void HistoryActivityViewController::buildLayout() {
  auto root = view();
  const double width = root->bounds().width();
  using has::Rect;
  dateSegmentContainerView = std::make_shared<platform::ui::View>(Rect(0, 0, width, 44));
  dateSegmentControl = makeHistoryPeriodControl(Rect(16, 6, width - 32, 32));
  dateSegmentContainerView->addSubview(dateSegmentControl);
  root->addSubview(dateSegmentContainerView);

  dateDisplayView = std::make_shared<platform::ui::View>(Rect(0, 44, width, has::kDateHeight));
  // Its arrows, at the row's ends, take touches 44 x 44 pt past its edges.
  dateDisplayView->passesTouchesToSubviews = true;
  previousDateButton = makeHistoryPeriodCaret(false, Rect(8, 4, 36, 36));
  nextDateButton = makeHistoryPeriodCaret(true, Rect(width - 44, 4, 36, 36));
  // Shares the right end of the row with the next arrow. The two overlap, so
  // updateNavigationButtons shows one and hides the other.
  customReadingsCalendarButton =
      makeHistoryPeriodButton(localized("def_edit"), Rect(width - 80, 4, 72, 36));
  dateLabel = std::make_shared<platform::ui::Label>(Rect(48, 4, width - 96, 36));
  dateLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  dateLabel->setFont(fontNamed("Lato-Bold", 15));
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  for (const auto& v : std::vector<std::shared_ptr<platform::ui::View>>{
           previousDateButton, nextDateButton, customReadingsCalendarButton, dateLabel})
    dateDisplayView->addSubview(v);
  root->addSubview(dateDisplayView);

  editGoalContainerView =
      std::make_shared<platform::ui::View>(Rect(0, 88, width, has::kGoalHeight));
  // The row is lower than a fingertip: its goal buttons take touches 44 pt high past its edges.
  editGoalContainerView->passesTouchesToSubviews = true;
  // Starts with no width, and each layout pass hides it and sets its width back to 0, so the goal
  // row shows only its buttons.
  goalLabel = std::make_shared<platform::ui::Label>(Rect(0, 0, 0, has::kGoalHeight));
  // The icon button: the pencil alone, without a title.
  editGoalIconButton = makeHistoryGoalIconButton(Rect(width - 152, 0, 32, has::kGoalHeight));
  editGoalButton = makeHistoryGoalButton(Rect(width - 120, 0, 112, has::kGoalHeight));
  for (const auto& v : std::vector<std::shared_ptr<platform::ui::View>>{
           goalLabel, editGoalIconButton, editGoalButton})
    editGoalContainerView->addSubview(v);
  root->addSubview(editGoalContainerView);

  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  goalLeadingConstraint = LayoutConstraint::constant(goalLabel, LayoutAttribute::leading, 0);
  goalWidthConstraint = LayoutConstraint::constant(goalLabel, LayoutAttribute::width, 0);
  // Adds four constraints, two edges for each of the two rows. viewDidLayoutSubviews reads the
  // side margin back from the first one, so the list must not be empty by the time of a layout
  // pass.
  for (const auto& v : {dateDisplayView, editGoalContainerView})
    for (auto edge : {LayoutAttribute::leading, LayoutAttribute::trailing})
      spaceConstraints.push_back(LayoutConstraint::constant(v, edge, has::kPhoneSideSpace));

  buildReadingsArea(viewWithActivityTable);
  graphParentView = std::make_shared<platform::ui::View>(Rect(0, 0, width, graphHeight));
  collapseButton = makeHistoryGraphExpandButton(Rect(width - 44, 0, 44, 44));
  collapseButton->accessibilityIdentifier = "activityHistoryExpand";
  graphParentView->addSubview(collapseButton);
  // Index 0 puts the graph ahead of whatever the stack view already holds.
  readingsStackView->insertArrangedSubview(graphParentView, 0);
  graphContainerView = graphParentView;

  // The handlers get a weak reference: the screen owns these controls, and a strong one would make
  // a cycle that keeps the screen alive.
  auto weak = weakOf(*this);
  onControlEvent(*dateSegmentControl, platform::ui::ControlEvent::valueChanged, weak,
                 &HistoryActivityViewController::dateSelectionSegmentClicked,
                 "dateSelectionSegmentClicked:");
  onButtonTap(*previousDateButton, weak, &HistoryActivityViewController::previousAction);
  onButtonTap(*nextDateButton, weak, &HistoryActivityViewController::nextAction);
  onButtonTap(*editGoalButton, weak, &HistoryActivityViewController::editGoalAction);
  // Both goal buttons lead to the same action.
  onButtonTap(*editGoalIconButton, weak, &HistoryActivityViewController::editGoalAction);
  onButtonTap(*customReadingsCalendarButton, weak,
              &HistoryActivityViewController::customReadingDateAction);
  onButtonTap(*collapseButton, weak, &HistoryActivityViewController::expandCollapseView);
}

// The order matters: the model and graphHeight come before buildLayout, and the graph view needs
// the parent that buildLayout creates. The list is attached near the end, when the model and views
// its callbacks read are in place.
void HistoryActivityViewController::viewDidLoad() {
  HistoryBaseViewController::viewDidLoad();
  dataModel = std::make_shared<ActivityHistoryViewModel>();
  // Lets the model report a change of period that did not start from a control here, so that the
  // label and the readings follow it. The capture is weak because the screen owns the model.
  dataModel->periodMovedToToday = [shown = weakOf(*this)] {
    if (auto screen = shown.lock()) {
      screen->dateLabel->setText(screen->dataModel->dateRangeText());
      screen->refresh(false);
    }
  };
  // Measured once, at load. The list uses the same value as the height of the graph's row, so the
  // row and the graph area agree.
  graphHeight = platform::ui::Screen::main().bounds().height() / has::kGraphHeightDivisor;
  buildLayout();
  navigationItem().title = localized("activity_history_title");
  setBackButton(colorFromHexString("#7D94AB", 1));
  activityGraphView = std::make_shared<ActivityHistoryGraphView>(graphParentView->bounds());
  // Index 0 puts the graph beneath the expand button that buildLayout has already added; on top of
  // it, the graph would cover the button.
  graphParentView->insertSubview(activityGraphView, 0);
  // Without this, the constraints made from the view's frame would conflict with those activated
  // below.
  activityGraphView->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The graph keeps the standard spacing from every side of its area, wherever the area is.
  const std::map<std::string, std::shared_ptr<platform::ui::View>> graphViews{
      {"activityGraphView", activityGraphView}};
  for (const char* format : {"H:|-[activityGraphView]-|", "V:|-[activityGraphView]-|"})
    platform::ui::LayoutConstraint::activate(
        platform::ui::LayoutConstraint::constraintsWithVisualFormat(format, {}, graphViews));
  activityGraphView->setUpChart();
  auto weak = weakOf(*this);
  // The picker ends in one of two ways: with a range, which applyCustomRange stores and shows, or
  // without one, which only closes the picker.
  setUpCustomRangePicker(
      [weak](platform::Date start, platform::Date end) {
        if (auto screen = weak.lock())
          screen->applyCustomRange(start, end);
      },
      [weak] {
        if (auto screen = weak.lock())
          screen->showCustomRangeView(false);
      });
  // Makes the control match the model's period at load. Monthly selects 2 and custom 3; any other
  // type, daily included, selects 1.
  const auto type = dataModel->readingType;
  const int64_t segment = type == ReadingFetchType::monthly  ? 2
                          : type == ReadingFetchType::custom ? 3
                                                             : 1;
  dateSegmentControl->setSelectedIndex(segment);
  dateSegmentControl->updateView();
  auto me = sharedOf(*this);
  readingsTableView->registerCell(ActivityHistoryTableViewCell::reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(
        std::make_shared<ActivityHistoryTableViewCell>());
  });
  // These pointers share ownership with the screen's own pointer but point at its two table
  // interfaces, so no second owner with a separate count is created.
  attachReadingsList(std::shared_ptr<platform::ui::TableViewDataSource>(me, me.get()),
                     std::shared_ptr<platform::ui::TableViewDelegate>(me, me.get()));
  updateNavigationButtons();
}

// Loads the readings again on each appearance, so changes made while another screen was in front
// are picked up. Screens other than phones also choose their layout here, by whether the width
// exceeds the height.
void HistoryActivityViewController::viewWillAppear(bool animated) {
  HistoryBaseViewController::viewWillAppear(animated);
  dateLabel->setText(dataModel->dateRangeText());
  refresh(false);
  const auto bounds = platform::ui::Screen::main().bounds();
  if (!mainScreenIsPhone())
    updateLayout(bounds.width() > bounds.height());
  view()->setNeedsLayout();
}

// Places the views for one of three states: full-screen graph, open range picker or normal. The
// first two return early, and views they do not place keep their earlier frames. A change to
// either state must therefore be followed by setNeedsLayout.
void HistoryActivityViewController::viewDidLayoutSubviews() {
  HistoryBaseViewController::viewDidLayoutSubviews();
  // Must come before the margin is read back below, or the frames would use the margin of the
  // previous pass.
  setConstants(spaceConstraints, periodSideMargin(has::kPhoneSideSpace));
  goalLabel->setHidden(true);
  goalWidthConstraint->setConstant(0);
  goalLeadingConstraint->setConstant(0);
  const double margin = spaceConstraints.front()->constant();
  const auto bounds = view()->bounds();
  // The width between the margins, never below zero. At a width of 390 with margins of 8 it is
  // 374: the next arrow starts at 338, the edit button at 302, and the date label runs from 40 to
  // 334.
  const double inner = std::max(0.0, bounds.width() - 2 * margin);
  using has::Rect;
  // The period row's arrows stand at its ends, the range between them, at whatever width the
  // row has (the full-screen graph's row spans the turned screen).
  previousDateButton->setFrame(Rect(0, 4, 36, 36));
  nextDateButton->setFrame(Rect(inner - 36, 4, 36, 36));
  customReadingsCalendarButton->setFrame(Rect(inner - 72, 4, 72, 36));
  dateLabel->setFrame(Rect(40, 4, std::max(0.0, inner - 80), 36));
  if (graphIsFullScreen) {
    // The period row stays above the graph.
    dateDisplayView->setFrame(Rect(margin, 0, inner, has::kDateHeight));
    const Rect below(0, has::kDateHeight, bounds.width(),
                     std::max(0.0, bounds.height() - has::kDateHeight));
    // The graph area fills the stack view here, so the stack view's frame has to be set first.
    readingsStackView->setFrame(below);
    graphParentView->setFrame(readingsStackView->bounds());
    collapseButton->setFrame(Rect(bounds.width() - 44, 0, 44, 44));
    return;
  }
  dateSegmentContainerView->setFrame(Rect(0, 0, bounds.width(), has::kSegmentHeight));
  dateSegmentControl->setFrame(Rect(16, 6, std::max(0.0, bounds.width() - 32), 32));
  double y = has::kSegmentHeight;
  // The open picker takes the 300 pt below the period control, from 44 to 344. The rows and the
  // stack view are not placed until it closes and another pass runs.
  if (!customReadingsDateSetView->isHidden()) {
    customReadingsDateSetView->setFrame(Rect(0, y, bounds.width(), 300));
    return;
  }
  dateDisplayView->setFrame(Rect(margin, y, inner, has::kDateHeight));
  y += has::kDateHeight;
  editGoalContainerView->setFrame(Rect(margin, y, inner, has::kGoalHeight));
  layOutHistoryGoalButtons(*editGoalIconButton, *editGoalButton, inner, has::kGoalHeight);
  y += has::kGoalHeight;
  // Takes what is left below the three rows: with a view 700 pt high, y is 120 and the stack view
  // gets 580. A view lower than the rows gives 0 instead of a negative height.
  readingsStackView->setFrame(Rect(0, y, bounds.width(), std::max(0.0, bounds.height() - y)));
  layOutReadingsArea(*viewWithActivityTable, graphParentView.get());
  // Runs after layOutReadingsArea, since it reads the width that the graph area has by then.
  collapseButton->setFrame(Rect(graphParentView->bounds().width() - 44, 0, 44, 44));
}

// With goalChartOnly only the goal chart is rebuilt, which is enough when the goal has changed but
// the period has not; otherwise the readings are loaded again. Both paths go on to update the goal
// buttons, the graph and the list.
void HistoryActivityViewController::refresh(bool goalChartOnly) {
  if (goalChartOnly)
    dataModel->buildGoalChart();
  else
    dataModel->loadReadings();
  updateGoalButtons();
  if (activityGraphView)
    activityGraphView->update(dataModel);
  // Without activity data there is no graph worth enlarging, so the expand button goes.
  collapseButton->setHidden(!ActivityHistoryViewModel::hasActivityData());
  // A hidden list is not reloaded. setGraphFullScreen reloads it when the graph leaves full
  // screen, so a period changed in the meantime shows up then.
  if (!viewWithActivityTable->isHidden())
    readingsTableView->reloadData();
}

// A missing goal and a goal of 0 both count as none, and the buttons then offer to add one.
void HistoryActivityViewController::updateGoalButtons() {
  const bool hasGoal = dataModel->userGoals && *dataModel->userGoals > 0;
  for (const auto& button : {editGoalIconButton, editGoalButton})
    button->setIsAdd(!hasGoal);
}

// Segments count from 0 and the type is taken as the index plus one, so index 2 gives the type
// with value 3. An index outside the range from daily to custom leaves the model as it is and only
// refreshes what is shown.
void HistoryActivityViewController::dateSelectionSegmentClicked(CustomSegmentedControl& sender) {
  const int64_t raw = sender.selectedSegmentIndex + 1;
  if (raw >= static_cast<int64_t>(ReadingFetchType::daily) &&
      raw <= static_cast<int64_t>(ReadingFetchType::custom)) {
    const auto type = static_cast<ReadingFetchType>(raw);
    dataModel->readingType = type;
    // Sets a range for the new type at once. For custom it stands only until a stored range
    // replaces it or the user picks one.
    dataModel->setDefaultRange(type);
    if (type == ReadingFetchType::custom) {
      has::track("HISTORY_ACTIVITY_CUSTOM_RANGE_TAP");
      // A true result means both dates are filled, which the next line relies on when it
      // dereferences them. With no range to restore, the picker opens instead.
      if (restoreCustomRange(customStartKey, customEndKey)) {
        dataModel->setCustomRange(*customReadingStartDate, *customReadingEndDate);
        updateNavigationButtons();
      } else {
        showCustomRangeView(true);
      }
    } else {
      if (type == ReadingFetchType::monthly)
        has::track("HISTORY_ACTIVITY_MONTHLY_TAP");
      else if (type == ReadingFetchType::weekly)
        has::track("HISTORY_ACTIVITY_WEEKLY_TAP");
      // Closes a picker left open by the custom segment, and brings the arrows back through
      // updateNavigationButtons.
      showCustomRangeView(false);
    }
  }
  dateLabel->setText(dataModel->dateRangeText());
  refresh(false);
}

// Moves the model first, because the label's text and the readings are both taken from the range
// it then holds.
void HistoryActivityViewController::changePeriod(const char* event, bool next) {
  has::track(event);
  if (next)
    dataModel->moveToNextPeriod();
  else
    dataModel->moveToPreviousPeriod();
  dateLabel->setText(dataModel->dateRangeText());
  refresh(false);
}

void HistoryActivityViewController::nextAction() {
  changePeriod("HISTORY_ACTIVITY_NEXT", true);
}

void HistoryActivityViewController::previousAction() {
  changePeriod("HISTORY_ACTIVITY_PREVIOUS", false);
}

// Offers the cancel button before opening the picker on the current dates. Opening or closing the
// picker does not itself set a range, so leaving without a choice keeps the old one.
void HistoryActivityViewController::customReadingDateAction() {
  has::track("HISTORY_ACTIVITY_CUSTOM_TAB_CALENDAR_ACTION");
  requiredOutlet(customReadingsDateSetView->cancelButton, has::kUnit, "cancelButton")
      .setHidden(false);
  showCustomRangeView(true);
}

// Swaps the picker with the date row and the readings. Label, buttons and data are brought up to
// date in both directions, so callers must change the model before they call this.
void HistoryActivityViewController::showCustomRangeView(bool show) {
  readingsStackView->setHidden(show);
  dateDisplayView->setHidden(show);
  customReadingsDateSetView->setHidden(!show);
  // Off for as long as the picker is open.
  isRotationRequired = !show;
  // Either date may still be empty here, when no custom range has been chosen or restored.
  if (show)
    customReadingsDateSetView->setDateRange(customReadingStartDate, customReadingEndDate);
  updateNavigationButtons();
  dateLabel->setText(dataModel->dateRangeText());
  refresh(false);
  view()->setNeedsLayout();
}

// A custom range has no previous or next period, so its arrows give way to the edit button. Call
// this after each change of readingType.
void HistoryActivityViewController::updateNavigationButtons() {
  const bool custom = dataModel->readingType == ReadingFetchType::custom;
  previousDateButton->setHidden(custom);
  nextDateButton->setHidden(custom);
  customReadingsCalendarButton->setHidden(!custom);
  if (auto title = editGoalButton->titleLabel()) {
    title->setNumberOfLines(2);
    title->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
  }
}

// The two dates are kept for the next time the picker opens. The model gets them before
// showCustomRangeView, which reads the new range for the label and reloads the readings.
void HistoryActivityViewController::applyCustomRange(platform::Date start, platform::Date end) {
  customReadingStartDate = start;
  customReadingEndDate = end;
  dataModel->setCustomRange(start, end);
  showCustomRangeView(false);
}

// Passes this screen as the delegate, so closing the goals screen comes back through
// dismissGoalsViewController.
void HistoryActivityViewController::editGoalAction() {
  has::track("HISTORY_ACTIVITY_EDIT_GOAL_ACTION");
  presentHistoryGoalsScreen(*this,
                            std::static_pointer_cast<GoalsViewControllerDelegate>(sharedOf(*this)),
                            ViewType::edit, "HistoryActivityAddGoalScreen");
}

// Hands over reloadUserGoals, so that a goal changed there reaches the buttons, the graph and the
// rows.
void HistoryActivityViewController::dismissGoalsViewController() {
  dismissHistoryGoalsScreen(*this, &HistoryActivityViewController::reloadUserGoals);
}

void HistoryActivityViewController::reloadUserGoals() {
  // A database that does not open reads as no record: the goal stays as it was.
  if (auto goal = signedInStepGoal())
    dataModel->userGoals = goal;
  // The goal does not change the readings, so only the goal chart is rebuilt.
  refresh(true);
}

// The button's selected state is the switch: it is flipped first, and the rest follows from it.
// The layout changes without waiting for the rotation, and a refused rotation is only logged, so
// the graph can be full screen in portrait.
void HistoryActivityViewController::expandCollapseView() {
  collapseButton->setSelected(!collapseButton->isSelected());
  const bool full = collapseButton->isSelected();
  graphIsFullScreen = full;
  if (auto scene = platform::ui::WindowScene::firstConnected())
    scene->requestGeometryUpdate(full ? platform::ui::InterfaceOrientationMask::landscapeRight
                                      : platform::ui::InterfaceOrientationMask::portrait,
                                 [](const platform::Error& error) {
                                   platform::Log::write(platform::LogLevel::Debug, has::kUnit,
                                                        error.description());
                                 });
  has::track(full ? "HISTORY_ACTIVITY_EXPAND_GRAPH_ACTION"
                  : "HISTORY_ACTIVITY_COLLAPSE_GRAPH_ACTION");
  setGraphFullScreen(full);
}

// Does not set graphIsFullScreen itself. Callers set it first, because the layout pass requested
// at the end reads it. The date row is left visible, so the period can still be changed above the
// large graph.
void HistoryActivityViewController::setGraphFullScreen(bool full) {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(full, false);
  viewWithActivityTable->setHidden(full);
  editGoalContainerView->setHidden(full);
  dateSegmentContainerView->setHidden(full);
  // The graph may be sitting in a row of the list that has just been hidden, so it moves to the
  // stack view to stay visible. On the way back, the reload lets graphRow take it into the list
  // again.
  if (full)
    moveGraphIntoStackView();
  else
    readingsTableView->reloadData();
  view()->setNeedsLayout();
}

// Other devices only choose a layout from the new size: 1024 x 768 counts as wide. On a phone,
// turning the device has the same effect as the expand button, whose selected state is kept in
// step so that the next tap goes the right way.
void HistoryActivityViewController::viewWillTransitionToSize(platform::ui::Size size) {
  if (!mainScreenIsPhone()) {
    updateLayout(size.width > size.height);
    return;
  }
  const bool landscape = isLandscapeOrientation(platform::ui::Screen::main().orientation());
  collapseButton->setSelected(landscape);
  graphIsFullScreen = landscape;
  setGraphFullScreen(landscape);
  // Asks for the first row again, where the graph may belong after the return to portrait. The
  // check on sections avoids naming a row that an empty table does not have.
  if (!landscape && readingsTableView->numberOfSections() > 0)
    readingsTableView->reloadRows({{0, 0}}, platform::ui::TableViewRowAnimation::none);
}

void HistoryActivityViewController::shareAction() {
  showReportOptions(dataModel->readingStartDate, dataModel->readingEndDate, ShareType::Activity);
}

// --- list

std::shared_ptr<HistoryActivityData> HistoryActivityViewController::day(int section) {
  // Turns a section into a place in the list of days. With updateGraphIndex() at 1, section 0 is
  // the graph and gives -1, so null; section 1 gives day 0. A section past the last day also gives
  // null, and callers must check for it.
  const int index = section - updateGraphIndex();
  const auto& days = dataModel->readingsDataSource;
  if (index < 0 || static_cast<size_t>(index) >= days.size())
    return nullptr;
  return days[static_cast<size_t>(index)];
}

// Gives an empty title when the section has no day or the day has no start. The start is divided
// by 1000 before it becomes a Date: 1,700,000,000,000 becomes 1,700,000,000.
std::string HistoryActivityViewController::dayHeaderText(int section) {
  const auto shown = day(section);
  const auto start = shown ? shown->stepsStart() : std::nullopt;
  if (!start)
    return "";
  return templateDateString(platform::Date(static_cast<double>(*start / 1000)),
                            appLocalizedLanguage());
}

int HistoryActivityViewController::numberOfSections(platform::ui::TableView&) {
  // With the graph in the list, seven days make eight sections. With no activity data there is one
  // section beyond the graph, for which day() finds nothing; it gets a blank cell of height 0.
  const int index = updateGraphIndex();
  if (!ActivityHistoryViewModel::hasActivityData())
    return index + 1;
  return index + static_cast<int>(dataModel->readingsDataSource.size());
}

std::shared_ptr<platform::ui::TableViewCell> HistoryActivityViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  if (isGraphSection(path.section))
    return graphRow(table, path, graphParentView);
  auto shown = day(path.section);
  auto cell = std::dynamic_pointer_cast<ActivityHistoryTableViewCell>(
      table.dequeueReusableCell(ActivityHistoryTableViewCell::reuseIdentifier, path));
  // The lone section of a history without days shows nothing.
  if (!cell || !shown)
    return std::make_shared<platform::ui::TableViewCell>();
  // Set for each row shown, since a reused cell may still carry the goal from its earlier use.
  cell->dataModel.userGoals = dataModel->userGoals;
  cell->configure(shown);
  auto weak = weakOf(*this);
  // Reloads the whole list so that the row heights are asked for again after the arrow is tapped.
  // The capture is weak because the screen holds the table, which holds the cell.
  cell->arrowButtonAction = [weak](ActivityHistoryTableViewCell&) {
    if (auto screen = weak.lock())
      screen->readingsTableView->reloadData();
  };
  setConstants(cell->contentViewSpaceConstraints, graphSideMargin());
  return cell;
}

// The graph's row has the fixed height from load, while a day's row gets its height from its own
// data. No day means 0, matching the blank cell.
double HistoryActivityViewController::heightForRowAt(platform::ui::TableView&,
                                                     platform::ui::IndexPath path) {
  if (isGraphSection(path.section))
    return graphHeight;
  auto shown = day(path.section);
  return shown ? ActivityHistoryTableViewCell::height(shown.get()) : 0;
}

std::shared_ptr<platform::ui::View> HistoryActivityViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (isGraphSection(section))
    return nullptr;
  // The height comes from heightForHeaderInSection, so the view is built to the size the table
  // reserves for it.
  return dayHeader(table, dayHeaderText(section),
                   {.height = heightForHeaderInSection(table, section),
                    .titleTop = section == 1 ? 8.0 : 15.0,
                    .titleHeight = 20,
                    .clearTitleBackground = true});
}

// No header over the graph, nor anywhere when the period has no days. Otherwise the first day gets
// 40 and later ones 50: with the graph in section 0, section 1 is 40 and section 2 is 50.
double HistoryActivityViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                               int section) {
  const int index = updateGraphIndex();
  if ((index == 1 && section == 0) || dataModel->readingsDataSource.empty())
    return 0;
  return section == index ? 40 : 50;
}

// Also registers the graph's tooltip view and the extended screen's classes, so one call covers
// both activity history screens.
void registerHistoryActivityScreenClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryActivityViewController>(HistoryActivityViewController::identifier);
  registry.registerClass<ExtendedActivityGraphToolTipView>("ExtendedActivityGraphToolTipView");
  registerHistoryActivityExtendedScreenClasses(registry);
}

}  // namespace vantaline
