// System command exchanges and device-details reads against the simulated link device.
#include <gtest/gtest.h>

#include "access/ZKMDeviceDetailsKey.h"
#include "tests/JlLinkTestSupport.h"
#include "util/CRC.h"

namespace velmo::testing::link {
namespace {

using namespace std::chrono_literals;

// Each test calls start first, then either exchanges system commands one at a time or reads
// details. Results are collected in the receiver, and virtual time is run until they arrive.
class JlLinkSystemTest : public JlLinkFixture {
 protected:
  void start() {
    makeDevice();
    connectOrFail();
  }
  size_t detailsCount() {
    // The receiver's callbacks take this same mutex, which is not recursive, so the wait below
    // must call this without holding it.
    std::lock_guard lock(receiver->mutex);
    return receiver->details.size();
  }
  LinkReceiver::Details readDetails(const std::optional<std::vector<std::string>>& keys) {
    EXPECT_TRUE(link->getDeviceDetailsWithKey(receiver, keys)->isSuccess());
    // The wait ends as soon as any details have been recorded since the test began, so it waits
    // properly only for the first read of a test.
    EXPECT_TRUE(clock->runUntil([&] { return detailsCount() > 0; }, 60s));
    std::lock_guard lock(receiver->mutex);
    return receiver->details.empty() ? LinkReceiver::Details{} : receiver->details.back();
  }
  std::vector<std::string> allKeys() const {
    // Beacon values and device information are deliberately mixed here, since the beacon values
    // must end up in one bracket whatever the order of the keys.
    return {ZKMDeviceDetailsKey::I_BEACON_MINOR_VALUE(),
            ZKMDeviceDetailsKey::SYSTEM_ID(),
            ZKMDeviceDetailsKey::SERIAL_NO(),
            ZKMDeviceDetailsKey::I_BEACON_PROXIMITY_UUID(),
            ZKMDeviceDetailsKey::FIRMWARE_REVISION(),
            ZKMDeviceDetailsKey::SOFTWARE_REVISION(),
            ZKMDeviceDetailsKey::I_BEACON_MAJOR_VALUE()};
  }
};

TEST_F(JlLinkSystemTest, SeriesOfWritesConfirmedByCrc) {
  start();
  EXPECT_TRUE(exchange(sysCommand(ZKMSysCommand::createAccessStartBleValue())).command);
  auto first = exchange(sysCommand(*ZKMSysCommand::createSetBleValue(0x50, Data{1, 2, 3})));
  // The outcome is in the lower 32 bits; a success is reported as 0x0000000100000000, so the upper
  // half is masked off.
  EXPECT_EQ(first.code & 0xFFFFFFFF, 0);
  ASSERT_TRUE(first.command->getResCommandPacketData());
  EXPECT_TRUE(first.command->getResErrorInfo()->isSuccess());
  exchange(sysCommand(*ZKMSysCommand::createSetBleValue(0x51, Data{4, 5})));
  // The end request names the first and the last value of the series, and its answer carries the
  // CRC.
  auto end = exchange(sysCommand(ZKMSysCommand::createAccessEndBleValue(0x50, 0x51)));
  ASSERT_TRUE(end.command);
  // The CRC runs over the value bytes of both writes in the order sent, 1 2 3 and then 4 5,
  // without their identifiers.
  uint16_t expected = CRC::calcCRC16_CCITT(Data{1, 2, 3, 4, 5});
  EXPECT_TRUE(end.command->verifyCRC(expected)->isSuccess());
  EXPECT_EQ(device->bleValue(0x50), (Data{1, 2, 3}));

  // The same series with the device's CRC spoilt.
  device->spoilSeriesCrc(1);
  // A new start begins a new series, so the CRC expected below covers only 1 2 3.
  exchange(sysCommand(ZKMSysCommand::createAccessStartBleValue()));
  exchange(sysCommand(*ZKMSysCommand::createSetBleValue(0x50, Data{1, 2, 3})));
  auto spoilt = exchange(sysCommand(ZKMSysCommand::createAccessEndBleValue(0x50, 0x50)));
  EXPECT_EQ(spoilt.command->verifyCRC(CRC::calcCRC16_CCITT(Data{1, 2, 3}))->errorCode(),
            0x0000000100000018);
}

TEST_F(JlLinkSystemTest, SilentDeviceGetsTheFrameThreeTimesThenTimesOut) {
  start();
  // Three is exactly the number of sends the command allows, so not one of them is answered.
  device->silenceSystem(3);
  // The set-up has already sent system requests, so only the difference counts.
  size_t before = device->systemRequests().size();
  auto begin = platform::Clock::monotonicNow();
  auto result = exchange(sysCommand(ZKMSysCommand::createAccessStartBleValue()));
  EXPECT_EQ(result.code, 0x0000000100000009);
  EXPECT_EQ(device->systemRequests().size() - before, 3u);
  // Three sends with a wait of 10 seconds each make 30 seconds.
  EXPECT_GE(platform::Clock::monotonicNow() - begin, 30s);
  EXPECT_FALSE(result.command->getResCommandPacketData());
}

TEST_F(JlLinkSystemTest, AllDeviceDetails) {
  start();
  auto details = readDetails(allKeys());
  EXPECT_EQ(details.code & 0xFFFFFFFF, 0);
  platform::Dictionary expected{
      {"SYSTEM_ID", "0aff010203040506"},
      {"SERIAL_NO", "SN000123"},
      {"FIRMWARE_REVISION", "1.0.0"},
      {"SOFTWARE_REVISION", "2.1"},
      {"I_BEACON_PROXIMITY_UUID", "00112233-4455-6677-8899-AABBCCDDEEFF"},
      {"I_BEACON_MAJOR_VALUE", "300"},
      {"I_BEACON_MINOR_VALUE", "7"},
  };
  EXPECT_EQ(details.result, expected);
  // The beacon values were asked for inside one access bracket.
  auto requests = device->systemRequests();
  ASSERT_GE(requests.size(), 5u);
  // The last five requests are the opening 0x30, one read for each of the three beacon values and
  // the closing 0x31.
  EXPECT_EQ(requests[requests.size() - 5][0], 0x30);
  EXPECT_EQ(requests[requests.size() - 1][0], 0x31);
  // Commands are taken again afterwards.
  EXPECT_EQ(exchange(readCommand(0, 4)).code, 0x0000000100000000);
}

TEST_F(JlLinkSystemTest, EmptyKeyListReportsAtOnce) {
  start();
  size_t writesBefore = radio->log("write").size();
  // The list is present but empty. The read still succeeds and reports an empty result, without a
  // single write to the radio.
  auto details = readDetails(std::vector<std::string>{});
  EXPECT_TRUE(details.result.empty());
  EXPECT_EQ(details.code, 0x0000000100000000);
  EXPECT_EQ(radio->log("write").size(), writesBefore);
}

TEST_F(JlLinkSystemTest, UnusableAnswersAreAskedForABoundedNumberOfTimes) {
  start();
  // A proximity UUID needs 16 bytes, so with 15 the answer arrives but cannot be used.
  device->setBleValue(0x41, Data(15, 0xAB));
  size_t before = device->systemRequests().size();
  auto details = readDetails(std::vector<std::string>{
      ZKMDeviceDetailsKey::SERIAL_NO(), ZKMDeviceDetailsKey::I_BEACON_PROXIMITY_UUID()});
  // One unusable value does not discard the rest: the serial number is still delivered, together
  // with this code.
  EXPECT_EQ(details.code, ZKMBleJlpDevice::RESULT_DETAILS_UNUSABLE);
  EXPECT_EQ(details.result, (platform::Dictionary{{"SERIAL_NO", "SN000123"}}));
  auto requests = device->systemRequests();
  size_t asked = 0;
  // Counts only the 0x33 reads made after the set-up; each match adds 1.
  for (size_t i = before; i < requests.size(); ++i)
    asked += requests[i][0] == 0x33;
  // The limit is the total number of requests, the first one included.
  EXPECT_EQ(asked, static_cast<size_t>(ZKMBleJlpDevice::DETAILS_REPEAT_LIMIT));
}

TEST_F(JlLinkSystemTest, DetailsAndCommandsDoNotOverlap) {
  start();
  // A command in flight: the details read is refused.
  device->silenceJl(1);
  // With a single send allowed and that one left unanswered, the command ends by itself and
  // reports one result, which is awaited before the second half starts.
  auto command = readCommand(0, 4, 1);
  ASSERT_TRUE(link->sendJlCommand(command)->isSuccess());
  // Long enough for the command to go out, but too short for it to be given up.
  clock->runFor(std::chrono::milliseconds(500));
  EXPECT_EQ(link->getJlCommandState(), 2);
  EXPECT_EQ(link->getDeviceDetails(receiver)->errorCode(), 0x000000010000000C);
  ASSERT_TRUE(clock->runUntil([&] { return jlCount() == 1; }, 60s));

  // A details read running: commands get the busy answer.
  device->silenceSystem(1);
  ASSERT_TRUE(
      link->getDeviceDetailsWithKey(receiver, std::vector<std::string>{"I_BEACON_MAJOR_VALUE"})
          ->isSuccess());
  // No time is run after the read has started, so it is still pending for these three calls.
  // Sending gets the busy code, while clearing the list is refused with the code for a wrong
  // state.
  EXPECT_EQ(link->sendJlCommand(readCommand(0, 4))->errorCode(), 0x0000000100000006);
  EXPECT_EQ(link->sendSysCommand(sysCommand(Data{0x30}))->errorCode(), 0x0000000100000006);
  EXPECT_EQ(link->clearReqCommandList()->errorCode(), 0x000000010000000C);
}

}  // namespace
}  // namespace velmo::testing::link
