/*
 * Shows ECG recordings and blood-pressure readings together in one table, under a date-range bar
 * and a filter bar. The view model's ekgAndBpReadingsList feeds row counts, heights, cells and the
 * tutorial alike, and a reading with a non-empty uuid is drawn as an ECG card, any other as a
 * blood-pressure row. Changes of filter refetch that list first and then go through reloadTable,
 * so list and table stay in step. Loading builds the bars and connects the delegates, each layout
 * pass places the views by frame, and each appearance starts the tutorial. Leaving the screen
 * sends pending ECG changes and stops playback.
 */
#include "ecg/history/HistoryEKGViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "ecg/EKGDataManager.h"
#include "ecg/history/HistoryEKGLaterScreens.h"
#include "ecg/overread/AnalysisReportDetailsViewController.h"
#include "ecg/reading/EKGReadingGraphViewController.h"
#include "ecg/reading/EKGScrollView.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryNotesServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "region/RegionSettingsManager.h"
#include "screen/RoutedScreens.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"

namespace vantaline {

namespace historyekgscreen {

constexpr const char* kCombinedScreen = "HISTORY_BP_EKG_SCREEN";
constexpr const char* kEKGScreen = "HISTORY_EKG_SCREEN";
// These heights must suit the cells that cellForRowAt returns: the ECG card, also used as the
// empty-list placeholder, and the lower blood-pressure row.
constexpr double kECGRowHeight = 256;
constexpr double kBloodPressureRowHeight = 160;

// The one services object, built on first use, so it doesn't depend on the order in which globals
// are initialized. Until install runs it holds default-constructed services.
HistoryEKGScreenServices& installed() {
  static HistoryEKGScreenServices services;
  return services;
}

}  // namespace historyekgscreen

// Replaces the contents of the single object. References obtained earlier from shared() stay valid
// and see the new services.
void HistoryEKGScreenServices::install(HistoryEKGScreenServices services) {
  historyekgscreen::installed() = std::move(services);
}

const HistoryEKGScreenServices& HistoryEKGScreenServices::shared() {
  return historyekgscreen::installed();
}

// Ties outlet names to fields. The outlets are still unset here; viewDidLoad checks the table and
// the filter bar before using them.
HistoryEKGViewController::HistoryEKGViewController()
    : ekgRecordingViewModel(std::make_shared<EKGRecordingViewModel>()) {
  declareOutlet("ekgTableView", ekgTableView);
  declareOutlet("filterSelectionView", filterSelectionView);
  declareOutlet("filterSelectionViewHeightConstraint", filterSelectionViewHeightConstraint);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

HistoryEKGViewController::~HistoryEKGViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

std::string HistoryEKGViewController::screenName() const {
  return viewType == EKGViewType::bpAndEKG ? historyekgscreen::kCombinedScreen
                                           : historyekgscreen::kEKGScreen;
}

// The selected country decides which device id is looked up. It is worked out on each call, so a
// change of region or pairing shows up the next time.
bool HistoryEKGViewController::isCombinedMonitorPaired() const {
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  return UserProfileManager::hasPairedDevice(emea ? "593" : "337", "0", true);
}

// The name for screen views, stricter than screenName(), which track() uses for actions. With the
// combined type but no paired monitor, actions are logged under HISTORY_BP_EKG_SCREEN and the
// screen view under HISTORY_EKG_SCREEN.
std::string HistoryEKGViewController::screenViewName() const {
  return viewType == EKGViewType::bpAndEKG && isCombinedMonitorPaired()
             ? historyekgscreen::kCombinedScreen
             : historyekgscreen::kEKGScreen;
}

void HistoryEKGViewController::track(const std::string& action) const {
  WQAnalytics::shared().trackAction(action, screenName(), {});
}

// Clears the cached device-icon answer before the reload, so rows built afterwards don't use an
// outdated one. Reload through this method rather than calling reloadData directly.
void HistoryEKGViewController::reloadTable() {
  showsDeviceIcon_.reset();
  ekgTableView->reloadData();
}

void HistoryEKGViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  requiredOutlet(ekgTableView, identifier, "ekgTableView");
  requiredOutlet(filterSelectionView, identifier, "filterSelectionView");
  // The date-range bar and the custom-range picker are the extended histories' own views.
  auto root = view();
  // Frames given here are provisional; viewDidLayoutSubviews sets them again from the real size.
  const double width = root->bounds().size.width;
  customDateSelectionView = CustomHistoryDateSelectionView::create(
      platform::ui::Rect(0, 0, width, customDateSelectionViewExpandedHeight));
  root->addSubview(customDateSelectionView);
  // Holds the bar's current height. viewDidLayoutSubviews reads this constant, so changing it is
  // how the bar grows or shrinks and pushes the content below it.
  customDatePickerViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      customDateSelectionView, platform::ui::LayoutAttribute::height,
      customDateSelectionViewHeight);
  customReadingsDateSelectionView = CustomReadingsDateSelectionView::create(
      platform::ui::Rect(0, customDateSelectionViewHeight, width, 300));
  // Added after the date bar, so it draws above it where the two overlap.
  root->addSubview(customReadingsDateSelectionView);

