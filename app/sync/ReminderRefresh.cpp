// ReminderManager: planning the older-style reminder notifications again.
#include <array>
#include <string_view>

#include "analytics/WQNotifications.h"
#include "data/UserReminder.h"
#include "medication/ReminderManager.h"
#include "network/RequestTypeProtocol.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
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

}  // namespace reminderrefresh

void ReminderManager::refreshReminders() {
  using platform::db::field;
  auto database = platform::db::Database::open();
  if (!database)
    return;
  auto reminders = (*database)
                       ->objects<UserReminder>()
                       .filter(field("id") != platform::Value(UserReminder::ecgReminderId))
                       .sorted("id", true)
                       .toVector();
  bool changed = false;
  for (UserReminder& reminder : reminders) {
    if (reminder.type() == "normal") {
      (*database)->write([&] {
        reminder.setEnabled(false);
        reminder.setType("measure");
      });
      changed = true;
      continue;
    }
    const int kind = reminderrefresh::olderKind(reminder.type());
    if (reminder.enabled() && kind >= 0)
      WQNotifications::shared().scheduleReminderNotification(
          kind, static_cast<int>(reminder.hour()), static_cast<int>(reminder.minute()),
          reminder.days());
  }
  if (changed)
    SynchronizationManager::shared().syncReminders(HTTPMethod::post);
}

}  // namespace vantaline
