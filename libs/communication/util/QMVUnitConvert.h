// QMVUnitConvert: conversions between the maker's unit codes (the "unit" fields of device data),
// with the devices' own fixed-point rounding where the devices round. Pairs that a method does
// not know give 0 (or the unit object unchanged); an input of 0 gives 0. Float inputs that are
// not finite count as 0 before a conversion to an integer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"
#include "util/QMVHeightUnit.h"

namespace velmo {

class QMVUnitConvert {
 public:
  static constexpr int64_t UNIT_CM = 0x1002;
  static constexpr int64_t UNIT_KM = 0x1003;
  static constexpr int64_t UNIT_MILE = 0x1010;
  static constexpr int64_t UNIT_INCH = 0x1030;
  static constexpr int64_t UNIT_FEET_INCH = 0x1040;
  static constexpr int64_t UNIT_KG = 0x2003;
  static constexpr int64_t UNIT_LB = 0x2010;
  static constexpr int64_t UNIT_ST = 0x2020;
  static constexpr int64_t UNIT_KPA = 0x5003;
  static constexpr int64_t UNIT_MMHG = 0x5010;
  static constexpr int64_t UNIT_MGDL = 0x6001;
  static constexpr int64_t UNIT_MMOLL = 0x6011;

  // Equal units (value unchanged), pound to kilogram (x 0.4536) or inch to centimetre (x 2.54):
  // true with toValue set; any other pair: false and toValue untouched.
  static bool convertFromUnit(int64_t fromUnit, double fromValue, int64_t toUnit, double& toValue);
  static float conversionKmMile(int64_t unitId, int64_t convertId, float inputValue);
  static float conversionKgLbsSt(int64_t unitId, int64_t convertId, float inputValue);
  static float conversionKgLbsStLb(int64_t unitId,
                                   int64_t convertId,
                                   bool unitFlag,
                                   float inputValue);
  static std::shared_ptr<QMVHeightUnit> conversionCmFeetInch(
      int64_t unitId,
      int64_t convertId,
      std::shared_ptr<QMVHeightUnit> inputValue);
  static float conversionMmhgKpa(int64_t unitId,
                                 int64_t convertId,
                                 bool levelFlag,
                                 float inputValue);
  static float conversionMgdlMmoll(int64_t unitId, int64_t convertId, float inputValue);
  // The mean of mg/dL values in the target unit (mmol/L or mg/dL); 0 for other units.
  static float conversionAverage(int64_t unitId, const platform::Value& inputValue);

  // Kilopascals with one decimal: m = trunc(mmHg); R = ((m * 128 mod 65536) * 5461 + 2^18) >> 19;
  // R x 0.1 (120 mmHg gives 16.0).
  static float conversionMmhgKpa(float mmhg);
  // Sets feet, inch and incp from centiMeter; the same object.
  static std::shared_ptr<QMVHeightUnit> conversionCmFeetInch(
      std::shared_ptr<QMVHeightUnit> heightUnit);
  // Sets centiMeter from inch, in steps of 0.5 cm; the same object.
  static std::shared_ptr<QMVHeightUnit> conversionInchCm(std::shared_ptr<QMVHeightUnit> heightUnit);
  // Pounds in steps of 0.2 lb, rounded to the nearest step, at most 330.0.
  static float conversionKgLbs(float kg);
  // unitFlag true: whole stones; false: the pounds left over, one decimal.
  static float conversionKgSt(bool unitFlag, float kg);
  static float conversionMgdlMmoll(float mgdl);
  static float conversionMgDlAverage(const platform::Value& inputArray);
  // The mean of the values converted to mmol/L, each rounded to one decimal first.
  static float conversionMmolLAverage(const platform::Value& inputArray);
  static double inchToCm(double inch);
  static double lbsToKg(double lbs);
};

}  // namespace velmo
