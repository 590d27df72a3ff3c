// The in-memory health store: availability and per-type sharing authorisation gate every change,
// samples keep their values, times, metadata and source, queries and deletions take one type and
// a time window (both ends included; the window lookup takes what overlaps it), values read in
// another unit of their dimension, daily sums per local day, the scripted permission sheet and
// failures per operation and type, and every answer comes once, on the store's own queue.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/TimeZone.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace {

using platform::Date;
using platform::Dictionary;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::QuantitySample;
using platform::health::QuantityTypeIdentifier;
using platform::health::Unit;

// Each test drives the one process-wide store through asynchronous calls. The helpers turn such a
// call into a plain function by turning the virtual clock until the callback has run, so the test
// bodies read top to bottom.
class HealthStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statuses, samples and scripted failures belong to the process and not to store_, so a new
    // store alone would still see what an earlier test left behind.
    platform::testing::resetAll();
    store_ = HealthStore::create();
  }
  void TearDown() override { platform::testing::resetAll(); }

  // Builds a sample that passes the store's validity check: the type's own unit, a real time, and
  // an end equal to its start. Tests then spoil or replace single fields, so a refusal can be
  // pinned to that one field.
  static QuantitySample sample(QuantityTypeIdentifier type, double value, double at) {
    QuantitySample s;
    s.type = type;
    s.value = value;
    s.unit = platform::health::unitOf(type);
    s.startDate = Date(at);
    s.endDate = Date(at);
    s.metadata = Dictionary{{"Sequence no", 7}};
    return s;
  }
  // Runs until the answer came; the answer's success and error code (0 without error).
  std::pair<bool, int64_t> save(QuantitySample s) {
    // The callback runs on the store's queue, so the counter is atomic. The callback raises it
    // last: once calls is seen above 0, the plain writes to result and onStoreQueue_ are visible
    // here too.
    std::atomic<int> calls{0};
    std::pair<bool, int64_t> result;
    store_->save(std::move(s), [&](bool ok, std::optional<platform::Error> error) {
      result = {ok, error ? error->code() : 0};
      // The label can only be read inside the callback, so it is kept in the fixture for the test
      // to check after save() has returned.
      onStoreQueue_ = platform::DispatchQueue::currentLabel() == "platform.health";
      ++calls;
    });
    clock_->runUntil([&] { return calls.load() > 0; }, 10.0);
    // Stopping at the first answer would miss a second one. Running until nothing is left gives a
    // duplicate the chance to arrive before the count is compared with 1.
    clock_->runUntilIdle();
    EXPECT_EQ(calls.load(), 1);
    return result;
  }
  // Returns the samples of one type from `from` to `to`, both included. The error is dropped, so a
  // test that cares about a failing query has to call the store itself.
  std::vector<QuantitySample> query(QuantityTypeIdentifier type, double from, double to) {
    std::atomic<int> calls{0};
    std::vector<QuantitySample> found;
    store_->samples(type, Date(from), Date(to),
                    [&](std::vector<QuantitySample> samples, std::optional<platform::Error>) {
                      found = std::move(samples);
                      ++calls;
                    });
    clock_->runUntil([&] { return calls.load() > 0; }, 10.0);
    EXPECT_EQ(calls.load(), 1);
    return found;
  }

  // Declared before store_, so the virtual clock exists before the store is created and outlives
  // the fixture's pointer to it.
  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<HealthStore> store_;
  bool onStoreQueue_ = false;
};

