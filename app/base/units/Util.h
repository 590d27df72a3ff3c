// Util: small helpers of the app's device layer. The device-group numbers: the maker's devices
// advertise a local name "<prefix>_<4 hex digits of the device group><4 hex digits of the included
// group><suffix>"; these helpers read both numbers out of such a name (case ignored).
//
// Unit conversions: body weight in kilograms, pounds and stones, height in centimetres and feet
// and inches, stride in centimetres and inches, distance in kilometres and miles, rounding to a
// number of decimals, minutes split into hours and minutes. The rounding of each conversion is
// fixed (every screen shows exactly what these give): pounds come in steps of 0.02 lb, kilograms
// from pounds are cut to hundredths, a height in feet and inches counts quarter inches and one in
// centimetres is given to the nearest half centimetre, stride is cut to hundredths and distance
// to tenths. One float may carry two units: a stone value s.pp is s stones and pp pounds (10.05 is
// 10 st 5 lb), a feet-and-inches value f.ii is f feet and ii inches (5.07 is 5 ft 7 in), a quarter
// inch adding 0.0025. Values are 32-bit floats; a value that is not finite or too large for the
// arithmetic converts to 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/units/HeightUnit.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class Util {
 public:
  static constexpr const char* deviceGroupIDKey = "deviceGroupIDKey";
  static constexpr const char* deviceGroupIncludedGroupIDKey = "deviceGroupIncludedGroupIDKey";

  // A new dictionary with "deviceGroupIDKey" (the device group) and
  // "deviceGroupIncludedGroupIDKey" (the included group), each a 32-bit signed number; both -1
  // when the name does not have the form above.
  static platform::Dictionary getDeviceGroupIds(const std::string& localName);
  // The included group alone; -1 when the name does not have the form above.
  static int32_t getDeviceGroupIncludedId(const std::string& localName);

  // Unit identifiers of the dispatching conversions.
  static constexpr uint32_t unitKilogram = 0x2003;
  static constexpr uint32_t unitPound = 0x2010;
  static constexpr uint32_t unitStone = 0x2020;  // s.pp
  static constexpr uint32_t unitCentimetre = 0x1002;
  static constexpr uint32_t unitFeetInch = 0x1040;  // f.ii
  static constexpr uint32_t unitInch = 0x1030;
  static constexpr uint32_t unitKilometre = 0x1003;
  static constexpr uint32_t unitMile = 0x1010;

  // Weight.
  // Pounds in steps of 0.02 lb: 70 kg is 154.32 lb.
  static float conversionKgLbs(float kilograms);
  // Of the pounds above: the whole stones when `wholeStones` is not 0, else the pounds beyond
  // them (70 kg: 11 and 0.32).
  static float conversionKgSt(int wholeStones, float kilograms);
  // Kilograms cut to hundredths: 150 lb is 68.04 kg.
  static float conversionLbsKg(float pounds);
  static float conversionStKg(float stones, float pounds);
  // s.pp to kilograms.
  static float conversionStKg(float stones);
  // s.pp to pounds: 11.02 st is 156 lb.
  static float conversionStLbs(float stones);
  // Pounds to s.pp: 156 lb is 11.02.
  static float conversionLbsSt(float pounds);
  // 0 for a value of 0 and for pairs other than kilogram, pound and stone among each other (the
  // same unit twice included); kilograms to stones answers conversionKgSt with the flag.
  static float conversionKgLbsStLb(uint32_t fromId, uint32_t convertId, int unitFlag, float value);
  // The value unchanged when an identifier is 0, the units are equal or the pair is not a weight
  // pair; kilograms to stones gives s.pp (70 kg: 11.0032).
  static float convertUnitWeight(float value, uint32_t fromId, uint32_t convertId);

  // Height. Each takes and answers the same object (nullptr gives nullptr).
  // Feet, whole inches and quarter inches from the centimetres (182.5 cm: 5 ft 11 in 3 quarters).
  static std::shared_ptr<HeightUnit> conversionCmFeetInch(std::shared_ptr<HeightUnit> height);
  // Feet and whole inches (rounded, 12 inches carried into a foot) from the centimetres; the
  // quarter inches are left as they are.
  static std::shared_ptr<HeightUnit> convertFeetInchFromCm(std::shared_ptr<HeightUnit> height);
  // Centimetres to the nearest half from feet, inches and quarter inches (5 ft 7 in: 170.0).
  static std::shared_ptr<HeightUnit> conversionFeetInchCm(std::shared_ptr<HeightUnit> height);
  // Feet and inches to centimetres, centimetres to feet and whole inches, centimetres to
  // centimetres (recomputed from the feet and inches held); other pairs leave it as it is.
  static std::shared_ptr<HeightUnit> conversionCmFeetInch(uint32_t fromId,
                                                          uint32_t convertId,
                                                          std::shared_ptr<HeightUnit> height);
  // Centimetres to f.ii (never below 3.04) and f.ii to centimetres; the value unchanged for equal
  // identifiers, an identifier of 0 and every other pair.
  static float convertUnitHeight(float value, uint32_t fromId, uint32_t convertId);

  // Stride and distance; 0 gives 0.
  // Inches cut to hundredths: 75 cm is 29.52 in.
  static float conversionStrideCmToInch(float centimetres);
  // 30 in is 76.2 cm.
  static float conversionStrideInchToCm(float inches);
  // Miles cut to tenths: 10 km is 6.2 mi.
  static float conversionKmMile(float kilometres);
  // 6.2 mi is 9.9 km.
  static float conversionMileKm(float miles);
  // 0 for a value of 0 and for pairs other than kilometre and mile.
  static float conversionKmMile(uint32_t fromId, uint32_t convertId, float value);

  // Other.
  // round(value x 10^decimals) / 10^decimals, halves away from zero.
  static float roundFloatNumber(float value, float decimals);
  // [hours, minutes] of the minutes: 125 is [2, 5]; [0, minutes] below 1.
  static std::vector<int64_t> convertMinutesToHours(int64_t minutes);
  // The minutes as text: "5" for 0 h 5 min, "05" once there are hours or 10 minutes and more.
  static std::string minuteStringWhithHour(int64_t hours, int64_t minutes);
};

}  // namespace vantaline
