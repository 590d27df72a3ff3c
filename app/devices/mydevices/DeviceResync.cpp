/*
 * Checks Bluetooth access, a running transfer and the database in turn, then hands the device
 * found under the local name to ConnectedDeviceManager for a manual transfer.
 */
#include "devices/mydevices/DeviceResync.h"

#include "VelmoCommunicationLib.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "screen/BaseViewController.h"
#include "ui/Localization.h"

namespace vantaline {

void resyncDevice(const std::string& localName,
                  BaseViewController& presenter,
                  const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                  bool readAllData) {
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  if (state == velmo::MBRTBluetoothState::UNAUTHORIZED) {
    showBluetoothUnauthorizedAlert(delegate, presenter);
    return;
  }
  if (state != velmo::MBRTBluetoothState::ON)
    presenter.showAlert(localized("no_bluetooth_connection_message"));
  // This check comes before the lookup, so a transfer in progress is neither stopped nor replaced
  // by a second request.
  if (ConnectivityManager::shared().isSyncingStatus()) {
    presenter.showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Resync: the database could not be opened");
    return;
  }
  auto device =
      ConnectedDevice::device(ConnectedDevice::lowercasedLocalName(localName), true, **database);
  if (!device)
    return;
  // The database handle closes when this function returns, so the manager is given a detached copy
  // rather than the record read through that handle.
  const ConnectedDevice copy(device->detachedCopy());
  ConnectedDeviceManager::shared().stopAutoDataTransfer(copy.serialId(), copy, readAllData, true);
}

}  // namespace vantaline
