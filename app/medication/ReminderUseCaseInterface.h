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

// The window after a reading within which a due reminder is skipped.
enum class CancelHours { FourHours, TweleveHours };

// The window's length in hours: 4 or 12.
constexpr int hours(CancelHours cancelHours) {
  return cancelHours == CancelHours::FourHours ? 4 : 12;
}

class ReminderUseCaseInterface {
 public:
  virtual ~ReminderUseCaseInterface() = default;
  virtual std::shared_ptr<ReminderDataManager> reminderQuery() const = 0;
  virtual std::shared_ptr<VitalDataQueryInterface> vitalQuery() const = 0;
  // When the vital's latest reading was taken, in milliseconds since 1970; none without one.
  virtual std::optional<int64_t> lastReadingDate() const = 0;
  virtual ReminderType reminderType() const = 0;
  virtual CancelHours reminderCancelHour() const = 0;
};

}  // namespace vantaline
