// Requests of the proprietary device session whose first command the link refuses: the
// notification-table write and the task command each still answer their receiver once, with the
// link's refusal. A stand-in access object and link, virtual time.
#include <gtest/gtest.h>

#include "JlpSessionTestSupport.h"
#include "api/MBRTNotificationSetting.h"
#include "link/ZKMJLCommand.h"

namespace velmo {
namespace {

using platform::Data;

using jlptest::TaskRecorder;

class JlpTaskRefusalTest : public jlptest::JlpSessionFixture {
 protected:
  void SetUp() override {
    JlpSessionFixture::SetUp();
    setParameters({});
    connect();
  }
};

TEST_F(JlpTaskRefusalTest, RefusedAccessStartOfTheTableWriteIsReportedOnce) {
  // The stand-in link refuses every system command.
  ASSERT_EQ(session->setNotificationSetting({}, rec)->errorCode(), 0);
  ASSERT_TRUE(clock_->runUntil([&] { return rec->count("notification ") > 0; }, 30.0));
  clock_->runFor(60.0);
  EXPECT_TRUE(rec->saw("notification 0x000000010000000C"));
  EXPECT_EQ(rec->count("notification "), 1);
}

TEST_F(JlpTaskRefusalTest, RefusedTaskCommandIsReportedOnceWithTheRefusal) {
  access->link->refuse(0x100000005, 0x30);
  auto receiver = std::make_shared<TaskRecorder>();
  Data command = *ZKMJLCommand::createTaskWithCommandCode(0x30, 0x05, Data{0x01});
  ASSERT_EQ(session->sendTaskCommand(command, receiver)->errorCode(), 0);
  ASSERT_TRUE(clock_->runUntil([&] { return receiver->count() > 0; }, 30.0));
  clock_->runFor(60.0);
  std::lock_guard lock(receiver->mutex);
  ASSERT_EQ(receiver->answers.size(), 1u);
  EXPECT_TRUE(receiver->answers[0].first.empty());
  EXPECT_EQ(receiver->answers[0].second, 0x100000005);
}

}  // namespace
}  // namespace velmo
