/*
 * Checks how a dictionary keyed by short codes becomes a weight model, how decimal values are
 * derived from it, and how it is written back. A coded entry holds a whole number and a power of
 * ten, which the decimal methods combine on request, answering -1 when they have nothing to work
 * with. Decoding is all or nothing: one entry of the wrong kind fails the whole model, while a
 * null or absent one leaves its field empty. The telehealth values are plain doubles that stay
 * apart from the coded entries.
 */
#include "data/WeightVitalDataModel.h"
#include "tests/MeasurementItemSupport.h"

#include <gtest/gtest.h>

namespace vantaline {
namespace {

using platform::Dictionary;
using platform::Value;

Value weightItem(int64_t measurement, int64_t exponent, int64_t unit = 0x2003) {
  return testing::item(measurement, exponent, unit);
}

// The input carries five more coded entries beside the weight, yet the expected model has the
// weight alone, so the other derived values must all be -1. The weight itself is 653 with exponent
// -1, or 65.3.
TEST(WeightVitalDataModelTest, DecodesOnlyWeightAndDerivesItsValue) {
  auto model = WeightVitalDataModel::decode(Value(Dictionary{{"0101", weightItem(653, -1)},
                                                             {"0111", weightItem(1, 0)},
                                                             {"0112", weightItem(1, 0)},
                                                             {"0121", weightItem(1, 0)},
                                                             {"0122", weightItem(1, 0)},
                                                             {"010B", weightItem(500, 0)}}));
  ASSERT_TRUE(model.has_value()) << model.error();
  WeightVitalDataModel expected;
  expected.weight = DataMeasurement{653, -1, 0x2003, std::nullopt};
  EXPECT_EQ(*model, expected);
  EXPECT_DOUBLE_EQ(model->decimalWeight(), 65.3);
  for (double derived :
       {model->decimalBmi(), model->decimalWeightInLbs(), model->decimalRestingMetabolism(),
        model->decimalVisceralFatLevel(), model->decimalBodyFatPercentage(),
        model->decimalSkeletalMusclePercentage()}) {
    EXPECT_EQ(derived, -1);
  }
}

TEST(WeightVitalDataModelTest, NullAndWrongKinds) {
  auto nullWeight = WeightVitalDataModel::decode(Value(Dictionary{{"0101", Value::null()}}));
  ASSERT_TRUE(nullWeight.has_value());
  EXPECT_EQ(nullWeight->decimalWeight(), -1);

  const std::pair<const char*, Dictionary> failing[] = {
      {"text sequence number", Dictionary{{"sequenceNo", "12"}}},
      {"plain number for weight", Dictionary{{"0101", 65.3}}},
      {"number for the start date", Dictionary{{"startDate", 1706704245}}},
      {"text for the telehealth weight", Dictionary{{"weightValueForTH", "65.3"}}},
      {"bool for the telehealth BMI", Dictionary{{"bmiValueForTH", true}}},
  };
  for (const auto& [name, input] : failing) {
    Dictionary withValid = input;
    // A valid weight is added so that the odd entry is the sole cause of the failure. The case
    // that is itself about the weight keeps its wrong value.
    withValid.set("0101", withValid.contains("0101") ? withValid["0101"] : weightItem(653, -1));
    EXPECT_FALSE(WeightVitalDataModel::decode(Value(withValid)).has_value()) << name;
  }
  // Telehealth values are doubles: integers are numbers too.
  auto telehealth = WeightVitalDataModel::decode(
      Value(Dictionary{{"weightValueForTH", 72}, {"bmiValueForTH", 23.45}}));
  ASSERT_TRUE(telehealth.has_value());
  EXPECT_EQ(telehealth->weightValueForTH, 72.0);
  EXPECT_EQ(telehealth->bmiValueForTH, 23.45);
}

TEST(WeightVitalDataModelTest, DecimalReadingsOfTheItems) {
  struct Case {
    std::optional<DataMeasurement> item;
    double expected;
  };
  // A reading needs both its number and its exponent; without either it is -1. Zero stays 0.0 and
  // 2250 with exponent -1 is 225.0, but a negative number is expected back unscaled: -5 and not
  // -0.5.
  const Case cases[] = {
      {DataMeasurement{0, -1, 0, {}}, 0.0},
      {DataMeasurement{-5, -1, 0, {}}, -5.0},
      {DataMeasurement{653, std::nullopt, 0, {}}, -1},
      {DataMeasurement{std::nullopt, -1, 0, {}}, -1},
      {std::nullopt, -1},
      {DataMeasurement{2250, -1, 0, {}}, 225.0},
  };
  for (const Case& c : cases) {
    WeightVitalDataModel model;
    model.bodyFatPercentage = c.item;
    EXPECT_DOUBLE_EQ(model.decimalBodyFatPercentage(), c.expected);
  }
}

TEST(WeightVitalDataModelTest, PoundsFallBackToTheSecondCode) {
  const DataMeasurement nxq{1440, -1, 0x2010, {}};
  const DataMeasurement lbs{1452, -1, 0x2010, {}};
  const DataMeasurement lbsWithoutExponent{1452, std::nullopt, 0x2010, {}};
  struct Case {
    std::optional<DataMeasurement> weightLbs;
    std::optional<DataMeasurement> weightLbsNXQ;
    double expected;
  };
  // The first code wins when it gives a value, 145.2 here. Being present is not enough: without an
  // exponent it yields nothing, and the second code's 144.0 is used.
  const Case cases[] = {
      {std::nullopt, nxq, 144.0},
      {lbs, nxq, 145.2},
      {lbsWithoutExponent, nxq, 144.0},
      {std::nullopt, std::nullopt, -1},
  };
  for (const Case& c : cases) {
    WeightVitalDataModel model;
    model.weightLbs = c.weightLbs;
    model.weightLbsNXQ = c.weightLbsNXQ;
    EXPECT_DOUBLE_EQ(model.decimalWeightInLbs(), c.expected);
  }
}

TEST(WeightVitalDataModelTest, EncodesPresentFieldsAndRoundTrips) {
  WeightVitalDataModel model;
  model.weight = DataMeasurement{653, -1, 0x2003, std::nullopt};
  model.startDate = "20240131123045";
  Dictionary encoded = model.encode();
  // Empty fields must leave no key behind, not even a null one.
  EXPECT_EQ(encoded.keys(), (std::vector<std::string>{"0101", "startDate"}));
  auto back = WeightVitalDataModel::decode(Value(encoded));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, model);

  WeightVitalDataModel telehealth;
  telehealth.startDate = "1706704245";
  telehealth.weightValueForTH = 72.35;
  telehealth.bmiValueForTH = 23.1;
  // A telehealth weight of 72.35 does not feed the decimal methods, which read the coded entries
  // only and so still answer -1.
  EXPECT_EQ(telehealth.decimalWeight(), -1);
  EXPECT_EQ(telehealth.decimalWeightInLbs(), -1);
  EXPECT_EQ(telehealth.decimalSkeletalMusclePercentage(), -1);
  auto telehealthBack = WeightVitalDataModel::decode(Value(telehealth.encode()));
  ASSERT_TRUE(telehealthBack.has_value());
  EXPECT_EQ(*telehealthBack, telehealth);
}

}  // namespace
}  // namespace vantaline
