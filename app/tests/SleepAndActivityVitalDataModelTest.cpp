/*
 * Checks how sleep and activity records are read from dictionaries with coded keys and turned into
 * dates, rows and day values. Decoding comes first: a key that is not known is passed over, while
 * a known key with the wrong kind of value refuses the whole record. The readings then turn
 * 14-digit local times into Unix seconds, which is why those tests run on the fixture with a fixed
 * time zone. The activity tests share one worked day, whose total and hourly parts disagree on
 * purpose.
 */
#include <gtest/gtest.h>

#include "FixedTimeZone.h"
#include "data/ActivityVitalDataModel.h"
#include "data/SleepVitalDataModel.h"
#include "tests/MeasurementItemSupport.h"

namespace vantaline {
using testing::item;

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using testing::FixedTimeZoneTest;

// Unix seconds of Berlin winter time, one hour ahead of UTC: 22:30 on 2 January is 21:30 UTC. The
// second value lies exactly 86400 below the first, and the third 5400, an hour and a half, above
// the second.
constexpr double kBerlin20240102223000 = 1704231000;
constexpr double kBerlin20240101223000 = 1704144600;
constexpr double kBerlin20240102000000 = 1704150000;

TEST(SleepVitalDataModelTest, DecodesAndRefusesWrongKinds) {
  auto onlySequence = SleepVitalDataModel::decode(Value(Dictionary{{"sequenceNo", 4}}));
  ASSERT_TRUE(onlySequence.has_value());
  SleepVitalDataModel expected;
  expected.sequenceNo = 4;
  EXPECT_EQ(*onlySequence, expected);

  // The keys are case-sensitive: "040a" is read as 420 and "040A" is ignored, as is "0201", a key
  // of the activity record. A null under a known key leaves the field absent instead of failing.
  auto withIgnored = SleepVitalDataModel::decode(Value(Dictionary{
      {"0401", Value::null()}, {"040A", item(480)}, {"0201", item(5000)}, {"040a", item(420)}}));
  ASSERT_TRUE(withIgnored.has_value());
  EXPECT_FALSE(withIgnored->timeInBed.has_value());
  EXPECT_EQ(withIgnored->targetSleepTime->measurement, 420);
  EXPECT_FALSE(SleepVitalDataModel::isCodingKey("040A"));

  // A number for a date, a fraction for a whole number and a text deep inside the metadata each
  // refuse the record; no half-filled model comes back.
  EXPECT_FALSE(SleepVitalDataModel::decode(Value(Dictionary{{"startDate", 20240102}})));
  EXPECT_FALSE(SleepVitalDataModel::decode(Value(Dictionary{{"userId", 1.5}})));
  EXPECT_FALSE(SleepVitalDataModel::decode(
      Value(Dictionary{{"0407", Dictionary{{"metaData", Array{Value("x")}}}}})));
}

TEST(ActivityVitalDataModelTest, EncodesInKeyOrderNotFieldOrder) {
  ActivityVitalDataModel model;
  // A measurement of zero is still a value and gets its key, while fields that were never set get
  // none.
  model.pedometerTimeDifference = DataMeasurement{0, 0, 0, std::nullopt};
  model.stepsPerDay = DataMeasurement{5000, 0, 0, std::nullopt};
  model.sequenceNo = 7;
  model.startDate = "20240102000000";
  Dictionary encoded = model.encode();
  // The date and sequence number were assigned last but come out first, followed by the
  // measurements in key order.
  EXPECT_EQ(encoded.keys(), (std::vector<std::string>{"startDate", "sequenceNo", "0201", "0254"}));
  auto back = ActivityVitalDataModel::decode(Value(encoded));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, model);
  EXPECT_EQ(ActivityVitalDataModel::codingKeys().size(), 14u);
  EXPECT_FALSE(ActivityVitalDataModel::decode(Value(Dictionary{{"0201", "5000"}})).has_value());
}

