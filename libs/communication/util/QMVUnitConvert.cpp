/*
 * Converts lengths, weights, pressures and mg/dL values between unit codes. The methods that take
 * unit codes choose a formula for the pair; for the rounded conversions they hand over to a method
 * without codes, which works in scaled integers. Height conversions change the object they are
 * given and return it, while the others return plain numbers. No state is kept between calls.
 */
#include "util/QMVUnitConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "util/UtilityDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kQMVUnitConvertTag = "[MBRTUnitConvert]";

// Also called for a missing height object and for a missing or empty array, so this log text does
// not prove that the input was 0.
void logZero(const char* method) {
  UtilityDebugLog::d(kQMVUnitConvertTag, method, DebugLog::KIND_MESSAGE, {"inputValue=0"});
}

// trunc() of a float into a 32-bit integer; NaN and infinities count as 0, values beyond the
// range saturate.
int32_t truncToInt(double value) {
  // Must come first: NaN fails both comparisons below and would reach the cast, which is undefined
  // for it.
  if (!std::isfinite(value))
    return 0;
  if (value >= 2147483647.0)
    return INT32_MAX;
  if (value <= -2147483648.0)
    return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Pounds in tenths, in steps of 0.2 lb, capped at 330.0 lb.
int64_t kgToTenthPounds(float kg) {
  // Hundredths of a kilogram, with smaller fractions cut off. The 64-bit type leaves room for the
  // multiplication by 22046 below.
  int64_t k = truncToInt(static_cast<double>(kg * 100.0f));
  // Counts steps of 0.2 lb, rounded by the added half divisor, and doubles them into tenths: 70 kg
  // gives k = 7000, 772 steps and 1544, which is 154.4 lb.
  int64_t l = 2 * ((k * 22046 + 100000) / 200000);
  return std::min<int64_t>(l, 3300);
}

}  // namespace

bool QMVUnitConvert::convertFromUnit(int64_t fromUnit,
                                     double fromValue,
                                     int64_t toUnit,
                                     double& toValue) {
  // Equal codes succeed even when the code is not one of the constants of this class.
  if (fromUnit == toUnit) {
    toValue = fromValue;
    return true;
  }
  if (fromUnit == UNIT_LB && toUnit == UNIT_KG) {
    toValue = lbsToKg(fromValue);
    return true;
  }
  if (fromUnit == UNIT_INCH && toUnit == UNIT_CM) {
    toValue = inchToCm(fromValue);
    return true;
  }
  return false;
}

float QMVUnitConvert::conversionKmMile(int64_t unitId, int64_t convertId, float inputValue) {
  if (inputValue == 0) {
    logZero("conversionKmMile");
    return 0;
  }
  // The factor is metres per mile, hence the 1000: 1 mile gives 1.609344 km.
  if (unitId == UNIT_MILE && convertId == UNIT_KM)
    return inputValue * 1609.344f / 1000;
  if (unitId == UNIT_KM && convertId == UNIT_MILE)
    return inputValue * 1000 / 1609.344f;
  return 0;
}

float QMVUnitConvert::conversionKgLbsSt(int64_t unitId, int64_t convertId, float inputValue) {
  if (inputValue == 0) {
    logZero("conversionKgLbsSt");
    return 0;
  }
  // These are plain float factors without rounding steps: 10 st gives 63.5 kg. Pounds use 0.453
  // here but 0.4536 in lbsToKg, so 100 lb gives 45.3 kg here and 45.36 kg there.
  if (unitId == UNIT_ST && convertId == UNIT_LB)
    return inputValue * 6.35f / 0.453f;
  if (unitId == UNIT_ST && convertId == UNIT_KG)
    return inputValue * 6.35f;
  if (unitId == UNIT_LB && convertId == UNIT_ST)
    return inputValue * 0.453f / 6.35f;
  if (unitId == UNIT_LB && convertId == UNIT_KG)
    return inputValue * 0.453f;
  if (unitId == UNIT_KG && convertId == UNIT_ST)
    return inputValue / 6.35f;
  if (unitId == UNIT_KG && convertId == UNIT_LB)
    return inputValue / 0.453f;
  return 0;
}

