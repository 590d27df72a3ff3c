/*
 * Draws the strip's day, week and month cells, which share one base class for the label's creation
 * and its rounded layout. A configure() call compares the cell's period with the selected one,
 * derives a state and styles the label to match. Text is not part of that: the caller writes it
 * into the public label. Because configure() sets the state anew, a reused cell does not keep the
 * look of the period it showed before.
 */
#include "insights/HistoricInsightCalendarCells.h"

#include <cmath>

#include "platform/foundation/Calendar.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace insightcalendar {

using platform::Date;
using platform::graphics::Color;

constexpr const char* blue = "#0168B5";

// Rounded to whole milliseconds, so that dates can be compared as integers without fractions of a
// second in the way.
int64_t milliseconds(Date date) {
  return std::llround(date.timeIntervalSince1970 * 1000);
}

// The moment a cell compares with the start of today.
int64_t cellTime(Date date, bool useLocalMidnight) {
  return useLocalMidnight ? milliseconds(startOfDay(date))
                          : Utilities::localTimestamp(milliseconds(date));
}

// The comparison is strict: a period that starts exactly at today's midnight is not in the future.
bool startsAfterToday(int64_t time) {
  return time > milliseconds(startOfDay(Date::now()));
}

// The three states share their codes, so one look serves the day, week and month cells.
template <class State>
void applyLook(platform::ui::Label& label, State state) {
  // The fading of a future cell adds up: the text colour has opacity 0.5 and the label another
  // 0.5, about 0.25 together, against 0.5 for a past cell and 1 for the current one.
  const bool current = state == State::current;
  label.setTextColor(colorFromHexString(blue, current ? 1 : 0.5));
  label.setBackgroundColor(current ? Color::whiteColor() : Color::clear());
  label.setAlpha(state == State::future ? 0.5 : 1);
  // The border keeps its width in every state and merely turns clear, so the label does not change
  // size with the selection.
  setBorderColor(label, current ? colorFromHexString(blue, 1) : Color::clear());
}

template <class State>
State state(bool samePeriod, int64_t cellTime) {
  // The selected period wins over the clock: a selected cell is current even if it starts after
  // today.
  if (samePeriod)
    return State::current;
  return startsAfterToday(cellTime) ? State::future : State::past;
}

}  // namespace insightcalendar

using platform::Date;

HistoricInsightCalendarCell::HistoricInsightCalendarCell(double horizontalInset,
                                                         double verticalInset)
    : horizontalInset_(horizontalInset), verticalInset_(verticalInset) {}

// The derived constructors call this while setting up their own label member, so that member and
// label_ point to the same label. It must run before the first layout, which uses label_ without a
// check.
std::shared_ptr<platform::ui::Label> HistoricInsightCalendarCell::makeLabel() {
  label_ = std::make_shared<platform::ui::Label>(bounds());
  label_->setTextAlignment(platform::ui::TextAlignment::center);
  label_->setFont(appFont(FontStyle::bold, 15));
  label_->adjustsFontSizeToFitWidth = true;
  label_->setTextColor(colorFromHexString(insightcalendar::blue, 1));
  label_->setClipsToBounds(true);
  setBorderWidth(*label_, 1.5);
  contentView()->addSubview(label_);
  return label_;
}

void HistoricInsightCalendarCell::layoutSubviews() {
  platform::ui::CollectionViewCell::layoutSubviews();
  auto frame = bounds().insetBy(horizontalInset_, verticalInset_);
  label_->setFrame(frame);
  // Half the height rounds the ends fully. A day cell of 50 by 40 with insets 7 and 2 leaves 36 by
  // 36 and radius 18, a circle; a week cell of 128 by 40 leaves 120 by 36, a pill.
  setCornerRadius(*label_, frame.size.height / 2);
}

HistoricInsightCalendarDateCell::HistoricInsightCalendarDateCell()
    : HistoricInsightCalendarCell(7, 2), dateLabel(makeLabel()) {}

void HistoricInsightCalendarDateCell::configure(Date date,
                                                Date selectedDate,
                                                bool useLocalMidnight,
                                                const std::optional<std::string>& regionName) {
  using Component = platform::Calendar::Component;
  auto region = calendar(regionName, platform::Calendar::current());
  const auto cell =
      region.dateComponents({Component::day, Component::month, Component::year}, date);
  const auto selected =
      region.dateComponents({Component::day, Component::month, Component::year}, selectedDate);
  // Day, month and year are compared together, so the 5th of one month does not match the 5th of
  // another.
  dayState = insightcalendar::state<InsightDayState>(
      cell == selected, insightcalendar::cellTime(date, useLocalMidnight));
  updateAppearance();
}

void HistoricInsightCalendarDateCell::updateAppearance() {
  insightcalendar::applyLook(*dateLabel, dayState);
}

HistoricInsightCalendarMonthCell::HistoricInsightCalendarMonthCell()
    : HistoricInsightCalendarCell(4, 2), monthLabel(makeLabel()) {}

void HistoricInsightCalendarMonthCell::configure(Date date,
                                                 Date selectedDate,
                                                 bool useLocalMidnight) {
  using Component = platform::Calendar::Component;
  auto current = platform::Calendar::current();
  // The year is part of the comparison, since the strip holds the same month of many years.
  const auto cell = current.dateComponents({Component::month, Component::year}, date);
  const auto selected = current.dateComponents({Component::month, Component::year}, selectedDate);
  monthState = insightcalendar::state<InsightMonthState>(
      cell == selected, insightcalendar::cellTime(date, useLocalMidnight));
  updateAppearance();
}

void HistoricInsightCalendarMonthCell::updateAppearance() {
  insightcalendar::applyLook(*monthLabel, monthState);
}

HistoricInsightCalendarWeekCell::HistoricInsightCalendarWeekCell()
    : HistoricInsightCalendarCell(4, 2), weekLabel(makeLabel()) {}

// State and look change together here, which is why the state is private in this cell.
void HistoricInsightCalendarWeekCell::setWeekState(InsightWeekState state) {
  weekState_ = state;
  updateWeekState();
}

void HistoricInsightCalendarWeekCell::configure(Date weekStartDate,
                                                Date selectedWeekStartDate,
                                                bool isLocalTime) {
  using insightcalendar::milliseconds;
  // With isLocalTime both sides are reduced to midnight and must then be equal. The caller has to
  // pass the first day of the selected week: a Wednesday would not match the week that contains
  // it.
  const int64_t week = isLocalTime ? milliseconds(startOfDay(weekStartDate))
                                   : Utilities::localTimestamp(milliseconds(weekStartDate));
  const int64_t selected = isLocalTime ? milliseconds(startOfDay(selectedWeekStartDate))
                                       : milliseconds(selectedWeekStartDate);
  setWeekState(insightcalendar::state<InsightWeekState>(week == selected, week));
}

void HistoricInsightCalendarWeekCell::updateWeekState() {
  insightcalendar::applyLook(*weekLabel, weekState_);
}

}  // namespace vantaline
