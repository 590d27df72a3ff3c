#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

DatePicker::DatePicker() : date_(Clock::now()) {}

Date DatePicker::clamp(Date d) const {
  if (minimumDate && d < *minimumDate)
    return *minimumDate;
  if (maximumDate && d > *maximumDate)
    return *maximumDate;
  return d;
}

void DatePicker::setDate(Date date, bool) {
  date_ = clamp(date);
}

void DatePicker::userSetDate(Date date) {
  date_ = clamp(date);
  sendActions(ControlEvent::valueChanged);
}

}  // namespace platform::ui

namespace platform::ui {

Color DatePicker::outOfRangeColor() {
  return Color::white(0.78);
}

std::string DatePicker::shownText() const {
  return textFor(date_);
}

std::string DatePicker::textFor(Date date) const {
  DateFormatter formatter;
  formatter.setLocale(locale.value_or(Locale::current()));
  const bool showsDate = datePickerMode != DatePickerMode::time;
  const bool showsTime =
      datePickerMode == DatePickerMode::time || datePickerMode == DatePickerMode::dateAndTime;
  formatter.setDateStyle(showsDate ? DateFormatter::Style::medium : DateFormatter::Style::none);
  formatter.setTimeStyle(showsTime ? DateFormatter::Style::short_ : DateFormatter::Style::none);
  return formatter.string(date);
}

namespace {

enum class Field { hour24, hour12, minute, dayPeriod, day, month, year, wholeDay };

struct Column {
  Field field;
  std::string pattern;  // the locale's letters for the field ("HH", "h", "mm", "a", "MMM")
};

// The fields of a date pattern that a wheel turns, in the pattern's order; literals (quoted or
// not) and fields no wheel turns (the weekday, the era, seconds) are left out.
std::vector<Column> columnsOf(const std::string& pattern) {
  std::vector<Column> columns;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      const size_t end = pattern.find('\'', i + 1);
      i = end == std::string::npos ? pattern.size() : end + 1;
      continue;
    }
    size_t j = i;
    while (j < pattern.size() && pattern[j] == c)
      ++j;
    const std::string letters = pattern.substr(i, j - i);
    i = j;
    std::optional<Field> field;
    switch (c) {
      case 'H':
      case 'k':
        field = Field::hour24;
        break;
      case 'h':
      case 'K':
        field = Field::hour12;
        break;
      case 'm':
        field = Field::minute;
        break;
      case 'a':
      case 'b':
      case 'B':
        field = Field::dayPeriod;
        break;
      case 'd':
        field = Field::day;
        break;
      case 'M':
      case 'L':
        field = Field::month;
        break;
      case 'y':
      case 'u':
        field = Field::year;
        break;
      default:
        break;
    }
    if (field)
      columns.push_back({*field, letters});
  }
  return columns;
}

int wrapped(int value, int count) {
  return ((value % count) + count) % count;
}

}  // namespace

