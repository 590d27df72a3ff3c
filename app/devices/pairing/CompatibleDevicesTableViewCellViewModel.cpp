/*
 * Finds the name and picture for a device cell, either directly from a catalogue model or by
 * looking one up for a scanned device. Ordinary devices are looked up by local name and then share
 * the model constructor; telehealth devices are matched by group number against two keys of each
 * entry, and the first match wins.
 */
#include "devices/pairing/CompatibleDevicesTableViewCellViewModel.h"

#include <algorithm>
#include <cctype>

#include "base/units/Util.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"

namespace vantaline {
namespace compatiblecells {

// Nine digits at most keep std::stoll from overflowing. "007" gives 7, while "12a" or "-1" gives
// nullopt, which equals no number, so such a key never matches.
std::optional<int64_t> groupNumber(const std::string& text) {
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  return std::stoll(text);
}

}  // namespace compatiblecells

CompatibleDevicesTableViewCellViewModel::CompatibleDevicesTableViewCellViewModel(
    const PairDeviceModel& model) {
  // "Scale X1" with the name "X1" stays as it is; with "X2" it becomes "Scale X1 - X2".
  deviceName = model.displayName.find(model.name) != std::string::npos
                   ? model.displayName
                   : model.displayName + " - " + model.name;
  deviceImageName = model.image;
}

CompatibleDevicesTableViewCellViewModel::CompatibleDevicesTableViewCellViewModel(
    const ScanData& scanData,
    bool isTeleHealth) {
  if (!isTeleHealth) {
    if (auto model = ConnectedDeviceManager::shared().pairDeviceModel(scanData.localName))
      *this = CompatibleDevicesTableViewCellViewModel(*model);
    return;
  }
  std::string lowered = scanData.localName;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const int64_t included = Util::getDeviceGroupIncludedId(lowered);
  for (const auto& model : ConnectedDeviceManager::shared().teleHealthDeviceConfigList()) {
    if (!model)
      continue;
    if (compatiblecells::groupNumber(model->deviceGroupIncludedGroupIDKey) == included ||
        compatiblecells::groupNumber(model->secondaryDeviceGroupIncludedGroupIDKey) == included) {
      deviceName = model->displayName + " - " + model->name;
      deviceImageName = model->image;
      return;
    }
  }
}

}  // namespace vantaline
