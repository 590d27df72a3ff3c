/*
 * Opens on today's window and the newest valid reading, then turns that reading into display text.
 * The texts use latestReading as loadLatestReading left it, so after a change in the store load
 * again before asking for them. The unit comes from the profile at each call, so switching it
 * needs no reload.
 */
#include "vitals/temperature/TemperatureDashboardViewModel.h"

#include <cstdio>

#include "data/BloodOxygen.h"
#include "data/Record.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "user/UserProfileManager.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

TemperatureDashboardViewModel::TemperatureDashboardViewModel()
    : readingStartDate(platform::Calendar::current().startOfDay(platform::Date::now())),
      readingEndDate(platform::Date::now()) {
  updateReadingWindow();
  loadLatestReading();
}

void TemperatureDashboardViewModel::updateReadingWindow() {
  // A calendar day, not 86400 seconds: when daylight saving changes, a day can last 23 or 25
  // hours. The fixed length is only the fallback.
  readingEndDate = platform::Calendar::current()
                       .dateByAdding(platform::Calendar::Component::day, 1, readingStartDate)
                       .value_or(readingStartDate.addingTimeInterval(86400));
}

void TemperatureDashboardViewModel::loadLatestReading() {
  // Cleared first, so that a failed open or fetch leaves no reading instead of the previous one.
  latestReading.reset();
  if (auto database = BloodOxygen::openDefaultDatabase("newest temperature"))
    if (auto latest = Temperature::fetchValidReadings(*database))
      latestReading = Temperature(latest->detachedCopy());
  selectedReading = latestReading;
}

int TemperatureDashboardViewModel::visibleReadingCount() const {
  return readingsPerScreen(readings.size());
}

std::string TemperatureDashboardViewModel::latestTemperatureText() const {
  double value = 0;
  if (latestReading) {
    if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
      value = latestReading->temperatureInCelsius();
      // Unit 0 is Celsius; any other converts: 36.6 becomes 97.88, shown as 97.9.
      if (profile->temperatureUnit() != 0)
        value = value * 9 / 5 + 32;
    }
  }
  return oneDecimalText(value);
}

std::string TemperatureDashboardViewModel::oneDecimalText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  const auto formatted = decimalFormatted(text);
  return formatted && !formatted->empty() ? *formatted : "0";
}

std::optional<std::string> TemperatureDashboardViewModel::lastReadingText() const {
  if (!latestReading)
    return std::nullopt;
  const int offset = static_cast<int>(Record::integerFromText(latestReading->timeZone()));
  return localized("def_last_reading") + ": " +
         readingDateTimeText(offset, latestReading->startDate(), ", ");
}

}  // namespace vantaline
