// The proprietary device session through the NFC reader, in virtual time: the session connects
// through the reader's device access object, the device's card is recognised from its blocks, and
// the session identifies the device by its product index, read with the proprietary commands
// written into and read back from the card's mailbox blocks.
#include <gtest/gtest.h>

#include "JlpSessionTestSupport.h"
#include "nfc/ZKMPaSoRiDevice.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "tests/NfcTestSupport.h"

namespace velmo::testing::nfc {
namespace {

using Kind = sim::ProprietaryCommands::ProductIndexKind;

const Data kPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                   0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

class NfcSessionTest : public NfcFixture {
 protected:
  void SetUp() override {
    NfcFixture::SetUp();
    device = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kPrefix, Kind::Valid));
    memory.assign(0x4000, 0);
    auto dev = device;
    auto mem = &memory;
    auto m = &mutex_;
    // The mailbox holds whole blocks; the request is as long as its first byte says.
    reader->setMailbox(
        0x0009,
        [dev, mem, m](const Data& blocks) -> std::optional<Data> {
          std::lock_guard lock(*m);
          if (blocks.size() == 0 || blocks[0] > blocks.size())
            return std::nullopt;
          return dev->answer(*blocks.slice(0, blocks[0]), *mem);
        },
        std::chrono::milliseconds(30));
    access = ZKMPaSoRiDevice::initWithBleDriver(session);
    jlp = MBRTJlpDevice::create(access);
    rec = std::make_shared<jlptest::Recorder>();
  }
  void TearDown() override {
    clock->runFor(60.0);
    jlp.reset();
    access.reset();
    NfcFixture::TearDown();
  }
  bool waitFor(const std::string& line, double seconds = 120.0) {
    return clock->runUntil([&] { return rec->saw(line); }, seconds);
  }

  std::shared_ptr<sim::ProprietaryCommands> device;
  std::vector<uint8_t> memory;
  std::mutex mutex_;
  std::shared_ptr<ZKMPaSoRiDevice> access;
  std::shared_ptr<MBRTJlpDevice> jlp;
  std::shared_ptr<jlptest::Recorder> rec;
};

TEST_F(NfcSessionTest, IdentifiesTheDeviceThroughTheReader) {
  ASSERT_EQ(
      jlp->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))->errorCode(),
      0);
  ASSERT_EQ(jlp->connect(0, 30, rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 2->3 0x0000000000000000"));
  ASSERT_EQ(jlp->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + kPrefix.hex(false) + " 0x0000000000000000"));
  ASSERT_EQ(jlp->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 4->1 0x0000000000000000"));
  std::lock_guard lock(mutex_);
  EXPECT_EQ(device->accessEnds(), 1);
}

}  // namespace
}  // namespace velmo::testing::nfc