TEST_F(HealthStoreTest, ChangesNeedAvailabilityAuthorisationAndAValidSample) {
  using Q = QuantityTypeIdentifier;
  using Code = platform::health::HealthErrorCode;
  EXPECT_TRUE(HealthStore::isHealthDataAvailable());
  EXPECT_EQ(store_->authorizationStatus(Q::bodyMass), AuthorizationStatus::notDetermined);
  // A type nobody has asked about is refused with the same code as a denied one; notDetermined
  // does not let a save through.
  EXPECT_EQ(save(sample(Q::bodyMass, 70, 1000)).second,
            static_cast<int64_t>(Code::authorizationDenied));

  HealthStore::setAuthorizationStatus(Q::bodyMass, AuthorizationStatus::sharingAuthorized);
  HealthStore::setAuthorizationStatus(Q::bodyMassIndex, AuthorizationStatus::sharingDenied);
  EXPECT_EQ(HealthStore::create()->authorizationStatus(Q::bodyMass),
            AuthorizationStatus::sharingAuthorized);  // one store for the whole process

  // Body mass is authorised by now, so these two samples can only be refused for their content: a
  // unit of another dimension, and an end one second before the start.
  auto wrongUnit = sample(Q::bodyMass, 70, 1000);
  wrongUnit.unit = Unit::count;
  auto backwards = sample(Q::bodyMass, 70, 1000);
  backwards.endDate = Date(999);
  struct Case {
    const char* name;
    QuantitySample sample;
    bool ok;
    int64_t code;
  };
  // Only the first case may reach the store. The count of one sample at the end of the test relies
  // on that, so another accepted body mass case here would change it.
  const std::vector<Case> cases{
      {"authorised", sample(Q::bodyMass, 70, 1000), true, 0},
      {"sharing denied", sample(Q::bodyMassIndex, 22, 1000), false,
       static_cast<int64_t>(Code::authorizationDenied)},
      {"never asked", sample(Q::bodyFatPercentage, 0.2, 1000), false,
       static_cast<int64_t>(Code::authorizationDenied)},
      {"unit of another type", wrongUnit, false, static_cast<int64_t>(Code::invalidArgument)},
      {"end before start", backwards, false, static_cast<int64_t>(Code::invalidArgument)},
      {"not a number", sample(Q::bodyMass, std::nan(""), 1000), false,
       static_cast<int64_t>(Code::invalidArgument)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(save(c.sample), std::make_pair(c.ok, c.code));
    // Refusals must arrive on the store's queue as well, not straight from inside the call.
    EXPECT_TRUE(onStoreQueue_);
  }
  HealthStore::setHealthDataAvailable(false);
  // The type is authorised and the sample is valid, which leaves availability as the only ground
  // for refusal.
  EXPECT_EQ(save(sample(Q::bodyMass, 71, 2000)).second,
            static_cast<int64_t>(Code::healthDataUnavailable));
  HealthStore::setHealthDataAvailable(true);
  // One sample is left from the whole test: the 70 of the "authorised" case. The 71 tried while
  // health data was unavailable was not kept for later.
  ASSERT_EQ(query(Q::bodyMass, 0, 1e10).size(), 1u);
  EXPECT_TRUE(query(Q::bodyMassIndex, 0, 1e10).empty());
}

TEST_F(HealthStoreTest, QueriesAndDeletionsTakeOneTypeAndAWindow) {
  using Q = QuantityTypeIdentifier;
  for (auto type : {Q::bodyMass, Q::bodyMassIndex})
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  // Saved out of time order on purpose, so the sorted result below cannot come from insertion
  // order. Each value is its time divided by 10, which tells the samples apart: time 1001 has
  // value 100.1.
  for (double at : {1001.0, 1000.0, 999.0, 1002.0})
    ASSERT_TRUE(save(sample(Q::bodyMass, at / 10, at)).first);
  // Lies inside the window used below, so it would show up in the results or be deleted if the
  // type were ignored.
  ASSERT_TRUE(save(sample(Q::bodyMassIndex, 22, 1000)).first);

  auto found = query(Q::bodyMass, 1000, 1001);
  ASSERT_EQ(found.size(), 2u);  // both ends included, by start time
  EXPECT_EQ(found[0].value, 100.0);
  // Exact comparison holds because 1001.0 / 10 rounds to the same double as the literal 100.1.
  EXPECT_EQ(found[1].value, 100.1);
  EXPECT_EQ(found[0].metadata, (Dictionary{{"Sequence no", 7}}));
  EXPECT_FALSE(found[0].uuid.empty());
  EXPECT_NE(found[0].uuid, found[1].uuid);

  std::atomic<int> calls{0};
  // Starts at a count the store cannot reach here, so the 2 below must have been written by the
  // callback.
  size_t deleted = 99;
  bool ok = false;
  store_->deleteSamples(Q::bodyMass, Date(1000), Date(1001),
                        [&](bool success, size_t count, std::optional<platform::Error>) {
                          ok = success;
                          deleted = count;
                          ++calls;
                        });
  ASSERT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
  EXPECT_TRUE(ok);
  EXPECT_EQ(deleted, 2u);
  // Of the times 999, 1000, 1001 and 1002, the deletion took the two on the window's ends and left
  // 999 and 1002.
  EXPECT_EQ(query(Q::bodyMass, 0, 1e10).size(), 2u);
  EXPECT_EQ(query(Q::bodyMassIndex, 0, 1e10).size(), 1u);  // other types untouched

  // Without this reset the next wait would end at once on the first deletion's answer, and the
  // checks would read its old count of 2.
  calls = 0;
  store_->deleteSamples(Q::bodyMass, Date(5000), Date(6000),
                        [&](bool success, size_t count, std::optional<platform::Error>) {
                          ok = success;
                          deleted = count;
                          ++calls;
                        });
  ASSERT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
  EXPECT_TRUE(ok);  // nothing to delete is a success
  EXPECT_EQ(deleted, 0u);
}

TEST_F(HealthStoreTest, TypesAreNamedByTheirIdentifierTextsAndReadInAnyUnitOfTheirDimension) {
  using platform::health::ObjectKind;
  using platform::health::SampleTypeIdentifier;
  using T = SampleTypeIdentifier;
  // A new type has to be counted here; the loop below then covers it by itself.
  ASSERT_EQ(platform::health::allTypes().size(), 13u);
  // Going from type to text and back also shows that no two types share a text, since the lookup
  // could return only one of them.
  for (auto type : platform::health::allTypes())
    EXPECT_EQ(platform::health::typeForIdentifier(platform::health::identifierText(type)), type);
  EXPECT_EQ(platform::health::identifierText(T::stepCount), "HKQuantityTypeIdentifierStepCount");
  EXPECT_EQ(platform::health::identifierText(T::sleepAnalysis),
            "HKCategoryTypeIdentifierSleepAnalysis");
  EXPECT_EQ(platform::health::kindOf(T::sleepAnalysis), ObjectKind::category);
  EXPECT_EQ(platform::health::kindOf(T::bloodPressureCorrelation), ObjectKind::correlation);
  EXPECT_FALSE(platform::health::typeForIdentifier("HKQuantityTypeIdentifierFlightsClimbed"));

  HealthStore::setAuthorizationStatus(T::bodyTemperature, AuthorizationStatus::sharingAuthorized);
  auto fahrenheit = sample(T::bodyTemperature, 98.6, 1000);
  // Not the unit that sample() filled in, but one of the same dimension, so the save is accepted.
  fahrenheit.unit = Unit::degreeFahrenheit;
  ASSERT_TRUE(save(fahrenheit).first);
  auto found = query(T::bodyTemperature, 0, 1e10);
  ASSERT_EQ(found.size(), 1u);
  // (98.6 - 32) * 5 / 9 = 37.0; the tolerance allows for rounding in the conversion.
  EXPECT_NEAR(*found[0].doubleValue(Unit::degreeCelsius), 37.0, 1e-9);
  EXPECT_NEAR(*found[0].doubleValue(Unit::degreeFahrenheit), 98.6, 1e-9);
  // Kilograms measure another dimension, so there is no value at all rather than a wrong number.
  EXPECT_FALSE(found[0].doubleValue(Unit::kilogram));
  EXPECT_EQ(found[0].source, HealthStore::appSource());  // the writing app
}

TEST_F(HealthStoreTest, TheWindowLookupTakesSamplesThatOverlapIt) {
  using T = platform::health::SampleTypeIdentifier;
  auto at = [](double start, double end) {
    auto s = sample(T::heartRate, 60, start);
    s.endDate = Date(end);
    return s;
  };
  // The window is [1000, 1001).
  struct Case {
    const char* name;
    QuantitySample sample;
    bool found;
  };
  // A sample is found when it starts before 1001 and ends at 1000 or later. So 900 to 1000 is in,
  // because its end touches the window's start, while 1001 to 1001 is out, because the window's
  // end is excluded. This differs from samples(), which includes both ends.
  const std::vector<Case> cases{
      {"at the window's start", at(1000, 1000), true}, {"inside", at(1000.5, 1000.5), true},
      {"at the window's end", at(1001, 1001), false},  {"ending at its start", at(900, 1000), true},
      {"ending before it", at(900, 999.9), false},     {"spanning it", at(900, 2000), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's sample, so that each count is 0 or 1 for this case alone. The
    // same store_ goes on working after the reset.
    platform::testing::resetAll();
    // Places the sample without asking for authorisation: heart rate has no status here, and
    // save() would refuse it.
    HealthStore::addSample(c.sample);
    std::atomic<int> calls{0};
    size_t found = 0;
    store_->samplesInWindow(
        T::heartRate, Date(1000), Date(1001),
        [&](std::vector<QuantitySample> samples, std::optional<platform::Error>) {
          found = samples.size();
          ++calls;
        });
    ASSERT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
    EXPECT_EQ(found, c.found ? 1u : 0u);
  }
}

TEST_F(HealthStoreTest, ThePermissionSheetAnswersAsScripted) {
  using T = platform::health::SampleTypeIdentifier;
  // Asks for the same two types each time and waits for the answer, so that the calls below differ
  // only in what was scripted before them.
  auto request = [&]() {
    std::atomic<int> calls{0};
    std::pair<bool, int64_t> result;
    store_->requestAuthorization({T::stepCount, T::heartRate}, {T::stepCount, T::heartRate},
                                 [&](bool ok, std::optional<platform::Error> error) {
                                   result = {ok, error ? error->code() : 0};
                                   ++calls;
                                 });
    EXPECT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
    return result;
  };
  // With nothing scripted, every requested type is granted. Body mass was not requested and stays
  // undetermined.
  EXPECT_EQ(request(), std::make_pair(true, int64_t{0}));
  EXPECT_EQ(store_->authorizationStatus(T::heartRate), AuthorizationStatus::sharingAuthorized);
  EXPECT_EQ(store_->authorizationStatus(T::bodyMass), AuthorizationStatus::notDetermined);

  // Heart rate is requested but missing from the scripted answer, so it turns from authorised to
  // denied. The request still succeeds: success says that the sheet was answered, not that access
  // was given.
  HealthStore::setAuthorizationAnswer({{T::stepCount, AuthorizationStatus::sharingAuthorized}});
  EXPECT_EQ(request(), std::make_pair(true, int64_t{0}));
  EXPECT_EQ(store_->authorizationStatus(T::heartRate), AuthorizationStatus::sharingDenied);

  HealthStore::setAuthorizationErrorCode(5);
  EXPECT_EQ(request(), std::make_pair(false, int64_t{5}));
  // The scripted error is removed first, so that the code 1 below can only come from the missing
  // health data.
  HealthStore::setAuthorizationErrorCode(std::nullopt);
  HealthStore::setHealthDataAvailable(false);
  EXPECT_EQ(request(), std::make_pair(false, int64_t{1}));
}

TEST_F(HealthStoreTest, DailySumsCoverEveryLocalDayWithTheirSources) {
  using T = platform::health::SampleTypeIdentifier;
  platform::TimeZone::setDefault(platform::TimeZone::createWithSecondsFromGMT(3600));
  // 1700000000 % 86400 is 80000, so the UTC day begins at 1699920000. The local zone is one hour
  // ahead, so its midnight comes 3600 seconds earlier, at 1699916400.
  const double midnight = 1700000000 - 1700000000 % 86400 - 3600;  // a local midnight
  auto steps = [](double value, double at, const char* source) {
    auto s = sample(T::stepCount, value, at);
    s.source = {source, std::string("com.example.") + source};
    return s;
  };
  HealthStore::addSample(steps(100, midnight + 10, "Phone"));
  // The last full second of the first day. Together with the sample one second before midnight it
  // pins both edges of the day.
  HealthStore::addSample(steps(50, midnight + 86399, "Watch"));
  // A second sample from "Phone", which must still be listed only once among the day's sources.
  HealthStore::addSample(steps(25, midnight + 3600, "Phone"));
  HealthStore::addSample(steps(7, midnight + 2 * 86400, "Watch"));  // the third day
  HealthStore::addSample(steps(9, midnight - 1, "Watch"));          // before the first day
  // The value is in the type's own unit; the kilometre sum of 1.5 below shows that no conversion
  // changes it.
  auto metres = sample(T::distanceWalkingRunning, 1.5, midnight + 5);
  HealthStore::addSample(metres);

  auto daily = [&](T type, platform::health::Unit unit) {
    std::atomic<int> calls{0};
    std::vector<platform::health::DailyStatistics> days;
    // The range runs from noon on the first day to five seconds into the third. Days it only
    // touches are still reported, which gives three.
    store_->dailyStatistics(type, Date(midnight + 43200), Date(midnight + 2 * 86400 + 5), unit,
                            [&](auto found, std::optional<platform::Error>) {
                              days = std::move(found);
                              ++calls;
                            });
    EXPECT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
    return days;
  };
  auto days = daily(T::stepCount, Unit::count);
  auto distances = daily(T::distanceWalkingRunning, Unit::kilometer);
  // Put back once both answers are in, since the days are cut by the default zone, and before the
  // first ASSERT, which would leave the test early on failure.
  platform::TimeZone::setDefault(std::nullopt);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].startDate.timeIntervalSince1970, midnight);
  EXPECT_EQ(days[0].endDate.timeIntervalSince1970, midnight + 86400);
  EXPECT_EQ(days[0].sum, 175.0);  // the whole day, though the range starts at noon
  EXPECT_EQ(days[0].sources, (std::vector<std::string>{"Phone", "Watch"}));
  // No sum is different from a sum of 0: the day is present in the list, but its value is empty.
  EXPECT_FALSE(days[1].sum);  // a day without samples
  EXPECT_TRUE(days[1].sources.empty());
  EXPECT_EQ(days[2].sum, 7.0);
  ASSERT_EQ(distances.size(), 3u);
  EXPECT_EQ(distances[0].sum, 1.5);
}

