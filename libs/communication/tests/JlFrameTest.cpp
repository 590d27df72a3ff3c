#include <gtest/gtest.h>

#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpFrames.h"

namespace velmo {
namespace {

using platform::Data;
using Bytes = std::optional<Data>;

Data hex(const char* text) {
  return *Data::fromHex(text);
}

TEST(JlFrameTest, SampleFramesByteForByte) {
  const uint8_t useCheck[] = {0x12, 0x34, 0x56};
  struct Case {
    const char* name;
    Bytes frame;
    const char* expected;
  } cases[] = {
      {"access start on", ZKMJLCommand::createAccessStart(true), "08 00 00 00 00 10 00 18"},
      {"access start off", ZKMJLCommand::createAccessStart(false), "08 00 00 00 00 11 00 19"},
      {"read 16 at 0x260",
       ZKMJLCommand::createSingleAccess(hex("000260"), std::nullopt, hex("10"), true),
       "08 01 00 02 60 10 00 7B"},
      {"write 12 34 at 0x100",
       ZKMJLCommand::createSingleAccess(hex("000100"), hex("1234"), hex("02"), false),
       "0A 01 C0 01 00 02 12 34 00 EE"},
      {"access end buzzer", ZKMJLCommand::createAccessEnd(true), "08 0F 00 00 00 00 00 07"},
      {"access end error", ZKMJLCommand::createAccessEndError(true), "08 0F FF FF FF 00 00 F8"},
      {"task", ZKMJLCommand::createTaskWithCommandCode(0x30, 0x00, hex("010203040506")),
       "0E 30 00 00 00 00 01 02 03 04 05 06 00 39"},
      {"extended read", ZKMJLCommand::createSingleAccessEx(hex("00012345"), hex("00000400")),
       "0C 03 00 01 23 45 00 00 04 00 00 6C"},
      {"use check", ZKMJLCommand::createUseCheckCommand(useCheck, 3), "08 01 12 34 56 00 00 79"},
      {"envelope", ZKMJlpFrames::addCRC32ForHighRellabilty(hex("0800000000100018"), true),
       "0E D0 08 00 00 00 00 10 00 18 6F 39 EB 35"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.frame) << c.name;
    EXPECT_EQ(*c.frame, hex(c.expected)) << c.name;
  }
}

TEST(JlFrameTest, GeneralBuilderFixedDataAndLengthLimits) {
  auto empty = ZKMJLCommand::createCommandWithCommandCode(0x22, std::nullopt, std::nullopt);
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, hex("08 22 00 00 00 00 00 2A"));
  auto shortFixed = ZKMJLCommand::createCommandWithCommandCode(0x22, hex("ABCD"), Data{});
  ASSERT_TRUE(shortFixed);
  EXPECT_EQ(shortFixed->slice(2, 4), hex("ABCD0000"));
  EXPECT_FALSE(ZKMJLCommand::createCommandWithCommandCode(0x22, hex("0102030405"), {}));

  // 247 data bytes fill the length byte exactly; one more cannot be described and is refused
  // instead of being written modulo 256.
  auto longest = ZKMJLCommand::createCommandWithCommandCode(0x30, {}, Data(247, 0xAA));
  ASSERT_TRUE(longest);
  EXPECT_EQ((*longest)[0], 255);
  EXPECT_TRUE(ZKMJLCommand::verifyBcc(longest));
  EXPECT_FALSE(ZKMJLCommand::createCommandWithCommandCode(0x30, {}, Data(248, 0xAA)));
  EXPECT_FALSE(ZKMJLCommand::createTaskWithCommandCode(0x30, 0x00, Data(248, 0xAA)));
  EXPECT_TRUE(ZKMJLCommand::createSingleAccess(hex("000000"), Data(247, 1), hex("F7"), false));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccess(hex("000000"), Data(248, 1), hex("F8"), false));
}

