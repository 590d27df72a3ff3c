// UserProfileManager: the default records of a user from the bundle's "DefaultAppSettings-Prod"
// and "DefaultReminders", and the watch settings that follow the region's distance unit and the
// phone's date order. A record that exists is never replaced by a default.
#include <string>

#include "base/Milliseconds.h"
#include "base/TimeFormat.h"
#include "data/ReminderDay.h"
#include "data/UserEKGSettings.h"
#include "data/UserGoals.h"
#include "data/UserReminder.h"
#include "data/UserWatchSettings.h"
#include "data/VitalsTracking.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profiledefaults {

std::shared_ptr<platform::db::Database> openDatabase(const char* unit) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string(unit) + ": the database did not open");
    return nullptr;
  }
  return *database;
}

// An integer number (not a Bool).
std::optional<int64_t> wholeNumber(const platform::Dictionary& from, const char* key) {
  const platform::Value value = from.get(key);
  if (!value.isInteger())
    return std::nullopt;
  return value.longLongValue();
}

std::optional<bool> flag(const platform::Dictionary& from, const char* key) {
  const platform::Value value = from.get(key);
  if (!value.isBool())
    return std::nullopt;
  return value.boolValue();
}

// The entry when it is a dictionary whose values are all numbers.
const platform::Dictionary* numbers(const platform::Dictionary& from, const char* key) {
  const platform::Dictionary* table = from.get(key).asDictionary();
  if (!table)
    return nullptr;
  for (const auto& [name, value] : *table)
    if (!value.isNumber())
      return nullptr;
  return table;
}

bool regionUsesMiles() {
  return RegionSettingsManager::shared().unitsConfiguration().defaultDistanceUnit == "mile";
}

void createDefaultReminders() {
  auto database = openDatabase("UserReminder");
  if (!database || database->objects<UserReminder>().count() > 0)
    return;
  for (UserReminder& reminder : UserReminder::bundledDefaults()) {
    auto written = database->write([&] {
      const int64_t now = currentTimeMilliseconds();
      reminder.setUpdatedTimestamp(now);
      reminder.setSyncTimestamp(now);
      database->add(reminder, platform::db::UpdatePolicy::all);
    });
    if (!written)
      LogManager::addError(written.error(), "UserReminder: a default reminder was not stored");
  }
}

}  // namespace profiledefaults

void UserProfileManager::createDefaultUserRecords() {
  if (auto defaults = bundledDefaultSettings()) {
    setUpWatchSettings(*defaults);
    createDefaultAppSettings(*defaults);
    createDefaultGoals(*defaults);
    createDefaultEKGSettings(*defaults);
  }
  profiledefaults::createDefaultReminders();
}

void UserProfileManager::applyDefaultSettings() {
  auto defaults = bundledDefaultSettings();
  if (!defaults)
    return;
  setUpWatchSettings(*defaults);
  createDefaultAppSettings(*defaults);
  createDefaultEKGSettings(*defaults);
}

void UserProfileManager::createDefaultReminders() {
  profiledefaults::createDefaultReminders();
}

void UserProfileManager::createDefaultWatchSettings() {
  if (auto defaults = bundledDefaultSettings())
    setUpWatchSettings(*defaults);
}

void UserProfileManager::setUpWatchSettings(const platform::Dictionary& defaults) {
  using profiledefaults::wholeNumber;
  const platform::Dictionary* notifications =
      profiledefaults::numbers(defaults, "watchNotifications");
  if (auto stored = UserWatchSettings::find(currentUserEmail())) {
    if (stored->notifications().empty() && notifications) {
      stored->setNotifications(*notifications);
      if (saveUserWatchSettings(*stored))
        ConnectedDeviceManager::shared().startWatchTransferIfPaired();
    }
    // Only now: the alignment reads the record again on its own queue and saves all of it, so
    // started before the save above it could write back a copy without the notifications.
    if (!hasPairedKorvaneWatch(true))
      alignWatchDistanceUnitForUKUser();
    return;
  }
  UserWatchSettings settings;
  if (notifications)
    settings.setNotifications(*notifications);
  if (profiledefaults::regionUsesMiles()) {
    if (auto unit = wholeNumber(defaults, "distanceUnit"))
      settings.setDistanceUnit(*unit);
  } else {
    settings.setDistanceUnit(0);
  }
  if (auto autoSleep = profiledefaults::flag(defaults, "isAutoSleep"))
    settings.setIsAutoSleep(*autoSleep);
  // Hours of the day; anything else keeps the record's period.
  auto hourOf = [&](const char* key) {
    auto hour = wholeNumber(defaults, key);
    return hour && *hour >= 0 && *hour <= 23 ? hour : std::nullopt;
  };
  if (auto start = hourOf("autoSleepStartTime"))
    settings.setSleepStartTime(*start);
  if (auto stop = hourOf("autoSleepStopTime"))
    settings.setSleepStopTime(*stop);
  // is24HourTimeFormat() answers whether the phone shows a 12-hour clock.
  settings.setIs24Hour(!is24HourTimeFormat());
  if (auto format = wholeNumber(defaults, "dateFormat"))
    settings.setDateFormat(*format);
  (void)saveUserWatchSettings(settings);
}

