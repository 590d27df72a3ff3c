/*
 * Builds and runs a pop-up month calendar for picking one day. The factory makes the view, sets up
 * its controls and names the view as the grid's data source and delegate; the grid then asks it
 * for a range and for cells, and reports taps and page turns back. One rule on date and mode
 * decides both which taps are passed on and which days are listed for screen readers, while the
 * cells work out their colours themselves. Cells take over the mode and the selected day when they
 * are built, so a later change to either shows only once cells are built anew.
 */
#include "history/CalendarView.h"

#include <algorithm>

#include "base/AppLanguage.h"
#include "base/DayChange.h"
#include "history/HistoryUserPreferences.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DateTextField.h"
#include "ui/DisplayFormat.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace calendarview {

using platform::Date;
using platform::ui::CalendarDateOwner;

constexpr const char* cellIdentifier = "CalendarView";

// Now minus one day at the same clock time; now when the calendar cannot step back.
Date yesterdayNow() {
  Date now = Date::now();
  return platform::Calendar::current()
      .dateByAdding(platform::Calendar::Component::day, -1, now)
      .value_or(now);
}

// Both limits are moments, not whole days. With now at 15:00 on the 10th and days given as their
// midnight, past mode takes the 10th (00:00 is before 15:00) and refuses the 11th; future mode
// takes the 10th, which is later than 15:00 on the 9th, and refuses the 9th.
bool acceptsDay(Date date, bool ownedByShownMonth, bool futureMode) {
  if (!ownedByShownMonth)
    return false;
  return futureMode ? date > yesterdayNow() : date < Date::now();
}

std::vector<const char*> weekdayKeys() {
  static const std::vector<const char*> sundayFirst = {
      "def_sunday_label",   "def_monday_label", "def_tuesday_label", "def_wednesday_label",
      "def_thursday_label", "def_friday_label", "def_saturday_label"};
  // The rotation needs a copy, because the static list is shared by every call.
  std::vector<const char*> keys = sundayFirst;
  // Moving Sunday from the front to the end gives Monday to Sunday. configureCalendar picks the
  // grid's first weekday by the same test; the two must agree, or the titles would stand over the
  // wrong columns.
  if (isEURegionCountry())
    std::rotate(keys.begin(), keys.begin() + 1, keys.end());
  // In the grid's order, left to right in every language: the grid is never mirrored.
  return keys;
}

std::string weekdayText(const char* key) {
  return platform::Bundle::main().localizedString(key, std::string());
}

// The first or last character (UTF-8) of the text.
std::string character(const std::string& text, bool last) {
  if (text.empty())
    return "";
  if (!last) {
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, which the mask 0xC0
    // picks out. For a text beginning with "é" (C3 A9) the length grows from 1 to 2, so the
    // character is not cut in half.
    size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
      ++length;
    return text.substr(0, length);
  }
  // Walks back from the last byte over continuation bytes to the one that starts the character;
  // the test on start keeps the walk inside the text.
  size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    --start;
  return text.substr(start);
}

}  // namespace calendarview

using calendarview::Date;
using platform::ui::CalendarDateOwner;

DateCollectionCell::DateCollectionCell(platform::ui::Rect frame) : CalendarDayCell(frame) {
  setUpCell();
}

void DateCollectionCell::setUpCell() {
  dateLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect());
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  dateLabel->setFont(appFont(FontStyle::regular, 14));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  dateLabel->setClipsToBounds(true);
  addSubview(dateLabel);
  auto separator = std::make_shared<platform::ui::View>(platform::ui::Rect());
  separator->setBackgroundColor(colorFromHexString("#EFF5FA", 1));
  // The separator has no field of its own: layoutSubviews finds it by this tag, so another subview
  // with tag 1 would be squeezed into the bottom line as well.
  separator->setTag(1);
  addSubview(separator);
}

void DateCollectionCell::layoutSubviews() {
  CalendarDayCell::layoutSubviews();
  auto b = bounds();
  // A 50 × 40 cell gives a label of 30 × 30 at (10, 5), and the radius of 15 makes it a circle.
  // The lower limit of 0 covers cells smaller than the margin.
  double size = std::max(0.0, std::min(b.size.width, b.size.height) - 10);
  dateLabel->setFrame({(b.size.width - size) / 2, (b.size.height - size) / 2, size, size});
  dateLabel->layer()->cornerRadius = size / 2;
  for (auto& view : subviews())
    if (view->tag() == 1)
      view->setFrame({0, b.size.height - 1, b.size.width, 1});
}

void DateCollectionCell::setCellState(std::optional<platform::ui::CalendarCellState> state) {
  cellState_ = std::move(state);
  updateDateAppearance();
}

