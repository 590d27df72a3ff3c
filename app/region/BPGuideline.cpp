#include "region/BPGuideline.h"

#include "platform/foundation/Value.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace {

std::string bpguideline_selected() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->bpConfiguration
             ? settings->bpConfiguration->bpGuidelines
             : RegionBPConfiguration(platform::Dictionary()).bpGuidelines;
}

}  // namespace

bool usesEuropeanBPGuideline() {
  return bpguideline_selected() == "ESH";
}

BPGuidelineBadge bpGuidelineBadge() {
  const std::string guideline = bpguideline_selected();
  if (guideline == "ESH")
    return {"bp_guideline_eu", "ESH", "E S H"};
  // The readings of a region on "JSH" are classified by the Japanese bands; naming the US
  // guideline there would state a classification the reading did not get.
  if (guideline == "JSH")
    return {"bp_guideline_jp", "JSH", "J S H"};
  return {"bp_guideline_us", "AHA", "A H A"};
}

}  // namespace vantaline
