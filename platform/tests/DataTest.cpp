#include <gtest/gtest.h>

#include <optional>

#include "platform/foundation/Data.h"

using platform::Data;

TEST(Data, HexInAndOut) {
  struct Case {
    const char* text;
    std::optional<Data> bytes;
  };
  const Case cases[] = {
      {"", Data{}},
      {"00ff10", Data{0x00, 0xFF, 0x10}},
      {"ABcd", Data{0xAB, 0xCD}},
      {"01 02:03-04", Data{1, 2, 3, 4}},
      {"abc", std::nullopt},   // odd count
      {"0g", std::nullopt},    // not a digit
      {"0 1", std::nullopt},   // separator inside a pair
      {"0x01", std::nullopt},  // prefixes are not hex
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Data::fromHex(c.text), c.bytes);
  }
  EXPECT_EQ((Data{0x0A, 0xFF}).hex(), "0aff");
  EXPECT_EQ((Data{0x0A, 0xFF}).hex(true), "0AFF");
}

TEST(Data, ReadsInBothByteOrders) {
  const Data d{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
  EXPECT_EQ(d.readUInt16LE(0), 0x0201);
  EXPECT_EQ(d.readUInt16BE(0), 0x0102);
  EXPECT_EQ(d.readUInt24LE(1), 0x040302u);
  EXPECT_EQ(d.readUInt32LE(5), 0x09080706u);
  EXPECT_EQ(d.readUInt32BE(5), 0x06070809u);
  EXPECT_EQ(d.readUInt64LE(1), 0x0908070605040302u);
  EXPECT_EQ(d.readUInt64BE(0), 0x0102030405060708u);
  EXPECT_EQ(d.readUInt(8, 1, false), 0x09u);
}

TEST(Data, OutOfRangeReadsFailCleanly) {
  const Data d{1, 2, 3, 4};
  struct Case {
    size_t offset;
    size_t width;
  };
  const Case failing[] = {{3, 2}, {4, 1}, {0, 5}, {SIZE_MAX, 2}, {SIZE_MAX - 1, 4}, {0, 0}, {0, 9}};
  for (const Case& c : failing) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.width));
    EXPECT_EQ(d.readUInt(c.offset, c.width, true), std::nullopt);
  }
  EXPECT_EQ(d.readUInt32LE(1), std::nullopt);
  EXPECT_EQ(d.readUInt64LE(0), std::nullopt);
  EXPECT_EQ(d.at(4), std::nullopt);
  EXPECT_EQ(Data().readUInt16LE(0), std::nullopt);
}

TEST(Data, SlicesCheckTheirBounds) {
  const Data d{1, 2, 3, 4};
  struct Case {
    size_t offset;
    size_t length;
    std::optional<Data> expected;
  };
  const Case cases[] = {
      {0, 4, Data{1, 2, 3, 4}},
      {1, 2, Data{2, 3}},
      {4, 0, Data{}},
      {3, 1, Data{4}},
      {3, 2, std::nullopt},
      {5, 0, std::nullopt},
      {1, SIZE_MAX, std::nullopt},
      {SIZE_MAX, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
    EXPECT_EQ(d.slice(c.offset, c.length), c.expected);
  }
  EXPECT_EQ(d.suffix(2), (Data{3, 4}));
  EXPECT_EQ(d.suffix(4), Data{});
  EXPECT_EQ(d.suffix(5), std::nullopt);
}

TEST(Data, WritesInBothByteOrders) {
  Data d;
  d.appendUInt16LE(0xF0A0);
  d.appendUInt32BE(0x01020304);
  d.appendUInt(0x0A0B0C, 3, true);
  EXPECT_EQ(d.hex(), "a0f0010203040c0b0a");
  EXPECT_TRUE(d.writeUInt(1, 0xBEEF, 2, false));
  EXPECT_EQ(d.hex(), "a0beef0203040c0b0a");
  EXPECT_FALSE(d.writeUInt(8, 0xFFFF, 2, true));
  EXPECT_FALSE(d.writeUInt(SIZE_MAX, 1, 1, true));
  EXPECT_EQ(d.hex(), "a0beef0203040c0b0a");
  // Widths beyond eight bytes pad the value with zero bytes on its high side.
  Data wide;
  wide.appendUInt(0x0102, 10, false);
  EXPECT_EQ(wide.hex(), "00000000000000000102");
  Data wideLE;
  wideLE.appendUInt(0x0102, 10, true);
  EXPECT_EQ(wideLE.hex(), "02010000000000000000");
}
