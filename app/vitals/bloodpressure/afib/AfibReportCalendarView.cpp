/*
 * Shows a pageable month grid with a state per day and passes day taps and month changes to its
 * owner. create() builds the subviews and then subscribes to day changes; from there the month
 * view calls back for its configuration, for cells, and on taps and scrolls. Cells get their state
 * through afibState(), which reads gridStates_, a cache of one range of days that has to be
 * dropped before a reload if new readings are to show. updateMonth() keeps lastMonthScrolledDate
 * and the title in step, and layoutSubviews() uses that date to return to the same month.
 */
#include "vitals/bloodpressure/afib/AfibReportCalendarView.h"

#include <algorithm>

#include "base/AppLanguage.h"
#include "base/DayChange.h"
#include "history/CalendarView.h"
#include "history/HistoryUserPreferences.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/ThemedViewSupport.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/afib/AfibReportViewModel.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::ui::CalendarDateOwner;

// Finds the selected country in the manager's list and gives its region. No selection, no list or
// an unlisted country gives nullopt, which startsWeekOnMonday() turns into a Sunday-first week.
std::optional<std::string> selectedRegionCode() {
  auto& manager = RegionSettingsManager::shared();
  auto code = manager.selectedCountry();
  auto countries = manager.sortedCountryList();
  if (!code || !countries)
    return std::nullopt;
  for (const auto& country : *countries)
    if (country.countryCode == *code)
      return country.regionCode;
  return std::nullopt;
}

// Today and earlier days (by their start) of the month shown.
bool isPastDayOfShownMonth(Date date, const platform::ui::CalendarCellState& state) {
  // Comparing the day's start lets today pass at any hour: at 09:00 today's midnight is already
  // behind, tomorrow's is not.
  return state.dateBelongsTo == CalendarDateOwner::thisMonth && startOfDay(date) < Date::now();
}

}  // namespace

bool AfibReportCalendarView::startsWeekOnMonday() {
  auto region = selectedRegionCode();
  return region && (*region == "EU" || *region == "ME" || *region == "AF");
}

std::vector<std::string> AfibReportCalendarView::weekdayTitles() {
  // The shared calendar's titles start on Monday for "EU" only; other Monday-first regions turn
  // them by one day.
  auto titles = CalendarView::weekdayTitles();
  // Moves the leading Sunday title to the end. Titles for "EU" already begin on Monday, so turning
  // them too would start the header on Tuesday above a Monday-first grid.
  if (titles.size() == 7 && startsWeekOnMonday() && !isEURegionCountry())
    std::rotate(titles.begin(), titles.begin() + 1, titles.end());
  return titles;
}

std::shared_ptr<AfibReportCalendarView> AfibReportCalendarView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<AfibReportCalendarView>(frame);
  // Runs after construction because setUpView() hands out weak references to the view, which need
  // a shared_ptr that already owns it.
  view->setUpView();
  // A new day (midnight, a new time zone) moves the range and the days that may be tapped.
  std::weak_ptr<AfibReportCalendarView> weak = view;
  view->dayChangeObserver_ = DayChange::observe([weak] {
    if (auto shown = weak.lock()) {
      // The cache goes first; otherwise the reloaded cells would be filled from the states read
      // before the day changed.
      shown->gridStates_.reset();
      shown->calendarCollectionView->reloadData();
      // The month scrolled to is kept as its first day: in a new zone, the grid's first day.
      shown->updateMonth(shown->calendarCollectionView->visibleDates());
    }
  });
  return view;
}

AfibReportCalendarView::AfibReportCalendarView(platform::ui::Rect frame) : View(frame) {}

