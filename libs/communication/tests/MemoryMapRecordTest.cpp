/*
 * Decodes measurement records from hex bytes and JSON maps and checks the resulting dictionaries,
 * keyed by user ID. A main index is parsed first; its result is then handed to the parse of a sub
 * index, which takes date and sequence number from it and adds or replaces items. That order
 * matters, because a sub index has no date of its own and fails without the main record. Format
 * version 1 and 2 differ in item syntax and in what a sub index may overwrite. The metadata tests
 * call the inner parsers directly, with nested repeats that must stay inside the record.
 */
#include <gtest/gtest.h>

#include "MemoryMapTestSupport.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"

namespace velmo {
namespace {

using platform::Array;
using platform::Data;
using platform::Value;
using testsupport::hex;
using testsupport::json;
using testsupport::LogRecorder;
using testsupport::makeAnalyzer;

// Record of index 1: year (2 bytes), month, day, hour, minute, sequence, value 1, value 2.
// Sub index 2 (dependentID 1) adds item 2003 from its own 2-byte record.
const char* kRecordMap = R"({"data_1_size":"9","data_2_size":"2","data_3_size":"9",
    "index_1_data_pointer_max":"9","index_2_data_pointer_max":"19"})";
// These offsets count bytes within the record. There is no field for seconds, so the dates
// expected below end in 00.
const char* kDate = R"({"year":{"size":2},"month":{"addressOffset":2},"day":{"addressOffset":3},
    "hour":{"addressOffset":4},"minute":{"addressOffset":5}})";

// Index 4 depends on index 0, which the map does not define, so its parent lookup must fail. Index
// 3 has the same date layout as index 1 but sets getNoTimeData, which lets a record through
// without a readable date.
std::string vitalIndexes(const char* version1Items) {
  return std::string(R"({"vitalDataIndex1":{"userID":1,"startDate":)") + kDate +
         R"(,"sequenceNo":{"addressOffset":6},"measurementData":)" + version1Items +
         R"(},"vitalDataIndex2":{"dependentID":1,"measurementData":{
              "2003":{"value":{"addressOffset":0},"unit":"0001","index":1},
              "2001":{"value":{"addressOffset":1},"unit":"0002","index":2}}},
            "vitalDataIndex3":{"userID":0,"getNoTimeData":1,"startDate":)" +
         kDate +
         R"(,"measurementData":{"2001":{"value":{"addressOffset":7}}}},
            "vitalDataIndex4":{"dependentID":0,"measurementData":{}}})";
}

TEST(MemoryMapRecordTest, MainRecordThenSubIndexMerge) {
  auto a = makeAnalyzer(kRecordMap, "{}", "{}", "{}",
                        vitalIndexes(R"({"2001":{"value":{"addressOffset":7},"unit":"5010"},
                                         "200A":{"value":{"addressOffset":8},"dataType":3,
                                                 "convert":{"200":"-1"}}})"));
  // The record holds exactly the 9 bytes of data_1_size: 0x07e8 is 2024, then 1 May, 10:30,
  // sequence 0x2a = 42, and the values 0x78 = 120 and 0xc8 = 200. The last two arguments become
  // totalNo and ordinalNo.
  auto main =
      a->parseVitalDataWithVitalDataIndexID(1, hex("07e8 05 01 0a 1e 2a 78 c8"), Value(), 10, 3);
  ASSERT_TRUE(main);
  ASSERT_EQ(main->keys(), (std::vector<std::string>{"1"}));
  Value r = main->get("1");
  EXPECT_EQ(r["startDate"], Value("20240501103000"));
  EXPECT_EQ(r["endDate"], Value("20240501103000"));
  EXPECT_EQ(r["sequenceNo"], Value(42));
  EXPECT_EQ(r["totalNo"], Value(10));
  EXPECT_EQ(r["ordinalNo"], Value(3));
  EXPECT_EQ(r["2001"]["measurement"], Value(120));
  EXPECT_EQ(r["2001"]["unit"], Value(0x5010));
  // The convert table is looked up with the raw value in decimal: 0xc8 is 200, which maps to -1.
  EXPECT_EQ(r["200a"]["measurement"], Value(-1));  // upper-case code keyed in lower case

  // The whole dictionary of the main parse goes in, not just the user's entry; the sub index finds
  // its user through dependentID. The zeros passed here do not replace the totalNo of 10 already
  // stored.
  auto merged = a->parseVitalDataWithVitalDataIndexID(2, hex("05 07"), Value(*main), 0, 0);
  ASSERT_TRUE(merged);
  Value m = merged->get("1");
  EXPECT_EQ(m["startDate"], Value("20240501103000"));
  EXPECT_EQ(m["sequenceNo"], Value(42));
  EXPECT_EQ(m["2003"]["measurement"], Value(5));
  EXPECT_EQ(m["2001"]["measurement"], Value(7));  // version 1: the sub index's value wins
  // In version 1 maps the item's "index" supplies the exponent.
  EXPECT_EQ(m["2001"]["exponent"], Value(2));
  EXPECT_EQ(m["2001"]["unit"], Value(2));
  EXPECT_EQ(m["totalNo"], Value(10));
}

