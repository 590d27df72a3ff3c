// DecimalNumber: a decimal number held exactly as an unsigned mantissa, a power-of-ten exponent
// and a sign, like the platform's decimal number object. 368 with exponent -1 is 36.8 exactly;
// its text is the shortest plain decimal form ("36.8", "65535", "0.05", "-1200"). It travels
// inside a Value as an object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"

namespace platform {

class DecimalNumber : public Object {
 public:
  DecimalNumber() = default;
  DecimalNumber(uint64_t mantissa, int16_t exponent, bool negative = false);

  uint64_t mantissa() const { return mantissa_; }
  int16_t exponent() const { return exponent_; }
  bool isNegative() const { return negative_ && mantissa_ != 0; }

  // The text in plain decimal notation, trailing fraction zeros dropped; "0" for zero.
  std::string stringValue() const;
  // The nearest double to the exact value (infinite beyond the double's range).
  double doubleValue() const;
  std::string description() const override { return stringValue(); }

  // Equal in value: 365e-1 equals 3650e-2.
  friend bool operator==(const DecimalNumber& a, const DecimalNumber& b) {
    return a.stringValue() == b.stringValue();
  }

 private:
  uint64_t mantissa_ = 0;
  int16_t exponent_ = 0;
  bool negative_ = false;
};

}  // namespace platform
