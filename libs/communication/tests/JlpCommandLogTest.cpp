/*
 * Checks how a communicated packet becomes a log object for the application. The sender is handed
 * a post function and a receiver that it holds weakly; it queues a block, and the receiver is
 * called when that block runs. The tests run the queue by hand, which separates what is decided at
 * the call from what is decided at delivery.
 */
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "api/MBRTDevice.h"
#include "platform/dispatch/Clock.h"
#include "session/MBRTJlpCommunicationLog.h"
#include "session/QMVCommunicationLog.h"

namespace velmo {
namespace {

using platform::Data;
using testsupport::hex;

struct LogReceiver : MBRTOnGetCommunicateLogCallback {
  void onGetCommunicateLog(std::shared_ptr<QMVCommunicationLog> log) override {
    logs.push_back(log);
  }
  std::vector<std::shared_ptr<QMVCommunicationLog>> logs;
};

TEST(JlpCommandLogTest, PacketsReachTheReceiverInOrderOnTheHandlerQueue) {
  std::vector<std::function<void()>> queue;
  auto post = [&](std::function<void()> block) { queue.push_back(std::move(block)); };
  auto receiver = std::make_shared<LogReceiver>();
  platform::Date start(1700000000.0);
  MBRTJlpCommunicationLog::sendCommunicateLog(hex("08000000001000"), start, receiver, post);
  MBRTJlpCommunicationLog::sendCommunicateLog(hex("0880000000000008"), start, receiver, post);
  // Nothing may reach the receiver during the call itself, only when the queued blocks run.
  EXPECT_TRUE(receiver->logs.empty());
  for (auto& b : queue)
    b();
  ASSERT_EQ(receiver->logs.size(), 2u);
  EXPECT_EQ(receiver->logs[0]->log, hex("08000000001000"));
  EXPECT_EQ(receiver->logs[1]->log, hex("0880000000000008"));
  for (const auto& l : receiver->logs) {
    EXPECT_EQ(l->userId, 0);
    EXPECT_EQ(l->communicationStartTime, start);
    EXPECT_TRUE(l->logAcquisitionTime.has_value());
  }

  // Before the access start there is no start time; a receiver that is gone gets nothing.
  queue.clear();
  MBRTJlpCommunicationLog::sendCommunicateLog(hex("01"), std::nullopt, receiver, post);
  std::weak_ptr<LogReceiver> gone;
  {
    auto temporary = std::make_shared<LogReceiver>();
    gone = temporary;
    // The receiver is alive at the call but gone before the queue runs, so a queued block must not
    // keep it alive or call it.
    MBRTJlpCommunicationLog::sendCommunicateLog(hex("02"), start, temporary, post);
  }
  MBRTJlpCommunicationLog::sendCommunicateLog(hex("03"), start, {}, post);
  for (auto& b : queue)
    b();
  // The two earlier logs plus the packet 01. Neither 02 nor 03 was delivered.
  ASSERT_EQ(receiver->logs.size(), 3u);
  EXPECT_FALSE(receiver->logs[2]->communicationStartTime.has_value());
}

// A receiver that is missing or already gone at the call costs no block on the handler queue; a
// living one costs exactly one.
TEST(JlpCommandLogTest, APacketWithoutReceiverQueuesNothing) {
  int posted = 0;
  auto post = [&](std::function<void()>) { ++posted; };
  MBRTJlpCommunicationLog::sendCommunicateLog(hex("01"), std::nullopt, {}, post);
  std::weak_ptr<LogReceiver> gone;
  {
    auto temporary = std::make_shared<LogReceiver>();
    gone = temporary;
  }
  MBRTJlpCommunicationLog::sendCommunicateLog(hex("02"), std::nullopt, gone, post);
  EXPECT_EQ(posted, 0);
  auto receiver = std::make_shared<LogReceiver>();
  MBRTJlpCommunicationLog::sendCommunicateLog(hex("03"), std::nullopt, receiver, post);
  EXPECT_EQ(posted, 1);
}

TEST(JlpCommandLogTest, AnEmptyLogObjectHasNoUser) {
  QMVCommunicationLog empty;
  // The default is -1, while a log made by sendCommunicateLog carries user 0.
  EXPECT_EQ(empty.userId, -1);
  EXPECT_FALSE(empty.log.has_value());
  EXPECT_FALSE(empty.communicationStartTime.has_value());
  EXPECT_FALSE(empty.logAcquisitionTime.has_value());
}

}  // namespace
}  // namespace velmo