// The wheel turns one column per field of the date as the locale writes it: hours, minutes and
// (where the clock counts twelve hours) the half of the day for a time; day, month and year for a
// date; the day, then the time's columns, for both. Right to left the columns stand mirrored (an
// owner that wants them in reading order forces the wheel left to right).
std::vector<DatePicker::WheelColumn> DatePicker::wheelColumns() const {
  const Locale loc = locale.value_or(Locale::current());
  DateFormatter formatter;
  formatter.setLocale(loc);
  std::vector<Column> columns;
  if (datePickerMode == DatePickerMode::dateAndTime)
    columns.push_back({Field::wholeDay, ""});
  if (datePickerMode == DatePickerMode::date) {
    formatter.setDateStyle(DateFormatter::Style::medium);
    columns = columnsOf(formatter.dateFormat());
  } else {
    formatter.setTimeStyle(DateFormatter::Style::short_);
    for (const Column& c : columnsOf(formatter.dateFormat()))
      columns.push_back(c);
  }
  if (effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft)
    std::reverse(columns.begin(), columns.end());

  // A row of a column is the chosen date with that column's field turned `offset` rows; nullopt
  // past the column's ends (the day's two halves, and no date before year 1).
  const Calendar calendar;
  using C = Calendar::Component;
  const DateComponents now = calendar.dateComponents(
      {C::year, C::month, C::day, C::hour, C::minute, C::second, C::nanosecond}, date_);
  const int hour = now.hour.value_or(0), minute = now.minute.value_or(0);
  auto daysIn = [&](int year, int month) {
    DateComponents first;
    first.year = year;
    first.month = month;
    first.day = 1;
    auto d = calendar.date(first);
    auto range = d ? calendar.range(C::day, C::month, *d) : std::nullopt;
    return range ? range->upperBound - range->lowerBound : 31;
  };
  auto with = [&](const Column& column, int offset) -> std::optional<Date> {
    DateComponents c = now;
    switch (column.field) {
      case Field::hour24:
        c.hour = wrapped(hour + offset, 24);
        break;
      case Field::hour12:
        c.hour = hour / 12 * 12 + wrapped(hour % 12 + offset, 12);
        break;
      case Field::minute:
        c.minute = wrapped(minute + offset * std::max(1, minuteInterval), 60);
        break;
      case Field::dayPeriod: {
        const int half = hour / 12 + offset;
        if (half < 0 || half > 1)
          return std::nullopt;
        c.hour = half * 12 + hour % 12;
        break;
      }
      case Field::day:
        c.day = 1 + wrapped(*c.day - 1 + offset, daysIn(*c.year, *c.month));
        break;
      case Field::month:
        c.month = 1 + wrapped(*c.month - 1 + offset, 12);
        c.day = std::min(*c.day, daysIn(*c.year, *c.month));
        break;
      case Field::year:
        c.year = *c.year + offset;
        if (*c.year < 1)
          return std::nullopt;
        c.day = std::min(*c.day, daysIn(*c.year, *c.month));
        break;
      case Field::wholeDay:
        return calendar.dateByAdding(C::day, offset, date_);
    }
    return calendar.date(c);
  };

  std::vector<WheelColumn> wheel;
  for (const Column& column : columns) {
    DateFormatter text;
    text.setLocale(loc);
    if (column.field == Field::wholeDay)
      text.setLocalizedDateFormatFromTemplate("EEEMMMd");
    else
      text.setDateFormat(column.pattern);
    WheelColumn shown;
    auto rowAt = [&](int offset) -> std::optional<WheelRow> {
      auto d = with(column, offset);
      if (!d)
        return std::nullopt;
      return WheelRow{offset, text.string(*d), clamp(*d) == *d};
    };
    for (int offset = -wheelReach; offset <= wheelReach; ++offset)
      if (auto row = rowAt(offset))
        shown.rows.push_back(*row);
    wheel.push_back(std::move(shown));
  }
  return wheel;
}

// The wheel shows the chosen date in a band across the middle and, above and below it in each
// column, the neighbouring values of that column's field as far as they fit, fainter the further
// they are from the middle. Values out of range stay on the wheel, as every row of a wheel does,
// in a pale grey that says they cannot be taken. The columns stand side by side, each as wide as
// its widest value, a gap apart, the whole centred.
void DatePicker::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  Font font = graphics::FontRegistry::shared().systemFont(21);
  const double h = font.lineHeight();
  const double row = 1.5 * h;
  ctx.setFillColor(Color::white(0.94));
  ctx.fill(graphics::Path::rect(Rect(rect.origin.x, rect.midY() - row / 2, rect.size.width, row)));
  const int reach = std::min(wheelReach, static_cast<int>((rect.size.height / 2 - row / 2) / row));
  const std::vector<WheelColumn> columns = wheelColumns();
  const double gap = 24;
  std::vector<double> widths;
  double total = 0;
  for (const WheelColumn& column : columns) {
    double width = 0;
    for (const WheelRow& r : column.rows)
      width = std::max(width, AttributedString(r.text, {font}).size().width);
    widths.push_back(std::ceil(width));
    total += widths.back();
  }
  total += gap * static_cast<double>(std::max<size_t>(1, columns.size()) - 1);
  double x = rect.origin.x + std::max(0.0, (rect.size.width - total) / 2);
  for (size_t i = 0; i < columns.size(); ++i) {
    for (const WheelRow& r : columns[i].rows) {
      if (std::abs(r.offset) > reach)
        continue;
      const double alpha =
          r.offset == 0 ? 1.0 : std::max(0.25, 0.7 - 0.15 * (std::abs(r.offset) - 1));
      const Color ink = r.inRange ? Color::white(0, alpha) : outOfRangeColor();
      AttributedString s(r.text, {font, ink},
                         {TextAlignment::center, LineBreakMode::byTruncatingTail});
      // Centred on its row by its own height: a line of Arabic stands taller than the font's.
      const double textHeight = std::max(h, s.size().height);
      ctx.drawText(s,
                   Rect(x, rect.midY() + r.offset * row - textHeight / 2, widths[i], textHeight));
    }
    x += widths[i] + gap;
  }
}

}  // namespace platform::ui
