// AppDeviceRegistryServices: the device registry's answers from the app: the string tables, the
// selected region's device configuration, the selected country's region and the signed-in user's
// profile. The composition root installs it on ConnectedDeviceManager.
#pragma once

#include "devices/registry/DeviceRegistryServices.h"

namespace vantaline {

class AppDeviceRegistryServices : public DeviceRegistryServices {
 public:
  std::string localizedString(const std::string& key) override;
  std::vector<std::vector<std::string>> supportedDevices() override;
  bool isEMEACountry() override;
  bool isEKGFeatureAvailable() override;
  std::optional<std::string> currentUserAppRoot() override;
};

// Lets the ECG recorders of the device catalogue show the catalogue's images.
void installEcgDeviceImages();

}  // namespace vantaline
