/*
 * Answers for a day of a merged list, whichever of the two record types it holds, its start and
 * its steps.
 */
#include "vitals/activity/HealthStoreActivities.h"

namespace vantaline {

int64_t readingStartDate(const ActivityReading& reading) {
  if (const auto* device = std::get_if<Activity>(&reading))
    return device->startDate();
  return std::get<HealthStoreActivity>(reading).startDate;
}

std::optional<double> readingSteps(const ActivityReading& reading) {
  return std::visit([](const auto& day) { return day.stepsCount(); }, reading);
}

}  // namespace vantaline
