/*
 * Checks QMVUnitConvert's static conversions against fixed numbers, so a changed factor, rounding
 * step or cap shows up as a failed row. Most tests build a table whose results are computed while
 * the array is initialised, then compare the rows in a loop that names the failing one. The tests
 * share no state and can run in any order. Inputs that cannot be converted are covered too: most
 * overloads answer 0 or null, while convertFromUnit reports false.
 */
#include <gtest/gtest.h>

#include "util/QMVUnitConvert.h"

namespace velmo {
namespace {

using Convert = QMVUnitConvert;

// Expected values include the rounding: the pound results 110.2, 1.2, 330.0 and 0.4 all lie on
// steps of 0.2. So 0.5 kg, about 1.10 lb, is expected as 1.2, and 150 kg, about 330.7 lb, stops at
// 330. For stones the flag picks the part: 70 kg is 11 whole stones (true) with 0.4 lb over
// (false).
TEST(UnitConvertTest, FixedPointConversionsOfTheDevices) {
  struct Case {
    const char* what;
    float got;
    float want;
  } cases[] = {
      {"120 mmHg", Convert::conversionMmhgKpa(120.0f), 16.0f},
      {"512 mmHg wraps", Convert::conversionMmhgKpa(512.0f), 0.0f},
      {"75 mmHg", Convert::conversionMmhgKpa(75.0f), 10.0f},
      {"50 kg in lb", Convert::conversionKgLbs(50.0f), 110.2f},
      {"0.5 kg in lb", Convert::conversionKgLbs(0.5f), 1.2f},
      {"150 kg capped", Convert::conversionKgLbs(150.0f), 330.0f},
      {"0 kg", Convert::conversionKgLbs(0.0f), 0.0f},
      {"70 kg whole stones", Convert::conversionKgSt(true, 70.0f), 11.0f},
      {"70 kg pounds over", Convert::conversionKgSt(false, 70.0f), 0.4f},
      {"mg/dL", Convert::conversionMgdlMmoll(180.2f), 10.0f},
  };
  // EXPECT, unlike ASSERT, goes on after a failure, so one run lists every wrong row by its text.
  for (const auto& c : cases)
    EXPECT_NEAR(c.got, c.want, 1e-4) << c.what;
}

// An unsupported pair of codes gives 0, the same as a zero input, so the result alone cannot tell
// the two apart. Stones to pounds goes through the two kilogram factors: 6.35 / 0.453 is about
// 14.018, not 14. With the level flag, 95 mmHg counts as 95 + 25 = 120 and gives 16.0 kPa.
TEST(UnitConvertTest, PairsByUnitCode) {
  struct Case {
    const char* what;
    float got;
    float want;
  } cases[] = {
      {"mile to km", Convert::conversionKmMile(Convert::UNIT_MILE, Convert::UNIT_KM, 1.0f),
       1.609344f},
      {"km to mile", Convert::conversionKmMile(Convert::UNIT_KM, Convert::UNIT_MILE, 1.609344f),
       1.0f},
      {"unknown pair", Convert::conversionKmMile(Convert::UNIT_KM, Convert::UNIT_KG, 5.0f), 0.0f},
      {"zero input", Convert::conversionKmMile(Convert::UNIT_MILE, Convert::UNIT_KM, 0.0f), 0.0f},
      {"st to lb", Convert::conversionKgLbsSt(Convert::UNIT_ST, Convert::UNIT_LB, 1.0f),
       6.35f / 0.453f},
      {"st to kg", Convert::conversionKgLbsSt(Convert::UNIT_ST, Convert::UNIT_KG, 2.0f), 12.7f},
      {"lb to kg", Convert::conversionKgLbsSt(Convert::UNIT_LB, Convert::UNIT_KG, 10.0f), 4.53f},
      {"kg to lb", Convert::conversionKgLbsSt(Convert::UNIT_KG, Convert::UNIT_LB, 0.453f), 1.0f},
      {"kg to st", Convert::conversionKgLbsSt(Convert::UNIT_KG, Convert::UNIT_ST, 6.35f), 1.0f},
      {"lb to st", Convert::conversionKgLbsSt(Convert::UNIT_LB, Convert::UNIT_ST, 6.35f), 0.453f},
      {"kg to lb stepped",
       Convert::conversionKgLbsStLb(Convert::UNIT_KG, Convert::UNIT_LB, false, 50.0f), 110.2f},
      {"only from kg",
       Convert::conversionKgLbsStLb(Convert::UNIT_LB, Convert::UNIT_KG, false, 50.0f), 0.0f},
      {"kPa to mmHg",
       Convert::conversionMmhgKpa(Convert::UNIT_KPA, Convert::UNIT_MMHG, false, 13.3322f), 100.0f},
      {"mmHg to kPa",
       Convert::conversionMmhgKpa(Convert::UNIT_MMHG, Convert::UNIT_KPA, false, 120.0f), 16.0f},
      {"level flag adds 25",
       Convert::conversionMmhgKpa(Convert::UNIT_MMHG, Convert::UNIT_KPA, true, 95.0f), 16.0f},
      {"mg/dL pair", Convert::conversionMgdlMmoll(Convert::UNIT_MGDL, Convert::UNIT_MMOLL, 90.1f),
       5.0f},
      {"mg/dL wrong pair",
       Convert::conversionMgdlMmoll(Convert::UNIT_MMOLL, Convert::UNIT_MGDL, 5.0f), 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(c.got, c.want, 1e-3) << c.what;
}

// This function uses a finer pound factor than the pair overload above: 10 lb is 4.536 kg here and
// 4.53 there. Equal source and target units count as a supported pair and pass the value through.
TEST(UnitConvertTest, ConvertFromUnitLeavesUnknownPairsUntouched) {
  double out = -1;
  EXPECT_TRUE(Convert::convertFromUnit(Convert::UNIT_LB, 10.0, Convert::UNIT_KG, out));
  EXPECT_DOUBLE_EQ(out, 4.536);
  EXPECT_TRUE(Convert::convertFromUnit(Convert::UNIT_INCH, 10.0, Convert::UNIT_CM, out));
  EXPECT_DOUBLE_EQ(out, 25.4);
  EXPECT_TRUE(Convert::convertFromUnit(Convert::UNIT_MMHG, 7.0, Convert::UNIT_MMHG, out));
  EXPECT_DOUBLE_EQ(out, 7.0);
  // Puts the marker back, because out still holds 7.0 from the last call; only then does -1
  // afterwards show that a refused pair wrote nothing.
  out = -1;
  EXPECT_FALSE(Convert::convertFromUnit(Convert::UNIT_KG, 10.0, Convert::UNIT_LB, out));
  EXPECT_DOUBLE_EQ(out, -1);
}

// 200 cm is 78.74 in, which rounds to 78.75: 6 ft, 6 in and 3 quarters. 101 cm (39.76 in) and 50
// cm (19.7 in) both give 3 ft 4 in, so low heights are raised to 40 in.
TEST(UnitConvertTest, HeightsInFeetInchesAndQuarters) {
  struct Case {
    float cm;
    float feet, inch, incp;
  } cases[] = {
      {170, 5, 7, 0}, {200, 6, 6, 3}, {101, 3, 4, 0}, {102, 3, 4, 1}, {50, 3, 4, 0},
  };
  for (const auto& c : cases) {
    auto h = std::make_shared<QMVHeightUnit>();
    h->centiMeter = c.cm;
    auto same = Convert::conversionCmFeetInch(Convert::UNIT_CM, Convert::UNIT_FEET_INCH, h);
    // The conversion fills in the object it is given and returns that same pointer, so the
    // caller's h changes.
    EXPECT_EQ(same, h);
    EXPECT_EQ(h->feet, c.feet) << c.cm;
    EXPECT_EQ(h->inch, c.inch) << c.cm;
    EXPECT_EQ(h->incp, c.incp) << c.cm;
  }
  auto h = std::make_shared<QMVHeightUnit>();
  h->inch = 70;
  Convert::conversionCmFeetInch(Convert::UNIT_INCH, Convert::UNIT_CM, h);
  // 70 in is 177.8 cm; the result is rounded to whole centimetres.
  EXPECT_FLOAT_EQ(h->centiMeter, 178.0f);
  EXPECT_EQ(Convert::conversionCmFeetInch(Convert::UNIT_CM, Convert::UNIT_FEET_INCH, nullptr),
            nullptr);
  EXPECT_EQ(Convert::conversionInchCm(nullptr), nullptr);
}

// Infinity gives 0 and not the 330 lb cap that large finite weights get. EXPECT_EQ would also
// catch a NaN result, since NaN equals nothing.
TEST(UnitConvertTest, NonFiniteInputsDoNotOverflow) {
  EXPECT_EQ(Convert::conversionKgLbs(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(Convert::conversionKgLbs(std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(Convert::conversionMmhgKpa(std::numeric_limits<float>::infinity()), 0.0f);
}

// For mmol/L each value is converted before the mean: 90.1 and 180.2 become 5.0 and 10.0, which
// average to 7.5.
TEST(UnitConvertTest, Averages) {
  platform::Value values(platform::Array{90.1, 180.2});
  EXPECT_NEAR(Convert::conversionAverage(Convert::UNIT_MGDL, values), 135.15f, 1e-3);
  EXPECT_NEAR(Convert::conversionAverage(Convert::UNIT_MMOLL, values), 7.5f, 1e-5);
  // Each value is rounded to one decimal before the mean: 100 -> 5.5, 101 -> 5.6.
  EXPECT_NEAR(Convert::conversionMmolLAverage(platform::Value(platform::Array{100, 101})), 5.55f,
              1e-5);
  // An unsupported unit, an empty array and an absent value all give 0, so a caller cannot read 0
  // as a measured average.
  EXPECT_EQ(Convert::conversionAverage(Convert::UNIT_KG, values), 0.0f);
  EXPECT_EQ(Convert::conversionAverage(Convert::UNIT_MGDL, platform::Value(platform::Array{})),
            0.0f);
  EXPECT_EQ(Convert::conversionAverage(Convert::UNIT_MGDL, platform::Value()), 0.0f);
}

}  // namespace
}  // namespace velmo