TEST(JlFrameTest, SingleAccessArguments) {
  // A read ignores write data; the address must be 3 bytes below 0x400000.
  auto read = ZKMJLCommand::createSingleAccess(hex("3FFFFF"), hex("0102"), hex("10"), true);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 8u);
  EXPECT_FALSE(ZKMJLCommand::createSingleAccess(hex("400000"), {}, hex("10"), true));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccess(hex("0000"), {}, hex("10"), true));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccess(std::nullopt, {}, hex("10"), true));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccess(hex("000000"), {}, Data{}, true));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccess(hex("000000"), hex("01"), hex("02"), false));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccess(hex("000000"), std::nullopt, hex("02"), false));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccessEx(hex("000000"), hex("00000001")));
  EXPECT_FALSE(ZKMJLCommand::createSingleAccessEx(hex("00000000"), hex("000001")));
  EXPECT_FALSE(ZKMJLCommand::createUseCheckCommand(nullptr, 3));

  auto write = hex("0A 01 C0 01 00 02 12 34 00 EE");
  EXPECT_EQ(ZKMJLCommand::getAddressFromCommand(write), hex("000100"));
  EXPECT_EQ(ZKMJLCommand::getDataSizeFromCommand(write), 2);
  EXPECT_FALSE(ZKMJLCommand::getAddressFromCommand(hex("08 0F 00 00 00 00 00 07")));
  EXPECT_FALSE(ZKMJLCommand::getAddressFromCommand(hex("09 01 C0 01 00 02 12 34 00 EE")));
  EXPECT_EQ(ZKMJLCommand::getDataSizeFromCommand(hex("05 01 00 01 00")), 0);
  EXPECT_FALSE(ZKMJLCommand::getAddressFromCommand(std::nullopt));
}

TEST(JlFrameTest, ChecksAndUseCheckRecognition) {
  EXPECT_TRUE(ZKMJLCommand::verifyBcc(hex("08 00 00 00 00 10 00 18")));
  EXPECT_FALSE(ZKMJLCommand::verifyBcc(hex("08 00 00 00 00 10 00 19")));
  EXPECT_FALSE(ZKMJLCommand::verifyBcc(hex("00")));
  EXPECT_FALSE(ZKMJLCommand::verifyBcc(std::nullopt));

  EXPECT_TRUE(ZKMJLCommand::verifyCheckSum(hex("01 02 03 00 06")));
  EXPECT_FALSE(ZKMJLCommand::verifyCheckSum(hex("01 02 03 00 07")));
  EXPECT_FALSE(ZKMJLCommand::verifyCheckSum(hex("01 02")));
  // The sum is not reduced: 258 bytes of 0xFF sum to 0x100FE, which no two bytes can state.
  Data heavy(258, 0xFF);
  heavy.appendUInt16BE(0x00FE);
  EXPECT_FALSE(ZKMJLCommand::verifyCheckSum(heavy));

  EXPECT_TRUE(ZKMJLCommand::isUseCheckCommand(hex("08 81 0A BC DE 00 E7 00")));
  EXPECT_FALSE(ZKMJLCommand::isUseCheckCommand(hex("08 81 1A BC DE 00 E7 00")));
  EXPECT_FALSE(ZKMJLCommand::isUseCheckCommand(hex("08 81 0A BC DE 01 E7 00")));
  EXPECT_FALSE(ZKMJLCommand::isUseCheckCommand(hex("08 81 0A BC DE 00 E7")));
}

