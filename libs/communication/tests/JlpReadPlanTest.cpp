// The read plan, transfer coordinator and record decoding of a transfer of stored readings,
// driven against the sample blood-pressure monitor's memory on the simulated link device.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "JlpTestSupport.h"
#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTResume.h"
#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpDevice.h"
#include "session/MBRTJlpReadPlan.h"
#include "session/MBRTJlpTransferPlan.h"
#include "session/MBRTJlpVitalData.h"
#include "util/CRC.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;

// The link as the plan sees it: only its largest command size matters.
class FakeLink : public ZKMJlpDevice {
 public:
  explicit FakeLink(int64_t size) : size_(size) {}
  int64_t getMaxCommandSize() override { return size_; }
  // Nothing is sent from here: the tests hand each planned command to the session's
  // jlpSendJlCommand themselves, and the simulated device answers it there.
  std::shared_ptr<ErrorInfo> sendJlCommand(const std::shared_ptr<ZKMJLCommand>&) override {
    return nullptr;
  }
  void setOnReceiveJlCommandCallback(
      const std::shared_ptr<ZKMOnReceiveJlCommandCallback>&) override {}
  int64_t getJlCommandState() override { return 0; }
  std::shared_ptr<ErrorInfo> sendSysCommand(const std::shared_ptr<ZKMSysCommand>&) override {
    return nullptr;
  }
  void setOnReceiveSysCommandCallback(
      const std::shared_ptr<ZKMOnReceiveSysCommandCallback>&) override {}
  std::shared_ptr<ErrorInfo> setOnStreamingCallback(
      const std::shared_ptr<ZKMOnStreamingCallback>&) override {
    return nullptr;
  }
  std::shared_ptr<ErrorInfo> clearReqCommandList() override { return nullptr; }
  std::shared_ptr<ErrorInfo> getDeviceDetails(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>&) override {
    return nullptr;
  }
  std::shared_ptr<ErrorInfo> getDeviceDetailsWithKey(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>&,
      const std::optional<std::vector<std::string>>&) override {
    return nullptr;
  }

 private:
  int64_t size_;
};

// Word address of the detail ring (index 3); the memory map gives addresses in hexadecimal.
constexpr int64_t kDetailRing = 0x3072;

// Start and length of one read command, both in words, so address + size is the first word after
// the read.
struct Frame {
  int64_t address;
  int64_t size;
};

// Takes the 22-bit address from the low six bits of byte 2 and from bytes 3 and 4, high byte
// first, and the length from byte 5. Address 1030 is 0x0406, so bytes 3 and 4 hold 0x04 and 0x06.
// The command must already carry its request packet.
Frame frameOf(const std::shared_ptr<ZKMJLCommand>& command) {
  const Data& f = *command->reqCommandPacketData;
  return Frame{((f[2] & 0x3F) << 16) | (f[3] << 8) | f[4], f[5]};
}

sim::Clock planClockAt(int y, int mo, int d, int h = 0, int mi = 0) {
  return sim::Clock{y, mo, d, h, mi, 0};
}

// User 1: `user1` readings (sequence 1..n) with their two detail records each; user 2: `user2`
// readings in a ring of 50 slots, so more than 50 wrap.
sim::BloodPressureMonitorImage monitor(int user1, int user2) {
  sim::BloodPressureMonitorImage m;
  m.productIndex = testsupport::hex("0102030405060708090a0b");
  m.clock = planClockAt(2024, 5, 1, 10, 30);
  for (int u = 0; u < 2; ++u) {
    int count = u == 0 ? user1 : user2;
    // The counts are the readings taken, not those still held: with 53 readings both are 53
    // although the ring has only 50 slots.
    m.users[u].lastSequence = count;
    m.users[u].unsent = count;
    for (int k = 1; k <= count; ++k) {
      sim::BloodPressureImageReading r;
      // The day stays within 1 to 28, so reading 29 falls on 1 March again. Times therefore do not
      // rise with k, and the tests judge order by sequence number.
      r.time = planClockAt(2024, 3, 1 + (k - 1) % 28, 7 + u, k % 60);
      r.systolic = 100 + k % 100;
      r.sequence = k;
      // The two values of a reading differ by one, which keeps its details apart: reading 3 gets
      // 83 and 84.
      r.meanArterial[0] = 80 + k % 50;
      r.meanArterial[1] = 81 + k % 50;
      m.users[u].readings.push_back(r);
    }
  }
  return m;
}

class JlpReadPlanTest : public ::testing::Test {
 protected:
  // Must run before coordinator(), which takes its sections from the session and its setting index
  // from the image filled here. A test may call it again to go on with a device that holds other
  // readings.
  void load(const sim::BloodPressureMonitorImage& device) {
    session.loadSample("0x0000", "VBP-200");
    image = sim::buildBloodPressureMonitor(device);
    session.attachDevice(sim::ProprietaryCommands::bloodPressureMonitorLayout(), image);
  }

