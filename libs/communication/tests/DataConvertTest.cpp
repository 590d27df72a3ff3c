#include <gtest/gtest.h>

#include "platform/foundation/Error.h"
#include "platform/foundation/TimeZone.h"
#include "util/DataExtention.h"
#include "util/DateExtention.h"
#include "util/QMVDataConvert.h"
#include "util/QMVEquipmentData.h"

namespace velmo {
namespace {

using platform::Data;
using C = QMVDataConvert;

TEST(DataConvertTest, IntegerReadsByByteOrder) {
  Data bytes{0x72, 0xF0, 0x12, 0x34};
  EXPECT_EQ(C::convertByteToUint16(bytes, 0), 0xF072);
  EXPECT_EQ(C::convertByteToUint16(bytes, 1), 0x72F0);
  EXPECT_EQ(C::convertByteToUint16(bytes, 7), 0x72F0);
  EXPECT_EQ(C::convertByteToInt16(bytes, 0), static_cast<int16_t>(0xF072));
  EXPECT_EQ(C::convertByteToUint32(bytes, 0), 0x3412F072u);
  EXPECT_EQ(C::convertByteToUint32(bytes, 1), 0x72F01234u);
  EXPECT_EQ(C::convertByteToInt8(bytes), static_cast<int8_t>(0x72));
  EXPECT_EQ(C::convertByteToUint8(Data{0xFE}), 0xFE);
}

TEST(DataConvertTest, ShortInputsFailCleanly) {
  Data one{0x01};
  EXPECT_FALSE(C::convertByteToUint16(one, 0));
  EXPECT_FALSE(C::convertByteToInt16(one, 1));
  EXPECT_FALSE(C::convertByteToUint32(Data{1, 2, 3}, 0));
  EXPECT_FALSE(C::convertByteToSfloat16(one, 0));
  EXPECT_FALSE(C::convertByteToInt8(Data{}));
  EXPECT_FALSE(C::convertByteToUint8(Data{}));
  Data small(1);
  EXPECT_FALSE(C::convertUint16ToByte(0x1234, small, 0));
  EXPECT_EQ(small, Data{0x00});
  EXPECT_FALSE(DataExtention::exGetDataWithSize(Data{1, 2, 3}, 2, 2));
  EXPECT_FALSE(DataExtention::exGetDataWithSize(Data{1, 2, 3}, -1, 0));
  EXPECT_EQ(DataExtention::exGetDataWithSize(Data{1, 2, 3}, 2, 1), (Data{2, 3}));
}

TEST(DataConvertTest, Writers) {
  Data two(2), four(4);
  EXPECT_TRUE(C::convertUint16ToByte(0x1234, two, 0));
  EXPECT_EQ(two, (Data{0x34, 0x12}));
  EXPECT_TRUE(C::convertUint16ToByte(0x1234, two, 1));
  EXPECT_EQ(two, (Data{0x12, 0x34}));
  EXPECT_TRUE(C::convertUint32ToByte(0x01020304, four, 0));
  EXPECT_EQ(four, (Data{4, 3, 2, 1}));
}

TEST(DataConvertTest, Sfloat) {
  EXPECT_EQ(C::convertByteToSfloat16(Data{0x72, 0xF0}, 0), (QMVSfloat{114, -1}));
  EXPECT_EQ(C::convertByteToSfloat16(Data{0xFF, 0x07}, 0), (QMVSfloat{2047, 0}));
  EXPECT_EQ(C::convertByteToSfloat16(Data{0x08, 0x00}, 1), (QMVSfloat{-2048, 0}));

  struct Case {
    const char* text;
    int64_t mantissa, exponent;
  } ok[] = {{"170.5", 1705, -1}, {"-12", -12, 0}, {"-1.5", -15, -1}, {"36.50", 3650, -2}};
  for (const auto& c : ok)
    EXPECT_EQ(C::convertStringToSfloat16(c.text), (QMVSfloat{c.mantissa, c.exponent})) << c.text;
  for (const char* bad : {"1.", ".5", "1.2.3", "", "abc", "1e3", "1.-5", "99999999999999999999"}) {
    try {
      C::convertStringToSfloat16(bad);
      ADD_FAILURE() << bad;
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), "StringFormatException") << bad;
      EXPECT_EQ(e.reason(), "String can not convert sfloat, because of format error");
    }
  }
}

