// TimeZone: a geopolitical time zone ("Europe/Berlin") or a fixed offset from GMT, answering the
// offset, abbreviation and daylight-saving state at a given date. A value: copies are cheap and
// may be used from any thread. TimeZone::current() is the system's zone unless a test has set a
// default with TimeZone::setDefault.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

namespace platform {

namespace detail {
struct IcuAccess;
}

class TimeZone {
 public:
  // The zone of a known identifier ("Europe/Berlin", "UTC", "GMT", "GMT+01:00"); nullopt for an
  // identifier the time-zone database does not know.
  static std::optional<TimeZone> create(std::string_view identifier);
  // A fixed offset east of GMT, named "GMT" for 0 and "GMT+hhmm" otherwise; nullopt beyond
  // +-18 hours.
  static std::optional<TimeZone> createWithSecondsFromGMT(int seconds);
  static TimeZone gmt();

  // The default zone: the one set with setDefault, otherwise the system's zone.
  static TimeZone current();
  // Posted on the calling thread when setDefault changes the zone in use: the local day may have
  // changed with it.
  static constexpr const char* kDayChangedNotification = "NSCalendarDayChangedNotification";
  // Replaces the default zone; nullopt returns to the system's zone. Reset between tests.
  static void setDefault(std::optional<TimeZone> zone);

  const std::string& identifier() const;
  int secondsFromGMT(Date date) const;
  int secondsFromGMT() const;  // at Date::now()
  // The short name at that date in English ("EST", "EDT"; "GMT+1" where English has no letters).
  std::string abbreviation(Date date) const;
  bool isDaylightSavingTime(Date date) const;
  // The daylight-saving part of the offset at that date, in seconds (0 outside daylight saving).
  double daylightSavingTimeOffset(Date date) const;

  friend bool operator==(const TimeZone& a, const TimeZone& b);

 private:
  struct Impl;
  explicit TimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  friend struct detail::IcuAccess;
  std::shared_ptr<const Impl> impl_;
};

}  // namespace platform
