/*
 * Drives a blood-pressure history screen that shows one set of readings as a chart or as a list
 * and carries the actions on a single reading: delete, sync, note, share. The readings live in
 * viewModel; a finished load is announced by notification, which leads through reloadView to
 * updateView, where list, chart, goal controls, legends and AFib banner are brought up to date.
 * The side on show is read back from whether graphView is hidden, so callers flip the hidden flags
 * first and then run updateChartListMode. Views are placed by hand in viewWillLayoutSubviews from
 * the constants of stored constraints, so a height change means setting a constant and asking for
 * layout.
 */
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "base/VitalDataCategory.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryAddNotesViewController.h"
#include "history/HistoryEmptyStateViews.h"
#include "history/HistoryNotesServices.h"
#include "history/HistoryTutorialOverlay.h"
#include "history/ReadingList.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WindowScene.h"
#include "region/AppIconsManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/TableViewSync.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/QuorelView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/history/BloodPressureHistoryViewType.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPReadingServices.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"

namespace vantaline {

namespace historybpextendedscreen {

constexpr const char* kScreen = "HISTORY_BP";
constexpr const char* kUnit = "HistoryBPExtendedViewController";
constexpr const char* kNoteEditor = "HistoryAddNotesViewController";

}  // namespace historybpextendedscreen

// The plain model made here is a starting point: viewDidLoad replaces it with a compressed model
// when the view type is COMPRESSED and no compressed model has been set by then.
HistoryBPExtendedViewController::HistoryBPExtendedViewController()
    : refreshControl(std::make_shared<platform::ui::RefreshControl>()),
      viewModel(HistoryBloodPressureViewModel::create()) {}

// Needs readingsTableView, so viewDidLoad calls it after buildViews. It also needs the screen to
// be owned by a shared pointer already, which rules out calling it from the constructor.
void HistoryBPExtendedViewController::setUpReadingsList() {
  HistoryDailyReadingsTableViewCell::registerIn(*readingsTableView);
  readingsTableView->registerCell(HistoryBPExtendedReadingTableViewCell::reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(
        HistoryBPExtendedReadingTableViewCell::create());
  });
  auto me = sharedOf(*this);
  // These pointers share ownership with the screen's own shared pointer but point at the interface
  // part of the object, so no second owner of the same object comes into being.
  readingsTableView->setDataSource(
      std::shared_ptr<platform::ui::TableViewDataSource>(me, me.get()));
  readingsTableView->setDelegate(std::shared_ptr<platform::ui::TableViewDelegate>(me, me.get()));
}

HistoryBPExtendedViewController::~HistoryBPExtendedViewController() {
  // Removing by `this` covers the registrations made in addObservers. The two token registrations
  // are separate and have to be removed by their tokens.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (firstLoadToken_)
    platform::NotificationCenter::defaultCenter().removeObserver(firstLoadToken_);
  if (hiddenSyncToken_)
    platform::NotificationCenter::defaultCenter().removeObserver(hiddenSyncToken_);
}

// Drops the per-row caches before the table asks for its rows again: configureRowContent rebuilds
// rowContext on first use, and the cells are handed plain pointers to both caches. Calling
// reloadData directly would draw the rows from the old caches.
void HistoryBPExtendedViewController::reloadList() {
  daySymptoms.clear();
  rowContext.reset();
  if (readingsTableView)
    readingsTableView->reloadData();
}

bool HistoryBPExtendedViewController::isCompressed() const {
  return bloodPressureHistoryViewType() == FeatureType::COMPRESSED;
}

// An empty history still reports one section, so that numberOfRowsInSection can put a placeholder
// row in it: 0 days give 1 section, 5 days give 5. In COMPRESSED the readings form one flat
// section.
int HistoryBPExtendedViewController::numberOfSections(platform::ui::TableView&) {
  if (isCompressed())
    return 1;
  return std::max<int>(1, static_cast<int>(viewModel->historyReadings.size()));
}

// Answers at least one row for an empty list, the placeholder that cellForRowAt fills without a
// reading. With a COMPRESSED type but a model of the plain kind, the count falls through to the
// day lists below.
int HistoryBPExtendedViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  if (isCompressed()) {
    if (auto compressed =
            std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel))
      return std::max<int>(1, static_cast<int>(compressed->historyBPReadings.size()));
  }
  const auto& days = viewModel->historyReadings;
  if (days.empty())
    return 1;
  // A section past the loaded days has no rows: with 3 days, section 3 gives 0 instead of reading
  // beyond the vector.
  if (section < 0 || static_cast<size_t>(section) >= days.size())
    return 0;
  return static_cast<int>(days[static_cast<size_t>(section)].size());
}

// Tag rows are 40 high and rows without an item 80. Other rows are measured by filling an
// off-screen cell with the very content the visible cell will get, so the height follows the
// reading, its notes and its expansion state.
double HistoryBPExtendedViewController::heightForRowAt(platform::ui::TableView&,
                                                       platform::ui::IndexPath path) {
  const auto item = viewModel->reading(path);
  if (!item)
    return 80;
  if (std::holds_alternative<HistoryUserTag>(*item))
    return 40;
  // One sizing cell is made on first need and kept, so measuring a long list does not build a new
  // cell for each row.
  if (!sizingCell_)
    sizingCell_ = HistoryBPExtendedReadingTableViewCell::create();
  if (!sizingCell_)
    return 80;
  // cellForRowAt uses the same method for its content. Anything that changes a row's height
  // belongs in there; set elsewhere, it would be missing from the measurement.
  configureRowContent(*sizingCell_, path, item);
  // The fallback width of 375 serves while there is no table to take a width from.
  return sizingCell_->fittingHeight(readingsTableView ? readingsTableView->bounds().width() : 375);
}

std::shared_ptr<platform::ui::View> HistoryBPExtendedViewController::viewForHeaderInSection(
    platform::ui::TableView&,
    int) {
  return std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 0, 0));
}

std::shared_ptr<platform::ui::View> HistoryBPExtendedViewController::viewForFooterInSection(
    platform::ui::TableView&,
    int) {
  return std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 0, 0));
}

// Attaches the actions that make sense for a row holding a reading: swipe to delete, notes, ECG
// and expansion. The screen is captured weakly, because screen, table, cell and callback would
// otherwise keep one another alive.
void HistoryBPExtendedViewController::configureReadingRow(
    HistoryBPExtendedReadingTableViewCell& cell,
    platform::ui::IndexPath path,
    const BloodPressure& reading) {
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  // Path and reading are captured by value when the row is configured, so the swipe acts on the
  // reading that the row was given, not on whatever the list holds at that path later.
  addDeleteSwipeButton(cell, [weak, path, reading](platform::ui::SwipeTableViewCell&) {
    if (auto screen = weak.lock())
      return screen->deleteButtonTapped(path, reading);
    return true;
  });
  cell.didPressNotesIcon = callWhileAlive(weak, &HistoryBPExtendedViewController::openNoteEditor);
  cell.didPressEKGReading =
      callWhileAlive(weak, &HistoryBPExtendedViewController::openECGHistory, reading);
  cell.collapseClickActionBlock =
      callWhileAlive(weak, &HistoryBPExtendedViewController::setExpandedCell);
  // The cell stores this callback itself. A strong pointer to the cell inside it would be a cycle
  // and the cell would never be freed, hence the weak one.
  std::weak_ptr<HistoryBPExtendedReadingTableViewCell> weakCell =
      std::static_pointer_cast<HistoryBPExtendedReadingTableViewCell>(cell.shared_from_this());
  cell.collapseNotesClickActionBlock = [weak, weakCell](platform::ui::IndexPath p) {
    auto screen = weak.lock();
    auto row = weakCell.lock();
    if (screen && row)
      screen->toggleNotes(*row, p);
  };
}

// Fills a cell with what it shows and nothing it does: heightForRowAt runs it on the sizing cell,
// so callbacks are left to configureReadingRow and cellForRowAt. An item may be a reading, a
// symptom, or absent for the placeholder row.
void HistoryBPExtendedViewController::configureRowContent(
    HistoryBPExtendedReadingTableViewCell& cell,
    platform::ui::IndexPath path,
    const std::optional<HistoryItem>& item) {
  cell.historyBloodPressureViewModel = viewModel;
  cell.daySymptoms = &daySymptoms;
  // Built for the first row after a reload and shared by the rows that follow, until reloadList
  // resets it.
  if (!rowContext)
    rowContext = HistoryBPRowContext::current(viewModel.get());
  cell.rowContext = &*rowContext;
  if (viewModel->readings.empty())
    cell.readingsNotDisplayedLabel->setText("");
  // The cell may have shown a symptom before, so the old one is cleared first and set again only
  // if this item is a symptom.
  cell.symptomReading.reset();
  const BloodPressure* reading = item ? std::get_if<BloodPressure>(&*item) : nullptr;
  const HistorySymptom* symptom = item ? std::get_if<HistorySymptom>(&*item) : nullptr;
  if (reading) {
    cell.bloodPressureReading = *reading;
    cell.configureReading();
  } else {
    // configureReading also runs without a reading, so that a reused or sizing cell loses the
    // values of its former row before a symptom is drawn.
    cell.bloodPressureReading.reset();
    cell.configureReading();
    if (symptom) {
      cell.symptomReading = *symptom;
      // The stored time is divided by 1000 before it becomes a double, so a whole-number time
      // loses its remainder: 1700000000999 turns into 1700000000.
      cell.configureSymptomsButton(
          platform::Date(static_cast<double>(symptom->createdDate() / 1000)));
    }
  }
  // Applied last, once the content is in place, and from the model's stored paths, so that a row
  // keeps its open or closed state when its cell is reused.
  cell.applyExpansionState(path, viewModel->expandedCellIndexPath,
                           viewModel->expandedNotesCellIndexPaths);
}

