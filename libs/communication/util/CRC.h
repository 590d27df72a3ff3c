// CRC: the three check sums of the library. calcCRC16_CCITT is CRC-16/CCITT-FALSE (polynomial
// 0x1021, initial 0xFFFF, no reflection, no final XOR; check value 0x29B1), calcCRC16_CCITT_Left
// is CRC-16/XMODEM (polynomial 0x1021, initial 0, computed bit by bit, most significant bit first;
// check value 0x31C3) and calcCRC32 is the CRC-32 of ISO-HDLC and zlib (reflected polynomial
// 0xEDB88320, initial and final complement all ones; check value 0xCBF43926).
#pragma once

#include <cstdint>

#include "platform/foundation/Data.h"

namespace velmo {

class CRC {
 public:
  static uint16_t calcCRC16_CCITT(const platform::Data& data);
  static uint16_t calcCRC16_CCITT_Left(const platform::Data& data);
  static uint32_t calcCRC32(const platform::Data& data);
  // One byte into a running reflected CRC: eight steps, bit 0 of the byte first; each step shifts
  // the value right by one and XORs the polynomial when the value's bit 0 differed from the data
  // bit.
  static uint32_t crcByteData(uint32_t calc, uint8_t data, uint32_t magicNum);
};

}  // namespace velmo
