/*
 * Tests the command unit byte by byte against a fake session, without a simulated device. The
 * builders turn arguments and the session's model section into frames with timeout and retries;
 * the write-index routine cuts a settings image into single-access writes; the access end picks
 * its frame from the session's result. Failures show in different places, as a null command, a
 * returned code or an error posted to the session, and the tests keep these apart. The fake
 * session collects what was sent and posted, so tests with several steps clear those lists in
 * between.
 */
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "platform/foundation/TimeZone.h"
#include "session/MBRTJlpAccessCommands.h"
#include "statemachine/Status.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using testsupport::FakeJlpSession;
using testsupport::hex;
using testsupport::json;
using testsupport::LogRecorder;

// A frame without its check byte, in hex.
std::string body(const std::shared_ptr<ZKMJLCommand>& c) {
  // A missing command gives "none" instead of a crash, so a comparison fails with a readable text.
  // The check byte is verified before it is cut off, which lets the expected frames be written
  // without it.
  if (!c || !c->reqCommandPacketData)
    return "none";
  Data f = *c->reqCommandPacketData;
  EXPECT_TRUE(ZKMJLCommand::verifyBcc(f)) << f.hex();
  return f.slice(0, f.size() - 1)->hex();
}

class JlpCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dictionary model;
    model.set("mbrtJlCommandSendRetryCount", int64_t{2});
    model.set("single_access_write_frame_length", int64_t{64});
    model.set("single_access_read_frame_length", int64_t{64});
    s.modelSection = model;
    Dictionary ok;
    // The wait is in milliseconds and becomes the timeout of the access end: 2500 gives 2.5
    // seconds, and 4000 gives 4 seconds for the error form.
    ok.set("attr", "wait:2500");
    Dictionary definition;
    definition.set("func_ENDOK_command", ok);
    Dictionary err;
    err.set("attr", "wait:4000");
    definition.set("func_ENDERR_command", err);
    s.parameter.set("mbrtEquipmentDefinitionInfo", definition);
  }
  // A memory map of blocks 0..n of the given sizes.
  void useBlocks(int64_t pointerSize, std::vector<int64_t> sizes, int64_t word = 1) {
    Dictionary map;
    map.set("index_setting_pointer_unsend_size", pointerSize);
    // Block 0 is the pointer area itself, so it has the same size. The setting blocks are numbered
    // from 1.
    map.set("index_setting_info_block_0_size", pointerSize);
    for (size_t i = 0; i < sizes.size(); ++i)
      map.set("index_setting_info_block_" + std::to_string(i + 1) + "_size", sizes[i]);
    map.set("index_setting_info_num_of_blocks", static_cast<int64_t>(sizes.size()));
    map.set("index_setting_write_address", uint64_t{0x300});
    map.set("word_size_in_bytes", word);
    // 6 bytes of header and 2 of check are what a frame needs besides its data, so a limit of 64
    // leaves 56 bytes for data.
    map.set("data_response_header_size", int64_t{6});
    map.set("data_response_check_size", int64_t{2});
    s.memoryMap = map;
  }
  // (address, size, data) of each sent single-access write.
  std::vector<std::tuple<uint32_t, size_t, std::string>> writes() const {
    std::vector<std::tuple<uint32_t, size_t, std::string>> out;
    for (const auto& c : s.sent) {
      const Data& f = *c->reqCommandPacketData;
      // The top two bits of the first address byte are not part of the address; a write has them
      // set. For c0 01 20 the mask leaves 0x000120.
      uint32_t address = ((f[2] & 0x3F) << 16) | (f[3] << 8) | f[4];
      out.emplace_back(address, f[5], f.slice(6, f[5])->hex());
    }
    return out;
  }

  FakeJlpSession s;
  MBRTJlpAccessCommands commands{s};
};

