#include "ui/HistoryDates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/TimeFormat.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/TimeZone.h"
#include "ui/ComponentContext.h"
#include "ui/DisplayFormat.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace historydates {

using platform::Calendar;
using platform::Date;
using Component = platform::Calendar::Component;

// A formatter of a pattern (or a localised template), locale and zone, made once per thread.
const platform::DateFormatter& formatter(const std::string& pattern,
                                         bool isTemplate,
                                         const std::string& localeIdentifier,
                                         const platform::TimeZone& zone) {
  thread_local std::map<std::string, std::unique_ptr<platform::DateFormatter>> cache;
  std::string key = std::string(isTemplate ? "t|" : "p|") + pattern + "|" + localeIdentifier + "|" +
                    zone.identifier();
  auto found = cache.find(key);
  if (found != cache.end())
    return *found->second;
  if (cache.size() > 256)
    cache.clear();
  auto made = std::make_unique<platform::DateFormatter>();
  // Western digits in every language, as every other number the app writes.
  made->setLocale(displayLocale(localeIdentifier));
  made->setTimeZone(zone);
  if (isTemplate)
    made->setLocalizedDateFormatFromTemplate(pattern);
  else
    made->setDateFormat(pattern);
  return *cache.emplace(key, std::move(made)).first->second;
}

platform::TimeZone zoneOfOffset(int secondsFromGMT) {
  return platform::TimeZone::createWithSecondsFromGMT(secondsFromGMT)
      .value_or(platform::TimeZone::current());
}

Calendar calendarIn(const std::optional<platform::TimeZone>& zone) {
  Calendar calendar = Calendar::current();
  if (zone)
    calendar.setTimeZone(*zone);
  return calendar;
}

std::optional<Date> startOfWeekIn(const Calendar& calendar, Date date) {
  int weekday = calendar.component(Component::weekday, date);
  int back = (weekday - calendar.firstWeekday() + 7) % 7;
  auto day = calendar.dateByAdding(Component::day, -back, date);
  if (!day)
    return std::nullopt;
  return calendar.startOfDay(*day);
}

// The last second of the period of `length` that starts at `start`. From the first moment of a
// day it is the first moment of the day the period reaches, less a second: a period starting on
// a day whose midnight the clocks skip starts at 01:00 and still ends at 23:59:59 of its last
// day, not an hour into the next period. From any other moment, the moment `length` later less a
// second.
std::optional<Date> periodEndIn(const Calendar& calendar, Date start, Component unit, int length) {
  if (calendar.startOfDay(start) == start) {
    auto next = calendar.dateByAdding(unit, length, start);
    if (!next)
      return std::nullopt;
    return calendar.startOfDay(*next).addingTimeInterval(-1);
  }
  platform::DateComponents step;
  if (unit == Component::month)
    step.month = length;
  else
    step.day = length;
  step.second = -1;
  return calendar.dateByAdding(step, start);
}

Date endOfWeekIn(const Calendar& calendar, Date date) {
  return periodEndIn(calendar, date, Component::day, 7).value_or(Date::now());
}

// The week label with the formatters of one list build.
std::string weekLabel(Date start,
                      Date end,
                      const platform::DateFormatter& dayMonth,
                      const platform::DateFormatter& year) {
  return dayRangeText(start, end, [&](Date date, bool withYear) {
    return withYear ? dayMonth.string(date) + ", " + year.string(date) : dayMonth.string(date);
  });
}

// The weeks from the week of `from` while the cursor is not later than `to` (and, with `before`,
// while the cursor's week starts before it).
std::vector<WeeklyDateComponents> weeks(Date from,
                                        Date to,
                                        std::optional<Date> before,
                                        const std::string& dayMonthPattern) {
  std::vector<WeeklyDateComponents> list;
  Calendar calendar = Calendar::current();
  std::string language = appLocalizedLanguage();
  auto zone = platform::TimeZone::current();
  const auto& dayMonth = formatter(dayMonthPattern, false, language, zone);
  const auto& year = formatter("yyyy", false, language, zone);
  Date cursor = from;
  while (!(cursor > to)) {
    auto start = startOfWeekIn(calendar, cursor);
    if (!start || (before && !(*start < *before)))
      break;
    Date end = endOfWeekIn(calendar, *start);
    list.push_back({end, *start, weekLabel(*start, end, dayMonth, year)});
    Date next = calendar.dateByAdding(Component::day, 1, end).value_or(Date::now());
    // A step that does not move forward would never end.
    if (next <= cursor)
      break;
    cursor = next;
  }
  return list;
}

