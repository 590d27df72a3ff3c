#include "settings/TutorialOverlayManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

TutorialOverlayManager& TutorialOverlayManager::shared() {
  static TutorialOverlayManager* instance = [] {
    auto* made = new TutorialOverlayManager();
    platform::testing::registerReset("vantaline.TutorialOverlayManager",
                                     [made] { made->tutorialOverlayDetailList.clear(); });
    return made;
  }();
  return *instance;
}

}  // namespace vantaline
