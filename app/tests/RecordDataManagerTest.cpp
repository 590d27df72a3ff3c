#include <algorithm>
#include "data/RealmProvider.h"
#include "data/Record.h"
#include "data/RecordDBRepository.h"
#include "data/RecordVitalDataModel.h"
#include "data/TransferWriter.h"
#include "medication/RecordDataManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/DataTestSupport.h"

namespace apptest::recorddatamanagertest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::Record;
using vantaline::RecordDataManager;
using vantaline::RecordVitalDataModel;

constexpr int64_t kNow = 1700000000000;  // the virtual clock's wall time
constexpr int64_t kHour = 3600000;

class RecordDataManagerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
  }
  void TearDown() override {
    database_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    DataTest::TearDown();
  }
  // A stored event at `start`, changed at `updated`, uploaded at `synced`.
  void store(int64_t start, int64_t updated, int64_t synced, const std::string& notes = "") {
    Record record = Record::make(std::optional<RecordVitalDataModel>(), std::nullopt);
    record.setStartDate(start);
    record.setMeasurementLocalDate(start);
    record.setNotes(notes);
    record.setUpdatedTimestamp(updated);
    record.setSyncTimestamp(synced);
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  }
  std::optional<Record> stored(int64_t start) { return Record::find(start, *database_); }
  static std::vector<int64_t> starts(const platform::Array& uploads) {
    std::vector<int64_t> out;
    for (const auto& upload : uploads)
      out.push_back(upload["measurementDateFrom"].longLongValue());
    return out;
  }
  // A transferred event starting at `text` (UTC wall time "YYYYMMDDhhmmss").
  static RecordVitalDataModel event(const char* text, int64_t code) {
    RecordVitalDataModel model;
    model.startDate = text;
    model.event = code;
    return model;
  }
  static void waitForWrites() {
    vantaline::TransferWriter::queue()->sync([] {});
  }
  static RecordDataManager& records() { return RecordDataManager::shared(); }

  std::shared_ptr<platform::db::Database> database_;
};

TEST_F(RecordDataManagerTest, PendingEventsGoUpInStoredOrderUpToTheLimit) {
  for (int64_t start :
       {kNow - 1 * kHour, kNow - 5 * kHour, kNow - 3 * kHour, kNow - 2 * kHour, kNow - 4 * kHour})
    store(start, kNow, 0);
  store(kNow + 48 * kHour, kNow, 0);  // measured after tomorrow's start: never
  store(kNow - 6 * kHour, kNow, 5);   // uploaded after the last sync: not again
  platform::UserDefaults::standard()->setInteger(2, "recordLastSync");
  EXPECT_EQ(starts(records().recordsForUpload(2)),
            (std::vector<int64_t>{kNow - 1 * kHour, kNow - 5 * kHour}));
  EXPECT_EQ(starts(records().recordsForUpload(-1)),
            (std::vector<int64_t>{kNow - 1 * kHour, kNow - 5 * kHour, kNow - 3 * kHour,
                                  kNow - 2 * kHour, kNow - 4 * kHour}));
  EXPECT_TRUE(records().recordsForUpload(0).empty());
  EXPECT_TRUE(records().hasRecordsForUpload());
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("recordLastSync"), 2)
      << "the cursor is the sync's to move";
  const auto upload = records().recordsForUpload(1);
  ASSERT_EQ(upload.size(), 1u);
  EXPECT_EQ(upload[0]["platform"], Value("ios"));
  EXPECT_FALSE(upload[0].asDictionary()->contains("startDate")) << "the upload form, not fields";
}

// The pending events of a repository follow the cursor and the upper bound they are asked with,
// not the stored cursor or the present day.
TEST_F(RecordDataManagerTest, PendingEventsOfARepositoryFollowItsCursorAndBound) {
  // Changes come after the measurement, as in use.
  store(kNow - 3 * kHour, kNow + 50, 0);   // changed 50 ms after now
  store(kNow - 2 * kHour, kNow + 500, 0);  // changed 500 ms after now
  store(kNow - 1 * kHour, kNow + 500, 0);
  store(kNow + 48 * kHour, kNow + 500, 0);  // measured after the bound below and tomorrow
  platform::UserDefaults::standard()->setInteger(kNow + 1000, "recordLastSync");
  vantaline::RecordDBRepository repository(std::make_shared<vantaline::RealmProvider>(database_));
  repository.tomorrowTime = kNow;
  auto startsOf = [](const std::vector<Record>& list) {
    std::vector<int64_t> out;
    for (const auto& record : list)
      out.push_back(record.startDate());
    return out;
  };
  EXPECT_EQ(startsOf(records().unsyncedRecords(-1, kNow + 100, repository)),
            (std::vector<int64_t>{kNow - 2 * kHour, kNow - 1 * kHour}));
  EXPECT_EQ(startsOf(records().unsyncedRecords(1, kNow + 1, repository)),
            (std::vector<int64_t>{kNow - 3 * kHour}));
  EXPECT_TRUE(records().unsyncedRecords(0, kNow + 1, repository).empty());
  EXPECT_TRUE(records().recordsForUpload(-1).empty()) << "the stored cursor is 1000 ms after now";
  EXPECT_FALSE(records().hasRecordsForUpload());
  repository.provider->setDatabase(nullptr);
  EXPECT_TRUE(records().unsyncedRecords(-1, kNow + 1, repository).empty());
}

