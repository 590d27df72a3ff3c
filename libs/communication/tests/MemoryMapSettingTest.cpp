/*
 * Follows device settings in both directions: bytes to setting dictionaries, and values, dates and
 * unsent counts back into a write image, with the checks that guard the index. An index is a
 * pointer area followed by blocks whose last two bytes are a sum byte and a genuineness byte. Read
 * maps give offsets in bytes, while write maps count words of two bytes unless word_size_in_bytes
 * says otherwise, so one field has different offsets in the two maps. Writers report through
 * ErrorInfo codes. The time zone tests change the default zone and reset it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "MemoryMapTestSupport.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/foundation/TimeZone.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Value;
using testsupport::hex;
using testsupport::json;
using testsupport::LogRecorder;
using testsupport::makeAnalyzer;

TEST(MemoryMapSettingTest, DecodesSettingsWithUnitTypeAndDefaultChecks) {
  auto a = makeAnalyzer("{}");
  Data d = hex("2a 05 07");
  // An empty "value" reads one byte at offset 0. Type 1 gives the byte as hex text, so 0x2a
  // becomes "2a" and not "42"; the unit text is hex as well, so "0011" is 17.
  auto s = a->getSettingInfo(json(R"({"100A":{"value":{},"unit":"0011","type":1}})"), &d);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get("100a")["data"], Value("2a"));
  EXPECT_EQ(s->get("100a")["unit"], Value(17));
  EXPECT_EQ(s->get("100a")["exponent"], Value(0));
  // Entry 100f is added by the parser and sums up the defaultCheck items: "0" when there are none,
  // "1" when they agree with the bytes, "2" after a mismatch.
  EXPECT_EQ(s->get("100f")["data"], Value("0"));

  // Bytes 1 and 2 hold 5 and 7. The last row has its mismatch first and a match after it; the
  // summary must stay "2", so a later match may not clear it.
  struct {
    const char* maps;
    const char* summary;
  } checks[] = {
      {R"({"1":{"value":{"addressOffset":1},"defaultCheck":5},
           "2":{"value":{"addressOffset":2},"defaultCheck":6}})",
       "2"},
      {R"({"1":{"value":{"addressOffset":1},"defaultCheck":5},
           "2":{"value":{"addressOffset":2},"defaultCheck":7}})",
       "1"},
      {R"({"1":{"value":{"addressOffset":1},"defaultCheck":4},
           "2":{"value":{"addressOffset":2},"defaultCheck":7}})",
       "2"},
  };
  for (auto& c : checks)
    EXPECT_EQ(a->getSettingInfo(json(c.maps), &d)->get("100f")["data"], Value(c.summary)) << c.maps;

  LogRecorder log;
  // The first item is readable, but the bad unit of the second fails the call as a whole: no
  // partial dictionary is returned.
  EXPECT_FALSE(a->getSettingInfo(json(R"({"1":{"value":{}},"2":{"value":{},"unit":"xyz"}})"), &d));
  EXPECT_TRUE(log.contains("convert Hex error."));
  EXPECT_FALSE(a->getSettingInfo(json(R"({"1":{"value":{"size":9}}})"), &d));
  EXPECT_FALSE(a->getSettingInfo(json(R"({"1":{}})"), &d));
  EXPECT_FALSE(a->getSettingInfo(json("{}"), nullptr));
}

TEST(MemoryMapSettingTest, VersionOneConvertAndIndex) {
  auto a = makeAnalyzer("{}");
  Data d = hex("03");
  auto s = a->getSettingInfo(
      json(R"({"1":{"value":{},"convert":{"3":"-12x"},"index":-1,"dataType":3}})"), &d);
  ASSERT_TRUE(s);
  // The raw 3 is replaced by "-12x", and the number at the front of that text is kept. In version
  // 1 "index" becomes the exponent.
  EXPECT_EQ(s->get("1")["data"], Value("-12"));
  EXPECT_EQ(s->get("1")["exponent"], Value(-1));
}

// The field map and value go into the bytes of "before"; "code" is the expected error code and 0
// is success. In the rows with another code, "after" equals "before", because a refused write
// changes nothing.
struct WriteCase {
  const char* map;
  double value;
  const char* before;
  int64_t code;
  const char* after;
};

TEST(MemoryMapSettingTest, WritesValuesIntoFields) {
  auto a = makeAnalyzer("{}");
  // Start bits count from the lowest bit, and neighbouring bits are kept: 5 in the low half of a0
  // gives a5. A value beyond maxValue is clipped unless outOfRangeAct chooses otherwise: 1 takes
  // the default, 2 leaves the bytes alone and still succeeds, 3 fails with 11. Resolution 5 rounds
  // 12.6 to 15, whereas without it the fraction is cut to 12. Offset 3 lands on byte 6 because
  // offsets are words of two bytes.
  WriteCase cases[] = {
      {R"({"startBit":0,"bitSize":4})", 5, "a0", 0, "a5"},
      {R"({"startBit":4,"bitSize":4})", 5, "a0", 0, "50"},
      {R"({"maxValue":255,"size":2})", 300, "0000", 0, "00ff"},
      {R"({"maxValue":255,"outOfRangeAct":1,"defaultValue":100})", 300, "00", 0, "64"},
      {R"({"maxValue":255,"outOfRangeAct":1})", 300, "00", 15, "00"},
      {R"({"maxValue":255,"outOfRangeAct":1,"defaultValue":"1"})", 300, "00", 12, "00"},
      {R"({"maxValue":255,"outOfRangeAct":2})", 300, "00", 0, "00"},
      {R"({"maxValue":255,"outOfRangeAct":3})", 300, "00", 11, "00"},
      {R"({"maxValue":255,"outOfRangeAct":5})", 300, "00", 12, "00"},
      {R"({"minValue":10})", 3, "00", 0, "0a"},
      {R"({"resolution":5})", 12.6, "00", 0, "0f"},
      {"{}", 12.6, "00", 0, "0c"},
      {R"({"size":2,"byteOrder":1})", 258, "0000", 0, "0201"},
      {R"({"size":2})", 258, "0000", 0, "0102"},
      {R"({"addressOffset":3})", 7, "00000000000000", 0, "00000000000007"},
      {R"({"addressOffset":-3})", 7, "00", 0, "07"},
      {R"({"startBit":6,"bitSize":4})", 1, "00", 12, "00"},
      {R"({"addressOffset":1,"size":1})", 1, "00", 12, "00"},
      {R"({"size":9})", 1, "000000000000000000", 12, "000000000000000000"},
      {R"({"bitSize":65,"size":8})", 1, "0000000000000000", 12, "0000000000000000"},
      {R"({"resolution":0})", 1, "00", 12, "00"},
      {"{}", 1e300, "00", 12, "00"},
      {"{}", -1, "00", 0, "ff"},
      {R"({"function":{"calculate0":{"operation":1,"value":1900}}})", 2024, "00", 0, "7c"},
      {R"({"function":{"calculate0":{"operation":3,"value":0}}})", 1, "00", 12, "00"},
  };
  int i = 0;
  for (auto& c : cases) {
    Data d = hex(c.before);
    // The map is parsed anew for each row and the analyzer is shared, so a row may not depend on
    // state left by the one before.
    ErrorInfo r = a->setValueToByteData(c.value, json(c.map), &d);
    EXPECT_EQ(r.errorCode(), c.code) << "case " << i;
    EXPECT_EQ(d.hex(), std::string(c.after)) << "case " << i;
    ++i;
  }
  // A missing buffer gives code 2, while an analyzer that was never given a map gives 15 even
  // though the buffer is valid.
  EXPECT_EQ(a->setValueToByteData(1, json("{}"), nullptr).errorCode(), 2);
  MBRTMemoryMapAnalyzer noMap;
  Data d = hex("00");
  EXPECT_EQ(noMap.setValueToByteData(1, json("{}"), &d).errorCode(), 15);
}

TEST(MemoryMapSettingTest, WordSizeAndVersionTwoCalculation) {
  auto a = makeAnalyzer(R"({"word_size_in_bytes":"1"})", R"({"formatVersion":2})");
  Data d = hex("000000");
  // The calculation runs before the convert table: 130 - 100 = 30, which converts to 31 = 0x1f.
  // With words of one byte, offset 2 is byte 2; with two-byte words it would fall outside this
  // buffer.
  EXPECT_TRUE(a->setValueToByteData(130, json(R"({"addressOffset":2,"calculate":[{"operation":1,
                               "rightValue":{"literal":100}}],"convert":{"30":"31"}})"),
                                    &d)
                  .isSuccess());
  EXPECT_EQ(d.hex(), "00001f");
}

TEST(MemoryMapCheckTest, SumsCrcsAndPatterns) {
  auto a = makeAnalyzer("{}");
  Data text = Data::fromString("123456789");
  // Appends the check bytes to one fixed text. Patterns 1 and 2 expect the same two bytes in
  // opposite order, as do 3 and 4, so a swapped byte order shows up as a failing row.
  auto with = [&](const char* tail) {
    Data d = text;
    d.append(hex(tail));
    return d;
  };
  // Pattern 0 compares the second to last byte with the sum of those before it: 01 + 02 = 03. The
  // last byte does not count, so 0102037f passes too. The data must divide evenly into the blocks,
  // which 10 bytes in 3 blocks do not.
  struct {
    Data data;
    int32_t blocks;
    int64_t pattern;
    bool ok;
  } cases[] = {
      {hex("01020300"), 1, 0, true},
      {hex("01020400"), 1, 0, false},
      {hex("0102037f"), 1, 0, true},
      {hex("0102"), 1, 0, false},
      {Data(), 1, 0, false},
      {Data(10, 0), 3, 0, false},
      {with("b129"), 1, 1, true},
      {with("b129"), 1, 2, false},
      {with("29b1"), 1, 2, true},
      {with("c331"), 1, 3, true},
      {with("31c3"), 1, 4, true},
      {with("0000"), 1, 255, true},
      {hex("010203ff"), 1, 7, true},
      {hex("01020300 01020400"), 2, 0, false},
      {hex("01020300 01020300"), 2, 0, true},
  };
  int i = 0;
  for (auto& c : cases) {
    EXPECT_EQ(a->checkData(&c.data, c.blocks, c.pattern), c.ok) << "case " << i;
    ++i;
  }
  LogRecorder log;
  Data two = hex("01020300 01020400");
  EXPECT_FALSE(a->checkData(&two, 2, 0));
  // The number in the message counts blocks from 0, so [1] is the second block, whose sum byte is
  // 04 instead of 03.
  EXPECT_TRUE(log.contains("checkData[1]"));
}

TEST(MemoryMapCheckTest, GenuinenessByteNeedsAProductIndex) {
  auto a = makeAnalyzer("{}");
  Data block = hex("01020300");
  // Until a product index is set, the genuineness byte is not compared and 00 passes; the same
  // block is refused further down.
  EXPECT_TRUE(a->checkSBCC(&block));
  // Product index bytes 7..10 XOR to 0x0F; the genuineness byte is NOT(0x0F ^ sum byte).
  a->setProductIndex(hex("00000000000000 01020408 00"));
  // The product index bytes combine to 0x0F and the sum byte is 0x03: 0x0F ^ 0x03 = 0x0C, and its
  // complement is 0xF3.
  Data good = hex("010203f3");
  EXPECT_TRUE(a->checkSBCC(&good));
  EXPECT_FALSE(a->checkSBCC(&block));
  Data twoBlocks = hex("010203f3 01020300");
  // One bad block fails the whole data, and a block count of 0 is refused rather than passing with
  // nothing checked.
  EXPECT_FALSE(a->checkSBCC(&twoBlocks, 2));
  EXPECT_FALSE(a->checkSBCC(&twoBlocks, 0));
}

TEST(MemoryMapDateTest, ReadsAndWritesDateFields) {
  auto a = makeAnalyzer("{}");
  const char* map = R"({"year":{"size":2},"month":{"addressOffset":2},
                        "day":{"addressOffset":3}})";
  // 0x1d is 29 February in a leap year, the last day that month has. The next two reads go one
  // step over, to day 30 and to month 13, and must fail instead of rolling over into the following
  // month or year.
  auto date = a->getDateFromByteData(json(map), hex("07e8 02 1d"));
  ASSERT_TRUE(date);
  EXPECT_EQ(MBRTMemoryMapAnalyzer::convertFromNSDateToNSString(*date), "20240229000000");
  EXPECT_FALSE(a->getDateFromByteData(json(map), hex("07e8 02 1e")));
  EXPECT_FALSE(a->getDateFromByteData(json(map), hex("07e8 0d 01")));
  EXPECT_FALSE(a->getDateFromByteData(json(R"({"year":{},"month":{}})"), hex("00")));
  EXPECT_FALSE(a->getDateFromByteData(json(map), hex("07e8")));  // fields beyond the bytes

  auto when = MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate("20240501103015");
  Data d = hex("0000 00 00");
  // Month has offset 1 here but 2 in the read map above: writing counts words, so both mean byte
  // 2. A map without a day is accepted for writing and leaves that byte as it was, although
  // reading requires the day.
  EXPECT_TRUE(
      a->setDateToByteData(when, json(R"({"year":{"size":2},"month":{"addressOffset":1}})"), &d)
          .isSuccess());
  EXPECT_EQ(d.hex(), "07e80500");
  EXPECT_EQ(a->setDateToByteData(std::nullopt, json("{}"), &d).errorCode(), 2);
  Data shortData = hex("00");
  EXPECT_EQ(a->setDateToByteData(when, json(R"({"year":{"size":2}})"), &shortData).errorCode(), 12);
}

// The quick check of a record time answers exactly as the calendar's round trip, in zones with
// skipped and repeated hours, half-hour changes, a skipped day and none at all: every quarter
// hour around their changes, and impossible days, leap days and the calendar's early centuries.
class MemoryMapRealLocalTimeTest : public ::testing::Test {
 protected:
  // The default zone is shared by the tests in this process, so it is reset even when an assertion
  // has ended the test early.
  void TearDown() override { platform::TimeZone::setDefault(std::nullopt); }
};

TEST_F(MemoryMapRealLocalTimeTest, AgreesWithTheCalendarRoundTrip) {
  // A day is swept at 96 quarter hours with two different seconds, which makes 192 times per day.
  // In Apia the clocks skipped 30 December 2011 completely, so a whole sweep there consists of
  // times that never existed.
  struct Zone {
    const char* name;
    std::vector<const char*> days;  // "yyyyMMdd", each swept in quarter hours with 59:59 ends
  };
  const std::vector<Zone> zones = {
      {"Europe/Berlin", {"20240331", "20241027", "19800406", "20240501"}},
      {"America/New_York", {"20240310", "20241103"}},
      {"Australia/Lord_Howe", {"20240407", "20241006"}},
      {"Pacific/Apia", {"20111229", "20111230", "20111231"}},
      {"Asia/Tokyo", {"20240229", "20230301"}},
      {"UTC", {"20240101"}},
      {"GMT+05:30", {"20240615"}},
  };
  int real = 0, unreal = 0;
  for (const Zone& zone : zones) {
    platform::TimeZone::setDefault(platform::TimeZone::create(zone.name));
    for (const char* day : zone.days) {
      for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
        for (int second : {0, 59}) {
          char text[32];
          std::snprintf(text, sizeof text, "%s%02d%02d%02d", day, minutes / 60, minutes % 60,
                        second);
          // The full conversion serves as the reference. The test holds no table of skipped hours;
          // it demands that the quick check give the same answer, whatever the zone data says.
          const bool expected =
              MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate(text).has_value();
          EXPECT_EQ(MBRTMemoryMapAnalyzer::isRealLocalTime(text), expected)
              << zone.name << " " << text;
          ++(expected ? real : unreal);
        }
      }
    }
    // These texts run in every zone and are not counted below. They cover century leap years (1900
    // has no 29 February, 2000 has one), days dropped in the change of calendar in October 1582,
    // hour 24, and texts one character too short or too long in place of a date.
    for (const char* text :
         {"20240230120000", "20230229000000", "20240229235959", "19000229120000", "20000229120000",
          "20240431000000", "20241231235959", "15821010120000", "15821015000000", "16000229120000",
          "00010101000000", "99991231235959", "20240132000000", "20241301000000", "20240101240000",
          "2024010112000", "2024010112000x"}) {
      EXPECT_EQ(MBRTMemoryMapAnalyzer::isRealLocalTime(text),
                MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate(text).has_value())
          << zone.name << " " << text;
    }
  }
  // The sweep met times the clocks skipped as well as real ones.
  EXPECT_GT(unreal, 0);
  // Agreement alone would also hold if both functions refused everything, so most of the swept
  // times have to be real.
  EXPECT_GT(real, unreal);
}

// Pointer area of 4 bytes, then three 4-byte blocks at word offsets 0, 2 and 4 (2-byte words).
const char* kIndexMap = R"({"index_setting_info_num_of_blocks":"3",
    "index_setting_pointer_unsend_size":"4",
    "index_setting_info_block_1_size":"4","index_setting_info_block_1_address_offset":"0",
    "index_setting_info_block_2_size":"4","index_setting_info_block_2_address_offset":"2",
    "index_setting_info_block_3_size":"4","index_setting_info_block_3_address_offset":"4"})";

TEST(MemoryMapReadIndexTest, ChecksLengthSumsAndGenuineness) {
  // The ignored number counts from 1, so 2 is the middle block. Being listed is not enough: its
  // wrong sum is forgiven when the block is erased (ffff0000), but not when it has contents. The
  // last block is left out of the checks, listed or not.
  auto a = makeAnalyzer(kIndexMap, R"({"ignoreCheckSumBlocks":[2]})");
  struct {
    const char* bytes;
    int64_t code;
  } cases[] = {
      {"00000000 01020300 01020300 01020400", 0},  // block 3 is not checked
      {"00000000 01020300 01020300 01020400 00", 9},
      {"00000000 01020300 01020400 01020300", 10},
      {"00000000 01020400 01020300 01020300", 10},
      {"00000000 01020300 ffff0000 01020300", 0},   // erased ignored block skipped
      {"00000000 01020300 ff000000 01020300", 10},  // ignored block with contents is checked
  };
  for (auto& c : cases) {
    Data d = hex(c.bytes);
    EXPECT_EQ(a->checkSettingReadIndex(&d).errorCode(), c.code) << c.bytes;
  }
  // Bad sum in block 1 and bad SBCC in block 2: the sum stops the loop first.
  a->setProductIndex(hex("00000000000000 01020408 00"));
  // The sums are right here and block 1 has the proper f3, so the genuineness byte of block 2
  // alone leads to code 17.
  Data sbcc = hex("00000000 010203f3 01020300 01020300");
  EXPECT_EQ(a->checkSettingReadIndex(&sbcc).errorCode(), 17);
  Data both = hex("00000000 01020400 01020300 01020300");
  EXPECT_EQ(a->checkSettingReadIndex(&both).errorCode(), 10);
  // Block 3 still carries 00 as its genuineness byte and the index passes, since the last block is
  // not checked.
  Data good = hex("00000000 010203f3 010203f3 01020300");
  EXPECT_EQ(a->checkSettingReadIndex(&good).errorCode(), 0);
}

TEST(MemoryMapReadIndexTest, DefinitionErrors) {
  MBRTMemoryMapAnalyzer none;
  Data d = hex("00");
  EXPECT_EQ(none.checkSettingReadIndex(&d).errorCode(), 15);
  // Missing or unreadable definitions give 12 before the bytes matter. The last row combines the
  // largest 64-bit offset with a single block: the length, 1 byte instead of 1 + 4, is what fails
  // it, with code 9, and the huge offset must not disturb that.
  struct {
    const char* map;
    const char* bytes;
    int64_t code;
  } cases[] = {
      {R"({"index_setting_pointer_unsend_size":"4"})", "00", 12},
      {R"({"index_setting_info_num_of_blocks":"1"})", "00", 12},
      {R"({"index_setting_info_num_of_blocks":"1","index_setting_pointer_unsend_size":"1",
           "index_setting_info_block_1_size":"x"})",
       "00", 12},
      // N = 1: only the length is checked.
      {R"({"index_setting_info_num_of_blocks":"1","index_setting_pointer_unsend_size":"1",
           "index_setting_info_block_1_size":"4","index_setting_info_block_1_address_offset":"0"})",
       "00 01020400", 0},
      // Block 1 lies beyond the index: refused, never read.
      {R"({"index_setting_info_num_of_blocks":"2","index_setting_pointer_unsend_size":"1",
           "index_setting_info_block_1_size":"4","index_setting_info_block_1_address_offset":"9",
           "index_setting_info_block_2_size":"4","index_setting_info_block_2_address_offset":"0"})",
       "00 01020300", 12},
      {R"({"index_setting_info_num_of_blocks":"2","index_setting_pointer_unsend_size":"1",
           "index_setting_info_block_1_size":"4","index_setting_info_block_1_address_offset":"-1",
           "index_setting_info_block_2_size":"4","index_setting_info_block_2_address_offset":"0"})",
       "00 01020300", 12},
      {R"({"index_setting_info_num_of_blocks":"1","index_setting_pointer_unsend_size":"1",
           "index_setting_info_block_1_size":"4",
           "index_setting_info_block_1_address_offset":"9223372036854775807"})",
       "00", 9},
  };
  for (auto& c : cases) {
    auto a = makeAnalyzer(c.map);
    Data bytes = hex(c.bytes);
    EXPECT_EQ(a->checkSettingReadIndex(&bytes).errorCode(), c.code) << c.map;
  }
}

TEST(MemoryMapReadIndexTest, ParsesUsersUntilTheFirstGap) {
  auto a = makeAnalyzer(kIndexMap, "{}",
                        R"({"user0":{"1001":{"value":{"addressOffset":4}}},
                            "user1":{"1001":{"value":{"addressOffset":5}}},
                            "user3":{"1001":{"value":{"addressOffset":6}}}})");
  Data d = hex("00000000 01020300 01020300 01020300");
  // Offsets count from the start of the index, pointer area included: user 1 reads byte 5, which
  // is 02. There is no user2, so the walk ends there and user3 is not reached.
  auto result = a->parseSettingInfoIndex(&d);
  EXPECT_EQ(result.keys(), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(result.get("1")["1001"]["data"], Value("2"));
  Data empty;
  EXPECT_TRUE(a->parseSettingInfoIndex(&empty).empty());
}

// The image is 4 + 6 + 2 = 12 bytes long. Block 2 starts at word 3, which is byte 6 after the
// pointer area, but the unsent offsets are bytes: index 2 sits at byte 2. Index 2 has no clear
// value, and its 50 slots against 10 make a ratio of 5.
const char* kWriteMap = R"({"index_setting_info_num_of_blocks":"2",
    "index_setting_pointer_unsend_size":"4",
    "index_setting_info_block_1_size":"6","index_setting_info_block_1_address_offset":"0",
    "index_setting_info_block_2_size":"2","index_setting_info_block_2_address_offset":"3",
    "index_1_num_of_unsend_bit_layout":"O111111111111111",
    "index_1_num_of_unsend_byte_offset_in_write":"0",
    "index_1_num_of_unsend_clear_value":"8000",
    "index_1_data_pointer_max":"9",
    "index_2_num_of_unsend_bit_layout":"O111111111111111",
    "index_2_num_of_unsend_byte_offset_in_write":"2",
    "index_2_data_pointer_max":"49"})";
const char* kWriteVital = R"({"vitalDataIndex1":{"userID":0},
    "vitalDataIndex2":{"dependentID":1}})";

TEST(MemoryMapWriteIndexTest, CheckSumBytes) {
  auto a = makeAnalyzer(kWriteMap, "{}", "{}", "{}", kWriteVital);
  Data d = hex("00000000 1020f005 0000 aaaa");
  // 10 + 20 + f0 + 05 is 0x125, and its low byte 25 goes into the second to last byte of block 1.
  // Block 2 has no bytes before its sum byte, so it gets 00, and its last byte keeps aa.
  EXPECT_TRUE(a->setSettingInfoWriteIndexCheckSum(&d).isSuccess());
  EXPECT_EQ(d.hex(),
            "000000001020f0052500"
            "00aa");
  Data wrong = hex("00");
  // The length is checked before anything is written, so an image of the wrong size comes back as
  // it was.
  EXPECT_EQ(a->setSettingInfoWriteIndexCheckSum(&wrong).errorCode(), 9);
  EXPECT_EQ(wrong.hex(), "00");
  EXPECT_EQ(a->setSettingInfoWriteIndexCheckSum(nullptr).errorCode(), 2);
}

TEST(MemoryMapWriteIndexTest, UnsentCountsWithParityRatiosAndClearValues) {
  auto big = makeAnalyzer(kWriteMap, "{}", "{}", "{}", kWriteVital);
  Data d(12, 0);
  EXPECT_TRUE(big->setSettingInfoWriteIndexUnsend(&d, {0}, 3).isSuccess());
  // Main: 3 with odd parity 0x8003; sub (ratio 5): 15 has four bits, 0x800f.
  EXPECT_EQ(d.hex().substr(0, 8), "8003800f");
  Data cleared(12, 0);
  // Without a count the map's clear value is written as it stands. For an index that has none, the
  // bytes are left alone.
  EXPECT_TRUE(big->setSettingInfoWriteIndexUnsend(&cleared, {0}, std::nullopt).isSuccess());
  EXPECT_EQ(cleared.hex().substr(0, 8), "80000000");  // the sub index has no clear value

  auto little = makeAnalyzer(kWriteMap, R"({"byteOrder":1})", "{}", "{}", kWriteVital);
  Data l(12, 0);
  // Takes the main index directly instead of a list of users; the sub index is still written along
  // with it. The device's byte order swaps the bytes after parity is worked out: 8003 becomes 03
  // 80.
  EXPECT_TRUE(little->setSettingInfoWriteIndexUnsendWithMainVitalDataIndex(1, &l, 3).isSuccess());
  EXPECT_EQ(l.hex().substr(0, 8), "03800f80");

  // A field beyond the buffer fails with 12 and leaves the caller's image unchanged.
  auto outside =
      makeAnalyzer(std::string(kWriteMap).replace(
                       std::string(kWriteMap).find("\"2\",\n    \"index_2_data"), 3, "\"11\""),
                   "{}", "{}", "{}", kWriteVital);
  // The map now puts the two-byte field of index 2 at byte 11 of 12. The field of index 1 at byte
  // 0 would fit, but the check below expects it unwritten as well: both are stored or neither.
  Data o(12, 0);
  EXPECT_EQ(outside->setSettingInfoWriteIndexUnsendWithMainVitalDataIndex(1, &o, 3).errorCode(),
            12);
  EXPECT_EQ(o, Data(12, 0));
  // An index without a write position is skipped.
  Data buffer(2, 0);
  EXPECT_TRUE(big->setSettingInfoWriteIndexUnsendWithVitalDataIndexID(
                     7, std::span<uint8_t>(buffer.mutableBytes(), 2), 1)
                  .isSuccess());
}

TEST(MemoryMapWriteIndexTest, PlacesEquipmentSettings) {
  auto a = makeAnalyzer(kWriteMap, R"({"formatVersion":2})", "{}",
                        R"({"user0":{"1001":{"value":{"addressOffset":2,"size":2},"exponent":-1},
                    "100a":{"value":{"addressOffset":2,"size":1},"type":1},
                    "2001":{"value":{"addressOffset":2,"size":2},"unit":"2003","exponent":-1},
                    "100e":{"valueType":1,"value":{"year":{"addressOffset":2,"size":2},
                                                   "month":{"addressOffset":3}}}}})",
                        kWriteVital);
  // Returns the error code alone. The rows reuse one image and mostly write to the same place,
  // word 2 = byte 4 = hex digit 8, so each check looks just at the digits its own setting wrote.
  auto place = [&](const char* setting, Data& d) {
    return a->setSettingInfoWriteIndex(&d, json(setting)).errorCode();
  };
  Data d(12, 0);
  // Exponent -1 means the device stores tenths, so 36.5 is scaled to 365 = 0x016d.
  EXPECT_EQ(place(R"({"0":{"1001":{"data":"36.5"}}})", d), 0);
  EXPECT_EQ(d.hex().substr(8, 4), "016d");  // 365
  // The key is given in upper case and the map has it in lower case. Type 1 takes the text as hex,
  // so "7f" is one byte, not a decimal number.
  EXPECT_EQ(place(R"({"0":{"100A":{"data":"7f"}}})", d), 0);
  EXPECT_EQ(d.hex().substr(8, 2), "7f");
  // 154.3 lb in tenths of a kilogram: 1543 x 0.4536 = 699.9, truncated.
  EXPECT_EQ(place(R"({"0":{"2001":{"data":"154.3","unit":8208}}})", d), 0);
  EXPECT_EQ(d.hex().substr(8, 4), "02bb");
  EXPECT_EQ(place(R"({"0":{"100e":{"data":"20240501103000"}}})", d), 0);
  EXPECT_EQ(d.hex().substr(8, 6), "07e805");
  // Kept because the clipped write further down succeeds and changes the image; it is restored
  // from here before the next comparison.
  Data before = d;
  // A unit that can't be converted to the one in the map is refused with 13, the same code as text
  // that is not a number.
  EXPECT_EQ(place(R"({"0":{"2001":{"data":"1","unit":4144}}})", d), 13);
  EXPECT_EQ(place(R"({"0":{"1001":{"data":"1.2.3"}}})", d), 13);
  EXPECT_EQ(place(R"({"0":{"1001":{"data":"99999"}}})", d), 0);  // 999990 clipped to 16 bits
  d = before;
  // Item ffff and user 5 are not in the map. Such entries are passed over without an error and
  // without touching the image.
  EXPECT_EQ(place(R"({"0":{"ffff":{"data":"1"}},"5":{"1001":{"data":"1"}}})", d), 0);
  EXPECT_EQ(d, before);
  EXPECT_EQ(place(R"({"0":{"1001":"x"}})", d), 12);
  EXPECT_EQ(place(R"({"0":{"1001":{}}})", d), 12);
  Data wrong(3, 0);
  // The image length is checked even when there is nothing to place, and the code is 15 here, not
  // the 9 of the checksum writer.
  EXPECT_EQ(place(R"({})", wrong), 15);
}

// A birthday is a day, not a moment: where the clocks went forward at midnight that day, the day
// still reaches the device and comes back from it, for each format version. Days that no
// calendar has stay refused.
class MemoryMapBirthdayTest : public ::testing::Test {
 protected:
  // Each case below switches the default zone, and a failed ASSERT leaves the test in the middle
  // of that loop.
  void TearDown() override { platform::TimeZone::setDefault(std::nullopt); }
};

TEST_F(MemoryMapBirthdayTest, ADayWhoseMidnightTheClocksSkippedIsWrittenAndReadBack) {
  struct Case {
    const char* zone;
    const char* day;    // yyyyMMdd
    const char* bytes;  // year, month, day as the device keeps them
  };
  const Case cases[] = {
      {"America/Sao_Paulo", "19901021", "07c60a15"}, {"America/Sao_Paulo", "20181104", "07e20b04"},
      {"America/Santiago", "20220911", "07e6090b"},  {"Asia/Beirut", "20240331", "07e8031f"},
      {"America/Sao_Paulo", "19901022", "07c60a16"},  // an ordinary day beside them
  };
  struct Version {
    const char* otherInfo;
    const char* read;
    const char* write;
  };
  // The read and write maps describe the same bytes 8 to 11. For writing, the year is at word 4,
  // and month and day share word 5: bits 8 to 15 are byte 10, bits 0 to 7 are byte 11, so writing
  // one must keep the other. Version 2 marks a date with valueType 1, version 1 with dataType 10.
  const Version versions[] = {
      {R"({"formatVersion":2})",
       R"({"user0":{"1005":{"valueType":1,"value":{"year":{"addressOffset":8,"size":2},
           "month":{"addressOffset":10},"day":{"addressOffset":11}}}}})",
       R"({"user0":{"1005":{"valueType":1,"value":{"year":{"addressOffset":4,"size":2},
           "month":{"addressOffset":5,"size":2,"startBit":8,"bitSize":8},
           "day":{"addressOffset":5,"size":2,"startBit":0,"bitSize":8}}}}})"},
      {R"({"formatVersion":1})",
       R"({"user0":{"1005":{"dataType":10,"value":{"year":{"addressOffset":8,"size":2},
           "month":{"addressOffset":10},"day":{"addressOffset":11}}}}})",
       R"({"user0":{"1005":{"dataType":10,"value":{"year":{"addressOffset":4,"size":2},
           "month":{"addressOffset":5,"size":2,"startBit":8,"bitSize":8},
           "day":{"addressOffset":5,"size":2,"startBit":0,"bitSize":8}}}}})"},
  };
  for (const Version& version : versions) {
    auto a = makeAnalyzer(kIndexMap, version.otherInfo, version.read, version.write);
    for (const Case& c : cases) {
      // The analyzer already exists when the zone changes, so it has to use the default zone of
      // the moment of the call, not one remembered from its setup.
      platform::TimeZone::setDefault(platform::TimeZone::create(c.zone));
      const std::string at = std::string(c.zone) + " " + c.day + " " + version.otherInfo;
      Data image(16, 0);
      const std::string setting =
          std::string(R"({"0":{"1005":{"data":")") + c.day + R"(000000"}}})";
      EXPECT_EQ(a->setSettingInfoWriteIndex(&image, json(setting)).errorCode(), 0) << at;
      // Besides the four date bytes the image must stay zero: 8 bytes before them and 4 after make
      // up the 16 of this index.
      EXPECT_EQ(image.hex(), std::string("0000000000000000") + c.bytes + "00000000") << at;
      Value read = Value(a->parseSettingInfoIndex(&image))["0"]["1005"]["data"];
      // Stops here if the entry is missing, because the next line dereferences the text.
      ASSERT_TRUE(read.isString()) << at;
      EXPECT_EQ(*read.asString(), std::string(c.day) + "000000") << at;
    }
    // A day the month does not have is still refused, and the image is left as it was.
    platform::TimeZone::setDefault(platform::TimeZone::create("America/Sao_Paulo"));
    Data image(16, 0);
    EXPECT_EQ(
        a->setSettingInfoWriteIndex(&image, json(R"({"0":{"1005":{"data":"19900231000000"}}})"))
            .errorCode(),
        11);
    EXPECT_EQ(image, Data(16, 0));
    // Reading is milder than writing: the impossible day comes back as the text "0" and the rest
    // of the parse goes on.
    Data stored = hex("00000000 00000000 07c6021f 00000000");  // 31 February 1990
    EXPECT_EQ(*Value(a->parseSettingInfoIndex(&stored))["0"]["1005"]["data"].asString(), "0");
  }
}

}  // namespace
}  // namespace velmo
