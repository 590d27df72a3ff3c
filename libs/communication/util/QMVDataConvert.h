// QMVDataConvert: byte, hexadecimal, text and date conversions of device data. Byte order 0 means
// least significant byte first, any other value most significant first. Device data is never
// trusted: every read checks the length of what it is given and answers std::nullopt (or false
// for the writers) when the bytes are too few, instead of reading or writing outside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"

namespace velmo {

// A decimal number as mantissa and power of ten.
struct QMVSfloat {
  int64_t mantissa = 0;
  int64_t exponent = 0;
  friend bool operator==(const QMVSfloat&, const QMVSfloat&) = default;
};

class QMVDataConvert {
 public:
  // Lower-case hexadecimal text, two characters per byte.
  static std::string convertionDataToString(const platform::Data& data);
  // "170.5" gives 1705 and -1, "-12" gives -12 and 0. One or two parts split at ".", each
  // non-empty and a decimal integer with an optional sign; otherwise throws the exception
  // "StringFormatException" with the reason "String can not convert sfloat, because of format
  // error".
  static QMVSfloat convertStringToSfloat16(std::string_view text);
  // IEEE 11073 SFLOAT: bits 0-11 a signed mantissa, bits 12-15 a signed exponent. Reserved
  // special values get no special treatment.
  static std::optional<QMVSfloat> convertByteToSfloat16(const platform::Data& bytes,
                                                        int64_t byteOrder);
  static std::optional<int16_t> convertByteToInt16(const platform::Data& bytes, int64_t byteOrder);
  static std::optional<uint16_t> convertByteToUint16(const platform::Data& bytes,
                                                     int64_t byteOrder);
  static std::optional<uint32_t> convertByteToUint32(const platform::Data& bytes,
                                                     int64_t byteOrder);
  // Writes 2 or 4 bytes at the start of dstByte; false when it holds fewer.
  static bool convertUint16ToByte(uint16_t value, platform::Data& dstByte, int64_t byteOrder);
  static bool convertUint32ToByte(uint32_t value, platform::Data& dstByte, int64_t byteOrder);
  static std::optional<int8_t> convertByteToInt8(const platform::Data& bytes);
  static std::optional<uint8_t> convertByteToUint8(const platform::Data& bytes);
  // "yyyyMMddHHmmss" in the phone's time zone; nullopt when the text does not parse.
  static std::optional<platform::Date> convertStringToDate(std::string_view text);
  // Pairs of hexadecimal characters; a trailing odd character is ignored. nullopt when a pair
  // holds anything but hexadecimal digits.
  static std::optional<platform::Data> hexStringToData(std::string_view text);
  static platform::Data reverseByteOrder(const platform::Data& data);
  static platform::Data reverseByteArray(const platform::Data& data);
  // resolution x trunc((value + resolution x 0.5) / resolution): 1707.4 with 5 gives 1705, 1707.5
  // gives 1710. nullopt for resolution 0 and for a value whose result does not fit 64 bits.
  static std::optional<int64_t> round(double value, int64_t resolution);
  // size bytes of the number, most significant first; endian 1 reverses them. nullopt for a
  // size of 0 or above 8.
  static std::optional<platform::Data> convertNumToArray(int64_t num, int64_t endian, int64_t size);
  // UTF-8 text up to the first zero byte (all bytes when there is none); nullopt for invalid
  // UTF-8.
  static std::optional<std::string> convertByteToString(const platform::Data& bytes);
  // The unsigned 32-bit value of the leading hexadecimal digits (after blanks and an optional
  // "0x"); saturates at 0xFFFFFFFF; 0 when there are none.
  static uint32_t convertHecToInt(std::string_view text);
};

}  // namespace velmo