void AfibReportCalendarView::setUpView() {
  using platform::ui::Rect;
  auto weakSelf = weakOf(*this);
  setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  monthLabel = std::make_shared<platform::ui::Label>(Rect());
  monthLabel->setTextAlignment(platform::ui::TextAlignment::center);
  monthLabel->setFont(appFont(FontStyle::bold, 16));
  monthLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  addSubview(monthLabel);
  previousMonthButton = std::make_shared<platform::ui::Button>(Rect());
  nextMonthButton = std::make_shared<platform::ui::Button>(Rect());
  previousMonthButton->setImage(
      platform::ui::imageNamed(themedviews::appearanceIsRightToLeft() ? "Go" : "Back"));
  nextMonthButton->setImage(
      platform::ui::imageNamed(themedviews::appearanceIsRightToLeft() ? "Back" : "Go"));
  for (auto* button : {&previousMonthButton, &nextMonthButton}) {
    // The member's address tells the two arrows apart, so one loop wires both. The handler holds
    // the view weakly because the view owns the buttons.
    bool forward = button == &nextMonthButton;
    (*button)->addTarget(platform::ui::ControlEvent::touchUpInside,
                         [weakSelf, forward](platform::ui::Control&) {
                           if (auto self = weakSelf.lock())
                             forward ? self->nextMonthAction() : self->previousMonthAction();
                         });
    addSubview(*button);
  }
  auto titles = weekdayTitles();
  for (size_t i = 0; i < 7; ++i) {
    auto label = std::make_shared<platform::ui::Label>(Rect());
    label->setTextAlignment(platform::ui::TextAlignment::center);
    label->setFont(appFont(FontStyle::bold, 13));
    label->setTextColor(colorFromHexString("#0A1F44", 1));
    // Seven labels are made whatever the number of titles, so a short list leaves blank headers
    // and the columns stay in place.
    if (i < titles.size())
      label->setText(titles[i]);
    weekDaysLabels.push_back(label);
    addSubview(label);
  }
  calendarCollectionView = std::make_shared<platform::ui::CalendarMonthView>(Rect(0, 0, 350, 300));
  calendarCollectionView->turnsPageToNeighbouringDays = false;
  calendarCollectionView->registerCellClass(
      cellIdentifier, [] { return std::make_shared<AfibReportCalendarCell>(); });
  // The grid runs left to right in right-to-left languages too, matching the weekday labels, which
  // layoutSubviews() places from the left by index.
  if (themedviews::appearanceIsRightToLeft())
    calendarCollectionView->setSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::forceLeftToRight);
  calendarCollectionView->setDataSource(weakSelf);
  calendarCollectionView->setDelegate(weakSelf);
  addSubview(calendarCollectionView);
}

void AfibReportCalendarView::reloadCalendar() {
  auto weakSelf = weakOf(*this);
  platform::DispatchQueue::main()->async([weakSelf] {
    auto self = weakSelf.lock();
    if (!self)
      return;
    // Dropped inside the queued block, right before the reload: if it were dropped at the call, a
    // cell drawn in between could refill the cache with older readings.
    self->gridStates_.reset();
    self->calendarCollectionView->reloadData();
  });
}

std::optional<platform::ui::CalendarConfiguration> AfibReportCalendarView::configureCalendar(
    platform::ui::CalendarMonthView&) {
  platform::ui::CalendarConfiguration configuration;
  configuration.calendar = platform::Calendar::current();
  // Six rows fit the longest case: a 31-day month starting in the last column has 1 day in the
  // first row, 28 in the next four and 2 in the sixth.
  configuration.numberOfRows = 6;
  configuration.showsNeighbouringDays = true;
  // Weekdays count from 1 for Sunday, so 2 is Monday. This must agree with weekdayTitles(), or the
  // headers would name the wrong columns.
  configuration.firstDayOfWeek = startsWeekOnMonday() ? 2 : 1;
  Date now = Date::now();
  configuration.startDate =
      configuration.calendar.dateByAdding(platform::Calendar::Component::year, -100, now)
          .value_or(now);
  configuration.endDate = now;
  return configuration;
}

// Expects the start of a day, since it is compared for equality with the grid's days. The returned
// reference points into gridStates_ and holds only until the cache is replaced or reset.
const std::map<Date, AfibState>& AfibReportCalendarView::statesAround(Date day) {
  if (!gridStates_ || day < gridStates_->firstDay || gridStates_->lastDay < day) {
    auto days = calendarCollectionView->visibleDays();
    bool inGrid = std::find(days.begin(), days.end(), day) != days.end();
    // A day outside the visible grid is read as a range of its own. With 28 December to 7 February
    // cached, 15 January is answered from the cache, while 15 December replaces it with that
    // single day.
    GridStates grid{inGrid ? days.front() : day, inGrid ? days.back() : day, {}};
    grid.states = AfibReportViewModel::dayStates(grid.firstDay, grid.lastDay);
    gridStates_ = std::move(grid);
  }
  return gridStates_->states;
}

AfibState AfibReportCalendarView::afibState(Date date) {
  Date day = platform::Calendar::current().startOfDay(date);
  const auto& states = statesAround(day);
  auto found = states.find(day);
  // A day absent from the map counts as not measured.
  return found == states.end() ? AfibState::measurementNotTaken : found->second;
}

