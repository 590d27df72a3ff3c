// The rows of a whole ECG history list, built together in the launched app, read the same as rows
// built one by one: the same texts at every offset (around local midnight, an offset the zones do
// not know, no time at all), the same result titles and the same paired reading (the first stored
// valid one).
#include <gtest/gtest.h>

#include "base/TimeFormat.h"
#include "data/EKGRecord.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "tests/VitalsTestSupport.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace apptest::historyekglistrowstest {
namespace {

using vantaline::BloodPressure;
using vantaline::EKGRecord;
using vantaline::HistoryEKGAndBPCellViewModel;

class HistoryEKGListRowsTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    VitalsAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1'736'337'600));
  }
  void TearDown() override {
    VitalsAppTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }
  static EKGRecord recording(const std::string& uuid,
                             int64_t measurementDate,
                             const std::string& timeZone,
                             const std::string& result) {
    EKGRecord record;
    record.setUuid(uuid);
    record.setMeasurementDate(measurementDate);
    record.setTimeZone(timeZone);
    vantaline::EKGEvaluation evaluation;
    evaluation.setPaiResult(result);
    evaluation.setAverageHeartRate(71);
    record.setEvaluationResult(evaluation);
    return record;
  }
  static void storeReading(int64_t start,
                           const std::string& ekgID,
                           const std::string& notes,
                           int64_t errorCode = 0,
                           bool deleted = false,
                           const std::string& deviceModel = "") {
    BloodPressure reading;
    reading.setDeviceModel(deviceModel);
    reading.setStartDate(start);
    reading.setEkgID(ekgID);
    reading.setNotes(notes);
    reading.setErrorCode(errorCode);
    reading.setIsDeleted(deleted);
    reading.updateMeasurementLocalDate();
    store(reading);
  }
};

TEST_F(HistoryEKGListRowsTest, AListsRowsReadAsRowsBuiltOneByOne) {
  // 2025-01-08 04:59:30 and 05:00:10 UTC: either side of midnight at -5 h.
  const int64_t beforeMidnight = 1'736'312'370'000;
  const int64_t afterMidnight = 1'736'312'410'000;
  const std::vector<EKGRecord> records{
      recording("ecg-a", beforeMidnight, "-18000", "normal"),
      recording("ecg-b", afterMidnight, "-18000", "afib"),
      recording("ecg-c", afterMidnight + 50'000, "-18000", "normal"),
      recording("ecg-d", beforeMidnight, "3600", "too_short"),
      recording("ecg-e", beforeMidnight, "999999", "normal"),
      recording("ecg-f", 0, "0", "unreadable")};
  storeReading(1'000'000, "ecg-a", "has an error", 3);
  storeReading(2'000'000, "ecg-a", "first valid");
  storeReading(3'000'000, "ecg-a", "second valid");
  storeReading(4'000'000, "ecg-b", "deleted", 0, true);
  storeReading(5'000'000, "ecg-c", "with ECG");

  const auto rows = HistoryEKGAndBPCellViewModel::make(records);
  ASSERT_EQ(rows.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].uuid());
    const auto single = HistoryEKGAndBPCellViewModel::make(records[i]);
    EXPECT_EQ(rows[i]->uuid, single->uuid);
    EXPECT_EQ(rows[i]->date, single->date);
    EXPECT_EQ(rows[i]->dateText, single->dateText);
    EXPECT_EQ(rows[i]->ekgType, single->ekgType);
    EXPECT_EQ(rows[i]->ekgTypeLabelColor, single->ekgTypeLabelColor);
    EXPECT_EQ(rows[i]->pulseRate, single->pulseRate);
    EXPECT_EQ(rows[i]->bpNotes, single->bpNotes);
    ASSERT_EQ(rows[i]->associatedBPValue.has_value(), single->associatedBPValue.has_value());
    if (single->associatedBPValue) {
      EXPECT_EQ(rows[i]->associatedBPValue->startDate(), single->associatedBPValue->startDate());
    }
  }
  EXPECT_EQ(rows[0]->dateText, "Jan 07, 2025, 11:59 PM");
  EXPECT_EQ(rows[1]->dateText, "Jan 08, 2025, 12:00 AM");
  EXPECT_NE(rows[0]->ekgType, rows[1]->ekgType);
  EXPECT_EQ(rows[0]->bpNotes, "first valid");
  EXPECT_FALSE(rows[1]->associatedBPValue) << "a deleted reading pairs with nothing";
  EXPECT_EQ(rows[2]->bpNotes, "with ECG");
  EXPECT_EQ(rows[5]->dateText, "");
  EXPECT_TRUE(HistoryEKGAndBPCellViewModel::make(std::vector<EKGRecord>{}).empty());
}