// Chooses between a tag row and a reading cell; the latter also serves symptoms and the
// placeholder. A failed dequeue yields a plain blank cell rather than a null pointer.
std::shared_ptr<platform::ui::TableViewCell> HistoryBPExtendedViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  const auto item = viewModel->reading(path);
  // The pointer refers into the local `item`, so it is good for the length of this call and must
  // not be stored in the cell.
  if (const HistoryUserTag* tags = item ? std::get_if<HistoryUserTag>(&*item) : nullptr) {
    // A day's tags show as the compact list shows them, without swipe or press.
    auto row = std::dynamic_pointer_cast<HistoryDailyReadingsTableViewCell>(
        table.dequeueReusableCell(HistoryDailyReadingsTableViewCell::reuseIdentifier, path));
    if (!row)
      return std::make_shared<platform::ui::TableViewCell>();
    row->dailyTags = tags->tags;
    row->dailyReadingCollectionView->reloadData();
    return row;
  }
  auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      table.dequeueReusableCell(HistoryBPExtendedReadingTableViewCell::reuseIdentifier, path));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  // A reused cell starts without buttons or callbacks of its earlier row.
  cell->removeRightButtons();
  cell->didPressNotesIcon = nullptr;
  cell->didPressEKGReading = nullptr;
  cell->collapseClickActionBlock = nullptr;
  cell->collapseNotesClickActionBlock = nullptr;
  configureRowContent(*cell, path, item);
  // Symptom and placeholder rows skip this step and so keep the cleared callbacks: there is no
  // reading to delete, annotate or open.
  if (const BloodPressure* reading = item ? std::get_if<BloodPressure>(&*item) : nullptr)
    configureReadingRow(*cell, path, *reading);
  cell->deviceModelPressIcon =
      callWhileAlive(sharedOf(*this), &HistoryBPExtendedViewController::showDeviceModel);
  cell->syncButtonPressed =
      callWhileAlive(sharedOf(*this), &HistoryBPExtendedViewController::syncButtonTapped, path);
  // The cast picks the swipe-delegate part of this object, and the pointer shares ownership with
  // the screen's own.
  cell->setSwipeDelegate(std::shared_ptr<platform::ui::SwipeTableViewCellDelegate>(
      shared_from_this(), static_cast<platform::ui::SwipeTableViewCellDelegate*>(this)));
  // One long-press recogniser per cell, enabled for users who keep data in the cloud.
  const bool cloud = UserProfileManager::isCloudFeatureEnabled();
  std::shared_ptr<platform::ui::GestureRecognizer> press;
  // A reused cell keeps its recogniser, so an existing one is looked for first; adding one on each
  // reuse would let a single press fire several times.
  for (const auto& recognizer : cell->gestureRecognizers())
    if (std::dynamic_pointer_cast<platform::ui::LongPressGestureRecognizer>(recognizer))
      press = recognizer;
  // A new cell gets a recogniser with the cloud feature on and none with it off. A cell that
  // already has one is switched to the current setting instead, so turning the feature off reaches
  // reused cells as well.
  if (!press && cloud) {
    auto made = std::make_shared<platform::ui::LongPressGestureRecognizer>(
        callWhileAlive(sharedOf(*this), &HistoryBPExtendedViewController::handleLongPress));
    made->minimumPressDuration = 0.5;
    cell->addGestureRecognizer(made);
  } else if (press) {
    press->setEnabled(cloud);
  }
  return cell;
}

// One path is kept, so opening a second row closes the first, and an empty value closes the open
// one. The whole list is reloaded because the height of both rows may change.
void HistoryBPExtendedViewController::setExpandedCell(
    std::optional<platform::ui::IndexPath> expanded) {
  viewModel->expandedCellIndexPath = expanded;
  reloadList();
}

void HistoryBPExtendedViewController::toggleNotes(HistoryBPExtendedReadingTableViewCell& cell,
                                                  platform::ui::IndexPath path) {
  // True for a row whose reading has no note text; a row without a reading counts as false.
  const bool keep = cell.bloodPressureReading && cell.bloodPressureReading->notes().empty();
  viewModel->toggleNotesExpansion(path, keep);
  // Reloading a single row presumes that the table and its data source agree on the number of
  // rows. When they have drifted apart, for instance after a load, the full reload is used
  // instead.
  if (isOutOfSyncWithDataSource(*readingsTableView))
    reloadList();
  else
    readingsTableView->reloadRows({path});
  cellIndexPathToShowEditOverlay = path;
  // A running tutorial goes on with its editing step; otherwise nothing is pending.
  getNextTutorialOverlay();
}

// Loads the next page when the list is scrolled far enough. Loaded count, total and page size come
// from whichever model is in use, because the compressed model pages its own row list and may have
// a filter on.
void HistoryBPExtendedViewController::scrollViewDidScroll(platform::ui::ScrollView& scrollView) {
  size_t loaded = viewModel->readings.size();
  size_t total = viewModel->bpReadingsList.size();
  size_t page = HistoryBloodPressureViewModel::kPageSize;
  auto compressed = std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel);
  const bool isCompressedList = isCompressed() && compressed;
  if (isCompressedList) {
    loaded = compressed->historyBPReadings.size();
    // Under a filter the end is the filtered list's. With 200 readings of which 30 pass, paging
    // has to stop at 30; measured against 200 it would go on asking for rows that do not exist.
    total = compressed->isFilterOn ? compressed->filteredBpReadingsList.size()
                                   : compressed->bpReadingsList.size();
    // The page size is signed, so a negative one is raised to 0 before the cast, which would
    // otherwise turn it into a huge unsigned number.
    page = static_cast<size_t>(std::max<int64_t>(0, compressed->pageSize()));
  }
  // Pages are loaded here only while the graph is hidden, that is, on the list side, and
  // shouldLoadNextPage is given isPaging so that a page under way is taken into account.
  if (!graphView || !graphView->isHidden() ||
      !shouldLoadNextPage(scrollView, viewModel->isPaging, loaded, total, page))
    return;
  if (isCompressedList) {
    // Tells updateChartListMode that readings came in while the chart was out of sight, so the
    // next switch to the chart redraws it before matching it to the visible rows.
    compressed->graphLoading = true;
    compressed->loadNextListPage();
  } else {
    viewModel->loadNextPage();
    // EXTENDED adds the new page to the day lists already built. The other branch serves a
    // COMPRESSED type whose model is the plain one, and builds the lists anew.
    if (!isCompressed())
      viewModel->appendHistoryReadings();
    else
      viewModel->prepareHistoryReadings();
  }
  reloadList();
}

void HistoryBPExtendedViewController::swipeTableCellDidChangeSwipeState(
    platform::ui::SwipeTableViewCell& cell,
    platform::ui::SwipeState state) {
  rememberSwipedCell(swipedCell, cell, state);
}

// Finds the pressed row by testing the touch point against the visible rows, then offers a sync
// for it. Acting on `began` alone gives one prompt per press, since the later states of the same
// press return here.
void HistoryBPExtendedViewController::handleLongPress(platform::ui::GestureRecognizer& recognizer) {
  if (recognizer.state() != platform::ui::GestureRecognizerState::began || !readingsTableView)
    return;
  const auto point = recognizer.locationInView(readingsTableView.get());
  std::optional<platform::ui::IndexPath> found;
  for (const auto& path : readingsTableView->indexPathsForVisibleRows())
    if (readingsTableView->rectForRow(path).contains(point))
      found = path;
  if (!found)
    return;
  // Recorded for whichever row was hit; showSyncPrompt turns it into the reading's start date.
  selectedIndexPath = found;
  const auto item = viewModel->reading(*found);
  const BloodPressure* reading = item ? std::get_if<BloodPressure>(&*item) : nullptr;
  // Tag, symptom and placeholder rows get no prompt, nor does a reading with a negative sync
  // timestamp.
  if (reading && reading->syncTimestamp() >= 0)
    showSyncPrompt();
}

// Keeps the chosen reading in selectedBPData and asks for confirmation. Nothing is removed yet:
// the deletion runs from positiveButtonActionInView once the user agrees.
bool HistoryBPExtendedViewController::deleteButtonTapped(platform::ui::IndexPath path,
                                                         const BloodPressure& reading) {
  viewModel->selectedIndexPath = path;
  selectedBPData = reading;
  showDeleteConfirmation();
  return true;
}

void HistoryBPExtendedViewController::showDeleteConfirmation() {
  analyticsEvents().trackAction("HISTORY_BP_DELETE_ACTION", historybpextendedscreen::kScreen);
  showDeleteReadingConfirmation(alertDelegateOf(*this), shouldAutorotate());
}

// Marks the reading as deleted in the database, then takes it out of the model's lists and queues
// the upload. If the database cannot be opened or the mark fails, the failure is logged, the lists
// stay as they are and the selection is kept.
void HistoryBPExtendedViewController::deleteSelectedReading() {
  analyticsEvents().trackAction("HISTORY_BP_DELETE_YES_POPUP_ACTION",
                                historybpextendedscreen::kScreen);
  // The alert can be confirmed with nothing selected, for example after a delete notification that
  // carried no reading.
  if (!selectedBPData)
    return;
  // The reading is marked first; it leaves the lists only once the mark is stored.
  auto database = platform::db::Database::open();
  bool marked = false;
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, historybpextendedscreen::kUnit,
                         "delete: " + database.error().description());
  } else {
    // A copy of its own is marked: the listed readings stay readable until they leave the lists.
    marked =
        BloodPressure::markDeleted(BloodPressure(selectedBPData->detachedCopy()),
                                   BloodPressureSyncTimeModifierCase::make(*database), **database);
    if (!marked)
      platform::Log::write(platform::LogLevel::Error, historybpextendedscreen::kUnit,
                           "delete: the reading could not be marked");
  }
  if (marked) {
    const int64_t start = selectedBPData->startDate();
    // The compressed chart learns first whether its view stays or follows the removed keys.
    if (auto graph = compressedGraph(); graph && isCompressed())
      graph->markDeletion(*selectedBPData);
    // The model and its plain readings list are both updated, the latter by start date, so neither
    // still offers the reading to the redraw below.
    viewModel->deleteReading(*selectedBPData);
    dropReading(viewModel->readings, start);
    queueReadingUpload(VitalDataCategory::bloodPressure);
    selectedBPData.reset();
    if (isCompressed()) {
      // Makes the next switch to the chart redraw first, as the plotted readings have changed.
      if (auto compressed =
              std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel))
        compressed->graphLoading = true;
      viewModel->loadLatestReading();
    }
  }
  // The averages have to be recomputed before updateView, which redraws from the model.
  if (bloodPressureHistoryViewType() == FeatureType::EXTENDED)
    viewModel->computeListAverages();
  // The chart, the goal controls, the legends and the AFib banner follow the remaining readings.
  updateView(viewModel->scrollToLatest);
}

// The row's own sync button opens the same prompt as a long press, but without the check on the
// sync timestamp.
void HistoryBPExtendedViewController::syncButtonTapped(platform::ui::IndexPath path) {
  selectedIndexPath = path;
  showSyncPrompt();
}

// Remembers the reading by its start date and not by its row, because the list may reload while
// the prompt is open and the same path may then hold another reading.
void HistoryBPExtendedViewController::showSyncPrompt() {
  // Cleared first, so that a prompt for a row without a reading cannot sync the one prompted
  // before it.
  promptedReadingStart.reset();
  if (selectedIndexPath) {
    const auto item = viewModel->reading(*selectedIndexPath);
    if (const auto* reading = item ? std::get_if<BloodPressure>(&*item) : nullptr)
      promptedReadingStart = reading->startDate();
  }
  showSyncFailedPrompt(alertDelegateOf(*this), syncPromptTag);
}

