// The app's gateway to the health store: the data-type ids and units, the permission request and
// its answers, the per-type test, writes that look into the reading's window first (twice gives
// once), deletes of what the window holds (a failed lookup is no success), every path answering
// exactly once, the kept failures (one entry per distinct failure, logged and reported once,
// cleared by the matching success, safe against callbacks racing) and the protected-data check.
#include <atomic>
#include <thread>

#include "health/HealthAppManager.h"
#include "logging/CrashReporter.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/Application.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Date;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::Sample;
using platform::health::Unit;
using vantaline::AppleHealthError;
using vantaline::AppleHealthErrorType;
using vantaline::CorelationObject;
using vantaline::CrashReporter;
using vantaline::HealthAppManager;
using T = platform::health::SampleTypeIdentifier;

// A whole second, on which the window tests rest: kNoon + 0.4 and kNoon + 0.5 stay inside that
// second, while kNoon + 1 and kNoon + 5 leave it.
constexpr double kNoon = 1699963200;  // 14 November 2023, 12:00:00 UTC

// The tests call the gateway, run the clock by hand until the answer arrives, and then check three
// places: the samples in the store, the kept failures and the breadcrumbs. Store conditions such
// as statuses, failures and availability are set through static HealthStore calls, not through
// store_.
class HealthStoreGatewayTest : public DataTest {
 protected:
  // The base set-up runs first because the manager used on the next line and the clock used by the
  // helpers come from it. If the database does not open, the ASSERT leaves SetUp early and the
  // test body is not run.
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    // Without this flag the per-type test answers false even where the store has granted sharing,
    // so it is set here together with a grant for each type. Tests about refusal take back one or
    // the other.
    platform::UserDefaults::standard()->setBool(true, "authorised");
    for (auto type : platform::health::allTypes())
      HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
    store_ = HealthStore::create();
  }

  // Runs the clock until the completion came; its answers (exactly one is expected).
  struct Answers {
    // Atomic because the completion may run on another thread than the one polling it in settle.
    std::atomic<int> calls{0};
    // Starts as false, so an answer that never came looks like a refusal. A test that expects
    // false therefore also has to check the call count.
    bool ok = false;
    std::optional<platform::Error> error;
  };
  // The completion holds the shared pointer by value, so the answers outlive the test's own handle
  // if a callback arrives late.
  HealthAppManager::Completion into(const std::shared_ptr<Answers>& answers) {
    return [answers](bool ok, std::optional<platform::Error> error) {
      answers->ok = ok;
      answers->error = error;
      // Counted last: whoever sees calls above zero also sees the ok and error written before it.
      ++answers->calls;
    };
  }
  // Needs answers whose completion was already handed to the gateway. If none comes within the
  // limit, the count stays 0 and the check below fails, so a lost answer is reported and does not
  // hang the test.
  void settle(const std::shared_ptr<Answers>& answers) {
    clock_->clock().runUntil([&] { return answers->calls.load() > 0; }, 30.0);
    // Runs whatever is still queued after the first answer. Without it a second call of the
    // completion would come too late to be counted, and the check for exactly one would prove
    // little.
    clock_->clock().runUntilIdle();
    EXPECT_EQ(answers->calls.load(), 1);
  }
  // Saves with no end date and with fixed metadata, which a later test reads back. The temporary
  // manager is gone before settle runs the clock, so the write must not depend on that object
  // staying alive.
  std::shared_ptr<Answers> saveQuantity(T type, double value, double at) {
    auto answers = std::make_shared<Answers>();
    HealthAppManager().saveQuantitySample(type, value, Date(at), std::nullopt,
                                          platform::Dictionary{{"Sequence no", 3}}, into(answers));
    settle(answers);
    return answers;
  }
  // Reads back what the store holds for one type, from any source. The range from 1970 to
  // Date(4e9), in the year 2096, covers every date used here. The callback writes to locals of
  // this method, so it has to finish before the return; done is set after found for the same
  // reason as the counter in Answers.
  std::vector<Sample> samples(T type) {
    std::atomic<bool> done{false};
    std::vector<Sample> found;
    store_->samples(type, Date(0), Date(4e9), [&](std::vector<Sample> s, auto) {
      found = std::move(s);
      done = true;
    });
    EXPECT_TRUE(clock_->clock().runUntil([&] { return done.load(); }, 10.0));
    return found;
  }
  // Builds a sample of zero length with the unit that fits its type. Tests hand it straight to the
  // store, past the gateway, so no lookup or completion is involved.
  static Sample otherApp(T type, double value, double at) {
    Sample s;
    s.type = type;
    s.value = value;
    s.unit = platform::health::unitOf(type);
    s.startDate = Date(at);
    s.endDate = Date(at);
    // A foreign source shows that lookups and deletes go by type and time and are not limited to
    // the app's own samples.
    s.source = {"Other", "com.example.other"};
    return s;
  }
  // Keeps just the breadcrumbs with one of the two phrases, in logged order, so tests can compare
  // the whole list exactly even when other code leaves breadcrumbs too.
  static std::vector<std::string> healthLines() {
    std::vector<std::string> out;
    for (const auto& line : CrashReporter::shared().breadcrumbs())
      if (line.find("Apple Health") != std::string::npos ||
          line.find("Protected Data") != std::string::npos)
        out.push_back(line);
    return out;
  }
  // Shortens each kept failure to type and object type, for example "write:-" when no object type
  // is stored. A missing or undecodable list gives an empty result, so tests that must tell those
  // apart call storedErrors directly.
  static std::vector<std::string> kinds() {
    std::vector<std::string> out;
    // value_or returns the list by value, so the loop keeps it alive after the temporary optional
    // is gone.
    for (const auto& entry :
         HealthAppManager::storedErrors().value_or(std::vector<AppleHealthError>{}))
      out.push_back(entry.type + ":" + entry.objectType.value_or("-"));
    return out;
  }

  // Used only for reading back. The gateway is never handed this object, so the tests rely on
  // separate stores showing the same data.
  std::shared_ptr<HealthStore> store_;
};