float QMVUnitConvert::conversionKgLbsStLb(int64_t unitId,
                                          int64_t convertId,
                                          bool unitFlag,
                                          float inputValue) {
  if (inputValue == 0) {
    logZero("conversionKgLbsStLb");
    return 0;
  }
  // Only kilograms are accepted as the source. unitFlag matters for stones alone, where it selects
  // whole stones or the pounds left over.
  if (unitId == UNIT_KG && convertId == UNIT_ST)
    return conversionKgSt(unitFlag, inputValue);
  if (unitId == UNIT_KG && convertId == UNIT_LB)
    return conversionKgLbs(inputValue);
  return 0;
}

std::shared_ptr<QMVHeightUnit> QMVUnitConvert::conversionCmFeetInch(
    int64_t unitId,
    int64_t convertId,
    std::shared_ptr<QMVHeightUnit> inputValue) {
  if (!inputValue) {
    logZero("conversionCmFeetInch");
    return nullptr;
  }
  // The shared object itself is changed, so every other holder of it sees the new values.
  if (unitId == UNIT_INCH && convertId == UNIT_CM)
    return conversionInchCm(std::move(inputValue));
  if (unitId == UNIT_CM && convertId == UNIT_FEET_INCH)
    return conversionCmFeetInch(std::move(inputValue));
  return inputValue;
}

float QMVUnitConvert::conversionMmhgKpa(int64_t unitId,
                                        int64_t convertId,
                                        bool levelFlag,
                                        float inputValue) {
  if (inputValue == 0) {
    logZero("conversionMmhgKpa");
    return 0;
  }
  if (unitId == UNIT_KPA && convertId == UNIT_MMHG)
    return inputValue * 1000 / 133.322f;
  // levelFlag adds 25 mmHg before the conversion: 100 is converted as 125. An input of 0 has
  // already returned above and gets no such addition.
  if (unitId == UNIT_MMHG && convertId == UNIT_KPA)
    return conversionMmhgKpa(levelFlag ? inputValue + 25 : inputValue);
  return 0;
}

float QMVUnitConvert::conversionMgdlMmoll(int64_t unitId, int64_t convertId, float inputValue) {
  if (inputValue == 0) {
    logZero("conversionMgdlMmoll");
    return 0;
  }
  if (unitId == UNIT_MGDL && convertId == UNIT_MMOLL)
    return conversionMgdlMmoll(inputValue);
  return 0;
}

float QMVUnitConvert::conversionAverage(int64_t unitId, const platform::Value& inputValue) {
  // Stops a missing or empty array before the averages, which divide by the number of values.
  const platform::Array* values = inputValue.asArray();
  if (!values || values->empty()) {
    logZero("conversionAverage");
    return 0;
  }
  if (unitId == UNIT_MMOLL)
    return conversionMmolLAverage(inputValue);
  if (unitId == UNIT_MGDL)
    return conversionMgDlAverage(inputValue);
  return 0;
}

float QMVUnitConvert::conversionMmhgKpa(float mmhg) {
  if (mmhg == 0) {
    logZero("conversionMmhgKpa");
    return 0;
  }
  int32_t m = truncToInt(mmhg);
  uint32_t t = static_cast<uint16_t>(static_cast<uint32_t>(m) * 128u);
  // The fraction 128 * 5461 / 2^19 is about 1.3332, tenths of a kilopascal per mmHg. Adding 2^18,
  // half the divisor, rounds to nearest: 120 mmHg gives 160, where plain truncation would give
  // 159.
  uint32_t r = (t * 5461u + (1u << 18)) >> 19;
  return static_cast<float>(r * 0.1);
}

std::shared_ptr<QMVHeightUnit> QMVUnitConvert::conversionCmFeetInch(
    std::shared_ptr<QMVHeightUnit> heightUnit) {
  if (!heightUnit) {
    UtilityDebugLog::d(kQMVUnitConvertTag, "conversionCmFeetInch", DebugLog::KIND_MESSAGE,
                       {"heightUnit is nil"});
    return nullptr;
  }
  int32_t c = truncToInt(heightUnit->centiMeter);
  // Millimetres, from whole centimetres.
  uint32_t h = static_cast<uint16_t>(static_cast<uint32_t>(c) * 10u);
  // q counts quarter inches of 6.35 mm, that is 127/20, and 63 rounds to nearest. Heights up to
  // 101 cm become 160 quarters, 3 feet 4 inches; 102 cm is the first to be calculated and gives
  // 161.
  uint32_t q = (5 * h / 8 < 637) ? 160 : (20 * h + 63) / 127;
  // A foot has 48 quarter inches: 170 cm gives q = 268, thus 5 feet, 7 inches and incp 0.
  heightUnit->feet = static_cast<float>(q / 48);
  heightUnit->inch = static_cast<float>((q % 48) / 4);
  heightUnit->incp = static_cast<float>(q % 4);
  return heightUnit;
}

