#include "platform/foundation/Locale.h"

#include <mutex>

#include <unicode/locid.h>

#include "platform/testing/Reset.h"

namespace platform {

namespace {
struct CurrentLocale {
  std::mutex mutex;
  std::optional<Locale> override;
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
}  // namespace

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

std::optional<std::string> Locale::languageCode() const {
  return nonEmpty(icu::Locale(identifier_.c_str()).getLanguage());
}

std::optional<std::string> Locale::regionCode() const {
  return nonEmpty(icu::Locale(identifier_.c_str()).getCountry());
}

}  // namespace platform
