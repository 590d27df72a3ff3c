// SleepDetailsViewModel: the hours and minutes of one sleep period, as the dashboard's overview
// shows them. A period without a duration (an empty record, or none stored) has no hours and no
// minutes and counts as empty. forLatestSleep() reads the newest stored period that began up to
// now and lasted more than nothing. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "vitals/sleep/Sleep.h"

namespace vantaline {

class SleepDetailsViewModel {
 public:
  explicit SleepDetailsViewModel(const Sleep& sleep);

  // The view model of the newest sleep period; of an empty period when none is stored (or the
  // database cannot be opened, which is logged).
  static std::shared_ptr<SleepDetailsViewModel> forLatestSleep();
  // The newest stored period that began up to now and ends after its start; none without one.
  static std::optional<Sleep> latestSleep();

  Sleep sleep;
  // Whole hours and the minutes beyond them of the period's length; absent for an empty period.
  std::optional<int> sleepTimeHours;
  std::optional<int> sleepTimeMinuites;
  bool sleepDataIsEmpty = true;
};

}  // namespace vantaline
