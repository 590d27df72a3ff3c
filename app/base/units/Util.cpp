#include "base/units/Util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/foundation/Regex.h"

namespace vantaline {

namespace utilgroups {

// The two four-digit groups of the first match of the name, read as hexadecimal numbers.
std::optional<std::pair<int32_t, int32_t>> groupNumbers(const std::string& localName) {
  static const auto pattern = platform::Regex::create("\\A(.+?)_([0-9a-f]{4}?)([0-9a-f]{4}?)(.+?)",
                                                      platform::Regex::caseInsensitive);
  if (!pattern)
    return std::nullopt;
  auto match = pattern->firstMatch(localName);
  if (!match || match->groups.size() < 4)
    return std::nullopt;
  // Four hexadecimal digits always fit the 32-bit result.
  return std::pair{static_cast<int32_t>(std::stoul(match->groups[2], nullptr, 16)),
                   static_cast<int32_t>(std::stoul(match->groups[3], nullptr, 16))};
}

}  // namespace utilgroups

namespace utilunits {

// The value cut toward zero as a whole number; none when it is not finite or beyond what the
// conversions can multiply without overflow.
std::optional<int64_t> wholeTowardZero(float value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e12f)
    return std::nullopt;
  return static_cast<int64_t>(std::trunc(value));
}

// Hundredths of pounds of the kilograms, in steps of two.
std::optional<int64_t> hundredthsOfPounds(float kilograms) {
  auto centi = wholeTowardZero(kilograms * 100.0f);
  if (!centi)
    return std::nullopt;
  return 2 * ((*centi * 220462 + 100000) / 200000);
}

// Quarter inches of the centimetres: the millimetres divided by 6.35, with a rounding offset of
// 63/127. Negative heights count as 0.
uint32_t quarterInches(float centimetres) {
  auto millimetres = wholeTowardZero(centimetres * 10.0f);
  if (!millimetres || *millimetres <= 0)
    return 0;
  return static_cast<uint32_t>(std::min<int64_t>((*millimetres * 20 + 63) / 127, UINT32_MAX));
}

int64_t wholeOrZero(float value) {
  return wholeTowardZero(value).value_or(0);
}

}  // namespace utilunits

platform::Dictionary Util::getDeviceGroupIds(const std::string& localName) {
  auto groups = utilgroups::groupNumbers(localName);
  platform::Dictionary ids;
  ids.set(deviceGroupIDKey, platform::Value(groups ? groups->first : int32_t{-1}));
  ids.set(deviceGroupIncludedGroupIDKey, platform::Value(groups ? groups->second : int32_t{-1}));
  return ids;
}

int32_t Util::getDeviceGroupIncludedId(const std::string& localName) {
  auto groups = utilgroups::groupNumbers(localName);
  return groups ? groups->second : -1;
}

// Weight.

float Util::conversionKgLbs(float kilograms) {
  auto hundredths = utilunits::hundredthsOfPounds(kilograms);
  return hundredths ? static_cast<float>(*hundredths * 0.01) : 0.0f;
}

float Util::conversionKgSt(int wholeStones, float kilograms) {
  auto hundredths = utilunits::hundredthsOfPounds(kilograms);
  if (!hundredths)
    return 0.0f;
  if (wholeStones != 0)
    return static_cast<float>(*hundredths / 1400);
  return static_cast<float>((*hundredths % 1400) * 0.01);
}

float Util::conversionLbsKg(float pounds) {
  // In 32-bit floats, step by step, as the shown values expect.
  float value = pounds * 10.0f;
  value = value * 453592.0f;
  value = value + 50000.0f;
  value = value / 100000.0f;
  if (!std::isfinite(value))
    return 0.0f;
  return std::trunc(value) / 100.0f;
}

float Util::conversionStKg(float stones, float pounds) {
  return conversionLbsKg(stones * 14.0f + pounds);
}

float Util::conversionStKg(float stones) {
  const float whole = std::floor(stones);
  return conversionStKg(whole, std::round((stones - whole) * 100.0f));
}

float Util::conversionStLbs(float stones) {
  const float whole = std::floor(stones);
  return whole * 14.0f + std::round((stones - whole) * 100.0f);
}

float Util::conversionLbsSt(float pounds) {
  const float stones = std::floor(pounds / 14.0f);
  return stones + (pounds - 14.0f * stones) * 0.01f;
}

float Util::conversionKgLbsStLb(uint32_t fromId, uint32_t convertId, int unitFlag, float value) {
  if (value == 0.0f)
    return 0.0f;
  if (fromId == unitKilogram && convertId == unitPound)
    return conversionKgLbs(value);
  if (fromId == unitKilogram && convertId == unitStone)
    return conversionKgSt(unitFlag, value);
  if (fromId == unitPound && convertId == unitKilogram)
    return conversionLbsKg(value);
  if (fromId == unitPound && convertId == unitStone)
    return conversionLbsSt(value);
  if (fromId == unitStone && convertId == unitKilogram)
    return conversionStKg(value);
  if (fromId == unitStone && convertId == unitPound)
    return conversionStLbs(value);
  return 0.0f;
}

float Util::convertUnitWeight(float value, uint32_t fromId, uint32_t convertId) {
  if (fromId == 0 || convertId == 0 || fromId == convertId)
    return value;
  const bool toKilograms =
      convertId == unitKilogram && (fromId == unitPound || fromId == unitStone);
  const bool toPounds = convertId == unitPound && (fromId == unitKilogram || fromId == unitStone);
  if (toKilograms || toPounds || (fromId == unitPound && convertId == unitStone))
    return conversionKgLbsStLb(fromId, convertId, 0, value);
  if (fromId == unitKilogram && convertId == unitStone)
    return conversionKgSt(1, value) + conversionKgSt(0, value) * 0.01f;
  return value;
}

