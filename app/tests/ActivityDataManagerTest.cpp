// The activity data manager: device days and health-store days merged to one per calendar day,
// and the cloud synchronisation's bookkeeping for both sources.
#include <gtest/gtest.h>

#include <functional>

#include "ActivityTestSupport.h"
#include "data/DataManager.h"
#include "health/AppleHealthActivity.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/activity/ActivityHistoryViewModel.h"
#include "vitals/activity/DashboardActivityViewModel.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Date;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// 2023-11-15 00:00 in Tokyo, the virtual clock's day.
constexpr int64_t kTodayMs = 1699974000000;
// The milliseconds in 24 hours. Tokyo has no daylight saving, so subtracting whole multiples from
// kTodayMs lands on local midnight every time.
constexpr int64_t kDay = 86400000;

// The tests write rows through the fixture's database_ and read them back through the shared
// manager, so each result comes from stored records and not from objects passed in.
class ActivityDataManagerTest : public VitalDataTest {
 public:
  ActivityDataManager& manager() { return ActivityDataManager::shared(); }

  // The start date is the record's key: storing the same start again replaces the row, so two
  // device days on one calendar day need different starts. With nullopt the day gets no steps part
  // at all, which the manager treats differently from a count of 0.
  void storeDevice(int64_t start, std::optional<double> steps, int64_t updated = kNowMs - 1000) {
    Activity day;
    day.setStartDate(start);
    day.setUpdatedTimestamp(updated);
    if (steps)
      day.setSteps(vantaline::testing::activityMeasure<ActivitySteps>(start, *steps));
    add(day);
  }
  // Health-store days are a record type of their own, so one may share its start with a device day
  // without replacing it.
  void storeHealth(int64_t start, std::optional<double> steps, int64_t updated = kNowMs - 1000) {
    AppleHealthActivity day;
    day.setStartDate(start);
    day.setUpdatedTimestamp(updated);
    if (steps)
      day.setSteps(vantaline::testing::activityMeasure<AppleHealthActivitySteps>(start, *steps));
    add(day);
  }
  // The ASSERT returns from this helper only: after a failed write the test is marked failed, but
  // its body goes on.
  void add(platform::db::Object record) {
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  // The days of a list as (start, steps, from the health store).
  using Listed = std::vector<std::tuple<int64_t, double, bool>>;
  // An absent list and an empty one both come out empty here, so a test that must tell them apart
  // checks the optional itself. A day without steps shows as -1, which keeps it distinct from a
  // day of 0.
  static Listed listed(const std::optional<std::vector<ActivityReading>>& readings) {
    Listed out;
    for (const auto& reading : readings.value_or(std::vector<ActivityReading>()))
      out.emplace_back(readingStartDate(reading), readingSteps(reading).value_or(-1),
                       std::holds_alternative<HealthStoreActivity>(reading));
    return out;
  }
  // Date counts in seconds while the records count in milliseconds: 1699974000000 becomes
  // 1699974000.0.
  static Date at(int64_t ms) { return Date(static_cast<double>(ms) / 1000); }
  // Refreshes first, so that what the manager wrote is seen. Setting a field on the result inside
  // a write changes the stored row, which is how the tests imitate an edit by someone else.
  std::optional<Activity> stored(int64_t start) {
    database_->refresh();
    return database_->object<Activity>(Value(start));
  }
};

// The merge rules as a table: the device day with the most steps stands for its calendar day, and
// a health-store day replaces it only with strictly more steps or when the device day has no
// steps. Merging needs at least one health-store day; otherwise the device days are listed as
// stored.
TEST_F(ActivityDataManagerTest, TheListsPickOneDayPerCalendarDay) {
  struct Case {
    const char* name;
    std::function<void(ActivityDataManagerTest&)> store;
    // A function and not a ready list, because the read has to happen after the case's days are
    // stored.
    std::function<std::optional<std::vector<ActivityReading>>()> read;
    Listed expected;
  };
  auto week = [] {
    // Seven calendar days: from midnight six days ago to 23:59:59 today, which is a day's length
    // less 1000 ms after today's midnight. The last argument asks for the oldest day first.
    return ActivityDataManager::shared().activities(at(kTodayMs - 6 * kDay),
                                                    at(kTodayMs + kDay - 1000), true);
  };
  const Case cases[] = {
      {"equal steps keep the device day",
       [](auto& t) {
         // The two starts are a second apart, so they can only meet by calendar day and not by
         // equal start. The expected start then also tells which record was picked.
         t.storeDevice(kTodayMs, 5000);
         t.storeHealth(kTodayMs + 1000, 5000);
       },
       week,
       {{kTodayMs, 5000, false}}},
      {"the device day with the most steps, above the health store's",
       [](auto& t) {
         // 6000 beats 4000 among the device days first, and then beats the health store's 5000.
         // The result keeps the winning record's own start, 01:00, and not the day's midnight.
         t.storeDevice(kTodayMs, 4000);
         t.storeDevice(kTodayMs + 3600000, 6000);
         t.storeHealth(kTodayMs + 1000, 5000);
       },
       week,
       {{kTodayMs + 3600000, 6000, false}}},
      {"more health-store steps win",
       [](auto& t) {
         t.storeDevice(kTodayMs, 4000);
         t.storeHealth(kTodayMs + 1000, 4500);
       },
       week,
       {{kTodayMs + 1000, 4500, true}}},
      {"a device day without steps gives way to a health-store day of 0",
       [](auto& t) {
         // No steps part is weaker than a count of 0: by number alone the two could tie, and a tie
         // would keep the device day.
         t.storeDevice(kTodayMs, std::nullopt);
         t.storeHealth(kTodayMs + 1000, 0);
       },
       week,
       {{kTodayMs + 1000, 0, true}}},
      {"without a health-store day that day is left out",
       [](auto& t) {
         // Yesterday's health-store day is enough to turn merging on. Today then has only a device
         // day without steps, so nothing stands for it in the list.
         t.storeDevice(kTodayMs, std::nullopt);
         t.storeHealth(kTodayMs - kDay, 300);
       },
       week,
       {{kTodayMs - kDay, 300, true}}},
      {"no health-store day: the device days unmerged",
       [](auto& t) {
         // Both records fall on the same calendar day and both are listed, since without a
         // health-store day nothing is merged.
         t.storeDevice(kTodayMs, 100);
         t.storeDevice(kTodayMs + 1000, 200);
       },
       week,
       {{kTodayMs, 100, false}, {kTodayMs + 1000, 200, false}}},
      {"all days unmerged too",
       [](auto& t) {
         t.storeDevice(kTodayMs, 100);
         t.storeDevice(kTodayMs + 1000, 200);
       },
       [] { return ActivityDataManager::shared().allActivities(true); },
       {{kTodayMs, 100, false}, {kTodayMs + 1000, 200, false}}},
      {"no device day: the health-store days of the range",
       [](auto& t) {
         // Yesterday lies inside the week; the day ten days back lies before its start six days
         // ago and must not appear, although no device day exists to merge with.
         t.storeHealth(kTodayMs - kDay, 300);
         t.storeHealth(kTodayMs - 10 * kDay, 900);
       },
       week,
       {{kTodayMs - kDay, 300, true}}},
      {"a range ending at a day's last second leaves the next day out",
       [](auto& t) {
         t.storeDevice(kTodayMs - kDay, 100);
         t.storeDevice(kTodayMs, 200);
       },
       [] {
         return ActivityDataManager::shared().activities(at(kTodayMs - kDay), at(kTodayMs - 1000),
                                                         true);
       },
       {{kTodayMs - kDay, 100, false}}},
      {"from equal to to is none",
       [](auto& t) { t.storeDevice(kTodayMs, 100); },
       [] { return ActivityDataManager::shared().activities(at(kTodayMs), at(kTodayMs), true); },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One database serves the whole table, so both kinds are emptied before each case; a day left
    // over from the case before would take part in the next merge.
    for (const char* kind : {"Activity", "AppleHealthActivity"})
      ASSERT_TRUE(database_->write([&] { database_->removeAll(kind); }));
    c.store(*this);
    EXPECT_EQ(listed(c.read()), c.expected);
  }
  // The table cannot tell an absent list from an empty one, so this checks that the list is really
  // absent. The last case's day is still stored, so the answer comes from the range and not from
  // an empty database.
  EXPECT_FALSE(manager().activities(at(kTodayMs), at(kTodayMs), true));
}

// The latest day is chosen by date before steps, and here equal steps give the health-store day,
// where the lists keep the device day. Code that shares one comparison between the two would break
// one of these tests.
TEST_F(ActivityDataManagerTest, TheLatestDayWeighsBothSources) {
  struct Case {
    const char* name;
    std::function<void(ActivityDataManagerTest&)> store;
    // Handed to latestActivity: false passes over days without steps, true accepts them. Days
    // dated well ahead are left out either way.
    bool unfiltered;
    std::optional<std::tuple<int64_t, double, bool>> expected;
  };
  const Case cases[] = {
      {"equal steps on one day give the health-store day",
       [](auto& t) {
         t.storeDevice(kTodayMs, 5000);
         t.storeHealth(kTodayMs + 1000, 5000);
       },
       false, std::tuple{kTodayMs + 1000, 5000.0, true}},
      {"a later health-store day wins over yesterday's device day",
       [](auto& t) {
         // 9000 steps yesterday lose to 10 today: steps are compared only within one calendar day.
         t.storeDevice(kTodayMs - kDay, 9000);
         t.storeHealth(kTodayMs, 10);
       },
       false, std::tuple{kTodayMs, 10.0, true}},
      {"filtered: days without steps and after tomorrow are skipped",
       [](auto& t) {
         // Today is passed over for its 0 steps and the day three days ahead for its date,
         // although it has 50 steps. That leaves yesterday's 700.
         t.storeDevice(kTodayMs - kDay, 700);
         t.storeDevice(kTodayMs, 0);
         t.storeDevice(kTodayMs + 3 * kDay, 50);
       },
       false, std::tuple{kTodayMs - kDay, 700.0, false}},
      {"unfiltered: the latest day up to today, with or without steps",
       [](auto& t) {
         t.storeDevice(kTodayMs - kDay, 700);
         t.storeDevice(kTodayMs, 0);
         t.storeDevice(kTodayMs + 3 * kDay, 900);  // dated ahead by a wrong clock
       },
       true, std::tuple{kTodayMs, 0.0, false}},
      {"nothing stored", [](auto&) {}, false, std::nullopt},
      {"a device day behind 8 and 70 newer days without steps",
       [](auto& t) {
         // Of 78 days only i = 8 (608 steps) and i = 77 (677 steps) count. A search that gives up
         // after the first few days finds nothing, and one that starts from the oldest day answers
         // 677 in place of 608.
         for (int i = 0; i < 78; ++i)
           t.storeDevice(kTodayMs - i * kDay, i == 8 || i == 77 ? 600 + i : 0);
       },
       false, std::tuple{kTodayMs - 8 * kDay, 608.0, false}},
      {"a health-store day behind 600 newer days without steps",
       [](auto& t) {
         // Only the oldest of 601 days has steps, and the newer 600 have no steps part at all. The
         // search has to go on through all of them to reach the 42.
         for (int i = 0; i <= 600; ++i)
           t.storeHealth(kTodayMs - i * kDay, i == 600 ? 42 : std::optional<double>());
       },
       false, std::tuple{kTodayMs - 600 * kDay, 42.0, true}},
      {"600 days of both sources, none with steps",
       [](auto& t) {
         // With nothing to find in either source, the search must come to an end and answer none,
         // not the last day it looked at.
         for (int i = 0; i < 600; ++i) {
           t.storeDevice(kTodayMs - i * kDay, 0);
           t.storeHealth(kTodayMs - i * kDay, 0);
         }
       },
       false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* kind : {"Activity", "AppleHealthActivity"})
      ASSERT_TRUE(database_->write([&] { database_->removeAll(kind); }));
    c.store(*this);
    auto latest = manager().latestActivity(c.unfiltered);
    // Wraps the single day in a list, so that listed turns it into the same triple as in the table
    // above; no day stays an absent list.
    auto got = listed(latest ? std::optional(std::vector<ActivityReading>{*latest}) : std::nullopt);
    EXPECT_EQ(got.empty() ? std::nullopt : std::optional(got.front()), c.expected);
  }
}

// Five years of both sources, one unreadable device day at 0 among them: every day once, newest
// first when asked so, whichever source holds the latest day.
TEST_F(ActivityDataManagerTest, YearsOfBothSourcesListEveryDayInTheAskedOrder) {
  constexpr int kDays = 1825;
  // All the days go into one write, so the manager sees the five years complete or not at all, and
  // thousands of separate commits are avoided.
  ASSERT_TRUE(database_->write([&] {
    for (int i = 0; i < kDays; ++i) {
      const int64_t start = kTodayMs - int64_t{i} * kDay;
      // The device's days stop a week before today's: the health store holds the latest.
      if (i >= 7) {
        Activity day;
        day.setStartDate(start);
        // Steps grow with age so that the winner changes along the list: 500 days back the device
        // has 1500 against the health store's 2000 and loses, 1500 days back it has 2500 and wins.
        day.setSteps(vantaline::testing::activityMeasure<ActivitySteps>(start, 1000 + i));
        database_->add(day, platform::db::UpdatePolicy::all);
      }
      AppleHealthActivity health;
      // One second after midnight, so a start in the result shows its source while both records
      // still share the calendar day.
      health.setStartDate(start + 1000);
      health.setSteps(
          vantaline::testing::activityMeasure<AppleHealthActivitySteps>(start + 1000, 2000));
      database_->add(health, platform::db::UpdatePolicy::all);
    }
    // No start date is set, so its key stays 0, a calendar day of its own far before the others.
    // It adds one to the expected 1825.
    Activity unreadable;
    unreadable.setSteps(vantaline::testing::activityMeasure<ActivitySteps>(0, 10));
    database_->add(unreadable, platform::db::UpdatePolicy::all);
  }));
  for (bool ascending : {false, true}) {
    SCOPED_TRACE(ascending);
    const Listed days = listed(manager().allActivities(ascending));
    ASSERT_EQ(days.size(), static_cast<size_t>(kDays) + 1) << "every day once, the one at 0 too";
    const auto& newest = ascending ? days.back() : days.front();
    EXPECT_EQ(std::get<0>(newest), kTodayMs + 1000) << "today's health-store day";
    const auto& oldest = ascending ? days.front() : days.back();
    EXPECT_EQ(std::get<0>(oldest), 0);
    // Neighbours must rise when ascending and must not when descending. The ascending pass also
    // fails on two equal starts, so a day listed twice is caught.
    for (size_t i = 1; i < days.size(); ++i)
      EXPECT_EQ(std::get<0>(days[i]) > std::get<0>(days[i - 1]), ascending) << i;
    // A device day of more steps than the health store's wins its day.
    EXPECT_FALSE(std::get<2>(days[ascending ? days.size() - 1 - 1500 : 1500]));
    // The list holds 1826 days, so 500 days back is index 500 newest first and 1826 - 1 - 500 =
    // 1325 oldest first.
    EXPECT_TRUE(std::get<2>(days[ascending ? days.size() - 1 - 500 : 500]));
  }
}

TEST_F(ActivityDataManagerTest, UploadsSendWaitingDaysAndMarkOnlyThoseUnchanged) {
  // The last sync lies one minute before the virtual now. A day counts as waiting when its updated
  // stamp is later, so lastSync + 1 waits and lastSync - 1 does not.
  const int64_t lastSync = kNowMs - 60000;
  platform::UserDefaults::standard()->setInteger(lastSync, "activityLastSync");
  for (int i = 0; i < 150; ++i)
    storeDevice(kTodayMs - int64_t{i + 1} * kDay, 100, lastSync + 1);
  storeDevice(0, 100, lastSync + 1);         // never sent
  storeDevice(kTodayMs, 100, lastSync - 1);  // changed before the last sync
  // The first argument limits the batch: 100 of the 150 waiting days here, while -1 below takes
  // them all.
  EXPECT_EQ(manager().activitiesForUpload(100, false).size(), 100u);
  const Array all = manager().activitiesForUpload(-1, false);
  ASSERT_EQ(all.size(), 150u);
  EXPECT_TRUE(manager().hasUnsyncedActivities());

  // Edited while its batch was in flight: it stays waiting; the others are marked.
  const int64_t edited = kTodayMs - kDay;
  ASSERT_TRUE(database_->write([&] { stored(edited)->setUpdatedTimestamp(kNowMs); }));
  manager().markUploaded(false, all);
  EXPECT_EQ(stored(edited)->syncTimestamp(), 0);
  // An untouched day gets the virtual clock's now as its mark, which takes it out of the next
  // batch.
  EXPECT_EQ(stored(kTodayMs - 2 * kDay)->syncTimestamp(), kNowMs);
  const Array left = manager().activitiesForUpload(-1, false);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ((*left[0].asDictionary())["measurementDateFrom"], Value(edited));
  // An answer for a day not handed out marks nothing.
  manager().markUploaded(false, Array{Value(Dictionary{{"measurementDateFrom", Value(kTodayMs)}})});
  EXPECT_EQ(stored(kTodayMs)->syncTimestamp(), 0);
}

// The health store's copy and the cloud's upload keep their own marks: either one running first
// leaves the day waiting for the other.
TEST_F(ActivityDataManagerTest, HealthStoreExportAndUploadWaitApart) {
  const int64_t lastSync = kNowMs - 60000;
  platform::UserDefaults::standard()->setInteger(lastSync, "activityLastSync");
  storeDevice(kTodayMs, 100, lastSync + 1);
  storeDevice(kTodayMs - kDay, 200, lastSync + 1);

  // Exported first: both still upload.
  for (const auto& day : Activity::recordsForHealthExport(lastSync))
    ASSERT_TRUE(database_->write(
        [&] { EXPECT_TRUE(Activity::storeSyncState(day, kNowMs, true, *database_)); }));
  EXPECT_TRUE(stored(kTodayMs)->isHealthAppSynced());
  // The export's own flag ends the wait for the health store, although neither the last sync nor
  // the updated stamp has moved.
  EXPECT_TRUE(Activity::recordsForHealthExport(lastSync).empty());
  const Array batch = manager().activitiesForUpload(-1, false);
  ASSERT_EQ(batch.size(), 2u);

  // Uploaded first: the day still exports.
  storeDevice(kTodayMs - 2 * kDay, 300, lastSync + 1);
  manager().markUploaded(false, manager().activitiesForUpload(-1, false));
  EXPECT_EQ(stored(kTodayMs - 2 * kDay)->syncTimestamp(), kNowMs);
  // The first two days carry the export flag already, so only the day added since is left, and its
  // upload mark does not hide it.
  auto exports = Activity::recordsForHealthExport(lastSync);
  ASSERT_EQ(exports.size(), 1u);
  EXPECT_EQ(exports[0].startDate(), kTodayMs - 2 * kDay);

  // A day changed after it was read for the health store is not marked.
  ASSERT_TRUE(database_->write([&] { stored(kTodayMs - 2 * kDay)->setUpdatedTimestamp(kNowMs); }));
  ASSERT_TRUE(database_->write(
      [&] { EXPECT_FALSE(Activity::storeSyncState(exports[0], kNowMs, true, *database_)); }));
  // The refused mark must leave the flag unset; otherwise the newer change would count as exported
  // without having been copied.
  EXPECT_FALSE(stored(kTodayMs - 2 * kDay)->isHealthAppSynced());
}

TEST_F(ActivityDataManagerTest, ADownloadKeepsADayWaitingForUpload) {
  const int64_t lastSync = kNowMs - 60000;
  platform::UserDefaults::standard()->setInteger(lastSync, "activityLastSync");
  storeDevice(kTodayMs, 100, lastSync + 5);         // waiting
  storeDevice(kTodayMs - kDay, 200, lastSync - 5);  // not waiting
  // Gives yesterday a sync mark equal to its updated stamp, so it has no local change to protect
  // and the cloud's 888 may replace its 200.
  ASSERT_TRUE(database_->write([&] { stored(kTodayMs - kDay)->setSyncTimestamp(lastSync - 5); }));
  // A device day as the cloud sends it: the steps part has startTime and total, where a
  // health-store day has startDate and measurement.
  auto cloud = [](int64_t start, double steps) {
    return Value(Dictionary{
        {"measurementDateFrom", Value(start)},
        {"steps", Value(Dictionary{{"startTime", Value(start)}, {"total", Value(steps)}})}});
  };
  // Covers a waiting day, a synced day, a day not stored yet and an entry that is no dictionary.
  // The last is skipped without costing the days before it.
  manager().saveDownloadedActivities(Array{cloud(kTodayMs, 999), cloud(kTodayMs - kDay, 888),
                                           cloud(kTodayMs - 2 * kDay, 777), Value("not a day")},
                                     false);
  EXPECT_EQ(stored(kTodayMs)->stepsCount(), 100.0) << "the local change is kept";
  EXPECT_EQ(stored(kTodayMs - kDay)->stepsCount(), 888.0);
  EXPECT_EQ(stored(kTodayMs - 2 * kDay)->stepsCount(), 777.0);
  EXPECT_EQ(stored(kTodayMs - 2 * kDay)->syncTimestamp(), kNowMs);
  EXPECT_EQ(manager().activitiesForUpload(-1, false).size(), 1u) << "downloads are not sent back";
}

TEST_F(ActivityDataManagerTest, HealthStoreDaysSyncThroughTheirOwnRecords) {
  // The health-store days have a last-sync key of their own, so syncing one source does not move
  // the other's limit.
  platform::UserDefaults::standard()->setInteger(kNowMs - 60000, "activityAppleHealthLastSync");
  storeHealth(kTodayMs, 4000, kNowMs - 1000);
  storeHealth(0, 10, kNowMs - 1000);
  const Array batch = manager().activitiesForUpload(-1, true);
  ASSERT_EQ(batch.size(), 1u) << "a day at 0 is not sent";
  const Dictionary& sent = *batch[0].asDictionary();
  EXPECT_EQ(sent["appData"], Value("AH"));
  EXPECT_EQ((*sent["steps"].asDictionary())["measurement"], Value(4000.0));
  manager().markUploaded(true, batch);
  database_->refresh();
  EXPECT_EQ(database_->object<AppleHealthActivity>(Value(kTodayMs))->syncTimestamp(), kNowMs);
  EXPECT_TRUE(manager().activitiesForUpload(-1, true).empty());

  // A cloud day whose steps part starts at 0, with the appData tag left out altogether when none
  // is given.
  auto cloud = [](int64_t start, std::optional<std::string> appData) {
    Dictionary d{{"measurementDateFrom", Value(start)},
                 {"steps", Value(Dictionary{{"startDate", Value(int64_t{0})},
                                            {"measurement", Value(12.0)}})}};
    if (appData)
      d.set("appData", Value(*appData));
    return Value(d);
  };
  // A day tagged "AH" or not tagged at all is stored; one with another tag is passed over, as the
  // three lookups below show.
  manager().saveDownloadedActivities(
      Array{cloud(kTodayMs - kDay, "AH"), cloud(kTodayMs - 2 * kDay, "XX"),
            cloud(kTodayMs - 3 * kDay, std::nullopt)},
      true);
  database_->refresh();
  auto downloaded = database_->object<AppleHealthActivity>(Value(kTodayMs - kDay));
  ASSERT_TRUE(downloaded);
  EXPECT_EQ(downloaded->steps()->startDate(), kTodayMs - kDay) << "a part at 0 takes the day's";
  EXPECT_FALSE(database_->object<AppleHealthActivity>(Value(kTodayMs - 2 * kDay)));
  EXPECT_TRUE(database_->object<AppleHealthActivity>(Value(kTodayMs - 3 * kDay)));
  EXPECT_TRUE(manager().activitiesForUpload(-1, true).empty()) << "downloads are not sent back";

  // The day the import assembles again, in seconds, equals the stored one whatever the stamps.
  const Dictionary sample{{"startDate", Value(kTodayMs / 1000)},
                          {"steps", Value(Dictionary{{"startDate", Value(kTodayMs / 1000)},
                                                     {"endDate", Value(int64_t{0})},
                                                     {"measurement", Value(4000.0)}})}};
  // The last argument tells the unit of the first: true for milliseconds, false for seconds. Both
  // calls must find the same stored day, while the sample's own dates are in seconds both times.
  EXPECT_TRUE(manager().isAppleHealthActivityUnchanged(kTodayMs, sample, true));
  EXPECT_TRUE(manager().isAppleHealthActivityUnchanged(kTodayMs / 1000, sample, false));
  Dictionary changed = sample;
  changed.set("steps", Value(Dictionary{{"startDate", Value(kTodayMs / 1000)},
                                        {"measurement", Value(4001.0)}}));
  EXPECT_FALSE(manager().isAppleHealthActivityUnchanged(kTodayMs, changed, true));
  // One millisecond off matches no stored day, and a day that is not stored never counts as
  // unchanged, so an import would still write it.
  EXPECT_FALSE(manager().isAppleHealthActivityUnchanged(kTodayMs + 1, sample, true));
}

// A file that does not open (a wrong key) stops nothing: the lists are absent, uploads empty,
// marks and downloads write nothing, and the screens' models show no day.
TEST_F(ActivityDataManagerTest, AnUnopenableDatabaseStopsNothing) {
  storeDevice(kTodayMs, 100);
  // Lets go of the fixture's open database first, so that the manager's next reads go to the one
  // that cannot be opened.
  database_.reset();
  ASSERT_NO_FATAL_FAILURE(useDatabaseOfAnotherKey());

  EXPECT_FALSE(manager().latestActivity(true));
  EXPECT_TRUE(listed(manager().allActivities(false)).empty());
  EXPECT_TRUE(listed(manager().activities(at(0), at(kTodayMs + kDay), true)).empty());
  EXPECT_TRUE(manager().activitiesForUpload(-1, false).empty());
  EXPECT_TRUE(manager().activitiesForUpload(-1, true).empty());
  EXPECT_FALSE(manager().hasUnsyncedActivities());
  const Array answer{Value(Dictionary{{"measurementDateFrom", Value(kTodayMs)}})};
  // The marks and downloads return nothing to check: these four calls pass by coming back without
  // an exception or a crash.
  manager().markUploaded(false, answer);
  manager().markUploaded(true, answer);
  manager().saveDownloadedActivities(answer, false);
  manager().saveDownloadedActivities(answer, true);
  EXPECT_FALSE(manager().isAppleHealthActivityUnchanged(kTodayMs, Dictionary(), true));
  EXPECT_TRUE(Activity::recordsForHealthExport(0).empty());
  // The models are made only now, after the database has become unreadable, so their first read is
  // the one that fails.
  DashboardActivityViewModel dashboard;
  EXPECT_FALSE(dashboard.stepsCount);
  EXPECT_FALSE(signedInStepGoal());
  ActivityHistoryViewModel history;
  EXPECT_TRUE(history.readingsDataSource.empty());
  EXPECT_FALSE(history.userGoals);
}

}  // namespace
}  // namespace apptest
