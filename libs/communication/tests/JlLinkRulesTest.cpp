// The link's set-up answers and device-details values read from bytes: encryption states,
// registration and authentication refusals with their cancel reasons, the periodic interval, the
// use-check number and its echo, and the detail texts.
#include <gtest/gtest.h>

#include <set>

#include "ble/BLECharacteristicUuids.h"
#include "link/ZKMDeviceDetailsDecoder.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpSetupRules.h"

namespace velmo {
namespace {

using platform::Data;
using R = ZKMJlpSetupRules;
using Decoder = ZKMDeviceDetailsDecoder;

const std::string kTag = "JlLinkRulesTest";

// The first byte alone names the request: 0x02 confirms encryption, 0x00 registers and 0x01
// authenticates. The hash follows it unchanged, with no length byte between them.
TEST(JlLinkSetupRules, RequestsCarryTheUserHashAfterTheirFirstByte) {
  Data hash{0xAA, 0xBB, 0xCC};
  EXPECT_EQ(R::confirmEncryptionRequest(), Data{0x02});
  EXPECT_EQ(R::registerUserRequest(hash), (Data{0x00, 0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(R::authenticateUserRequest(hash), (Data{0x01, 0xAA, 0xBB, 0xCC}));
  // A missing hash does not stop the request from being built; the frame shrinks to its first
  // byte.
  EXPECT_EQ(R::registerUserRequest(std::nullopt), Data{0x00});
  EXPECT_EQ(R::authenticateUserRequest(std::nullopt), Data{0x01});
}

TEST(JlLinkSetupRules, EncryptionStates) {
  struct Case {
    Data answer;
    bool encrypted;
  };
  // Byte 1 of the answer is the state. The encrypted states form no range: 0x08 and 0x17 count as
  // encrypted while 0x0F, which lies between them, does not, so a threshold comparison would fail
  // here.
  for (const auto& c : std::vector<Case>{{{0x82, 0x00}, true},
                                         {{0x82, 0x08}, true},
                                         {{0x82, 0x17}, true},
                                         {{0x82, 0x01}, false},
                                         {{0x82, 0x0F}, false},
                                         {{0x82, 0x55}, false},
                                         // No state byte: never read past the answer.
                                         {{0x82}, false}})
    EXPECT_EQ(R::isEncrypted(c.answer, kTag), c.encrypted) << c.answer.hex();
}

TEST(JlLinkSetupRules, RegistrationAndAuthenticationResults) {
  // Registration answers start with 0x80 and authentication answers with 0x81, and one check
  // serves both: only a zero in byte 1 is success. An answer too short to hold that byte counts as
  // failure.
  EXPECT_TRUE(R::isResultSuccess(Data{0x80, 0x00}, kTag));
  EXPECT_TRUE(R::isResultSuccess(Data{0x81, 0x00}, kTag));
  EXPECT_FALSE(R::isResultSuccess(Data{0x80, 0x01}, kTag));
  EXPECT_FALSE(R::isResultSuccess(Data{0x80}, kTag));

  struct Case {
    uint8_t result;
    int64_t registerReason;
    int64_t authenticateReason;
  };
  // The same result byte maps differently for the two requests: 0x02 gives a reason ending in 0A
  // when registering but 0F when authenticating, and 0x03 the reverse. 0x04 gives the same reason
  // for both, and a code without its own entry, such as 0x7F, falls back to the reason ending in
  // 0F.
  for (const auto& c : std::vector<Case>{
           {0x01, 0x0000000200000009, 0x0000000200000008},
           {0x02, 0x000000020000000A, 0x000000020000000F},
           {0x03, 0x000000020000000F, 0x000000020000000A},
           {0x04, 0x000000020000000D, 0x000000020000000D},
           {0x7F, 0x000000020000000F, 0x000000020000000F},
       }) {
    EXPECT_EQ(R::registerFailureReason(Data{0x80, c.result}, kTag), c.registerReason);
    EXPECT_EQ(R::authenticateFailureReason(Data{0x81, c.result}, kTag), c.authenticateReason);
  }
  // A one-byte answer has no result to read: malformed.
  EXPECT_EQ(R::registerFailureReason(Data{0x80}, kTag), 0x000000010000000B);
  EXPECT_EQ(R::authenticateFailureReason(Data{0x81}, kTag), 0x000000010000000B);
}

// 70000 does not fit in two bytes, so it becomes 65535. Plain truncation would give 70000 - 65536
// = 4464, sent as 70 11, a much shorter interval than was asked for.
TEST(JlLinkSetupRules, PeriodicIntervalIsTwoBytesLeastSignificantFirstAndCapped) {
  EXPECT_EQ(R::periodicIntervalValue(60), (Data{0x3C, 0x00}));
  EXPECT_EQ(R::periodicIntervalValue(0x1234), (Data{0x34, 0x12}));
  EXPECT_EQ(R::periodicIntervalValue(70000), (Data{0xFF, 0xFF}));
}

TEST(JlLinkSetupRules, RandomNumberHasTwentyBitsAndItsEchoIsRecognised) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    Data random = R::createRandomNo(kTag);
    ASSERT_EQ(random.size(), 3u);
    // Twenty bits in three bytes leave the upper half of the first byte zero.
    EXPECT_LE(random[0], 0x0F);
    seen.insert(random.hex());

    auto request = ZKMJLCommand::createUseCheckCommand(random.bytes(), 3);
    ASSERT_TRUE(request);
    // The device echoes bytes 2 to 5 of the request and puts its result in byte 6.
    Data answer{0x08, 0x81, (*request)[2], (*request)[3], (*request)[4], 0x00, 0xE7, 0x00};
    EXPECT_TRUE(R::isUseCheckEcho(answer, random));
    Data other = answer;
    // One changed bit in an echoed byte must be enough to reject the answer.
    other[4] ^= 0x01;
    EXPECT_FALSE(R::isUseCheckEcho(other, random));
    // The number is still complete in these seven bytes, but an echo counts only at its full
    // length of eight.
    EXPECT_FALSE(R::isUseCheckEcho(*answer.slice(0, 7), random));
  }
  // With 1048576 possible values, 200 draws hardly ever repeat, so the bound of 150 leaves wide
  // room for chance and still catches a constant or very narrow source.
  EXPECT_GT(seen.size(), 150u);
}

TEST(JlLinkDeviceDetails, DeviceInformationTexts) {
  auto sysId = Decoder::fromDeviceInformation(BLECharacteristicUuids::SYSTEM_ID(),
                                              Data{0x0A, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
  ASSERT_TRUE(sysId);
  // The system ID is not text: its bytes are written as lower-case hex in the order received,
  // without separators.
  EXPECT_EQ(*sysId, (Decoder::Entry{"SYSTEM_ID", "0aff010203040506"}));
  auto serial = Decoder::fromDeviceInformation("2A25", Data{0x41, 0x42, 0x31, 0x32, 0x00, 0x00});
  ASSERT_TRUE(serial);
  // The zero bytes that pad the value are dropped, so 41 42 31 32 00 00 becomes AB12.
  EXPECT_EQ(*serial, (Decoder::Entry{"SERIAL_NO", "AB12"}));
  EXPECT_EQ(Decoder::fromDeviceInformation(BLECharacteristicUuids::FIRMWARE_REVISION_STRING(),
                                           Data::fromString("1.0")),
            (Decoder::Entry{"FIRMWARE_REVISION", "1.0"}));
  EXPECT_EQ(Decoder::fromDeviceInformation(BLECharacteristicUuids::SOFTWARE_REVISION_STRING(),
                                           Data::fromString("2.1")),
            (Decoder::Entry{"SOFTWARE_REVISION", "2.1"}));
  // The value is valid text, yet the model number has no entry among the details, so nothing is
  // returned.
  EXPECT_FALSE(Decoder::fromDeviceInformation(BLECharacteristicUuids::MODEL_NUMBER_STRING(),
                                              Data::fromString("X")));
  // Not UTF-8: no value.
  EXPECT_FALSE(Decoder::fromDeviceInformation("2a25", Data{0xC3, 0x28}));
}

TEST(JlLinkDeviceDetails, BleValueAnswers) {
  // The fourth byte, 0x10, announces 16 data bytes, but 17 follow it. The size decides: the last
  // byte, FF, does not appear in the expected UUID.
  Data uuid = *Data::fromHex("B30041100011223344556677889900AABBCCDDEEFF");
  auto proximity = Decoder::fromBleValueAnswer(uuid);
  ASSERT_TRUE(proximity);
  EXPECT_EQ(*proximity,
            (Decoder::Entry{"I_BEACON_PROXIMITY_UUID", "00112233-4455-6677-8899-00AABBCCDDEE"}));
  // Data size 16 but only 19 bytes in all: ignored.
  EXPECT_FALSE(Decoder::fromBleValueAnswer(*uuid.slice(0, 19)));

  // Two-byte values have the high byte first: 01 2C is 1 * 256 + 44 = 300.
  EXPECT_EQ(Decoder::fromBleValueAnswer(Data{0xB3, 0x00, 0x42, 0x02, 0x01, 0x2C}),
            (Decoder::Entry{"I_BEACON_MAJOR_VALUE", "300"}));
  EXPECT_EQ(Decoder::fromBleValueAnswer(Data{0xB3, 0x00, 0x43, 0x02, 0x00, 0x07}),
            (Decoder::Entry{"I_BEACON_MINOR_VALUE", "7"}));
  // Result 0x03 without data still yields a value for 0x42, the text 1. The exception is narrow:
  // the same result for 0x41 yields nothing, and neither does result 0x19 for 0x42.
  EXPECT_EQ(Decoder::fromBleValueAnswer(Data{0xB3, 0x03, 0x42, 0x00}),
            (Decoder::Entry{"I_BEACON_MAJOR_VALUE", "1"}));
  EXPECT_FALSE(Decoder::fromBleValueAnswer(Data{0xB3, 0x03, 0x41, 0x00}));
  EXPECT_FALSE(Decoder::fromBleValueAnswer(Data{0xB3, 0x19, 0x42, 0x00}));
  // Here the size promises two data bytes and one is present; the next answer ends before its size
  // byte. Both must be rejected without reading past the end.
  EXPECT_FALSE(Decoder::fromBleValueAnswer(Data{0xB3, 0x00, 0x42, 0x02, 0x01}));
  EXPECT_FALSE(Decoder::fromBleValueAnswer(Data{0xB3, 0x00, 0x42}));
}

}  // namespace
}  // namespace velmo
