/*
 * Converts Bluetooth UUIDs between numbers, text and bytes. Every form is stored widened to 16
 * bytes, while the width remembers which form it came from; text and data are cut from the stored
 * bytes by that width, whereas hashing reads all 16 bytes and ignores it.
 */
#include "platform/bluetooth/BluetoothUUID.h"

#include <cstdio>

#include "platform/foundation/Error.h"

namespace platform::bluetooth {

namespace {

// The first four bytes are zero to make room for a short value: a 32-bit one fills bytes 0 to 3, a
// 16-bit one bytes 2 and 3.
constexpr std::array<uint8_t, 16> kBase = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                           0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads 2*count hex digits into out; false on a non-hex character.
bool readHex(std::string_view text, uint8_t* out, size_t count) {
  // The length is not checked here: text must hold at least 2*count characters. On failure, out
  // may already be partly written.
  for (size_t i = 0; i < count; ++i) {
    int hi = hexDigit(text[2 * i]);
    int lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0)
      return false;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

std::string hexText(const uint8_t* bytes, size_t count) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < count; ++i) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 0x0F];
  }
  return s;
}

// Parses the 8-4-4-4-12 form into 16 bytes.
bool parseLongForm(std::string_view text, std::array<uint8_t, 16>& out) {
  // The size is tested first, so the dash positions are within the text.
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
    return false;
  std::string digits;
  for (char c : text)
    if (c != '-')
      digits += c;
  // An extra dash among the groups leaves fewer than 32 digits, and the count stops readHex from
  // reading past them.
  return digits.size() == 32 && readHex(digits, out.data(), 16);
}

std::string longFormText(const std::array<uint8_t, 16>& b) {
  return hexText(b.data(), 4) + "-" + hexText(b.data() + 4, 2) + "-" + hexText(b.data() + 6, 2) +
         "-" + hexText(b.data() + 8, 2) + "-" + hexText(b.data() + 10, 6);
}

}  // namespace

BluetoothUUID::BluetoothUUID() : bytes_(kBase), width_(16) {}

BluetoothUUID::BluetoothUUID(uint16_t shortValue) : bytes_(kBase), width_(2) {
  // 0x180D puts 0x18 in byte 2 and 0x0D in byte 3.
  bytes_[2] = static_cast<uint8_t>(shortValue >> 8);
  bytes_[3] = static_cast<uint8_t>(shortValue & 0xFF);
}

BluetoothUUID BluetoothUUID::fromUInt32(uint32_t value) {
  BluetoothUUID u;
  u.width_ = 4;
  // Shifts by 24, 16, 8 and 0: 0x0000FEE0 gives 00, 00, FE, E0, equal to the 16-bit 0xFEE0 though
  // its text has eight digits.
  for (int i = 0; i < 4; ++i)
    u.bytes_[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  return u;
}

BluetoothUUID BluetoothUUID::fromBytes(const std::array<uint8_t, 16>& bytes) {
  BluetoothUUID u;
  u.bytes_ = bytes;
  u.width_ = 16;
  return u;
}

std::optional<BluetoothUUID> BluetoothUUID::fromString(std::string_view text) {
  uint8_t b[4];
  if (text.size() == 4) {
    if (!readHex(text, b, 2))
      return std::nullopt;
    return BluetoothUUID(static_cast<uint16_t>(b[0] << 8 | b[1]));
  }
  if (text.size() == 8) {
    if (!readHex(text, b, 4))
      return std::nullopt;
    // Widened before shifting, so a first byte of 0x80 or more does not reach the sign bit of an
    // int.
    return fromUInt32(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                      static_cast<uint32_t>(b[2]) << 8 | b[3]);
  }
  std::array<uint8_t, 16> bytes{};
  if (!parseLongForm(text, bytes))
    return std::nullopt;
  return fromBytes(bytes);
}

BluetoothUUID BluetoothUUID::parse(std::string_view text) {
  if (auto u = fromString(text))
    return *u;
  throw Exception("IllegalArgumentException", "not a BluetoothUUID: " + std::string(text));
}

std::string BluetoothUUID::UUIDString() const {
  if (width_ == 2)
    return hexText(bytes_.data() + 2, 2);
  if (width_ == 4)
    return hexText(bytes_.data(), 4);
  return longFormText(bytes_);
}

Data BluetoothUUID::data() const {
  if (width_ == 2)
    return Data(bytes_.data() + 2, 2);
  if (width_ == 4)
    return Data(bytes_.data(), 4);
  return Data(bytes_.data(), 16);
}

std::optional<uint16_t> BluetoothUUID::shortValue() const {
  for (size_t i = 4; i < 16; ++i)
    if (bytes_[i] != kBase[i])
      return std::nullopt;
  // A 32-bit value above 0xFFFF has no 16-bit form.
  if (bytes_[0] != 0 || bytes_[1] != 0)
    return std::nullopt;
  return static_cast<uint16_t>(bytes_[2] << 8 | bytes_[3]);
}

}  // namespace platform::bluetooth

size_t std::hash<platform::bluetooth::BluetoothUUID>::operator()(
    const platform::bluetooth::BluetoothUUID& u) const noexcept {
  // The width is left out because equality ignores it: "180D" and its long form must hash alike.
  size_t h = 1469598103934665603ull;
  for (uint8_t b : u.bytes())
    h = (h ^ b) * 1099511628211ull;
  return h;
}
