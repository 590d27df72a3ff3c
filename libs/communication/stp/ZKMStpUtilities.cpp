/*
 * Converts between raw characteristic bytes and numbers, decimal numbers, text and dates. The
 * fixed-width readers and writers hand bounds checking to platform::Data and pass its refusal on,
 * while the signed 16-bit and SFLOAT readers build on the unsigned 16-bit one. Conversions from
 * text and date fields check their input before computing, so bad input ends in std::nullopt or,
 * for decimal text, an exception. The only thing kept between calls is a calendar per thread, used
 * for device time stamps.
 */
#include "stp/ZKMStpUtilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Numeric.h"
#include "util/DataExtention.h"
#include "util/DateExtention.h"

namespace velmo {

namespace {

// Only 0 selects least significant byte first; 1, -1 or any other number selects the opposite.
// convertNumToArray does not use this rule: there 1 means least significant first.
bool littleEndianZKMStpUtilities(int64_t byteOrder) {
  return byteOrder == 0;
}

// The single exit for malformed decimal text; being noreturn, it lets callers carry on without a
// return after the call.
[[noreturn]] void throwFormatError() {
  throw platform::Exception("StringFormatException",
                            "String can not convert sfloat, because of format error");
}

// Empty text fails, which is what makes convertStringToSfloat16 refuse "5." and ".5".
bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be within 1 to 12, because it indexes the table unchecked.
int64_t daysInMonth(int64_t year, int64_t month) {
  static constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year))
    return 29;
  return kDays[month - 1];
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8ZKMStpUtilities(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t extra;
    // The smallest code point that needs this sequence length; anything below it is an overlong
    // form.
    uint32_t minimum;
    uint32_t codePoint;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
      // Reached by a continuation byte (0x80 to 0xBF) in lead position and by leads of 0xF8 and
      // above.
      return false;
    }
    // The remaining size still counts the lead byte, so it must exceed extra. E2 82 at the end of
    // the text has 2 bytes left and needs 2 more after the lead, so it is refused before the loop
    // could read past the end.
    if (text.size() - i <= extra)
      return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 x 64 + 0x29 = 0xE9.
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the minimum of 0x80, and ED A0 80 decodes to the surrogate
    // 0xD800; both are refused.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::optional<int8_t> ZKMStpUtilities::convertByteToInt8(const platform::Data& bytes,
                                                         size_t offset) {
  auto byte = bytes.at(offset);
  if (!byte)
    return std::nullopt;
  // Reinterprets the bits as two's complement: 0xFF gives -1.
  return static_cast<int8_t>(*byte);
}

std::optional<uint8_t> ZKMStpUtilities::convertByteToUint8(const platform::Data& bytes,
                                                           size_t offset) {
  return bytes.at(offset);
}

std::optional<int16_t> ZKMStpUtilities::convertByteToInt16(const platform::Data& bytes,
                                                           size_t offset,
                                                           int64_t byteOrder) {
  // Reads unsigned first so that the bounds check and byte order live in one place; the cast then
  // restores the sign, 0xFFFE giving -2.
  auto value = convertByteToUint16(bytes, offset, byteOrder);
  if (!value)
    return std::nullopt;
  return static_cast<int16_t>(*value);
}

std::optional<uint16_t> ZKMStpUtilities::convertByteToUint16(const platform::Data& bytes,
                                                             size_t offset,
                                                             int64_t byteOrder) {
  auto value = bytes.readUInt(offset, 2, littleEndianZKMStpUtilities(byteOrder));
  if (!value)
    return std::nullopt;
  return static_cast<uint16_t>(*value);
}