std::vector<MonthlyDateComponents> months(const std::vector<Date>& dates,
                                          std::optional<Date> before) {
  const auto& label =
      formatter("MMM yyyy", false, appLocalizedLanguage(), platform::TimeZone::current());
  std::vector<MonthlyDateComponents> list;
  list.reserve(dates.size());
  for (Date date : dates)
    if (!before || date < *before)
      list.push_back({date, label.string(date)});
  return list;
}

}  // namespace historydates

using historydates::Component;
using platform::Calendar;
using platform::Date;

std::optional<Date> startOfWeek(Date date) {
  return historydates::startOfWeekIn(Calendar::current(), date);
}

bool DateRangeComponents::operator==(const DateRangeComponents& other) const {
  return Calendar::current().isDate(startDate, other.startDate);
}

std::optional<Date> startOfWeek(Date date, const std::optional<std::string>& regionCode) {
  return historydates::startOfWeekIn(vantaline::calendar(regionCode, Calendar::current()), date);
}

bool isFirstDayOfWeek(Date date, bool inGMT, const std::optional<std::string>& regionCode) {
  Calendar calendar = vantaline::calendar(regionCode, Calendar::current());
  if (inGMT)
    calendar.setTimeZone(platform::TimeZone::gmt());
  return calendar.component(Component::weekday, date) == calendar.firstWeekday();
}

Date endOfWeek(Date date, const std::optional<std::string>& regionCode) {
  return historydates::endOfWeekIn(vantaline::calendar(regionCode, Calendar::current()), date);
}

std::optional<Date> startOfWeek(const Calendar& calendar, Date date) {
  return historydates::startOfWeekIn(calendar, date);
}

Date endOfWeek(const Calendar& calendar, Date date) {
  return historydates::endOfWeekIn(calendar, date);
}

std::optional<Date> startOfMonth(Date date) {
  Calendar calendar = Calendar::current();
  platform::DateComponents parts;
  parts.year = calendar.component(Component::year, date);
  parts.month = calendar.component(Component::month, date);
  return calendar.date(parts);
}

std::optional<Date> plusOneMonthMinusOneSecond(Date date) {
  return historydates::periodEndIn(Calendar::current(), date, Component::month, 1);
}

std::vector<Date> monthStartDates(Date from, Date to) {
  std::vector<Date> dates;
  Calendar calendar = Calendar::current();
  // Each date is the first date plus whole months, so the first date's day of month comes back
  // after a short month.
  for (int months = 0;; ++months) {
    auto date = calendar.dateByAdding(Component::month, months, from);
    if (!date || *date > to)
      break;
    dates.push_back(*date);
  }
  return dates;
}

Date startOfWeekOfMonth(Date date, const std::optional<platform::TimeZone>& timeZone) {
  Calendar calendar = historydates::calendarIn(timeZone);
  auto start = historydates::startOfWeekIn(calendar, date);
  if (!start)
    return Date::now();
  auto parts =
      calendar.dateComponents({Component::hour, Component::minute, Component::second}, date);
  return calendar
      .dateBySettingHour(parts.hour.value_or(0), parts.minute.value_or(0), parts.second.value_or(0),
                         calendar.startOfDay(*start))
      .value_or(Date::now());
}

std::vector<Date> weeklyDates(Date from,
                              Date until,
                              const std::optional<platform::TimeZone>& zone) {
  std::vector<Date> dates;
  if (from > until)
    return dates;
  Calendar calendar = historydates::calendarIn(zone);
  Date current = startOfWeekOfMonth(from, zone);
  dates.push_back(current);
  while (current < until) {
    auto next = calendar.dateByAdding(Component::day, 7, current);
    if (!next)
      break;
    current = *next;
    if (current <= until)
      dates.push_back(current);
  }
  return dates;
}

std::vector<Date> monthlyDates(Date from, Date until, int secondsFromGMT) {
  std::vector<Date> dates;
  if (!(from < until))
    return dates;
  Calendar calendar = historydates::calendarIn(historydates::zoneOfOffset(secondsFromGMT));
  int months = calendar.dateComponents(Component::month, from, until).month.value_or(0);
  for (int i = 0; i <= months; ++i)
    if (auto date = calendar.dateByAdding(Component::month, i, from))
      dates.push_back(*date);
  return dates;
}

