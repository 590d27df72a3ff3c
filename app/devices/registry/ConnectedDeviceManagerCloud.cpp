// ConnectedDeviceManager: the paired devices the web service lists for a user who signs in on this
// phone go through the registry's writer of the cloud's device list, with its checks.
#include "devices/registry/ConnectedDeviceManager.h"
#include "sync/CloudDeviceImport.h"

namespace vantaline {

// The cloud layer stores a sign-in's device list through the registry.
const bool cloudDeviceImportInstalled = [] {
  cloudDeviceImport().saveDevices = [](const platform::Array& devices) {
    ConnectedDeviceManager::shared().saveCloudDeviceList(devices);
  };
  return true;
}();

}  // namespace vantaline
