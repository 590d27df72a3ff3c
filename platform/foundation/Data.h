// Data: an immutable-by-convention byte buffer with the helpers the libraries use on device
// payloads: hex text in and out, little- and big-endian reads and writes, and slices. Every read
// is bounds-checked; an out-of-range read answers std::nullopt instead of touching memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Data {
 public:
  Data() = default;
  Data(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  Data(std::initializer_list<uint8_t> bytes) : bytes_(bytes) {}
  Data(const uint8_t* bytes, size_t length) : bytes_(bytes, bytes + length) {}
  explicit Data(size_t length, uint8_t fill = 0) : bytes_(length, fill) {}

  // Bytes of a string's UTF-8 encoding.
  static Data fromString(std::string_view text);
  // Parses hex text; spaces, colons and dashes between byte pairs are ignored, case is free.
  // Answers nullopt for an odd count of digits or any other character.
  static std::optional<Data> fromHex(std::string_view hex);

  std::string hex(bool upperCase = false) const;
  std::string toString() const { return std::string(bytes_.begin(), bytes_.end()); }

  size_t size() const { return bytes_.size(); }
  size_t length() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const uint8_t* bytes() const { return bytes_.data(); }
  uint8_t* mutableBytes() { return bytes_.data(); }
  const std::vector<uint8_t>& vector() const { return bytes_; }
  std::vector<uint8_t>& vector() { return bytes_; }
  uint8_t operator[](size_t i) const { return bytes_[i]; }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  auto begin() const { return bytes_.begin(); }
  auto end() const { return bytes_.end(); }

  // Bounds-checked element read.
  std::optional<uint8_t> at(size_t offset) const;
  // A copy of [offset, offset + length); nullopt when the range leaves the buffer.
  std::optional<Data> slice(size_t offset, size_t length) const;
  // From offset to the end; nullopt when offset > size().
  std::optional<Data> suffix(size_t offset) const;

  std::optional<uint16_t> readUInt16LE(size_t offset) const;
  std::optional<uint16_t> readUInt16BE(size_t offset) const;
  std::optional<uint32_t> readUInt24LE(size_t offset) const;
  std::optional<uint32_t> readUInt32LE(size_t offset) const;
  std::optional<uint32_t> readUInt32BE(size_t offset) const;
  std::optional<uint64_t> readUInt64LE(size_t offset) const;
  std::optional<uint64_t> readUInt64BE(size_t offset) const;
  // Reads 1 to 8 bytes as an unsigned integer in the given byte order.
  std::optional<uint64_t> readUInt(size_t offset, size_t width, bool littleEndian) const;

  void append(uint8_t byte) { bytes_.push_back(byte); }
  void append(const Data& other) { bytes_.insert(bytes_.end(), other.begin(), other.end()); }
  void append(const uint8_t* bytes, size_t length) {
    bytes_.insert(bytes_.end(), bytes, bytes + length);
  }
  void appendUInt16LE(uint16_t v) { appendUInt(v, 2, true); }
  void appendUInt16BE(uint16_t v) { appendUInt(v, 2, false); }
  void appendUInt32LE(uint32_t v) { appendUInt(v, 4, true); }
  void appendUInt32BE(uint32_t v) { appendUInt(v, 4, false); }
  void appendUInt64LE(uint64_t v) { appendUInt(v, 8, true); }
  void appendUInt64BE(uint64_t v) { appendUInt(v, 8, false); }
  void appendUInt(uint64_t value, size_t width, bool littleEndian);
  // Overwrites width bytes at offset; false (and no change) when the range leaves the buffer.
  bool writeUInt(size_t offset, uint64_t value, size_t width, bool littleEndian);
  void resize(size_t length) { bytes_.resize(length); }

  friend bool operator==(const Data&, const Data&) = default;
  friend auto operator<=>(const Data&, const Data&) = default;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace platform
