// DailyReportManager: the daily report's one instance. It decides whether the report on the
// previous day is due (at most once a calendar day, when that day has blood pressure, steps or
// sleep, and while the user's setting is on), builds that day's figures, remembers the day the
// user closed the report (user default "dailyReportsDate", the start of that day in milliseconds)
// and presents the report screen. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"

namespace vantaline {

class DailyReportManager {
 public:
  static DailyReportManager& shared();

  // Stores the start of today (current calendar) in milliseconds under "dailyReportsDate" and
  // synchronises the defaults.
  void saveDailyReportDate();
  // The integer under "dailyReportsDate"; none when missing or not an integer.
  std::optional<int64_t> lastDailyReportDate() const;
  // The value is the start of today in milliseconds.
  bool isStartOfToday(std::optional<int64_t> milliseconds) const;

  // Yesterday's figures, over [start of yesterday, start of today): "systolic" and "diastolic"
  // (the rounded averages of the readings above 0, 0 without one; night-mode errors left out),
  // "numberOfSteps" (the days' steps added, truncated), "fromAppleHealth" (the last day in date
  // order is a health-store day), "hourOfSleep" and "minutesOfSleep" (the nights' total sleep
  // minutes divided by 60 and its remainder). Empty when the calendar gives no such day.
  platform::Dictionary yesterdaySummary() const;
  // Not shown today, yesterday has a figure above 0 ("fromAppleHealth" does not count), and the
  // signed-in user's app settings have dailyReport on (no record counts as on).
  bool shouldShowDailyReport() const;

  // The daily report screen full screen inside a new BaseNavigationController, presented animated
  // from the key window's root screen; nothing without one. Over the dashboard the blood-pressure
  // card's tutorial overlay is closed first. It does not ask whether the report is due.
  void showDailyReport();

 private:
  DailyReportManager() = default;
};

}  // namespace vantaline
