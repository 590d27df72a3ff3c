/*
 * Checks decimals built from an integer mantissa, a power-of-ten exponent and a sign, first on
 * their own and then inside a telemetry record. The first test compares text, double and equality;
 * the second sends decimals through the formatter and reads the resulting dictionary back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/DecimalNumber.h"
#include "platform/foundation/Value.h"
#include "platform/telemetry/TelemetryFormatter.h"
#include "platform/telemetry/TelemetryRecord.h"

namespace {

using platform::DecimalNumber;

// The value is mantissa times ten to the exponent: 12 with exponent 2 and the negative flag gives
// -1200. Zero is written "0" whatever its exponent or sign, and the last row uses the largest
// 64-bit mantissa.
TEST(DecimalNumberTest, TextIsThePlainShortestFormAndTheDoubleIsTheNearest) {
  struct Case {
    uint64_t mantissa;
    int16_t exponent;
    bool negative;
    const char* text;
    double value;
  } cases[] = {
      {368, -1, false, "36.8", 36.8},
      {3650, -2, false, "36.5", 36.5},
      {65535, 0, false, "65535", 65535},
      {0, -1, false, "0", 0},
      {0, 0, true, "0", 0},
      {5, -2, false, "0.05", 0.05},
      {12, 2, true, "-1200", -1200},
      {18446744073709551615u, -20, false, "0.18446744073709551615", 0.18446744073709551615},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DecimalNumber d(c.mantissa, c.exponent, c.negative);
    EXPECT_EQ(d.stringValue(), c.text);
    EXPECT_EQ(d.doubleValue(), c.value);
  }
  // Equality goes by value, not by parts: both sides are 36.5.
  EXPECT_EQ(DecimalNumber(365, -1), DecimalNumber(3650, -2));
}

TEST(DecimalNumberTest, TheTelemetryFormatterWritesDecimalsAndListsOfThemAsText) {
  auto record = std::make_shared<platform::telemetry::TelemetryRecord>();
  record->putDecimalField(std::make_shared<DecimalNumber>(368, -1), "temp");
  record->putNumericArrayField(
      platform::Array{platform::Value(std::make_shared<DecimalNumber>(1, -1)),
                      platform::Value(std::make_shared<DecimalNumber>(25, 0))},
      "temps");
  // A plain object and a null decimal are both left out, so their keys are absent rather than
  // null.
  record->putValueField(platform::Value(std::make_shared<platform::Object>()), "other");
  record->putDecimalField(nullptr, "none");
  auto json = platform::telemetry::TelemetryFormatter::requestJsonWithRecord(record);
  const platform::Dictionary& d = *json.asDictionary();
  EXPECT_EQ(d.get("temp").stringValue(), "36.8");
  // Fatal on failure, because the next lines dereference the array.
  ASSERT_TRUE(d.get("temps").asArray());
  EXPECT_EQ((*d.get("temps").asArray())[0].stringValue(), "0.1");
  EXPECT_EQ((*d.get("temps").asArray())[1].stringValue(), "25");
  EXPECT_FALSE(d.contains("other"));
  EXPECT_FALSE(d.contains("none"));
}

}  // namespace