  // Each call builds a new coordinator on its own link, so a test can plan the same transfer twice
  // without the first plan's progress showing in the second.
  std::shared_ptr<MBRTJlpMeasurement> coordinator(int64_t linkSize = 80) {
    return MBRTJlpMeasurement::initWithAnalyzer(
        session.analyzer, session.modelSection, session.memoryMap,
        *session.parameter["mbrtEquipmentDefinitionInfo"].asDictionary(), image.settingIndex,
        std::make_shared<FakeLink>(linkSize));
  }

  // A resume with no progress recorded yet. The result is dereferenced at once, so the user must
  // be one that initWithUserId accepts.
  static std::shared_ptr<MBRTResume> fresh(int64_t user) {
    return *MBRTResume::initWithUserId(user);
  }

  // Reads as the session's read activity does: batch by batch, every command answered by the
  // device at once, the answers cut into records and decoded.
  std::vector<Dictionary> transfer(const std::vector<std::shared_ptr<MBRTResume>>& resumes,
                                   int64_t flags,
                                   std::vector<int64_t>* batchIndexes = nullptr) {
    // Kept in the fixture so that a test can still ask for the totals after the transfer has
    // returned.
    plan = coordinator();
    EXPECT_TRUE(plan);
    auto indexes = plan->setMeasurementTransferInfo(resumes, flags);
    EXPECT_TRUE(indexes.has_value());
    std::vector<Dictionary> records;
    MBRTJlpVitalData decoder(session.analyzer);
    // Fixed values, so that the tests can compare the serial number and start time found in every
    // record.
    decoder.mSerialID = "serial";
    decoder.mCommunicationStartTime = platform::Date(1000.0);
    // The indexes that still have something to read. A failed set-up leaves the list empty, so the
    // loop below does not run at all.
    std::vector<int64_t> pending = indexes.value_or(std::vector<int64_t>{});
    size_t i = 0;
    int guard = 0;
    // The guard ends the test after 999 rounds should an index keep giving batches without ever
    // running out.
    while (!pending.empty() && ++guard < 1000) {
      int64_t n = pending[i];
      auto commands = plan->getMeasurementCommands(n);
      EXPECT_TRUE(commands.has_value());
      if (!commands)
        break;
      // An empty batch means the index is read to its end. Erasing it moves the following index to
      // position i, so i is not advanced here.
      if (commands->empty()) {
        pending.erase(pending.begin() + static_cast<long>(i));
      } else {
        if (batchIndexes)
          batchIndexes->push_back(n);
        // Commands are answered and handed back in the order they were planned, because the
        // coordinator takes an answer only for its oldest pending command.
        for (auto& c : *commands) {
          session.jlpSendJlCommand(c);
          auto blocks = plan->getMeasurementBlocks(c);
          EXPECT_TRUE(blocks.has_value());
          if (blocks)
            decoder.reportBlocks(
                *blocks, resumes, image.settingIndex, flags,
                [&](const Dictionary& d, const std::shared_ptr<MBRTResume>&, const ErrorInfo& e) {
                  EXPECT_TRUE(e.isSuccess());
                  records.push_back(d);
                });
        }
        // With equal opportunity the next index has its turn after every batch; without it i stays
        // put until the index is empty. Indexes 1 and 2 with two batches each are read as 1, 2, 1,
        // 2 in the first case and 1, 1, 2, 2 in the second.
        if (plan->isTransferOpprtunity())
          ++i;
      }
      // Starts the next turn at the front. This also covers the erasure of the last entry: with
      // two indexes and i at 1, one entry is left and i returns to 0.
      if (i >= pending.size())
        i = 0;
    }
    lost = decoder.mLostVitalDataCount;
    // Every command was answered and cut into blocks, so a command still pending would mean an
    // answer was not matched.
    EXPECT_EQ(plan->pendingCommandCount(), 0u);
    return records;
  }

  // Asks for the batches of index `n` until none is left, the device answering every command at
  // once, and gathers the blocks cut from the answers.
  std::vector<MBRTJlpBlockData> readRemainingBlocks(MBRTJlpMeasurement& measurement, int64_t n) {
    std::vector<MBRTJlpBlockData> blocks;
    while (true) {
      // Each call plans from where the previous batch stopped, so blocks already read are not
      // asked for again.
      auto batch = measurement.getMeasurementCommands(n);
      EXPECT_TRUE(batch);
      // A failed batch also ends the loop, after the expectation above has recorded it; otherwise
      // the dereference below would have no value to work on.
      if (!batch || batch->empty())
        return blocks;
      for (auto& c : *batch) {
        session.jlpSendJlCommand(c);
        auto b = measurement.getMeasurementBlocks(c);
        EXPECT_TRUE(b);
        if (b)
          blocks.insert(blocks.end(), b->begin(), b->end());
      }
    }
  }

  static std::vector<int64_t> sequences(const std::vector<Dictionary>& records,
                                        const std::string& user) {
    // Records without the user's key are left out, so in a transfer of several users the result
    // holds that user's numbers only, in the order delivered.
    std::vector<int64_t> out;
    for (const auto& d : records)
      if (d.contains(user))
        out.push_back(d[user]["sequenceNo"].longLongValue());
    return out;
  }

