/*
 * Builds blocks in memory in the layout JKWReader walks: a four-character identifier, a length
 * word, the data and a checksum. newJKWBlock prepares the buffer, the public writers fill in the
 * data, and WriteBlock adds the checksum and hands the whole to the stream. WriteHeader also
 * stores sample_rate_, which WriteAnnotations puts into its block. The sizes returned are those of
 * the block built, whatever the state of the stream; good() tells whether writing failed.
 */
#include "JKWWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "JKWFormat.h"

namespace ritmova::zq {

namespace {

// A block buffer of the given data length with identifier and length in place.
std::vector<uint8_t> newJKWBlock(const char* identifier, uint32_t dataLength) {
  // The zero fill is relied on: an "info" text shorter than its field leaves the rest of the field
  // as zero bytes.
  std::vector<uint8_t> block(JKW_BLOCK_OVERHEAD + dataLength, 0);
  std::memcpy(block.data(), identifier, 4);
  writeJKWUInt32(block.data() + 4, dataLength);
  return block;
}

// The overhead is subtracted so that a whole block's size still fits 32 bits. Halved, (4294967295
// - 12) / 2 gives the limit of 2147483641 samples.
constexpr int64_t kMaxBlockDataLength = std::numeric_limits<uint32_t>::max() - JKW_BLOCK_OVERHEAD;

}  // namespace

JKWWriter::JKWWriter(const std::string& path)
    : stream_(path, std::ios::binary | std::ios::out | std::ios::trunc) {}

JKWWriter::~JKWWriter() {
  Close();
}

void JKWWriter::WriteBlock(uint8_t* block, size_t size) {
  // This has to come after the last change to the data. computeJKWChecksum gets no size, so the
  // length word must already be in the block.
  setJKWChecksum(computeJKWChecksum(block), block);
  stream_.write(reinterpret_cast<const char*>(block), static_cast<std::streamsize>(size));
}

bool JKWWriter::WriteHeader(const std::string& dateRecorded,
                            const std::string& recordingUUID,
                            const std::string& phoneUUID,
                            const std::string& phoneModel,
                            const std::string& recorderSoftware,
                            const std::string& recorderHardware,
                            const std::string& deviceData,
                            char flags,
                            SampleRate sampleRate,
                            MainsFrequency mainsFrequency) {
  sample_rate_ = sampleRate;

  uint8_t header[JKW_FILE_HEADER_SIZE];
  std::memcpy(header, JKW_MAGIC, sizeof JKW_MAGIC);
  writeJKWUInt32(header + sizeof JKW_MAGIC, JKW_VERSION);
  stream_.write(reinterpret_cast<const char*>(header), sizeof header);

  std::vector<uint8_t> info = newJKWBlock("info", JKW_INFO_SIZE);
  // The order must match JKW_INFO_FIELDS and the indexes JKWReader passes to InfoField; swapping
  // two entries would swap the texts read back.
  const std::string* texts[7] = {&dateRecorded,     &recordingUUID,    &phoneUUID, &phoneModel,
                                 &recorderSoftware, &recorderHardware, &deviceData};
  for (int i = 0; i < 7; ++i) {
    const JKWInfoField& field = JKW_INFO_FIELDS[i];
    // The cut is made by bytes, and a text that fills its field is stored without a terminating
    // zero.
    std::memcpy(info.data() + JKW_BLOCK_HEADER_SIZE + field.offset, texts[i]->data(),
                std::min(texts[i]->size(), field.width));
  }
  WriteBlock(info.data(), info.size());

  std::vector<uint8_t> format = newJKWBlock("fmt ", JKW_FORMAT_SIZE);
  uint8_t* data = format.data() + JKW_BLOCK_HEADER_SIZE;
  data[JKW_FORMAT_CODE_OFFSET] = JKW_FORMAT_CODE;
  writeJKWUInt16(data + JKW_FORMAT_RATE_OFFSET, static_cast<uint16_t>(sampleRateToHz(sampleRate)));
  writeJKWUInt16(data + JKW_FORMAT_RESOLUTION_OFFSET, JKW_RESOLUTION);
  uint8_t flagsByte = static_cast<uint8_t>(flags);
  // The bit is added to the caller's flags: 0x01 with 60 Hz mains is stored as 0x03.
  if (mainsFrequency == MainsFrequency::Hz60)
    flagsByte |= JKW_FLAG_MAINS_60HZ;
  data[JKW_FORMAT_FLAGS_OFFSET] = flagsByte;
  writeJKWUInt16(data + JKW_FORMAT_RESERVED_OFFSET, 0);
  WriteBlock(format.data(), format.size());
  return true;
}

int64_t JKWWriter::WriteSampleBlock(const char* identifier,
                                    const units::jkw<int16_t>* samples,
                                    int64_t count) {
  // A count of 0 is accepted even with null samples and writes a block without data, answering 12.
  // Checking the count here keeps the narrowing of 2 * count below from losing bits.
  if (identifier == nullptr || count < 0 || count > kMaxBlockDataLength / 2 ||
      (count > 0 && samples == nullptr))
    return 0;
  std::vector<uint8_t> block = newJKWBlock(identifier, static_cast<uint32_t>(2 * count));
  uint8_t* data = block.data() + JKW_BLOCK_HEADER_SIZE;
  for (int64_t i = 0; i < count; ++i)
    writeJKWUInt16(data + 2 * i, static_cast<uint16_t>(samples[i].value));
  WriteBlock(block.data(), block.size());
  return static_cast<int64_t>(block.size());
}

int64_t JKWWriter::WriteSamples(const units::jkw<int16_t>* samples, int64_t count, ECGLead lead) {
  return WriteSampleBlock(ecg_lead_identifier(lead), samples, count);
}

int64_t JKWWriter::WriteAverageBeat(const units::jkw<int16_t>* samples,
                                    int64_t count,
                                    ECGLead lead) {
  return WriteSampleBlock(average_beat_identifier(lead), samples, count);
}

int64_t JKWWriter::WriteAnnotations(const BeatSeries& series) {
  const size_t entries = series.size();
  std::vector<uint8_t> block =
      newJKWBlock("ann ", static_cast<uint32_t>(JKW_ANNOTATION_SIZE * entries + 4));
  uint8_t* data = block.data() + JKW_BLOCK_HEADER_SIZE;
  // Without an earlier WriteHeader this is the default of 300 Hz. Two beats make 4 + 2 * 6 = 16
  // data bytes and an answer of 28.
  writeJKWUInt32(data, static_cast<uint32_t>(sampleRateToHz(sample_rate_)));
  uint8_t* entry = data + 4;
  for (const BeatAnnotation& beat : series) {
    writeJKWUInt32(entry, beat.offset);
    writeJKWUInt16(entry + 4, static_cast<uint16_t>(annotationCodeOfBeatType(beat.type)));
    entry += JKW_ANNOTATION_SIZE;
  }
  WriteBlock(block.data(), block.size());
  return static_cast<int64_t>(block.size());
}

void JKWWriter::Close() {
  // Closing a file stream that is not open sets its fail state, so without this test a second
  // Close would turn good() false.
  if (stream_.is_open())
    stream_.close();
}

}  // namespace ritmova::zq
