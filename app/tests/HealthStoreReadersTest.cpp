// Reading vitals from the in-memory health store: what the oxygen, temperature and body-mass
// readers store for each kind of sample (a table of the cases that matter: same second, pulse a
// millisecond apart, units, another app or the app itself, a winter sample read in summer), that
// they answer once after their one write, the launchers' window, the blood-pressure import from
// the chosen sources, and the observer queries (one per type, stopped, every completion called).
#include <atomic>

#include "base/NotificationExtensions.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "health/HealthAppManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "sync/SynchronizationManager.h"
#include "tests/DataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using platform::Date;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::QuantitySample;
using platform::health::Source;
using platform::health::Unit;
using T = platform::health::SampleTypeIdentifier;
using namespace vantaline;

// The virtual clock's start is 1700000000 (14 November 2023); samples are from the day before.
constexpr double kAt = 1699900000.0;
// Stands in for a foreign source wherever a test names none, so by default a sample counts as
// another app's and its record is expected to carry "AH".
const Source kOtherApp{"Other", "com.other.scale"};

// Start and end share one instant because the readers' records are looked up by start time alone;
// a test that needs a pulse matched to a reading passes the same `at` to both samples.
QuantitySample sample(T type, double value, Unit unit, double at, Source source = kOtherApp) {
  QuantitySample s;
  s.type = type;
  s.value = value;
  s.unit = unit;
  s.startDate = s.endDate = Date(at);
  s.source = std::move(source);
  return s;
}

