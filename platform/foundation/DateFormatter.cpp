/*
 * Formats dates as text and parses them back through an ICU SimpleDateFormat built from a pattern,
 * a locale and a time zone. The pattern is set directly, generated from a template, or derived
 * from the date and time styles. Setters change these inputs and drop the built formatter; the
 * next string() or date() call builds it again. One mutex per formatter guards its state, while a
 * process-wide mutex guards the caches of pattern lookups. The second may be taken while the first
 * is held, never the other way round.
 */
#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>

#include "platform/foundation/IcuBridge.h"

namespace platform {

namespace {

// 1950-01-01T00:00:00Z: two-digit years read as 1950-2049, whatever today's date.
constexpr UDate kTwoDigitStartDate = -631152000000.0;

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
  switch (style) {
    case DateFormatter::Style::none:
      return icu::DateFormat::kNone;
    case DateFormatter::Style::short_:
      return icu::DateFormat::kShort;
    case DateFormatter::Style::medium:
      return icu::DateFormat::kMedium;
    case DateFormatter::Style::long_:
      return icu::DateFormat::kLong;
    case DateFormatter::Style::full:
      return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

// ICU skips white space before every field, even when parsing strictly. A pattern made only of
// number fields and literals without white space (the machine forms such as "yyyyMMddHHmmss")
// never writes white space, so a text with any is refused; other patterns may write it inside
// names ("MMMM" in some languages) and keep ICU's reading.
bool writesNoWhiteSpace(const std::string& pattern) {
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '\'') {
      // A doubled quote toggles twice and so leaves the state as it was.
      quoted = !quoted;
      continue;
    }
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (quoted || !letter) {
      // Bytes from 0x80 up are not decoded; they could belong to a Unicode space, so they count as
      // one.
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 0x80)
        return false;
      continue;
    }
    size_t count = 1;
    while (i + 1 < pattern.size() && pattern[i + 1] == c) {
      ++i;
      ++count;
    }
    if (std::string_view("yYudDFgwWhHkKmsSAZXx").find(c) != std::string_view::npos)
      continue;
    // One or two of these letters write a number, three or more a name.
    if (std::string_view("MLecQq").find(c) != std::string_view::npos && count <= 2)
      continue;
    return false;
  }
  return true;
}

bool hasWhiteSpace(const icu::UnicodeString& text) {
  // Steps by code point, so a surrogate pair is looked at once and as a whole.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    if (u_isUWhiteSpace(text.char32At(i)))
      return true;
  }
  return false;
}

// A locale's pattern generator is slow to build and its answers depend on the locale and the
// question alone, so each answer is worked out once per process.
std::mutex generatedMutex;

// The locale's best pattern for a template ("yMMMd"); nullopt when ICU has none.
std::optional<std::string> bestPattern(const icu::Locale& locale, std::string_view tmpl) {
  // Allocated once and never freed, so no destructor runs at exit. The key pairs the locale name
  // with the template. The lock is held while ICU works, so two threads never build the same
  // answer twice.
  static auto* known =
      new std::map<std::pair<std::string, std::string>, std::optional<std::string>>;
  auto key = std::make_pair(std::string(locale.getName()), std::string(tmpl));
  std::lock_guard lock(generatedMutex);
  if (auto it = known->find(key); it != known->end())
    return it->second;
  std::optional<std::string> pattern;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  // The generator may be null on failure, so the status is checked before it is used.
  if (U_SUCCESS(status)) {
    icu::UnicodeString best = generator->getBestPattern(detail::toUnicode(tmpl), status);
    if (U_SUCCESS(status))
      pattern = detail::toUtf8(best);
  }
  // A nullopt is stored as well, so a lookup that failed is not tried again in this process.
  return known->emplace(std::move(key), std::move(pattern)).first->second;
}

// The locale's way of joining a day and a time ("{1}, {0}"); nullopt when ICU has none.
std::optional<std::string> dateTimeJoin(const icu::Locale& locale) {
  static auto* known = new std::map<std::string, std::optional<std::string>>;
  std::string key = locale.getName();
  std::lock_guard lock(generatedMutex);
  if (auto it = known->find(key); it != known->end())
    return it->second;
  std::optional<std::string> join;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_SUCCESS(status))
    join = detail::toUtf8(generator->getDateTimeFormat());
  return known->emplace(std::move(key), std::move(join)).first->second;
}

