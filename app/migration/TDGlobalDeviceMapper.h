// TDGlobalDeviceMapper: the migration's device types of the older app per kind of vital. The lists
// start empty; the migration fills them from the older app's device list.
#pragma once

#include <string>
#include <vector>

namespace vantaline {

class TDGlobalDeviceMapper {
 public:
  std::vector<std::string> availableBpDevices;
  std::vector<std::string> availableWeightDevices;
  std::vector<std::string> availableThermometerDevices;
  std::vector<std::string> availablePulseOximeterDevices;
};

}  // namespace vantaline
