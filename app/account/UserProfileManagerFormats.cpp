// UserProfileManager: how the user's times and dates are written (the active watch's settings
// win over the phone's), the watch-type monitors and the ECG recorder and cloud questions.
#include "base/AppLanguage.h"
#include "base/TimeFormat.h"
#include "data/UserEKGSettings.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/ViewManager.h"
#include "ui/ComponentContext.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profileformats {

// The signed-in user's watch settings when an active watch-type monitor is paired.
std::optional<UserWatchSettings> activeWatchSettings() {
  if (!UserProfileManager::hasPairedKorvaneWatch(true))
    return std::nullopt;
  return UserWatchSettings::find(UserProfileManager::currentUserEmail());
}

}  // namespace profileformats

// The common time wheels follow the same choice as the times the app writes.
const bool timeChoiceInstalled = [] {
  componentContext().userIs24HourTime = [] { return UserProfileManager::is24HourTime(); };
  return true;
}();

std::optional<bool> UserProfileManager::is24HourTime() {
  if (hasPairedKorvaneWatch(true)) {
    auto settings = UserWatchSettings::find(currentUserEmail());
    if (!settings)
      return std::nullopt;
    return settings->is24Hour();
  }
  // is24HourTimeFormat() answers whether the phone shows a 12-hour clock.
  return !is24HourTimeFormat();
}

std::string UserProfileManager::preferredDateFormat() {
  // The watch stores 1 for the day before the month (as the locale alignment writes it).
  if (auto settings = profileformats::activeWatchSettings())
    return settings->dateFormat() != 0 ? "dd MMM, yyyy" : "MMM dd, yyyy";
  return Utilities::isDayFirstDateFormat() ? "dd MMM, yyyy" : "MMM dd, yyyy";
}

std::vector<std::string> UserProfileManager::formatDayMonthDates(
    const std::vector<platform::Date>& dates) {
  std::vector<std::string> texts;
  if (dates.empty())
    return texts;
  const bool dayFirst =
      isEMEACountry(RegionSettingsManager::shared().selectedCountry()) || isFullOfflineUser();
  platform::DateFormatter formatter;
  formatter.setDateStyle(platform::DateFormatter::Style::long_);
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setDateFormat(dayFirst ? "dd MMMM, yyyy" : "MMMM dd, yyyy");
  texts.reserve(dates.size());
  for (const platform::Date& date : dates)
    texts.push_back(formatter.string(date));
  return texts;
}

bool UserProfileManager::hasPairedKorvaneDevice() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "ConnectedDevice: the watch-type monitors");
    return false;
  }
  for (const char* included : {"336", "592", "80"})
    if (ConnectedDevice::pairedDevices(included, "0", 0, false, **database))
      return true;
  return false;
}

bool UserProfileManager::isPartnerEKGDeviceSelected() {
  return UserEKGSettings::isNonTessaroDeviceSelected();
}

bool UserProfileManager::isEKGCloudEnabled() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appConfiguration && settings->appConfiguration->ekgConfiguration &&
      settings->appConfiguration->ekgConfiguration->isEKGCloudAvailable)
    return true;
  if (isExternalAppRootUser()) {
    auto profile = UserProfile::fetch(currentUserEmail());
    return !profile || !profile->appMigrationStatus();
  }
  return platform::UserDefaults::standard()->boolForKey("tdUserMigratingFirstTime") ||
         ViewManager::shared().isEKGAvailable;
}

void UserProfileManager::syncWatchDateFormatInBackground() {
  platform::DispatchQueue::global()->async([] { syncWatchDateFormatWithLocale(); });
}

}  // namespace vantaline