TEST_F(JlpCommandTest, BuildersMakeTheFramesWithTimeoutAndRetries) {
  auto start = commands.createAccessStartCommand();
  EXPECT_EQ(body(start), "08000000001000");
  EXPECT_DOUBLE_EQ(start->mJlCommandSendingTimeout, 5.0);
  EXPECT_EQ(start->mJlCommandRetryNum, 2);

  // The largest values allowed: a 20-bit address and a size that fills its single byte. One more
  // of either, tested below, gives no command.
  EXPECT_EQ(body(commands.createSingleAccessReadCommand(0xFFFFF, 255)), "08010fffffff00");
  EXPECT_EQ(body(commands.createSingleAccessWriteCommand(0x120, 2, hex("AABB"))),
            "0a01c0012002aabb00");
  auto ok = commands.createAccessEndCommand(true, true);
  EXPECT_EQ(body(ok), "080f0000000000");
  EXPECT_DOUBLE_EQ(ok->mJlCommandSendingTimeout, 2.5);
  auto ng = commands.createAccessEndCommand(false, true);
  EXPECT_EQ(body(ng), "080fffffff0000");
  EXPECT_DOUBLE_EQ(ng->mJlCommandSendingTimeout, 4.0);
  EXPECT_EQ(body(commands.createAccessEndCommand(true, false)), "080f0000000100");
  EXPECT_EQ(commands.createTaskCommand(hex("0A300000000001020000"))->reqCommandPacketData,
            hex("0A300000000001020000"));

  LogRecorder log;
  EXPECT_EQ(commands.createSingleAccessReadCommand(0x100000, 1), nullptr);
  EXPECT_EQ(commands.createSingleAccessReadCommand(0, 256), nullptr);
  EXPECT_EQ(commands.createSingleAccessReadCommand(0, -1), nullptr);
  EXPECT_EQ(commands.createSingleAccessWriteCommand(0, 2, std::nullopt), nullptr);
  // The size must match the data: 3 is announced, but two bytes are given.
  EXPECT_EQ(commands.createSingleAccessWriteCommand(0, 3, hex("AABB")), nullptr);
  EXPECT_EQ(commands.createTaskCommand(std::nullopt), nullptr);
  EXPECT_TRUE(log.contains("illegal argument."));
  EXPECT_TRUE(log.contains("taskCommand binary is null."));
}

TEST_F(JlpCommandTest, SystemCommandBuildersOfTheWatchValueArea) {
  auto hexOf = [](const std::shared_ptr<ZKMSysCommand>& c) {
    return c ? c->reqSysCommandPacketData->hex() : std::string("none");
  };
  // Two digits and 38 zeros are 20 bytes, the full length of a system command. The set command
  // below is the exception: it ends after its data, with the data length in its third byte.
  EXPECT_EQ(hexOf(commands.createAccessStartBleValueCommand()), "30" + std::string(38, '0'));
  EXPECT_EQ(hexOf(commands.createGetBleValueCommand(0x41)), "3341" + std::string(36, '0'));
  EXPECT_EQ(hexOf(commands.createSetBleValueCommand(0x42, hex("012C"))),
            "3442"
            "02"
            "012c");
  EXPECT_EQ(hexOf(commands.createAccessEndBleValueCommand(true)),
            "31018082" + std::string(32, '0'));
  EXPECT_EQ(hexOf(commands.createAccessEndBleValueCommand(false)), "31" + std::string(38, '0'));
  EXPECT_EQ(commands.createAccessStartBleValueCommand()->mSysCommandRetryNum, 2);
  EXPECT_EQ(commands.createGetBleValueCommand(256), nullptr);
  EXPECT_EQ(commands.createSetBleValueCommand(1, std::nullopt), nullptr);
  // 17 bytes of data are refused even though, with the three bytes in front, they would make just
  // 20.
  EXPECT_EQ(commands.createSetBleValueCommand(1, Data(17, 0x01)), nullptr);
}