Date nextPeriodStart(Date date, ReadingFetchType type) {
  Calendar calendar = Calendar::current();
  std::optional<Date> next;
  switch (type) {
    case ReadingFetchType::daily:
      next = calendar.dateByAdding(Component::day, 1, date);
      break;
    case ReadingFetchType::weekly:
      if (auto start = startOfWeek(date))
        next = calendar.dateByAdding(Component::day, 7, *start);
      break;
    case ReadingFetchType::monthly:
      next = calendar.dateByAdding(Component::month, 1, date);
      break;
    default:
      next = date;
  }
  if (!next || *next > Date::now())
    return date;
  return *next;
}

Date previousPeriodStart(Date date, ReadingFetchType type) {
  Calendar calendar = Calendar::current();
  std::optional<Date> previous;
  switch (type) {
    case ReadingFetchType::daily:
      previous = calendar.dateByAdding(Component::day, -1, date);
      break;
    case ReadingFetchType::weekly:
      if (auto start = startOfWeek(date))
        previous = calendar.dateByAdding(Component::day, -7, *start);
      break;
    case ReadingFetchType::monthly:
      previous = calendar.dateByAdding(Component::month, -1, date);
      break;
    default:
      break;
  }
  return previous.value_or(date);
}

std::optional<Date> periodEndDate(Date date, ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::daily:
      return historydates::periodEndIn(Calendar::current(), date, Component::day, 1);
    case ReadingFetchType::weekly:
      return endOfWeek(date);
    case ReadingFetchType::monthly:
    case ReadingFetchType::halfYearly:
      return plusOneMonthMinusOneSecond(date);
    default:
      return Date::now();
  }
}

std::vector<WeeklyDateComponents> weeklyDateComponents(Date from,
                                                       Date to,
                                                       const std::string& dayMonthPattern) {
  return historydates::weeks(from, to, std::nullopt, dayMonthPattern);
}

std::vector<WeeklyDateComponents> weeklyDateComponentsBefore(Date from,
                                                             Date before,
                                                             const std::string& dayMonthPattern) {
  auto stop = startOfWeek(before);
  if (!stop)
    return {};
  return historydates::weeks(from, before, stop, dayMonthPattern);
}

std::vector<MonthlyDateComponents> monthlyDateComponents(Date from, Date to) {
  return historydates::months(monthStartDates(from, to), std::nullopt);
}

std::vector<MonthlyDateComponents> monthlyDateComponentsBefore(Date from, Date before) {
  return historydates::months(monthStartDates(from, before), before);
}

std::string weekDayMonthPattern(const std::string& preferredDateFormat) {
  return preferredDateFormat == "dd MMM, yyyy" ? "dd MMM" : "MMM dd";
}

std::string dayRangeText(Date startDate,
                         Date endDate,
                         const std::function<std::string(Date, bool withYear)>& day,
                         bool yearFirst) {
  const std::string start = day(startDate, true);
  const std::string end = day(endDate, true);
  if (start == end)
    return start;
  const bool sameYear = formattedDate(startDate, "yyyy", "en_US_POSIX") ==
                        formattedDate(endDate, "yyyy", "en_US_POSIX");
  if (!sameYear)
    return start + " - " + end;
  if (yearFirst)
    return start + " - " + day(endDate, false);
  return day(startDate, false) + " - " + end;
}

std::string weeklyDateRangeString(Date startDate,
                                  Date endDate,
                                  const std::string& dayMonthPattern) {
  return dayRangeText(startDate, endDate, [&](Date date, bool withYear) {
    const std::string dayMonth = formattedDate(date, dayMonthPattern);
    return withYear ? dayMonth + ", " + formattedDate(date, "yyyy") : dayMonth;
  });
}

std::string monthlyDateString(Date date) {
  return formattedDate(date, "MMM yyyy");
}

std::string customDateRangeString(Date startDate, Date endDate) {
  const std::string language = appLocalizedLanguage();
  const auto zone = platform::TimeZone::current();
  const auto& withYear = historydates::formatter("MMM dd, yyyy", true, language, zone);
  const auto& withoutYear = historydates::formatter("MMM dd", true, language, zone);
  return dayRangeText(
      startDate, endDate,
      [&](Date date, bool year) { return (year ? withYear : withoutYear).string(date); },
      withYear.dateFormat().starts_with('y'));
}

std::string formattedDate(Date date,
                          const std::string& pattern,
                          const std::optional<std::string>& localeIdentifier) {
  return historydates::formatter(pattern, false, localeIdentifier.value_or(appLocalizedLanguage()),
                                 platform::TimeZone::current())
      .string(date);
}

