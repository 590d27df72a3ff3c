/*
 * Holds a working copy of the ECG settings, compares it with what is stored and writes it back.
 * load() fills the fields from UserEKGSettings, callers edit them in place, and hasChanges() reads
 * the store again on each call. The weekday flags live in the days array, apart from the working
 * reminder: hasChanges() sees an edited flag only after updateReminderDays() has copied it in,
 * while saveReminder() builds the entries from the array itself. Saving the reminder runs from the
 * notifications through storeReminder() to saveSettings(), which writes the edited fields
 * together.
 */
#include "ecg/settings/EKGSettingsOptionViewModel.h"

#include "analytics/WQNotifications.h"
#include "base/Milliseconds.h"
#include "data/UserEKGSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UUID.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace ekgsettings {

// A missing key and a value that is not text both give an empty string, so callers need no check
// of their own.
std::string text(const platform::Dictionary& entry, const char* key) {
  const auto* value = entry.find(key);
  return value && value->isString() ? value->stringValue() : std::string();
}

}  // namespace ekgsettings

EKGSettingsOptionViewModel::EKGSettingsOptionViewModel()
    : ekgUserReminder(newReminder()), ekgSettingsOptions(loadOptions()) {}

UserReminder EKGSettingsOptionViewModel::newReminder() {
  UserReminder reminder;
  // This id is only a starting value: reminder() and storeReminder() both put kReminderId in its
  // place.
  reminder.setId(100);
  reminder.setHour(12);
  reminder.setMinute(0);
  reminder.setEnabled(false);
  return reminder;
}

std::vector<platform::Dictionary> EKGSettingsOptionViewModel::loadOptions() {
  auto path = platform::Bundle::main().pathForResource("EKGSettingsOptions", "plist");
  if (!path)
    return {};
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return {};
  std::vector<platform::Dictionary> sections;
  // Entries that are not dictionaries are dropped, so the section index taken by options() counts
  // the kept sections, not the positions in the property list.
  for (const auto& entry : *parsed->asArray())
    if (const auto* section = entry.asDictionary())
      sections.push_back(*section);
  return sections;
}

EKGSettingsOptionViewModel EKGSettingsOptionViewModel::load() {
  EKGSettingsOptionViewModel model;
  auto stored = UserEKGSettings::current();
  // With nothing stored, the defaults from the member initialisers stand: 30 seconds, 60 Hz, A4,
  // voice notes on, reminder off.
  if (!stored)
    return model;
  const auto reminder = stored->reminders();
  model.isVoiceRecordingNotes = stored->isVoiceNotes();
  // The switch is on only when a reminder exists and is enabled; without one, the working reminder
  // below starts from newReminder().
  model.isEKGReminder = reminder && reminder->enabled();
  model.maximumRecordingDuration = stored->maxDuration();
  model.mainsFilter = stored->mainsFilter();
  model.paperSize = stored->paperSize();
  model.filterType = stored->filterType();
  model.ekgUserReminder = reminder ? *reminder : newReminder();
  return model;
}

void EKGSettingsOptionViewModel::applyDays(const std::vector<ReminderDay>& reminderDays) {
  // Days are matched by their exact lower-case name. An entry with an unknown name changes
  // nothing, a day without an entry keeps its flags, and of two entries for one day the later
  // wins.
  for (const auto& entry : reminderDays)
    for (size_t i = 0; i < kDayNames.size(); ++i)
      if (entry.day() == kDayNames[i])
        days[i] = {entry.enable(), static_cast<int>(entry.skippable())};
}

std::vector<ReminderDay> EKGSettingsOptionViewModel::reminderDays() const {
  std::vector<ReminderDay> out;
  for (size_t i = 0; i < kDayNames.size(); ++i) {
    ReminderDay day;
    day.setId(platform::UUID().uuidString());
    day.setDay(kDayNames[i]);
    day.setEnable(days[i].enable);
    day.setSkippable(days[i].skippable);
    out.push_back(day);
  }
  return out;
}

