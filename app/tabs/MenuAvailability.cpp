/*
 * Collects the facts behind the menu entries into one record by asking the user, view-flag, region
 * and device managers in turn. A field whose optional source has no answer keeps its default from
 * the struct, so a reader sees false or an empty optional and needs no separate error path.
 */
#include "tabs/MenuAvailability.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/foundation/UserDefaults.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/ViewManager.h"
#include "tabs/Menu.h"
#include "user/UserProfileManager.h"

namespace vantaline {

MenuAvailability MenuAvailability::current() {
  MenuAvailability record;
  auto cloudUser = FeatureManager::shared().feature<CloudUser>();
  record.isCloudUser = cloudUser && cloudUser->isEnabled();
  record.isFullOfflineUser = UserProfileManager::isFullOfflineUser();

  const ViewManager& flags = ViewManager::shared();
  record.isRewardAvailable = flags.isRewardAvailable;
  record.isMedicationAvailable = flags.isMedicationAvailable;
  record.isPremiumReportAvailable = flags.isPremiumReportAvailable;
  record.isInsightAvailable = flags.isInsightAvailable;
  record.isCareTeamAvailable = flags.isCareTeamAvailable;

  record.isHeartEducationEnabled = vantaline::isHeartEducationEnabled();
  const platform::Value index =
      platform::UserDefaults::standard()->objectForKey(MenuListFetcher::heartEducationIndexKey);
  // A missing key or a value of another type leaves heartEducationIndex empty, so a reader can
  // tell "no integer stored" from a stored 0.
  if (index.isInteger())
    record.heartEducationIndex = index.integerValue();

  auto display = RegionAppDisplaySettingsConfiguration::selected();
  record.isCardiogramAvailable = display->isCardiogramAvailable;
  record.isIdeaFeatureAvailable = display->ideaFeatureAvailability;
  record.isShopFeatureAvailable = display->shopFeatureAvailability;

  auto& region = RegionSettingsManager::shared();
  record.isInsightFeatureEnabled = region.isRegionFeatureEnabled("INSIGHTS");
  record.isRewardsFeatureEnabled = region.isRegionFeatureEnabled("REWARDS");
  auto settings = region.selectedRegionSettings();
  // The null test stands before the read of ppwConsentRequired. With a paired device, settings
  // that require consent give true && !true = false.
  record.isAfibReportAvailable = ConnectedDeviceManager::shared().hasPairedPPWDevice(true, false) &&
                                 !(settings && settings->ppwConsentRequired);

  // With no selected country, or a code the country list does not hold, both EU fields stay false.
  if (auto code = region.selectedCountry()) {
    if (auto country = region.countryWithCode(*code)) {
      record.isEURegionCountry = country->regionCode == "EU";
      record.isEUCountryFullOffline = record.isEURegionCountry && country->fullOffline;
    }
  }
  return record;
}

}  // namespace vantaline