// The pattern of a locale's date and time styles; empty when ICU gives no plain pattern.
std::string styledPattern(const icu::Locale& locale,
                          icu::DateFormat::EStyle dateStyle,
                          icu::DateFormat::EStyle timeStyle) {
  static auto* known = new std::map<std::tuple<std::string, int, int>, std::string>;
  auto key = std::make_tuple(std::string(locale.getName()), int(dateStyle), int(timeStyle));
  std::lock_guard lock(generatedMutex);
  if (auto it = known->find(key); it != known->end())
    return it->second;
  std::string pattern;
  std::unique_ptr<icu::DateFormat> styled(
      icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
  // The cast gives null both when ICU returned no formatter and when it returned another kind; the
  // pattern then stays empty, and that is cached too.
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
    icu::UnicodeString p;
    simple->toPattern(p);
    pattern = detail::toUtf8(p);
  }
  return known->emplace(std::move(key), std::move(pattern)).first->second;
}

}  // namespace

// The settings of one formatter together with the ICU object built from them. The methods here do
// not lock: callers must hold the mutex already.
struct DateFormatter::Impl {
  std::mutex mutex;
  Locale locale = Locale::current();
  TimeZone timeZone = TimeZone::current();
  std::string pattern;
  Style dateStyle = Style::none;
  Style timeStyle = Style::none;
  // True while the pattern comes from the styles, so that a change of locale derives it again. A
  // pattern set directly or from a template stays as it is.
  bool patternFromStyles = false;
  // Built on first use after a change; ICU formatters are not safe for concurrent use, so every
  // use holds the mutex.
  std::unique_ptr<icu::SimpleDateFormat> format;
  bool formatBuilt = false;
  bool writesNoWhiteSpace = false;

  // Has to follow any change to pattern, locale or time zone; otherwise formatter() keeps handing
  // out the object built from the old values.
  void changed() {
    format.reset();
    formatBuilt = false;
  }

  // With both styles none the pattern ends up empty, which makes formatter() answer null.
  void applyStyles() {
    pattern.clear();
    if (dateStyle == Style::none && timeStyle == Style::none)
      return;
    pattern =
        styledPattern(detail::gregorianLocale(locale), icuStyle(dateStyle), icuStyle(timeStyle));
  }

  icu::SimpleDateFormat* formatter() {
    if (formatBuilt)
      return format.get();
    // Set before the work starts, so a failed build is remembered as null and not repeated until
    // changed() runs.
    formatBuilt = true;
    if (pattern.empty())
      return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale = detail::gregorianLocale(locale);
    auto result =
        std::make_unique<icu::SimpleDateFormat>(detail::toUnicode(pattern), icuLocale, status);
    if (U_FAILURE(status))
      return nullptr;
    // The calendar takes ownership of the cloned zone. The calendar itself is a raw pointer until
    // adoptCalendar takes it, which is why the failure path deletes it by hand.
    auto* calendar =
        new icu::GregorianCalendar(detail::IcuAccess::zone(timeZone).clone(), icuLocale, status);
    if (U_FAILURE(status)) {
      delete calendar;
      return nullptr;
    }
    calendar->setGregorianChange(detail::kProlepticGregorianChange, status);
    // A wall time that occurs twice when clocks go back is read as the earlier instant.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    result->adoptCalendar(calendar);
    // Leniency and the two-digit year start come after adoptCalendar, because ICU keeps leniency
    // partly on the calendar and resets the century when a calendar is adopted. Strict parsing
    // refuses 30 February instead of rolling it into March.
    result->setLenient(false);
    result->set2DigitYearStart(kTwoDigitStartDate, status);
    format = std::move(result);
    writesNoWhiteSpace = platform::writesNoWhiteSpace(pattern);
    return format.get();
  }
};

DateFormatter::DateFormatter() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
DateFormatter::~DateFormatter() = default;

std::string DateFormatter::dateFormat() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->pattern;
}

void DateFormatter::setDateFormat(std::string pattern) {
  std::lock_guard lock(impl_->mutex);
  impl_->pattern = std::move(pattern);
  impl_->patternFromStyles = false;
  impl_->changed();
}