void EKGSettingsOptionViewModel::updateReminderDays() {
  UserReminder copy(ekgUserReminder.detachedCopy());
  // The edited copy replaces the working reminder as a whole. Its days are built from the array
  // again, so their identifiers change on each call.
  copy.setDays(reminderDays());
  ekgUserReminder = copy;
}

UserReminder EKGSettingsOptionViewModel::reminder(const UserReminder& reminder,
                                                  const std::optional<platform::Date>& time) {
  UserReminder copy(reminder.detachedCopy());
  copy.setId(kReminderId);
  // Without a time the copy keeps the hour and minute it came with; with one, they are read in the
  // user's current calendar.
  if (time) {
    const auto calendar = platform::Calendar::current();
    copy.setHour(calendar.component(platform::Calendar::Component::hour, *time));
    copy.setMinute(calendar.component(platform::Calendar::Component::minute, *time));
  }
  return copy;
}

std::vector<platform::Dictionary> EKGSettingsOptionViewModel::options(int section) const {
  // The range test comes before the cast to size_t, which would turn a negative section into a
  // huge index.
  if (section < 0 || section >= static_cast<int>(ekgSettingsOptions.size()))
    return {};
  const auto* list = ekgSettingsOptions[static_cast<size_t>(section)].find("options");
  if (!list || !list->asArray())
    return {};
  std::vector<platform::Dictionary> out;
  for (const auto& entry : *list->asArray())
    if (const auto* option = entry.asDictionary())
      out.push_back(*option);
  return out;
}

std::vector<std::string> EKGSettingsOptionViewModel::displayTexts(
    const std::optional<platform::Array>& entries) {
  std::vector<std::string> texts;
  if (!entries)
    return texts;
  for (const auto& item : *entries) {
    // An entry that is not a dictionary still yields a text, so the texts keep the same positions
    // as the entries they describe.
    const platform::Dictionary entry =
        item.asDictionary() ? *item.asDictionary() : platform::Dictionary();
    const std::string key = ekgsettings::text(entry, "key");
    if (key == "ekg_recording_duration_in_seconds") {
      texts.push_back(Utilities::formatted(localized(key), {"30"}));
    } else if (key == "ekg_recording_duration_in_minute") {
      texts.push_back(Utilities::formatted(localized(key), {"1"}));
    } else if (key == "ekg_recording_duration_in_minutes") {
      const auto* value = entry.find("value");
      // The value may be a number or text; both are brought to text so that one comparison serves
      // them. The number 180 becomes "180" and then "3", and a value outside the three listed
      // reads as "5".
      const std::string seconds = value && value->isNumber()
                                      ? std::to_string(value->longLongValue())
                                      : (value && value->isString() ? value->stringValue() : "");
      const std::string minutes = seconds == "120"   ? "2"
                                  : seconds == "180" ? "3"
                                  : seconds == "240" ? "4"
                                                     : "5";
      texts.push_back(Utilities::formatted(localized(key), {minutes}));
    } else {
      texts.push_back(localized(key));
    }
  }
  return texts;
}

bool EKGSettingsOptionViewModel::hasChanges() const {
  auto stored = UserEKGSettings::current();
  // With nothing stored, even untouched defaults count as a change, so they can be saved.
  if (!stored)
    return true;
  return reminderHasChanges(ekgUserReminder) || stored->maxDuration() != maximumRecordingDuration ||
         stored->mainsFilter() != mainsFilter || stored->paperSize() != paperSize ||
         stored->filterType() != filterType || stored->isVoiceNotes() != isVoiceRecordingNotes;
}

