/*
 * Checks the parsers for time, system ID and battery level byte by byte, and checks at compile
 * time that the whole family of parsers shares one interface. The time tests depend on the
 * process-wide default time zone, because the device sends local fields without an offset; their
 * fixture sets that zone anew for each test. Times are checked in both directions, from bytes to a
 * moment and from a moment to the bytes written to the device. The plain tests need no zone and
 * use no fixture.
 */
#include <gtest/gtest.h>

#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"
#include "platform/testing/Reset.h"
#include "stp/BatteryLevelAnalyzer.h"
#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureKFeatureAnalyzer.h"
#include "stp/BloodPressureKMeasurement1Analyzer.h"
#include "stp/BloodPressureKMeasurement2Analyzer.h"
#include "stp/BloodPressureKMeasurement3Analyzer.h"
#include "stp/BloodPressureMeasurementAnalyzer.h"
#include "stp/CurrentTimeAnalyzer.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/GlucoseFeatureAnalyzer.h"
#include "stp/GlucoseMeasurementAnalyzer.h"
#include "stp/GlucoseMeasurementContextAnalyzer.h"
#include "stp/PulseOximeterFeaturesAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"
#include "stp/SystemIdAnalyzer.h"

namespace velmo {
namespace {

using platform::Data;

// Every parser offers the same analyze() and its records can travel in event arguments.
static_assert(CharacteristicAnalyzer<CurrentTimeAnalyzer>);
// A parser that stops meeting the concept breaks the build here, before any test runs.
static_assert(CharacteristicAnalyzer<DateTimeAnalyzer>);
static_assert(CharacteristicAnalyzer<SystemIdAnalyzer>);
static_assert(CharacteristicAnalyzer<BatteryLevelAnalyzer>);
static_assert(CharacteristicAnalyzer<BloodPressureFeatureAnalyzer>);
static_assert(CharacteristicAnalyzer<BloodPressureMeasurementAnalyzer>);
static_assert(CharacteristicAnalyzer<BloodPressureKFeatureAnalyzer>);
static_assert(CharacteristicAnalyzer<BloodPressureKMeasurement1Analyzer>);
static_assert(CharacteristicAnalyzer<BloodPressureKMeasurement2Analyzer>);
static_assert(CharacteristicAnalyzer<BloodPressureKMeasurement3Analyzer>);
static_assert(CharacteristicAnalyzer<GlucoseFeatureAnalyzer>);
static_assert(CharacteristicAnalyzer<GlucoseMeasurementAnalyzer>);
static_assert(CharacteristicAnalyzer<GlucoseMeasurementContextAnalyzer>);
static_assert(CharacteristicAnalyzer<PulseOximeterFeaturesAnalyzer>);
static_assert(CharacteristicAnalyzer<PulseOximeterSpotCheckMeasurementAnalyzer>);

TEST(StpCharacteristicParserPlainTest, RecordsTravelInEventArguments) {
  platform::Value argument(BatteryLevelAnalyzer::analyze(Data{42}));
  auto back = argument.objectAs<BatteryLevelAnalyzer>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->percentage, 42);
  // Asking for another record type gives an empty result instead of treating the stored record as
  // that type.
  EXPECT_FALSE(argument.objectAs<SystemIdAnalyzer>());
}

class StpCharacteristicParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    // The zone is set after the reset so that the reset cannot undo it. New York is used because
    // it is five hours behind UTC on 5 March 2024 and four from 10 March on, so a fixed offset
    // would fail one of the tests.
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  }
  void TearDown() override { platform::testing::resetAll(); }
};

// 2024-03-05 14:30:15 local, then day of week, fractions, adjust reason.
Data currentTime(uint8_t dayOfWeek = 2, uint8_t fractions = 0, uint8_t reason = 0) {
  // The year goes low byte first: 0xE8, 0x07 is 0x07E8, which is 2024. Day 2 is Tuesday, the true
  // weekday of this date.
  return Data{0xE8, 0x07, 0x03, 0x05, 0x0E, 0x1E, 0x0F, dayOfWeek, fractions, reason};
}

