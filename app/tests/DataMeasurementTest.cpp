#include "data/DataMeasurement.h"
#include "tests/MeasurementItemSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/foundation/NumberFormatter.h"
#include "ui/Utilities.h"

namespace vantaline {
using testing::item;

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

TEST(DataMeasurementDecodeTest, ReadsPresentKeysAndLeavesMissingOrNullAbsent) {
  struct Case {
    const char* name;
    Value input;
    DataMeasurement expected;
  };
  const Case cases[] = {
      {"empty object", Value(Dictionary{}), {}},
      {"all keys", item(6545, -2, 0x0F0A0), {6545, -2, 0xF0A0, std::nullopt}},
      {"null measurement",
       Value(Dictionary{{"measurement", Value::null()}, {"exponent", 1}}),
       {std::nullopt, 1, std::nullopt, std::nullopt}},
      {"unknown keys ignored",
       Value(Dictionary{{"measurement", 5}, {"Measurement", "x"}, {"value", Array{1}}}),
       {5, std::nullopt, std::nullopt, std::nullopt}},
      {"integral double",
       Value(Dictionary{{"measurement", 120.0}}),
       {120, std::nullopt, std::nullopt, std::nullopt}},
      {"empty metaData",
       Value(Dictionary{{"metaData", Array{}}}),
       {std::nullopt, std::nullopt, std::nullopt, std::vector<DividedDataMeasurement>{}}},
  };
  for (const Case& c : cases) {
    auto decoded = DataMeasurement::decode(c.input);
    ASSERT_TRUE(decoded.has_value()) << c.name << ": " << decoded.error();
    EXPECT_EQ(*decoded, c.expected) << c.name;
  }
}

TEST(DataMeasurementDecodeTest, ValueOfWrongKindFailsTheWholeDecode) {
  const std::pair<const char*, Value> cases[] = {
      {"text measurement", Value(Dictionary{{"measurement", "120"}, {"exponent", 0}})},
      {"fractional measurement", Value(Dictionary{{"measurement", 1.5}})},
      {"bool exponent", Value(Dictionary{{"exponent", true}})},
      {"beyond signed range", Value(Dictionary{{"unit", uint64_t{1} << 63}})},
      {"metaData not a list", Value(Dictionary{{"metaData", Dictionary{}}})},
      {"list element of wrong kind", Value(Dictionary{{"metaData", Array{Value(3)}}})},
      {"null list element", Value(Dictionary{{"metaData", Array{Value::null()}}})},
      {"nested detail text",
       Value(Dictionary{
           {"metaData",
            Array{Value(Dictionary{
                {"dividedData",
                 Array{Value(Dictionary{
                     {"dividedDetails", Array{Value(Dictionary{{"timeOffset", "10"}})}}})}}})}}})},
      {"not a dictionary", Value(Array{})},
      {"null at the top", Value::null()},
  };
  for (const auto& [name, input] : cases) {
    auto decoded = DataMeasurement::decode(input);
    ASSERT_FALSE(decoded.has_value()) << name;
    EXPECT_EQ(decoded.error().domain(), keyed::ErrorDomain) << name;
    EXPECT_EQ(decoded.error().code(), keyed::TypeMismatchError) << name;
  }
}

TEST(DataMeasurementDecodeTest, ErrorNamesTheCodingPath) {
  Value input(Dictionary{
      {"metaData",
       Array{Value(Dictionary{}),
             Value(Dictionary{
                 {"dividedData", Array{Value(Dictionary{{"representMeasurement", "x"}})}}})}}});
  auto decoded = DataMeasurement::decode(input);
  ASSERT_FALSE(decoded.has_value());
  EXPECT_EQ(decoded.error().userInfo()["codingPath"].stringValue(),
            "metaData[1].dividedData[0].representMeasurement");
}

TEST(DataMeasurementEncodeTest, WritesPresentFieldsOnlyAndRoundTrips) {
  DataMeasurement only;
  only.measurement = 5;
  Dictionary encoded = only.encode();
  EXPECT_EQ(encoded.keys(), std::vector<std::string>{"measurement"});

  DataMeasurement full{1200, -1, 0xF0A0,
                       std::vector<DividedDataMeasurement>{
                           {60, "20240101220000", std::nullopt,
                            std::vector<DividedData>{
                                {std::vector<DividedDetails>{{7, 1, 30}, {std::nullopt, 2, 0}}, 12},
                                {std::nullopt, std::nullopt}}}}};
  Dictionary out = full.encode();
  EXPECT_EQ(out.keys(), (std::vector<std::string>{"measurement", "exponent", "unit", "metaData"}));
  const Value& series = out["metaData"][0];
  EXPECT_FALSE(series.contains("timeSlot"));
  EXPECT_EQ(series["dividedData"][1].count(), 0u);
  auto back = DataMeasurement::decode(Value(out));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, full);
}

