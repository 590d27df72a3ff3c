// A watch's notification table written through the proprietary device session end to end: the
// simulated link device on the simulated radio, the device access object and its link, virtual
// time. A watch-type monitor keeps its connection after a settings write; the next transfer on it
// is taken once the table written after the settings has been answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JlpSessionSimSupport.h"
#include "api/MBRTNotificationSetting.h"
#include "sim/memoryimage/MemoryImage.h"

namespace velmo::testing::link {
namespace {

Data ascii(const std::string& text, size_t from, size_t length) {
  Data out(length, 0);
  for (size_t i = 0; i < length && from + i < text.size(); ++i)
    out[i] = static_cast<uint8_t>(text[from + i]);
  return out;
}

class JlpNotificationSettingTest : public JlpSessionSimFixture<> {
 protected:
  void SetUp() override {
    JlpSessionSimFixture::SetUp();
    device->storeUserHash(0, kUserHash);
    connectWith(
        jlptest::definitionParameters("VWT-10", jlptest::definitionFolder("0x0003", "VWT-10")));
    systemBefore = device->systemRequests().size();
  }

  // The system requests of the table write.
  std::vector<Data> writeRequests() const {
    auto all = device->systemRequests();
    return std::vector<Data>(all.begin() + static_cast<std::ptrdiff_t>(systemBefore), all.end());
  }

