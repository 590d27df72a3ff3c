// Recording files assembled byte by byte from the format's layout tables, independent of the
// kit's writer: file header, blocks with their byte-sum checksums, the info, format and
// annotation records. Files go to a fresh temporary folder per test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Files.h"

namespace ritmova::testing::jkwfiles {

using Bytes = std::vector<uint8_t>;

inline void putU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void putU32(Bytes& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

inline Bytes fileHeader(uint32_t version = 4) {
  Bytes out = {'Q', 'O', 'R', 'D', 'A', 0, 0, 0};
  putU32(out, version);
  return out;
}

enum class Checksum { Computed, None };

// Identifier, length, data and the byte sum of the first three (or 0).
inline Bytes block(const std::string& identifier,
                   const Bytes& data,
                   Checksum checksum = Checksum::Computed) {
  Bytes out(identifier.begin(), identifier.end());
  putU32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  uint32_t sum = 0;
  for (uint8_t b : out)
    sum += b;
  putU32(out, checksum == Checksum::Computed ? sum : 0);
  return out;
}

// The seven info fields at their widths 32, 40, 44, 32, 32, 32, 52, zero-padded.
inline Bytes infoData(const std::vector<std::string>& texts) {
  static const size_t kWidths[7] = {32, 40, 44, 32, 32, 32, 52};
  Bytes out;
  for (size_t i = 0; i < 7; ++i) {
    std::string text = i < texts.size() ? texts[i] : std::string();
    for (size_t k = 0; k < kWidths[i]; ++k)
      out.push_back(k < text.size() ? static_cast<uint8_t>(text[k]) : 0);
  }
  return out;
}

// Format code 1, rate, resolution 500, flags, reserved 0.
inline Bytes formatData(uint16_t rateHz, uint8_t flags) {
  Bytes out = {1};
  putU16(out, rateHz);
  putU16(out, 500);
  out.push_back(flags);
  putU16(out, 0);
  return out;
}

inline Bytes sampleData(const std::vector<int16_t>& samples) {
  Bytes out;
  for (int16_t s : samples)
    putU16(out, static_cast<uint16_t>(s));
  return out;
}

inline Bytes annotationData(uint32_t rateHz,
                            std::initializer_list<std::pair<uint32_t, int16_t>> entries) {
  Bytes out;
  putU32(out, rateHz);
  for (auto [offset, code] : entries) {
    putU32(out, offset);
    putU16(out, static_cast<uint16_t>(code));
  }
  return out;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test; files are named inside it.
class TempFolder {
 public:
  TempFolder() : folder_(platform::files::makeTemporaryDirectory("ecgkit")) {}
  ~TempFolder() { std::filesystem::remove_all(folder_); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string write(const std::string& name, const Bytes& bytes) const {
    writeAll(folder_ / name, bytes);
    return path(name);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace ritmova::testing::jkwfiles
