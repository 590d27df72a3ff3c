// The reader driver and the card commands over the simulated reader's Bluetooth LE pipe, in
// virtual time: set-up, finding the card, reading its blocks, and the two ways an exchange dies.
#include "nfc/felica_cc.h"
#include "nfc/nfc110.h"
#include "tests/NfcTestSupport.h"

namespace velmo::testing::nfc {
namespace {

class NfcReaderTest : public NfcFixture {
 protected:
  void SetUp() override {
    NfcFixture::SetUp();
    ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
    ASSERT_TRUE(
        clock->runUntil([&] { return session->getDeviceState() == BLEDevice::STATE_CONNECTED; },
                        std::chrono::seconds(60)));
    clock->runUntilIdle();
    dev.handle = static_cast<BLEDevice*>(session.get());
    ASSERT_EQ(onWorker([&] { return nfc110_ble_open(&dev, ""); }), 0u);
    ASSERT_EQ(onWorker([&] { return nfc110_initialize_device(&dev, 400); }), 0u);
    ASSERT_EQ(felica_cc_stub_nfc110_initialize(&felica, &dev), 0u);
  }
  void TearDown() override {
    nfc110_close(&dev);
    NfcFixture::TearDown();
  }

  UINT32 poll(UINT8 hi, UINT8 lo) {
    const UINT8 option[4] = {hi, lo, 0x00, 0x00};
    felica_polling_extra_t extra{};
    return onWorker([&] { return felica_cc_polling(&felica, option, &card, &extra, 400); });
  }

  UINT32 readBlock82(UINT8* out) {
    const UINT8 service[2] = {0x0B, 0x00};
    const UINT8 list[2] = {0x80, 0x82};
    UINT8 sf1 = 0, sf2 = 0;
    return onWorker([&] {
      return felica_cc_read_without_encryption(&felica, &card, 1, service, 1, list, out, &sf1, &sf2,
                                               200);
    });
  }

  ICS_HW_DEVICE dev{};
  felica_cc_devf_t felica{};
  felica_card_t card{};
};

TEST_F(NfcReaderTest, FindsTheCardAndReadsItsBlock) {
  // Initialisation: probe, command type 3, RF speed, register access (unknown reader), protocol.
  std::vector<std::string> codes;
  for (const auto& c : reader->commands())
    codes.push_back(c.slice(0, 2)->hex());
  EXPECT_EQ(codes, (std::vector<std::string>{"d628", "d628", "d62a", "d600", "d624", "d602"}));

  EXPECT_EQ(poll(0xFE, 0xE1), 13u);  // nobody answers another system code
  EXPECT_EQ(poll(0x88, 0xB4), 0u);
  EXPECT_EQ(Data(card.idm, 8).hex(), "0123456789abcdef");
  EXPECT_EQ((dev.status >> 8) & 0xF, 3u);

  UINT8 block[16];
  EXPECT_EQ(readBlock82(block), 0u);
  EXPECT_EQ(Data(block + 8, 2).hex(), kTestValidateCode);
}

TEST_F(NfcReaderTest, CardRemovedMidReadTimesOutWithinTheExchangeLimit) {
  ASSERT_EQ(poll(0x88, 0xB4), 0u);
  reader->removeCard();
  UINT8 block[16];
  auto start = nowMs();
  EXPECT_EQ(readBlock82(block), 13u);
  // The card limit (200 ms) passes, then the reader is made idle again by a cancel.
  EXPECT_LE(nowMs() - start, 200 + 2000);
  // The reader is still usable.
  reader->insertCard(deviceCard());
  EXPECT_EQ(poll(0x88, 0xB4), 0u);
}

TEST_F(NfcReaderTest, SilentReaderTimesOutAndTheReaderIsAbortedAfterwards) {
  ASSERT_EQ(poll(0x88, 0xB4), 0u);
  reader->setSilent(true);
  UINT8 block[16];
  auto start = nowMs();
  EXPECT_EQ(readBlock82(block), 13u);
  // Host limit of the 15-byte read command: 200 + (15 * 10000 + 400 + 2889999) / 400 + 319 ms,
  // then the cancel: a 1.5 s probe, the abort bytes and acknowledgement, a 2 s drain.
  const int64_t hostLimit = 200 + (15 * 10000 + 400 + 2889999) / 400 + 319;
  auto elapsed = nowMs() - start;
  EXPECT_GE(elapsed, hostLimit);
  EXPECT_LE(elapsed, hostLimit + 1500 + 3000 + 2000);
  EXPECT_GE(reader->acknowledgementsReceived(), 1);
}

}  // namespace
}  // namespace velmo::testing::nfc
