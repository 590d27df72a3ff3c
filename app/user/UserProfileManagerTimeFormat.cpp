#include "base/TimeFormat.h"
#include "user/UserProfileManager.h"

namespace vantaline {

std::optional<bool> UserProfileManager::is24HourTime() {
  // is24HourTimeFormat() answers whether the phone shows a 12-hour clock.
  return !is24HourTimeFormat();
}

}  // namespace vantaline
