/*
 * Converts a byte buffer to and from hex text, copies parts out of it, and reads and writes
 * integers in either byte order. The fixed-width readers go through readUInt, which holds the
 * bounds check for them, and then narrow its 64-bit answer. Failures are reported through the
 * return value, and nothing outside the buffer is touched.
 */
#include "platform/foundation/Data.h"

#include "platform/foundation/Numeric.h"

namespace platform {

Data Data::fromString(std::string_view text) {
  return Data(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// high holds the first digit of a pair, or -1 between pairs. "0a:ff" gives the bytes 10 and 255,
// while "0:a" and "0af" give nullopt. Empty text gives an empty buffer, not nullopt.
std::optional<Data> Data::fromHex(std::string_view hex) {
  Data out;
  out.bytes_.reserve(hex.size() / 2);
  int high = -1;
  for (char c : hex) {
    if (c == ' ' || c == ':' || c == '-') {
      if (high >= 0)
        return std::nullopt;  // a separator inside a byte pair
      continue;
    }
    int d = hexDigitValue(c);
    if (d < 0)
      return std::nullopt;
    if (high < 0) {
      high = d;
    } else {
      out.bytes_.push_back(static_cast<uint8_t>(high << 4 | d));
      high = -1;
    }
  }
  if (high >= 0)
    return std::nullopt;
  return out;
}

std::string Data::hex(bool upperCase) const {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes_.size() * 2);
  for (uint8_t b : bytes_) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0F]);
  }
  return out;
}

std::optional<uint8_t> Data::at(size_t offset) const {
  if (offset >= bytes_.size())
    return std::nullopt;
  return bytes_[offset];
}

std::optional<Data> Data::slice(size_t offset, size_t length) const {
  // Written as a subtraction because offset + length could overflow. With 4 bytes, offset 3 and
  // length 2 fail since 2 > 1; offset 4 with length 0 gives an empty copy.
  if (offset > bytes_.size() || length > bytes_.size() - offset)
    return std::nullopt;
  return Data(bytes_.data() + offset, length);
}

std::optional<Data> Data::suffix(size_t offset) const {
  if (offset > bytes_.size())
    return std::nullopt;
  return Data(bytes_.data() + offset, bytes_.size() - offset);
}

std::optional<uint64_t> Data::readUInt(size_t offset, size_t width, bool littleEndian) const {
  if (width == 0 || width > 8)
    return std::nullopt;
  if (offset > bytes_.size() || width > bytes_.size() - offset)
    return std::nullopt;
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) {
    // Widened to 64 bits first, so that shifts of up to 56 keep their bits. The bytes 01 02 read
    // as 513 in little-endian and 258 in big-endian order.
    uint64_t b = bytes_[offset + i];
    if (littleEndian) {
      v |= b << (8 * i);
    } else {
      v = (v << 8) | b;
    }
  }
  return v;
}

template <typename T>
static std::optional<T> narrow(std::optional<uint64_t> v) {
  if (!v)
    return std::nullopt;
  // Loses nothing, because the callers read no more bytes than T holds.
  return static_cast<T>(*v);
}

std::optional<uint16_t> Data::readUInt16LE(size_t o) const {
  return narrow<uint16_t>(readUInt(o, 2, true));
}
std::optional<uint16_t> Data::readUInt16BE(size_t o) const {
  return narrow<uint16_t>(readUInt(o, 2, false));
}
std::optional<uint32_t> Data::readUInt24LE(size_t o) const {
  return narrow<uint32_t>(readUInt(o, 3, true));
}
std::optional<uint32_t> Data::readUInt32LE(size_t o) const {
  return narrow<uint32_t>(readUInt(o, 4, true));
}
std::optional<uint32_t> Data::readUInt32BE(size_t o) const {
  return narrow<uint32_t>(readUInt(o, 4, false));
}
std::optional<uint64_t> Data::readUInt64LE(size_t o) const {
  return readUInt(o, 8, true);
}
std::optional<uint64_t> Data::readUInt64BE(size_t o) const {
  return readUInt(o, 8, false);
}

void Data::appendUInt(uint64_t value, size_t width, bool littleEndian) {
  // Bytes beyond the eighth are the value's high zeros (a shift by 64 or more is undefined).
  for (size_t i = 0; i < width; ++i) {
    // Value 0x1234 with width 2 appends 34 12 in little-endian and 12 34 in big-endian order. Bits
    // above the width are dropped.
    size_t shift = littleEndian ? 8 * i : 8 * (width - 1 - i);
    bytes_.push_back(shift < 64 ? static_cast<uint8_t>(value >> shift) : 0);
  }
}

bool Data::writeUInt(size_t offset, uint64_t value, size_t width, bool littleEndian) {
  if (width == 0 || width > 8)
    return false;
  // Checked before the first byte is stored, so a refused write leaves the buffer unchanged. The
  // buffer never grows here.
  if (offset > bytes_.size() || width > bytes_.size() - offset)
    return false;
  for (size_t i = 0; i < width; ++i) {
    size_t shift = littleEndian ? 8 * i : 8 * (width - 1 - i);
    bytes_[offset + i] = static_cast<uint8_t>(value >> shift);
  }
  return true;
}

}  // namespace platform