TEST(DataConvertTest, HexAndText) {
  EXPECT_EQ(C::convertionDataToString(Data{0x0A, 0xBC}), "0abc");
  EXPECT_EQ(C::hexStringToData("0aBC1"), (Data{0x0A, 0xBC}));
  // A pair with anything but hexadecimal digits is refused, never turned into some byte.
  EXPECT_EQ(C::hexStringToData("zz12zz"), std::nullopt);
  EXPECT_EQ(C::hexStringToData("120g"), std::nullopt);
  EXPECT_EQ(C::reverseByteOrder(Data{1, 2, 3}), (Data{3, 2, 1}));
  EXPECT_EQ(C::convertByteToString(Data{'a', 'b', 0, 'c'}), "ab");
  EXPECT_EQ(C::convertByteToString(Data{'a', 'b'}), "ab");
  EXPECT_EQ(C::convertByteToString(Data{0xC3, 0xA9}), "\xC3\xA9");
  EXPECT_FALSE(C::convertByteToString(Data{0xC3}));
  EXPECT_FALSE(C::convertByteToString(Data{0xFF, 0x41}));
  EXPECT_EQ(C::convertHecToInt("1aG"), 0x1Au);
  EXPECT_EQ(C::convertHecToInt("0x10"), 0x10u);
  EXPECT_EQ(C::convertHecToInt("FFFFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(QMVEquipmentData::keyOfValue(0x1005), "1005");
  EXPECT_EQ(QMVEquipmentData::keyOfValue(0x10001012), "10001012");
  EXPECT_EQ(QMVEquipmentData::keyOfValue(0x0A), "a");
}

TEST(DataConvertTest, RoundAndNumberToBytes) {
  EXPECT_EQ(C::round(1707.4, 5), 1705);
  EXPECT_EQ(C::round(1707.5, 5), 1710);
  EXPECT_EQ(C::round(12.0, 1), 12);
  EXPECT_FALSE(C::round(1707.5, 0));
  EXPECT_FALSE(C::round(1e300, 5));
  EXPECT_FALSE(C::round(std::numeric_limits<double>::quiet_NaN(), 5));

  EXPECT_EQ(C::convertNumToArray(0x0ABCDE, 0, 3), (Data{0x0A, 0xBC, 0xDE}));
  EXPECT_EQ(C::convertNumToArray(0x0ABCDE, 1, 3), (Data{0xDE, 0xBC, 0x0A}));
  EXPECT_EQ(C::convertNumToArray(-1, 0, 8), Data(8, 0xFF));
  EXPECT_FALSE(C::convertNumToArray(1, 0, 0));
  EXPECT_FALSE(C::convertNumToArray(1, 0, 9));
}

TEST(DataConvertTest, DeviceTimeStampsRoundTripInTheLocalZone) {
  auto date = C::convertStringToDate("20240229235958");
  ASSERT_TRUE(date);
  auto c = DateExtention::getDataComponents(*date);
  EXPECT_EQ(c.year, 2024);
  EXPECT_EQ(c.month, 2);
  EXPECT_EQ(c.day, 29);
  EXPECT_EQ(c.hour, 23);
  EXPECT_EQ(c.minute, 59);
  EXPECT_EQ(c.second, 58);
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  auto tokyo = C::convertStringToDate("20240101090000");
  auto hour = DateExtention::exGetHour(platform::Date(1704067200));
  platform::TimeZone::setDefault(std::nullopt);
  ASSERT_TRUE(tokyo);
  EXPECT_EQ(tokyo->timeIntervalSince1970, 1704067200.0);
  EXPECT_EQ(hour, 9);
  for (const char* bad : {"20230229000000", "2024010100000", "202401010000000", "2024131200000x",
                          "20240101246000", ""})
    EXPECT_FALSE(C::convertStringToDate(bad)) << bad;
}

}  // namespace
}  // namespace velmo
