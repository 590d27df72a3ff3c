#include "ui/Utilities.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/DeviceTimestampFormatter.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

namespace {

// Rounds the plain decimal text of a non-negative number ("123.456789") to at most three
// fraction digits, half to even, and drops trailing zeros and a bare point.
std::string roundToThreeFractionDigits(std::string digits) {
  size_t point = digits.find('.');
  if (point == std::string::npos) {
    return digits;
  }
  std::string integer = digits.substr(0, point);
  std::string fraction = digits.substr(point + 1);
  if (fraction.size() > 3) {
    char next = fraction[3];
    bool restNonZero = fraction.find_first_not_of('0', 4) != std::string::npos;
    fraction.resize(3);
    bool roundUp = next > '5' || (next == '5' && restNonZero) ||
                   (next == '5' && !restNonZero && ((fraction[2] - '0') % 2 == 1));
    if (roundUp) {
      std::string all = integer + fraction;
      int i = static_cast<int>(all.size()) - 1;
      while (i >= 0 && all[i] == '9') {
        all[i] = '0';
        --i;
      }
      if (i >= 0) {
        ++all[i];
      } else {
        all.insert(all.begin(), '1');
      }
      integer = all.substr(0, all.size() - 3);
      fraction = all.substr(all.size() - 3);
    }
  }
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  return fraction.empty() ? integer : integer + "." + fraction;
}

}  // namespace

std::string Utilities::posixDecimalString(int64_t value, int64_t exponent) {
  double product = std::pow(10.0, static_cast<double>(exponent)) * static_cast<double>(value);
  if (std::isnan(product)) {
    return "NaN";
  }
  if (std::fabs(product) > static_cast<double>(std::numeric_limits<float>::max())) {
    return product < 0 ? "-INF" : "INF";
  }
  double narrowed = static_cast<double>(static_cast<float>(product));
  // The shortest text that reads back to the same number, in plain notation, is the digit string
  // the rounding works on.
  char buffer[512];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(narrowed), std::chars_format::fixed);
  if (ec != std::errc()) {
    return "0.0";
  }
  std::string text = roundToThreeFractionDigits(std::string(buffer, end));
  return std::signbit(narrowed) ? "-" + text : text;
}

double Utilities::timeInterval(const std::optional<std::string>& dateString) {
  if (!dateString) {
    return 0;
  }
  auto date = deviceTimestampFormatter()->date(*dateString);
  if (date)
    return date->timeIntervalSince1970;
  // A wall time the local clocks skipped (a device whose clock was not yet put forward): read
  // in the offset before the change, it lies as far after the change as the text after it.
  platform::DateFormatter wall;
  wall.setLocale(platform::Locale("en_US_POSIX"));
  wall.setTimeZone(platform::TimeZone::gmt());
  wall.setDateFormat("yyyyMMddHHmmss");
  auto asGmt = wall.date(*dateString);
  if (!asGmt)
    return 0;
  const platform::TimeZone zone = platform::TimeZone::current();
  const double dayBefore = asGmt->timeIntervalSince1970 - 86400;
  const int64_t before = zone.secondsFromGMT(platform::Date(dayBefore));
  return asGmt->timeIntervalSince1970 - static_cast<double>(before);
}

std::vector<std::string> Utilities::alphabet(int64_t count) {
  std::vector<std::string> letters;
  for (int64_t i = 0; i < count && i < 26; ++i)
    letters.push_back(std::string(1, static_cast<char>('A' + i)));
  return letters;
}

std::string nameInSentence(const std::string& name) {
  if (name.empty())
    return name;
  // U+2066 LEFT-TO-RIGHT ISOLATE ... U+2069 POP DIRECTIONAL ISOLATE.
  return "\xE2\x81\xA6" + name + "\xE2\x81\xA9";
}

std::string Utilities::formatted(std::string_view format,
                                 const std::vector<std::string>& arguments) {
  std::string out;
  size_t next = 0;
  auto argument = [&](size_t index) { return index < arguments.size() ? arguments[index] : ""; };
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (format[i + 1] == '@') {
      out += argument(next++);
      ++i;
    } else {
      // "%n$@": the n-th argument.
      size_t end = i + 1;
      size_t position = 0;
      while (end < format.size() && format[end] >= '0' && format[end] <= '9' && position < 1000)
        position = position * 10 + static_cast<size_t>(format[end++] - '0');
      if (position > 0 && end + 1 < format.size() && format[end] == '$' && format[end + 1] == '@') {
        out += argument(position - 1);
        i = end + 1;
      } else {
        out += format[i];
      }
    }
  }
  return out;
}

}  // namespace vantaline