std::optional<uint32_t> ZKMStpUtilities::convertByteToUint24(const platform::Data& bytes,
                                                             size_t offset,
                                                             int64_t byteOrder) {
  // Bytes 01 02 03 give 0x030201 (197121) with byte order 0 and 0x010203 with any other.
  auto value = bytes.readUInt(offset, 3, littleEndianZKMStpUtilities(byteOrder));
  if (!value)
    return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<uint32_t> ZKMStpUtilities::convertByteToUint32(const platform::Data& bytes,
                                                             size_t offset,
                                                             int64_t byteOrder) {
  auto value = bytes.readUInt(offset, 4, littleEndianZKMStpUtilities(byteOrder));
  if (!value)
    return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<ZKMStpSFloat> ZKMStpUtilities::convertByteToSfloat16(const platform::Data& bytes,
                                                                   size_t offset,
                                                                   int64_t byteOrder) {
  auto raw = convertByteToInt16(bytes, offset, byteOrder);
  if (!raw)
    return std::nullopt;
  // Sign-extends the 12-bit mantissa: 0xFFF is 4095, and 4095 - 4096 gives -1. A raw value of
  // 0xF16D has mantissa 0x16D = 365.
  int64_t mantissa = *raw & 0x0FFF;
  if (mantissa >= 0x0800)
    mantissa -= 0x1000;
  // The top bit of the exponent is also the sign bit of the whole field, so a negative raw value
  // means a negative exponent. For 0xF16D the nibble is 15, and 15 - 16 = -1, so the number is 365
  // x 10^-1 = 36.5.
  int64_t exponent = (static_cast<uint16_t>(*raw) >> 12) & 0x0F;
  if (*raw < 0)
    exponent -= 16;
  return ZKMStpSFloat{mantissa, exponent};
}

bool ZKMStpUtilities::convertUint16ToByte(uint16_t value,
                                          platform::Data& dstByte,
                                          size_t offset,
                                          int64_t byteOrder) {
  return dstByte.writeUInt(offset, value, 2, littleEndianZKMStpUtilities(byteOrder));
}

bool ZKMStpUtilities::convertUint32ToByte(uint32_t value,
                                          platform::Data& dstByte,
                                          size_t offset,
                                          int64_t byteOrder) {
  return dstByte.writeUInt(offset, value, 4, littleEndianZKMStpUtilities(byteOrder));
}

ZKMStpSFloat ZKMStpUtilities::convertStringToSfloat16(std::optional<std::string_view> text) {
  // Only absent text raises this exception; empty text goes on and fails the digit check as a
  // format error.
  if (!text)
    throw platform::Exception("NullPointerException", "stringValue is nil");
  std::string_view integerPart = *text;
  std::optional<std::string_view> fractionPart;
  if (auto dot = text->find('.'); dot != std::string_view::npos) {
    integerPart = text->substr(0, dot);
    fractionPart = text->substr(dot + 1);
    // A second point, as in "1.2.3", is refused here.
    if (fractionPart->find('.') != std::string_view::npos)
      throwFormatError();
  }

  bool negative = false;
  std::string_view integerDigits = integerPart;
  // Strips one sign at most, so "--5" still holds a sign when the digits are checked and is
  // refused.
  if (!integerDigits.empty() && (integerDigits.front() == '-' || integerDigits.front() == '+')) {
    negative = integerDigits.front() == '-';
    integerDigits.remove_prefix(1);
  }
  // A sign belongs in front of the number only: "1.-5" is no decimal number.
  if (!allDigits(integerDigits) || (fractionPart && !allDigits(*fractionPart)))
    throwFormatError();

  // Joins both digit runs into one integer and puts the minus back in front; a plus stays off
  // because from_chars does not accept it. "-0.5" becomes "-05" and so -5. Parsing with the sign
  // attached also lets the lowest 64-bit value through.
  std::string digits(integerDigits);
  if (fractionPart)
    digits += *fractionPart;
  if (negative)
    digits.insert(digits.begin(), '-');
  int64_t mantissa = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), mantissa);
  // The characters are known to be digits by now, so this catches a mantissa too large for 64
  // bits.
  if (ec != std::errc() || end != digits.data() + digits.size())
    throwFormatError();
  // Trailing zeros count: "1.50" gives 150 and -2, which does not compare equal to the 15 and -1
  // of "1.5".
  int64_t exponent = fractionPart ? -static_cast<int64_t>(fractionPart->size()) : 0;
  return ZKMStpSFloat{mantissa, exponent};
}

