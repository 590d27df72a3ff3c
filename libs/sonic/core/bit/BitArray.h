// BitArray: the bits of a frame as they arrive, first bit first. Bit p is bit (7 - p mod 8) of byte
// p / 8, so the first bit received is the most significant bit of the first byte. Fields are read
// as unsigned numbers, first bit most significant, either raw or de-whitened through the mask (a
// pattern of maskWidth bits that repeats from maskOffset on, its most significant bit going with
// the first masked position). crc16 is the frame's check value over a range of de-whitened bits.
// Reads are checked: a range that ends before it starts or spans more than 64 bits throws
// invalid_argument "start=%d, end=%d"; a range outside the bits held throws out_of_range with the
// same message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonolink {

class BitArray {
 public:
  // Appends the lowest bit of b.
  void add(uint8_t b);
  // Removes every bit; the mask stays.
  void clear();
  // The number of bits held.
  int32_t size() const;

  // Sets the de-whitening mask; a width or pattern of 0 means no mask.
  void setMask(uint64_t pattern, int32_t offset, int32_t width);

  // The bits from start up to end (exclusive), first bit most significant, as they arrived.
  uint64_t getRawValue(int32_t start, int32_t end) const;
  // The mask bits for the positions from start up to end; 0 where there is no mask.
  uint64_t getMask(int32_t start, int32_t end) const;
  // The de-whitened value of the bits from start up to end.
  uint64_t getValue(int32_t start, int32_t end) const;
  // The 16-bit check value of the de-whitened bits from start up to end: reflected polynomial
  // 0xA6BC from 0xFFFF, complemented, low byte first (the way the frame carries it).
  uint16_t crc16(int32_t start, int32_t end) const;

  // The bits as "0" and "1" in groups of 8 separated by a blank; de-whitened or as they arrived.
  std::string toBitString() const;
  std::string toRawBitString() const;

  std::vector<uint8_t> bytes;
  int32_t bitsInLastByte = 0;
  uint64_t maskPattern = 0;
  int32_t maskOffset = 0;
  int32_t maskWidth = 0;

 private:
  void checkRange(int32_t start, int32_t end) const;
  int bitAt(int32_t p) const;
  int maskBitAt(int32_t p) const;
  std::string bitString(bool dewhitened) const;
};

}  // namespace sonolink