TEST_F(JlpCommandTest, ResponsesAreJudgedIntoCodes) {
  struct {
    const char* response;  // without the check byte; empty: no response
    int64_t code;
  } cases[] = {
      {"088f00000000 00", 0},
      {"088f01000100 e8", 21},
      {"088f010f0600 e8", 22},
      {"088f01000800 e8", 24},
      {"088f01001000 e8", 25},
      {"088f01000000 e8", 26},
      {"088f02000100 e8", 26},  // not the setting-reflection format
      {"088f00000000 03", 0x0000000300000003},
      {"088f00000000 e6", 0x00000003000000E6},
      {"088f00000000 b7", 0x00000003000000B7},
      {"088f00000000 06", 0x0000000300000006},
      {"", 0x00000003000000FF},
  };
  for (const auto& c : cases) {
    auto command = commands.createAccessEndCommand(true, true);
    if (*c.response) {
      // The final byte of each text is the result. With e8, the bytes before it are read as the
      // details of a setting reflection and give codes 21 to 26, where 26 also covers a format
      // that is not recognised. Other results pass into the low byte of a code with 3 in the upper
      // half.
      Data frame = hex(c.response);
      // The check byte covers the whole frame before it, so it is calculated only once the result
      // is in place.
      frame.append(static_cast<uint8_t>(ZKMJLCommand::bccWithData(frame.bytes(), frame.size())));
      command->resCommandPacketData = frame;
    }
    EXPECT_EQ(MBRTJlpAccessCommands::checkResultCode(*command).errorCode(), c.code) << c.response;
  }
  EXPECT_FALSE(MBRTJlpAccessCommands::isResultSuccess(std::nullopt));
  EXPECT_FALSE(MBRTJlpAccessCommands::isResultSuccess(Data()));
  // Success is exactly one zero byte. Two zeros are a malformed result and do not count.
  EXPECT_FALSE(MBRTJlpAccessCommands::isResultSuccess(hex("0000")));
  EXPECT_TRUE(MBRTJlpAccessCommands::isResultSuccess(hex("00")));
}

TEST_F(JlpCommandTest, WriteIndexGoesOutInRunsOfUpdateBlocks) {
  Data image;
  // Each byte holds its own offset, so data taken from the wrong place shows in the expected hex.
  for (int i = 0; i < 4 + 5 * 6; ++i)
    image.append(static_cast<uint8_t>(i));
  useBlocks(4, {6, 6, 6, 6, 6});

  // Block 0 only.
  EXPECT_EQ(commands.writeWriteIndexBinary(image, {0}).errorCode(), 0);
  ASSERT_EQ(writes().size(), 1u);
  EXPECT_EQ(writes()[0], std::make_tuple(0x300u, size_t{4}, std::string("00010203")));

  // Blocks 1 and 3 of 5: block 0 with block 1, then block 3 at its own offset.
  s.sent.clear();
  EXPECT_EQ(commands.writeWriteIndexBinary(image, {1, 3}).errorCode(), 0);
  ASSERT_EQ(writes().size(), 2u);
  EXPECT_EQ(writes()[0], std::make_tuple(0x300u, size_t{10}, image.slice(0, 10)->hex()));
  // Block 3 starts after block 0 with 4 bytes and blocks 1 and 2 with 6 each: 4 + 6 + 6 = 16.
  // Block 2 was not asked for, so the run is broken there and a second write is needed.
  EXPECT_EQ(writes()[1], std::make_tuple(0x300u + 16, size_t{6}, image.slice(16, 6)->hex()));

  // A run longer than one command is split at block boundaries.
  s.sent.clear();
  // 24 minus 8 of framing leaves 16 bytes of data. Blocks 0, 1 and 2 fill that exactly; 3 and 4
  // take 12, as block 5 would make it 18; block 5 goes alone at offset 28.
  s.modelSection.set("single_access_write_frame_length", int64_t{8 + 16});
  EXPECT_EQ(commands.writeWriteIndexBinary(image, {1, 2, 3, 4, 5}).errorCode(), 0);
  ASSERT_EQ(writes().size(), 3u);
  EXPECT_EQ(std::get<1>(writes()[0]), 16u);  // blocks 0, 1, 2
  EXPECT_EQ(std::get<0>(writes()[1]), 0x300u + 16);
  EXPECT_EQ(std::get<1>(writes()[1]), 12u);  // blocks 3, 4
  EXPECT_EQ(std::get<0>(writes()[2]), 0x300u + 28);
  EXPECT_TRUE(s.posted.empty());
}

// A settings index of the pointer area alone (no setting blocks) still has its unsent counts
// written back; a setting write that sends nothing must not pass for one that was made.
TEST_F(JlpCommandTest, WriteIndexWithoutSettingBlocksWritesThePointerArea) {
  struct {
    const char* name;
    std::vector<int64_t> update;
  } cases[] = {{"block 0 asked for", {0}}, {"nothing asked for", {}}, {"a block it lacks", {1}}};
  // No setting blocks at all. Whatever update list is given, even an empty one or one naming a
  // block that does not exist, the four pointer bytes go out once and no error is posted.
  useBlocks(4, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.sent.clear();
    s.posted.clear();
    EXPECT_EQ(commands.writeWriteIndexBinary(hex("80038000"), c.update).errorCode(), 0);
    EXPECT_TRUE(s.posted.empty());
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0], std::make_tuple(0x300u, size_t{4}, std::string("80038000")));
  }
}

