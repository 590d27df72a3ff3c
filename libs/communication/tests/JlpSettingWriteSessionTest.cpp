// Settings writes of the proprietary device session on a stand-in access object and link, virtual
// time: the blocks written, a write index that cannot be built, an access end that never leaves
// the phone, and the answer of every write exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "JlpSessionTestSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace velmo {
namespace {

using jlptest::FakeAccess;
using jlptest::FakeLink;
using jlptest::Recorder;
using platform::Data;
using platform::Dictionary;
using platform::Value;

Dictionary item(const std::string& data) {
  return Dictionary{
      {"data", Value(data)}, {"exponent", Value(int64_t{0})}, {"unit", Value(int64_t{0})}};
}

class JlpSettingWriteSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("jlpsettingwrite"));
    access = std::make_shared<FakeAccess>();
    link = access->link;
    session = MBRTJlpDevice::create(access);
    rec = std::make_shared<Recorder>();
    sim::BloodPressureMonitorImage device;
    sim::BloodPressureImageReading r;
    r.sequence = 1;
    device.users[0].readings.push_back(r);
    device.users[0].lastSequence = 1;
    device.users[0].unsent = 1;
    image = sim::buildBloodPressureMonitor(device).settingIndex;
    link->setResponder([this](const Data& request) { return answer(request); });
    ASSERT_EQ(session->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))
                  ->errorCode(),
              0);
    ASSERT_EQ(session->connect(0, 30, rec)->errorCode(), 0);
    ASSERT_TRUE(clock_->runUntil([&] { return rec->saw("state 2->3 0x0000000000000000"); }, 10.0));
  }
  void TearDown() override {
    if (session->getDeviceState() == 3)
      session->connectCancel(true);
    clock_->runFor(60.0);
    platform::testing::resetAll();
  }

  // The sample monitor's answers: product index, reads of the setting index, writes, access end.
  std::optional<Data> answer(const Data& request) {
    switch (request[1]) {
      case 0x00:
        return jlptest::responseFrame(0x80, jlptest::productIndex());
      case 0x01: {
        if ((request[2] & 0xC0) == 0xC0)
          return jlptest::responseFrame(0x81, Data());
        uint32_t address = ((request[2] & 0x3F) << 16) | (request[3] << 8) | request[4];
        size_t size = request[5];
        size_t from = address - 0x256;
        if (from + size > image.size())
          return std::nullopt;
        return jlptest::responseFrame(0x81, Data(image.bytes() + from, size));
      }
      case 0x0F:
        return jlptest::responseFrame(0x8F, Data());
      default:
        return std::nullopt;
    }
  }
  // The single-access writes sent: their address and size.
  std::vector<std::pair<uint32_t, size_t>> writes() const {
    std::vector<std::pair<uint32_t, size_t>> out;
    for (const auto& f : link->sent())
      if (f.size() > 5 && f[1] == 0x01 && (f[2] & 0xC0) == 0xC0)
        out.emplace_back(((f[2] & 0x3F) << 16) | (f[3] << 8) | f[4], f[5]);
    return out;
  }
  int answers(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : rec->events())
      n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool waitForPrefix(const std::string& prefix, double seconds = 30.0) {
    return clock_->runUntil([&] { return answers(prefix) > 0; }, seconds);
  }

  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<FakeAccess> access;
  std::shared_ptr<FakeLink> link;
  std::shared_ptr<MBRTJlpDevice> session;
  std::shared_ptr<Recorder> rec;
  Data image;
};

TEST_F(JlpSettingWriteSessionTest, WritesBlockZeroTheRequiredAndOnlyTheChangedOptionalBlocks) {
  // User 1's gender lies in block 2; block 3 (dates of birth) is unchanged and is not written.
  Dictionary change{{"1", Value(Dictionary{{"1006", Value(item("0"))}})}};
  ASSERT_EQ(session->setDeviceSetting(platform::Array{int64_t{1}}, change, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("setDeviceSetting "));
  EXPECT_TRUE(rec->saw("setDeviceSetting 0x0000000000000000"));
  // Block 0, the required block 1 and the changed block 2 fit one command; block 3 is left.
  EXPECT_EQ(writes(), (std::vector<std::pair<uint32_t, size_t>>{{0x256, 32}}));
  clock_->runFor(30.0);
  EXPECT_EQ(answers("setDeviceSetting "), 1);
}

TEST_F(JlpSettingWriteSessionTest, AnIndexThatCannotBeBuiltIsNotWrittenAndIsReported) {
  // Out of range with "refuse the change": the encoder fails with code 11.
  Dictionary change{{"0", Value(Dictionary{{"2000", Value(item("4"))}})}};
  ASSERT_EQ(session->setDeviceSetting(platform::Array{int64_t{1}}, change, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("setDeviceSetting "));
  EXPECT_TRUE(rec->saw("setDeviceSetting 0x000000000000000B"));
  EXPECT_TRUE(writes().empty());
  auto codes = link->sentCodes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), 0x0F);
  const Data end = link->sent().back();
  EXPECT_NE(end[2] | end[3] | end[4], 0);  // the access end of the error kind
  clock_->runFor(30.0);
  EXPECT_EQ(answers("setDeviceSetting "), 1);
}

TEST_F(JlpSettingWriteSessionTest, AnAccessEndThatNeverLeftStillAnswersTheWrite) {
  link->refuse(0x10000000C, 0x0F);
  ASSERT_EQ(session->setDeviceSetting(platform::Array{int64_t{1}}, Dictionary(), rec)->errorCode(),
            0);
  ASSERT_TRUE(waitForPrefix("setDeviceSetting "));
  EXPECT_TRUE(rec->saw("setDeviceSetting 0x0000000000000001"));
  clock_->runFor(30.0);
  EXPECT_EQ(answers("setDeviceSetting "), 1);
}

TEST_F(JlpSettingWriteSessionTest, AdjustedClockWriteTimesTheAccessEndAndLearnsTheDelay) {
  ASSERT_EQ(session
                ->setDeviceParameter(jlptest::monitorParameters(
                    {{"jl_id_support", "true"}, {"adjust_updateTime_support", "true"}}))
                ->errorCode(),
            0);
  std::mutex m;
  std::optional<platform::Date> endAt;
  link->setResponder([&](const Data& request) {
    if (request[1] == 0x0F) {
      std::lock_guard lock(m);
      endAt = platform::Clock::now();
    }
    return answer(request);
  });
  const platform::Date asked = platform::Clock::now();
  ASSERT_EQ(session->setDeviceSetting(platform::Array{int64_t{1}}, Dictionary(), rec)->errorCode(),
            0);
  ASSERT_TRUE(waitForPrefix("setDeviceSetting "));
  EXPECT_TRUE(rec->saw("setDeviceSetting 0x0000000000000000"));
  // Nothing learnt yet, so 1000 ms: the clock text names the whole second of asked + 2 s, and the
  // access end leaves 100 ms before that second.
  const double named = std::floor(asked.timeIntervalSince1970 + 2.0);
  std::lock_guard lock(m);
  ASSERT_TRUE(endAt);
  EXPECT_NEAR(endAt->timeIntervalSince1970, named - 0.1, 0.01);
  // The time from the request to the access end is kept at the ring's first position.
  auto defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults->integerForKey("time_setting_diff_Index_No"), 1);
  EXPECT_GE(defaults->integerForKey("time_setting_diff_0"), 0);
  EXPECT_LT(defaults->integerForKey("time_setting_diff_0"), 1000);
}

}  // namespace
}  // namespace velmo
