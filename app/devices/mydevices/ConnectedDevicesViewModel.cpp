#include "devices/mydevices/ConnectedDevicesViewModel.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "user/UserProfileManager.h"

namespace vantaline {

void ConnectedDevicesViewModel::unpairSelectedDevice() {
  if (!device || device->isInvalidated())
    return;
  const std::string localName = device->deviceLocalName();
  const std::string serialID = device->serialId();
  auto& registry = ConnectedDeviceManager::shared();
  registry.stopAutoDataTransfer(serialID, [] {});
  registry.disableAutoSync(localName);
  if (!UserProfileManager::isFullOfflineUser()) {
    if (!registry.deleteDeviceFromDatabase(localName))
      LogManager::addLog("ConnectedDevicesViewModel: ", "Unpair not stored - " + localName);
    return;
  }
  // A full-offline user's devices never reach the cloud: the record itself goes.
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Unpair device");
    return;
  }
  auto record = ConnectedDevice::device(localName, false, **database);
  if (!record)
    return;
  if (auto written = (*database)->write([&] { (*database)->remove(*record); }); !written)
    LogManager::addError(written.error(), "Unpair device");
}

}  // namespace vantaline