  // Both ends are included: range(4, 53) has 50 entries. A start above the end gives an empty
  // list.
  static std::vector<int64_t> range(int64_t from, int64_t to) {
    std::vector<int64_t> out;
    for (int64_t k = from; k <= to; ++k)
      out.push_back(k);
    return out;
  }

  testsupport::FakeJlpSession session;
  sim::MemoryImage image;
  // The coordinator of the latest transfer() call; null until the first one.
  std::shared_ptr<MBRTJlpMeasurement> plan;
  // The decoder's count of lost readings, copied out because the decoder lives only as long as
  // transfer() runs.
  int64_t lost = 0;
};

TEST_F(JlpReadPlanTest, FreshResumeReadsEveryStoredRecordOnceInOrderWithItsCounts) {
  load(monitor(5, 0));
  auto resume = fresh(1);
  auto records = transfer({resume}, 0);
  ASSERT_EQ(records.size(), 5u);
  for (size_t k = 0; k < records.size(); ++k) {
    Value user = Value(records[k])["1"];
    EXPECT_EQ(user["sequenceNo"].longLongValue(), static_cast<int64_t>(k + 1));
    EXPECT_EQ(user["ordinalNo"].longLongValue(), static_cast<int64_t>(k + 1));
    EXPECT_EQ(user["totalNo"].longLongValue(), 5);
    EXPECT_TRUE(user["startDate"].isString());
    EXPECT_EQ(records[k]["serialId"].stringOr(""), "serial");
    EXPECT_EQ(records[k]["communicationStartTime"].asDate(), platform::Date(1000.0));
    // The keys in the order they were always reported in: the main record's, its counts, then
    // the detail items merged in.
    EXPECT_EQ(records[k].keys(),
              (std::vector<std::string>{"1", "serialId", "communicationStartTime"}));
    EXPECT_EQ(user.asDictionary()->keys(),
              (std::vector<std::string>{"startDate", "endDate", "sequenceNo", "0001", "0002",
                                        "0003", "0006", "0007", "0004", "totalNo", "ordinalNo",
                                        "0010", "0025", "0005"}));
  }
  EXPECT_EQ(plan->getTotalReadNum(), 5);
  EXPECT_EQ(lost, 0);
  // The resume moved past the last record delivered.
  EXPECT_EQ(resume->getResumeInfo(1, kNextSequenceNo).longLongValue(), 6);
}

TEST_F(JlpReadPlanTest, FollowUpReadsOnlyTheNewRecordAndNothingWithoutOne) {
  load(monitor(5, 0));
  auto resume = fresh(1);
  transfer({resume}, 0);
  // Completes the resume as at the end of a transfer, before it is turned into the text that the
  // follow-up reads start from.
  MBRTJlpVitalData(session.analyzer).finishResumes({resume}, image.settingIndex);
  std::string stored = resume->toString();

  // Built from the text alone, so whatever the follow-up knows about the first transfer must have
  // survived in the stored form.
  auto again = *MBRTResume::initWithInfo(stored);
  EXPECT_TRUE(transfer({again}, 0).empty());
  EXPECT_EQ(plan->getTotalReadNum(), 0);

  // The same five readings plus a sixth. The stored resume skips the first five, and the total of
  // 1 counts this transfer, not what the memory holds.
  load(monitor(6, 0));
  auto next = *MBRTResume::initWithInfo(stored);
  auto records = transfer({next}, 0);
  EXPECT_EQ(sequences(records, "1"), std::vector<int64_t>{6});
  EXPECT_EQ(Value(records[0])["1"]["totalNo"].longLongValue(), 1);
}

// The request flags on a ring that has wrapped: 53 readings in 50 slots, the oldest 3 lost.
struct FlagCase {
  const char* name;
  int64_t flags;
  std::vector<int64_t> expected;
  int64_t nextSequenceNo;  // in the resume after set-up; 0: not checked
};

