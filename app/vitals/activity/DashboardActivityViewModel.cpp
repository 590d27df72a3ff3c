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
  auto today = ActivityDataManager::shared().latestActivity(startOfDay(now),
                                                            endOfDay(now).addingTimeInterval(1));
  isFromAppleHealth = false;
  if (!today) {
    stepsCount.reset();
    calories.reset();
    distance.reset();
    return;
  }
  stepsCount = today->steps();
  calories = today->calories();
  distance = today->distance();
}

}  // namespace vantaline
