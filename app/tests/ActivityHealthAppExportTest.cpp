// The device's activity written to the health store: one sample per hourly slice (3599 s, the
// hour in progress up to now) with the day's metadata; per type, the part of the slice in
// progress already written is remembered and only the increase follows, moved only by a write
// that reached the store and applying to its own slice only (a day exported late is written
// whole); a day written is stamped on its own health-store mark, so its cloud upload still waits;
// the export observes "activityDataUpdated" once however often observing starts, and at most one
// run waits behind the running one.
#include <gtest/gtest.h>

#include <atomic>

#include "base/NotificationExtensions.h"
#include "base/ZKMUUIDs.h"
#include "health/ActivityHealthAppManager.h"
#include "health/ActivityHealthAppOperation.h"
#include "health/HealthAppManager.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/activity/Activity.h"

namespace apptest {
namespace {

using platform::Date;
using platform::Value;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::Sample;
using vantaline::Activity;
using vantaline::ActivityDividedData;
using vantaline::ActivityHealthAppManager;
using vantaline::ActivityPartialData;
using T = platform::health::SampleTypeIdentifier;

// 2023-11-15 00:00 and 10:00 in Tokyo, in seconds.
constexpr int64_t kDayStart = 1699974000;
constexpr int64_t kTen = kDayStart + 10 * 3600;
constexpr int64_t kEleven = kTen + 3600;

class ActivityHealthAppExportTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    platform::UserDefaults::standard()->setBool(true, "authorised");
    for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned})
      HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
    store_ = HealthStore::create();
  }
  void TearDown() override {
    clock_->clock().runUntilIdle();
    VitalDataTest::TearDown();
  }
  // The clock at `seconds` (a fresh virtual clock).
  void clockAt(int64_t seconds) {
    clock_.reset();
    clock_.emplace(Date(static_cast<double>(seconds)));
  }
  // Stores the day at `dayStart` (s) with step slices {slice start (s), steps}, changed now; the
  // cursor of the health-store days moves past every earlier export, as the cloud sync does.
  void storeDay(int64_t dayStart, const std::vector<std::pair<int64_t, double>>& slices) {
    Activity day;
    day.setStartDate(dayStart * 1000);
    day.setSequenceNumber(12);
    day.setSyncTimestamp(0);
    if (!slices.empty()) {
      vantaline::ActivitySteps steps;
      steps.setStartDate(dayStart * 1000);
      std::vector<ActivityDividedData> parts;
      double total = 0;
      for (const auto& [start, value] : slices) {
        ActivityDividedData slot;
        slot.setStartDate(start * 1000);
        slot.setMeasurement(value);
        parts.push_back(slot);
        total += value;
      }
      steps.setMeasurement(total);
      steps.setDividedData(parts);
      day.setSteps(steps);
    }
    platform::UserDefaults::standard()->setObject(
        Value(static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000)),
        "activityAppleHealthLastSync");
    clock_->clock().runFor(1.0);
    ASSERT_TRUE(database_->write([&] { day.storeTouched(*database_); }));
  }
  // Asks for a run and runs it to its end; false when none was queued.
  bool exportNow() {
    auto queue = ActivityHealthAppManager::shared().operationQueue();
    queue->setSuspended(true);
    ActivityHealthAppManager::shared().syncToHealthApp();
    auto queued = queue->operations();
    queue->setSuspended(false);
    if (queued.empty())
      return false;
    auto op = queued.back();
    EXPECT_TRUE(clock_->clock().runUntil([&] { return op->isFinished(); }, 60.0));
    clock_->clock().runUntilIdle();
    return true;
  }
  std::vector<Sample> steps() {
    std::atomic<bool> done{false};
    std::vector<Sample> found;
    store_->samples(T::stepCount, Date(0), Date(4e9), [&](std::vector<Sample> s, auto) {
      found = std::move(s);
      done = true;
    });
    EXPECT_TRUE(clock_->clock().runUntil([&] { return done.load(); }, 10.0));
    return found;
  }
  // The samples as (value, start, end) in seconds.
  using Written = std::vector<std::tuple<double, double, double>>;
  Written written() {
    Written out;
    for (const auto& s : steps())
      out.emplace_back(s.value, s.startDate.timeIntervalSince1970, s.endDate.timeIntervalSince1970);
    return out;
  }
  std::optional<Activity> storedDay(int64_t dayStart) {
    database_->refresh();
    return Activity::existing(dayStart * 1000, *database_);
  }
  static std::optional<std::pair<double, double>> partial() {
    auto stored = ActivityPartialData::load("HKQuantityTypeIdentifierStepCount");
    if (!stored)
      return std::nullopt;
    return std::make_pair(stored->date.timeIntervalSince1970, stored->count);
  }

  std::shared_ptr<HealthStore> store_;
};

