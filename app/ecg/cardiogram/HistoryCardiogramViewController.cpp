/*
 * Lists the stored cardiograms, filtered by a tab and loaded page by page. The view model holds
 * two lists: cardiogramDataList with the readings of the current filter, and
 * cardiogramReadingsList with those loaded as rows so far. Choosing a tab or a range first stores
 * the filter there and then reloads, since the reload reads the filter back. The chosen tab and
 * the custom range are also saved in the user defaults, so that a new screen can restore them. The
 * header's height lives in one layout constraint, from which viewDidLayoutSubviews() places the
 * header and the table.
 */
#include "ecg/cardiogram/HistoryCardiogramViewController.h"

#include "analytics/WQAnalytics.h"
#include "ecg/cardiogram/CardiogramCells.h"
#include "ecg/cardiogram/CardiogramDetailsViewController.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace cardiogramhistoryscreen {

constexpr const char* kScreen = "HISTORY_SIVARO_SCREEN";
constexpr double kHeaderAnimationSeconds = 0.2;

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, kScreen, {});
}

}  // namespace cardiogramhistoryscreen

HistoryCardiogramViewController::HistoryCardiogramViewController() {
  declareOutlet("cardiogramTableView", cardiogramTableView);
}

// Creates each view only if it does not exist yet, so views that are already connected are kept.
// The date view has to come first, because the height constraint is made for it.
void HistoryCardiogramViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  setTitle(localized("sivaro_history_title"));
  navigationItem().rightBarButtonItems.clear();
  auto root = view();
  const auto size = root->bounds().size;
  if (!customDateSelectionView) {
    customDateSelectionView = CustomHistoryDateSelectionView::create(
        platform::ui::Rect(0, 0, size.width, customDateSelectionViewExpandedHeight));
    root->addSubview(customDateSelectionView);
  }
  if (!customDatePickerViewHeightConstraint)
    customDatePickerViewHeightConstraint = platform::ui::LayoutConstraint::constant(
        customDateSelectionView, platform::ui::LayoutAttribute::height,
        customDateSelectionViewHeight);
  if (!customReadingsDateSelectionView) {
    customReadingsDateSelectionView = CustomReadingsDateSelectionView::create(
        platform::ui::Rect(0, customDateSelectionViewHeight, size.width, 300));
    root->addSubview(customReadingsDateSelectionView);
  }
  if (!cardiogramTableView) {
    cardiogramTableView = std::make_shared<platform::ui::TableView>(platform::ui::Rect());
    root->addSubview(cardiogramTableView);
  }
  cardiogramTableView->separatorColor = platform::graphics::Color::clear();
  // The screen is both data source and delegate of the table, so the same shared pointer is cast
  // to each of the two interfaces.
  auto me = sharedOf(*this);
  cardiogramTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  cardiogramTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
}

void HistoryCardiogramViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  // A hidden date view takes no room. With a header of 100 in a view 800 high, the table starts at
  // 100 and is 700 high; with the header hidden it gets all 800. The maximum below keeps the
  // height from going negative when the view is lower than the header.
  const double header =
      customDateSelectionView->isHidden() ? 0 : customDatePickerViewHeightConstraint->constant();
  customDateSelectionView->setFrame(platform::ui::Rect(0, 0, size.width, header));
  cardiogramTableView->setFrame(
      platform::ui::Rect(0, header, size.width, std::max(0.0, size.height - header)));
}