bool EKGSettingsOptionViewModel::reminderHasChanges(
    const std::optional<UserReminder>& working) const {
  // The switch is compared first, against a freshly loaded model, so turning the reminder on
  // counts as a change even when no reminder is stored yet.
  if (load().isEKGReminder != isEKGReminder)
    return true;
  auto stored = UserEKGSettings::current();
  const auto storedReminder = stored ? stored->reminders() : std::nullopt;
  if (!storedReminder)
    return false;
  if (!working)
    return true;
  if (working->hour() != storedReminder->hour() || working->minute() != storedReminder->minute())
    return true;
  // The switch equals its stored state by now, so this catches a working reminder whose own flag
  // has drifted from it.
  if (working->enabled() != isEKGReminder)
    return true;
  const auto storedDays = storedReminder->days();
  for (const auto& day : working->days()) {
    for (const auto& storedDay : storedDays) {
      // Days are paired by name, so the order of the two lists does not matter. A working day with
      // no stored partner is passed over, and only the enable flag is compared.
      if (storedDay.day() != day.day())
        continue;
      if (storedDay.enable() != day.enable())
        return true;
      break;
    }
  }
  return false;
}

void EKGSettingsOptionViewModel::saveReminder() {
  // Built once and used twice, so that the scheduled requests and the stored reminder carry the
  // same day identifiers.
  const auto newDays = reminderDays();
  if (isEKGReminder)
    scheduleReminderNotifications(ekgUserReminder.hour(), ekgUserReminder.minute(), newDays);
  else
    WQNotifications::shared().removePendingNotifications("ekg");
  storeReminder(newDays);
}

void EKGSettingsOptionViewModel::scheduleReminderNotifications(
    int64_t hour,
    int64_t minute,
    const std::vector<ReminderDay>& reminderDays) const {
  // The new requests follow the removal, so that requests of the same identifiers stay.
  WQNotifications::shared().removePendingNotifications("ekg", [hour, minute, reminderDays](bool) {
    // The callback works on captured copies of the time and days, so it does not need this view
    // model to be alive when the removal completes.
    WQNotifications::shared().scheduleRepeatingReminder(3, static_cast<int>(hour),
                                                        static_cast<int>(minute), reminderDays, "");
  });
}

void EKGSettingsOptionViewModel::storeReminder(const std::vector<ReminderDay>& reminderDays) {
  // The record is built from new, so whatever the earlier reminder held beyond the fields set here
  // is not carried over.
  UserReminder stored;
  stored.setType("measure");
  stored.setUpdatedTimestamp(currentTimeMilliseconds());
  stored.setSyncTimestamp(0);
  stored.setDays(reminderDays);
  stored.setEnabled(isEKGReminder);
  stored.setId(kReminderId);
  stored.setHour(ekgUserReminder.hour());
  stored.setMinute(ekgUserReminder.minute());
  // This must precede saveSettings(), which takes the reminder from the member.
  ekgUserReminder = stored;
  saveSettings();
}

void EKGSettingsOptionViewModel::saveSettings() const {
  auto stored = UserEKGSettings::current();
  // Starting from a copy of the stored settings keeps the fields this class does not edit; an
  // empty object serves the first save.
  UserEKGSettings settings = stored ? UserEKGSettings(stored->detachedCopy()) : UserEKGSettings();
  settings.set(UserEKGSettings::kIsVoiceNotes, platform::Value(isVoiceRecordingNotes));
  settings.set(UserEKGSettings::kMainsFilter, platform::Value(mainsFilter));
  settings.set(UserEKGSettings::kPaperSize, platform::Value(paperSize));
  settings.set(UserEKGSettings::kFilterType, platform::Value(filterType));
  settings.set(UserEKGSettings::kMaxDuration, platform::Value(maximumRecordingDuration));
  settings.setReminders(ekgUserReminder);
  auto saved = UserEKGSettings::save(settings);
  // A failed save is only logged. The method returns nothing, so callers cannot tell and the
  // working values stay as edited.
  if (!saved)
    platform::Log::write(
        platform::LogLevel::Error, "EKGSettings",
        "The ECG settings were not stored: " + saved.error().localizedDescription());
}

}  // namespace vantaline