TEST(DataMeasurementDecimalTest, ReadsScaledValues) {
  struct Case {
    std::optional<int64_t> measurement;
    std::optional<int64_t> exponent;
    double expected;
  };
  const Case cases[] = {
      {6545, -2, 65.45}, {123456, -5, 1.235},   {16777217, 0, 16777216},
      {7, -4, 0.001},    {653, -1, 65.3},       {2, 3, 2000},
      {0, -2, 0},    // below 1: the measurement itself
      {-3, -1, -3},  // below 1: the exponent is not applied
      {-5, -1, -5},      {5, std::nullopt, -1}, {std::nullopt, -1, -1},
      {1, 40, -1},  // beyond single precision: the text does not read
  };
  for (const Case& c : cases) {
    DataMeasurement m{c.measurement, c.exponent, 0, std::nullopt};
    EXPECT_DOUBLE_EQ(m.decimalValue(), c.expected)
        << c.measurement.value_or(-999) << "e" << c.exponent.value_or(-999);
  }
  EXPECT_EQ(DataMeasurement::decimalValue(std::nullopt), -1);
}

// The activity and sleep records read their rates this way: every measurement is scaled (the
// ones below 1 too), and whatever does not give a finite number reads 0.
TEST(DataMeasurementDecimalTest, ScaledValueScalesEveryMeasurementAndReadsMissingAsZero) {
  struct Case {
    std::optional<int64_t> measurement;
    std::optional<int64_t> exponent;
    double expected;
  };
  const Case cases[] = {
      {6545, -2, 65.45}, {123456, -5, 1.235},  {-5, -1, -0.5},        {0, -2, 0},
      {7, -4, 0.001},    {5, std::nullopt, 0}, {std::nullopt, -1, 0}, {1, 40, 0},
  };
  for (const Case& c : cases) {
    const std::optional<DataMeasurement> item =
        DataMeasurement{c.measurement, c.exponent, 0, std::nullopt};
    EXPECT_DOUBLE_EQ(DataMeasurement::scaledValue(item), c.expected)
        << c.measurement.value_or(-999) << "e" << c.exponent.value_or(-999);
  }
  EXPECT_EQ(DataMeasurement::scaledValue(std::nullopt), 0);
}

TEST(PosixDecimalStringTest, WritesAtMostThreeFractionDigitsHalfToEven) {
  const std::tuple<int64_t, int64_t, const char*> cases[] = {
      {6545, -2, "65.45"},
      {123456, -5, "1.235"},
      {16777217, 0, "16777216"},
      {7, -4, "0.001"},
      {5, -4, "0.001"},
      {10625, -4, "1.062"},
      {10635, -4, "1.064"},
      {999999, -3, "999.999"},
      {9999995, -4, "1000"},
      {-6545, -2, "-65.45"},
      {0, 0, "0"},
      {1, 40, "INF"},
      {-1, 40, "-INF"},
      {12, 0, "12"},
  };
  for (const auto& [value, exponent, expected] : cases) {
    EXPECT_EQ(Utilities::posixDecimalString(value, exponent), expected) << value << "e" << exponent;
  }
}

// The text is what a decimal number formatter in "en_US_POSIX" without grouping writes for the
// single-precision product, ties included.
TEST(PosixDecimalStringTest, AgreesWithTheDecimalNumberFormatter) {
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setUsesGroupingSeparator(false);
  auto expectSame = [&](int64_t value, int64_t exponent) {
    double product = std::pow(10.0, static_cast<double>(exponent)) * static_cast<double>(value);
    EXPECT_EQ(Utilities::posixDecimalString(value, exponent),
              formatter.string(static_cast<double>(static_cast<float>(product))))
        << value << "e" << exponent;
  };
  std::mt19937_64 random(42);
  for (int i = 0; i < 5000; ++i) {
    expectSame(static_cast<int64_t>(random() % 100000000) - 1000,
               static_cast<int64_t>(random() % 12) - 8);
  }
  for (int64_t value = 10000; value < 12000; ++value) {  // four and five fraction digits
    expectSame(value, -4);
    expectSame(value, -5);
  }
}

TEST(PPWDataMeasurementTest, DecodesWordsAndRejectsFractionalWords) {
  auto decoded = PPWDataMeasurement::decode(Value(
      Dictionary{{"userId", 2}, {"measurements", Array{Value(-1), Value(0x0807060504030201)}}}));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->measurements, (std::vector<int64_t>{-1, 0x0807060504030201}));
  EXPECT_FALSE(PPWDataMeasurement::decode(Value(Dictionary{{"measurements", Array{Value(1.5)}}}))
                   .has_value());
}

}  // namespace
}  // namespace vantaline
