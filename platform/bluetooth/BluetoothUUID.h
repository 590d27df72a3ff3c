// BluetoothUUID: the identifier of a Bluetooth service, characteristic or descriptor. A 16-bit or
// 32-bit SIG value stands for the 128-bit value widened on the Bluetooth base UUID
// (0000xxxx-0000-1000-8000-00805F9B34FB); two UUIDs are equal when their 128-bit values are equal,
// whatever form they were made from. The text keeps the form the UUID was made in, as the platform
// gives it: four or eight upper-case hex digits for the short forms, 8-4-4-4-12 otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace platform::bluetooth {

class BluetoothUUID : public Object {
 public:
  // The Bluetooth base UUID (all short forms widen on it).
  BluetoothUUID();
  // A 16-bit SIG UUID, such as 0x180D.
  explicit BluetoothUUID(uint16_t shortValue);
  BluetoothUUID(const BluetoothUUID&) = default;
  BluetoothUUID& operator=(const BluetoothUUID&) = default;

  // A 32-bit SIG UUID.
  static BluetoothUUID fromUInt32(uint32_t value);
  // The 16 bytes of a 128-bit UUID, most significant first.
  static BluetoothUUID fromBytes(const std::array<uint8_t, 16>& bytes);
  // Parses 4 or 8 hex digits (short forms) or the 36-character 8-4-4-4-12 form; case is free.
  // Answers nullopt for any other text.
  static std::optional<BluetoothUUID> fromString(std::string_view text);
  // As fromString, for text known to be valid (tables of constants); throws
  // "IllegalArgumentException" for invalid text.
  static BluetoothUUID parse(std::string_view text);

  // Text as the platform gives it: "180D", "0000FEE0" or "6E400001-B5A3-F393-E0A9-E50E24DCCA9E".
  std::string UUIDString() const;
  // Bytes in the form the UUID was made in (2, 4 or 16), most significant first.
  Data data() const;
  // The number of those bytes: data().size(), without making them.
  size_t width() const { return width_; }
  // The widened 128-bit value, most significant byte first.
  const std::array<uint8_t, 16>& bytes() const { return bytes_; }
  // The 16-bit value when the UUID lies on the base UUID and fits 16 bits.
  std::optional<uint16_t> shortValue() const;

  std::string description() const override { return UUIDString(); }

  friend bool operator==(const BluetoothUUID& a, const BluetoothUUID& b) {
    return a.bytes_ == b.bytes_;
  }
  friend bool operator<(const BluetoothUUID& a, const BluetoothUUID& b) {
    return a.bytes_ < b.bytes_;
  }

 private:
  std::array<uint8_t, 16> bytes_{};
  uint8_t width_ = 16;  // 2, 4 or 16: the form the UUID was made in
};

}  // namespace platform::bluetooth

template <>
struct std::hash<platform::bluetooth::BluetoothUUID> {
  size_t operator()(const platform::bluetooth::BluetoothUUID& u) const noexcept;
};
