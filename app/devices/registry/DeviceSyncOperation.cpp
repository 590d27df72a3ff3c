// The synchronisation of the paired devices' list.
#include "devices/registry/ConnectedDeviceManager.h"
#include "network/ApplicationRequestTypes.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationOperation.h"

namespace vantaline {

void DeviceOperation::main() {
  if (!beginMain())
    return;
  auto devices = ConnectedDeviceManager::shared().unsyncedDeviceDictionaries();
  if (devices.empty()) {
    setState(OperationState::finished);
    return;
  }
  for (const auto& device : devices)
    CloudDataManager::performDeviceRequest(
        DeviceRequestType(DeviceRequestType::Case::saveDevice, device),
        [op = self<DeviceOperation>(), device](const platform::Dictionary& answer) {
          if (answer["success"].isBool() && answer["success"].boolValue())
            ConnectedDeviceManager::shared().markDeviceSynced(device);
          op->setState(OperationState::finished);
        });
}

}  // namespace vantaline