std::string ZKMStpUtilities::convertionDataToString(const platform::Data& data) {
  return data.hex(false);
}

std::optional<platform::Data> ZKMStpUtilities::hexStringToData(std::string_view text) {
  return DataExtention::hexPairsToData(text);
}

platform::Data ZKMStpUtilities::reverseByteOrder(const platform::Data& data) {
  return reverseByteArray(data);
}

platform::Data ZKMStpUtilities::reverseByteArray(const platform::Data& data) {
  return DataExtention::reversed(data);
}

std::optional<platform::Data> ZKMStpUtilities::convertNumToArray(int64_t num,
                                                                 int32_t endian,
                                                                 int32_t size) {
  // Checked before the cast to size_t, where a negative size would turn into a huge one.
  if (size < 1 || size > 8)
    return std::nullopt;
  return DataExtention::numberBytes(num, static_cast<size_t>(size), endian == 1);
}

std::optional<int64_t> ZKMStpUtilities::round(double value, int64_t resolution) {
  // Tested first, both to avoid dividing by zero and so that a resolution of 0 gives 0 even for a
  // value that is not finite.
  if (resolution == 0)
    return 0;
  if (!std::isfinite(value))
    return std::nullopt;
  double r = static_cast<double>(resolution);
  // Truncation goes toward zero, so negative values do not mirror positive ones: 8 at 5 is 10.5 /
  // 5 = 2.1 and gives 10, while -8 is -5.5 / 5 = -1.1 and gives -5.
  double result = r * std::trunc((value + r * 0.5) / r);
  // The upper limit is 2^63, which a double holds exactly but int64_t does not, hence >=. The
  // lower limit -2^63 fits both. Casting a double outside this range would be undefined behaviour.
  if (!std::isfinite(result) || result >= 9223372036854775808.0 || result < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<int64_t>(result);
}

std::optional<platform::Date> ZKMStpUtilities::convertStringToDate(std::string_view text) {
  return DateExtention::parseLocalDateTime(text);
}

std::optional<platform::Date> ZKMStpUtilities::convertDateTimeToDate(int64_t year,
                                                                     int64_t month,
                                                                     int64_t day,
                                                                     int64_t hours,
                                                                     int64_t minutes,
                                                                     int64_t seconds) {
  // The order matters: the month is checked before daysInMonth uses it as a table index.
  if (year < 1582 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month) || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 ||
      seconds < 0 || seconds > 59)
    return std::nullopt;
  // One calendar per thread, built again only when the phone's zone changed: building one costs
  // far more than the conversion itself.
  thread_local std::optional<platform::Calendar> calendarOfThread;
  // Read on every call, so that a zone change is noticed by the comparison below.
  platform::TimeZone zone = platform::TimeZone::current();
  if (!calendarOfThread || !(calendarOfThread->timeZone() == zone))
    calendarOfThread.emplace(std::move(zone), platform::Locale("en_US_POSIX"));
  const platform::Calendar& calendar = *calendarOfThread;
  platform::DateComponents components;
  components.era = 1;
  components.year = static_cast<int>(year);
  components.month = static_cast<int>(month);
  components.day = static_cast<int>(day);
  components.hour = static_cast<int>(hours);
  components.minute = static_cast<int>(minutes);
  components.second = static_cast<int>(seconds);
  components.nanosecond = 0;
  return calendar.date(components);
}

std::optional<std::string> ZKMStpUtilities::convertByteToString(const platform::Data& bytes) {
  // Bytes after the first zero are neither returned nor validated: 48 69 00 FF gives "Hi". A
  // leading zero gives empty text, not std::nullopt.
  auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  std::string text(bytes.begin(), end);
  if (!isValidUtf8ZKMStpUtilities(text))
    return std::nullopt;
  return text;
}

}  // namespace velmo
