// The blood-pressure, blood-oxygen, temperature and sleep exports to the in-memory health store:
// what each record becomes, which records a run selects, when a record counts as written (every
// write it was allowed succeeded), that a failed write is retried by the next run, that a run is
// queued once per insertion burst and not for edits, and that the watches end when the observers
// are invalidated.
#include <atomic>
#include <thread>

#include "base/Milliseconds.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/RealmProvider.h"
#include "data/Temperature.h"
#include "ecg/EKGRecordParts.h"
#include "health/EKGHealthAppManager.h"
#include "health/HealthAppManager.h"
#include "health/TemperatureAHNCDBRepository.h"
#include "health/VitalHealthAppManagers.h"
#include "health/VitalHealthAppOperations.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "sync/SynchronizationManager.h"
#include "tests/DataTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDataManager.h"

namespace apptest {
namespace {

using platform::Date;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::QuantitySample;
using T = platform::health::SampleTypeIdentifier;
using namespace vantaline;

// The .9 s tells cutting from rounding: a sample of this time must start at 1699800000 s, where
// rounding would give 1699800001.
constexpr int64_t kFirst = 1699800000900;  // two days before the virtual clock's start, .9 s

// Tests store records through `put`, let a manager export them with `exportNow`, then check both
// ends: `samples` reads what reached the health store, and `synced` reads the mark left on the
// record. Database work, operations and store answers move on as the test runs the virtual clock,
// so most checks drain it first.
class VitalHealthAppExportTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    // Runs need this flag as well as the per-type permissions below; a test that wants a run
    // refused turns one of them off.
    platform::UserDefaults::standard()->setBool(true, "authorised");
    // These statuses are set on the class, not on one store object, so they hold for the managers'
    // writes as well as for `store_`.
    for (auto type : {T::bloodPressureSystolic, T::bloodPressureDiastolic, T::heartRate,
                      T::oxygenSaturation, T::bodyTemperature, T::sleepAnalysis})
      HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
    store_ = HealthStore::create();
  }
  void TearDown() override {
    // Work still pending is finished while the database is open. The managers are shared objects
    // that outlive the test, so their watches are ended before the database is released and the
    // base class cleans up.
    clock_->clock().runUntilIdle();
    HealthAppManager::shared().invalidateObservers();
    database_.reset();
    DataTest::TearDown();
  }

  // Start time of the record with that index, in ms, one minute apart: at(2) is 1699800120900.
  // Records other than ECG recordings are also looked up by this value, so each index must be used
  // for one record of a type.
  static int64_t at(int index) { return kFirst + int64_t{index} * 60000; }