TEST(MemoryMapRecordTest, FailuresAreClear) {
  auto a = makeAnalyzer(kRecordMap, "{}", "{}", "{}",
                        vitalIndexes(R"({"2001":{"value":{"addressOffset":7}}})"));
  LogRecorder log;
  struct {
    int64_t index;
    const char* bytes;
    const char* message;
  } cases[] = {
      {1, "07e8 05 01 0a 1e 2a 78", "byteData length error."},
      {4, "00", "dependentVitalDataIndexConvertFormat is undefiend"},
      {9, "00", "vitalDataIndexConvertFormat is undefiend"},
      {1, "07e8 0d 01 0a 1e 2a 78 00", "get startDate/endDate error."},
      {2, "05 07", "startDateMap is null."},
  };
  for (auto& c : cases) {
    // Without this, a message left by an earlier row could satisfy the check of a later one.
    log.clear();
    EXPECT_FALSE(a->parseVitalDataWithVitalDataIndexID(c.index, hex(c.bytes), Value(), 0, 0))
        << c.message;
    EXPECT_TRUE(log.contains(c.message)) << c.message;
  }
  // A record without a readable date passes when the index allows it.
  auto noTime =
      a->parseVitalDataWithVitalDataIndexID(3, hex("0000 00 00 00 00 00 63 00"), Value(), 1, 1);
  ASSERT_TRUE(noTime);
  // The record is kept under user 0 with its values, and the startDate key is absent rather than
  // empty.
  EXPECT_FALSE(noTime->get("0").contains("startDate"));
  EXPECT_EQ(noTime->get("0")["2001"]["measurement"], Value(0x63));
  // A sub index whose user has a record without a start date.
  platform::Dictionary user{{"1", Value(platform::Dictionary{{"sequenceNo", 1}})}};
  // Unlike the "startDateMap is null." row, the user's entry exists here but holds a sequence
  // number alone, which ends in a different message.
  log.clear();
  EXPECT_FALSE(a->parseVitalDataWithVitalDataIndexID(2, hex("05 07"), Value(user), 0, 0));
  EXPECT_TRUE(log.contains("get date error."));
  MBRTMemoryMapAnalyzer none;
  EXPECT_FALSE(none.parseVitalDataWithVitalDataIndexID(1, hex("00"), Value(), 0, 0));
}

