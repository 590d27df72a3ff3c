#include "platform/foundation/Locale.h"

#include <cstdlib>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include "platform/testing/Reset.h"

namespace platform {

namespace {
struct CurrentLocale {
  std::mutex mutex;
  std::optional<Locale> override;
  std::optional<std::vector<std::string>> preferredLanguages;
};
CurrentLocale& currentLocale() {
  static auto* c = new CurrentLocale();
  return *c;
}
std::optional<std::string> nonEmpty(const char* text) {
  if (text == nullptr || *text == '\0')
    return std::nullopt;
  return std::string(text);
}
// "de_DE.UTF-8@euro" -> "de-DE"; nullopt for "C", "POSIX" and an empty entry.
std::optional<std::string> languageTag(std::string entry) {
  entry = entry.substr(0, entry.find_first_of(".@"));
  if (entry.empty() || entry == "C" || entry == "POSIX")
    return std::nullopt;
  for (char& c : entry)
    if (c == '_')
      c = '-';
  return entry;
}

std::vector<std::string> environmentLanguages() {
  std::vector<std::string> languages;
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string rest = list;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      if (auto tag = languageTag(rest.substr(0, colon)))
        languages.push_back(*tag);
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    if (!languages.empty())
      return languages;
  }
  if (const char* lang = std::getenv("LANG"); lang && *lang)
    if (auto tag = languageTag(lang))
      languages.push_back(*tag);
  return languages;
}
}  // namespace

std::vector<std::string> Locale::preferredLanguages() {
  auto& c = currentLocale();
  {
    std::lock_guard lock(c.mutex);
    if (c.preferredLanguages)
      return *c.preferredLanguages;
  }
  return environmentLanguages();
}

void Locale::setPreferredLanguages(std::optional<std::vector<std::string>> languages) {
  testing::registerReset("platform.Locale.preferredLanguages",
                         [] { setPreferredLanguages(std::nullopt); });
  auto& c = currentLocale();
  std::lock_guard lock(c.mutex);
  c.preferredLanguages = std::move(languages);
}

Locale Locale::current() {
  auto& c = currentLocale();
  {
    std::lock_guard lock(c.mutex);
    if (c.override)
      return *c.override;
  }
  static const Locale system(icu::Locale::getDefault().getName());
  return system;
}

void Locale::setCurrent(std::optional<Locale> locale) {
  testing::registerReset("platform.Locale.current", [] { setCurrent(std::nullopt); });
  auto& c = currentLocale();
  std::lock_guard lock(c.mutex);
  c.override = std::move(locale);
}

std::optional<std::string> Locale::displayNameForLanguage(
    const std::string& languageIdentifier) const {
  icu::Locale subject(languageIdentifier.c_str());
  if (subject.isBogus() || !*subject.getLanguage())
    return std::nullopt;
  icu::UnicodeString name;
  subject.getDisplayLanguage(icu::Locale(identifier_.c_str()), name);
  // ICU answers the code itself when it knows no name.
  if (name.isEmpty() || name == icu::UnicodeString::fromUTF8(subject.getLanguage()))
    return std::nullopt;
  std::string text;
  name.toUTF8String(text);
  return text;
}

std::optional<std::string> Locale::currencySymbol(const std::string& currencyCode) const {
  if (currencyCode.size() != 3)
    return std::nullopt;
  icu::UnicodeString code = icu::UnicodeString::fromUTF8(currencyCode);
  UErrorCode status = U_ZERO_ERROR;
  UBool isChoiceFormat = false;
  int32_t length = 0;
  const UChar* symbol = ucurr_getName(code.getTerminatedBuffer(), identifier_.c_str(),
                                      UCURR_SYMBOL_NAME, &isChoiceFormat, &length, &status);
  if (U_FAILURE(status) || !symbol || length == 0)
    return std::nullopt;
  icu::UnicodeString name(symbol, length);
  // ICU answers the code itself when it knows no symbol.
  if (name == code)
    return std::nullopt;
  std::string text;
  name.toUTF8String(text);
  return text;
}

std::optional<std::string> Locale::languageCode() const {
  return nonEmpty(icu::Locale(identifier_.c_str()).getLanguage());
}

std::optional<std::string> Locale::regionCode() const {
  return nonEmpty(icu::Locale(identifier_.c_str()).getCountry());
}

}  // namespace platform
