// Upload runs against the web-service stand-in on the virtual clock: batches of 100 until nothing
// waits, the last-upload time taken when the run read its first batch and stored only by a run
// that leaves nothing, a reading edited in flight, a refused batch, an access token that expires
// in the middle of a run, and the uploads that answer at once.
#include <set>

#include "base/TDGlobalMigrationStatus.h"
#include "health/AppleHealthActivity.h"
#include "logging/CrashReporter.h"
#include "sync/SyncError.h"
#include "sync/UnsyncedDataError.h"
#include "tests/CloudSyncTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/sleep/Sleep.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::CloudDataManager;
using vantaline::VitalDataCategory;

class CloudUploadTest : public CloudSyncTest {
 protected:
  static int64_t nowMs() {
    return static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
  }
  static std::vector<size_t> sizes(const std::vector<platform::Array>& batches) {
    std::vector<size_t> out;
    for (const auto& batch : batches)
      out.push_back(batch.size());
    return out;
  }
};

TEST_F(CloudUploadTest, AllPendingReadingsGoInBatchesOf100AndTheRunStoresItsStartOnce) {
  storeReadings(250);
  vclock().runFor(5.0);
  int changes = 0;
  auto observer = platform::UserDefaults::standard()->addObserver(
      "bpLastSync", [&](const Value&, const Value&) { ++changes; });
  const int64_t started = nowMs();
  Completions done;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, done.completion());
  ASSERT_TRUE(runUntilAnswered(done));
  vclock().runFor(1.0);
  platform::UserDefaults::standard()->removeObserver(observer);

  EXPECT_EQ(sizes(sentBatches("/v2/sync/bp")), (std::vector<size_t>{100, 100, 50}));
  EXPECT_EQ(standIn().records(kEmail, "/v2/sync/bp").size(), 250u);
  EXPECT_EQ(done.count(), 1u);
  EXPECT_EQ(done.last()["success"], Value(true));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("bpLastSync"), started);
  EXPECT_LT(started, nowMs()) << "the run took virtual time, and stored its start";
  EXPECT_EQ(pendingReadings(), 0u);

  // Nothing waits: an empty answer at once, nothing sent.
  standIn().clearJournal();
  Completions again;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, again.completion());
  ASSERT_TRUE(runUntilAnswered(again));
  EXPECT_EQ(again.last(), Dictionary());
  EXPECT_TRUE(standIn().journal().empty());
}

TEST_F(CloudUploadTest, AReadingEditedWhileItsBatchIsHeldStaysPendingAndGoesNext) {
  storeReadings(3);
  standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::held());
  Completions done;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, done.completion());
  ASSERT_TRUE(runUntilHeld());
  vclock().runFor(2.0);
  auto edited = *storedReading(readingStart(1));
  ASSERT_TRUE(database_->write([&] {
    edited.setSystolic(151);
    edited.setUpdatedTimestamp(nowMs());
  }));
  standIn().releaseHeld();
  ASSERT_TRUE(vclock().runUntil([&] { return sentBatches("/v2/sync/bp").size() == 2; }, 60.0));
  // The first answer marked the two unchanged readings only.
  ASSERT_TRUE(runUntilAnswered(done));
  const auto batches = sentBatches("/v2/sync/bp");
  ASSERT_EQ(sizes(batches), (std::vector<size_t>{3, 1}));
  EXPECT_EQ(batches[1][0]["measurementDate"].integerValue(), readingStart(1));
  EXPECT_EQ(batches[1][0]["systolic"].integerValue(), 151);
  int editedOnServer = 0;
  for (const auto& record : standIn().records(kEmail, "/v2/sync/bp"))
    editedOnServer += record.get("systolic").integerValue() == 151;
  EXPECT_EQ(editedOnServer, 1);
  EXPECT_EQ(standIn().records(kEmail, "/v2/sync/bp").size(), 3u);
  EXPECT_EQ(pendingReadings(), 0u);
}

TEST_F(CloudUploadTest, ARefusedBatchEndsTheRunAndTheNextRunSendsTheRest) {
  storeReadings(250);
  standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::held());
  standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::withStatus(503, "{}"));
  Completions done;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, done.completion());
  ASSERT_TRUE(runUntilHeld());
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilAnswered(done));
  vclock().runFor(5.0);

  EXPECT_EQ(done.count(), 1u);
  const Dictionary failure = done.last();
  EXPECT_EQ(failure["success"], Value(false));
  EXPECT_TRUE(failure["message"].isString());
  const std::string message = failure["message"].stringValue();
  EXPECT_TRUE(log_->contains("errorCode: UNKNOWN_ERROR_CODE, message: " + message));
  bool recorded = false;
  for (const auto& error : vantaline::CrashReporter::shared().recordedErrors())
    recorded = recorded || error.description().find("NetworkError") != std::string::npos;
  EXPECT_TRUE(recorded) << "a NetworkError is recorded";
  EXPECT_EQ(pendingReadings(), 150u) << "the first batch is marked";
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("bpLastSync").isPresent());

  standIn().clearJournal();
  Completions next;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, next.completion());
  ASSERT_TRUE(runUntilAnswered(next));
  EXPECT_EQ(sizes(sentBatches("/v2/sync/bp")), (std::vector<size_t>{100, 50}));
  EXPECT_EQ(standIn().records(kEmail, "/v2/sync/bp").size(), 250u);
  EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("bpLastSync").isPresent());
}

