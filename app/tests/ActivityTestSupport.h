// Test support: activity measures and days made in one line.
#pragma once

#include <cstdint>

#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityBase.h"

namespace vantaline::testing {

template <class T>
T activityMeasure(int64_t startDate, double measurement) {
  T measure;
  measure.setStartDate(startDate);
  measure.setMeasurement(measurement);
  return measure;
}

}  // namespace vantaline::testing
