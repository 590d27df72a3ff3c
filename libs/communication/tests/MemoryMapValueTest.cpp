/*
 * Checks how the memory-map analyzer turns raw bytes into numbers, dates, masks and unit codes,
 * and which named exception it raises when a map or its data does not fit. The larger tests are
 * tables: a JSON map and a few bytes go into one analyzer call, and the result or the exception
 * name is compared. Format versions 1 and 2 read the same keys differently, so many rows choose
 * between two analyzers. Analyzers are built anew in each test that needs one; the default time
 * zone is the shared state, and the test that changes it also resets it.
 */
#include <gtest/gtest.h>

#include "MemoryMapTestSupport.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/foundation/TimeZone.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Value;
using testsupport::hex;
using testsupport::json;
using testsupport::makeAnalyzer;

// Sixteen characters describe two bytes: the parity letter stands for the top bit and the ones for
// the fifteen data bits. With O the number of set bits, parity bit included, must be odd; with E
// it must be even.
const std::string kO15 = "O" + std::string(15, '1');
const std::string kE15 = "E" + std::string(15, '1');

TEST(MemoryMapModelTest, FreshAnalyzerAndLoading) {
  MBRTMemoryMapAnalyzer a;
  EXPECT_FALSE(a.isReady());
  EXPECT_EQ(a.formatVersion(), 1);
  EXPECT_EQ(a.getByteOrder(), 0);
  EXPECT_EQ(a.getReverseInfo(), 0);
  EXPECT_FALSE(a.getMemoryMap().isPresent());
  // An empty definition and an absent value are both answered with false instead of an exception.
  EXPECT_FALSE(a.setEquipmentDefinitionInfoWithDictionary(Value(platform::Dictionary())));
  EXPECT_FALSE(a.setOtherInfoWithDictionary(Value()));

  a.setSettingReadIndexConvertFormatInfoWithDictionary(json("{}"));
  a.setSettingWriteIndexConvertFormatInfoWithDictionary(json(R"({"updateRequiredBlocks":[1]})"));
  a.setVitalDataIndexesConvertFormatInfoWithDictionary(json("{}"));
  // The three index documents are not enough; the analyzer becomes ready once the other-info
  // document follows, although the only equipment definition offered returned false.
  EXPECT_FALSE(a.isReady());
  // A format version written as text is ignored: typed reads treat it as absent.
  a.setOtherInfoWithDictionary(json(R"({"formatVersion":"2","byteOrder":1,"reverseSendData":1})"));
  EXPECT_TRUE(a.isReady());
  EXPECT_EQ(a.formatVersion(), 1);
  EXPECT_EQ(a.getByteOrder(), 1);
  EXPECT_EQ(a.getReverseInfo(), 1);
  EXPECT_EQ(a.getUpdateRequiredBlocks(), Value(platform::Array{1}));
  EXPECT_FALSE(a.getUpdateOptionalBlocks().isPresent());
}

TEST(MemoryMapModelTest, DigitStringsAndBinaryText) {
  // A true answer does not promise a usable number: "-" and "--" pass as well. A blank or an empty
  // text fails.
  struct {
    const char* text;
    bool digits;
  } cases[] = {{"123", true},  {"-12", true},  {"-", true}, {"--", true},
               {"12a", false}, {" 12", false}, {"", false}};
  for (auto& c : cases)
    EXPECT_EQ(MBRTMemoryMapAnalyzer::isDigitString(c.text), c.digits) << c.text;
  EXPECT_FALSE(MBRTMemoryMapAnalyzer::isDigitStringCallFromID(Value(12)));
  EXPECT_EQ(MBRTMemoryMapAnalyzer::hexToBinary("0F"), "00001111");
  EXPECT_EQ(MBRTMemoryMapAnalyzer::hexToBinary(""), "");
  EXPECT_FALSE(MBRTMemoryMapAnalyzer::hexToBinary("0g"));
  // Groups of four are taken from the left and an incomplete last group is dropped: 0001 1111 0
  // gives "1f". Grouping from the right would give "03e".
  EXPECT_EQ(MBRTMemoryMapAnalyzer::binaryToHex("000111110"), "1f");
  EXPECT_FALSE(MBRTMemoryMapAnalyzer::binaryToHex("0002"));
  auto date = MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate("20240229235959");
  ASSERT_TRUE(date);
  EXPECT_EQ(MBRTMemoryMapAnalyzer::convertFromNSDateToNSString(*date), "20240229235959");
  // A day that the month does not have is refused, not rolled over into March.
  EXPECT_FALSE(MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate("20240230000000"));
  // In turn: month 13, hour 24, thirteen characters instead of fourteen, a letter among the
  // digits, and year zero.
  for (const char* bad :
       {"20241301000000", "20240101240000", "2024010100000", "202401010000x0", "00000101000000"})
    EXPECT_FALSE(MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate(bad)) << bad;
}