// Each test begins with every condition for reading met: an open database, sharing authorised for
// all types and protected data available. A test that expects a refusal takes away one condition,
// so the refusal can be traced to it.
class HealthStoreReadersTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    installServices();
    // The app's database has to be opened before the test takes its own handle. A failed ASSERT
    // here leaves only SetUp, and gtest then skips the test body, so no test runs with a null
    // `database_`.
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    platform::UserDefaults::standard()->setBool(true, "authorised");
    // Every type is authorised, not just the one under test, because a reader can depend on a
    // second type: the oxygen reader refuses when heart rate alone is denied.
    for (auto type : platform::health::allTypes())
      HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
    platform::ApplicationState::shared().setProtectedDataAvailable(true);
  }
  void TearDown() override {
    // Pending work is finished first, while the database and the observers it may use still exist.
    // The observers and the default time zone belong to shared state that would outlive the test,
    // so both are reset before the handle is released and the base class tears down.
    clock_->clock().runUntilIdle();
    HealthAppManager::shared().invalidateObservers();
    platform::TimeZone::setDefault(std::nullopt);
    database_.reset();
    DataTest::TearDown();
  }
  // The update policy lets a record with an existing key be overwritten instead of rejected. The
  // ASSERT returns from this helper only, so the calling test goes on after a failed write.
  template <typename Record>
  void put(Record record) {
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  // The readers write through other handles, so this one is refreshed before it is queried. The
  // result is sorted from oldest to newest, which is why tests can address records by index;
  // deleted records are included.
  template <typename Record>
  std::vector<Record> stored() {
    database_->refresh();
    return database_->objects<Record>().sorted("startDate", true).toVector();
  }
  // Runs a reader or launcher until it answered; its answers (one expected).
  std::vector<bool> run(const std::function<void(HealthAppManager::ReadCompletion)>& start) {
    // Both objects are shared with the completion, so one that arrives after this function
    // returned still has valid memory to write to. Collecting the answers in a vector, not a
    // single flag, exposes both a missing call (empty) and a repeated one (two elements).
    auto answers = std::make_shared<std::vector<bool>>();
    auto lock = std::make_shared<std::mutex>();
    start([answers, lock](bool stored) {
      std::lock_guard guard(*lock);
      answers->push_back(stored);
    });
    // Nothing is read until the clock has run the queued work; the answers are then copied under
    // the lock, as the completion may come from another thread.
    clock_->clock().runUntilIdle();
    std::lock_guard guard(*lock);
    return *answers;
  }
  // The window opens a day before kAt, so samples placed at kAt or shortly after it fall inside.
  // The first argument is the link switch; passing false makes the reader refuse.
  std::vector<bool> readOxygen() {
    return run([](auto done) {
      HealthAppManager::shared().readOxygenSaturation(true, Date(kAt - 86400), std::move(done));
    });
  }
  std::vector<bool> readTemperature() {
    return run([](auto done) {
      HealthAppManager::shared().readBodyTemperature(true, Date(kAt - 86400), std::move(done));
    });
  }
  std::vector<bool> readBodyMass() {
    return run([](auto done) {
      HealthAppManager::shared().readBodyMass(true, Date(kAt - 86400), std::move(done));
    });
  }
  // The profile is stored under the current user's address, which ties the unit to the user whose
  // readings are imported. The temperature test calls this once per case, so a later unit has to
  // take the place of the earlier one.
  static void storeProfile(int64_t temperatureUnit) {
    UserProfile profile;
    profile.setEmailAddress(UserProfileManager::currentUserEmail());
    profile.setTemperatureUnit(temperatureUnit);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(
        (*database)->write([&] { (*database)->add(profile, platform::db::UpdatePolicy::all); }));
  }
  // Both flags are set together so that the user is plainly a cloud user or plainly not. They sit
  // on the shared feature object, so the choice holds for later imports in the same test until it
  // is set again.
  static void setCloudUser(bool cloud) {
    auto feature =
        std::dynamic_pointer_cast<CloudUser>(FeatureManager::shared().feature<CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
  }

  std::shared_ptr<platform::db::Database> database_;
};

TEST_F(HealthStoreReadersTest, OxygenReadingsByCase) {
  BloodOxygen known;
  // This is 1699900000700 ms. The first case starts near 1699900000200 ms, in the same whole
  // second, and is skipped although 500 ms apart; the second case starts at 1699900001000 ms, only
  // 300 ms away but in the next second, and is imported.
  known.setStartDate(static_cast<int64_t>(kAt) * 1000 + 700);
  known.setIsDeleted(true);  // deleted readings count for the same-second test
  put(known);
  // With `imported` false only the absence of a record is checked and the remaining fields are
  // ignored. An empty `level` or `pulse` means the record is expected to hold 0.
  struct Case {
    const char* name;
    double at;
    double fraction;
    std::optional<double> pulseAt;
    Source source;
    bool imported;
    std::optional<int64_t> level;
    std::optional<int64_t> pulse;
    bool fromAnotherApp;
  };
  const Source own = HealthStore::appSource();
  // The fractions rule out both simple conversions. In doubles 0.57 * 100 is slightly below 57 and
  // 0.29 * 100 slightly below 29, so bare truncation would store 56 and 28; 0.975 * 100 is 97.5,
  // so rounding to nearest would store 98 where 97 is expected.
  const std::vector<Case> cases{
      {"same second as a stored reading", kAt + 0.2, 0.98, std::nullopt, kOtherApp, false,
       std::nullopt, std::nullopt, true},
      {"the next second", kAt + 1, 0.98, kAt + 1, kOtherApp, true, 98, 61, true},
      {"0.57 is 57", kAt + 60, 0.57, std::nullopt, kOtherApp, true, 57, std::nullopt, true},
      {"0.975 is 97", kAt + 120, 0.975, std::nullopt, kOtherApp, true, 97, std::nullopt, true},
      {"0.29 is 29", kAt + 180, 0.29, std::nullopt, kOtherApp, true, 29, std::nullopt, true},
      {"pulse a millisecond apart", kAt + 240, 0.95, kAt + 240.001, kOtherApp, true, 95,
       std::nullopt, true},
      {"no value", kAt + 300, 0, std::nullopt, kOtherApp, true, std::nullopt, std::nullopt, true},
      {"the app's own sample, no longer stored", kAt + 360, 0.96, std::nullopt, own, true, 96,
       std::nullopt, false},
  };
  // All samples are in the store before the single read, so the cases are handled in one batch and
  // must not disturb each other. Apart from the first two they lie a minute apart, which keeps the
  // same-second rule out of them.
  for (const auto& c : cases) {
    // The pulse of 61.7 is expected as 61, so its fraction is dropped. It joins a reading only
    // when the start times agree: a pulse at kAt + 240.001 leaves the reading at kAt + 240 with
    // pulse 0.
    HealthStore::addSample(sample(T::oxygenSaturation, c.fraction, Unit::percent, c.at, c.source));
    if (c.pulseAt)
      HealthStore::addSample(sample(T::heartRate, 61.7, Unit::countPerMinute, *c.pulseAt));
  }
  EXPECT_EQ(readOxygen(), std::vector<bool>{true});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record key is the start in milliseconds. For whole seconds the product is exact; the one
    // fractional start belongs to the case where no record is expected, so a truncated last digit
    // cannot matter there.
    const int64_t start = static_cast<int64_t>(c.at * 1000);
    auto found = database_->object<BloodOxygen>(platform::Value(start));
    ASSERT_EQ(found.has_value(), c.imported);
    if (!found)
      continue;
    EXPECT_EQ(found->oxygenLevel(), c.level.value_or(0));
    EXPECT_EQ(found->pulse(), c.pulse.value_or(0));
    EXPECT_EQ(found->appData(), c.fromAnotherApp ? "AH" : "");
    EXPECT_EQ(found->dataSource(), c.source.bundleIdentifier);
    // An imported reading is already in the health store and is therefore marked as synced with
    // it, while a sync timestamp of 0 leaves it waiting for upload to the web service.
    EXPECT_TRUE(found->isHealthAppSynced());
    EXPECT_EQ(found->syncTimestamp(), 0);
    EXPECT_EQ(found->measurementLocalDate(), start);  // the phone keeps GMT in this test
  }
  EXPECT_EQ(stored<BloodOxygen>().size(), cases.size());  // the deleted one and seven new

  // A second run finds every sample stored in its second: nothing new, and it says so.
  EXPECT_EQ(readOxygen(), std::vector<bool>{false});
}