std::string dateString(Date date,
                       int secondsFromGMT,
                       const std::string& localeIdentifier,
                       const std::string& format) {
  return historydates::formatter(format, false, localeIdentifier,
                                 historydates::zoneOfOffset(secondsFromGMT))
      .string(date);
}

int64_t integerValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  constexpr int64_t limit = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    if (value > (limit - digit) / 10)
      return negative ? std::numeric_limits<int64_t>::min() : limit;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

ReadingDate readingDate(int64_t startDateMilliseconds, const std::string& timeZoneText) {
  return {Date(static_cast<double>(startDateMilliseconds) / 1000.0), integerValue(timeZoneText)};
}

ReadingDate currentReadingDate() {
  const Date now = Date::now();
  return {now, platform::TimeZone::current().secondsFromGMT(now)};
}

int64_t localMilliseconds(const ReadingDate& value) {
  return millisecondsFromSeconds(value.date.timeIntervalSince1970 +
                                 static_cast<double>(value.timeZone));
}

std::string readingDateString(const ReadingDate& value,
                              const std::string& localeIdentifier,
                              const std::string& format) {
  // An offset beyond any zone's gives the device's zone, as an unknown offset does.
  const bool fits = value.timeZone >= std::numeric_limits<int>::min() &&
                    value.timeZone <= std::numeric_limits<int>::max();
  const platform::TimeZone zone = fits
                                      ? historydates::zoneOfOffset(static_cast<int>(value.timeZone))
                                      : platform::TimeZone::current();
  return historydates::formatter(format, false, localeIdentifier, zone).string(value.date);
}

std::string localizedDateFormat(const std::string& dateTemplate,
                                const std::string& localeIdentifier) {
  std::string pattern =
      historydates::formatter(dateTemplate, true, localeIdentifier, platform::TimeZone::current())
          .dateFormat();
  return pattern.empty() ? dateTemplate : pattern;
}

std::string templateDateString(Date date, const std::string& localeIdentifier) {
  return historydates::formatter("MMM dd, yyyy", true, localeIdentifier,
                                 platform::TimeZone::current())
      .string(date);
}

std::string yearString(Date date) {
  return formattedDate(date, "yyyy");
}

bool isInLaterYear(Date date, Date than) {
  return std::stoi("0" + yearString(date)) > std::stoi("0" + yearString(than));
}

std::string numericDateString(Date date, const std::string& localeIdentifier, bool monthFirst) {
  return formattedDate(date, monthFirst ? "MM/dd/yyyy" : "dd/MM/yyyy", localeIdentifier);
}

std::string dateFormatTemplate(bool monthYear) {
  if (!monthYear)
    return "MMM dd, yyyy";
  std::string pattern = historydates::formatter("MMM, yyyy", true, appLocalizedLanguage(),
                                                platform::TimeZone::current())
                            .dateFormat();
  return pattern.empty() ? "MMM yyyy" : pattern;
}

std::string formatDate(Date date,
                       int secondsFromGMT,
                       const std::string& localeIdentifier,
                       bool monthYear) {
  return historydates::formatter(monthYear ? "MMM, yyyy" : "MMM dd, yyyy", true, localeIdentifier,
                                 historydates::zoneOfOffset(secondsFromGMT))
      .string(date);
}

std::string reformatDateString(const std::string& text,
                               const std::string& localeIdentifier,
                               bool longStyle,
                               bool withWeekday,
                               bool monthYear,
                               bool monthDay) {
  if (text.empty())
    return "";
  // The text is a calendar day: it is read and written in a zone without daylight saving, where
  // every day has its midnight (the phone's zone may skip it on the day its clocks go forward).
  auto zone =
      platform::TimeZone::createWithSecondsFromGMT(0).value_or(platform::TimeZone::current());
  // The day is read and written in the locale's own order of "MMM dd, yyyy", as formatDate()
  // writes it (an Arabic day is not "MMM dd, yyyy" in Arabic month names and digits).
  auto form = [&]() -> const platform::DateFormatter& {
    return monthYear
               ? historydates::formatter(dateFormatTemplate(true), false, localeIdentifier, zone)
               : historydates::formatter(dateFormatTemplate(false), true, localeIdentifier, zone);
  };
  auto date = form().date(text);
  if (!date)
    return "";
  auto written = [&] {
    if (!longStyle)
      return form().string(*date);
    platform::DateFormatter longDate;
    longDate.setLocale(displayLocale(localeIdentifier));
    longDate.setTimeZone(zone);
    longDate.setDateStyle(platform::DateFormatter::Style::long_);
    longDate.setTimeStyle(platform::DateFormatter::Style::none);
    return longDate.string(*date);
  };
  // The weekday's name is in the phone's language, whatever the locale of the date.
  if (withWeekday)
    return historydates::formatter("EEEE", false, platform::Locale::current().identifier(), zone)
               .string(*date) +
           " " + written();
  if (monthDay)
    return historydates::formatter("MMM dd", true, localeIdentifier, zone).string(*date);
  return written();
}

