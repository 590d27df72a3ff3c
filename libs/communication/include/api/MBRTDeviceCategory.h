// MBRTDeviceCategory: the device categories; the numbers are the four hexadecimal category digits
// that devices put into their local name. ALL (-1) matches any category.
#pragma once

#include <cstdint>

namespace velmo {

struct MBRTDeviceCategory {
  static constexpr int64_t ALL = -1;
  static constexpr int64_t BLOOD_PRESSURE_MONITOR = 0;
  static constexpr int64_t WEIGHT_SCALE_MONITOR = 1;
  static constexpr int64_t PEDMETER = 2;
  static constexpr int64_t ACTIVE_TRACKER = 3;
  static constexpr int64_t SLEEP_MONITOR = 4;
  static constexpr int64_t BASAL_THERMOMETER = 5;
  static constexpr int64_t PULSE_OXIMETER = 6;
  static constexpr int64_t GLUCOSE_MONITOR = 9;
  static constexpr int64_t WHEEZING_MONITOR = 14;
  static constexpr int64_t NEBULIZER = 18;
  static constexpr int64_t THERMOMETER = 19;
};

}  // namespace velmo
