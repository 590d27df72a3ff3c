/*
 * Turns a number text into whole tenths with exponent -1 and picks the unit code that goes with
 * them.
 */
#include "data/DecimalDataFormatZKM.h"

#include <charconv>
#include <cmath>

namespace vantaline {

std::optional<DecimalDataFormatZKM> DecimalDataFormatZKM::inTenths(const std::string& valueText,
                                                                   int64_t unit) {
  double value = 0;
  const char* end = valueText.data() + valueText.size();
  // from_chars takes no leading space or plus sign, and stop must reach end, so "70.5 kg" is
  // refused as a whole. It does accept "inf" and "nan", which the finite check below turns away.
  auto [stop, error] = std::from_chars(valueText.data(), end, value);
  if (valueText.empty() || error != std::errc() || stop != end)
    return std::nullopt;
  // Floor rounds towards minus infinity: "-0.55" becomes -5.5 and then -6.
  const double tenths = std::floor(value * 10);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(tenths) || tenths >= 9223372036854775808.0 || tenths < -9223372036854775808.0)
    return std::nullopt;
  return DecimalDataFormatZKM{std::to_string(static_cast<int64_t>(tenths)), -1, unit};
}

int64_t DecimalDataFormatZKM::weightUnitCode(const std::string& weightUnit) {
  if (weightUnit == "kg")
    return kilogramUnit;
  return weightUnit == "st" ? stoneUnit : poundUnit;
}

int64_t DecimalDataFormatZKM::lengthUnitCode(const std::string& lengthUnit) {
  return lengthUnit == "cms" ? centimetreUnit : feetAndInchesUnit;
}

}  // namespace vantaline
