// CompatibleDevicesViewModel: the models of the compatible devices list, built once from the
// region's catalogue: the "592" and "80" watches dropped ("336" stays), one row per model name
// (the first), "640" and device group "19" never listed, the combined ECG monitor ("0", "337")
// only where the region offers ECG; then a stable sort by the digits of the identifier in an
// EMEA country, else of the name, in numeric text order ("7" before "10", runs of any length).
#pragma once

#include <memory>
#include <vector>

namespace vantaline {

class PairDeviceModel;

class CompatibleDevicesViewModel {
 public:
  using ModelList = std::vector<std::shared_ptr<PairDeviceModel>>;

  CompatibleDevicesViewModel();

  ModelList deviceModels;

  void loadDeviceModels();
  // The list for that catalogue, the selected country and the region's ECG offer.
  static ModelList catalogueList(const ModelList& catalogue, bool emea, bool ecgAvailable);
};

}  // namespace vantaline
