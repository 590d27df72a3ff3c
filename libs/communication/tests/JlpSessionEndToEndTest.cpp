// The proprietary device session end to end: the simulated link device on the simulated radio,
// the device access object and its link, a sample monitor's memory image, virtual time.
#include <gtest/gtest.h>

#include "JlpSessionSimSupport.h"

namespace velmo::testing::link {
namespace {

using Kind = sim::ProprietaryCommands::ProductIndexKind;

// Runs whole sessions against a simulated monitor that holds one reading and knows kUserHash. Each
// test picks the product index or the user hash, drives requests one at a time in virtual time,
// and compares the state changes and results collected in rec with exact codes.
class JlpSessionEndToEndTest : public JlpSessionSimFixture<> {
 protected:
  void SetUp() override {
    JlpSessionSimFixture::SetUp();
    attachCommands(sim::ProprietaryCommands::bloodPressureMonitorLayout());
    // Must follow attachCommands, because writeImage asks commands where the image's bytes belong
    // in device memory.
    writeImage(sim::buildBloodPressureMonitor(jlptest::monitorWithReadings(1)));
    device->storeUserHash(0, kUserHash);
  }
};

TEST_F(JlpSessionEndToEndTest, ConnectIdentifyReadSettingsAndEnd) {
  commands->setProductIndex(
      sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::Valid));
  connectWith(jlptest::monitorParameters({{"jl_id_support", "true"}}));
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("productIndex "));
  EXPECT_TRUE(rec->saw("productIndex " + kMonitorPrefix.hex(false) + " 0x0000000000000000"));
  ASSERT_EQ(mbrt->getDeviceSetting(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("deviceSetting "));
  EXPECT_TRUE(rec->lastSetting.contains("0"));
  ASSERT_EQ(mbrt->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("unsent "));
  // SetUp built the image with monitorWithReadings(1), hence a count of 1.
  EXPECT_EQ(rec->lastCounts.get("1").longLongValue(), 1);
  // The true argument matters: a plain connectCancel() would end the access with the error frame
  // and fail the last check.
  ASSERT_EQ(mbrt->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_EQ(commands->accessEnds(), 1);
  EXPECT_FALSE(commands->lastAccessEndWasError());
}

TEST_F(JlpSessionEndToEndTest, BadCheckByteEndsTheAccessWithCode10) {
  commands->setProductIndex(
      sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::BadCheckByte));
  connectWith(jlptest::monitorParameters({{"jl_id_support", "true"}}));
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  // No cancel is requested here; the bad index alone takes the session down. Waiting on the prefix
  // lets a wrong code fail at the next line instead of running out the 120 virtual seconds.
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_TRUE(rec->saw("state 4->1 0x000000000000000A"));
  EXPECT_TRUE(commands->lastAccessEndWasError());
}

TEST_F(JlpSessionEndToEndTest, UnknownUserHashIsReportedWithTheLinksCode) {
  commands->setProductIndex(
      sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::Valid));
  ASSERT_EQ(mbrt->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))
                ->errorCode(),
            0);
  // connectWith is not usable here, since it passes kUserHash and requires the state 2->3 report.
  Data unknown = *Data::fromHex("FFEEDDCCBBAA99887766554433221100FFEEDDCC");
  ASSERT_EQ(mbrt->connect(0, unknown, 30, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  // The upper 32 bits hold 2 and the lower 32 hold 8, while the check byte error 0xA leaves the
  // upper half zero.
  EXPECT_TRUE(rec->saw("state 4->1 0x0000000200000008"));
  EXPECT_EQ(mbrt->getStateMachine()->toString(), "[DISCONNECTED]");
}

}  // namespace
}  // namespace velmo::testing::link
