// The health store's days of activity: the record's dictionary forms (both ways against the
// golden upload), storing a day only when it changed since its upload (a key lookup, never a pass
// over every stored day), and the import: the window (1 May 2021 on the first import, else the
// last 8 local days), the per-day merge of steps, distance and energy with their sources, failed
// reads that store nothing yet answer true, and launchers that finish once whatever happens.
#include <gtest/gtest.h>

#include <atomic>

#include "base/ZKMUUIDs.h"
#include "data/CurrentAppVersion.h"
#include "health/AppleHealthActivity.h"
#include "health/HealthAppManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Fixtures.h"
#include "tests/VitalDataTestSupport.h"

namespace apptest {
namespace {

using platform::Date;
using platform::Dictionary;
using platform::Value;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using vantaline::AppleHealthActivity;
using vantaline::HealthAppManager;
using T = platform::health::SampleTypeIdentifier;

// 2023-11-15 00:00 in Tokyo, in seconds; the virtual clock stands at 07:13:20 that day.
constexpr int64_t kTodaySeconds = 1699974000;
// One day in seconds (24 × 60 × 60). Tokyo keeps no daylight saving time, so kTodaySeconds minus a
// whole number of these is again a local midnight, which the tests rely on to name earlier days.
constexpr int64_t kDaySeconds = 86400;

// One measurement of a day, reaching from the day's start to the start of the next: a start of
// 1699974000 gives an end of 1700060400.
Dictionary part(int64_t start, double measurement) {
  return Dictionary{{"startDate", Value(start)},
                    {"endDate", Value(start + kDaySeconds)},
                    {"measurement", Value(measurement)}};
}

// A day as the import assembles it (seconds).
Dictionary importedDay(int64_t start,
                       std::optional<double> steps,
                       std::optional<double> distance = std::nullopt,
                       std::optional<double> calories = std::nullopt) {
  Dictionary d{{"startDate", Value(start)}, {"createdDate", Value(start)}};
  // A measurement that is absent leaves its key out, while one of 0.0 sets it. The test of changed
  // days depends on that difference.
  if (steps)
    d.set("steps", Value(part(start, *steps)));
  if (distance)
    d.set("distance", Value(part(start, *distance)));
  if (calories)
    d.set("caloriesBurned", Value(part(start, *calories)));
  return d;
}

// Runs the activity import against the simulated health store, with the phone linked to it and all
// three types allowed. Helpers take seconds and turn them into the milliseconds the stored days
// are keyed by. A sync timestamp of 0 stands for a day still to be uploaded, and markUploaded()
// sets it to 1 so that a later rewrite shows.
class AppleHealthActivityTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    // The link to the health store is this default, separate from the authorisation each sample
    // type has below. A test that resets the phone must set both again.
    platform::UserDefaults::standard()->setBool(true, "authorised");
    for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned})
      HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  }

  // The stored day that begins at this second, or nullopt. The refresh comes first because the
  // import may have written the day through another connection.
  std::optional<AppleHealthActivity> stored(int64_t startSeconds) {
    database_->refresh();
    return AppleHealthActivity::find(startSeconds * 1000, true, database_.get());
  }
  // Gives the stored day a sync timestamp other than 0, as if it had been uploaded. The day must
  // already be stored: the inner ASSERT leaves only the write block, yet still fails the test.
  void markUploaded(int64_t startSeconds) {
    ASSERT_TRUE(database_->write([&] {
      auto day = AppleHealthActivity::find(startSeconds * 1000, true, database_.get());
      ASSERT_TRUE(day);
      day->setSyncTimestamp(1);
    }));
  }
  // Another app's sample of the type at `at` (seconds).
  static void otherApp(T type, double value, double at, const std::string& source) {
    platform::health::Sample s;
    // The sample lasts 60 seconds, so it must start at least a minute before midnight to lie
    // within one day.
    s.type = type;
    s.value = value;
    s.unit = platform::health::unitOf(type);
    s.startDate = Date(at);
    s.endDate = Date(at + 60);
    // The source has a name and a bundle identifier, here "Phone" and "com.example.Phone". The
    // name is what a stored day lists in its data source.
    s.source = {source, "com.example." + source};
    HealthStore::addSample(s);
  }
  // Runs the read from `from` until it answered; its answer.
  std::optional<bool> read(Date from) {
    std::optional<bool> answer;
    std::atomic<int> calls{0};
    HealthAppManager::shared().readDailyActivity(from, [&](bool ok) {
      // The answer is set before the count rises, because the wait below ends on the count.
      answer = ok;
      ++calls;
    });
    clock_->clock().runUntil([&] { return calls.load() > 0; }, 30.0);
    // Exactly one answer is allowed: 0 means the 30 seconds of the test clock ran out, 2 that the
    // handler was called twice.
    EXPECT_EQ(calls.load(), 1);
    return answer;
  }
  // The errors the manager has stored, each as "type:objectType", with "-" for a missing object
  // type. No stored list reads as an empty one, so a test can compare the whole result.
  static std::vector<std::string> kinds() {
    std::vector<std::string> out;
    for (const auto& entry :
         HealthAppManager::storedErrors().value_or(std::vector<vantaline::AppleHealthError>{}))
      out.push_back(entry.type + ":" + entry.objectType.value_or("-"));
    return out;
  }
};

