// DecimalDataFormatZKM: the value format of a numeric device setting: its decimal digits, the
// power of ten applied to them and the communication library's unit code. The user profile hands
// height, weight and stride to the device-settings write-back in this form (tenths, exponent -1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantaline {

struct DecimalDataFormatZKM {
  // Unit codes the profile writes. Its digits are always centimetres or kilograms; the code names
  // the unit the profile shows them in.
  static constexpr int64_t kilogramUnit = 0x2003;
  static constexpr int64_t stoneUnit = 0x2020;
  static constexpr int64_t poundUnit = 0x2010;
  static constexpr int64_t centimetreUnit = 0x1002;
  static constexpr int64_t feetAndInchesUnit = 0x1040;

  // The digits of the value (1705).
  std::string data;
  // The power of ten applied to data.
  int64_t exponent = 0;
  int64_t unit = 0;

  // A profile value (a text read wholly as a real number) in tenths, rounded down, with exponent
  // -1 and the given unit: "70.55" and kilograms give "705", -1, 0x2003. None for an empty text,
  // a text that is not a number, and a value that is not finite or beyond the 64-bit range.
  static std::optional<DecimalDataFormatZKM> inTenths(const std::string& valueText, int64_t unit);
  // "kg" kilograms, "st" stones, any other weight unit pounds.
  static int64_t weightUnitCode(const std::string& weightUnit);
  // "cms" centimetres, any other length unit (height, stride) feet and inches.
  static int64_t lengthUnitCode(const std::string& lengthUnit);
};

}  // namespace vantaline
