// The rows of a whole ECG history list, built together in the launched app, read the same as rows
// built one by one: the same texts at every offset (around local midnight, an offset the zones do
// not know, no time at all), the same result titles and the same paired reading (the first stored
// valid one).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "base/TimeFormat.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/HistoryEKGViewModel.h"
#include "platform/db/Connection.h"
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
using Row = std::shared_ptr<HistoryEKGAndBPCellViewModel>;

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

// The combined list's rows read their records when first asked, and then read as rows built one
// by one from the stored records, also once the list and its database handle are gone; readings
// without a recording read their stored reading.
TEST_F(HistoryEKGListRowsTest, TheCombinedListsRowsReadAsRowsBuiltOneByOne) {
  const std::string combined = "RQ-4410T_E3";
  auto stored = [&](const std::string& uuid, int64_t date, const std::string& result) {
    EKGRecord record = recording(uuid, date, "3600", result);
    vantaline::EKGDevice device;
    device.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
    record.setDevice(device);
    record.setMeasurementLocalDate(date + 3'600'000);
    record.setNotes("notes of " + uuid);
    return record;
  };
  std::vector<EKGRecord> records{stored("ecg-a", 1'736'330'000'000, "normal"),
                                 stored("ecg-b", 1'736'320'000'000, "afib"),
                                 stored("ecg-c", 1'736'310'000'000, "too_short")};
  records[0].setOverReads({vantaline::EKGOverReads(), vantaline::EKGOverReads()});
  vantaline::EKGFileObject audio;
  audio.setUrl("https://files.example.com/ecg-a.m4a");
  records[0].setAudioFile(audio);
  records[0].setVoiceNotes("voice-a.m4a");
  for (auto& record : records)
    store(record);
  storeReading(1'736'330'000'000, "ecg-a", "with ECG", 0, false, combined);
  storeReading(1'736'315'000'000, "", "without ECG", 0, false, combined);

  std::vector<Row> rows;
  {
    vantaline::HistoryEKGViewModel model;
    model.loadReadings();
    rows = model.ekgAndBpReadingsList;
  }
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::string> order{"ecg-a", "ecg-b", "", "ecg-c"};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = *rows[i];
    EXPECT_EQ(row.uuid, order[i]);
    if (row.uuid.empty()) {
      ASSERT_TRUE(row.bpReading);
      EXPECT_EQ(row.bpReading->notes(), "without ECG");
      EXPECT_EQ(row.measurementDate, row.bpReading->startDate());
      EXPECT_FALSE(row.ekgRecord);
      EXPECT_EQ(row.dateText, "");
      EXPECT_EQ(row.ekgTypeLabelColor, platform::graphics::Color::black());
      continue;
    }
    const auto record = std::find_if(records.begin(), records.end(),
                                     [&](const EKGRecord& r) { return r.uuid() == row.uuid; });
    const auto single = HistoryEKGAndBPCellViewModel::make(*record);
    EXPECT_EQ(row.date, single->date);
    EXPECT_EQ(row.measurementDate, record->measurementDate());
    EXPECT_EQ(row.measurementLocalDate, record->measurementLocalDate());
    EXPECT_EQ(row.analysisReportsViewHeight, single->analysisReportsViewHeight);
    EXPECT_EQ(row.dateText, single->dateText);
    EXPECT_EQ(row.ekgType, single->ekgType);
    EXPECT_EQ(row.ekgTypeLabelColor, single->ekgTypeLabelColor);
    EXPECT_EQ(row.pulseRate, single->pulseRate);
    EXPECT_EQ(row.notes, single->notes);
    EXPECT_EQ(row.voiceNotes, single->voiceNotes);
    EXPECT_EQ(row.audioFileURL, single->audioFileURL);
    EXPECT_EQ(row.bpNotes, single->bpNotes);
    ASSERT_TRUE(row.ekgRecord);
    EXPECT_EQ(row.ekgRecord->uuid(), row.uuid);
    ASSERT_EQ(row.associatedBPValue.has_value(), single->associatedBPValue.has_value());
    EXPECT_FALSE(row.bpReading);
  }
  EXPECT_EQ(rows[0]->analysisReportsViewHeight, 30);
  EXPECT_EQ(rows[0]->bpNotes, "with ECG");
  EXPECT_EQ(rows[0]->audioFileURL, "https://files.example.com/ecg-a.m4a");
}

