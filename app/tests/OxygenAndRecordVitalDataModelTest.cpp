#include <gtest/gtest.h>

#include "data/OxygenVitalDataModel.h"
#include "data/RecordVitalDataModel.h"
#include "tests/MeasurementItemSupport.h"

namespace vantaline {
using testing::item;

namespace {

using platform::Dictionary;
using platform::Value;

TEST(OxygenVitalDataModelTest, DecodesAPulseOximeterRecord) {
  auto model = OxygenVitalDataModel::decode(Value(Dictionary{{"sequenceNo", 0},
                                                             {"startDate", "20240131123045"},
                                                             {"endDate", "20240131123045"},
                                                             {"0601", item(97, 0, 0x0220)},
                                                             {"0602", item(64, 0, 0xF0A0)},
                                                             {"0604", item(0x8001)},
                                                             {"0605", Value::null()},
                                                             {"0606", item(1)}}));
  ASSERT_TRUE(model.has_value()) << model.error();
  EXPECT_EQ(model->sequenceNo, 0);
  EXPECT_EQ(model->spo2, (DataMeasurement{97, 0, 0x0220, std::nullopt}));
  EXPECT_EQ(model->measurementSupportField->measurement, 0x8001);
  EXPECT_FALSE(model->amplitude.has_value());
  EXPECT_FALSE(model->sensorStatus.has_value());
  EXPECT_FALSE(model->userId.has_value());
  EXPECT_EQ(*OxygenVitalDataModel::decode(Value(Dictionary{})), OxygenVitalDataModel{});
}

TEST(OxygenVitalDataModelTest, WrongKindsFailTheWholeDecode) {
  for (const Dictionary& input :
       {Dictionary{{"sequenceNo", "3"}, {"0601", item(97)}},
        Dictionary{{"userId", 1.5}, {"0601", item(97)}}, Dictionary{{"0601", 97}}}) {
    EXPECT_FALSE(OxygenVitalDataModel::decode(Value(input)).has_value());
  }
}

TEST(OxygenVitalDataModelTest, EncodesPresentFieldsAndRoundTrips) {
  OxygenVitalDataModel model;
  model.sequenceNo = 9;
  model.startDate = "20240131123045";
  EXPECT_EQ(model.encode().keys(), (std::vector<std::string>{"sequenceNo", "startDate"}));
  EXPECT_EQ(*OxygenVitalDataModel::decode(Value(model.encode())), model);
}

TEST(RecordVitalDataModelTest, DecodesKeysExactlyAndRoundTripsInKeyOrder) {
  auto upper = RecordVitalDataModel::decode(
      Value(Dictionary{{"F001", 3}, {"f004", item(-3600, 0)}, {"sequenceNo", 12}}));
  ASSERT_TRUE(upper.has_value());
  EXPECT_FALSE(upper->event.has_value());
  EXPECT_EQ(upper->eventTimeDifference->measurement, -3600);

  RecordVitalDataModel full{2, "20240131123045", 12, 3, DataMeasurement{-3600, 0, 0, std::nullopt}};
  platform::Dictionary encoded = full.encode();
  EXPECT_EQ(encoded.keys(),
            (std::vector<std::string>{"userId", "sequenceNo", "startDate", "f001", "f004"}));
  auto back = RecordVitalDataModel::decode(Value(encoded));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, full);
  EXPECT_FALSE(RecordVitalDataModel::decode(Value(Dictionary{{"f001", "3"}})).has_value());
  EXPECT_FALSE(RecordVitalDataModel::decode(Value(Dictionary{{"f004", 3}})).has_value());
}

}  // namespace
}  // namespace vantaline
