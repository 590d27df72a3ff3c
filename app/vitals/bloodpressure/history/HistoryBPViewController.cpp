/*
 * Drives the blood-pressure history screen: it builds the header, graph and list, keeps them in
 * step with one shared view model, and handles the user's period, delete and note actions. A
 * change of period, custom range, note or deletion goes to the view model or the store first, then
 * loadReadings runs, and updateView copies the result into the graph, the date label and the list.
 * Sync and edit requests arrive as notifications, which are observed from viewWillAppear until
 * viewWillDisappear. Whether readingsContentView is hidden is the shared sign of a full-screen
 * graph, read by both the layout pass and updateView. viewDidLoad has to run first, because it
 * creates the views that the other methods use.
 */
#include "vitals/bloodpressure/history/HistoryBPViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "base/VitalDataCategory.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryEmptyStateViews.h"
#include "history/HistoryNotesServices.h"
#include "history/HistoryPeriodControls.h"
#include "history/ReadingList.h"
#include "platform/charts/LineChartView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/diary/BPSymptomsView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/history/DateTypeSelectionView.h"
#include "vitals/bloodpressure/history/HistoryBPGraphView.h"

namespace vantaline {

namespace historybpscreen {

constexpr const char* kScreen = "HISTORY_BP";
constexpr const char* kUnit = "HistoryBPViewController";
// These two heights serve twice: for the frames made in buildLayout and for the header sum in
// viewDidLayoutSubviews. With both rows shown the header takes 44 + 90 = 134.
constexpr double kFetchTypeHeight = 44;
constexpr double kSelectionHeight = 90;

void track(const char* action) {
  analyticsEvents().trackAction(action, kScreen);
}

}  // namespace historybpscreen

namespace hbs = historybpscreen;

// The pointer is const, so the graph and the date header, which updateView hands this same model,
// share one state for the whole life of the screen.
HistoryBPViewController::HistoryBPViewController()
    : viewModel(HistoryBloodPressureViewModel::create()) {}

// Removes whatever is still registered under this observer, whichever notification it was for, in
// case the screen goes away without viewWillDisappear having run.
HistoryBPViewController::~HistoryBPViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Creates just the pieces that are still null, so views already supplied are kept. The order
// matters: the stack view must exist before rows are added to it, and the type row before the
// control is placed inside it.
void HistoryBPViewController::buildLayout() {
  auto root = view();
  if (!parentStackView) {
    parentStackView = std::make_shared<platform::ui::StackView>(platform::ui::Rect(
        0, 0, root->bounds().width(), hbs::kFetchTypeHeight + hbs::kSelectionHeight));
    // Vertical stacking puts the period control's row above the date header, because the type row
    // is added first.
    parentStackView->axis = platform::ui::LayoutConstraintAxis::vertical;
    root->addSubview(parentStackView);
  }
  if (!readingsTypeSelectionView) {
    readingsTypeSelectionView = std::make_shared<platform::ui::View>(
        platform::ui::Rect(0, 0, root->bounds().width(), hbs::kFetchTypeHeight));
    parentStackView->addArrangedSubview(readingsTypeSelectionView);
  }
  if (!fetchTypeSegmentedControl) {
    // Styled as the other histories' period controls, with a day period of its own.
    fetchTypeSegmentedControl =
        makeHistoryPeriodControl(platform::ui::Rect(16, 6, root->bounds().width() - 32, 32));
    fetchTypeSegmentedControl->setOptions(
        "day_history_label|week_history_label|month_history_label|custom_history_label");
    readingsTypeSelectionView->addSubview(fetchTypeSegmentedControl);
    // The period control keeps the header's side margins, as the period row under it does.
    for (auto edge :
         {platform::ui::LayoutAttribute::leading, platform::ui::LayoutAttribute::trailing})
      spaceConstraints.push_back(
          platform::ui::LayoutConstraint::constant(fetchTypeSegmentedControl, edge, 16));
  }
  if (!selectionView) {
    selectionView = DateTypeSelectionView::create(
        platform::ui::Rect(0, 0, root->bounds().width(), hbs::kSelectionHeight));
    parentStackView->addArrangedSubview(selectionView);
  }
  buildReadingsArea(readingsContentView);
}

void HistoryBPViewController::viewDidLoad() {
  HistoryBaseViewController::viewDidLoad();
  // Must come before the rest of the set-up, which uses the period control and the readings table
  // without checking them for null.
  buildLayout();
  navigationItem().title = localized("blood_pressure_history_title");
  setBackButton(colorFromHexString("#7D94AB", 1));
  fetchTypeSegmentedControl->font = fontNamed("Lato-Bold", 13);
  fetchTypeSegmentedControl->updateView();
  // The selection is set before the handler is attached, so showing the initial period cannot run
  // didChangeHistoryReadingsOption and count as a user's choice.
  fetchTypeSegmentedControl->setSelectedIndex(static_cast<int64_t>(viewModel->fetchType));
  onControlEvent(*fetchTypeSegmentedControl, platform::ui::ControlEvent::valueChanged,
                 sharedOf(*this), &HistoryBPViewController::didChangeHistoryReadingsOption,
                 "didChangeHistoryReadingsOption:");
  // Both cell kinds are registered before the list is attached, since cellForRowAt dequeues them
  // by identifier and insists on getting a cell of the right type.
  readingsTableView->registerCell(IDENTIFIER_HISTORY_BP_TABLEVIEW_CELL, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(HistoryBPTableViewCell::create());
  });
  HistoryDailyReadingsTableViewCell::registerIn(*readingsTableView);
  // The aliasing shared_ptr constructor shares ownership with the controller while pointing at the
  // interface it implements. This needs the controller itself to be held by a shared_ptr.
  auto me = sharedOf(*this);
  attachReadingsList(std::shared_ptr<platform::ui::TableViewDataSource>(me, me.get()),
                     std::shared_ptr<platform::ui::TableViewDelegate>(me, me.get()));
  setUpSelectionView();
  setUpCustomReadingsDateSetView();
  viewModel->loadRoutines();
  // The date range is settled for the current period before loadReadings asks for the readings
  // that fall in it.
  viewModel->updateDateRange(viewModel->fetchType);
  viewModel->loadReadings();
  addGraphView();
}