TEST_F(StpCharacteristicParserTest, CurrentTimeIsReadInThePhonesZone) {
  auto t = CurrentTimeAnalyzer::analyze(currentTime());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->mDate.timeIntervalSince1970, 1709667015.0);  // 19:30:15 UTC
  // The last three bytes must be present, but their values do not matter when reading: 0xFF in all
  // of them gives the same moment.
  auto ignored = CurrentTimeAnalyzer::analyze(currentTime(0xFF, 0xFF, 0xFF));
  ASSERT_TRUE(ignored);
  EXPECT_EQ(ignored->mDate, t->mDate);

  // The length must be exactly ten, so both a missing and an extra byte are refused.
  Data nine = currentTime();
  nine.resize(9);
  Data eleven = currentTime();
  eleven.append(0);
  EXPECT_FALSE(CurrentTimeAnalyzer::analyze(nine));
  EXPECT_FALSE(CurrentTimeAnalyzer::analyze(eleven));
  EXPECT_FALSE(CurrentTimeAnalyzer::analyze(std::nullopt));
}

TEST_F(StpCharacteristicParserTest, CurrentTimeOutOfRangeIsRefusedNotRolledOver) {
  struct Case {
    // Offset into the ten bytes: 2 is the month, 3 the day, 4 the hour, 5 the minute and 6 the
    // second. Each case spoils one field of an otherwise valid time; a lenient calendar would turn
    // month 13 into January of the next year.
    size_t offset;
    uint8_t byte;
    const char* why;
  };
  const Case cases[] = {
      {2, 13, "month 13"},  {2, 0, "month 0"},
      {3, 0, "day 0"},      {3, 32, "day 32"},
      {4, 24, "hour 24"},   {5, 60, "minute 60"},
      {6, 60, "second 60"}, {2, 0x81, "month read as a negative byte"},
  };
  for (const auto& c : cases) {
    Data value = currentTime();
    value[c.offset] = c.byte;
    EXPECT_FALSE(CurrentTimeAnalyzer::analyze(value)) << c.why;
  }
  // 31 is a possible day and 4 a possible month, so checking each field against its own range is
  // not enough here; the date as a whole has to exist.
  Data april31{0xE8, 0x07, 0x04, 0x1F, 0x00, 0x00, 0x00, 0, 0, 0};
  EXPECT_FALSE(CurrentTimeAnalyzer::analyze(april31));
  // The year bytes 0xFF, 0xFF are refused here, while DateTimeAnalyzer keeps the same bytes as
  // 65535.
  Data negativeYear{0xFF, 0xFF, 0x01, 0x01, 0x00, 0x00, 0x00, 0, 0, 0};
  EXPECT_FALSE(CurrentTimeAnalyzer::analyze(negativeYear));
}

TEST_F(StpCharacteristicParserTest, TimeDataForTheDevice) {
  // Tuesday 2024-03-05 14:30:15 in New York.
  EXPECT_EQ(CurrentTimeAnalyzer::getTimeData(platform::Date(1709667015.0)), currentTime(2));
  // Sunday 2024-03-10 12:00:00 EDT and Monday 2024-03-11 00:00:00 EDT.
  auto sunday = CurrentTimeAnalyzer::getTimeData(platform::Date(1710086400.0));
  // Twelve hours after the Sunday value, this covers the wrap of the weekday: Sunday is written as
  // 7 and Monday as 1. Fractions and adjust reason are written as 0.
  auto monday = CurrentTimeAnalyzer::getTimeData(platform::Date(1710129600.0));
  EXPECT_EQ(sunday, (Data{0xE8, 0x07, 0x03, 0x0A, 0x0C, 0x00, 0x00, 7, 0, 0}));
  EXPECT_EQ(monday, (Data{0xE8, 0x07, 0x03, 0x0B, 0x00, 0x00, 0x00, 1, 0, 0}));
  // What is written reads back as the same moment.
  auto back = CurrentTimeAnalyzer::analyze(sunday);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->mDate.timeIntervalSince1970, 1710086400.0);
}