TEST(MemoryMapModelTest, RecordTimesFollowThePhonesZone) {
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  // Skipped when the clocks go forward: no such local time.
  EXPECT_FALSE(MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate("20240331023000"));
  // Repeated when they go back: the earlier instant (00:30 UTC).
  auto repeated = MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate("20241027023000");
  ASSERT_TRUE(repeated);
  // 02:30 is read with the summer offset of two hours. The later reading, one hour from UTC, would
  // be 3600 seconds more, 1729992600.
  EXPECT_EQ(repeated->timeIntervalSince1970, 1729989000.0)
      << std::fixed << repeated->timeIntervalSince1970;
  EXPECT_EQ(MBRTMemoryMapAnalyzer::convertFromNSDateToNSString(*repeated), "20241027023000");
  platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
  EXPECT_EQ(MBRTMemoryMapAnalyzer::convertFromNSDateToNSString(platform::Date(0)),
            "19700101000000");
  // The default zone outlives the test, so the override has to be removed before other tests
  // convert dates.
  platform::TimeZone::setDefault(std::nullopt);
}

TEST(MemoryMapBitLayoutTest, MasksAndPointerFields) {
  // The last character is bit 0. In "OF11" the two ones give 0x3 and the F, third from the right,
  // gives 0x4.
  EXPECT_EQ(MBRTMemoryMapAnalyzer::createBitMask("OF11", '1'), 0x3u);
  EXPECT_EQ(MBRTMemoryMapAnalyzer::createBitMask("OF11", 'F'), 0x4u);
  // A layout longer than 32 characters still yields a 32-bit mask.
  EXPECT_EQ(MBRTMemoryMapAnalyzer::createBitMask(std::string(40, '1'), '1'), 0xFFFFFFFFu);
  // Just one of the two runs of three ones counts. A mask of all the ones would be 0xE7.
  EXPECT_EQ(MBRTMemoryMapAnalyzer::createUseBitMask("0011100111"), 7u);
  EXPECT_EQ(MBRTMemoryMapAnalyzer::createUseBitMask("0000"), 0u);
  EXPECT_EQ(MBRTMemoryMapAnalyzer::getParityRule("E111"), 1);
  EXPECT_EQ(MBRTMemoryMapAnalyzer::getParityRule("O111"), 0);
  EXPECT_EQ(MBRTMemoryMapAnalyzer::getParityRule("0111"), -1);

  auto big = makeAnalyzer("{}", R"({"byteOrder":0})");
  auto little = makeAnalyzer("{}", R"({"byteOrder":1})");
  Data d = hex("0102");
  EXPECT_EQ(big->getDataPointerWithByteData(&d, 2, 0), 0x0102);
  EXPECT_EQ(little->getDataPointerWithByteData(&d, 2, 0), 0x0201);
  // Two bytes from offset 1 would run past the two-byte buffer. Bad ranges, a zero size and null
  // data all answer -1, not an exception.
  EXPECT_EQ(big->getDataPointerWithByteData(&d, 2, 1), -1);
  EXPECT_EQ(big->getDataPointerWithByteData(&d, 0, 0), -1);
  EXPECT_EQ(big->getDataPointerWithByteData(nullptr, 1, 0), -1);
  Data nine(9, 0);
  EXPECT_EQ(big->getDataPointerWithByteData(&nine, 9, 0), -1);  // wider than 8 bytes: refused
}