TEST(JlFrameTest, ResponseMatching) {
  auto read = hex("08 01 00 02 60 10 00 7B");
  struct Case {
    const char* request;
    const char* response;
    bool match;
  } cases[] = {
      {"08 01 00 02 60 10 00 7B",
       "18 81 00 02 60 10 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D "
       "1E 1F 00 EB",
       true},
      {"08 01 00 02 60 10 00 7B", "08 81 00 02 60 11 00 00", false},  // size differs
      {"08 01 00 02 60 10 00 7B", "08 01 00 02 60 10 00 00", false},  // no bit 7
      {"08 00 00 00 00 10 00 18", "08 80 12 34 56 78 00 00", true},   // code alone
      {"08 00 00 00 00 10 00 18", "08 8F 00 00 00 00 00 00", false},
      {"0C 03 00 01 23 45 00 00 04 00 00 6C", "00 00 00 10 83 00 01 23 45 00 00 04 00", true},
      {"0C 03 00 01 23 45 00 00 04 00 00 6C", "00 00 00 10 83 00 01 23 45 00 00 04",
       false},  // response header too short
      {"08 01", "08 81 00 02 60 10", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZKMJLCommand::checkReqCommandAndResCommand(hex(c.request), hex(c.response)), c.match)
        << c.request << " / " << c.response;
  EXPECT_FALSE(ZKMJLCommand::checkReqCommandAndResCommand(std::nullopt, read));
}

TEST(JlFrameTest, CommandObjectReadsItsResponse) {
  ZKMJLCommand command(0, -1);
  EXPECT_EQ(command.mJlCommandSendingTimeout, 10.0);
  EXPECT_EQ(command.getJlCommandRetryNum(), 3);
  EXPECT_EQ(ZKMJLCommand(-1, 0).getJlCommandRetryNum(), 0);
  EXPECT_EQ(ZKMJLCommand(2.9, 1).getJlCommandSendingTimeout(), 2);

  // Without a request there is no code to read: an error, not a read past the frame.
  EXPECT_FALSE(command.getCommandCode());
  command.reqCommandPacketData = Data{0x08};
  EXPECT_FALSE(command.getCommandCode());

  EXPECT_EQ(command.getResultCodeFromResCommandPacketData(), hex("FF"));
  EXPECT_EQ(command.getSettingReflectResult(), hex("FFFF"));
  EXPECT_EQ(command.getAccessEndDataFormatType(), 0u);

  command.reqCommandPacketData = hex("08 01 00 02 60 10 00 7B");
  ASSERT_TRUE(command.getCommandCode());
  EXPECT_EQ(*command.getCommandCode(), 1);
  auto response = hex("18 81 00 02 60 10 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 00 EB");
  EXPECT_TRUE(command.setAndCheckResCommandPacketData(response));
  EXPECT_EQ(command.getDataFromResCommandPacketData(), hex("101112131415161718191A1B1C1D1E1F"));
  EXPECT_EQ(command.getResultCodeFromResCommandPacketData(), hex("00"));

  auto copy = command.copy();
  EXPECT_EQ(copy->getResCommandPacketData(), response);
  EXPECT_EQ(copy->getSendingState(), ZKMJlCommandState::JL_COMMAND_STATE_IDLING());

  // A refused response clears the one stored before.
  EXPECT_FALSE(command.setAndCheckResCommandPacketData(hex("08 81 00 02 60 11 00 00")));
  EXPECT_FALSE(command.getResCommandPacketData());

  // A short response set directly gives the defaults.
  command.resCommandPacketData = hex("07 81 00 02 60 10 00");
  EXPECT_FALSE(command.getDataFromResCommandPacketData());
  command.resCommandPacketData = hex("08 81");
  EXPECT_EQ(command.getResultCodeFromResCommandPacketData(), hex("FF"));
  EXPECT_EQ(command.getSettingReflectResult(), hex("FFFF"));
}

TEST(JlFrameTest, HighReliabilityEnvelope) {
  auto frame = hex("08 00 00 00 00 10 00 18");
  auto wrapped = ZKMJlpFrames::addCRC32ForHighRellabilty(frame, true);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(ZKMJlpFrames::removeCRC32ForHighRellabilty(wrapped, true), frame);
  for (size_t bit = 0; bit < wrapped->size() * 8; bit += 7) {
    Data flipped = *wrapped;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    if (bit / 8 < 2)
      continue;  // length and marker are not covered by the check on receipt
    EXPECT_FALSE(ZKMJlpFrames::removeCRC32ForHighRellabilty(flipped, true)) << bit;
  }
  // Outside high-reliability mode both answer their input unchanged.
  EXPECT_EQ(ZKMJlpFrames::addCRC32ForHighRellabilty(frame, false), frame);
  EXPECT_EQ(ZKMJlpFrames::removeCRC32ForHighRellabilty(frame, false), frame);

  // Too short to hold a CRC, or too long for the length byte: refused.
  EXPECT_FALSE(ZKMJlpFrames::removeCRC32ForHighRellabilty(hex("0E D0 08 00 00"), true));
  EXPECT_FALSE(ZKMJlpFrames::removeCRC32ForHighRellabilty(Data{}, true));
  EXPECT_TRUE(ZKMJlpFrames::addCRC32ForHighRellabilty(Data(249, 0), true));
  EXPECT_FALSE(ZKMJlpFrames::addCRC32ForHighRellabilty(Data(250, 0), true));
  EXPECT_EQ(ZKMJlpFrames::maxCommandSize(16, 1, true), 10);
  EXPECT_EQ(ZKMJlpFrames::maxCommandSize(16, 4, false), 64);
  EXPECT_EQ(ZKMJlpFrames::maxCommandSize(182, 4, true), 249);
}

TEST(JlFrameTest, BlocksSplitAndCount) {
  Data frame(20, 0x55);
  frame[0] = 20;
  auto blocks = ZKMJlpFrames::splitIntoBlocks(frame, 16, 4);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].size(), 16u);
  EXPECT_EQ(blocks[1].size(), 4u);
  EXPECT_EQ(ZKMJlpFrames::splitIntoBlocks(Data(16, 16), 16, 4).size(), 1u);
  EXPECT_TRUE(ZKMJlpFrames::splitIntoBlocks(Data{0x00, 0x01}, 16, 4).empty());
  // A length byte that claims more than the frame holds sends only what is there.
  auto claimed = ZKMJlpFrames::splitIntoBlocks(Data{40, 1, 2}, 16, 4);
  ASSERT_EQ(claimed.size(), 1u);
  EXPECT_EQ(claimed[0], (Data{40, 1, 2}));

  EXPECT_EQ(ZKMJlpFrames::getShouldReadBlockNum(std::nullopt, 4), 1);
  EXPECT_EQ(ZKMJlpFrames::getShouldReadBlockNum(Data{}, 4), 1);
  Data first(16, 0);
  first[0] = 40;
  EXPECT_EQ(ZKMJlpFrames::getShouldReadBlockNum(first, 4), 3);
  first[0] = 200;
  EXPECT_EQ(ZKMJlpFrames::getShouldReadBlockNum(first, 4), 4);

  EXPECT_TRUE(ZKMJlpFrames::isResultSuccess(hex("00")));
  EXPECT_FALSE(ZKMJlpFrames::isResultSuccess(hex("01")));
  EXPECT_FALSE(ZKMJlpFrames::isResultSuccess(hex("0000")));
  EXPECT_FALSE(ZKMJlpFrames::isResultSuccess(Data{}));
  EXPECT_FALSE(ZKMJlpFrames::isResultSuccess(std::nullopt));
}

