/*
 * Drives the settings part of the proprietary session against a fake session that holds the memory
 * map, the commands sent, the errors posted and the read results. The tests follow one path: the
 * memory map is turned into read commands, their answers are joined into one binary index, and the
 * parse turns that into sections of setting items. Unsent record counts, items taken from the
 * session and the queued reports to a receiver build on that result. Since this state lives in the
 * shared fake session, a test that reads twice must clear it in between.
 */
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "api/MBRTDevice.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpSettings.h"
#include "statemachine/Status.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using sim::ProprietaryCommands;
using testsupport::FakeJlpSession;
using testsupport::goldenImage;
using testsupport::goldenProductPrefix;
using testsupport::hex;
using testsupport::json;
using testsupport::LogRecorder;

// The session is declared before the two objects built on it, so it is constructed first and
// destroyed last. Tests change its fields afterwards and expect the settings object to see the
// change.
class JlpSettingsTest : public ::testing::Test {
 protected:
  // (address, size) of each sent read.
  std::vector<std::pair<uint32_t, size_t>> reads() const {
    // The address has 22 bits: the low six of byte 2, then bytes 3 and 4. For 0x26C these are
    // 0x00, 0x02 and 0x6C. The size is the single byte 5.
    std::vector<std::pair<uint32_t, size_t>> out;
    for (const auto& c : s.sent) {
      const Data& f = *c->reqCommandPacketData;
      out.emplace_back(((f[2] & 0x3F) << 16) | (f[3] << 8) | f[4], f[5]);
    }
    return out;
  }
  // Describes an index made of a leading pointer block and the numbered blocks that follow it. The
  // block count covers only the numbered ones. Header and check take 6 + 2 = 8 bytes of a frame,
  // so a frame of 98 leaves 90 bytes of data.
  void useBlocks(int64_t pointerSize, std::vector<int64_t> sizes, int64_t word, int64_t frame) {
    Dictionary map;
    map.set("index_setting_pointer_unsend_size", pointerSize);
    for (size_t i = 0; i < sizes.size(); ++i)
      map.set("index_setting_info_block_" + std::to_string(i + 1) + "_size", sizes[i]);
    map.set("index_setting_info_num_of_blocks", static_cast<int64_t>(sizes.size()));
    map.set("index_setting_read_address", uint64_t{0x100});
    map.set("word_size_in_bytes", word);
    map.set("data_response_header_size", int64_t{6});
    map.set("data_response_check_size", int64_t{2});
    s.memoryMap = map;
    s.modelSection.set("single_access_read_frame_length", frame);
    s.maxCommandSize = 255;
  }
  // The blood-pressure monitor sample with its golden image on a simulated device.
  void useMonitor() {
    s.loadSample("0x0000", "VBP-200");
    s.attachDevice(ProprietaryCommands::bloodPressureMonitorLayout(), goldenImage("VBP-200"));
    // The product index is built from the same prefix as the golden image, so the genuineness
    // check passes unless a test replaces it.
    s.analyzer->setProductIndex(ProprietaryCommands::makeProductIndex(
        goldenProductPrefix(), ProprietaryCommands::ProductIndexKind::Valid));
  }
  // Reads the index as the session does: the reads, one store per answer, the parse.
  void readAndParse() {
    // Sends all reads before any answer is stored, which works because the fake session keeps each
    // command. Both the sent list and the joined index grow, so a second call needs them emptied
    // first.
    settings.readReadIndex(nullptr);
    for (const auto& c : s.sent)
      settings.storeReadIndex(*c);
    settings.parseReadIndex();
  }

  FakeJlpSession s;
  MBRTJlpAccessCommands commands{s};
  MBRTJlpSettings settings{s, commands};
};

// Blocks are never split across commands. With 90 usable bytes, 20 + 40 fit but another 40 would
// make 100, so the first read takes 60 and the second 80. With two-byte words the address advances
// by half the byte count, 30 instead of 60.
TEST_F(JlpSettingsTest, ReadsCoverTheIndexInWholeBlocksPerCommand) {
  struct {
    int64_t frame;  // read size = frame - 8
    int64_t word;
    std::vector<std::pair<uint32_t, size_t>> reads;
  } cases[] = {
      {98, 1, {{0x100, 60}, {0x100 + 60, 80}}},
      {98, 2, {{0x100, 60}, {0x100 + 30, 80}}},
      {108, 2, {{0x100, 100}, {0x100 + 50, 40}}},
      {255, 1, {{0x100, 140}}},
  };
  for (const auto& c : cases) {
    s.sent.clear();
    useBlocks(20, {40, 40, 40}, c.word, c.frame);
    settings.readReadIndex(nullptr);
    EXPECT_EQ(reads(), c.reads) << c.frame << "/" << c.word;
    EXPECT_TRUE(s.posted.empty());
  }
}

