#include "medication/MyDayMedicationCellViewModel.h"

#include "base/AppLanguage.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace medicationcell {

std::string textOr(const platform::Dictionary& entry, const char* key, std::string fallback) {
  const platform::Value* value = entry.find(key);
  const std::string* text = value ? value->asString() : nullptr;
  return text ? *text : fallback;
}

}  // namespace medicationcell

platform::Date reminderDateToday(const ReminderTime& time) {
  const platform::Date now = platform::Clock::now();
  auto calendar = platform::Calendar::current();
  return calendar
      .dateBySettingHour(static_cast<int>(time.hour()), static_cast<int>(time.minute()), 0,
                         calendar.startOfDay(now))
      .value_or(now);
}

// As the daily overview writes an intake's time: the short time of the phone, converted to the
// user's clock in the app's language.
std::string reminderTimeText(const ReminderTime& time) {
  platform::DateFormatter formatter;
  formatter.setDateStyle(platform::DateFormatter::Style::none);
  formatter.setTimeStyle(platform::DateFormatter::Style::short_);
  return convertTimeString(formatter.string(reminderDateToday(time)),
                           UserProfileManager::is24HourTime(), appLocalizedLanguage());
}

MyDayMedicationCellViewModel::MyDayMedicationCellViewModel()
    : timeZone(
          std::to_string(platform::TimeZone::current().secondsFromGMT(platform::Clock::now()))) {}

MyDayMedicationCellViewModel::MyDayMedicationCellViewModel(
    const std::optional<platform::Dictionary>& entry)
    : MyDayMedicationCellViewModel() {
  namespace mc = medicationcell;
  // A missing entry reads as one without any key.
  const platform::Dictionary fields = entry.value_or(platform::Dictionary());
  medicineID = mc::textOr(fields, "id", "");
  medicineName = mc::textOr(fields, "medicineName", "");
  medicinePicture = mc::textOr(fields, "medicationPicture", "");
  medicineDosage = mc::textOr(fields, "dosage", "");
  if (const platform::Value* consumed = fields.find("consumedTime");
      consumed && consumed->isInteger())
    consumedTime = consumed->longLongValue();
  if (const platform::Value* reminder = fields.find("reminderTime"))
    if (auto time = reminder->objectAs<ReminderTime>()) {
      reminderTime = reminderTimeText(*time);
      reminderDate = reminderDateToday(*time);
    }
  status = mc::textOr(fields, "status", "unconsumed");
  timeZone = mc::textOr(fields, "timeZone", timeZone);
}

bool MyDayMedicationCellViewModel::isOverdue(platform::Date now) const {
  if (status == "consumed" || status == "skipped")
    return false;
  // Without a time the dose cannot be placed in the day, so it is not called late.
  return reminderDate && *reminderDate < now;
}

}  // namespace vantaline
