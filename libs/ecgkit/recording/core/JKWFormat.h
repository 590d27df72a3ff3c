// The recording file format ("jkw" files), shared by its readers and its writer.
//
// A file is the 8-byte magic "QORDA" followed by three zero bytes, a 32-bit format version (4)
// and then blocks, one after another. Every number is little-endian and unaligned. A block of n
// data bytes takes n + 12 bytes: a 4-character identifier, n as a 32-bit length, the data, and a
// 32-bit checksum, the byte sum (modulo 2^32) of identifier, length and data; a stored checksum
// of 0 means the block carries none.
//
// Blocks: "info" (264 bytes, seven zero-padded text fields), "fmt " (8 bytes: format code 1,
// rate in Hz, resolution 500, flags, reserved), "ecg " to "ecg6" (the 16-bit samples of leads I,
// II, III, aVR, aVL, aVF), "avg "/"avg2" (the average beat of leads I and II) and "ann " (the
// sample rate in Hz, then 6-byte entries of a 32-bit sample offset and a 16-bit type code).
//
// The functions here take a block as a pointer to its identifier; the caller guarantees that the
// whole block (length + 12 bytes) lies in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ECGEnums.h"

namespace ritmova::zq {

inline constexpr char JKW_MAGIC[8] = {'Q', 'O', 'R', 'D', 'A', '\0', '\0', '\0'};
inline constexpr uint32_t JKW_VERSION = 4;
inline constexpr size_t JKW_FILE_HEADER_SIZE = 12;  // magic and version
inline constexpr size_t JKW_BLOCK_HEADER_SIZE = 8;  // identifier and length
inline constexpr size_t JKW_BLOCK_OVERHEAD = 12;    // header and checksum
inline constexpr size_t JKW_INFO_SIZE = 264;
inline constexpr size_t JKW_FORMAT_SIZE = 8;
inline constexpr size_t JKW_ANNOTATION_SIZE = 6;
inline constexpr uint8_t JKW_FORMAT_CODE = 1;
inline constexpr uint16_t JKW_RESOLUTION = 500;  // nanovolts per sample unit

// Flags of the "fmt " block.
inline constexpr uint8_t JKW_FLAG_MAINS_60HZ = 0x02;
inline constexpr uint8_t JKW_FLAG_MAINS_FILTERED = 0x04;
inline constexpr uint8_t JKW_FLAG_BASELINE_FILTERED = 0x10;
inline constexpr uint8_t JKW_FLAG_NOTCH_FILTERED = 0x20;
inline constexpr uint8_t JKW_FLAG_ENHANCED_FILTERED = 0x40;

// The seven text fields of the info record, in order: date recorded, recording UUID, phone UUID,
// phone model, recorder software, recorder hardware, device data.
struct JKWInfoField {
  size_t offset;
  size_t width;
};
inline constexpr JKWInfoField JKW_INFO_FIELDS[7] = {{0, 32},   {32, 40},  {72, 44}, {116, 32},
                                                    {148, 32}, {180, 32}, {212, 52}};

// The format record's fields, at their offsets in the block's data.
inline constexpr size_t JKW_FORMAT_CODE_OFFSET = 0;
inline constexpr size_t JKW_FORMAT_RATE_OFFSET = 1;
inline constexpr size_t JKW_FORMAT_RESOLUTION_OFFSET = 3;
inline constexpr size_t JKW_FORMAT_FLAGS_OFFSET = 5;
inline constexpr size_t JKW_FORMAT_RESERVED_OFFSET = 6;

// Annotation type codes of the file.
inline constexpr int16_t JKW_ANNOTATION_UNKNOWN = 0;
inline constexpr int16_t JKW_ANNOTATION_NORMAL = 1;
inline constexpr int16_t JKW_ANNOTATION_VENTRICULAR = 2;
inline constexpr int16_t JKW_ANNOTATION_ATRIAL = 3;

// One "ann " entry (6 packed bytes in the file).
struct JKWAnnotation {
  uint32_t offset;
  int16_t type;
};

// The data block of a lead: "ecg " ... "ecg6" for leads I to aVF, null for any other lead.
const char* ecg_lead_identifier(ECGLead lead);
// "avg " for lead I, "avg2" for lead II, null for any other lead.
const char* average_beat_identifier(ECGLead lead);
// 2n + 12: the bytes of a block of n samples.
int64_t data_block_size(int64_t sampleCount);
// 6n + 16: the bytes of an "ann " block of n entries.
int64_t annotation_block_size(int64_t entryCount);

// The file code of a beat type: n 1, v 2, a 3, anything else (u, x, values outside) 0.
int16_t annotationCodeOfBeatType(BeatType type);
// The beat type of a file code: 1 n, 2 v, 3 a, anything else u.
BeatType beatTypeOfAnnotationCode(int16_t code);

uint16_t readJKWUInt16(const uint8_t* bytes);
uint32_t readJKWUInt32(const uint8_t* bytes);
void writeJKWUInt16(uint8_t* bytes, uint16_t value);
void writeJKWUInt32(uint8_t* bytes, uint32_t value);

// The data length stored in a block's header.
uint32_t jkwBlockLength(const uint8_t* block);
// The byte sum of identifier, length and data.
uint32_t computeJKWChecksum(const uint8_t* block);
// The checksum word stored after the data.
uint32_t getJKWChecksum(const uint8_t* block);
void setJKWChecksum(uint32_t checksum, uint8_t* block);

// The bytes of a text field up to its first zero byte or its width, whichever comes first.
std::string safe_string(const uint8_t* field, size_t width);

}  // namespace ritmova::zq
