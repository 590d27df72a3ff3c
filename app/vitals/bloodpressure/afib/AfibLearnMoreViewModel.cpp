/*
 * Supplies the learn-more web address for the selected region and turns numbered messages into
 * icon-and-text rows, using a fallback or skipping an entry when input is incomplete.
 */
#include "vitals/bloodpressure/afib/AfibLearnMoreViewModel.h"

#include "platform/net/URL.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

std::string AfibLearnMoreViewModel::learnMoreURL() const {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // With no selected region or no support section, a section built from an empty dictionary
  // supplies the address instead.
  const std::string address =
      settings && settings->appSupportConfiguration
          ? settings->appSupportConfiguration->afibLearnMorePageURL()
          : RegionAppSupportConfiguration(platform::Dictionary()).afibLearnMorePageURL();
  if (!platform::net::URL::parse(address))
    return " ";
  return address;
}

void LearnMoreViewModel::buildAttributes() {
  for (const auto& message : learnMoreOnboardingMessages) {
    const platform::Value* key = message.find("key");
    const platform::Value* text = message.find("msg");
    if (!key || !key->isInteger() || !text || !text->isString())
      continue;
    const int64_t position = key->longLongValue();
    // Keys count from 1 and the icon list from 0: key 5 takes index 4, while 0 or 6 is skipped
    // before it could index outside the list.
    if (position < 1 || position > static_cast<int64_t>(learnMoreOnboardingIconsNames.size()))
      continue;
    learnMoreOnboardingAttributes.push_back(
        {learnMoreOnboardingIconsNames[static_cast<size_t>(position - 1)], text->stringValue()});
  }
}

}  // namespace vantaline