void HistoryCardiogramViewController::viewWillAppear(bool animated) {
  HistoryExtendedBaseViewController::viewWillAppear(animated);
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  WQAnalytics::shared().trackScreen(cardiogramhistoryscreen::kScreen);
  // The cell has to be registered before the first reload, because cellForRowAt() asks for it by
  // this identifier.
  cardiogramTableView->registerCell(HistoryCardiogramTableViewCell::reuseIdentifier,
                                    [] { return HistoryCardiogramTableViewCell::create(); });
  // Tells the first appearance from a return. The old value is read before the flag is set; the
  // other way round, every appearance would look like a return and the first load would be
  // skipped.
  const bool returning = hasAppeared_;
  hasAppeared_ = true;
  if (!returning) {
    viewModel->loadAllReadings();
    viewModel->resetPaging();
    cardiogramTableView->reloadData();
  }

  customReadingsDateSelectionView->setHidden(true);
  // The screen owns the picker and the picker owns these callbacks. Strong pointers in them would
  // form a cycle that keeps both alive.
  std::weak_ptr<HistoryCardiogramViewController> weak = sharedOf(*this);
  customReadingsDateSelectionView->didSetDates = [weak](platform::Date start, platform::Date end) {
    if (auto screen = weak.lock())
      screen->applyCustomRange(start, end);
  };
  // Cancelling hides the picker and lets the date view undo its custom choice. No dates are stored
  // and the list is not reloaded here.
  customReadingsDateSelectionView->didCancelDateSetView = [weak] {
    if (auto screen = weak.lock()) {
      screen->customReadingsDateSelectionView->setHidden(true);
      screen->customDateSelectionView->cancelCustomChoice();
    }
  };
  customDateSelectionView->configureFilterButtons();
  customDateSelectionView->delegate =
      std::static_pointer_cast<CustomHistoryDateSelectionViewDelegate>(sharedOf(*this));
  customDateSelectionView->setHidden(false);
  if (returning) {
    // Back from a cardiogram's details: the tab, its period or range and the cards already
    // loaded stay as the user left them; the list is read again in case one came or went.
    reloadKeepingLoadedCards();
    return;
  }
  setHeaderHeight(customDateSelectionViewHeight, false);

  // Restores the tab saved by didSelectDateSelectionType(). The number is cast only when it lies
  // between daily and halfYearly, so the order of that enum matters; with any other number the
  // list loaded above stays as it is.
  const int64_t saved = platform::UserDefaults::standard()->integerForKey(selectedChoiceKey);
  if (saved >= static_cast<int64_t>(ReadingFetchType::daily) &&
      saved <= static_cast<int64_t>(ReadingFetchType::halfYearly))
    selectDateFilter(static_cast<ReadingFetchType>(saved));
}

// Changes the constraint and forces a layout at once, which brings viewDidLayoutSubviews() to set
// the new frames inside the closure. That is what lets the animation move header and table
// together; a layout left for later would fall outside it.
void HistoryCardiogramViewController::setHeaderHeight(double height, bool animated) {
  std::weak_ptr<HistoryCardiogramViewController> weak = sharedOf(*this);
  auto change = [weak, height] {
    if (auto screen = weak.lock()) {
      screen->customDatePickerViewHeightConstraint->setConstant(height);
      screen->view()->setNeedsLayout();
      screen->view()->layoutIfNeeded();
    }
  };
  if (animated)
    platform::ui::View::animate(cardiogramhistoryscreen::kHeaderAnimationSeconds, change);
  else
    change();
}

// Used when the filter changes. Emptying the rows first makes the shared method below count 0
// loaded cards, so it loads no further pages after resetting the paging.
void HistoryCardiogramViewController::reload() {
  viewModel->cardiogramReadingsList.clear();
  reloadKeepingLoadedCards();
}

void HistoryCardiogramViewController::reloadKeepingLoadedCards() {
  // Counted before the lists are emptied, as it is the target for the paging loop below.
  const size_t shown = viewModel->cardiogramReadingsList.size();
  viewModel->cardiogramReadingsList.clear();
  viewModel->cardiogramDataList.clear();
  // Only the "all" tab ignores the dates. Every other type loads by the start and end date in the
  // view model, so those have to be set before this call.
  if (viewModel->selectedDateSelectionType == DateSelectionType::all)
    viewModel->loadAllReadings();
  else
    viewModel->loadReadingsInSelectedRange();
  viewModel->resetPaging();
  // Loads pages until as many cards are back as before, or until there are no more. If 40 were
  // shown and only 35 readings remain, the second condition ends the loop at 35.
  while (viewModel->cardiogramReadingsList.size() < shown &&
         viewModel->cardiogramReadingsList.size() < viewModel->cardiogramDataList.size())
    viewModel->loadNextPage();
  cardiogramTableView->reloadData();
}