TEST_F(CloudUploadTest, AnAccessTokenRefusedInTheMiddleOfARunIsRenewedOnceAndTheBatchResent) {
  storeReadings(250);
  standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::held());
  standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::withErrorCode("INVALID_TOKEN", 401));
  Completions done;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, done.completion());
  ASSERT_TRUE(runUntilHeld());
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilAnswered(done));
  vclock().runFor(5.0);

  EXPECT_EQ(requests(), (std::vector<std::string>{"POST /v2/sync/bp 200", "POST /v2/sync/bp 401",
                                                  "POST /login 200", "POST /v2/sync/bp 200",
                                                  "POST /v2/sync/bp 200"}));
  const auto journal = standIn().journal();
  EXPECT_NE(journal[3].header("Authorization"), journal[1].header("Authorization"));
  EXPECT_EQ(journal[3].body, journal[1].body) << "the refused batch is sent once more";
  EXPECT_EQ(done.count(), 1u);
  EXPECT_EQ(done.last()["success"], Value(true));
  EXPECT_EQ(standIn().records(kEmail, "/v2/sync/bp").size(), 250u);
}

TEST_F(CloudUploadTest, AMigrationTransferStopsTheRunWithoutStoringItsTime) {
  storeReadings(150);
  vantaline::setGlobalMigrationStatus(vantaline::TDGlobalMigrationStatus::dataTransferInProgress);
  Completions done;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, done.completion());
  ASSERT_TRUE(runUntilAnswered(done));
  EXPECT_EQ(sizes(sentBatches("/v2/sync/bp")), (std::vector<size_t>{100}));
  EXPECT_EQ(pendingReadings(), 50u);
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("bpLastSync").isPresent());
}