bool isMonthNotAfter(const std::string& first,
                     const std::string& second,
                     const std::string& localeIdentifier) {
  const auto& reader =
      historydates::formatter("MMMM yyyy", false, localeIdentifier, platform::TimeZone::current());
  Date now = Date::now();
  Date firstDate = reader.date(first).value_or(now);
  Date secondDate = reader.date(second).value_or(now);
  Calendar calendar = Calendar::current();
  auto monthIndex = [&calendar](Date date) {
    return calendar.component(Component::year, date) * 12 +
           calendar.component(Component::month, date);
  };
  return monthIndex(secondDate) <= monthIndex(firstDate);
}

std::string timeString(Date date, int secondsFromGMT) {
  thread_local std::map<std::string, std::unique_ptr<platform::DateFormatter>> cache;
  auto zone = historydates::zoneOfOffset(secondsFromGMT);
  std::string language = appLocalizedLanguage();
  std::string key = language + "|" + zone.identifier();
  auto& made = cache[key];
  if (!made) {
    made = std::make_unique<platform::DateFormatter>();
    made->setLocale(displayLocale(language));
    made->setTimeZone(zone);
    made->setDateStyle(platform::DateFormatter::Style::none);
    made->setTimeStyle(platform::DateFormatter::Style::short_);
  }
  return made->string(date);
}

std::string twelveHourTimePattern(const std::string& localeIdentifier) {
  std::string pattern = localizedDateFormat("hmma", localeIdentifier);
  // The hour of a 12-hour clock counts 1 to 12 ("K" would count 0 to 11).
  std::replace(pattern.begin(), pattern.end(), 'K', 'h');
  // The marker stands one plain blank from the time, as the times typed in and read back have it
  // (the locale data may put a narrow no-break space there).
  for (size_t at; (at = pattern.find("\u202F")) != std::string::npos;)
    pattern.replace(at, 3, " ");
  return pattern;
}

std::string strippedTimeText(const std::string& text) {
  static const std::string stripped = "!@#$%^&*()_?><";
  std::string result;
  result.reserve(text.size());
  for (const std::string& character : platform::graphemes(text))
    if (character.size() != 1 || stripped.find(character[0]) == std::string::npos)
      result += character;
  return result;
}

std::string convertTimeString(const std::string& time,
                              std::optional<bool> to24Hour,
                              const std::string& localeIdentifier) {
  if (!to24Hour)
    return time;
  const platform::Locale device = platform::Locale::current();
  const bool japanese = device.languageCode() == std::optional<std::string>("ja");
  const std::string posix = "en_US_POSIX";
  const std::string readLocale = japanese ? device.identifier() : posix;
  const auto zone = platform::TimeZone::current();
  using historydates::formatter;
  // Most times come written in the caller's language (the app's), with that language's own
  // day-period marker (Arabic's, or English "PM" on a phone set to Japanese): a text the phone's
  // forms do not read is read in that language's 12-hour form, then in the plain English one.
  const auto readTwelveHourElsewhere = [&](const std::string& text) {
    auto date = formatter(twelveHourTimePattern(localeIdentifier), false, localeIdentifier, zone)
                    .date(text);
    if (!date && readLocale != posix)
      date = formatter("h:mm a", false, posix, zone).date(text);
    return date;
  };
  if (*to24Hour) {
    const std::string text = strippedTimeText(time);
    auto date = formatter("h:mm a", false, readLocale, zone).date(text);
    if (!date)
      date = formatter("ah:mm", false, device.identifier(), zone).date(text);
    if (!date)
      date = readTwelveHourElsewhere(text);
    if (!date)
      return time;
    return formatter("HH:mm", false, localeIdentifier, zone).string(*date);
  }
  if (is12HourTimeFormat()) {
    const auto& output =
        formatter(twelveHourTimePattern(localeIdentifier), false, localeIdentifier, zone);
    auto date = formatter(japanese ? "ah:mm" : "h:mm a", false, readLocale, zone).date(time);
    if (!date)
      date = formatter(japanese ? "ah:mm" : "H:mm", false, readLocale, zone).date(time);
    return strippedTimeText(date ? output.string(*date) : time);
  }
  const std::string text = strippedTimeText(time);
  auto date = formatter("H:mm", false, device.identifier(), zone).date(text);
  if (!date)
    date = readTwelveHourElsewhere(text);
  if (!date)
    return "";
  const auto region = componentContext().selectedRegionCode();
  const bool regional = region && (*region == "EU" || *region == "AF" || *region == "ME");
  const std::string& written = regional ? localeIdentifier : posix;
  return formatter(twelveHourTimePattern(written), false, written, zone).string(*date);
}

