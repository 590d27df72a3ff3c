#include "devices/registry/ConnectedDeviceManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

ConnectedDeviceManager& ConnectedDeviceManager::shared() {
  static ConnectedDeviceManager* instance = [] {
    auto* made = new ConnectedDeviceManager();
    platform::testing::registerReset("vantaline.ConnectedDeviceManager",
                                     [made] { made->skippedMigratedDevices.clear(); });
    return made;
  }();
  return *instance;
}

}  // namespace vantaline