  size_t systemBefore = 0;
};

TEST_F(JlpNotificationSettingTest, ThreeEntriesArePaddedToTenAndWrittenBetweenAccessStartAndEnd) {
  const std::string longId = "com.example.mail.inbox";  // 22 characters
  const std::string tooLongId(40, 'a');
  const std::string tooLongText(20, 'p');
  std::vector<std::shared_ptr<MBRTNotificationSetting>> settings{
      std::make_shared<MBRTNotificationSetting>(longId, 3, true, "high"),
      std::make_shared<MBRTNotificationSetting>("m\xC3\xA9nage", 1, false, "low"),
      std::make_shared<MBRTNotificationSetting>(tooLongId, 2, true, tooLongText)};
  ASSERT_EQ(mbrt->setNotificationSetting(settings, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("notification "));
  EXPECT_TRUE(rec->saw("notification 0x0000000000000000"));

  // Access start, the 42 values in list order, access end with the CRC request.
  auto requests = writeRequests();
  ASSERT_EQ(requests.size(), 44u);
  EXPECT_EQ(requests.front()[0], 0x30);
  EXPECT_EQ(requests.back()[0], 0x31);
  EXPECT_EQ(requests.back()[1], 0x01);
  EXPECT_EQ(requests.back()[2], 0x80);
  EXPECT_EQ(requests.back()[3], 0x82);
  std::vector<int> ids;
  for (size_t k = 1; k + 1 < requests.size(); ++k) {
    EXPECT_EQ(requests[k][0], 0x34);
    ids.push_back(requests[k][1]);
  }
  std::vector<int> expected;
  for (int i = 0; i < 10; ++i)
    for (int d = 1; d <= 4; ++d)
      expected.push_back(0x83 + 5 * i + d);
  expected.push_back(0x81);
  expected.push_back(0x82);
  EXPECT_EQ(ids, expected);

  // What the device holds.
  EXPECT_EQ(device->bleValue(0x84), ascii(longId, 0, 16));
  EXPECT_EQ(device->bleValue(0x85), ascii(longId, 16, 16));
  EXPECT_EQ(device->bleValue(0x86), Data{0x03});
  EXPECT_EQ(device->bleValue(0x87), ascii("high", 0, 16));
  EXPECT_EQ(device->bleValue(0x89), Data(16, 0));  // not pure ASCII: zeros
  EXPECT_EQ(device->bleValue(0x8A), Data(16, 0));
  EXPECT_EQ(device->bleValue(0x8C), ascii("low", 0, 16));
  EXPECT_EQ(device->bleValue(0x8E), ascii(tooLongId, 0, 16));
  EXPECT_EQ(device->bleValue(0x8F), ascii(tooLongId, 16, 16));
  EXPECT_EQ(device->bleValue(0x91), ascii(tooLongText, 0, 16));
  EXPECT_EQ(device->bleValue(0xB1), Data(16, 0));  // entry 9, a default entry
  EXPECT_EQ(device->bleValue(0xB3), Data{0x00});
  EXPECT_EQ(device->bleValue(0xB4), Data(16, 0));
  EXPECT_FALSE(device->bleValue(0x83).has_value());
  EXPECT_EQ(device->bleValue(0x81), (Data{0x00, 0x00}));
  EXPECT_EQ(device->bleValue(0x82), (Data{0x05, 0x00}));

  // The session stays connected and takes the next request.
  clock->runFor(1.0);
  EXPECT_EQ(mbrt->getDeviceState(), 3);
  EXPECT_EQ(rec->count("notification "), 1);
  ASSERT_EQ(mbrt->setNotificationSetting({}, rec)->errorCode(), 0);
  ASSERT_TRUE(
      clock->runUntil([&] { return rec->count("notification ") == 2; }, std::chrono::seconds(120)));
  EXPECT_EQ(device->bleValue(0x84), Data(16, 0));
  EXPECT_EQ(device->bleValue(0x82), (Data{0x00, 0x00}));
}

TEST_F(JlpNotificationSettingTest, SpoiltCrcIsReportedOnceWithTheMismatchCode) {
  device->spoilSeriesCrc();
  std::vector<std::shared_ptr<MBRTNotificationSetting>> settings{
      std::make_shared<MBRTNotificationSetting>("id", 1, true, "p")};
  ASSERT_EQ(mbrt->setNotificationSetting(settings, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("notification "));
  EXPECT_TRUE(rec->saw("notification 0x0000000100000018"));
  clock->runFor(60.0);
  EXPECT_EQ(rec->count("notification "), 1);
  // The device closed the access with its answer; it is not closed a second time.
  int accessEnds = 0;
  for (const auto& r : writeRequests())
    accessEnds += r[0] == 0x31 ? 1 : 0;
  EXPECT_EQ(accessEnds, 1);
}

class JlpKeptWatchConnectionTest : public JlpSessionSimFixture<> {
 protected:
  void SetUp() override {
    JlpSessionSimFixture::SetUp();
    attachCommands(sim::ProprietaryCommands::watchMonitorLayout());
    sim::Watch watch;
    watch.productIndex = Data(productIndex.bytes(), 11);
    watch.user = sim::WatchUser{};
    writeImage(sim::buildWatch(watch));
    device->storeUserHash(0, kUserHash);
    connectWith(parameters);
  }

  // A transfer's settings write: the product index, the settings of user 1 and their write.
  void transferSettings() {
    const int before = rec->count("setDeviceSetting ");
    ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
    ASSERT_TRUE(clock->runUntil([&] { return rec->count("productIndex ") > before; },
                                std::chrono::seconds(60)));
    ASSERT_EQ(mbrt->getDeviceSetting(platform::Array{int64_t{1}}, rec)->errorCode(), 0);
    ASSERT_TRUE(clock->runUntil([&] { return rec->count("deviceSetting ") > before; },
                                std::chrono::seconds(60)));
    const platform::Dictionary read = rec->lastSetting;  // written before its report line
    ASSERT_EQ(mbrt->setDeviceSetting(platform::Array{int64_t{1}}, read, rec)->errorCode(), 0);
    ASSERT_TRUE(clock->runUntil([&] { return rec->count("setDeviceSetting ") > before; },
                                std::chrono::seconds(60)));
  }

  const platform::Dictionary parameters =
      jlptest::definitionParameters("KV-592", jlptest::definitionFolder("0x0000", "KV-592"));
};

TEST_F(JlpKeptWatchConnectionTest, NextTransferIsTakenOnTheKeptConnectionAfterTheTable) {
  EXPECT_TRUE(mbrt->isKeepConnectionDevice()) << "the definition's keep-connection flag";
  transferSettings();
  EXPECT_EQ(rec->count("setDeviceSetting 0x0000000000000000"), 1);
  clock->runFor(2.0);
  EXPECT_EQ(mbrt->getDeviceState(), 3) << "kept after the settings write";
  EXPECT_EQ(commands->accessEnds(), 1);
  EXPECT_FALSE(rec->sawPrefix("state 3->4"));

  // While the table is written the session takes no parameters; after its answer it does.
  std::vector<std::shared_ptr<MBRTNotificationSetting>> table{
      std::make_shared<MBRTNotificationSetting>("com.google.Gmail", 2, false, "")};
  ASSERT_EQ(mbrt->setNotificationSetting(table, rec)->errorCode(), 0);
  EXPECT_EQ(mbrt->setDeviceParameter(parameters)->errorCode(), 16);
  ASSERT_TRUE(waitFor("notification 0x0000000000000000"));
  EXPECT_EQ(mbrt->setDeviceParameter(parameters)->errorCode(), 0);

  // The next transfer writes its settings on the same connection.
  transferSettings();
  EXPECT_EQ(rec->count("setDeviceSetting 0x0000000000000000"), 2);
  EXPECT_EQ(commands->accessEnds(), 2);
  EXPECT_FALSE(commands->lastAccessEndWasError());
  EXPECT_EQ(mbrt->getDeviceState(), 3);
  EXPECT_EQ(rec->count("state 2->3"), 1) << "one connection for both transfers";
}

}  // namespace
}  // namespace velmo::testing::link