std::string dayMonthFormat() {
  const std::string language = appLocalizedLanguage();
  if (language == "en-US")
    return "MMM dd";
  if (language == "en-GB" || language == "fr" || language == "it")
    return "dd MMM";
  if (language == "de")
    return "dd. MMM";
  if (language == "es")
    return "dd 'de' MMM";
  const std::string region = componentContext().profileRegionCode().value_or("NA");
  return region == "EU" || region == "ME" || region == "AF" ? "dd MMM" : "MMM dd";
}

std::string twoDigitDayPattern(const std::string& pattern) {
  if (pattern.find("MMM") == std::string::npos)
    return pattern;
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'')
      quoted = !quoted;
    const bool lone = c == 'd' && !quoted && (i == 0 || pattern[i - 1] != 'd') &&
                      (i + 1 == pattern.size() || pattern[i + 1] != 'd');
    out += lone ? "dd" : std::string(1, c);
  }
  return out;
}

std::string monthName(Date date) {
  return formattedDate(date, "MMMM");
}

std::string englishWeekdayName(Date date) {
  return historydates::formatter("EEEE", false, "en_US", platform::TimeZone::current())
      .string(date);
}

std::string shortTimeString(Date date) {
  platform::DateFormatter formatter;
  formatter.setLocale(displayLocale(platform::Locale::current().identifier()));
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateStyle(platform::DateFormatter::Style::none);
  formatter.setTimeStyle(platform::DateFormatter::Style::short_);
  return formatter.string(date);
}

std::string yesterdayDateString(const std::string& localeIdentifier) {
  auto yesterday =
      platform::Calendar::current().dateByAdding(historydates::Component::day, -1, Date::now());
  if (!yesterday)
    return "";
  return historydates::formatter("MMM dd, yyyy", true, localeIdentifier,
                                 platform::TimeZone::current())
      .string(*yesterday);
}

std::string convertDateString(const std::string& text,
                              const std::string& fromFormat,
                              const std::string& toFormat,
                              const std::string& localeIdentifier) {
  const auto zone = platform::TimeZone::current();
  auto date = historydates::formatter(fromFormat, false, localeIdentifier, zone).date(text);
  if (!date)
    return "";
  return historydates::formatter(toFormat, false, localeIdentifier, zone).string(*date);
}

std::optional<Date> parseDateTimeString(const std::string& text,
                                        const std::string& timeFormat,
                                        bool northAmericanCountry) {
  const platform::Locale locale = platform::Locale::current();
  const auto zone = platform::TimeZone::current();
  const std::string numeric = northAmericanCountry ? "MM/dd/yyyy " : "dd/MM/yyyy ";
  for (const std::string& prefix :
       {std::string("MMM dd, yyyy "), std::string("dd MMM, yyyy "), numeric})
    if (auto date = historydates::formatter(prefix + timeFormat, false, locale.identifier(), zone)
                        .date(text))
      return date;
  return std::nullopt;
}

bool isFutureDateString(const std::string& text) {
  auto date = parseDateTimeString(text, "", componentContext().monthFirst());
  return date && *date > Date::now();
}

std::optional<std::string> displayTimeString(int hour,
                                             int minute,
                                             std::optional<bool> to24Hour,
                                             const std::string& localeIdentifier) {
  // Today's wall-clock hour and minute (not hours counted from midnight: a daylight-saving day
  // has 23 or 25 of them).
  const platform::Calendar calendar = platform::Calendar::current();
  using C = historydates::Component;
  platform::DateComponents time = calendar.dateComponents({C::year, C::month, C::day}, Date::now());
  time.hour = hour;
  time.minute = minute;
  auto date = calendar.date(time);
  if (!date)
    return std::nullopt;
  return convertTimeString(shortTimeString(*date), to24Hour.value_or(false), localeIdentifier);
}

}  // namespace vantaline
