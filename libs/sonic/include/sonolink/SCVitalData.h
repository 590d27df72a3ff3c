// SCVitalData: one coded value of a thermometer reading: an integer mantissa with a decimal
// exponent (the number is value x 10^exponent), a kind code (0x1301 to 0x1306) and a unit code
// (0x3000 degrees Celsius, 0x3010 degrees Fahrenheit, 0 none). All four are 0 when made.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class DecimalNumber;
}

namespace sonolink {

class SCVitalData {
 public:
  SCVitalData() = default;

  int64_t index() const { return index_.load(); }
  void setIndex(int64_t v) { index_.store(v); }
  int64_t value() const { return value_.load(); }
  void setValue(int64_t v) { value_.store(v); }
  int64_t exponent() const { return exponent_.load(); }
  void setExponent(int64_t v) { exponent_.store(v); }
  int64_t unit() const { return unit_.load(); }
  void setUnit(int64_t v) { unit_.store(v); }

  // A decimal of mantissa `value` (as unsigned 64-bit) and exponent `exponent` (as signed 16-bit),
  // positive.
  std::shared_ptr<platform::DecimalNumber> toDecimal() const;
  // "index=%lld value=%lld exponent=%lld unit=%lld".
  std::string toString() const;

 private:
  std::atomic<int64_t> index_{0};
  std::atomic<int64_t> value_{0};
  std::atomic<int64_t> exponent_{0};
  std::atomic<int64_t> unit_{0};
};

}  // namespace sonolink