void HistoryCardiogramViewController::didSelectDateSelectionType(DateSelectionType type) {
  // Set before the switch because reload(), called in some of the cases, picks its query by this
  // type.
  viewModel->selectedDateSelectionType = type;
  customReadingsDateSelectionView->endEditing(true);
  ReadingFetchType choice = ReadingFetchType::all;
  double header = customDateSelectionViewHeight;
  switch (type) {
    case DateSelectionType::all:
      cardiogramhistoryscreen::track("HISTORY_CARDIOGRAM_ALL_TAB_ACTION");
      // The range is dropped along with the filter, so no old dates stay behind in the view model.
      viewModel->selectedEndDate.reset();
      viewModel->selectedStartDate.reset();
      reload();
      customReadingsDateSelectionView->setHidden(true);
      break;
    // These two tabs only open the taller header and do not reload here. The list changes when
    // didSelectDateRange() delivers the dates of the period.
    case DateSelectionType::weekly:
    case DateSelectionType::monthly:
      cardiogramhistoryscreen::track(type == DateSelectionType::weekly
                                         ? "HISTORY_CARDIOGRAM_WEEKLY_TAB_ACTION"
                                         : "HISTORY_CARDIOGRAM_MONTHLY_TAB_ACTION");
      customReadingsDateSelectionView->setHidden(true);
      choice =
          type == DateSelectionType::weekly ? ReadingFetchType::weekly : ReadingFetchType::monthly;
      header = customDateSelectionViewExpandedHeight;
      break;
    case DateSelectionType::custom: {
      cardiogramhistoryscreen::track("HISTORY_CARDIOGRAM_CUSTOM_TAB_ACTION");
      // A range saved earlier is applied right away. If either date is missing, the picker is
      // shown instead, and the list stays unchanged until applyCustomRange() is called.
      const auto start = savedDate(customStartKey);
      const auto end = savedDate(customEndKey);
      if (start && end) {
        applyCustomRange(*start, *end);
        // applyCustomRange() has already asked for this height, but the call at the end of the
        // method sets it again from this variable. Without this line the header would shrink back.
        header = customDateSelectionViewExpandedHeight;
      } else {
        customReadingsDateSelectionView->setHidden(false);
      }
      choice = ReadingFetchType::custom;
      break;
    }
    case DateSelectionType::yearly:
    case DateSelectionType::halfYearly:
      break;
  }
  // viewWillAppear() reads this number on the first appearance of a new screen.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(choice), selectedChoiceKey);
  setHeaderHeight(header, true);
}

// Both dates are stored before the reload, which reads them from the view model. Unlike
// applyCustomRange(), this saves nothing in the user defaults.
void HistoryCardiogramViewController::didSelectDateRange(platform::Date start, platform::Date end) {
  viewModel->selectedEndDate = end;
  viewModel->selectedStartDate = start;
  reload();
}

void HistoryCardiogramViewController::didTapCustomRange() {
  cardiogramhistoryscreen::track("HISTORY_CARDIOGRAM_CUSTOM_TAP_CALENDAR_ACTION");
  customReadingsDateSelectionView->setHidden(false);
  // The picker can be cancelled here because a range is already in use.
  if (customReadingsDateSelectionView->cancelButton)
    customReadingsDateSelectionView->cancelButton->setHidden(false);
  const auto start = savedDate(customStartKey);
  const auto end = savedDate(customEndKey);
  // The picker starts from the saved range only when both ends exist; half a range is not passed
  // on.
  if (start && end)
    customReadingsDateSelectionView->setDateRange(start, end);
}

