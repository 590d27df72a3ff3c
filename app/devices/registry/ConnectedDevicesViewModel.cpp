/*
 * Takes the selected device out of use: automatic transfer is switched off by local name through
 * the shared registry, then the database record is deactivated or, for a full-offline user,
 * deleted.
 */
#include "devices/registry/ConnectedDevicesViewModel.h"

#include "account/UserProfileManager.h"
#include "analytics/LogManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Database.h"

namespace vantaline {

void ConnectedDevicesViewModel::unpairSelectedDevice() {
  if (!device)
    return;
  const std::string localName = device->deviceLocalName();
  // Runs before the database is opened, so automatic transfer is disabled even if that open fails.
  ConnectedDeviceManager::shared().disableAutoSync(localName);
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Unpair device");
    return;
  }
  if (!UserProfileManager::isFullOfflineUser()) {
    ConnectedDevice::deactivate(localName, **database);
    return;
  }
  auto record = ConnectedDevice::device(localName, false, **database);
  if (!record)
    return;
  auto written = (*database)->write([&] { (*database)->remove(*record); });
  if (!written)
    LogManager::addError(written.error(), "Unpair device");
}

}  // namespace vantaline
