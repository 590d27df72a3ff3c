// ZKMStpUtilities: the readers and writers of the standard-profile characteristic values: little-
// and big-endian integers, SFLOAT numbers, hexadecimal and zero-terminated text, and the device
// time stamps. Byte order 0 means least significant byte first (the order of every Bluetooth SIG
// value), any other value most significant first.
// Device bytes are never trusted: every read takes the buffer and an offset, checks that the bytes
// lie inside it and answers std::nullopt (false for the writers) when they do not. Text that cannot
// be converted answers std::nullopt as well, except for convertStringToSfloat16, which raises.
// The class keeps no state; every operation may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "stp/ZKMStpSFloat.h"

namespace velmo {

class ZKMStpUtilities {
 public:
  static std::optional<int8_t> convertByteToInt8(const platform::Data& bytes, size_t offset = 0);
  static std::optional<uint8_t> convertByteToUint8(const platform::Data& bytes, size_t offset = 0);
  static std::optional<int16_t> convertByteToInt16(const platform::Data& bytes,
                                                   size_t offset,
                                                   int64_t byteOrder);
  static std::optional<uint16_t> convertByteToUint16(const platform::Data& bytes,
                                                     size_t offset,
                                                     int64_t byteOrder);
  // Three bytes as an unsigned number with a zero top byte.
  static std::optional<uint32_t> convertByteToUint24(const platform::Data& bytes,
                                                     size_t offset,
                                                     int64_t byteOrder);
  static std::optional<uint32_t> convertByteToUint32(const platform::Data& bytes,
                                                     size_t offset,
                                                     int64_t byteOrder);
  // The low 12 bits are a two's-complement mantissa, the top 4 bits a two's-complement exponent.
  // The reserved codes decode like any other (see ZKMStpSFloat::isSpecial).
  static std::optional<ZKMStpSFloat> convertByteToSfloat16(const platform::Data& bytes,
                                                           size_t offset,
                                                           int64_t byteOrder);

  // Overwrite 2 or 4 bytes at offset; false, and nothing written, when they do not fit.
  static bool convertUint16ToByte(uint16_t value,
                                  platform::Data& dstByte,
                                  size_t offset,
                                  int64_t byteOrder);
  static bool convertUint32ToByte(uint32_t value,
                                  platform::Data& dstByte,
                                  size_t offset,
                                  int64_t byteOrder);

  // "36.5" gives 365 and -1, "-1.5" gives -15 and -1, "120" gives 120 and 0. The mantissa is not
  // limited to 12 bits and nothing is rounded. No text raises "NullPointerException" ("stringValue
  // is nil"); anything but one or two parts split at ".", each a non-empty run of decimal digits
  // (the first with an optional sign), and digits whose mantissa does not fit 64 bits raise
  // "StringFormatException" ("String can not convert sfloat, because of format error").
  static ZKMStpSFloat convertStringToSfloat16(std::optional<std::string_view> text);

  // Two lower-case hexadecimal digits per byte, no separator.
  static std::string convertionDataToString(const platform::Data& data);
  // Pairs of hexadecimal digits from the start, one byte each; a trailing odd character is
  // ignored, so text shorter than two characters gives no bytes. std::nullopt when a pair holds a
  // character that is not a hexadecimal digit.
  static std::optional<platform::Data> hexStringToData(std::string_view text);
  static platform::Data reverseByteOrder(const platform::Data& data);
  static platform::Data reverseByteArray(const platform::Data& data);
  // The size least significant bytes of num, most significant first; endian 1 reverses them
  // (least significant first). std::nullopt for a size outside 1 to 8.
  static std::optional<platform::Data> convertNumToArray(int64_t num, int32_t endian, int32_t size);
  // resolution x trunc((value + resolution x 0.5) / resolution): 7.4 at 5 gives 5, 7.5 gives 10,
  // -8 gives -5. A resolution of 0 gives 0; std::nullopt when the value is not finite or the
  // result does not fit 64 bits.
  static std::optional<int64_t> round(double value, int64_t resolution);

  // "yyyyMMddHHmmss" in the phone's time zone (Gregorian calendar, "en_US_POSIX"); std::nullopt
  // for text that does not match or names no real date and time (month 13, 30 February).
  static std::optional<platform::Date> convertStringToDate(std::string_view text);
  // The date of a device time stamp in the phone's time zone. Fields out of range (year outside
  // 1582 to 9999, month outside 1 to 12, a day the month does not have, hours above 23, minutes or
  // seconds above 59, and the zeros that stand for "unknown") are refused with std::nullopt, never
  // rolled over into the next month or day. A wall time skipped when clocks go forward is moved
  // forward by the gap.
  static std::optional<platform::Date> convertDateTimeToDate(int64_t year,
                                                             int64_t month,
                                                             int64_t day,
                                                             int64_t hours,
                                                             int64_t minutes,
                                                             int64_t seconds);
  // UTF-8 text of the bytes up to the first zero byte (all of them when there is none);
  // std::nullopt when those bytes are not valid UTF-8.
  static std::optional<std::string> convertByteToString(const platform::Data& bytes);
};

}  // namespace velmo
