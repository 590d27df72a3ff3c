/*
 * Builds the month grid with its label, arrows and weekday initials, and answers the grid's
 * questions about range, cells, taps and scrolling. The constructor only creates the subviews; the
 * grid's data source, its delegate and the button handlers are bound once a shared_ptr owns the
 * view, which is why reloading and layout both begin with wire(). Past days get their colour from
 * adherenceDayState, taps leave through didSelectDate and month changes through the delegate.
 * lastMonthScrolledDate ties these together: scrolling and layout write it, the label shows it,
 * and a relayout returns the grid to it.
 */
#include "medication/history/MedicationHistoryCalendarView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "history/CalendarView.h"
#include "history/HistoryUserPreferences.h"
#include "medication/history/MedicationHistoryCells.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace historycalendar {

using platform::ui::CalendarDateOwner;

// The arrow follows from the identifier: exactly "nextMonth" gives ">", any other text gives "<".
std::shared_ptr<platform::ui::Button> monthButton(const char* image, const char* identifier) {
  auto button = std::make_shared<platform::ui::Button>();
  button->setImage(platform::ui::imageNamed(image));
  button->setTitle(std::string(identifier) == "nextMonth" ? ">" : "<");
  button->setTitleColor(colorFromHexString("#0168B5", 1));
  button->titleLabel()->setFont(fontNamed("Lato-Bold", 20));
  button->accessibilityIdentifier = identifier;
  return button;
}

}  // namespace historycalendar

MedicationHistoryCalendarView::MedicationHistoryCalendarView(platform::ui::Rect frame)
    : View(frame) {
  setUpView();
}

// Runs inside the constructor, when no shared_ptr owns the view yet, so nothing here may ask for a
// pointer to it. Frames are left to layoutSubviews.
void MedicationHistoryCalendarView::setUpView() {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  monthLabel = std::make_shared<platform::ui::Label>();
  monthLabel->setFont(fontNamed("Lato-Bold", 16));
  monthLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  monthLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  monthLabel->accessibilityIdentifier = "medicationCalendarMonth";
  addSubview(monthLabel);
  previousMonthButton = historycalendar::monthButton("", "previousMonth");
  nextMonthButton = historycalendar::monthButton("", "nextMonth");
  addSubview(previousMonthButton);
  addSubview(nextMonthButton);
  const auto titles = CalendarView::weekdayTitles();
  for (const std::string& title : titles) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setText(title);
    label->setFont(fontNamed("Lato-Bold", 13));
    label->setTextColor(colorFromHexString("#5B6B80", 1));
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    weekDaysLabels.push_back(label);
    addSubview(label);
  }
  // The identifier and the cell type registered here must match what cellForDate dequeues and
  // casts to; on a mismatch it hands the grid no cell.
  calendarCollectionView = std::make_shared<platform::ui::CalendarMonthView>();
  calendarCollectionView->registerCellClass(
      kCellIdentifier, [] { return std::make_shared<MedicationHistoryCalendarCollectionCell>(); });
  addSubview(calendarCollectionView);
}

// Binds once. While no shared_ptr owns the view it returns with wired_ still false, so a later
// reload or layout tries again.
void MedicationHistoryCalendarView::wire() {
  if (wired_ || weak_from_this().expired())
    return;
  wired_ = true;
  auto self = std::static_pointer_cast<MedicationHistoryCalendarView>(shared_from_this());
  calendarCollectionView->setDataSource(
      std::weak_ptr<platform::ui::CalendarMonthViewDataSource>(self));
  calendarCollectionView->setDelegate(std::weak_ptr<platform::ui::CalendarMonthViewDelegate>(self));
  // The view owns the buttons and the buttons keep these handlers; a strong pointer in them would
  // form a cycle and the view would never be freed.
  std::weak_ptr<MedicationHistoryCalendarView> weak = self;
  previousMonthButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto view = weak.lock())
          view->previousMonthAction();
      },
      "previousMonthAction:");
  nextMonthButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto view = weak.lock())
          view->nextMonthAction();
      },
      "nextMonthAction:");
  // Makes the grid ask the data source it has just been given.
  calendarCollectionView->reloadData();
}

// The grid's reload is queued on the main queue, so the cells are not yet fresh when this returns.
// A view released in the meantime is skipped.
void MedicationHistoryCalendarView::reloadCalendar() {
  wire();
  WQAnalytics::shared().trackScreen(kScreen);
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak] {
    if (auto view = std::static_pointer_cast<MedicationHistoryCalendarView>(weak.lock()))
      view->calendarCollectionView->reloadData();
  });
}