TEST_F(JlpSettingsTest, AReadThatCannotProgressEndsWithAnError) {
  LogRecorder log;
  // The 200-byte block exceeds the 90 bytes a read can carry. The read of the first 60 bytes has
  // already gone out when the loop finds that it cannot go on.
  useBlocks(20, {40, 200}, 1, 98);
  settings.readReadIndex(nullptr);
  EXPECT_EQ(reads(), (std::vector<std::pair<uint32_t, size_t>>{{0x100, 60}}));
  ASSERT_EQ(s.posted.size(), 1u);
  EXPECT_EQ(s.posted[0].errorCode(), 1);

  // No usable read size at all.
  s.sent.clear();
  s.posted.clear();
  // A frame of 8 is used up by header and check, leaving a read size of 0.
  useBlocks(20, {40}, 1, 8);
  settings.readReadIndex(nullptr);
  EXPECT_TRUE(s.sent.empty());
  EXPECT_EQ(s.posted.at(0).errorCode(), 1);

  // Stopped, or no blocks: nothing is sent and nothing posted.
  s.posted.clear();
  useBlocks(20, {40}, 1, 98);
  // The blocks set up here are readable, so the stop alone keeps the read from being sent.
  Status stopped;
  stopped.setStop();
  settings.readReadIndex(&stopped);
  // The pointer block still has 20 bytes, yet without numbered blocks it is not read either.
  useBlocks(20, {}, 1, 98);
  settings.readReadIndex(nullptr);
  EXPECT_TRUE(s.sent.empty());
  EXPECT_TRUE(s.posted.empty());

  // A failed send stops the loop.
  useBlocks(20, {40, 40, 40}, 1, 68);
  // A read size of 60 needs three commands: 20 + 40, 40 and 40. The first is accepted, the second
  // fails, and the third is not tried.
  s.failSendsAfter = 1;
  settings.readReadIndex(nullptr);
  EXPECT_EQ(s.sent.size(), 1u);
  EXPECT_EQ(s.posted.at(0).errorCode(), 0x0000000100000006);
  EXPECT_TRUE(log.contains("fail send command."));
}

