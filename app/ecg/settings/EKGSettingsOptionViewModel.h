// EKGSettingsOptionViewModel: the ECG settings being edited: duration, voice notes, the reminder
// (switch, weekdays, time), mains filter, paper size and filter type; the options list of the
// settings screen ("EKGSettingsOptions"); whether anything differs from the stored settings; and
// saving them with the reminder's local notifications. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "data/UserReminder.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class EKGSettingsOptionViewModel {
 public:
  struct DayFlags {
    bool enable = true;
    int skippable = 0;
  };
  static constexpr int64_t kReminderId = UserReminder::ecgReminderId;
  static constexpr std::array<const char*, 7> kDayNames = {
      "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

  EKGSettingsOptionViewModel();

  // Sunday first.
  std::array<DayFlags, 7> days;
  bool isEKGReminder = false;
  UserReminder ekgUserReminder;
  bool isVoiceRecordingNotes = true;
  int64_t maximumRecordingDuration = 30;
  int64_t mainsFilter = 60;
  std::string paperSize = "KVQPaperSizeA4";
  int64_t filterType = 2;
  std::vector<platform::Dictionary> ekgSettingsOptions;

  // A new reminder as the settings start it: id 100, 12:00, off, no days.
  static UserReminder newReminder();
  static std::vector<platform::Dictionary> loadOptions();
  // A view model of the stored settings (the weekday flags stay on until applyDays).
  static EKGSettingsOptionViewModel load();
  void applyDays(const std::vector<ReminderDay>& reminderDays);
  // Seven new entries, Sunday first, each with a new identifier.
  std::vector<ReminderDay> reminderDays() const;
  void updateReminderDays();
  // A copy with id 200 and, when given, the time's hour and minute.
  static UserReminder reminder(const UserReminder& reminder,
                               const std::optional<platform::Date>& time);
  std::vector<platform::Dictionary> options(int section) const;
  // The shown text of each drop-down entry.
  static std::vector<std::string> displayTexts(const std::optional<platform::Array>& entries);
  bool hasChanges() const;
  bool reminderHasChanges(const std::optional<UserReminder>& reminder) const;
  // Schedules or removes the reminder's notifications, then stores the settings.
  void saveReminder();
  void storeReminder(const std::vector<ReminderDay>& reminderDays);
  void saveSettings() const;
  void scheduleReminderNotifications(int64_t hour,
                                     int64_t minute,
                                     const std::vector<ReminderDay>& reminderDays) const;
};

}  // namespace vantaline