// One handler answers both alerts of this screen, told apart by tag: syncPromptTag means sync, any
// other tag means the delete confirmation. A further alert with this delegate needs its own
// branch, or its yes would delete the selected reading.
void HistoryBPExtendedViewController::positiveButtonActionInView(CustomAlertView& view) {
  if (view.tag() != syncPromptTag) {
    deleteSelectedReading();
    return;
  }
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A missing reachability monitor is treated like being offline, so the user sees the
  // no-connection message.
  if (monitor && monitor->isReachable()) {
    if (selectedIndexPath)
      syncPromptedReading();
    return;
  }
  showAlertShortly(localized(HistoryBPReadingServices::shared()->errorMessageKey(
      "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
}

// Reads the prompted reading from the store again, so what is sent is its present state and not
// the row's copy. A reading deleted in the meantime is logged and nothing is sent.
void HistoryBPExtendedViewController::syncPromptedReading() {
  if (!promptedReadingStart)
    return;
  auto reading = BloodPressure::fetch(*promptedReadingStart);
  if (!reading) {
    platform::Log::write(platform::LogLevel::Error, historybpextendedscreen::kUnit,
                         "sync: the prompted reading is no longer stored");
    return;
  }
  // The indicator starts before the request, so that every answer finds it to stop.
  startLoadingIndicator();
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  const BloodPressure sent = *reading;
  HistoryBPReadingServices::shared()->uploadSingleReading(
      sent, [weak, start = sent.startDate()](const platform::Dictionary& response) {
        // The answer is moved to the main queue before any view is touched, and the screen is
        // looked up only there, since it may have been closed while the request ran.
        platform::DispatchQueue::main()->async([weak, response, start] {
          auto screen = weak.lock();
          if (!screen)
            return;
          // Fetched once more after the upload, so that handleSyncResult gets the stored state. If
          // the reading has gone, an empty one stands in for it.
          auto uploaded = BloodPressure::fetch(start);
          BloodPressure reading = uploaded ? *uploaded : BloodPressure();
          screen->handleSyncResult(response, reading);
        });
      });
}

// The indicator is hidden before the outcome is examined, so both branches leave it stopped.
void HistoryBPExtendedViewController::handleSyncResult(const platform::Dictionary& response,
                                                       const BloodPressure& reading) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value* success = response.find("success");
  // Only a boolean true counts as success. A response without the key, or with the text "true"
  // under it, takes the failure branch and is logged.
  if (success && success->isBool() && success->boolValue()) {
    viewModel->loadReadings();
    reloadList();
    showSyncResultPopupWithMessage(localized("sync_successful_message"));
    return;
  }
  HistoryBPReadingServices::shared()->logUploadFailure(response, reading);
  showSyncResultPopupWithMessage(localized("sync_unsuccessful"));
}

void HistoryBPExtendedViewController::showSyncResultPopupWithMessage(const std::string& message) {
  showSyncResultPopup(message);
}

// Presents the note editor inside its own navigation controller. The segue is built by hand so
// that prepareForSegue does the filling in, as it would for a storyboard transition.
void HistoryBPExtendedViewController::openNoteEditor(const BloodPressure& reading) {
  auto editor = platform::ui::Storyboard::named("History")->instantiateViewController(
      historybpextendedscreen::kNoteEditor);
  if (!editor)
    return;
  auto navigation = std::make_shared<BaseNavigationController>();
  navigation->setViewControllers({editor}, false);
  platform::ui::StoryboardSegue segue{historybpextendedscreen::kNoteEditor, sharedOf(*this),
                                      navigation};
  // Lives on the stack, which suffices because prepareForSegue copies the start date and notes out
  // of it and keeps no pointer to it.
  BloodPressureItem sender(reading);
  prepareForSegue(segue, &sender);
  present(navigation, true);
}

// Fills in the editor for a segue that leads to a navigation controller with a note editor at its
// root and carries a reading as its sender. Other segues pass through untouched.
void HistoryBPExtendedViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                                      platform::Object* sender) {
  auto navigation =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(segue.destination);
  auto* reading = dynamic_cast<BloodPressureItem*>(sender);
  if (!navigation || navigation->viewControllers().empty() || !reading)
    return;
  auto editor =
      std::dynamic_pointer_cast<HistoryAddNotesViewController>(navigation->viewControllers()[0]);
  if (!editor)
    return;
  // The editor receives the start date along with the text; the date is the key under which notes
  // are stored.
  editor->reading = HistoryAddNotesViewController::NotesReading{reading->reading.startDate(),
                                                                reading->reading.notes()};
  editor->currentTileIndex = HistoryAddNotesViewController::bloodPressureTile;
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  editor->saveNotesActionBlock = [weak] {
    // The list reads the stored note again.
    if (auto screen = weak.lock())
      screen->viewModel->loadReadings();
  };
}

void HistoryBPExtendedViewController::openECGHistory(const BloodPressure& reading) {
  auto screen = platform::ui::Storyboard::named("History")->instantiateViewController(
      "HistoryEKGViewController");
  // The cast also covers a storyboard that yields no screen, as casting a null pointer gives null.
  // The reading is handed over before the push, so the new screen has it when it appears.
  auto* receiver = dynamic_cast<HistoryEKGReadingReceiver*>(screen.get());
  if (!receiver)
    return;
  receiver->showBpAndEKGReading(DateSelectionType::custom, reading);
  if (auto* navigation = navigationController())
    navigation->pushViewController(screen, true);
}

void HistoryBPExtendedViewController::showDeviceModel(const BloodPressure& reading) {
  HistoryBPReadingServices::shared()->showDeviceModel(reading, shouldAutorotate());
}

void HistoryBPExtendedViewController::addNoteAction(const platform::Notification& notification) {
  if (auto reading = CustomAccessoryView::reading(notification))
    showNotesPopup(*reading);
}

// Opens the popup with the present note in its text field. The reading travels with the callback
// by value, so saving still finds the right one if the list has been reloaded meanwhile.
void HistoryBPExtendedViewController::showNotesPopup(const BloodPressure& reading) {
  analyticsEvents().trackAction("HISTORY_BP_EDIT_ACTION", historybpextendedscreen::kScreen);
  auto popup = std::make_shared<DashboardAddNotesView>();
  popup->noteCharactersLimit = HistoryAddNotesViewController::notesLimit;
  popup->popupConfig.shouldAutorotate = shouldAutorotate();
  popup->noteText = reading.notes();
  popup->refreshNoteText();
  popup->positiveButton->setTitle(localized("def_add"));
  popup->destructiveButton->setTitle(localized("def_cancel"));
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  popup->didAddNotes = [weak, reading](const std::string& text) {
    if (auto screen = weak.lock())
      screen->saveNotes(text, reading);
  };
}

// Stores the note under the reading's start date and starts a sync only if that worked, since
// otherwise there is nothing new to send.
void HistoryBPExtendedViewController::saveNotes(const std::string& text,
                                                const BloodPressure& reading) {
  auto services = HistoryNotesServices::shared();
  const bool stored = services->updateBloodPressureNotes(reading.startDate(), text);
  analyticsEvents().trackAction("HISTORY_BP_EDIT_ADD_POPUP_ACTION",
                                historybpextendedscreen::kScreen);
  if (stored)
    services->syncVitalData({VitalDataCategory::bloodPressure}, "POST");
  else
    platform::Log::write(platform::LogLevel::Error, historybpextendedscreen::kUnit,
                         "notes: the note could not be stored");
  // The list shows the stored note, whether or not this one was written.
  viewModel->loadReadings();
}

// Handles a delete request sent by notification. A dictionary must yield a reading, or the request
// is dropped; without a dictionary the reading selected earlier stays the one to delete.
void HistoryBPExtendedViewController::deleteReadingAction(
    const platform::Notification& notification) {
  if (notification.userInfo.isDictionary()) {
    auto reading = CustomAccessoryView::reading(notification);
    if (!reading)
      return;
    selectedBPData = *reading;
  }
  showDeleteReadingConfirmation(alertDelegateOf(*this), shouldAutorotate());
}

// Works out the range for the report. EXTENDED takes the chosen period, the compressed chart takes
// the model's current dates, and the compressed list takes the dates of the rows on screen.
void HistoryBPExtendedViewController::shareAction() {
  analyticsEvents().trackAction("HISTORY_TAB_SHARE_ACTION", historybpextendedscreen::kScreen);
  std::optional<platform::Date> start;
  std::optional<platform::Date> end;
  if (!isCompressed()) {
    // All readings run to now: the range kept from a period looked at before is not theirs.
    if (viewModel->fetchType != ReadingFetchType::all) {
      start = viewModel->readingStartDate;
      end = viewModel->readingEndDate;
    } else {
      // The start stays empty, meaning no lower bound is passed. The end is the later of now and
      // the model's end date, so an end date beyond now is not cut off.
      end = std::max(platform::Clock::now(), viewModel->readingEndDate);
    }
  } else if (!graphView || !graphView->isHidden()) {
    start = viewModel->readingStartDate;
    end = viewModel->readingEndDate;
  } else {
    // With no rows to go by, the range stays at this single moment.
    start = platform::Date::now();
    end = start;
    // The rows' own readings (newest first): under a morning, evening or nocturnal filter they
    // are not all the loaded readings.
    const auto compressed = compressedModel();
    const auto& rows = compressed ? compressed->historyBPReadings : viewModel->readings;
    if (!rows.empty() && readingsTableView) {
      // The report runs from the bottom row's reading to the top row's, every row standing for
      // the list while none is visible.
      const auto shown = visibleRows(*readingsTableView, rows.size(), true);
      const auto rowDate = [&](int64_t row) -> std::optional<platform::Date> {
        if (!compressed)
          return rowStartDate(rows, row);
        // Guards both ends before the cast to an index: with 10 rows, row 10 and row -1 both give
        // no date, and the preset value stays.
        if (row < 0 || static_cast<size_t>(row) >= rows.size())
          return std::nullopt;
        return platform::Date(
            static_cast<double>(rows[static_cast<size_t>(row)].startDate() / 1000));
      };
      // Newest first means the bottom row is the oldest. With rows 3 to 9 visible, the report
      // starts at row 9's reading and ends at row 3's.
      if (auto date = rowDate(shown.bottom))
        start = date;
      if (auto date = rowDate(shown.top))
        end = date;
    }
  }
  shareRangeReport(start, end, ShareType::BP);
}

// Registers the classes of the other blood-pressure history screen as well, so a caller needs just
// this one call for both.
void registerHistoryBPExtendedScreenClasses(platform::ui::ClassRegistry& registry) {
  registerHistoryBPScreenClasses(registry);
  registry.registerClass<HistoryBPExtendedViewController>(
      HistoryBPExtendedViewController::identifier);
}

// --- the screen side: views, set-up, redraw, chart/list switch, legends, observers ---

namespace historybpscreen {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::Rect;

// Stands in for the screen width while the root view has none yet.
constexpr double kWidth = 375;
constexpr double kHeaderHeight = 60;
// Used instead of the normal height when updateLegends shows the nocturnal row in the header: 40
// more than without it.
constexpr double kHeaderNocturnalHeight = 100;
constexpr double kGraphHeight = 300;
constexpr double kSegmentHeight = 30;
// Serves both as the usual gap under the blood-pressure/pulse control and as the least gap when
// the goals/average row is shown below it.
constexpr double kSegmentSpace = 20;
constexpr double kEditGoalHeight = 40;
constexpr double kLegendHeight = 18;
constexpr double kLegendSpace = 30;
constexpr double kLegendMarkerSide = 14;

// A legend entry starts with a capital, whatever case its text has in the tables (ASCII letters;
// the rest of the text is kept).
std::string legendText(std::string text) {
  // The cast matters because toupper is undefined for negative values, and bytes of non-ASCII text
  // are negative where char is signed.
  if (!text.empty())
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// The text in sentence case: each word lower-cased but for abbreviations (words of two or more
// letters written all in capitals, as "BP"), then the first letter upper-cased (ASCII letters).
std::string firstLetterUpper(std::string text) {
  // Goes word by word, split at spaces. "Edit BP Goals" becomes "edit", "BP", "goals" and, with
  // the first letter raised at the end, "Edit BP goals".
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos)
      end = text.size();
    // Only letters are counted, so digits and punctuation do not spoil an abbreviation: "BP:" has
    // two letters, both capitals, and is kept.
    size_t letters = 0;
    bool allCapitals = true;
    for (size_t i = start; i < end; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (std::isalpha(c)) {
        ++letters;
        allCapitals = allCapitals && std::isupper(c);
      }
    }
    // A lone capital such as "A" has fewer than two letters and is lowered. Two spaces in a row
    // give an empty word, for which the inner loop does nothing.
    if (letters < 2 || !allCapitals)
      for (size_t i = start; i < end; ++i)
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    start = end + 1;
  }
  return legendText(std::move(text));
}

// One legend entry: the marker the graph draws for such readings, then its text, in the
// reading direction.
std::shared_ptr<platform::ui::StackView> legendEntry(const std::string& marker,
                                                     std::shared_ptr<platform::ui::Label> text) {
  auto entry = std::make_shared<platform::ui::StackView>(Rect(0, 0, 160, kLegendHeight));
  entry->alignment = platform::ui::StackViewAlignment::center;
  entry->spacing = 8;
  auto image = std::make_shared<platform::ui::ImageView>(platform::ui::imageNamed(marker));
  image->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // Fixes the marker at 14 by 14, so that the stack view does not size it by the image.
  for (const auto attribute :
       {platform::ui::LayoutAttribute::width, platform::ui::LayoutAttribute::height})
    platform::ui::LayoutConstraint::constant(image, attribute, kLegendMarkerSide)->setActive(true);
  entry->addArrangedSubview(image);
  entry->addArrangedSubview(std::move(text));
  return entry;
}

std::shared_ptr<platform::ui::View> column(Rect frame) {
  auto view = std::make_shared<platform::ui::View>(frame);
  view->setAutoresizingMask(platform::ui::flexibleWidth);
  return view;
}

}  // namespace historybpscreen