TEST_F(JlpSettingsTest, MonitorSettingsAreReadCheckedAndDecoded) {
  useMonitor();
  s.modelSection.set("single_access_read_frame_length", int64_t{30});  // 22 bytes per read
  readAndParse();
  EXPECT_EQ(reads(), (std::vector<std::pair<uint32_t, size_t>>{{0x256, 22}, {0x256 + 22, 20}}));
  EXPECT_TRUE(s.posted.empty());
  // The 22 and 20 bytes of the two answers must be joined in the order sent to match the image.
  EXPECT_EQ(s.readIndexBinary, goldenImage("VBP-200").settingIndex);
  Dictionary& r = s.readDeviceSetting;
  EXPECT_EQ(r["0"]["100e"]["data"], Value("20240501103015"));
  EXPECT_TRUE(r.contains("1"));
  EXPECT_TRUE(r.contains("2"));
  EXPECT_FALSE(r["0"].contains("d"));

  // User 1 stands at sequence 3 and user 2 at 52, so the counts are 3 - 2 = 1 and 52 - 50 = 2.
  s.lastSequence = {{1, 2}, {2, 50}};
  auto counts = settings.makeUnsentNumDic();
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->keys(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ((*counts)["1"].longLongValue(), 1);
  EXPECT_EQ((*counts)["2"].longLongValue(), 2);
  s.lastSequence.clear();  // nothing transferred yet: every stored record of user 1
  EXPECT_EQ((*settings.makeUnsentNumDic())["1"].longLongValue(), 3);
}

// The count is the device's sequence minus the last one transferred, limited to the records
// stored: 52 - 1 = 51 becomes 50. A last number ahead of the device's, such as 5 against 3, cannot
// be subtracted sensibly, so all stored records count as unsent.
TEST_F(JlpSettingsTest, UnsentCountsFollowSequenceNumbersAndTheRing) {
  useMonitor();
  readAndParse();
  const Data& index = s.readIndexBinary;
  struct {
    int64_t type;
    int64_t last;
    int64_t count;
  } cases[] = {
      {1, 2, 1},  {1, 3, 0},  {1, 0, 3},  {1, 5, 3},    // user 1: sequence 3, 3 records stored
      {2, 50, 2}, {2, 3, 49}, {2, 1, 50}, {2, 60, 50},  // user 2: wrapped ring of 50, sequence 52
  };
  for (const auto& c : cases) {
    s.lastSequence = {{c.type, c.last}};
    EXPECT_EQ(settings.getUnsentNum(c.type, index), c.count) << c.type << "/" << c.last;
  }
  // Forced full transfer: every stored record.
  s.parameter.set("mbrtForcedAllTransferForDebug", true);
  // Without the forced transfer this last number would give 1.
  s.lastSequence = {{1, 2}};
  EXPECT_EQ(settings.getUnsentNum(1, index), 3);
  // Without keys for the counts the dictionary is empty, not missing.
  s.memoryMap.erase("data_1_num_of_unsend_key");
  s.memoryMap.erase("data_2_num_of_unsend_key");
  EXPECT_EQ(settings.makeUnsentNumDic(), Dictionary());
}

TEST_F(JlpSettingsTest, IndexFaultsOfTheDevice) {
  LogRecorder log;
  useMonitor();
  // A different product index: SBCC fault, the settings still arrive with item "d".
  s.analyzer->setProductIndex(hex("0102030405060708ffffff0b0c0d0e0f"));
  readAndParse();
  EXPECT_TRUE(s.posted.empty());
  // The mismatch is no posted error: it sets this flag and adds item "d", while the decoded
  // settings stay available.
  EXPECT_TRUE(s.illegalEquipment);
  EXPECT_EQ(s.readDeviceSetting["0"]["d"]["data"], Value("0"));
  EXPECT_TRUE(s.readDeviceSetting["0"].contains("100e"));

  // Identified through the system ID: no SBCC item.
  s.enableCheckSBCC = false;
  EXPECT_FALSE(settings.addDeviceInfoWithDictionary(Dictionary())->get("0").contains("d"));

  // A block checksum fault: tracking entry "R" and code 10.
  s.sent.clear();
  // Leftovers of the first read would be joined in front of the new answers, and the parse would
  // then not see the damaged block where it belongs.
  s.readIndexBinary = Data();
  // One flipped bit, 14 bytes into the index, is enough to break the sum of its block.
  s.memory[0x256 + 14] ^= 0x01;
  readAndParse();
  ASSERT_EQ(s.posted.size(), 1u);
  EXPECT_EQ(s.posted[0].errorCode(), 10);
  EXPECT_EQ(s.checkSumTracking, std::vector<std::string>{"R"});
  EXPECT_TRUE(log.contains("check readIndex error."));

  // An answer without data, and an index of odd length.
  s.posted.clear();
  // This command never received an answer. Both faults here report code 13, so only the log texts
  // tell them apart.
  settings.storeReadIndex(ZKMJLCommand(5, 3));
  s.readIndexBinary = hex("010203");
  settings.parseReadIndex();
  ASSERT_EQ(s.posted.size(), 2u);
  EXPECT_EQ(s.posted[0].errorCode(), 13);
  EXPECT_EQ(s.posted[1].errorCode(), 13);
  EXPECT_TRUE(log.contains("fail join command."));
  EXPECT_TRUE(log.contains("reverse data error."));
}

TEST_F(JlpSettingsTest, SessionItemsAreAddedToSectionZero) {
  s.deviceDetails = *json(R"({"I_BEACON_PROXIMITY_UUID": "B9407F30-F5F8-466E-AFF9-25556B57FE6D",
      "I_BEACON_MAJOR_VALUE": "12", "I_BEACON_MINOR_VALUE": "34",
      "FIRMWARE_REVISION": "1.0.0", "SOFTWARE_REVISION": "2.1"})")
                         .asDictionary();
  Dictionary decoded = *json(R"({"1": {"1011": {"data": "5"}}, "2": {"1011": {"data": "6"}},
      "0": {"15": {"data": "old"}}})")
                            .asDictionary();
  // Each row gives the switches and the expected result: a null major means no beacon items are
  // added. With either connect type set, major and minor both read 256 instead of the 12 and 34 in
  // the device details.
  struct {
    bool beacon;
    bool firmware;
    const char* connectType;
    const char* major;
    bool revisions;
  } cases[] = {
      {true, false, "", "12", false},
      {true, true, "JLD2.0.1", "256", true},
      {true, false, "JLD3.0", "256", false},
      {false, true, "", nullptr, true},
  };
  for (const auto& c : cases) {
    // Starts from an empty section so that no switch of the previous row stays on.
    s.modelSection = Dictionary();
    s.modelSection.set("ibeacon_support", c.beacon);
    s.modelSection.set("firmware_update_support", c.firmware);
    s.modelSection.set("connect_type_zkm_lib_131", c.connectType);
    Dictionary r = *settings.addDeviceInfoWithDictionary(decoded);
    Value zero = r["0"];
    if (c.major) {
      EXPECT_EQ(zero["15"]["data"], Value("B9407F30-F5F8-466E-AFF9-25556B57FE6D"));
      EXPECT_EQ(zero["16"]["data"], Value(c.major));
      EXPECT_EQ(zero["17"]["data"], Value(std::string(c.major) == "256" ? "256" : "34"));
      EXPECT_EQ(zero["16"]["unit"].longLongValue(), 0);
    } else {
      // The input is reused for every row, so finding "old" here also shows that earlier rows,
      // which replaced item "15" in their results, left the input alone.
      EXPECT_EQ(zero["15"]["data"], Value("old"));
    }
    EXPECT_EQ(zero.contains("1d"), c.revisions);
    if (c.revisions) {
      EXPECT_EQ(zero["1e"]["data"], Value("2.1"));
    }
    EXPECT_EQ(r["2"], decoded["2"]);
  }
  // Incomplete details add nothing.
  s.modelSection.set("ibeacon_support", true);
  // The beacon items need all three details; with the minor value gone, even the proximity UUID is
  // left out.
  s.deviceDetails.erase("I_BEACON_MINOR_VALUE");
  EXPECT_FALSE(settings.addDeviceInfoWithDictionary(Dictionary())->get("0").contains("15"));
  EXPECT_EQ(settings.addDeviceInfoWithDictionary(std::nullopt), std::nullopt);

  // The requested users and section "0"; all sections without a user list.
  s.userIDs = std::vector<int64_t>{2};
  Dictionary two = settings.makeDeviceSetting(decoded);
  // Requested users come first and section "0" is appended, though it was not asked for.
  EXPECT_EQ(two.keys(), (std::vector<std::string>{"2", "0"}));
  s.userIDs.reset();
  EXPECT_EQ(settings.makeDeviceSetting(decoded).size(), 3u);
}

