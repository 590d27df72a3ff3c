/*
 * Makes 16-byte identifiers by parsing text or by hashing a name, and turns them back into text.
 * The detail functions do the text work, while the std::hash specialization lets identifiers key
 * unordered containers.
 */
#include "platform/bluetooth/Identifier.h"

namespace platform::bluetooth {

namespace detail {
bool parseLongForm(std::string_view text, std::array<uint8_t, 16>& out);
std::string longFormText(const std::array<uint8_t, 16>& b);
}  // namespace detail

std::optional<Identifier> Identifier::fromString(std::string_view text) {
  std::array<uint8_t, 16> bytes{};
  if (!detail::parseLongForm(text, bytes))
    return std::nullopt;
  return Identifier(bytes);
}

// The result depends on the name's bytes alone, so equal names give equal identifiers.
Identifier Identifier::derivedFrom(std::string_view name) {
  // Two FNV-1a passes with different seeds fill the 16 bytes; then the version and variant bits.
  std::array<uint8_t, 16> bytes{};
  uint64_t seeds[2] = {1469598103934665603ull, 0x9E3779B97F4A7C15ull};
  for (int half = 0; half < 2; ++half) {
    uint64_t h = seeds[half];
    for (char c : name)
      h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Highest byte first: i = 0 shifts by 56, i = 7 by 0.
    for (int i = 0; i < 8; ++i)
      bytes[half * 8 + i] = static_cast<uint8_t>(h >> (56 - 8 * i));
  }
  // Six hash bits are overwritten: 0xFF would become 0x4F here and 0xBF in byte 8.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Identifier(bytes);
}

std::string Identifier::UUIDString() const {
  return detail::longFormText(bytes_);
}

}  // namespace platform::bluetooth

size_t std::hash<platform::bluetooth::Identifier>::operator()(
    const platform::bluetooth::Identifier& u) const noexcept {
  size_t h = 1469598103934665603ull;
  for (uint8_t b : u.bytes())
    h = (h ^ b) * 1099511628211ull;
  return h;
}