// Creates the views and the constraints whose constants drive the layout; the frames given here
// are provisional. Date bar, custom range entry, graph container and table are made only if not
// already present, while the rest is made anew, so it is meant to run once, from viewDidLoad.
void HistoryBPExtendedViewController::buildViews() {
  auto root = view();
  const double width =
      root->bounds().width() > 0 ? root->bounds().width() : historybpscreen::kWidth;
  if (!customDateSelectionView) {
    auto bar = CustomHistoryDateSelectionView::create(platform::ui::Rect(0, 0, width, 130));
    customDateSelectionView = bar;
    // Not activated here: viewWillLayoutSubviews reads the constant as a plain number. The other
    // height, top and bottom constraints made in this method are used in the same way.
    customDatePickerViewHeightConstraint = platform::ui::LayoutConstraint::constant(
        bar, platform::ui::LayoutAttribute::height, customDateSelectionViewHeight);
    root->addSubview(bar);
  }
  if (!customReadingsDateSelectionView) {
    customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
    customReadingsDateSelectionView->setHidden(true);
    root->addSubview(customReadingsDateSelectionView);
  }
  bloodPressureHeaderView = HistoryExtendedHeaderView::create(
      platform::ui::Rect(0, 50, width, historybpscreen::kHeaderHeight));
  bloodPressureHeaderViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      bloodPressureHeaderView, platform::ui::LayoutAttribute::height,
      historybpscreen::kHeaderHeight);
  root->addSubview(bloodPressureHeaderView);

  // The chart side, from the top: AFib banner, graph over its goal band, legends, the
  // blood-pressure/pulse and goals/average controls, the goal-edit row.
  if (!graphView) {
    graphView =
        historybpscreen::column(platform::ui::Rect(0, 110, width, root->bounds().height() - 110));
    graphView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    root->addSubview(graphView);
  }
  // Starts with no height and hidden; updateAfibBannerInChart opens it to afibBannerHeight when
  // the banner is due.
  afibDetectionView = historybpscreen::column(platform::ui::Rect(0, 0, width, 0));
  afibDetectionView->setBackgroundColor(colorFromHexString("#FDECEC", 1));
  afibDetectionView->setHidden(true);
  afibDetectionViewHeight = platform::ui::LayoutConstraint::constant(
      afibDetectionView, platform::ui::LayoutAttribute::height, 0);
  afibDetectionLabel = std::make_shared<DefaultLabel>();
  afibDetectionLabel->setFrame(platform::ui::Rect(16, 0, width - 32, afibBannerHeight));
  afibDetectionLabel->setNumberOfLines(2);
  afibDetectionView->addSubview(afibDetectionLabel);
  graphBackgroundView = historybpscreen::column(platform::ui::Rect(0, 0, width, 0));
  graphBackgroundView->setBackgroundColor(colorFromHexString("#E8F5E9", 1));
  graphBackgroundView->setHidden(true);
  graphBackgroundViewTopConstraint = platform::ui::LayoutConstraint::constant(
      graphBackgroundView, platform::ui::LayoutAttribute::top, 0);
  graphBackgroundViewBottomConstraint = platform::ui::LayoutConstraint::constant(
      graphBackgroundView, platform::ui::LayoutAttribute::bottom, 0);
  historyBloodPressureExtendedGraphView = HistoryBloodPressureBaseExtendedGraphView::create(
      platform::ui::Rect(0, 0, width, historybpscreen::kGraphHeight));
  historyBloodPressureExtendedGraphView->setAutoresizingMask(platform::ui::flexibleWidth);
  legendsStackView =
      std::make_shared<platform::ui::StackView>(platform::ui::Rect(16, 0, width - 32, 0));
  // The two legend labels are kept as members because their texts arrive later, in setUpView.
  nocturnalReadingLabel = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(0, 0, 160, historybpscreen::kLegendHeight));
  regularReadingLabel = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(0, 0, 160, historybpscreen::kLegendHeight));
  legendsStackView->distribution = platform::ui::StackViewDistribution::fillEqually;
  legendsStackView->spacing = 16;
  legendsStackView->addArrangedSubview(
      historybpscreen::legendEntry("NocturnalReadingLegendIcon", nocturnalReadingLabel));
  legendsStackView->addArrangedSubview(
      historybpscreen::legendEntry("RegularReadingLegendIcon", regularReadingLabel));
  legendsStackView->setHidden(true);
  legendsStackViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      legendsStackView, platform::ui::LayoutAttribute::height, 0);
  legendsStackViewBottomConstraint = platform::ui::LayoutConstraint::constant(
      legendsStackView, platform::ui::LayoutAttribute::bottom, 0);
  graphTypeSegmentedControl = std::make_shared<CustomSegmentedControl>(
      platform::ui::Rect(20, 0, width - 40, historybpscreen::kSegmentHeight));
  graphTypeSegmentControlBottomConstraint = platform::ui::LayoutConstraint::constant(
      graphTypeSegmentedControl, platform::ui::LayoutAttribute::bottom,
      historybpscreen::kSegmentSpace);
  goalsAndAverageSegment = std::make_shared<CustomSegmentedControl>(
      platform::ui::Rect(20, 0, width - 40, historybpscreen::kSegmentHeight));
  heightGoalSegmentConstraint = platform::ui::LayoutConstraint::constant(
      goalsAndAverageSegment, platform::ui::LayoutAttribute::height,
      historybpscreen::kSegmentHeight);
  editGoalView =
      historybpscreen::column(platform::ui::Rect(0, 0, width, historybpscreen::kEditGoalHeight));
  editGoalViewHeightconstraint = platform::ui::LayoutConstraint::constant(
      editGoalView, platform::ui::LayoutAttribute::height, historybpscreen::kEditGoalHeight);
  editGoalLabel = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(20, 0, width - 80, historybpscreen::kEditGoalHeight));
  // With a width of 375 the button runs from 319 to 351, leaving 24 at the edge, and the caption,
  // 295 wide from 20, ends at 315, just short of it.
  editGoalBtn = std::make_shared<platform::ui::Button>(platform::ui::Rect(width - 56, 4, 32, 32));
  // The row follows the screen's width (a turned phone too): the caption widens, the pencil keeps
  // to the row's end.
  editGoalLabel->setAutoresizingMask(platform::ui::flexibleWidth);
  editGoalBtn->setAutoresizingMask(platform::ui::flexibleLeftMargin);
  editGoalView->addSubview(editGoalLabel);
  editGoalView->addSubview(editGoalBtn);
  graphViewBottomConstraint =
      platform::ui::LayoutConstraint::constant(graphView, platform::ui::LayoutAttribute::bottom, 0);
  spaceConstraints = {platform::ui::LayoutConstraint::constant(
                          graphTypeSegmentedControl, platform::ui::LayoutAttribute::leading, 20),
                      platform::ui::LayoutConstraint::constant(
                          graphTypeSegmentedControl, platform::ui::LayoutAttribute::trailing, 20)};
  // The order is also the stacking order: the goal band comes before the graph and so lies behind
  // it.
  for (const auto& part : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           afibDetectionView, graphBackgroundView, historyBloodPressureExtendedGraphView,
           legendsStackView, graphTypeSegmentedControl, goalsAndAverageSegment, editGoalView})
    graphView->addSubview(part);

  // The list side.
  tableContainterView = historybpscreen::column(graphView->frame());
  tableContainterView->setAutoresizingMask(platform::ui::flexibleWidth |
                                           platform::ui::flexibleHeight);
  root->addSubview(tableContainterView);
  if (!readingsTableView)
    readingsTableView = std::make_shared<platform::ui::TableView>(tableContainterView->bounds());
  readingsTableView->setAutoresizingMask(platform::ui::flexibleWidth |
                                         platform::ui::flexibleHeight);
  tableContainterView->addSubview(readingsTableView);
  headerView = HistoryBPExtendedReadingTableHeaderView::create(
      platform::ui::Rect(0, 0, width, headerViewHeight));
}