std::optional<platform::ui::CalendarConfiguration> MedicationHistoryCalendarView::configureCalendar(
    platform::ui::CalendarMonthView&) {
  platform::ui::CalendarConfiguration configuration;
  configuration.calendar = platform::Calendar::current();
  const platform::Date now = platform::Clock::now();
  // On 20 May 2024 the range starts on 20 May 1924. If the calendar cannot do the subtraction, the
  // start falls back to now and the range holds just the present.
  configuration.startDate =
      configuration.calendar.dateByAdding(platform::Calendar::Component::year, -100, now)
          .value_or(now);
  configuration.endDate = now;
  // Six rows fit every month: 31 days that start in the last column need 6 + 31 = 37 cells, more
  // than the 35 of five rows.
  configuration.numberOfRows = 6;
  configuration.showsNeighbouringDays = true;
  // The grid starts on the weekday the initials above it start on.
  configuration.firstDayOfWeek = isEURegionCountry() ? 2 : 1;
  return configuration;
}

std::shared_ptr<platform::ui::CalendarDayCell> MedicationHistoryCalendarView::cellForDate(
    platform::ui::CalendarMonthView& view,
    platform::Date date,
    const platform::ui::CalendarCellState& state) {
  auto cell = std::dynamic_pointer_cast<MedicationHistoryCalendarCollectionCell>(
      view.dequeueReusableCell(kCellIdentifier));
  if (!cell)
    return nullptr;
  const platform::Calendar calendar = platform::Calendar::current();
  cell->dateLabel->setText(
      std::to_string(calendar.component(platform::Calendar::Component::day, state.date)));
  // A dequeued cell still carries the look of the day it showed before, so it is set back to the
  // plain state ahead of the early returns below.
  cell->dayState = DayState::Default;
  cell->applyDayState();
  // Has to follow applyDayState, which sets the text and the border at full strength; before it,
  // the dimming would be overwritten.
  cell->dateLabel->setTextColor(colorFromHexString("#0A1F44", 0.3));
  cell->dateLabel->layer()->borderColor = colorFromHexString("#7A91AA", 0.3);
  cell->isSelectedDate = false;
  // Only a past day of the month shown takes a tap; the others are drawn dimmed.
  const bool opens = state.dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth &&
                     date < platform::Clock::now();
  cell->setUserInteractionEnabled(opens);
  // Without a selectedDate the days of the month stay dimmed and uncoloured too, though the past
  // ones already take taps.
  if (!selectedDate || state.dateBelongsTo != platform::ui::CalendarDateOwner::thisMonth)
    return cell;
  if (opens) {
    // Reached by days that open, so future and neighbouring days cost no medication lookup. The
    // date is cut to its start because that is what adherenceDayState expects; applying the state
    // again also replaces the dimmed colours.
    cell->dayState = adherenceDayState(calendar.startOfDay(date));
    cell->applyDayState();
  }
  cell->isSelectedDate = calendar.isDate(date, *selectedDate);
  return cell;
}

void MedicationHistoryCalendarView::didSelectDay(platform::ui::CalendarMonthView&,
                                                 platform::Date date,
                                                 const platform::ui::CalendarCellState& state) {
  // The same test as in cellForDate, repeated so that a selection reaching this point for another
  // day is neither tracked nor passed on.
  if (state.dateBelongsTo != platform::ui::CalendarDateOwner::thisMonth ||
      !(date < platform::Clock::now()))
    return;
  WQAnalytics::shared().trackAction("HISTORY_MEDICATION_TAP_DAY_ACTION", kScreen, {});
  if (didSelectDate)
    didSelectDate(date);
}

// The pressed button stays disabled until its scroll ends, so a quick second tap cannot start
// another scroll in the same direction.
void MedicationHistoryCalendarView::page(bool forward) {
  WQAnalytics::shared().trackAction(
      forward ? "ADHERENCE_NEXT_MONTH_ACTION" : "ADHERENCE_PREVIOUS_MONTH_ACTION", kScreen, {});
  auto button = forward ? nextMonthButton : previousMonthButton;
  button->setEnabled(false);
  std::weak_ptr<platform::ui::Button> weakButton = button;
  calendarCollectionView->scrollToSegment(
      forward ? platform::ui::CalendarMonthView::SegmentDestination::next
              : platform::ui::CalendarMonthView::SegmentDestination::previous,
      true, true, [weakButton, weak = weakOfThis()] {
        // The order matters: the pressed button is enabled first, then updateMonthButtons may
        // disable the next button again when the scroll has ended on the current month. The other
        // way round, it would stay enabled there.
        if (auto pressed = weakButton.lock())
          pressed->setEnabled(true);
        if (auto view = weak.lock())
          view->updateMonthButtons();
      });
}

// shared_from_this throws when no shared_ptr owns the view, so paging, by tap or by a direct call,
// needs an owned view.
std::weak_ptr<MedicationHistoryCalendarView> MedicationHistoryCalendarView::weakOfThis() {
  return std::static_pointer_cast<MedicationHistoryCalendarView>(shared_from_this());
}