void DateCollectionCell::updateDateAppearance() {
  if (!cellState_)
    return;
  auto ink = colorFromHexString("#0A1F44", 1);
  auto faded = ink.withAlpha(0.5);
  auto clear = platform::graphics::Color::rgba(0, 0, 0, 0);
  bool ownMonth = cellState_->dateBelongsTo == CalendarDateOwner::thisMonth;
  Date date = cellState_->date;
  // Starts from the dimmed look, which the branches below replace for days that qualify. Both
  // colours are then set in every case, so a reused cell keeps nothing of the day it showed
  // before.
  platform::graphics::Color text = faded, background = clear;
  if (ownMonth && !isFutureDate && date < Date::now()) {
    text = isSelectedDate ? colorFromHexString("#FFFFFF", 1) : ink;
    background = isSelectedDate ? colorFromHexString("#0168B5", 1) : clear;
  } else if (ownMonth && isFutureDate && !(date < calendarview::yesterdayNow())) {
    text = ink;
  }
  dateLabel->setTextColor(text);
  dateLabel->setBackgroundColor(background);
}

std::shared_ptr<CalendarView> CalendarView::create(platform::ui::Rect frame) {
  // The set-up hands out weak references to the view, which need a shared_ptr that already owns
  // it; that is why it runs here and not in the constructor.
  auto view = std::make_shared<CalendarView>(frame);
  view->setUpCalendar();
  // A new day (midnight, a new time zone) moves the range and the days that may be picked.
  std::weak_ptr<CalendarView> weak = view;
  // The view keeps the observation, so the callback holds the view only weakly; a strong pointer
  // would keep the view alive for as long as the callback is registered.
  view->dayChangeObserver_ = DayChange::observe([weak] {
    if (auto shown = weak.lock())
      shown->calendarCollectionView->reloadData();
  });
  return view;
}

CalendarView::CalendarView(platform::ui::Rect frame) : MessageView(frame) {}

void CalendarView::setUpCalendar() {
  using platform::ui::Rect;
  // The view owns the buttons and the buttons own their handlers, so a strong pointer in a handler
  // would form a cycle and the view would never be freed.
  auto weakSelf = weakOf(*this);
  calendarBack = std::make_shared<platform::ui::View>(Rect());
  calendarBack->setBackgroundColor(platform::graphics::Color::rgba(0, 0, 0, 0));
  calendarBack->isAccessibilityElement = true;
  addSubview(calendarBack);
  pickerHolderView = std::make_shared<platform::ui::View>(Rect());
  pickerHolderView->setBackgroundColor(platform::graphics::Color::whiteColor());
  addSubview(pickerHolderView);
  monthLabel = std::make_shared<platform::ui::Label>(Rect());
  monthLabel->setTextAlignment(platform::ui::TextAlignment::center);
  monthLabel->setFont(appFont(FontStyle::bold, 16));
  pickerHolderView->addSubview(monthLabel);
  previousMonthButton = std::make_shared<platform::ui::Button>(Rect());
  nextMonthButton = std::make_shared<platform::ui::Button>(Rect());
  previousMonthButton->setImage(platform::ui::imageNamed("Back"));
  nextMonthButton->setImage(platform::ui::imageNamed("Go"));
  for (auto* button : {&previousMonthButton, &nextMonthButton}) {
    // The loop runs over the addresses of the two members, so comparing addresses tells which
    // arrow this is. The handler captures the result by value, as the variable ends with the loop
    // pass.
    bool forward = button == &nextMonthButton;
    (*button)->addTarget(platform::ui::ControlEvent::touchUpInside,
                         [weakSelf, forward](platform::ui::Control&) {
                           if (auto self = weakSelf.lock())
                             forward ? self->nextMonthAction() : self->previousMonthAction();
                         });
    pickerHolderView->addSubview(*button);
  }
  for (int i = 0; i < 7; ++i) {
    auto label = std::make_shared<platform::ui::Label>(Rect());
    label->setTextAlignment(platform::ui::TextAlignment::center);
    label->setFont(appFont(FontStyle::bold, 13));
    weekDaysLabels.push_back(label);
    pickerHolderView->addSubview(label);
  }
  // A provisional size; layoutSubviews replaces it with the space the view really has.
  calendarCollectionView = std::make_shared<platform::ui::CalendarMonthView>(Rect(0, 0, 350, 240));
  calendarCollectionView->turnsPageToNeighbouringDays = false;
  // Must use the identifier cellForDate asks for, and must come before the first cell is
  // requested, since cellForDate throws when it gets no cell of this class.
  calendarCollectionView->registerCellClass(calendarview::cellIdentifier,
                                            [] { return std::make_shared<DateCollectionCell>(); });
  calendarCollectionView->setDataSource(weakSelf);
  calendarCollectionView->setDelegate(weakSelf);
  pickerHolderView->addSubview(calendarCollectionView);
  // The grid stays left to right so that its columns keep matching the weekday labels, which are
  // placed by plain x positions. Only the arrow pictures change sides; page() reverses the
  // directions to match.
  if (themedviews::appearanceIsRightToLeft()) {
    calendarCollectionView->setSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::forceLeftToRight);
    previousMonthButton->setImage(platform::ui::imageNamed("Go"));
    nextMonthButton->setImage(platform::ui::imageNamed("Back"));
  }
  auto titles = weekdayTitles();
  auto names = weekdayAccessibilityLabels();
  for (size_t i = 0; i < weekDaysLabels.size() && i < titles.size(); ++i) {
    weekDaysLabels[i]->setText(titles[i]);
    weekDaysLabels[i]->accessibilityLabel = names[i];
  }
  calendarCollectionView->reloadData();
  updateAccessibilityElements(calendarCollectionView->visibleDates());
}

