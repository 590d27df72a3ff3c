#include "vitals/weight/WeightDashboardTutorialManager.h"
#include "data/UserGoals.h"

#include "platform/db/Database.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

void WeightDashboardTutorialManager::forgetForReset() {
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
  userGoals.reset();
  weightReadings.clear();
  currentWeightReading = lastWeightReading = startingWeightReading = 0;
}

void WeightDashboardTutorialManager::loadTutorialData() {
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
  userGoals.reset();
  if (auto record = UserGoals::current(UserProfileManager::currentUserEmail()))
    userGoals = record->weight();
  weightReadings = WeightDataManager::shared().fetchPositiveReadings(true, false, false);
}

std::vector<Weight> WeightDashboardTutorialManager::dashboardWeightReadings() const {
  return WeightDataManager::shared().dashboardWeightReadings();
}

std::optional<std::vector<TutorialOverlayDetailItem>>
WeightDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  loadTutorialData();
  const size_t count = weightReadings.size();
  startingWeightReading = count ? weightReadings.front().measurement() : 0;
  lastWeightReading = count >= 2 ? weightReadings[count - 2].measurement()
                      : count    ? weightReadings.front().measurement()
                                 : 0;
  currentWeightReading = count ? weightReadings.back().measurement() : 0;

  const bool hasReadings = count > 0;
  const bool hasWeightGoal = userGoals && *userGoals > 0;
  if (RegionAppDisplaySettingsConfiguration::selected()->weightAddEnabled)
    addOverlayItem(addNewReadingStep, onlyUnseen);
  if (userGoals && *userGoals <= 0 && !dashboardWeightReadings().empty())
    addOverlayItem(addGoalStep, onlyUnseen);
  if (hasWeightGoal && hasReadings) {
    addOverlayItem(editGoalStep, onlyUnseen);
    addOverlayItem(progressViewStep, onlyUnseen);
  }
  if (hasReadings) {
    addOverlayItem(startReadingStep, onlyUnseen);
    addOverlayItem(lastReadingStep, onlyUnseen);
  }
  if (hasWeightGoal && hasReadings)
    addOverlayItem(goalStep, onlyUnseen);
  if (hasReadings)
    addOverlayItem(latestReadingStep, onlyUnseen);
  if (RegionSettingsManager::shared().isBCMDeviceSupported())
    appendSyncTutorialItem(onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
