// Settings writes of the proprietary device session on a stand-in access object and link, virtual
// time: the blocks written, a write index that cannot be built, an access end that never leaves
// the phone, and the answer of every write exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "JlpSessionTestSupport.h"
#include "JlpTestSupport.h"
#include "platform/foundation/UserDefaults.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using testsupport::settingItem;

class JlpSettingWriteSessionTest : public jlptest::JlpSessionFixture {
 protected:
  void SetUp() override {
    JlpSessionFixture::SetUp();
    image = sim::buildBloodPressureMonitor(jlptest::monitorWithReadings(1)).settingIndex;
    link->setResponder([this](const Data& request) { return answer(request); });
    setParameters();
    connect();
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
  Data image;
};

TEST_F(JlpSettingWriteSessionTest, WritesBlockZeroTheRequiredAndOnlyTheChangedOptionalBlocks) {
  // User 1's gender lies in block 2; block 3 (dates of birth) is unchanged and is not written.
  Dictionary change{{"1", Value(Dictionary{{"1006", Value(settingItem("0"))}})}};
  ASSERT_EQ(session->setDeviceSetting(platform::Array{int64_t{1}}, change, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("setDeviceSetting "));
  EXPECT_TRUE(rec->saw("setDeviceSetting 0x0000000000000000"));
  // Block 0, the required block 1 and the changed block 2 fit one command; block 3 is left.
  EXPECT_EQ(writes(), (std::vector<std::pair<uint32_t, size_t>>{{0x256, 32}}));
  clock_->runFor(30.0);
  EXPECT_EQ(rec->count("setDeviceSetting "), 1);
}

TEST_F(JlpSettingWriteSessionTest, AnIndexThatCannotBeBuiltIsNotWrittenAndIsReported) {
  // Out of range with "refuse the change": the encoder fails with code 11.
  Dictionary change{{"0", Value(Dictionary{{"2000", Value(settingItem("4"))}})}};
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
  EXPECT_EQ(rec->count("setDeviceSetting "), 1);
}

TEST_F(JlpSettingWriteSessionTest, AnAccessEndThatNeverLeftStillAnswersTheWrite) {
  link->refuse(0x10000000C, 0x0F);
  ASSERT_EQ(session->setDeviceSetting(platform::Array{int64_t{1}}, Dictionary(), rec)->errorCode(),
            0);
  ASSERT_TRUE(waitForPrefix("setDeviceSetting "));
  EXPECT_TRUE(rec->saw("setDeviceSetting 0x0000000000000001"));
  clock_->runFor(30.0);
  EXPECT_EQ(rec->count("setDeviceSetting "), 1);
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
  // The time from the request to the access end is kept at the ring's first position: 0 ms, as
  // the stand-in link answers at once.
  auto defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults->integerForKey("time_setting_diff_Index_No"), 1);
  EXPECT_EQ(defaults->integerForKey("time_setting_diff_0"), 0);
}

}  // namespace
}  // namespace velmo