TEST(MemoryMapBitLayoutTest, ParityChecksAndClearValues) {
  auto a = makeAnalyzer("{}");
  // One set bit in total, the parity bit itself: right for the O layout, wrong for the E layout.
  // The error count grows across calls until clearParityError.
  Data d = hex("8000");
  a->checkParity(kO15, 0, d);
  EXPECT_EQ(a->getParityError(), 0);
  a->checkParity(kE15, 0, d);
  EXPECT_EQ(a->getParityError(), 1);
  a->checkParity(std::string(16, '1'), 0, d);  // no parity rule: not counted
  a->checkParity(kE15, 1, d);                  // beyond the data: not counted
  EXPECT_EQ(a->getParityError(), 1);
  a->clearParityError();
  EXPECT_EQ(a->getParityError(), 0);

  // The parity bit is added only when the count of ones needs it: 3 has two ones, so O sets 0x8000
  // and E does not; 7 has three, so it is the other way round.
  EXPECT_EQ(a->getUnsetCleaerValue(3, kO15), 0x8003u);
  EXPECT_EQ(a->getUnsetCleaerValue(7, kO15), 7u);
  EXPECT_EQ(a->getUnsetCleaerValue(3, kE15), 3u);
  EXPECT_EQ(a->getUnsetCleaerValue(7, kE15), 0x8007u);
}

TEST(MemoryMapBitLayoutTest, ReadIndexParityCountsAndRecordsThePointerArea) {
  auto a = makeAnalyzer(R"({"index_setting_pointer_unsend_size":"4",
      "index_1_data_pointer_bit_layout":")" +
                        kO15 + R"(",
      "index_1_data_pointer_byte_offset_in_read":"0",
      "index_1_num_of_unsend_bit_layout":")" +
                        kO15 + R"(",
      "index_1_num_of_unsend_byte_offset_in_read":"2",
      "index_2_data_pointer_byte_offset_in_read":"-1",
      "index_3_data_pointer_byte_offset_in_read":"0"})");
  // The %ld stands for 1, 2, 3 and so on. Counting stops at the "-1" of index 2, so index 3 is not
  // counted although its offset is valid.
  EXPECT_EQ(a->getNumOfSetting("index_%ld_data_pointer_byte_offset_in_read"), 1);
  // 8000 has one set bit and 8003 has three, both odd as O demands. The ff lies beyond the
  // four-byte pointer area.
  a->checkParityInReadIndex(hex("8000 8003 ff"));
  EXPECT_EQ(a->getParityError(), 0);
  EXPECT_EQ(a->getParityErrorBinary(), "");
  // Zero and two set bits both break the O rule, giving two errors. The recorded text is the
  // four-byte area as hex, without the trailing ff.
  a->checkParityInReadIndex(hex("0000 0003 ff"));
  EXPECT_EQ(a->getParityError(), 2);
  EXPECT_EQ(a->getParityErrorBinary(), "00000003");
}

