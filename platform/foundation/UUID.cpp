#include "platform/foundation/UUID.h"

#include <cstring>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Numeric.h"

namespace platform {

namespace {

// Positions of the dashes in the 36-character text.
constexpr bool isDashPosition(size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

UUID::UUID() {
  Data random = Crypto::randomBytes(bytes_.size());
  std::memcpy(bytes_.data(), random.bytes(), bytes_.size());
  bytes_[6] = static_cast<uint8_t>((bytes_[6] & 0x0F) | 0x40);  // version 4
  bytes_[8] = static_cast<uint8_t>((bytes_[8] & 0x3F) | 0x80);  // variant 1 (RFC 4122)
}

std::optional<UUID> UUID::fromString(std::string_view text) {
  if (text.size() != 36)
    return std::nullopt;
  Bytes bytes{};
  size_t byte = 0;
  int high = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isDashPosition(i)) {
      if (text[i] != '-')
        return std::nullopt;
      continue;
    }
    int v = hexDigitValue(text[i]);
    if (v < 0)
      return std::nullopt;
    if (high < 0) {
      high = v;
    } else {
      bytes[byte++] = static_cast<uint8_t>((high << 4) | v);
      high = -1;
    }
  }
  return UUID(bytes);
}

std::string UUID::uuidString() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10)
      out += '-';
    out += kDigits[bytes_[i] >> 4];
    out += kDigits[bytes_[i] & 0x0F];
  }
  return out;
}

}  // namespace platform

size_t std::hash<platform::UUID>::operator()(const platform::UUID& uuid) const noexcept {
  // The bytes are already well mixed for random identifiers; fold them with FNV-1a so that
  // hand-made identifiers that differ in any byte still spread.
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : uuid.bytes()) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}