TEST_F(HealthStoreReadersTest, TemperatureFollowsTheUsersUnit) {
  struct Case {
    int64_t unit;
    double value;
    Unit written;
    double temperature;
    double celsius;
    int64_t recordUnit;
  };
  // The profile's unit decides what is stored, not the unit the sample was written in. In the
  // third case 98.6 °F meets a Celsius profile: (98.6 - 32) * 5 / 9 = 37, so both temperature
  // fields hold 37 and the record's unit is 0.
  const std::vector<Case> cases{{1, 98.6, Unit::degreeFahrenheit, 98.6, 37.0, 1},
                                {0, 37.0, Unit::degreeCelsius, 37.0, 37.0, 0},
                                {0, 98.6, Unit::degreeFahrenheit, 37.0, 37.0, 0}};
  double at = kAt;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    storeProfile(c.unit);
    // Each case needs a second of its own, or its sample would count as already stored and the
    // read would answer false. Earlier samples stay in the store, so the true answer comes from
    // the new one alone.
    at += 60;
    HealthStore::addSample(sample(T::bodyTemperature, c.value, c.written, at));
    EXPECT_EQ(readTemperature(), std::vector<bool>{true});
    auto found = database_->object<Temperature>(platform::Value(static_cast<int64_t>(at * 1000)));
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->temperature(), c.temperature, 1e-9);
    EXPECT_NEAR(found->temperatureInCelsius(), c.celsius, 1e-9);
    EXPECT_EQ(found->temperatureUnit(), c.recordUnit);
    EXPECT_EQ(found->appData(), "AH");
    EXPECT_TRUE(found->isHealthAppSynced());
  }
}

TEST_F(HealthStoreReadersTest, BodyMassAndTheOffsetOfTheReadingsOwnSeason) {
  // Read in summer in Berlin: a winter sample gets the winter offset, a summer one the summer's.
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  // With the present moment in July, an offset taken from today would give 7200 for both samples;
  // only an offset taken at each sample's own date gives 3600 in January. Both samples lie before
  // the new clock time.
  clock_->clock().setWallTime(Date(1689000000.0));  // 10 July 2023
  const double winter = 1673000000.0;               // 6 January 2023
  const double summer = 1688900000.0;
  HealthStore::addSample(sample(T::bodyMass, 72.5, Unit::kilogram, winter));
  HealthStore::addSample(sample(T::bodyMass, 72, Unit::kilogram, summer));
  HealthStore::addSample(sample(T::bodyMass, 0, Unit::kilogram, summer + 60));
  // The fixture's readBodyMass() is no use here: its window opens in November 2023, after the
  // clock's new July date and after all the samples.
  EXPECT_EQ(run([&](auto done) {
              HealthAppManager::shared().readBodyMass(true, Date(winter - 10), std::move(done));
            }),
            std::vector<bool>{true});
  auto weights = stored<Weight>();
  ASSERT_EQ(weights.size(), 3u);
  EXPECT_EQ(weights[0].timeZone(), "3600");
  // The local date is the start shifted by the offset in milliseconds: 1673000000000 + 3600000 =
  // 1673003600000.
  EXPECT_EQ(weights[0].measurementLocalDate(), static_cast<int64_t>(winter) * 1000 + 3600000);
  EXPECT_DOUBLE_EQ(weights[0].measurement(), 72.5);
  EXPECT_EQ(weights[1].timeZone(), "7200");
  EXPECT_DOUBLE_EQ(weights[1].measurement(), 72.0);
  EXPECT_LE(weights[2].measurement(), 0);  // no value: a record without its weight
  for (const auto& w : weights) {
    EXPECT_TRUE(w.isHealthAppSynced());
    EXPECT_TRUE(w.isManual());
    EXPECT_EQ(w.syncTimestamp(), 0);
    EXPECT_EQ(w.appData(), "AH");
  }
}

