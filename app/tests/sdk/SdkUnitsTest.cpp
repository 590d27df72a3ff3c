// The unit conversions every weight, height, stride and distance screen shows: their exact
// rounding, the dispatching by unit identifier, heights in feet, inches and quarter inches (12
// inches carried into a foot), minutes as hours and minutes, and the device group numbers read
// from a local name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/units/HeightUnit.h"
#include "base/units/Util.h"

namespace vantaline {
namespace sdkunitstest {

// Conversions answer 32-bit floats: compare to the float of the decimal text.
void expectFloat(float actual, double expected, const char* what) {
  EXPECT_EQ(actual, static_cast<float>(expected)) << what;
}

TEST(SdkUnits, Weight) {
  expectFloat(Util::conversionKgLbs(70.0f), 154.32, "70 kg in lb");
  expectFloat(Util::conversionKgLbs(70.5f), 155.42, "70.5 kg in lb");
  expectFloat(Util::conversionKgLbs(0.01f), 0.02, "0.01 kg in lb");
  expectFloat(Util::conversionLbsKg(154.32f), 70.0, "154.32 lb in kg");
  expectFloat(Util::conversionLbsKg(150.0f), 68.04, "150 lb in kg");
  expectFloat(Util::conversionKgSt(1, 70.0f), 11.0, "70 kg, whole stones");
  expectFloat(Util::conversionKgSt(0, 70.0f), 0.32, "70 kg, pounds beyond the stones");
  expectFloat(Util::conversionStLbs(11.02f), 156.0, "11.02 st in lb");
  expectFloat(Util::conversionLbsSt(156.0f), 11.02, "156 lb in st");
  expectFloat(Util::conversionStKg(11.02f), Util::conversionLbsKg(156.0f), "11.02 st in kg");
  expectFloat(Util::conversionStKg(11.0f, 2.0f), Util::conversionLbsKg(156.0f), "11 st 2 lb");
}

TEST(SdkUnits, WeightByUnitIdentifiers) {
  struct Case {
    uint32_t from;
    uint32_t to;
    float value;
    double dispatched;  // conversionKgLbsStLb with flag 0
    double converted;   // convertUnitWeight
  } cases[] = {
      {Util::unitKilogram, Util::unitPound, 70.0f, 154.32, 154.32},
      {Util::unitKilogram, Util::unitStone, 70.0f, 0.32, 11.0032},
      {Util::unitPound, Util::unitKilogram, 150.0f, 68.04, 68.04},
      {Util::unitPound, Util::unitStone, 156.0f, 11.02, 11.02},
      {Util::unitStone, Util::unitPound, 11.02f, 156.0, 156.0},
      {Util::unitKilogram, Util::unitKilogram, 70.0f, 0.0, 70.0},
      {Util::unitKilogram, 0, 70.0f, 0.0, 70.0},
      {Util::unitKilogram, Util::unitCentimetre, 70.0f, 0.0, 70.0},
      {Util::unitKilogram, Util::unitPound, 0.0f, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    expectFloat(Util::conversionKgLbsStLb(c.from, c.to, 0, c.value), c.dispatched, "dispatched");
    expectFloat(Util::convertUnitWeight(c.value, c.from, c.to), c.converted, "converted");
  }
  expectFloat(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, 70.0f), 11.0,
              "whole stones");
}

TEST(SdkUnits, HeightInFeetInchesAndQuarters) {
  struct Case {
    float centimetres;
    float feet, inch, incp;          // conversionCmFeetInch
    float roundedFeet, roundedInch;  // convertFeetInchFromCm
  } cases[] = {
      {170.0f, 5, 7, 0, 5, 7},
      {182.5f, 5, 11, 3, 6, 0},  // 11 3/4 in rounds to a whole foot
      {150.0f, 4, 11, 0, 4, 11},
      {0.0f, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centimetres);
    auto height = std::make_shared<HeightUnit>();
    height->centiMeter = c.centimetres;
    EXPECT_EQ(Util::conversionCmFeetInch(height), height);
    EXPECT_EQ(height->feet, c.feet);
    EXPECT_EQ(height->inch, c.inch);
    EXPECT_EQ(height->incp, c.incp);
    auto rounded = std::make_shared<HeightUnit>();
    rounded->centiMeter = c.centimetres;
    rounded->incp = 2;  // left as it is
    Util::convertFeetInchFromCm(rounded);
    EXPECT_EQ(rounded->feet, c.roundedFeet);
    EXPECT_EQ(rounded->inch, c.roundedInch);
    EXPECT_EQ(rounded->incp, 2);
  }
  EXPECT_EQ(Util::conversionCmFeetInch(nullptr), nullptr);
}

TEST(SdkUnits, CentimetresFromFeetAndInchesToTheNearestHalf) {
  struct Case {
    float feet, inch, incp;
    float centimetres;
  } cases[] = {{5, 7, 0, 170.0f}, {6, 0, 0, 183.0f}, {5, 11, 3, 182.0f}, {3, 4, 0, 101.5f}};
  for (const auto& c : cases) {
    auto height = std::make_shared<HeightUnit>();
    height->feet = c.feet;
    height->inch = c.inch;
    height->incp = c.incp;
    EXPECT_EQ(Util::conversionFeetInchCm(height)->centiMeter, c.centimetres)
        << c.feet << " ft " << c.inch << " in " << c.incp;
  }
  auto held = std::make_shared<HeightUnit>();
  held->centiMeter = 182.5f;
  held->feet = 5;
  held->inch = 7;
  EXPECT_EQ(
      Util::conversionCmFeetInch(Util::unitCentimetre, Util::unitCentimetre, held)->centiMeter,
      170.0f);
  held->centiMeter = 182.5f;
  Util::conversionCmFeetInch(Util::unitCentimetre, Util::unitFeetInch, held);
  EXPECT_EQ(held->feet, 6);
  EXPECT_EQ(held->inch, 0);
  Util::conversionCmFeetInch(Util::unitKilogram, Util::unitFeetInch, held);
  EXPECT_EQ(held->feet, 6);
}

TEST(SdkUnits, HeightAsOneFloat) {
  expectFloat(Util::convertUnitHeight(170.0f, Util::unitCentimetre, Util::unitFeetInch), 5.07,
              "170 cm");
  expectFloat(Util::convertUnitHeight(182.5f, Util::unitCentimetre, Util::unitFeetInch), 6.0,
              "182.5 cm carries into a foot");
  expectFloat(Util::convertUnitHeight(60.0f, Util::unitCentimetre, Util::unitFeetInch), 3.04,
              "never below 3 ft 4 in");
  expectFloat(Util::convertUnitHeight(5.07f, Util::unitFeetInch, Util::unitCentimetre), 170.0,
              "5 ft 7 in");
  expectFloat(Util::convertUnitHeight(6.0f, Util::unitFeetInch, Util::unitCentimetre), 183.0,
              "6 ft");
  expectFloat(Util::convertUnitHeight(170.0f, Util::unitCentimetre, Util::unitCentimetre), 170.0,
              "same unit");
  expectFloat(Util::convertUnitHeight(170.0f, Util::unitCentimetre, Util::unitInch), 170.0,
              "inches alone");
}

TEST(SdkUnits, StrideAndDistance) {
  expectFloat(Util::conversionStrideCmToInch(75.0f), 29.52, "75 cm stride");
  expectFloat(Util::conversionStrideInchToCm(30.0f), 76.2, "30 in stride");
  expectFloat(Util::conversionStrideCmToInch(0.0f), 0.0, "no stride");
  expectFloat(Util::conversionKmMile(10.0f), 6.2, "10 km");
  expectFloat(Util::conversionMileKm(6.2f), 9.9, "6.2 mi");
  expectFloat(Util::conversionMileKm(1.0f), 1.6, "1 mi");
  expectFloat(Util::conversionKmMile(Util::unitKilometre, Util::unitMile, 10.0f), 6.2, "km to mi");
  expectFloat(Util::conversionKmMile(Util::unitMile, Util::unitKilometre, 6.2f), 9.9, "mi to km");
  expectFloat(Util::conversionKmMile(Util::unitKilometre, Util::unitMile, 0.0f), 0.0, "0 km");
  expectFloat(Util::conversionKmMile(Util::unitKilometre, Util::unitKilometre, 5.0f), 0.0,
              "km to km");
}

TEST(SdkUnits, ValuesBeyondTheArithmeticConvertToZero) {
  const float infinite = std::numeric_limits<float>::infinity();
  const float notANumber = std::numeric_limits<float>::quiet_NaN();
  // Conversions through whole numbers refuse what a 64-bit integer cannot take.
  for (float value : {infinite, notANumber, 1e30f}) {
    EXPECT_EQ(Util::conversionKgLbs(value), 0.0f);
    EXPECT_EQ(Util::conversionKmMile(value), 0.0f);
    EXPECT_EQ(Util::conversionStrideCmToInch(value), 0.0f);
  }
  EXPECT_EQ(Util::conversionLbsKg(infinite), 0.0f);
  EXPECT_EQ(Util::conversionLbsKg(notANumber), 0.0f);
  // A distance whose tenths overflowed 32-bit arithmetic still converts.
  expectFloat(Util::conversionKmMile(5000.0f), 3106.8, "5000 km");
}

TEST(SdkUnits, RoundingAndMinutes) {
  expectFloat(Util::roundFloatNumber(1.2345f, 2), 1.23, "two decimals");
  expectFloat(Util::roundFloatNumber(2.5f, 0), 3.0, "halves away from zero");
  expectFloat(Util::roundFloatNumber(-2.5f, 0), -3.0, "negative halves");
  EXPECT_EQ(Util::convertMinutesToHours(125), (std::vector<int64_t>{2, 5}));
  EXPECT_EQ(Util::convertMinutesToHours(0), (std::vector<int64_t>{0, 0}));
  EXPECT_EQ(Util::convertMinutesToHours(59), (std::vector<int64_t>{0, 59}));
  EXPECT_EQ(Util::minuteStringWhithHour(0, 5), "5");
  EXPECT_EQ(Util::minuteStringWhithHour(1, 5), "05");
  EXPECT_EQ(Util::minuteStringWhithHour(0, 15), "15");
}

TEST(SdkUnits, DeviceGroupNumbersFromALocalName) {
  auto ids = Util::getDeviceGroupIds("Nodarvix_0206000A01");
  EXPECT_EQ(ids[Util::deviceGroupIDKey].intValue(), 0x0206);
  EXPECT_EQ(ids[Util::deviceGroupIncludedGroupIDKey].intValue(), 0x000A);
  EXPECT_EQ(Util::getDeviceGroupIncludedId("Nodarvix_0206000A01"), 0x000A);
  auto none = Util::getDeviceGroupIds("BP Monitor");
  EXPECT_EQ(none[Util::deviceGroupIDKey].intValue(), -1);
  EXPECT_EQ(none[Util::deviceGroupIncludedGroupIDKey].intValue(), -1);
  EXPECT_EQ(Util::getDeviceGroupIncludedId("Nodarvix_0206000A"), -1);  // nothing after the groups
}

}  // namespace sdkunitstest
}  // namespace vantaline