// Makes the graph and puts it at the top of the readings stack. The graph gets its view model
// later, in updateView, which requires the graph and so depends on this having run.
void HistoryBPViewController::addGraphView() {
  // The graph takes the screen height divided by 2.8, so a screen 840 high gives 300.
  // heightForRowAt returns the same value for the graph's row.
  graphHeight = platform::ui::Screen::main().bounds().height() / 2.8;
  graphView =
      HistoryBPGraphView::create(platform::ui::Rect(0, 0, view()->frame().width(), graphHeight));
  graphContainerView = graphView;
  graphView->didSelectUnderstandReadingsAction =
      callWhileAlive(sharedOf(*this), &HistoryBPViewController::showUnderstandReadings);
  requiredOutlet(readingsStackView, hbs::kUnit, "readingsStackView")
      .insertArrangedSubview(graphView, 0);
}

// Takes the graph out of whichever view holds it and makes it the first view of the stack, as full
// screen needs. A second call changes nothing, because a graph already there is left alone.
void HistoryBPViewController::moveGraphIntoStackView() {
  requiredOutlet(graphView, hbs::kUnit, "graphView");
  // The list's graph row may already have left the list with a reload: whatever holds the graph
  // now, it goes to the stack view.
  if (graphView->superview() == readingsStackView)
    return;
  auto moved = graphView;
  moved->removeFromSuperview();
  requiredOutlet(readingsStackView, hbs::kUnit, "readingsStackView")
      .insertArrangedSubview(moved, 0);
}

void HistoryBPViewController::viewWillAppear(bool animated) {
  HistoryBaseViewController::viewWillAppear(animated);
  addHistoryObservers();
  // Notifications are not observed while the screen is away, so it is redrawn here from what the
  // model now holds. The observers are already on by this point, so later changes are picked up
  // too.
  updateView();
  if (mainScreenIsPad())
    updateLayout(statusBarIsLandscape());
  // The scroll to the newest readings is put off by 0.2 seconds, which leaves the graph refresh
  // and the first layout time to happen before the chart is moved.
  platform::DispatchQueue::main()->asyncAfter(
      0.2, callWhileAlive(sharedOf(*this), &HistoryBPViewController::loadLatest));
}

void HistoryBPViewController::viewWillDisappear(bool animated) {
  HistoryBaseViewController::viewWillDisappear(animated);
  removeHistoryObservers();
}