// Shared by the picker's confirmation and by the custom tab when a range is already saved. Saving
// the dates lets the next tap on that tab skip the picker. The view model gets them before
// reload(), which queries by them.
void HistoryCardiogramViewController::applyCustomRange(platform::Date start, platform::Date end) {
  cardiogramhistoryscreen::track("HISTORY_CARDIOGRAM_CUSTOM_SET_CALENDAR_ACTION");
  customReadingsDateSelectionView->setHidden(true);
  Utilities::saveTimestamp(start, customStartKey);
  Utilities::saveTimestamp(end, customEndKey);
  customDateSelectionView->setCustomDateRangeVisible(true, start, end);
  viewModel->selectedEndDate = end;
  viewModel->selectedStartDate = start;
  reload();
  setHeaderHeight(customDateSelectionViewExpandedHeight, true);
}

int HistoryCardiogramViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // An empty list still reports one row, which cellForRowAt() fills with the "no data" cell. Code
  // that takes a row as an index therefore has to check it against the list first.
  return std::max<int>(1, static_cast<int>(viewModel->cardiogramReadingsList.size()));
}

std::shared_ptr<platform::ui::TableViewCell> HistoryCardiogramViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<HistoryCardiogramTableViewCell>(
      table.dequeueReusableCell(HistoryCardiogramTableViewCell::reuseIdentifier, indexPath));
  // The table must get a cell in any case, so a failed dequeue or a cell of another class is
  // answered with a plain empty one.
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const auto& rows = viewModel->cardiogramReadingsList;
  const auto row = static_cast<size_t>(indexPath.row);
  // Row 0 of an empty list ends up here, as does a row beyond the list. The negative test is made
  // on the signed value, since the conversion to size_t would turn -1 into a huge number.
  if (rows.empty() || indexPath.row < 0 || row >= rows.size())
    cell->showNoData();
  else
    cell->configure(rows[row]->cardiogram);
  return cell;
}

// One fixed height serves both reading rows and the "no data" row.
double HistoryCardiogramViewController::heightForRowAt(platform::ui::TableView&,
                                                       platform::ui::IndexPath) {
  return HistoryCardiogramTableViewCell::cellHeight;
}

void HistoryCardiogramViewController::didSelectRowAt(platform::ui::TableView&,
                                                     platform::ui::IndexPath indexPath) {
  const auto& rows = viewModel->cardiogramReadingsList;
  // A tap on the "no data" row stops here, because there is no reading behind it.
  if (rows.empty() || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows.size())
    return;
  auto details =
      platform::ui::Storyboard::named("Cardiogram")
          ->instantiate<CardiogramDetailsViewController>("CardiogramDetailsViewController");
  if (!details)
    return;
  cardiogramhistoryscreen::track("HISTORY_CARDIOGRAM_GRAPH_TAP_ACTION");
  // Set before the push, because the details screen reads the cardiogram only once, while its view
  // loads.
  details->cardiogramDetailsViewModel->cardiogram =
      rows[static_cast<size_t>(indexPath.row)]->cardiogram;
  if (auto* navigation = navigationController())
    navigation->pushViewController(details, true);
}

// Loads the next page when the user pulls past the end of the content. With content 1000 high in a
// frame of 600, an offset of 400 just reaches the end and does nothing, while 401 gives 1001 and
// loads. The paging flag holds back further loads while one is running, and the size comparison
// stops them once all readings of the filter are shown.
void HistoryCardiogramViewController::scrollViewDidScroll(platform::ui::ScrollView& scrollView) {
  const double bottom = scrollView.contentOffset().y + scrollView.frame().size.height;
  if (scrollView.contentSize().height < bottom && !viewModel->isPaging &&
      viewModel->cardiogramReadingsList.size() < viewModel->cardiogramDataList.size()) {
    viewModel->loadNextPage();
    cardiogramTableView->reloadData();
  }
}

}  // namespace vantaline
