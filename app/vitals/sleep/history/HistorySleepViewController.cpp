/*
 * Runs the sleep history screen: a period selector over a bar chart and a list of nights, with
 * goal editing, sharing and a full-screen graph. Period changes go to the shared
 * SleepHistoryViewModel first, and reloadHistory then carries the model's new state to the label,
 * chart, list and goal buttons. The views are built in code during viewDidLoad and get their real
 * frames in viewDidLayoutSubviews, which depends on whether the graph is full screen or the custom
 * range picker is open. Orientation drives the full-screen state on a phone, while a tablet
 * chooses its layout by comparing width and height.
 */
#include "vitals/sleep/history/HistorySleepViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryPeriodControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WindowScene.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/SmallControls.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryIndividualDayTableViewCell.h"
#include "vitals/sleep/history/SleepHistorySleepAnalysisGraphViewController.h"

namespace vantaline {

namespace historysleepscreen {

using platform::ui::Rect;

constexpr double kSegmentHeight = 44;
constexpr double kDateHeight = 44;
constexpr double kGoalHeight = 32;
constexpr double kPhoneSideSpace = 8;
constexpr double kGraphHeightDivisor = 2.5;
constexpr const char* kUnit = "HistorySleepViewController";

void track(const char* action) {
  analyticsEvents().trackAction(action, HistorySleepViewController::screenName);
}

// Asks the phone's window scene to turn the interface.
void requestTurn(bool landscape) {
  // Without a connected window scene no turn is requested, and callers get no result to tell them
  // so.
  if (auto scene = platform::ui::WindowScene::firstConnected())
    Utilities::requestOrientationUpdate(
        *scene, landscape ? platform::ui::InterfaceOrientationMask::landscapeLeft
                          : platform::ui::InterfaceOrientationMask::portrait);
}

// Both portrait directions count as upright, so a phone held upside down is still asked to turn
// before the graph or an analysis is shown wide.
bool upright() {
  const auto orientation = platform::ui::Screen::main().orientation();
  return orientation == platform::ui::InterfaceOrientation::portrait ||
         orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

}  // namespace historysleepscreen

namespace hss = historysleepscreen;

// Compares the displayed date text exactly, so dayTitle must be formatted as the nights format
// theirs. Null nights are skipped, the input order is kept, and a day without a match gives an
// empty vector.
std::vector<SleepHistoryViewModel::Night> sleepViewModels(
    const std::vector<SleepHistoryViewModel::Night>& nights,
    const std::string& dayTitle) {
  std::vector<SleepHistoryViewModel::Night> matching;
  for (const auto& night : nights)
    if (night && night->sleepDateDisplayString == dayTitle)
      matching.push_back(night);
  return matching;
}

// The model exists from construction on, before any view is loaded; setUpGraphView later shares
// this same object with the chart.
HistorySleepViewController::HistorySleepViewController()
    : sleepHistoryViewModel(std::make_shared<SleepHistoryViewModel>()) {}

// Creates the views and wires their actions, once, from viewDidLoad. The frames are starting
// values that viewDidLayoutSubviews replaces. graphHeight must already be set, because the graph
// container is sized with it here.
void HistorySleepViewController::buildLayout() {
  auto root = view();
  const double width = root->bounds().width();
  using hss::Rect;
  daySegmentContentView = std::make_shared<platform::ui::View>(Rect(0, 0, width, 44));
  dateSegmentControl = makeHistoryPeriodControl(Rect(16, 6, width - 32, 32));
  daySegmentContentView->addSubview(dateSegmentControl);
  root->addSubview(daySegmentContentView);

  caratsContentView = std::make_shared<platform::ui::View>(Rect(0, 44, width, hss::kDateHeight));
  caratsView = std::make_shared<platform::ui::View>(Rect(0, 0, width, hss::kDateHeight));
  // Its arrows, at the row's ends, take touches 44 x 44 pt past its edges.
  caratsContentView->passesTouchesToSubviews = true;
  caratsView->passesTouchesToSubviews = true;
  caratsPreviousButton = makeHistoryPeriodCaret(false, Rect(8, 4, 36, 36));
  caratsPreviousButton->accessibilityIdentifier = "sleepHistoryPrevious";
  caratsNextButton = makeHistoryPeriodCaret(true, Rect(width - 44, 4, 36, 36));
  caratsNextButton->accessibilityIdentifier = "sleepHistoryNext";
  // Shares the right end of the row with the next arrow. showCustomDateSelection shows the arrows
  // for fixed periods and this button for the custom one, so the two do not appear together.
  customCalendarButton =
      makeHistoryPeriodButton(localized("def_edit"), Rect(width - 80, 4, 72, 36));
  historyDateValueLabel = std::make_shared<platform::ui::Label>(Rect(48, 4, width - 96, 36));
  historyDateValueLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  historyDateValueLabel->setFont(fontNamed("Lato-Bold", 15));
  historyDateValueLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  for (const auto& v : std::vector<std::shared_ptr<platform::ui::View>>{
           caratsPreviousButton, caratsNextButton, customCalendarButton, historyDateValueLabel})
    caratsView->addSubview(v);
  caratsContentView->addSubview(caratsView);
  root->addSubview(caratsContentView);

  editGoalContainer = std::make_shared<platform::ui::View>(Rect(0, 88, width, hss::kGoalHeight));
  // The row is lower than a fingertip: its goal buttons take touches 44 pt high past its edges.
  editGoalContainer->passesTouchesToSubviews = true;
  editGoalIconButton = makeHistoryGoalIconButton(Rect(width - 152, 0, 32, hss::kGoalHeight));
  editGoalButton = makeHistoryGoalButton(Rect(width - 120, 0, 112, hss::kGoalHeight));
  editGoalButton->accessibilityIdentifier = "sleepHistoryGoal";
  editGoalContainer->addSubview(editGoalIconButton);
  editGoalContainer->addSubview(editGoalButton);
  root->addSubview(editGoalContainer);

  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  // Gives four constraints, a leading and a trailing one for each of the two rows. They carry one
  // common margin: updateSpaceConstraints sets them together and viewDidLayoutSubviews reads just
  // the first, so a constraint with a different margin must not be added to this list.
  for (const auto& v : {caratsContentView, editGoalContainer})
    for (auto edge : {LayoutAttribute::leading, LayoutAttribute::trailing})
      spaceConstraints.push_back(LayoutConstraint::constant(v, edge, hss::kPhoneSideSpace));

  buildReadingsArea(viewWithSleepTable);
  // The graph area: the container that is hidden and shown, holding the graph's own container.
  graphContainerView = std::make_shared<platform::ui::View>(Rect(0, 0, width, graphHeight));
  sleepGraphViewContainer = std::make_shared<platform::ui::View>(graphContainerView->bounds());
  sleepGraphViewContainer->setAutoresizingMask(platform::ui::flexibleWidth |
                                               platform::ui::flexibleHeight);
  graphContainerView->addSubview(sleepGraphViewContainer);
  collapseButton = makeHistoryGraphExpandButton(Rect(width - 44, 0, 44, 44));
  collapseButton->accessibilityIdentifier = "sleepHistoryExpand";
  // Index 0 puts the graph ahead of whatever the stack view already holds.
  readingsStackView->insertArrangedSubview(graphContainerView, 0);

  // The screen holds these controls, so their handlers get a weak reference; a strong one would
  // form a cycle and keep the screen alive.
  auto weak = weakOf(*this);
  onControlEvent(*dateSegmentControl, platform::ui::ControlEvent::valueChanged, weak,
                 &HistorySleepViewController::dateSelectionSegmentClicked,
                 "dateSelectionSegmentClicked:");
  onButtonTap(*caratsPreviousButton, weak, &HistorySleepViewController::previousDateButtonClicked);
  onButtonTap(*caratsNextButton, weak, &HistorySleepViewController::nextDateButtonClicked);
  onButtonTap(*editGoalButton, weak, &HistorySleepViewController::editGoalButtonClicked);
  onButtonTap(*editGoalIconButton, weak, &HistorySleepViewController::editGoalButtonClicked);
  onButtonTap(*customCalendarButton, weak,
              &HistorySleepViewController::customCalendarButtonClicked);
  onButtonTap(*collapseButton, weak, &HistorySleepViewController::expandCollapseView);
}

// Needs the container and the expand button from buildLayout. The button is moved into the graph's
// container after the graph itself, which puts it in front of the chart where it can be seen and
// tapped.
void HistorySleepViewController::setUpGraphView() {
  sleepGraphView = std::make_shared<SleepHistoryGraphView>(sleepGraphViewContainer->bounds());
  sleepGraphView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  sleepGraphView->setUpChart();
  // The expand button's picture stands centred in the graph's top right corner: the bars end
  // left of it, so that the latest night's marker stays clear of the picture.
  const double side = collapseButton->frame().width();
  const auto picture = collapseButton->currentImage();
  // With a 44 point button and a 24 point picture the offset is (44 + 24) / 2 = 34, the distance
  // from the right edge to the picture's left side. A picture wider than the button is capped at
  // the button's width, and without a picture the full width is kept free.
  sleepGraphView->historyGraphView->extraRightOffset =
      (side + (picture ? std::min(side, picture->size().width) : side)) / 2;
  sleepGraphView->viewModel = sleepHistoryViewModel;
  sleepGraphViewContainer->addSubview(sleepGraphView);
  sleepGraphViewContainer->addSubview(collapseButton);
}

// The order matters: the graph height comes before the layout that uses it, and the views exist
// before the graph, the handlers and the first visibility update touch them.
void HistorySleepViewController::viewDidLoad() {
  HistoryBaseViewController::viewDidLoad();
  // The graph takes two fifths of the screen height, so a screen 800 points high gives 320. The
  // value is taken once at load and also serves as the graph row's height in heightForRowAt.
  graphHeight = platform::ui::Screen::main().bounds().height() / hss::kGraphHeightDivisor;
  buildLayout();
  navigationItem().title = localized("sleep_history_title");
  setBackButton(colorFromHexString("#7D94AB", 1));
  readingsTableView->registerCell(SleepHistoryIndividualDayTableViewCell::reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(
        std::make_shared<SleepHistoryIndividualDayTableViewCell>());
  });
  setUpGraphView();
  auto weak = weakOf(*this);
  // The model is held by the screen and stores this callback, so the capture is weak. A period the
  // model moves by itself would otherwise leave the label, chart and list on the old one.
  sleepHistoryViewModel->periodMovedToToday = [weak] {
    if (auto screen = weak.lock())
      screen->reloadHistory();
  };
  setUpCustomRangePicker(
      [weak](platform::Date start, platform::Date end) {
        if (auto screen = weak.lock())
          screen->applyCustomRange(start, end);
      },
      [weak] {
        if (auto screen = weak.lock())
          screen->showCustomDateSelection(false);
      });
  // Segments count from 0 and fetch types from one higher, so a type with value 1 selects segment
  // 0. dateSelectionSegmentClicked makes the opposite conversion; both must change together.
  dateSegmentControl->setSelectedIndex(
      static_cast<int64_t>(sleepHistoryViewModel->readingFetchType) - 1);
  dateSegmentControl->updateView();
  auto me = sharedOf(*this);
  // The two-argument shared_ptr constructor yields a pointer to the interface that shares the
  // screen's own reference count, rather than starting a second owner for the same object.
  attachReadingsList(std::shared_ptr<platform::ui::TableViewDataSource>(me, me.get()),
                     std::shared_ptr<platform::ui::TableViewDelegate>(me, me.get()));
  // Sets the starting visibility: picker closed, and either the arrows or the edit button
  // according to the model's fetch type.
  showCustomDateSelection(false);
  updateGoalButtons();
}

// Reloads on each appearance, so nights or goals changed while another screen was in front are
// picked up.
void HistorySleepViewController::viewWillAppear(bool animated) {
  HistoryBaseViewController::viewWillAppear(animated);
  reloadHistory();
  const auto bounds = platform::ui::Screen::main().bounds();
  if (!mainScreenIsPhone()) {
    updateLayout(bounds.width() > bounds.height());
  } else {
    // A phone comes back (from the analysis, say) in the state its orientation gives: upright,
    // the carets, the graph and the list show again.
    const bool landscape = isLandscapeOrientation(platform::ui::Screen::main().orientation());
    collapseButton->setSelected(landscape);
    graphIsFullScreen = landscape;
    setGraphFullScreen(landscape);
  }
  view()->setNeedsLayout();
}

// Rotation is refused while the custom range picker is open, and also as long as no picker exists.
bool HistorySleepViewController::shouldAutorotate() {
  return customReadingsDateSetView && customReadingsDateSetView->isHidden();
}

void HistorySleepViewController::updateSpaceConstraints() {
  setConstants(spaceConstraints, periodSideMargin(hss::kPhoneSideSpace));
}

// Places everything from top to bottom, with one branch for each state: full-screen graph, open
// picker, normal. In the normal state the selector takes 0 to 44, the date row 44 to 88, the goal
// row 88 to 120, and the stack view the rest. Each width or height that is a difference is held at
// zero or above, since a very small view would make it negative.
void HistorySleepViewController::viewDidLayoutSubviews() {
  HistoryBaseViewController::viewDidLayoutSubviews();
  updateSpaceConstraints();
  const double margin = spaceConstraints.front()->constant();
  const auto bounds = view()->bounds();
  const double inner = std::max(0.0, bounds.width() - 2 * margin);
  using hss::Rect;
  // For a width of 375 and a margin of 8, inner is 359: the arrows cover 0 to 36 and 323 to 359,
  // and the label runs from 40 to 319, leaving 4 points on either side.
  auto placeCarets = [&](double y) {
    caratsContentView->setFrame(Rect(margin, y, inner, hss::kDateHeight));
    caratsView->setFrame(Rect(0, 0, inner, hss::kDateHeight));
    caratsPreviousButton->setFrame(Rect(0, 4, 36, 36));
    caratsNextButton->setFrame(Rect(inner - 36, 4, 36, 36));
    customCalendarButton->setFrame(Rect(inner - 72, 4, 72, 36));
    historyDateValueLabel->setFrame(Rect(40, 4, std::max(0.0, inner - 80), 36));
  };
  if (graphIsFullScreen) {
    // The carets stay above the graph.
    placeCarets(0);
    readingsStackView->setFrame(Rect(0, hss::kDateHeight, bounds.width(),
                                     std::max(0.0, bounds.height() - hss::kDateHeight)));
    // The inner container follows this frame through its autoresizing mask, so the expand button's
    // position, which is read from the inner width, has to be worked out afterwards.
    graphContainerView->setFrame(readingsStackView->bounds());
    collapseButton->setFrame(Rect(sleepGraphViewContainer->bounds().width() - 44, 0, 44, 44));
    return;
  }
  daySegmentContentView->setFrame(Rect(0, 0, bounds.width(), hss::kSegmentHeight));
  dateSegmentControl->setFrame(Rect(16, 6, std::max(0.0, bounds.width() - 32), 32));
  double y = hss::kSegmentHeight;
  // While the picker is open showCustomDateSelection has hidden the date row, the goal row and the
  // readings, so their frames can wait until the next pass after it closes.
  if (!customReadingsDateSetView->isHidden()) {
    customReadingsDateSetView->setFrame(Rect(0, y, bounds.width(), 300));
    return;
  }
  placeCarets(y);
  y += hss::kDateHeight;
  editGoalContainer->setFrame(Rect(margin, y, inner, hss::kGoalHeight));
  layOutHistoryGoalButtons(*editGoalIconButton, *editGoalButton, inner, hss::kGoalHeight);
  y += hss::kGoalHeight;
  readingsStackView->setFrame(Rect(0, y, bounds.width(), std::max(0.0, bounds.height() - y)));
  // Comes before the expand button is placed, because that uses the width of the graph's inner
  // container.
  layOutReadingsArea(*viewWithSleepTable, graphContainerView.get());
  collapseButton->setFrame(Rect(sleepGraphViewContainer->bounds().width() - 44, 0, 44, 44));
}

// The one route by which model changes reach the screen. The model has to hold the wanted period
// beforehand; loadReadings runs before the chart and list are refreshed because both read the
// model's results.
void HistorySleepViewController::reloadHistory() {
  historyDateValueLabel->setText(sleepHistoryViewModel->dateRangeText());
  sleepHistoryViewModel->loadReadings();
  if (sleepGraphView)
    sleepGraphView->update(sleepHistoryViewModel->barChartDataEntries,
                           sleepHistoryViewModel->singleSleepViewModels,
                           sleepHistoryViewModel->graphHighLights);
  // A hidden list is left alone here; setGraphFullScreen reloads it when it is shown again.
  if (!viewWithSleepTable->isHidden())
    readingsTableView->reloadData();
  updateGoalButtons();
  collapseButton->setHidden(!hasStoredSleepRecords());
}

// Reads the goals again each time, so an edited goal shows at once. Missing goals and a sleep goal
// of 0 both switch the buttons to their add form.
void HistorySleepViewController::updateGoalButtons() {
  sleepHistoryViewModel->reloadGoals();
  const auto& goals = sleepHistoryViewModel->userGoals;
  const bool hasGoal = goals && goals->sleepGoal() > 0;
  for (const auto& button : {editGoalIconButton, editGoalButton})
    button->setIsAdd(!hasGoal);
}

// Handles a tap on the period selector. The model gets the type and its date window before the
// first reload, since the label and the nights are taken from that window.
void HistorySleepViewController::dateSelectionSegmentClicked(CustomSegmentedControl& sender) {
  const int64_t raw = sender.selectedSegmentIndex + 1;
  // A value outside daily to custom, such as the 0 that an index of -1 gives, is not cast to a
  // fetch type; the current period is simply loaded again.
  if (raw < static_cast<int64_t>(ReadingFetchType::daily) ||
      raw > static_cast<int64_t>(ReadingFetchType::custom)) {
    reloadHistory();
    return;
  }
  const auto type = static_cast<ReadingFetchType>(raw);
  auto& model = *sleepHistoryViewModel;
  model.readingFetchType = type;
  model.setDateWindow(type);
  reloadHistory();
  if (type == ReadingFetchType::custom) {
    hss::track("HISTORY_SLEEP_CUSTOM_RANGE_TAP");
    // A saved range wins over the one held here.
    if (restoreCustomRange(SleepHistoryViewModel::customStartKey,
                           SleepHistoryViewModel::customEndKey)) {
      model.setCustomDateRange(*customReadingStartDate, *customReadingEndDate);
      // This branch does not go through showCustomDateSelection, so it swaps the arrows for the
      // edit button itself.
      caratsPreviousButton->setHidden(true);
      caratsNextButton->setHidden(true);
      customCalendarButton->setHidden(false);
      reloadHistory();
    } else {
      showCustomDateSelection(true);
    }
  } else {
    // Only the monthly and weekly choices are recorded here; daily passes without an event.
    if (type == ReadingFetchType::monthly)
      hss::track("HISTORY_SLEEP_MONTHLY_TAP");
    else if (type == ReadingFetchType::weekly)
      hss::track("HISTORY_SLEEP_WEEKLY_TAP");
    showCustomDateSelection(false);
  }
  reloadHistory();
}

// Shared by both arrows. The tap is recorded, the model moves its window by one period, and the
// reload shows the result.
void HistorySleepViewController::changePeriod(const char* event, bool next) {
  hss::track(event);
  if (next)
    sleepHistoryViewModel->showNextPeriod();
  else
    sleepHistoryViewModel->showPreviousPeriod();
  reloadHistory();
}

void HistorySleepViewController::previousDateButtonClicked() {
  changePeriod("HISTORY_SLEEP_PREVIOUS", false);
}

void HistorySleepViewController::nextDateButtonClicked() {
  changePeriod("HISTORY_SLEEP_NEXT", true);
}

// Makes the cancel button visible before opening the picker. The other way in, through the
// selector without a saved range, leaves that button's visibility as it is.
void HistorySleepViewController::customCalendarButtonClicked() {
  hss::track("HISTORY_SLEEP_CUSTOM_TAP_CALENDAR_ACTION");
  requiredOutlet(customReadingsDateSetView->cancelButton, hss::kUnit, "cancelButton")
      .setHidden(false);
  showCustomDateSelection(true);
}

// Swaps the picker with the date row, goal row and readings: one side is hidden whenever the other
// shows. The fetch type, not the argument, decides between arrows and edit button, so the model's
// type must be set before this call.
void HistorySleepViewController::showCustomDateSelection(bool show) {
  readingsStackView->setHidden(show);
  caratsView->setHidden(show);
  caratsContentView->setHidden(show);
  editGoalContainer->setHidden(show);
  customReadingsDateSetView->setHidden(!show);
  // The picker opens on the dates held by the screen; both may still be empty when no range has
  // been chosen.
  if (show)
    customReadingsDateSetView->setDateRange(customReadingStartDate, customReadingEndDate);
  const bool custom = sleepHistoryViewModel->readingFetchType == ReadingFetchType::custom;
  caratsPreviousButton->setHidden(custom);
  caratsNextButton->setHidden(custom);
  customCalendarButton->setHidden(!custom);
  if (!custom && !show)
    caratsContentView->setHidden(false);
  // The frames depend on whether the picker is hidden, so a new layout pass is needed after each
  // swap.
  view()->setNeedsLayout();
}

// The dates are kept here for the next opening of the picker and given to the model for loading.
// The data is reloaded before the picker closes, so the readings appear already showing the new
// range.
void HistorySleepViewController::applyCustomRange(platform::Date start, platform::Date end) {
  customReadingStartDate = start;
  customReadingEndDate = end;
  sleepHistoryViewModel->setCustomDateRange(start, end);
  reloadHistory();
  showCustomDateSelection(false);
}

// The screen passes itself as delegate: closing the editor comes back through
// dismissGoalsViewController, which hands over to afterGoalsClosed.
void HistorySleepViewController::editGoalButtonClicked() {
  hss::track("HISTORY_SLEEP_EDIT_GOAL_ACTION");
  presentHistoryGoalsScreen(*this,
                            std::static_pointer_cast<GoalsViewControllerDelegate>(sharedOf(*this)),
                            ViewType::profile, "HistorySleepAddGoalScreen");
}

void HistorySleepViewController::dismissGoalsViewController() {
  dismissHistoryGoalsScreen(*this, &HistorySleepViewController::afterGoalsClosed);
}

// The chart entries are rebuilt before reloadHistory, which passes them to the graph and refreshes
// the goal buttons.
void HistorySleepViewController::afterGoalsClosed() {
  sleepHistoryViewModel->buildBarChartData();
  reloadHistory();
}

// The button's selected state is flipped first and then copied to graphIsFullScreen, so picture
// and layout agree. A turn is requested, and the tap recorded, only if the orientation does not
// fit yet: expanding in landscape changes the layout alone.
void HistorySleepViewController::expandCollapseView() {
  collapseButton->setSelected(!collapseButton->isSelected());
  const bool full = collapseButton->isSelected();
  graphIsFullScreen = full;
  const bool landscape = isLandscapeOrientation(platform::ui::Screen::main().orientation());
  if (full && hss::upright()) {
    hss::requestTurn(true);
    hss::track("HISTORY_SLEEP_EXPAND_GRAPH_ACTION");
  } else if (!full && landscape) {
    hss::requestTurn(false);
    hss::track("HISTORY_SLEEP_COLLAPSE_GRAPH_ACTION");
  }
  setGraphFullScreen(full);
}

// Changes visibility only. The callers here set graphIsFullScreen beforehand, because the layout
// pass requested at the end chooses its branch by that flag.
void HistorySleepViewController::setGraphFullScreen(bool full) {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(full, false);
  daySegmentContentView->setHidden(full);
  editGoalContainer->setHidden(full);
  if (full) {
    viewWithSleepTable->setHidden(true);
    // The graph may sit in a table row (see cellForRowAt), which would vanish with the hidden
    // list, so it is moved out into the stack view.
    moveGraphIntoStackView();
  } else {
    // Leaving full screen also shows the date row and graph that showSleepAnalysis hides before
    // turning a phone.
    caratsView->setHidden(false);
    graphContainerView->setHidden(false);
    viewWithSleepTable->setHidden(false);
    // Refreshes what was skipped while the list was hidden; a graph section, if the table has one,
    // also gets its graph container back through cellForRowAt.
    readingsTableView->reloadData();
  }
  view()->setNeedsLayout();
}

// A tablet goes by the coming size, so 1024 by 768 is treated as wide. A phone goes by the
// screen's orientation, and the button, the flag and the visible views are set together to match
// it.
void HistorySleepViewController::viewWillTransitionToSize(platform::ui::Size size) {
  if (!mainScreenIsPhone()) {
    updateLayout(size.width > size.height);
    return;
  }
  // On a phone landscape always means the graph alone.
  const bool landscape = isLandscapeOrientation(platform::ui::Screen::main().orientation());
  collapseButton->setSelected(landscape);
  graphIsFullScreen = landscape;
  setGraphFullScreen(landscape);
}

// The report covers the dates the model currently holds, whichever period type is selected.
void HistorySleepViewController::shareAction() {
  showReportOptions(sleepHistoryViewModel->readingStartDate, sleepHistoryViewModel->readingEndDate,
                    ShareType::Sleep);
}

// An upright phone hides the date row and graph before the turn, so they are not seen being laid
// out wide behind the analysis; viewWillAppear brings them back on an upright return.
void HistorySleepViewController::showSleepAnalysis(const SleepHistoryViewModel::Night& night) {
  if (mainScreenIsPhone() && hss::upright()) {
    caratsView->setHidden(true);
    graphContainerView->setHidden(true);
    hss::requestTurn(true);
  }
  auto storyboard = platform::ui::Storyboard::named("HistorySleep");
  auto analysis = storyboard
                      ? storyboard->instantiate<SleepHistorySleepAnalysisGraphViewController>(
                            SleepHistorySleepAnalysisGraphViewController::identifier)
                      : nullptr;
  // The night's data is handed over before presenting, so the analysis has it when its view comes
  // up. If the storyboard or the night is missing, nothing is presented.
  if (analysis && night) {
    analysis->sleepDetailsViewModel = night;
    analysis->sleepStartTime = night->sleepStartTime;
    analysis->timezone = night->timezone;
    analysis->sleepDataChartEntries = night->sleepDataChartEntries;
    analysis->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    if (auto* navigation = navigationController())
      navigation->present(analysis, false);
  }
  hss::track("HISTORY_SLEEP_ANALYSIS_ACTION");
}

// --- the list

int HistorySleepViewController::numberOfSections(platform::ui::TableView&) {
  return daySectionCount(sleepHistoryViewModel->daySections().size());
}

// Day sections are numbered after the graph's, so graphIndex is subtracted to get the model's
// index: with a graphIndex of 1, table section 1 is day 0. The cell, height and header methods use
// the same shift and have to stay in step.
int HistorySleepViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  if (isGraphSection(section))
    return 1;
  return static_cast<int>(sleepHistoryViewModel->sectionRows(section - graphIndex).size());
}

