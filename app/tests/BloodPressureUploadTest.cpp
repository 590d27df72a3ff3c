// Blood-pressure and pulse-wave uploads: which readings wait for upload for a cloud user and for
// one without cloud storage, how an upload result marks them (never a reading edited while its
// batch was in flight), and the pulse-wave series' upload form and removal.
#include "data/PPWData.h"
#include "tests/BloodPressureTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

Array uploadResults(const std::vector<Value>& measurementDates) {
  Array out;
  for (const auto& date : measurementDates)
    out.push_back(Value(Dictionary{{"measurementDate", date}}));
  return out;
}

std::vector<int64_t> uploadedStarts(const Array& dictionaries) {
  std::vector<int64_t> out;
  for (const auto& d : dictionaries)
    out.push_back(d["measurementDate"].integerValue());
  return out;
}

class BloodPressureUploadTest : public BloodPressureTest {};

TEST_F(BloodPressureUploadTest, ANonCloudUsersReadingsAreNeverUploaded) {
  ASSERT_TRUE(
      saveTransfer(bloodPressureTransfer({bloodPressureReading("20231115050000")}), std::nullopt));
  EXPECT_EQ(storedReading(tokyoNov15(5))->syncTimestamp(), -1);
  EXPECT_TRUE(bp().fetchUnsyncedReadings(-1, false, false).empty());
  EXPECT_FALSE(bp().hasUnsyncedReadings());
  // Changed later, it still stays out.
  auto r = *storedReading(tokyoNov15(5));
  ASSERT_TRUE(database_->write([&] { r.setUpdatedTimestamp(kNowMs + 60000); }));
  EXPECT_TRUE(bp().fetchUnsyncedReadings(-1, false, false).empty());
}

TEST_F(BloodPressureUploadTest, ACloudUsersBatchIsMarkedUnlessEditedInFlight) {
  setCloudUser(true);
  for (int hour = 1; hour <= 5; ++hour)
    ASSERT_TRUE(saveTransfer(
        bloodPressureTransfer({bloodPressureReading("202311150" + std::to_string(hour) + "0000")}),
        std::nullopt));
  EXPECT_TRUE(bp().hasUnsyncedReadings());
  const Array batch = bp().fetchUnsyncedReadings(2, false, false);
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0]["deviceType"], Value("ios"));  // upload dictionaries
  const auto sent = uploadedStarts(batch);

  // The user edits the first reading of the batch while it is in flight.
  clock_->clock().runFor(1.0);
  auto edited = *storedReading(sent[0]);
  ASSERT_TRUE(database_->write([&] { edited.setUpdatedTimestamp(kNowMs + 1000); }));
  bp().applySyncResult(false, false,
                       uploadResults({Value(sent[0]), Value(sent[1]), Value(tokyoNov15(5)),
                                      Value("1699999200000"), Value(int64_t{42})}));

  EXPECT_EQ(storedReading(sent[0])->syncTimestamp(), 0) << "edited in flight: still pending";
  const auto marked = storedReading(sent[1]);
  EXPECT_GT(marked->syncTimestamp(), marked->updatedTimestamp());
  EXPECT_EQ(storedReading(tokyoNov15(5))->syncTimestamp(), 0) << "never handed out";
  const auto pending = uploadedStarts(bp().fetchUnsyncedReadings(-1, false, false));
  EXPECT_EQ(pending.size(), 4u) << "five, less the one marked";
  EXPECT_EQ(std::count(pending.begin(), pending.end(), sent[1]), 0);
}

// A reading whose change is stamped ahead of the clock is marked at that change, the rest of its
// batch at the time of the answer: each leaves the upload selection.
TEST_F(BloodPressureUploadTest, AReadingChangedAheadOfTheClockIsMarkedAtItsChange) {
  setCloudUser(true);
  for (int hour = 1; hour <= 3; ++hour)
    ASSERT_TRUE(saveTransfer(
        bloodPressureTransfer({bloodPressureReading("202311150" + std::to_string(hour) + "0000")}),
        std::nullopt));
  auto ahead = *storedReading(tokyoNov15(2));
  ASSERT_TRUE(database_->write([&] { ahead.setUpdatedTimestamp(kNowMs + 60000); }));
  const auto sent = uploadedStarts(bp().fetchUnsyncedReadings(-1, false, false));
  ASSERT_EQ(sent.size(), 3u);
  clock_->clock().runFor(1.0);
  bp().applySyncResult(false, false,
                       uploadResults({Value(sent[0]), Value(sent[1]), Value(sent[2])}));

  EXPECT_EQ(storedReading(tokyoNov15(2))->syncTimestamp(), kNowMs + 60000);
  for (int hour : {1, 3}) {
    const auto marked = storedReading(tokyoNov15(hour));
    EXPECT_GT(marked->syncTimestamp(), marked->updatedTimestamp()) << hour;
    EXPECT_LT(marked->syncTimestamp(), kNowMs + 60000) << hour;
  }
  EXPECT_TRUE(bp().fetchUnsyncedReadings(-1, false, false).empty());
}