  navigationItem().rightBarButtonItems.clear();
  setRightBarButton("", "HelpOverlayImage", RightBarButtonType::tutorialHelpAction, true);

  viewModel->viewType = viewType;
  viewModel->loadReadings();
  reloadTable();

  // The combined title needs both the combined type and a paired monitor, the same test as
  // screenViewName().
  const bool combined = viewType == EKGViewType::bpAndEKG && isCombinedMonitorPaired();
  setTitle(localized("menu_history_title") + " - " +
           localized(combined ? "ekg_history_with_bp_title" : "def_ekg"));

  setUpCustomRangePicker();

  auto me = sharedOf(*this);
  customDateSelectionView->viewType = CustomHistoryDateSelectionView::ViewType::other;
  customDateSelectionView->configureFilterButtons();
  filterSelectionView->delegate = std::static_pointer_cast<EKGFiltersSelectionViewDelegate>(me);
  customDateSelectionView->delegate =
      std::static_pointer_cast<CustomHistoryDateSelectionViewDelegate>(me);
  customDateSelectionView->setHidden(false);
  customDatePickerViewHeightConstraint->setConstant(customDateSelectionViewHeight);

  ekgTableView->separatorColor = platform::graphics::Color::clear();
  ekgTableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  ekgTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  ekgTableView->registerCell(HistoryEkgBPTableViewCell::reuseIdentifier,
                             [] { return HistoryEkgBPTableViewCell::create(); });
  ekgTableView->registerCell(HistoryEKGAndBPCell::reuseIdentifier,
                             [] { return HistoryEKGAndBPCell::create(); });

  // Restores the last chosen date range. The number is checked against the daily to halfYearly
  // range before the cast, so a stored value outside it leaves the filter alone. It comes last,
  // when the bar, table and delegates are in place.
  const int64_t saved = platform::UserDefaults::standard()->integerForKey(selectedChoiceKey);
  if (saved >= static_cast<int64_t>(ReadingFetchType::daily) &&
      saved <= static_cast<int64_t>(ReadingFetchType::halfYearly))
    selectDateFilter(static_cast<ReadingFetchType>(saved));
}

void HistoryEKGViewController::viewWillAppear(bool animated) {
  HistoryExtendedBaseViewController::viewWillAppear(animated);
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  WQAnalytics::shared().trackScreen(screenViewName());
  // Back from a screen a row opened (symptoms, the full graph, a report): the rows hold copies of
  // the records, so they are read again to show what that screen stored.
  if (hasAppeared_ && !viewModel->selectedBpAndEKGReading)
    viewModel->fetchFilteredReadings();
  // Set after the check above, so the first appearance uses what viewDidLoad has just loaded and
  // only later ones fetch again.
  hasAppeared_ = true;
  showSelectedReadingDay();
  reloadTable();
}

// The tutorial starts here rather than in viewWillAppear because its steps need visible rows and a
// key window to point into.
void HistoryEKGViewController::viewDidAppear(bool animated) {
  HistoryExtendedBaseViewController::viewDidAppear(animated);
  prepareTutorialOverlays();
}

