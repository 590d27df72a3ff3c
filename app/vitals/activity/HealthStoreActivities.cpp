#include "vitals/activity/HealthStoreActivities.h"

#include "base/MissingService.h"

namespace vantaline {

namespace {

std::shared_ptr<HealthStoreActivities>& installed() {
  static std::shared_ptr<HealthStoreActivities> services;
  return services;
}

}  // namespace

int64_t readingStartDate(const ActivityReading& reading) {
  if (const auto* device = std::get_if<Activity>(&reading))
    return device->startDate();
  return std::get<HealthStoreActivity>(reading).startDate;
}

std::optional<double> readingSteps(const ActivityReading& reading) {
  return std::visit([](const auto& day) { return day.stepsCount(); }, reading);
}

void HealthStoreActivities::install(std::shared_ptr<HealthStoreActivities> services) {
  installed() = std::move(services);
}

std::shared_ptr<HealthStoreActivities> HealthStoreActivities::shared() {
  return requireService(installed(), "HealthStoreActivities");
}

}  // namespace vantaline
