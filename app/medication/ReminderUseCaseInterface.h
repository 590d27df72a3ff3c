// ReminderUseCaseInterface: what the reminder table asks of a vital's measurement-reminder use
// case: where its reminders and readings come from, when the vital's last reading was taken,
// which reminder kind it serves and how long after a reading a due reminder is skipped
// (CancelHours).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/ReminderNotificationModel.h"

namespace vantaline {

class ReminderDataManager;
class VitalDataQueryInterface;

// The window after a reading within which a due reminder is skipped; the raw value is its length
// in hours.
enum class CancelHours { FourHours = 4, TweleveHours = 12 };

// The window's length in hours: 4 or 12.
constexpr int hours(CancelHours cancelHours) {
  return static_cast<int>(cancelHours);
}
// 4 and 12 only.
constexpr std::optional<CancelHours> cancelHoursFromRawValue(int64_t value) {
  if (value == 4)
    return CancelHours::FourHours;
  if (value == 12)
    return CancelHours::TweleveHours;
  return std::nullopt;
}

class ReminderUseCaseInterface {
 public:
  virtual ~ReminderUseCaseInterface() = default;
  virtual std::shared_ptr<ReminderDataManager> reminderQuery() const = 0;
  virtual std::shared_ptr<VitalDataQueryInterface> vitalQuery() const = 0;
  // When the vital's latest reading was taken, in milliseconds since 1970; none without one.
  virtual std::optional<int64_t> latestReadingTimestamp() const = 0;
  virtual ReminderType reminderType() const = 0;
  virtual CancelHours reminderCancelHour() const = 0;
};

}  // namespace vantaline
