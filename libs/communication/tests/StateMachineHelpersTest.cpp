// The framework's thread-safe helpers: PriorityQueue, Semaphore, Status, QMVTimer, and the queue
// maker QMVGCDHelper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "StateMachineTestSession.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "statemachine/PriorityQueue.h"
#include "statemachine/QMVTimer.h"
#include "statemachine/Semaphore.h"
#include "statemachine/Status.h"
#include "util/DebugLog.h"
#include "util/QMVGCDHelper.h"

namespace velmo {
namespace {

using platform::Value;
using ::testing::ElementsAre;
using testing::Recorder;

class StateMachineHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  platform::testing::VirtualClockScope clock_;
};

TEST_F(StateMachineHelpersTest, PriorityQueueServesHighestLevelFirstInOrder) {
  PriorityQueue q;
  EXPECT_TRUE(q.isEmpty());
  EXPECT_TRUE(q.poll().isNull());  // the null object, not a missing value
  EXPECT_TRUE(q.peek().isNull());
  q.add("first 4", 4);
  q.add("8", 8);
  q.add("second 4", 4);
  q.add("ignored", 5);  // not a level
  q.add(Value::null(), 8);
  q.add(Value(), 8);
  q.add("-8", -8);
  q.add("0", 0);
  q.add("-4", -4);
  EXPECT_TRUE(q.contains("-4"));
  EXPECT_FALSE(q.contains("ignored"));
  EXPECT_EQ(q.peek(), Value("8"));
  std::vector<std::string> order;
  while (!q.isEmpty())
    order.push_back(q.poll().stringValue());
  EXPECT_THAT(order, ElementsAre("8", "first 4", "second 4", "0", "-4", "-8"));
}

TEST_F(StateMachineHelpersTest, PriorityQueueRemovesEveryOccurrence) {
  PriorityQueue q;
  auto device = std::make_shared<platform::Object>();
  q.add(device, 8);
  q.add("other", 0);
  q.add(device, -8);
  q.remove(device);
  EXPECT_FALSE(q.contains(device));
  EXPECT_EQ(q.poll(), Value("other"));
  EXPECT_TRUE(q.isEmpty());
  q.add("x", 0);
  q.clear();
  EXPECT_TRUE(q.isEmpty());
}

TEST_F(StateMachineHelpersTest, SemaphoreTimesOutAtItsDeadlineAndCounts) {
  EXPECT_EQ(Semaphore::create(-1), nullptr);
  auto sem = Semaphore::create(0);
  ASSERT_NE(sem, nullptr);
  auto start = Recorder::nowMs();
  EXPECT_EQ(sem->waitTimeout(platform::DispatchTime::now() + 0.1), Semaphore::kWaitTimeout);
  EXPECT_EQ(Recorder::nowMs() - start, 100);
  sem->signal();
  EXPECT_EQ(sem->count(), 1);
  EXPECT_EQ(sem->waitTimeout(platform::DispatchTime::now() + 0.1), Semaphore::kWaitSuccess);
  EXPECT_EQ(Recorder::nowMs() - start, 100);  // at once
  EXPECT_EQ(sem->count(), 0);

  auto two = Semaphore::create(2);
  EXPECT_EQ(two->waitTimeout(std::nullopt), Semaphore::kWaitSuccess);
  two->signal();
  two->signal();
  EXPECT_EQ(two->count(), 3);
  two->reset();
  EXPECT_EQ(two->count(), 2);
  EXPECT_EQ(two->waitTimeout(platform::DispatchTime::now()), Semaphore::kWaitSuccess);
  EXPECT_EQ(two->waitTimeout(platform::DispatchTime::now()), Semaphore::kWaitSuccess);
  EXPECT_EQ(two->waitTimeout(platform::DispatchTime::now() + 0.001), Semaphore::kWaitTimeout);
}

TEST_F(StateMachineHelpersTest, StatusWaitStopEndsAtTimeoutOrStop) {
  auto status = std::make_shared<Status>();
  auto start = Recorder::nowMs();
  status->waitStop(250);
  EXPECT_EQ(Recorder::nowMs() - start, 250);
  EXPECT_FALSE(status->isStop());

  std::atomic<int64_t> returnedAt{-1};
  platform::DispatchQueue::global()->async([&] {
    status->waitStop(10000);
    returnedAt = Recorder::nowMs();
  });
  clock_->runFor(1.0);
  status->setStop();
  clock_->runUntilIdle();
  EXPECT_EQ(returnedAt, start + 1250);
  EXPECT_TRUE(status->isStop());
  // A stopped token returns at once.
  status->waitStop(10000);
  EXPECT_EQ(Recorder::nowMs(), start + 1250);
}

TEST_F(StateMachineHelpersTest, QMVTimerCallsBackUnlessCancelled) {
  auto recorder = std::make_shared<Recorder>();
  auto callback = [recorder](const Value& obj) { recorder->record(obj.stringValue()); };
  QMVTimer& timer = QMVTimer::sharedTimer();
  EXPECT_EQ(timer.setTimer(1.0, callback, "first"), 1u);
  EXPECT_EQ(timer.setTimer(1.0, callback, "second"), 2u);
  uint64_t cancelled = timer.setTimer(0.5, callback, "cancelled");
  timer.setTimer(2.0, callback, "later");
  timer.cancelTimer(cancelled);
  timer.cancelTimer(999);  // unknown: nothing
  clock_->runUntilIdle();
  auto lines = recorder->lines();
  std::sort(lines.begin(), lines.begin() + 2);  // the two 1 s timers run side by side
  EXPECT_THAT(lines, ElementsAre("1000 first", "1000 second", "2000 later"));
}

TEST_F(StateMachineHelpersTest, SerialQueuesAreLabelledAndTargetTheGlobalQueue) {
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  auto queue = QMVGCDHelper::serialQueueWithLabel("BLEDeviceHandler");
  EXPECT_EQ(queue->label(), "BLEDeviceHandler");
  EXPECT_FALSE(queue->isConcurrent());
  EXPECT_EQ(queue->target(), platform::DispatchQueue::global());
  DebugLog::flush();
  EXPECT_EQ(sink->count(), 0u);

  auto badPriority = QMVGCDHelper::serialQueueWithLabel("X", 1);
  EXPECT_EQ(badPriority->target(), platform::DispatchQueue::global());
  DebugLog::flush();
  EXPECT_TRUE(sink->contains("priority error.setting default priority"));

  auto unlabelled = QMVGCDHelper::serialQueueWithLabel("");
  DebugLog::flush();
  EXPECT_TRUE(sink->contains("label error.return default queue"));
  EXPECT_EQ(unlabelled->target(), nullptr);
  const std::regex unique(R"(\d{12}\.\d{1,3})");
  EXPECT_TRUE(std::regex_match(unlabelled->label(), unique)) << unlabelled->label();
  EXPECT_TRUE(std::regex_match(QMVGCDHelper::serialQueue()->label(), unique));
  EXPECT_EQ(QMVGCDHelper::serialQueueWithPriority(-32768)->target(),
            platform::DispatchQueue::global());
  platform::Log::removeSink(sink);
}

// The virtual clock starts at 1700000000 s: 2023-11-14 22:13:20 GMT, 07:13:20 the next day in
// Tokyo.
TEST_F(StateMachineHelpersTest, UniqueLabelsNameTheTimeInThePhonesZone) {
  const std::regex tokyo(R"(231115071320\.\d{1,3})");
  const std::regex gmt(R"(231114221320\.\d{1,3})");
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  const std::string inTokyo = QMVGCDHelper::makeUniqueString();
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  const std::string inGmt = QMVGCDHelper::makeUniqueString();
  platform::TimeZone::setDefault(std::nullopt);
  EXPECT_TRUE(std::regex_match(inTokyo, tokyo)) << inTokyo;
  EXPECT_TRUE(std::regex_match(inGmt, gmt)) << inGmt;
}

TEST_F(StateMachineHelpersTest, MainThreadBlockRunsOnTheMainQueue) {
  std::atomic<bool> ranOnMain{false};
  platform::DispatchQueue::global()->async([&] {
    QMVGCDHelper::mainThreadBlock(
        [&] { ranOnMain = platform::DispatchQueue::main()->isCurrent(); });
  });
  clock_->runUntilIdle();
  EXPECT_TRUE(ranOnMain);
  bool ranAtOnce = false;
  QMVGCDHelper::mainThreadBlock([&] { ranAtOnce = true; });  // the test thread is the main thread
  EXPECT_TRUE(ranAtOnce);
}

}  // namespace
}  // namespace velmo
