// Locale: a language and region identifier ("en_US_POSIX", "de_DE", "en-GB") that formatters and
// calendars take their conventions from. A plain value. Locale::current() is the system's locale
// unless a test has set one with Locale::setCurrent. preferredLanguages() are the user's
// languages, most preferred first.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Locale {
 public:
  // Any identifier is accepted, as the platform does; an unknown one gets root conventions.
  explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

  static Locale current();
  // Replaces the current locale; nullopt returns to the system's. Reset between tests.
  static void setCurrent(std::optional<Locale> locale);

  // The user's preferred languages as language tags ("de-DE", "en-US"), most preferred first:
  // those set with setPreferredLanguages, else the ":"-separated list of the environment's
  // LANGUAGE, else its LANG; "de_DE.UTF-8" reads as "de-DE", and "C" and "POSIX" name none.
  static std::vector<std::string> preferredLanguages();
  // Replaces the preferred languages (an empty list: none at all); nullopt returns to the
  // environment's. Reset between tests.
  static void setPreferredLanguages(std::optional<std::vector<std::string>> languages);

  const std::string& identifier() const { return identifier_; }
  // "en" for "en_US_POSIX"; nullopt when the identifier has no language.
  std::optional<std::string> languageCode() const;
  // "US" for "en_US_POSIX"; nullopt when the identifier has no region.
  std::optional<std::string> regionCode() const;
  // The name of the language of `languageIdentifier` ("de", "fr-CA") written in this locale's
  // language ("German" in "en-US"); nullopt when the locale data have no name for it.
  std::optional<std::string> displayNameForLanguage(const std::string& languageIdentifier) const;
  // The symbol of the currency of that ISO 4217 code ("USD", "EUR") as this locale writes it ("$"
  // and "€" in "en_US"); nullopt for an empty code or one the locale data have no symbol for.
  std::optional<std::string> currencySymbol(const std::string& currencyCode) const;

  friend bool operator==(const Locale&, const Locale&) = default;

 private:
  std::string identifier_;
};

}  // namespace platform