// Called both on disappearing and on removing observers; the check for pending records prevents a
// sync when there is nothing to send.
void HistoryEKGViewController::uploadEKGChangesIfPending() {
  if (EKGDataManager::shared().hasRecordsForUpload())
    syncVitalData({VitalDataCategory::ekg});
}

void HistoryEKGViewController::syncVitalData(const std::vector<VitalDataCategory>& categories) {
  HistoryNotesServices::shared()->syncVitalData(categories, "POST");
}

void HistoryEKGViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  uploadEKGChangesIfPending();
  stopPlayer();
  // Only a screen opened for one selected reading clears the custom date ranges; otherwise they
  // are kept.
  if (viewModel->selectedBpAndEKGReading)
    HistoryViewController::clearCustomDateRanges();
}

void HistoryEKGViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(1.0, 0);
  // Called from within the view's layout pass, which then places the content.
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(margin);
}

// Stacks the date bar, filter bar and table from the top, a hidden bar counting as 0. With a
// height of 800, a bar of 60 and a filter of 50, the table starts at 110 and is 690 high.
void HistoryEKGViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double bar =
      customDateSelectionView->isHidden() ? 0 : customDatePickerViewHeightConstraint->constant();
  const double filter =
      filterSelectionView->isHidden() ? 0 : filterSelectionView->frame().size.height;
  customDateSelectionView->setFrame(platform::ui::Rect(0, 0, size.width, bar));
  // The picker keeps its own height and starts right under the bar, lying over the filter and
  // table instead of pushing them down.
  customReadingsDateSelectionView->setFrame(
      platform::ui::Rect(0, bar, size.width, customReadingsDateSelectionView->frame().size.height));
  filterSelectionView->setFrame(platform::ui::Rect(0, bar, size.width, filter));
  // The floor of 0 keeps the height from going negative when the bars need more room than the view
  // has: 100 minus 110 gives 0, not -10.
  ekgTableView->setFrame(
      platform::ui::Rect(0, bar + filter, size.width, std::max(0.0, size.height - bar - filter)));
  if (platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return;
  // On a pad, a visible overlay is presented again shortly after layout so that it follows its
  // moved control. The delayed block holds the screen weakly, as it may be gone by then. Code
  // added below the idiom check would not run on phones.
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  platform::DispatchQueue::main()->asyncAfter(platform::DispatchTime::now() + 0.01, [weak] {
    auto screen = weak.lock();
    if (screen && screen->tutorialOverlayView && screen->tutorialOverlayView->superview() &&
        screen->currentTutorialOverlayItem)
      screen->presentTutorialOverlay(*screen->currentTutorialOverlayItem);
  });
}

void HistoryEKGViewController::removeObservers() {
  HistoryExtendedBaseViewController::removeObservers();
  pausePlayer();
  uploadEKGChangesIfPending();
}

void HistoryEKGViewController::reloadView() {
  viewModel->loadReadings();
  reloadTable();
}

void HistoryEKGViewController::shareAction() {
  track("EKG_REPORT_PREVIEW_SHARE_ACTION");
  showReportOptions(std::nullopt, std::nullopt, ShareType::All);
}

void HistoryEKGViewController::filterSelectionViewDidSelect(EKGFiltersSelectionView&,
                                                            const EKGFilterOption& option) {
  track("HISTORY_EKG_FILTER_ACTION");
  // The option must be stored before the fetch, which takes no argument and works from the view
  // model's state.
  viewModel->selectedFilterOption = option;
  viewModel->fetchFilteredReadings();
  pausePlayer();
  reloadTable();
}

// Never less than 1: an empty list still gets one row for the no-data card.
int HistoryEKGViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return std::max<int>(1, static_cast<int>(viewModel->ekgAndBpReadingsList.size()));
}

// A non-empty uuid marks a recording. Out-of-range rows give false instead of reading past the
// list: with 3 readings, both -1 and 3 are rejected.
bool HistoryEKGViewController::isEKGRow(int row) const {
  const auto& rows = viewModel->ekgAndBpReadingsList;
  return row >= 0 && static_cast<size_t>(row) < rows.size() &&
         !rows[static_cast<size_t>(row)]->uuid.empty();
}