// Readings 1 to 3 were overwritten by 51 to 53, so the ring holds 4 to 53. Each case states which
// of these are delivered and in what order, and some also where the set-up alone leaves the
// resume.
TEST_F(JlpReadPlanTest, FlagMatrixOnAWrappedRing) {
  std::vector<int64_t> newestFirst = range(4, 53);
  std::reverse(newestFirst.begin(), newestFirst.end());
  // Priority for the latest moves only reading 53 to the front; the others follow from the oldest,
  // 4 to 52.
  std::vector<int64_t> latestFirst = {53};
  for (int64_t k = 4; k <= 52; ++k)
    latestFirst.push_back(k);
  const FlagCase cases[] = {
      {"unsent, oldest first", 0, range(4, 53), 0},
      {"newest first", MBRT_VITALDATA_ORDER_FROM_NEW, newestFirst, 0},
      {"latest first", MBRT_VITALDATA_PRIORITY_LATEST, latestFirst, 0},
      {"only latest", MBRT_VITALDATA_TARGET_ONLY_LATEST, {53}, 53},
      {"none", MBRT_VITALDATA_TARGET_NONE, {}, 54},
      {"all", MBRT_VITALDATA_TARGET_ALL, range(4, 53), 4},
      {"all, equal opportunity",
       MBRT_VITALDATA_TARGET_ALL | MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY, range(4, 53), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(monitor(0, 53));
    auto resume = fresh(2);
    auto measurement = coordinator();
    // Set up on its own coordinator with its own resume, because transfer() moves its resume with
    // the records delivered and would hide what the set-up wrote.
    auto planned = fresh(2);
    ASSERT_TRUE(measurement->setMeasurementTransferInfo({planned}, c.flags));
    if (c.nextSequenceNo != 0) {
      // The set-up places the resume at the first record to be read: 4 for all, 53 for only the
      // latest. With no target it is placed past the latest, at 54.
      EXPECT_EQ(planned->getResumeInfo(2, kNextSequenceNo).longLongValue(), c.nextSequenceNo);
    }
    auto records = transfer({resume}, c.flags);
    EXPECT_EQ(sequences(records, "2"), c.expected);
    EXPECT_EQ(plan->getTotalReadNum(), static_cast<int64_t>(c.expected.size()));
    // An index with nothing to transfer has no index information, which is the case only for the
    // request without a target.
    EXPECT_EQ(measurement->getVitalDataIndexInfo(2) ? 1 : 0, c.expected.empty() ? 0 : 1);
  }
}

// Reading k lies in slot (k - 1) % 50, so the latest, 53, is in slot 2 and the oldest still held,
// 4, is in slot 3. The slots therefore run 3 to 49 and then 0 to 2.
TEST_F(JlpReadPlanTest, SlotsOfAWrappedRingRunFromTheOldestAcrossTheEnd) {
  load(monitor(0, 53));
  auto resume = fresh(2);
  auto measurement = coordinator();
  ASSERT_TRUE(measurement->setMeasurementTransferInfo({resume}, 0));
  auto info = measurement->getVitalDataIndexInfo(2);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->mUnsentPointerList.size(), 50u);
  EXPECT_EQ(info->mLatestPointer, 2);
  EXPECT_EQ(info->mUnsentPointerList.front(), 3);
  EXPECT_EQ(info->mUnsentPointerList.back(), 2);
  // No command reads across the end of the ring.
  int64_t end = info->mEndAddress;
  while (true) {
    auto batch = measurement->getMeasurementCommands(2);
    ASSERT_TRUE(batch);
    if (batch->empty())
      break;
    for (auto& c : *batch) {
      Frame f = frameOf(c);
      EXPECT_LE(f.address + f.size, end);
      EXPECT_GE(f.address, info->mStartAddress);
    }
  }
}

// Index 3 holds two detail blocks for each main record, so main slot k belongs to detail slots 2k
// and 2k + 1. A main record is given out only once both of its details have been read.
TEST_F(JlpReadPlanTest, SubIndexOfRatioTwoJoinsItsTwoBlocksToTheMainRecord) {
  load(monitor(3, 0));
  auto measurement = coordinator();
  auto indexes = measurement->setMeasurementTransferInfo({fresh(1)}, 0);
  ASSERT_TRUE(indexes);
  EXPECT_EQ(*indexes, std::vector<int64_t>{1});
  auto info = measurement->getVitalDataIndexInfo(1);
  ASSERT_EQ(info->mSubVitalDataIndexes.size(), 1u);
  auto sub = info->mSubVitalDataIndexes[0];
  EXPECT_EQ(sub->mVitalDataIndex, 3);
  EXPECT_EQ(sub->mRatio, 2);
  EXPECT_EQ(sub->mUnsentPointerList, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(measurement->getTotalReadNum(), 3);
  // Three main blocks of 16 bytes and six detail blocks of 8 make 96 bytes, although the number of
  // readings counts main records only.
  EXPECT_EQ(measurement->getTotalReadByteSize(), 3 * 16 + 6 * 8);

  // Without equal opportunity the main index is read to its end before the sub index.
  auto first = measurement->getMeasurementCommands(1);
  ASSERT_TRUE(first);
  for (auto& c : *first)
    EXPECT_LT(frameOf(c).address, kDetailRing);
  for (auto& c : *first) {
    session.jlpSendJlCommand(c);
    auto b = measurement->getMeasurementBlocks(c);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->empty());  // no sub blocks yet: no record is whole
  }
  // Goes on with the same coordinator. The main blocks read above were held back, and come out
  // here with their details.
  std::vector<MBRTJlpBlockData> blocks = readRemainingBlocks(*measurement, 1);
  ASSERT_EQ(blocks.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(blocks[k].binary, image.records[1][k]);
    EXPECT_EQ(blocks[k].ordinalNo, static_cast<int64_t>(k + 1));
    ASSERT_EQ(blocks[k].subBlocks.size(), 2u);
    // For the third record, k = 2, these are detail blocks 4 and 5.
    EXPECT_EQ(blocks[k].subBlocks[0].binary, image.records[3][2 * k]);
    EXPECT_EQ(blocks[k].subBlocks[1].binary, image.records[3][2 * k + 1]);
  }
  // The decoded record carries the items of both kinds of block.
  bool ok = false;
  MBRTJlpVitalData decoder(session.analyzer);
  // Given no earlier record to merge into, this decodes the main block alone and serves as the
  // measure for the complete record below.
  auto mainOnly = decoder.parseVitalData(&blocks[0], Value(), ok);
  auto whole = decoder.parseOneBlockVitalData(blocks[0], ok);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(mainOnly && whole);
  EXPECT_GT(Value(*whole)["1"].count(), Value(*mainOnly)["1"].count());

  // A decoder that already decoded goes by a definition given to the analyzer afterwards: here
  // a check pattern the record does not meet, then the first one again.
  auto withPattern = [&](const char* pattern) {
    // Works on copies of the definition and its memory map, so the analyzer sees the new pattern
    // only when the whole definition is set again.
    Dictionary definition = session.analyzer->equipmentDefinition();
    Dictionary map =
        *definition.get(MBRTSettingKeys::MBRT_SECTION_MEMORY_MAP_SECTION).asDictionary();
    map.set("data_1_check_pattern", Value(pattern));
    definition.set(MBRTSettingKeys::MBRT_SECTION_MEMORY_MAP_SECTION, Value(map));
    ASSERT_TRUE(session.analyzer->setEquipmentDefinitionInfoWithDictionary(Value(definition)));
  };
  withPattern("2");
  decoder.parseVitalData(&blocks[0], Value(), ok);
  EXPECT_FALSE(ok);
  withPattern("0");
  // Equality with the first result shows that neither the refused pattern nor the failed decoding
  // left anything behind in the decoder.
  EXPECT_EQ(decoder.parseOneBlockVitalData(blocks[0], ok), whole);
  EXPECT_TRUE(ok);
}