void HistoryBPViewController::addHistoryObservers() {
  // Repeated calls without a removal in between must not register twice, or one notification would
  // run its handler twice.
  if (observing_)
    return;
  observing_ = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  auto main = platform::DispatchQueue::main();
  center.addObserver(this, notificationname::addNoteAction(), platform::Value(), main,
                     callWhileAlive(sharedOf(*this), &HistoryBPViewController::addNoteAction));
  center.addObserver(
      this, notificationname::deleteReadingAction(), platform::Value(), main,
      callWhileAlive(sharedOf(*this), &HistoryBPViewController::deleteReadingAction));
  center.addObserver(this, notificationname::updateHistoryBloodPressureView(), platform::Value(),
                     main, callWhileAlive(sharedOf(*this), &HistoryBPViewController::updateView));
  center.addObserver(this, notificationname::bloodPressureGraphExpand(), platform::Value(), main,
                     callWhileAlive(sharedOf(*this), &HistoryBPViewController::expandView));
  for (const auto& name :
       {notificationname::bloodPressureSyncCompleted(), notificationname::vitalSyncCompleted()})
    center.addObserver(this, name, platform::Value(), main,
                       callWhileAlive(sharedOf(*this), &HistoryBPViewController::reloadAfterSync));
}

void HistoryBPViewController::reloadAfterSync(const platform::Notification&) {
  // The period stays; its readings, tags and symptoms are read again and the screen redraws
  // when the view model reports them.
  viewModel->loadReadings();
}

// Clears the flag as well, so that the next viewWillAppear registers again. The names must match
// those in addHistoryObservers; one missing here would stay registered and be doubled on the next
// appearance.
void HistoryBPViewController::removeHistoryObservers() {
  observing_ = false;
  auto& center = platform::NotificationCenter::defaultCenter();
  for (const auto& name :
       {notificationname::addNoteAction(), notificationname::deleteReadingAction(),
        notificationname::updateHistoryBloodPressureView(),
        notificationname::bloodPressureGraphExpand(),
        notificationname::bloodPressureSyncCompleted(), notificationname::vitalSyncCompleted()})
    center.removeObserver(this, name);
}

// Places everything by hand from top to bottom: y starts at 0 and moves below whatever is shown
// above the readings. In a view 700 high with both header rows visible, y is 134 and the readings
// stack gets 566.
void HistoryBPViewController::viewDidLayoutSubviews() {
  HistoryBaseViewController::viewDidLayoutSubviews();
  // Must run before the margin is read further down, since that margin comes from the first of
  // these constraints.
  updateSpaceConstraints();
  const auto bounds = view()->bounds();
  double y = 0;
  if (!parentStackView->isHidden()) {
    // Hidden rows count as 0. In full screen the type row is hidden and the date header is not, so
    // the header shrinks from 134 to 90 and the graph starts there.
    const double header = (readingsTypeSelectionView->isHidden() ? 0 : hbs::kFetchTypeHeight) +
                          (selectionView->isHidden() ? 0 : hbs::kSelectionHeight);
    parentStackView->setFrame(platform::ui::Rect(0, 0, bounds.width(), header));
    y = header;
    const double margin = spaceConstraints.empty() ? 16 : spaceConstraints.front()->constant();
    // The width never goes below 0. With a margin of 16, a view 390 wide gives a control 358 wide,
    // and a view narrower than 32 gives 0.
    fetchTypeSegmentedControl->setFrame(
        platform::ui::Rect(margin, 6, std::max(0.0, bounds.width() - 2 * margin), 32));
  }
  customReadingsDateSetView->setFrame(platform::ui::Rect(0, 0, bounds.width(), 300));
  // While the picker is open the header stack is hidden and y is still 0, so the readings start
  // under the picker at 300.
  if (!customReadingsDateSetView->isHidden())
    y = std::max(y, 300.0);
  const bool full = readingsContentView->isHidden();
  // The full-screen graph keeps the date header above it.
  readingsStackView->setFrame(
      platform::ui::Rect(0, y, bounds.width(), std::max(0.0, bounds.height() - y)));
  if (!full) {
    layOutReadingsArea(*readingsContentView, graphView.get());
    return;
  }
  // The graph fills the stack only if it really is in it; when another view holds it, its frame is
  // left alone here.
  if (graphView && graphView->superview() == readingsStackView)
    graphView->setFrame(readingsStackView->bounds());
  readingsTableView->setFrame(readingsContentView->bounds());
}

void HistoryBPViewController::updateSpaceConstraints() {
  setConstants(spaceConstraints, periodSideMargin(16));
}