// Computes all frames from the top down: date bar, header, then graph side and list side over the
// same remaining area. A layout pass may come before buildViews has run, hence the early return.
void HistoryBPExtendedViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  if (!graphView || !bloodPressureHeaderView)
    return;
  auto root = view();
  const bool turned = turnedSinceLastLayout();
  if (turned)
    viewWillTransitionToSize(root->bounds().size);
  if (!mainScreenIsPhone()) {
    // On a device that is not a phone, the side margins are taken afresh in each layout, as they
    // can differ after a turn.
    for (const auto& constraint : spaceConstraints)
      constraint->setConstant(padHorizontalMargin(1, 0));
    graphTypeSegmentedControl->setNeedsLayout();
    goalsAndAverageSegment->setNeedsLayout();
    // A step on screen is drawn again for the turned layout.
    if (turned && tutorialOverlayView && tutorialOverlayView->superview())
      presentShownStepAgainShortly(sharedOf(*this));
  }
  const double width = root->bounds().width();
  // A hidden date bar takes no room, so the header moves up to the top edge.
  double top = 0;
  if (customDateSelectionView && !customDateSelectionView->isHidden() &&
      customDatePickerViewHeightConstraint) {
    const double height = customDatePickerViewHeightConstraint->constant();
    customDateSelectionView->setFrame(platform::ui::Rect(0, 0, width, height));
    top = height;
  }
  // The custom range entry takes the place of the content under the bar, whose filters stay
  // within reach.
  if (customReadingsDateSelectionView)
    customReadingsDateSelectionView->setFrame(
        platform::ui::Rect(0, top, width, customReadingsDateSelectionView->frame().size.height));
  const double header = bloodPressureHeaderViewHeightConstraint->constant();
  bloodPressureHeaderView->setFrame(platform::ui::Rect(0, top, width, header));
  top += header;
  const double rest = std::max(0.0, root->bounds().height() - top);
  // The constraint's constant is added to the height: 0 fills the remaining area, and -10 would
  // end the graph side 10 above the bottom.
  graphView->setFrame(platform::ui::Rect(
      0, top, width, std::max(0.0, rest + graphViewBottomConstraint->constant())));
  tableContainterView->setFrame(platform::ui::Rect(0, top, width, rest));
  // The chart side from the top; the controls keep their room at the bottom.
  double y = afibDetectionViewHeight->constant();
  afibDetectionView->setFrame(platform::ui::Rect(0, 0, width, y));
  // A shown goals/average row keeps at least a phone's gap under the blood-pressure/pulse row,
  // so the two chosen pills never run together (the expanded phone layout asks for none).
  const bool goalRowShown =
      !goalsAndAverageSegment->isHidden() && heightGoalSegmentConstraint->constant() > 0;
  const double rowsSpace = goalRowShown
                               ? std::max(graphTypeSegmentControlBottomConstraint->constant(),
                                          historybpscreen::kSegmentSpace)
                               : graphTypeSegmentControlBottomConstraint->constant();
  // Sum of all that stands below the graph. With the built-in heights and no legends this is 30 +
  // 20 + 30 + 40 = 120; shown legends add 18 + 30, making 168.
  const double controls =
      historybpscreen::kSegmentHeight + rowsSpace + heightGoalSegmentConstraint->constant() +
      editGoalViewHeightconstraint->constant() + legendsStackViewHeightConstraint->constant() +
      legendsStackViewBottomConstraint->constant();
  // The graph gets what is left: in a 600-high container without a banner and with 120 of
  // controls, 480. It is held at 0 when the controls need more than there is.
  const double graph = std::max(0.0, graphView->bounds().height() - y - controls);
  historyBloodPressureExtendedGraphView->setFrame(platform::ui::Rect(0, y, width, graph));
  // The band is the graph's frame less a top and a bottom inset: for a graph 480 high, insets of
  // 50 and 100 leave a band 330 high that starts 50 below the graph's top.
  graphBackgroundView->setFrame(
      platform::ui::Rect(0, y + graphBackgroundViewTopConstraint->constant(), width,
                         std::max(0.0, graph - graphBackgroundViewTopConstraint->constant() -
                                           graphBackgroundViewBottomConstraint->constant())));
  // From here y walks through the same heights that were summed in `controls`, so the last row
  // ends at the container's bottom edge. A row added to one has to be added to the other.
  y += graph;
  legendsStackView->setFrame(
      platform::ui::Rect(16, y, width - 32, legendsStackViewHeightConstraint->constant()));
  y += legendsStackViewHeightConstraint->constant() + legendsStackViewBottomConstraint->constant();
  graphTypeSegmentedControl->setFrame(
      platform::ui::Rect(20, y, width - 40, historybpscreen::kSegmentHeight));
  y += historybpscreen::kSegmentHeight + rowsSpace;
  goalsAndAverageSegment->setFrame(
      platform::ui::Rect(20, y, width - 40, heightGoalSegmentConstraint->constant()));
  y += heightGoalSegmentConstraint->constant();
  editGoalView->setFrame(platform::ui::Rect(0, y, width, editGoalViewHeightconstraint->constant()));
}

// Sets up in a fixed order: views, then the model for the view type, then delegates and the
// starting period, then the first load, and the control handlers towards the end. Later steps rely
// on members filled by earlier ones.
void HistoryBPExtendedViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  buildViews();
  setTitle(localized("blood_pressure_history_title"));
  customDateSelectionView->setHidden(false);
  customDatePickerViewHeightConstraint->setConstant(customDateSelectionViewHeight);
  // Has to happen before the model is handed to the graph view and the table header below, or they
  // would go on with the discarded one.
  if (isCompressed() &&
      !std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel))
    viewModel = HistoryBloodPressureCompressedViewModel::create();
  historyBloodPressureExtendedGraphView->setHistoryBloodPressureViewModel(viewModel);
  setUpReadingsList();
  if (auto compressed =
          std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel))
    headerView->viewModel = compressed;
  setBackButton(colorFromHexString("#7D94AB", 1));
  auto me = sharedOf(*this);
  customDateSelectionView->delegate =
      std::shared_ptr<CustomHistoryDateSelectionViewDelegate>(me, me.get());
  bloodPressureHeaderView->goalStackView->setHidden(true);
  bloodPressureHeaderView->delegate =
      std::shared_ptr<HistoryExtendedHeaderViewDelegate>(me, me.get());
  // Indexes count from 1 here, with goals first and average second, so the screen opens on
  // average.
  goalsAndAverageSegment->setSelectedIndex(2);
  goalsAndAverageSegment->updateView();
  // The goal-edit row belongs to the goals choice on the blood-pressure graph. With index 2 chosen
  // just above, it starts hidden.
  editGoalView->setHidden(
      !(goalsAndAverageSegment->selectedIndex() == 1 &&
        historyBloodPressureExtendedGraphView->graphViewType() == GraphType::bloodPressure));
  // updateView hides it again, at the end of its queued redraw.
  startLoadingIndicator();

  // The start range: the AFib report's custom range, else the saved choice, else the week in
  // EXTENDED and all in COMPRESSED. The bar is set to the same filter so that it and the graph
  // agree.
  if (navigationFrom == Navigation::monthlyOverview && customReadingStartDate &&
      customReadingEndDate) {
    viewModel->fetchType = ReadingFetchType::custom;
  } else {
    const auto saved = platform::UserDefaults::standard()->integerForKey(selectedGraphChoiceKey);
    // A stored number outside the enum's range from daily to halfYearly is not cast but replaced
    // by the fallback.
    const bool known = saved >= static_cast<int64_t>(ReadingFetchType::daily) &&
                       saved <= static_cast<int64_t>(ReadingFetchType::halfYearly);
    const auto fallback = isCompressed() ? ReadingFetchType::all : ReadingFetchType::weekly;
    viewModel->fetchType = known ? static_cast<ReadingFetchType>(saved) : fallback;
    selectDateFilter(viewModel->fetchType);
  }
  // A load that ends before the screen is visible is drawn when it appears (the indicator
  // waits for that first redraw).
  std::weak_ptr<HistoryBPExtendedViewController> loaded = me;
  firstLoadToken_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::updateHistoryBloodPressureView(), [loaded](const platform::Notification&) {
        // Once addObservers has run, the ordinary observer does the drawing, so the flag is set
        // only for a load that ends before that.
        if (auto screen = loaded.lock(); screen && !screen->observing_)
          screen->firstLoadPending_ = true;
      });
  viewModel->loadRoutines();
  // The range follows from the fetch type and must be in place before loadReadings uses it.
  viewModel->updateDateRange(viewModel->fetchType);
  // In COMPRESSED the bar reports its filter again below (updateAllButtonTitle), and that report
  // queues the period's fetch: one started here would be overtaken and its answer thrown away.
  // The queued fetch starts later, so it also sees the writes queued before it.
  if (!isCompressed() || viewModel->fetchType == ReadingFetchType::custom)
    viewModel->loadReadings();
  setUpView();
  // A saved list choice is carried out through the header's own action, as a tap would be.
  // headerDidToggleChartList takes the direction from the graph's hidden state, so for a monthly
  // overview the graph is shown first.
  if (platform::UserDefaults::standard()->boolForKey(viewTypeListKey)) {
    if (navigationFrom == Navigation::monthlyOverview)
      graphView->setHidden(false);
    bloodPressureHeaderView->actionChangeSelectionView(nullptr);
  }
  if (isCompressed()) {
    customDateSelectionView->viewType = CustomHistoryDateSelectionView::ViewType::bloodPressure;
    customDateSelectionView->updateAllButtonTitle();
    customDateSelectionView->configureFilterButtons();
  }

  std::weak_ptr<HistoryBPExtendedViewController> weak = me;
  // The graph reports that its background needs an update, and the band is moved in a later turn
  // of the main queue, not within the graph's own call.
  if (auto graph = compressedGraph(); graph && isCompressed())
    graph->updateBgView = [weak] {
      platform::DispatchQueue::main()->async(
          callWhileAlive(weak, &HistoryBPExtendedViewController::updateGoalBand));
    };
  platform::DispatchQueue::main()->asyncAfter(
      0.2, callWhileAlive(weak, &HistoryBPExtendedViewController::refreshGraph, true));
  // Connected after the starting selections above, so making those choices cannot set off the
  // handlers.
  onControlEvent(*graphTypeSegmentedControl, platform::ui::ControlEvent::valueChanged, me,
                 &HistoryBPExtendedViewController::didChangeBloodPressurePulse,
                 "didChangeBloodPressurePulse:");
  onControlEvent(*goalsAndAverageSegment, platform::ui::ControlEvent::valueChanged, me,
                 &HistoryBPExtendedViewController::didChangeGoalsAndAverage,
                 "didChangeGoalsAndAverage:");
  onButtonTap(*editGoalBtn, me, &HistoryBPExtendedViewController::pressEditBtn, "pressEditBtn:");
  headerView->allNotesToggleActionBlock = [weak](bool on) {
    auto screen = weak.lock();
    if (!screen)
      return;
    // The switch is stored besides being applied to the rows at hand, so the model knows the
    // setting for later.
    screen->viewModel->allNotesOn = on;
    screen->viewModel->expandAllNotes(on);
    screen->reloadList();
  };
  // Pulse has no goals, so its goal controls stay hidden even when the graph asks to show them.
  // Hiding also removes the blood-pressure/pulse control; showing it again is left to
  // updateGraphTypeSegmentVisibility.
  historyBloodPressureExtendedGraphView->hideSegmentControlFromExtentedGraphView = [weak](
                                                                                       bool hide) {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->setGoalControlsHidden(
        screen->historyBloodPressureExtendedGraphView->graphViewType() == GraphType::pulse || hide);
    if (hide)
      screen->graphTypeSegmentedControl->setHidden(true);
  };
  headerView->resetButtonActionBlock =
      callWhileAlive(weak, &HistoryBPExtendedViewController::resetCustomRange);
  setUpCustomReadingsDateSelection();
  layoutTableHeaderView();
  setUpRefreshControl();
}

void HistoryBPExtendedViewController::setUpRefreshControl() {
  onControlEvent(*refreshControl, platform::ui::ControlEvent::valueChanged, sharedOf(*this),
                 &HistoryBPExtendedViewController::handlePullToRefresh, "handlePullToRefresh");
  addPullToRefresh(*readingsTableView, refreshControl);
}

