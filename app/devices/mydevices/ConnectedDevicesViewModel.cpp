#include "devices/mydevices/ConnectedDevicesViewModel.h"

#include "analytics/LogManager.h"
#include "devices/registry/ConnectedDeviceManager.h"

namespace vantaline {

void ConnectedDevicesViewModel::unpairSelectedDevice() {
  if (!device || device->isInvalidated())
    return;
  const std::string localName = device->deviceLocalName();
  const std::string serialID = device->serialId();
  auto& registry = ConnectedDeviceManager::shared();
  registry.stopAutoDataTransfer(serialID, [] {});
  registry.disableAutoSync(localName);
  if (!registry.deleteDeviceFromDatabase(localName))
    LogManager::addLog("ConnectedDevicesViewModel: ", "Unpair not stored - " + localName);
}

}  // namespace vantaline
