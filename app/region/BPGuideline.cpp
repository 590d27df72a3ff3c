#include "region/BPGuideline.h"

#include "platform/foundation/Value.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

bool usesEuropeanBPGuideline() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const std::string guideline = settings && settings->bpConfiguration
                                    ? settings->bpConfiguration->bpGuidelines
                                    : RegionBPConfiguration(platform::Dictionary()).bpGuidelines;
  return guideline == "ESH";
}

}  // namespace vantaline