TEST_F(FixedTimeZoneTest, SleepDateReadings) {
  SleepVitalDataModel sleep;
  EXPECT_EQ(sleep.startDateInterval(), 0);
  sleep.startDate = "20240102";
  // Eight digits without a time are not read as midnight: they give 0, the same as no date at all.
  EXPECT_EQ(sleep.startDateInterval(), 0);
  sleep.startDate = "20240102223000";
  // The end is put a day before the start to show that each date is converted by itself, without a
  // check of their order.
  sleep.endDate = "20240101223000";
  EXPECT_EQ(sleep.startDateInterval(), kBerlin20240102223000);
  EXPECT_EQ(sleep.endDateInterval(), kBerlin20240101223000);

  // The measurement's digits are the date itself, so the exponent of -2 must not scale them. A
  // number that is no such date, like the 5 below, gives 0, and so does a missing measurement.
  sleep.timeInBed = DataMeasurement{20240101223000, -2, 0, std::nullopt};
  EXPECT_EQ(sleep.timeInBedInterval(), static_cast<int64_t>(kBerlin20240101223000));
  sleep.onsetTime = DataMeasurement{5, 0, 0, std::nullopt};
  EXPECT_EQ(sleep.onsetTimeInterval(), 0);
  EXPECT_EQ(sleep.wakeTimeInterval(), 0);
}

TEST_F(FixedTimeZoneTest, BodyMotionRowsOfTheFirstDivisionOnly) {
  auto detail = [](int64_t offset, int64_t value) {
    return Value(
        Dictionary{{"detailMeasurement", value}, {"timeLength", 1}, {"timeOffset", offset}});
  };
  // The details are out of order on purpose, and the second division holds a 9 that must not turn
  // up in the rows.
  Value series(Dictionary{
      {"dividedInterval", 60},
      {"offsetStartDate", "20240101223000"},
      {"dividedData",
       Array{Value(Dictionary{{"representMeasurement", 2},
                              {"dividedDetails",
                               Array{detail(30, 3), detail(61, 4), detail(0, 1), detail(10, 2)}}}),
             Value(Dictionary{{"dividedDetails", Array{detail(0, 9)}}})}}});
  // The night lasts from 22:30 to 23:30, so offsets up to 60 minutes fit. Each resulting row is
  // offset, length and value: the detail with offset 10 and value 2 becomes {10, 1, 2}.
  auto sleep = SleepVitalDataModel::decode(
      Value(Dictionary{{"startDate", "20240101223000"},
                       {"endDate", "20240101233000"},
                       {"0407", Dictionary{{"measurement", 2}, {"metaData", Array{series}}}}}));
  ASSERT_TRUE(sleep.has_value()) << sleep.error();
  // Offset 61 lies a minute after the end and is dropped; the run from 0 moves to the front.
  EXPECT_EQ(sleep->bodyMotionDetailList(),
            (std::vector<std::vector<int64_t>>{{0, 1, 1}, {10, 1, 2}, {30, 1, 3}}));

  // An empty list, no list and no measurement all give no result rather than an empty one. The
  // measurement is removed last because the steps before it reach through it.
  SleepVitalDataModel empty = *sleep;
  empty.bodyMotionLevel->metaData = std::vector<DividedDataMeasurement>{};
  EXPECT_FALSE(empty.bodyMotionDetailList().has_value());
  empty.bodyMotionLevel->metaData.reset();
  EXPECT_FALSE(empty.bodyMotionDetailList().has_value());
  empty.bodyMotionLevel.reset();
  EXPECT_FALSE(empty.bodyMotionDetailList().has_value());
}

// The day of 2 January 2024 with three hourly divisions, the second without a representative.
ActivityVitalDataModel workedDay(int64_t unit, int64_t exponent) {
  ActivityVitalDataModel model;
  model.startDate = "20240102000000";
  model.sequenceNo = 7;
  DividedDataMeasurement series{
      60, "20240102000000", std::nullopt,
      std::vector<DividedData>{
          {std::nullopt, 1200}, {std::nullopt, std::nullopt}, {std::nullopt, 300}}};
  // The total of 5000 differs from the 1200 + 300 = 1500 of the divisions, so a test can tell
  // which of the two was used.
  model.stepsPerDay =
      DataMeasurement{5000, exponent, unit, std::vector<DividedDataMeasurement>{series}};
  return model;
}

