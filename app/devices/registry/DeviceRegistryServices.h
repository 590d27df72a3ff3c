// DeviceRegistryServices: what the device registry asks of the app's other parts: the texts of
// the app language, the selected region's device configuration, the EMEA test of the selected
// country and the signed-in user's profile. The app's composition root installs the real
// answers on ConnectedDeviceManager (AppDeviceRegistryServices); there are no default answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantaline {

class DeviceRegistryServices {
 public:
  virtual ~DeviceRegistryServices() = default;

  // The text of a key of the main bundle's string table in the app language; the key itself
  // when the table has no entry.
  virtual std::string localizedString(const std::string& key) = 0;
  // "SUPPORTED_DEVICES" of the selected region's devices configuration: pairs of decimal texts
  // (device group, included group); empty when there is no region or no devices configuration.
  virtual std::vector<std::vector<std::string>> supportedDevices() = 0;
  // The selected country lies in region "EU", "ME" or "AF" of the app's country list.
  virtual bool isEMEACountry() = 0;
  // The ECG feature is offered (the selected region's devices configuration, or one built from an
  // empty configuration when the region has none).
  virtual bool isEKGFeatureAvailable() = 0;
  // appRoot of the signed-in user's profile: the app generation the account was made with ("TD"
  // for the older one); none without a profile.
  virtual std::optional<std::string> currentUserAppRoot() = 0;
};

}  // namespace vantaline
