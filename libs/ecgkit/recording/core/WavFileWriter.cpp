/*
 * Streams samples to disk behind a header whose sizes are known only at the end. Open writes zeros
 * in those fields and resets sample_count_, WriteSample appends and counts, and Close goes back to
 * fill them in from the count. A complete file therefore needs an explicit Close.
 */
#include "recording/core/WavFileWriter.h"

#include <cstdint>
#include <cstring>

namespace ritmova::zq {

namespace wav_writer_detail {

// Shifting puts the low byte first on any host: 18 in 4 bytes becomes 12 00 00 00 in hex. bytes
// must not exceed 4, the width of value.
void putLE(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace wav_writer_detail

WavFileWriter::~WavFileWriter() {
  if (stream_.is_open())
    stream_.close();
}

bool WavFileWriter::Open(const std::string& path, int sampleRate) {
  using wav_writer_detail::putLE;
  stream_.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
  sample_rate_ = sampleRate;
  sample_count_ = 0;
  uint8_t header[58] = {};
  std::memcpy(header, "RIFF", 4);
  std::memcpy(header + 8, "WAVE", 4);
  std::memcpy(header + 12, "fmt ", 4);
  putLE(header + 16, 18, 4);
  putLE(header + 20, 3, 2);
  putLE(header + 22, 1, 2);
  putLE(header + 24, static_cast<uint32_t>(sampleRate), 4);
  putLE(header + 28, static_cast<uint32_t>(sampleRate) * 4u, 4);
  putLE(header + 32, 4, 2);
  putLE(header + 34, 32, 2);
  std::memcpy(header + 38, "fact", 4);
  putLE(header + 42, 4, 4);
  std::memcpy(header + 50, "data", 4);
  stream_.write(reinterpret_cast<const char*>(header), sizeof header);
  // This also catches a failed open, since writing to a failed stream leaves it failed.
  if (!stream_.good()) {
    if (stream_.is_open())
      stream_.close();
    return false;
  }
  return true;
}

void WavFileWriter::WriteSample(float sample) {
  uint8_t bytes[4];
  uint32_t bits = 0;
  std::memcpy(&bits, &sample, 4);
  wav_writer_detail::putLE(bytes, bits, 4);
  stream_.write(reinterpret_cast<const char*>(bytes), 4);
  ++sample_count_;
}

bool WavFileWriter::Close() {
  using wav_writer_detail::putLE;
  if (!stream_.is_open())
    return false;
  const auto n = static_cast<uint32_t>(sample_count_);
  uint8_t field[4];
  // The size excludes the first 8 bytes of the file: 3 samples give 50 + 12 = 62 in a file of 70.
  putLE(field, 50u + 4u * n, 4);
  stream_.seekp(4);
  stream_.write(reinterpret_cast<const char*>(field), 4);
  putLE(field, n, 4);
  stream_.seekp(46);
  stream_.write(reinterpret_cast<const char*>(field), 4);
  putLE(field, 4u * n, 4);
  stream_.seekp(54);
  stream_.write(reinterpret_cast<const char*>(field), 4);
  stream_.close();
  return !stream_.fail();
}

}  // namespace ritmova::zq