TEST_F(CloudUploadTest, UploadsWithNothingToSendAnswerAtOnce) {
  struct Case {
    const char* name;
    std::function<void(vantaline::ResponseCompletion)> start;
    Dictionary answer;
  };
  const std::vector<Case> cases{
      {"sync-all",
       [](auto c) {
         CloudDataManager::syncAllReadings(VitalDataCategory::bloodPressure, true, false, c);
       },
       Dictionary{{"", ""}}},
      {"event records", [](auto c) { CloudDataManager::uploadEventRecords(c); },
       Dictionary{{"success", true}}},
      {"pulse wave", [](auto c) { CloudDataManager::uploadPPWData(c); }, Dictionary()},
      {"temperature outside its regions", [](auto c) { CloudDataManager::uploadTemperature(c); },
       Dictionary()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Completions done;
    c.start(done.completion());
    ASSERT_TRUE(runUntilAnswered(done));
    vclock().runFor(1.0);
    EXPECT_EQ(done.count(), 1u);
    EXPECT_EQ(done.last(), c.answer);
  }
  EXPECT_TRUE(standIn().journal().empty());
}

// Activity, health-store activity and sleep records changed after their kind's last sync and not
// synchronised since are reported; synchronised ones are not.
TEST_F(CloudUploadTest, ActivityAndSleepLeftUnsyncedAreReported) {
  const int64_t lastSync = 1700000000000;
  struct Case {
    VitalDataCategory category;
    const char* key;
    std::function<void(int64_t updated, int64_t synced)> store;
  };
  const auto add = [this](auto record, int64_t updated, int64_t synced) {
    record.setUpdatedTimestamp(updated);
    record.setSyncTimestamp(synced);
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  };
  const std::vector<Case> cases{
      {VitalDataCategory::activity, "activityLastSync",
       [&](int64_t u, int64_t s) {
         vantaline::Activity day;
         day.setStartDate(u);
         add(day, u, s);
       }},
      {VitalDataCategory::sleep, "sleepLastSync",
       [&](int64_t u, int64_t s) {
         vantaline::Sleep night;
         night.setStartDate(u);
         add(night, u, s);
       }},
      {VitalDataCategory::activityAH, "activityAppleHealthLastSync",
       [&](int64_t u, int64_t s) {
         vantaline::AppleHealthActivity day;
         day.setStartDate(u);
         add(day, u, s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(vantaline::rawValue(c.category)));
    platform::UserDefaults::standard()->setInteger(lastSync, c.key);
    c.store(lastSync + 5000, lastSync + 6000);  // synchronised after the last sync
    auto useCase = vantaline::makeUnsyncedDataErrorUseCase(c.category, database_);
    ASSERT_TRUE(useCase);
    EXPECT_FALSE(useCase->check());
    c.store(lastSync + 7000, 0);
    auto found = useCase->check();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->info.category, c.category);
    EXPECT_EQ(found->info.numberOfError, 1);
    EXPECT_EQ(found->info.lastSyncTimestamp, static_cast<double>(lastSync));
  }
}

// Nine kinds of reading have a check of their unsynced records; each starts from the kind's
// last-sync time (1 when none is saved) and page cursor (0 when none is saved). No other kind has
// one.
TEST_F(CloudUploadTest, EveryUploadedKindAndNoOtherHasAnUnsyncedCheck) {
  using C = VitalDataCategory;
  const std::set<C> checked{C::bloodPressure, C::sleep,       C::activity, C::activityAH, C::weight,
                            C::temperature,   C::bloodOxygen, C::record,   C::ekg};
  for (int raw = 0; raw <= static_cast<int>(C::ppwData); ++raw) {
    const auto category = static_cast<C>(raw);
    SCOPED_TRACE(std::string(vantaline::rawValue(category)));
    auto useCase = vantaline::makeUnsyncedDataErrorUseCase(category, database_);
    ASSERT_EQ(useCase.has_value(), checked.count(category) == 1);
    if (!useCase)
      continue;
    EXPECT_EQ(useCase->category, category);
    EXPECT_TRUE(useCase->unsyncedData);
    EXPECT_EQ(useCase->lastSyncTimestamp, 1);
    EXPECT_EQ(useCase->paginationTimestamp, 0);
  }
  // Saved ones are taken: the weight's cursor is "weightNextPageKey".
  platform::UserDefaults::standard()->setDouble(1700000000000.5, "weightNextPageKey");
  auto weight = vantaline::makeUnsyncedDataErrorUseCase(C::weight, database_);
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->paginationTimestamp, 1700000000000.5);
  EXPECT_FALSE(vantaline::makeUnsyncedDataErrorUseCase(C::weight, nullptr));
}

TEST_F(CloudUploadTest, ReadingsLeftUnsyncedAreDescribed) {
  platform::UserDefaults::standard()->setInteger(1700000000000, "bpLastSync");
  platform::UserDefaults::standard()->setDouble(3, "bloodPressureNextPageKey");
  EXPECT_FALSE(vantaline::makeUnsyncedDataErrorUseCase(VitalDataCategory::ppwData, database_));
  auto useCase =
      vantaline::makeUnsyncedDataErrorUseCase(VitalDataCategory::bloodPressure, database_);
  ASSERT_TRUE(useCase);
  EXPECT_FALSE(useCase->check()) << "nothing unsynced";
  // The blood-pressure check counts the readings of read-all transfers.
  auto storeHistoric = [&](int count) {
    storeReadings(count);
    database_->refresh();
    ASSERT_TRUE(database_->write([&] {
      for (auto reading : database_->objects<vantaline::BloodPressure>())
        reading.setIsHistoricData(true);
    }));
  };
  storeHistoric(1);
  auto one = useCase->check();
  ASSERT_TRUE(one);
  EXPECT_EQ(one->localizedDescription(),
            "For bloodPressure, the UserDefaults last sync timestamp is 1700000000000.0, and "
            "pagination timestamp is 3.0. Total number of unsynced reading is 1, among them one of "
            "the reading's sync timestamp is 0.0 which is less than the UserDefaults last sync "
            "timestamp (2023-11-14 22:13:20 +0000).");
  storeHistoric(2);
  auto two = useCase->check();
  ASSERT_TRUE(two);
  EXPECT_NE(two->localizedDescription().find("Total number of unsynced readings are 2,"),
            std::string::npos);
}

TEST(CloudSyncErrorTest, AFailedSingleUploadReadsAsItsFourMembers) {
  EXPECT_EQ(vantaline::SyncError::fromResponse(Dictionary{{"success", false}}, 0, 17, 1).logText(),
            R"("errorCode": "UNKNOWN_ERROR_CODE", "syncTimestamp": 0, "updatedTimestamp": 17, )"
            R"("lastTimestamp": 1)");
  EXPECT_EQ(vantaline::SyncError::fromResponse(Dictionary{{"errorCode", "E1"}}, 5, 6, 7).errorCode,
            "E1");
}

}  // namespace
}  // namespace apptest