TEST_F(HealthStoreReadersTest, AReaderAnswersOnceAfterItsWriteAndFalseWhenItDidNotRun) {
  // Not allowed, no protected data, the link switch off: false, nothing read or kept.
  HealthStore::addSample(sample(T::oxygenSaturation, 0.97, Unit::percent, kAt));
  // Oxygen itself stays allowed: the denial of the pulse's type is enough to stop the whole read,
  // whereas a failing heart-rate query, tested further down, only costs the pulse.
  HealthStore::setAuthorizationStatus(T::heartRate, AuthorizationStatus::sharingDenied);
  EXPECT_EQ(readOxygen(), std::vector<bool>{false});
  HealthStore::setAuthorizationStatus(T::heartRate, AuthorizationStatus::sharingAuthorized);
  EXPECT_EQ(run([](auto done) {
              HealthAppManager::shared().readOxygenSaturation(false, Date(kAt - 10), done);
            }),
            std::vector<bool>{false});
  EXPECT_TRUE(stored<BloodOxygen>().empty());

  // A failed query is kept as a "read" failure of its type and stores nothing; the next
  // successful read clears it. The heart-rate query failing leaves the readings without pulse.
  HealthStore::setFailure(HealthStore::Operation::query, T::oxygenSaturation,
                          platform::health::healthError(7, "busy"));
  EXPECT_EQ(readOxygen(), std::vector<bool>{false});
  auto errors = HealthAppManager::storedErrors();
  ASSERT_TRUE(errors);
  ASSERT_EQ(errors->size(), 1u);
  EXPECT_EQ((*errors)[0].objectType, platform::health::identifierText(T::oxygenSaturation));
  HealthStore::setFailure(HealthStore::Operation::query, T::oxygenSaturation, std::nullopt);
  HealthStore::setFailure(HealthStore::Operation::query, T::heartRate,
                          platform::health::healthError(7, "busy"));
  // This pulse has the same start as the oxygen sample and would be stored as 70 if its query
  // succeeded, so the 0 expected below can only come from the failure.
  HealthStore::addSample(sample(T::heartRate, 70, Unit::countPerMinute, kAt));
  // The answer comes after the write: the record is there when it is told.
  std::optional<size_t> seenWhenTold;
  // `done` is captured by copy because the outer lambda has returned by the time the reader
  // answers. `seenWhenTold` can be captured by reference, as run() drains the clock before this
  // scope ends. The database is opened inside the callback so that the count shows what was
  // written by that moment.
  EXPECT_EQ(run([&](auto done) {
              HealthAppManager::shared().readOxygenSaturation(
                  true, Date(kAt - 10), [&, done](bool stored) {
                    auto database = platform::db::Database::open();
                    seenWhenTold = (*database)->objects<BloodOxygen>().count();
                    done(stored);
                  });
            }),
            std::vector<bool>{true});
  EXPECT_EQ(seenWhenTold, 1u);
  auto oxygen = stored<BloodOxygen>();
  ASSERT_EQ(oxygen.size(), 1u);
  EXPECT_EQ(oxygen[0].pulse(), 0);
  errors = HealthAppManager::storedErrors();
  ASSERT_TRUE(errors);
  // One entry means two things: the oxygen failure kept earlier was cleared by the successful
  // oxygen query, and the heart-rate failure was recorded although the read as a whole answered
  // true.
  ASSERT_EQ(errors->size(), 1u);
  EXPECT_EQ((*errors)[0].objectType, platform::health::identifierText(T::heartRate));
}

