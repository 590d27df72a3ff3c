/*
 * Checks the byte-level half of the record access protocol: static builders turn a query into the
 * bytes to write, and a parser turns the bytes a device sends back into a response. Both are plain
 * conversions, so no driver, link or listener takes part and the tests can run in any order. A
 * query that cannot be expressed, or bytes that are no valid answer, gives an empty result instead
 * of a guess.
 */
#include <gtest/gtest.h>

#include "stp/ZKMSigRacp.h"

namespace velmo {
namespace {

using platform::Data;
using R = ZKMSigRacp;

TEST(StpRacpTest, RequestBuilders) {
  EXPECT_EQ(R::requestDataReportStoredRecordsOfAllRecords(), (Data{0x01, 0x01}));
  EXPECT_EQ(R::requestDataReportNumberOfStoredRecordsOfAllRecords(), (Data{0x04, 0x01}));
  EXPECT_EQ(R::requestDataReportSequenceNumberOfLatestRecord(), (Data{0x10, 0x00}));
  EXPECT_EQ(R::requestDataDeleteStoredRecords(), (Data{0x02, 0x01}));
  // The sequence number follows filter type 01 as two bytes, low byte first: 5 becomes 05 00 and
  // 0x1234 becomes 34 12.
  EXPECT_EQ(R::requestDataReportStoredRecordsOfGreaterThanOrEqualTo(5),
            (Data{0x01, 0x03, 0x01, 0x05, 0x00}));
  EXPECT_EQ(R::requestDataReportStoredRecordsOfGreaterThanOrEqualTo(0xFFFF),
            (Data{0x01, 0x03, 0x01, 0xFF, 0xFF}));
  EXPECT_EQ(R::requestDataReportNumberOfStoredRecordsOfGreaterThanOrEqualTo(0x1234),
            (Data{0x04, 0x03, 0x01, 0x34, 0x12}));
  EXPECT_EQ(R::requestDataReportNumberOfStoredRecordsOfGreaterThanOrEqualTo(0),
            (Data{0x04, 0x03, 0x01, 0x00, 0x00}));
}

TEST(StpRacpTest, OperandsThe16BitFieldCannotCarryAreRefused) {
  // Cut to 16 bits, 0x10000 would become 0 and silently ask for every record, so such numbers
  // yield no packet. The limits of int64_t and -1 are refused too.
  for (int64_t n : {int64_t{0x10000}, int64_t{0x12345}, int64_t{-1}, INT64_MAX, INT64_MIN}) {
    EXPECT_FALSE(R::requestDataReportStoredRecordsOfGreaterThanOrEqualTo(n)) << n;
    EXPECT_FALSE(R::requestDataReportNumberOfStoredRecordsOfGreaterThanOrEqualTo(n)) << n;
  }
}

TEST(StpRacpTest, RequestPackets) {
  struct Case {
    R::Request request;
    std::optional<Data> expected;
  };
  // Each request is opCode, operator, filter type and sequence number, with 0xFF and -1 for parts
  // not given. Pairs with no packet form give nullopt.
  const Case cases[] = {
      {{0x03, 0x01, 0xFF, -1}, std::nullopt},  // abort is not used
      {{0x02, 0x03, 0x01, 5}, std::nullopt},
      {{0x01, 0x02, 0xFF, -1}, std::nullopt},
      {{0x04, 0x05, 0xFF, -1}, std::nullopt},
      {{0x01, 0x03, 0x07, 2}, Data{0x01, 0x03, 0x01, 0x02, 0x00}},  // filter type is always 01
      {{0x10, 0x07, 0xFF, -1}, Data{0x10, 0x07}},
      {{0x05, 0x01, 0xFF, -1}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.request.getPacket(), c.expected) << c.request.toString();
  EXPECT_EQ(R::Request(0x01, 0x03, 0x01, 5).toString(),
            "RACP.Request{opCode=1, operator=3, filterType=1, sequenceNumber=5}");
}

TEST(StpRacpTest, Responses) {
  auto count = R::parseResponse(Data{0x05, 0x00, 0x0A, 0x00});
  ASSERT_TRUE(count);
  EXPECT_EQ(count->opCode, 0x05);
  EXPECT_EQ(count->numberOfRecords, 10);
  // Fields an answer does not carry keep their "none" values: 0xFF for codes, -1 for numbers.
  EXPECT_EQ(count->requestOpCode, 0xFF);
  EXPECT_EQ(count->responseValue, 0xFF);
  EXPECT_EQ(count->sequenceNumber, -1);
  EXPECT_EQ(R::parseResponse(Data{0x05, 0x00, 0xFF, 0xFF})->numberOfRecords, 65535);

  // The extra fifth byte 0x99 is ignored; only a short answer is refused, as the three-byte one
  // below shows.
  auto code = R::parseResponse(Data{0x06, 0x00, 0x01, 0x01, 0x99});
  ASSERT_TRUE(code);
  EXPECT_EQ(code->requestOpCode, 0x01);
  EXPECT_EQ(code->responseValue, 0x01);
  EXPECT_EQ(code->numberOfRecords, -1);
  EXPECT_EQ(code->sequenceNumber, -1);
  EXPECT_EQ(code->toString(),
            "RACP.Response{opCode=6, requestOpCode=1, responseValue=1, numberOfRecords=-1, "
            "sequenceNumber=-1}");

  auto latest = R::parseResponse(Data{0x11, 0x00, 0x34, 0x12});
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->sequenceNumber, 0x1234);
  EXPECT_EQ(latest->numberOfRecords, -1);
  // The last sequence number is a record, not "none".
  EXPECT_EQ(R::parseResponse(Data{0x11, 0x00, 0xFF, 0xFF})->sequenceNumber, 65535);

  EXPECT_FALSE(R::parseResponse(Data{0x06, 0x00, 0x01}));
  EXPECT_FALSE(R::parseResponse(Data{0x07, 0x00, 0x00, 0x00}));
  EXPECT_FALSE(R::parseResponse(Data{0x01, 0x01, 0x00, 0x00}));
  EXPECT_FALSE(R::parseResponse(Data{}));
  EXPECT_FALSE(R::parseResponse(std::nullopt));
}

}  // namespace
}  // namespace velmo
