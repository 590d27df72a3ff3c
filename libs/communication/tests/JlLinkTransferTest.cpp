// JL command transfer against the simulated link device: requests cut into blocks, responses
// joined from COM IN 1..n, a dropped block re-read, a corrupted response resent, extended
// responses received whole, the high-reliability envelope, and every result code of a broken
// exchange.
#include <gtest/gtest.h>

#include "link/ZKMJlpFrames.h"
#include "tests/JlLinkTestSupport.h"

namespace velmo::testing::link {
namespace {

using namespace std::chrono_literals;

// Byte i is (seed + 7 * i) mod 256. As 7 is odd, no value comes back within 256 bytes, so a lost,
// doubled or misplaced block changes the data. With equal seeds a shorter pattern is the beginning
// of a longer one, which is why a read of 40 bytes at 0x100 is compared with pattern(40, 3)
// although start() stores pattern(200, 3).
Data pattern(size_t n, uint8_t seed) {
  Data d;
  for (size_t i = 0; i < n; ++i)
    d.append(static_cast<uint8_t>(seed + i * 7));
  return d;
}

class JlLinkTransferTest : public JlLinkFixture {
 protected:
  // Tests that read at 0x100 depend on this call. The device has to exist before the link can
  // connect to it, and its memory is filled after the connection, before a command is sent.
  void start(JorvelLinkDevice::Configuration config = {}, int64_t protocol = 1) {
    makeDevice(config);
    connectOrFail(0, kUserHash, protocol);
    device->writeMemory(0x100, pattern(200, 3));
  }
  // Adds 0 or 1 for each logged read, depending on whether it hit this characteristic. The tests
  // use the count to tell a single block fetched again from a whole command sent again.
  size_t reads(const platform::bluetooth::BluetoothUUID& c) const {
    size_t n = 0;
    for (const auto& e : radio->log("read"))
      n += e.attribute == c;
    return n;
  }
  size_t writes(const platform::bluetooth::BluetoothUUID& c) const {
    size_t n = 0;
    for (const auto& e : radio->log("write"))
      n += e.attribute == c;
    return n;
  }
};

TEST_F(JlLinkTransferTest, ReadAcrossSeveralBlocks) {
  start();
  auto result = exchange(readCommand(0x100, 40));
  // The lower 32 bits hold the outcome, zero being success. The upper half is 1 in the JL codes
  // expected in this file.
  EXPECT_EQ(result.code, 0x0000000100000000);
  ASSERT_TRUE(result.command);
  EXPECT_EQ(result.command->getDataFromResCommandPacketData(), pattern(40, 3));
  EXPECT_EQ(device->jlRequests().size(), 1u);  // the use check is off: the set-up sent none
  EXPECT_EQ(jlCounters().requestCnt, 1);
  EXPECT_EQ(jlCounters().responseCnt, 1);
  // State 0 after the report means that no exchange is left in flight.
  EXPECT_EQ(link->getJlCommandState(), 0);
}

TEST_F(JlLinkTransferTest, RequestCutIntoBlocksWrittenOneAfterAnother) {
  start();
  auto command = std::make_shared<ZKMJLCommand>(5.0, 3);
  Data address{0x00, 0x02, 0x00};
  Data data = pattern(12, 9);
  // The size travels as one byte, so Data{12} in braces is a single byte of value 12, not a buffer
  // of 12 bytes.
  command->reqCommandPacketData = ZKMJLCommand::createSingleAccess(address, data, Data{12}, false);
  // 12 data bytes plus 8 of framing: length, command code, three address bytes, size, a closing
  // zero and the check byte. That is too long for one block but fits two, hence one write each on
  // COM OUT 1 and 2 and none on 3.
  ASSERT_EQ(command->reqCommandPacketData->size(), 20u);
  auto result = exchange(command);
  EXPECT_EQ(result.code, 0x0000000100000000);
  EXPECT_EQ(writes(L::kComOut[0]), 1u);
  EXPECT_EQ(writes(L::kComOut[1]), 1u);
  EXPECT_EQ(writes(L::kComOut[2]), 0u);
  EXPECT_EQ(device->readMemory(0x200, 12), data);
}

TEST_F(JlLinkTransferTest, DroppedBlockIsReRead) {
  start();
  // Block indexes count from 0, so 1 is the second block and belongs to COM IN 2.
  device->addBlockFault({JorvelLinkDevice::BlockFault::Kind::Drop, 1, {}});
  auto result = exchange(readCommand(0x100, 40));
  EXPECT_EQ(result.code, 0x0000000100000000);
  EXPECT_EQ(result.command->getDataFromResCommandPacketData(), pattern(40, 3));
  EXPECT_EQ(reads(L::kComIn[1]), 1u);
  // Still one request: a lost block is fetched by reading its characteristic, and the command
  // itself is not sent again. The loss shows up only in rspLossCnt.
  EXPECT_EQ(device->jlRequests().size(), 1u);
  EXPECT_EQ(jlCounters().rspLossCnt, 1);
}

TEST_F(JlLinkTransferTest, MissingFirstBlockIsReadWhenReceivingStarts) {
  start();
  // With the first block gone there is no notification on COM IN 1 to take the start of the
  // response from, so the link has to read that characteristic itself, once.
  device->addBlockFault({JorvelLinkDevice::BlockFault::Kind::Drop, 0, {}});
  auto result = exchange(readCommand(0x100, 40));
  EXPECT_EQ(result.code, 0x0000000100000000);
  EXPECT_EQ(reads(L::kComIn[0]), 1u);
  EXPECT_EQ(jlCounters().rspLossCnt, 1);
}

TEST_F(JlLinkTransferTest, CorruptedBlockIsResent) {
  start();
  // All blocks arrive here, but one has wrong content. A read of the block would not help to find
  // out which one is bad, so the link repeats the whole command: two requests and one broken
  // response counted. The fault is used up by the first answer, so the second one is good.
  device->addBlockFault({JorvelLinkDevice::BlockFault::Kind::Corrupt, 2, {}});
  auto result = exchange(readCommand(0x100, 40));
  EXPECT_EQ(result.code, 0x0000000100000000);
  EXPECT_EQ(result.command->getDataFromResCommandPacketData(), pattern(40, 3));
  EXPECT_EQ(device->jlRequests().size(), 2u);
  EXPECT_EQ(jlCounters().jlResponseBrokenCnt, 1);
}

TEST_F(JlLinkTransferTest, ExtendedResponseIsReceivedWhole) {
  start();
  // 200 bytes is all that start() stored, so both ends of the pattern are checked.
  auto result = exchange(readExCommand(0x100, 200));
  EXPECT_EQ(result.code, 0x0000000100000000);
  ASSERT_TRUE(result.command);
  EXPECT_EQ(result.command->getDataFromResCommandPacketData(), pattern(200, 3));
}

TEST_F(JlLinkTransferTest, HighReliabilityEnvelope) {
  JorvelLinkDevice::Configuration config;
  config.highReliability = true;
  config.blockChannels = 1;
  // A device of the JLD generation: one COM IN is enough for its set-up.
  start(config, 3);
  // The envelope is taken up from what the device offers during the set-up; the test does not
  // switch it on at the link.
  EXPECT_TRUE(link->useHighRellabilty());
  // The limit is far below the 64 bytes that RequestSizeLimits sends without the envelope, so
  // callers must ask for it after connecting instead of assuming a constant.
  EXPECT_EQ(link->getMaxCommandSize(), 26);
  auto result = exchange(readCommand(0x100, 8));
  EXPECT_EQ(result.code, 0x0000000100000000);
  ASSERT_TRUE(result.command);
  EXPECT_EQ(result.command->getDataFromResCommandPacketData(), pattern(8, 3));
  // The device would count a request whose envelope it could not accept, so zero shows that the
  // sending side is right as well as the receiving side.
  EXPECT_EQ(device->rejectedRequests(), 0);
}

TEST_F(JlLinkTransferTest, CommandsQueuedBackToBackRunInOrder) {
  start();
  auto first = readCommand(0x100, 4);
  auto second = readCommand(0x104, 4);
  auto system = sysCommand(ZKMSysCommand::createAccessStartBleValue());
  // All three are handed over before the clock runs, so each send only has to be accepted here;
  // the outcomes arrive later through the receiver.
  ASSERT_TRUE(link->sendJlCommand(first)->isSuccess());
  ASSERT_TRUE(link->sendSysCommand(system)->isSuccess());
  ASSERT_TRUE(link->sendJlCommand(second)->isSuccess());
  ASSERT_TRUE(clock->runUntil([&] { return jlCount() == 2 && sysCount() == 1; }, 60s));
  std::lock_guard lock(receiver->mutex);
  EXPECT_EQ(receiver->jl[0].command, first);
  EXPECT_EQ(receiver->jl[1].command, second);
  EXPECT_EQ(receiver->sys[0].code & 0xFFFFFFFF, 0);
  auto requests = device->systemRequests();
  // 0x30 is the first byte of the access start request, which proves that the system command
  // reached the device between or beside the JL traffic.
  EXPECT_EQ(requests.back()[0], 0x30);
}

TEST_F(JlLinkTransferTest, RequestSizeLimits) {
  start();
  auto command = std::make_shared<ZKMJLCommand>(5.0, 3);
  // 56 data bytes plus 8 of framing make 64, the longest request accepted on this connection. One
  // byte more is refused by sendJlCommand itself, so the error comes back from the call and not
  // through a report.
  command->reqCommandPacketData =
      ZKMJLCommand::createSingleAccess(Data{0x00, 0x01, 0x00}, pattern(56, 1), Data{56}, false);
  ASSERT_EQ(command->reqCommandPacketData->size(), 64u);
  EXPECT_EQ(exchange(command).code, 0x0000000100000000);
  auto tooLong = std::make_shared<ZKMJLCommand>(5.0, 3);
  tooLong->reqCommandPacketData =
      ZKMJLCommand::createSingleAccess(Data{0x00, 0x01, 0x00}, pattern(57, 1), Data{57}, false);
  EXPECT_EQ(link->sendJlCommand(tooLong)->errorCode(), 0x0000000100000001);
  // Parentheses here: Data(21) is a buffer of 21 bytes, one more than the 20 of a full system
  // command.
  EXPECT_EQ(link->sendSysCommand(sysCommand(Data(21)))->errorCode(), 0x0000000100000001);
}

TEST_F(JlLinkTransferTest, SilentDeviceGetsTheCommandThreeTimes) {
  start();
  // One silence per send. With fewer, a later send would be answered and the exchange would
  // succeed.
  device->silenceJl(3);
  auto begin = platform::Clock::monotonicNow();
  auto result = exchange(readCommand(0x100, 4));
  EXPECT_EQ(result.code, 0x0000000100000009);
  EXPECT_EQ(device->jlRequests().size(), 3u);
  // Three sends that each wait out a timeout of 5 seconds take at least 15 seconds.
  EXPECT_GE(platform::Clock::monotonicNow() - begin, 15s);
  EXPECT_EQ(jlCounters().timeoutCnt, 3);
}

// A response that the test sends itself, after silencing the device's own.
class JlLinkBrokenResponseTest : public JlLinkTransferTest {
 protected:
  // Sends the command (one send allowed) and answers its request with `packets` on COM IN 1,
  // then waits for the report.
  int64_t answerWith(const std::shared_ptr<ZKMJLCommand>& command,
                     const std::vector<Data>& packets) {
    // The device would otherwise answer first, and the packets of the test would come too late.
    // Only one request is silenced, which is enough as the command is allowed a single send.
    device->silenceJl(1);
    size_t before = device->jlRequests().size();
    EXPECT_TRUE(link->sendJlCommand(command)->isSuccess());
    // The packets must not go out before the request has reached the device: with no command in
    // flight they would not be taken as its answer.
    EXPECT_TRUE(runUntilRequests(before + 1));
    for (const auto& p : packets)
      device->notify(L::kComIn[0], p);
    // Any report ends the wait, so the caller must not have had one earlier in the same test.
    EXPECT_TRUE(clock->runUntil([&] { return jlCount() > 0; }, 60s));
    return lastJl().code;
  }
};

// Packets of an extended response, small enough for one notification each.
std::vector<Data> exPackets(const Data& frame) {
  return L::extendedPackets(frame, 7);
}

// The extended response the device would give to `command` for `data`.
Data exFrame(const ZKMJLCommand& command, const Data& data, uint8_t result = 0x00) {
  auto request = *command.getReqCommandPacketData();
  Data body;
  // The length field counts the whole frame: 4 bytes of length, 1 of code, 8 copied from the
  // request, the data, and the result and check byte that closeFrame adds. For 20 bytes of data
  // that is 35.
  body.appendUInt32BE(static_cast<uint32_t>(data.size() + 15));
  body.append(0x83);
  // The link compares these copied bytes with its own request, so the frame has to be built from
  // the very command that it answers.
  body.append(*request.slice(2, 8));
  body.append(data);
  return L::closeFrame(body, result);
}

// One way to spoil a response and the code it must end in. The answer is a function because a
// believable response copies fields of the command, which exists only once the test runs. The name
// also becomes part of the test's name, so it has to be unique.
struct BrokenCase {
  const char* name;
  bool extended;
  std::function<std::vector<Data>(const ZKMJLCommand&)> answer;
  int64_t code;
};

class JlLinkBrokenCodeTest : public JlLinkBrokenResponseTest,
                             public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(JlLinkBrokenCodeTest, ReportsItsCode) {
  const auto& c = GetParam();
  start();
  // One send only: with more, the link would repeat the command, the device would answer the
  // repeat properly and the code under test would be lost.
  auto command = c.extended ? readExCommand(0x100, 20, 1) : readCommand(0x100, 4, 1);
  EXPECT_EQ(answerWith(command, c.answer(*command)), c.code) << c.name;
  // Counted once in each case, including the two incomplete extended responses that end with the
  // timeout code 0x0000000100000009.
  EXPECT_EQ(jlCounters().jlResponseBrokenCnt, 1);
}

// Ten bytes here plus result and check byte make 12, the 0x0C in front. The size byte is copied
// from the request while the data is fixed at four bytes, so the command must be a read of 4.
Data shortResponse(const ZKMJLCommand& command, uint8_t code) {
  auto request = *command.getReqCommandPacketData();
  return L::closeFrame(Data{0x0C, code, request[2], request[3], request[4], request[5], 1, 2, 3, 4},
                       0x00);
}

INSTANTIATE_TEST_SUITE_P(
    Codes,
    JlLinkBrokenCodeTest,
    ::testing::Values(
        BrokenCase{"bcc", false,
                   [](const ZKMJLCommand& c) {
                     Data f = shortResponse(c, 0x81);
                     // Any change to the check byte alone breaks the sum over the frame; the
                     // fields before it stay right.
                     f[f.size() - 1] ^= 0x55;
                     return std::vector<Data>{f};
                   },
                   0x0000000100000002},
        BrokenCase{"too short", false,
                   [](const ZKMJLCommand&) {
                     // The length byte agrees with the two bytes sent, so the frame is refused for
                     // being too short and not for a wrong length.
                     return std::vector<Data>{Data{0x02, 0x81}};
                   },
                   0x0000000100000004},
        BrokenCase{"not matching", false,
                   [](const ZKMJLCommand& c) { return std::vector<Data>{shortResponse(c, 0x8F)}; },
                   0x000000010000001A},
        BrokenCase{"ex header", true,
                   [](const ZKMJLCommand&) {
                     return std::vector<Data>{Data{0xFE, 0x02, 0, 0, 0x20, 0, 0, 0, 0}};
                   },
                   0x000000010000001E},
        BrokenCase{"ex checksum", true,
                   [](const ZKMJLCommand& c) {
                     auto packets = exPackets(exFrame(c, pattern(20, 3)));
                     // The last byte of a packet belongs to its own checksum, so the payload is
                     // untouched and the packet check alone fails.
                     packets.back()[packets.back().size() - 1] ^= 0x01;
                     return packets;
                   },
                   0x000000010000001F},
        BrokenCase{"ex sequence", true,
                   [](const ZKMJLCommand& c) {
                     auto packets = exPackets(exFrame(c, pattern(20, 3)));
                     // Whole packets change places, each with a correct checksum, so only their
                     // order can be found wrong.
                     std::swap(packets[1], packets[2]);
                     return packets;
                   },
                   0x0000000100000020},
        BrokenCase{"ex length", true,
                   [](const ZKMJLCommand& c) {
                     Data f = exFrame(c, pattern(20, 3));
                     // The frame loses its last byte before it is packed. The packets are
                     // therefore sound, but 34 bytes arrive where the length field says 35.
                     return exPackets(*f.slice(0, f.size() - 1));
                   },
                   0x0000000100000022},
        BrokenCase{"ex bcc", true,
                   [](const ZKMJLCommand& c) {
                     Data f = exFrame(c, pattern(20, 3));
                     // Spoiled before packing, so the packet checksums cover the wrong byte and
                     // agree with it. Only the check over the joined frame can notice.
                     f[f.size() - 1] ^= 0x0F;
                     return exPackets(f);
                   },
                   0x0000000100000023},
        BrokenCase{"ex not matching", true,
                   [](const ZKMJLCommand& c) {
                     Data f = exFrame(c, pattern(20, 3));
                     // Byte 6 lies in the part copied from the request. Flipping the same bit in
                     // the check byte below keeps the XOR over the frame correct, so the mismatch
                     // with the command is all that is left to find.
                     f[6] ^= 0x01;
                     f[f.size() - 1] ^= 0x01;
                     return exPackets(f);
                   },
                   0x0000000100000024},
        BrokenCase{
            "ex result", true,
            [](const ZKMJLCommand& c) { return exPackets(exFrame(c, pattern(20, 3), 0x01)); },
            0x0000000100000025},
        BrokenCase{"ex empty packet alone", true,
                   [](const ZKMJLCommand&) { return L::extendedPackets(Data(), 7); },
                   0x0000000100000022},
        BrokenCase{"ex six byte last packet waits", true,
                   [](const ZKMJLCommand& c) {
                     auto packets = exPackets(exFrame(c, pattern(20, 3)));
                     // Six bytes are not enough to judge as a packet, so the link goes on waiting
                     // and the exchange ends in a timeout instead of a checksum error.
                     packets.back() = *packets.back().slice(0, 6);
                     return packets;
                   },
                   0x0000000100000009},
        BrokenCase{"ex foreign later packet ends at once", true,
                   [](const ZKMJLCommand& c) {
                     auto packets = exPackets(exFrame(c, pattern(20, 3)));
                     // The last two bytes are the stored sum, here 0, while the bytes before them
                     // add up to 2. The checksum is tested before the sequence, so this ends as
                     // 0x1F and without waiting for the timeout.
                     return std::vector<Data>{packets[0], Data{0x00, 0x01, 0, 0, 0, 0, 1, 0, 0, 0}};
                   },
                   0x000000010000001F},
        BrokenCase{
            "ex foreign later packet with its sum", true,
            [](const ZKMJLCommand& c) {
              auto packets = exPackets(exFrame(c, pattern(20, 3)));
              // The same foreign packet with a sum that fits: 1 + 5 = 6. It passes the checksum
              // and is then refused for its place in the sequence.
              return std::vector<Data>{packets[0], Data{0x00, 0x01, 0, 0, 0, 0, 5, 0, 0x00, 0x06}};
            },
            0x0000000100000020},
        BrokenCase{"ex packets stop", true,
                   [](const ZKMJLCommand& c) {
                     return std::vector<Data>{exPackets(exFrame(c, pattern(20, 3))).front()};
                   },
                   0x0000000100000009}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in a name, so "too short" becomes
      // "too_short". The cast is needed because isalnum is undefined for a negative char.
      for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// The link lost halfway through an extended response: the exchange is dropped unreported, and
// the packet already taken is not joined into the next connection's answer.
TEST_F(JlLinkBrokenResponseTest, ExtendedResponseCutByADisconnection) {
  start();
  auto first = readExCommand(0x100, 20, 1);
  device->silenceJl(1);
  size_t before = device->jlRequests().size();
  ASSERT_TRUE(link->sendJlCommand(first)->isSuccess());
  ASSERT_TRUE(runUntilRequests(before + 1));
  device->notify(L::kComIn[0], exPackets(exFrame(*first, pattern(20, 3))).front());
  clock->runUntilIdle();
  // Taken before the link is cut, so that a report caused by the disconnection would show as a
  // difference.
  size_t reported = jlCount();
  device->disconnect();
  ASSERT_TRUE(clock->runUntil([&] { return state() == 1; }, 60s));
  // The exchange in flight is abandoned without a report of its own.
  EXPECT_EQ(jlCount(), reported);
  connectOrFail();
  // A longer read than the one that was cut: a packet left over from it would spoil the length,
  // the sequence or the data of this answer.
  auto result = exchange(readExCommand(0x100, 200));
  EXPECT_EQ(result.code, 0x0000000100000000);
  ASSERT_TRUE(result.command);
  EXPECT_EQ(result.command->getDataFromResCommandPacketData(), pattern(200, 3));
  EXPECT_EQ(jlCount(), reported + 1);
}

TEST_F(JlLinkTransferTest, DeviceFaultsEndWithTheirCodes) {
  {
    start();
    // Each fault is set for as many answers as there are sends. After two spoiled ones the third
    // would otherwise succeed, and no code would be reported.
    device->spoilCheckByte(3);
    EXPECT_EQ(exchange(readCommand(0x100, 4)).code, 0x0000000100000002);
    EXPECT_EQ(device->jlRequests().size(), 3u);
    device->spoilExtendedChecksum(3);
    EXPECT_EQ(exchange(readExCommand(0x100, 20)).code, 0x000000010000001F);
    // A read past the end of the memory: the extended response carries a failing result.
    EXPECT_EQ(exchange(readExCommand(0xFFFF0, 0x100)).code, 0x0000000100000025);
  }
}

TEST_F(JlLinkTransferTest, WrongCrc32IsReportedAfterTheLastSend) {
  JorvelLinkDevice::Configuration config;
  config.highReliability = true;
  start(config);
  // The CRC belongs to the envelope, so high reliability must be on. Three wrong ones use up all
  // the sends, and the code of the last is reported.
  device->spoilCrc32(3);
  EXPECT_EQ(exchange(readCommand(0x100, 4)).code, 0x000000010000001C);
  EXPECT_EQ(device->jlRequests().size(), 3u);
}

TEST_F(JlLinkTransferTest, RefusedBlockWriteIsReportedWithoutResend) {
  start();
  auto queued = readCommand(0x104, 4);
  // The final 1 limits the refusal to one write, so a resend would have gone through and been
  // noticed by the checks below.
  device->failAttribute(
      {L::kComOut[1], sim::GattOperation::Write,
       platform::bluetooth::makeError(platform::bluetooth::ATTError::WriteNotPermitted), 1});
  // 20 bytes: two blocks; the second is refused.
  auto command = std::make_shared<ZKMJLCommand>(5.0, 3);
  command->reqCommandPacketData =
      ZKMJLCommand::createSingleAccess(Data{0x00, 0x02, 0x00}, pattern(12, 9), Data{12}, false);
  ASSERT_TRUE(link->sendJlCommand(command)->isSuccess());
  ASSERT_TRUE(link->sendJlCommand(queued)->isSuccess());
  ASSERT_TRUE(clock->runUntil([&] { return jlCount() == 1; }, 60s));
  // Longer than three sends of 5 seconds each, so a late resend or a start of the queued command
  // would have shown by now.
  clock->runFor(std::chrono::seconds(30));
  auto result = lastJl();
  EXPECT_EQ(result.command, command);
  EXPECT_NE(result.code & 0xFFFFFFFF, 0);
  // No resend, and the queued command was dropped with the failure.
  EXPECT_EQ(jlCount(), 1u);
  // The device got the first block only and so has no complete request to record.
  EXPECT_TRUE(device->jlRequests().empty());
  EXPECT_EQ(writes(L::kComOut[0]), 1u);
}

TEST_F(JlLinkTransferTest, OtherAppTrafficInTheMode) {
  platform::Dictionary parameters;
  // With the use check on, the set-up sends one JL request of its own. That is why the test waits
  // for request 2 further down before it answers the read.
  parameters.set(ZKMSettingKeys::USE_CHECK_FLAG(), true);
  makeDevice({}, parameters);
  connectOrFail();
  int64_t before = interferenceCount();
  // Another application's use check answered by the device: counted, the link stays.
  device->notify(L::kComIn[0], L::closeFrame(Data{0x08, 0x81, 0x01, 0x02, 0x03, 0x00}, 0xE7));
  clock->runUntilIdle();
  EXPECT_EQ(interferenceCount(), before + 1);
  EXPECT_EQ(state(), 3);
  // With no command in flight, other COM IN 1 traffic passes.
  device->notify(L::kComIn[0], L::closeFrame(Data{0x08, 0x80, 0, 0, 0, 0x10}, 0x00));
  clock->runUntilIdle();
  EXPECT_EQ(state(), 3);
  // A response that does not answer the command in flight ends the connection.
  device->silenceJl(1);
  ASSERT_TRUE(link->sendJlCommand(readCommand(0x100, 4))->isSuccess());
  ASSERT_TRUE(runUntilRequests(2));
  // 0x8F does not answer the read in flight. With the use check off the same mismatch only fails
  // the command with 0x1A; here it counts as interference and ends the connection.
  device->notify(L::kComIn[0], L::closeFrame(Data{0x08, 0x8F, 0, 0, 0, 0x00}, 0x00));
  ASSERT_TRUE(clock->runUntil([&] { return state() == 1; }, 60s));
  EXPECT_EQ(disconnectReason(), 0x0000000100000019);
  // Two in all: the foreign use check and the wrong answer. The frame sent between them while no
  // command was in flight was not counted.
  EXPECT_EQ(interferenceCount(), before + 2);
}

TEST_F(JlLinkTransferTest, StreamingWhileACommandIsInFlightIsDropped) {
  start();
  ASSERT_TRUE(link->setOnStreamingCallback(receiver)->isSuccess());
  device->silenceJl(1);
  ASSERT_TRUE(link->sendJlCommand(readCommand(0x100, 4, 1))->isSuccess());
  // Half a second is well inside the command's timeout, so the first stream packet arrives while
  // the link is still waiting for the response.
  clock->runFor(std::chrono::milliseconds(500));
  EXPECT_TRUE(device->stream(Data{0x05}));
  ASSERT_TRUE(clock->runUntil([&] { return jlCount() == 1; }, 60s));
  EXPECT_TRUE(device->stream(Data{0x06}));
  clock->runUntilIdle();
  std::lock_guard lock(receiver->mutex);
  ASSERT_EQ(receiver->streamed.size(), 1u);
  // 0x05 was dropped for good, not held back until the command ended; only the packet sent after
  // the report arrives.
  EXPECT_EQ(receiver->streamed[0], Data{0x06});
}

TEST_F(JlLinkTransferTest, StreamingIsDeliveredBetweenCommands) {
  start();
  ASSERT_TRUE(link->setOnStreamingCallback(receiver)->isSuccess());
  clock->runUntilIdle();
  EXPECT_TRUE(device->stream(Data{0x01, 0x02}));
  clock->runUntilIdle();
  std::lock_guard lock(receiver->mutex);
  ASSERT_EQ(receiver->streamed.size(), 1u);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(receiver->streamed[0], (Data{0x01, 0x02}));
}

}  // namespace
}  // namespace velmo::testing::link
