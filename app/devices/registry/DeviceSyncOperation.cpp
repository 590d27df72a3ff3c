// The synchronisation of the paired devices' list.
//
// A device record goes up whole, so a record this phone changed (a rename, the automatic-transfer
// switch, what a transfer learnt) would make active again a device the user unpaired on another
// phone since this one downloaded the list. The upload therefore asks the service for its list
// first: a device this phone holds as paired and the service holds only as unpaired is let go
// here, as an unpair the service accepted, instead of going up.
#include <set>
#include <string>

#include "base/NotificationExtensions.h"
#include "devices/mydevices/ConnectedDevicesViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/foundation/NotificationCenter.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationOperation.h"
#include "ui/DispatchOnMain.h"

namespace vantaline {

namespace devicesync {

bool answeredSuccess(const platform::Dictionary& answer) {
  const platform::Value* success = answer.find("success");
  return success && success->isBool() && success->boolValue();
}

// The lower-cased local names of the devices the service lists only as unpaired ("isActive" 0 in
// every entry of that name). Entries come as device dictionaries, or under "attributes" as the
// sign-in's device list carries them; a list of another form names none.
std::set<std::string> unpairedInCloud(const platform::Dictionary& answer) {
  std::set<std::string> unpaired;
  std::set<std::string> active;
  const platform::Array* list = answer.get("data").asArray();
  if (!list)
    return unpaired;
  for (const platform::Value& entry : *list) {
    const platform::Dictionary* device = entry.asDictionary();
    if (device)
      if (const platform::Dictionary* attributes = device->get("attributes").asDictionary())
        device = attributes;
    if (!device)
      continue;
    const platform::Value name = device->get("deviceLocalName");
    if (!name.isString())
      continue;
    const std::string lower = ConnectedDevice::lowercasedLocalName(*name.asString());
    const platform::Value isActive = device->get("isActive");
    if (isActive.isNumber() && isActive.longLongValue() == 0)
      unpaired.insert(lower);
    else
      active.insert(lower);
  }
  for (const std::string& name : active)
    unpaired.erase(name);
  return unpaired;
}

bool isPaired(const platform::Dictionary& device) {
  const platform::Value isActive = device.get("isActive");
  return isActive.isNumber() && isActive.longLongValue() == 1;
}

// The local clean-up of an unpair, on the main queue, for a device unpaired on another phone.
void letGo(const std::string& localName) {
  dispatchOnMain([localName] {
    auto database = platform::db::Database::open();
    if (!database) {
      LogManager::addError(database.error(), "Device unpaired on another phone not removed");
      return;
    }
    auto record = ConnectedDevice::device(localName, false, **database);
    if (!record)
      return;
    const ConnectedDevice device(record->detachedCopy());
    LogManager::addLog("", "Device unpaired on another phone", device.deviceLocalName(),
                       device.uuid());
    ConnectedDevicesViewModel model(device);
    if (!model.deleteDeviceLocally(device))
      return;
    ConnectedDeviceManager::shared().stopAutoDataTransfer(device.serialId(), [] {
      platform::NotificationCenter::defaultCenter().post(
          notificationname::scanDeviceForDataTransferFailed());
    });
  });
}

}  // namespace devicesync

void DeviceOperation::main() {
  if (!beginMain())
    return;
  auto devices = ConnectedDeviceManager::shared().unsyncedDeviceDictionaries();
  if (devices.empty()) {
    setState(OperationState::finished);
    return;
  }
  CloudDataManager::performDeviceRequest(
      DeviceRequestType(DeviceRequestType::Case::getDevice),
      [op = self<DeviceOperation>(), devices](const platform::Dictionary& listed) {
        // Without the service's list the records wait for the next upload.
        if (!devicesync::answeredSuccess(listed)) {
          op->setState(OperationState::finished);
          return;
        }
        const std::set<std::string> unpaired = devicesync::unpairedInCloud(listed);
        std::vector<platform::Dictionary> uploads;
        for (const auto& device : devices) {
          const std::string name = device.get("deviceLocalName").stringOr("");
          if (devicesync::isPaired(device) && unpaired.count(name))
            devicesync::letGo(name);
          else
            uploads.push_back(device);
        }
        if (uploads.empty()) {
          op->setState(OperationState::finished);
          return;
        }
        for (const auto& device : uploads)
          CloudDataManager::performDeviceRequest(
              DeviceRequestType(DeviceRequestType::Case::saveDevice, device),
              [op, device](const platform::Dictionary& answer) {
                if (devicesync::answeredSuccess(answer))
                  ConnectedDeviceManager::shared().markDeviceSynced(device);
                op->setState(OperationState::finished);
              });
      });
}

}  // namespace vantaline