// A main record with its sub blocks (or alone), decoded in one go, is what decoding the main
// block and merging the sub blocks into it one by one gives: the same keys in the same order, the
// same check results, the same blocks tracked. The blocks are changed byte by byte (dates that name
// no time, converted values, a sub block of another size), mostly with their check sums made
// right again, sometimes left wrong.
TEST_F(JlpReadPlanTest, RecordWithSubBlocksDecodesAsMergingThemOneByOne) {
  load(monitor(3, 0));
  auto measurement = coordinator();
  ASSERT_TRUE(measurement->setMeasurementTransferInfo({fresh(1)}, 0));
  const std::vector<MBRTJlpBlockData> blocks = readRemainingBlocks(*measurement, 1);
  ASSERT_EQ(blocks.size(), 3u);
  // Two decoders, so that the state one gathers, such as the illegal equipment mark, cannot affect
  // the other and both can be compared at the end.
  MBRTJlpVitalData decoder(session.analyzer), oneByOne(session.analyzer);
  int tracked = 0, trackedOneByOne = 0;
  decoder.checkSumTracking = [&](const Data&) { ++tracked; };
  oneByOne.checkSumTracking = [&](const Data&) { ++trackedOneByOne; };
  // The main blocks' check is their byte sum, the detail blocks' a CRC, each before the last two
  // bytes.
  const auto seal = [](Data& bytes, bool crc) {
    uint8_t* b = bytes.mutableBytes();
    const size_t n = bytes.size() - 2;
    if (crc) {
      // The CRC covers everything before the last two bytes and is stored low byte first: 0x1234
      // is written as 0x34, 0x12.
      const uint16_t sum = CRC::calcCRC16_CCITT(Data(b, n));
      b[n] = static_cast<uint8_t>(sum & 0xFF);
      b[n + 1] = static_cast<uint8_t>(sum >> 8);
    } else {
      // The sum wraps at 256, so bytes 200 and 100 give 44. It fills only the first of the last
      // two bytes; the other is left as it was.
      uint8_t sum = 0;
      for (size_t k = 0; k < n; ++k)
        sum = static_cast<uint8_t>(sum + b[k]);
      b[n] = sum;
    }
  };
  const auto change = [&](std::mt19937& random, Data& bytes, bool crc, int round) {
    // One to three bytes are overwritten, chosen from those before the last two so that the check
    // itself is not hit. A byte can by chance receive its old value.
    for (int flips = 1 + round % 3; flips > 0; --flips)
      bytes.mutableBytes()[random() % (bytes.size() - 2)] = static_cast<uint8_t>(random());
    // Rounds divisible by 7 keep the old check, so the changed bytes usually no longer match it.
    if (round % 7 != 0)
      seal(bytes, crc);
  };
  // The fixed seed repeats the same changes on every run, so a round number printed by a failure
  // can be reproduced.
  std::mt19937 random(11);
  int whole = 0, failed = 0;
  for (int round = 0; round < 600; ++round) {
    // A copy, so that the changes of one round do not pile up in the next.
    MBRTJlpBlockData block = blocks[static_cast<size_t>(round) % blocks.size()];
    if (round % 5 == 4)
      block.subBlocks.clear();  // a main block alone
    // The remainder by 4 selects what is changed: 1 the main block, 2 and 3 one of its detail
    // blocks, and 0 nothing.
    if (round % 4 == 1)
      change(random, block.binary, false, round);
    if ((round % 4 == 2 || round % 4 == 3) && !block.subBlocks.empty()) {
      Data& sub = block.subBlocks[random() % block.subBlocks.size()].binary;
      // Done before the change below, so that the check is computed and placed for the longer
      // block. Rounds such as 3 and 23 come here with their detail blocks still present, since
      // neither leaves 4 when divided by 5.
      if (round % 20 == 3)
        sub.vector().push_back(0);  // a detail block of another size
      change(random, sub, true, round);
    }
    bool ok = false, okOneByOne = false;
    auto record = decoder.parseOneBlockVitalData(block, ok);
    auto expected = oneByOne.parseVitalData(&block, Value(), okOneByOne);
    // Stops at the first block that fails, as each merge needs the record of the step before.
    for (size_t k = 0; okOneByOne && expected && k < block.subBlocks.size(); ++k)
      expected = oneByOne.parseVitalData(&block.subBlocks[k], Value(*expected), okOneByOne);
    EXPECT_EQ(ok, okOneByOne) << round;
    ASSERT_EQ(record.has_value(), okOneByOne && expected.has_value()) << round;
    if (record) {
      ++whole;
      EXPECT_EQ(Value(*record).description(), Value(*expected).description()) << round;
    } else {
      ++failed;
    }
  }
  // Equal counts show that decoding in one go tracks as many blocks as the step by step way, also
  // in the rounds that fail.
  EXPECT_EQ(tracked, trackedOneByOne);
  EXPECT_GT(tracked, 0);
  EXPECT_EQ(decoder.mIsIllegalEquipment, oneByOne.mIsIllegalEquipment);
  // The lower bounds make sure that the random changes produced enough of both outcomes for the
  // comparison to mean something.
  EXPECT_GT(whole, 300);
  EXPECT_GT(failed, 50);
}