void MedicationHistoryCalendarView::updateMonthButtons() {
  // The range ends today: there is no month after the current one.
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date now = platform::Clock::now();
  // The first of the current month at midnight: on the 20th, 1 - 20 = -19 days are added to
  // today's start.
  const platform::Date currentMonth =
      calendar
          .dateByAdding(platform::Calendar::Component::day,
                        1 - calendar.component(platform::Calendar::Component::day, now),
                        calendar.startOfDay(now))
          .value_or(calendar.startOfDay(now));
  nextMonthButton->setEnabled(calendarCollectionView->currentPage() < currentMonth);
}

void MedicationHistoryCalendarView::nextMonthAction() {
  page(true);
}

void MedicationHistoryCalendarView::previousMonthAction() {
  page(false);
}

void MedicationHistoryCalendarView::backgroundAction() {
  platform::ui::MessagePresenter::shared().hide();
}

// With no month days the label and lastMonthScrolledDate keep their values.
void MedicationHistoryCalendarView::handleVisibleDates(
    const platform::ui::CalendarVisibleDates& visibleDates) {
  if (visibleDates.monthDates.empty())
    return;
  lastMonthScrolledDate = visibleDates.monthDates.front().date;
  // During a scroll the buttons are left alone, otherwise the next button that page() has disabled
  // could come back early; page()'s completion updates them at the end.
  if (!calendarCollectionView->isScrolling())
    updateMonthButtons();
  // The calendar year: in January the label shows the new year, whatever week-based year the 1st
  // falls in.
  monthLabel->setText(monthYearText(*lastMonthScrolledDate));
}

void MedicationHistoryCalendarView::didScrollToDateSegment(
    platform::ui::CalendarMonthView&,
    const platform::ui::CalendarVisibleDates& visibleDates) {
  // Read before handleVisibleDates overwrites it, as the delegate is told the month being left.
  const std::optional<platform::Date> previous = lastMonthScrolledDate;
  handleVisibleDates(visibleDates);
  // The same month reported again, for instance after layoutSubviews has already stored it, is no
  // change and is not passed on.
  if (previous && lastMonthScrolledDate && *previous == *lastMonthScrolledDate)
    return;
  if (auto listener = delegate.lock())
    listener->calendarMonthDidChange(previous);
}

// Wiring comes first so that the grid has its data source before it is laid out and asked for its
// visible dates.
void MedicationHistoryCalendarView::layoutSubviews() {
  wire();
  View::layoutSubviews();
  const auto size = bounds().size;
  // At a width of 375 the label is 263 wide and runs from 56 to 319, leaving 4 points to each
  // button (8 to 52 and 323 to 367). Below 112 its width stops at 0 instead of turning negative.
  monthLabel->setFrame({56, 4, std::max(0.0, size.width - 112), 36});
  previousMonthButton->setFrame({8, 4, 44, 36});
  nextMonthButton->setFrame({size.width - 52, 4, 44, 36});
  // The titles come in the grid's order; the grid mirrors in a right-to-left layout, and the
  // titles with it.
  const double column = size.width / 7;
  const bool fromTheRight = calendarCollectionView->effectiveUserInterfaceLayoutDirection() ==
                            platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  const size_t count = weekDaysLabels.size();
  for (size_t i = 0; i < count; ++i) {
    // Mirrored, the first of seven titles takes place 6: at a width of 350 the columns are 50 wide
    // and it starts at 300.
    const size_t place = fromTheRight ? count - 1 - i : i;
    weekDaysLabels[i]->setFrame({column * static_cast<double>(place), 44, column, 20});
  }
  calendarCollectionView->setFrame({0, 68, size.width, std::max(0.0, size.height - 68)});
  // The month shown last comes back after a relayout; a month scroll on its way is left to end.
  if (calendarCollectionView->isScrolling())
    return;
  // Must precede handleVisibleDates, which would otherwise store whatever month the relayout left
  // visible and lose the one to return to. On the first layout there is no stored month and
  // nothing scrolls.
  if (lastMonthScrolledDate && calendarCollectionView->currentPage() != *lastMonthScrolledDate)
    calendarCollectionView->scrollToDate(*lastMonthScrolledDate, true, false);
  handleVisibleDates(calendarCollectionView->visibleDates());
}

MedicationHistoryHeaderView::MedicationHistoryHeaderView()
    : headerLabel(std::make_shared<platform::ui::Label>()) {
  // The list's white: the header stays at the list's top while its rows pass under it.
  setBackgroundColor(platform::graphics::Color::whiteColor());
  headerLabel->setFont(fontNamed("Lato-Bold", 15));
  headerLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  addSubview(headerLabel);
}

void MedicationHistoryHeaderView::layoutSubviews() {
  TableViewHeaderFooterView::layoutSubviews();
  const auto size = bounds().size;
  headerLabel->setFrame({16, 0, std::max(0.0, size.width - 32), size.height});
}

// The text is the registry's key and does not follow a renaming of the class.
void registerMedicationHistoryCalendarView() {
  platform::ui::ClassRegistry::shared().registerClass<MedicationHistoryCalendarView>(
      "MedicationHistoryCalendarView");
}

}  // namespace vantaline
