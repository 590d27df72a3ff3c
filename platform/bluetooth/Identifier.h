// Identifier: the 128-bit identifier the platform gives a peripheral. It is stable for one device
// on one phone, and its text is the 36-character upper-case 8-4-4-4-12 form.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

namespace platform::bluetooth {

class Identifier : public Object {
 public:
  Identifier() = default;  // all zeros
  explicit Identifier(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}
  Identifier(const Identifier&) = default;
  Identifier& operator=(const Identifier&) = default;

  // Parses the 36-character form (case is free); nullopt for anything else.
  static std::optional<Identifier> fromString(std::string_view text);
  // A version-4 style identifier derived from a name, the same for the same name (simulated
  // devices get stable identifiers this way).
  static Identifier derivedFrom(std::string_view name);

  std::string UUIDString() const;
  const std::array<uint8_t, 16>& bytes() const { return bytes_; }
  std::string description() const override { return UUIDString(); }

  friend bool operator==(const Identifier& a, const Identifier& b) { return a.bytes_ == b.bytes_; }
  friend bool operator<(const Identifier& a, const Identifier& b) { return a.bytes_ < b.bytes_; }

 private:
  std::array<uint8_t, 16> bytes_{};
};

}  // namespace platform::bluetooth

template <>
struct std::hash<platform::bluetooth::Identifier> {
  size_t operator()(const platform::bluetooth::Identifier& u) const noexcept;
};