void HistoryBPViewController::viewWillTransitionToSize(platform::ui::Size size) {
  // Off the phone, the new size decides the orientation: 1024 wide by 768 high counts as
  // landscape. On a phone the screen's orientation is used instead, and landscape turns the graph
  // to full screen.
  if (!mainScreenIsPhone())
    updateLayout(size.height < size.width);
  else
    setGraphFullScreen(isLandscapeOrientation(platform::ui::Screen::main().orientation()));
  // The swiped cell is held weakly, so this does nothing once the cell is gone.
  if (auto cell = swipedCell.lock())
    cell->hideSwipe();
}

// Connects the date header to the screen: its calendar button opens the custom range picker and
// its segment switches the graph between pressure and pulse. The label text set here is written
// again by updateView.
void HistoryBPViewController::setUpSelectionView() {
  auto& header = requiredOutlet(selectionView, hbs::kUnit, "selectionView");
  header.dateLabel->setText(viewModel->dateRangeText());
  header.didSelectCustomReadingsDateAction =
      callWhileAlive(sharedOf(*this), &HistoryBPViewController::showCustomDateEntry);
  header.didChangeBloodPressurePulseSegment =
      callWhileAlive(sharedOf(*this), &HistoryBPViewController::switchGraph);
}

void HistoryBPViewController::setUpCustomReadingsDateSetView() {
  // The first callback takes the chosen start and end. The second has false bound to it, so
  // calling it closes the picker and leaves the range untouched.
  setUpCustomRangePicker(
      callWhileAlive(sharedOf(*this), &HistoryBPViewController::applyCustomDateRange),
      callWhileAlive(sharedOf(*this), &HistoryBPViewController::showCustomReadingsDateSetView,
                     false));
}

// Hands the model to the graph and the header, then redraws. The models are assigned before
// refreshGraph so that the redraw works on the current one. The list is skipped while hidden;
// setGraphFullScreen reloads it when it comes back.
void HistoryBPViewController::updateView() {
  auto& graph = requiredOutlet(graphView, hbs::kUnit, "graphView");
  graph.viewModel = viewModel;
  selectionView->viewModel = viewModel;
  graph.bloodPressureGraphView->bloodPressureViewModel = viewModel;
  graph.refreshGraph();
  selectionView->dateLabel->setText(viewModel->dateRangeText());
  if (!readingsContentView->isHidden())
    reloadList();
}

// The symptom cache is emptied before the table reloads, because row heights and cells read it
// during the reload and would otherwise show symptoms from before the change.
void HistoryBPViewController::reloadList() {
  daySymptoms.clear();
  readingsTableView->reloadData();
}

// Moves the chart to its newest end. The x value is the number of readings, so 12 readings move it
// to 12. With no model, no readings or no chart there is nothing to move.
void HistoryBPViewController::loadLatest() {
  auto& chart = *graphView->bloodPressureGraphView;
  auto model = chart.bloodPressureViewModel;
  if (!model || model->readings.empty() || !chart.chartView)
    return;
  chart.chartView->moveViewToX(static_cast<double>(model->readings.size()));
}

void HistoryBPViewController::didChangeHistoryReadingsOption(CustomSegmentedControl& sender) {
  const int64_t raw = sender.selectedSegmentIndex;
  // Keeps an index outside 1 to 7, such as 0, from being cast to a ReadingFetchType; the current
  // period then stays.
  if (raw < 1 || raw > 7)
    return;
  const auto type = static_cast<ReadingFetchType>(raw);
  switch (type) {
    case ReadingFetchType::daily:
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly: {
      viewModel->selectFetchType(type);
      hbs::track(type == ReadingFetchType::daily    ? "HISTORY_BP_DAILY_TAB_SEGMENT_ACTION"
                 : type == ReadingFetchType::weekly ? "HISTORY_BP_WEEKLY_TAB_SEGMENT_ACTION"
                                                    : "HISTORY_BP_MONTHLY_TAB_SEGMENT_ACTION");
      showCustomReadingsDateSetView(false);
      return;
    }
    case ReadingFetchType::custom:
      break;
    // The other types in range select their period like the three above, but without an analytics
    // event.
    default:
      viewModel->selectFetchType(type);
      showCustomReadingsDateSetView(false);
      return;
  }
  viewModel->selectFetchType(ReadingFetchType::custom);
  // When a custom range can be restored it is loaded at once and the picker stays out of the way.
  // Both optional dates are read just after this succeeds. Without a range, the picker is opened
  // to ask for one.
  if (restoreCustomRange(customStartDateKey, customEndDateKey)) {
    viewModel->readingStartDate = *customReadingStartDate;
    viewModel->readingEndDate = *customReadingEndDate;
    viewModel->loadReadings();
    Utilities::saveTimestamp(*customReadingStartDate, customStartDateKey);
    Utilities::saveTimestamp(*customReadingEndDate, customEndDateKey);
    selectionView->configureButtons();
    return;
  }
  hbs::track("HISTORY_BP_CUSTOM_RANGE_TAB_SEGMENT_ACTION");
  showCustomReadingsDateSetView(true);
}

