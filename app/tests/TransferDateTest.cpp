/*
 * Checks how fourteen-digit device timestamps, read as wall-clock time in the phone's current
 * zone, become Unix seconds, and how divided series turn into entries placed at such times. A
 * timestamp is tried as a number, as text and through the formatter, and input that is no real
 * date gives 0 instead of an error. The series tests pass hand-built series to dividedDataEntries
 * and look up the results by key. Tests that set no zone rely on the fixture's, which is one hour
 * ahead of UTC in winter.
 */
#include <gtest/gtest.h>

#include "FixedTimeZone.h"
#include "base/DeviceTimestampFormatter.h"
#include "data/DataMeasurement.h"
#include "ui/Utilities.h"

namespace vantaline {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using testing::FixedTimeZoneTest;
using testing::kZones;
using testing::useTimeZone;

// Seconds for the digits in the name taken as UTC. A zone ahead of UTC reaches the same clock
// reading earlier, so tests subtract its offset: in Tokyo 1706704245 - 32400 = 1706671845.
constexpr int64_t k20240131123045Utc = 1706704245;
constexpr int64_t k20240101220000Utc = 1704146400;

TEST_F(FixedTimeZoneTest, DateReadingInEachZone) {
  for (const auto& zone : kZones) {
    useTimeZone(zone.identifier);
    DataMeasurement date{20240131123045, 0, 0, std::nullopt};
    EXPECT_EQ(date.dateValue(), k20240131123045Utc - zone.secondsFromGMT) << zone.identifier;
    // The exponent and unit play no part.
    date.exponent = -3;
    EXPECT_EQ(date.dateValue(), k20240131123045Utc - zone.secondsFromGMT) << zone.identifier;
  }
}

TEST_F(FixedTimeZoneTest, DateReadingOfNonDatesIsZero) {
  // Two cases are close to a valid date: the negative one fails by its sign alone, and the
  // fifteen-digit one would turn valid if it were cut to fourteen digits.
  const std::optional<int64_t> cases[] = {std::nullopt,
                                          0,
                                          12345,
                                          20241331123045 /* month 13 */,
                                          20230230120000 /* 30 February */,
                                          -20240131123045,
                                          202401311230450 /* fifteen digits */};
  for (const auto& measurement : cases) {
    EXPECT_EQ((DataMeasurement{measurement, 0, 0, std::nullopt}.dateValue()), 0)
        << measurement.value_or(-1);
  }
  EXPECT_EQ(DataMeasurement::dateValue(std::nullopt), 0);
}

TEST_F(FixedTimeZoneTest, TimeIntervalOfDateTexts) {
  EXPECT_EQ(Utilities::timeInterval("20240131123045"), k20240131123045Utc - 3600);
  EXPECT_EQ(Utilities::timeInterval("20240131"), 0);
  EXPECT_EQ(Utilities::timeInterval("2024-01-31 12:30:45"), 0);
  EXPECT_EQ(Utilities::timeInterval(""), 0);
  EXPECT_EQ(Utilities::timeInterval(std::nullopt), 0);
}

// A device clock not yet put forward shows a time the phone's clocks skipped: it is read in the
// offset before the change, as far after the change as it shows (02:30 is 03:30 summer time).
TEST_F(FixedTimeZoneTest, TimeIntervalOfATimeTheClocksSkipped) {
  // New York's 02:30 is read at UTC-5 as 07:30 UTC, 1678606200. That is later than the result for
  // 03:10 summer time, 07:10 UTC, 1678605000, so texts around the gap do not keep their order. In
  // the São Paulo case the skipped hour begins at midnight itself. Hour 24 is refused, not carried
  // into the next day.
  struct {
    const char* zone;
    const char* text;
    int64_t utc;
  } cases[] = {
      {"America/New_York", "20230312015000", 1678603800},
      {"America/New_York", "20230312023000", 1678606200},
      {"America/New_York", "20230312031000", 1678605000},
      {"Europe/Berlin", "20240331023000", 1711848600},
      {"America/Sao_Paulo", "19871025000000", 562129200},
      {"America/New_York", "20230230023000", 0},  // no 30 February
      {"America/New_York", "20230312243000", 0},
  };
  for (const auto& c : cases) {
    useTimeZone(c.zone);
    EXPECT_EQ(Utilities::timeInterval(c.text), c.utc) << c.zone << " " << c.text;
  }
}

// The formatter follows the phone's zone at each use, not the zone of its first use.
TEST_F(FixedTimeZoneTest, FormatterFollowsAZoneChange) {
  // Held from before the zone change, to compare with the formatter fetched after it.
  auto berlin = deviceTimestampFormatter();
  EXPECT_EQ(Utilities::timeInterval("20240131123045"), k20240131123045Utc - 3600);
  useTimeZone("Asia/Tokyo");
  EXPECT_EQ(Utilities::timeInterval("20240131123045"), k20240131123045Utc - 32400);
  // A formatter held across the change keeps reading in its own zone.
  EXPECT_EQ(berlin->date("20240131123045")->timeIntervalSince1970, k20240131123045Utc - 3600);
  EXPECT_EQ(deviceTimestampFormatter()->string(platform::Date(k20240131123045Utc)),
            "20240131213045");
}

// Takes the arguments in the order of an output row, offset, length, value; the struct stores them
// the other way round.
DividedDetails detail(int64_t offset, int64_t length, int64_t value) {
  return DividedDetails{value, length, offset};
}

// Column 0 of a detail row is its offset in minutes.
std::vector<int64_t> offsets(const Value& detailList) {
  std::vector<int64_t> out;
  for (const Value& row : *detailList.asArray()) {
    out.push_back(row[0].longLongValue());
  }
  return out;
}

TEST_F(FixedTimeZoneTest, SeriesWithAnOffsetStartDate) {
  // The start text wins over the offset of 5 minutes, which does not shift the first entry. The
  // period of 60 minutes puts the second entry 3600 seconds later.
  std::vector<DividedDataMeasurement> series{
      {60, "20240101220000", 5, std::vector<DividedData>{{std::nullopt, 12}, {std::nullopt, 7}}}};
  auto entries = dividedDataEntries(series, false, 0, 0);
  ASSERT_EQ(entries.size(), 2u);
  const double first = k20240101220000Utc - 3600;
  EXPECT_EQ(entries[0]["startDate"], Value(first));
  EXPECT_EQ(entries[1]["startDate"].doubleValue() - entries[0]["startDate"].doubleValue(), 3600);
  // The number type is part of the result: times and periods are doubles even when whole, while
  // the measurement stays an integer.
  EXPECT_TRUE(entries[0]["startDate"].isDouble());
  EXPECT_EQ(entries[0]["periodTime"], Value(60.0));
  EXPECT_TRUE(entries[0]["periodTime"].isDouble());
  EXPECT_EQ(entries[0]["measurement"], Value(12));
  EXPECT_TRUE(entries[0]["measurement"].isInteger());
  EXPECT_EQ(entries[0]["detailList"], Value(Array{}));
}

TEST_F(FixedTimeZoneTest, SeriesWithoutOffsetStartDate) {
  const double start = 1000000;
  // Whether a start text is present decides the layout, not whether it can be read. Without one,
  // entries begin at the given start plus the offset in minutes and the period counts as 0. With
  // the unreadable one, they begin at 0 and still advance by 15 minutes.
  std::vector<DividedDataMeasurement> series{
      {60, std::nullopt, std::nullopt, std::vector<DividedData>{{}, {}}},
      {60, std::nullopt, 30, std::vector<DividedData>{{}}},
      {15, "not a date", std::nullopt, std::vector<DividedData>{{}, {}}},
      {15, std::nullopt, std::nullopt, std::nullopt},
  };
  auto entries = dividedDataEntries(series, false, start, 0);
  // 2 + 1 + 2 entries; the series without divisions adds none.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0]["startDate"], Value(start));
  EXPECT_EQ(entries[1]["startDate"], Value(start));  // period 0: no advance
  EXPECT_EQ(entries[1]["periodTime"], Value(0.0));
  EXPECT_EQ(entries[2]["startDate"], Value(start + 30 * 60));
  EXPECT_EQ(entries[3]["startDate"], Value(0.0));  // an unreadable start places it at 0
  EXPECT_EQ(entries[4]["startDate"], Value(15 * 60.0));
  EXPECT_FALSE(entries[0].contains("measurement"));
  EXPECT_TRUE(dividedDataEntries(std::nullopt, true, start, 0).empty());
  EXPECT_TRUE(dividedDataEntries(std::vector<DividedDataMeasurement>{}, true, start, 0).empty());
}

TEST_F(FixedTimeZoneTest, DetailsLimitedToTheEndAndReordered) {
  const double start = 1704142800;  // 2024-01-01 22:00 in Berlin
  // The offsets fall back from 60 to 0, so the list holds two runs, 30, 60 and 0, 10, 20. With the
  // limit on, the second run comes out ahead of the first.
  DividedData division{
      std::vector<DividedDetails>{detail(30, 10, 3), detail(60, 10, 4), detail(0, 10, 1),
                                  detail(10, 10, 2), detail(20, 10, 5)},
      9};
  std::vector<DividedDataMeasurement> series{
      {std::nullopt, std::nullopt, std::nullopt, std::vector<DividedData>{division}}};

  struct Case {
    const char* name;
    bool limitToEnd;
    double endTime;
    std::vector<int64_t> expected;
  };
  // A detail is placed at start plus its offset in minutes and compared with the end. With the end
  // at start + 29 * 60, offsets 30 and 60 both fall outside.
  const Case cases[] = {
      {"reordered", true, start + 3600, {0, 10, 20, 30, 60}},
      {"kept in order without the limit", false, 0, {30, 60, 0, 10, 20}},
      {"detail exactly at the end stays", true, start + 30 * 60, {0, 10, 20, 30}},
      {"a minute later is dropped", true, start + 29 * 60, {0, 10, 20}},
  };
  for (const Case& c : cases) {
    auto entries = dividedDataEntries(series, c.limitToEnd, start, c.endTime);
    ASSERT_EQ(entries.size(), 1u) << c.name;
    EXPECT_EQ(offsets(entries[0]["detailList"]), c.expected) << c.name;
  }
  auto entries = dividedDataEntries(series, true, start, start + 3600);
  EXPECT_EQ(entries[0]["detailList"][0], Value(Array{Value(0), Value(10), Value(1)}));

  // Absent detail fields count as 0, so an offset-less detail starts a new leading run.
  DividedData partial{std::vector<DividedDetails>{detail(5, 1, 1), DividedDetails{}}, std::nullopt};
  // The empty detail has offset 0, which is below 5, so its row of zeros moves to the front.
  auto partialEntries = dividedDataEntries(
      std::vector<DividedDataMeasurement>{
          {std::nullopt, std::nullopt, std::nullopt, std::vector<DividedData>{partial}}},
      true, start, start + 3600);
  EXPECT_EQ(partialEntries[0]["detailList"],
            Value(Array{Value(Array{Value(0), Value(0), Value(0)}),
                        Value(Array{Value(5), Value(1), Value(1)})}));
}

}  // namespace
}  // namespace vantaline
