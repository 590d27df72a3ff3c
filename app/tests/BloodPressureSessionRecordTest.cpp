// A record as the standard-profile blood-pressure session delivers it (its shape copied from the
// session's record table) decodes into the model with the right values and dates.
#include <gtest/gtest.h>

#include "FixedTimeZone.h"
#include "data/BloodPressureVitalDataModel.h"
#include "platform/foundation/Json.h"
#include "tests/MeasurementItemSupport.h"
#include "ui/Utilities.h"

namespace vantaline {
using testing::item;

namespace {

using platform::Dictionary;
using platform::Value;
using testing::kZones;
using testing::useTimeZone;

class BloodPressureSessionRecordTest : public testing::FixedTimeZoneTest {};

// User 1, 5 March 2024 07:08:09, 120/80 mmHg, mean 93, pulse 72, status with every support bit:
// body movement 1, cuff fits (flag 0 gives 1), irregular pulse 0, pulse range 2, position 0.
Value sessionResult() {
  Dictionary record{{"sequenceNo", int64_t{0}},    {"startDate", "20240305070809"},
                    {"endDate", "20240305070809"}, {"0001", item(120, 0, 0x5010)},
                    {"0002", item(80, 0, 0x5010)}, {"0010", item(93, 0, 0x5010)},
                    {"0003", item(72, 0, 0xF0A0)}, {"000e", item(1, 0, 0)},
                    {"0007", item(1, 0, 0)},       {"000f", item(1, 0, 0)},
                    {"0008", item(1, 0, 0)},       {"000d", item(0, 0, 0)},
                    {"0006", item(0, 0, 0)},       {"0011", item(2, 0, 0)},
                    {"0012", item(0, 0, 0)}};
  return Value(Dictionary{
      {"1", record}, {"serialId", "SN-0001"}, {"communicationStartTime", "20240305070900"}});
}

void expectSessionValues(const BloodPressureVitalDataModel& model) {
  EXPECT_EQ(model.userId, 1);
  EXPECT_EQ(model.sequenceNo, 0);
  EXPECT_EQ(model.systolicBloodPressure->measurement, 120);
  EXPECT_EQ(model.systolicBloodPressure->unit, 0x5010);
  EXPECT_DOUBLE_EQ(DataMeasurement::decimalValue(model.systolicBloodPressure), 120);
  EXPECT_EQ(model.diastolicBloodPressure->measurement, 80);
  EXPECT_EQ(model.meanArterialPressure->measurement, 93);
  EXPECT_EQ(model.pulse->measurement, 72);
  EXPECT_EQ(model.pulse->unit, 0xF0A0);
  EXPECT_EQ(model.movementDetectionFlag->measurement, 1);
  EXPECT_EQ(model.movementErrorSymbol->measurement, 1);
  EXPECT_EQ(model.cuffWrapDetectionFlag->measurement, 1);
  EXPECT_EQ(model.cuffWrapGuide->measurement, 1);
  EXPECT_EQ(model.irregularPulseDetectionFlag->measurement, 0);
  EXPECT_EQ(model.irregularHeartbeatSymbol->measurement, 0);
  EXPECT_EQ(model.pulseRateRangeDetectionFlag->measurement, 2);
  EXPECT_EQ(model.measurementPositonDetectionFlag->measurement, 0);
  EXPECT_FALSE(model.ppwData.has_value());
  EXPECT_FALSE(model.systolicBloodPressureForTH.has_value());
  EXPECT_EQ(model.measurementMode(), 0);
}

TEST_F(BloodPressureSessionRecordTest, DecodesWithValuesAndDatesInEachZone) {
  Value result = sessionResult();
  for (const auto& zone : kZones) {
    useTimeZone(zone.identifier);
    // The parser decodes each user's record and then sets the user number from its key.
    auto model = BloodPressureVitalDataModel::decode(result["1"]);
    ASSERT_TRUE(model.has_value()) << model.error();
    model->userId = 1;
    expectSessionValues(*model);
    EXPECT_EQ(model->startDate, "20240305070809");
    EXPECT_EQ(model->endDate, "20240305070809");
    EXPECT_EQ(Utilities::timeInterval(model->startDate), 1709622489 - zone.secondsFromGMT)
        << zone.identifier;
    EXPECT_EQ(Utilities::timeInterval(model->endDate), Utilities::timeInterval(model->startDate));
  }
}

TEST_F(BloodPressureSessionRecordTest, DecodesThroughItsJsonForm) {
  // The transfer parser writes each record out as JSON text and decodes that.
  auto json = platform::Json::serialize(sessionResult()["1"]);
  ASSERT_TRUE(json.has_value()) << json.error();
  auto parsed = platform::Json::parse(*json);
  ASSERT_TRUE(parsed.has_value()) << parsed.error();
  auto model = BloodPressureVitalDataModel::decode(*parsed);
  ASSERT_TRUE(model.has_value()) << model.error();
  model->userId = 1;
  expectSessionValues(*model);

  auto bad =
      platform::Json::parse(R"({"0001": {"measurement": 120.5}, "0002": {"measurement": 80}})");
  ASSERT_TRUE(bad.has_value());
  EXPECT_FALSE(BloodPressureVitalDataModel::decode(*bad).has_value());
}

TEST_F(BloodPressureSessionRecordTest, NightModeStartDate) {
  useTimeZone("America/New_York");
  struct Case {
    std::optional<DataMeasurement> item;
    int64_t expected;
  };
  const Case cases[] = {
      {DataMeasurement{20240305070809, 0, 0, std::nullopt}, 1709622489 + 18000},
      {DataMeasurement{0, 0, 0, std::nullopt}, 0},
      {DataMeasurement{20241305070809, 0, 0, std::nullopt}, 0},  // month 13
      {DataMeasurement{std::nullopt, 0, 0, std::nullopt}, 0},
      {std::nullopt, 0},
  };
  for (const Case& c : cases) {
    BloodPressureVitalDataModel model;
    model.measurementStartDateNightMode = c.item;
    EXPECT_EQ(model.measurementStartDateNightModeInterval(), c.expected);
  }
}

}  // namespace
}  // namespace vantaline
