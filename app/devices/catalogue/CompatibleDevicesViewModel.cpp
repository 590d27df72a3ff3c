#include "devices/catalogue/CompatibleDevicesViewModel.h"

#include <algorithm>
#include <set>
#include <string>

#include "devices/pairing/PairingDeviceOrder.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

CompatibleDevicesViewModel::CompatibleDevicesViewModel() {
  loadDeviceModels();
}

void CompatibleDevicesViewModel::loadDeviceModels() {
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  const bool ecg = settings && settings->devicesConfiguration
                       ? settings->devicesConfiguration->isEKGFeatureAvailable()
                       : RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
  deviceModels = catalogueList(ConnectedDeviceManager::shared().deviceConfigList(),
                               UserProfileManager::isEMEACountry(regions.selectedCountry()), ecg);
}

CompatibleDevicesViewModel::ModelList CompatibleDevicesViewModel::catalogueList(
    const ModelList& catalogue,
    bool emea,
    bool ecgAvailable) {
  ModelList models;
  std::set<std::string> names;
  for (const auto& model : catalogue) {
    if (!model)
      continue;
    const std::string& included = model->deviceGroupIncludedGroupIDKey;
    if (included == "592" || included == "80")
      continue;
    if (!names.insert(model->name).second)
      continue;
    if (included == "640" || model->deviceGroupIDKey == "19")
      continue;
    if (!ecgAvailable && included == "337" && model->deviceGroupIDKey == "0")
      continue;
    models.push_back(model);
  }
  sortDeviceModels(models, emea);
  return models;
}

}  // namespace vantaline