TEST_F(HealthStoreReadersTest, ASavedReadingOfTheStoreStaysAndAnOwnOneIsReplaced) {
  const int64_t start = static_cast<int64_t>(kAt) * 1000;
  BloodOxygen imported;
  imported.setStartDate(start);
  imported.setOxygenLevel(90);
  // This flag is the only thing that protects a stored reading: the record carrying it keeps its
  // 90 against the incoming 97, while the one without it goes from 91 to 98 and gains the flag.
  imported.setIsHealthAppSynced(true);
  BloodOxygen own;
  own.setStartDate(start + 60000);
  own.setOxygenLevel(91);
  ASSERT_TRUE(database_->write([&] {
    database_->add(imported, platform::db::UpdatePolicy::all);
    database_->add(own, platform::db::UpdatePolicy::all);
  }));
  std::vector<platform::Dictionary> readings{
      {{"measurementDate", start}, {"oxygenLevel", int64_t{97}}, {"timeZone", "0"}},
      {{"measurementDate", start + 60000}, {"oxygenLevel", int64_t{98}}, {"timeZone", "0"}}};
  std::vector<bool> answers;
  // The answer is checked without running the clock, so this save has to write and call its
  // completion before it returns.
  HealthAppManager::saveOxygenReadings(readings, [&](bool stored) { answers.push_back(stored); });
  EXPECT_EQ(answers, std::vector<bool>{true});
  auto all = stored<BloodOxygen>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].oxygenLevel(), 90);
  EXPECT_EQ(all[1].oxygenLevel(), 98);
  EXPECT_TRUE(all[1].isHealthAppSynced());
}

TEST_F(HealthStoreReadersTest, TheImportWindowStartsAtItsFirstDayOrAWeekBack) {
  // Before any record: 1 May 2021; with one: seven days back; a clock before May 2021: none.
  const auto first = HealthAppManager::vitalImportStart(false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->timeIntervalSince1970, 1619827200.0);
  const auto week = HealthAppManager::vitalImportStart(true);
  ASSERT_TRUE(week);
  EXPECT_EQ(week->timeIntervalSince1970, 1700000000.0 - 7 * 86400);
  // One day after the first day, a week back would be 1619308800, before the window may open, so
  // the start is held at 1619827200.
  clock_->clock().setWallTime(Date(1619827200.0 + 86400));
  EXPECT_EQ(HealthAppManager::vitalImportStart(true)->timeIntervalSince1970, 1619827200.0);
  clock_->clock().setWallTime(Date(1600000000.0));
  EXPECT_FALSE(HealthAppManager::vitalImportStart(false));
  // The launcher still answers then (an observer's completion must be called).
  EXPECT_EQ(run([](auto done) { HealthAppManager::shared().importBodyMass(std::move(done)); }),
            std::vector<bool>{false});
}

// --- Blood pressure ---

QuantitySample correlation(double at,
                           std::optional<double> systolic,
                           std::optional<double> diastolic,
                           Source source) {
  // The correlation's own value is a meaningless 0; the pressures are its member samples. A
  // missing argument leaves that member out altogether, which lets a test build a reading without
  // a diastolic value.
  QuantitySample c = sample(T::bloodPressureCorrelation, 0, Unit::millimeterOfMercury, at, source);
  if (systolic)
    c.objects.push_back(
        sample(T::bloodPressureSystolic, *systolic, Unit::millimeterOfMercury, at, source));
  if (diastolic)
    c.objects.push_back(
        sample(T::bloodPressureDiastolic, *diastolic, Unit::millimeterOfMercury, at, source));
  return c;
}

// Adds a count of the transfer-end notifications. The count runs through the whole test, so
// expected values build up from one import to the next.
class HealthStoreBloodPressureImportTest : public HealthStoreReadersTest {
 protected:
  void SetUp() override {
    HealthStoreReadersTest::SetUp();
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        notificationname::healthAppDataTransferEndAction(),
        [this](const platform::Notification&) { ++ends_; });
  }
  std::vector<bool> import(const std::vector<std::optional<std::string>>& sources) {
    // The flag is raised here as it would be by the sync that normally starts the import. The
    // import has to clear it, and without raising it first the later checks for false would prove
    // nothing.
    HealthAppManager::shared().isSyncing = true;
    return run([&](auto done) {
      HealthAppManager::shared().importBloodPressureReadings(sources, std::move(done));
    });
  }
  std::atomic<int> ends_{0};
  platform::NotificationCenter::Token token_;
};

