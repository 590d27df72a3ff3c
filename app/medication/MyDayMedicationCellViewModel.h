// MyDayMedicationCellViewModel: the display values of one medication intake of the day, made from
// an intake-entry dictionary ("id", "medicineName", "medicationPicture", "dosage",
// "consumedTime", "reminderTime", "status", "timeZone"). A missing key or a value of another type
// leaves the field's default: empty texts, consumed time 0, status "unconsumed" and the current
// zone's offset from GMT in seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/ReminderTime.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// The reminder's display time today: "HH:mm" for a user who chose 24-hour time, else the
// 12-hour form ("h:mm a").
std::string reminderTimeText(const ReminderTime& time);
// Today at the reminder's hour and minute, in the current calendar and zone.
platform::Date reminderDateToday(const ReminderTime& time);

class MyDayMedicationCellViewModel {
 public:
  MyDayMedicationCellViewModel();
  explicit MyDayMedicationCellViewModel(const std::optional<platform::Dictionary>& entry);

  std::string medicineID;
  std::string medicineName;
  std::optional<std::string> medicinePicture;
  std::string medicineDosage;
  int64_t consumedTime = 0;
  std::string reminderTime;
  std::string timeZone;
  std::string status = "unconsumed";
  // When the dose is due today; absent when the entry has no reminder time.
  std::optional<platform::Date> reminderDate;

  // An open dose whose time has passed; a taken or skipped one is never overdue.
  bool isOverdue(platform::Date now) const;
};

}  // namespace vantaline
