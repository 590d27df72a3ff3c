// The free operations beside Utilities: the screen to present on, saved dates, region calendars,
// received integers, consent fields and two questions about the user.
#include <cmath>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "ui/HistoryDates.h"
#include "ui/Utilities.h"

namespace vantaline {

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
    return integerValue(*text);
  return std::nullopt;
}

}  // namespace vantaline