TEST_F(HealthStoreGatewayTest, DataTypeIdsAndUnits) {
  // Ids outside the known set, here 12 and -1, must give no type instead of falling back to some
  // default. The optional on the expected side lets them go through the same loop.
  const std::vector<std::pair<int64_t, std::optional<T>>> ids{{0, T::bloodPressureSystolic},
                                                              {2, T::heartRate},
                                                              {3, T::activeEnergyBurned},
                                                              {4, T::stepCount},
                                                              {5, T::distanceWalkingRunning},
                                                              {9, T::sleepAnalysis},
                                                              {11, T::bodyTemperature},
                                                              {12, std::nullopt},
                                                              {-1, std::nullopt}};
  for (const auto& [id, type] : ids)
    EXPECT_EQ(HealthAppManager::sampleType(id), type) << id;

  const std::vector<std::pair<std::string, Unit>> units{
      {"HKQuantityTypeIdentifierBloodPressureDiastolic", Unit::millimeterOfMercury},
      {"HKCorrelationTypeIdentifierBloodPressure", Unit::millimeterOfMercury},  // not listed
      {"HKCategoryTypeIdentifierSleepAnalysis", Unit::minute},
      {"HKQuantityTypeIdentifierStepCount", Unit::count},
      {"HKQuantityTypeIdentifierDistanceWalkingRunning", Unit::kilometer},
      {"HKQuantityTypeIdentifierActiveEnergyBurned", Unit::kilocalorie},
      {"HKQuantityTypeIdentifierHeartRate", Unit::countPerMinute},
      {"HKQuantityTypeIdentifierOxygenSaturation", Unit::percent},
      // Without a profile of the signed-in user.
      {"HKQuantityTypeIdentifierBodyTemperature", Unit::degreeFahrenheit},
  };
  for (const auto& [identifier, unit] : units)
    EXPECT_EQ(HealthAppManager::unit(identifier), unit) << identifier;
  // A heart rate identifier still yields the blood pressure correlation, so the argument does not
  // have to name a blood pressure type.
  EXPECT_EQ(HealthAppManager::correlationType("HKQuantityTypeIdentifierHeartRate"),
            T::bloodPressureCorrelation);
}