// Dates before the Gregorian reform are Gregorian too: each comes back as the fields it was read
// from, never moved by the ten days of the Julian calendar.
TEST_F(StpCharacteristicParserTest, EarlyTimesRoundTripOnTheGregorianCalendar) {
  // GMT replaces the zone of the fixture so that historic local offsets play no part and the
  // comparison is about the calendar alone.
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  struct Case {
    int year, month, day;
  };
  // 10 October 1582 lies in the ten days that a calendar switching from Julian to Gregorian leaves
  // out, and 4 October is the last Julian day before them. 1600 is a leap year because it is
  // divisible by 400.
  for (Case c : {Case{1582, 10, 10}, Case{1582, 10, 4}, Case{1582, 10, 15}, Case{1582, 1, 1},
                 Case{1600, 2, 29}, Case{9999, 12, 31}}) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day));
    Data sent{static_cast<uint8_t>(c.year & 0xFF),
              static_cast<uint8_t>(c.year >> 8),
              static_cast<uint8_t>(c.month),
              static_cast<uint8_t>(c.day),
              13,
              14,
              15,
              0,
              0,
              0};
    auto read = CurrentTimeAnalyzer::analyze(sent);
    ASSERT_TRUE(read);
    Data written = CurrentTimeAnalyzer::getTimeData(read->mDate);
    ASSERT_EQ(written.size(), 10u);
    // Only the seven date and time bytes are compared. The weekday is sent as 0 but written back
    // as the real one, so byte 7 would differ.
    EXPECT_EQ(Data(std::vector<uint8_t>(written.begin(), written.begin() + 7)),
              Data(std::vector<uint8_t>(sent.begin(), sent.begin() + 7)));
  }
  // 1582-10-15 is the day after 1582-10-14, as on every other Gregorian date.
  auto before = CurrentTimeAnalyzer::analyze(Data{0x2E, 0x06, 10, 14, 0, 0, 0, 0, 0, 0});
  // 0x2E, 0x06 is 1582. A calendar with the ten-day gap would not put these two midnights exactly
  // 86400 seconds apart.
  auto after = CurrentTimeAnalyzer::analyze(Data{0x2E, 0x06, 10, 15, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->mDate.timeIntervalSince1970 - before->mDate.timeIntervalSince1970, 86400.0);
}

TEST_F(StpCharacteristicParserTest, DateTimeKeepsFieldsAsSent) {
  // This parser checks nothing but the length and keeps the fields as unsigned numbers, so month
  // 255 and hour 99 survive. Whether they form a real moment is decided later by date(), which is
  // empty here.
  auto t = DateTimeAnalyzer::analyze(Data{0xFF, 0xFF, 0xFF, 0x00, 0x63, 0x00, 0xFF});
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year, 65535);
  EXPECT_EQ(t->month, 255);
  EXPECT_EQ(t->day, 0);
  EXPECT_EQ(t->hours, 99);
  EXPECT_EQ(t->seconds, 255);
  EXPECT_FALSE(t->date());
  // With parentheses the number is a length: six bytes and then eight, one either side of the
  // seven required.
  EXPECT_FALSE(DateTimeAnalyzer::analyze(Data(6)));
  EXPECT_FALSE(DateTimeAnalyzer::analyze(Data(8)));
  EXPECT_FALSE(DateTimeAnalyzer::analyze(std::nullopt));

  auto real = DateTimeAnalyzer::analyze(Data{0xE8, 0x07, 0x03, 0x05, 0x0E, 0x1E, 0x0F});
  ASSERT_TRUE(real);
  ASSERT_TRUE(real->date());
  // date() reads the fields in the default zone as well, so it gives the same moment as the
  // current-time parser does for these seven bytes.
  EXPECT_EQ(real->date()->timeIntervalSince1970, 1709667015.0);
}

TEST(StpCharacteristicParserPlainTest, SystemIdAndBatteryLevel) {
  auto id = SystemIdAnalyzer::analyze(Data{0x01, 0x02, 0x0A});
  ASSERT_TRUE(id);
  // Bytes become lower-case hex in the order sent, two digits each. The leading zero matters:
  // without it 0x01, 0x02, 0x0A would shrink to "12a" and could not be told from other IDs.
  EXPECT_EQ(id->mSystemId, "01020a");
  auto single = SystemIdAnalyzer::analyze(Data{0x0A});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->mSystemId, "0a");
  EXPECT_FALSE(SystemIdAnalyzer::analyze(Data{}));
  EXPECT_FALSE(SystemIdAnalyzer::analyze(std::nullopt));

  auto full = BatteryLevelAnalyzer::analyze(Data{0xFF});
  ASSERT_TRUE(full);
  // The level is not limited to 100: 0xFF comes through as 255, so code that needs a percentage
  // has to check the range itself.
  EXPECT_EQ(full->percentage, 255);
  auto half = BatteryLevelAnalyzer::analyze(Data{50});
  ASSERT_TRUE(half);
  EXPECT_EQ(half->percentage, 50);
  EXPECT_FALSE(BatteryLevelAnalyzer::analyze(Data{}));
  EXPECT_FALSE(BatteryLevelAnalyzer::analyze(Data{50, 0}));
  EXPECT_FALSE(BatteryLevelAnalyzer::analyze(std::nullopt));
}

}  // namespace
}  // namespace velmo