std::vector<std::string> CalendarView::weekdayTitles() {
  std::vector<std::string> titles;
  bool last = themedviews::appearanceIsRightToLeft();
  for (const char* key : calendarview::weekdayKeys())
    titles.push_back(calendarview::character(calendarview::weekdayText(key), last));
  return titles;
}

std::vector<std::string> CalendarView::weekdayAccessibilityLabels() {
  std::vector<std::string> labels;
  for (const char* key : calendarview::weekdayKeys())
    labels.push_back(calendarview::weekdayText(key));
  return labels;
}

std::optional<platform::ui::CalendarConfiguration> CalendarView::configureCalendar(
    platform::ui::CalendarMonthView&) {
  platform::ui::CalendarConfiguration configuration;
  configuration.calendar = platform::Calendar::current();
  // Six rows hold the longest case: 31 days starting in the seventh column need 6 + 31 = 37 cells,
  // more than the 35 of five rows.
  configuration.numberOfRows = 6;
  configuration.showsNeighbouringDays = true;
  // In the calendar's numbering 1 is Sunday and 2 is Monday; this has to change together with the
  // rotation in weekdayKeys.
  configuration.firstDayOfWeek = isEURegionCountry() ? 2 : 1;
  Date now = Date::now();
  auto& calendar = configuration.calendar;
  using Component = platform::Calendar::Component;
  std::optional<Date> start, end;
  if (isFutureDate) {
    start = now;
    // The hundred years are counted from yesterday: on 10 March 2024 the range ends on 9 March
    // 2124.
    if (auto yesterday = calendar.dateByAdding(Component::day, -1, now))
      end = calendar.dateByAdding(Component::year, 100, *yesterday);
  } else {
    start = calendar.dateByAdding(Component::year, -100, now);
    end = now;
  }
  // Either date step may yield nothing. Both ends then fall back to now, leaving a range of the
  // current day instead of one with a single valid end.
  configuration.startDate = start && end ? *start : now;
  configuration.endDate = start && end ? *end : now;
  return configuration;
}

std::shared_ptr<platform::ui::CalendarDayCell> CalendarView::cellForDate(
    platform::ui::CalendarMonthView& view,
    platform::Date date,
    const platform::ui::CalendarCellState& state) {
  auto cell = std::dynamic_pointer_cast<DateCollectionCell>(
      view.dequeueReusableCell(calendarview::cellIdentifier));
  if (!cell)
    throw std::logic_error("DateCollectionCell is not registered under CalendarView");
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(userLocaleIdentifier().value_or("en")));
  formatter.setDateFormat("dd");
  cell->dateLabel->setText(formatter.string(state.date));
  // Both flags go in before setCellState, which colours the cell from them at once. They are set
  // for every cell because a dequeued one may still carry the values of another day.
  cell->isFutureDate = isFutureDate;
  // The owner test keeps the selected day from being marked where it appears among the
  // neighbouring days of another month's page.
  cell->isSelectedDate = selectedDate && state.dateBelongsTo == CalendarDateOwner::thisMonth &&
                         platform::Calendar::current().isDate(date, *selectedDate);
  cell->setCellState(state);
  return cell;
}

// The date must equal one of the grid's own values exactly: another time on the same day is not
// found and so is refused, as is everything while no month is visible.
bool CalendarView::accepts(platform::Date date) const {
  auto visible = calendarCollectionView->visibleDates();
  bool owned = std::any_of(visible.monthDates.begin(), visible.monthDates.end(),
                           [&](const auto& position) { return position.date == date; });
  return calendarview::acceptsDay(date, owned, isFutureDate);
}