std::shared_ptr<platform::ui::TableViewCell> HistorySleepViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  if (isGraphSection(path.section))
    return graphRow(table, path, graphContainerView);
  auto night = sleepHistoryViewModel->sleepViewModel(path.section - graphIndex, path.row);
  auto cell = std::dynamic_pointer_cast<SleepHistoryIndividualDayTableViewCell>(
      table.dequeueReusableCell(SleepHistoryIndividualDayTableViewCell::reuseIdentifier, path));
  // The table needs a cell for each row it asks about, so an unexpected cell type or a missing
  // night gives an empty one.
  if (!cell || !night)
    return std::make_shared<platform::ui::TableViewCell>();
  auto weak = weakOf(*this);
  // The table is reloaded because a row's height depends on the night's isCollapseOpen, which
  // heightForRowAt has to read again.
  cell->collapseClickActionBlock = [weak] {
    if (auto screen = weak.lock())
      screen->readingsTableView->reloadData();
  };
  // Cells are reused, so both handlers are set anew for each row; the night is captured by copy
  // and the tap opens the one this row was set up with.
  cell->sleepAnalysisButtonClickActionBlock = [weak, night] {
    if (auto screen = weak.lock())
      screen->showSleepAnalysis(night);
  };
  // configure takes no arguments, so the night has to be in place before it is called.
  cell->viewModel = night;
  cell->configure();
  setConstants(cell->contentViewSpaceConstraints, graphSideMargin());
  return cell;
}