// Swaps the header for the date picker, or back. Rotation is held off while the picker is open.
// The picker gets the current range just when it opens, so closing it does not overwrite what was
// entered. The layout is requested because the readings start at a different height in each state.
void HistoryBPViewController::showCustomReadingsDateSetView(bool show) {
  requiredOutlet(parentStackView, hbs::kUnit, "parentStackView").setHidden(show);
  auto& entry = requiredOutlet(customReadingsDateSetView, hbs::kUnit, "customReadingsDateSetView");
  entry.setHidden(!show);
  isRotationRequired = !show;
  if (show)
    entry.setDateRange(customReadingStartDate, customReadingEndDate);
  selectionView->configureButtons();
  view()->setNeedsLayout();
}

// Takes the range into memory, into the view model and into the user defaults. The model's dates
// are set before loadReadings, which would otherwise read the previous range; the saved pair is
// what restoreCustomRange looks for the next time the custom tab is chosen.
void HistoryBPViewController::applyCustomDateRange(platform::Date start, platform::Date end) {
  customReadingStartDate = start;
  customReadingEndDate = end;
  viewModel->readingStartDate = start;
  viewModel->readingEndDate = end;
  viewModel->loadReadings();
  Utilities::saveTimestamp(start, customStartDateKey);
  Utilities::saveTimestamp(end, customEndDateKey);
  showCustomReadingsDateSetView(false);
}

void HistoryBPViewController::showCustomDateEntry() {
  auto& entry = requiredOutlet(customReadingsDateSetView, hbs::kUnit, "customReadingsDateSetView");
  // Opened from the calendar button, the picker has its cancel button shown. The custom tab's
  // route leaves that button as it is.
  requiredOutlet(entry.cancelButton, hbs::kUnit, "cancelButton").setHidden(false);
  showCustomReadingsDateSetView(true);
}

void HistoryBPViewController::switchGraph(bool toPulse) {
  hbs::track(toPulse ? "HISTORY_BP_PULSE_TAB_SEGMENT_ACTION"
                     : "HISTORY_BP_BLOOD_PRESURE_TAB_SEGMENT_ACTION");
  // The type is set before refreshGraph so that the redraw uses the new choice.
  graphView->bloodPressureGraphView->graphViewType =
      toPulse ? GraphType::pulse : GraphType::bloodPressure;
  graphView->refreshGraph();
}

void HistoryBPViewController::expandView(const platform::Notification& notification) {
  auto button = notification.object.objectAs<platform::ui::Button>();
  if (!button)
    return;
  // The button's selected state is the wanted state: selected means expand, not selected means
  // collapse. A notification whose object is not a button is ignored above.
  graphIsFullScreen = button->isSelected();
  hbs::track(graphIsFullScreen ? "HISTORY_BP_EXPAND_GRAPH_ACTION"
                               : "HISTORY_BP_COLLAPSE_GRAPH_ACTION");
  setGraphFullScreen(button->isSelected());
}

// Hiding the readings area is what marks full screen for the layout pass and for updateView. On
// the way in, the graph moves to the stack view, since its former holder may be hidden with the
// list.
void HistoryBPViewController::setGraphFullScreen(bool fullScreen) {
  platform::ui::MessagePresenter::shared().hideAll();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(fullScreen, false);
  readingsContentView->setHidden(fullScreen);
  readingsTypeSelectionView->setHidden(fullScreen);
  if (fullScreen) {
    moveGraphIntoStackView();
  } else {
    // The reload asks cellForRowAt for the graph section again, which hands the graph back to a
    // row. The symptom cache is kept here, unlike in reloadList.
    readingsTableView->reloadData();
  }
  view()->setNeedsLayout();
}

// --- list

int HistoryBPViewController::numberOfSections(platform::ui::TableView&) {
  return daySectionCount(viewModel->historyReadings.size());
}

int HistoryBPViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return dayRowCount(viewModel->historyReadings, section);
}

double HistoryBPViewController::heightForHeaderInSection(platform::ui::TableView&, int section) {
  if (isGraphSection(section))
    return 0;
  return viewModel->historyReadings.empty() ? 0 : headerHeight;
}

std::shared_ptr<platform::ui::View> HistoryBPViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (isGraphSection(section))
    return nullptr;
  // Sections are shifted by the graph's, if there is one: with graphIndex at 1, section 3 is day
  // 2. The sign is checked before the cast, because a negative day would turn into a huge unsigned
  // number. An empty history has no day to name, so its title is blank.
  const int day = section - graphIndex;
  const bool listed = day >= 0 && static_cast<size_t>(day) < viewModel->historyReadings.size();
  return dayHeader(table, listed ? viewModel->sectionTitle(static_cast<size_t>(day)) : "",
                   {.height = std::nullopt,
                    .titleTop = 0,
                    .titleHeight = heightForHeaderInSection(table, section),
                    .clearTitleBackground = true});
}

platform::Date HistoryBPViewController::dayOfItem(const std::optional<HistoryItem>& item) const {
  if (item) {
    if (const auto* reading = std::get_if<BloodPressure>(&*item))
      return platform::Date(static_cast<double>(reading->startDate() / 1000));
    if (const auto* symptom = std::get_if<HistorySymptom>(&*item))
      return platform::Date(static_cast<double>(symptom->createdDate() / 1000));
  }
  return platform::Date::now();
}

double HistoryBPViewController::heightForRowAt(platform::ui::TableView&,
                                               platform::ui::IndexPath path) {
  if (isGraphSection(path.section))
    return graphHeight;
  const auto item = viewModel->reading({path.section - graphIndex, path.row});
  if (!item)
    return readingRowHeight;
  // A reading or symptom row is 130 high when its day has symptoms and 90 otherwise. The cells
  // take hasSymptoms from the same cache, so height and content agree.
  return daySymptoms.hasSymptoms(dayOfItem(item)) ? symptomsRowHeight : readingRowHeight;
}

std::shared_ptr<platform::ui::TableViewCell> HistoryBPViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  if (isGraphSection(path.section))
    return graphRow(table, path, graphView);
  const int index = graphIndex;
  const auto item = viewModel->reading({path.section - index, path.row});
  // The pointer leads into the local item, so it is valid just until this method returns.
  // readingCell therefore copies the reading into whatever outlives the call.
  if (const auto* reading = item ? std::get_if<BloodPressure>(&*item) : nullptr)
    return readingCell(table, path, *reading);
  if (const auto* tags = item ? std::get_if<HistoryUserTag>(&*item) : nullptr) {
    auto row = std::dynamic_pointer_cast<HistoryDailyReadingsTableViewCell>(
        table.dequeueReusableCell(HistoryDailyReadingsTableViewCell::reuseIdentifier, path));
    requiredOutlet(row, hbs::kUnit, "HistoryDailyReadingsTableViewCell");
    row->dailyTags = tags->tags;
    row->dailyReadingCollectionView->reloadData();
    for (const auto& constraint : row->contentViewSpaceConstraints)
      constraint->setConstant(graphSideMargin());
    return row;
  }
  auto cell = std::dynamic_pointer_cast<HistoryBPTableViewCell>(
      table.dequeueReusableCell(IDENTIFIER_HISTORY_BP_TABLEVIEW_CELL, path));
  requiredOutlet(cell, hbs::kUnit, IDENTIFIER_HISTORY_BP_TABLEVIEW_CELL.c_str());
  // The cell gets the address of the controller's own cache, so cells share the lookups already
  // made for a day.
  cell->daySymptoms = &daySymptoms;
  // A reused cell may still carry the buttons, reading and note action of an earlier row. They are
  // cleared here because symptom and placeholder rows have nothing to delete or edit.
  cell->removeRightButtons();
  cell->bloodPressureReading.reset();
  cell->didPressNotesIcon = nullptr;
  if (item && std::holds_alternative<HistorySymptom>(*item)) {
    const platform::Date day = dayOfItem(item);
    cell->hasSymptoms = daySymptoms.hasSymptoms(day);
    cell->configureCell();
    cell->loadSymptoms(day);
    cell->historyBPCelldelegate = std::shared_ptr<HistoryBPTableViewCellDelegate>(
        shared_from_this(), static_cast<HistoryBPTableViewCellDelegate*>(this));
  } else {
    cell->hasSymptoms = false;
    // This is the row without any item: no symptoms, no reading, just the cell's empty form.
    cell->symptomsView->setHidden(true);
    cell->configureCell();
  }
  for (const auto& constraint : cell->contentViewSpaceConstraints)
    constraint->setConstant(graphSideMargin());
  return cell;
}

