// A night a sleeper could have: its body-motion slots (five minutes each, from the night's start)
// cover exactly its total, mostly asleep with some low and some high movement, so that the
// phases a screen lists add up to the total it shows, and the night lasts from its start to its
// end as long as that total.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vitals/sleep/Sleep.h"

namespace apptest {

// The slots of a night of `totalMinutes` (rounded down to whole slots): every twelfth slot from
// the sixth high movement (level 2), every sixth from the fourth low movement (level 1), the rest
// asleep (level 0).
inline std::vector<std::vector<int64_t>> nightSlots(int64_t totalMinutes) {
  std::vector<std::vector<int64_t>> slots;
  for (int64_t k = 0; k < totalMinutes / 5; ++k) {
    const int64_t level = k % 12 == 5 ? 2 : (k % 6 == 3 ? 1 : 0);
    slots.push_back({5 * k, 5 * k + 5, level});
  }
  return slots;
}

// A night ending at `endMs` after `totalMinutes` of sleep in whole 5-minute slots (a total off
// the slots is rounded down to them): it starts that long before its end, its slots fill it, and
// its local dates are set for the offset (seconds east of GMT, as text).
inline vantaline::Sleep sleeperNight(int64_t endMs,
                                     int64_t totalMinutes,
                                     const std::string& timeZone = "32400") {
  const int64_t minutes = totalMinutes / 5 * 5;
  vantaline::Sleep night;
  night.setEndDate(endMs);
  night.setStartDate(endMs - minutes * 60'000);
  night.setTotalSleepTime(minutes);
  night.setTimeZone(timeZone);
  night.setBodyMotionSlots(nightSlots(minutes));
  night.updateMeasurementLocalDates();
  return night;
}

}  // namespace apptest