void UserProfileManager::alignWatchDistanceUnitForUKUser() {
  if (!isProfileCountry("GB"))
    return;
  platform::DispatchQueue::global()->async([] { alignWatchDistanceUnitWithRegion(); });
}

void UserProfileManager::alignWatchDistanceUnitWithRegion() {
  const int64_t wanted = profiledefaults::regionUsesMiles() ? 1 : 0;
  auto stored = UserWatchSettings::find(currentUserEmail());
  if (!stored || stored->distanceUnit() != 1 - wanted)
    return;
  stored->setDistanceUnit(wanted);
  if (saveUserWatchSettings(*stored))
    SynchronizationManager::shared().syncProfile();
}

void UserProfileManager::syncWatchDateFormatWithLocale() {
  if (platform::UserDefaults::standard()->objectForKey("emailAddress").isAbsent())
    return;
  auto stored = UserWatchSettings::find(currentUserEmail());
  if (!stored)
    return;
  stored->setDateFormat(Utilities::isDayFirstDateFormat() ? 1 : 0);
  stored->setEmailAddress(currentUserEmail());
  (void)saveUserWatchSettings(*stored);
}

void UserProfileManager::createDefaultAppSettings(const platform::Dictionary& defaults) {
  const std::string email = currentUserEmail();
  if (UserAppSettings::find(email))
    return;
  UserAppSettings settings;
  if (auto on = profiledefaults::flag(defaults, "isAppNotification"))
    settings.setNotification(*on);
  if (auto on = profiledefaults::flag(defaults, "isInsightNotification"))
    settings.setInsightsNotification(*on);
  if (auto on = profiledefaults::flag(defaults, "isNightMode"))
    settings.setNightMode(*on);
  if (const platform::Dictionary* tracking = profiledefaults::numbers(defaults, "vitalTracking")) {
    std::vector<VitalsTracking> entries;
    for (const auto& [key, value] : *tracking) {
      // The overview follows the region, whatever the table says.
      const bool on =
          key == "overview"
              ? RegionAppDisplaySettingsConfiguration::selected()->dashboardOverviewDisplayEnabled
              : value.boolValue();
      entries.push_back(VitalsTracking::make(key, on));
    }
    settings.setTracking(entries);
  }
  // A default is not a change of the user's: it is not uploaded.
  settings.setIsSynced(true);
  settings.setEmailAddress(email);
  (void)saveUserAppSettings(settings);
}

void UserProfileManager::createDefaultGoals(const platform::Dictionary& defaults) {
  using profiledefaults::wholeNumber;
  const bool bloodPressureGoals =
      RegionAppDisplaySettingsConfiguration::selected()->bloodPressureGoalsEnabled;
  auto database = profiledefaults::openDatabase("UserGoals");
  if (!database)
    return;
  const std::string email = currentUserEmail();
  auto setBloodPressure = [&](UserGoals& goals) {
    if (auto systolic = wholeNumber(defaults, "targetSystolic"))
      goals.set(UserGoals::kSystolic, platform::Value(*systolic));
    if (auto diastolic = wholeNumber(defaults, "targetDiastolic"))
      goals.set(UserGoals::kDiastolic, platform::Value(*diastolic));
  };
  auto stored = UserGoals::fetch(email, *database);
  if (!stored) {
    UserGoals goals;
    if (auto steps = wholeNumber(defaults, "targetSteps"))
      goals.setSteps(*steps);
    if (auto sleep = wholeNumber(defaults, "targetSleep"))
      goals.setSleepGoal(*sleep);
    if (bloodPressureGoals)
      setBloodPressure(goals);
    goals.setEmailAddress(email);
    (void)saveUserGoals(goals);
    return;
  }
  if (!bloodPressureGoals || stored->integer(UserGoals::kSystolic) != 0 ||
      stored->integer(UserGoals::kDiastolic) != 0)
    return;
  UserGoals goals(stored->detachedCopy());
  setBloodPressure(goals);
  (void)saveUserGoals(goals);
}

void UserProfileManager::createDefaultEKGSettings(const platform::Dictionary& defaults) {
  UserEKGSettings::createDefault(defaults);
}

void UserProfileManager::createDefaultEKGSettingsFromBundle() {
  if (auto defaults = bundledDefaultSettings())
    createDefaultEKGSettings(*defaults);
}

}  // namespace vantaline