TEST_F(JlpCommandTest, WriteIndexKeepsBytesAndWordsApart) {
  // Word size 2: data positions advance in bytes, device addresses in words.
  Data image;
  for (int i = 0; i < 4 + 3 * 6; ++i)
    image.append(static_cast<uint8_t>(i));
  useBlocks(4, {6, 6, 6}, 2);
  EXPECT_EQ(commands.writeWriteIndexBinary(image, {1, 3}).errorCode(), 0);
  ASSERT_EQ(writes().size(), 2u);
  EXPECT_EQ(writes()[0], std::make_tuple(0x300u, size_t{10}, image.slice(0, 10)->hex()));
  // Byte offset 16 is word 8 on the device, but the size stays in bytes. Using one unit for both
  // would write block 3 to the wrong address or cut the wrong part of the image.
  EXPECT_EQ(writes()[1], std::make_tuple(0x300u + 8, size_t{6}, image.slice(16, 6)->hex()));
}

TEST_F(JlpCommandTest, WriteIndexFailuresArePostedAndTheLoopAlwaysEnds) {
  // Block 2 has 100 bytes, but the frame limit of 64 leaves room for 56.
  useBlocks(4, {6, 100, 6});
  Data image(4 + 112, 0x11);
  LogRecorder log;
  // Block 2 can never fit one command: reported instead of looping.
  EXPECT_EQ(commands.writeWriteIndexBinary(image, {1, 2}).errorCode(), 0);
  ASSERT_EQ(s.posted.size(), 1u);
  EXPECT_EQ(s.posted[0].errorCode(), 1);
  EXPECT_EQ(s.sent.size(), 1u);  // block 0 and 1 went out before

  s.posted.clear();
  s.sent.clear();
  // Four bytes cover the pointer area but not block 1, which ends at byte 10. Nothing is sent, not
  // even the part that is there.
  EXPECT_EQ(commands.writeWriteIndexBinary(Data(4, 0), {1}).errorCode(), 0);  // too short
  EXPECT_EQ(s.posted.at(0).errorCode(), 1);
  EXPECT_TRUE(s.sent.empty());

  s.posted.clear();
  // An image that is missing, or shorter than the pointer area, is the one kind of failure here
  // that is both returned, as 11, and posted.
  EXPECT_EQ(commands.writeWriteIndexBinary(std::nullopt, {1}).errorCode(), 11);
  EXPECT_EQ(commands.writeWriteIndexBinary(hex("010203"), {1}).errorCode(), 11);
  EXPECT_EQ(s.posted.size(), 2u);
  EXPECT_TRUE(log.contains("writeIndexBinary is null."));
  EXPECT_TRUE(log.contains("reverse data error."));

  s.posted.clear();
  // Zero makes the very first send fail.
  s.failSendsAfter = 0;
  EXPECT_EQ(commands.writeWriteIndexBinary(image, {1}).errorCode(), 0);
  EXPECT_EQ(s.posted.at(0).errorCode(), 0x0000000100000006);
  EXPECT_TRUE(log.contains("fail send command."));
}

TEST_F(JlpCommandTest, AccessEndFrameFollowsTheSessionResult) {
  struct {
    int64_t error;
    int64_t cancel;
    const char* frame;
  } cases[] = {{0, 0, "080f0000000000"},
               {0, 1, "080f0000000000"},
               {0, 2, "080fffffff0000"},
               {0x0000000100000009, 0, "080fffffff0000"},
               {0x0000000100000000, 0, "080f0000000000"}};
  for (const auto& c : cases) {
    // The error form is chosen by an error in the lower half of the code or by cancel request 2.
    // Request 1 still ends normally, and so does 0x0000000100000000, which is the link's success
    // code.
    s.errorInfo = ErrorInfo(c.error);
    s.userCancelRequest = c.cancel;
    s.sent.clear();
    EXPECT_TRUE(commands.sendAccessEndCommand(nullptr).isSuccess());
    ASSERT_EQ(s.sent.size(), 1u);
    EXPECT_EQ(body(s.sent[0]), c.frame);
    // The session keeps the command that was sent, as its answer is judged later. After a failed
    // send nothing is kept, which the end of this test checks.
    EXPECT_EQ(s.accessEndCommand, s.sent[0]);
  }
  s.failSendsAfter = 0;
  s.accessEndCommand.reset();
  EXPECT_FALSE(commands.sendAccessEndCommand(nullptr).isSuccess());
  EXPECT_EQ(s.accessEndCommand, nullptr);
  EXPECT_EQ(s.posted.size(), 1u);
}

