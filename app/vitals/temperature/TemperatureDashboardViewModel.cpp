#include "vitals/temperature/TemperatureDashboardViewModel.h"

#include <cstdio>
#include <cstdlib>

#include "data/BloodOxygen.h"
#include "data/Record.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NumberFormatter.h"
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
  readingEndDate = platform::Calendar::current()
                       .dateByAdding(platform::Calendar::Component::day, 1, readingStartDate)
                       .value_or(readingStartDate.addingTimeInterval(86400));
}

void TemperatureDashboardViewModel::loadLatestReading() {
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
      if (profile->temperatureUnit() != 0)
        value = value * 9 / 5 + 32;
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  const auto formatted = decimalFormatted(text);
  return formatted && !formatted->empty() ? *formatted : "0";
}

std::string TemperatureDashboardViewModel::oneDecimalText(double value) {
  // Rounded once to one decimal as printed, then written with exactly that decimal, so 37.0 keeps
  // its ".0" and lines up with 36.6 in a column.
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setLocale(platform::Locale("en-GB"));
  formatter.setMinimumFractionDigits(1);
  formatter.setMaximumFractionDigits(1);
  const std::string shown = formatter.string(std::strtod(text, nullptr));
  return shown.empty() ? "0.0" : shown;
}

std::optional<std::string> TemperatureDashboardViewModel::lastReadingText() const {
  if (!latestReading)
    return std::nullopt;
  const int offset = static_cast<int>(Record::integerFromText(latestReading->timeZone()));
  return localized("def_last_reading") + ": " +
         readingDateTimeText(offset, latestReading->startDate(), ", ");
}

}  // namespace vantaline