std::shared_ptr<platform::ui::CalendarDayCell> AfibReportCalendarView::cellForDate(
    platform::ui::CalendarMonthView& view,
    Date date,
    const platform::ui::CalendarCellState& state) {
  auto cell =
      std::dynamic_pointer_cast<AfibReportCalendarCell>(view.dequeueReusableCell(cellIdentifier));
  if (!cell)
    throw std::logic_error("AfibReportCalendarCell is not registered under AfibReportCalendarView");
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setDateFormat("d");
  cell->dateLabel->setText(formatter.string(state.date));
  // Cells are reused, so state, colours, visibility and selection are set anew for each day; one
  // left out would carry over from the day shown before.
  cell->setAfibState(AfibState::measurementNotTaken);
  cell->dateLabel->setTextColor(colorFromHexString("#0A1F44", 0.3));
  cell->dateLabel->layer()->borderColor = colorFromHexString("#7A91AA", 0.3);
  bool ownMonth = state.dateBelongsTo == CalendarDateOwner::thisMonth;
  cell->setHidden(!ownMonth);
  cell->isSelectedDate = false;
  // Until the owner sets selectedDate, no states are read and the days keep the not-measured look.
  if (selectedDate && ownMonth) {
    if (isPastDayOfShownMonth(date, state))
      cell->setAfibState(afibState(date));
    cell->isSelectedDate = platform::Calendar::current().isDate(date, *selectedDate);
  }
  return cell;
}

void AfibReportCalendarView::didSelectDay(platform::ui::CalendarMonthView&,
                                          Date date,
                                          const platform::ui::CalendarCellState& state) {
  // The check is repeated for taps because later days are drawn too, only faded. An unset callback
  // is skipped, as calling an empty std::function throws.
  if (isPastDayOfShownMonth(date, state) && didSelectDate)
    didSelectDate(date);
}

void AfibReportCalendarView::updateMonth(const platform::ui::CalendarVisibleDates& visibleDates) {
  if (visibleDates.monthDates.empty())
    return;
  Date first = visibleDates.monthDates.front().date;
  lastMonthScrolledDate = first;
  monthLabel->setText(monthYearText(first));
}

void AfibReportCalendarView::didScrollToDateSegment(
    platform::ui::CalendarMonthView&,
    const platform::ui::CalendarVisibleDates& visibleDates) {
  // Taken before updateMonth() overwrites it. The report screen answers a month change with a
  // reload and a delayed scroll within the same month; announcing that scroll as another change
  // could repeat the cycle without end.
  auto old = lastMonthScrolledDate;
  updateMonth(visibleDates);
  if (old && lastMonthScrolledDate && *old == *lastMonthScrolledDate)
    return;
  if (auto listener = delegate.lock())
    listener->calendarMonthDidChange();
}

void AfibReportCalendarView::page(const std::shared_ptr<platform::ui::Button>& tapped,
                                  bool forward) {
  // The arrow stays disabled until its scroll completes, so quick taps cannot start a second
  // scroll over the first.
  tapped->setEnabled(false);
  std::weak_ptr<platform::ui::Button> weakButton = tapped;
  calendarCollectionView->scrollToSegment(
      forward ? platform::ui::CalendarMonthView::SegmentDestination::next
              : platform::ui::CalendarMonthView::SegmentDestination::previous,
      true, true, [weakButton] {
        if (auto button = weakButton.lock())
          button->setEnabled(true);
      });
}

void AfibReportCalendarView::nextMonthAction() {
  page(nextMonthButton, true);
}

void AfibReportCalendarView::previousMonthAction() {
  page(previousMonthButton, false);
}

void AfibReportCalendarView::layoutSubviews() {
  View::layoutSubviews();
  auto b = bounds();
  // At a width of 375 the title gets 375 - 88 = 287 points between the arrows. The grid starts at
  // 68, below 44 points of title and 24 of weekday names. The clamps keep sizes from going
  // negative in a very small frame.
  double width = b.size.width;
  previousMonthButton->setFrame({0, 0, 44, 44});
  nextMonthButton->setFrame({std::max(0.0, width - 44), 0, 44, 44});
  monthLabel->setFrame({44, 0, std::max(0.0, width - 88), 44});
  double column = width / 7;
  for (size_t i = 0; i < weekDaysLabels.size(); ++i)
    weekDaysLabels[i]->setFrame({column * static_cast<double>(i), 44, column, 24});
  calendarCollectionView->setFrame({0, 68, width, std::max(0.0, b.size.height - 68)});
  calendarCollectionView->setNeedsLayout();
  // The month shown last comes back after a relayout; a month scroll on its way is left to end
  // (snapping back would cancel an arrow's scroll and leave the arrow disabled).
  if (calendarCollectionView->isScrolling())
    return;
  if (lastMonthScrolledDate)
    calendarCollectionView->scrollToDate(*lastMonthScrolledDate, true, false);
  // Fills in the month and title on the first layout, when no month is stored yet; updateMonth()
  // itself does not notify the delegate.
  updateMonth(calendarCollectionView->visibleDates());
}

}  // namespace vantaline