TEST_F(HealthStoreBloodPressureImportTest, OnlyTheChosenSourcesReadingsAreStoredOnce) {
  setCloudUser(false);
  const Source monitor{"Monitor", "com.cuff.app"};
  BloodPressure known;
  // The monitor's reading at kAt falls 300 ms earlier in the same second, so it is skipped and the
  // systolic value stays 111 instead of becoming 120.
  known.setStartDate(static_cast<int64_t>(kAt) * 1000 + 300);
  known.setSystolic(111);
  put(known);
  HealthStore::addSample(correlation(kAt, 120, 80, monitor));       // its second is stored
  HealthStore::addSample(correlation(kAt + 60, 121, 81, monitor));  // with the pulse below
  HealthStore::addSample(correlation(kAt + 120, 122, std::nullopt, monitor));
  HealthStore::addSample(correlation(kAt + 180, 130, 85, kOtherApp));  // not chosen
  HealthStore::addSample(sample(T::heartRate, 66.9, Unit::countPerMinute, kAt + 60));

  // No chosen source has readings: false, the end posted, isSyncing cleared.
  EXPECT_EQ(import({std::nullopt, std::string("com.nobody")}), std::vector<bool>{false});
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(HealthAppManager::shared().isSyncing);
  EXPECT_EQ(stored<BloodPressure>().size(), 1u);

  // The same source twice: each reading once; a non-cloud user's readings never go up.
  EXPECT_EQ(import({std::string("com.cuff.app"), std::string("com.cuff.app")}),
            std::vector<bool>{true});
  EXPECT_EQ(ends_, 2);
  EXPECT_FALSE(HealthAppManager::shared().isSyncing);
  auto readings = stored<BloodPressure>();
  // The three are the record stored beforehand and the readings at kAt + 60 and kAt + 120. Of the
  // monitor's three samples one shares a stored second, and the other app's reading was not
  // chosen.
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_EQ(readings[0].systolic(), 111);  // the stored one unchanged
  EXPECT_EQ(readings[1].systolic(), 121);
  EXPECT_EQ(readings[1].diastolic(), 81);
  EXPECT_EQ(readings[1].pulse(), 66);
  EXPECT_EQ(readings[2].diastolic(), 0);  // no diastolic member
  // Index 0 is left out because that record was put there by the test, not imported. A sync
  // timestamp of -1 keeps a reading from upload, in contrast to the 0 expected for a cloud user
  // below.
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(readings[i].syncTimestamp(), -1);
    EXPECT_TRUE(readings[i].isHealthAppSynced());
    EXPECT_TRUE(readings[i].isHealthAppHistoricData());
  }

  // For a cloud user the next import's readings wait for upload.
  setCloudUser(true);
  HealthStore::addSample(correlation(kAt + 240, 125, 82, monitor));
  EXPECT_EQ(import({std::string("com.cuff.app")}), std::vector<bool>{true});
  auto last =
      database_->object<BloodPressure>(platform::Value(static_cast<int64_t>(kAt + 240) * 1000));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->syncTimestamp(), 0);
}

TEST_F(HealthStoreBloodPressureImportTest, TheListOfSourcesSeesStoredReadingsAndNeedsSharing) {
  const Source monitor{"Monitor", "com.cuff.app"};
  // Shares its second with the monitor's reading. The import would skip that reading, yet the list
  // must still return it, so that its source can be offered for choice.
  BloodPressure known;
  known.setStartDate(static_cast<int64_t>(kAt) * 1000);
  put(known);
  HealthStore::addSample(correlation(kAt, 120, 80, monitor));
  std::vector<std::pair<bool, size_t>> answers;
  auto fetch = [&] {
    HealthAppManager::shared().fetchBloodPressureReadings(
        [&](bool read, std::vector<platform::Dictionary> readings) {
          answers.emplace_back(read, readings.size());
          if (!readings.empty()) {
            EXPECT_EQ(*readings[0].get("dataSource").asString(), "com.cuff.app");
            EXPECT_EQ(*readings[0].get("timeZoneDevice").asString(), "0");
          }
        });
    clock_->clock().runUntilIdle();
  };
  fetch();
  // Denying one of the two pressure types is enough; the fetch then answers false with an empty
  // list and does not return half readings.
  HealthStore::setAuthorizationStatus(T::bloodPressureDiastolic,
                                      AuthorizationStatus::sharingDenied);
  fetch();
  EXPECT_EQ(answers, (std::vector<std::pair<bool, size_t>>{{true, 1}, {false, 0}}));
  // Without sharing the import reports false, ends and stores nothing.
  EXPECT_EQ(import({std::string("com.cuff.app")}), std::vector<bool>{false});
  // One end after two fetches and one import: fetching the list announces nothing, only the import
  // does.
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(stored<BloodPressure>().size(), 1u);
}

