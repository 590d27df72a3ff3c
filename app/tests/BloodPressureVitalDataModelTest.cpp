/*
 * Pins down how a keyed dictionary of readings becomes a BloodPressureVitalDataModel and goes
 * back. Input passes through decode, which gives either a whole model or a failure, and encode
 * then writes the fields that are set in the order of codingKeys(). The later tests skip decode
 * and set fields directly, to check the encoding and the mode derived from the raw code. The tests
 * share no state, so each can run alone and in any order.
 */
#include "data/BloodPressureVitalDataModel.h"
#include "tests/MeasurementItemSupport.h"

#include <gtest/gtest.h>

namespace vantaline {
using testing::item;

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// An absent field is left out of the encoded dictionary, not written as null, so an empty model
// encodes to an empty one. The two derived getters still answer with 0 when the fields they read
// are absent.
TEST(BloodPressureVitalDataModelTest, EmptyObjectDecodesToAllAbsent) {
  auto model = BloodPressureVitalDataModel::decode(Value(Dictionary{}));
  ASSERT_TRUE(model.has_value());
  EXPECT_EQ(*model, BloodPressureVitalDataModel{});
  EXPECT_EQ(model->measurementMode(), 0);
  EXPECT_EQ(model->measurementStartDateNightModeInterval(), 0);
  EXPECT_TRUE(model->encode().empty());
}

// Unknown keys are skipped without failing the decode. The whole model is compared with one built
// by hand, so a stray value landing in another field would fail here too. Case counts: "000A" is
// ignored although "000a" is a key.
TEST(BloodPressureVitalDataModelTest, DecodesOnlyThePresentKeys) {
  Value input(Dictionary{{"0001", item(120, 0, 0x5010)},
                         {"0002", item(80, 0, 0x5010)},
                         {"startDate", "20240131123045"},
                         {"sequenceNo", 17},
                         {"userId", 2},
                         // not keys of the model
                         {"000A", item(3)},
                         {"0009", item(1)},
                         {"0013", item(1)},
                         {"ekgID", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
                         {"serialId", "ABC"}});
  auto model = BloodPressureVitalDataModel::decode(input);
  ASSERT_TRUE(model.has_value()) << model.error();
  BloodPressureVitalDataModel expected;
  expected.systolicBloodPressure = DataMeasurement{120, 0, 0x5010, std::nullopt};
  expected.diastolicBloodPressure = DataMeasurement{80, 0, 0x5010, std::nullopt};
  expected.startDate = "20240131123045";
  expected.sequenceNo = 17;
  expected.userId = 2;
  EXPECT_EQ(*model, expected);
  EXPECT_FALSE(model->ekgID.has_value());
  EXPECT_FALSE(model->continuousMeasurementTimes.has_value());
}

TEST(BloodPressureVitalDataModelTest, ValueOfWrongKindFailsTheWholeModel) {
  const std::pair<const char*, Dictionary> cases[] = {
      {"plain number for a measurement", Dictionary{{"0001", 120}, {"0002", item(80)}}},
      {"text user number", Dictionary{{"userId", "1"}}},
      {"fractional sequence number", Dictionary{{"sequenceNo", 1.5}}},
      {"text inside an item", Dictionary{{"0003", Dictionary{{"measurement", "72"}}}}},
      {"number for the start date", Dictionary{{"startDate", 20240131123045}}},
      {"pulse-wave words not a list", Dictionary{{"0030", Dictionary{{"measurements", 1}}}}},
      {"text for a telehealth value", Dictionary{{"pulseForTH", "72"}}},
  };
  // Correct entries are added to each bad input, so the one wrong value must sink the model even
  // beside good ones; a decoder that dropped the bad field and kept the rest would fail here.
  for (const auto& [name, input] : cases) {
    Dictionary withValidKeys = input;
    withValidKeys.set("0010", item(93));
    withValidKeys.set("endDate", "20240131123045");
    EXPECT_FALSE(BloodPressureVitalDataModel::decode(Value(withValidKeys)).has_value()) << name;
  }
}

// An explicit null counts as a missing key, not as a value of the wrong kind, and the keys beside
// it still decode.
TEST(BloodPressureVitalDataModelTest, NullLeavesAFieldAbsent) {
  auto model = BloodPressureVitalDataModel::decode(
      Value(Dictionary{{"userId", Value::null()}, {"0001", Value::null()}, {"sequenceNo", 4}}));
  ASSERT_TRUE(model.has_value());
  EXPECT_FALSE(model->userId.has_value());
  EXPECT_FALSE(model->systolicBloodPressure.has_value());
  EXPECT_EQ(model->sequenceNo, 4);
}

TEST(BloodPressureVitalDataModelTest, EveryKeyRoundTripsAndEkgIdStaysOut) {
  const auto& keys = BloodPressureVitalDataModel::codingKeys();
  // The count guards the numbers expected below, which depend on each key's position; a key added
  // or moved changes them.
  ASSERT_EQ(keys.size(), 55u);
  Dictionary input;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    // Each key gets its position plus one as its value, so two fields swapped in decode or encode
    // would show up as different numbers.
    int64_t n = static_cast<int64_t>(i) + 1;
    if (key == "startDate" || key == "endDate") {
      // The remainder keeps the last part to one digit, so the text stays 14 characters long at
      // any position.
      input.set(key, "2024013112304" + std::to_string(i % 10));
    } else if (key == "0030") {
      // This branch has to come before the digit test below, which "0030" would also pass; that
      // key takes a list of words, not a single measurement.
      input.set(key, Dictionary{{"userId", n},
                                {"measurements", Array{Value(n), Value(-n)}},
                                {"exponent", 0},
                                {"unit", 0}});
    } else if (key.find_first_not_of("0123456789abcdef") == std::string::npos) {
      input.set(key, item(n, -1, 0x5010));
    } else {
      input.set(key, n);
    }
  }
  auto model = BloodPressureVitalDataModel::decode(Value(input));
  ASSERT_TRUE(model.has_value()) << model.error();
  // The expected numbers follow from the positions: 12 belongs to the key at index 11, 37 to
  // "0030" at index 36, and 55 to the last key, at index 54.
  EXPECT_EQ(model->kenOutIrregularPulseBackFew->measurement, 12);
  EXPECT_EQ(model->ppwData->measurements, (std::vector<int64_t>{37, -37}));
  EXPECT_EQ(model->irregularPulseDetectionFlagForTH, 55);

  model->ekgID = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
  Dictionary encoded = model->encode();
  EXPECT_EQ(encoded.keys(), keys);  // every key, in key order, no "ekgID"
  EXPECT_EQ(encoded, input);
  auto again = BloodPressureVitalDataModel::decode(Value(encoded));
  ASSERT_TRUE(again.has_value());
  EXPECT_FALSE(again->ekgID.has_value());
  // The second model came from a dictionary without "ekgID", so the field must be cleared here
  // before the two can be equal.
  model->ekgID.reset();
  EXPECT_EQ(*again, *model);
}

TEST(BloodPressureVitalDataModelTest, KeyTextsMatchExactly) {
  EXPECT_TRUE(BloodPressureVitalDataModel::isCodingKey("000a"));
  EXPECT_TRUE(BloodPressureVitalDataModel::isCodingKey("e0002e"));
  EXPECT_FALSE(BloodPressureVitalDataModel::isCodingKey("000A"));
  EXPECT_FALSE(BloodPressureVitalDataModel::isCodingKey("0009"));
  EXPECT_FALSE(BloodPressureVitalDataModel::isCodingKey("ekgID"));
  const auto& keys = BloodPressureVitalDataModel::codingKeys();
  EXPECT_EQ(keys[35], "002d");
  EXPECT_EQ(keys[36], "0030");  // the pulse-wave keys and record keys come before the ForTH keys
  EXPECT_EQ(keys[45], "totalNo");
  EXPECT_EQ(keys[46], "systolicBloodPressureForTH");
}

// The keys come out in key order, not in the order of assignment: startDate is set last and is
// written first. Its text is passed on as it stands, ten digits here against fourteen in the tests
// above.
TEST(BloodPressureVitalDataModelTest, TelehealthModelEncodesOnlyItsFields) {
  BloodPressureVitalDataModel model;
  model.systolicBloodPressureForTH = 121;
  model.diastolicBloodPressureForTH = 79;
  model.pulseForTH = 64;
  model.startDate = "1706704245";
  EXPECT_EQ(model.encode().keys(),
            (std::vector<std::string>{"startDate", "systolicBloodPressureForTH",
                                      "diastolicBloodPressureForTH", "pulseForTH"}));
  EXPECT_EQ(model.measurementMode(), 0);
  EXPECT_EQ(model.measurementStartDateNightModeInterval(), 0);
}

// The raw code is matched as a whole, not bit by bit: 0x0A02 contains the bits of 0x0202 and
// 0x0802 yet has its own mode 4, and 515, one above 0x0202, gives 0. Zero is also the answer for a
// negative or absent code.
TEST(BloodPressureVitalDataModelTest, MeasurementModeFromTheRawCode) {
  const std::pair<std::optional<int64_t>, int64_t> cases[] = {
      {0x0001, 1}, {0x0202, 2}, {0x0802, 3}, {0x0A02, 4},       {0x0004, 5},
      {515, 0},    {0, 0},      {-1, 0},     {std::nullopt, 0},
  };
  for (const auto& [raw, mode] : cases) {
    BloodPressureVitalDataModel model;
    // With the exponent of 2 applied, a raw 1 would be read as 100 and lose its mode.
    model.measurementModeRawValue = DataMeasurement{raw, 2, 7, std::nullopt};  // exponent ignored
    EXPECT_EQ(model.measurementMode(), mode) << raw.value_or(-999);
  }
}

}  // namespace
}  // namespace vantaline