TEST_F(HealthStoreTest, FailuresAreSetPerOperationAndType) {
  using T = platform::health::SampleTypeIdentifier;
  using Op = HealthStore::Operation;
  for (auto type : {T::heartRate, T::stepCount})
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  const auto failure = platform::health::healthError(77, "Disk full.");
  // The type is authorised and the sample valid, so the code 77 can only be the scripted failure.
  HealthStore::setFailure(Op::save, T::heartRate, failure);
  EXPECT_EQ(save(sample(T::heartRate, 60, 1000)), std::make_pair(false, int64_t{77}));
  EXPECT_TRUE(save(sample(T::stepCount, 60, 1000)).first);  // other types still save
  // Without a type the failure applies to queries of every type, step count included.
  HealthStore::setFailure(Op::query, std::nullopt, failure);
  std::atomic<int> calls{0};
  std::optional<platform::Error> queried;
  // Called directly because query() does not hand on the error.
  store_->samplesInWindow(T::stepCount, Date(0), Date(2000),
                          [&](std::vector<QuantitySample>, std::optional<platform::Error> error) {
                            queried = error;
                            ++calls;
                          });
  ASSERT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
  ASSERT_TRUE(queried);
  EXPECT_EQ(queried->code(), 77);
  // An empty error removes the failure set for the same operation and type, so each of the two
  // needs its own call.
  HealthStore::setFailure(Op::save, T::heartRate, std::nullopt);
  HealthStore::setFailure(Op::query, std::nullopt, std::nullopt);
  EXPECT_TRUE(save(sample(T::heartRate, 60, 1000)).first);
  // Two heart rate saves were tried, but only the one after the failure was lifted is stored.
  EXPECT_EQ(query(T::heartRate, 0, 2000).size(), 1u);
}