TEST(MemoryMapValueMapTest, BitFieldsSignednessAndOffsets) {
  auto v1 = makeAnalyzer("{}");
  auto v2 = makeAnalyzer("{}", R"({"formatVersion":2})");
  struct Case {
    std::shared_ptr<MBRTMemoryMapAnalyzer> a;
    const char* map;
    const char* bytes;
    // In version 1 this base counts only when the map has an addressOffset: base 6 with "{}" still
    // reads byte 0, while addressOffset 2 reads byte 8.
    int64_t offset;
    // In version 1 this flag decides about the sign, which is taken from the top bit of the field
    // itself: four set bits give -1 with the flag and 15 without.
    int64_t signedFlag;
    // Worked results: the calculate list runs in order, 7 * 10 + 5 = 75. The function steps stop
    // at the missing calculate1, so the result is 7 * 3 = 21 and 100 is not added. A converted
    // "12.9" is cut to 12, and 4, which the table lacks, passes unchanged.
    int64_t expected;
  } cases[] = {
      {v1, R"({"size":2})", "1234", 0, 0, 0x1234},
      {v1, R"({"size":2,"byteOrder":1})", "1234", 0, 0, 0x3412},
      {v1, "{}", "ff", 0, 0, 255},
      {v1, "{}", "ff", 0, 1, -1},
      {v1, R"({"startBit":4,"bitSize":4})", "ff", 0, 1, -1},
      {v1, R"({"startBit":4,"bitSize":4})", "ff", 0, 0, 15},
      {v2, R"({"signed":1})", "ff", 0, 0, -1},
      {v2, "{}", "ff", 0, 1, 255},  // outside version 1 the map's "signed" decides
      {v1, "{}", "01 00 00 00 00 00 07 00 09", 6, 0, 1},
      {v1, R"({"addressOffset":2})", "00 00 00 00 00 00 00 00 09", 6, 0, 9},
      {v1, R"({"size":8})", "80 00 00 00 00 00 00 01", 0, 0, INT64_MIN + 1},
      {v2, R"({"literal":3})", "", 0, 0, 3},
      {v1, R"({"literal":3})", "05", 0, 0, 5},  // not a key of version 1: a bit field at byte 0
      {v2, R"({"size":1,"convert":{"3":"12.9"}})", "03", 0, 0, 12},
      {v2, R"({"size":1,"convert":{"3":"12.9"}})", "04", 0, 0, 4},
      {v2, R"({"calculate":[{"operation":2,"rightValue":{"literal":10}},
                            {"operation":0,"rightValue":{"literal":5}}]})",
       "07", 0, 0, 75},
      {v1, R"({"function":{"calculate0":{"operation":2,"value":3},
                           "calculate2":{"operation":0,"value":100}}})",
       "07", 0, 0, 21},
      {v1, R"({"function":{"calculate0":{"operation":4,"value":0}}})", "07", 0, 0, 7},
      {v1, R"({"function":{"calculate0":{"operation":1,
                 "rightValue":{"dataType":3,"value":{"addressOffset":1}}}}})",
       "0a ff", 0, 0, 10 - 255},
      {v1, R"({"if":{"leftValue":{"addressOffset":0},"rightValue":{"addressOffset":1},
                     "relationalOperation":"<=","true":{"addressOffset":2},
                     "false":{"addressOffset":3}}})",
       "01 02 0a 0b", 0, 0, 10},
  };
  int i = 0;
  for (auto& c : cases) {
    Data d = hex(c.bytes);
    EXPECT_EQ(c.a->getValueFromByteData(json(c.map), d, c.offset, c.signedFlag), c.expected)
        << "case " << i;
    ++i;
  }
}

