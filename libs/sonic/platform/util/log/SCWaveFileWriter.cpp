/*
 * Records float samples as a 16-bit WAV file through an asynchronous stream. open queues a header
 * with empty sizes, writeBuf queues converted samples and counts their bytes, and close only
 * queues the closing. When the stream reports that it is closed, the writer reopens the file by
 * path, fills in the sizes and lets the stream go. Until then a new open does nothing.
 */
#include "platform/util/log/SCWaveFileWriter.h"

#include <cmath>
#include <cstdio>

#include "core/util/log/Log.h"
#include "platform/util/log/SCDeviceInformation.h"
#include "platform/util/log/SCLog.h"

namespace sonolink {

// The four bytes at offset 4 and the four at offset 40 stay zero until patchSizes fills them in,
// so this layout and those offsets must change together.
const std::array<uint8_t, 44> SC_WAVE_FILE_WRITER_RIFF_HEADER = {
    'R',  'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
    ' ',  16,  0,   0,   0,  1, 0,   1,   0,   0x44, 0xAC, 0,   0,   0x88, 0x58,
    0x01, 0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};

namespace wavefile {

// A name part of a file name: no folder separators and no "..".
std::string safeNamePart(std::string text) {
  for (char& c : text) {
    if (c == '/' || c == '\0')
      c = '_';
  }
  // Each replacement shortens the text by one character, so the loop ends: "a...b" becomes "a_.b".
  for (size_t at = text.find(".."); at != std::string::npos; at = text.find(".."))
    text.replace(at, 2, "_");
  return text;
}

bool writeLittleEndian32(std::FILE* file, long offset, uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4;
}

}  // namespace wavefile

std::shared_ptr<SCWaveFileWriter> SCWaveFileWriter::create() {
  return std::shared_ptr<SCWaveFileWriter>(new SCWaveFileWriter());
}

// Hands out a shared reference, so a caller can use the stream after the mutex is released even if
// the writer drops it meanwhile.
std::shared_ptr<SCAsyncDebugFileStream> SCWaveFileWriter::stream() const {
  std::lock_guard guard(mutex_);
  return stream_;
}

void SCWaveFileWriter::open() {
  std::lock_guard guard(mutex_);
  if (stream_)
    return;
  std::string baseName =
      std::string(MANUFACTURER) + "_" + wavefile::safeNamePart(SCDeviceInformation::getName());
  // The stream holds this writer as its delegate while the writer holds the stream; the end of a
  // successful close breaks that circle. shared_from_this needs a writer made by create.
  stream_ = SCAsyncDebugFileStream::initWithBaseName(baseName, ".wav", shared_from_this());
  if (!stream_)
    return;
  stream_->writeData(std::vector<uint8_t>(SC_WAVE_FILE_WRITER_RIFF_HEADER.begin(),
                                          SC_WAVE_FILE_WRITER_RIFF_HEADER.end()));
  // The header is not counted. writeBuf cannot get the stream before the mutex is released, so its
  // counting starts from this zero.
  length_.store(0);
}

int16_t SCWaveFileWriter::toPcm16(float sample) {
  // 0.5 becomes 16384 and 1.0 becomes 32767 (from 32767.5). Larger values wrap instead of being
  // clamped: 1.5 gives 49151, stored as -16385.
  const double scaled = static_cast<double>(sample) * 32767.0 + 0.5;
  if (!std::isfinite(scaled))
    return 0;
  // The low 16 bits of the truncated value, exact for every finite value.
  const double low = std::fmod(std::trunc(scaled), 65536.0);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(low) & 0xFFFF));
}

void SCWaveFileWriter::writeBuf(const float* buf, int32_t length) {
  auto stream = this->stream();
  if (!stream || !buf || length <= 0)
    return;
  std::vector<uint8_t> bytes(static_cast<size_t>(length) * 2);
  for (int32_t i = 0; i < length; ++i) {
    const auto value = static_cast<uint16_t>(toPcm16(buf[i]));
    bytes[2 * static_cast<size_t>(i)] = static_cast<uint8_t>(value);
    bytes[2 * static_cast<size_t>(i) + 1] = static_cast<uint8_t>(value >> 8);
  }
  length_.fetch_add(2 * static_cast<int64_t>(length));
  stream->writeData(std::move(bytes));
}

void SCWaveFileWriter::close() {
  if (auto stream = this->stream())
    stream->close();
}

void SCWaveFileWriter::asyncDebugFileStreamOperationDidComplete(int32_t operation) {
  if (operation != SCAsyncDebugFileStream::OPERATION_CLOSE)
    return;
  auto stream = this->stream();
  if (!stream)
    return;
  // Runs after the stream has closed its own handle, and outside the mutex, so the file work does
  // not hold up writeBuf.
  patchSizes(stream->filePath());
  std::lock_guard guard(mutex_);
  // The capture ends here whether or not its sizes could be patched; the stream (and its hold on
  // this writer) goes.
  if (stream_ == stream)
    stream_.reset();
}

void SCWaveFileWriter::patchSizes(const std::string& path) const {
  // This mode keeps the existing contents and fails when the file is missing.
  std::FILE* file = std::fopen(path.c_str(), "rb+");
  if (!file) {
    SCLog::log(Log::WARNING, "SCWaveFileWriter", "failed to open file.");
    return;
  }
  const auto bytes = static_cast<uint32_t>(length_.load());
  // The first size also covers the 36 header bytes that follow its field (44 - 8): 1000 samples
  // make 2000 bytes, so offset 4 gets 2036 and offset 40 gets 2000.
  bool written = wavefile::writeLittleEndian32(file, 4, bytes + 36) &&
                 wavefile::writeLittleEndian32(file, 40, bytes);
  if (!written)
    SCLog::log(Log::WARNING, "SCWaveFileWriter", "failed to write buf.");
  // Buffered bytes may reach the file only here, so a failed close is reported as well.
  if (std::fclose(file) != 0)
    SCLog::log(Log::WARNING, "SCWaveFileWriter", "failed to close file.");
}

}  // namespace sonolink