TEST_F(AppleHealthActivityTest, ADayUploadsAsTheGoldenFileAndReadsBackFromIt) {
  Dictionary imported = importedDay(kTodaySeconds, 8123.0, 5.9, 312.4);
  imported.set("dataSource", Value("Phone,Watch"));
  auto day = AppleHealthActivity::fromHealthStoreDictionary(imported);
  // The import works in seconds and the record in milliseconds, so 1699974000 becomes
  // 1699974000000.
  EXPECT_EQ(day.startDate(), kTodaySeconds * 1000);
  EXPECT_EQ(day.steps()->endDate(), (kTodaySeconds + kDaySeconds) * 1000);
  // The time zone is kept as text holding the offset from UTC in seconds; Tokyo's 9 hours are 9 ×
  // 3600 = 32400.
  EXPECT_EQ(day.timeZone(), "32400");
  Dictionary upload = day.serverDictionary();
  // The upload names the app version only when there is one to name, so the key is compared with
  // the version's presence before it is erased.
  EXPECT_EQ(upload.contains("appVersion"), vantaline::currentAppVersion().has_value());
  // These two values depend on the phone and the build, so they cannot stand in a golden file and
  // are taken out before the comparison.
  upload.erase("phoneIdentifier");
  upload.erase("appVersion");
  auto text = platform::Json::serialize(Value(upload), {.prettyPrinted = true});
  ASSERT_TRUE(text);
  auto golden = platform::files::readFile(platform::testing::fixturesFolder() /
                                          "AppleHealthActivityUpload.json");
  ASSERT_TRUE(golden);
  // The serialised text has no newline at its end but the golden file has one, so it is added
  // here.
  EXPECT_EQ(*text + "\n", golden->toString());

  auto parsed = platform::Json::parse(golden->toString());
  ASSERT_TRUE(parsed && parsed->asDictionary());
  auto downloaded = AppleHealthActivity::fromServerDictionary(*parsed->asDictionary());
  Dictionary again = downloaded.serverDictionary();
  again.erase("phoneIdentifier");
  again.erase("appVersion");
  // Reading the golden file and writing it again must give the same dictionary, so no field is
  // lost or altered on the way in. The two erased keys are out on both sides.
  EXPECT_EQ(again, upload);

  // What a download leaves out takes the defaults, not the phone's values.
  Dictionary sparse{
      {"measurementDateFrom", Value(kTodaySeconds * 1000)},
      {"steps", Value(Dictionary{{"startDate", Value(int64_t{0})}, {"measurement", Value(10.0)}})}};
  // This download holds only the day's start and a steps part without an end date, so the other
  // fields checked below show the record's defaults.
  auto plain = AppleHealthActivity::fromServerDictionary(sparse);
  EXPECT_EQ(plain.appData(), "AH");
  EXPECT_EQ(plain.timeZone(), "");
  EXPECT_EQ(plain.userNumberInDevice(), 1);
  EXPECT_EQ(plain.steps()->startDate(), kTodaySeconds * 1000);  // a part at 0 takes the day's start
  // A part the download did not have stays absent in the next upload instead of turning into a 0.
  EXPECT_FALSE(plain.serverDictionary().contains("distance"));
}

