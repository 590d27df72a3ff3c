// AutoSleepViewModel: the watch's automatic sleep as the settings screen shows it: on or off and
// the start and end hours with their meridians. Hours are shown, picked and stored with one
// clock, the app's: in 12-hour mode (the time-format answer false, or none and a 12-hour phone)
// 1 to 12 with "def_am"/"def_pm", stored as 0 to 23 (12 AM is 0, 12 PM is 12, other PM hours
// gain 12); otherwise 0 to 23 with empty meridians, stored as shown. Every change is saved at
// once into the user's watch settings (a new record when there is none); leaving the screen
// after a change syncs the profile and starts one transfer per paired watch model.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "data/UserWatchSettings.h"

namespace vantaline {

class AutoSleepViewModel {
 public:
  static bool isTwelveHourMode();
  // The signed-in user's settings as shown; the defaults (21 to 7, off) without a record.
  static std::shared_ptr<AutoSleepViewModel> load();

  SelectedTimeMeridian startTimeMeridian;
  SelectedTimeMeridian stopTimeMeridian;
  int64_t sleepStartTime = 21;
  int64_t sleepEndTime = 7;
  bool autoSleepStatus = false;
  bool isUpdated = false;
  bool twelveHourMode = false;

  // A shown hour as stored (0 to 23) in this model's clock.
  int64_t storedHour(int64_t hour, bool isAM) const;
  // Stores the values; false when they could not be stored (logged), the model then stays
  // not updated.
  bool save();
  void syncIfUpdated();
};

}  // namespace vantaline
