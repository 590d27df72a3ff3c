#include "ui/Utilities.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "rewards/TransferDateFormatter.h"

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
  auto date = transferDateFormatter()->date(*dateString);
  return date ? date->timeIntervalSince1970 : 0;
}

}  // namespace vantaline