double HistorySleepViewController::heightForRowAt(platform::ui::TableView&,
                                                  platform::ui::IndexPath path) {
  if (isGraphSection(path.section))
    return graphHeight;
  auto night = sleepHistoryViewModel->sleepViewModel(path.section - graphIndex, path.row);
  // A missing night counts as closed and gets the closed row's height.
  return SleepHistoryIndividualDayTableViewCell::rowHeight(night && night->isCollapseOpen);
}

std::shared_ptr<platform::ui::View> HistorySleepViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (isGraphSection(section))
    return nullptr;
  const std::string title = sleepHistoryViewModel->sectionTitle(section - graphIndex);
  auto header = dayHeader(table, title, {.height = 45, .titleTop = 5, .titleHeight = 20});
  // The title is already the day's text ("--" for none): shown as it is.
  for (const auto& child : header->subviews())
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(child))
      label->setText(title);
  return header;
}

// The graph section has no header view, and the height of 0 keeps an empty gap from appearing
// above the chart.
double HistorySleepViewController::heightForHeaderInSection(platform::ui::TableView&, int section) {
  return isGraphSection(section) ? 0 : headerHeight;
}

// The analysis screen is registered under the same identifier that showSleepAnalysis gives to the
// storyboard, so this has to run before a night's analysis is opened.
void registerHistorySleepScreenClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistorySleepViewController>(HistorySleepViewController::identifier);
  registry.registerClass<SleepHistorySleepAnalysisGraphViewController>(
      SleepHistorySleepAnalysisGraphViewController::identifier);
}

}  // namespace vantaline
