#include "vitals/temperature/TemperatureDashboardTutorialManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

TemperatureDashboardTutorialManager::TemperatureDashboardTutorialManager() {
  tutorialScreenName = TutorialScreenName::temperatureDashboard;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

TemperatureDashboardTutorialManager& TemperatureDashboardTutorialManager::shared() {
  static TemperatureDashboardTutorialManager* instance = [] {
    auto* made = new TemperatureDashboardTutorialManager();
    platform::testing::registerReset("vantaline.TemperatureDashboardTutorialManager",
                                     [made] { *made = TemperatureDashboardTutorialManager(); });
    return made;
  }();
  return *instance;
}

std::optional<std::vector<TutorialOverlayDetailItem>>
TemperatureDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  clearOverlayItems();
  addOverlayItem(startRecordingStep, onlyUnseen);
  addOverlayItem(manualReadingStep, onlyUnseen);
  if (latestReading) {
    addOverlayItem(unitToggleStep, onlyUnseen);
    addOverlayItem(latestReadingStep, onlyUnseen);
  }
  return pendingOverlayItems();
}

}  // namespace vantaline
