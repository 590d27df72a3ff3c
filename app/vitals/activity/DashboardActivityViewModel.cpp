#include "vitals/activity/DashboardActivityViewModel.h"

#include "platform/dispatch/Clock.h"
#include "ui/DateHelpers.h"
#include "vitals/activity/ActivityDataManager.h"

namespace vantaline {

DashboardActivityViewModel::DashboardActivityViewModel() {
  loadTodayActivity();
}

void DashboardActivityViewModel::loadTodayActivity() {
  const platform::Date now = platform::Clock::now();
  auto today = ActivityDataManager::shared().activities(startOfDay(now), endOfDay(now), false);
  isFromAppleHealth = false;
  stepsCount.reset();
  calories.reset();
  distance.reset();
  if (!today || today->empty())
    return;
  const ActivityReading& reading = today->front();
  if (const auto* device = std::get_if<Activity>(&reading)) {
    stepsCount = device->stepsCount();
    if (auto measure = device->calories())
      calories = measure->measurement();
    if (auto measure = device->distance())
      distance = measure->measurement();
    return;
  }
  const auto& health = std::get<HealthStoreActivity>(reading);
  isFromAppleHealth = true;
  stepsCount = health.stepsCount();
  if (health.caloriesBurned)
    calories = health.caloriesBurned->measurement();
  if (health.distance)
    distance = health.distance->measurement();
}

}  // namespace vantaline
