#include "sync/SyncCursor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/foundation/UserDefaults.h"

namespace vantaline {

std::optional<SyncCursorKeys> syncCursorKeys(VitalDataCategory category) {
  using C = VitalDataCategory;
  switch (category) {
    case C::bloodPressure:
      return SyncCursorKeys{"bloodPressureLastSyncTime", "bloodPressureNextPageKey"};
    case C::activity:
      return SyncCursorKeys{"activityLastSyncTime", "activityNextPageKey"};
    case C::sleep:
      return SyncCursorKeys{"sleepLastSyncTime", "sleepNextPageKey"};
    case C::weight:
      return SyncCursorKeys{"weightLastSyncTime", "weightNextPageKey"};
    case C::record:
      return SyncCursorKeys{"recordLastSyncTime", "recordNextPageKey"};
    case C::symptom:
      return SyncCursorKeys{"symptomLastSyncedTime", "symptomNextPageKey"};
    case C::medicationReading:
      return SyncCursorKeys{"medicationReadingLastSyncTime", "medicationReadingNextPageKey"};
    case C::userMedication:
      return SyncCursorKeys{"medicationDetailLastSyncTime", "medicationDetailNextPageKey"};
    case C::ekg:
      return SyncCursorKeys{"ekgLastSyncTime", "ekgNextPageKey"};
    case C::bloodOxygen:
      return SyncCursorKeys{"bloodOxygenLastSyncTime", "bloodOxygenNextPageKey"};
    case C::activityAH:
      return SyncCursorKeys{"appleHealthActivityLastSyncTime", "appleHealthActivityNextPageKey"};
    case C::temperature:
      return SyncCursorKeys{"temperatureLastSyncTime", "temperatureNextPageKey"};
    case C::reminder:
      return SyncCursorKeys{"reminderLastSyncTime", "reminderNextPageKey"};
    case C::sivaro:
      return SyncCursorKeys{"cardiogramLastSyncTime", "cardiogramNextPageKey"};
    case C::ppwData:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string decimalDoubleText(double value) {
  char buffer[64];
  auto result = std::fabs(value) < 1e17
                    ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                    : std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
    text += ".0";
  return text;
}

double storedLastSyncTime(VitalDataCategory category) {
  auto keys = syncCursorKeys(category);
  if (!keys)
    return 0;
  auto value = platform::UserDefaults::standard()->objectForKey(keys->lastSyncTime);
  return value.isNumber() ? value.doubleValue() : 0;
}

platform::Value storedPageKey(VitalDataCategory category) {
  auto keys = syncCursorKeys(category);
  if (!keys)
    return {};
  auto value = platform::UserDefaults::standard()->objectForKey(keys->nextPageKey);
  if (category == VitalDataCategory::medicationReading) {
    if (value.isString())
      return value;
    if (value.isNumber())
      return platform::Value(decimalDoubleText(value.doubleValue()));
    return {};
  }
  if (value.isNumber())
    return platform::Value(value.doubleValue());
  if (const std::string* text = value.asString())
    return platform::Value(std::strtod(text->c_str(), nullptr));
  return platform::Value(0.0);
}

}  // namespace vantaline