TEST_F(AppleHealthActivityTest, ADayIsStoredWhenItChangedSinceItsUploadOrWasNeverUploaded) {
  // saveIfChanged() answers with the stored day, or with nothing when it skipped the write. This
  // day has a sync timestamp of 0 after the first call, so the second call writes it again
  // although it is equal.
  ASSERT_TRUE(AppleHealthActivity::saveIfChanged(importedDay(kTodaySeconds, 100.0)));
  EXPECT_TRUE(AppleHealthActivity::saveIfChanged(importedDay(kTodaySeconds, 100.0)))
      << "a day never uploaded is replaced";
  markUploaded(kTodaySeconds);
  struct Case {
    const char* name;
    Dictionary day;
    bool stored;
  };
  // The order matters, since each case is compared with the day the one before it left behind. The
  // first leaves 100 steps, the second adds a distance of 0, and the third has 101 steps and no
  // distance again.
  const std::vector<Case> cases{
      {"the same day", importedDay(kTodaySeconds, 100.0), false},
      {"a distance of 0 is not no distance", importedDay(kTodaySeconds, 100.0, 0.0), true},
      {"one more step", importedDay(kTodaySeconds, 101.0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AppleHealthActivity::saveIfChanged(c.day).has_value(), c.stored);
    auto day = stored(kTodaySeconds);
    ASSERT_TRUE(day);
    // A rewritten day falls back to 0 and so waits for upload again, while a skipped one keeps the
    // 1 from markUploaded(). The day is then marked again so that the next case starts from an
    // uploaded one.
    EXPECT_EQ(day->syncTimestamp(), c.stored ? 0 : 1);
    markUploaded(kTodaySeconds);
  }
  // Found by its key, in seconds or milliseconds.
  EXPECT_TRUE(AppleHealthActivity::find(kTodaySeconds, false, database_.get()));
  // The flag says the number is in milliseconds. Passing seconds with it looks for a day in
  // January 1970, and none is stored there.
  EXPECT_FALSE(AppleHealthActivity::find(kTodaySeconds, true, database_.get()));
  // Without a database the lookup finds nothing rather than failing.
  EXPECT_FALSE(AppleHealthActivity::find(kTodaySeconds, false, nullptr));
}

TEST_F(AppleHealthActivityTest, TheImportReadsFromTheFirstOfMayThenTheLastEightDays) {
  auto start = HealthAppManager::activityImportStart();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->timeIntervalSince1970, 1619794800);  // 2021-05-01 00:00 in Tokyo
  // One stored day is enough to end the first import, even one 20 days old that lies outside the
  // short window itself.
  ASSERT_TRUE(
      AppleHealthActivity::saveIfChanged(importedDay(kTodaySeconds - 20 * kDaySeconds, 5.0)));
  start = HealthAppManager::activityImportStart();
  ASSERT_TRUE(start);
  // The start is the clock's present moment less 7 days, 1699395200, which is 07:13:20 and not
  // midnight. The sample below lies at 1699369260, before that moment, so it is found only because
  // the read goes back to the start of its local day.
  EXPECT_EQ(start->timeIntervalSince1970, 1700000000 - 7 * kDaySeconds);

  // The week-old day counts whole; the day before it is outside.
  otherApp(T::stepCount, 70, kTodaySeconds - 7 * kDaySeconds + 60, "Phone");
  otherApp(T::stepCount, 80, kTodaySeconds - 8 * kDaySeconds + 60, "Phone");
  EXPECT_EQ(read(*start), true);
  EXPECT_TRUE(stored(kTodaySeconds - 7 * kDaySeconds));
  EXPECT_FALSE(stored(kTodaySeconds - 8 * kDaySeconds));
}

