/*
 * Drives the access commands and settings units through a fake session against a simulated device,
 * so that a frame built by one side has to be understood by the other. Commands go out through the
 * session, which keeps them in its sent list together with the device's answers, and the tests
 * judge them from there. Written settings pass through two steps: the device holds them until the
 * access end, which either applies or drops them. A blood-pressure monitor with byte addresses
 * serves most tests, a scale with word addresses the last one.
 */
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpSettings.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using sim::ProprietaryCommands;
using Kind = sim::ProprietaryCommands::ProductIndexKind;
using testsupport::FakeJlpSession;
using testsupport::goldenImage;
using testsupport::goldenProductPrefix;
using testsupport::hex;

// The blood-pressure monitor sample on a simulated device, driven through the command units.
class JlpCommandDeviceTest : public ::testing::Test {
 protected:
  // The device must be attached before it can be given a product index. The same index goes to the
  // analyzer, because the check byte of a settings block is calculated from it and both sides have
  // to agree.
  void SetUp() override {
    s.loadSample("0x0000", "VBP-200");
    s.attachDevice(ProprietaryCommands::bloodPressureMonitorLayout(), goldenImage("VBP-200"));
    productIndex = ProprietaryCommands::makeProductIndex(goldenProductPrefix(), Kind::Valid);
    s.device->setProductIndex(productIndex);
    s.analyzer->setProductIndex(productIndex);
  }
  // 42 bytes: a pointer area of 12, then block 1 with 10 (the clock) and block 2 with 20.
  Data readIndexOnDevice() const { return s.deviceBytes(0x256, 42); }
  Data lastAnswer() const { return *s.sent.back()->resCommandPacketData; }

  // Declaration order matters: commands keeps to the session s, and settings is built from both,
  // so s has to come first.
  FakeJlpSession s;
  MBRTJlpAccessCommands commands{s};
  MBRTJlpSettings settings{s, commands};
  Data productIndex;
};

TEST_F(JlpCommandDeviceTest, ProductIndexKindsPassOrFailTheirChecks) {
  struct {
    Kind kind;
    bool checkSum;
    bool blank;
  } cases[] = {
      {Kind::Valid, true, false}, {Kind::BadCheckByte, false, false}, {Kind::Blank, true, true}};
  for (const auto& c : cases) {
    Data index = ProprietaryCommands::makeProductIndex(goldenProductPrefix(), c.kind);
    ASSERT_EQ(index.size(), 16u);
    EXPECT_EQ(s.analyzer->checkSum(&index), c.checkSum);
    EXPECT_EQ(s.analyzer->checkSBCC(&index), c.kind != Kind::BadCheckByte);
    std::string serial = MBRTJlpDefinition::getProductIndexStringWithData(index);
    EXPECT_EQ(serial.size(), 28u);
    // The string shows 14 of the 16 bytes as hex. In a blank index bytes 6 to 13 are 0xFF, which
    // gives sixteen 'f' from character 12 on. Such an index still passes both checks, so blankness
    // has to be tested separately.
    EXPECT_EQ(serial.substr(12) == std::string(16, 'f'), c.blank);
  }
}

TEST_F(JlpCommandDeviceTest, AccessStartIsAnsweredWithTheProductIndex) {
  EXPECT_TRUE(commands.sendAccessStartCommand().isSuccess());
  auto& start = s.sent.back();
  EXPECT_TRUE(MBRTJlpAccessCommands::checkResultCode(*start).isSuccess());
  EXPECT_EQ(start->getDataFromResCommandPacketData(), productIndex);
  EXPECT_EQ(
      MBRTJlpDefinition::getProductIndexStringWithData(start->getDataFromResCommandPacketData()),
      "0102030405060708090a0b000000");
}

