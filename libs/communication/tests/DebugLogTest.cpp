#include <gtest/gtest.h>

#include <thread>

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "util/BLEDebugLog.h"
#include "util/MBRTDebugLog.h"
#include "util/UtilityDebugLog.h"
#include "util/ZKMDebugLog.h"

namespace velmo {
namespace {

using platform::Array;
using platform::Value;

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugLog::flush();  // lines still queued by earlier tests
    platform::testing::resetAll();
    platform::Log::removeSink(platform::Log::consoleSink());
    platform::Log::addSink(sink_);
  }
  void TearDown() override {
    DebugLog::flush();
    platform::testing::resetAll();
  }
  std::vector<std::string> lines() {
    DebugLog::flush();
    return sink_->lines();
  }

  std::shared_ptr<platform::RecordingLogSink> sink_ =
      std::make_shared<platform::RecordingLogSink>();
};

TEST_F(DebugLogTest, LineFormat) {
  MBRTDebugLog::e("MBRTJlpDevice", "sendCommand", 3, {"fail send command."});
  MBRTDebugLog::i("MBRTJlpDevice", "connect", 0, {});
  BLEDebugLog::i("BLEDevice", "connect", 1, {"a", 5});
  ZKMDebugLog::s("ZKMBleDevice", "finalize", 2, {Value(Array{"x", "y"})});
  UtilityDebugLog::i(std::nullopt, std::nullopt, 3, {Value(Array{}), Value::null(), Value()});
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "E/[MBRT] [MainThread] MBRTJlpDevice#sendCommand: fail send command.",
                         "I/[MBRT] [MainThread] MBRTJlpDevice#connect: Start",
                         "I/[BLE] [MainThread] BLEDevice#connect: End(a5)",
                         "S/[ZKM] [MainThread] ZKMBleDevice#finalize: Start/End(x, y)",
                         "I/[Utility] [MainThread] nil#nil: nullnullnull",
                     }));
}

TEST_F(DebugLogTest, BodyFromKindAndMessage) {
  struct Case {
    int64_t kind;
    Array msg;
    const char* body;
  } cases[] = {
      {0, {}, "Start"},
      {1, {"fail send command."}, "End(fail send command.)"},
      {2, {}, "Start/End"},
      {3, {}, ""},
      {7, {"m"}, "m"},
      {1, {"a", 5}, "End(a5)"},
      {3, {Value(Array{"x", Array{"y", "z"}})}, "x, y, z"},
      {3, {"x", Array{"y", "z"}}, "xy, z"},
      {3, {Value(Array{})}, "null"},
      {3, {Value::null()}, "null"},
      {3, {true, 2.5}, "true2.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DebugLog::createKindMsg(c.kind, c.msg), c.body);
}

TEST_F(DebugLogTest, LevelsFilterLines) {
  auto emitAll = [] {
    MBRTDebugLog::v("C", "m", 3, {"verbose"});
    MBRTDebugLog::d("C", "m", 3, {"debug"});
    MBRTDebugLog::i("C", "m", 3, {"info"});
    MBRTDebugLog::w("C", "m", 3, {"warning"});
    MBRTDebugLog::s("C", "m", 3, {"s"});
    MBRTDebugLog::e("C", "m", 3, {"error"});
  };
  struct Case {
    int32_t level;
    size_t count;
    const char* first;
  } cases[] = {
      {0, 4, "I/"}, {4, 4, "I/"}, {5, 3, "W/"}, {6, 2, "S/"}, {7, 0, nullptr},
  };
  for (const auto& c : cases) {
    sink_->clear();
    DebugLog::setLogLevel(c.level);
    emitAll();
    auto got = lines();
    ASSERT_EQ(got.size(), c.count) << "level " << c.level;
    if (c.first) {
      EXPECT_EQ(got.front().substr(0, 2), c.first) << "level " << c.level;
    }
  }
}

TEST_F(DebugLogTest, ExtraValueOfWarningsAndErrors) {
  MBRTDebugLog::w("C", "m", 3, Value::null(), {"w"});
  MBRTDebugLog::e("C", "m", 3, Value::null(), {"e"});
  MBRTDebugLog::e("C", "m", 3, Value("boom"), {"e"});
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "W/[MBRT] [MainThread] C#m: w",
                         "E/[MBRT] [MainThread] C#m: e<null>",
                         "E/[MBRT] [MainThread] C#m: eboom",
                     }));
  auto records = sink_->records();
  EXPECT_EQ(records[0].level, platform::LogLevel::Warning);
  EXPECT_EQ(records[1].level, platform::LogLevel::Error);
  EXPECT_EQ(records[0].tag, "W/[MBRT]");
}

void someCaller() {
  MBRTDebugLog::i("Caller", 0);
  MBRTDebugLog::s("Caller", 3, {"s"});
  MBRTDebugLog::w("Caller", 3, {"w"});
  MBRTDebugLog::w("Caller", 3, Value("th"), {"w"});
  MBRTDebugLog::e("Caller", 3, {"e"});
  MBRTDebugLog::e("Caller", 1, Value("th"), {"e"});
  MBRTDebugLog::v("Caller", 0);
  MBRTDebugLog::d("Caller", 3, {"d"});
}

TEST_F(DebugLogTest, MethodNameFromTheCaller) {
  someCaller();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "I/[MBRT] [MainThread] Caller#someCaller: Start",
                         "S/[MBRT] [MainThread] Caller#someCaller: s",
                         "W/[MBRT] [MainThread] Caller#someCaller: w",
                         "W/[MBRT] [MainThread] Caller#someCaller: wth",
                         "E/[MBRT] [MainThread] Caller#someCaller: e",
                         "E/[MBRT] [MainThread] Caller#someCaller: End(e)th",
                     }));
}

TEST_F(DebugLogTest, ThreadOutsideAnyQueueHasNoName) {
  bool seenAsMain = false;
  std::thread([&] {
    seenAsMain = platform::RunLoop::isMainThread();
    MBRTDebugLog::i("C", "m", 3, {"x"});
  }).join();
  ASSERT_FALSE(seenAsMain) << "a thread outside any queue counts as the main thread";
  EXPECT_EQ(lines(), std::vector<std::string>{"I/[MBRT] [No Name] C#m: x"});
}

TEST_F(DebugLogTest, MessagesAreNeverFormats) {
  MBRTDebugLog::i("C", "m", 3, {"%s %n {}"});
  EXPECT_EQ(lines(), std::vector<std::string>{"I/[MBRT] [MainThread] C#m: %s %n {}"});
}

}  // namespace
}  // namespace velmo