// The detail ring fills and wraps with its main ring; its full flag lives in the main index.
TEST_F(JlpReadPlanTest, WrappedMainRingReadsTheDetailsOfEveryRecord) {
  load(monitor(53, 0));
  auto measurement = coordinator();
  ASSERT_TRUE(measurement->setMeasurementTransferInfo({fresh(1)}, 0));
  auto info = measurement->getVitalDataIndexInfo(1);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->mSubVitalDataIndexes.size(), 1u);
  EXPECT_EQ(info->mUnsentPointerList.size(), 50u);
  // Two detail blocks for each of the 50 main records still held; readings 1 to 3 no longer count.
  EXPECT_EQ(info->mSubVitalDataIndexes[0]->mUnsentPointerList.size(), 100u);

  std::vector<MBRTJlpBlockData> blocks = readRemainingBlocks(*measurement, 1);
  ASSERT_EQ(blocks.size(), 50u);
  for (const auto& block : blocks)
    EXPECT_EQ(block.subBlocks.size(), 2u);
}

TEST_F(JlpReadPlanTest, EqualOpportunityAsksForMainAndSubBatchesTogether) {
  load(monitor(3, 0));
  auto measurement = coordinator();
  ASSERT_TRUE(measurement->setMeasurementTransferInfo({fresh(1)},
                                                      MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY));
  auto batch = measurement->getMeasurementCommands(1);
  ASSERT_TRUE(batch);
  bool main = false, sub = false;
  // The address tells the two kinds apart: below the start of the detail ring it is a main read,
  // otherwise a detail read.
  for (auto& c : *batch)
    (frameOf(c).address < kDetailRing ? main : sub) = true;
  EXPECT_TRUE(main);
  EXPECT_TRUE(sub);
}

TEST_F(JlpReadPlanTest, TwoUsersAreListedInResumeOrderWithSummedTotals) {
  load(monitor(2, 4));
  auto measurement = coordinator();
  auto indexes = measurement->setMeasurementTransferInfo({fresh(2), fresh(1)}, 0);
  ASSERT_TRUE(indexes);
  // The order follows the resumes passed in and not the index numbers, while the total adds both
  // users: 4 + 2.
  EXPECT_EQ(*indexes, (std::vector<int64_t>{2, 1}));
  EXPECT_EQ(measurement->getTotalReadNum(), 6);
}