TEST_F(HealthStoreGatewayTest, ThePermissionAnswerIsMappedAndAGrantClearsOnlyAuthorisationEntries) {
  auto request = [&] {
    auto answers = std::make_shared<Answers>();
    HealthAppManager::shared().requestAuthorisation(into(answers));
    settle(answers);
    return answers;
  };
  // The fields run from the type through the message in third place to the object type in last
  // place; the two left empty are optional. One entry of each kind is seeded so that the grant can
  // be seen to remove the first and spare the second.
  HealthAppManager::saveErrors({{"authorization", {}, "Denied.", {}, {}},
                                {"write", {}, "Full.", {}, "HKQuantityTypeIdentifierHeartRate"}});
  auto granted = request();
  EXPECT_TRUE(granted->ok);
  EXPECT_FALSE(granted->error);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"write:HKQuantityTypeIdentifierHeartRate"}));

  // Code 5 counts as a refusal: the caller gets false without an error, yet the failure is still
  // added to the kept list.
  HealthStore::setAuthorizationErrorCode(5);
  auto refused = request();
  EXPECT_FALSE(refused->ok);
  EXPECT_FALSE(refused->error);
  EXPECT_EQ(kinds().back(), "authorization:-");  // recorded

  // Code 1, unlike code 5, does reach the caller as an error, under the permission domain and with
  // its code unchanged.
  HealthStore::setAuthorizationErrorCode(1);
  auto permission = request();
  EXPECT_FALSE(permission->ok);
  ASSERT_TRUE(permission->error);
  EXPECT_EQ(permission->error->domain(), "PermissionErrorDomain");
  EXPECT_EQ(permission->error->code(), 1);

  // Error code 1 is still set at this point, so the different domain and code below also show that
  // the availability answer takes precedence over it.
  HealthStore::setHealthDataAvailable(false);
  auto unavailable = request();
  EXPECT_FALSE(unavailable->ok);
  ASSERT_TRUE(unavailable->error);
  EXPECT_EQ(unavailable->error->domain(), "healthDataUnavailable");
  EXPECT_EQ(unavailable->error->code(), -190);
}

TEST_F(HealthStoreGatewayTest, TheLinkSwitchAndThePerTypeTest) {
  auto defaults = platform::UserDefaults::standard();
  // Takes back the flag from SetUp, since recording statuses must not create it where it was never
  // set.
  defaults->removeObjectForKey("authorised");
  // Statuses of every written type count, not only the weight types.
  for (auto type : platform::health::allTypes())
    HealthStore::setAuthorizationStatus(type, type == T::stepCount
                                                  ? AuthorizationStatus::sharingDenied
                                                  : AuthorizationStatus::notDetermined);
  HealthAppManager::shared().recordAuthorisationStatuses();
  EXPECT_TRUE(defaults->objectForKey("authorised").isAbsent());  // absent stays absent
  // The same statuses with the flag present: one denied type among undetermined ones is enough for
  // it to stay true.
  defaults->setBool(true, "authorised");
  HealthAppManager::shared().recordAuthorisationStatuses();
  EXPECT_TRUE(defaults->boolForKey("authorised"));
  defaults->setObject(platform::Value("yes"), "authorised");
  EXPECT_FALSE(HealthAppManager::isAuthorised());  // not a Bool

  defaults->setBool(true, "authorised");
  // Diastolic is still undetermined from the loop above. Blood pressure needs both parts, so this
  // single grant must not be enough.
  HealthStore::setAuthorizationStatus(T::bloodPressureSystolic,
                                      AuthorizationStatus::sharingAuthorized);
  EXPECT_FALSE(HealthAppManager::shared().isBloodPressureSharingAuthorised());  // one of two
  HealthStore::setAuthorizationStatus(T::bloodPressureDiastolic,
                                      AuthorizationStatus::sharingAuthorized);
  EXPECT_TRUE(HealthAppManager::shared().isBloodPressureSharingAuthorised());
  // Both grants stay in place and only the flag changes, which shows that it overrides the store's
  // own statuses.
  defaults->setBool(false, "authorised");
  EXPECT_FALSE(HealthAppManager::shared().isBloodPressureSharingAuthorised());
  EXPECT_FALSE(HealthAppManager::isSharingAuthorised(T::bloodPressureSystolic));
}

