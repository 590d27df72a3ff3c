/*
 * Asks the shared region settings on each call and caches nothing.
 */
#include "account/ConsentPlatform.h"

#include "region/RegionSettingsManager.h"

namespace vantaline {

bool isConsentPlatformActive() {
  return RegionSettingsManager::shared().isOneTrustRegionUser();
}

}  // namespace vantaline
