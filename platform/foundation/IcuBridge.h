// Internal to platform/foundation: conversions between our types and ICU's. Only .cpp files
// include this header, so that ICU's headers stay out of every public header.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace platform::detail {

inline icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// ICU counts milliseconds since 1970.
inline UDate toUDate(Date date) {
  return date.timeIntervalSince1970 * 1000.0;
}
inline Date fromUDate(UDate udate) {
  return Date(udate / 1000.0);
}

// The change to the Gregorian calendar placed before every date: the calendar is proleptic
// Gregorian, never Julian.
inline constexpr UDate kProlepticGregorianChange = -std::numeric_limits<double>::max();

// The ICU locale of an identifier, with the Gregorian calendar whatever the locale's own default.
inline icu::Locale gregorianLocale(const Locale& locale) {
  icu::Locale result(locale.identifier().c_str());
  UErrorCode status = U_ZERO_ERROR;
  result.setKeywordValue("calendar", "gregorian", status);
  return result;
}

struct IcuAccess {
  // The zone's ICU object: shared and immutable, so only const use, and clone() to hand it over.
  static const icu::TimeZone& zone(const TimeZone& zone);
};

}  // namespace platform::detail