TEST(MemoryMapRecordTest, VersionTwoItemsRepeatedValuesAndUnits) {
  // Same bytes and items as the second analyzer below, plus item 3002. One item with a bad unit is
  // enough to lose the whole record, including the readable 3001.
  auto a = makeAnalyzer(R"({"data_1_size":"12"})", R"({"formatVersion":2})", "{}", "{}",
                        R"({"vitalDataIndex1":{"userID":0,"getNoTimeData":1,"startDate":{},
      "measurementData":{
        "3001":{"measurements":{"addressStep":4,"repeatTimes":3,
                                "value":[{"addressOffset":0},{"addressOffset":2}]},
                "exponent":-1,"unit":{"addressOffset":1,"convert":{"1":"2010","0":"2003"}}},
        "3002":{"measurement":{"value":{"addressOffset":0,"size":2}},"unit":"xyz"},
        "3003":{"measurement":{"value":{"addressOffset":20}}}}}})");
  auto rec = a->parseVitalDataWithVitalDataIndexID(1, hex("0a 01 0b 00 0c 00 0d 00 0e 00 0f 00"),
                                                   Value(), 0, 0);
  // "xyz" is no unit code: the record fails with a clear error.
  EXPECT_FALSE(rec);

  auto b = makeAnalyzer(R"({"data_1_size":"12"})", R"({"formatVersion":2})", "{}", "{}",
                        R"({"vitalDataIndex1":{"userID":0,"getNoTimeData":1,"startDate":{},
      "measurementData":{
        "3001":{"measurements":{"addressStep":4,"repeatTimes":3,
                                "value":[{"addressOffset":0},{"addressOffset":2}]},
                "exponent":-1,"unit":{"addressOffset":1,"convert":{"1":"2010","0":"2003"}}},
        "3003":{"measurement":{"value":{"addressOffset":20}}}}}})");
  rec = b->parseVitalDataWithVitalDataIndexID(1, hex("0a 01 0b 00 0c 00 0d 00 0e 00 0f 00"),
                                              Value(), 0, 0);
  ASSERT_TRUE(rec);
  Value item = rec->get("0")["3001"];
  // Three repeats in steps of 4, with fields at 0 and 2 inside each, read bytes 0, 2, 4, 6, 8 and
  // 10. The values are listed repeat by repeat, so their order is that of the record.
  EXPECT_EQ(item["measurements"], Value(Array{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(item["exponent"], Value(-1));
  // The unit byte at offset 1 holds 1, which the convert table turns into the hex code 2010.
  EXPECT_EQ(item["unit"], Value(0x2010));
  EXPECT_FALSE(rec->get("0")["3003"].contains("measurement"));  // unreadable value: no measurement
  // A step of 0 is refused even for a single repeat. The next call has a valid step but asks for
  // far more repeats than its one byte can hold, and must be refused as well.
  EXPECT_FALSE(b->parseMeasurementsValueWithMap(json(R"({"addressStep":0,"repeatTimes":1,
      "value":[{}]})"),
                                                hex("00")));
  EXPECT_FALSE(b->parseMeasurementsValueWithMap(json(R"({"addressStep":1,"repeatTimes":2147483647,
      "value":[{}]})"),
                                                hex("00")));
}