class JlFrameJoinTest : public ::testing::Test {
 protected:
  JlFrameJoinTest() : command(5, 3) {
    command.reqCommandPacketData = hex("08 01 00 02 60 10 00 7B");
  }
  const Data response =
      hex("18 81 00 02 60 10 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 00 EB");
  std::vector<Bytes> cut(const Data& frame) {
    std::vector<Bytes> out;
    for (size_t i = 0; i < frame.size(); i += 16)
      out.push_back(*frame.slice(i, std::min<size_t>(16, frame.size() - i)));
    return out;
  }
  ZKMJLCommand command;
};

TEST_F(JlFrameJoinTest, JoinsAndChecksResponseBlocks) {
  auto ok = ZKMJlpFrames::joinJLCommand(command, cut(response), false);
  EXPECT_EQ(ok->errorCode(), ZKMJLCommand::RESPONSE_ACCEPTED);
  EXPECT_EQ(command.getResCommandPacketData(), response);

  // Blocks past the declared length add nothing.
  auto blocks = cut(response);
  blocks[1]->append(Data{0x99, 0x98});
  EXPECT_EQ(ZKMJlpFrames::joinJLCommand(command, blocks, false)->errorCode(),
            ZKMJLCommand::RESPONSE_ACCEPTED);

  Data badBcc = response;
  badBcc[23] ^= 0x01;
  Data otherSize = response;
  otherSize[5] = 0x11;
  otherSize[23] ^= 0x11 ^ 0x10;
  struct Case {
    const char* name;
    std::vector<Bytes> blocks;
    bool highReliability;
    int64_t code;
  } cases[] = {
      {"two-byte first block", {hex("1881")}, false, ZKMJLCommand::RESPONSE_LENGTH_ERROR},
      {"no first block",
       {std::nullopt, *response.slice(16, 8)},
       false,
       ZKMJLCommand::RESPONSE_LENGTH_ERROR},
      {"second block missing",
       {*response.slice(0, 16)},
       false,
       ZKMJLCommand::RESPONSE_LENGTH_ERROR},
      {"check byte", cut(badBcc), false, ZKMJLCommand::RESPONSE_BCC_ERROR},
      {"not the request's answer", cut(otherSize), false, ZKMJLCommand::RESPONSE_NOT_MATCH},
      {"bad envelope", cut(*ZKMJlpFrames::addCRC32ForHighRellabilty(badBcc, false)), true,
       ZKMJLCommand::RESPONSE_CRC32_ERROR},
  };
  for (auto& c : cases) {
    auto info = ZKMJlpFrames::joinJLCommand(command, c.blocks, c.highReliability);
    EXPECT_EQ(info->toString(), ErrorInfo::toString(c.code)) << c.name;
    EXPECT_EQ(command.errorInfoOfResponse, info) << c.name;
  }

  auto wrapped = ZKMJlpFrames::addCRC32ForHighRellabilty(response, true);
  EXPECT_EQ(ZKMJlpFrames::joinJLCommand(command, cut(*wrapped), true)->errorCode(),
            ZKMJLCommand::RESPONSE_ACCEPTED);
  EXPECT_EQ(command.getResCommandPacketData(), response);
}

// Extended response: packets FE 01, two bytes, last flag, sequence, payload, 16-bit sum.
Data exPacket(uint16_t sequence, bool last, const Data& payload) {
  Data p{0xFE, 0x01};
  p.appendUInt16BE(static_cast<uint16_t>(payload.size()));
  p.append(last ? 0x20 : 0x00);
  p.appendUInt16BE(sequence);
  p.append(payload);
  uint32_t sum = 0;
  for (auto b : p)
    sum += b;
  p.appendUInt16BE(static_cast<uint16_t>(sum));
  return p;
}

