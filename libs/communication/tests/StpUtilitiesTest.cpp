/*
 * Pins down the conversions in StpUtil with fixed inputs and exact expected results: integers,
 * sfloats, hex and UTF-8 text, rounding and dates. Conversions that can fail return an optional,
 * so one comparison checks both that a value came back and which one; convertStringToSfloat16
 * throws instead, and its test catches by exception name. The byte and number tests share no state
 * and can run in whatever order. The date tests depend on the process-wide default time zone and
 * so run on a fixture that sets Berlin first and resets the platform afterwards.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/foundation/Error.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "stp/ZKMStpUtilities.h"

namespace velmo {
namespace {

using platform::Data;
using StpUtil = ZKMStpUtilities;

// The arguments are buffer, offset and byte order. Order 0 takes the first byte as the lowest,
// order 1 as the highest: the bytes 72 F0 at offset 3 give 0xF072 and 0x72F0.
TEST(StpUtilitiesTest, IntegerReadsByByteOrderAndOffset) {
  Data bytes{0xAA, 0xFF, 0xFF, 0x72, 0xF0, 0x12, 0x34};
  // The same two FF bytes are read twice, so only the signedness of the result type separates -1
  // from 65535.
  EXPECT_EQ(StpUtil::convertByteToInt16(bytes, 1, 0), -1);
  EXPECT_EQ(StpUtil::convertByteToUint16(bytes, 1, 0), 65535);
  EXPECT_EQ(StpUtil::convertByteToUint16(bytes, 3, 0), 0xF072);
  EXPECT_EQ(StpUtil::convertByteToUint16(bytes, 3, 1), 0x72F0);
  // Order 5 reads like order 1, so callers may not count on an unknown order being refused.
  EXPECT_EQ(StpUtil::convertByteToUint16(bytes, 3, 5), 0x72F0);
  // Three bytes, 72 F0 12, with the last as the highest: 0x12F072. The result must come without
  // sign extension or a stray fourth byte.
  EXPECT_EQ(StpUtil::convertByteToUint24(bytes, 3, 0), 0x12F072u);
  // Offset 3 plus four bytes ends exactly at the buffer's size of 7, the last position where a
  // 32-bit read still fits.
  EXPECT_EQ(StpUtil::convertByteToUint32(bytes, 3, 0), 0x3412F072u);
  EXPECT_EQ(StpUtil::convertByteToUint32(bytes, 3, 1), 0x72F01234u);
  // The cast is needed because the literal 0xAA is the int 170, while the signed byte read back is
  // -86.
  EXPECT_EQ(StpUtil::convertByteToInt8(bytes, 0), static_cast<int8_t>(0xAA));
  EXPECT_EQ(StpUtil::convertByteToUint8(bytes, 0), 0xAA);
}

// A read that would need a byte beyond the buffer gives no value, rather than one built from the
// bytes that are there. With three bytes, a 16-bit read at offset 2 needs index 3 and a 24-bit
// read at offset 1 needs it too.
TEST(StpUtilitiesTest, ReadsPastTheEndFailCleanly) {
  Data bytes{0x01, 0x02, 0x03};
  EXPECT_FALSE(StpUtil::convertByteToUint16(bytes, 2, 0));
  EXPECT_FALSE(StpUtil::convertByteToInt16(bytes, 3, 0));
  EXPECT_FALSE(StpUtil::convertByteToUint24(bytes, 1, 0));
  EXPECT_FALSE(StpUtil::convertByteToUint32(bytes, 0, 0));
  EXPECT_FALSE(StpUtil::convertByteToSfloat16(bytes, 2, 0));
  // An offset equal to the size is already outside: the last readable index is 2.
  EXPECT_FALSE(StpUtil::convertByteToInt8(bytes, 3));
  EXPECT_FALSE(StpUtil::convertByteToUint8(Data{}, 0));
  // The largest size_t plus 2 wraps around to 1, so a bounds check written as offset + 2 <= size
  // would accept this offset. The check has to be made without that addition.
  EXPECT_FALSE(StpUtil::convertByteToUint16(bytes, std::numeric_limits<size_t>::max(), 0));
}

// The writers change the buffer in place and report by bool whether the value fitted. The steps
// build on each other: each expected buffer includes what earlier writes left behind.
TEST(StpUtilitiesTest, Writers) {
  Data four(4);
  EXPECT_TRUE(StpUtil::convertUint16ToByte(0x1234, four, 1, 0));
  EXPECT_EQ(four, (Data{0x00, 0x34, 0x12, 0x00}));
  // Order 1 puts 12 at index 2 and 34 at index 3; the 34 at index 1 is still the one from the
  // write before.
  EXPECT_TRUE(StpUtil::convertUint16ToByte(0x1234, four, 2, 1));
  EXPECT_EQ(four, (Data{0x00, 0x34, 0x12, 0x34}));
  EXPECT_TRUE(StpUtil::convertUint32ToByte(0x01020304, four, 0, 0));
  EXPECT_EQ(four, (Data{4, 3, 2, 1}));
  EXPECT_TRUE(StpUtil::convertUint32ToByte(0x01020304, four, 0, 1));
  EXPECT_EQ(four, (Data{1, 2, 3, 4}));
  // Two bytes at offset 3, or four at offset 1, would pass the end of a four-byte buffer. Both
  // must be refused before the first byte is stored, which the unchanged buffer below proves.
  EXPECT_FALSE(StpUtil::convertUint16ToByte(0xFFFF, four, 3, 0));
  EXPECT_FALSE(StpUtil::convertUint32ToByte(0xFFFFFFFF, four, 1, 0));
  EXPECT_EQ(four, (Data{1, 2, 3, 4}));
}

// The 16 bits hold a signed 4-bit exponent above a signed 12-bit mantissa. 72 F0 in order 0 is
// 0xF072: exponent F is -1, mantissa 0x072 is 114, so the value is 114 * 10^-1 = 11.4.
TEST(StpUtilitiesTest, SfloatDecoding) {
  struct Case {
    Data bytes;
    int64_t byteOrder;
    // Mantissa first, then the power of ten.
    ZKMStpSFloat expected;
    // Special codes still decode to a mantissa and an exponent, so a caller must ask isSpecial()
    // before computing with them. They are the mantissas -2048 to -2046, 2046 and 2047 at exponent
    // 0; 2045 is an ordinary number.
    bool special;
  };
  const Case cases[] = {
      {{0x72, 0xF0}, 0, {114, -1}, false},  // 11.4
      {{0xF0, 0x72}, 1, {114, -1}, false},  {{0x00, 0x80}, 0, {0, -8}, false},
      {{0xFF, 0x7F}, 0, {-1, 7}, false},    {{0xFF, 0x77}, 0, {2047, 7}, false},
      {{0x01, 0x08}, 0, {-2047, 0}, true},  // reserved
      {{0xFF, 0x07}, 0, {2047, 0}, true},   // not a number
      {{0x00, 0x08}, 0, {-2048, 0}, true},  // not at this resolution
      {{0xFE, 0x07}, 0, {2046, 0}, true},   // +infinity
      {{0x02, 0x08}, 0, {-2046, 0}, true},  // -infinity
      {{0xFF, 0x17}, 0, {2047, 1}, false},  // the same mantissa at another exponent is a number
      {{0x00, 0x18}, 0, {-2048, 1}, false}, {{0xFD, 0x07}, 0, {2045, 0}, false},
  };
  for (const auto& c : cases) {
    auto value = StpUtil::convertByteToSfloat16(c.bytes, 0, c.byteOrder);
    // Stops here on a missing value because the next lines dereference it; the hex text names the
    // failing row.
    ASSERT_TRUE(value) << c.bytes.hex();
    EXPECT_EQ(*value, c.expected) << c.bytes.hex();
    EXPECT_EQ(value->isSpecial(), c.special) << c.bytes.hex();
  }
}

// The digits without the point become the mantissa and the number of fraction digits the negative
// exponent: 0.05 gives 5 and -2. The mantissa here is a 64-bit integer, not the 12 bits of the
// encoded form, so the limits tested are those of int64_t. The minimum has no positive
// counterpart, so a parser can't build the magnitude as a signed number and negate it at the end.
TEST(StpUtilitiesTest, DecimalTextToSfloat) {
  struct Case {
    const char* text;
    ZKMStpSFloat expected;
  };
  const Case cases[] = {
      {"36.5", {365, -1}},
      {"120", {120, 0}},
      {"0.05", {5, -2}},
      {"12345.678", {12345678, -3}},
      {"-1.5", {-15, -1}},
      {"+7.25", {725, -2}},
      {"-0.5", {-5, -1}},
      {"9223372036854775807", {std::numeric_limits<int64_t>::max(), 0}},
      {"-922337203685477580.8", {std::numeric_limits<int64_t>::min(), -1}},
      // Leading zeros of a long fraction do not count against the mantissa.
      {"0.00000000000000000000000000001234567890123456789", {1234567890123456789, -47}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StpUtil::convertStringToSfloat16(c.text), c.expected) << c.text;

  // A sign may stand only in front, and a point needs digits on both sides. 9223372036854775808 is
  // one more than the largest mantissa. The last text has as many significant digits as the
  // accepted long fraction, but its mantissa is above the limit, so counting digits is not enough.
  for (const char* bad : {"1.", ".5", "1.2.3", "", "-", "abc", "1e3", " 1", "1.-5", "1.+5", "--1",
                          "9223372036854775808", "12345678901234567890.5",
                          "0.00000000000000000000000000009234567890123456789"}) {
    try {
      StpUtil::convertStringToSfloat16(bad);
      // Without this line a call that returned normally would skip the catch block and pass
      // unnoticed.
      ADD_FAILURE() << "no exception for \"" << bad << "\"";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), "StringFormatException") << bad;
      EXPECT_EQ(e.reason(), "String can not convert sfloat, because of format error");
    }
  }
  // Absent text raises a different exception from malformed text, so callers can tell the two
  // apart by name.
  try {
    StpUtil::convertStringToSfloat16(std::nullopt);
    ADD_FAILURE() << "no exception for no text";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.name(), "NullPointerException");
    EXPECT_EQ(e.reason(), "stringValue is nil");
  }
}

// Output is lower case without separators, while input takes both cases. Input is read in pairs of
// characters.
TEST(StpUtilitiesTest, HexTextAndReversal) {
  EXPECT_EQ(StpUtil::convertionDataToString(Data{0x01, 0x02, 0x0A, 0xFF}), "01020aff");
  EXPECT_EQ(StpUtil::convertionDataToString(Data{}), "");

  EXPECT_EQ(StpUtil::hexStringToData("01aBfF"), (Data{0x01, 0xAB, 0xFF}));
  EXPECT_EQ(StpUtil::hexStringToData("0a1"), (Data{0x0A}));  // a trailing odd character is ignored
  // A lone character forms no pair, so the result is empty data, which is still a value and not a
  // failure.
  EXPECT_EQ(StpUtil::hexStringToData("f"), Data{});
  EXPECT_EQ(StpUtil::hexStringToData(""), Data{});
  // Both characters of a pair must be hex digits. Parsing each pair with strtol would let " 0" and
  // "-1" through, and would read "0x" as 0.
  for (const char* bad : {"zz", "0g", "g0", "01 02", "-1", "0x"})
    EXPECT_FALSE(StpUtil::hexStringToData(bad)) << bad;

  EXPECT_EQ(StpUtil::reverseByteOrder(Data{1, 2, 3}), (Data{3, 2, 1}));
  EXPECT_EQ(StpUtil::reverseByteArray(Data{1, 2, 3}), (Data{3, 2, 1}));
  EXPECT_EQ(StpUtil::reverseByteArray(Data{}), Data{});
}

// In convertNumToArray order 0 puts the highest byte first, the opposite of order 0 in the readers
// and writers above. Swapping one for the other reverses the bytes.
TEST(StpUtilitiesTest, NumberToBytesAndRounding) {
  EXPECT_EQ(StpUtil::convertNumToArray(0x123456, 0, 3), (Data{0x12, 0x34, 0x56}));
  EXPECT_EQ(StpUtil::convertNumToArray(0x123456, 1, 3), (Data{0x56, 0x34, 0x12}));
  // A size too small for the number keeps its lowest bytes: 0x123456 in one byte is 56.
  EXPECT_EQ(StpUtil::convertNumToArray(0x123456, 0, 1), Data{0x56});
  EXPECT_EQ(StpUtil::convertNumToArray(-1, 0, 8), Data(8, 0xFF));
  // Sizes from 1 to 8 can be filled from a 64-bit number; 0, 9 and negative sizes give no value.
  EXPECT_FALSE(StpUtil::convertNumToArray(1, 0, 0));
  EXPECT_FALSE(StpUtil::convertNumToArray(1, 0, 9));
  EXPECT_FALSE(StpUtil::convertNumToArray(1, 0, -1));

  // Rounds to a multiple of the second argument. The results match adding half the step and then
  // dropping the incomplete step toward zero: 7.5 + 2.5 = 10 gives 10, -7 + 2.5 = -4.5 gives 0,
  // and -8 + 2.5 = -5.5 gives -5.
  EXPECT_EQ(StpUtil::round(7.4, 5), 5);
  EXPECT_EQ(StpUtil::round(7.5, 5), 10);
  EXPECT_EQ(StpUtil::round(-7, 5), 0);
  EXPECT_EQ(StpUtil::round(-8, 5), -5);
  // A step of 0 yields 0 instead of a division by zero.
  EXPECT_EQ(StpUtil::round(123.0, 0), 0);
  EXPECT_FALSE(StpUtil::round(std::numeric_limits<double>::quiet_NaN(), 5));
  EXPECT_FALSE(StpUtil::round(std::numeric_limits<double>::infinity(), 5));
  // Finite, but far beyond the range of a 64-bit integer, so it is refused like NaN and infinity.
  EXPECT_FALSE(StpUtil::round(1e300, 5));
}

// Text ends at the first zero byte, or at the end of the data if there is none. What comes before
// must be valid UTF-8, or the whole text is refused.
TEST(StpUtilitiesTest, ZeroTerminatedText) {
  EXPECT_EQ(StpUtil::convertByteToString(Data{0x41, 0x42, 0x00, 0x43}), "AB");
  EXPECT_EQ(StpUtil::convertByteToString(Data{0x00, 0x41}), "");
  EXPECT_EQ(StpUtil::convertByteToString(Data{0x41, 0x42}), "AB");
  EXPECT_EQ(StpUtil::convertByteToString(Data{0xC3, 0xA9, 0x00}), "\xC3\xA9");
  // C3 announces a second byte that is missing. The valid "A" before it is not returned on its
  // own.
  EXPECT_FALSE(StpUtil::convertByteToString(Data{0x41, 0xC3}));
  EXPECT_FALSE(StpUtil::convertByteToString(Data{0xFF, 0x00}));
  EXPECT_FALSE(StpUtil::convertByteToString(Data{0xC0, 0x80}));              // overlong
  EXPECT_FALSE(StpUtil::convertByteToString(Data{0xED, 0xA0, 0x80}));        // surrogate
  EXPECT_FALSE(StpUtil::convertByteToString(Data{0xF4, 0x90, 0x80, 0x80}));  // above StpUtil+10FFFF
  // A valid four-byte sequence, U+1F600, so the refusal above concerns the range and not the
  // length.
  EXPECT_EQ(StpUtil::convertByteToString(Data{0xF0, 0x9F, 0x98, 0x80}), "\xF0\x9F\x98\x80");
}

// The default time zone is shared by the whole process. The reset comes before the zone is set so
// that it cannot undo the choice, and again afterwards so that later tests do not inherit Berlin.
class StpTimeStampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  }
  void TearDown() override { platform::testing::resetAll(); }
};

// The text carries no zone and is read in the default one. Berlin is an hour ahead of UTC in
// January, so 09:00 becomes 08:00 UTC.
TEST_F(StpTimeStampTest, DateTextInThePhonesZone) {
  auto date = StpUtil::convertStringToDate("20240101090000");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->timeIntervalSince1970, 1704096000.0);  // 08:00 UTC
  // 2023 has no 29 February, 13 is no month, and the third text is one digit short of the fourteen
  // needed. None may roll over into a neighbouring date.
  for (const char* bad : {"20230229000000", "20241301000000", "2024010100000", "", "abc"})
    EXPECT_FALSE(StpUtil::convertStringToDate(bad)) << bad;
}

TEST_F(StpTimeStampTest, TimeStampFieldsOutOfRangeAreRefused) {
  auto date = StpUtil::convertDateTimeToDate(2024, 2, 29, 23, 59, 59);
  ASSERT_TRUE(date);
  EXPECT_EQ(date->timeIntervalSince1970, 1709247599.0);  // 22:59:59 UTC

  struct Case {
    // 64-bit fields let values such as -1 and 10000 reach the call without being narrowed into
    // range first.
    int64_t y, mo, d, h, mi, s;
  };
  // Each row breaks one limit. Days are checked against the length of their month, and the years
  // 1581 and 10000 both lie outside the accepted span. 1900 is divisible by 100 but not by 400, so
  // it had no 29 February.
  const Case refused[] = {
      {2023, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},  {2024, 13, 1, 0, 0, 0},
      {2024, 0, 1, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},   {0, 1, 1, 0, 0, 0},
      {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},  {2024, 1, 1, 0, 0, 60},
      {2024, 1, 1, -1, 0, 0}, {1581, 12, 31, 0, 0, 0}, {10000, 1, 1, 0, 0, 0},
      {1900, 2, 29, 0, 0, 0},
  };
  for (const auto& c : refused)
    EXPECT_FALSE(StpUtil::convertDateTimeToDate(c.y, c.mo, c.d, c.h, c.mi, c.s))
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
  // The counterpart to 1900: 2000 is divisible by 400 and therefore a leap year.
  EXPECT_TRUE(StpUtil::convertDateTimeToDate(2000, 2, 29, 0, 0, 0));
  // 02:30 on the spring-forward day does not exist in Berlin: moved forward by the hour.
  auto gap = StpUtil::convertDateTimeToDate(2024, 3, 31, 2, 30, 0);
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->timeIntervalSince1970, 1711848600.0);  // 01:30 UTC = 03:30 CEST
}

}  // namespace
}  // namespace velmo
