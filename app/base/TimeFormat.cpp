#include "base/TimeFormat.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

// The answers by locale identifier: the pattern depends on the locale alone, so a change of the
// current locale is a lookup of another entry, and a formatter is built once per locale.
struct Answers {
  std::mutex mutex;
  std::unordered_map<std::string, bool> byLocale;
};

Answers& answers() {
  static Answers* shared = [] {
    auto* made = new Answers;
    platform::testing::registerReset("vantaline.is24HourTimeFormat", [made] {
      std::lock_guard lock(made->mutex);
      made->byLocale.clear();
    });
    return made;
  }();
  return *shared;
}

}  // namespace

bool is24HourTimeFormat() {
  const platform::Locale locale = platform::Locale::current();
  auto& cache = answers();
  {
    std::lock_guard lock(cache.mutex);
    auto found = cache.byLocale.find(locale.identifier());
    if (found != cache.byLocale.end())
      return found->second;
  }
  platform::DateFormatter formatter;
  formatter.setLocale(locale);
  formatter.setLocalizedDateFormatFromTemplate("j");
  const bool twelveHour = formatter.dateFormat().find('a') != std::string::npos;
  std::lock_guard lock(cache.mutex);
  cache.byLocale.emplace(locale.identifier(), twelveHour);
  return twelveHour;
}

}  // namespace vantaline
