// The ECG history's date-range tabs and custom range: the chosen tab and each view type's custom
// range are kept in user defaults; a screen opened for a blood-pressure reading shows that
// reading's day, scrolled to its row.
#include "analytics/WQAnalytics.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ControlActions.h"
#include "ui/DateHelpers.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace historyekgdates {

constexpr double kAnimationSeconds = 0.2;

// Noon, in the current zone, of the day the reading's local measurement time falls on (the wall
// clock where it was taken). The window compares local times, so a reading taken in another zone
// is shown on the day it carries, not on the day its instant has here. Noon keeps clear of a
// clock change.
platform::Date dayOfReading(const BloodPressure& reading) {
  constexpr int64_t kDay = 86'400'000;
  const int64_t local = reading.measurementLocalDate();
  // A reading with no local time falls back to its start instant, cut to whole seconds, so its day
  // is then the current zone's.
  if (local == 0)
    return platform::Date(static_cast<double>(reading.startDate() / 1000));
  // Rounds down to whole days. Division cuts toward zero, so a time before 1970 with a remainder
  // needs one day less: -1 ms gives 0 - 1 = -1, the last day of 1969.
  const int64_t days = local / kDay - (local % kDay < 0 ? 1 : 0);
  const platform::Date noon(static_cast<double>(days * (kDay / 1000) + kDay / 2000));
  // Until here noon is a UTC noon. For local = 90,000,000 ms, days is 1 and noon is 86,400 +
  // 43,200 = 129,600 s; in a zone two hours ahead, 7,200 s come off, which leaves 122,400 s, noon
  // on that zone's clock.
  return noon.addingTimeInterval(-platform::TimeZone::current().secondsFromGMT(noon));
}

}  // namespace historyekgdates

void HistoryEKGViewController::setUpCustomRangePicker() {
  customReadingsDateSelectionView->setHidden(true);
  // The handlers hold the screen weakly, so the picker view does not keep it alive.
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  customReadingsDateSelectionView->didSetDates = [weak](platform::Date start, platform::Date end) {
    if (auto screen = weak.lock())
      screen->applyCustomRange(start, end);
  };
  customReadingsDateSelectionView->didCancelDateSetView = [weak] {
    if (auto screen = weak.lock()) {
      screen->hideCustomRangePicker();
      screen->customDateSelectionView->cancelCustomChoice();
    }
  };
}

// Undone step by step by hideCustomRangePicker: the filter bar gives way to the picker and the
// table stops being an accessibility element. A change to one of the two methods needs its
// counterpart in the other.
void HistoryEKGViewController::showCustomRangePicker() {
  customReadingsDateSelectionView->setHidden(false);
  ekgTableView->isAccessibilityElement = false;
  filterSelectionView->setHidden(true);
  view()->setNeedsLayout();
}

void HistoryEKGViewController::hideCustomRangePicker() {
  customReadingsDateSelectionView->setHidden(true);
  ekgTableView->isAccessibilityElement = true;
  filterSelectionView->setHidden(false);
  view()->setNeedsLayout();
}

bool HistoryEKGViewController::isPickerShown() const {
  return customReadingsDateSelectionView && !customReadingsDateSelectionView->isHidden();
}

// Each view type has its own pair of keys, so the combined history and the ECG history do not
// overwrite each other's range. A range with just one end stored counts as none.
std::optional<std::pair<platform::Date, platform::Date>>
HistoryEKGViewController::savedCustomRange() const {
  const bool combined = viewType == EKGViewType::bpAndEKG;
  const auto start = savedDate(combined ? bpEkgCustomStartKey : ekgCustomStartKey);
  const auto end = savedDate(combined ? bpEkgCustomEndKey : ekgCustomEndKey);
  if (!start || !end)
    return std::nullopt;
  return std::make_pair(*start, *end);
}

void HistoryEKGViewController::setDateSelectionViewHeight(double height) {
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  platform::ui::View::animate(historyekgdates::kAnimationSeconds, [weak, height] {
    if (auto screen = weak.lock()) {
      screen->customDatePickerViewHeightConstraint->setConstant(height);
      screen->view()->setNeedsLayout();
      // The layout is forced inside the animation block; setting the constant alone would leave
      // the frames to a later pass, and the height would jump.
      screen->view()->layoutIfNeeded();
    }
  });
}

// The all tab and a saved custom range fetch rows at once. Weekly and monthly leave the dates and
// rows as they are; didSelectDateRange brings their range and fetches. The height chosen in the
// switch is applied once, at the end.
void HistoryEKGViewController::didSelectDateSelectionType(DateSelectionType type) {
  pausePlayer();
  viewModel->selectedDateSelectionType = type;
  customReadingsDateSelectionView->endEditing(true);
  ReadingFetchType choice = ReadingFetchType::all;
  double height = customDateSelectionViewHeight;
  switch (type) {
    case DateSelectionType::all:
      track("HISTORY_EKG_ALL_TAB_ACTION");
      viewModel->selectedEndDate.reset();
      viewModel->selectedStartDate.reset();
      viewModel->fetchFilteredReadings();
      reloadTable();
      hideCustomRangePicker();
      break;
    case DateSelectionType::weekly:
      track("HISTORY_EKG_WEEKLY_TAB_ACTION");
      hideCustomRangePicker();
      choice = ReadingFetchType::weekly;
      height = customDateSelectionViewExpandedHeight;
      break;
    case DateSelectionType::monthly:
      track("HISTORY_EKG_MONTHLY_TAB_ACTION");
      hideCustomRangePicker();
      choice = ReadingFetchType::monthly;
      height = customDateSelectionViewExpandedHeight;
      break;
    case DateSelectionType::custom:
      track("HISTORY_EKG_CUSTOM_RANGE_TAB_ACTION");
      choice = ReadingFetchType::custom;
      if (auto saved = savedCustomRange()) {
        applyCustomRange(saved->first, saved->second);
        // Needed although applyCustomRange has just expanded the view: the call at the end would
        // otherwise set the compact height again.
        height = customDateSelectionViewExpandedHeight;
      } else {
        showCustomRangePicker();
      }
      break;
    case DateSelectionType::yearly:
    case DateSelectionType::halfYearly:
      break;
  }
  // The enum's number is what is stored, so renumbering ReadingFetchType would change the meaning
  // of choices already saved.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(choice), selectedChoiceKey);
  setDateSelectionViewHeight(height);
}

