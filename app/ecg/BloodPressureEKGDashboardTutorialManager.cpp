#include "ecg/BloodPressureEKGDashboardTutorialManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

BloodPressureEKGDashboardTutorialManager::BloodPressureEKGDashboardTutorialManager()
    : ekgViewModel(std::make_shared<EKGViewModel>()) {
  tutorialScreenName = TutorialScreenName::bloodPressureEKGDashboard;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

BloodPressureEKGDashboardTutorialManager& BloodPressureEKGDashboardTutorialManager::shared() {
  static BloodPressureEKGDashboardTutorialManager* instance = [] {
    auto* made = new BloodPressureEKGDashboardTutorialManager();
    platform::testing::registerReset("vantaline.BloodPressureEKGDashboardTutorialManager", [made] {
      *made = BloodPressureEKGDashboardTutorialManager();
    });
    return made;
  }();
  return *instance;
}

}  // namespace vantaline