TEST_F(HealthStoreBloodPressureImportTest, TheSyncStartsTheImportOnlyWithSourcesAndAnnouncesIt) {
  setCloudUser(false);
  std::atomic<int> starts{0};
  auto started = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::healthAppDataTransferStartAction(),
      [&](const platform::Notification&) { ++starts; });
  auto& sync = SynchronizationManager::shared();
  std::vector<bool> answers;
  sync.importBloodPressureFromHealthApp({}, [&](bool stored) { answers.push_back(stored); });
  clock_->clock().runUntilIdle();
  EXPECT_EQ(starts, 0);
  // With no sources the completion is not called at all, not even with false, so a caller must not
  // wait for it.
  EXPECT_TRUE(answers.empty());

  HealthStore::addSample(correlation(kAt, 120, 80, kOtherApp));
  std::atomic<bool> syncingWhileRead{false};
  sync.importBloodPressureFromHealthApp({std::string(kOtherApp.bundleIdentifier)},
                                        [&](bool stored) { answers.push_back(stored); });
  // Read before the clock runs, so the flag has to be raised within the call itself and not by the
  // queued work. It is cleared again once the import has ended.
  syncingWhileRead = HealthAppManager::shared().isSyncing.load();
  clock_->clock().runUntilIdle();
  EXPECT_TRUE(syncingWhileRead);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(HealthAppManager::shared().isSyncing);
  EXPECT_EQ(stored<BloodPressure>().size(), 1u);
  // The observer refers to the local `starts`, so it is removed before that variable goes out of
  // scope.
  platform::NotificationCenter::defaultCenter().removeObserver(started);
}

// --- Observer queries ---

TEST_F(HealthStoreReadersTest, ObserverQueriesAreOnePerTypeAndStop) {
  auto& health = HealthAppManager::shared();
  std::atomic<int> finished{0};
  // The trailing underscore is needed because `register` is a reserved word in C++.
  auto register_ = [&](bool protectedData) {
    health.registerObserverQueries(protectedData, true, true, [&] { ++finished; });
  };
  register_(false);  // protected data unavailable: nothing
  EXPECT_TRUE(health.observedTypes().empty());
  HealthStore::setAuthorizationStatus(T::activeEnergyBurned, AuthorizationStatus::sharingDenied);
  register_(true);
  // Registering again must not add a second query for a type, or each change would be imported and
  // followed up twice; the single `finished` after the body mass below confirms it.
  register_(true);
  for (auto type : {T::stepCount, T::distanceWalkingRunning, T::bodyMass})
    EXPECT_EQ(HealthStore::observerQueryCount(type), 1u) << platform::health::identifierText(type);
  // A denied type is left out on its own and does not keep the others from being observed.
  EXPECT_EQ(HealthStore::observerQueryCount(T::activeEnergyBurned), 0u);

  // A body mass of another app is imported by the observer, which then calls the store's
  // completion handler and the follow-up, once.
  HealthStore::addSample(sample(T::bodyMass, 80.4, Unit::kilogram, kAt));
  clock_->clock().runUntilIdle();
  auto weights = stored<Weight>();
  ASSERT_EQ(weights.size(), 1u);
  EXPECT_DOUBLE_EQ(weights[0].measurement(), 80.4);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(HealthStore::uncompletedObserverDeliveries(), 0u);

  // A step change: the activity import, then the same two calls.
  HealthStore::addSample(sample(T::stepCount, 500, Unit::count, kAt));
  clock_->clock().runUntilIdle();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(HealthStore::uncompletedObserverDeliveries(), 0u);

  health.invalidateObservers();
  for (auto type : {T::stepCount, T::distanceWalkingRunning, T::bodyMass})
    EXPECT_EQ(HealthStore::observerQueryCount(type), 0u);
  // The sample has a new second, so an observer still running would import it; the unchanged
  // counts therefore show that the queries have really stopped.
  HealthStore::addSample(sample(T::bodyMass, 81, Unit::kilogram, kAt + 60));
  clock_->clock().runUntilIdle();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(stored<Weight>().size(), 1u);
}

}  // namespace
}  // namespace apptest