void DateFormatter::setLocalizedDateFormatFromTemplate(std::string_view tmpl) {
  std::lock_guard lock(impl_->mutex);
  auto best = bestPattern(detail::gregorianLocale(impl_->locale), tmpl);
  // When ICU offers no pattern, the old pattern and the built formatter stay in use.
  if (!best)
    return;
  impl_->pattern = *best;
  impl_->patternFromStyles = false;
  impl_->changed();
}

std::string DateFormatter::joinedDayAndTime(const Locale& locale,
                                            std::string_view day,
                                            std::string_view time) {
  const std::string fallback = std::string(day) + " " + std::string(time);
  auto known = dateTimeJoin(detail::gregorianLocale(locale));
  if (!known)
    return fallback;
  // "{1}" stands for the day, "{0}" for the time.
  std::string join = *known;
  // Quoted literals of the join ("'at'") lose their quotes.
  std::erase(join, '\'');
  // Searched after the quotes are gone, so the positions fit the string that is copied below. With
  // "{1}, {0}", the day is at 0 and the time at 5; "5 May" and "14:30" give "5 May, 14:30".
  const size_t dayAt = join.find("{1}");
  const size_t timeAt = join.find("{0}");
  if (dayAt == std::string::npos || timeAt == std::string::npos)
    return fallback;
  std::string out;
  // One pass over the join alone: braces inside the day or time text are copied as they are and
  // never taken for placeholders.
  for (size_t i = 0; i < join.size();) {
    if (i == dayAt) {
      out += day;
      i += 3;
    } else if (i == timeAt) {
      out += time;
      i += 3;
    } else {
      out += join[i++];
    }
  }
  return out;
}

Locale DateFormatter::locale() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->locale;
}

void DateFormatter::setLocale(Locale locale) {
  std::lock_guard lock(impl_->mutex);
  impl_->locale = std::move(locale);
  // Runs after the new locale is stored, since applyStyles reads it from there.
  if (impl_->patternFromStyles)
    impl_->applyStyles();
  impl_->changed();
}

TimeZone DateFormatter::timeZone() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->timeZone;
}

void DateFormatter::setTimeZone(TimeZone timeZone) {
  std::lock_guard lock(impl_->mutex);
  impl_->timeZone = std::move(timeZone);
  // The pattern does not depend on the zone, so only the built formatter is dropped.
  impl_->changed();
}

DateFormatter::Style DateFormatter::dateStyle() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->dateStyle;
}

void DateFormatter::setDateStyle(Style style) {
  std::lock_guard lock(impl_->mutex);
  impl_->dateStyle = style;
  // Choosing a style replaces a pattern that was set directly or from a template. The other style
  // keeps its last value and is combined with this one.
  impl_->patternFromStyles = true;
  impl_->applyStyles();
  impl_->changed();
}

DateFormatter::Style DateFormatter::timeStyle() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->timeStyle;
}

void DateFormatter::setTimeStyle(Style style) {
  std::lock_guard lock(impl_->mutex);
  impl_->timeStyle = style;
  impl_->patternFromStyles = true;
  impl_->applyStyles();
  impl_->changed();
}

// Empty text is the answer for a date that is infinite or NaN, for an empty pattern, and for one
// that ICU refuses.
std::string DateFormatter::string(Date date) const {
  if (!std::isfinite(date.timeIntervalSince1970))
    return {};
  std::lock_guard lock(impl_->mutex);
  icu::SimpleDateFormat* format = impl_->formatter();
  if (!format)
    return {};
  icu::UnicodeString out;
  format->format(detail::toUDate(date), out);
  return detail::toUtf8(out);
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
  if (text.empty())
    return std::nullopt;
  icu::UnicodeString input = detail::toUnicode(text);
  std::lock_guard lock(impl_->mutex);
  icu::SimpleDateFormat* format = impl_->formatter();
  if (!format)
    return std::nullopt;
  // Read only after formatter() has run, because that call works the flag out for the current
  // pattern.
  if (impl_->writesNoWhiteSpace && hasWhiteSpace(input))
    return std::nullopt;
  icu::ParsePosition position(0);
  UDate udate = format->parse(input, position);
  // The whole text must be used up: with "yyyyMMdd", the text "20240105x" stops at index 8 of 9
  // and gives nullopt. Both numbers count UTF-16 units.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
    return std::nullopt;
  return detail::fromUDate(udate);
}

}  // namespace platform