// Device fields without value (as files of earlier versions hold them): the combined list holds
// the combined monitor's readings, a name or a model of it deciding, and each recording pairs with
// the first stored valid reading of its link, whatever its device, as a row built alone pairs it.
TEST_F(HistoryEKGListRowsTest, TheCombinedListReadsDeviceFieldsWithoutValue) {
  const std::string combinedName = "Nodarvix_00000151D1";
  const std::string combinedModel = "RQ-4410T_E3";
  auto storeDevice = [](int64_t start, const std::string& ekgID, const std::string& notes,
                        const std::string& name, const std::string& model) {
    BloodPressure reading;
    reading.setStartDate(start);
    if (!ekgID.empty())
      reading.setEkgID(ekgID);
    reading.setNotes(notes);
    reading.setDeviceLocalName(name);
    reading.setDeviceModel(model);
    reading.updateMeasurementLocalDate();
    store(reading);
  };
  storeDevice(1'000'000, "ecg-a", "a: combined name, model without value", combinedName, "");
  storeDevice(2'000'000, "ecg-b", "b: name without value, combined model", "", combinedModel);
  storeDevice(3'000'000, "", "combined name without link", combinedName, "");
  storeDevice(4'000'000, "ecg-c", "c: other device first", "Other_1", "RQ-1000");
  storeDevice(5'000'000, "ecg-c", "c: combined second", combinedName, combinedModel);
  std::vector<EKGRecord> records;
  for (const auto& [uuid, date] : std::vector<std::pair<std::string, int64_t>>{
           {"ecg-a", 1'000'000}, {"ecg-b", 2'000'000}, {"ecg-c", 5'000'000}}) {
    EKGRecord record = recording(uuid, date, "0", "normal");
    vantaline::EKGDevice device;
    device.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
    record.setDevice(device);
    record.setMeasurementLocalDate(date);
    store(record);
    records.push_back(record);
  }
  auto database = *platform::db::Database::open();
  database->connection().exec(
      "UPDATE \"BloodPressure\" SET \"deviceModel\" = NULL WHERE \"startDate\" IN (1000000, "
      "3000000)");
  database->connection().exec(
      "UPDATE \"BloodPressure\" SET \"deviceLocalName\" = NULL WHERE \"startDate\" = 2000000");

  std::vector<Row> rows;
  {
    vantaline::HistoryEKGViewModel model;
    model.loadReadings();
    rows = model.ekgAndBpReadingsList;
  }
  const auto expected = vantaline::HistoryEKGViewModel::merge(
      *BloodPressure::fetchDuetraReadings(*database), records);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->uuid, expected[i]->uuid);
    EXPECT_EQ(rows[i]->measurementDate, expected[i]->measurementDate);
    EXPECT_EQ(rows[i]->bpNotes, expected[i]->bpNotes);
    if (rows[i]->uuid.empty()) {
      ASSERT_TRUE(rows[i]->bpReading);
      EXPECT_EQ(rows[i]->bpReading->notes(), "combined name without link");
    }
  }
  const auto notesOf = [&](const std::string& uuid) {
    for (const auto& row : rows)
      if (row->uuid == uuid)
        return std::string(row->bpNotes);
    return std::string("no row");
  };
  EXPECT_EQ(notesOf("ecg-a"), "a: combined name, model without value");
  EXPECT_EQ(notesOf("ecg-b"), "b: name without value, combined model");
  EXPECT_EQ(notesOf("ecg-c"), "c: other device first");
}

// A field set on a row keeps its value while the others are read; a read value changed through
// the row stays changed; a copy of a row keeps its values once the list is gone; rows that have no
// details of their own share none of their changes.
TEST_F(HistoryEKGListRowsTest, ARowsFieldsKeepWhatIsSetOnThem) {
  EKGRecord record = recording("ecg-a", 1'736'330'000'000, "3600", "normal");
  vantaline::EKGDevice device;
  device.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
  record.setDevice(device);
  record.setNotes("stored notes");
  store(record);
  std::optional<HistoryEKGAndBPCellViewModel> copy;
  {
    vantaline::HistoryEKGViewModel model;
    model.loadReadings();
    ASSERT_EQ(model.ekgAndBpReadingsList.size(), 1u);
    auto& row = *model.ekgAndBpReadingsList.front();
    row.notes = "set before any read";
    EXPECT_EQ(row.dateText, "Jan 08, 2025, 10:53 AM");
    EXPECT_EQ(row.notes, "set before any read");
    EXPECT_EQ(row.ekgRecord->notes(), "stored notes");
    row.pulseRate.get() += " bpm";
    EXPECT_EQ(row.pulseRate, "71 bpm");
    copy.emplace(row);
  }
  EXPECT_EQ(copy->notes, "set before any read");
  EXPECT_EQ(copy->pulseRate, "71 bpm");
  EXPECT_EQ(copy->dateText, "Jan 08, 2025, 10:53 AM");

  auto changed = std::make_shared<HistoryEKGAndBPCellViewModel>();
  changed->notes.get() += "added";
  changed->ekgTypeLabelColor.get() = platform::graphics::Color::whiteColor();
  changed->bpReading.get() = BloodPressure();
  const auto fresh = std::make_shared<HistoryEKGAndBPCellViewModel>();
  EXPECT_EQ(changed->notes, "added");
  EXPECT_EQ(fresh->notes, "");
  EXPECT_EQ(fresh->ekgTypeLabelColor, platform::graphics::Color::black());
  EXPECT_FALSE(fresh->bpReading);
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