// Outside format version 1 a sub index's item takes over only the measurement: the main record's
// exponent and unit stay, and its metadata list grows by the sub index's entries. The compiled
// decoding and the map-reading one agree on it.
TEST(MemoryMapRecordTest, VersionTwoSubIndexKeepsTheMainExponentAndUnit) {
  // Item 3001 appears in both indexes with different exponent, unit and metadata, so the merge has
  // to choose; item 3002 exists in the sub index alone and is simply added.
  const std::string indexes = std::string(R"({"vitalDataIndex1":{"userID":1,"startDate":)") +
                              kDate +
                              R"(,"sequenceNo":{"addressOffset":6},"measurementData":{
        "3001":{"measurement":{"value":{"addressOffset":7}},"exponent":-1,"unit":"2010",
                "metaData":[{"dividedInterval":{"literal":5},"dividedData":[]}]}}},
      "vitalDataIndex2":{"dependentID":1,"measurementData":{
        "3001":{"measurement":{"value":{"addressOffset":0}},"exponent":2,"unit":"0001",
                "metaData":[{"dividedInterval":{"literal":7},"dividedData":[]}]},
        "3002":{"measurement":{"value":{"addressOffset":1}}}}}})";
  auto a = makeAnalyzer(R"({"data_1_size":"8","data_2_size":"2"})", R"({"formatVersion":2})", "{}",
                        "{}", indexes);
  auto main =
      a->parseVitalDataWithVitalDataIndexID(1, hex("07e8 05 01 0a 1e 2a 78"), Value(), 2, 1);
  ASSERT_TRUE(main);
  // Both passes start from the same main result. The count of 2 metadata entries in the second
  // pass also shows that the first merge did not grow the list held in main.
  for (bool planned : {true, false}) {
    SCOPED_TRACE(planned ? "planned" : "map-reading");
    const Data sub = hex("05 06");
    auto merged = planned ? a->parseVitalDataWithVitalDataIndexID(2, sub, Value(*main), 0, 0)
                          : a->parseVitalDataWithoutPlan(2, sub, Value(*main), 0, 0);
    ASSERT_TRUE(merged);
    Value item = merged->get("1")["3001"];
    EXPECT_EQ(item["measurement"], Value(5));
    EXPECT_EQ(item["exponent"], Value(-1));
    EXPECT_EQ(item["unit"], Value(0x2010));
    ASSERT_EQ(item["metaData"].count(), 2u);
    EXPECT_EQ(item["metaData"][1]["dividedInterval"], Value(7));
    // Item 3002 declares no unit and has no main item to take one from, so it gets 0.
    EXPECT_EQ(merged->get("1")["3002"]["unit"], Value(0));
    EXPECT_EQ(merged->get("1")["sequenceNo"], Value(42));
  }
}

TEST(MemoryMapMetaDataTest, TimeSlotsOffsetsRepeatsAndSums) {
  auto a = makeAnalyzer("{}", R"({"formatVersion":2})");
  // Bytes: slots 30, 1350 and 1320 as 2-byte fields, each followed by length and value.
  Data d = hex("001e 05 05 0546 06 07 0528 07 09");
  // The slot is a minute of the day, and timeOffset is its distance forward from the start date.
  // From 22:30 (minute 1350), slot 30 is 120 minutes on, slot 1350 is 0, and slot 1320 has just
  // passed, so it counts as the next day's: 1440 - 30 = 1410.
  Value map = json(R"({"dividedInterval":{"literal":15},
      "dividedData":[{"dividedDetails":[{"timeSlot":{"addressOffset":0,"size":2},
                                         "timeLength":{"addressOffset":2},
                                         "detailMeasurement":{"addressOffset":3}}],
                      "dividedDetailsRepeat":{"count":3,"addressStep":4},
                      "representMeasurement":{"sumFlag":1}}]})");
  auto meta = a->parseMetaDataWithMap(map, d, std::string("20240501223000"));
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->get("offsetStartDate"), Value("20240501223000"));
  EXPECT_EQ(meta->get("dividedInterval"), Value(15));
  Value divided = meta->get("dividedData")[0];
  EXPECT_EQ(divided["representMeasurement"], Value(5 + 7 + 9));
  EXPECT_EQ(divided["dividedDetails"][0]["timeOffset"], Value(120));
  EXPECT_EQ(divided["dividedDetails"][1]["timeOffset"], Value(0));
  EXPECT_EQ(divided["dividedDetails"][2]["timeOffset"], Value(1410));
  EXPECT_EQ(divided["dividedDetails"][2]["timeLength"], Value(7));

  // A time slot can't be turned into an offset without a start date, so the parse fails instead of
  // assuming one.
  EXPECT_FALSE(a->parseMetaDataWithMap(map, d, std::nullopt));
}

