// Locale: a language and region identifier ("en_US_POSIX", "de_DE", "en-GB") that formatters and
// calendars take their conventions from. A plain value. Locale::current() is the system's locale
// unless a test has set one with Locale::setCurrent.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Locale {
 public:
  // Any identifier is accepted, as the platform does; an unknown one gets root conventions.
  explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

  static Locale current();
  // Replaces the current locale; nullopt returns to the system's. Reset between tests.
  static void setCurrent(std::optional<Locale> locale);

  const std::string& identifier() const { return identifier_; }
  // "en" for "en_US_POSIX"; nullopt when the identifier has no language.
  std::optional<std::string> languageCode() const;
  // "US" for "en_US_POSIX"; nullopt when the identifier has no region.
  std::optional<std::string> regionCode() const;

  friend bool operator==(const Locale&, const Locale&) = default;

 private:
  std::string identifier_;
};

}  // namespace platform
