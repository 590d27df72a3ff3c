// HistoryDates: the date arithmetic and date texts every history builds on: the period kinds of
// the history screens and of the date-range bar, the week and month periods with their labels and
// how their lists are generated, week and month bounds, period steps, the localised templates and
// the conversions between displayed date and time texts. All arithmetic uses the current calendar
// (its zone and first weekday) at the moment of the call; both ends of a period are inclusive
// instants (a week ends 7 days minus 1 second after its start, a month 1 month minus 1 second
// after its first midnight). Formatters are made once per pattern, locale and zone and kept per
// thread, so a list build formats hundreds of labels without making a formatter for each. Any
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"

namespace platform {
class Calendar;
class TimeZone;
}  // namespace platform

namespace vantaline {

// The period kind of a history view model; the raw values are stored by the screens.
enum class ReadingFetchType { daily = 1, weekly, monthly, custom, all, yearly, halfYearly };

// The date-range bar's filter. Only weekly, monthly and halfYearly have period cells; halfYearly
// shows the month periods.
enum class DateSelectionType { all, weekly, monthly, yearly, custom, halfYearly };

// A reading's moment with the offset from GMT (seconds, east positive) under which it was
// measured: graphs draw, compare and label it at the wall-clock time of that place. Equal when
// both the instant and the offset are equal; hashes the same way, so graph code can keep the
// values it looks up in a set.
struct ReadingDate {
  platform::Date date;
  int64_t timeZone = 0;
  bool operator==(const ReadingDate&) const = default;
};

// A stored reading's value: its start in milliseconds since 1970, and its time-zone text read
// as a decimal integer (leading blanks skipped, an optional sign, the leading digits; 0 when the
// text does not begin with a number; saturated at the 64-bit bounds).
ReadingDate readingDate(int64_t startDateMilliseconds, const std::string& timeZoneText);
// Now, at the current zone's offset.
ReadingDate currentReadingDate();
// The integer value of a text, read as above.
int64_t integerValue(const std::string& text);
// The local moment (date moved forward by the offset) in milliseconds since 1970, rounded: the
// scale of a stored reading's local measurement date.
int64_t localMilliseconds(const ReadingDate& value);
// The date with the pattern and locale in the fixed zone of the value's offset (the device's zone
// when no zone has that offset).
std::string readingDateString(const ReadingDate& value,
                              const std::string& localeIdentifier,
                              const std::string& format);
// The pattern the locale derives from a date template; the template itself when none.
std::string localizedDateFormat(const std::string& dateTemplate,
                                const std::string& localeIdentifier);

struct WeeklyDateComponents {
  platform::Date endDate;
  platform::Date startDate;
  std::string dateString;
};

// dateValue is an instant inside the month (the list's first date stepped by whole months), not
// the month's first instant.
struct MonthlyDateComponents {
  platform::Date dateValue;
  std::string dateString;
};

// A start-and-end pair of the historic-insight header. Two pairs are equal when their starts fall
// on the same calendar day (day, month and year in the current calendar; a region's calendar only
// differs in where its weeks begin); the ends are not compared.
struct DateRangeComponents {
  platform::Date endDate;
  platform::Date startDate;
  bool operator==(const DateRangeComponents& other) const;
};

// Period bounds.
// Local midnight of the latest day on or before the date that is the calendar's first weekday.
std::optional<platform::Date> startOfWeek(platform::Date date);
// The same in the region's calendar: from Monday for the region codes "EU", "AF" and "ME", else
// the current calendar's first weekday.
std::optional<platform::Date> startOfWeek(platform::Date date,
                                          const std::optional<std::string>& regionCode);
// Whether the date falls on the first weekday of the region's calendar (as above), on the phone's
// zone or (inGMT) in GMT.
bool isFirstDayOfWeek(platform::Date date,
                      bool inGMT,
                      const std::optional<std::string>& regionCode);
// The date plus 7 days minus 1 second (from a day's first moment: the first moment of the day 7
// days on, less a second, so a week starting on a day whose midnight the clocks skip still ends
// at 23:59:59); with the region codes "EU", "AF" or "ME" in the ISO 8601 calendar. The current
// date when the calendar yields none.
platform::Date endOfWeek(platform::Date date,
                         const std::optional<std::string>& regionCode = std::nullopt);
// Both in a calendar the caller keeps (its zone and first weekday), for loops over many weeks.
std::optional<platform::Date> startOfWeek(const platform::Calendar& calendar, platform::Date date);
platform::Date endOfWeek(const platform::Calendar& calendar, platform::Date date);
// Local midnight of the first day of the date's month.
std::optional<platform::Date> startOfMonth(platform::Date date);
// The date plus 1 month minus 1 second, a month's start giving 23:59:59 of the month's last day
// (as endOfWeek does for a week).
std::optional<platform::Date> plusOneMonthMinusOneSecond(platform::Date date);
// The first date, then each time one calendar month added, while not later than `to` (the day of
// month and time of day are kept, clamped by short months). Empty when `to` is earlier.
std::vector<platform::Date> monthStartDates(platform::Date from, platform::Date to);
// The first weekday of the date's week, at the date's time of day, both read in `timeZone` when
// given (else the device's); now when no date results.
platform::Date startOfWeekOfMonth(platform::Date date,
                                  const std::optional<platform::TimeZone>& timeZone);
// From the date's startOfWeekOfMonth, one week at a time while earlier than `until`, each step
// not later than `until`; empty when the date is later than `until`.
std::vector<platform::Date> weeklyDates(platform::Date from,
                                        platform::Date until,
                                        const std::optional<platform::TimeZone>& timeZone);
// The date plus i whole months for i = 0 ... the whole months to `until`, in the zone of the
// offset; empty when the date is not earlier than `until`.
std::vector<platform::Date> monthlyDates(platform::Date from,
                                         platform::Date until,
                                         int secondsFromGMT);

// Period steps of the history screens.
// Daily +1 day, weekly its week start +7 days, monthly +1 month; other types the date. A result
// later than now, or none, gives the date itself.
platform::Date nextPeriodStart(platform::Date date, ReadingFetchType type);
// Daily -1 day, weekly its week start -7 days, monthly -1 month; otherwise the date itself.
platform::Date previousPeriodStart(platform::Date date, ReadingFetchType type);
// The last instant of the period starting at the date (other types: now); none when the calendar
// cannot compute it.
std::optional<platform::Date> periodEndDate(platform::Date date, ReadingFetchType type);

// Period lists of the date-range bar, oldest first.
// The weeks from the week of `from` while the cursor is not later than `to`; a week's cursor is
// its end plus one day. `dayMonthPattern` is the label's day-month pattern.
std::vector<WeeklyDateComponents> weeklyDateComponents(platform::Date from,
                                                       platform::Date to,
                                                       const std::string& dayMonthPattern);
// The weeks from the week of `from` up to, not including, the week that holds `before`.
std::vector<WeeklyDateComponents> weeklyDateComponentsBefore(platform::Date from,
                                                             platform::Date before,
                                                             const std::string& dayMonthPattern);
// monthStartDates(from, to), each with its "MMM yyyy" label.
std::vector<MonthlyDateComponents> monthlyDateComponents(platform::Date from, platform::Date to);
// The months from `from` in one-month steps while earlier than `before`.
std::vector<MonthlyDateComponents> monthlyDateComponentsBefore(platform::Date from,
                                                               platform::Date before);

// Labels.
// A range of days, written the same way by every label that shows one: "Jan 06 - Jan 12, 2025"
// within one year, "Dec 30, 2024 - Jan 05, 2025" across two, "Jan 06, 2025" when both ends fall
// on that day. `day` writes a day with or without its year; with `yearFirst` (a language that
// writes the year before the day) the year stands once at the start: "2025年1月06日 - 1月12日".
std::string dayRangeText(platform::Date startDate,
                         platform::Date endDate,
                         const std::function<std::string(platform::Date, bool withYear)>& day,
                         bool yearFirst = false);
// "dd MMM" for users whose preferred date format is "dd MMM, yyyy", else "MMM dd".
// (The week labels of the list below are dayRangeText of the days in the day-month pattern.)
std::string weekDayMonthPattern(const std::string& preferredDateFormat);
// dayRangeText of the days in the pattern, with ", yyyy" after it for the year: "Jan 06 - Jan 12,
// 2025" within one year, "Dec 30, 2024 - Jan 05, 2025" across two.
std::string weeklyDateRangeString(platform::Date startDate,
                                  platform::Date endDate,
                                  const std::string& dayMonthPattern);
// "MMM yyyy" in the app language.
std::string monthlyDateString(platform::Date date);
// dayRangeText of the dates in the localised "MMM dd, yyyy" template of the app language (and
// its "MMM dd" without the year).
std::string customDateRangeString(platform::Date startDate, platform::Date endDate);

// Date texts.
// The date with an explicit pattern in the locale (the app language when none is given) and the
// device's zone.
std::string formattedDate(platform::Date date,
                          const std::string& pattern,
                          const std::optional<std::string>& localeIdentifier = std::nullopt);
// The date with an explicit pattern, locale and the zone of the offset (the device's zone when no
// zone has that offset).
std::string dateString(platform::Date date,
                       int secondsFromGMT,
                       const std::string& localeIdentifier,
                       const std::string& format);
// The date in the localised template "MMM dd, yyyy" of the locale, in the device's zone.
std::string templateDateString(platform::Date date, const std::string& localeIdentifier);
// "yyyy" in the app language.
std::string yearString(platform::Date date);
bool isInLaterYear(platform::Date date, platform::Date than);
// "MM/dd/yyyy" (month first) or "dd/MM/yyyy" in the locale.
std::string numericDateString(platform::Date date,
                              const std::string& localeIdentifier,
                              bool monthFirst);
// "MMM dd, yyyy", or for month and year the app language's localised "MMM, yyyy" template
// ("MMM yyyy" when it yields none).
std::string dateFormatTemplate(bool monthYear);
// The date at the offset in the locale with dateFormatTemplate(monthYear).
std::string formatDate(platform::Date date,
                       int secondsFromGMT,
                       const std::string& localeIdentifier,
                       bool monthYear);
// Reads a text as formatDate() writes it in the locale (the locale's "MMM dd, yyyy" template, or
// dateFormatTemplate(true)) and writes it again, in the locale's long date style or the same form:
// with the weekday, its name in the phone's language, a blank and that date; else for month-day the
// "MMM dd" template, or that date. Empty when the text is empty or does not read.
std::string reformatDateString(const std::string& text,
                               const std::string& localeIdentifier,
                               bool longStyle,
                               bool withWeekday,
                               bool monthYear,
                               bool monthDay);
// True when the month of `second` is the same as or earlier than the month of `first`; both read
// with "MMMM yyyy" in the locale, a text that does not read counting as now.
bool isMonthNotAfter(const std::string& first,
                     const std::string& second,
                     const std::string& localeIdentifier);
// The time of day (short style) at the offset in the app language.
std::string timeString(platform::Date date, int secondsFromGMT);
// The 12-hour pattern of hour, minutes and day period in the locale's own order: "h:mm a" in
// English, "ah:mm" in Japanese, "a h:mm" in Korean (the hour always 1 to 12).
std::string twelveHourTimePattern(const std::string& localeIdentifier);
// The characters a displayed time loses before it is read or after it is written: any of
// "!@#$%^&*()_?><" standing as a character of its own (with a combining mark it is another
// character and stays).
std::string strippedTimeText(const std::string& text);
// A time of day as a screen displayed it, in the other form. No choice: the text unchanged.
// To 24 hours ("HH:mm" in the locale): the stripped text read as "h:mm a" (in the phone's locale
// when its language is "ja", else "en_US_POSIX"), then as "ah:mm" in the phone's locale; the text
// unchanged when neither reads. To 12 hours (twelveHourTimePattern of the locale) on a phone with a
// 12-hour clock: the text read as "h:mm a", then "H:mm" ("ah:mm" twice for "ja"), written stripped;
// the text stripped when neither reads. On a phone with a 24-hour clock: the stripped text read as
// "H:mm" in the phone's locale and written in the locale when the selected country's region is
// "EU", "AF" or "ME", else in "en_US_POSIX"; empty when it does not read.
std::string convertTimeString(const std::string& time,
                              std::optional<bool> to24Hour,
                              const std::string& localeIdentifier);
// The short day-and-month pattern of graph labels and lists, its day in two digits as every other
// date the app writes ("Jan 06" beside "Jan 06, 2025"): "MMM dd" for the app language "en-US",
// "dd MMM" for "en-GB", "fr" and "it", "dd. MMM" for "de", "dd 'de' MMM" for "es"; for any other
// language "dd MMM" when the signed-in user's country lies in the region "EU", "ME" or "AF", else
// "MMM dd" (also with no profile or country).
std::string dayMonthFormat();
// A day-and-month pattern with a month name ("MMM d", "d. MMM") with its day in two digits
// ("MMM dd", "dd. MMM"), as the app writes every named day; a numeric pattern ("M/d") and text in
// quotes stay as they are.
std::string twoDigitDayPattern(const std::string& pattern);

// The month's full name ("MMMM") in the app language, in the device's zone.
std::string monthName(platform::Date date);
// The weekday's English name ("EEEE" in "en_US").
std::string englishWeekdayName(platform::Date date);
// The time of day in the short style of the device's locale and zone.
std::string shortTimeString(platform::Date date);
// Now less one calendar day in the localised "MMM dd, yyyy" template of the locale; empty when
// the calendar cannot step back.
std::string yesterdayDateString(const std::string& localeIdentifier);
// The text read with `fromFormat` and written with `toFormat` in the locale (device zone); empty
// when it does not read.
std::string convertDateString(const std::string& text,
                              const std::string& fromFormat,
                              const std::string& toFormat,
                              const std::string& localeIdentifier);
// A date and a time joined by one blank (or a date alone with an empty time format), read in the
// device's locale and zone with "MMM dd, yyyy ", "dd MMM, yyyy " and then the numeric date
// ("MM/dd/yyyy" for a North-American country, else "dd/MM/yyyy") and a blank, each followed by
// the time format; the first that reads the whole text.
std::optional<platform::Date> parseDateTimeString(const std::string& text,
                                                  const std::string& timeFormat,
                                                  bool northAmericanCountry);
// Whether a displayed date ("Dec 31, 2023", "31 Dec, 2023" or the numeric date of the selected
// country's order), read by parseDateTimeString with no time, lies after now; false when the
// text reads as no date.
bool isFutureDateString(const std::string& text);
// Today's hour and minute in the device's short time style, then in the user's 12- or 24-hour
// form (convertTimeString; no choice counts as 12 hours); none when the calendar makes no such
// time.
std::optional<std::string> displayTimeString(int hour,
                                             int minute,
                                             std::optional<bool> to24Hour,
                                             const std::string& localeIdentifier);

}  // namespace vantaline

template <>
struct std::hash<vantaline::ReadingDate> {
  size_t operator()(const vantaline::ReadingDate& value) const noexcept {
    // Equal instants hash equally (0 and -0 included).
    const double seconds =
        value.date.timeIntervalSince1970 == 0 ? 0.0 : value.date.timeIntervalSince1970;
    return std::hash<double>()(seconds) * 31 + std::hash<int64_t>()(value.timeZone);
  }
};
