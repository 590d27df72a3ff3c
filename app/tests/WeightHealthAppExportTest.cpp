// The weight export to the in-memory health store: pending readings written as body mass, BMI and
// body fat (deleted ones removed), each marked once its body-mass sample is settled; a sample
// already there within a second is not written again; a refused save does not stop the run and
// is kept with the health store's failures; a second run writes nothing; the manager queues a
// run only when the store, the user's link and body-mass sharing allow it and none waits; a
// cancelled run finishes.
#include <atomic>

#include "data/DataManager.h"
#include "data/Weight.h"
#include "health/HealthAppManager.h"
#include "health/WeightHealthAppManager.h"
#include "health/WeightHealthAppOperation.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "tests/DataTestSupport.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest {
namespace {

using platform::Date;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::QuantitySample;
using platform::health::QuantityTypeIdentifier;
using vantaline::Weight;
using vantaline::WeightHealthAppManager;
using vantaline::WeightHealthAppOperation;

constexpr int64_t kFirstWeightStart = 1699800000123;  // two days before the virtual clock's start

class WeightHealthAppExportTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    platform::UserDefaults::standard()->setBool(true, "authorised");
    for (auto type : {QuantityTypeIdentifier::bodyMass, QuantityTypeIdentifier::bodyMassIndex,
                      QuantityTypeIdentifier::bodyFatPercentage})
      HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
    store_ = HealthStore::create();
  }
  void TearDown() override {
    clock_->clock().runUntilIdle();
    database_.reset();
    DataTest::TearDown();
  }

  // A reading `index` minutes after the first, in UTC.
  static int64_t weightStart(int index) { return kFirstWeightStart + int64_t{index} * 60000; }
  void storeWeight(int index, double kg, double bmi, double fat, bool deleted = false) {
    Weight w;
    w.setStartDate(weightStart(index));
    w.setTimeZone("0");
    w.setMeasurementLocalDate(weightStart(index));
    w.setMeasurement(kg);
    w.setBmi(bmi);
    w.setBodyFatPercentage(fat);
    w.setSequenceNumber(10 + index);
    w.setIsDeleted(deleted);
    ASSERT_TRUE(database_->write([&] { database_->add(w, platform::db::UpdatePolicy::all); }));
  }
  bool synced(int index) {
    database_->refresh();
    auto w = database_->object<Weight>(platform::Value(weightStart(index)));
    return w && w->isHealthAppSynced();
  }

  void seed(QuantityTypeIdentifier type, double value, double at) {
    QuantitySample s;
    s.type = type;
    s.unit = platform::health::unitOf(type);
    s.value = value;
    s.startDate = Date(at);
    s.endDate = Date(at);
    std::atomic<bool> done{false};
    store_->save(s, [&](bool, std::optional<platform::Error>) { done = true; });
    ASSERT_TRUE(clock_->clock().runUntil([&] { return done.load(); }, 10.0));
  }
  std::vector<QuantitySample> samples(QuantityTypeIdentifier type) {
    std::atomic<bool> done{false};
    std::vector<QuantitySample> found;
    store_->samples(type, Date(0), Date(4e9),
                    [&](std::vector<QuantitySample> s, std::optional<platform::Error>) {
                      found = std::move(s);
                      done = true;
                    });
    EXPECT_TRUE(clock_->clock().runUntil([&] { return done.load(); }, 10.0));
    return found;
  }
  static std::vector<double> values(const std::vector<QuantitySample>& found) {
    std::vector<double> v;
    for (const auto& s : found)
      v.push_back(s.value);
    return v;
  }

  // Asks the manager for a run and runs the clock until it finished; false when none was queued.
  bool exportNow() {
    auto queue = WeightHealthAppManager::shared().operationQueue();
    queue->setSuspended(true);
    WeightHealthAppManager::shared().syncToHealthApp();
    auto queued = queue->operations();
    queue->setSuspended(false);
    if (queued.empty())
      return false;
    auto op = queued.front();
    EXPECT_TRUE(clock_->clock().runUntil([&] { return op->isFinished(); }, 60.0));
    clock_->clock().runUntilIdle();  // the body-mass-index and body-fat writes
    return true;
  }

  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<HealthStore> store_;
};

