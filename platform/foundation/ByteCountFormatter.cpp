#include "platform/foundation/ByteCountFormatter.h"

#include <cmath>
#include <cstdio>

namespace platform {

std::string ByteCountFormatter::stringFromByteCount(int64_t byteCount) const {
  if (byteCount == 0)
    return "Zero KB";
  const bool negative = byteCount < 0;
  const double bytes = std::fabs(static_cast<double>(byteCount));
  const char* sign = negative ? "-" : "";
  if (bytes < 1000)
    return sign + std::to_string(static_cast<int64_t>(bytes)) + (bytes == 1 ? " byte" : " bytes");
  static const char* units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  static const int digits[] = {0, 1, 2, 2, 2, 2};
  int unit = 0;
  double value = bytes / 1000;
  while (unit < 5) {
    const double scale = std::pow(10.0, digits[unit]);
    if (std::round(value * scale) / scale < 1000)
      break;
    value /= 1000;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits[unit], value);
  std::string number(text);
  if (number.find('.') != std::string::npos) {
    while (number.back() == '0')
      number.pop_back();
    if (number.back() == '.')
      number.pop_back();
  }
  return sign + number + " " + units[unit];
}

}  // namespace platform
