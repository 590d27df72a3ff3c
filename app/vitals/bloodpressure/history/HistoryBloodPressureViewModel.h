// HistoryBloodPressureViewModel: the period of the blood-pressure history: its kind (fetchType,
// weekly at first, on the current week), its start and end, and the custom range. showNextPeriod()
// and showPreviousPeriod() step the period by a day, a week (from the start of the current week) or
// a month (other kinds stay), record their analytics action on "HISTORY_BP" and reload; next never
// moves to a period that starts after now and then reloads nothing. reloadReadings() runs the
// reload hook (the readings themselves are loaded by the history's readings model). Main thread.
#pragma once

#include <functional>
#include <optional>

#include "ui/BloodPressureDashboardViewModel.h"
#include "ui/HistoryDates.h"

namespace vantaline {

class HistoryBloodPressureViewModel : public BloodPressureDashboardViewModel {
 public:
  HistoryBloodPressureViewModel();
  virtual ~HistoryBloodPressureViewModel() = default;

  ReadingFetchType fetchType = ReadingFetchType::weekly;
  platform::Date readingEndDate;
  // The custom range.
  std::optional<platform::Date> startDate;
  std::optional<platform::Date> endDate;
  std::function<void()> reloadHook;

  void showNextPeriod();
  void showPreviousPeriod();
  virtual void reloadReadings();
};

}  // namespace vantaline
