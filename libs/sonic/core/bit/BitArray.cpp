#include "core/bit/BitArray.h"

#include <cstdio>
#include <stdexcept>

namespace sonolink {

namespace bitarray {

std::string rangeText(int32_t start, int32_t end) {
  char message[64];
  std::snprintf(message, sizeof message, "start=%d, end=%d", start, end);
  return message;
}

}  // namespace bitarray

void BitArray::add(uint8_t b) {
  if (bitsInLastByte == 0)
    bytes.push_back(0);
  if (b & 1)
    bytes.back() |= static_cast<uint8_t>(0x80u >> bitsInLastByte);
  bitsInLastByte = (bitsInLastByte + 1) % 8;
}

void BitArray::clear() {
  bytes.clear();
  bitsInLastByte = 0;
}

int32_t BitArray::size() const {
  auto count = static_cast<int32_t>(bytes.size());
  return bitsInLastByte + 8 * (bitsInLastByte != 0 ? count - 1 : count);
}

void BitArray::setMask(uint64_t pattern, int32_t offset, int32_t width) {
  maskPattern = pattern;
  maskOffset = offset;
  maskWidth = width;
}

void BitArray::checkRange(int32_t start, int32_t end) const {
  if (end < start || static_cast<int64_t>(end) - start > 64)
    throw std::invalid_argument(bitarray::rangeText(start, end));
  if (start < 0 || end > size())
    throw std::out_of_range(bitarray::rangeText(start, end));
}

int BitArray::bitAt(int32_t p) const {
  return (bytes[static_cast<size_t>(p / 8)] >> (7 - p % 8)) & 1;
}

int BitArray::maskBitAt(int32_t p) const {
  if (maskWidth <= 0 || maskPattern == 0 || p < maskOffset)
    return 0;
  int64_t index = maskWidth - 1 - (static_cast<int64_t>(p) - maskOffset) % maskWidth;
  return index < 64 ? static_cast<int>((maskPattern >> index) & 1) : 0;
}

uint64_t BitArray::getRawValue(int32_t start, int32_t end) const {
  checkRange(start, end);
  uint64_t value = 0;
  for (int32_t p = start; p < end; ++p)
    value = (value << 1) | static_cast<uint64_t>(bitAt(p));
  return value;
}

uint64_t BitArray::getMask(int32_t start, int32_t end) const {
  if (end < start || static_cast<int64_t>(end) - start > 64)
    throw std::invalid_argument(bitarray::rangeText(start, end));
  uint64_t value = 0;
  for (int32_t p = start; p < end; ++p)
    value = (value << 1) | static_cast<uint64_t>(maskBitAt(p));
  return value;
}

uint64_t BitArray::getValue(int32_t start, int32_t end) const {
  return getRawValue(start, end) ^ getMask(start, end);
}

uint16_t BitArray::crc16(int32_t start, int32_t end) const {
  uint32_t crc = 0xFFFF;
  for (int32_t from = start; from < end; from += 8) {
    int32_t to = end - from < 8 ? end : from + 8;
    auto byte = static_cast<uint32_t>(getValue(from, to) << (8 - (to - from))) & 0xFFu;
    crc ^= byte;
    for (int k = 0; k < 8; ++k) {
      bool out = crc & 1u;
      crc >>= 1;
      if (out)
        crc ^= 0xA6BCu;
    }
  }
  crc ^= 0xFFFFu;
  return static_cast<uint16_t>(((crc & 0xFFu) << 8) | (crc >> 8));
}

std::string BitArray::bitString(bool dewhitened) const {
  std::string text;
  for (int32_t p = 0; p < size(); ++p) {
    if (p > 0 && p % 8 == 0)
      text += ' ';
    int bit = bitAt(p) ^ (dewhitened ? maskBitAt(p) : 0);
    text += bit ? '1' : '0';
  }
  return text;
}

std::string BitArray::toBitString() const {
  return bitString(true);
}

std::string BitArray::toRawBitString() const {
  return bitString(false);
}

}  // namespace sonolink