// The callback runs before the messages are hidden, and they are hidden even when no callback is
// set. selectedDate stays as it was; keeping the choice is left to the receiver.
void CalendarView::didSelectDay(platform::ui::CalendarMonthView&,
                                platform::Date date,
                                const platform::ui::CalendarCellState& state) {
  if (!calendarview::acceptsDay(date, state.dateBelongsTo == CalendarDateOwner::thisMonth,
                                isFutureDate))
    return;
  if (didSelectDate)
    didSelectDate(date);
  platform::ui::MessagePresenter::shared().hideAll();
}

// The tapped arrow stays disabled until the scroll completes, so it cannot start a second page
// turn meanwhile. With right-to-left forced, the right-hand arrow arrives with forward true, shows
// the "Back" picture and scrolls to the previous segment.
void CalendarView::page(const std::shared_ptr<platform::ui::Button>& tapped, bool forward) {
  tapped->setEnabled(false);
  // The arrows swap their images when right-to-left is forced, and so their directions.
  if (themedviews::appearanceIsRightToLeft())
    forward = !forward;
  auto weakSelf = weakOf(*this);
  std::weak_ptr<platform::ui::Button> weakButton = tapped;
  calendarCollectionView->scrollToSegment(
      forward ? platform::ui::CalendarMonthView::SegmentDestination::next
              : platform::ui::CalendarMonthView::SegmentDestination::previous,
      true, true, [weakSelf, weakButton] {
        if (auto button = weakButton.lock())
          button->setEnabled(true);
        if (auto self = weakSelf.lock())
          self->updateAccessibilityElements(self->calendarCollectionView->visibleDates());
      });
}

void CalendarView::nextMonthAction() {
  page(nextMonthButton, true);
}

void CalendarView::previousMonthAction() {
  page(previousMonthButton, false);
}

void CalendarView::backgroundAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void CalendarView::didScrollToDateSegment(platform::ui::CalendarMonthView&,
                                          const platform::ui::CalendarVisibleDates& visibleDates) {
  updateAccessibilityElements(visibleDates);
  updateMonthLabel(visibleDates);
}

void CalendarView::updateMonthLabel(const platform::ui::CalendarVisibleDates& visibleDates) {
  // front() needs at least one date; with none the old title stays. The first of the month's own
  // dates names the right month even when the grid's first row begins with days of the previous
  // one.
  if (visibleDates.monthDates.empty())
    return;
  monthLabel->setText(monthYearText(visibleDates.monthDates.front().date));
}

void CalendarView::updateAccessibilityElements(
    const platform::ui::CalendarVisibleDates& visibleDates) {
  // The containers step back as elements so that screen readers reach the controls inside them.
  // The list is rebuilt from nothing on each call, because paging changes which cells are on
  // screen.
  isAccessibilityElement = false;
  pickerHolderView->isAccessibilityElement = false;
  calendarCollectionView->isAccessibilityElement = false;
  calendarBack->isAccessibilityElement = true;
  accessibilityElements = {previousMonthButton, monthLabel, nextMonthButton};
  for (auto& label : weekDaysLabels)
    accessibilityElements.push_back(label);
  accessibilityElements.push_back(calendarBack);
  // Goes through the dates, not the cells, so that days are read in calendar order whatever order
  // visibleCells returns. A day that is accepted but has no cell on screen is left out.
  for (const auto& position : visibleDates.monthDates)
    if (calendarview::acceptsDay(position.date, true, isFutureDate))
      for (auto& cell : calendarCollectionView->visibleCells())
        if (cell->gridState() && cell->gridState()->date == position.date)
          if (auto day = std::dynamic_pointer_cast<DateCollectionCell>(cell)) {
            day->dateLabel->isAccessibilityElement = true;
            accessibilityElements.push_back(day->dateLabel);
          }
}

void CalendarView::layoutSubviews() {
  MessageView::layoutSubviews();
  auto b = bounds();
  calendarBack->setFrame(b);
  // For bounds of 350 × 308 the holder is 330 wide, the title takes 242 between the two 44-point
  // arrows, and the grid gets 330 × 240 from y = 68, below the title (44) and the weekday row
  // (24).
  pickerHolderView->setFrame({10, 0, std::max(0.0, b.size.width - 20), b.size.height});
  double width = pickerHolderView->bounds().size.width;
  previousMonthButton->setFrame({0, 0, 44, 44});
  nextMonthButton->setFrame({width - 44, 0, 44, 44});
  monthLabel->setFrame({44, 0, std::max(0.0, width - 88), 44});
  double column = width / 7;
  for (size_t i = 0; i < weekDaysLabels.size(); ++i)
    weekDaysLabels[i]->setFrame({column * static_cast<double>(i), 44, column, 24});
  calendarCollectionView->setFrame({0, 68, width, std::max(0.0, b.size.height - 68)});
  auto visible = calendarCollectionView->visibleDates();
  updateAccessibilityElements(visible);
  updateMonthLabel(visible);
}

}  // namespace vantaline