TEST_F(HealthStoreGatewayTest, AWindowHoldingASampleOfTheTypeCountsAsWritten) {
  EXPECT_TRUE(saveQuantity(T::heartRate, 70, kNoon)->ok);
  // The value differs, 71 against 70, but type and second are the same. The gateway reports
  // success without writing, because the lookup does not compare values.
  auto again = saveQuantity(T::heartRate, 71, kNoon);
  EXPECT_TRUE(again->ok);
  EXPECT_FALSE(again->error);
  // ASSERT, not EXPECT, because the next line indexes the first sample.
  ASSERT_EQ(samples(T::heartRate).size(), 1u);
  EXPECT_EQ(samples(T::heartRate)[0].metadata, (platform::Dictionary{{"Sequence no", 3}}));

  // Another app's sample within the second blocks the write; one a second later does not.
  HealthStore::addSample(otherApp(T::stepCount, 10, kNoon + 0.5));
  EXPECT_TRUE(saveQuantity(T::stepCount, 99, kNoon)->ok);
  EXPECT_TRUE(saveQuantity(T::stepCount, 99, kNoon + 1)->ok);
  // Two means the other app's sample and the one at kNoon + 1. Three would mean that the save at
  // kNoon was written although it answered true in either case.
  EXPECT_EQ(samples(T::stepCount).size(), 2u);

  // A sleep record is looked up over its whole span.
  auto sleep = std::make_shared<Answers>();
  HealthAppManager().saveCategorySample(T::sleepAnalysis, 0, Date(kNoon), Date(kNoon + 3600),
                                        std::nullopt, into(sleep));
  settle(sleep);
  auto inside = std::make_shared<Answers>();
  // The stored record runs from 0 to 3600 seconds after noon and this one from 1800 to 1900, so
  // neither starts nor ends at the same time. Only a match by overlap finds it and keeps the count
  // at one.
  HealthAppManager().saveCategorySample(T::sleepAnalysis, 0, Date(kNoon + 1800), Date(kNoon + 1900),
                                        std::nullopt, into(inside));
  settle(inside);
  EXPECT_TRUE(inside->ok);
  EXPECT_EQ(samples(T::sleepAnalysis).size(), 1u);
}

TEST_F(HealthStoreGatewayTest, ACorrelationIsWrittenOnceWithItsMembersJoinedForItsErrors) {
  const std::vector<CorelationObject> reading{{T::bloodPressureSystolic, 121, Date(kNoon)},
                                              {T::bloodPressureDiastolic, 79, Date(kNoon)}};
  // The second run hands over the same reading and must answer true again while the store keeps a
  // single correlation.
  for (int run = 0; run < 2; ++run) {
    auto answers = std::make_shared<Answers>();
    HealthAppManager().saveBloodPressureCorrelation(
        reading, platform::Dictionary{{"Sequence no", 1}}, into(answers));
    settle(answers);
    EXPECT_TRUE(answers->ok);
  }
  auto stored = samples(T::bloodPressureCorrelation);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].objects.size(), 2u);

  HealthStore::setFailure(HealthStore::Operation::save, std::nullopt,
                          platform::health::healthError(9, "The disk is full."));
  auto failed = std::make_shared<Answers>();
  // A minute later than the stored reading. At kNoon the lookup would find the first correlation
  // and answer true, and the save failure set above would never be reached.
  HealthAppManager().saveBloodPressureCorrelation(
      {{T::bloodPressureSystolic, 130, Date(kNoon + 60)},
       {T::bloodPressureDiastolic, 85, Date(kNoon + 60)}},
      std::nullopt, into(failed));
  settle(failed);
  EXPECT_FALSE(failed->ok);
  // One failed correlation makes one entry, not one per member. Its object type joins the member
  // identifiers with a comma, in the order they were passed.
  EXPECT_EQ(kinds(),
            (std::vector<std::string>{"write:HKQuantityTypeIdentifierBloodPressureSystolic,"
                                      "HKQuantityTypeIdentifierBloodPressureDiastolic"}));
}

