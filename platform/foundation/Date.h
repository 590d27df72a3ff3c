// Date: a point in time as seconds since 1970 (UTC), held as a double like the platform's date.
// Date::now() reads platform::Clock, so tests on the virtual clock see virtual time.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

struct Date {
  double timeIntervalSince1970 = 0;

  constexpr Date() = default;
  constexpr explicit Date(double secondsSince1970) : timeIntervalSince1970(secondsSince1970) {}

  static Date now();
  static constexpr Date fromMilliseconds(int64_t ms) {
    return Date(static_cast<double>(ms) / 1000.0);
  }
  static constexpr Date distantPast() { return Date(-62135769600.0); }
  static constexpr Date distantFuture() { return Date(64092211200.0); }

  // Milliseconds since 1970, rounded toward negative infinity; saturates instead of overflowing.
  int64_t milliseconds() const;
  constexpr Date addingTimeInterval(double seconds) const {
    return Date(timeIntervalSince1970 + seconds);
  }
  constexpr double timeIntervalSince(Date other) const {
    return timeIntervalSince1970 - other.timeIntervalSince1970;
  }
  // ISO 8601 text in UTC with milliseconds, for logs and descriptions.
  std::string iso8601() const;

  friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace platform