TEST_F(JlpCommandDeviceTest, WrittenSettingsApplyAtTheAccessEnd) {
  Data before = readIndexOnDevice();
  // The session's write index: the clock set to 2025-02-03 04:05:06 (block 1 closed again),
  // user 1's unsent count cleared and, against the rules, a pointer changed.
  Data write = before;
  write[0] = 0x80;
  write[1] = 0x07;  // pointer of index 1: the device owns it
  write[2] = 0x80;
  write[3] = 0x00;  // clear value of index 1's unsent count
  Data clock = hex("07e90203040506");
  for (size_t i = 0; i < clock.size(); ++i)
    write[12 + i] = clock[i];
  uint8_t sum = 0;
  // The sum runs over the eight bytes 12 to 19 and keeps its low byte. The seven clock bytes add
  // up to 0x104, so they contribute 0x04; byte 19 keeps its old value and is added too.
  for (size_t i = 12; i < 20; ++i)
    sum = static_cast<uint8_t>(sum + write[i]);
  write[20] = sum;
  // The check byte ties the block to this device: it is the complement of the XOR of product index
  // bytes 7 to 10 and the sum. It must be set after the sum it includes.
  write[21] = static_cast<uint8_t>(
      ~(productIndex[7] ^ productIndex[8] ^ productIndex[9] ^ productIndex[10] ^ sum));

  EXPECT_EQ(commands.writeWriteIndexBinary(write, {1}).errorCode(), 0);
  ASSERT_EQ(s.sent.size(), 1u);  // block 0 and block 1 in one command
  EXPECT_TRUE(MBRTJlpAccessCommands::checkResultCode(*s.sent[0]).isSuccess());
  EXPECT_EQ(readIndexOnDevice(), before);  // held until the access end

  EXPECT_TRUE(commands.sendAccessEndCommand(nullptr).isSuccess());
  EXPECT_TRUE(MBRTJlpAccessCommands::checkResultCode(*s.accessEndCommand).isSuccess());
  Data after = readIndexOnDevice();
  EXPECT_EQ(*after.slice(12, 10), *write.slice(12, 10));
  EXPECT_EQ(s.device->clock(), (sim::DeviceClock{2025, 2, 3, 4, 5, 6}));
  // The pointer written as 0x8007 was ignored, while the cleared count next to it was accepted.
  EXPECT_EQ(*after.slice(0, 2), *before.slice(0, 2));
  EXPECT_EQ(*after.slice(2, 2), hex("8000"));
  EXPECT_EQ(*after.slice(22, 20), *before.slice(22, 20));
  EXPECT_EQ(s.analyzer->checkSettingReadIndex(&after).errorCode(), 0);
  EXPECT_EQ(s.analyzer->getUnsendNum(1, after), 0);
  EXPECT_EQ(s.analyzer->getUnsendNum(2, after), 2);
}

TEST_F(JlpCommandDeviceTest, AnErrorAccessEndDropsTheWrites) {
  Data before = readIndexOnDevice();
  Data write = before;
  write[2] = 0x80;
  write[3] = 0x00;
  commands.writeWriteIndexBinary(write, {0});
  // An error in the session turns the next access end into the error frame, whose address is
  // ffffff. The device then drops the held write, although the write itself had succeeded.
  s.errorInfo = ErrorInfo(0x0000000100000009);
  commands.sendAccessEndCommand(nullptr);
  EXPECT_EQ(s.accessEndCommand->reqCommandPacketData->slice(2, 3), hex("ffffff"));
  EXPECT_TRUE(s.device->lastAccessEndWasError());
  EXPECT_EQ(readIndexOnDevice(), before);
}

TEST_F(JlpCommandDeviceTest, InjectedResultsBecomeTheirCodes) {
  struct {
    uint8_t result;
    int64_t code;
  } cases[] = {{0xE6, 0x00000003000000E6}, {0xB7, 0x00000003000000B7}, {0x06, 0x0000000300000006}};
  for (const auto& c : cases) {
    s.device->injectResult(0x01, c.result);
    auto read = commands.createSingleAccessReadCommand(0x256, 12);
    s.jlpSendJlCommand(read);
    // A result byte other than zero becomes the low byte of the code, with 3 in the upper half:
    // 0xE6 gives 0x00000003000000E6.
    EXPECT_EQ(MBRTJlpAccessCommands::checkResultCode(*read).errorCode(), c.code);
    EXPECT_EQ(read->getDataFromResCommandPacketData()->size(), 0u);
  }
  // Used up: the next read answers normally.
  auto read = commands.createSingleAccessReadCommand(0x256, 12);
  s.jlpSendJlCommand(read);
  EXPECT_EQ(read->getDataFromResCommandPacketData(), *readIndexOnDevice().slice(0, 12));

  s.device->answerAccessEndWithReflection(0x0F, 0x06);
  commands.sendAccessEndCommand(nullptr);
  EXPECT_EQ(MBRTJlpAccessCommands::checkResultCode(*s.accessEndCommand).errorCode(), 22);
}

TEST(JlpCommandScaleTest, WordAddressedSwappedIndexReadsBackAsTheLibraryReadsIt) {
  FakeJlpSession s;
  s.loadSample("0x0001", "VSC-400");
  s.maxCommandSize = 40;  // 32 bytes per read: the pointer area alone, then both blocks
  s.attachDevice(ProprietaryCommands::scaleLayout(), goldenImage("VSC-400"));
  MBRTJlpAccessCommands commands(s);
  MBRTJlpSettings settings(s, commands);
  // Reading only sends the commands. Each answer has to be stored before the index can be parsed,
  // since it comes in parts.
  settings.readReadIndex(nullptr);
  for (const auto& c : s.sent)
    settings.storeReadIndex(*c);
  settings.parseReadIndex();
  ASSERT_TRUE(s.posted.empty());
  EXPECT_EQ(s.readIndexBinary, goldenImage("VSC-400").settingIndex);
  EXPECT_EQ(s.readDeviceSetting["0"]["100e"]["data"], Value("20240602080509"));
}

}  // namespace
}  // namespace velmo
