// BloodPressureDashboardViewModel: the day the blood-pressure dashboard shows (readingStartDate,
// today at first) and its title; the day selector moves it one calendar day back or forward
// (never past today).
#pragma once

#include <optional>
#include <string>

#include "platform/db/Object.h"

#include "platform/foundation/Date.h"

namespace vantaline {

class BloodPressureDashboardViewModel {
 public:
  BloodPressureDashboardViewModel();

  platform::Date readingStartDate;
  // The latest reading the dashboard shows (a blood-pressure record), none before one is shown.
  std::optional<platform::db::Object> latestReading;

  // The localised "activity_your_day_today" for today, else the day in the long date style.
  std::string dayTitle() const;
  void showPreviousDay();
  // Nothing when the day shown is today.
  void showNextDay();

 private:
  bool isToday() const;
};

}  // namespace vantaline
