/*
 * Checks how VitalDataManager picks local readings for upload, what a sync result does to them,
 * and how it announces and pages data. The tests write records through the test database, call the
 * shared manager, then look either at the calls noted in services_ or at records fetched again.
 * The order of calls matters in the in-flight test: the batch has to be read through
 * pendingRecords before a reading is edited or added, because applySyncResult is then expected to
 * mark only what that batch held unchanged.
 */
#include "data/EKGRecord.h"
#include "data/PPWData.h"
#include "data/Weight.h"
#include "health/AppleHealthActivity.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;
using C = VitalDataCategory;

class PendingSyncTest : public VitalDataTest {
 protected:
  // A reading changed locally at `updated` (ms), waiting for upload.
  void storeBloodPressure(int64_t start, int64_t updated = kNowMs) {
    BloodPressure record;
    record.setStartDate(start);
    // The local date lies 32,400,000 ms, nine hours, after the start, so the two cannot be
    // confused: answer() carries the start, and a match against the local date would find nothing.
    record.setMeasurementLocalDate(start + 32400000);
    record.setUpdatedTimestamp(updated);
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  }
  void storeEkg(const std::string& uuid) {
    EKGRecord record;
    record.setUuid(uuid);
    record.setMeasurementLocalDate(kNowMs);
    record.setUpdatedTimestamp(kNowMs);
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  }
  // Refreshes before the query so that writes made through the manager are seen. The result is
  // empty when no reading has that start, so a caller that dereferences it relies on having stored
  // one.
  std::optional<BloodPressure> bloodPressure(int64_t start) {
    database_->refresh();
    return database_->objects<BloodPressure>()
        .filter(platform::db::FieldRef("startDate") == Value(start))
        .first();
  }
  static Array answer(int64_t measurementDate) {
    return Array{Value(Dictionary{{"measurementDate", Value(measurementDate)}})};
  }
  VitalDataManager& vital() { return VitalDataManager::shared(); }
};

TEST_F(PendingSyncTest, SyncPendingDataAsksForBloodPressureAndEcg) {
  storeBloodPressure(kNowMs - 60000);
  storeEkg("ecg-1");
  vital().syncPendingData();
  ASSERT_EQ(services_->syncCalls.size(), 1u);
  // Both categories travel in one call, and the vector comparison also fixes their order.
  EXPECT_EQ(services_->syncCalls[0].first, (std::vector<C>{C::bloodPressure, C::ekg}));
  EXPECT_EQ(services_->syncCalls[0].second, "POST");
  EXPECT_EQ(services_->ppwUploads, 0);
}

TEST_F(PendingSyncTest, OnlyPulseWaveDataUploadsItAlone) {
  PPWData series;
  series.setDate(kNowMs);
  ASSERT_TRUE(database_->write([&] { database_->add(series); }));
  vital().syncPendingData();
  EXPECT_EQ(services_->ppwUploads, 1);
  EXPECT_TRUE(services_->syncCalls.empty());

  vital().syncPendingReadingUpdates();  // nothing historic is pending
  EXPECT_TRUE(services_->historicSyncCalls.empty());
}

TEST_F(PendingSyncTest, PendingLookupsByCategoryAndChoice) {
  storeBloodPressure(kNowMs - 60000);
  EXPECT_EQ(vital().pendingRecords(C::bloodPressure, false, false, 100).size(), 1u);
  // Setting either choice to true leads away from the phone's own readings, so the stored one is
  // found only with both false.
  EXPECT_TRUE(vital().pendingRecords(C::bloodPressure, false, true, 100).empty());
  EXPECT_TRUE(vital().pendingRecords(C::bloodPressure, true, false, 100).empty());
  for (auto category : {C::sivaro, C::activityAH, C::symptom, C::reminder, C::medicationReading})
    EXPECT_TRUE(vital().pendingRecords(category, false, false, 100).empty());
  EXPECT_TRUE(vital().hasUnsyncedData());
}

// The health store's activity days are asked for with the health-store choice, under either
// activity category; the pending-data upload lists them as their own category.
TEST_F(PendingSyncTest, HealthStoreActivitiesGoWithTheHealthStoreChoice) {
  AppleHealthActivity day;
  day.setStartDate(kNowMs - 86400000);
  ASSERT_TRUE(AppleHealthActivity::save(day));
  EXPECT_EQ(vital().pendingRecords(C::activity, true, false, 100).size(), 1u);
  EXPECT_EQ(vital().pendingRecords(C::activityAH, true, false, 100).size(), 1u);
  EXPECT_TRUE(vital().pendingRecords(C::activity, false, false, 100).empty());
  EXPECT_TRUE(vital().pendingRecords(C::activityAH, false, false, 100).empty());

  storeEkg("ecg-1");
  vital().syncPendingData();
  ASSERT_EQ(services_->syncCalls.size(), 1u);
  EXPECT_EQ(services_->syncCalls[0].first, (std::vector<C>{C::activityAH, C::ekg}));
}

