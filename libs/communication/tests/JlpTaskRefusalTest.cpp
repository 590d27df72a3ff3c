// Requests of the proprietary device session whose first command the link refuses: the
// notification-table write and the task command each still answer their receiver once, with the
// link's refusal. A stand-in access object and link, virtual time.
#include <gtest/gtest.h>

#include "JlpSessionTestSupport.h"
#include "api/MBRTNotificationSetting.h"
#include "link/ZKMJLCommand.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace velmo {
namespace {

using platform::Data;

// Keeps every answer with its error code, so a test can tell one answer from two. A null error
// info is stored as -1, which keeps it apart from code 0.
class TaskReceiver : public MBRTOnTaskCommandCallback {
 public:
  void onReceiveTaskCommand(const Data& data, ErrorInfoPtr errorInfo) override {
    std::lock_guard lock(mutex);
    answers.push_back({data, errorInfo ? errorInfo->errorCode() : -1});
  }
  size_t count() const {
    std::lock_guard lock(mutex);
    return answers.size();
  }
  mutable std::mutex mutex;
  std::vector<std::pair<Data, int64_t>> answers;
};

// Each test starts with a session that is already connected, so a refusal seen in a test comes
// from the request it makes and not from connecting.
class JlpTaskRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("jlptaskrefusal"));
    access = std::make_shared<jlptest::FakeAccess>();
    session = MBRTJlpDevice::create(access);
    rec = std::make_shared<jlptest::Recorder>();
    ASSERT_EQ(session->setDeviceParameter(jlptest::monitorParameters())->errorCode(), 0);
    ASSERT_EQ(session->connect(0, 30, rec)->errorCode(), 0);
    // A 0 from connect only says that the request was taken. The connection itself shows up later
    // as a recorded state change, and the virtual clock has to run for it to arrive.
    ASSERT_TRUE(clock_->runUntil([&] { return rec->saw("state 2->3 0x0000000000000000"); }, 10.0));
  }
  void TearDown() override {
    // Cancelling is done only in state 3, the state SetUp waited for. The 60 virtual seconds after
    // it let pending work run before the platform is reset.
    if (session->getDeviceState() == 3)
      session->connectCancel(true);
    clock_->runFor(60.0);
    platform::testing::resetAll();
  }
  // Counts events that begin with the prefix: rfind with position 0 can match only at the start of
  // the text.
  int reports(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : rec->events())
      n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<jlptest::FakeAccess> access;
  std::shared_ptr<MBRTJlpDevice> session;
  std::shared_ptr<jlptest::Recorder> rec;
};

TEST_F(JlpTaskRefusalTest, RefusedAccessStartOfTheTableWriteIsReportedOnce) {
  // The stand-in link refuses every system command.
  ASSERT_EQ(session->setNotificationSetting({}, rec)->errorCode(), 0);
  ASSERT_TRUE(clock_->runUntil([&] { return reports("notification ") > 0; }, 30.0));
  // The wait above ends at the first report. Running on for 60 virtual seconds gives a second
  // report time to appear, without which the count of 1 would prove little.
  clock_->runFor(60.0);
  EXPECT_TRUE(rec->saw("notification 0x000000010000000C"));
  EXPECT_EQ(reports("notification "), 1);
}

TEST_F(JlpTaskRefusalTest, RefusedTaskCommandIsReportedOnceWithTheRefusal) {
  // The refusal is set for 0x30, the same code the command below is created with, and must be in
  // place before the command is sent.
  access->link->refuse(0x100000005, 0x30);
  auto receiver = std::make_shared<TaskReceiver>();
  Data command = *ZKMJLCommand::createTaskWithCommandCode(0x30, 0x05, Data{0x01});
  ASSERT_EQ(session->sendTaskCommand(command, receiver)->errorCode(), 0);
  ASSERT_TRUE(clock_->runUntil([&] { return receiver->count() > 0; }, 30.0));
  clock_->runFor(60.0);
  // Held because the answers are read directly from here on. count() takes the same non-recursive
  // mutex, so calling it after this line would deadlock.
  std::lock_guard lock(receiver->mutex);
  ASSERT_EQ(receiver->answers.size(), 1u);
  EXPECT_TRUE(receiver->answers[0].first.empty());
  EXPECT_EQ(receiver->answers[0].second, 0x100000005);
}

}  // namespace
}  // namespace velmo
