#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <thread>

#include "DbTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/testing/VirtualClockScope.h"

using namespace dbtest;

namespace {

class DbThreadsTest : public DbTest {};

TEST_F(DbThreadsTest, TwoThreadsReadAndWriteTheSameFile) {
  auto c = config();
  ASSERT_TRUE(open(c));
  constexpr int perThread = 200;
  std::atomic<int> failures{0};
  auto worker = [&](int64_t base) {
    auto handle = db::Database::open(c);
    if (!handle) {
      ++failures;
      return;
    }
    auto database = *handle;
    for (int64_t i = 0; i < perThread; ++i) {
      auto written = database->write([&] {
        Reading r(base + i, i);
        database->add(r);
      });
      if (!written)
        ++failures;
      // Reads see at least this thread's own records, whatever the other thread does.
      if (database->objects<Reading>().filter(db::field("startDate") >= base).count() <
          static_cast<size_t>(i + 1))
        ++failures;
    }
  };
  std::thread a(worker, 0);
  std::thread b(worker, 100000);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(open(c)->objects<Reading>().count(), 2u * perThread);
}

// A handle's version stays while it only reads, and changes with its own writes and with the
// commits of another thread's handle, so that an answer kept at one version can be trusted.
TEST_F(DbThreadsTest, TheVersionChangesWithOwnWritesAndOtherHandlesCommits) {
  auto c = config();
  auto database = open(c);
  ASSERT_TRUE(database);
  const auto first = database->version();
  EXPECT_EQ(database->objects<Reading>().count(), 0u);
  EXPECT_EQ(database->version(), first) << "reads change nothing";

  ASSERT_TRUE(database->write([&] {
    Reading r(1, 120);
    database->add(r);
  }));
  const auto afterOwnWrite = database->version();
  EXPECT_NE(afterOwnWrite, first);

  std::thread([&] {
    auto other = db::Database::open(c);
    ASSERT_TRUE(other);
    ASSERT_TRUE((*other)->write([&] {
      Reading r(2, 130);
      (*other)->add(r);
    }));
  }).join();
  EXPECT_NE(database->version(), afterOwnWrite) << "another handle's commit";
  EXPECT_EQ(database->objects<Reading>().count(), 2u);
}

TEST_F(DbThreadsTest, AHandleRefusesUseFromAnotherThread) {
  auto database = open(config());
  bool refused = false;
  std::thread([&] {
    try {
      database->objects<Reading>().count();
    } catch (const platform::Exception& e) {
      refused = e.name() == "IllegalStateException";
    }
  }).join();
  EXPECT_TRUE(refused);
}

TEST_F(DbThreadsTest, AsyncOpenDeliversTheResultOnTheMainQueue) {
  platform::testing::VirtualClockScope clock;
  auto c = config();
  c.encryptionKey = platform::Data(64, 'a');
  int calls = 0;
  bool usable = false;
  bool onMain = false;
  db::Database::asyncOpen(c, [&](platform::Result<std::shared_ptr<db::Database>> result) {
    ++calls;
    onMain = platform::RunLoop::isMainThread();
    usable = result.has_value() && (*result)->objects<Reading>().count() == 0;
  });
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(usable);

  auto wrong = c;
  wrong.encryptionKey = platform::Data(64, 'b');
  std::optional<platform::Error> error;
  db::Database::asyncOpen(wrong, [&](platform::Result<std::shared_ptr<db::Database>> result) {
    if (!result)
      error = result.error();
  });
  platform::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(error);
  EXPECT_EQ(db::errorCode(*error), db::ErrorCode::wrongKeyOrNotADatabase);
}

// A writer of the main thread that waits for another thread's write runs no main-queue work
// meanwhile: work that wrote to the same file from inside that wait would queue behind it for good.
TEST_F(DbThreadsTest, AWriterWaitingForAnotherThreadsWriteRunsNoMainQueueWork) {
  platform::testing::VirtualClockScope clock;
  auto c = config();
  auto database = open(c);
  ASSERT_TRUE(database);
  platform::DispatchSemaphore holding(0);
  platform::DispatchSemaphore finished(0);
  platform::DispatchQueue::global()->async([&] {
    auto handle = db::Database::open(c);
    ASSERT_TRUE(handle);
    auto written = (*handle)->write([&] {
      holding.signal();
      platform::Clock::sleepFor(std::chrono::seconds(1));
      Reading reading(2, 110);
      (*handle)->add(reading);
    });
    EXPECT_TRUE(written);
    finished.signal();
  });
  holding.wait();

  int mainQueueRuns = 0;
  platform::DispatchQueue::main()->async([&] { ++mainQueueRuns; });
  int runsWhileWriting = -1;
  auto written = database->write([&] {
    runsWhileWriting = mainQueueRuns;
    Reading reading(1, 120);
    database->add(reading);
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(runsWhileWriting, 0);
  finished.wait();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(mainQueueRuns, 1);
  EXPECT_EQ(database->objects<Reading>().count(), 2u);
}

// Another process holds the file's write lock: a writer here waits five seconds on the platform
// clock, then fails with busy; once the lock is gone, the same write goes through.
TEST_F(DbThreadsTest, AWriterWaitsFiveSecondsForTheLockOfAnotherProcess) {
  auto c = config();
  ASSERT_TRUE(open(c));  // creates the file; no handle is left open when the child starts
  int locked[2];
  int release[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {
    auto database = db::Database::open(c);
    if (!database || !(*database)->beginWrite())
      _exit(1);
    char byte = 0;
    if (write(locked[1], "x", 1) != 1 || read(release[0], &byte, 1) != 1)
      _exit(2);
    _exit(0);  // the transaction ends with the process
  }
  ASSERT_GT(child, 0);
  char byte = 0;
  ASSERT_EQ(read(locked[0], &byte, 1), 1);

  platform::testing::VirtualClockScope clock;
  auto database = open(c);
  ASSERT_TRUE(database);
  auto addReading = [&] {
    Reading reading(1, 120);
    database->add(reading);
  };
  // Main-queue work waits out the busy wait of the main thread: run inside it, it could ask for
  // the file's lock the waiting writer holds.
  int mainQueueRuns = 0;
  platform::DispatchQueue::main()->async([&] { ++mainQueueRuns; });
  const auto start = platform::Clock::monotonicNow();
  auto written = database->write(addReading);
  const auto waited = platform::Clock::monotonicNow() - start;
  ASSERT_FALSE(written);
  EXPECT_EQ(db::errorCode(written.error()), db::ErrorCode::busy);
  EXPECT_EQ(waited, std::chrono::seconds(5));
  EXPECT_EQ(mainQueueRuns, 0);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(mainQueueRuns, 1);

  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(database->write(addReading));
  EXPECT_EQ(database->objects<Reading>().count(), 1u);
  for (int fd : {locked[0], locked[1], release[0], release[1]})
    close(fd);
}

// Handles closed on several threads at once each leave their engine kept, so that reads split
// over as many threads find a warm engine each; the kept engines still see the writes made since.
TEST_F(DbThreadsTest, EnginesOfHandlesClosedTogetherAreKeptForTheNextOnes) {
  auto c = config();
  {
    auto database = open(c);
    ASSERT_TRUE(database->write([&] {
      Reading r(1, 120);
      database->add(r);
    }));
  }
  constexpr int kThreads = 3;
  // Each thread opens a handle, and all hold theirs until every one is open.
  auto openTogether = [&c](std::vector<sqlite3*>& engines, std::vector<size_t>& counts) {
    std::barrier opened(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        auto database = db::Database::open(c);
        engines[t] = database ? (*database)->connection().db() : nullptr;
        counts[t] = database ? (*database)->objects<Reading>().count() : 0;
        opened.arrive_and_wait();
      });
    for (auto& thread : threads)
      thread.join();
  };
  std::vector<sqlite3*> first(kThreads), again(kThreads);
  std::vector<size_t> counts(kThreads);
  openTogether(first, counts);
  {
    auto database = open(c);
    ASSERT_TRUE(database->write([&] {
      Reading r(2, 121);
      database->add(r);
    }));
  }
  openTogether(again, counts);
  std::sort(first.begin(), first.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, first);
  EXPECT_EQ(counts, std::vector<size_t>(kThreads, 2u));
}

}  // namespace