// Downloaded recordings are stored only while the user keeps his recordings in the cloud.
TEST_F(PendingSyncTest, DownloadedRecordingsNeedTheCloudChoice) {
  const Array downloaded{Value(Dictionary{{"uuid", Value("cloud-ecg")},
                                          {"measurementDate", Value(kNowMs - 60000)},
                                          {"updatedTimestamp", Value(kNowMs - 60000)}})};
  // The refused case has to run first: once the recording is stored it would still be found in a
  // later pass with the choice off.
  for (bool cloud : {false, true}) {
    SCOPED_TRACE(cloud);
    services_->ekgCloud = cloud;
    vital().saveDownloadedRecords(downloaded, C::ekg, false);
    database_->refresh();
    EXPECT_EQ(EKGRecord::find("cloud-ecg", *database_).has_value(), cloud);
  }
}

TEST_F(PendingSyncTest, MarksOnlyReadingsUnchangedSinceTheirBatchWasRead) {
  const int64_t untouched = kNowMs - 120000, edited = kNowMs - 60000, unsent = kNowMs - 30000;
  storeBloodPressure(untouched);
  storeBloodPressure(edited);
  // The limit of 2 equals the number stored so far, so both readings are in the batch.
  const Array batch = vital().pendingRecords(C::bloodPressure, false, false, 2);
  ASSERT_EQ(batch.size(), 2u);
  storeBloodPressure(unsent);  // arrives after the batch was read

  // The user edits one reading while the batch is in flight.
  auto record = bloodPressure(edited);
  ASSERT_TRUE(record);
  ASSERT_TRUE(database_->write([&] { record->setUpdatedTimestamp(kNowMs + 5000); }));

  // The service confirms all three readings, so the answer alone cannot decide which are marked.
  // Only the untouched one still has the update time the batch was read with; the edited one moved
  // on by 5000 ms.
  Array answers = answer(untouched);
  for (int64_t start : {edited, unsent})
    answers.push_back(answer(start)[0]);
  vital().applySyncResult(C::bloodPressure, false, false, answers);

  EXPECT_EQ(bloodPressure(untouched)->syncTimestamp(),
            bloodPressure(untouched)->updatedTimestamp());
  EXPECT_EQ(bloodPressure(edited)->syncTimestamp(), 0) << "edited in flight: still pending";
  EXPECT_EQ(bloodPressure(unsent)->syncTimestamp(), 0) << "never sent: still pending";
  const Array pending = vital().pendingRecords(C::bloodPressure, false, false, -1);
  EXPECT_EQ(pending.size(), 2u);
}

TEST_F(PendingSyncTest, PulseWaveResultsStoreNothing) {
  PPWData series;
  ASSERT_TRUE(database_->write([&] { database_->add(series); }));
  // The answer must neither remove the stored series nor add a record, hence the count of one
  // afterwards.
  vital().applySyncResult(C::ppwData, false, false, answer(0));
  EXPECT_EQ(stored<PPWData>(), 1u);
}

TEST_F(PendingSyncTest, DataChangedNotificationsOnTheMainQueue) {
  auto bp = collect("bloodPressureSyncCompleted");
  auto weight = collect("weightSyncCompleted");
  vital().postDataChangedNotifications({C::bloodPressure, C::sleep, C::weight, C::weight});
  // Nothing is delivered during the call itself; the notifications arrive when the main loop runs.
  // Weight is listed twice and announced twice, so duplicates are not merged.
  EXPECT_TRUE(bp->empty());
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(bp->size(), 1u);
  EXPECT_EQ(weight->size(), 2u);
}

TEST_F(PendingSyncTest, Paging) {
  Array list;
  for (int i = 0; i < 120; ++i)
    list.push_back(Value(int64_t{i}));
  struct Case {
    int64_t page, size;
    size_t count;
    int64_t first;
  };
  // With 120 items in pages of 50, page 2 starts at 2 * 50 = 100 and holds the last 20. Page 3
  // would start at 150, past the end, and gives the whole list back instead of an empty one.
  for (const auto& c : std::vector<Case>{{0, 50, 50, 0}, {2, 50, 20, 100}, {3, 50, 120, 0}}) {
    SCOPED_TRACE(c.page);
    const Array page = VitalDataManager::page(c.page, list, c.size);
    ASSERT_EQ(page.size(), c.count);
    EXPECT_EQ(page.front().integerValue(), c.first);
  }
  EXPECT_TRUE(VitalDataManager::page(0, Array(), 50).empty());
}

}  // namespace
}  // namespace apptest