// Fills a cell for one reading and attaches its swipe buttons and note icon. hasSymptoms and the
// reading are set before configureCell, which draws from them.
std::shared_ptr<HistoryBPTableViewCell> HistoryBPViewController::readingCell(
    platform::ui::TableView& table,
    platform::ui::IndexPath path,
    const BloodPressure& reading) {
  auto cell = std::dynamic_pointer_cast<HistoryBPTableViewCell>(
      table.dequeueReusableCell(IDENTIFIER_HISTORY_BP_TABLEVIEW_CELL, path));
  requiredOutlet(cell, hbs::kUnit, IDENTIFIER_HISTORY_BP_TABLEVIEW_CELL.c_str());
  cell->daySymptoms = &daySymptoms;
  cell->hasSymptoms = daySymptoms.hasSymptoms(dayOfItem(HistoryItem(reading)));
  cell->bloodPressureReading = reading;
  cell->configureCell();
  auto me = shared_from_this();
  cell->setSwipeDelegate(std::shared_ptr<platform::ui::SwipeTableViewCellDelegate>(
      me, static_cast<platform::ui::SwipeTableViewCellDelegate*>(this)));
  cell->historyBPCelldelegate = std::shared_ptr<HistoryBPTableViewCellDelegate>(
      me, static_cast<HistoryBPTableViewCellDelegate*>(this));
  // Old buttons go before new ones are added, or a reused cell would collect another pair each
  // time it is shown and could act on an earlier row's reading.
  cell->removeRightButtons();
  // The button actions hold the screen weakly, so a cell does not keep it alive. They capture the
  // reading by value, because the reference passed in ends with cellForRowAt.
  std::weak_ptr<HistoryBPViewController> weak = sharedOf(*this);
  addDeleteSwipeButton(*cell, [weak, reading](platform::ui::SwipeTableViewCell&) {
    if (auto screen = weak.lock()) {
      screen->selectedBPData = reading;
      screen->showDeleteConfirmation();
    }
    return true;
  });
  addHistorySwipeButton(*cell, "EditViewNotes", "#0168B5",
                        [weak, reading](platform::ui::SwipeTableViewCell&) {
                          if (auto screen = weak.lock())
                            screen->showEditNotes(reading);
                          return true;
                        });
  for (const auto& constraint : cell->contentViewSpaceConstraints)
    constraint->setConstant(graphSideMargin());
  cell->didPressNotesIcon = callWhileAlive(weak, &HistoryBPViewController::showEditNotes);
  return cell;
}

void HistoryBPViewController::swipeTableCellDidChangeSwipeState(
    platform::ui::SwipeTableViewCell& cell,
    platform::ui::SwipeState state) {
  rememberSwipedCell(swipedCell, cell, state);
}

// --- delete

void HistoryBPViewController::showDeleteConfirmation() {
  hbs::track("HISTORY_BP_DELETE_ACTION");
  askToDeleteReading();
}

void HistoryBPViewController::deleteReadingAction(const platform::Notification& notification) {
  isRotationRequired = true;
  // A notification with a dictionary must name a reading, or nothing is asked. One without a
  // dictionary leaves selectedBPData as it was and the question concerns that reading.
  if (notification.userInfo.isDictionary()) {
    auto reading = CustomAccessoryView::reading(notification);
    if (!reading)
      return;
    selectedBPData = *reading;
  }
  askToDeleteReading();
}

// Runs once the user has confirmed, through readingDeletionConfirmed. If the database does not
// open or the mark is not stored, it stops before the upload and the reload, and the selection is
// kept.
void HistoryBPViewController::deleteSelectedReading() {
  hbs::track("HISTORY_BP_DELETE_YES_POPUP_ACTION");
  if (!selectedBPData)
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, hbs::kUnit,
                         "delete: " + database.error().description());
    return;
  }
  if (!BloodPressure::markDeleted(BloodPressure(selectedBPData->detachedCopy()),
                                  BloodPressureSyncTimeModifierCase::make(*database), **database))
    return;
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::bloodPressure}, "POST");
  // The selection is cleared after a successful deletion, so a repeated confirmation finds nothing
  // and returns early.
  selectedBPData.reset();
  viewModel->loadReadings();
}