TEST_F(HealthStoreGatewayTest, PathsWithoutAStoreOrMembersAnswerOnceWithFalse) {
  std::vector<std::shared_ptr<Answers>> all;
  // Returns a copy of the new shared pointer, so later growth of the vector does not affect the
  // one already passed on. The position in the vector is the call order that the trace below
  // prints.
  auto next = [&] { return all.emplace_back(std::make_shared<Answers>()); };
  HealthAppManager().saveBloodPressureCorrelation({}, std::nullopt, into(next()));
  HealthAppManager().deleteBloodPressureCorrelation({}, into(next()));
  // Heart rate is not a category type and sleep analysis, in the next call, is not a quantity
  // type. Each mismatch has to end in an error answer and must not be dropped silently.
  HealthAppManager().saveCategorySample(T::heartRate, 0, Date(kNoon), std::nullopt, std::nullopt,
                                        into(next()));
  HealthAppManager().saveQuantitySample(T::sleepAnalysis, 0, Date(kNoon), std::nullopt,
                                        std::nullopt, into(next()));
  // Switched off only after the first four calls, so those were made with the store available and
  // fail for their own reasons. The last two then cover a save and a delete without a store.
  HealthStore::setHealthDataAvailable(false);
  HealthAppManager().saveQuantitySample(T::heartRate, 60, Date(kNoon), std::nullopt, std::nullopt,
                                        into(next()));
  HealthAppManager().deleteQuantitySamples(T::heartRate, 60, Date(kNoon), std::nullopt,
                                           std::nullopt, into(next()));
  clock_->clock().runUntilIdle();
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    // One drain served all six calls, so this count catches both a path that never answered and
    // one that answered twice.
    EXPECT_EQ(all[i]->calls.load(), 1);
    EXPECT_FALSE(all[i]->ok);
    EXPECT_TRUE(all[i]->error);
  }
}

TEST_F(HealthStoreGatewayTest, DeletesRemoveTheWindowAndAFailedLookupIsNoSuccess) {
  HealthStore::addSample(otherApp(T::bodyMass, 70, kNoon));
  HealthStore::addSample(otherApp(T::bodyMass, 71, kNoon + 0.4));
  HealthStore::addSample(otherApp(T::bodyMass, 72, kNoon + 5));
  auto deleted = std::make_shared<Answers>();
  // The value passed is 0, which matches none of the stored 70, 71 and 72: the time window decides
  // what goes, not the value.
  HealthAppManager().deleteQuantitySamples(T::bodyMass, 0, Date(kNoon), std::nullopt, std::nullopt,
                                           into(deleted));
  settle(deleted);
  EXPECT_TRUE(deleted->ok);
  ASSERT_EQ(samples(T::bodyMass).size(), 1u);  // both in the second went

  HealthStore::setFailure(HealthStore::Operation::query, T::bodyMass,
                          platform::health::healthError(7, "Locked."));
  auto failed = std::make_shared<Answers>();
  HealthAppManager().deleteQuantitySamples(T::bodyMass, 0, Date(kNoon + 5), std::nullopt,
                                           std::nullopt, into(failed));
  settle(failed);
  EXPECT_FALSE(failed->ok);  // the caller must not mark the reading as removed
  ASSERT_TRUE(failed->error);
  EXPECT_EQ(failed->error->code(), 7);
  // Lifted before samples looks up the same type, so the count of one shows that the failed delete
  // removed nothing.
  HealthStore::setFailure(HealthStore::Operation::query, T::bodyMass, std::nullopt);
  EXPECT_EQ(samples(T::bodyMass).size(), 1u);
}

TEST_F(HealthStoreGatewayTest, ASuccessClearsOnlyThatTypesWriteEntries) {
  // Each seeded entry differs from a heart rate write failure in one respect: the first in its
  // kind, the second in having no object type, the third in its type. All three must survive the
  // success below.
  HealthAppManager::saveErrors({{"read", {}, "Locked.", {}, "HKQuantityTypeIdentifierHeartRate"},
                                {"write", {}, "Full.", {}, std::nullopt},
                                {"write", {}, "Full.", {}, "HKQuantityTypeIdentifierStepCount"}});
  HealthStore::setFailure(HealthStore::Operation::save, T::heartRate,
                          platform::health::healthError(9, "The disk is full."));
  auto failed = saveQuantity(T::heartRate, 70, kNoon);
  EXPECT_FALSE(failed->ok);
  ASSERT_TRUE(failed->error);
  EXPECT_EQ(kinds().back(), "write:HKQuantityTypeIdentifierHeartRate");
  HealthStore::setFailure(HealthStore::Operation::save, T::heartRate, std::nullopt);
  // The same reading at the same time. The failed attempt left no sample in the window, so this
  // one is really written and clears its entry.
  EXPECT_TRUE(saveQuantity(T::heartRate, 70, kNoon)->ok);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"read:HKQuantityTypeIdentifierHeartRate", "write:-",
                                               "write:HKQuantityTypeIdentifierStepCount"}));
}