// Height.

std::shared_ptr<HeightUnit> Util::conversionCmFeetInch(std::shared_ptr<HeightUnit> height) {
  if (!height)
    return nullptr;
  const uint32_t quarters = utilunits::quarterInches(height->centiMeter);
  height->feet = static_cast<float>((quarters / 48) & 0xFF);
  height->inch = static_cast<float>((quarters % 48) / 4);
  height->incp = static_cast<float>(quarters % 4);
  return height;
}

std::shared_ptr<HeightUnit> Util::convertFeetInchFromCm(std::shared_ptr<HeightUnit> height) {
  if (!height)
    return nullptr;
  const uint32_t quarters = utilunits::quarterInches(height->centiMeter);
  const uint32_t feet = (quarters / 48) & 0xFF;
  float inches = std::round(static_cast<float>(quarters - 48 * feet) / 4.0f);
  // Rounding may reach a whole foot: 5 ft 11 3/4 in is 6 ft 0 in, never 5 ft 12 in.
  const float carried = std::floor(inches / 12.0f);
  inches -= carried * 12.0f;
  height->feet = static_cast<float>(feet) + carried;
  height->inch = inches;
  return height;
}

std::shared_ptr<HeightUnit> Util::conversionFeetInchCm(std::shared_ptr<HeightUnit> height) {
  if (!height)
    return height;
  using utilunits::wholeOrZero;
  const int64_t quarters =
      (wholeOrZero(height->feet) * 48 + wholeOrZero(height->inch) * 4 + wholeOrZero(height->incp)) &
      0xFFFF;
  height->centiMeter = static_cast<float>((quarters * 254 + 100) / 200) * 0.5f;
  return height;
}

std::shared_ptr<HeightUnit> Util::conversionCmFeetInch(uint32_t fromId,
                                                       uint32_t convertId,
                                                       std::shared_ptr<HeightUnit> height) {
  if (!height)
    return nullptr;
  if (fromId == unitFeetInch && convertId == unitCentimetre)
    return conversionFeetInchCm(height);
  if (fromId == unitCentimetre && convertId == unitFeetInch)
    return convertFeetInchFromCm(height);
  if (fromId == unitCentimetre && convertId == unitCentimetre)
    return conversionFeetInchCm(height);
  return height;
}

float Util::convertUnitHeight(float value, uint32_t fromId, uint32_t convertId) {
  if (fromId == 0 || convertId == 0 || fromId == convertId)
    return value;
  if (fromId == unitCentimetre && convertId == unitFeetInch) {
    auto height = std::make_shared<HeightUnit>();
    height->centiMeter = value;
    convertFeetInchFromCm(height);
    const float feetInch = height->feet + height->inch * 0.01f + height->incp * 0.25f * 0.01f;
    return std::max(feetInch, 3.04f);
  }
  if (fromId == unitFeetInch && convertId == unitCentimetre) {
    auto height = std::make_shared<HeightUnit>();
    height->feet = std::floor(value);
    const float fraction = value - height->feet;
    height->inch = std::round(fraction * 100.0f);
    height->incp = (fraction - height->inch * 0.01f) * 4.0f * 100.0f;
    return conversionFeetInchCm(height)->centiMeter;
  }
  // Inches alone are not a height unit of the screens: the value stays as it is.
  return value;
}

// Stride and distance.

float Util::conversionStrideCmToInch(float centimetres) {
  if (centimetres == 0.0f)
    return 0.0f;
  auto centi = utilunits::wholeTowardZero(centimetres * 100.0f);
  return centi ? static_cast<float>((*centi * 100 / 254) * 0.01) : 0.0f;
}

float Util::conversionStrideInchToCm(float inches) {
  if (inches == 0.0f)
    return 0.0f;
  auto centi = utilunits::wholeTowardZero(inches * 100.0f);
  return centi ? static_cast<float>((*centi * 254 / 100) * 0.01) : 0.0f;
}

float Util::conversionKmMile(float kilometres) {
  auto tenths = utilunits::wholeTowardZero(kilometres * 10.0f);
  return tenths ? static_cast<float>(*tenths * 62137 / 100000) / 10.0f : 0.0f;
}

float Util::conversionMileKm(float miles) {
  auto tenths = utilunits::wholeTowardZero(miles * 10.0f);
  return tenths ? static_cast<float>(*tenths * 100000 / 62137) / 10.0f : 0.0f;
}

float Util::conversionKmMile(uint32_t fromId, uint32_t convertId, float value) {
  if (value == 0.0f)
    return 0.0f;
  if (fromId == unitKilometre && convertId == unitMile)
    return conversionKmMile(value);
  if (fromId == unitMile && convertId == unitKilometre)
    return conversionMileKm(value);
  return 0.0f;
}

// Other.

float Util::roundFloatNumber(float value, float decimals) {
  const float scale = std::pow(10.0f, decimals);
  return std::round(value * scale) / scale;
}

std::vector<int64_t> Util::convertMinutesToHours(int64_t minutes) {
  if (minutes >= 1)
    return {minutes / 60, minutes % 60};
  return {0, minutes};
}

std::string Util::minuteStringWhithHour(int64_t hours, int64_t minutes) {
  char text[32];
  std::snprintf(text, sizeof text, minutes < 10 && hours == 0 ? "%lld" : "%02lld",
                static_cast<long long>(minutes));
  return text;
}

}  // namespace vantaline