TEST_F(JlpReadPlanTest, AnswerForAnythingButTheOldestPendingCommandIsDropped) {
  load(monitor(3, 0));
  auto measurement = coordinator();
  ASSERT_TRUE(measurement->setMeasurementTransferInfo({fresh(1)}, 0));
  auto batch = measurement->getMeasurementCommands(1);
  ASSERT_TRUE(batch && batch->size() >= 1);
  // A separate command object with the same request bytes and a real answer, so neither the
  // request nor a missing answer can be what gets it refused.
  auto stray = std::make_shared<ZKMJLCommand>(5.0, 3);
  stray->reqCommandPacketData = (*batch)[0]->reqCommandPacketData;
  session.jlpSendJlCommand(stray);
  size_t pending = measurement->pendingCommandCount();
  EXPECT_FALSE(measurement->getMeasurementBlocks(stray).has_value());
  // The true command is still waiting, so its own answer can be taken later.
  EXPECT_EQ(measurement->pendingCommandCount(), pending);
}

TEST_F(JlpReadPlanTest, ReadSizeOfZeroFailsTheSetUpInsteadOfLooping) {
  load(monitor(3, 0));
  // 8 bytes of frame leave nothing once the response header and check are taken off.
  auto measurement = coordinator(8);
  EXPECT_FALSE(measurement->setMeasurementTransferInfo({fresh(1)}, 0).has_value());
}

TEST_F(JlpReadPlanTest, LatestSequenceBelowZeroResetsTheResume) {
  load(monitor(3, 0));
  Data index = image.settingIndex;
  auto resume = fresh(1);
  // Gives the resume a position to lose; on a fresh one the reset would not show.
  resume->setResumeInfo(1, kNextSequenceNo, Value(int64_t{2}));
  // A transfer set up with no sequence field in the index bytes (empty read index).
  auto measurement = MBRTJlpMeasurement::initWithAnalyzer(
      session.analyzer, session.modelSection, session.memoryMap,
      *session.parameter["mbrtEquipmentDefinitionInfo"].asDictionary(), Data(),
      std::make_shared<FakeLink>(80));
  ASSERT_TRUE(measurement);
  // The outcome of the set-up is not checked, as only its effect on the resume matters here.
  measurement->setMeasurementTransferInfo({resume}, 0);
  EXPECT_FALSE(resume->getResumeInfo(1, kNextSequenceNo).isPresent());
}

// The batch walker on a ring of 10-word blocks, 4 words per command.
class JlpReadBatchTest : public JlpReadPlanTest {
 protected:
  // Fills the index information by hand instead of through a transfer set-up, so the addresses are
  // easy to follow: slot s covers words 1000 + 10s to 1009 + 10s. The slots are listed from oldest
  // to latest and must not be empty.
  std::shared_ptr<MBRTJlpVitalDataIndexInfo> ring(std::vector<int64_t> slots, bool fromNew) {
    load(monitor(1, 0));
    ctrl = MBRTJlpMapControler::initWithMapInfo(
        session.analyzer, session.modelSection, session.memoryMap,
        *session.parameter["mbrtEquipmentDefinitionInfo"].asDictionary(), image.settingIndex,
        std::make_shared<FakeLink>(80));
    auto info = std::make_shared<MBRTJlpVitalDataIndexInfo>();
    info->mMapCtrl = ctrl;
    info->mVitalDataIndex = 1;
    info->mStartAddress = 1000;
    info->mAddressStep = 10;
    info->mBlockSize = 10;
    info->mDataPointerMax = 9;
    info->mDataPointerNum = 10;
    // One past the last word: 1000 + 10 slots of 10 words.
    info->mEndAddress = 1100;
    info->mMaxReadSize = 4;
    // Read here because the list is moved away below.
    info->mLatestPointer = slots.back();
    info->mDataFromNew = fromNew;
    info->mUnsentPointerList = std::move(slots);
    // Comes last, once the slots, addresses, read size and direction it may depend on are in
    // place.
    info->setNextDataStartAddress();
    return info;
  }
  static std::vector<std::pair<int64_t, int64_t>> frames(
      const std::vector<std::shared_ptr<ZKMJLCommand>>& batch) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (auto& c : batch)
      out.emplace_back(frameOf(c).address, frameOf(c).size);
    return out;
  }
  std::shared_ptr<MBRTJlpMapControler> ctrl;
};

TEST_F(JlpReadBatchTest, OldestFirstSplitsBlocksIntoCommandsOfTheReadSize) {
  auto info = ring({3, 4}, false);
  auto first = info->makeMeasurementCommandsForIndex();
  ASSERT_TRUE(first);
  using P = std::vector<std::pair<int64_t, int64_t>>;
  // The third command covers words 1038 to 1041 and so takes the first two words of slot 4, which
  // lies directly behind slot 3. Slot 3 is then complete and leaves the list, and the next batch
  // starts at 1042.
  EXPECT_EQ(frames(*first), (P{{1030, 4}, {1034, 4}, {1038, 4}}));
  EXPECT_EQ(info->mNextDataStartAddress, 1042);
  EXPECT_EQ(info->mUnsentPointerList, std::vector<int64_t>{4});
  auto second = info->makeMeasurementCommandsForIndex();
  ASSERT_TRUE(second);
  EXPECT_EQ(frames(*second), (P{{1042, 4}, {1046, 4}}));
  EXPECT_TRUE(info->mUnsentPointerList.empty());
  // A finished index gives an empty batch, not a failure; the reading loops rely on this to stop.
  EXPECT_TRUE(info->makeMeasurementCommandsForIndex()->empty());
}