// --- notes

void HistoryBPViewController::addNoteAction(const platform::Notification& notification) {
  if (auto reading = CustomAccessoryView::reading(notification))
    showEditNotes(*reading);
}

// Opens the note popup with the present text. Rotation is switched off for as long as it is open,
// so both ways out, saving and cancelling, have to switch it on again.
void HistoryBPViewController::showEditNotes(const BloodPressure& reading) {
  hbs::track("HISTORY_BP_EDIT_ACTION");
  isRotationRequired = false;
  auto popup = std::make_shared<DashboardAddNotesView>();
  popup->popupConfig.shouldAutorotate = shouldAutorotate();
  popup->noteCharactersLimit = 200;
  popup->noteText = reading.notes();
  popup->refreshNoteText();
  popup->positiveButton->setTitle(localized("def_add"));
  popup->destructiveButton->setTitle(localized("def_cancel"));
  std::weak_ptr<HistoryBPViewController> weak = sharedOf(*this);
  // The reading is copied into the callback, since the popup answers long after this method has
  // returned and the list may have reloaded by then.
  popup->didAddNotes = [weak, reading](const std::string& text) {
    if (auto screen = weak.lock())
      screen->saveNotes(text, reading);
  };
  popup->didCancelNotes = [weak] {
    if (auto screen = weak.lock())
      screen->isRotationRequired = true;
  };
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

void HistoryBPViewController::saveNotes(const std::string& text, const BloodPressure& reading) {
  isRotationRequired = true;
  auto services = HistoryNotesServices::shared();
  // The reading is found by its start date, and the result says whether the note was stored, which
  // decides between upload and log entry.
  const bool stored = services->updateBloodPressureNotes(reading.startDate(), text);
  hbs::track("HISTORY_BP_EDIT_ADD_POPUP_ACTION");
  if (stored)
    services->syncVitalData({VitalDataCategory::bloodPressure}, "POST");
  else
    platform::Log::write(platform::LogLevel::Error, hbs::kUnit,
                         "notes: the note could not be stored");
  // The period shown stays: the list reads the stored note again within it.
  viewModel->loadRoutines();
  viewModel->loadReadings();
}

// --- symptoms, explanations, share

void HistoryBPViewController::showSymptoms(const HistorySymptom& symptoms) {
  hbs::track("HISTORY_BP_SYMPTOMS_ACTION");
  auto diary = BPSymptomsView::create();
  diary->showSymptoms(platform::Date(static_cast<double>(symptoms.createdDate() / 1000)));
  // Rotation stays off while the symptoms view is open and is restored by its dismiss callback,
  // which must therefore be set before the view is shown.
  isRotationRequired = false;
  std::weak_ptr<HistoryBPViewController> weak = sharedOf(*this);
  diary->didDismissSymptomsView = [weak] {
    if (auto screen = weak.lock())
      screen->isRotationRequired = true;
  };
  SwiftCustomMessage::show(diary);
}

// Chooses the explanation page by the region's guideline. AHA is the fallback twice over: when
// there are no settings or no blood-pressure configuration, and when the name is neither ESH nor
// JSH.
void HistoryBPViewController::showUnderstandReadings(platform::Object* sender) {
  std::string guideline = "AHA";
  if (auto settings = RegionSettingsManager::shared().selectedRegionSettings();
      settings && settings->bpConfiguration)
    guideline = settings->bpConfiguration->bpGuidelines;
  const std::string& segue = guideline == "ESH"   ? IDENTIFIER_UNDERSTAND_ESH_BP_READINGS
                             : guideline == "JSH" ? IDENTIFIER_UNDERSTAND_JSH_BP_READINGS
                                                  : IDENTIFIER_UNDERSTAND_AHA_BP_READINGS;
  performSegue(segue, sender);
}

// The report covers the dates the view model holds at that moment, so it matches the chosen
// period, custom range included.
void HistoryBPViewController::shareAction() {
  showReportOptions(viewModel->readingStartDate, viewModel->readingEndDate, ShareType::BP);
}

// Ties the class to its identifier in the registry, so that the screen can be created by name.
void registerHistoryBPScreenClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryBPViewController>(HistoryBPViewController::identifier);
}

}  // namespace vantaline
