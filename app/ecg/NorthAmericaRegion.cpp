/*
 * Tests the country currently selected in the region settings; nothing is cached here between
 * calls.
 */
#include "ecg/NorthAmericaRegion.h"

#include "account/UserProfileManager.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

bool isNorthAmericaRegion() {
  return UserProfileManager::isNorthAmericaCountry(
      RegionSettingsManager::shared().selectedCountry());
}

}  // namespace vantaline