TEST_F(JlpCommandTest, DelayedAccessEndIsDroppedWhenTheActionStops) {
  s.modelSection.set("adjust_updateTime_support", true);
  // With a delay set, the stop is noticed during the wait: the call still returns success, but no
  // frame goes out. Without a delay the stopped state is not looked at, and the frame is sent.
  s.accessEndDelay = 500;
  Status stopped;
  stopped.setStop();
  EXPECT_TRUE(commands.sendAccessEndCommand(&stopped).isSuccess());
  EXPECT_EQ(s.timeSettingDiffSaved, 1);
  EXPECT_TRUE(s.sent.empty());
  s.accessEndDelay = 0;
  EXPECT_TRUE(commands.sendAccessEndCommand(&stopped).isSuccess());
  EXPECT_EQ(s.sent.size(), 1u);
}

// Builds the settings of user 0. A null birth or gender, or an absent height, leaves its key out
// completely, which the code under test reports as 6 (missing) and not as 2 (unusable).
Dictionary personal(const char* birth, const char* gender, Value height) {
  Dictionary user;
  auto item = [](Value data) {
    Dictionary d;
    if (data.isPresent())
      d.set("data", data);
    d.set("unit", int64_t{0});
    d.set("exponent", int64_t{0});
    return d;
  };
  if (birth)
    user.set("1005", item(Value(birth)));
  if (gender)
    user.set("1006", item(Value(gender)));
  if (height.isPresent())
    user.set("1007", height);
  Dictionary setting;
  setting.set("0", user);
  return setting;
}

// An absent unit is left out of the dictionary, so that a height without a unit can be tested.
Value height(const char* text, Value unit, int64_t exponent = 0) {
  Dictionary d;
  d.set("data", text);
  if (unit.isPresent())
    d.set("unit", unit);
  d.set("exponent", exponent);
  return Value(d);
}

// Six bytes come out: year - 1900, month, day, gender, and the height in tenths as two bytes. For
// 1980-03-15, gender 1 and 170.5 that is 50 03 0f 01 06a9, as 0x06a9 is 1705. Heights are limited
// at both ends: 250 becomes 07cb (1995) and 50 becomes 03e8 (1000). The exponent is applied first,
// so 1705 with -1 is 170.5, while with -2 it is 17.05 and ends at the lower limit.
TEST_F(JlpCommandTest, BodyCompositionDataOfTheOneTimeMeasurement) {
  struct {
    const char* birth;
    const char* gender;
    Value height;
    int64_t code;
    const char* data;
  } cases[] = {
      {"19800315000000", "1", height("170.5", 0x1002), 0, "50030f0106a9"},
      {"19800315000000", "0", height("70", 0x1030), 0, "50030f0006f4"},
      {"19800315000000", "1", height("250", 0x1002), 0, "50030f0107cb"},
      {"19800315000000", "1", height("50", 0x1002), 0, "50030f0103e8"},
      {"19800315000000", "1", height("1705", 0x1002, -1), 0, "50030f0106a9"},
      {"19800315000000", "1", height("1705", 0x1002, -2), 0, "50030f0103e8"},
      {"19800315000000", "1", height("170", Value()), 2, nullptr},
      {"19800315000000", "2", height("170", 0x1002), 2, nullptr},
      {"19800315000000", "-1", height("170", 0x1002), 2, nullptr},
      {"19800315000000", "1", height("1.7.0", 0x1002), 2, nullptr},
      {"1980-03-15", "1", height("170", 0x1002), 2, nullptr},
      {nullptr, "1", height("170", 0x1002), 6, nullptr},
      {"19800315000000", nullptr, height("170", 0x1002), 6, nullptr},
      {"19800315000000", "1", Value(), 6, nullptr},
  };
  for (const auto& c : cases) {
    s.deviceSetting = personal(c.birth, c.gender, c.height);
    ZKMJLCommand command(5, 3);
    EXPECT_EQ(commands.setBodyCompositionCalculate(command).errorCode(), c.code)
        << (c.birth ? c.birth : "-") << " " << c.height.description();
    if (c.data) {
      // 6 bytes of header, 6 of data, a zero and the check byte make 14, the 0e in front.
      Data expected = hex(std::string("0e3000000000") + c.data + "00");
      expected.append(
          static_cast<uint8_t>(ZKMJLCommand::bccWithData(expected.bytes(), expected.size())));
      EXPECT_EQ(command.reqCommandPacketData, expected);
    }
  }
  LogRecorder log;
  s.deviceSetting = Dictionary();
  ZKMJLCommand command(5, 3);
  EXPECT_EQ(commands.setBodyCompositionCalculate(command).errorCode(), 6);
  s.deviceSetting = personal("19800315000000", "1", height("170", Value()));
  commands.setBodyCompositionCalculate(command);
  EXPECT_TRUE(log.contains("user0 is null. "));
  EXPECT_TRUE(log.contains(")'s nuint is illegal"));
}