TEST_F(ActivityHealthAppExportTest, TheHourInProgressIsWrittenByItsIncreases) {
  clockAt(kTen + 1800);  // 10:30
  storeDay(kDayStart, {{kTen, 500}});
  ASSERT_TRUE(exportNow());
  const double half = kTen + 1801;  // the day was stored a second after 10:30
  EXPECT_EQ(written(), (Written{{500, kTen, half}}));
  EXPECT_EQ(partial(), std::make_pair(half, 500.0));
  auto day = storedDay(kDayStart);
  ASSERT_TRUE(day);
  EXPECT_TRUE(day->isHealthAppSynced());
  EXPECT_GT(day->healthAppSyncTimestamp(), 0);
  EXPECT_EQ(day->syncTimestamp(), 0) << "the cloud upload still waits";
  const auto sample = steps().front();
  EXPECT_EQ(sample.metadata.get("Sequence no"), Value(int64_t{12}));
  EXPECT_EQ(sample.metadata.get("Manufacturer"), Value(vantaline::sdk::ZKMMakerCompanyName));
  EXPECT_TRUE(sample.metadata.get("Date").isString());

  clock_->clock().runFor(899.0);  // 10:45
  storeDay(kDayStart, {{kTen, 800}});
  ASSERT_TRUE(exportNow());
  const double quarter = kTen + 2701;
  EXPECT_EQ(written(), (Written{{500, kTen, half}, {300, half + 1, quarter}}));
  EXPECT_EQ(partial(), std::make_pair(quarter, 800.0));

  clock_->clock().runFor(1199.0);  // 11:05
  storeDay(kDayStart, {{kTen, 900}, {kEleven, 200}});
  ASSERT_TRUE(exportNow());
  const double now = kEleven + 301;
  EXPECT_EQ(written(), (Written{{500, kTen, half},
                                {300, half + 1, quarter},
                                {100, quarter + 1, kTen + 3599},
                                {200, kEleven, now}}));
  EXPECT_EQ(partial(), std::make_pair(now, 200.0));

  // A late earlier day is written whole; the window check keeps the day's own samples once.
  storeDay(kDayStart - 86400, {{kTen - 86400, 400}, {kEleven - 86400, 0}});
  ASSERT_TRUE(exportNow());
  EXPECT_EQ(std::get<0>(written().front()), 400);
  EXPECT_EQ(std::get<1>(written().front()), kTen - 86400);
  EXPECT_EQ(std::get<2>(written().front()), kTen - 86400 + 3599);
  EXPECT_EQ(partial(), std::make_pair(now, 200.0)) << "no slice of that day is in progress";
}

TEST_F(ActivityHealthAppExportTest, AFailedWriteIsOfferedAgainFromWhereTheLastOneEnded) {
  clockAt(kTen + 1800);
  storeDay(kDayStart, {{kTen, 500}});
  ASSERT_TRUE(exportNow());
  const double half = kTen + 1801;

  clock_->clock().runFor(899.0);
  storeDay(kDayStart, {{kTen, 800}});
  HealthStore::setFailure(HealthStore::Operation::save, T::stepCount,
                          platform::health::healthError(9, "The disk is full."));
  ASSERT_TRUE(exportNow());
  EXPECT_EQ(written().size(), 1u);
  EXPECT_EQ(partial(), std::make_pair(half, 500.0)) << "what failed was not written";
  EXPECT_EQ(storedDay(kDayStart)->healthAppSyncTimestamp(), 0) << "the day still waits";
  HealthStore::setFailure(HealthStore::Operation::save, T::stepCount, std::nullopt);

  clock_->clock().runFor(300.0);
  ASSERT_TRUE(exportNow());
  const double now = platform::Clock::now().timeIntervalSince1970;
  ASSERT_EQ(written().size(), 2u);
  EXPECT_EQ(written()[1], std::make_tuple(300.0, half + 1, now));
  EXPECT_TRUE(storedDay(kDayStart)->isHealthAppSynced());
}

