// ConnectedDeviceManager: the values of a watch's reminder settings. A watch has five reminder
// slots; slot n is the n-th reminder of the list, and each slot has four setting items: hour,
// minute, days (a bit mask, Sunday 1 to Saturday 64) and kind (0 normal, 1 measure, 2
// medication, 255 other).
#include <array>

#include "data/UserReminder.h"
#include "devices/registry/ConnectedDeviceManager.h"

namespace vantaline {

namespace watchreminders {

// Per slot: the codes of hour, minute, days and kind.
constexpr std::array<std::array<const char*, 4>, 5> kSlotCodes{{
    {"10004001", "10004002", "10004003", "10004014"},
    {"10004004", "10004005", "10004006", "10004015"},
    {"10004007", "10004008", "10004009", "10004016"},
    {"1000400a", "1000400b", "1000400c", "10004017"},
    {"1000400d", "1000400e", "1000400f", "10004018"},
}};

int64_t dayValue(const std::string& day) {
  static const std::array<const char*, 7> days{"sunday",   "monday", "tuesday", "wednesday",
                                               "thursday", "friday", "saturday"};
  for (size_t i = 0; i < days.size(); ++i)
    if (day == days[i])
      return int64_t{1} << i;
  return 0;
}

int64_t kindValue(const std::string& type) {
  if (type == "normal")
    return 0;
  if (type == "measure")
    return 1;
  return type == "medication" ? 2 : 255;
}

}  // namespace watchreminders

std::string ConnectedDeviceManager::reminderSettingValue(
    const std::string& forCode,
    const std::vector<UserReminder>& reminders) {
  for (size_t position = 0; position < reminders.size() && position < 5; ++position) {
    const UserReminder& reminder = reminders[position];
    if (!reminder.enabled())
      continue;
    const auto& codes = watchreminders::kSlotCodes[position];
    if (forCode == codes[0])
      return std::to_string(reminder.hour());
    if (forCode == codes[1])
      return std::to_string(reminder.minute());
    if (forCode == codes[2]) {
      int64_t mask = 0;
      for (const ReminderDay& day : reminder.days())
        if (day.enable())
          mask |= watchreminders::dayValue(day.day());
      return std::to_string(mask);
    }
    if (forCode == codes[3])
      return std::to_string(watchreminders::kindValue(reminder.type()));
  }
  return "";
}

}  // namespace vantaline