// A birthday on which the phone's time zone put its clocks forward at midnight has no 00:00;
// the person was still born on that day.
TEST_F(JlpCommandTest, BodyCompositionBirthdayWhoseMidnightTheZoneSkipped) {
  // The first three rows name days without a midnight in their zone. Their date must come out
  // unchanged: 1987-10-25 gives 57 0a 19. Only the missing hour is forgiven; 30 February and hour
  // 25 still fail with 2.
  struct {
    const char* zone;
    const char* birth;
    int64_t code;
    const char* data;  // year - 1900, month, day, gender, height
  } cases[] = {
      {"America/Sao_Paulo", "19871025000000", 0, "570a19010690"},
      {"America/Havana", "19400602000000", 0, "280602010690"},
      {"Asia/Beirut", "19570501000000", 0, "390501010690"},
      {"America/Sao_Paulo", "19871025120000", 0, "570a19010690"},
      {"Europe/Berlin", "19800315000000", 0, "50030f010690"},
      {"America/Sao_Paulo", "19870230000000", 2, nullptr},  // no 30 February anywhere
      {"America/Sao_Paulo", "19871025250000", 2, nullptr},
  };
  // Puts the default zone back in a destructor, because a failing ASSERT leaves the test function
  // at once and later tests would otherwise run in the wrong zone.
  struct ZoneBack {
    ~ZoneBack() { platform::TimeZone::setDefault(std::nullopt); }
  } zoneBack;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.birth);
    platform::TimeZone::setDefault(platform::TimeZone::create(c.zone));
    s.deviceSetting = personal(c.birth, "1", height("168", 0x1002));
    ZKMJLCommand command(5, 3);
    EXPECT_EQ(commands.setBodyCompositionCalculate(command).errorCode(), c.code);
    if (c.data) {
      ASSERT_TRUE(command.reqCommandPacketData);
      // The six data bytes follow the six bytes of the header.
      EXPECT_EQ(command.reqCommandPacketData->slice(6, 6)->hex(), c.data);
    }
  }
}

TEST_F(JlpCommandTest, OneTimeMeasurementTaskNeedsTheTransferModeAndTheValues) {
  s.deviceSetting = personal("19800315000000", "1", height("170.5", 0x1002));
  EXPECT_EQ(commands.createTaskCommandForReadMeasurement(), nullptr);  // mode 0
  // Key 10001012 of user 0 with the value 1 is the mode that allows the task. Without it the
  // builder returns null, even with complete personal values.
  s.readDeviceSetting = *json(R"({"0": {"10001012": {"data": "1"}}})").asDictionary();
  auto task = commands.createTaskCommandForReadMeasurement();
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(body(task), "0e300000000050030f0106a900");
  // A missing value ends quietly; an unusable one is a communication error.
  s.deviceSetting = personal(nullptr, "1", height("170", 0x1002));
  EXPECT_EQ(commands.createTaskCommandForReadMeasurement(), nullptr);
  EXPECT_TRUE(s.posted.empty());
  // Gender 7 is present but not 0 or 1, so the error 2 is posted to the session, whereas the
  // missing birthday above left the list empty.
  s.deviceSetting = personal("19800315000000", "7", height("170", 0x1002));
  EXPECT_EQ(commands.createTaskCommandForReadMeasurement(), nullptr);
  ASSERT_EQ(s.posted.size(), 1u);
  EXPECT_EQ(s.posted[0].errorCode(), 2);
}

}  // namespace
}  // namespace velmo