TEST(MemoryMapMetaDataTest, NestedRepeatsPublishCounters) {
  auto a = makeAnalyzer("{}", R"({"formatVersion":2})");
  Data d(40, 0);
  // Each byte holds its own address, so a measurement read from it shows directly which address
  // the two repeats arrived at.
  for (size_t i = 0; i < d.size(); ++i)
    d[i] = static_cast<uint8_t>(i);
  Value details = json(R"([{"timeOffset":{"variable":"outer"},"timeLength":{"variable":"inner"},
                            "detailMeasurement":{"addressOffset":0}}])");
  Value inner = json(R"({"count":3,"addressStep":4,"countKey":"inner"})");
  auto list = a->parseDividedDataWithMaps(
      Value(Array{Value(
          platform::Dictionary{{"dividedDetails", details}, {"dividedDetailsRepeat", inner}})}),
      d, json(R"({"count":3,"addressStep":10,"countKey":"outer"})"), 0);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  Value detail = (*list)[1]["dividedDetails"][2];
  // Counters start at 0: entry [1] of the outer list and entry [2] of the inner one publish the
  // values 1 and 2, which the "variable" fields below pick up by their countKey.
  EXPECT_EQ(detail["detailMeasurement"], Value(18));  // 10 x 1 + 4 x 2
  EXPECT_EQ(detail["timeOffset"], Value(1));
  EXPECT_EQ(detail["timeLength"], Value(2));
  EXPECT_TRUE(a->repeatCountDictionary().empty());  // counters are gone after the walk

  // A count of 0 is a valid repeat and yields an empty list, which is different from a failure.
  auto none = a->parseDividedDataWithMaps(Value(Array{}), d, json(R"({"count":0})"), 0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // A negative offset fails the detail with a clear message.
  LogRecorder log;
  EXPECT_FALSE(
      a->parseDividedDetailWithMap(json(R"({"timeOffset":{"literal":-1},"timeLength":{"literal":1},
               "detailMeasurement":{"literal":1}})"),
                                   d, 0, 0));
  EXPECT_TRUE(log.contains("timeOffset = -1, timeLength = 1"));
}

// A memory map that repeats without bound is refused at once, with a line that says why: every
// repeat stays inside the bytes of the record it walks.
TEST(MemoryMapMetaDataTest, RepeatsBeyondTheRecordAreRefusedBeforeAnyWork) {
  auto a = makeAnalyzer("{}", R"({"formatVersion":2})");
  Data d(16, 1);
  Value details = json(R"([{"timeOffset":{"literal":0},"timeLength":{"literal":1},
                            "detailMeasurement":{"addressOffset":0}}])");
  // Large counts, a count above 32 bits, a step whose product overflows 64 bits, and a negative
  // step. The row with count 18 and step 0 never leaves the first byte, yet it is refused: the
  // count itself is limited by the record size, not just the last address.
  const char* hostile[] = {
      R"({"count":2147483647,"addressStep":0})",
      R"({"count":4294967298,"addressStep":1})",  // once read as 2
      R"({"count":18,"addressStep":0})",         R"({"count":3,"addressStep":9223372036854775807})",
      R"({"count":5,"addressStep":-8})",
  };
  for (const char* repeat : hostile) {
    SCOPED_TRACE(repeat);
    LogRecorder log;
    // As the repeat of the details, and as the repeat of the divided data around them.
    auto divided =
        platform::Dictionary{{"dividedDetails", details}, {"dividedDetailsRepeat", json(repeat)}};
    EXPECT_FALSE(a->parseDividedDataWithMaps(Value(Array{Value(divided)}), d, Value(), 0));
    EXPECT_TRUE(log.contains("beyond the record of 16 bytes"));
    auto plain = platform::Dictionary{{"dividedDetails", details}};
    EXPECT_FALSE(a->parseDividedDataWithMaps(Value(Array{Value(plain)}), d, json(repeat), 0));
    // A refused walk must leave no counters behind, or the next walk could resolve a "variable"
    // from them.
    EXPECT_TRUE(a->repeatCountDictionary().empty());
  }
  // The largest walks the record allows still run.
  auto most = a->parseDividedDataWithMaps(
      Value(Array{Value(platform::Dictionary{{"dividedDetails", details}})}), d,
      json(R"({"count":16,"addressStep":1})"), 0);
  // With 16 repeats of step 1 the last one reads byte 15, the final byte of the record.
  ASSERT_TRUE(most);
  EXPECT_EQ(most->size(), 16u);
}

}  // namespace
}  // namespace velmo