TEST_F(JlpReadBatchTest, NewestFirstStartsWithTheTopOfTheNewestBlock) {
  auto info = ring({3, 4}, true);
  auto first = info->makeMeasurementCommandsForIndex();
  ASSERT_TRUE(first && !first->empty());
  // Slot 4 covers words 1040 to 1049, so its top four words start at 1046. Later commands work
  // downwards from there.
  EXPECT_EQ(frameOf((*first)[0]).address, 1046);
  for (size_t k = 1; k < first->size(); ++k)
    EXPECT_LT(frameOf((*first)[k]).address, frameOf((*first)[k - 1]).address);
}

TEST_F(JlpReadBatchTest, TheLastAndFirstSlotsAreNeverReadByOneCommand) {
  auto info = ring({9, 0}, false);
  // Large enough for both slots together, so it is the end of the ring and not the read size that
  // separates them. Slot 9 ends at 1100 and slot 0 starts at 1000.
  info->mMaxReadSize = 20;
  auto first = info->makeMeasurementCommandsForIndex();
  ASSERT_TRUE(first);
  using P = std::vector<std::pair<int64_t, int64_t>>;
  EXPECT_EQ(frames(*first), (P{{1090, 10}}));
  EXPECT_EQ(frames(*info->makeMeasurementCommandsForIndex()), (P{{1000, 10}}));
}

// The read commands' time-out follows the definition's read section, also when another section
// is put in its place after the first batch.
TEST_F(JlpReadBatchTest, ReadCommandsTakeTheTimeoutOfTheCurrentReadSection) {
  // Three slots, so that a block is left to read for each of the three batches asked for.
  auto info = ring({1, 2, 3}, false);
  const auto timeoutOfNextBatch = [&] {
    auto batch = info->makeMeasurementCommandsForIndex();
    EXPECT_TRUE(batch && !batch->empty());
    // Returns -1 when there is no command to look at, which matches none of the expected
    // time-outs.
    return batch && !batch->empty() ? batch->front()->getJlCommandSendingTimeout() : -1;
  };
  ctrl->mDeviceDefinition.set(MBRTSettingKeys::MBRT_SECTION_FUNC_READMEMORYAREA,
                              Dictionary{{"attr", Value("wait:3000")}});
  // The definition gives 3000 and the command carries 3, a thousandth of it.
  EXPECT_EQ(timeoutOfNextBatch(), 3);
  ctrl->mDeviceDefinition.set(MBRTSettingKeys::MBRT_SECTION_FUNC_READMEMORYAREA,
                              Dictionary{{"attr", Value("wait:7000")}});
  EXPECT_EQ(timeoutOfNextBatch(), 7);
  // With the section gone the command falls back to the default instead of keeping the 7 of the
  // batch before.
  ctrl->mDeviceDefinition.erase(MBRTSettingKeys::MBRT_SECTION_FUNC_READMEMORYAREA);
  EXPECT_EQ(timeoutOfNextBatch(), ZKMJLCommand::SINGLE_READ_TIMEOUT_DEFAULT());
}

TEST_F(JlpReadBatchTest, AReadSizeOfZeroFailsTheBatch) {
  auto info = ring({3, 4}, false);
  info->mMaxReadSize = 0;
  // Reported as a failure and not as an empty batch, which a caller would take for an index read
  // to its end.
  EXPECT_FALSE(info->makeMeasurementCommandsForIndex().has_value());
}

TEST(JlpReadBufferTest, ABlockIsCutOnlyWhenWhole) {
  auto info = std::make_shared<MBRTJlpVitalDataIndexInfo>();
  // The word size comes from the map controller's memory map.
  info->mMapCtrl = std::make_shared<MBRTJlpMapControler>();
  info->mMapCtrl->mMemoryMapSection.set("word_size_in_bytes", int64_t{2});
  // Two words of two bytes: a block is whole at four bytes.
  info->mBlockSize = 2;
  info->setVitalDataBinary(Data{1, 2, 3});
  // Three bytes are one short, so they stay in the buffer and the ordinal number does not move.
  EXPECT_TRUE(info->getVitalDataBinary().empty());
  EXPECT_EQ(info->mOrdinalNo, 0);
  info->setVitalDataBinary(Data{4, 5});
  // The buffer now holds five bytes; the first four are cut off and 5 stays for the next block.
  EXPECT_EQ(info->getVitalDataBinary(), (Data{1, 2, 3, 4}));
  EXPECT_EQ(info->mOrdinalNo, 1);
  info->mDataFromNew = true;
  info->setVitalDataBinary(Data{9, 9, 9});
  // When reading from the newest, later data lies at lower addresses and goes in front of what is
  // buffered: 9, 9, 9 before the remaining 5.
  EXPECT_EQ(info->getVitalDataBinary(), (Data{9, 9, 9, 5}));
}

}  // namespace
}  // namespace velmo
