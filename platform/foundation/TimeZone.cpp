/*
 * Wraps immutable ICU zones in TimeZone values that share an Impl, and keeps the process-wide
 * default zone. create() looks names up in ICU but hands custom offsets to
 * createWithSecondsFromGMT(), so equal offsets get equal names. current() prefers the override
 * guarded by a mutex and otherwise uses a system zone detected once. setDefault() swaps the
 * override and posts a notification only if the identifier in use changed.
 */
#include "platform/foundation/TimeZone.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include "platform/foundation/IcuBridge.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"

namespace platform {

struct TimeZone::Impl {
  std::string identifier;
  std::unique_ptr<const icu::TimeZone> zone;
};

namespace {

// At this limit the offset is 64,800,000 milliseconds, which fits the 32-bit value ICU takes.
constexpr int kMaximumOffsetSeconds = 18 * 3600;

// 5400 gives "GMT+0130" and -12600 gives "GMT-0330". Seconds are added only when needed, so 3661
// gives "GMT+010101" and different offsets never share a name.
std::string offsetIdentifier(int seconds) {
  if (seconds == 0)
    return "GMT";
  int magnitude = std::abs(seconds);
  char buf[32];
  if (magnitude % 60 == 0)
    std::snprintf(buf, sizeof buf, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60);
  else
    std::snprintf(buf, sizeof buf, "GMT%c%02d%02d%02d", seconds < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60, magnitude % 60);
  return buf;
}

struct DefaultZone {
  std::mutex mutex;
  std::optional<TimeZone> override;
};
// Never deleted, so it stays usable while other static objects are being destroyed.
DefaultZone& defaultZone() {
  static auto* d = new DefaultZone();
  return *d;
}

}  // namespace

// The reference is valid only while some TimeZone sharing this Impl is alive.
const icu::TimeZone& detail::IcuAccess::zone(const TimeZone& zone) {
  return *zone.impl_->zone;
}

std::optional<TimeZone> TimeZone::create(std::string_view identifier) {
  if (identifier.empty())
    return std::nullopt;
  icu::UnicodeString id = detail::toUnicode(identifier);
  icu::UnicodeString canonical;
  UBool isSystemId = false;
  UErrorCode status = U_ZERO_ERROR;
  // isSystemId comes back false for a custom offset. "GMT+1" then has a raw offset of 3,600,000 ms
  // and is rebuilt from 3600 seconds as "GMT+0100".
  icu::TimeZone::getCanonicalID(id, canonical, isSystemId, status);
  if (U_FAILURE(status))
    return std::nullopt;
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
  // ICU answers an unrecognised identifier with its "unknown" zone rather than null, so both are
  // tested.
  if (!zone || *zone == icu::TimeZone::getUnknown())
    return std::nullopt;
  // A custom offset such as "GMT+1" is named the way offset zones are named everywhere else.
  if (!isSystemId)
    return createWithSecondsFromGMT(zone->getRawOffset() / 1000);
  // Keeps the caller's spelling, not the canonical one, so an alias and its canonical name compare
  // unequal.
  return TimeZone(std::make_shared<const Impl>(Impl{std::string(identifier), std::move(zone)}));
}

std::optional<TimeZone> TimeZone::createWithSecondsFromGMT(int seconds) {
  if (seconds < -kMaximumOffsetSeconds || seconds > kMaximumOffsetSeconds)
    return std::nullopt;
  std::string id = offsetIdentifier(seconds);
  auto zone = std::make_unique<icu::SimpleTimeZone>(seconds * 1000, detail::toUnicode(id));
  return TimeZone(std::make_shared<const Impl>(Impl{std::move(id), std::move(zone)}));
}

TimeZone TimeZone::gmt() {
  static const TimeZone zone = *createWithSecondsFromGMT(0);
  return zone;
}

TimeZone TimeZone::current() {
  auto& d = defaultZone();
  {
    std::lock_guard lock(d.mutex);
    if (d.override)
      return *d.override;
  }
  // The system's zone is read once, like the platform's cached system zone.
  static const TimeZone system = [] {
    // If detection fails, id stays empty, create() refuses it and GMT is used.
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (host)
      host->getID(id);
    auto zone = create(detail::toUtf8(id));
    return zone ? *zone : gmt();
  }();
  return system;
}

namespace {
// Replaces the default zone; true when the zone in use changed.
bool replaceDefaultZone(std::optional<TimeZone> zone) {
  // current() locks the same non-recursive mutex, so both calls to it must stay outside the locked
  // block or the thread would deadlock.
  const std::string before = TimeZone::current().identifier();
  {
    auto& d = defaultZone();
    std::lock_guard lock(d.mutex);
    d.override = std::move(zone);
  }
  return TimeZone::current().identifier() != before;
}
}  // namespace

void TimeZone::setDefault(std::optional<TimeZone> zone) {
  // The reset between tests tells nobody: the next test starts afresh.
  testing::registerReset("platform.TimeZone.default", [] { replaceDefaultZone(std::nullopt); });
  // As the phone tells the app of a significant time change: its local day may have changed.
  // The name is the one the app's day-change watch posts (app/base/DayChange.h).
  if (replaceDefaultZone(std::move(zone)))
    NotificationCenter::defaultCenter().post(kDayChangedNotification);
}

const std::string& TimeZone::identifier() const {
  return impl_->identifier;
}

// Adds the standard and daylight parts: Berlin in summer is 3,600,000 + 3,600,000 ms, giving 7200.
// The false argument says that the date is in UTC, not local time.
int TimeZone::secondsFromGMT(Date date) const {
  int32_t raw = 0;
  int32_t dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  impl_->zone->getOffset(detail::toUDate(date), false, raw, dst, status);
  return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

int TimeZone::secondsFromGMT() const {
  return secondsFromGMT(Date::now());
}

std::string TimeZone::abbreviation(Date date) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString(u"z"), icu::Locale("en_US"), status);
  if (U_FAILURE(status))
    return identifier();
  // setTimeZone copies the zone, which leaves the shared one untouched.
  format.setTimeZone(*impl_->zone);
  icu::UnicodeString out;
  format.format(detail::toUDate(date), out);
  return detail::toUtf8(out);
}

bool TimeZone::isDaylightSavingTime(Date date) const {
  int32_t raw = 0;
  int32_t dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  impl_->zone->getOffset(detail::toUDate(date), false, raw, dst, status);
  return U_SUCCESS(status) && dst != 0;
}

// The part need not be an hour: Lord Howe Island gives 1800.
double TimeZone::daylightSavingTimeOffset(Date date) const {
  int32_t raw = 0;
  int32_t dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  impl_->zone->getOffset(detail::toUDate(date), false, raw, dst, status);
  return U_SUCCESS(status) ? dst / 1000.0 : 0.0;
}

// Copies share an Impl and compare equal at once; otherwise both the name and the ICU zone must
// agree.
bool operator==(const TimeZone& a, const TimeZone& b) {
  return a.impl_ == b.impl_ ||
         (a.impl_->identifier == b.impl_->identifier && *a.impl_->zone == *b.impl_->zone);
}

}  // namespace platform