double HistoryEKGViewController::heightForRowAt(platform::ui::TableView&,
                                                platform::ui::IndexPath path) {
  const auto& rows = viewModel->ekgAndBpReadingsList;
  // Must come before the isEKGRow test, which is false for an empty list and would give the
  // placeholder card 160 instead of 256.
  if (rows.empty())
    return historyekgscreen::kECGRowHeight;
  if (!isEKGRow(path.row))
    return historyekgscreen::kBloodPressureRowHeight;
  // The analysis-report link shares the card's row of the e-mail button: a recording with a
  // report takes no more height than one without.
  return historyekgscreen::kECGRowHeight;
}

std::shared_ptr<platform::ui::TableViewCell> HistoryEKGViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<HistoryEKGAndBPCell>(
      table.dequeueReusableCell(HistoryEKGAndBPCell::reuseIdentifier, path));
  if (!cell)
    cell = HistoryEKGAndBPCell::create();
  // The cell has its own enum, converted by number, so the two enums must keep the same values in
  // the same order.
  cell->viewType = static_cast<HistoryEKGAndBPCell::EKGViewType>(viewType);
  cell->setSwipeDelegate(
      std::static_pointer_cast<platform::ui::SwipeTableViewCellDelegate>(sharedOf(*this)));
  const auto& rows = viewModel->ekgAndBpReadingsList;
  if (rows.empty()) {
    // A reused card may still carry the swipe buttons of a recording, and the placeholder has
    // nothing to delete or share.
    cell->removeRightButtons();
    cell->showNoDataState();
    cell->configure(std::nullopt);
    cell->setStaticTexts();
    return cell;
  }
  // Keeps the index inside the list if the table asks for a row that no longer exists: row 7 of 5
  // readings becomes row 4. The clamp needs a non-empty list, which the check above ensures.
  const auto row =
      static_cast<size_t>(std::clamp<int>(path.row, 0, static_cast<int>(rows.size()) - 1));
  const auto& item = rows[row];
  if (!item->uuid.empty()) {
    setUpRow(*cell, item, static_cast<int>(row));
    return cell;
  }
  auto bpCell = std::dynamic_pointer_cast<HistoryEkgBPTableViewCell>(
      table.dequeueReusableCell(HistoryEkgBPTableViewCell::reuseIdentifier, path));
  if (!bpCell)
    bpCell = HistoryEkgBPTableViewCell::create();
  bpCell->setSwipeDelegate(
      std::static_pointer_cast<platform::ui::SwipeTableViewCellDelegate>(sharedOf(*this)));
  setUpBloodPressureRow(*bpCell, item);
  return bpCell;
}

// Remembers the row whose swipe buttons are open and forgets it on closing. The cell must be owned
// by a shared_ptr, since shared_from_this throws otherwise.
void HistoryEKGViewController::swipeTableCellDidChangeSwipeState(
    platform::ui::SwipeTableViewCell& cell,
    platform::ui::SwipeState state) {
  if (state == platform::ui::SwipeState::none)
    swipedCell.reset();
  else
    swipedCell =
        std::static_pointer_cast<platform::ui::SwipeTableViewCell>(cell.shared_from_this());
}

// Scrolling changes which rows are visible, so an automatic run is prepared again for the new
// ones. After a help replay the type is no longer data, and scrolling leaves the tutorial alone.
void HistoryEKGViewController::scrollViewDidEndDecelerating(platform::ui::ScrollView&) {
  if (tutorialFetchType == TutorialFetchType::data)
    prepareTutorialOverlays();
}

// Makes the screen, its filter bar and the screens opened from it available by class name; each
// string must match the name used to look the class up.
void registerHistoryEKGScreenClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryEKGViewController>(HistoryEKGViewController::identifier);
  registerEKGFiltersSelectionViewClass(registry);
  registerHistoryEKGLaterScreens(registry);
}

void registerHistoryEKGLaterScreens(platform::ui::ClassRegistry& registry) {
  registry.registerClass<EKGReadingGraphViewController>("EKGReadingGraphViewController");
  registry.registerClass<EKGScrollView>("EKGScrollView");
  registerAnalysisReportDetailsClasses(registry);
}

}  // namespace vantaline
