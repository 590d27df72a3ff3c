// DateFormatter: turns dates into text and back with a date pattern ("yyyyMMddHHmmss",
// "yyyy-MM-dd'T'HH:mm:ss.SSSZ"; the platform's pattern letters), or with date and time styles for
// display, in a locale and time zone, always in the Gregorian calendar.
// Reading is strict: the whole text must match the pattern, and a text that names no real date or
// time ("20230230120000", month 13, a wall time skipped when clocks go forward) is refused, never
// rolled over. White space is refused where a pattern of numbers and literals has none. A wall time
// that occurs twice (the repeated hour when clocks go back) reads as its first occurrence, the
// earlier instant. Fields the pattern lacks default to 1 January 1970, 00:00:00 in the formatter's
// zone; two-digit years fall in the hundred years from 1950. One formatter may be used from several
// threads at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace platform {

class DateFormatter {
 public:
  enum class Style { none, short_, medium, long_, full };

  // The current locale and time zone, no pattern and no styles: formats to "".
  DateFormatter();
  ~DateFormatter();
  DateFormatter(const DateFormatter&) = delete;
  DateFormatter& operator=(const DateFormatter&) = delete;

  // The pattern in use: the one set, or the one the styles or template gave.
  std::string dateFormat() const;
  void setDateFormat(std::string pattern);
  // The locale's best pattern for the fields of a template ("MMM dd, yyyy" gives "MMM dd, y" in
  // English and "dd.MM.y"-like forms elsewhere); kept when the locale changes later.
  void setLocalizedDateFormatFromTemplate(std::string_view tmpl);

  Locale locale() const;
  void setLocale(Locale locale);
  TimeZone timeZone() const;
  void setTimeZone(TimeZone timeZone);
  // Setting a style replaces the pattern with the locale's pattern of the two styles, and follows
  // later locale changes until a pattern is set.
  Style dateStyle() const;
  void setDateStyle(Style style);
  Style timeStyle() const;
  void setTimeStyle(Style style);

  std::string string(Date date) const;
  std::optional<Date> date(std::string_view text) const;

  // A day and its time of day, each already written, joined as the locale joins them:
  // "Mar 04, 2024, 9:00 AM" in English, "2024年3月04日 午前9:00" in Japanese, "04 مارس 2024، 9:00
  // ص" in Arabic. The day and the time with one blank between them when the locale names no join.
  static std::string joinedDayAndTime(const Locale& locale,
                                      std::string_view day,
                                      std::string_view time);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
