#include <gtest/gtest.h>

#include <thread>

#include "DbTestSupport.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/testing/VirtualClockScope.h"

using namespace dbtest;
using db::CollectionChange;
using db::field;
using platform::RunLoop;

namespace {

class DbNotificationTest : public DbTest {
 protected:
  std::vector<CollectionChange> changes_;
  std::function<void(const CollectionChange&)> record() {
    return [this](const CollectionChange& c) { changes_.push_back(c); };
  }
  static std::vector<size_t> v(std::initializer_list<size_t> l) { return l; }
  platform::testing::VirtualClockScope clock_;
};

TEST_F(DbNotificationTest, AMainQueueObserverGetsTheInitialReportThenIndexedChanges) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    for (int64_t start : {10, 30}) {
      Reading r(start, 1);
      database->add(r);
    }
  }));
  auto results = database->objects<Reading>().sorted("startDate");
  auto token = results.observe(record(), platform::DispatchQueue::main());
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].kind, CollectionChange::Kind::initial);

  ASSERT_TRUE(database->write([&] {
    Reading r(20, 1);
    database->add(r);
  }));
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].kind, CollectionChange::Kind::update);
  EXPECT_EQ(changes_[1].insertions, v({1}));
  EXPECT_TRUE(changes_[1].deletions.empty());
  EXPECT_EQ(results.count(), 3u);

  ASSERT_TRUE(database->write([&] {
    results[2].set(Reading::systolic, 2);  // startDate 30
    database->remove(*database->object<Reading>(Value(10)));
  }));
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(changes_.size(), 3u);
  EXPECT_EQ(changes_[2].deletions, v({0}));
  EXPECT_EQ(changes_[2].modifications, v({2})) << "modifications are indexes before the change";
  EXPECT_TRUE(changes_[2].insertions.empty());
}

TEST_F(DbNotificationTest, ValuesSetOnAListAreReportedAsModificationsOfItsRecords) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    for (int64_t start : {10, 20, 30}) {
      Reading r(start, 1);
      database->add(r);
    }
  }));
  auto results = database->objects<Reading>().sorted("startDate");
  auto token = results.observe(record(), platform::DispatchQueue::main());
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(database->write([&] {
    database->setValues(results.filter(field("startDate") != 20), {{"systolic", Value(2)}});
  }));
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].modifications, v({0, 2}));
  EXPECT_TRUE(changes_[1].insertions.empty());
  EXPECT_TRUE(changes_[1].deletions.empty());
}

TEST_F(DbNotificationTest, AWriteOnAnotherThreadIsReportedOnTheMainQueue) {
  auto c = config();
  auto database = open(c);
  auto results = database->objects<Reading>().sorted("startDate");
  std::vector<bool> onMain;
  auto token = results.observe(
      [&](const CollectionChange& change) {
        changes_.push_back(change);
        onMain.push_back(RunLoop::isMainThread());
      },
      platform::DispatchQueue::main());
  RunLoop::main().runUntilIdle();
  std::thread([&] {
    auto background = *db::Database::open(c);
    ASSERT_TRUE(background->write([&] {
      Reading r(7, 1);
      background->add(r);
    }));
  }).join();
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].insertions, v({0}));
  EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
  EXPECT_EQ(results.count(), 1u) << "the main thread's results see the other thread's commit";
}

TEST_F(DbNotificationTest, SilentWritesAndUnrelatedChangesNotifyNobody) {
  auto database = open(config());
  auto results = database->objects<Reading>().filter(field("systolic") > 100);
  auto token = results.observe(record(), platform::DispatchQueue::main());
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(changes_.size(), 1u);

  ASSERT_TRUE(database->writeSilently([&] {
    Reading r(1, 150);
    database->add(r);
  }));
  ASSERT_TRUE(database->write([&] {
    Reading r(2, 80);  // outside the results
    database->add(r);
    Device d;
    d.set(Device::serial, "x");
    database->add(d);  // another kind
  }));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(changes_.size(), 1u);
  EXPECT_EQ(results.count(), 1u) << "the silent write is stored all the same";
}

TEST_F(DbNotificationTest, MovesAreReportedAsDeletionAndInsertion) {
  EXPECT_EQ(CollectionChange::between({1, 2, 3}, {2, 3, 1}, {}).deletions, v({0}));
  EXPECT_EQ(CollectionChange::between({1, 2, 3}, {2, 3, 1}, {}).insertions, v({2}));
  auto c = CollectionChange::between({1, 2, 3, 4}, {5, 1, 3, 4}, {3, 4});
  EXPECT_EQ(c.deletions, v({1}));
  EXPECT_EQ(c.insertions, v({0}));
  EXPECT_EQ(c.modifications, v({2, 3}));
}

TEST_F(DbNotificationTest, AnInvalidatedTokenStopsDeliveryAndDeletedFilesReportAnError) {
  auto c = config();
  auto database = open(c);
  auto results = database->objects<Reading>();
  int stoppedCalls = 0;
  auto stopped = results.observe([&](const CollectionChange&) { ++stoppedCalls; },
                                 platform::DispatchQueue::main());
  RunLoop::main().runUntilIdle();
  stopped.invalidate();
  auto token = results.observe(record(), platform::DispatchQueue::main());
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(database->write([&] {
    Reading r(1, 1);
    database->add(r);
  }));
  ASSERT_TRUE(db::Database::deleteFiles(c));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(stoppedCalls, 1) << "only the initial report, before the token was invalidated";
  ASSERT_EQ(changes_.size(), 3u);
  EXPECT_EQ(changes_[2].kind, CollectionChange::Kind::error);
  EXPECT_EQ(db::errorCode(changes_[2].error), db::ErrorCode::invalidated);
}

}  // namespace
