// TDGlobalDeviceMapper: the migration's device types of the older app per kind of vital. The lists
// start empty; supportedVitals() fills them from the older app's device list, sorting each type by
// the bundle's "TDGlobalDeviceModels.json" (read once; a missing or malformed file reads as an
// empty table). Readings entered by hand ("MBRT") count for blood pressure.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"

namespace vantaline {

class TDGlobalDeviceMapper {
 public:
  std::vector<std::string> availableBpDevices;
  std::vector<std::string> availableWeightDevices;
  std::vector<std::string> availableThermometerDevices;
  std::vector<std::string> availablePulseOximeterDevices;

  // The vitals to copy for the older app's device types, in copying order (blood pressure,
  // weight, temperature, blood oxygen); the recognised types are added to the lists above.
  std::vector<VitalDataCategory> supportedVitals(const std::vector<std::string>& deviceTypes);
  // The table: list name ("BP_MODELS", ...) to the older app's model names.
  const std::map<std::string, std::vector<std::string>>& supportedDevices();

 private:
  std::optional<std::map<std::string, std::vector<std::string>>> supportedDevices_;
};

}  // namespace vantaline
