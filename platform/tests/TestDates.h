// Helpers shared by the date tests: instants written as UTC calendar fields.
#pragma once

#include <ctime>

#include "platform/foundation/Date.h"

namespace platform::testdates {

inline Date utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return Date(static_cast<double>(timegm(&tm)));
}

}  // namespace platform::testdates
