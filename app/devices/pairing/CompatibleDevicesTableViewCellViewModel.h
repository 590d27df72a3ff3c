// CompatibleDevicesTableViewCellViewModel: the texts of a device-model cell: the name shown
// ("displayName", followed by " - " and the model name when the display name does not contain
// it) and the picture's name. Made from a catalogue model or from a found device (the catalogue
// model of its local name; for a telehealth device the telehealth catalogue entry of its included
// group, always with " - " and the name). Both texts stay empty when no model is found.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vantaline {

class PairDeviceModel;
struct ScanData;

class CompatibleDevicesTableViewCellViewModel {
 public:
  explicit CompatibleDevicesTableViewCellViewModel(const PairDeviceModel& pairDeviceModel);
  CompatibleDevicesTableViewCellViewModel(const ScanData& scanData, bool isTeleHealth);

  std::optional<std::string> deviceName;
  std::optional<std::string> deviceImageName;
};

}  // namespace vantaline