TEST_F(ActivityHealthAppExportTest, SlicesWithoutAnIncreaseWriteNothing) {
  clockAt(kTen + 600);
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, double>> slices;
    size_t written;
    std::optional<std::pair<double, double>> partial;
  };
  // Each case runs after the ones before it.
  const std::vector<Case> cases{
      {"a current slice of 0", {{kTen, 0}}, 0, std::make_pair(kTen + 601.0, 0.0)},
      {"then counts from that moment", {{kTen, 50}}, 1, std::make_pair(kTen + 603.0, 50.0)},
      {"a count that went down", {{kTen, 40}}, 1, std::make_pair(kTen + 605.0, 40.0)},
      {"a day without parts", {}, 1, std::make_pair(kTen + 605.0, 40.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeDay(kDayStart, c.slices);
    ASSERT_TRUE(exportNow());
    EXPECT_EQ(written().size(), c.written);
    EXPECT_EQ(partial(), c.partial);
    EXPECT_TRUE(storedDay(kDayStart)->isHealthAppSynced());
    clock_->clock().runFor(1.0);
  }
  EXPECT_EQ(std::get<1>(written()[0]), kTen + 602.0);  // the moment after the stored one
}

TEST_F(ActivityHealthAppExportTest, RunsAreQueuedOnceAtATimeAndObservingRegistersOnce) {
  auto& manager = ActivityHealthAppManager::shared();
  auto queue = manager.operationQueue();
  queue->setSuspended(true);
  for (int i = 0; i < 3; ++i)
    manager.syncToHealthApp();
  EXPECT_EQ(queue->operationCount(), 2u) << "one running and one waiting at most";
  queue->cancelAllOperations();
  queue->setSuspended(false);
  clock_->clock().runUntilIdle();

  manager.startObserving();
  manager.startObserving();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(manager.isObservingActivityUpdates());
  queue->setSuspended(true);
  platform::NotificationCenter::defaultCenter().post(
      platform::Notification(vantaline::notificationname::activityDataUpdated()));
  EXPECT_EQ(queue->operationCount(), 1u) << "one registration, one run";
  queue->cancelAllOperations();
  queue->setSuspended(false);
  manager.removeActivityUpdateObserver();
  EXPECT_FALSE(manager.isObservingActivityUpdates());

  for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned})
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingDenied);
  manager.syncToHealthApp();
  manager.startObserving();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(queue->operationCount(), 0u);
  EXPECT_FALSE(manager.isObservingActivityUpdates());
}

TEST_F(ActivityHealthAppExportTest, ThePartialStateSurvivesOnlyAsValidJson) {
  ActivityPartialData{"HKQuantityTypeIdentifierStepCount", Date(1000.0), 12.5}.save();
  const auto stored = platform::UserDefaults::standard()->dataForKey(
      "ActivityPartial_HKQuantityTypeIdentifierStepCount");
  ASSERT_TRUE(stored);
  auto json = platform::Json::parse(stored->toString());
  ASSERT_TRUE(json && json->asDictionary());
  EXPECT_EQ(json->asDictionary()->get("date").doubleValue(), 1000.0 - 978307200.0);
  EXPECT_EQ(partial(), std::make_pair(1000.0, 12.5));
  platform::UserDefaults::standard()->setObject(
      Value(platform::Data::fromString("{\"count\":1}")),
      "ActivityPartial_HKQuantityTypeIdentifierStepCount");
  EXPECT_FALSE(partial());
}

}  // namespace
}  // namespace apptest