Data exResponse(const Data& data, uint8_t result = 0x00) {
  Data frame;
  frame.appendUInt32BE(static_cast<uint32_t>(data.size() + 15));
  frame.append(hex("83 00 01 23 45 00 00 00 04"));
  frame.append(data);
  frame.append(result);
  uint8_t x = 0;
  for (auto b : frame)
    x ^= b;
  frame.append(x);
  return frame;
}

TEST(JlFrameExTest, JoinsPacketsAndReportsEachFault) {
  ZKMJLCommand command(5, 3);
  command.reqCommandPacketData =
      ZKMJLCommand::createSingleAccessEx(hex("00012345"), hex("00000004"));
  Data frame = exResponse(hex("A1A2A3A4"));
  auto packets = [&](const Data& f, std::vector<uint16_t> order = {0, 1, 2}) {
    std::vector<Data> parts = {*f.slice(0, 7), *f.slice(7, 7), *f.suffix(14)};
    std::vector<Data> out;
    for (auto n : order)
      out.push_back(exPacket(n, n == 2, parts[n]));
    return out;
  };
  auto ok = ZKMJlpFrames::joinJlExCommand(command, packets(frame));
  EXPECT_EQ(ok->errorCode(), ZKMJLCommand::RESPONSE_ACCEPTED);
  EXPECT_EQ(command.getDataFromResCommandPacketData(), hex("A1A2A3A4"));
  EXPECT_TRUE(ZKMJlpFrames::isJlExLastPacket(packets(frame)[2]));
  EXPECT_FALSE(ZKMJlpFrames::isJlExLastPacket(packets(frame)[0]));
  EXPECT_FALSE(ZKMJlpFrames::isJlExLastPacket(hex("FE 01 00 00 20 00")));
  EXPECT_TRUE(ZKMJlpFrames::isJlExLastPacket(hex("08 81 00 00 00 00 00")));

  auto badSum = packets(frame);
  badSum[1][badSum[1].size() - 1] ^= 0x01;
  Data badBcc = frame;
  badBcc[frame.size() - 1] ^= 0x01;
  Data badLength = frame;
  badLength[3] = 0x20;
  Data failing = exResponse(hex("A1A2A3A4"), 0x05);
  ZKMJLCommand other(5, 3);
  struct Case {
    const char* name;
    std::vector<Data> packets;
    int64_t code;
  } cases[] = {
      {"no packet", {}, ZKMJLCommand::EX_RESPONSE_FRAME_ERROR},
      {"foreign first packet",
       {hex("08 81 00 00 20 00 00 00 00 00")},
       ZKMJLCommand::EX_RESPONSE_FRAME_ERROR},
      {"short packet",
       {packets(frame)[0], hex("FE 01 00 00 20 00 01 00")},
       ZKMJLCommand::EX_RESPONSE_FRAME_ERROR},
      {"checksum", badSum, ZKMJLCommand::EX_RESPONSE_CHECKSUM_ERROR},
      {"order 0 2 1", packets(frame, {0, 2, 1}), ZKMJLCommand::EX_RESPONSE_SEQUENCE_ERROR},
      {"length", packets(badLength), ZKMJLCommand::EX_RESPONSE_LENGTH_ERROR},
      {"check byte", packets(badBcc), ZKMJLCommand::EX_RESPONSE_BCC_ERROR},
      {"result code", packets(failing), ZKMJLCommand::EX_RESPONSE_RESULT_ERROR},
  };
  for (auto& c : cases)
    EXPECT_EQ(ZKMJlpFrames::joinJlExCommand(command, c.packets)->toString(),
              ErrorInfo::toString(c.code))
        << c.name;
  // A 9-byte first packet with nothing after it: the joined frame is shorter than its length.
  EXPECT_EQ(ZKMJlpFrames::joinJlExCommand(command, {exPacket(0, true, Data{})})->errorCode(),
            ZKMJLCommand::EX_RESPONSE_LENGTH_ERROR);
  // A response to another request does not match.
  other.reqCommandPacketData = ZKMJLCommand::createSingleAccessEx(hex("00012346"), hex("00000004"));
  EXPECT_EQ(ZKMJlpFrames::joinJlExCommand(other, packets(frame))->errorCode(),
            ZKMJLCommand::EX_RESPONSE_NOT_MATCH);
}

}  // namespace
}  // namespace velmo