TEST_F(HealthStoreGatewayTest, AFailureIsKeptOnceLoggedEachTimeAndReportedOnce) {
  const auto full = platform::health::healthError(9, "The disk is full.");
  // The second pass is identical in message, kind and object type, so it adds no entry and no
  // report, only another log line.
  for (int i = 0; i < 2; ++i)
    HealthAppManager::recordError(full, AppleHealthErrorType::write,
                                  std::string("HKQuantityTypeIdentifierBodyMass"));
  HealthAppManager::recordError(full, AppleHealthErrorType::read,
                                std::string("HKQuantityTypeIdentifierBodyMass"));
  HealthAppManager::recordError(full, AppleHealthErrorType::write, std::nullopt);
  // A call without an error leaves no trace: no entry, no line and no report appear for it below.
  HealthAppManager::recordError(std::nullopt, AppleHealthErrorType::write, std::nullopt);
  HealthAppManager::recordError(platform::health::healthError(5, "Not determined."),
                                AppleHealthErrorType::authorization, std::nullopt);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"write:HKQuantityTypeIdentifierBodyMass",
                                               "read:HKQuantityTypeIdentifierBodyMass", "write:-",
                                               "authorization:-"}));
  // Five calls carried an error and give five lines. The repeat is worded as an existing error,
  // and a missing object type leaves the end of the line empty.
  EXPECT_EQ(
      healthLines(),
      (std::vector<std::string>{
          "Apple Health Error - The disk is full., Error Type - write Object Type - "
          "HKQuantityTypeIdentifierBodyMass",
          "Apple Health Existing Error - The disk is full., Error Type - write Object "
          "Type - HKQuantityTypeIdentifierBodyMass",
          "Apple Health Error - The disk is full., Error Type - read Object Type - "
          "HKQuantityTypeIdentifierBodyMass",
          "Apple Health Error - The disk is full., Error Type - write Object Type - ",
          "Apple Health Error - Not determined., Error Type - authorization Object Type - "}));
  // Four, not five: the repeated write failure was logged again but not reported again.
  EXPECT_EQ(CrashReporter::shared().recordedErrors().size(), 4u);
  const auto stored = HealthAppManager::storedErrors();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->front().message, "The disk is full.");
  EXPECT_FALSE(stored->front().title);
  // The error carried code 9, but recordError does not keep it in the entry.
  EXPECT_FALSE(stored->front().errorCode);
}

TEST_F(HealthStoreGatewayTest, TheStoredListDecodesOnlyWhenEveryEntryHasAType) {
  auto defaults = platform::UserDefaults::standard();
  // Writes raw JSON under the list's key, past the encoder, so that malformed lists can be tried
  // as well.
  auto put = [&](const std::string& json) {
    defaults->setObject(platform::Value(platform::Data::fromString(json)), "appleHealthErrorKey");
  };
  put(R"([{"type":"read","message":"Locked."}])");
  auto decoded = HealthAppManager::storedErrors();
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 1u);
  EXPECT_FALSE((*decoded)[0].title);
  EXPECT_FALSE((*decoded)[0].objectType);
  // Absent optional fields are left out when encoding, so the text comes back exactly as it was
  // stored.
  EXPECT_EQ(AppleHealthError::encode(*decoded), R"([{"type":"read","message":"Locked."}])");

  // The second entry lacks a type, and that discards the whole list; the first entry is not
  // returned on its own.
  put(R"([{"type":"read"},{"message":"Locked."}])");
  EXPECT_FALSE(HealthAppManager::storedErrors());
  // The undecodable value gives way to a fresh list of one.
  HealthAppManager::recordError(platform::health::healthError(9, "Full."),
                                AppleHealthErrorType::write, std::nullopt);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"write:-"}));
  defaults->setObject(platform::Value("not data"), "appleHealthErrorKey");
  EXPECT_FALSE(HealthAppManager::storedErrors());
}