// The combined list pairs its recordings from the combined monitor's readings it already holds;
// a link with a reading of another device too still pairs with the one stored first.
TEST_F(HistoryEKGListRowsTest, RowsPairedFromTheCombinedReadingsReadAsRowsBuiltOneByOne) {
  const std::string combined = "RQ-4410T_E3";
  const std::vector<EKGRecord> records{
      recording("ecg-a", 1'000'000, "0", "normal"), recording("ecg-b", 2'000'000, "0", "normal"),
      recording("ecg-c", 3'000'000, "0", "normal"), recording("ecg-d", 4'000'000, "0", "normal"),
      recording("ecg-e", 5'000'000, "0", "normal")};
  storeReading(1'000'000, "ecg-a", "other device first", 0, false, "RQ-1000");
  storeReading(1'100'000, "ecg-a", "combined second", 0, false, combined);
  storeReading(2'000'000, "ecg-b", "combined only", 0, false, combined);
  storeReading(3'000'000, "ecg-c", "other device only", 0, false, "RQ-1000");
  storeReading(4'000'000, "ecg-d", "combined first", 0, false, combined);
  storeReading(4'100'000, "ecg-d", "other device second", 0, false, "RQ-1000");
  storeReading(5'000'000, "ecg-e", "combined with an error", 2, false, combined);

  auto database = *platform::db::Database::open();
  const auto combinedReadings = *BloodPressure::fetchDuetraReadings(*database);
  const auto rows = HistoryEKGAndBPCellViewModel::make(records, combinedReadings);
  const auto oneByOne = HistoryEKGAndBPCellViewModel::make(records);
  ASSERT_EQ(rows.size(), records.size());
  const std::vector<std::string> expected{"other device first", "combined only",
                                          "other device only", "combined first", ""};
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].uuid());
    EXPECT_EQ(rows[i]->bpNotes, expected[i]);
    EXPECT_EQ(rows[i]->bpNotes, oneByOne[i]->bpNotes);
    EXPECT_EQ(rows[i]->associatedBPValue.has_value(), oneByOne[i]->associatedBPValue.has_value());
  }
}

// A long list reads the paired readings of its links in several queries: links either side of
// a query's bound pair as in one, a link listed twice pairs both rows, and a reading of a link
// the list does not hold pairs nothing.
TEST_F(HistoryEKGListRowsTest, ALongListPairsEveryLinkAcrossItsQueries) {
  std::vector<EKGRecord> records;
  for (int i = 0; i < 1'001; ++i)
    records.push_back(recording("ecg-" + std::to_string(i), 1'000'000, "0", "normal"));
  records.push_back(recording("ecg-499", 1'000'000, "0", "normal"));
  const std::vector<int> linked{0, 499, 500, 999, 1'000};
  for (int i : linked) {
    storeReading(2'000'000 + i, "ecg-" + std::to_string(i), "with an error " + std::to_string(i),
                 4);
    storeReading(3'000'000 + i, "ecg-" + std::to_string(i), "first " + std::to_string(i));
    storeReading(4'000'000 + i, "ecg-" + std::to_string(i), "second " + std::to_string(i));
  }
  storeReading(5'000'000, "ecg-unlisted", "unlisted");

  const auto rows = HistoryEKGAndBPCellViewModel::make(records);
  ASSERT_EQ(rows.size(), records.size());
  size_t paired = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]->associatedBPValue)
      continue;
    ++paired;
    EXPECT_EQ(rows[i]->bpNotes, "first " + records[i].uuid().substr(4)) << i;
  }
  EXPECT_EQ(paired, linked.size() + 1);
  EXPECT_EQ(rows.back()->bpNotes, "first 499");
}

// The clock's 12-hour answer the rows' times read is kept per locale: a change of the current
// locale answers for the new one at once.
TEST_F(HistoryEKGListRowsTest, TheTwelveHourAnswerFollowsTheCurrentLocale) {
  for (const auto& [identifier, twelveHour] : std::vector<std::pair<std::string, bool>>{
           {"en_US", true}, {"de_DE", false}, {"en_US", true}, {"en_GB", false}}) {
    SCOPED_TRACE(identifier);
    platform::Locale::setCurrent(platform::Locale(identifier));
    EXPECT_EQ(vantaline::is24HourTimeFormat(), twelveHour);
  }
  platform::Locale::setCurrent(std::nullopt);
}

}  // namespace
}  // namespace apptest::historyekglistrowstest
