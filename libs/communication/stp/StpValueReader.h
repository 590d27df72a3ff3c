// StpValueReader: walks a standard characteristic value from front to back, least significant
// byte first, for the parsers. Every read checks that its bytes are there and answers std::nullopt
// when the value ends before them; the position moves only on a successful read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/foundation/Data.h"
#include "stp/ZKMStpUtilities.h"

namespace velmo {

class StpValueReader {
 public:
  explicit StpValueReader(const platform::Data& value, size_t offset = 0)
      : value_(value), offset_(offset) {}

  size_t offset() const { return offset_; }
  size_t remaining() const { return offset_ < value_.size() ? value_.size() - offset_ : 0; }

  std::optional<int8_t> int8() {
    return advance(ZKMStpUtilities::convertByteToInt8(value_, offset_), 1);
  }
  std::optional<uint8_t> uint8() {
    return advance(ZKMStpUtilities::convertByteToUint8(value_, offset_), 1);
  }
  std::optional<int16_t> int16() {
    return advance(ZKMStpUtilities::convertByteToInt16(value_, offset_, 0), 2);
  }
  std::optional<uint16_t> uint16() {
    return advance(ZKMStpUtilities::convertByteToUint16(value_, offset_, 0), 2);
  }
  std::optional<uint32_t> uint24() {
    return advance(ZKMStpUtilities::convertByteToUint24(value_, offset_, 0), 3);
  }
  std::optional<uint32_t> uint32() {
    return advance(ZKMStpUtilities::convertByteToUint32(value_, offset_, 0), 4);
  }
  std::optional<ZKMStpSFloat> sfloat() {
    return advance(ZKMStpUtilities::convertByteToSfloat16(value_, offset_, 0), 2);
  }
  std::optional<platform::Data> bytes(size_t length) {
    return advance(value_.slice(offset_, length), length);
  }
  // Passes over length bytes that must be there; false when the value ends before them.
  bool skip(size_t length) { return bytes(length).has_value(); }

 private:
  template <typename T>
  std::optional<T> advance(std::optional<T> read, size_t width) {
    if (read)
      offset_ += width;
    return read;
  }

  const platform::Data& value_;
  size_t offset_;
};

}  // namespace velmo