// The export's mark is no change for the cloud: an uploaded reading that another phone deleted
// (the deletion made before this phone's export, downloaded after it) is deleted here too, and the
// mark sends nothing up.
TEST_F(WeightHealthAppExportTest, AnExportedReadingStillTakesAChangeFromAnotherPhone) {
  storeWeight(0, 72.5, 23.1, 18.2);
  ASSERT_TRUE(database_->write([&] {
    auto w = database_->object<Weight>(platform::Value(weightStart(0)));
    ASSERT_TRUE(w);
    w->setSyncTimestamp(w->updatedTimestamp());
  }));
  clock_->clock().runFor(60.0);
  database_->refresh();
  auto cloud = database_->object<Weight>(platform::Value(weightStart(0)))->uploadDictionary();
  cloud.set("deleteFlag", platform::Value("1"));
  cloud.set("notes", platform::Value("deleted on the tablet"));
  cloud.set("modifiedDate",
            platform::Value(static_cast<int64_t>(Date::now().timeIntervalSince1970 * 1000)));
  clock_->clock().runFor(60.0);
  ASSERT_TRUE(exportNow());
  ASSERT_TRUE(synced(0));
  EXPECT_TRUE(vantaline::WeightDataManager::shared().fetchUnsyncedReadings(-1, false).empty())
      << "the mark is not uploaded";
  vantaline::WeightDataManager::shared().saveDownloadedReadings({platform::Value(cloud)}, true,
                                                                false);
  database_->refresh();
  auto stored = database_->object<Weight>(platform::Value(weightStart(0)));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isDeleted());
  EXPECT_EQ(stored->notes(), "deleted on the tablet");
}

TEST_F(WeightHealthAppExportTest, PendingReadingsAreWrittenOrRemovedAndMarked) {
  using Q = QuantityTypeIdentifier;
  storeWeight(0, 70.5, 22.4, 23.455);
  storeWeight(1, 71.0, -1, -1);
  storeWeight(2, 72.0, 23, 25, true);
  const double deletedAt = static_cast<double>(weightStart(2) / 1000);
  for (auto type : {Q::bodyMass, Q::bodyMassIndex, Q::bodyFatPercentage})
    seed(type, 1, deletedAt + 0.5);
  seed(Q::bodyMass, 99, deletedAt + 2);  // outside the deleted reading's second: kept
  // Not exported: a historic reading and one dated after the start of tomorrow.
  storeWeight(3, 73.0, 23, 25);
  ASSERT_TRUE(database_->write([&] {
    database_->object<Weight>(platform::Value(weightStart(3)))->setIsHistoricData(true);
  }));
  Weight future;
  future.setStartDate(1700000000000 + 3 * 86400000);
  future.setMeasurementLocalDate(future.startDate());
  future.setMeasurement(80);
  ASSERT_TRUE(database_->write([&] { database_->add(future, platform::db::UpdatePolicy::all); }));

  ASSERT_TRUE(exportNow());
  auto mass = samples(Q::bodyMass);
  EXPECT_EQ(values(mass), (std::vector<double>{70.5, 71.0, 99}));
  EXPECT_EQ(values(samples(Q::bodyMassIndex)), (std::vector<double>{22.4, 0}));
  auto fat = samples(Q::bodyFatPercentage);
  ASSERT_EQ(fat.size(), 2u);
  EXPECT_DOUBLE_EQ(fat[0].value, 0.2346);  // 23.455 % rounded to 23.46 %
  EXPECT_EQ(fat[1].value, 0);
  EXPECT_EQ(mass[0].startDate.timeIntervalSince1970, 1699800000.0);  // whole seconds
  EXPECT_EQ(mass[0].endDate.timeIntervalSince1970, 1699800000.0);
  EXPECT_EQ(mass[0].metadata,
            (platform::Dictionary{{"Sequence no", int64_t{10}}, {"Manufacturer", "Manufacturer"}}));
  for (int i : {0, 1, 2})
    EXPECT_TRUE(synced(i)) << i;
  EXPECT_FALSE(synced(3));
  EXPECT_TRUE(WeightHealthAppManager::shared().appleHealthErrors().empty());

  ASSERT_TRUE(exportNow());  // a second run finds nothing pending
  EXPECT_EQ(samples(Q::bodyMass).size(), 3u);
  EXPECT_EQ(samples(Q::bodyMassIndex).size(), 2u);
  EXPECT_EQ(samples(Q::bodyFatPercentage).size(), 2u);
}

TEST_F(WeightHealthAppExportTest, ASampleWithinTheSecondIsNotWrittenAgainYetTheReadingIsMarked) {
  using Q = QuantityTypeIdentifier;
  storeWeight(0, 70.5, 22.4, 20);
  seed(Q::bodyMass, 70.5, static_cast<double>(weightStart(0) / 1000) + 0.9);
  ASSERT_TRUE(exportNow());
  EXPECT_EQ(samples(Q::bodyMass).size(), 1u);
  EXPECT_EQ(samples(Q::bodyMassIndex).size(), 1u);  // the other types are looked at each alone
  EXPECT_TRUE(synced(0));
}

TEST_F(WeightHealthAppExportTest, AReadingIsMarkedOnlyWhenEveryAllowedTypeWasStored) {
  using Q = QuantityTypeIdentifier;
  storeWeight(0, 70.5, 22.4, 20);
  HealthStore::setFailure(HealthStore::Operation::save, Q::bodyMassIndex,
                          platform::health::healthError(100, "refused"));
  ASSERT_TRUE(exportNow());
  EXPECT_EQ(samples(Q::bodyMass).size(), 1u);
  EXPECT_TRUE(samples(Q::bodyMassIndex).empty());
  EXPECT_FALSE(synced(0));  // only its body mass reached the store
  HealthStore::setFailure(HealthStore::Operation::save, Q::bodyMassIndex, std::nullopt);
  ASSERT_TRUE(exportNow());
  EXPECT_EQ(samples(Q::bodyMass).size(), 1u);  // the next run does not write it twice
  EXPECT_EQ(samples(Q::bodyMassIndex).size(), 1u);
  EXPECT_TRUE(synced(0));
}

