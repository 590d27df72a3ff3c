#include "region/VitalsFeatureManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

VitalsFeatureManager& VitalsFeatureManager::shared() {
  static VitalsFeatureManager* instance = [] {
    auto* made = new VitalsFeatureManager();
    platform::testing::registerReset("vantaline.VitalsFeatureManager",
                                     [made] { *made = VitalsFeatureManager(); });
    return made;
  }();
  return *instance;
}

}  // namespace vantaline
