/*
 * Reads and writes per-category sync times in the standard user defaults. Both directions get
 * their key from the same lookup, so a time stored here is the one read back later, and a category
 * without a key is skipped on writing and reads as 1. Reading accepts several stored number kinds
 * but only values that survive conversion unchanged.
 */
#include "ui/LastSyncTimestamp.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/FatalError.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

namespace lastsync {

std::optional<int64_t> exactInteger(const platform::Value& stored) {
  switch (stored.kind()) {
    case platform::Value::Kind::Bool:
    case platform::Value::Kind::Int:
      return stored.longLongValue();
    case platform::Value::Kind::UInt:
      if (stored.unsignedLongLongValue() >
          static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
      return stored.longLongValue();
    // Fractions, infinities and NaN are refused: 1500.0 gives 1500, while 1500.5 gives nullopt.
    // The lower bound is itself a valid 64-bit value and is accepted, the upper one is not.
    case platform::Value::Kind::Double: {
      const double number = stored.doubleValue();
      // 2^63 is the first double above the range.
      if (!std::isfinite(number) || number != std::trunc(number) ||
          number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return std::nullopt;
      return static_cast<int64_t>(number);
    }
    default:
      return std::nullopt;
  }
}

constexpr VitalDataCategory kCategoriesWithTimes[] = {
    VitalDataCategory::bloodPressure,
    VitalDataCategory::activity,
    VitalDataCategory::sleep,
    VitalDataCategory::weight,
    VitalDataCategory::record,
    VitalDataCategory::symptom,
    VitalDataCategory::medicationReading,
    VitalDataCategory::userMedication,
    VitalDataCategory::ekg,
    VitalDataCategory::bloodOxygen,
    VitalDataCategory::activityAH,
    VitalDataCategory::temperature,
    VitalDataCategory::reminder,
    VitalDataCategory::sivaro,
};

}  // namespace lastsync

int64_t lastSyncTimestamp(VitalDataCategory category) {
  auto key = lastSyncKey(category);
  if (!key)
    return 1;
  return lastsync::exactInteger(platform::UserDefaults::standard()->objectForKey(*key)).value_or(1);
}

void setLastSyncTimesToNow() {
  // The clock is read once, so all categories get the same time. For example, 2.0625 seconds
  // becomes 2062.5 and is stored as 2063.
  const double milliseconds = std::round(platform::Clock::now().timeIntervalSince1970 * 1000.0);
  // Converting an out-of-range double to an integer is undefined behaviour, so the range is
  // checked before the cast.
  if (!std::isfinite(milliseconds) || milliseconds < -9223372036854775808.0 ||
      milliseconds >= 9223372036854775808.0)
    fatalError("The current time does not fit in 64-bit milliseconds");
  const auto now = static_cast<int64_t>(milliseconds);
  auto defaults = platform::UserDefaults::standard();
  for (VitalDataCategory category : lastsync::kCategoriesWithTimes)
    if (auto key = lastSyncKey(category))
      defaults->setInteger(now, *key);
}

}  // namespace vantaline
