#include "util/DateExtention.h"

#include <cmath>
#include <ctime>

namespace velmo {

namespace {

bool isLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

}  // namespace

DateComponents DateExtention::getDataComponents(platform::Date date) {
  double seconds = std::floor(date.timeIntervalSince1970);
  if (!std::isfinite(seconds))
    seconds = 0;
  auto t = static_cast<time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return DateComponents{local.tm_year + 1900LL, local.tm_mon + 1LL, local.tm_mday,
                        local.tm_hour,          local.tm_min,       local.tm_sec};
}

std::optional<platform::Date> DateExtention::parseLocalDateTime(std::string_view text) {
  if (text.size() != 14)
    return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9')
      return std::nullopt;
  auto number = [&](size_t offset, size_t length) {
    int value = 0;
    for (size_t i = offset; i < offset + length; ++i)
      value = value * 10 + (text[i] - '0');
    return value;
  };
  int year = number(0, 4), month = number(4, 2), day = number(6, 2);
  int hour = number(8, 2), minute = number(10, 2), second = number(12, 2);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  time_t t = mktime(&local);
  return platform::Date(static_cast<double>(t));
}

}  // namespace velmo