// Receives both kinds of report. They share one error list, which therefore holds the codes in the
// order of the calls.
struct SettingReceiver : MBRTOnGetDeviceSettingCallback, MBRTOnCheckUnsendDataCallback {
  void onGetDeviceSetting(const Dictionary& setting, ErrorInfoPtr error) override {
    settings.push_back(setting);
    errors.push_back(error->errorCode());
  }
  void onCheckUnsendData(const Dictionary& counts, ErrorInfoPtr error) override {
    unsent.push_back(counts);
    errors.push_back(error->errorCode());
  }
  std::vector<Dictionary> settings;
  std::vector<Dictionary> unsent;
  std::vector<int64_t> errors;
};

TEST_F(JlpSettingsTest, ReportsGoOutOnTheHandlerQueueWithTheValuesOfTheirTime) {
  useMonitor();
  readAndParse();
  s.lastSequence = {{1, 2}, {2, 50}};
  auto receiver = std::make_shared<SettingReceiver>();
  settings.onGetDeviceSetting(receiver);
  settings.onGetUnsentNum(receiver);
  EXPECT_TRUE(receiver->settings.empty());  // queued, not called
  s.readDeviceSetting = Dictionary();       // later changes do not reach the queued reports
  // Set after queuing: the reports must still carry code 0, the state when they were requested.
  s.errorInfo = ErrorInfo(5);
  s.runHandler();
  ASSERT_EQ(receiver->settings.size(), 1u);
  EXPECT_TRUE(receiver->settings[0].contains("1"));
  EXPECT_EQ(receiver->unsent.at(0)["2"].longLongValue(), 2);
  EXPECT_EQ(receiver->errors, (std::vector<int64_t>{0, 0}));

  // A receiver that is gone gets nothing.
  LogRecorder log;
  std::weak_ptr<SettingReceiver> gone;
  {
    auto temporary = std::make_shared<SettingReceiver>();
    gone = temporary;
    // The receiver is alive when the report is queued and destroyed at the end of this block. The
    // queue must not keep it alive, so the handler later finds nothing to call and only logs.
    settings.onGetDeviceSetting(gone.lock());
  }
  s.runHandler();
  EXPECT_TRUE(log.contains("callback is null."));
}

}  // namespace
}  // namespace velmo
