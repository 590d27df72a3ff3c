/*
 * Builds small analyzers from JSON strings and checks how they read pointers, counts and sequence
 * numbers and how they judge a device clock. The index tests share two inputs: pointerMap gives
 * bit layouts, offsets and slot ranges, and kVital ties an index to a user or to a main index. Sub
 * index 2 has no pointer field of its own, so its positions and counts come from index 1's bytes
 * scaled by a slot ratio. The time rules need neither input.
 */
#include <gtest/gtest.h>

#include "MemoryMapTestSupport.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Value;
using testsupport::hex;
using testsupport::json;
using testsupport::makeAnalyzer;

// By default index 1 has slots 0 to 99 and index 2 has slots up to 499, five per main slot. In a
// layout the 1s mark the value bits; O and F stand outside the value, so 0x8003 reads as 3.
std::string pointerMap(const char* layout,
                       const char* max2 = "499",
                       const char* min = "0",
                       const char* max = "99") {
  return std::string(R"({"index_1_data_pointer_bit_layout":")") + layout +
         R"(","index_1_data_pointer_byte_offset_in_read":"0",
            "index_1_data_pointer_latest_pos_correction":"-1",
            "index_1_data_pointer_min":")" +
         min + R"(","index_1_data_pointer_max":")" + max + R"(","index_2_data_pointer_max":")" +
         max2 + R"(",
            "index_1_num_of_unsend_bit_layout":"O111111111111111",
            "index_1_num_of_unsend_byte_offset_in_read":"2",
            "index_1_sequence_number_bit_layout":"0000000011111111",
            "index_1_sequence_number_byte_offset_in_read":"4",
            "index_2_sequence_number_bit_layout":"0000111111110000",
            "index_2_sequence_number_byte_offset_in_read":"4"})";
}
// Index 2 names no user and gets user 0 through index 1. There is no vitalDataIndex5, and the list
// expected for user 0 ends at 4 although index 6 names that user too.
const char* kVital = R"({"vitalDataIndex1":{"userID":0},"vitalDataIndex2":{"dependentID":1},
    "vitalDataIndex3":{"userID":1,"subBlockNum":2},"vitalDataIndex4":{"userID":0},
    "vitalDataIndex6":{"userID":0}})";

TEST(MemoryMapIndexTest, IndexStructure) {
  auto a = makeAnalyzer(pointerMap("O111111111111111"), "{}", "{}", "{}", kVital);
  EXPECT_EQ(a->getVitalDataIndexIDs(0), (std::vector<int64_t>{1, 4}));
  EXPECT_EQ(a->getVitalDataIndexIDs(1), (std::vector<int64_t>{3}));
  EXPECT_EQ(a->getSubVitalDataIndexIDs(1), (std::vector<int64_t>{2}));
  EXPECT_TRUE(a->isMainVitalDataIndex(1));
  EXPECT_FALSE(a->isMainVitalDataIndex(2));
  EXPECT_FALSE(a->isMainVitalDataIndex(9));
  EXPECT_TRUE(a->isSubVitalIndex(2));
  EXPECT_EQ(a->getMainVitalDataIndex(2), 1);
  EXPECT_EQ(a->getMainVitalDataIndex(9), -1);
  EXPECT_EQ(a->getUserID(2), 0);
  EXPECT_EQ(a->getUserID(3), 1);
  EXPECT_EQ(a->getSubBlockNumWithVitalDataIndexID(3), 2);
  EXPECT_EQ(a->getSubBlockNumWithVitalDataIndexID(1), 1);
  EXPECT_EQ(a->getRatioOfVitalDataNum(1), 1);
  // (499 + 1) / (99 + 1) = 5 sub slots per main slot. A maximum of 449 would give 4.5, and an
  // uneven ratio is reported as -1.
  EXPECT_EQ(a->getRatioOfVitalDataNum(2), 5);
  auto uneven = makeAnalyzer(pointerMap("O111111111111111", "449"), "{}", "{}", "{}", kVital);
  EXPECT_EQ(uneven->getRatioOfVitalDataNum(2), -1);
}

