// ReminderManager: planning the older-style reminder notifications again.
#include <array>
#include <string_view>

#include "analytics/WQNotifications.h"
#include "data/ReminderTime.h"
#include "data/UserReminder.h"
#include "logging/LogManager.h"
#include "medication/ReminderManager.h"
#include "platform/db/Database.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"

namespace vantaline {

namespace reminderrefresh {

// The reminder types of the older notification kinds, in the kinds' order.
constexpr std::array<std::string_view, 5> kOlderKindTypes{"measure", "medication", "weight",
                                                          "restingHeartRate", "medicalAppointment"};

int olderKind(const std::string& type) {
  for (size_t i = 0; i < kOlderKindTypes.size(); ++i)
    if (kOlderKindTypes[i] == type)
      return static_cast<int>(i);
  return -1;
}

bool regionOffersECG() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->devicesConfiguration
             ? settings->devicesConfiguration->isEKGFeatureAvailable()
             : RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
}

}  // namespace reminderrefresh

void ReminderManager::scheduleNotifications(const UserReminder& reminder) {
  const int kind = reminderrefresh::olderKind(reminder.type());
  if (kind < 0)
    return;
  const ReminderTime time(static_cast<int>(reminder.hour()), static_cast<int>(reminder.minute()));
  WQNotifications::shared().scheduleReminderNotification(
      kind, static_cast<int>(time.hour()), static_cast<int>(time.minute()), reminder.days());
}

void ReminderManager::scheduleUserReminderNotifications() {
  auto reminders = UserReminder::remindersExceptECG(true);
  if (!reminders || reminders->empty())
    return;
  std::shared_ptr<platform::db::Database> database;
  bool changed = false;
  // A repaired reminder is stored as a change of the user's, so that it reaches the cloud.
  auto repair = [&](UserReminder& reminder, void (UserReminder::*change)()) {
    changed = true;
    if (!database) {
      auto opened = platform::db::Database::open();
      if (!opened) {
        LogManager::addError(opened.error(), "UserReminder: a repaired reminder was not stored");
        return;
      }
      database = *opened;
    }
    UserReminder repaired(reminder.detachedCopy());
    auto written = database->writeSilently([&] {
      (repaired.*change)();
      UserReminder::save(repaired, false, *database);
    });
    if (!written)
      LogManager::addError(written.error(), "UserReminder: a repaired reminder was not stored");
  };
  const bool ecgOffered = reminderrefresh::regionOffersECG();
  for (UserReminder& reminder : *reminders) {
    if (reminder.type() == "normal") {
      repair(reminder, &UserReminder::disable);
      continue;
    }
    if (!ecgOffered && reminder.type() == "restingHeartRate") {
      repair(reminder, &UserReminder::resetToDefault);
      continue;
    }
    if (reminder.enabled())
      scheduleNotifications(reminder);
  }
  if (changed)
    SynchronizationManager::shared().syncReminderSettings();
}

}  // namespace vantaline