// If an upload was started, the spinner keeps turning until a sync-complete notification ends it
// in handleBloodPressureSyncCompleteWithNotification. With nothing to upload it ends at once and
// the list is simply drawn again.
void HistoryBPExtendedViewController::handlePullToRefresh() {
  const auto pending = BloodPressureDataManager::shared().fetchUnsyncedReadings(-1, false, false);
  if (uploadPendingOnRefresh(!pending.empty(), VitalDataCategory::bloodPressure))
    return;
  refreshControl->endRefreshing();
  callOnMainLater(sharedOf(*this), &HistoryBPExtendedViewController::reloadList);
}

// Reads the stored readings again and stops both the pull-to-refresh spinner and the loading
// indicator. The notification's content is not used, so viewWillAppear can call this with an empty
// one.
void HistoryBPExtendedViewController::handleBloodPressureSyncCompleteWithNotification(
    const platform::Notification&) {
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  platform::DispatchQueue::main()->async([weak] {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->viewModel->loadReadings();
    screen->refreshControl->endRefreshing();
    screen->reloadList();
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
  });
}

// Brings both sides in line with the model's view type and fills in texts, styles and icons. It
// uses views from buildViews and the period set earlier in viewDidLoad.
void HistoryBPExtendedViewController::setUpView() {
  bloodPressureHeaderView->extendedViewType = viewModel->extendedViewType;
  bloodPressureHeaderView->setUpButtons();
  headerViewHeight = tableHeaderHeight;
  layoutTableHeaderView();
  // The hidden flags come before updateChartListMode, which reads the side from them. The false
  // passed there leaves out the graph sync and the tutorial of a real switch.
  graphView->setHidden(viewModel->extendedViewType == HistoryExtendedViewType::list);
  tableContainterView->setHidden(viewModel->extendedViewType == HistoryExtendedViewType::chart);
  updateChartListMode(false);
  // The options are split at the bar sign, so blood pressure is index 1 and pulse index 2; 0
  // stands for no choice yet.
  graphTypeSegmentedControl->setOptions(localized("def_blood_pressure") + "|" +
                                        localized("def_pulse"));
  // The graph starts on blood pressure.
  if (graphTypeSegmentedControl->selectedIndex() == 0)
    graphTypeSegmentedControl->setSelectedIndex(1);
  styleGraphSwitch(*graphTypeSegmentedControl, "BloodPressurePulse");
  goalsAndAverageSegment->setOptions(localized("def_goal") + "|" + localized("def_average"));
  styleGraphSwitch(*goalsAndAverageSegment, "GoalsAverage");
  for (const auto* control : {&graphTypeSegmentedControl, &goalsAndAverageSegment})
    for (const auto& button : (*control)->buttons)
      button->contentEdgeInsets = {0, 8, 0, 8};
  nocturnalReadingLabel->setText(historybpscreen::legendText(localized("def_nocturnal_reading")));
  regularReadingLabel->setText(historybpscreen::legendText(localized("def_regular_reading")));
  editGoalBtn->setTitle("");
  // Without a title the button is the history screens' blue pencil.
  editGoalBtn->setImage(platform::ui::imageNamed("HistoryEditGoal"));
  editGoalBtn->accessibilityLabel = localized("def_edit");
  editGoalLabel->setText(historybpscreen::firstLetterUpper(localized("bp_goals_title")));
  afibDetectionLabel->setFont(fontNamed("Lato-Bold", 16));
}

// The header is assigned to the table again after its frame is set, so that the table takes up the
// new height. Callers change headerViewHeight first and then call this.
void HistoryBPExtendedViewController::layoutTableHeaderView() {
  if (!headerView || !readingsTableView)
    return;
  headerView->setFrame(
      platform::ui::Rect(0, 0, readingsTableView->bounds().width(), headerViewHeight));
  readingsTableView->tableHeaderView = headerView;
  readingsTableView->setNeedsLayout();
}

// While setContentHidden(true) hides both sides this answers true as well, so ask it only once the
// content is back.
bool HistoryBPExtendedViewController::isListSideShown() const {
  return graphView && graphView->isHidden();
}

// Catches up on what happened while the screen was out of sight: a first load that ended early and
// a sync that finished under another screen.
void HistoryBPExtendedViewController::viewWillAppear(bool animated) {
  HistoryExtendedBaseViewController::viewWillAppear(animated);
  hideTabBarAndTurnFreely();
  isRotationRequired = !isListSideShown();
  setNeedsUpdateOfSupportedInterfaceOrientations();
  addObservers();
  // Skipped if something has been drawn already, as updateView then had the data.
  if (firstLoadPending_ && !drawnOnce_)
    reloadView();
  firstLoadPending_ = false;
  if (hiddenSyncToken_) {
    platform::NotificationCenter::defaultCenter().removeObserver(hiddenSyncToken_);
    hiddenSyncToken_.reset();
  }
  // The exchange clears the flag as it reads it, so one missed sync leads to one reload.
  if (std::exchange(syncEndedWhileHidden_, false))
    handleBloodPressureSyncCompleteWithNotification(platform::Notification{});
  graphTypeSegmentControlBottomConstraint->setConstant(historybpscreen::kSegmentSpace);
}

void HistoryBPExtendedViewController::viewDidAppear(bool) {
  HistoryExtendedBaseViewController::viewDidAppear(true);
  setUpTutorialOverlays();
}

void HistoryBPExtendedViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  removeOwnObservers();
  clearTutorialOverlayObservers();
  // An upload the pull started may end while another screen covers this one: that end is kept
  // for the return, so that the control stops and the rows show what was uploaded.
  if (refreshControl->isRefreshing() && !hiddenSyncToken_) {
    std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
    hiddenSyncToken_ = platform::NotificationCenter::defaultCenter().addObserver(
        notificationname::bloodPressureSyncCompleted(), [weak](const platform::Notification&) {
          if (auto screen = weak.lock(); screen && !screen->observing_)
            screen->syncEndedWhileHidden_ = true;
        });
  }
}

// The chart may turn freely while the list stays upright; isRotationRequired is set wherever the
// side or the filter changes.
platform::ui::InterfaceOrientationMask
HistoryBPExtendedViewController::supportedInterfaceOrientations() {
  return isRotationRequired ? platform::ui::InterfaceOrientationMask::all
                            : platform::ui::InterfaceOrientationMask::portrait;
}

void HistoryBPExtendedViewController::addObservers() {
  // Without this guard, a second call before the observers are removed would register every
  // handler twice, and each notification would be handled twice.
  if (observing_)
    return;
  observing_ = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  using Screen = HistoryBPExtendedViewController;
  // Handlers run on the main queue and only while the screen exists, so they may touch views
  // directly.
  const auto observe = [&](const std::string& name, auto method) {
    center.addObserver(this, name, platform::Value(), platform::DispatchQueue::main(),
                       callWhileAlive(sharedOf(*this), method));
  };
  observe(notificationname::addNoteAction(), &Screen::addNoteAction);
  observe(notificationname::deleteReadingAction(), &Screen::deleteReadingAction);
  observe(notificationname::updateHistoryBloodPressureView(), &Screen::reloadView);
  observe(notificationname::bloodPressureSyncCompleted(),
          &Screen::handleBloodPressureSyncCompleteWithNotification);
  // The upload reports before the download that follows it: the readings are read again when the
  // downloads end too, which brings another phone's readings and deletions.
  observe(notificationname::vitalSyncCompleted(),
          &Screen::handleBloodPressureSyncCompleteWithNotification);
  observe(notificationname::updateHistoryBPGraphBackground(), &Screen::reloadBackgroundView);
  observe(notificationname::bloodPressureGraphExpand(), &Screen::expandView);
}