TEST_F(WeightHealthAppExportTest, ARefusedSaveLeavesTheReadingPendingAndTheRunGoesOn) {
  storeWeight(0, 70.5, 22.4, 20);
  storeWeight(1, 71.0, 22.6, 21);
  HealthStore::setAuthorizationStatus(QuantityTypeIdentifier::bodyMass,
                                      AuthorizationStatus::sharingDenied);
  auto op = std::make_shared<WeightHealthAppOperation>();
  WeightHealthAppManager::shared().operationQueue()->addOperation(op);
  ASSERT_TRUE(clock_->clock().runUntil([&] { return op->isFinished(); }, 60.0));
  clock_->clock().runUntilIdle();
  EXPECT_EQ(op->vitalIndex, 2);
  EXPECT_FALSE(synced(0));
  EXPECT_FALSE(synced(1));
  EXPECT_EQ(WeightHealthAppManager::shared().appleHealthErrors().size(), 2u);
  EXPECT_EQ(samples(QuantityTypeIdentifier::bodyMassIndex).size(), 2u);
  // The same refusal twice is kept once with the health store's other failures.
  auto kept = vantaline::HealthAppManager::storedErrors();
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ((*kept)[0].type, "write");
  EXPECT_EQ((*kept)[0].objectType, "HKQuantityTypeIdentifierBodyMass");
}

TEST_F(WeightHealthAppExportTest, ARunIsQueuedOnlyWhenAllowedAndNoneWaits) {
  struct Case {
    const char* name;
    bool available;
    bool linked;
    AuthorizationStatus bodyMass;
    bool queued;
  };
  const std::vector<Case> cases{
      {"allowed", true, true, AuthorizationStatus::sharingAuthorized, true},
      {"no health data", false, true, AuthorizationStatus::sharingAuthorized, false},
      {"not linked", true, false, AuthorizationStatus::sharingAuthorized, false},
      {"body mass denied", true, true, AuthorizationStatus::sharingDenied, false},
      {"body mass never asked", true, true, AuthorizationStatus::notDetermined, false},
  };
  storeWeight(0, 70.5, 22.4, 20);
  auto queue = WeightHealthAppManager::shared().operationQueue();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    queue->setSuspended(true);
    HealthStore::setHealthDataAvailable(c.available);
    platform::UserDefaults::standard()->setBool(c.linked, "authorised");
    HealthStore::setAuthorizationStatus(QuantityTypeIdentifier::bodyMass, c.bodyMass);
    vantaline::HealthAppManager::shared().startAllExports();
    WeightHealthAppManager::shared().syncToHealthApp();  // one waits already
    EXPECT_EQ(queue->operations().size(), c.queued ? 1u : 0u);
    queue->cancelAllOperations();
    queue->setSuspended(false);
    EXPECT_TRUE(clock_->clock().runUntil([&] { return queue->operations().empty(); }, 60.0));
  }
  EXPECT_FALSE(synced(0));  // every queued run was cancelled before it started
}

// Recording the authorisation of a user from another app keeps the switch as the user left it.
TEST_F(WeightHealthAppExportTest, RecordingTheAuthorisationNeverTurnsTheSwitchOn) {
  auto defaults = platform::UserDefaults::standard();
  auto& manager = vantaline::HealthAppManager::shared();
  manager.recordAuthorisationStatuses();
  EXPECT_TRUE(defaults->boolForKey("authorised"));
  defaults->removeObjectForKey("authorised");
  manager.recordAuthorisationStatuses();
  EXPECT_FALSE(defaults->objectForKey("authorised").isPresent()) << "absent stays absent";
  defaults->setBool(false, "authorised");
  manager.recordAuthorisationStatuses();
  EXPECT_EQ(defaults->objectForKey("authorised"), platform::Value(false));
}

TEST_F(WeightHealthAppExportTest, ACancelledRunFinishes) {
  storeWeight(0, 70.5, 22.4, 20);
  auto op = std::make_shared<WeightHealthAppOperation>();
  op->cancel();
  op->main();  // cancelled after its start looked, before its body did
  EXPECT_EQ(op->state(), WeightHealthAppOperation::State::finished);
  EXPECT_TRUE(op->isFinished());
  EXPECT_EQ(WeightHealthAppOperation::keyPath(op->state()), "isFinished");
  clock_->clock().runUntilIdle();
  EXPECT_FALSE(synced(0));
}

}  // namespace
}  // namespace apptest
