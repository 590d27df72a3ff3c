/*
 * Feeds hand-built thermometer readings and packed 64-bit words to two data models and checks what
 * they make of them. A reading built by reading() goes through TemperatureVitalDataModel::create,
 * which must yield unit, temperature, range level and Celsius value, or no model when values or
 * time are absent. For the other model, word() packs bytes into a word and words() wraps the list;
 * the byte texts and the device user number are then derived from it. Tables drive the cases, and
 * each case's name is printed when it fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/PPWDataModel.h"
#include "data/TemperatureVitalDataModel.h"

namespace vantaline {
namespace {

// The shape of a thermometer reading: four coded values, the shown temperature from the third.
struct FakeVitalData {
  // A reading is value_ times ten to the power exponent_: 366 with -1 means 36.6.
  int64_t value_ = 0;
  int64_t exponent_ = 0;
  int64_t value() const { return value_; }
  int64_t exponent() const { return exponent_; }
};

// Handed straight to create, so the accessor names must match the ones it calls. The defaults 2, 7
// and 1706704245.9 reappear as expected values in the tests below.
struct FakeThermometerData {
  int64_t model_ = 2;
  int64_t sequence_ = 7;
  std::optional<platform::Date> dateTime_ = platform::Date(1706704245.9);
  // Order matters: unit, raw value, shown value, raw value again. The accessors index without
  // checking, so getTemp and the two range checks need at least three entries.
  std::vector<std::shared_ptr<FakeVitalData>> bodyTemp_;

  int64_t model() const { return model_; }
  int64_t sequence() const { return sequence_; }
  std::optional<platform::Date> dateTime() const { return dateTime_; }
  const std::vector<std::shared_ptr<FakeVitalData>>& bodyTemp() const { return bodyTemp_; }
  int64_t getTempUnit() const { return bodyTemp_[0]->value(); }
  std::optional<double> getTemp() const {
    return bodyTemp_[2]->value() * std::pow(10.0, bodyTemp_[2]->exponent());
  }
  // Both range checks look at the unscaled value alone: 0 means low and 65535 means high, whatever
  // the exponent.
  bool isTempLow() const { return bodyTemp_[2]->value() == 0; }
  bool isTempHigh() const { return bodyTemp_[2]->value() == 65535; }
};

FakeThermometerData reading(int64_t unit,
                            int64_t raw,
                            int64_t rawExponent,
                            int64_t shown,
                            int64_t shownExponent) {
  FakeThermometerData data;
  data.bodyTemp_ = {std::make_shared<FakeVitalData>(FakeVitalData{unit, 0}),
                    std::make_shared<FakeVitalData>(FakeVitalData{raw, rawExponent}),
                    std::make_shared<FakeVitalData>(FakeVitalData{shown, shownExponent}),
                    std::make_shared<FakeVitalData>(FakeVitalData{raw, rawExponent})};
  return data;
}

TEST(TemperatureVitalDataModelTest, BuildsFromThermometerReadings) {
  struct Case {
    const char* name;
    FakeThermometerData data;
    int64_t unit;
    std::optional<double> temperature;
    std::optional<int64_t> level;
    double celsius;
  };
  // 36580 with -3 is expected as the float 36.58f widened to double, which differs from the double
  // 36.58. 36.5 is exact in binary, so it needs no cast. The out-of-range marks 65535 and 0 pass
  // through as temperatures and set the level to 1 or 0; in range the level stays empty.
  const Case cases[] = {
      {"celsius", reading(0, 36580, -3, 366, -1), 0, 36.6, std::nullopt,
       static_cast<double>(36.58f)},
      {"fahrenheit", reading(1, 36500, -3, 977, -1), 1, 97.7, std::nullopt, 36.5},
      {"above range", reading(0, 65535, 0, 65535, 0), 0, 65535, 1, 65535},
      {"below range", reading(1, 0, 0, 0, 0), 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto model = TemperatureVitalDataModel::create(c.data);
    ASSERT_TRUE(model.has_value()) << c.name;
    EXPECT_EQ(model->deviceModel, 2) << c.name;
    EXPECT_EQ(model->temperatureUnit, c.unit) << c.name;
    ASSERT_TRUE(model->temperature.has_value()) << c.name;
    EXPECT_DOUBLE_EQ(*model->temperature, *c.temperature) << c.name;
    EXPECT_EQ(model->temperatureLevel, c.level) << c.name;
    EXPECT_EQ(model->temperatureInCelsius, c.celsius) << c.name;
    EXPECT_EQ(model->sequence, 7) << c.name;
    EXPECT_EQ(model->startDate, 1706704245) << c.name;  // 0.9 s past the second: cut off
    EXPECT_EQ(model->userId, 1) << c.name;
  }
  // The single-precision raw value lies slightly above 36.58 as a double.
  EXPECT_GT(*TemperatureVitalDataModel::create(cases[0].data)->temperatureInCelsius, 36.58);
}

TEST(TemperatureVitalDataModelTest, ReadingWithoutItsValuesOrTimeGivesNoModel) {
  FakeThermometerData short_ = reading(0, 36500, -3, 365, -1);
  // Only the unit is left, so create has to refuse the reading before anything asks for the third
  // entry.
  short_.bodyTemp_.resize(1);
  EXPECT_FALSE(TemperatureVitalDataModel::create(short_).has_value());
  FakeThermometerData noTime = reading(0, 36500, -3, 365, -1);
  noTime.dateTime_.reset();
  EXPECT_FALSE(TemperatureVitalDataModel::create(noTime).has_value());
}

PPWDataMeasurement words(std::vector<int64_t> list) {
  return PPWDataMeasurement{1, std::move(list), 0, 0};
}

// A word from its bytes, least significant first.
int64_t word(std::initializer_list<uint8_t> bytes) {
  // Collected unsigned so that a byte shifted into the top bits is well defined. Bytes {1, 2} give
  // 1 + 2 * 256 = 513. Eight bytes are the limit, as a ninth would shift by 64.
  uint64_t out = 0;
  int shift = 0;
  for (uint8_t b : bytes) {
    out |= static_cast<uint64_t>(b) << shift;
    shift += 8;
  }
  return static_cast<int64_t>(out);
}

TEST(PPWDataModelTest, ByteTextsLeastSignificantFirst) {
  // -1 has all bits set, hence eight times FF after the first word's bytes.
  auto texts = ppwByteStrings(words({word({1, 2, 3, 4, 5, 6, 7, 8}), -1}));
  ASSERT_TRUE(texts.has_value());
  EXPECT_EQ(*texts, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "FF",
                                              "FF", "FF", "FF", "FF", "FF", "FF", "FF"}));
  // An empty list still gives a result, an empty one; a default-built measurement or none at all
  // gives no result.
  EXPECT_EQ(ppwByteStrings(words({})), std::vector<std::string>{});
  EXPECT_FALSE(ppwByteStrings(PPWDataMeasurement{}).has_value());
  EXPECT_FALSE(ppwByteStrings(std::nullopt).has_value());
}

TEST(PPWDataModelTest, DeviceUserNumberFromBytes13And21) {
  const int64_t first = word({0, 0, 0, 0, 0, 0, 0, 0});
  // Counting from 0, byte 13 is the second word's byte 5 (8 + 5) and byte 21 the third word's byte
  // 5 (16 + 5). Without byte21 the list ends at 16 bytes.
  auto withBytes = [&](uint8_t byte13, std::optional<uint8_t> byte21) {
    std::vector<int64_t> list{first, word({0, 0, 0, 0, 0, byte13, 0, 0})};
    if (byte21) {
      list.push_back(word({0, 0, 0, 0, 0, *byte21, 0, 0}));
    }
    return list;
  };
  struct Case {
    const char* name;
    std::vector<int64_t> list;
    int64_t expected;
  };
  // The expected numbers follow the second hex digit of byte 13: 12 gives 2, while the letter in
  // 0A gives 1. FF turns to the first hex digit of byte 21: 20 gives 2, A0 gives 1. Where the
  // needed byte is absent the answer is 1.
  const Case cases[] = {
      {"byte 13 is 03", withBytes(0x03, 0x20), 3},
      {"byte 13 is 12", withBytes(0x12, std::nullopt), 2},
      {"byte 13 is 0A", withBytes(0x0A, std::nullopt), 1},
      {"byte 13 is 00", withBytes(0x00, std::nullopt), 0},
      {"byte 13 FF, byte 21 is 20", withBytes(0xFF, 0x20), 2},
      {"byte 13 FF, byte 21 is A0", withBytes(0xFF, 0xA0), 1},
      {"byte 13 FF, only 16 bytes", withBytes(0xFF, std::nullopt), 1},
      {"a single word", {first}, 1},
      {"no words", {}, 1},
  };
  for (const Case& c : cases) {
    PPWDataModel model;
    model.ppwData = words(c.list);
    EXPECT_EQ(model.deviceUserNumber(), c.expected) << c.name;
  }
  EXPECT_EQ(PPWDataModel{}.deviceUserNumber(), 1);
}

}  // namespace
}  // namespace vantaline