// Leaves the token observers in place: they are there precisely for the time when the screen is
// not observing.
void HistoryBPExtendedViewController::removeOwnObservers() {
  observing_ = false;
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void HistoryBPExtendedViewController::removeObservers() {
  removeOwnObservers();
  HistoryExtendedBaseViewController::removeObservers();
}

// The redraw is queued rather than run inside the notification, and it moves the chart to the
// latest reading.
void HistoryBPExtendedViewController::reloadView() {
  callOnMainLater(sharedOf(*this), &HistoryBPExtendedViewController::updateView, true);
}

// For background changes: the chart is refreshed but keeps its place, as false is passed for the
// fit.
void HistoryBPExtendedViewController::reloadBackgroundView() {
  callOnMainLater(sharedOf(*this), &HistoryBPExtendedViewController::refreshGraph, false);
}

// The full redraw after new or removed readings. The list, the goal controls, legends and banner
// are handled at once, the chart in the next turn of the main queue. The first call also ends the
// wait for the first load.
void HistoryBPExtendedViewController::updateView(bool fitToReadings) {
  drawnOnce_ = true;
  if (firstLoadToken_) {
    platform::NotificationCenter::defaultCenter().removeObserver(firstLoadToken_);
    firstLoadToken_.reset();
  }
  reloadList();
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  platform::DispatchQueue::main()->async([weak, fitToReadings] {
    auto screen = weak.lock();
    if (!screen)
      return;
    // The compressed model may need another page before the chart is drawn, so that page is
    // requested first.
    if (auto model = screen->compressedModel(); model && model->needsMoreReadings())
      model->loadNextPage();
    screen->refreshGraph(fitToReadings);
    // Hidden only after the chart has been refreshed, so the indicator covers the whole redraw.
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
  });
  // Goal controls need readings, the blood-pressure graph and a region that has goals enabled;
  // failing one of these hides them.
  bool hidden = viewModel->readings.empty() ||
                historyBloodPressureExtendedGraphView->graphViewType() == GraphType::pulse;
  if (!hidden)
    hidden = !RegionAppDisplaySettingsConfiguration::selected()->bloodPressureGoalsEnabled;
  setGoalControlsHidden(hidden);
  updateLegends();
  // New data may bring the first readings: the blood-pressure/pulse control follows them.
  updateGraphTypeSegmentVisibility();
  // The call also recounts numberOfAfibReadings, which the banner methods below put into their
  // text, so it has to come first.
  showAfibBannerView = shouldShowAfibBanner();
  if (isListSideShown())
    updateAfibBannerInList();
  else
    updateAfibBannerInChart();
}

// Redraws the inner graph for the current view type; other types are left alone. With
// fitToReadings the chart also moves to the newest readings, otherwise it stays where the user
// left it.
void HistoryBPExtendedViewController::refreshGraph(bool fitToReadings) {
  auto inner = historyBloodPressureExtendedGraphView->bpGraphView;
  const auto type = bloodPressureHistoryViewType();
  if (type == FeatureType::EXTENDED) {
    if (auto graph = std::dynamic_pointer_cast<HistoryBloodPressureExtendedGraphView>(inner)) {
      graph->updateChart();
      graph->updateNoReadingsView();
      if (fitToReadings)
        graph->moveToLastReading();
    }
    updateGoalBand();
  } else if (type == FeatureType::COMPRESSED) {
    auto graph = std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(inner);
    if (!graph)
      return;
    // Recorded before the scroll position is restored, so it holds the number of plotted entries
    // at this refresh.
    if (auto model = std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(
            historyBloodPressureExtendedGraphView->historyBloodPressureViewModel()))
      model->oldDataSourceCount = static_cast<int64_t>(model->dataSourceArray.size());
    // Weak, as the graph is given this callback and a strong pointer to itself inside it could
    // keep it alive.
    std::weak_ptr<HistoryBloodPressureCompressedGraphView> weakGraph = graph;
    std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
    // The goal band is placed from the callback, once the position is restored, whereas the
    // EXTENDED branch can do it straight away.
    graph->restoreScrollPosition(historyBloodPressureExtendedGraphView,
                                 [weak, weakGraph, fitToReadings] {
                                   if (auto drawn = weakGraph.lock(); drawn && fitToReadings)
                                     drawn->scheduleChartRefresh();
                                   if (auto screen = weak.lock())
                                     screen->updateGoalBand();
                                 });
  }
}

// Adapts everything around the graph and the table to the side now showing: rotation, date bar,
// list header, banner and legends. `animated` marks a switch by the user, which also syncs the
// chart and offers the tutorial.
void HistoryBPExtendedViewController::updateChartListMode(bool animated) {
  const bool chart = !isListSideShown();
  isRotationRequired = chart;
  setNeedsUpdateOfSupportedInterfaceOrientations();
  viewModel->isShowingGraph = chart;
  auto compressed = std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel);
  if (!chart) {
    viewModel->prepareHistoryReadings();
    if (!isCompressed()) {
      reloadList();
      updateAfibBannerInList();
    } else {
      int row = 0;
      auto graph = std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(
          historyBloodPressureExtendedGraphView->bpGraphView);
      if (compressed && graph && !compressed->historyBPReadings.empty()) {
        // Opens the list where the chart was: the first row older than the chart's visible end.
        // With rows from the 10th, 8th and 5th and an end on the 9th, that is row 1. If no row is
        // older, the list starts at row 0.
        if (auto edge = graph->visibleRangeEndTime()) {
          const auto& rows = compressed->historyBPReadings;
          auto older = std::find_if(rows.begin(), rows.end(), [&](const BloodPressure& r) {
            return r.measurementLocalDate() < *edge;
          });
          if (older != rows.end())
            row = static_cast<int>(older - rows.begin());
        }
      }
      customDateSelectionView->setHidden(true);
      // With the date bar gone, the chosen custom range is shown in the list's own header, which
      // has to grow for it.
      if (viewModel->fetchType == ReadingFetchType::custom) {
        headerView->customDateRangeView->setHidden(false);
        headerViewHeight =
            showAfibBannerView ? tableHeaderAfibHeight : tableHeaderCustomRangeHeight;
        layoutTableHeaderView();
      }
      customDatePickerViewHeightConstraint->setConstant(0);
      view()->setNeedsLayout();
      // Reloaded before scrolling, because the target row counts in the new list and the table
      // must know its rows first.
      reloadList();
      if (readingsTableView->numberOfSections() > 0 &&
          row < readingsTableView->numberOfRowsInSection(0))
        readingsTableView->scrollToRow({0, row}, platform::ui::TableViewScrollPosition::top,
                                       animated);
      updateAfibBannerInList();
    }
  } else {
    if (isCompressed()) {
      customDateSelectionView->setHidden(false);
      customDatePickerViewHeightConstraint->setConstant(
          viewModel->fetchType == ReadingFetchType::custom ? customDateSelectionViewExpandedHeight
                                                           : customDateSelectionViewHeight);
      headerViewHeight = tableHeaderHeight;
      layoutTableHeaderView();
      view()->setNeedsLayout();
      selectDateFilter(viewModel->fetchType);
    } else if (customDatePickerViewHeightConstraint->constant() == 0) {
      // The bar collapsed for the list side comes back with the filter's height.
      customDateSelectionView->setHidden(false);
      customDatePickerViewHeightConstraint->setConstant(chartSideBarHeight);
      view()->setNeedsLayout();
    }
    if (animated) {
      auto sync =
          callWhileAlive(sharedOf(*this), &HistoryBPExtendedViewController::syncGraphToVisibleRows);
      if (compressed) {
        // Set when pages were loaded or a reading was deleted. The chart is then redrawn before it
        // is aligned with the visible rows; otherwise it can be aligned at once.
        if (compressed->graphLoading) {
          compressed->graphLoading = false;
          redrawGraphAfterDelay(sync);
        } else {
          syncGraphToVisibleRows();
        }
      } else {
        // The plain model is not matched to the rows, so the redraw gets an empty follow-up.
        redrawGraphAfterDelay([] {});
      }
    }
    updateAfibBannerInChart();
  }
  if (animated) {
    platform::DispatchQueue::main()->asyncAfter(
        0.2,
        callWhileAlive(sharedOf(*this), &HistoryBPExtendedViewController::setUpTutorialOverlays));
  }
  updateLegends();
  updateGraphTypeSegmentVisibility();
}

// First returns everything to the state without nocturnal readings, then opens up what applies, so
// each early return leaves a consistent layout. Needs a compressed model.
void HistoryBPExtendedViewController::updateLegends() {
  bloodPressureHeaderViewHeightConstraint->setConstant(historybpscreen::kHeaderHeight);
  bloodPressureHeaderView->nocturnalReadingStackView->setHidden(true);
  legendsStackView->setHidden(true);
  legendsStackViewHeightConstraint->setConstant(0);
  legendsStackViewBottomConstraint->setConstant(0);
  view()->setNeedsLayout();
  auto compressed = std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel);
  // Nocturnal readings alone are not enough: the row appears on the list side under any filter,
  // but on the chart only for the whole history.
  if (!compressed || !compressed->hasNocturnalReading ||
      !(compressed->fetchType == ReadingFetchType::all || isListSideShown()))
    return;
  bloodPressureHeaderViewHeightConstraint->setConstant(historybpscreen::kHeaderNocturnalHeight);
  bloodPressureHeaderView->nocturnalReadingStackView->setHidden(false);
  // With the nocturnal filter on there is one kind of marker, so the header row stays but the
  // legend that tells two kinds apart is left out.
  if (compressed->showOnlyNocturnalReadings)
    return;
  legendsStackView->setHidden(false);
  legendsStackViewHeightConstraint->setConstant(historybpscreen::kLegendHeight);
  legendsStackViewBottomConstraint->setConstant(historybpscreen::kLegendSpace);
}

// The compressed model is asked about the graph on show, as blood pressure and pulse may differ in
// whether there is something to plot. The plain model hides the control when it has no readings.
void HistoryBPExtendedViewController::updateGraphTypeSegmentVisibility() {
  if (auto model = compressedModel()) {
    graphTypeSegmentedControl->setHidden(!model->hasGraphReadings(graphShowsPulse()));
    return;
  }
  graphTypeSegmentedControl->setHidden(viewModel->readings.empty());
}

void HistoryBPExtendedViewController::headerDidToggleChartList() {
  const bool toList = !isListSideShown();
  if (toList) {
    // The list side is laid out upright: the screen turns back first.
    if (auto scene = platform::ui::WindowScene::firstConnected())
      scene->requestGeometryUpdate(platform::ui::InterfaceOrientationMask::portrait,
                                   [](const platform::Error&) {});
    analyticsEvents().trackAction("HISTORY_BP_LIST_TAP_ACTION", historybpextendedscreen::kScreen);
  } else {
    analyticsEvents().trackAction("HISTORY_BP_GRAPH_TAP_ACTION", historybpextendedscreen::kScreen);
  }
  // Must stay above the line that flips graphView, since it uses the side being left: going to the
  // list the graph is still visible, so the button shows; going to the chart it is hidden.
  bloodPressureHeaderView->calenderButton->setHidden(graphView->isHidden());
  // Saved because setContentHidden, the date filter and the next opening of the screen all read
  // the side from this setting.
  platform::UserDefaults::standard()->setBool(toList, viewTypeListKey);
  graphView->setHidden(toList);
  tableContainterView->setHidden(!toList);
  viewModel->extendedViewType =
      toList ? HistoryExtendedViewType::list : HistoryExtendedViewType::chart;
  updateChartListMode(true);
}

// Reacts to a new choice in the filter bar: records the period, leaves or enters the custom range
// entry, sets the bar's height and queues the fetch where this method is the one to start it.
void HistoryBPExtendedViewController::didChangeDateSelectionType(DateSelectionType type) {
  isRotationRequired = !isListSideShown();
  setNeedsUpdateOfSupportedInterfaceOrientations();
  auto compressed = std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel);
  if (isCompressed()) {
    startLoadingIndicator();
    if (auto graph = std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(
            historyBloodPressureExtendedGraphView->bpGraphView))
      graph->highLightedChartEntryXValue = 0;
  }
  // A date being typed in the custom range entry is left with the filter it belonged to.
  customReadingsDateSelectionView->endEditing(true);
  struct Choice {
    ReadingFetchType fetch;
    const char* action;
  };
  static const std::map<DateSelectionType, Choice> choices = {
      {DateSelectionType::all, {ReadingFetchType::all, "HISTORY_BP_ALL_TAB_SEGMENT_ACTION"}},
      {DateSelectionType::weekly,
       {ReadingFetchType::weekly, "HISTORY_BP_WEEKLY_TAB_SEGMENT_ACTION"}},
      {DateSelectionType::monthly,
       {ReadingFetchType::monthly, "HISTORY_BP_MONTHLY_TAB_SEGMENT_ACTION"}},
      {DateSelectionType::yearly,
       {ReadingFetchType::yearly, "HISTORY_BP_YEARLY_TAB_SEGMENT_ACTION"}},
      {DateSelectionType::custom,
       {ReadingFetchType::custom, "HISTORY_BP_CUSTOM_RANGE_TAB_SEGMENT_ACTION"}},
      {DateSelectionType::halfYearly,
       {ReadingFetchType::halfYearly, "HISTORY_BP_HALFYEARLY_TAB_SEGMENT_ACTION"}}};
  // at() throws for a type that is not in the table, so a new filter needs an entry above as well
  // as a case below.
  const Choice& choice = choices.at(type);
  analyticsEvents().trackAction(choice.action, historybpextendedscreen::kScreen);
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  // Each call takes the next number, and the queued block runs only if its number is still the
  // latest. Tapping yearly and then all before the queue runs gives 1 and 2; the first block finds
  // 2 and does nothing.
  auto fetchLater = [this, weak](ReadingFetchType fetch) {
    platform::DispatchQueue::main()->async([weak, fetch, queued = ++queuedFetchChoices_] {
      if (auto screen = weak.lock(); screen && queued == screen->queuedFetchChoices_)
        screen->viewModel->selectFetchType(fetch);
    });
  };
  // The stored dates and the origin are cleared before setUpCustomReadingsDateSelection runs,
  // because that method applies the range again if it still finds them.
  auto leaveCustomRange = [this] {
    customReadingsDateSelectionView->setHidden(true);
    setContentHidden(false);
    navigationFrom = Navigation::others;
    customReadingStartDate.reset();
    customReadingEndDate.reset();
    setUpCustomReadingsDateSelection();
  };
  // Set at once and not only in the queued fetch, so that layout code running in between already
  // sees the new period.
  viewModel->fetchType = choice.fetch;
  switch (type) {
    case DateSelectionType::all:
    case DateSelectionType::yearly:
      heightValue = static_cast<int>(customDateSelectionViewHeight);
      leaveCustomRange();
      // COMPRESSED has started its indicator at the top of the method.
      if (type == DateSelectionType::all && bloodPressureHistoryViewType() == FeatureType::EXTENDED)
        startLoadingIndicator();
      fetchLater(choice.fetch);
      break;
    case DateSelectionType::weekly:
    case DateSelectionType::monthly:
    case DateSelectionType::halfYearly:
      if (type == DateSelectionType::weekly && compressed)
        compressed->dataSourceArray.clear();
      heightValue = static_cast<int>(isCompressed() ? customDateSelectionViewHeight
                                                    : customDateSelectionViewExpandedHeight);
      leaveCustomRange();
      // Outside COMPRESSED the period's readings arrive with the bar's report of its period.
      if (isCompressed())
        fetchLater(choice.fetch);
      break;
    case DateSelectionType::custom:
      // Coming from a monthly overview the range is known, so the content shows directly.
      // Otherwise the entry opens empty and takes the content's place until dates are set or
      // cancelled.
      if (navigationFrom == Navigation::monthlyOverview && customReadingStartDate &&
          customReadingEndDate) {
        customReadingsDateSelectionView->setHidden(true);
        customReadingsDateSelectionView->setDateRange(customReadingStartDate, customReadingEndDate);
        setContentHidden(false);
      } else {
        customReadingsDateSelectionView->setHidden(false);
        customReadingsDateSelectionView->setDateRange(std::nullopt, std::nullopt);
        setContentHidden(true);
      }
      heightValue = static_cast<int>(customDateSelectionViewHeight);
      fetchLater(choice.fetch);
      break;
  }
  // Kept before the list side zeroes heightValue, so that a return to the chart can restore the
  // bar to this filter's height.
  chartSideBarHeight = heightValue;
  if (platform::UserDefaults::standard()->boolForKey(viewTypeListKey))
    heightValue = 0;
  customDatePickerViewHeightConstraint->setConstant(heightValue);
  view()->setNeedsLayout();
}

