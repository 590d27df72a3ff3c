/*
 * Maps case on a UTF-16 copy, since ICU works on that form; the root locale keeps "I" lower-casing
 * to "i" even on a Turkish system.
 */
#include "platform/foundation/TextCase.h"

#include "platform/foundation/IcuBridge.h"

namespace platform {

std::string lowercased(std::string_view text) {
  icu::UnicodeString unicode = detail::toUnicode(text);
  unicode.toLower(icu::Locale::getRoot());
  return detail::toUtf8(unicode);
}

std::string uppercased(std::string_view text) {
  icu::UnicodeString unicode = detail::toUnicode(text);
  unicode.toUpper(icu::Locale::getRoot());
  return detail::toUtf8(unicode);
}

}  // namespace platform