// Unlike applyCustomRange, this does not store the range, so moving through weeks or months leaves
// the saved custom range alone.
void HistoryEKGViewController::didSelectDateRange(platform::Date start, platform::Date end) {
  viewModel->selectedEndDate = end;
  viewModel->selectedStartDate = start;
  viewModel->fetchFilteredReadings();
  reloadTable();
}

void HistoryEKGViewController::didTapCustomRange() {
  WQAnalytics::shared().trackAction("HISTORY_EKG_CUSTOM_TAP_CALENDAR_ACTION", "HISTORY_EKG_SCREEN",
                                    {});
  showCustomRangePicker();
  if (customReadingsDateSelectionView->cancelButton)
    customReadingsDateSelectionView->cancelButton->setHidden(false);
  // The picker opens on the saved range, if there is one, so the user adjusts it instead of
  // starting over.
  if (auto saved = savedCustomRange())
    customReadingsDateSelectionView->setDateRange(saved->first, saved->second);
}

std::vector<HistoryEKGViewModel::Row> HistoryEKGViewController::rowsLinkedTo(
    const BloodPressure& reading) const {
  std::vector<HistoryEKGViewModel::Row> linked;
  const auto ekgID = reading.ekgID();
  for (const auto& row : viewModel->ekgAndBpReadingsList) {
    // A recording's row carries its uuid: a row of another uuid is not linked, and its recording
    // need not be read.
    if (ekgID && row->uuid != *ekgID)
      continue;
    const std::optional<std::string> own =
        row->ekgRecord ? std::optional<std::string>(row->ekgRecord->uuid()) : std::nullopt;
    // Two optionals are compared, so when the reading names a recording, a row whose record is
    // absent is not linked even if its uuid matches.
    if (own == ekgID)
      linked.push_back(row);
  }
  return linked;
}

// Stores the range, shows it in the tabs, fetches, and then looks for the selected reading's row.
// The fetch must come before that search, since the position has to be one in the new list.
void HistoryEKGViewController::applyCustomRange(platform::Date start, platform::Date end) {
  track("HISTORY_EKG_CUSTOM_SET_CALENDAR_ACTION");
  hideCustomRangePicker();
  const bool combined = viewType == EKGViewType::bpAndEKG;
  Utilities::saveTimestamp(start, combined ? bpEkgCustomStartKey : ekgCustomStartKey);
  Utilities::saveTimestamp(end, combined ? bpEkgCustomEndKey : ekgCustomEndKey);
  customDateSelectionView->setCustomDateRangeVisible(true, start, end);
  viewModel->selectedEndDate = end;
  viewModel->selectedStartDate = start;
  viewModel->fetchFilteredReadings();
  if (viewModel->selectedBpAndEKGReading) {
    const auto linked = rowsLinkedTo(*viewModel->selectedBpAndEKGReading);
    if (!linked.empty()) {
      const auto& rows = viewModel->ekgAndBpReadingsList;
      int position = 0;
      for (size_t index = 0; index < rows.size(); ++index)
        if (rows[index]->uuid == linked.front()->uuid) {
          position = static_cast<int>(index);
          break;
        }
      std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
      // The scroll is queued so that it runs after the reload and the expansion below; done at
      // once, it would act on a table that still shows the old rows.
      platform::DispatchQueue::main()->async([weak, position] {
        if (auto screen = weak.lock())
          screen->ekgTableView->scrollToRow(platform::ui::IndexPath{0, position},
                                            platform::ui::TableViewScrollPosition::top, false);
      });
    }
  }
  reloadTable();
  expandDateSelectionView();
}

// The tab is selected first and the reading's day applied last, because selecting a tab may itself
// apply a saved range or clear the dates. Going through applyCustomRange also stores this day as
// the custom range of the view type.
void HistoryEKGViewController::showSelectedReadingDay() {
  if (!viewModel->selectedBpAndEKGReading)
    return;
  didSelectDateSelectionType(viewModel->selectedDateSelectionType);
  customDateSelectionView->select(viewModel->selectedDateSelectionType);
  const platform::Date day = historyekgdates::dayOfReading(*viewModel->selectedBpAndEKGReading);
  const platform::Date first = startOfDay(day);
  const platform::Date last = endOfDay(day);
  customReadingsDateSelectionView->setDateRange(first, last);
  applyCustomRange(first, last);
}

}  // namespace vantaline