TEST_F(HealthStoreGatewayTest, FailuresReportedAtOnceFromManyQueuesAreAllKept) {
  constexpr int kThreads = 8;
  constexpr int kEach = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // The numbers run from 0 to 79 without repeats; thread 3 at step 4, for example, records
      // "Failure 34". Distinct messages matter, since equal ones would be merged and the final
      // count could not reveal a lost entry.
      for (int i = 0; i < kEach; ++i)
        HealthAppManager::recordError(
            platform::health::healthError(9, "Failure " + std::to_string(t * kEach + i)),
            AppleHealthErrorType::read, std::nullopt);
    });
  // All threads must be joined before the list is read, and before the vector is destroyed, as
  // destroying a joinable thread ends the program.
  for (auto& thread : threads)
    thread.join();
  ASSERT_TRUE(HealthAppManager::storedErrors());
  // Recording reads the list, adds to it and stores it again. If two threads interleaved there,
  // one entry would overwrite the other and fewer than 80 would remain.
  EXPECT_EQ(HealthAppManager::storedErrors()->size(), size_t{kThreads * kEach});
}

TEST_F(HealthStoreGatewayTest, TheProtectedDataCheckAnswersOnTheMainQueue) {
  for (bool available : {true, false}) {
    SCOPED_TRACE(available);
    platform::ApplicationState::shared().setProtectedDataAvailable(available);
    // Fresh for each pass and captured by reference, so the callback has to run before the pass
    // ends; the main run loop is drained below for that.
    std::optional<bool> answer;
    bool onMain = false;
    HealthAppManager::checkProtectedDataAvailable(
        "HKQuantityTypeIdentifierStepCount", [&](bool value) {
          answer = value;
          onMain = platform::DispatchQueue::currentLabel() == platform::DispatchQueue::mainLabel;
        });
    EXPECT_FALSE(answer);  // asynchronously
    platform::RunLoop::main().runUntilIdle();
    // An empty optional never equals a bool, so a missing answer fails here even when false is
    // expected.
    EXPECT_EQ(answer, available);
    EXPECT_TRUE(onMain);
  }
  // One line for two passes: the check logs only when protected data is unavailable.
  EXPECT_EQ(healthLines(),
            (std::vector<std::string>{"HealthAppManager: Protected Data Unavailable for "
                                      "HKQuantityTypeIdentifierStepCount"}));
}

TEST_F(HealthStoreGatewayTest, TheHealthAppOpensOrElseItsStorePage) {
  auto& application = platform::ui::Application::shared();
  // Fetches the list anew at each call. It is not cleared between the steps, so each expectation
  // includes the earlier openings.
  const auto opened = [&] { return application.openedURLs(); };
  application.setOpenableSchemes({});
  EXPECT_FALSE(HealthAppManager::canOpenHealthApp());
  HealthAppManager::openHealthApp();
  EXPECT_TRUE(opened().empty()) << "nothing when the app cannot be opened";

  application.setOpenableSchemes({"health", "https"});
  EXPECT_TRUE(HealthAppManager::canOpenHealthApp());
  HealthAppManager::openHealthApp();
  EXPECT_EQ(opened(), (std::vector<std::string>{HealthAppManager::healthAppURL()}));

  // The scheme still counts as openable, but opening it now fails. The list records that attempt
  // too: the first success, the failed second try, then the store page as the fallback.
  application.setFailingOpenSchemes({"health"});
  HealthAppManager::openHealthApp();
  EXPECT_EQ(opened(), (std::vector<std::string>{HealthAppManager::healthAppURL(),
                                                HealthAppManager::healthAppURL(),
                                                HealthAppManager::healthAppStorePageURL()}));
  // The application object is shared, so both settings are put back to empty for whatever test
  // runs next.
  application.setFailingOpenSchemes({});
  application.setOpenableSchemes({});
}

}  // namespace
}  // namespace apptest
