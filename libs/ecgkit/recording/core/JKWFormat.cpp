/*
 * Maps leads and beat types to their file codes, computes block sizes, and reads and writes the
 * little-endian fields of a block in memory. The checksum functions find their position through
 * the length stored in the block header, so that length has to be in place before any of them is
 * called.
 */
#include "JKWFormat.h"

#include <cstring>

namespace ritmova::zq {

const char* ecg_lead_identifier(ECGLead lead) {
  switch (lead) {
    case ECGLead::LeadI:
      return "ecg ";
    case ECGLead::LeadII:
      return "ecg2";
    case ECGLead::LeadIII:
      return "ecg3";
    case ECGLead::LeadAVR:
      return "ecg4";
    case ECGLead::LeadAVL:
      return "ecg5";
    case ECGLead::LeadAVF:
      return "ecg6";
    default:
      return nullptr;
  }
}

const char* average_beat_identifier(ECGLead lead) {
  switch (lead) {
    case ECGLead::LeadI:
      return "avg ";
    case ECGLead::LeadII:
      return "avg2";
    default:
      return nullptr;
  }
}

int64_t data_block_size(int64_t sampleCount) {
  return 2 * sampleCount + static_cast<int64_t>(JKW_BLOCK_OVERHEAD);
}

// The 16 is the 12 bytes of block overhead plus the 4-byte sample rate ahead of the entries; two
// entries take 28 bytes.
int64_t annotation_block_size(int64_t entryCount) {
  return 6 * entryCount + 16;
}

int16_t annotationCodeOfBeatType(BeatType type) {
  switch (type) {
    case BeatType::n:
      return JKW_ANNOTATION_NORMAL;
    case BeatType::v:
      return JKW_ANNOTATION_VENTRICULAR;
    case BeatType::a:
      return JKW_ANNOTATION_ATRIAL;
    default:
      return JKW_ANNOTATION_UNKNOWN;
  }
}

BeatType beatTypeOfAnnotationCode(int16_t code) {
  switch (code) {
    case JKW_ANNOTATION_NORMAL:
      return BeatType::n;
    case JKW_ANNOTATION_VENTRICULAR:
      return BeatType::v;
    case JKW_ANNOTATION_ATRIAL:
      return BeatType::a;
    default:
      return BeatType::u;
  }
}

uint16_t readJKWUInt16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t readJKWUInt32(const uint8_t* bytes) {
  // Each byte is widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit
  // a signed int.
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void writeJKWUInt16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

void writeJKWUInt32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t jkwBlockLength(const uint8_t* block) {
  return readJKWUInt32(block + 4);
}

uint32_t computeJKWChecksum(const uint8_t* block) {
  // Covers header and data but not the checksum word itself: a data length of 2 sums bytes 0 to 9,
  // and the checksum sits at offset 10.
  const size_t covered = JKW_BLOCK_HEADER_SIZE + jkwBlockLength(block);
  uint32_t sum = 0;
  for (size_t i = 0; i < covered; ++i)
    sum += block[i];
  return sum;
}

uint32_t getJKWChecksum(const uint8_t* block) {
  return readJKWUInt32(block + JKW_BLOCK_HEADER_SIZE + jkwBlockLength(block));
}

void setJKWChecksum(uint32_t checksum, uint8_t* block) {
  writeJKWUInt32(block + JKW_BLOCK_HEADER_SIZE + jkwBlockLength(block), checksum);
}

std::string safe_string(const uint8_t* field, size_t width) {
  const void* zero = std::memchr(field, 0, width);
  // A text that fills its field has no zero byte, so the width bounds the length.
  size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - field) : width;
  return std::string(reinterpret_cast<const char*>(field), length);
}

}  // namespace ritmova::zq
