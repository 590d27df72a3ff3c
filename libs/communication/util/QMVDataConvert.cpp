/*
 * Turns bytes received from devices into integers, decimal numbers, text and dates, and writes
 * some of them back. The 16-bit and 32-bit reads go through readUnsigned, which logs short input
 * and passes std::nullopt up to the caller; convertByteToSfloat16 adds its own decoding on top of
 * convertByteToInt16. Failures come back as std::nullopt or false, except in
 * convertStringToSfloat16, which throws, and convertHecToInt, which gives 0 or saturates. The
 * methods are static and keep no state between calls, so they need no particular order.
 */
#include "util/QMVDataConvert.h"

#include <charconv>

#include <algorithm>
#include <cmath>

#include "platform/foundation/Error.h"
#include "platform/foundation/Numeric.h"
#include "platform/foundation/Value.h"
#include "util/DataExtention.h"
#include "util/DateExtention.h"
#include "util/UtilityDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kQMVDataConvertTag = "[QMVDataConvert]";

bool littleEndianQMVDataConvert(int64_t byteOrder) {
  return byteOrder == 0;
}

// Reads from offset 0, so a caller wanting a later field must pass a slice. The method argument is
// the name shown in the log; short input to convertByteToSfloat16 therefore appears under
// convertByteToInt16.
std::optional<uint64_t> readUnsigned(const platform::Data& bytes,
                                     size_t width,
                                     int64_t byteOrder,
                                     const char* method) {
  auto value = bytes.readUInt(0, width, littleEndianQMVDataConvert(byteOrder));
  if (!value)
    UtilityDebugLog::e(kQMVDataConvertTag, method, DebugLog::KIND_MESSAGE,
                       {"data is too short. length:", bytes.size()});
  return value;
}

bool isSignedInteger(std::string_view part) {
  if (!part.empty() && (part.front() == '-' || part.front() == '+'))
    part.remove_prefix(1);
  // The empty check is needed because all_of is true for an empty range; without it "" and a lone
  // "-" would pass as numbers.
  return !part.empty() &&
         std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decodes each character to its code point and checks the result, so wrong byte patterns and
// forbidden values are both refused. Empty text is valid.
bool isValidUtf8QMVDataConvert(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t min;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // The lead byte gives the number of bytes that follow, the smallest code point that needs
      // this length, and the top bits of the code point.
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      // Reached by a continuation byte (0x80 to 0xBF) without a lead byte, and by 0xF8 and above.
      return false;
    }
    // The last continuation byte sits at i + extra. This check keeps the loop below inside the
    // text when a character is cut off at the end.
    if (i + extra >= text.size())
      return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80)
        return false;
      // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below the minimum 0x80), values above the
    // Unicode range, and surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string QMVDataConvert::convertionDataToString(const platform::Data& data) {
  return data.hex(false);
}

// Drops the point and counts the digits behind it, so the decimal value stays exact. Trailing
// zeros count too: "12.30" gives 1230 and -2.
QMVSfloat QMVDataConvert::convertStringToSfloat16(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t dot = text.find('.', start);
    // After a final point start equals the text size; substr then yields an empty part, which the
    // check below refuses, so "1." and ".5" both throw.
    parts.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos)
      break;
    start = dot + 1;
  }
  if (parts.size() > 2 ||
      !std::all_of(parts.begin(), parts.end(), [](auto p) { return isSignedInteger(p); })) {
    throw platform::Exception("StringFormatException",
                              "String can not convert sfloat, because of format error");
  }
  const auto formatError = [] {
    return platform::Exception("StringFormatException",
                               "String can not convert sfloat, because of format error");
  };
  // A sign belongs only in front of the whole number ("1.-5" is not a number).
  if (parts.size() == 2 && !parts[1].empty() && (parts[1][0] == '-' || parts[1][0] == '+'))
    throw formatError();
  // Joining the texts before parsing keeps the sign of a zero whole part: "-0.5" becomes "-05" and
  // gives -5 with exponent -1.
  std::string joined(parts[0]);
  int64_t exponent = 0;
  if (parts.size() == 2) {
    joined += parts[1];
    exponent = -static_cast<int64_t>(parts[1].size());
  }
  // A mantissa beyond 64 bits cannot be represented: refuse it rather than saturate.
  const char* first = joined.data() + (!joined.empty() && joined[0] == '+' ? 1 : 0);
  int64_t mantissa = 0;
  // from_chars takes a leading minus but not a plus, which is why first skips the plus.
  auto [end, error] = std::from_chars(first, joined.data() + joined.size(), mantissa);
  if (error != std::errc() || end != joined.data() + joined.size())
    throw formatError();
  return QMVSfloat{mantissa, exponent};
}

std::optional<QMVSfloat> QMVDataConvert::convertByteToSfloat16(const platform::Data& bytes,
                                                               int64_t byteOrder) {
  auto value = convertByteToInt16(bytes, byteOrder);
  if (!value)
    return std::nullopt;
  auto raw = static_cast<uint16_t>(*value);
  // With raw 0xF6A9 the mantissa is 0x6A9 = 1705 and the exponent nibble 0xF becomes 15 - 16 = -1,
  // which means 170.5. Subtracting 0x1000 or 0x10 when the top bit is set extends the sign.
  int64_t mantissa = raw & 0x0FFF;
  if (mantissa & 0x0800)
    mantissa -= 0x1000;
  int64_t exponent = (raw >> 12) & 0x0F;
  if (exponent & 0x08)
    exponent -= 0x10;
  return QMVSfloat{mantissa, exponent};
}