TEST_F(HealthStoreTest, ACorrelationNeedsBloodPressureMembersAndIsDeletedWhole) {
  using T = platform::health::SampleTypeIdentifier;
  for (auto type : {T::bloodPressureSystolic, T::bloodPressureDiastolic})
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  auto correlation = sample(T::bloodPressureCorrelation, 0, 1000);
  // The correlation has no member objects yet, and that makes it an invalid argument.
  EXPECT_EQ(save(correlation).second,
            static_cast<int64_t>(platform::health::HealthErrorCode::invalidArgument));
  correlation.objects = {sample(T::bloodPressureSystolic, 120, 1000),
                         sample(T::bloodPressureDiastolic, 80, 1000)};
  // Only the two member types were authorised. The correlation type never was, and the save still
  // goes through.
  ASSERT_TRUE(save(correlation).first);
  auto found = query(T::bloodPressureCorrelation, 0, 2000);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].objects.size(), 2u);
  EXPECT_EQ(found[0].objects[1].value, 80);

  std::atomic<int> calls{0};
  size_t deleted = 0;
  store_->deleteObjects(found, [&](bool, size_t count, std::optional<platform::Error>) {
    deleted = count;
    ++calls;
  });
  ASSERT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
  // The correlation counts as one object; its two members are not added to the number.
  EXPECT_EQ(deleted, 1u);
  EXPECT_TRUE(query(T::bloodPressureCorrelation, 0, 2000).empty());
}

}  // namespace