TEST(MemoryMapIndexTest, RecordPositionsFullFlagsAndWrapping) {
  auto plain = makeAnalyzer(pointerMap("O111111111111111"), "{}", "{}", "{}", kVital);
  auto full = makeAnalyzer(pointerMap("OF11111111111111"), "{}", "{}", "{}", kVital);
  auto noSlots =
      makeAnalyzer(pointerMap("O111111111111111", "499", "50", "10"), "{}", "{}", "{}", kVital);
  // The stored pointer is corrected by -1: 0x0005 gives 4. A stored 0 means no record unless the
  // full flag is set; then 0 - 1 wraps to 99. Sub index 2 answers with the last of the main slot's
  // five, 4 x 5 + 4 = 24. The noSlots range runs from 50 to 10 and so holds no slot.
  struct {
    std::shared_ptr<MBRTMemoryMapAnalyzer> a;
    int64_t index;
    const char* bytes;
    int64_t position;
  } cases[] = {
      {plain, 1, "0005 0000 0000", 4},
      {plain, 1, "8000 0000 0000", -1},  // empty memory: no record
      {full, 1, "c000 0000 0000", 99},   // full and wrapped
      {plain, 1, "0065 0000 0000", 0},   // 100 wraps to 0
      {plain, 2, "0005 0000 0000", 24},  // sub index, ratio 5
      {plain, 1, "00", -1},              // field beyond the index
      {noSlots, 1, "0005 0000 0000", -1},
  };
  int i = 0;
  for (auto& c : cases) {
    EXPECT_EQ(c.a->getDataPointer(c.index, hex(c.bytes)), c.position) << "case " << i;
    ++i;
  }
  EXPECT_TRUE(full->getRecordDataFullFlag(1, hex("c000")));
  EXPECT_FALSE(full->getRecordDataFullFlag(1, hex("8000")));
  EXPECT_EQ(plain->getDataPointerLatestPosCorrection(2), -1);
}

TEST(MemoryMapIndexTest, UnsentCountsAndSequenceNumbers) {
  auto a = makeAnalyzer(pointerMap("O111111111111111"), "{}", "{}", "{}", kVital);
  Data d = hex("0000 8003 1234");
  EXPECT_EQ(a->getUnsendNum(1, d), 3);
  EXPECT_EQ(a->getUnsendNum(2, d), 15);
  // With the third argument true, a count of 3 comes back as 1 and 0 stays 0, while bytes too
  // short for the field still give -1.
  EXPECT_EQ(a->getUnsendNum(1, d, true), 1);
  EXPECT_EQ(a->getUnsendNum(1, hex("0000 8000 0000"), true), 0);
  EXPECT_EQ(a->getUnsendNum(1, hex("00"), true), -1);
  EXPECT_EQ(a->getSequenceNumber(1, d), 0x34);
  EXPECT_EQ(a->getSequenceNumber(2, d), 0x23);
  EXPECT_EQ(a->getSequenceNumber(3, d), -1);
  EXPECT_EQ(a->getMaxSequenceNumber(1), 255u);
  EXPECT_EQ(a->getMaxSequenceNumber(3), 0u);
}

// The elapsed seconds are added to the device time before it is compared with now. Under rule 3,
// 10:00:00 plus 5 seconds is 59 seconds from 10:01:04 and gives 2; 61 seconds gives 0.
struct RuleCase {
  int rule;
  const char* device;
  int64_t elapsed;
  const char* now;
  int64_t decision;
};

// Several rows sit on both sides of a limit: 600 and 601 seconds for rule 1, 86400 and 86399 for
// rule 2, 30 and 31 for rule 4.
TEST(MemoryMapTimeRuleTest, Decisions) {
  RuleCase cases[] = {
      {0, "garbage", 0, "20240501100000", 0},
      {3, "20240501100000", 5, "20240501100104", 2},
      {3, "20240501100000", 5, "20240501100106", 0},
      {1, "20240501235500", 0, "20240502001000", 1},
      {1, "20240501235500", 0, "20240503001000", 0},
      // Beyond the tolerance on the same day the clock is set; the day is that of the device
      // clock moved on by the elapsed time, not the day it was read on.
      {1, "20240501100000", 0, "20240501101001", 0},
      {1, "20240501100000", 0, "20240501101000", 2},
      {1, "20240501235000", 900, "20240502002000", 0},
      {3, "20240501235000", 0, "20240502000100", 1},
      {2, "20240501000000", 0, "20240502000000", 0},
      {2, "20240501000001", 0, "20240502000000", 1},
      {2, "20240501100000", 0, "20240501100500", 2},
      {4, "20240501235945", 0, "20240502000015", 2},
      {4, "20240501235944", 0, "20240502000015", 0},
      {5, "20240501100000", 0, "20240501100000", 1},
      {-1, "20240501100000", 0, "20240501100000", 1},
      {1, "not a date", 0, "20240501100000", 0},
      {2, "not a date", 0, "20240501100000", 1},
      {1, "20240501100000", -1, "20240501100000", 1},
      {1, "20240501100000", 0, "bad", 1},
  };
  for (auto& c : cases) {
    auto a = makeAnalyzer("{}", "{\"timeUpdateRule\":" + std::to_string(c.rule) + "}");
    platform::Dictionary device{{"data", c.device}, {"exponent", 0}, {"unit", 0}};
    platform::Dictionary now{{"data", c.now}, {"exponent", 0}, {"unit", 0}};
    EXPECT_EQ(a->canUpdateDateRule(Value(now), Value(device), c.elapsed), c.decision)
        << c.rule << " " << c.device << " " << c.now;
  }
  EXPECT_EQ(makeAnalyzer("{}")->canUpdateDateRule(Value(), Value(), 0), 1);
}

}  // namespace
}  // namespace velmo
