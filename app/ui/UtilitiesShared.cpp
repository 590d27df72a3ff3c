// The free operations beside Utilities: the screen to present on, saved dates, region calendars,
// received integers, consent fields and two questions about the user.
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace utilitiesshared {

// The platform's integer reading of a text: leading white space, an optional sign and the digits
// that follow; 0 when no digit comes; the largest or smallest integer when it does not fit.
int64_t integerOfText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    int digit = text[i] - '0';
    if (__builtin_mul_overflow(value, 10, &value) ||
        __builtin_add_overflow(value, negative ? -digit : digit, &value))
      return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return value;
}

}  // namespace utilitiesshared

std::optional<platform::Date> savedDate(const std::string& key) {
  platform::Value stored = platform::UserDefaults::standard()->objectForKey(key);
  if (!stored.isInteger() || stored.longLongValue() == 0)
    return std::nullopt;
  return platform::Date(double(stored.longLongValue()) / 1000.0);
}

platform::Calendar calendar(const std::optional<std::string>& regionCode,
                            const platform::Calendar& otherwise) {
  if (regionCode && (*regionCode == "EU" || *regionCode == "AF" || *regionCode == "ME")) {
    // ISO 8601: weeks start on Monday and the first week holds at least four days.
    platform::Calendar iso;
    iso.setFirstWeekday(2);
    iso.setMinimumDaysInFirstWeek(4);
    return iso;
  }
  return otherwise;
}

std::optional<int64_t> intValue(const std::string& key, const platform::Value& record) {
  const platform::Dictionary* dictionary = record.asDictionary();
  if (!dictionary)
    return std::nullopt;
  platform::Value value = dictionary->get(key);
  // A received number reads as an integer when it is one: a bool as 0 or 1, a real only when it
  // is whole and within range.
  if (value.isInteger())
    return value.longLongValue();
  if (value.isBool())
    return value.boolValue() ? 1 : 0;
  if (value.isDouble()) {
    double number = value.doubleValue();
    if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0 &&
        number < 9223372036854775808.0)
      return static_cast<int64_t>(number);
    return std::nullopt;
  }
  if (const std::string* text = value.asString())
    return utilitiesshared::integerOfText(*text);
  return std::nullopt;
}

platform::Dictionary removeConsentFields(platform::Dictionary profile, bool when) {
  if (!when)
    return profile;
  for (const char* key :
       {"tdPolicy", "optInDate", "cloudOpt", "qpPolicy", "policy", "forceAcceptPolicy",
        "forceAcceptQpPolicy", "forceAcceptTdPolicy", "optInAnalytics", "optIn"})
    profile.erase(key);
  return profile;
}

}  // namespace vantaline