// The load is queued for a later turn of the main queue, which lets the indicator start before the
// work does.
void HistoryBPExtendedViewController::didSelectDateRange(platform::Date startDate,
                                                         platform::Date endDate) {
  startLoadingIndicator();
  platform::DispatchQueue::main()->async(callWhileAlive(
      sharedOf(*this), &HistoryBPExtendedViewController::loadReadingsInRange, startDate, endDate));
}

// The dates go into the model before the load that uses them, and are then saved as the last range
// asked for.
void HistoryBPExtendedViewController::loadReadingsInRange(platform::Date start,
                                                          platform::Date end) {
  viewModel->readingStartDate = start;
  viewModel->readingEndDate = end;
  viewModel->loadReadings();
  Utilities::saveTimestamp(start, "bpHistoryCustomStartDate");
  Utilities::saveTimestamp(end, "bpHistoryCustomEndDate");
}

// Decides by the saved list setting, not by the views, because after hiding both sides the views
// no longer tell which was showing. Unhiding brings back that one side alone.
void HistoryBPExtendedViewController::setContentHidden(bool hidden) {
  bloodPressureHeaderView->setHidden(hidden);
  const bool list = platform::UserDefaults::standard()->boolForKey(viewTypeListKey);
  graphView->setHidden(list || hidden);
  tableContainterView->setHidden(hidden || !list);
}

// Resets the range entry and connects its callbacks; it runs at load and each time a custom range
// is left. A range given by a monthly overview is applied straight away.
void HistoryBPExtendedViewController::setUpCustomReadingsDateSelection() {
  auto& entry = *customReadingsDateSelectionView;
  entry.setHidden(true);
  entry.screenType = ScreenType::historyBP;
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  // Set applies the entered range also when the screen opened on the day a monthly overview
  // chose.
  entry.didSetDates =
      callWhileAlive(weak, &HistoryBPExtendedViewController::applyCustomReadingsRange);
  if (navigationFrom == Navigation::monthlyOverview && customReadingStartDate &&
      customReadingEndDate)
    applyCustomReadingsRange(*customReadingStartDate, *customReadingEndDate);
  entry.didCancelDateSetView = [weak] {
    if (auto screen = weak.lock()) {
      screen->customReadingsDateSelectionView->setHidden(true);
      screen->setContentHidden(false);
      // The bar has custom marked as chosen, so a cancel has to take that back too, or bar and
      // content would disagree.
      screen->customDateSelectionView->cancelCustomChoice();
    }
  };
}

// Makes a range the current period: saves it, closes the entry, shows the dates in both the bar
// and the list header, and queues the load.
void HistoryBPExtendedViewController::applyCustomReadingsRange(platform::Date start,
                                                               platform::Date end) {
  viewModel->fetchType = ReadingFetchType::custom;
  Utilities::saveTimestamp(start, "bpHistoryCustomReadingStartDate");
  Utilities::saveTimestamp(end, "bpHistoryCustomReadingEndDate");
  customReadingsDateSelectionView->setHidden(true);
  setContentHidden(false);
  customDateSelectionView->setCustomDateRangeVisible(true, start, end);
  customReadingStartDate = start;
  customReadingEndDate = end;
  // Read after setContentHidden(false), since with both sides hidden the answer would be the list
  // even for a chart user.
  const bool list = isListSideShown();
  headerView->customDateRangeView->setHidden(!list);
  headerView->setCustomDateRange(start, end);
  startLoadingIndicator();
  platform::DispatchQueue::main()->async(callWhileAlive(
      sharedOf(*this), &HistoryBPExtendedViewController::loadReadingsInRange, start, end));
  // The load is still queued here, so this count is of the rows held so far; updateView works it
  // out again when the new readings arrive.
  showAfibBannerView = shouldShowAfibBanner();
  if (list)
    updateAfibBannerInList();
  else
    updateAfibBannerInChart();
  layoutCustomRangeHeader(list);
}

// The range is shown in one place per side: the list header grows and the bar collapses to 0 in
// list mode, and in chart mode it is the other way round.
void HistoryBPExtendedViewController::layoutCustomRangeHeader(bool listMode) {
  if (headerView->resetHeightconstraint)
    headerView->resetHeightconstraint->setConstant(afibBannerHeight);
  if (listMode) {
    headerViewHeight = showAfibBannerView ? tableHeaderAfibHeight : tableHeaderCustomRangeHeight;
    heightValue = static_cast<int>(customDateSelectionViewHeight);
  } else {
    headerViewHeight = tableHeaderHeight;
    heightValue = static_cast<int>(customDateSelectionViewExpandedHeight);
  }
  // Holds the expanded height in list mode too, so that the bar returns with room for the range
  // when the user goes to the chart.
  chartSideBarHeight = static_cast<int>(customDateSelectionViewExpandedHeight);
  layoutTableHeaderView();
  customDateSelectionView->setHidden(listMode);
  customDatePickerViewHeightConstraint->setConstant(listMode ? 0 : heightValue);
  view()->setNeedsLayout();
}

// Goes back to the filter saved before the custom range. Here an unusable saved value falls back
// to all readings for both view types, unlike the start of the screen, where EXTENDED falls back
// to the week.
void HistoryBPExtendedViewController::resetCustomRange() {
  const auto saved = platform::UserDefaults::standard()->integerForKey(selectedGraphChoiceKey);
  const bool known = saved >= static_cast<int64_t>(ReadingFetchType::daily) &&
                     saved <= static_cast<int64_t>(ReadingFetchType::halfYearly);
  viewModel->selectFetchType(known ? static_cast<ReadingFetchType>(saved) : ReadingFetchType::all);
  headerView->customDateRangeView->setHidden(true);
  headerViewHeight = tableHeaderHeight;
  layoutTableHeaderView();
  // Cleared together with the banner, so a later banner text cannot show the old range's count.
  numberOfAfibReadings = 0;
  hideAfibBanner();
  reloadList();
}

// The banner is for a custom range on a compressed model. As a side effect it refreshes
// numberOfAfibReadings; with another period or the plain model it returns early and leaves that
// count as it was.
bool HistoryBPExtendedViewController::shouldShowAfibBanner() {
  auto compressed = std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel);
  if (viewModel->fetchType != ReadingFetchType::custom || !compressed)
    return false;
  const auto& rows = compressed->historyBPReadings;
  // Counts the list's rows that come from the "ppw" series and have a detection value above 0, so
  // a filter on the list narrows the count as well.
  numberOfAfibReadings =
      static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const auto& r) {
        return r.deviceSeries() == "ppw" && r.atrialFibrillationDetection() > 0;
      }));
  if (numberOfAfibReadings > 0)
    return true;
  // Without any detection the banner still appears for users with such a device paired, and then
  // reports 0.
  return HistoryBPReadingServices::shared()->hasPairedPPWDevice();
}

// Text and height are set even when the banner is hidden; the height of 0 is what gives its room
// back to the graph in the next layout.
void HistoryBPExtendedViewController::updateAfibBannerInChart() {
  afibDetectionViewHeight->setConstant(showAfibBannerView ? afibBannerHeight : 0);
  afibDetectionView->setHidden(!showAfibBannerView);
  afibDetectionLabel->adjustsFontSizeToFitWidth = true;
  afibDetectionLabel->minimumScaleFactor = 0.5;
  afibDetectionLabel->setText(Utilities::formatted(localized("bp_history_no_of_afib_detection"),
                                                   {std::to_string(numberOfAfibReadings)}));
  view()->setNeedsLayout();
}

// Shows the banner inside the table header. Height constraints in the header may be absent, so
// they are checked before use.
void HistoryBPExtendedViewController::updateAfibBannerInList() {
  if (headerView->afibDetectionViewInListHeight)
    headerView->afibDetectionViewInListHeight->setConstant(showAfibBannerView ? afibBannerHeight
                                                                              : 0);
  auto& label = *headerView->afibDetectionInListLabel;
  label.adjustsFontSizeToFitWidth = true;
  label.minimumScaleFactor = 0.5;
  label.setText(Utilities::formatted(localized("bp_history_no_of_afib_detection"),
                                     {std::to_string(numberOfAfibReadings)}));
  // The chart's own banner gives up its height, so the AFib notice takes up room on one side at a
  // time.
  afibDetectionViewHeight->setConstant(0);
  // Only a custom range has the taller header, whose height depends on the banner; for other
  // periods the height set by the caller stays.
  if (viewModel->fetchType == ReadingFetchType::custom) {
    headerViewHeight = showAfibBannerView ? tableHeaderAfibHeight : tableHeaderCustomRangeHeight;
    layoutTableHeaderView();
  }
  view()->setNeedsLayout();
}

// Closes the banner on both sides and clears showAfibBannerView, so later header heights are
// chosen without it. It does not recompute headerViewHeight; resetCustomRange does that just
// before.
void HistoryBPExtendedViewController::hideAfibBanner() {
  afibDetectionViewHeight->setConstant(0);
  afibDetectionView->setHidden(true);
  if (headerView->afibDetectionViewInListHeight)
    headerView->afibDetectionViewInListHeight->setConstant(0);
  showAfibBannerView = false;
  if (headerView->resetHeightconstraint)
    headerView->resetHeightconstraint->setConstant(0);
  view()->setNeedsLayout();
}

}  // namespace vantaline