TEST_F(AppleHealthActivityTest, DaysAreMergedWithTheirSourcesAndUnchangedDaysSkipped) {
  // Three days of another app and a watch, one without distance or energy.
  for (int d = 1; d <= 3; ++d) {
    // One o'clock in the morning of the day `d` days ago, well inside the local day.
    const double at = static_cast<double>(kTodaySeconds - d * kDaySeconds + 3600);
    otherApp(T::stepCount, 1000.0 * d, at, "Phone");
    otherApp(T::stepCount, 10, at + 120, "Watch");
    // The second day gets steps only, to show that a missing distance or energy stays absent and
    // does not keep the day from being stored.
    if (d != 2) {
      otherApp(T::distanceWalkingRunning, 0.5 * d, at, "Phone");
      otherApp(T::activeEnergyBurned, 20.0 * d, at, "Phone");
    }
  }
  // This day has a distance but no steps, so it must not be stored. The count of 3 below would be
  // 4 if it were.
  otherApp(T::distanceWalkingRunning, 9, static_cast<double>(kTodaySeconds - 5 * kDaySeconds),
           "Phone");
  EXPECT_EQ(read(Date(static_cast<double>(kTodaySeconds - 10 * kDaySeconds))), true);
  database_->refresh();
  EXPECT_EQ(database_->objects<AppleHealthActivity>().count(), 3u) << "no steps, no day";
  auto first = stored(kTodaySeconds - kDaySeconds);
  ASSERT_TRUE(first);
  // The steps of both sources are added up: 1000 from the phone and 10 from the watch.
  EXPECT_EQ(first->steps()->measurement(), 1010.0);
  EXPECT_EQ(first->distance()->measurement(), 0.5);
  EXPECT_EQ(first->caloriesBurned()->measurement(), 20.0);
  // The names of both sources are joined by a comma, each once.
  EXPECT_EQ(first->dataSource(), "Phone,Watch");
  EXPECT_EQ(first->createdDate(), (kTodaySeconds - kDaySeconds) * 1000);
  EXPECT_EQ(first->steps()->startDate(), (kTodaySeconds - kDaySeconds) * 1000);
  EXPECT_EQ(first->steps()->endDate(), kTodaySeconds * 1000);
  auto second = stored(kTodaySeconds - 2 * kDaySeconds);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->distance());
  EXPECT_FALSE(second->caloriesBurned());

  // Unchanged days are not written again; one more step replaces its day.
  for (int d = 1; d <= 3; ++d)
    markUploaded(kTodaySeconds - d * kDaySeconds);
  const int64_t before = stored(kTodaySeconds - 3 * kDaySeconds)->updatedTimestamp();
  // Time has to pass before the second import, or a day written again could carry the same update
  // time as before and go unnoticed.
  clock_->clock().runFor(5.0);
  otherApp(T::stepCount, 1, static_cast<double>(kTodaySeconds - kDaySeconds + 7200), "Phone");
  EXPECT_EQ(read(Date(static_cast<double>(kTodaySeconds - 10 * kDaySeconds))), true);
  EXPECT_EQ(stored(kTodaySeconds - 3 * kDaySeconds)->updatedTimestamp(), before);
  EXPECT_EQ(stored(kTodaySeconds - 3 * kDaySeconds)->syncTimestamp(), 1);
  // One late step on yesterday makes 1010 + 1 = 1011, so that day alone is replaced and waits for
  // upload again, while the day three days ago keeps its update time and sync mark.
  EXPECT_EQ(stored(kTodaySeconds - kDaySeconds)->steps()->measurement(), 1011.0);
  EXPECT_EQ(stored(kTodaySeconds - kDaySeconds)->syncTimestamp(), 0);
}