TEST_F(FixedTimeZoneTest, ActivityMeasureOfTheWorkedDay) {
  const int64_t t = static_cast<int64_t>(kBerlin20240102000000);
  ActivityVitalDataModel model = workedDay(0, 0);
  EXPECT_EQ(model.startDateInterval(), kBerlin20240102000000);

  ActivityVitalMeasureData plain = model.measureData(model.stepsPerDay, false);
  EXPECT_EQ(plain.startDate, t);
  EXPECT_EQ(plain.sequenceNo, 7);
  EXPECT_EQ(plain.measurement, 5000.0);
  const std::vector<std::vector<int64_t>> noRows;
  // The division without a representative is left out but still takes up its hour, so the third
  // starts at 2 * 3600 = 7200 seconds after midnight.
  EXPECT_EQ(plain.dividedData, (std::vector<ActivityVitalDividedData>{
                                   {1200.0, t, 60, noRows}, {300.0, t + 7200, 60, noRows}}));
  EXPECT_EQ(model.measureData(model.stepsPerDay, true).measurement, 1500.0);

  Dictionary map = plain.dictionary();
  EXPECT_EQ(map.keys(),
            (std::vector<std::string>{"startDate", "sequenceNo", "measurement", "dividedData"}));
  EXPECT_EQ(map["startDate"], Value(t));
  EXPECT_EQ(map["measurement"], Value(5000.0));
  EXPECT_EQ(map["dividedData"][1], Value(Dictionary{{"measurement", 300.0},
                                                    {"startDate", t + 7200},
                                                    {"periodTime", 60},
                                                    {"detailList", Array{}}}));
}

TEST_F(FixedTimeZoneTest, ActivityDayValueAndScaling) {
  struct Case {
    const char* name;
    std::optional<DataMeasurement> item;
    bool sum;
    std::optional<double> measurement;
    bool hasDividedData;
  };
  DividedDataMeasurement oneDivision{60, std::nullopt, std::nullopt,
                                     std::vector<DividedData>{{std::nullopt, 25}}};
  // Without summing, the exponent counts only when the unit is not zero: 1234 with exponent -1
  // becomes 123.4. Summing ignores the 1234 and always scales the entries, so 25 becomes 2.5 even
  // with unit 0, and no entries give 0. A missing unit leaves both the measurement and the divided
  // data absent.
  const Case cases[] = {
      {"unit 0: unscaled", DataMeasurement{1234, -1, 0, std::nullopt}, false, 1234.0, true},
      {"unit set: scaled", DataMeasurement{1234, -1, 0xF020, std::nullopt}, false, 123.4, true},
      {"exponent 0: unscaled", DataMeasurement{1234, 0, 0xF020, std::nullopt}, false, 1234.0, true},
      {"sum of no entries", DataMeasurement{1234, -1, 1, std::nullopt}, true, 0.0, true},
      {"sum of an empty list", DataMeasurement{1234, -1, 1, std::vector<DividedDataMeasurement>{}},
       true, 0.0, true},
      {"entries scaled even with unit 0",
       DataMeasurement{1234, -1, 0, std::vector<DividedDataMeasurement>{oneDivision}}, true, 2.5,
       true},
      {"no unit",
       DataMeasurement{1234, -1, std::nullopt, std::vector<DividedDataMeasurement>{oneDivision}},
       false, std::nullopt, false},
  };
  ActivityVitalDataModel model = workedDay(0, 0);
  for (const Case& c : cases) {
    ActivityVitalMeasureData data = model.measureData(c.item, c.sum);
    EXPECT_EQ(data.measurement, c.measurement) << c.name;
    EXPECT_EQ(data.dividedData.has_value(), c.hasDividedData) << c.name;
    EXPECT_EQ(data.startDate, static_cast<int64_t>(kBerlin20240102000000)) << c.name;
    EXPECT_EQ(data.sequenceNo, 7) << c.name;
  }
  // With no item at all, even the date and sequence number stay empty, whereas an item that merely
  // lacks a unit keeps them.
  ActivityVitalMeasureData absent = model.measureData(std::nullopt, false);
  EXPECT_EQ(absent, ActivityVitalMeasureData{});
  EXPECT_FALSE(absent.dictionary().contains("dividedData"));
  ActivityVitalMeasureData emptyList;
  // An empty list is written out as an empty array, while an absent one leaves the key out.
  emptyList.dividedData = std::vector<ActivityVitalDividedData>{};
  EXPECT_EQ(emptyList.dictionary()["dividedData"], Value(Array{}));
}

}  // namespace
}  // namespace vantaline