TEST(MemoryMapValueMapTest, NamedErrors) {
  auto v1 = makeAnalyzer("{}");
  auto v2 = makeAnalyzer("{}", R"({"formatVersion":2})");
  struct Case {
    std::shared_ptr<MBRTMemoryMapAnalyzer> a;
    const char* map;
    const char* bytes;
    // The name is what tells the errors apart. A size or address given as text raises here, a
    // field from bit 6 to bit 9 does not fit one byte, and division by zero raises
    // functionException in version 1.
    const char* name;
  } cases[] = {
      {v1, "null", "00", "decompositionInfoException"},
      {v1, R"({"size":2,"addressOffset":3})", "00 00 00 00", "sizeException"},
      {v1, R"({"size":"2"})", "00 00", "sizeException"},
      {v1, R"({"addressOffset":"1"})", "00 00", "addressException"},
      {v1, R"({"startBit":6,"bitSize":4})", "00", "getBitDataException"},
      {v1, R"({"size":9})", "00 00 00 00 00 00 00 00 00", "getBitDataException"},
      {v1, R"({"bitSize":-1})", "00", "decompositionInfoException"},
      {v1, R"({"size":0})", "00", "getBitDataException"},
      {v2, R"({"literal":"3"})", "00", "literalException"},
      {v2, R"({"variable":3})", "00", "VariableException"},
      {v1, R"({"if":{"leftValue":{},"rightValue":{},"relationalOperation":"=<",
                     "true":{},"false":{}}})",
       "00", "ifMapException"},
      {v1, R"({"function":{"calculate0":{"operation":3,"value":0}}})", "07", "functionException"},
      {v1, R"({"function":{"calculate0":{"operation":9,"value":1}}})", "07", "functionException"},
      {v2, R"({"calculate":[{"operation":4,"rightValue":{"literal":0}}]})", "07",
       "calculateException"},
      {v2, R"({"calculate":[{"operation":0}]})", "07", "calculateException"},
      {v2, R"({"calculate":[1]})", "07", "calculateException"},
  };
  int i = 0;
  for (auto& c : cases) {
    Data d = hex(c.bytes);
    // EXPECT_THROW could not look at the name, so the exception is caught by hand. ADD_FAILURE
    // records a row that returned normally and lets the remaining rows run.
    try {
      c.a->getValueFromByteData(json(c.map), d, 0, 0);
      ADD_FAILURE() << "case " << i << " did not raise";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), c.name) << "case " << i;
    }
    ++i;
  }
}

TEST(MemoryMapValueMapTest, RelationalOperationsAndDivisionByZero) {
  // The operands must be compared as signed numbers; read as unsigned, -1 would be the largest
  // value and both "<=" and ">=" would flip.
  EXPECT_TRUE(MBRTMemoryMapAnalyzer::getRelationalOperation(Value("<="), -1, 1));
  EXPECT_TRUE(MBRTMemoryMapAnalyzer::getRelationalOperation(Value("!="), -1, 1));
  EXPECT_FALSE(MBRTMemoryMapAnalyzer::getRelationalOperation(Value(">="), -1, 1));
  EXPECT_THROW(MBRTMemoryMapAnalyzer::getRelationalOperation(Value("=<"), 0, 0),
               platform::Exception);
  EXPECT_THROW(MBRTMemoryMapAnalyzer::getRelationalOperation(Value(), 0, 0), platform::Exception);
  auto a = makeAnalyzer("{}", R"({"formatVersion":2})");
  Data d = hex("07");
  try {
    // The third argument is the running value, the left side of the division, here 1 / 0.
    a->getValueWithCalculateMap(json(R"({"operation":3,"rightValue":{"literal":0}})"), d, 1, 0);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.name(), "divByZeroException");
  }
  // The one quotient that does not fit 64 bits wraps instead of trapping.
  EXPECT_EQ(a->getValueWithCalculateMap(json(R"({"operation":3,"rightValue":{"literal":-1}})"), d,
                                        INT64_MIN, 0),
            INT64_MIN);
}

TEST(MemoryMapValueMapTest, UnitCodesFromFields) {
  auto a = makeAnalyzer("{}", R"({"formatVersion":2})");
  Data d = hex("00 01");
  // Byte 1 holds 01, which selects the key "1". Without a convert table there is no unit and no
  // error, but an address past the data raises.
  EXPECT_EQ(
      a->getUnitFromByteData(json(R"({"addressOffset":1,"convert":{"0":"2003","1":"2010"}})"), d),
      "2010");
  EXPECT_FALSE(a->getUnitFromByteData(json(R"({"addressOffset":1})"), d));
  EXPECT_THROW(a->getUnitFromByteData(json(R"({"addressOffset":2})"), d), platform::Exception);
}

TEST(MemoryMapValueMapTest, CounterFormReadsRepeatCounters) {
  auto a = makeAnalyzer("{}", R"({"formatVersion":2})");
  Data d = hex("00");
  // A counter name that no repeat has set reads as 0. The name must be text, as the number 3
  // raises VariableException in NamedErrors.
  EXPECT_EQ(a->getValueFromByteData(json(R"({"variable":"n"})"), d, 0, 0), 0);
}

}  // namespace
}  // namespace velmo