TEST_F(BloodPressureUploadTest, HistoricAndHealthStoreUploads) {
  setCloudUser(true);
  auto historic = reading(tokyoNov15(1));
  historic.setIsHistoricData(true);
  auto healthStore = reading(tokyoNov15(2));
  healthStore.setIsHistoricData(true);
  healthStore.setIsHealthAppHistoricData(true);
  storeReading(historic);
  storeReading(healthStore);
  storeReading(reading(tokyoNov15(3)));

  EXPECT_EQ(uploadedStarts(bp().fetchUnsyncedReadings(-1, true, false)),
            std::vector<int64_t>{tokyoNov15(1)});
  EXPECT_EQ(uploadedStarts(bp().fetchUnsyncedReadings(-1, false, true)),
            std::vector<int64_t>{tokyoNov15(2)});
  EXPECT_EQ(uploadedStarts(bp().fetchUnsyncedReadings(-1, true, true)),
            std::vector<int64_t>{tokyoNov15(2)});
  EXPECT_EQ(uploadedStarts(bp().fetchUnsyncedReadings(-1, false, false)),
            std::vector<int64_t>{tokyoNov15(3)});

  bp().applySyncResult(true, false, uploadResults({Value(tokyoNov15(1))}));
  EXPECT_FALSE(storedReading(tokyoNov15(1))->isHistoricData());
  EXPECT_TRUE(bp().fetchUnsyncedReadings(-1, true, false).empty());

  bp().applySyncResult(false, true, uploadResults({Value(tokyoNov15(2))}));
  EXPECT_FALSE(storedReading(tokyoNov15(2))->isHealthAppHistoricData());
  EXPECT_TRUE(storedReading(tokyoNov15(2))->isHistoricData());

  // Through the switchboard: alternate is the health store, flag the historic readings.
  EXPECT_EQ(VitalDataManager::shared()
                .pendingRecords(VitalDataCategory::bloodPressure, false, false, -1)
                .size(),
            1u);
}

TEST_F(BloodPressureUploadTest, PulseWaveSeriesFromATransfer) {
  PPWDataModel model;
  model.startDate = "20231115050000";
  model.ppwData = PPWDataMeasurement{int64_t{1}, std::vector<int64_t>{258}, {}, {}};
  model.ppwDataMeasurementInternalError = DataMeasurement{int64_t{12}, {}, {}, {}};
  const PPWData series(model);
  EXPECT_EQ(series.date(), tokyoNov15(5));
  EXPECT_EQ(series.ppw(),
            (std::vector<std::string>{"02", "01", "00", "00", "00", "00", "00", "00"}));
  EXPECT_EQ(series.userNo(), 1);
  EXPECT_EQ(series.localTime(), tokyoNov15(5));

  const Dictionary upload = series.toDictionary();
  ASSERT_EQ(upload["data"].count(), 1u);
  const Value element = upload["data"][0];
  EXPECT_EQ(element["measurementDate"], Value(tokyoNov15(5)));
  EXPECT_EQ(element["userNumber"], Value("1"));
  EXPECT_EQ(element["ppwData"].count(), 8u);
  EXPECT_EQ(element["measurementErrorLog"],
            Value(Dictionary{{"internalMeasurementError", Value("12")},
                             {"measurementCount", Value("")},
                             {"displayedMeasurementError", Value("")}}));
  EXPECT_FALSE(element.contains("deviceFailureErrorLog"));

  PPWDataModel empty;
  empty.startDate = "20231115060000";
  empty.ppwDataDeviceInternalError = DataMeasurement{int64_t{3}, {}, {}, {}};
  empty.ppwDataNoOfMeasurements = DataMeasurement{int64_t{2}, {}, {}, {}};
  const Value bare = PPWData(empty).toDictionary()["data"][0];
  EXPECT_FALSE(bare.contains("userNumber") || bare.contains("ppwData") ||
               bare.contains("measurementErrorLog"));
  EXPECT_EQ(bare["deviceFailureErrorLog"],
            Value(Dictionary{{"internalMeasurementError", Value("3")},
                             {"measurementCount", Value("2")}}));
}

TEST_F(BloodPressureUploadTest, PulseWaveSeriesAreUploadedAndThenDeleted) {
  for (int i = 0; i < 12; ++i) {
    PPWData series;
    series.setDate(tokyoNov15(1) + i * 60000);
    series.setPpw({"01"});
    ASSERT_TRUE(database_->write([&] { database_->add(series); }));
  }
  auto late = PPWData();
  late.setDate(tokyoNov15(1) + 3 * 86400000);  // after tomorrow: not uploaded yet
  ASSERT_TRUE(database_->write([&] { database_->add(late); }));

  const Array all = bp().fetchLatestPPWData(-1);
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all[0]["measurementDate"], Value(tokyoNov15(1)));
  EXPECT_EQ(bp().fetchLatestPPWData(3).size(), 3u);

  bp().deleteUploadedPPWData(uploadResults(
      {Value(tokyoNov15(1)), Value(tokyoNov15(1) + 60000), Value(int64_t{5}), Value("x")}));
  EXPECT_EQ(stored<PPWData>(), 11u);
  database_->refresh();
  EXPECT_FALSE(database_->object<PPWData>(Value(tokyoNov15(1))));
  EXPECT_TRUE(database_->object<PPWData>(Value(tokyoNov15(1) + 120000)));

  // Saving the same series again keeps one record, the later one.
  auto answered = std::make_shared<bool>(false);
  PPWData again;
  again.setDate(tokyoNov15(1) + 120000);
  again.setUserNo(4);
  again.save([answered](bool stored) { *answered = stored; });
  runUntilSet(answered);
  EXPECT_EQ(stored<PPWData>(), 11u);
  EXPECT_EQ(database_->object<PPWData>(Value(tokyoNov15(1) + 120000))->userNo(), 4);
  PPWData::deleteSynced(again);
  EXPECT_EQ(stored<PPWData>(), 10u);
  PPWData::deleteSynced(again);  // no longer stored: nothing happens
}

}  // namespace
}  // namespace apptest