  template <typename Record>
  void put(Record record) {
    // The update policy replaces a stored record with the same key instead of refusing it. A
    // failed assertion here leaves only `put`; the calling test goes on.
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  void storePressure(int index, int64_t sys, int64_t dia, int64_t pulse, bool deleted = false) {
    BloodPressure r;
    r.setStartDate(at(index));
    r.setMeasurementLocalDate(at(index));
    r.setSystolic(sys);
    r.setDiastolic(dia);
    r.setPulse(pulse);
    // Makes the sequence number predictable from the index: reading 0 carries 20, which the
    // metadata check relies on.
    r.setSequenceNumber(20 + index);
    r.setIsDeleted(deleted);
    put(r);
  }
  // Drains the clock, then refreshes, so that a mark written by the export is visible through the
  // test's own database object. It gives false for an absent record just as for an unmarked one.
  template <typename Record>
  bool synced(int64_t startDate) {
    clock_->clock().runUntilIdle();
    database_->refresh();
    auto r = database_->object<Record>(platform::Value(startDate));
    return r && r->isHealthAppSynced();
  }

  // Turns the store's asynchronous query into a plain call by running the clock until the answer
  // came, ten virtual seconds at most. The range from 0 to 4e9 s covers every date used here. An
  // error is not reported separately; the list is then whatever came with it.
  std::vector<QuantitySample> samples(T type) {
    std::atomic<bool> done{false};
    std::vector<QuantitySample> found;
    store_->samples(type, Date(0), Date(4e9),
                    [&](std::vector<QuantitySample> s, std::optional<platform::Error>) {
                      // The list is filled before the flag is raised, so whoever sees `done` set
                      // also sees the complete list, even if the answer comes on another thread.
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
  template <typename Manager>
  bool exportNow(Manager& m) {
    auto queue = m.saveOperationQueue();
    // A suspended queue holds the new operation in place until it has been looked at. Otherwise a
    // quick run could finish and leave the queue first, and would look like no run at all.
    queue->setSuspended(true);
    m.syncToHealthApp();
    auto queued = queue->operations();
    queue->setSuspended(false);
    if (queued.empty())
      return false;
    // The operation is kept here because the queue drops it once it is finished, while its state
    // is still polled below.
    auto op = queued.front();
    // An EXPECT, since fatal assertions cannot be used in a function that returns a value. A run
    // that overruns the minute fails the test but still counts as queued.
    EXPECT_TRUE(clock_->clock().runUntil([&] { return op->isFinished(); }, 60.0));
    clock_->clock().runUntilIdle();
    return true;
  }

  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<HealthStore> store_;
};

TEST_F(VitalHealthAppExportTest, PressureBecomesACorrelationAndAPulseAndOnlyPendingOnesGo) {
  storePressure(0, 120, 80, 70);
  storePressure(1, 130, 85, 0);  // a 0 value: marked, nothing written
  storePressure(2, 125, 82, 66, true);
  QuantitySample old;  // the deleted reading's pulse from an earlier run
  old.type = T::heartRate;
  old.unit = platform::health::unitOf(T::heartRate);
  old.value = 66;
  // The integer division drops the .9 s: 1699800120900 ms becomes 1699800120 s, the whole second
  // an export gives its samples. The run has to find this sample again by what it carries.
  old.startDate = old.endDate = Date(static_cast<double>(at(2) / 1000));
  store_->save(old, [](bool, std::optional<platform::Error>) {});
  // The old sample must be in the store before the run starts, or there would be nothing for the
  // run to remove.
  clock_->clock().runUntilIdle();
  // Never selected: historic, dated after today, with an error code.
  storePressure(3, 140, 90, 75);
  ASSERT_TRUE(database_->write(
      [&] { database_->object<BloodPressure>(platform::Value(at(3)))->setIsHistoricData(true); }));
  BloodPressure future;
  // Three days past the virtual now of 1700000000000 ms, that is 1700259200000, so it is after
  // today in any time zone.
  future.setStartDate(1700000000000 + 3 * 86400000);
  future.setMeasurementLocalDate(future.startDate());
  future.setSystolic(110);
  future.setDiastolic(70);
  future.setPulse(60);
  put(future);
  storePressure(4, 150, 95, 80);
  ASSERT_TRUE(database_->write(
      [&] { database_->object<BloodPressure>(platform::Value(at(4)))->setErrorCode(3); }));

  ASSERT_TRUE(exportNow(BPHealthAppManager::shared()));
  auto correlations = samples(T::bloodPressureCorrelation);
  ASSERT_EQ(correlations.size(), 1u);
  ASSERT_EQ(correlations[0].objects.size(), 2u);
  EXPECT_EQ(correlations[0].startDate.timeIntervalSince1970, 1699800000.0);  // whole seconds
  // One value proves several things: the 0 pulse of reading 1 was not written, the deleted
  // reading's old 66 is gone, and the pulses 75, 60 and 80 of the unselected readings never went
  // out.
  EXPECT_EQ(values(samples(T::heartRate)), (std::vector<double>{70}));
  EXPECT_EQ(correlations[0].metadata,
            (platform::Dictionary{{"Sequence no", int64_t{20}}, {"Manufacturer", "Manufacturer"}}));
  // The mark means that the reading is dealt with, not that a sample exists: reading 1 had nothing
  // valid to write and reading 2 only something to remove, yet both are marked.
  for (int i : {0, 1, 2})
    EXPECT_TRUE(synced<BloodPressure>(at(i))) << i;
  for (int i : {3, 4})
    EXPECT_FALSE(synced<BloodPressure>(at(i))) << i;
  EXPECT_FALSE(synced<BloodPressure>(future.startDate()));
}

TEST_F(VitalHealthAppExportTest, PressureIsMarkedOnlyWhenEveryAllowedWriteSucceeded) {
  // Systolic alone allowed: the pulse is written alone, and that is all the reading may become.
  HealthStore::setAuthorizationStatus(T::bloodPressureDiastolic,
                                      AuthorizationStatus::sharingDenied);
  storePressure(0, 120, 80, 70);
  ASSERT_TRUE(exportNow(BPHealthAppManager::shared()));
  EXPECT_TRUE(samples(T::bloodPressureCorrelation).empty());
  EXPECT_EQ(values(samples(T::heartRate)), (std::vector<double>{70}));
  // Marked although no correlation exists, because the one write that was permitted succeeded. A
  // refused permission must not keep a reading pending for ever.
  EXPECT_TRUE(synced<BloodPressure>(at(0)));

  // Both allowed, the correlation refused: the pulse lands, the reading stays pending and the
  // next run writes the correlation (the pulse is not written twice).
  HealthStore::setAuthorizationStatus(T::bloodPressureDiastolic,
                                      AuthorizationStatus::sharingAuthorized);
  storePressure(1, 125, 82, 66);
  // The failure is set for the systolic type, yet it stops the whole correlation, which contains
  // that sample. The pulse is a separate write and is not affected.
  HealthStore::setFailure(HealthStore::Operation::save, T::bloodPressureSystolic,
                          platform::health::healthError(100, "refused"));
  ASSERT_TRUE(exportNow(BPHealthAppManager::shared()));
  // 70 from the first reading and 66 from this one.
  EXPECT_EQ(samples(T::heartRate).size(), 2u);
  EXPECT_FALSE(synced<BloodPressure>(at(1)));
  // Passing no error lifts the failure, so the next run can succeed.
  HealthStore::setFailure(HealthStore::Operation::save, T::bloodPressureSystolic, std::nullopt);
  ASSERT_TRUE(exportNow(BPHealthAppManager::shared()));
  // One, not two: the first reading was marked while diastolic was denied, and allowing it later
  // does not bring that reading back.
  EXPECT_EQ(samples(T::bloodPressureCorrelation).size(), 1u);
  // Still 70 and 66. The retry takes up the whole reading again, so it must recognise the pulse it
  // has already written instead of adding a second 66.
  EXPECT_EQ(samples(T::heartRate).size(), 2u);
  EXPECT_TRUE(synced<BloodPressure>(at(1)));
}

TEST_F(VitalHealthAppExportTest, OxygenAndTemperatureAreWrittenInTheStoresUnits) {
  BloodOxygen o;
  o.setStartDate(at(0));
  o.setMeasurementLocalDate(at(0));
  o.setOxygenLevel(97);
  o.setPulse(64);
  put(o);
  BloodOxygen failed = o;
  failed = BloodOxygen();
  failed.setStartDate(at(1));
  failed.setMeasurementLocalDate(at(1));
  failed.setOxygenLevel(90);
  // The error code alone keeps this reading out: its level of 90 is an ordinary value, and it
  // stays unmarked after the run.
  failed.setErrorCode(2);
  put(failed);
  ASSERT_TRUE(exportNow(BloodOxygenHealthAppManager::shared()));
  auto oxygen = samples(T::oxygenSaturation);
  ASSERT_EQ(oxygen.size(), 1u);
  // The record holds percent and the store a fraction, so 97 becomes 0.97.
  EXPECT_DOUBLE_EQ(oxygen[0].value, 0.97);
  EXPECT_EQ(values(samples(T::heartRate)), (std::vector<double>{64}));
  EXPECT_TRUE(synced<BloodOxygen>(at(0)));
  EXPECT_FALSE(synced<BloodOxygen>(at(1)));

  // Without a profile the store is written in °F: 37.0 °C goes in as 98.6.
  Temperature t;
  t.setStartDate(at(2));
  t.setMeasurementLocalDate(at(2));
  t.setTemperatureInCelsius(37.0);
  put(t);
  ASSERT_TRUE(exportNow(TemperatureHealthAppManager::shared()));
  auto body = samples(T::bodyTemperature);
  ASSERT_EQ(body.size(), 1u);
  // 37.0 × 9 / 5 + 32 = 98.6. Reading the same sample in both units checks that value and unit
  // agree; a Celsius number stored under the Fahrenheit unit would fail here. The tolerance allows
  // for floating-point conversion.
  EXPECT_NEAR(*body[0].doubleValue(platform::health::Unit::degreeFahrenheit), 98.6, 1e-9);
  EXPECT_NEAR(*body[0].doubleValue(platform::health::Unit::degreeCelsius), 37.0, 1e-9);
  EXPECT_TRUE(synced<Temperature>(at(2)));
}

TEST_F(VitalHealthAppExportTest, ANightWithoutLengthIsPassedOverAndTheRunGoesOn) {
  // Stores a night that starts at the index's minute and lasts `length` ms; 0 makes its end equal
  // to its start.
  auto night = [&](int index, int64_t length) {
    Sleep s;
    s.setStartDate(at(index));
    s.setEndDate(at(index) + length);
    s.setMeasurementLocalDateFrom(at(index));
    put(s);
  };
  // The empty night is the earlier one and is stored first, so a run that gave up on it would be
  // likely to miss the good night behind it.
  night(0, 0);
  night(1, 8 * 3600000);
  ASSERT_TRUE(exportNow(SleepHealthAppManager::shared()));
  auto written = samples(T::sleepAnalysis);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].endDate.timeIntervalSince1970 - written[0].startDate.timeIntervalSince1970,
            8 * 3600.0);
  // The empty night is left unmarked, so being passed over is not the same as being written.
  EXPECT_FALSE(synced<Sleep>(at(0)));
  EXPECT_TRUE(synced<Sleep>(at(1)));
}

// The export's mark of a night is no change for the cloud: a change another phone made before
// this phone's export still comes down afterwards, and the mark sends nothing up.
TEST_F(VitalHealthAppExportTest, AnExportedNightStillTakesAChangeFromAnotherPhone) {
  Sleep s;
  s.setStartDate(at(0));
  s.setEndDate(at(0) + 8 * 3600000);
  s.setMeasurementLocalDateFrom(at(0));
  s.setEfficiency(81);
  s.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
  // Equal timestamps say that the cloud already has this state. The record starts out with nothing
  // to upload, so any later difference comes from the export.
  s.setSyncTimestamp(s.updatedTimestamp());
  put(s);
  // The steps are spaced by a minute to fix their order: stored at 0 s, changed by the other phone
  // at 60 s, exported at 120 s. Had the export moved the update time to 120 s, the change from 60
  // s would look older than the stored record and be dropped.
  clock_->clock().runFor(60.0);
  database_->refresh();
  auto cloud = database_->object<Sleep>(platform::Value(at(0)))->toCloudRecord();
  cloud.set("sleepEfficiency", platform::Value("93"));
  cloud.set("modifiedDate", platform::Value(vantaline::currentTimeMilliseconds()));
  clock_->clock().runFor(60.0);
  ASSERT_TRUE(exportNow(SleepHealthAppManager::shared()));
  ASSERT_TRUE(synced<Sleep>(at(0)));
  auto marked = database_->object<Sleep>(platform::Value(at(0)));
  ASSERT_TRUE(marked);
  EXPECT_GE(marked->syncTimestamp(), marked->updatedTimestamp()) << "the mark is not uploaded";
  // The download comes after the export although its change was made before it; this is the order
  // in which a wrongly moved update time would do harm.
  vantaline::SleepDataManager::shared().saveDownloadedSleepRecords({platform::Value(cloud)}, false);
  database_->refresh();
  auto stored = database_->object<Sleep>(platform::Value(at(0)));
  ASSERT_TRUE(stored);
  // The other phone's 93 has replaced the local 81.
  EXPECT_DOUBLE_EQ(stored->efficiency(), 93.0);
  // The download replaces the night's values but must leave the local mark in place, or the next
  // run would export the night again.
  EXPECT_TRUE(stored->isHealthAppSynced()) << "not written to the health store twice";
}

TEST_F(VitalHealthAppExportTest, AnInsertionQueuesOneRunEditsNoneAndInvalidatedWatchesNothing) {
  auto& bp = BPHealthAppManager::shared();
  HealthAppManager::shared().startObservingAll();
  ASSERT_TRUE(bp.isObserving());
  auto queue = bp.saveOperationQueue();
  // With the queue suspended, a run that was queued stays there to be counted. Draining the clock
  // next lets the start of the watches settle before the first insertion.
  queue->setSuspended(true);
  clock_->clock().runUntilIdle();
  storePressure(0, 120, 80, 70);
  storePressure(1, 121, 81, 71);
  clock_->clock().runUntilIdle();
  EXPECT_EQ(queue->operations().size(), 1u);  // more insertions while one waits: none
  queue->setSuspended(false);
  ASSERT_TRUE(clock_->clock().runUntil([&] { return queue->operations().empty(); }, 60.0));
  clock_->clock().runUntilIdle();
  // The one run covers the whole burst: the second reading, which queued no run of its own, is
  // marked too.
  EXPECT_TRUE(synced<BloodPressure>(at(1)));

  queue->setSuspended(true);
  // Edits must stay without effect because the run itself edits each record when it marks it; if
  // edits queued runs, every export could set off another.
  ASSERT_TRUE(database_->write(
      [&] { database_->object<BloodPressure>(platform::Value(at(0)))->setSystolic(119); }));
  clock_->clock().runUntilIdle();
  EXPECT_TRUE(queue->operations().empty());  // an edit starts nothing

  HealthAppManager::shared().invalidateObservers();
  EXPECT_FALSE(bp.isObserving());
  storePressure(2, 122, 82, 72);
  clock_->clock().runUntilIdle();
  EXPECT_TRUE(queue->operations().empty());
  // The queue belongs to the shared manager and outlives this test, so it must not be left
  // suspended.
  queue->setSuspended(false);
}

TEST_F(VitalHealthAppExportTest, NoRunIsQueuedWhenTheVitalMayNotBeWritten) {
  // Both types have to be denied. With heart rate still allowed a run would be queued for the
  // pulse alone, and systolic without diastolic is not enough for a correlation.
  HealthStore::setAuthorizationStatus(T::bloodPressureDiastolic,
                                      AuthorizationStatus::sharingDenied);
  HealthStore::setAuthorizationStatus(T::heartRate, AuthorizationStatus::sharingDenied);
  EXPECT_FALSE(exportNow(BPHealthAppManager::shared()));
  HealthStore::setAuthorizationStatus(T::bodyTemperature, AuthorizationStatus::sharingDenied);
  EXPECT_FALSE(exportNow(TemperatureHealthAppManager::shared()));
  // The sleep type itself is still allowed here; the missing link to the health app is enough to
  // stop the run.
  platform::UserDefaults::standard()->setBool(false, "authorised");
  EXPECT_FALSE(exportNow(SleepHealthAppManager::shared()));
  platform::UserDefaults::standard()->setBool(true, "authorised");
  HealthStore::setHealthDataAvailable(false);
  EXPECT_FALSE(exportNow(BloodOxygenHealthAppManager::shared()));
  HealthStore::setHealthDataAvailable(true);
  // Nothing has been stored in this test, so a run is queued on permission alone; whether any
  // record is pending is only found out by the run.
  EXPECT_TRUE(exportNow(BloodOxygenHealthAppManager::shared()));
}

TEST_F(VitalHealthAppExportTest, TheHealthStoreSyncWatchesEveryVitalOnceAndOnlyForALinkedUser) {
  platform::UserDefaults::standard()->setBool(false, "authorised");
  SynchronizationManager::shared().startHealthAppSync();
  clock_->clock().runUntilIdle();
  EXPECT_FALSE(BPHealthAppManager::shared().isObserving());

  platform::UserDefaults::standard()->setBool(true, "authorised");
  // Started twice on purpose: the second call must keep the existing watches rather than add new
  // ones.
  SynchronizationManager::shared().startHealthAppSync();
  SynchronizationManager::shared().startHealthAppSync();
  clock_->clock().runUntilIdle();
  EXPECT_TRUE(BPHealthAppManager::shared().isObserving());
  EXPECT_TRUE(SleepHealthAppManager::shared().isObserving());
  EXPECT_TRUE(TemperatureHealthAppManager::shared().isObserving());
  EXPECT_TRUE(BloodOxygenHealthAppManager::shared().isObserving());
  // Two starts, one watch: a new reading is written once.
  storePressure(0, 120, 80, 70);
  ASSERT_TRUE(clock_->clock().runUntil([&] { return synced<BloodPressure>(at(0)); }, 60.0));
  EXPECT_EQ(samples(T::bloodPressureCorrelation).size(), 1u);
  EXPECT_EQ(samples(T::heartRate).size(), 1u);
}

TEST_F(VitalHealthAppExportTest, ARecordingsAverageHeartRateGoesOnceAndOneWithoutAnalysisWaits) {
  installServices();
  auto recording = [&](const std::string& uuid, int index, std::optional<float> heartRate,
                       bool deleted) {
    EKGRecord r;
    r.setUuid(uuid);
    r.setMeasurementDate(at(index));
    r.setMeasurementLocalDate(at(index));
    r.setIsDeleted(deleted);
    // Without a heart rate the evaluation is left unset altogether, which is how a recording
    // without analysis looks to the export.
    if (heartRate) {
      EKGEvaluation evaluation;
      evaluation.setAverageHeartRate(*heartRate);
      r.setEvaluationResult(evaluation);
    }
    put(r);
  };
  // The counterpart of `synced` for recordings, which are found by their uuid and not by their
  // start date.
  auto written = [&](const std::string& uuid) {
    clock_->clock().runUntilIdle();
    database_->refresh();
    auto r = EKGRecord::find(uuid, *database_);
    return r && r->isHealthAppSynced();
  };
  // Nothing stored yet: no watch, so a first recording waits for the next export or start.
  auto& ecg = EKGHealthAppManager::shared();
  ecg.startObservingRecords();
  EXPECT_FALSE(ecg.isObserving());
  recording("a", 0, 72.5F, false);
  recording("b", 1, std::nullopt, false);  // no analysis: stays pending
  recording("c", 2, 90.0F, true);          // deleted: never selected
  auto queue = ecg.saveOperationQueue();
  ecg.exportIfNeeded();
  // `exportIfNeeded` returns no operation to wait for, so the emptied queue is the sign that the
  // run has ended.
  ASSERT_TRUE(clock_->clock().runUntil([&] { return queue->operations().empty(); }, 60.0));
  auto rates = samples(T::heartRate);
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_DOUBLE_EQ(rates[0].value, 72.5);
  EXPECT_EQ(rates[0].startDate.timeIntervalSince1970, 1699800000.0);
  EXPECT_EQ(rates[0].metadata, EKGHealthAppManager::makeMetadata());
  EXPECT_TRUE(written("a"));
  EXPECT_FALSE(written("b"));
  EXPECT_FALSE(written("c"));

  // Watching now: a new recording is exported; the watch ends with the observers.
  ecg.startObservingRecords();
  EXPECT_TRUE(ecg.isObserving());
  recording("d", 3, 64.0F, false);
  ASSERT_TRUE(clock_->clock().runUntil([&] { return written("d"); }, 60.0));
  // 72.5 and 64. Recording "b" was still pending in this run as well and again added no sample.
  EXPECT_EQ(samples(T::heartRate).size(), 2u);
  HealthAppManager::shared().invalidateObservers();
  EXPECT_FALSE(ecg.isObserving());
  recording("e", 4, 66.0F, false);
  EXPECT_FALSE(written("e"));

  // Heart rate not allowed: nothing is queued.
  HealthStore::setAuthorizationStatus(T::heartRate, AuthorizationStatus::sharingDenied);
  ecg.exportIfNeeded();
  EXPECT_TRUE(queue->operations().empty());
}

// Asked from two threads at once, one export is queued; while watched, a new recording queues
// one and an edit none; with heart rate not shareable neither operation does anything.
TEST_F(VitalHealthAppExportTest, OneECGExportAtATimeAndOnlyANewRecordingQueuesOne) {
  installServices();
  auto& ecg = EKGHealthAppManager::shared();
  auto queue = ecg.saveOperationQueue();
  // The first export must stay waiting while both threads ask; if it could finish in between, a
  // later call would rightly queue another and the count would prove nothing.
  queue->setSuspended(true);
  // Together the threads ask a hundred times. The check for a waiting export and the queueing have
  // to act as one step, or both threads could find the queue empty and each add a run.
  std::thread other([&] {
    for (int i = 0; i < 50; ++i)
      ecg.exportIfNeeded();
  });
  for (int i = 0; i < 50; ++i)
    ecg.exportIfNeeded();
  other.join();
  EXPECT_EQ(queue->operations().size(), 1u);
  queue->setSuspended(false);
  ASSERT_TRUE(clock_->clock().runUntil([&] { return queue->operations().empty(); }, 60.0));

  // These recordings have no analysis, so no sample is to be expected; this test looks only at how
  // many runs are queued.
  auto recording = [&](const std::string& uuid, int index) {
    EKGRecord r;
    r.setUuid(uuid);
    r.setMeasurementDate(at(index));
    r.setMeasurementLocalDate(at(index));
    put(r);
  };
  // A recording has to exist before the watch is started, since on an empty database no watch is
  // set up.
  recording("first", 0);
  ecg.startObservingRecords();
  ASSERT_TRUE(ecg.isObserving());
  queue->setSuspended(true);
  recording("second", 1);
  clock_->clock().runUntilIdle();
  EXPECT_EQ(queue->operations().size(), 1u) << "an inserted recording";
  queue->setSuspended(false);
  ASSERT_TRUE(clock_->clock().runUntil([&] { return queue->operations().empty(); }, 60.0));
  queue->setSuspended(true);
  ASSERT_TRUE(database_->write([&] { EKGRecord::find("first", *database_)->setNotes("after"); }));
  clock_->clock().runUntilIdle();
  EXPECT_TRUE(queue->operations().empty()) << "an edit queues nothing";
  queue->setSuspended(false);
  // Ends the watch first, so that the refusal below comes from the denied permission and is not
  // hidden by a watch that is still running.
  HealthAppManager::shared().invalidateObservers();

  HealthStore::setAuthorizationStatus(T::heartRate, AuthorizationStatus::sharingDenied);
  ecg.startObservingRecords();
  EXPECT_FALSE(ecg.isObserving());
  queue->setSuspended(true);
  ecg.exportIfNeeded();
  EXPECT_TRUE(queue->operations().empty()) << "authorised, but heart rate not shareable";
  queue->setSuspended(false);
}

TEST_F(VitalHealthAppExportTest, TheTemperaturesWaitingForTheStoreWhateverTheCursor) {
  struct Case {
    const char* name;
    int64_t start;
    bool written;
    bool historic;
    bool selected;
  };
  // Each row after the first differs from it in one respect that should exclude it: already
  // written, historic, or dated 1700259200000, three days after the virtual now.
  const std::vector<Case> cases{{"pending", at(0), false, false, true},
                                {"written", at(1), true, false, false},
                                {"historic", at(2), false, true, false},
                                {"after today", 1700000000000 + 3 * 86400000, false, false, false}};
  for (const auto& c : cases) {
    Temperature t;
    t.setStartDate(c.start);
    t.setMeasurementLocalDate(c.start);
    t.setIsHealthAppSynced(c.written);
    t.setIsHistoricData(c.historic);
    put(t);
  }
  TemperatureAHNCDBRepository repository(std::make_shared<RealmProvider>(database_));
  // The cursors lie before and far after every start date in the table. If the query compared
  // dates with the cursor, the two passes would give different lists; both must give the pending
  // reading alone.
  for (int64_t cursor : {int64_t{0}, int64_t{4'000'000'000'000}}) {
    auto found = repository.fetchUnsyncedData(cursor);
    ASSERT_TRUE(found);
    // The result arrives as a `std::any`, and the cast must name exactly the stored type, or it
    // throws and the test fails.
    auto selected = std::any_cast<platform::db::Results<Temperature>>(*found).toVector();
    std::vector<int64_t> starts;
    for (const auto& t : selected)
      starts.push_back(t.startDate());
    EXPECT_EQ(starts, std::vector<int64_t>{at(0)}) << cursor;
  }
}

}  // namespace
}  // namespace apptest
