// UUID: a 128-bit universally unique identifier. A new one is random (version 4, variant 1)
// from the secure random generator. Text is the 36-character form with dashes; parsing takes
// either case and refuses anything else, and uuidString() answers upper case
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class UUID {
 public:
  using Bytes = std::array<uint8_t, 16>;

  // A new random identifier (version 4). Throws Exception("CryptoException", ...) only when the
  // secure random generator fails.
  UUID();
  explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

  // Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (hex digits of either case); nullopt otherwise.
  static std::optional<UUID> fromString(std::string_view text);

  std::string uuidString() const;
  const Bytes& bytes() const { return bytes_; }

  friend bool operator==(const UUID&, const UUID&) = default;
  friend auto operator<=>(const UUID&, const UUID&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace platform

template <>
struct std::hash<platform::UUID> {
  size_t operator()(const platform::UUID& uuid) const noexcept;
};