std::shared_ptr<QMVHeightUnit> QMVUnitConvert::conversionInchCm(
    std::shared_ptr<QMVHeightUnit> heightUnit) {
  if (!heightUnit) {
    UtilityDebugLog::d(kQMVUnitConvertTag, "conversionInchCm", DebugLog::KIND_MESSAGE,
                       {"heightUnit is nil"});
    return nullptr;
  }
  // Reads only the whole inches of inch; feet and incp do not enter the result.
  int32_t i = truncToInt(heightUnit->inch);
  uint32_t q = static_cast<uint16_t>(static_cast<uint32_t>(i) * 4u);
  // t counts half centimetres, rounded to nearest: 67 inches give q = 268 and t = 340, thus 170.0
  // cm.
  uint32_t t = (254 * q + 100) / 200;
  heightUnit->centiMeter = static_cast<float>(static_cast<int16_t>(5 * t) * 0.1);
  return heightUnit;
}

float QMVUnitConvert::conversionKgLbs(float kg) {
  return static_cast<float>(kgToTenthPounds(kg) * 0.1);
}

float QMVUnitConvert::conversionKgSt(bool unitFlag, float kg) {
  int64_t l = kgToTenthPounds(kg);
  // A stone is 14 lb, or 140 tenths. 70 kg gives 1544 tenths: 11 stones and 4 tenths, so 0.4 lb is
  // left over. Both results come from the same rounded weight, so the two calls for one weight fit
  // together.
  int64_t stones = l / 140;
  if (unitFlag)
    return static_cast<float>(stones);
  return static_cast<float>((l - 140 * stones) * 0.1);
}

float QMVUnitConvert::conversionMgdlMmoll(float mgdl) {
  if (mgdl == 0) {
    logZero("conversionMgdlMmoll");
    return 0;
  }
  // Not rounded, unlike the values inside conversionMmolLAverage: 90.1 mg/dL gives about 5.0.
  return static_cast<float>(mgdl / 18.02);
}

float QMVUnitConvert::conversionMgDlAverage(const platform::Value& inputArray) {
  const platform::Array* values = inputArray.asArray();
  if (!values) {
    UtilityDebugLog::d(kQMVUnitConvertTag, "conversionMgDlAverage", DebugLog::KIND_MESSAGE,
                       {"inputArray is nil"});
    return 0;
  }
  // Repeated from conversionAverage because this method can be called directly; an empty array
  // would divide 0 by 0.
  if (values->empty()) {
    UtilityDebugLog::d(kQMVUnitConvertTag, "conversionMgDlAverage", DebugLog::KIND_MESSAGE,
                       {"count=0"});
    return 0;
  }
  float sum = 0;
  for (const auto& v : *values)
    sum += v.floatValue();
  return sum / static_cast<float>(values->size());
}

float QMVUnitConvert::conversionMmolLAverage(const platform::Value& inputArray) {
  const platform::Array* values = inputArray.asArray();
  if (!values) {
    UtilityDebugLog::d(kQMVUnitConvertTag, "conversionMmolLAverage", DebugLog::KIND_MESSAGE,
                       {"inputArray is nil"});
    return 0;
  }
  if (values->empty()) {
    UtilityDebugLog::d(kQMVUnitConvertTag, "conversionMmolLAverage", DebugLog::KIND_MESSAGE,
                       {"count=0"});
    return 0;
  }
  float sum = 0;
  for (const auto& v : *values) {
    char text[64];
    // Rounds through text, so each value counts as it would be shown with one decimal: 100 and 110
    // mg/dL give 5.5 and 6.1, mean 5.8. snprintf and strtof follow the same locale and so agree on
    // the decimal sign.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v.floatValue()) / 18.02);
    sum += std::strtof(text, nullptr);
  }
  return sum / static_cast<float>(values->size());
}

double QMVUnitConvert::inchToCm(double inch) {
  return inch * 2.54;
}

double QMVUnitConvert::lbsToKg(double lbs) {
  return lbs * 0.4536;
}

}  // namespace velmo
