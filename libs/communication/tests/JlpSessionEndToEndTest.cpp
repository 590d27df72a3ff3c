// The proprietary device session end to end: the simulated link device on the simulated radio,
// the device access object and its link, a sample monitor's memory image, virtual time.
#include <gtest/gtest.h>

#include "JlLinkTestSupport.h"
#include "JlpSessionTestSupport.h"
#include "sim/linkdevice/ProprietaryCommands.h"

namespace velmo::testing::link {
namespace {

using Kind = sim::ProprietaryCommands::ProductIndexKind;

const Data kPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                   0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

class JlpSessionEndToEndTest : public JlLinkFixture {
 protected:
  void SetUp() override {
    JlLinkFixture::SetUp();
    makeDevice();
    commands = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    sim::BloodPressureMonitorImage monitor;
    sim::BloodPressureImageReading r;
    r.sequence = 1;
    monitor.users[0].readings.push_back(r);
    monitor.users[0].lastSequence = 1;
    monitor.users[0].unsent = 1;
    auto image = sim::buildBloodPressureMonitor(monitor);
    for (const auto& [offset, bytes] : commands->placements(image.settingIndex, image.records))
      device->writeMemory(offset, bytes);
    device->setProprietaryCommands(commands);
    device->storeUserHash(0, kUserHash);
    mbrt = MBRTJlpDevice::create(access);
    rec = std::make_shared<jlptest::Recorder>();
  }
  void TearDown() override {
    if (mbrt && mbrt->getDeviceState() == 3)
      mbrt->connectCancel(true);
    clock->runFor(60.0);
    mbrt.reset();
    JlLinkFixture::TearDown();
  }
  bool waitForPrefix(const std::string& prefix, double seconds = 120.0) {
    return clock->runUntil(
        [&] {
          for (const auto& e : rec->events())
            if (e.rfind(prefix, 0) == 0)
              return true;
          return false;
        },
        std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
  }

  std::shared_ptr<sim::ProprietaryCommands> commands;
  std::shared_ptr<MBRTJlpDevice> mbrt;
  std::shared_ptr<jlptest::Recorder> rec;
};

TEST_F(JlpSessionEndToEndTest, ConnectIdentifyReadSettingsAndEnd) {
  commands->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kPrefix, Kind::Valid));
  ASSERT_EQ(mbrt->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))
                ->errorCode(),
            0);
  ASSERT_EQ(mbrt->connect(0, kUserHash, 30, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 2->3"));
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("productIndex "));
  EXPECT_TRUE(rec->saw("productIndex " + kPrefix.hex(false) + " 0x0000000000000000"));
  ASSERT_EQ(mbrt->getDeviceSetting(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("deviceSetting "));
  EXPECT_TRUE(rec->lastSetting.contains("0"));
  ASSERT_EQ(mbrt->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("unsent "));
  EXPECT_EQ(rec->lastCounts.get("1").longLongValue(), 1);
  ASSERT_EQ(mbrt->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_EQ(commands->accessEnds(), 1);
  EXPECT_FALSE(commands->lastAccessEndWasError());
}

TEST_F(JlpSessionEndToEndTest, BadCheckByteEndsTheAccessWithCode10) {
  commands->setProductIndex(
      sim::ProprietaryCommands::makeProductIndex(kPrefix, Kind::BadCheckByte));
  ASSERT_EQ(mbrt->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))
                ->errorCode(),
            0);
  ASSERT_EQ(mbrt->connect(0, kUserHash, 30, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 2->3"));
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_TRUE(rec->saw("state 4->1 0x000000000000000A"));
  EXPECT_TRUE(commands->lastAccessEndWasError());
}

TEST_F(JlpSessionEndToEndTest, UnknownUserHashIsReportedWithTheLinksCode) {
  commands->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kPrefix, Kind::Valid));
  ASSERT_EQ(mbrt->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))
                ->errorCode(),
            0);
  Data unknown = *Data::fromHex("FFEEDDCCBBAA99887766554433221100FFEEDDCC");
  ASSERT_EQ(mbrt->connect(0, unknown, 30, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_TRUE(rec->saw("state 4->1 0x0000000200000008"));
  EXPECT_EQ(mbrt->getStateMachine()->toString(), "[DISCONNECTED]");
}

}  // namespace
}  // namespace velmo::testing::link
