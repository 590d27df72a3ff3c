// A watch's notification table written through the proprietary device session end to end: the
// simulated link device on the simulated radio, the device access object and its link, virtual
// time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JlLinkTestSupport.h"
#include "JlpSessionTestSupport.h"
#include "api/MBRTNotificationSetting.h"

namespace velmo::testing::link {
namespace {

// Parameters for a sample model of the test fixtures.
platform::Dictionary definitionParameters(const char* category, const char* name) {
  auto folder = jlptest::definitionFolder(category, name).string();
  platform::Dictionary definition =
      DeviceDefinitionParser().getModelDefinitionWithFolderPath(folder);
  platform::Dictionary p;
  p.set("mbrtEquipmentName", name);
  p.set("jlpDefinitionFolderPath", folder + "/");
  p.set("mbrtEquipmentDefinitionInfo", definition);
  return p;
}

Data ascii(const std::string& text, size_t from, size_t length) {
  Data out(length, 0);
  for (size_t i = 0; i < length && from + i < text.size(); ++i)
    out[i] = static_cast<uint8_t>(text[from + i]);
  return out;
}

class JlpNotificationSettingTest : public JlLinkFixture {
 protected:
  void SetUp() override {
    JlLinkFixture::SetUp();
    makeDevice();
    device->storeUserHash(0, kUserHash);
    mbrt = MBRTJlpDevice::create(access);
    rec = std::make_shared<jlptest::Recorder>();
    ASSERT_EQ(mbrt->setDeviceParameter(definitionParameters("0x0003", "VWT-10"))->errorCode(), 0);
    ASSERT_EQ(mbrt->connect(0, kUserHash, 30, rec)->errorCode(), 0);
    ASSERT_TRUE(clock->runUntil([&] { return rec->saw("state 2->3 0x0000000000000000"); },
                                std::chrono::seconds(120)));
    systemBefore = device->systemRequests().size();
  }
  void TearDown() override {
    if (mbrt && mbrt->getDeviceState() == 3)
      mbrt->connectCancel(true);
    clock->runFor(60.0);
    mbrt.reset();
    JlLinkFixture::TearDown();
  }

  bool waitForNotificationReport() {
    return clock->runUntil(
        [&] {
          for (const auto& e : rec->events())
            if (e.rfind("notification ", 0) == 0)
              return true;
          return false;
        },
        std::chrono::seconds(120));
  }
  int notificationReports() const {
    int n = 0;
    for (const auto& e : rec->events())
      n += e.rfind("notification ", 0) == 0 ? 1 : 0;
    return n;
  }
  // The system requests of the table write.
  std::vector<Data> writeRequests() const {
    auto all = device->systemRequests();
    return std::vector<Data>(all.begin() + static_cast<std::ptrdiff_t>(systemBefore), all.end());
  }

  std::shared_ptr<MBRTJlpDevice> mbrt;
  std::shared_ptr<jlptest::Recorder> rec;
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
  ASSERT_TRUE(waitForNotificationReport());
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
  EXPECT_EQ(notificationReports(), 1);
  ASSERT_EQ(mbrt->setNotificationSetting({}, rec)->errorCode(), 0);
  ASSERT_TRUE(
      clock->runUntil([&] { return notificationReports() == 2; }, std::chrono::seconds(120)));
  EXPECT_EQ(device->bleValue(0x84), Data(16, 0));
  EXPECT_EQ(device->bleValue(0x82), (Data{0x00, 0x00}));
}

TEST_F(JlpNotificationSettingTest, SpoiltCrcIsReportedOnceWithTheMismatchCode) {
  device->spoilSeriesCrc();
  std::vector<std::shared_ptr<MBRTNotificationSetting>> settings{
      std::make_shared<MBRTNotificationSetting>("id", 1, true, "p")};
  ASSERT_EQ(mbrt->setNotificationSetting(settings, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForNotificationReport());
  EXPECT_TRUE(rec->saw("notification 0x0000000100000018"));
  clock->runFor(60.0);
  EXPECT_EQ(notificationReports(), 1);
  // The device closed the access with its answer; it is not closed a second time.
  int accessEnds = 0;
  for (const auto& r : writeRequests())
    accessEnds += r[0] == 0x31 ? 1 : 0;
  EXPECT_EQ(accessEnds, 1);
}

}  // namespace
}  // namespace velmo::testing::link
