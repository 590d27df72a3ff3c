/*
 * Provides one process-wide holder of the vitals' app settings, made on first use and never
 * deleted; the registered reset empties its settings but keeps the object.
 */
#include "dashboard/VitalsFeatureManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

VitalsFeatureManager& VitalsFeatureManager::shared() {
  static VitalsFeatureManager* instance = [] {
    auto* made = new VitalsFeatureManager();
    platform::testing::registerReset("vantaline.VitalsFeatureManager",
                                     [made] { made->appSettings = platform::Dictionary(); });
    return made;
  }();
  return *instance;
}

}  // namespace vantaline
