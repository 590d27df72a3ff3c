/*
 * Computes the checksums over whole buffers: one by table, two bit by bit. They hold no running
 * state between calls.
 */
#include "util/CRC.h"

#include <array>

namespace velmo {

namespace {

// CRC-16/CCITT-FALSE by table, most significant bit first.
constexpr std::array<uint16_t, 256> makeCcittTable() {
  std::array<uint16_t, 256> table{};
  // Entry i is the register after shifting byte i through eight steps. For i = 1, 0x0100 reaches
  // 0x8000 after seven shifts, and the eighth drops the top bit and leaves 0x1021.
  for (uint32_t i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
    table[i] = crc;
  }
  return table;
}

constexpr std::array<uint16_t, 256> kCcittTable = makeCcittTable();

}  // namespace

uint16_t CRC::calcCRC16_CCITT(const platform::Data& data) {
  uint16_t crc = 0xFFFF;
  // The register's top byte XOR the data byte picks the entry. From 0xFFFF, byte 0xFF picks entry
  // 0, which is 0, and leaves 0xFF00. Empty data returns 0xFFFF.
  for (uint8_t byte : data)
    crc = static_cast<uint16_t>((crc << 8) ^ kCcittTable[((crc >> 8) ^ byte) & 0xFF]);
  return crc;
}

uint16_t CRC::calcCRC16_CCITT_Left(const platform::Data& data) {
  uint16_t crc = 0x0000;
  for (uint8_t byte : data) {
    for (int bit = 7; bit >= 0; --bit) {
      bool dataBit = (byte >> bit) & 1;
      bool top = (crc & 0x8000) != 0;
      crc = static_cast<uint16_t>(crc << 1);
      // Comparing the outgoing bit with the data bit saves appending 16 zero bits to the message.
      // A single byte 0x01 gives 0x1021.
      if (top != dataBit)
        crc ^= 0x1021;
    }
  }
  return crc;
}

uint32_t CRC::crcByteData(uint32_t calc, uint8_t data, uint32_t magicNum) {
  for (int bit = 0; bit < 8; ++bit) {
    bool dataBit = (data >> bit) & 1;
    bool low = (calc & 1) != 0;
    calc >>= 1;
    if (low != dataBit)
      calc ^= magicNum;
  }
  return calc;
}

// The complement is applied here and not in crcByteData, whose result is still a running value.
// Empty data returns 0.
uint32_t CRC::calcCRC32(const platform::Data& data) {
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t byte : data)
    crc = crcByteData(crc, byte, 0xEDB88320);
  return crc ^ 0xFFFFFFFF;
}

}  // namespace velmo
