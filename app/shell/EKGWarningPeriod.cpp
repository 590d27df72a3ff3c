/*
 * Measures the age of the stored display time in calendar days, and answers true whenever that age
 * cannot be determined.
 */
#include "shell/EKGWarningPeriod.h"

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

bool isWithinEKGWarningPeriod() {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey("dateOfShowingDisableEKGWarning");
  if (!stored.isInteger())
    return true;
  // The stored value is in milliseconds and the date takes seconds.
  const platform::Date shown(static_cast<double>(stored.longLongValue()) / 1000.0);
  const auto days =
      platform::Calendar::current()
          .dateComponents(platform::Calendar::Component::day, shown, platform::Clock::now())
          .day;
  // Fourteen days and 23 hours count as 14, still due; 15 is not.
  return !days || *days < 15;
}

}  // namespace vantaline
