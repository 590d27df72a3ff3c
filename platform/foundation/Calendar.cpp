#include "platform/foundation/Calendar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include <unicode/gregocal.h>

#include "platform/foundation/IcuBridge.h"

namespace platform {

struct Calendar::Prototype {
  // Never changed after it is built; every operation works on a clone.
  std::unique_ptr<icu::Calendar> calendar;
};

namespace {

using Component = Calendar::Component;

struct Field {
  Component component;
  UCalendarDateFields field;
  std::optional<int> DateComponents::*member;
  int offset;  // ICU counts months from 0
};

// Largest first: the order in which fields are set and added.
constexpr Field kFields[] = {
    {Component::era, UCAL_ERA, &DateComponents::era, 0},
    {Component::year, UCAL_YEAR, &DateComponents::year, 0},
    {Component::yearForWeekOfYear, UCAL_YEAR_WOY, &DateComponents::yearForWeekOfYear, 0},
    {Component::month, UCAL_MONTH, &DateComponents::month, 1},
    {Component::weekOfYear, UCAL_WEEK_OF_YEAR, &DateComponents::weekOfYear, 0},
    {Component::weekOfMonth, UCAL_WEEK_OF_MONTH, &DateComponents::weekOfMonth, 0},
    {Component::weekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH, &DateComponents::weekdayOrdinal, 0},
    {Component::weekday, UCAL_DAY_OF_WEEK, &DateComponents::weekday, 0},
    {Component::day, UCAL_DATE, &DateComponents::day, 0},
    {Component::hour, UCAL_HOUR_OF_DAY, &DateComponents::hour, 0},
    {Component::minute, UCAL_MINUTE, &DateComponents::minute, 0},
    {Component::second, UCAL_SECOND, &DateComponents::second, 0},
};

// A date split into whole seconds (for ICU) and the fraction ICU does not keep.
struct Split {
  double whole;
  double fraction;
};
Split split(Date date) {
  double whole = std::floor(date.timeIntervalSince1970);
  return {whole, date.timeIntervalSince1970 - whole};
}

int nanosecondsOf(double fraction) {
  auto ns = std::llround(fraction * 1e9);
  return static_cast<int>(std::clamp<long long>(ns, 0, 999'999'999));
}

}  // namespace

Calendar::Calendar() : Calendar(TimeZone::current(), Locale::current()) {}

Calendar::Calendar(TimeZone timeZone, Locale locale)
    : timeZone_(std::move(timeZone)), locale_(std::move(locale)) {
  rebuild();
}

// Building an ICU calendar reads the locale's week data; a calendar of the same zone, locale and
// week settings shares the prototype built first (prototypes never change).
void Calendar::rebuild() {
  using Key = std::tuple<std::string, std::string, int, int>;
  static std::mutex mutex;
  static auto* built = new std::map<Key, std::shared_ptr<const Prototype>>;
  const icu::TimeZone& zone = detail::IcuAccess::zone(timeZone_);
  icu::UnicodeString zoneId;
  zone.getID(zoneId);
  Key key{detail::toUtf8(zoneId), detail::gregorianLocale(locale_).getName(),
          firstWeekday_ ? int(*firstWeekday_) : -1,
          minimumDaysInFirstWeek_ ? int(*minimumDaysInFirstWeek_) : -1};
  {
    std::lock_guard lock(mutex);
    if (auto kept = built->find(key);
        kept != built->end() && kept->second->calendar->getTimeZone() == zone) {
      prototype_ = kept->second;
      return;
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  auto calendar = std::make_unique<icu::GregorianCalendar>(
      detail::IcuAccess::zone(timeZone_).clone(), detail::gregorianLocale(locale_), status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    calendar = std::make_unique<icu::GregorianCalendar>(detail::IcuAccess::zone(timeZone_).clone(),
                                                        icu::Locale::getRoot(), status);
  }
  // Proleptic Gregorian: no switch to the Julian calendar before 1582-10-15, so every date a
  // device can send splits back into the fields it was made from.
  calendar->setGregorianChange(detail::kProlepticGregorianChange, status);
  calendar->setLenient(true);
  calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
  calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
  if (firstWeekday_)
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(*firstWeekday_));
  if (minimumDaysInFirstWeek_)
    calendar->setMinimalDaysInFirstWeek(static_cast<uint8_t>(*minimumDaysInFirstWeek_));
  auto prototype = std::make_shared<Prototype>();
  prototype->calendar = std::move(calendar);
  prototype_ = prototype;
  std::lock_guard lock(mutex);
  built->insert_or_assign(std::move(key), std::move(prototype));
}

void Calendar::setTimeZone(TimeZone timeZone) {
  timeZone_ = std::move(timeZone);
  rebuild();
}

void Calendar::setLocale(Locale locale) {
  locale_ = std::move(locale);
  rebuild();
}

int Calendar::firstWeekday() const {
  UErrorCode status = U_ZERO_ERROR;
  return prototype_->calendar->getFirstDayOfWeek(status);
}

void Calendar::setFirstWeekday(int weekday) {
  if (weekday < 1 || weekday > 7)
    return;
  firstWeekday_ = weekday;
  rebuild();
}

int Calendar::minimumDaysInFirstWeek() const {
  return prototype_->calendar->getMinimalDaysInFirstWeek();
}

void Calendar::setMinimumDaysInFirstWeek(int days) {
  if (days < 1 || days > 7)
    return;
  minimumDaysInFirstWeek_ = days;
  rebuild();
}

namespace {
std::unique_ptr<icu::Calendar> work(const Calendar::Prototype& prototype) {
  return std::unique_ptr<icu::Calendar>(prototype.calendar->clone());
}
}  // namespace

DateComponents Calendar::dateComponents(ComponentSet components, Date date) const {
  DateComponents result;
  if (!std::isfinite(date.timeIntervalSince1970))
    return result;
  auto [whole, fraction] = split(date);
  auto cal = work(*prototype_);
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(whole * 1000.0, status);
  for (const Field& f : kFields) {
    if (components.contains(f.component))
      result.*f.member = cal->get(f.field, status) + f.offset;
  }
  if (U_FAILURE(status))
    return DateComponents();
  if (components.contains(Component::nanosecond))
    result.nanosecond = nanosecondsOf(fraction);
  if (components.contains(Component::timeZone))
    result.timeZone = timeZone_;
  return result;
}

DateComponents Calendar::dateComponents(ComponentSet components, Date start, Date end) const {
  DateComponents result;
  if (!std::isfinite(start.timeIntervalSince1970) || !std::isfinite(end.timeIntervalSince1970))
    return result;
  auto [whole, fraction] = split(start);
  // Work from the whole second of start; shift the target by the same fraction.
  UDate target = (end.timeIntervalSince1970 - fraction) * 1000.0;
  auto cal = work(*prototype_);
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(whole * 1000.0, status);
  for (const Field& f : kFields) {
    if (f.component == Component::yearForWeekOfYear || f.component == Component::weekday ||
        f.component == Component::weekdayOrdinal || !components.contains(f.component))
      continue;
    result.*f.member = cal->fieldDifference(target, f.field, status);
  }
  if (components.contains(Component::nanosecond)) {
    UDate remaining = target - cal->getTime(status);
    result.nanosecond = static_cast<int>(std::llround(remaining * 1e6));
  }
  if (U_FAILURE(status))
    return DateComponents();
  return result;
}

int Calendar::component(Component component, Date date) const {
  DateComponents c = dateComponents(component, date);
  if (component == Component::nanosecond)
    return c.nanosecond.value_or(0);
  for (const Field& f : kFields) {
    if (f.component == component)
      return (c.*f.member).value_or(0);
  }
  return 0;
}

std::optional<Date> Calendar::date(const DateComponents& components) const {
  auto cal = work(*prototype_);
  if (components.timeZone)
    cal->setTimeZone(detail::IcuAccess::zone(*components.timeZone));
  cal->clear();
  cal->set(UCAL_YEAR, 1);
  cal->set(UCAL_MONTH, UCAL_JANUARY);
  cal->set(UCAL_DATE, 1);
  cal->set(UCAL_HOUR_OF_DAY, 0);
  cal->set(UCAL_MINUTE, 0);
  cal->set(UCAL_SECOND, 0);
  cal->set(UCAL_MILLISECOND, 0);
  for (const Field& f : kFields) {
    if (auto value = components.*f.member)
      cal->set(f.field, *value - f.offset);
  }
  UErrorCode status = U_ZERO_ERROR;
  UDate udate = cal->getTime(status);
  if (U_FAILURE(status))
    return std::nullopt;
  return detail::fromUDate(udate).addingTimeInterval(components.nanosecond.value_or(0) / 1e9);
}

std::optional<Date> Calendar::dateByAdding(const DateComponents& components, Date date) const {
  if (!std::isfinite(date.timeIntervalSince1970))
    return std::nullopt;
  auto [whole, fraction] = split(date);
  auto cal = work(*prototype_);
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(whole * 1000.0, status);
  for (const Field& f : kFields) {
    auto value = components.*f.member;
    if (value && *value != 0)
      cal->add(f.field, *value, status);
  }
  UDate udate = cal->getTime(status);
  if (U_FAILURE(status))
    return std::nullopt;
  return detail::fromUDate(udate).addingTimeInterval(fraction +
                                                     components.nanosecond.value_or(0) / 1e9);
}

std::optional<Date> Calendar::dateByAdding(Component component, int value, Date date) const {
  DateComponents c;
  if (component == Component::nanosecond) {
    c.nanosecond = value;
  } else {
    bool found = false;
    for (const Field& f : kFields) {
      if (f.component == component) {
        c.*f.member = value;
        found = true;
      }
    }
    if (!found)
      return std::nullopt;
  }
  return dateByAdding(c, date);
}

std::optional<Date> Calendar::dateBySettingHour(int hour, int minute, int second, Date date) const {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  DateComponents c =
      dateComponents({Component::era, Component::year, Component::month, Component::day}, date);
  if (!c.year)
    return std::nullopt;
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  return this->date(c);
}

Date Calendar::startOfDay(Date date) const {
  DateComponents c =
      dateComponents({Component::era, Component::year, Component::month, Component::day}, date);
  if (!c.year)
    return date;
  return this->date(c).value_or(date);
}

bool Calendar::isDate(Date date, Date inSameDayAs) const {
  ComponentSet day{Component::era, Component::year, Component::month, Component::day};
  DateComponents a = dateComponents(day, date);
  DateComponents b = dateComponents(day, inSameDayAs);
  return a.year && a == b;
}

std::optional<Calendar::Range> Calendar::range(Component smaller,
                                               Component larger,
                                               Date date) const {
  auto actual = [&](UCalendarDateFields field) -> std::optional<Range> {
    auto [whole, fraction] = split(date);
    auto cal = work(*prototype_);
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(whole * 1000.0, status);
    int lower = cal->getActualMinimum(field, status);
    int upper = cal->getActualMaximum(field, status);
    if (U_FAILURE(status))
      return std::nullopt;
    return Range{lower, upper + 1};
  };
  bool week = larger == Component::weekOfYear || larger == Component::weekOfMonth;
  if (smaller == Component::day && larger == Component::month)
    return actual(UCAL_DATE);
  if (smaller == Component::day && larger == Component::year)
    return actual(UCAL_DAY_OF_YEAR);
  if (smaller == Component::month && larger == Component::year)
    return Range{1, 13};
  if (smaller == Component::weekday && week)
    return Range{1, 8};
  if (smaller == Component::hour && larger == Component::day)
    return Range{0, 24};
  if (smaller == Component::minute && larger == Component::hour)
    return Range{0, 60};
  if (smaller == Component::second && larger == Component::minute)
    return Range{0, 60};
  return std::nullopt;
}

}  // namespace platform
