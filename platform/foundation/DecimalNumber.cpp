#include "platform/foundation/DecimalNumber.h"

#include <cstdlib>

namespace platform {

DecimalNumber::DecimalNumber(uint64_t mantissa, int16_t exponent, bool negative)
    : mantissa_(mantissa), exponent_(exponent), negative_(negative) {}

std::string DecimalNumber::stringValue() const {
  if (mantissa_ == 0)
    return "0";
  uint64_t m = mantissa_;
  int exponent = exponent_;
  while (exponent < 0 && m % 10 == 0) {
    m /= 10;
    ++exponent;
  }
  std::string digits = std::to_string(m);
  std::string text;
  if (exponent >= 0) {
    text = digits + std::string(static_cast<size_t>(exponent), '0');
  } else {
    const size_t fraction = static_cast<size_t>(-exponent);
    if (digits.size() <= fraction)
      text = "0." + std::string(fraction - digits.size(), '0') + digits;
    else
      text = digits.substr(0, digits.size() - fraction) + "." +
             digits.substr(digits.size() - fraction);
  }
  return isNegative() ? "-" + text : text;
}

double DecimalNumber::doubleValue() const {
  // The shortest text read back gives the double nearest to the exact value.
  std::string text = stringValue();
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace platform
