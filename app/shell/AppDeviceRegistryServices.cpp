/*
 * Answers the device registry from the selected region's settings, the user's profile and the
 * string tables. Nothing is cached, so each answer follows the current region and user. Missing
 * settings or a missing profile give a fallback, not an error.
 */
#include "shell/AppDeviceRegistryServices.h"

#include "data/UserProfile.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "ecg/EKGDeviceModel.h"
#include "platform/foundation/Value.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

std::string AppDeviceRegistryServices::localizedString(const std::string& key) {
  return localized(key);
}

std::vector<std::vector<std::string>> AppDeviceRegistryServices::supportedDevices() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->devicesConfiguration)
    return {};
  return settings->devicesConfiguration->supportedDevices;
}

bool AppDeviceRegistryServices::isEMEACountry() {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

bool AppDeviceRegistryServices::isEKGFeatureAvailable() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->devicesConfiguration)
    return settings->devicesConfiguration->isEKGFeatureAvailable();
  // With no region configuration, one built from an empty dictionary answers, so the default stays
  // defined in RegionDevicesConfiguration alone.
  return RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
}

std::optional<std::string> AppDeviceRegistryServices::currentUserAppRoot() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return std::nullopt;
  return profile->appRoot();
}

void installEcgDeviceImages() {
  EKGDeviceModel::setCatalogueImageLookup(
      [](const std::string& identifier) -> std::optional<std::string> {
        // The catalogue is read at each lookup, not at installation, so later changes to it are
        // seen. Null entries are skipped and the first matching identifier wins.
        for (const auto& model : ConnectedDeviceManager::shared().deviceConfigList())
          if (model && model->identifier == identifier)
            return model->image;
        return std::nullopt;
      });
}

}  // namespace vantaline