std::optional<int16_t> QMVDataConvert::convertByteToInt16(const platform::Data& bytes,
                                                          int64_t byteOrder) {
  auto value = readUnsigned(bytes, 2, byteOrder, "convertByteToInt16");
  if (!value)
    return std::nullopt;
  // The top bit becomes the sign: 0xFFFE gives -2.
  return static_cast<int16_t>(static_cast<uint16_t>(*value));
}

std::optional<uint16_t> QMVDataConvert::convertByteToUint16(const platform::Data& bytes,
                                                            int64_t byteOrder) {
  auto value = readUnsigned(bytes, 2, byteOrder, "convertByteToUint16");
  if (!value)
    return std::nullopt;
  return static_cast<uint16_t>(*value);
}

std::optional<uint32_t> QMVDataConvert::convertByteToUint32(const platform::Data& bytes,
                                                            int64_t byteOrder) {
  auto value = readUnsigned(bytes, 4, byteOrder, "convertByteToUint32");
  if (!value)
    return std::nullopt;
  return static_cast<uint32_t>(*value);
}

bool QMVDataConvert::convertUint16ToByte(uint16_t value,
                                         platform::Data& dstByte,
                                         int64_t byteOrder) {
  // Overwrites bytes in place; with byte order 0, 0x1234 puts 0x34 first. A failure is reported
  // only through the result, with no log entry here.
  return dstByte.writeUInt(0, value, 2, littleEndianQMVDataConvert(byteOrder));
}

bool QMVDataConvert::convertUint32ToByte(uint32_t value,
                                         platform::Data& dstByte,
                                         int64_t byteOrder) {
  return dstByte.writeUInt(0, value, 4, littleEndianQMVDataConvert(byteOrder));
}

std::optional<int8_t> QMVDataConvert::convertByteToInt8(const platform::Data& bytes) {
  // Empty data gives std::nullopt, without the log entry that the wider reads make.
  auto value = bytes.at(0);
  if (!value)
    return std::nullopt;
  return static_cast<int8_t>(*value);
}

std::optional<uint8_t> QMVDataConvert::convertByteToUint8(const platform::Data& bytes) {
  return bytes.at(0);
}

std::optional<platform::Date> QMVDataConvert::convertStringToDate(std::string_view text) {
  return DateExtention::parseLocalDateTime(text);
}

std::optional<platform::Data> QMVDataConvert::hexStringToData(std::string_view text) {
  return DataExtention::hexPairsToData(text);
}

platform::Data QMVDataConvert::reverseByteOrder(const platform::Data& data) {
  return reverseByteArray(data);
}

platform::Data QMVDataConvert::reverseByteArray(const platform::Data& data) {
  return DataExtention::reversed(data);
}

std::optional<int64_t> QMVDataConvert::round(double value, int64_t resolution) {
  if (resolution == 0) {
    UtilityDebugLog::e(kQMVDataConvertTag, "round", DebugLog::KIND_MESSAGE, {"resolution is 0."});
    return std::nullopt;
  }
  double r = static_cast<double>(resolution);
  // Adding half a step before cutting off the fraction rounds a positive value to the nearest
  // multiple of resolution.
  double steps = std::trunc((value + r * 0.5) / r);
  double result = r * steps;
  // The bounds differ on purpose: 2^63 does not fit int64_t, while -2^63 does. Casting a double
  // outside the range, or NaN, would be undefined behaviour, so this must stay before the cast.
  if (!std::isfinite(result) || result >= 9223372036854775808.0 ||
      result < -9223372036854775808.0) {
    UtilityDebugLog::e(kQMVDataConvertTag, "round", DebugLog::KIND_MESSAGE,
                       {"value is out of range."});
    return std::nullopt;
  }
  return static_cast<int64_t>(result);
}

std::optional<platform::Data> QMVDataConvert::convertNumToArray(int64_t num,
                                                                int64_t endian,
                                                                int64_t size) {
  // Checked before the cast to size_t, where a negative size would turn into a huge one.
  if (size <= 0 || size > 8) {
    UtilityDebugLog::e(kQMVDataConvertTag, "convertNumToArray", DebugLog::KIND_MESSAGE,
                       {"arraySize is illegal."});
    return std::nullopt;
  }
  // Here 1 selects least significant byte first, unlike the byteOrder arguments, where 0 does:
  // 0x1234 in 2 bytes gives 12 34, and 34 12 with endian 1.
  return DataExtention::numberBytes(num, static_cast<size_t>(size), endian == 1);
}

std::optional<std::string> QMVDataConvert::convertByteToString(const platform::Data& bytes) {
  // Bytes after the first zero are neither returned nor checked: 41 42 00 FF gives "AB". Empty
  // data, or a zero in front, gives an empty string, not std::nullopt.
  auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  std::string text(bytes.begin(), end);
  if (!isValidUtf8QMVDataConvert(text))
    return std::nullopt;
  return text;
}

uint32_t QMVDataConvert::convertHecToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
    ++i;
  // The prefix is skipped only when a hexadecimal digit follows; otherwise the leading "0" is read
  // as the number and the scan stops at the "x".
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < text.size() && platform::hexDigitValue(text[i + 2]) >= 0)
    i += 2;
  uint64_t value = 0;
  for (; i < text.size() && platform::hexDigitValue(text[i]) >= 0; ++i) {
    value = value * 16 + static_cast<uint64_t>(platform::hexDigitValue(text[i]));
    // Testing after each digit keeps value below 2^36, so the 64-bit sum cannot wrap however long
    // the text is.
    if (value > 0xFFFFFFFFu)
      return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace velmo
