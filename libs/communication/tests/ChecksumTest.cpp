#include <gtest/gtest.h>

#include "util/CRC.h"
#include "util/Utility.h"

namespace velmo {
namespace {

using platform::Data;

TEST(CRCTest, PublishedCheckValuesAndVectors) {
  struct Case {
    const char* text;
    uint16_t ccittFalse;
    uint16_t xmodem;
    uint32_t crc32;
  } cases[] = {
      {"123456789", 0x29B1, 0x31C3, 0xCBF43926},
      {"abc", 0x514A, 0x9DD6, 0x352441C2},
      {"", 0xFFFF, 0x0000, 0x00000000},
      {"a", 0x9D77, 0x7C87, 0xE8B7BE43},
  };
  for (const auto& c : cases) {
    Data data = Data::fromString(c.text);
    EXPECT_EQ(CRC::calcCRC16_CCITT(data), c.ccittFalse) << c.text;
    EXPECT_EQ(CRC::calcCRC16_CCITT_Left(data), c.xmodem) << c.text;
    EXPECT_EQ(CRC::calcCRC32(data), c.crc32) << c.text;
  }
}

TEST(CRCTest, ByteStepFollowsReflectedPolynomial) {
  // One byte through the running value equals the whole CRC-32 of that byte.
  uint32_t running = CRC::crcByteData(0xFFFFFFFF, 'a', 0xEDB88320);
  EXPECT_EQ(running ^ 0xFFFFFFFF, 0xE8B7BE43u);
  EXPECT_EQ(CRC::crcByteData(0, 0, 0xEDB88320), 0u);
}

TEST(UtilityTest, CheckSBCC) {
  Data productIndex(16, 0x00);
  struct Case {
    Data productIndex;
    Data block;
    int64_t size;
    bool ok;
  } cases[] = {
      {productIndex, {0x12, 0x34, 0x56, 0xA9}, 4, true},
      {productIndex, {0x12, 0x34, 0x56, 0xA8}, 4, false},
      // Product index bytes 7 to 10 take part.
      {Data{0, 0, 0, 0, 0, 0, 0, 0x01, 0x02, 0x04, 0x08, 0, 0, 0, 0, 0},
       {0x00, 0xF0, static_cast<uint8_t>(~(0x0F ^ 0xF0))},
       3,
       true},
      // Short inputs fail instead of reading outside the buffers.
      {Data(10, 0x00), {0x12, 0x34, 0x56, 0xA9}, 4, false},
      {productIndex, {0x56, 0xA9}, 4, false},
      {productIndex, {0xFF}, 1, false},
      {productIndex, {}, 0, false},
      {productIndex, {0x56, 0xA9}, -3, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Utility::checkSBCC(cases[i].productIndex, cases[i].block, cases[i].size), cases[i].ok)
        << "case " << i;
}

}  // namespace
}  // namespace velmo