namespace {

TEST_F(HealthStoreTest, ObserverQueriesHearEverySaveOfTheirTypeUntilStopped) {
  HealthStore::setAuthorizationStatus(QuantityTypeIdentifier::bodyMass,
                                      AuthorizationStatus::sharingAuthorized);
  // The listeners run on the store's queue, so both lists are filled under this lock.
  std::mutex mutex;
  std::vector<std::string> heard;
  std::vector<HealthStore::ObserverCompletion> held;
  auto listen = [&](const char* name) {
    // name is captured by value because it is a parameter of listen, which has returned long
    // before the store calls the listener. The rest are locals of the test and can be captured by
    // reference.
    return [&, name](HealthStore::ObserverCompletion completion, std::optional<platform::Error>) {
      EXPECT_EQ(platform::DispatchQueue::currentLabel(), "platform.health");
      std::lock_guard lock(mutex);
      heard.push_back(name);
      // Kept instead of called, so the test decides when each delivery counts as completed.
      held.push_back(std::move(completion));
    };
  };
  auto mass = store_->executeObserverQuery(QuantityTypeIdentifier::bodyMass, listen("mass"));
  store_->executeObserverQuery(QuantityTypeIdentifier::stepCount, listen("steps"));
  EXPECT_EQ(HealthStore::observerQueryCount(QuantityTypeIdentifier::bodyMass), 1u);

  // The app's save and another source's sample both reach the observer of their type alone.
  save(sample(QuantityTypeIdentifier::bodyMass, 70, 1000));
  HealthStore::addSample(sample(QuantityTypeIdentifier::bodyMass, 71, 2000));
  // Lets the pending deliveries finish, so that the list can be read below without taking the
  // lock.
  clock_->runUntilIdle();
  EXPECT_EQ(heard, (std::vector<std::string>{"mass", "mass"}));
  // Until the app calls them, the completions are owed; a second call counts once.
  EXPECT_EQ(HealthStore::uncompletedObserverDeliveries(), 2u);
  held[0]();
  held[0]();
  EXPECT_EQ(HealthStore::uncompletedObserverDeliveries(), 1u);
  held[1]();
  EXPECT_EQ(HealthStore::uncompletedObserverDeliveries(), 0u);

  // A refused save tells nobody; a stopped query hears nothing more.
  HealthStore::setAuthorizationStatus(QuantityTypeIdentifier::bodyMass,
                                      AuthorizationStatus::sharingDenied);
  // The observer is still running here and save() waits until all work is done, so the silence
  // comes from the refusal and not from the stop that follows.
  save(sample(QuantityTypeIdentifier::bodyMass, 72, 3000));
  store_->stop(mass);
  EXPECT_EQ(HealthStore::observerQueryCount(QuantityTypeIdentifier::bodyMass), 0u);
  HealthStore::addSample(sample(QuantityTypeIdentifier::bodyMass, 73, 4000));
  clock_->runUntilIdle();
  EXPECT_EQ(heard.size(), 2u);

  // Without health data no query starts.
  HealthStore::setHealthDataAvailable(false);
  // An id of 0 marks a query that was not started.
  EXPECT_EQ(store_->executeObserverQuery(QuantityTypeIdentifier::bodyMass, listen("late")).id, 0u);
}

}  // namespace
