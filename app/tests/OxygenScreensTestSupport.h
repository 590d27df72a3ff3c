// Helpers of the blood-oxygen screen tests: a reading taken at a Tokyo wall time, and the loaded
// readings of a history view model as a fetch and its pages leave them.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "data/BloodOxygen.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"

namespace apptest::oxygen {

constexpr int kTokyo = 32400;

inline vantaline::BloodOxygen
reading(int year, int month, int day, int hour, int minute, int64_t oxygen, int64_t pulse = 70) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000;
  vantaline::BloodOxygen r;
  r.setStartDate(wall - kTokyo * 1000LL);
  r.setTimeZone(std::to_string(kTokyo));
  r.updateMeasurementLocalDate();
  r.setOxygenLevel(oxygen);
  r.setPulse(pulse);
  return r;
}

// Every reading loaded, as after a fetch of the period and all its pages.
inline void loadAll(vantaline::HistoryBloodOxygenViewModel& model,
                    vantaline::ReadingFetchType type,
                    std::vector<vantaline::BloodOxygen> list) {
  model.fetchType = type;
  model.readings = std::move(list);
  model.resetPaging();
  while (model.readings.size() != model.boReadingsList.size())
    model.loadNextPage();
}

}  // namespace apptest::oxygen