// The query itself: changed strictly after T, synchronised strictly before T or never, measured
// no later than the bound; an empty store gives an empty result set, never a failure.
TEST_F(RecordDataManagerTest, TheUnsyncedQuerySelectsByStrictTimesUpToTheBound) {
  vantaline::RecordDBRepository repository(std::make_shared<vantaline::RealmProvider>(database_));
  repository.tomorrowTime = kNow;
  auto selected = [&](int64_t since) {
    auto result = repository.fetchUnsyncedData(since);
    EXPECT_TRUE(result);
    std::vector<int64_t> out;
    if (result)
      for (const auto& record : std::any_cast<platform::db::Results<Record>>(*result).toVector())
        out.push_back(record.startDate());
    std::sort(out.begin(), out.end());
    return out;
  };
  // T is 100 ms after now; changes come after the measurement, as in use.
  const int64_t t = kNow + 100;
  EXPECT_TRUE(selected(t).empty());
  store(kNow - 5 * kHour, t + 100, 0);      // never synchronised: selected
  store(kNow - 4 * kHour, t + 100, t);      // synchronised at T: not
  store(kNow - 3 * kHour, t, 0);            // changed at T: not
  store(kNow - 2 * kHour, t + 100, t - 1);  // synchronised before T: selected
  store(kNow, t + 100, 0);                  // measured at the bound: selected
  store(kNow + 1, t + 100, 0);              // measured after the bound: never
  EXPECT_EQ(selected(t), (std::vector<int64_t>{kNow - 5 * kHour, kNow - 2 * kHour, kNow}));
}

TEST_F(RecordDataManagerTest, MarkingSkipsEventsChangedSinceTheirBatch) {
  store(kNow - kHour, 100, 0);
  store(kNow - 2 * kHour, 100, 0);
  const auto batch = records().recordsForUpload(-1);
  ASSERT_EQ(batch.size(), 2u);
  auto edited = stored(kNow - 2 * kHour);
  ASSERT_TRUE(database_->write([&] { edited->updateNotes("taken with food"); }));
  records().markRecordsSynced(batch);
  EXPECT_EQ(stored(kNow - kHour)->syncTimestamp(), 100);
  EXPECT_EQ(stored(kNow - 2 * kHour)->syncTimestamp(), 0) << "the note still goes up";
  EXPECT_TRUE(records().hasRecordsForUpload());
}

// A transfer that re-reads every event meets those stored already by the start they would be
// stored with (not by the event code): they are not added twice, and an uploaded one is not
// uploaded again, while one whose note is not uploaded yet keeps it pending.
TEST_F(RecordDataManagerTest, AReadAllTransferKeepsStoredEventsAndTheirPendingNotes) {
  const int64_t seven = 1699945200000;  // 2023-11-14 07:00 UTC
  const int64_t eight = seven + kHour;
  store(seven, 10, 10);               // uploaded
  store(eight, 20, 0, "felt dizzy");  // its note is not uploaded yet
  bool answered = false;
  EXPECT_TRUE(records().saveTransferredRecords(
      {event("20231114070000", 3), event("20231114080000", 4), event("20231114090000", 5)},
      std::nullopt, true, [&](platform::Result<void> result) { answered = result.has_value(); }));
  waitForWrites();
  EXPECT_TRUE(answered);
  database_->refresh();
  EXPECT_EQ(database_->objects<Record>().count(), 3u);
  auto uploaded = stored(seven);
  EXPECT_EQ(uploaded->updatedTimestamp(), kNow);
  EXPECT_EQ(uploaded->syncTimestamp(), kNow);
  auto noted = stored(eight);
  EXPECT_EQ(noted->notes(), "felt dizzy");
  EXPECT_EQ(noted->updatedTimestamp(), 20);
  EXPECT_EQ(noted->syncTimestamp(), 0);
  auto added = stored(eight + kHour);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->syncTimestamp(), 0);
  EXPECT_EQ(starts(records().recordsForUpload(-1)), (std::vector<int64_t>{eight, eight + kHour}));

  // A plain transfer leaves stored events as they are; an empty one answers false.
  EXPECT_TRUE(records().saveTransferredRecords({event("20231114070000", 3)}, std::nullopt, false));
  waitForWrites();
  database_->refresh();
  EXPECT_EQ(stored(seven)->syncTimestamp(), kNow);
  EXPECT_FALSE(records().saveTransferredRecords({}, std::nullopt, true));
  EXPECT_FALSE(records().saveTransferredRecords({}, std::nullopt, false));
  waitForWrites();
}

TEST_F(RecordDataManagerTest, ADownloadLeavesAnEventWithAnUnsentNote) {
  store(kNow - kHour, kNow - 10, 0, "mine");  // changed here, not uploaded
  store(kNow - 2 * kHour, 5, 5, "old");       // synchronised
  records().saveDownloadedRecords(
      {Value(Dictionary{{"measurementDateFrom", Value(kNow - kHour)}, {"notes", Value("cloud")}}),
       Value(
           Dictionary{{"measurementDateFrom", Value(kNow - 2 * kHour)}, {"notes", Value("cloud")}}),
       Value("not a record")});
  EXPECT_EQ(stored(kNow - kHour)->notes(), "mine");
  EXPECT_EQ(stored(kNow - kHour)->syncTimestamp(), 0);
  auto replaced = stored(kNow - 2 * kHour);
  EXPECT_EQ(replaced->notes(), "cloud");
  EXPECT_EQ(replaced->syncTimestamp(), kNow);
  EXPECT_EQ(replaced->updatedTimestamp(), kNow);
}

}  // namespace
}  // namespace apptest::recorddatamanagertest