// The types do not weigh the same: a failed distance read keeps the day from being stored, a
// failed energy read only leaves the energy out. Both answer true, whereas a denied distance type
// answers false.
TEST_F(AppleHealthActivityTest, FailedReadsStoreNothingButAnswerTrue) {
  using Op = HealthStore::Operation;
  const double at = static_cast<double>(kTodaySeconds - kDaySeconds + 3600);
  otherApp(T::stepCount, 500, at, "Phone");
  otherApp(T::distanceWalkingRunning, 0.4, at, "Phone");
  otherApp(T::activeEnergyBurned, 30, at, "Phone");
  const Date from(static_cast<double>(kTodaySeconds - 3 * kDaySeconds));
  const auto failure = platform::health::healthError(6, "Protected data.");

  HealthStore::setFailure(Op::statistics, T::distanceWalkingRunning, failure);
  EXPECT_EQ(read(from), true);
  // The steps and the energy could be read, yet nothing is stored, so no day is kept that merely
  // looks as if it had no distance.
  EXPECT_FALSE(stored(kTodaySeconds - kDaySeconds));
  EXPECT_EQ(kinds(),
            (std::vector<std::string>{"read:HKQuantityTypeIdentifierDistanceWalkingRunning"}));
  // Passing no error ends the simulated failure. Without this the next read would fail on the
  // distance again and never show the energy's case.
  HealthStore::setFailure(Op::statistics, T::distanceWalkingRunning, std::nullopt);

  HealthStore::setFailure(Op::statistics, T::activeEnergyBurned, failure);
  EXPECT_EQ(read(from), true);
  auto day = stored(kTodaySeconds - kDaySeconds);
  ASSERT_TRUE(day);
  EXPECT_TRUE(day->distance());
  EXPECT_FALSE(day->caloriesBurned());
  EXPECT_EQ(kinds(), (std::vector<std::string>{"read:HKQuantityTypeIdentifierActiveEnergyBurned"}))
      << "the distance read's success cleared its entry";

  // Refused permission is told apart from a failed read: the same call now answers false.
  HealthStore::setAuthorizationStatus(T::distanceWalkingRunning,
                                      AuthorizationStatus::sharingDenied);
  EXPECT_EQ(read(from), false);
}

TEST_F(AppleHealthActivityTest, TheLaunchersFinishOnceAlsoWithTheClockBeforeTheWindow) {
  // Starts two imports one after the other, the first with a follow-up only and the second with a
  // finish handler too, and returns how often each handler ran.
  auto launch = [&] {
    std::atomic<int> followUps{0};
    std::atomic<int> handlers{0};
    std::atomic<int> finishes{0};
    HealthAppManager::shared().importActivity([&] { ++followUps; });
    // A finish with false adds 100, so the expected 1 proves both a single call and a true answer.
    HealthAppManager::shared().importActivity([&] { ++handlers; },
                                              [&](bool ok) { finishes += ok ? 1 : 100; });
    clock_->clock().runUntil([&] { return followUps.load() > 0 && finishes.load() > 0; }, 30.0);
    // Whatever is still queued runs before the counters are read, so a handler called a second
    // time would be counted. It also keeps late callbacks from reaching counters that are gone.
    platform::RunLoop::main().runUntilIdle();
    clock_->clock().runUntilIdle();
    return std::vector<int>{followUps.load(), handlers.load(), finishes.load()};
  };
  otherApp(T::stepCount, 500, static_cast<double>(kTodaySeconds - kDaySeconds), "Phone");
  EXPECT_EQ(launch(), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(stored(kTodaySeconds - kDaySeconds));

  clock_.reset();
  // The clock now stands before 1 May 2021 (1619794800), the day the first import reads from. Both
  // launchers must still finish, and just once.
  clock_.emplace(Date(1600000000.0));  // September 2020
  EXPECT_EQ(launch(), (std::vector<int>{1, 1, 1}));
}

TEST_F(AppleHealthActivityTest, AnUnopenableDatabaseAnswersNothingAndTheImportGoesOn) {
  // The fixture lets go of its own connection before the database is replaced by one it cannot
  // open.
  database_.reset();
  useDatabaseOfAnotherKey();  // resets the phone: the link, the store and the time zone again
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  platform::UserDefaults::standard()->setBool(true, "authorised");
  for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned})
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  // There is a day to import, so the read at the end does meet the database that will not open and
  // still answers true.
  otherApp(T::stepCount, 500, static_cast<double>(kTodaySeconds - kDaySeconds + 3600), "Phone");
  EXPECT_FALSE(AppleHealthActivity::saveIfChanged(importedDay(kTodaySeconds, 10.0)))
      << "nothing was stored, so nothing is answered";
  EXPECT_FALSE(AppleHealthActivity::save(AppleHealthActivity()));
  EXPECT_FALSE(AppleHealthActivity::syncedRecords());
  // Counted as no day stored: the import reads from 1 May 2021, and still answers.
  auto start = HealthAppManager::activityImportStart();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->timeIntervalSince1970, 1619794800);
  EXPECT_EQ(read(*start), true);
}

}  // namespace
}  // namespace apptest
